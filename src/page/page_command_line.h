#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What hunters-page is asked to do.
struct PageCommandLine {
  bool showHelp = false;
  // The seed of the run; without one the clock seeds it.
  std::optional<uint32_t> seed;
  std::string answersFile;
  std::string pageFile;
  // Set when the command line is wrong: one line naming the problem.
  std::string error;
};

// Reads the arguments after the program's name: --seed N, --answers FILE and
// -o FILE (each at most once; --answers and -o required), or --help alone.
PageCommandLine parsePageCommandLine(std::span<const std::string_view> arguments);

// The text of --help.
std::string_view pageUsageText();
