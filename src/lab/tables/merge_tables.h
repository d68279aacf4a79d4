#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "lab/tables/census_file.h"
#include "lab/tables/table_kinds.h"

namespace hunters {

// Joins part tables into one table at `output`, in run order, reading one
// part at a time. The parts are census, rounds or runs tables, as the first
// one's header says; each must have that header and hold whole runs; taken by
// their first runs, they must hold runs 0 to the last (or to `runCount` - 1
// when given) once each, one after another. Otherwise a UsageError that names
// the part, or the runs doubled, missing or out of order, and `output` is
// left as it was.
// `ending` says when the parts' runs ended (--stop-at fixation). When
// `belongs` is given, a run it refuses (a run of another sweep) is a
// UsageError that names its part.
void mergeTables(const std::vector<std::filesystem::path>& parts,
                 const std::filesystem::path& output, std::optional<uint32_t> runCount,
                 RunEnding ending = RunEnding::Generations,
                 const std::function<bool(const RunBlock&)>& belongs = {});

// The part tables of `kind` in `directory`, as a plan names them (run-N.csv,
// run-N.rounds.csv, run-N.runs.csv, N in digits), by name: read from the
// directory itself, so that their number is not bounded by a command line.
// A UsageError when the directory cannot be read.
std::vector<std::filesystem::path> partsIn(const std::filesystem::path& directory, TableKind kind);

}  // namespace hunters
