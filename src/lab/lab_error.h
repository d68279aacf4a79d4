#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Something wrong with what the user asked for: a command line, a value, an
// input or output file. hunters-lab says it in one line on standard error and
// exits with status 2, before any run starts.
class LabError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `text` between single quotes, for messages. (Built by appending: GCC 12 warns
// falsely about "'" + std::string(...).)
inline std::string quoted(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 2);
  result.append(1, '\'').append(text).append(1, '\'');
  return result;
}
