#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// Follows the size of the terminal on standard output while it lives: on
// POSIX a SIGWINCH raises a flag; on Windows the console's size is compared
// with the last one seen. Only one may live at a time.
class TerminalResizes {
 public:
  TerminalResizes();
  ~TerminalResizes();
  TerminalResizes(const TerminalResizes&) = delete;
  TerminalResizes& operator=(const TerminalResizes&) = delete;

  // The terminal's new size when it has changed since the last call; cheap
  // enough to ask after every map.
  std::optional<TerminalSize> changed();

 private:
  std::optional<TerminalSize> last_;
};

// How the terminal shows things.
struct TerminalLook {
  bool colour = false;
  // Box-drawing characters for the frame (a UTF-8 terminal) rather than + - |.
  bool lineDrawing = false;
};

// The look that the environment asks for (NO_COLOR, TERM, the locale).
TerminalLook terminalLook();

// Colour is wanted unless NO_COLOR is set to anything but the empty string, or
// the terminal says it is dumb.
bool colourWanted(const std::optional<std::string>& noColor,
                  const std::optional<std::string>& term);

// The frame may be drawn with box-drawing characters when the locale's
// character set, from the first of LC_ALL, LC_CTYPE and LANG that is set, is UTF-8.
bool lineDrawingWanted(const std::optional<std::string>& lcAll,
                       const std::optional<std::string>& lcCtype,
                       const std::optional<std::string>& lang);

// Suspends the program for `milliseconds`; returns at once for 0 or less.
void pauseFor(int32_t milliseconds);

}  // namespace hunters
