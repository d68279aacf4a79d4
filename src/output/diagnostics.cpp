#include "output/diagnostics.h"

#include <ostream>

namespace hunters {

namespace {

// The line in one write and a flush, so that it never mixes with another
// thread's or lands in halves; a message of any length is kept whole.
void writeWhole(std::ostream& out, std::string_view program, std::string_view kind,
                std::string_view message) {
  std::string line;
  line.reserve(program.size() + kind.size() + message.size() + 3);
  line.append(program).append(": ").append(kind).append(message).append(1, '\n');
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
}

}  // namespace

void Diagnostics::error(std::string_view message) { writeWhole(errors_, program_, "", message); }

void Diagnostics::warning(std::string_view message) {
  writeWhole(errors_, program_, "warning: ", message);
}

void Diagnostics::commandLineError(std::string_view message) {
  error(std::string(message).append(" (see ").append(program_).append(" --help)"));
}

std::string singleQuoted(std::string_view text) {
  // Built by appending: GCC 12 warns falsely about "'" + std::string(...).
  std::string result;
  result.reserve(text.size() + 2);
  result.append(1, '\'').append(text).append(1, '\'');
  return result;
}

}  // namespace hunters
