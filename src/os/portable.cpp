// The calls that the standard library makes alike on every side.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>

#include "os/descriptors.h"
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

// Takes its argument by value because it lowercases it: "en_US.UTF-8" becomes "en_us.utf-8" and
// matches, as does "C.utf8".
bool isUtf8(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return value.find("utf-8") != std::string::npos || value.find("utf8") != std::string::npos;
}

}  // namespace

bool colourWanted(const std::optional<std::string>& noColor,
                  const std::optional<std::string>& term) {
  // NO_COLOR set to an empty string counts as unset; otherwise colour is wanted unless TERM is
  // exactly "dumb", and that includes TERM being unset.
  if (noColor && !noColor->empty()) return false;
  return !(term && *term == "dumb");
}

bool lineDrawingWanted(const std::optional<std::string>& lcAll,
                       const std::optional<std::string>& lcCtype,
                       const std::optional<std::string>& lang) {
  // The first setting with text decides alone: with LC_ALL empty, LC_CTYPE "C" and LANG
  // "en_US.UTF-8", LC_CTYPE gives false. None set gives false.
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
  // fs::status follows links, so a link to /dev/null counts. A missing or unreadable path gives
  // false, as do regular files and directories, which leaves devices, FIFOs and sockets.
  return !error && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

std::optional<std::string> readRegularFile(const fs::path& path, size_t limit,
                                           std::string& problem) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) {
    problem = error.message();
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    problem = "not a regular file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  // One byte more than the limit is asked for, so an oversized file shows itself: with limit 1024,
  // a 1025-byte file gives gcount 1025 and is refused, while a 1024-byte file gives 1024 and
  // passes.
  std::string text(limit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short read sets eofbit and failbit, which is the normal end here, so only badbit or a failed
  // open counts as an error.
  if (in.bad() || !in.is_open()) {
    problem = "cannot be read";
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > limit) {
    problem = "larger than " + std::to_string(limit / 1024) + " KiB";
    return std::nullopt;
  }
  return text;
}

bool namesSameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // weakly_canonical resolves links and .. where the path exists and normalises the rest, so two
  // spellings of a file not yet made still compare equal.
  const fs::path first = fs::weakly_canonical(fs::absolute(a, error), error);
  const fs::path second = fs::weakly_canonical(fs::absolute(b, error), error);
  // An empty result, left by a failure, never counts as a match.
  if (!first.empty() && first == second) return true;
  // fs::equivalent is asked only when both exist, and it catches hard links that have different
  // names.
  return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

bool hasNothingBeside(const fs::path& path) {
  if (isWrittenInPlace(path)) return true;
  std::error_code error;
  // The check is on text only, made on the absolute, normalised path: "/dev/./stdout" becomes
  // "/dev/stdout" and matches, wherever it leads.
  const std::string place = fs::absolute(path, error).lexically_normal().generic_string();
  return place.starts_with("/dev/") || place.starts_with("/proc/");
}

bool canWriteFileAt(const fs::path& path) {
  if (isWrittenInPlace(path)) return true;
  std::error_code error;
  return isWritableDirectory(path.parent_path()) && !fs::is_directory(path, error);
}

fs::path writtenPlace(const fs::path& target) {
  std::error_code error;
  // symlink_status does not follow links, so only a link is resolved; a plain file or a missing
  // path is returned as given.
  if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
  const fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

// ---- Output through descriptors

FileOutput::~FileOutput() { close(); }

void FileOutput::adopt(int descriptor) {
  // An earlier descriptor is flushed and closed first, and its error is then dropped. The buffer
  // holds 65536 bytes.
  close();
  descriptor_ = descriptor;
  error_.clear();
  buffer_.resize(size_t{1} << 16);
  used_ = 0;
}

bool FileOutput::put(const char* text, size_t count) {
  if (descriptor_ < 0) return false;
  // Once a write has failed, every later one is refused, so error_ keeps the first reason.
  if (error_) return false;
  error_ = writeAll(descriptor_, text, count);
  return !error_;
}

bool FileOutput::flushBuffer() {
  const size_t used = used_;
  // The count is reset before writing, so a failed flush never sends the same bytes twice. With
  // nothing buffered, the result says whether output is still usable.
  used_ = 0;
  return used == 0 ? descriptor_ >= 0 && !error_ : put(buffer_.data(), used);
}

bool FileOutput::writeWhole(std::string_view text) {
  return flushBuffer() && put(text.data(), text.size());
}

bool FileOutput::close() {
  if (descriptor_ < 0) return !error_;
  flushBuffer();
  const std::error_code closed = closeDescriptor(descriptor_);
  descriptor_ = -1;
  // A close error is kept only when no write failed before it. descriptor_ is cleared either way,
  // so the destructor never closes it again.
  if (!error_) error_ = closed;
  return !error_;
}

// No put area is ever set, so the stream hands over each single character here, and it reaches the
// buffer through xsputn. A bare eof asks for nothing and succeeds.
FileOutput::int_type FileOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  return xsputn(&character, 1) == 1 ? c : traits_type::eof();
}

std::streamsize FileOutput::xsputn(const char* text, std::streamsize count) {
  const auto size = static_cast<size_t>(count);
  // With 65000 of 65536 bytes used, 1000 more bytes flush the buffer and are then buffered; 70000
  // more flush it and go straight to put, since they could never fit.
  if (used_ + size > buffer_.size()) {
    if (!flushBuffer()) return 0;
    if (size >= buffer_.size()) return put(text, size) ? count : 0;
  }
  if (descriptor_ < 0 || error_) return 0;
  std::copy(text, text + size, buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
  used_ += size;
  return count;
}

int FileOutput::sync() { return flushBuffer() ? 0 : -1; }

bool openToAppend(const fs::path& path, FileOutput& output, std::error_code& error) {
  const int descriptor = openExistingDescriptor(path, true, error);
  if (descriptor < 0) return false;
  output.adopt(descriptor);
  return true;
}

namespace {

// The name of a file that createFileBeside made for `target`, or that a killed
// writer left: ".NAME.DIGITS.tmp".
// Built by appending: GCC 12 warns falsely about "." + std::string(...).
std::string hiddenName(const fs::path& target, std::string_view ending) {
  std::string name = ".";
  return name.append(target.filename().string()).append(ending);
}

std::string besidePrefix(const fs::path& target) { return hiddenName(target, "."); }

bool isBesideName(const std::string& name, const std::string& prefix) {
  constexpr std::string_view SUFFIX = ".tmp";
  // The strict comparison demands at least one digit: ".out.txt..tmp" is refused, while
  // ".out.txt.42.tmp" is taken.
  if (name.size() <= prefix.size() + SUFFIX.size() || !name.starts_with(prefix) ||
      !name.ends_with(SUFFIX)) {
    return false;
  }
  const std::string_view digits =
      std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - SUFFIX.size());
  // For target "out", the prefix ".out." does not take ".out.txt.5.tmp", because its middle,
  // "txt.5", is not all digits.
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

fs::path directoryOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

}  // namespace

std::optional<fs::path> createFileBeside(const fs::path& target, FileOutput& output,
                                         std::error_code& error) {
  std::random_device entropy;
  // A hidden name with a random part: no two writers, nor a reader, take it for the file.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = besidePrefix(target);
    name.append(std::to_string(entropy())).append(".tmp");
    const fs::path candidate = directoryOf(target) / name;
    error.clear();
    const int descriptor = openNewDescriptor(candidate, error);
    if (descriptor >= 0) {
      output.adopt(descriptor);
      return candidate;
    }
    // Only a name already taken earns another try. Any other failure ends at once with `error`
    // set, and 16 taken names leave `error` at file_exists.
    if (error != std::errc::file_exists) break;
  }
  return std::nullopt;
}

void removeLeftoversOf(const fs::path& target) {
  const std::string prefix = besidePrefix(target);
  std::error_code error;
  std::vector<fs::path> leftovers;
  // Names are gathered first and removed afterwards, so the directory does not change while it is
  // iterated. An iteration error ends the search, and failed removals are ignored.
  for (fs::directory_iterator entry(directoryOf(target), error), end; !error && entry != end;
       entry.increment(error)) {
    if (isBesideName(entry->path().filename().string(), prefix)) leftovers.push_back(entry->path());
  }
  for (const fs::path& leftover : leftovers) fs::remove(leftover, error);
}

TargetLock::TargetLock(const fs::path& target) {
  // The lock is named after the place written, so a link and the file it names share one lock.
  const fs::path place = writtenPlace(target);
  if (isWrittenInPlace(place)) {
    state_ = State::Held;
    return;
  }
  file_ = directoryOf(place) / hiddenName(place, ".lock");
  if (take()) {
    state_ = State::Held;
    removeLeftoversOf(place);
  }
}

TargetLock::~TargetLock() { release(); }

// ---- Files written whole

ReplacementFile::ReplacementFile(const fs::path& target) : place_(writtenPlace(target)) {
  if (isWrittenInPlace(place_)) {
    // The file is never created here, nor truncated: a device or pipe must already be there.
    const int descriptor = openExistingDescriptor(place_, false, error_);
    if (descriptor >= 0) file_.adopt(descriptor);
    return;
  }
  // The new file lies in place_'s own directory, so commit's rename stays within that directory
  // and replaces place_ in one step.
  const std::optional<fs::path> temporary = createFileBeside(place_, file_, error_);
  if (temporary) temporary_ = *temporary;
}

ReplacementFile::~ReplacementFile() {
  if (committed_ || temporary_.empty()) return;
  file_.close();
  std::error_code ignored;
  fs::remove(temporary_, ignored);
}

bool ReplacementFile::commit() {
  if (!file_.isOpen()) return false;
  out_.flush();
  if (!file_.close() || out_.bad()) {
    // out_.bad() catches a write that the stream saw fail; when file_ recorded no reason, io_error
    // is reported.
    error_ = file_.error() ? file_.error() : std::make_error_code(std::errc::io_error);
    return false;
  }
  // A failed rename leaves committed_ false, so the destructor removes the temporary file.
  if (!temporary_.empty()) fs::rename(temporary_, place_, error_);
  committed_ = !error_;
  return committed_;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

}  // namespace hunters
