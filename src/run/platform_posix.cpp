#include <unistd.h>

#include <chrono>
#include <thread>

#include "run/platform.h"

void pauseFor(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool isStandardOutputTerminal() { return isatty(STDOUT_FILENO) == 1; }

// Terminals here read escape codes as they come.
bool prepareTerminal() { return isStandardOutputTerminal(); }
