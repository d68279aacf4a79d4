#include "run/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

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
