#include "output/line.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace {

// The longest int32_t in decimal: "-2147483648".
constexpr size_t MAX_INT32_DIGITS = 11;

}  // namespace

Line& Line::appendTruncated(std::string_view text) {
  const size_t count = std::min(room(), text.size());
  std::copy_n(text.data(), count, buffer_.data() + size_);
  size_ += count;
  return *this;
}

Line& Line::operator<<(int32_t value) {
  // Straight into the buffer while any value fits; near the end, through a
  // copy that keeps what fits.
  if (room() >= MAX_INT32_DIGITS) {
    char* const end = buffer_.data() + size_;
    size_ += static_cast<size_t>(std::to_chars(end, end + MAX_INT32_DIGITS, value).ptr - end);
    return *this;
  }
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
  buffer_[size_] = '\n';
  out.write(buffer_.data(), static_cast<std::streamsize>(size_ + 1));
  out.flush();
}

void writeLine(std::ostream& out, std::string_view text) { (Line() << text).writeTo(out); }
