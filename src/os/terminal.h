#pragma once

#include <cstdint>
#include <optional>

namespace hunters {

// The terminal that the program may be talking to.

enum class StandardStream { Input, Output, Error };

// True when `stream` is a terminal rather than a file, a pipe or a null device.
bool isTerminal(StandardStream stream);

// Readies `stream` for escape codes where the console needs telling (Windows).
// True when they may be written: it is a terminal that understands them.
bool enableEscapeCodes(StandardStream stream);

// The size of a terminal in character cells.
struct TerminalSize {
  int32_t columns = 0;
  int32_t rows = 0;
};

// The size of the terminal on standard output; nothing when it cannot be told.
std::optional<TerminalSize> standardOutputTerminalSize();

// Suspends the program for `milliseconds`; returns at once for 0 or less.
void pauseFor(int32_t milliseconds);

}  // namespace hunters
