#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

// A file written under a temporary name beside `target` and renamed over it
// only by commit(), so that a reader never sees it half-written; without
// commit() the temporary file is removed. A device or a pipe is written
// straight into instead: renaming would replace it with a plain file.
class ReplacementFile {
 public:
  explicit ReplacementFile(std::filesystem::path target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool opened() const;
  std::ostream& stream();
  // Closes the file and renames it over the target; false if anything failed.
  bool commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::unique_ptr<std::ofstream> out_;
  bool committed_ = false;
};
