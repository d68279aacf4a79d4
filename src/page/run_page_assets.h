#pragma once

#include <string_view>

namespace hunters {

// The page's style sheet and script, kept as files of their own under assets/
// and built into the program, so that a page needs nothing beside it.
extern const std::string_view RUN_PAGE_STYLE;
extern const std::string_view RUN_PAGE_SCRIPT;

}  // namespace hunters
