#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hunters {

// The value of environment variable `name`; nothing when it is not set.
std::optional<std::string> environmentVariable(const char* name);

// The system's words for why the last failed call failed ("Permission denied").
// Requires: called right after that call, before anything else can fail.
std::string lastFailureReason();

// A seed for a run that was given none: the clock's seconds since 1970,
// modulo 2^32.
uint32_t clockSeed();

}  // namespace hunters
