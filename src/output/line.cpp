#include "output/line.h"

#include <algorithm>
#include <charconv>
#include <ostream>

Line& Line::operator<<(std::string_view text) {
  const size_t room = CAPACITY - 1 - size_;  // one byte kept for the newline
  const size_t count = std::min(room, text.size());
  std::copy_n(text.data(), count, buffer_.data() + size_);
  size_ += count;
  return *this;
}

Line& Line::operator<<(int32_t value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return *this << std::string_view(digits, static_cast<size_t>(result.ptr - digits));
}

Line& Line::operator<<(double value) {
  char digits[32];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
  return *this << std::string_view(digits, static_cast<size_t>(result.ptr - digits));
}

void Line::writeTo(std::ostream& out) {
  buffer_[size_] = '\n';
  out.write(buffer_.data(), static_cast<std::streamsize>(size_ + 1));
  out.flush();
}

void writeLine(std::ostream& out, std::string_view text) { (Line() << text).writeTo(out); }
