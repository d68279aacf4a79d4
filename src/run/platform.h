#pragma once

#include <cstdint>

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
