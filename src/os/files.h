#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace hunters {

// Files that are written whole or not at all, and scratch space.

// Whether `path` names something that output is written into rather than
// replaced: a device or a pipe (/dev/null, /dev/stdout, a FIFO). Renaming a
// finished file over one would put a plain file in its place, and it holds
// nothing that must stay whole while it is written.
bool isWrittenInPlace(const std::filesystem::path& path);

// True when files can be created in `directory` (empty: the current one).
bool isWritableDirectory(const std::filesystem::path& directory);

// Creates the new empty file `path`, with the permissions a new file gets
// there; false, with `error` set, when it cannot or when something (a file, a
// link) is there already.
bool createNewFile(const std::filesystem::path& path, std::error_code& error);

// Creates a new empty file with a random name of its own in the directory of
// `target`, exclusively (never through a file or a link already there), with
// the permissions a new file gets there. Returns nothing, and sets `error`,
// when it cannot.
std::optional<std::filesystem::path> createFileBeside(const std::filesystem::path& target,
                                                      std::error_code& error);

// A file written under a new name beside its place and renamed over it only by
// commit(), so that a reader never finds it half-written; without commit() the
// new file is removed. The one policy for what the place may already be:
// - a device or a pipe is written straight into;
// - a symbolic link is followed: the file it names is replaced, the link stays;
// - anything else (nothing, or a plain file) is replaced.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::filesystem::path& target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool opened() const { return out_.is_open(); }
  std::ostream& stream() { return out_; }
  // Closes the file and puts it in its place; false if anything failed.
  bool commit();
  // Why opening or committing failed; empty while nothing has.
  std::error_code error() const { return error_; }

 private:
  std::filesystem::path place_;
  std::filesystem::path temporary_;  // empty when written in place
  std::ofstream out_;
  std::error_code error_;
  bool committed_ = false;
};

// A new directory for scratch files, removed with what it holds when it goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Empty when the directory could not be created.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace hunters
