#pragma once

#include <string_view>

namespace hunters {

// The two ways the programs answer Ctrl-C and its kin. Only one scope of either
// kind may live at a time.

// While one lives, SIGINT, SIGTERM and (on POSIX) SIGQUIT first write `text` to
// standard output (the escape sequences that give the terminal back its cursor
// and its colours), then end the program as the signal would have. A signal
// the program was started to ignore stays ignored. `text` is at most 255 bytes.
class RestoreTerminalOnSignal {
 public:
  explicit RestoreTerminalOnSignal(std::string_view text);
  ~RestoreTerminalOnSignal();
  RestoreTerminalOnSignal(const RestoreTerminalOnSignal&) = delete;
  RestoreTerminalOnSignal& operator=(const RestoreTerminalOnSignal&) = delete;
};

// While one lives, SIGINT and SIGTERM (on Windows also SIGBREAK, Ctrl-Break)
// only raise a flag that stopRequested() reads; a signal the program was
// started to ignore stays ignored. The handlers that were there before come
// back when it ends.
class StopOnSignals {
 public:
  StopOnSignals();
  ~StopOnSignals();
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

  bool stopRequested() const;
  // The signal that asked to stop, 0 while none has.
  int signalNumber() const;
};

}  // namespace hunters
