#include "run/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// The console behind standard output, or nothing when it is a file, a pipe or
// the NUL device (which _isatty would call a terminal).
HANDLE standardOutputConsole() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || output == nullptr) return nullptr;
  return GetConsoleMode(output, &mode) ? output : nullptr;
}

}  // namespace

void pauseFor(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  Sleep(static_cast<DWORD>(milliseconds));
}

bool isStandardOutputTerminal() { return standardOutputConsole() != nullptr; }

// A Windows console shows escape codes as text until it is asked to read
// them; a console too old to be asked gets the maps without clearing.
bool prepareTerminal() {
  const HANDLE console = standardOutputConsole();
  DWORD mode = 0;
  if (console == nullptr || !GetConsoleMode(console, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  return SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool isStandardInputTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::optional<TerminalSize> standardOutputTerminalSize() {
  const HANDLE console = standardOutputConsole();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (console == nullptr || !GetConsoleScreenBufferInfo(console, &info)) return std::nullopt;
  // The window, not the buffer: the buffer holds the scrollback too.
  return TerminalSize{info.srWindow.Right - info.srWindow.Left + 1,
                      info.srWindow.Bottom - info.srWindow.Top + 1};
}

namespace {

// A signal handler can reach nothing but static storage. The text is set
// before the handlers are installed and is only read while they are.
std::array<char, 256> restoreText;
unsigned restoreLength = 0;

constexpr std::array<int, 2> RESTORING_SIGNALS{SIGINT, SIGTERM};
std::array<void (*)(int), RESTORING_SIGNALS.size()> previousHandlers;

// Ctrl-C arrives as SIGINT on a thread of its own: write the text, then end as
// the signal would.
void restoreAndEnd(int signalNumber) {
  const int ignored = _write(1, restoreText.data(), restoreLength);
  (void)ignored;
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

}  // namespace

RestoreTerminalOnSignal::RestoreTerminalOnSignal(std::string_view text) {
  restoreLength = static_cast<unsigned>(std::min(text.size(), restoreText.size()));
  std::memcpy(restoreText.data(), text.data(), restoreLength);
  for (size_t i = 0; i < RESTORING_SIGNALS.size(); ++i) {
    previousHandlers[i] = std::signal(RESTORING_SIGNALS[i], restoreAndEnd);
  }
}

RestoreTerminalOnSignal::~RestoreTerminalOnSignal() {
  for (size_t i = 0; i < RESTORING_SIGNALS.size(); ++i) {
    std::signal(RESTORING_SIGNALS[i], previousHandlers[i]);
  }
}
