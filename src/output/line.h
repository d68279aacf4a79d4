#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string_view>

namespace hunters {

// One output line, formatted into a small buffer and handed to its stream in a
// single write followed by a flush: the bytes the stream operators would write,
// at a fraction of their cost, and never half a line in a file.
class Line {
 public:
  // Longer than any line the program writes; anything beyond is dropped.
  static constexpr size_t CAPACITY = 512;

  // User-provided, not defaulted: a defaulted one would make `Line()` zero the
  // whole buffer before every line.
  Line() {}

  // The appends are inline, because a run makes millions of lines: where the
  // text is a literal its length is known here and the copy comes down to a
  // few moves, and a line's pieces are put together without a call.
  Line& operator<<(std::string_view text) {
    if (text.size() > room()) return appendTruncated(text);
    std::memcpy(buffer_.data() + size_, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  Line& operator<<(char c) { return *this << std::string_view(&c, 1); }
  Line& operator<<(int32_t value) {
    // Straight into the buffer while any value fits; near the end, through a
    // copy that keeps what fits.
    if (room() < MAX_INT32_DIGITS) return appendTruncated(value);
    char* const end = buffer_.data() + size_;
    size_ += static_cast<size_t>(std::to_chars(end, end + MAX_INT32_DIGITS, value).ptr - end);
    return *this;
  }
  // General notation with 6 significant digits, as a default-formatted stream writes it.
  Line& operator<<(double value);

  std::string_view text() const { return {buffer_.data(), size_}; }

  // Writes the line and a newline, then flushes.
  void writeTo(std::ostream& out);

 private:
  // The longest int32_t in decimal: "-2147483648".
  static constexpr size_t MAX_INT32_DIGITS = 11;

  // What is left for text: one byte is kept for the newline.
  size_t room() const { return CAPACITY - 1 - size_; }
  Line& appendTruncated(std::string_view text);
  Line& appendTruncated(int32_t value);

  // Not zeroed: only the first size_ bytes are ever read, and a run makes
  // millions of lines.
  std::array<char, CAPACITY> buffer_;
  size_t size_ = 0;
};

// Writes `text` as one whole line and flushes.
void writeLine(std::ostream& out, std::string_view text);

}  // namespace hunters
