/*
 * Turns the two ways of failing to get an output file into UsageErrors. lockOutput builds a
 * TargetLock and returns it only when it is held. checkOutputPlace refuses a path where no file
 * can be written, before anything is opened.
 */
#include "lab/tables/output_lock.h"

#include "output/diagnostics.h"

namespace hunters {

std::unique_ptr<TargetLock> lockOutput(const std::filesystem::path& output,
                                       std::string_view program) {
  auto lock = std::make_unique<TargetLock>(output);
  switch (lock->state()) {
    case TargetLock::State::Held:
      return lock;
    case TargetLock::State::Busy:
      throw UsageError("another " + std::string(program) + " is writing " + output.string() +
                       "; not writing it at the same time");
    case TargetLock::State::Failed:
      break;
  }
  // Only the Failed state gets here, so the message carries the lock's own error.
  throw UsageError("cannot write " + output.string() + ": " + lock->error().message());
}

void checkOutputPlace(const std::filesystem::path& output, const std::string& option,
                      const std::string& what) {
  if (!canWriteFileAt(output)) {
    throw UsageError(option + " " + output.string() + ": cannot write a " + what + " there");
  }
}

}  // namespace hunters
