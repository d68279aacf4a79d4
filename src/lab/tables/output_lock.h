#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "os/files.h"

namespace hunters {

// The lock on writing `output` for one command of `program`, so that two
// never write one file at once: a UsageError when another holds it or it
// cannot be taken. Taking it removes what a killed command left beside `output`.
std::unique_ptr<TargetLock> lockOutput(const std::filesystem::path& output,
                                       std::string_view program);

// A UsageError, before anything is opened, when no file can be written at
// `output` ("OPTION FILE: cannot write a WHAT there"): its directory is
// missing or closed to us, or a directory stands there. A device or a pipe
// takes what is written as it is.
void checkOutputPlace(const std::filesystem::path& output, const std::string& option,
                      const std::string& what);

}  // namespace hunters
