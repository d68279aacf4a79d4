// Every call to the operating system, as Windows makes it.
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cwchar>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "os/descriptors.h"
#include "os/files.h"
#include "os/programs.h"
#include "os/signal_handlers.h"
#include "os/terminal.h"

namespace hunters {

namespace fs = std::filesystem;

// ---- The terminal

namespace {

// The console behind `stream`, or nothing when it is a file, a pipe or the NUL
// device (which _isatty would call a terminal).
HANDLE consoleOf(StandardStream stream) {
  constexpr std::array<DWORD, 3> HANDLES{STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  const HANDLE handle = GetStdHandle(HANDLES[static_cast<size_t>(stream)]);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return nullptr;
  return GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool isTerminal(StandardStream stream) { return consoleOf(stream) != nullptr; }

// A Windows console shows escape codes as text until it is asked to read
// them; a console too old to be asked is taken for no terminal.
bool enableEscapeCodes(StandardStream stream) {
  const HANDLE console = consoleOf(stream);
  DWORD mode = 0;
  if (console == nullptr || !GetConsoleMode(console, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::optional<TerminalSize> standardOutputTerminalSize() {
  const HANDLE console = consoleOf(StandardStream::Output);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (console == nullptr || !GetConsoleScreenBufferInfo(console, &info)) return std::nullopt;
  // The window, not the buffer: the buffer holds the scrollback too.
  return TerminalSize{info.srWindow.Right - info.srWindow.Left + 1,
                      info.srWindow.Bottom - info.srWindow.Top + 1};
}

TerminalResizes::TerminalResizes() : last_(standardOutputTerminalSize()) {}

TerminalResizes::~TerminalResizes() = default;

std::optional<TerminalSize> TerminalResizes::changed() {
  const std::optional<TerminalSize> now = standardOutputTerminalSize();
  if (!now || (last_ && now->columns == last_->columns && now->rows == last_->rows)) {
    return std::nullopt;
  }
  last_ = now;
  return now;
}

void pauseFor(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  Sleep(static_cast<DWORD>(milliseconds));
}

// ---- Signals

namespace {

constexpr size_t MOST_SIGNALS = 3;

// Ctrl-C and Ctrl-Break reach the C runtime's handlers as SIGINT and SIGBREAK,
// on a thread of their own. The signals each scope answers, by SignalScope,
// and the handlers that were there before.
struct ScopeSignals {
  std::span<const int> numbers;
  std::array<SignalHandler, MOST_SIGNALS> previous{};
};
constexpr std::array<int, 2> RESTORING_SIGNALS{SIGINT, SIGTERM};
constexpr std::array<int, 3> STOPPING_SIGNALS{SIGINT, SIGBREAK, SIGTERM};
static_assert(RESTORING_SIGNALS.size() <= MOST_SIGNALS && STOPPING_SIGNALS.size() <= MOST_SIGNALS);
std::array<ScopeSignals, 2> scopes{{{RESTORING_SIGNALS}, {STOPPING_SIGNALS}}};

ScopeSignals& signalsOf(SignalScope scope) { return scopes[static_cast<size_t>(scope)]; }

}  // namespace

void installSignalHandlers(SignalScope scope, SignalHandler handler) {
  ScopeSignals& signals = signalsOf(scope);
  for (size_t i = 0; i < signals.numbers.size(); ++i) {
    signals.previous[i] = std::signal(signals.numbers[i], handler);
    if (signals.previous[i] == SIG_IGN) std::signal(signals.numbers[i], SIG_IGN);
  }
}

void restoreSignalHandlers(SignalScope scope) {
  const ScopeSignals& signals = signalsOf(scope);
  for (size_t i = 0; i < signals.numbers.size(); ++i) {
    std::signal(signals.numbers[i], signals.previous[i]);
  }
}

// The C runtime puts back the default action before it calls a handler: put
// the handler back at once, so that a second Ctrl-C only asks again, as on POSIX.
void keepSignalHandler(int number, SignalHandler handler) { std::signal(number, handler); }

void writeFromSignalHandler(const char* text, size_t length) {
  const int ignored = _write(1, text, static_cast<unsigned>(length));
  (void)ignored;
}

// ---- Other programs

namespace {

// The extensions that make a file executable, when PATHEXT is not set.
constexpr const wchar_t* DEFAULT_EXECUTABLE_EXTENSIONS = L".COM;.EXE;.BAT;.CMD";

std::wstring wideEnvironmentVariable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

// The items of a list like PATH: cut at each ';', with the quotes that may
// surround one ("C:\Program Files\gnuplot\bin") taken off; empty ones left out.
std::vector<std::wstring> listItems(const std::wstring& list) {
  std::vector<std::wstring> items;
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(L';', start), list.size());
    std::wstring item = list.substr(start, end - start);
    std::erase(item, L'"');
    if (!item.empty()) items.push_back(item);
    start = end + 1;
  }
  return items;
}

bool hasExtensionAmong(const fs::path& file, const std::vector<std::wstring>& list) {
  const std::wstring extension = file.extension().wstring();
  if (extension.empty()) return false;
  for (const std::wstring& executable : list) {
    if (_wcsicmp(extension.c_str(), executable.c_str()) == 0) return true;
  }
  return false;
}

// `text` quoted for cmd.exe: inside double quotes only the quote itself needs doubling.
std::string commandQuoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string shellWord(std::string_view text) {
  const bool plain =
      !text.empty() && text.find_first_of(" \t\"&|<>^()%!,;=") == std::string_view::npos;
  return plain ? std::string(text) : commandQuoted(text);
}

// As cmd.exe looks for a command: in each directory of PATH, the name as given
// when it already ends in an extension of PATHEXT, else the name with each of them.
std::optional<fs::path> findProgram(std::string_view program) {
  std::wstring extensionList = wideEnvironmentVariable(L"PATHEXT");
  if (extensionList.empty()) extensionList = DEFAULT_EXECUTABLE_EXTENSIONS;
  const std::vector<std::wstring> extensions = listItems(extensionList);
  const fs::path name(program);
  std::vector<fs::path> names;
  if (hasExtensionAmong(name, extensions)) {
    names.push_back(name);
  } else {
    for (const std::wstring& extension : extensions) names.push_back(name.native() + extension);
  }
  for (const std::wstring& directory : listItems(wideEnvironmentVariable(L"PATH"))) {
    for (const fs::path& candidate : names) {
      std::error_code error;
      const fs::path path = fs::path(directory) / candidate;
      if (fs::is_regular_file(path, error)) return path;
    }
  }
  return std::nullopt;
}

std::optional<ProgramOutput> runProgram(const std::vector<std::string>& arguments,
                                        const fs::path& errorsFile) {
  std::string command;
  for (const std::string& argument : arguments) command += commandQuoted(argument) + " ";
  if (!errorsFile.empty()) command += "2>" + commandQuoted(errorsFile.string());
  // cmd.exe drops the first and last quote of a line that begins with one.
  FILE* pipe = _popen(("\"" + command + "\"").c_str(), "rb");
  if (pipe == nullptr) return std::nullopt;
  ProgramOutput result;
  char buffer[8192];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, got);
  // The exit status of the shell, which is that of the program it ran.
  result.exitStatus = _pclose(pipe);
  return result;
}

fs::path currentExecutable(std::string_view fallback) {
  // A path is at most 32,767 wide characters; the name is cut to fit when the
  // buffer is too short.
  constexpr size_t LONGEST = 32768;
  for (std::wstring name(MAX_PATH, L'\0'); name.size() <= LONGEST; name.resize(name.size() * 2)) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) break;
    if (length < name.size()) return fs::path(name.substr(0, length));
  }
  return fs::path(fallback);
}

// ---- Files

// Windows keeps who may write where in access lists that _access does not
// read (for a directory it tells only that it exists): creating a file there,
// and removing it at once, is the one sure test.
bool isWritableDirectory(const fs::path& directory) {
  const fs::path where = directory.empty() ? "." : directory;
  std::error_code error;
  if (!fs::is_directory(where, error)) return false;
  std::array<wchar_t, MAX_PATH> probe{};
  if (GetTempFileNameW(where.c_str(), L"hun", 0, probe.data()) == 0) return false;
  DeleteFileW(probe.data());
  return true;
}

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

}  // namespace

int openNewDescriptor(const fs::path& path, std::error_code& error) {
  const int descriptor =
      _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) error = lastError();
  return descriptor;
}

int openExistingDescriptor(const fs::path& path, bool append, std::error_code& error) {
  const int descriptor = _wopen(path.c_str(), _O_WRONLY | _O_BINARY | (append ? _O_APPEND : 0));
  if (descriptor < 0) error = lastError();
  return descriptor;
}

std::error_code writeAll(int descriptor, const char* text, size_t count) {
  while (count > 0) {
    const unsigned piece = static_cast<unsigned>(std::min<size_t>(count, 1u << 30));
    const int written = _write(descriptor, text, piece);
    if (written <= 0) return written < 0 ? lastError() : std::make_error_code(std::errc::io_error);
    text += written;
    count -= static_cast<size_t>(written);
  }
  return {};
}

std::error_code closeDescriptor(int descriptor) {
  return _close(descriptor) == 0 ? std::error_code() : lastError();
}

// The lock file goes when its last handle closes.
bool TargetLock::take() {
  const HANDLE file =
      CreateFileW(file_.c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error_ = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return false;
  }
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
    const DWORD reason = GetLastError();
    CloseHandle(file);
    if (reason == ERROR_LOCK_VIOLATION) {
      state_ = State::Busy;
    } else {
      error_ = std::error_code(static_cast<int>(reason), std::system_category());
    }
    return false;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  return true;
}

void TargetLock::release() {
  if (handle_ == -1) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

ScratchDirectory::ScratchDirectory() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) return;
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path candidate = temporary / ("hunters-" + std::to_string(entropy()));
    if (fs::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
}

}  // namespace hunters
