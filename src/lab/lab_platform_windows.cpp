#include "lab/lab_platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cwchar>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A signal handler can reach nothing but a lock-free atomic of static storage.
// Ctrl-C and Ctrl-Break reach the C runtime's handlers as SIGINT and SIGBREAK,
// on a thread of their own.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr std::array<int, 3> STOPPING_SIGNALS{SIGINT, SIGBREAK, SIGTERM};

// The C runtime puts back the default action before it calls a handler: put
// this one back at once, so that a second Ctrl-C only asks again, as on POSIX.
extern "C" void raiseStopFlag(int number) {
  std::signal(number, raiseStopFlag);
  caughtSignal.store(number);
}

// The extensions that make a file executable, from PATHEXT.
constexpr const wchar_t* DEFAULT_EXECUTABLE_EXTENSIONS = L".COM;.EXE;.BAT;.CMD";

std::wstring environmentVariable(const wchar_t* name) {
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

bool hasExtensionAmong(const std::filesystem::path& file, const std::vector<std::wstring>& list) {
  const std::wstring extension = file.extension().wstring();
  if (extension.empty()) return false;
  for (const std::wstring& executable : list) {
    if (_wcsicmp(extension.c_str(), executable.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

struct StopOnSignals::SavedHandlers {
  std::array<void (*)(int), STOPPING_SIGNALS.size()> previous;
};

StopOnSignals::StopOnSignals() : saved_(std::make_unique<SavedHandlers>()) {
  caughtSignal.store(0);
  for (size_t i = 0; i < STOPPING_SIGNALS.size(); ++i) {
    saved_->previous[i] = std::signal(STOPPING_SIGNALS[i], raiseStopFlag);
  }
}

StopOnSignals::~StopOnSignals() {
  for (size_t i = 0; i < STOPPING_SIGNALS.size(); ++i) {
    std::signal(STOPPING_SIGNALS[i], saved_->previous[i]);
  }
}

bool StopOnSignals::stopRequested() const { return caughtSignal.load() != 0; }

int StopOnSignals::signalNumber() const { return caughtSignal.load(); }

// The progress bar redraws its line with an escape code, which a Windows
// console shows as text until it is asked to read them; a console too old to
// be asked gets no bar.
bool isStandardErrorTerminal() {
  const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (errors == INVALID_HANDLE_VALUE || errors == nullptr || !GetConsoleMode(errors, &mode)) {
    return false;
  }
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  return SetConsoleMode(errors, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// As cmd.exe looks for a command: in each directory of PATH, the name as given
// when it already ends in an extension of PATHEXT, else the name with each of them.
bool isOnSearchPath(const std::string& program) {
  std::wstring extensionList = environmentVariable(L"PATHEXT");
  if (extensionList.empty()) extensionList = DEFAULT_EXECUTABLE_EXTENSIONS;
  const std::vector<std::wstring> extensions = listItems(extensionList);
  const std::filesystem::path name(program);
  std::vector<std::filesystem::path> names;
  if (hasExtensionAmong(name, extensions)) {
    names.push_back(name);
  } else {
    for (const std::wstring& extension : extensions) names.push_back(name.native() + extension);
  }
  for (const std::wstring& directory : listItems(environmentVariable(L"PATH"))) {
    for (const std::filesystem::path& candidate : names) {
      std::error_code error;
      if (std::filesystem::is_regular_file(std::filesystem::path(directory) / candidate, error)) {
        return true;
      }
    }
  }
  return false;
}

// Nothing to put back: a write to a helper that has ended fails with an error
// code here, no signal.
struct PipeToProgram::SavedState {};

// Binary mode: the text goes out as written, with no CR put before each LF.
PipeToProgram::PipeToProgram(const std::string& command)
    : saved_(std::make_unique<SavedState>()), pipe_(_popen(command.c_str(), "wb")) {}

PipeToProgram::~PipeToProgram() { close(); }

void PipeToProgram::write(const std::string& text) {
  if (pipe_ != nullptr) std::fwrite(text.data(), 1, text.size(), pipe_);
}

bool PipeToProgram::close() {
  if (saved_ == nullptr) return false;
  // The exit status of the shell, which is that of the program it ran.
  const int status = pipe_ != nullptr ? _pclose(pipe_) : -1;
  pipe_ = nullptr;
  saved_.reset();
  return status == 0;
}

std::filesystem::path currentExecutable() {
  // A path is at most 32,767 wide characters; the name is cut to fit when the
  // buffer is too short.
  constexpr size_t LONGEST = 32768;
  for (std::wstring name(MAX_PATH, L'\0'); name.size() <= LONGEST; name.resize(name.size() * 2)) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) break;
    if (length < name.size()) return std::filesystem::path(name.substr(0, length));
  }
  return std::filesystem::path("hunters-lab");
}

// Windows keeps who may write where in access lists that _access does not
// read (for a directory it tells only that it exists): creating a file there,
// and removing it at once, is the one sure test.
bool isWritableDirectory(const std::filesystem::path& directory) {
  const std::filesystem::path where = directory.empty() ? "." : directory;
  if (!std::filesystem::is_directory(where)) return false;
  std::array<wchar_t, MAX_PATH> probe{};
  if (GetTempFileNameW(where.c_str(), L"lab", 0, probe.data()) == 0) return false;
  DeleteFileW(probe.data());
  return true;
}
