// The two scopes of signals.h, alike on every platform; the platform's source
// installs the handlers (signal_handlers.h).
#include "os/signals.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include "os/signal_handlers.h"

namespace hunters {

namespace {

// A signal handler can reach nothing but static storage: the text is set
// before the handlers are installed and only read while they are, and the
// stop flag is a lock-free atomic.
std::array<char, 256> restoreText;
size_t restoreLength = 0;
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Writes the text, then ends as the signal would have.
extern "C" void restoreAndEnd(int signalNumber) {
  writeFromSignalHandler(restoreText.data(), restoreLength);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

extern "C" void raiseStopFlag(int number) {
  keepSignalHandler(number, raiseStopFlag);
  caughtSignal.store(number);
}

}  // namespace

RestoreTerminalOnSignal::RestoreTerminalOnSignal(std::string_view text) {
  restoreLength = std::min(text.size(), restoreText.size());
  std::memcpy(restoreText.data(), text.data(), restoreLength);
  installSignalHandlers(SignalScope::RestoreTerminal, restoreAndEnd);
}

RestoreTerminalOnSignal::~RestoreTerminalOnSignal() {
  restoreSignalHandlers(SignalScope::RestoreTerminal);
}

StopOnSignals::StopOnSignals() {
  caughtSignal.store(0);
  installSignalHandlers(SignalScope::Stop, raiseStopFlag);
}

StopOnSignals::~StopOnSignals() { restoreSignalHandlers(SignalScope::Stop); }

bool StopOnSignals::stopRequested() const { return caughtSignal.load() != 0; }

int StopOnSignals::signalNumber() const { return caughtSignal.load(); }

}  // namespace hunters
