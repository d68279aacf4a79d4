#pragma once

#include <cstddef>

namespace hunters {

// What signals.cpp asks of each platform's source: which signals a scope of
// signals.h answers, and how a handler is put in place and taken away. For the
// files of this folder only.

// The two kinds of scope, by the class that opens one.
enum class SignalScope { RestoreTerminal, Stop };

using SignalHandler = void (*)(int);

// Installs `handler` for every signal of `scope`, keeping the handlers that
// were there; a signal the program was started to ignore stays ignored.
void installSignalHandlers(SignalScope scope, SignalHandler handler);

// Puts back the handlers that installSignalHandlers found for `scope`.
void restoreSignalHandlers(SignalScope scope);

// Called first in `handler` when signal `number` arrives, so that the next one
// reaches it too where the system takes a handler away as it calls it.
// Async-signal-safe.
void keepSignalHandler(int number, SignalHandler handler);

// Writes `text` to standard output from a signal handler. Async-signal-safe.
void writeFromSignalHandler(const char* text, size_t length);

}  // namespace hunters
