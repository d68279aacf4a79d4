#pragma once

#include <filesystem>
#include <system_error>

// Whether `path` names something that output is written into rather than
// replaced: a device or a pipe (/dev/null, /dev/stdout, a FIFO). Renaming a
// finished file over one would put a plain file in its place, and it holds
// nothing that must stay whole while it is written.
inline bool isWrittenInPlace(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}
