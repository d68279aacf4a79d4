#include "page/json_text.h"

#include <array>

namespace hunters {

namespace {

void appendUnicodeEscape(std::string& out, unsigned char c) {
  constexpr std::array<char, 16> HEX{'0', '1', '2', '3', '4', '5', '6', '7',
                                     '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out += "\\u00";
  out += HEX[c >> 4];
  out += HEX[c & 0x0f];
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char character : text) {
    const auto c = static_cast<unsigned char>(character);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += character;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      appendUnicodeEscape(out, c);
    } else {
      out += character;
    }
  }
  out += '"';
}

}  // namespace hunters
