#pragma once

#include <string>
#include <string_view>

namespace hunters {

// Appends `text` as a JSON string, quotes included. Besides what JSON requires,
// '<', '>' and '&' are written as \u escapes, so that the text can stand inside
// an HTML <script> element: no "</script>" or "<!--" can appear in it.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace hunters
