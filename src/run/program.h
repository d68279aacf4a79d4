#pragma once

#include <filesystem>
#include <iosfwd>

#include "output/console_map.h"

// The whole program after seeding: the dialogue on `in` and `console`, then the
// run. Returns the process exit status; 1 when input ended during the dialogue,
// in which case no output file is touched.
int runProgram(std::istream& in, Console& console, std::ostream& errors,
               const std::filesystem::path& outputDirectory);
