#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace hunters {

// A recorded run kept under tests/golden/NAME: the answers typed, the seed,
// and the exact bytes it wrote to the console and to its two files.
struct GoldenRun {
  std::string answers;
  uint32_t seed = 0;
  std::string console;
  std::string report;
  std::string log;
};

inline GoldenRun loadGoldenRun(const std::string& name) {
  const std::filesystem::path directory = std::filesystem::path(HUNTERS_GOLDEN_DIR) / name;
  GoldenRun run;
  run.answers = readFile(directory / "answers.txt");
  run.seed = static_cast<uint32_t>(std::stoul(readFile(directory / "seed")));
  run.console = readFile(directory / "console.txt");
  run.report = readFile(directory / "gen_output.dat");
  run.log = readFile(directory / "log_output.dat");
  if (run.log.empty()) ADD_FAILURE() << "no golden run named " << name;
  return run;
}

}  // namespace hunters
