/*
 * POSIX side of the lab platform: stop signals go through sigaction into one atomic flag, and the
 * displaced handlers are kept and restored; PATH is split on ':'; the helper pipe ignores SIGPIPE
 * while open.
 */
#include "lab/lab_platform.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace {

// A signal handler can reach nothing but a lock-free atomic of static storage.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void raiseStopFlag(int number) { caughtSignal.store(number); }

}  // namespace

struct StopOnSignals::SavedHandlers {
  struct sigaction interrupt;
  struct sigaction terminate;
};

StopOnSignals::StopOnSignals() : saved_(std::make_unique<SavedHandlers>()) {
  // Cleared on construction, so a signal caught under an earlier instance does not read as a stop
  // request.
  caughtSignal.store(0);
  struct sigaction action {};
  action.sa_handler = raiseStopFlag;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &saved_->interrupt);
  sigaction(SIGTERM, &action, &saved_->terminate);
}

StopOnSignals::~StopOnSignals() {
  sigaction(SIGINT, &saved_->interrupt, nullptr);
  sigaction(SIGTERM, &saved_->terminate, nullptr);
}

bool StopOnSignals::stopRequested() const { return caughtSignal.load() != 0; }

int StopOnSignals::signalNumber() const { return caughtSignal.load(); }

bool isStandardErrorTerminal() { return isatty(STDERR_FILENO) == 1; }

bool isOnSearchPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::istringstream directories(path);
  // An empty PATH entry stands for the current directory.
  for (std::string directory; std::getline(directories, directory, ':');) {
    const std::filesystem::path candidate =
        std::filesystem::path(directory.empty() ? "." : directory) / program;
    // Directories usually carry the execute bit too, so they are excluded.
    if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
      return true;
    }
  }
  return false;
}

struct PipeToProgram::SavedState {
  struct sigaction brokenPipe;
};

PipeToProgram::PipeToProgram(const std::string& command) : saved_(std::make_unique<SavedState>()) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // With SIGPIPE ignored, a write to a helper that has ended fails with an error instead of ending
  // this process.
  sigaction(SIGPIPE, &ignore, &saved_->brokenPipe);
  pipe_ = popen(command.c_str(), "w");
}

PipeToProgram::~PipeToProgram() { close(); }

void PipeToProgram::write(const std::string& text) {
  if (pipe_ != nullptr) std::fwrite(text.data(), 1, text.size(), pipe_);
}

bool PipeToProgram::close() {
  // saved_ is reset by the first close, so a later call, as from the destructor, does nothing and
  // returns false.
  if (saved_ == nullptr) return false;
  int status = -1;
  if (pipe_ != nullptr) status = pclose(pipe_);
  pipe_ = nullptr;
  sigaction(SIGPIPE, &saved_->brokenPipe, nullptr);
  saved_.reset();
  // Only a normal exit with status 0 counts; a killed helper or a failed pclose gives false.
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::path currentExecutable() {
  std::error_code error;
  // The /proc link exists on Linux; where it cannot be read, the bare program name is returned.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path("hunters-lab") : self;
}

bool isWritableDirectory(const std::filesystem::path& directory) {
  const std::filesystem::path where = directory.empty() ? "." : directory;
  // Creating a file in a directory needs both write and search permission on it.
  return std::filesystem::is_directory(where) && access(where.c_str(), W_OK | X_OK) == 0;
}
