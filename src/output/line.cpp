/*
 * Holds Line's slow paths, which the inline appends use near the buffer's end, and its writing.
 * Text is cut to the room left, so one byte always stays free for the newline that writeTo adds.
 */
#include "output/line.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace hunters {

Line& Line::appendTruncated(std::string_view text) {
  const size_t count = std::min(room(), text.size());
  std::copy_n(text.data(), count, buffer_.data() + size_);
  size_ += count;
  return *this;
}

Line& Line::appendTruncated(int32_t value) {
  char digits[MAX_INT32_DIGITS];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return appendTruncated(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}

Line& Line::operator<<(double value) {
  char digits[32];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
  return *this << std::string_view(digits, static_cast<size_t>(result.ptr - digits));
}

void Line::writeTo(std::ostream& out) {
  // room() keeps size_ at most CAPACITY - 1, so this index always lies within the buffer.
  buffer_[size_] = '\n';
  out.write(buffer_.data(), static_cast<std::streamsize>(size_ + 1));
  out.flush();
}

void writeLine(std::ostream& out, std::string_view text) { (Line() << text).writeTo(out); }

}  // namespace hunters
