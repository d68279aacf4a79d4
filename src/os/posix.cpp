// Every call to the operating system, as POSIX makes it.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <span>
#include <thread>

#include "os/descriptors.h"
#include "os/files.h"
#include "os/programs.h"
#include "os/signal_handlers.h"
#include "os/terminal.h"

namespace hunters {

namespace fs = std::filesystem;

// ---- The terminal

bool isTerminal(StandardStream stream) {
  // The stream's value indexes this array, so StandardStream's order must be stdin, stdout,
  // stderr.
  constexpr std::array<int, 3> DESCRIPTORS{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
  return isatty(DESCRIPTORS[static_cast<size_t>(stream)]) == 1;
}

// Terminals here read escape codes as they come.
bool enableEscapeCodes(StandardStream stream) { return isTerminal(stream); }

std::optional<TerminalSize> standardOutputTerminalSize() {
  winsize size{};
  // A reported size of zero columns or zero rows counts as unknown, just like a failed query.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return std::nullopt;
  }
  return TerminalSize{size.ws_col, size.ws_row};
}

namespace {

std::atomic<bool> terminalResized{false};
// Holds the handler found before the constructor installed noteResize; the destructor puts it
// back.
struct sigaction resizePrevious;

extern "C" void noteResize(int) { terminalResized.store(true); }

}  // namespace

TerminalResizes::TerminalResizes() : last_(standardOutputTerminalSize()) {
  // The flag is cleared before the handler is installed, so a resize noted earlier is not
  // reported; last_ was already read as the baseline.
  terminalResized.store(false);
  struct sigaction action {};
  action.sa_handler = noteResize;
  sigemptyset(&action.sa_mask);
  // Restarted, so that a resize never cuts a read or a write short.
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &resizePrevious);
}

TerminalResizes::~TerminalResizes() { sigaction(SIGWINCH, &resizePrevious, nullptr); }

std::optional<TerminalSize> TerminalResizes::changed() {
  // exchange reads and clears the flag in one step, so a resize arriving after it sets the flag
  // again for the next call. A size equal to last_ is not reported: 80x24 resized to 100x30 and
  // back before a call reports nothing.
  if (!terminalResized.exchange(false)) return std::nullopt;
  const std::optional<TerminalSize> now = standardOutputTerminalSize();
  if (!now || (last_ && now->columns == last_->columns && now->rows == last_->rows)) {
    return std::nullopt;
  }
  last_ = now;
  return now;
}

void pauseFor(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---- Signals

namespace {

constexpr size_t MOST_SIGNALS = 3;

// The signals each scope answers, by SignalScope, and the handlers that were
// there before.
struct ScopeSignals {
  std::span<const int> numbers;
  // Filled by installSignalHandlers, one entry per signal in `numbers`, and read back by
  // restoreSignalHandlers.
  std::array<struct sigaction, MOST_SIGNALS> previous{};
};
constexpr std::array<int, 3> RESTORING_SIGNALS{SIGINT, SIGTERM, SIGQUIT};
constexpr std::array<int, 2> STOPPING_SIGNALS{SIGINT, SIGTERM};
static_assert(RESTORING_SIGNALS.size() <= MOST_SIGNALS && STOPPING_SIGNALS.size() <= MOST_SIGNALS);
// Indexed by SignalScope: RestoreTerminal is 0 and takes SIGINT, SIGTERM and SIGQUIT; Stop is 1
// and takes SIGINT and SIGTERM.
std::array<ScopeSignals, 2> scopes{{{RESTORING_SIGNALS}, {STOPPING_SIGNALS}}};

ScopeSignals& signalsOf(SignalScope scope) { return scopes[static_cast<size_t>(scope)]; }

}  // namespace

void installSignalHandlers(SignalScope scope, SignalHandler handler) {
  ScopeSignals& signals = signalsOf(scope);
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Another of these signals arriving during the handler waits for it.
  for (const int number : signals.numbers) sigaddset(&action.sa_mask, number);
  // Every old handler is saved, ignored ones too, so restoreSignalHandlers can put each back by
  // index.
  for (size_t i = 0; i < signals.numbers.size(); ++i) {
    sigaction(signals.numbers[i], nullptr, &signals.previous[i]);
    // A signal the program was started to ignore (nohup, a background job) stays ignored.
    if (signals.previous[i].sa_handler == SIG_IGN) continue;
    sigaction(signals.numbers[i], &action, nullptr);
  }
}

void restoreSignalHandlers(SignalScope scope) {
  const ScopeSignals& signals = signalsOf(scope);
  // Puts back every saved action, including those left ignored, which leaves those as they were.
  for (size_t i = 0; i < signals.numbers.size(); ++i) {
    sigaction(signals.numbers[i], &signals.previous[i], nullptr);
  }
}

// sigaction keeps a handler in place after it is called.
void keepSignalHandler(int, SignalHandler) {}

void writeFromSignalHandler(const char* text, size_t length) {
  // write is async-signal-safe. A short or failed write is not retried, since a handler can do
  // nothing about it.
  const ssize_t ignored = write(STDOUT_FILENO, text, length);
  (void)ignored;
}

// ---- Other programs

namespace {

// `text` quoted for the shell: inside single quotes nothing is special but the quote itself.
std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  // Each quote closes the quoted run, adds an escaped quote and reopens the run: it's becomes
  // 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string shellWord(std::string_view text) {
  // Empty text is never plain, so it becomes '' and still stands as a word. "a b" becomes 'a b',
  // and "dir/x.txt" stays as it is.
  const bool plain = !text.empty() && text.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyz"
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789_./-+,:@%=") == std::string_view::npos;
  return plain ? std::string(text) : shellQuoted(text);
}

std::optional<fs::path> findProgram(std::string_view name) {
  const char* searchPath = getenv("PATH");
  if (searchPath == nullptr) return std::nullopt;
  std::string_view directories = searchPath;
  while (true) {
    const size_t colon = directories.find(':');
    const std::string_view directory = directories.substr(0, colon);
    // An empty entry means the current directory, as in the shell: "/bin::/usr/bin" searches /bin,
    // then ., then /usr/bin.
    const fs::path candidate = fs::path(directory.empty() ? "." : directory) / name;
    std::error_code error;
    // A directory is skipped, since X_OK on a directory only means that it can be searched.
    if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate, error)) {
      return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    directories.remove_prefix(colon + 1);
  }
}

