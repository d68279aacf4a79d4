#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace hunters {

// Files that are written whole or not at all, and scratch space.

// Whether `path` names something that output is written into rather than
// replaced: a device or a pipe (/dev/null, /dev/stdout, a FIFO). Renaming a
// finished file over one would put a plain file in its place, and it holds
// nothing that must stay whole while it is written.
bool isWrittenInPlace(const std::filesystem::path& path);

// Whether nothing can be made beside `path`: it is written in place, or it is
// a name the system gives a stream (/dev/stdout, /proc/self/fd/1), which may
// lead to a regular file when the shell redirected it into one.
bool hasNothingBeside(const std::filesystem::path& path);

// True when files can be created in `directory` (empty: the current one).
bool isWritableDirectory(const std::filesystem::path& directory);

// True when a file can be written at `path`: a device or a pipe there, or a
// directory that takes new files and nothing there that is a directory.
bool canWriteFileAt(const std::filesystem::path& path);

// The whole text of `path` when it is a regular file of `limit` bytes at most;
// otherwise nothing, and `problem` says why ("not a regular file", "larger
// than 1024 KiB", or the system's reason). A device or a pipe is never read:
// it could go on for ever.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, size_t limit,
                                           std::string& problem);

// True when `a` and `b` name one file: the same path once `..` and symbolic
// links are resolved, or, where both exist, one file under two names (a hard link).
bool namesSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Where output meant for `target` goes: the file a symbolic link names, or
// `target` itself.
std::filesystem::path writtenPlace(const std::filesystem::path& target);

// Output to an open file through the system's own calls, which remembers why
// the first write failed ("No space left on device", not a bare failure).
class FileOutput final : public std::streambuf {
 public:
  FileOutput() = default;
  ~FileOutput() override;
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  // Takes `descriptor`, an open file of the system's, to write and close.
  void adopt(int descriptor);
  bool isOpen() const { return descriptor_ >= 0; }
  // Writes what is buffered, then `text` in one call where the system allows,
  // so that a process killed between two such writes leaves whole pieces.
  bool writeWhole(std::string_view text);
  // Writes what is buffered and closes; false if any write or the close failed.
  bool close();
  // Why the first write, or the close, failed; empty while none has.
  std::error_code error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool flushBuffer();
  bool put(const char* text, size_t count);

  int descriptor_ = -1;
  std::vector<char> buffer_;
  size_t used_ = 0;
  std::error_code error_;
};

// Opens an existing file to add at its end; false, with `error` set, when it cannot.
bool openToAppend(const std::filesystem::path& path, FileOutput& output, std::error_code& error);

// Creates a new empty file with a random name of its own in the directory of
// `target` (".NAME.DIGITS.tmp"), exclusively (never through a file or a link
// already there), with the permissions a new file gets there, and opens it in
// `output`. Returns its name; nothing, with `error` set, when it cannot.
std::optional<std::filesystem::path> createFileBeside(const std::filesystem::path& target,
                                                      FileOutput& output, std::error_code& error);

// Removes what writes of `target` left beside it when their process was
// killed before it could (the files createFileBeside names). Only for a
// holder of the target's lock, which no other writer of it holds meanwhile.
void removeLeftoversOf(const std::filesystem::path& target);

// The one writer of a target at a time: an exclusive lock on a hidden lock
// file beside the target's place (".NAME.lock"), taken at once or not at
// all, held while the object lives, and the file removed when it ends. Once
// held, what killed writers left beside the target is removed. A device or a
// pipe takes no lock.
class TargetLock {
 public:
  enum class State { Held, Busy, Failed };
  explicit TargetLock(const std::filesystem::path& target);
  ~TargetLock();
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;

  // Busy: another process holds the lock.
  State state() const { return state_; }
  // Why taking it failed.
  std::error_code error() const { return error_; }

 private:
  bool take();
  void release();

  std::filesystem::path file_;
  intptr_t handle_ = -1;
  State state_ = State::Failed;
  std::error_code error_;
};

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

  bool opened() const { return file_.isOpen(); }
  std::ostream& stream() { return out_; }
  // Writes `text` after what is written, in one call where the system allows.
  bool writeWhole(std::string_view text) { return file_.writeWhole(text); }
  // Closes the file and puts it in its place; false if anything failed.
  bool commit();
  // Why opening, writing or committing failed; empty while nothing has.
  std::error_code error() const { return error_ ? error_ : file_.error(); }

 private:
  std::filesystem::path place_;
  std::filesystem::path temporary_;  // empty when written in place
  FileOutput file_;
  std::ostream out_{&file_};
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
