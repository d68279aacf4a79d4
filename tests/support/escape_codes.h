#pragma once

#include <cstddef>
#include <string>

namespace hunters {

// The escape sequences a terminal program writes, as the tests look for them,
// and ways to read what a terminal shows.

inline const std::string HIDE_CURSOR = "\x1b[?25l";
inline const std::string SHOW_CURSOR = "\x1b[?25h";
inline const std::string CLEAR_SCREEN = "\x1b[2J";
inline const std::string CURSOR_HOME = "\x1b[H";
inline const std::string CLEAR_BELOW = "\x1b[J";

// How many times `part` stands in `text`, overlapping ones included.
inline size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// What a person reads: `shown` without escape sequences and carriage returns.
inline std::string plain(const std::string& shown) {
  std::string text;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == '\x1b' && i + 1 < shown.size() && shown[i + 1] == '[') {
      i += 2;
      while (i < shown.size() && (shown[i] < '@' || shown[i] > '~')) ++i;
    } else if (shown[i] != '\r') {
      text += shown[i];
    }
  }
  return text;
}

}  // namespace hunters
