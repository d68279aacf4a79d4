#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "core/run_parameters.h"
#include "output/console_map.h"
#include "output/diagnostics.h"

namespace hunters {

// The whole program once its command line is read: the dialogue on `in` and
// `console`, then a run seeded with `seed`. Fails when input ended during the
// dialogue, in which case no output file is touched, and when the console could
// not be written, after a warning. With `answersFile`, the answers are kept
// there before the run starts; a failure to keep them fails the run at its end.
ExitStatus runProgram(std::istream& in, Console& console, Diagnostics& diagnostics,
                      const std::filesystem::path& outputDirectory, uint32_t seed,
                      const std::filesystem::path& answersFile = {});

// The dialogue, then the answers kept in `answersFile` when one is given:
// nothing when input ended; `saved` false when they could not be kept.
std::optional<RunParameters> askAndSave(std::istream& in, std::ostream& out,
                                        Diagnostics& diagnostics, bool explainBounds,
                                        const std::filesystem::path& answersFile, bool& saved);

// A run with the program's three outputs: the map on `console`, the report and
// the log in `outputDirectory`. Succeeds when both files were written whole;
// otherwise fails, after a warning for each file that was not.
ExitStatus runWithStandardOutputs(const RunParameters& parameters, uint32_t seed, Console& console,
                                  Diagnostics& diagnostics,
                                  const std::filesystem::path& outputDirectory);

// `status`, or a failure after a warning when something written to `out`
// (standard output: closed, a full disk) did not arrive.
ExitStatus withOutputChecked(ExitStatus status, std::ostream& out, Diagnostics& diagnostics);

}  // namespace hunters
