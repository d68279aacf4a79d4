#pragma once

#include <filesystem>
#include <memory>

#include "os/files.h"

namespace hunters {

// The lock on writing `output` for one command of the lab, so that two never
// write one file at once: a UsageError when another holds it or it cannot be
// taken. Taking it removes what a killed command left beside `output`.
std::unique_ptr<TargetLock> lockOutput(const std::filesystem::path& output);

}  // namespace hunters
