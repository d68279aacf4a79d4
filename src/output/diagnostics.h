#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hunters {

// How a program ends. Each program's --help lists its own. Only main turns
// one into the number the program returns.
enum class ExitStatus : int {
  Success = 0,
  // The work could not be done whole: input ended early, an output could not
  // be written, memory ran out.
  Failure = 1,
  // What was asked cannot be done as asked: a command line, a value, an input
  // or an output that is wrong; nothing has run.
  Usage = 2,
};

constexpr int exitCode(ExitStatus status) { return static_cast<int>(status); }

// The status of a program that stopped early for signal `number`, as a shell
// reports one that the signal ended (130 for SIGINT).
constexpr ExitStatus stoppedBySignal(int number) { return static_cast<ExitStatus>(128 + number); }

// The one way library code fails: a command that cannot go on, in one line
// saying what is wrong, and the status the program ends with. Where a caller
// goes on after a failure (a warning, a later failure of the whole), the
// failure is returned, as an std::optional, rather than thrown.
class CommandError : public std::runtime_error {
 public:
  CommandError(ExitStatus status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  ExitStatus status() const { return status_; }

 private:
  ExitStatus status_;
};

// Something wrong with what the user asked for, found before any run starts.
struct UsageError : CommandError {
  explicit UsageError(const std::string& message) : CommandError(ExitStatus::Usage, message) {}
};

// A run or its outputs that failed after it started.
struct RunFailure : CommandError {
  explicit RunFailure(const std::string& message) : CommandError(ExitStatus::Failure, message) {}
};

// Where a program says what went wrong: every warning and error, one whole
// line each on standard error, behind the program's name ("hunters: ...").
class Diagnostics {
 public:
  Diagnostics(std::string_view program, std::ostream& errors)
      : program_(program), errors_(errors) {}

  std::string_view program() const { return program_; }
  std::ostream& stream() { return errors_; }

  // "program: message"
  void error(std::string_view message);
  // "program: warning: message"
  void warning(std::string_view message);
  // "program: message (see program --help)", for a command line that cannot be read.
  void commandLineError(std::string_view message);

 private:
  std::string program_;
  std::ostream& errors_;
};

// `text` between single quotes, for naming what the user typed in a message.
std::string singleQuoted(std::string_view text);

}  // namespace hunters
