#include "run/platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The calls that the standard library makes alike on every side.

std::optional<std::string> environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string lastFailureReason() { return std::strerror(errno); }
