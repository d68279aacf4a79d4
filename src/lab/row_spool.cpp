/*
 * append keeps rows in a string, and once it reaches MEMORY_LIMIT, spill writes it to a tmpfile
 * and empties it. copyTo replays the file and then the memory, so rows come out in append order.
 * clear drops both before the next run.
 */
#include "lab/row_spool.h"

#include <ostream>

namespace hunters {

RowSpool::~RowSpool() {
  if (file_ != nullptr) std::fclose(file_);
}

void RowSpool::append(std::string_view rows) {
  memory_.append(rows);
  if (memory_.size() >= MEMORY_LIMIT) spill();
}

void RowSpool::spill() {
  if (file_ == nullptr) file_ = std::tmpfile();
  if (file_ == nullptr || std::fwrite(memory_.data(), 1, memory_.size(), file_) != memory_.size()) {
    failed_ = true;
  }
  memory_.clear();
}

bool RowSpool::copyTo(std::ostream& out) {
  if (file_ != nullptr && !failed_) {
    std::rewind(file_);
    char block[1 << 16];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file_)) > 0;) {
      out.write(block, static_cast<std::streamsize>(got));
    }
    if (std::ferror(file_)) failed_ = true;
  }
  // Rows still in memory are written even after a file failure; the false return reports it.
  out << memory_;
  return !failed_;
}

void RowSpool::clear() {
  memory_.clear();
  failed_ = false;
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

}  // namespace hunters
