#pragma once

#include <cstdint>

// The few calls that reach the operating system directly.

// Suspends the program for `milliseconds`; returns at once for 0 or less.
void pauseFor(int32_t milliseconds);

// True when standard output is a terminal rather than a file or a pipe.
bool isStandardOutputTerminal();
