#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>

#include "core/run_parameters.h"
#include "output/console_map.h"
#include "output/diagnostics.h"
#include "output/output_files.h"

namespace hunters {

// The whole program once its command line is read: the dialogue on `in` and
// `console`, then a run seeded with `seed`. Fails when input ended during the
// dialogue, in which case no output file is touched, and when the console could
// not be written, after a warning. With `answersFile`, the answers are kept
// there before the run starts; a failure to keep them fails the run at its end.
ExitStatus runProgram(std::istream& in, Console& console, Diagnostics& diagnostics,
                      const std::filesystem::path& outputDirectory, uint32_t seed,
                      const std::filesystem::path& answersFile = {});

// The program on a console or a terminal alike: the dialogue on `in` and
// `out` (`explainBounds` as askRunParameters has it), the answers kept in
// `answersFile` when one is given, then `run` with them. Fails when input
// ended during the dialogue, after saying so, and nothing runs; when the
// answers could not be kept, after a warning, once the run is done; and as
// withOutputChecked does when `out` could not be written.
ExitStatus askAndRun(std::istream& in, std::ostream& out, Diagnostics& diagnostics,
                     bool explainBounds, const std::filesystem::path& answersFile,
                     const std::function<ExitStatus(const RunParameters&)>& run);

// A run with the program's three outputs: the map on `console`, the report and
// the log in `outputDirectory`. Succeeds when both files were written whole;
// otherwise fails, after a warning for each file that was not.
ExitStatus runWithStandardOutputs(const RunParameters& parameters, uint32_t seed, Console& console,
                                  Diagnostics& diagnostics,
                                  const std::filesystem::path& outputDirectory);

// `status`, or a failure after a warning when something written to `out`
// (standard output: closed, a full disk) did not arrive.
ExitStatus withOutputChecked(ExitStatus status, std::ostream& out, Diagnostics& diagnostics);

// Closes `files`, with a warning for each that is not whole; a failure when
// either is not.
ExitStatus closeOutputFiles(OutputFiles& files, Diagnostics& diagnostics);

}  // namespace hunters
