#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "lab/census_file.h"

namespace hunters {

// Joins part tables into one table at `output`, in run order. The parts are
// census, rounds or runs tables, as the first one's header says; each must
// have that header and hold whole runs; together they must hold runs 0
// to the last (or to `runCount` - 1 when given) once each. Otherwise a UsageError
// that names the part, or the runs doubled or missing, and `output` is left
// as it was.
// `ending` says when the parts' runs ended (--stop-at fixation).
void mergeTables(const std::vector<std::filesystem::path>& parts,
                 const std::filesystem::path& output, std::optional<uint32_t> runCount,
                 RunEnding ending = RunEnding::Generations);

}  // namespace hunters
