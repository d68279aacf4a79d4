#pragma once

#include <filesystem>
#include <iosfwd>

#include "output/console_map.h"
#include "run/run_parameters.h"

// Runs every generation of a run with entered parameters: the maps go to
// `console`, the report and the log to `outputDirectory`. Returns the exit
// status: 0 when both files were written whole; otherwise 1, after a warning on
// `errors` for each file that was not.
int runSimulation(const RunParameters& parameters, Console& console, std::ostream& errors,
                  const std::filesystem::path& outputDirectory);
