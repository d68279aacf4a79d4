#include <ctime>
#include <iostream>

#include "run/platform.h"
#include "run/program.h"
#include "run/random_source.h"

// Seeds the run's random source from the clock and wires the console.
int main() {
  randomSource().seed(static_cast<uint32_t>(std::time(nullptr)));
  std::ios::sync_with_stdio(false);
  Console console{std::cout, isStandardOutputTerminal()};
  return runProgram(std::cin, console, std::cerr, {});
}
