#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/child_process.h"

extern char** environ;

namespace hunters {

// Starts the real `hunters` executable on a pseudo-terminal of a given size,
// as a user at a terminal would, and collects everything it shows there:
// standard output and standard error both go to the terminal. Standard input
// is the terminal too (type() answers), or a file.
class PseudoTerminal {
 public:
  struct Options {
    std::vector<std::string> arguments;
    unsigned short columns = 100;
    unsigned short rows = 40;
    // Environment variables to set (a value) or to remove (nothing); the rest
    // are the test's own.
    std::map<std::string, std::optional<std::string>> environment;
    // Standard input from this file instead of the terminal.
    std::optional<std::filesystem::path> input;
    // Run as the unprivileged user "nobody" when the test runs as root, for
    // whom no file permission is ever denied.
    bool withoutPrivileges = false;
  };

  PseudoTerminal(const std::filesystem::path& executable,
                 const std::filesystem::path& workingDirectory, const Options& options) {
    // Everything the child needs is prepared before fork: after it, the child
    // only calls functions that are safe there.
    const std::string program = executable.string();
    const std::string directory = workingDirectory.string();
    const std::string inputName = options.input ? options.input->string() : "";
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment = environmentWith(options.environment);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    const bool dropPrivileges = options.withoutPrivileges && geteuid() == 0;

    winsize size{};
    size.ws_col = options.columns;
    size.ws_row = options.rows;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ != 0) return;
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (!inputName.empty()) {
      const int fd = open(inputName.c_str(), O_RDONLY);
      if (fd < 0 || dup2(fd, STDIN_FILENO) != STDIN_FILENO) _exit(126);
      close(fd);
    }
    if (dropPrivileges) {
      const gid_t nobody = 65534;
      if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(126);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }

  ~PseudoTerminal() {
    // A test that failed half way must not leave its child running.
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      wait(std::chrono::seconds(10));
    }
    if (master_ >= 0) close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Types `text` at the keyboard: a "\x03" is Ctrl-C.
  void type(std::string_view text) {
    while (!text.empty()) {
      const ssize_t written = write(master_, text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      text.remove_prefix(static_cast<size_t>(written));
    }
  }

  // Reads until what the terminal has shown contains `text`; false if it does
  // not within `limit`, or the program ends first.
  bool readUntil(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output_.find(text) == std::string::npos) {
      if (!readSome(deadline)) return output_.find(text) != std::string::npos;
    }
    return true;
  }

  // Reads all the program shows until it closes the terminal, then waits for
  // it to end. Returns its raw wait status; nothing on a hang (it is killed).
  std::optional<int> finish(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (readSome(deadline)) {
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return wait(std::max(left, std::chrono::milliseconds(1000)));
  }

  void signal(int number) const { kill(pid_, number); }

  // Gives the terminal a new size, as a person dragging its window's corner
  // does: the program is sent SIGWINCH.
  void resize(uint16_t columns, uint16_t rows) const {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // Everything shown so far, as the terminal received it ("\n" arrives as "\r\n").
  const std::string& output() const { return output_; }

 private:
  static std::vector<std::string> environmentWith(
      const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string_view variable = *entry;
      const std::string name(variable.substr(0, variable.find('=')));
      if (changes.find(name) == changes.end()) result.emplace_back(variable);
    }
    for (const auto& [name, value] : changes) {
      if (value) result.push_back(name + "=" + *value);
    }
    return result;
  }

  static std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  // Reads what is there, waiting until `deadline`; false once the terminal is
  // closed (every descriptor of the child's end is gone) or time is up.
  bool readSome(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{master_, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0) return errno == EINTR;
    if (polled == 0) return false;
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) return true;
    if (count <= 0) return false;  // EIO: the child's end is closed
    output_.append(buffer, static_cast<size_t>(count));
    return true;
  }

  std::optional<int> wait(std::chrono::milliseconds limit) {
    std::optional<int> status = waitForChild(pid_, limit);
    reaped_ = status.has_value();
    return status;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool reaped_ = false;
  std::string output_;
};

}  // namespace hunters
