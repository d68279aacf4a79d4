#include <ctime>
#include <iostream>
#include <new>

#include "run/platform.h"
#include "run/program.h"
#include "run/random_source.h"

// Seeds the run's random source from the clock and wires the console.
int main() {
  randomSource().seed(static_cast<uint32_t>(std::time(nullptr)));
  std::ios::sync_with_stdio(false);
  Console console{std::cout, isStandardOutputTerminal()};
  try {
    return runProgram(std::cin, console, std::cerr, {});
  } catch (const std::bad_alloc&) {
    // The largest world needs a few megabytes; say so rather than abort.
    std::cerr << "hunters: not enough memory for the world" << std::endl;
    return 1;
  }
}
