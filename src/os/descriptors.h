#pragma once

#include <cstddef>
#include <filesystem>
#include <system_error>

namespace hunters {

// The system's file descriptors, for the files of this folder only: the
// POSIX and Windows sources each make these calls their own way.

// Creates `path` exclusively, never through a link; -1 with `error` set otherwise.
int openNewDescriptor(const std::filesystem::path& path, std::error_code& error);
// Opens an existing `path` for writing, at its end when `append`; -1 with `error` set otherwise.
int openExistingDescriptor(const std::filesystem::path& path, bool append, std::error_code& error);
// Writes all of `text`; the reason when a write fails.
std::error_code writeAll(int descriptor, const char* text, size_t count);
std::error_code closeDescriptor(int descriptor);

}  // namespace hunters
