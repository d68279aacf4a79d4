#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "output/console_map.h"
#include "run/run_parameters.h"

// The whole program once its command line is read: the dialogue on `in` and
// `console`, then a run seeded with `seed`. Returns the process exit status; 1
// when input ended during the dialogue, in which case no output file is touched,
// and 1 when the console could not be written, after a warning on `errors`.
int runProgram(std::istream& in, Console& console, std::ostream& errors,
               const std::filesystem::path& outputDirectory, uint32_t seed);

// A run with the program's three outputs: the map on `console`, the report and
// the log in `outputDirectory`. Returns 0 when both files were written whole;
// otherwise 1, after a warning on `errors` for each file that was not.
int runWithStandardOutputs(const RunParameters& parameters, uint32_t seed, Console& console,
                           std::ostream& errors, const std::filesystem::path& outputDirectory);

// The dialogue; when input ends before it is done, ends the prompt's line on
// `out`, says so on `errors` and gives nothing.
std::optional<RunParameters> askOrExplain(std::istream& in, std::ostream& out,
                                          std::ostream& errors);

// `status`, or 1 after a warning on `errors` when something written to `out`
// (standard output: closed, a full disk) did not arrive.
int withOutputChecked(int status, std::ostream& out, std::ostream& errors);
