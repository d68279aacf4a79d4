// The calls that the standard library makes alike on every side.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "os/environment.h"
#include "os/files.h"
#include "os/terminal.h"

namespace hunters {

namespace fs = std::filesystem;

std::optional<std::string> environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

namespace {

bool isUtf8(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return value.find("utf-8") != std::string::npos || value.find("utf8") != std::string::npos;
}

}  // namespace

bool colourWanted(const std::optional<std::string>& noColor,
                  const std::optional<std::string>& term) {
  if (noColor && !noColor->empty()) return false;
  return !(term && *term == "dumb");
}

bool lineDrawingWanted(const std::optional<std::string>& lcAll,
                       const std::optional<std::string>& lcCtype,
                       const std::optional<std::string>& lang) {
  for (const std::optional<std::string>* setting : {&lcAll, &lcCtype, &lang}) {
    if (*setting && !(*setting)->empty()) return isUtf8(**setting);
  }
  return false;
}

TerminalLook terminalLook() {
  return {colourWanted(environmentVariable("NO_COLOR"), environmentVariable("TERM")),
          lineDrawingWanted(environmentVariable("LC_ALL"), environmentVariable("LC_CTYPE"),
                            environmentVariable("LANG"))};
}

std::string lastFailureReason() { return std::strerror(errno); }

uint32_t clockSeed() { return static_cast<uint32_t>(std::time(nullptr)); }

bool isWrittenInPlace(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return !error && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

std::optional<fs::path> createFileBeside(const fs::path& target, std::error_code& error) {
  std::random_device entropy;
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A hidden name with a random part: no two writers, nor a reader, take it for the file.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Built by appending: GCC 12 warns falsely about "." + std::string(...).
    std::string name = ".";
    name.append(target.filename().string()).append(1, '.');
    name.append(std::to_string(entropy())).append(".tmp");
    const fs::path candidate = directory / name;
    error.clear();
    if (createNewFile(candidate, error)) return candidate;
    if (error != std::errc::file_exists) break;
  }
  return std::nullopt;
}

namespace {

// Where a file written to `target` belongs: the file a symbolic link names.
fs::path placeOf(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
  const fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

}  // namespace

ReplacementFile::ReplacementFile(const fs::path& target) : place_(placeOf(target)) {
  if (!isWrittenInPlace(place_)) {
    const std::optional<fs::path> temporary = createFileBeside(place_, error_);
    if (!temporary) return;
    temporary_ = *temporary;
  }
  out_.open(temporary_.empty() ? place_ : temporary_, std::ios::binary | std::ios::trunc);
  if (!out_.is_open() && !error_) error_ = std::make_error_code(std::errc::io_error);
}

ReplacementFile::~ReplacementFile() {
  if (committed_ || temporary_.empty()) return;
  out_.close();
  std::error_code ignored;
  fs::remove(temporary_, ignored);
}

bool ReplacementFile::commit() {
  if (!out_.is_open()) return false;
  out_.close();
  if (out_.fail()) {
    error_ = std::make_error_code(std::errc::io_error);
    return false;
  }
  if (!temporary_.empty()) fs::rename(temporary_, place_, error_);
  committed_ = !error_;
  return committed_;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

}  // namespace hunters
