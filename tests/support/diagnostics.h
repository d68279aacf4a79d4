#pragma once

#include <sstream>
#include <string>

#include "output/diagnostics.h"

namespace hunters {

// What a program says on standard error, kept as text: `hunters` speaks as the
// hunters program does.
struct CapturedErrors {
  std::ostringstream text;
  Diagnostics hunters{"hunters", text};
  std::string str() const { return text.str(); }
};

}  // namespace hunters
