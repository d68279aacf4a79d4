#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hunters {

// Waits at most `limit` for child `pid` to end and returns its raw wait status;
// nothing if it is still running then, or cannot be waited for.
inline std::optional<int> waitForChild(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return status;
    if (ended < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Starts the real `hunters` executable in a working directory of its own, with
// standard input read from one file and standard output and error written to
// two others, so that a test sees exactly what a user's redirections would.
class ChildProcess {
 public:
  ChildProcess(const std::filesystem::path& executable,
               const std::filesystem::path& workingDirectory, const std::filesystem::path& input,
               const std::filesystem::path& output, const std::filesystem::path& errors,
               const std::vector<std::string>& arguments = {}) {
    // Everything the child needs is prepared before fork: after it, the child
    // only calls functions that are safe there.
    const std::string program = executable.string();
    const std::string directory = workingDirectory.string();
    const std::string inputName = input.string();
    const std::string outputName = output.string();
    const std::string errorsName = errors.string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ != 0) return;
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (!redirect(inputName.c_str(), O_RDONLY, STDIN_FILENO) ||
        !redirect(outputName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO) ||
        !redirect(errorsName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO)) {
      _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }

  ~ChildProcess() {
    // A test that failed half way must not leave its child running.
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      wait();
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void signal(int number) const { kill(pid_, number); }

  // Waits for the child to end; returns its raw wait status.
  int wait() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return status;
  }

  // Waits at most `limit` for the child to end and returns its raw wait status;
  // nothing if it is still running then (a hang), in which case it is killed.
  std::optional<int> waitFor(std::chrono::milliseconds limit) {
    std::optional<int> status = waitForChild(pid_, limit);
    reaped_ = status.has_value();
    return status;
  }

 private:
  static bool redirect(const char* name, int flags, int target) {
    const int fd = open(name, flags, 0644);
    if (fd < 0) return false;
    const bool moved = dup2(fd, target) == target;
    close(fd);
    return moved;
  }

  pid_t pid_ = -1;
  bool reaped_ = false;
};

}  // namespace hunters
