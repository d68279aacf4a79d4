#include "lab/replacement_file.h"

#include <system_error>

ReplacementFile::ReplacementFile(std::filesystem::path target)
    : target_(std::move(target)),
      temporary_(target_.string() + ".partial"),
      out_(std::make_unique<std::ofstream>(temporary_, std::ios::binary | std::ios::trunc)) {}

ReplacementFile::~ReplacementFile() {
  if (committed_) return;
  out_->close();
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
}

bool ReplacementFile::opened() const { return out_->is_open(); }

std::ostream& ReplacementFile::stream() { return *out_; }

bool ReplacementFile::commit() {
  out_->close();
  if (out_->fail()) return false;
  std::error_code error;
  std::filesystem::rename(temporary_, target_, error);
  committed_ = !error;
  return committed_;
}
