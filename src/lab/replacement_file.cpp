/*
 * Implements writing to a temporary file and renaming it over the target. The constructor picks
 * the temporary path, left empty when the target is written in place, and opens it truncated.
 * commit closes the stream and renames. The destructor removes the temporary only when no commit
 * succeeded.
 */
#include "lab/replacement_file.h"

#include <system_error>

#include "page/output_place.h"

ReplacementFile::ReplacementFile(std::filesystem::path target)
    : target_(std::move(target)),
      temporary_(isWrittenInPlace(target_) ? std::filesystem::path()
                                           : std::filesystem::path(target_.string() + ".partial")),
      out_(std::make_unique<std::ofstream>(temporary_.empty() ? target_ : temporary_,
                                           std::ios::binary | std::ios::trunc)) {}

ReplacementFile::~ReplacementFile() {
  if (committed_ || temporary_.empty()) return;
  out_->close();
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

bool ReplacementFile::opened() const { return out_->is_open(); }

std::ostream& ReplacementFile::stream() { return *out_; }

bool ReplacementFile::commit() {
  out_->close();
  // fail() after close catches earlier write errors and a failed close; the rename is then skipped
  // and the destructor removes the temporary.
  if (out_->fail()) return false;
  if (temporary_.empty()) return committed_ = true;
  std::error_code error;
  std::filesystem::rename(temporary_, target_, error);
  committed_ = !error;
  return committed_;
}
