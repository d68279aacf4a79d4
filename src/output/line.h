#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string_view>

// One output line, formatted into a small buffer and handed to its stream in a
// single write followed by a flush: the bytes the stream operators would write,
// at a fraction of their cost, and never half a line in a file.
class Line {
 public:
  // Longer than any line the program writes; anything beyond is dropped.
  static constexpr size_t CAPACITY = 512;

  Line& operator<<(std::string_view text);
  Line& operator<<(char c) { return *this << std::string_view(&c, 1); }
  Line& operator<<(int32_t value);
  // General notation with 6 significant digits, as a default-formatted stream writes it.
  Line& operator<<(double value);

  std::string_view text() const { return {buffer_.data(), size_}; }

  // Writes the line and a newline, then flushes.
  void writeTo(std::ostream& out);

 private:
  std::array<char, CAPACITY> buffer_{};
  size_t size_ = 0;
};

// Writes `text` as one whole line and flushes.
void writeLine(std::ostream& out, std::string_view text);