std::optional<ProgramOutput> runProgram(const std::vector<std::string>& arguments,
                                        const fs::path& errorsFile) {
  std::string command;
  // Every argument is quoted, so the shell that popen starts passes each one unchanged; each is
  // followed by a space, which also separates the last from any redirection.
  for (const std::string& argument : arguments) command += shellQuoted(argument) + " ";
  if (!errorsFile.empty()) command += "2>" + shellQuoted(errorsFile.string());
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  ProgramOutput result;
  char buffer[8192];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, got);
  const int status = pclose(pipe);
  // A program ended by a signal, or a failed wait, leaves exitStatus at -1.
  if (status != -1 && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

fs::path currentExecutable(std::string_view fallback) {
  std::error_code error;
  // /proc/self/exe exists on Linux; where it cannot be read, `fallback` is returned.
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path(fallback) : self;
}

// ---- Files

bool isWritableDirectory(const fs::path& directory) {
  const fs::path where = directory.empty() ? "." : directory;
  std::error_code error;
  // Creating an entry needs both write and search permission on the directory, and access checks
  // them with the real user's ids.
  return fs::is_directory(where, error) && access(where.c_str(), W_OK | X_OK) == 0;
}

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

}  // namespace

int openNewDescriptor(const fs::path& path, std::error_code& error) {
  // O_CREAT with O_EXCL fails with EEXIST when anything is at the name, a dangling link included,
  // and createFileBeside retries on that. The mode 0666 is reduced by the umask, as for any new
  // file.
  const int descriptor =
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor < 0) error = lastError();
  return descriptor;
}

int openExistingDescriptor(const fs::path& path, bool append, std::error_code& error) {
  // Without O_CREAT a missing file is an error, and without O_TRUNC the existing contents are
  // kept.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC | (append ? O_APPEND : 0));
  if (descriptor < 0) error = lastError();
  return descriptor;
}

std::error_code writeAll(int descriptor, const char* text, size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, text, count);
    // A write interrupted by a signal before any byte went out is simply retried.
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes would loop for ever, so it is reported as io_error. A partial write
    // moves on: 70000 bytes may go out as 65536 and then 4464.
    if (written <= 0) return written < 0 ? lastError() : std::make_error_code(std::errc::io_error);
    text += written;
    count -= static_cast<size_t>(written);
  }
  return {};
}

std::error_code closeDescriptor(int descriptor) {
  return close(descriptor) == 0 ? std::error_code() : lastError();
}

// The lock file may be removed by its last holder between our open and our
// lock: then the lock is on a file nobody else will find, and we try again.
bool TargetLock::take() {
  for (int attempt = 0; attempt < 8; ++attempt) {
    // O_NOFOLLOW makes the open fail when a symbolic link sits at the lock file's name, which
    // leaves the state Failed.
    const int descriptor = open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      error_ = lastError();
      return false;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      const int reason = errno;
      close(descriptor);
      // EWOULDBLOCK means another descriptor holds the lock: error_ stays empty and the state
      // becomes Busy.
      if (reason == EWOULDBLOCK) {
        state_ = State::Busy;
      } else {
        error_ = {reason, std::generic_category()};
      }
      return false;
    }
    struct stat held {};
    struct stat there {};
    // The lock counts only if the name still leads to the locked file. A holder that released may
    // have unlinked it, and a newer writer may have made another file under the name, so a
    // mismatch or a missing name starts the loop over.
    if (fstat(descriptor, &held) == 0 && lstat(file_.c_str(), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino) {
      handle_ = descriptor;
      return true;
    }
    close(descriptor);
  }
  // Eight rounds of that race end in failure with resource_unavailable_try_again.
  error_ = std::make_error_code(std::errc::resource_unavailable_try_again);
  return false;
}

// Removed while still held, so that nobody locks the file on its way out.
void TargetLock::release() {
  // handle_ is -1 when nothing was taken, as for a device or pipe target or a failed take.
  if (handle_ < 0) return;
  unlink(file_.c_str());
  close(static_cast<int>(handle_));
  handle_ = -1;
}

ScratchDirectory::ScratchDirectory() {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "hunters-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in `pattern` in place and creates the directory for its owner
  // only. On failure path_ stays empty.
  if (!error && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

}  // namespace hunters
