#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The few calls that reach the operating system directly. Each is declared
// here once and implemented once per side: platform_posix.cpp and
// platform_windows.cpp; nothing else includes an operating system header.

// Suspends the program for `milliseconds`; returns at once for 0 or less.
void pauseFor(int32_t milliseconds);

// True when standard output is a terminal rather than a file or a pipe.
bool isStandardOutputTerminal();

// Readies standard output for the map's escape codes, where the console needs
// telling. True when they may be written: standard output is a terminal that
// understands them. False for a file or a pipe, which get the maps alone.
bool prepareTerminal();

// True when standard input is a terminal, so that someone can answer a question.
bool isStandardInputTerminal();

// The size of a terminal in character cells.
struct TerminalSize {
  int32_t columns = 0;
  int32_t rows = 0;
};

// The size of the terminal on standard output; nothing when it cannot be told.
std::optional<TerminalSize> standardOutputTerminalSize();

// The value of environment variable `name`; nothing when it is not set.
std::optional<std::string> environmentVariable(const char* name);

// The system's words for why the last failed call failed ("Permission denied").
// Requires: called right after that call, before anything else can fail.
std::string lastFailureReason();

// While one lives, SIGINT, SIGTERM and SIGQUIT first write `text` to standard
// output (the escape sequences that give the terminal back its cursor and its
// colours), then end the program as the signal would have. Only one may live
// at a time; `text` is at most 255 bytes.
class RestoreTerminalOnSignal {
 public:
  explicit RestoreTerminalOnSignal(std::string_view text);
  ~RestoreTerminalOnSignal();
  RestoreTerminalOnSignal(const RestoreTerminalOnSignal&) = delete;
  RestoreTerminalOnSignal& operator=(const RestoreTerminalOnSignal&) = delete;
};
