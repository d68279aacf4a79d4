#include "run/platform.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

void pauseFor(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool isStandardOutputTerminal() { return isatty(STDOUT_FILENO) == 1; }

// Terminals here read escape codes as they come.
bool prepareTerminal() { return isStandardOutputTerminal(); }

bool isStandardInputTerminal() { return isatty(STDIN_FILENO) == 1; }

std::optional<TerminalSize> standardOutputTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return std::nullopt;
  }
  return TerminalSize{size.ws_col, size.ws_row};
}

namespace {

// A signal handler can reach nothing but static storage. The text is set
// before the handlers are installed and is only read while they are.
std::array<char, 256> restoreText;
size_t restoreLength = 0;

constexpr std::array<int, 3> RESTORING_SIGNALS{SIGINT, SIGTERM, SIGQUIT};
std::array<struct sigaction, RESTORING_SIGNALS.size()> previousActions;

// Async-signal-safe only: write(2), then the signal's default action.
void restoreAndEnd(int signalNumber) {
  const ssize_t ignored = write(STDOUT_FILENO, restoreText.data(), restoreLength);
  (void)ignored;
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

RestoreTerminalOnSignal::RestoreTerminalOnSignal(std::string_view text) {
  restoreLength = std::min(text.size(), restoreText.size());
  std::memcpy(restoreText.data(), text.data(), restoreLength);
  struct sigaction action {};
  action.sa_handler = restoreAndEnd;
  sigemptyset(&action.sa_mask);
  // Another of these signals arriving during the handler waits for it.
  for (const int signalNumber : RESTORING_SIGNALS) sigaddset(&action.sa_mask, signalNumber);
  for (size_t i = 0; i < RESTORING_SIGNALS.size(); ++i) {
    sigaction(RESTORING_SIGNALS[i], nullptr, &previousActions[i]);
    // A signal the program was started to ignore (nohup, a background job) stays ignored.
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    sigaction(RESTORING_SIGNALS[i], &action, nullptr);
  }
}

RestoreTerminalOnSignal::~RestoreTerminalOnSignal() {
  for (size_t i = 0; i < RESTORING_SIGNALS.size(); ++i) {
    sigaction(RESTORING_SIGNALS[i], &previousActions[i], nullptr);
  }
}
