/*
 * Holds a run's CSV rows. append keeps them in a string, and spill moves that string to a tmpfile
 * and empties it. The file therefore always holds the older rows and the string the newer ones.
 * forEachPiece replays the file, then the string, for copyTo and appendTo. clear resets all three
 * fields so the spool can take the next run.
 */
#include "lab/tables/row_spool.h"

#include <ostream>
#include <vector>

#include "os/files.h"

namespace hunters {

RowSpool::~RowSpool() {
  if (file_ != nullptr) std::fclose(file_);
}

void RowSpool::append(std::string_view rows) {
  memory_.append(rows);
  // The threshold is MEMORY_LIMIT, 1 MiB (1 << 20 bytes); an append that reaches it spills the
  // whole string at once.
  if (memory_.size() >= MEMORY_LIMIT) spill();
}

void RowSpool::spill() {
  if (file_ == nullptr) file_ = std::tmpfile();
  // A missing tmpfile or a short write only sets failed_. The rows are dropped from memory either
  // way, and the failure surfaces as false when they are copied out.
  if (file_ == nullptr || std::fwrite(memory_.data(), 1, memory_.size(), file_) != memory_.size()) {
    failed_ = true;
  }
  memory_.clear();
}

bool RowSpool::forEachPiece(const std::function<bool(std::string_view)>& write) {
  if (file_ != nullptr && !failed_) {
    std::rewind(file_);
    // Reads the spill file back in 64 KiB blocks (1 << 16 bytes).
    std::vector<char> block(size_t{1} << 16);
    for (size_t got; (got = std::fread(block.data(), 1, block.size(), file_)) > 0;) {
      if (!write(std::string_view(block.data(), got))) return false;
    }
    if (std::ferror(file_)) failed_ = true;
  }
  // The rows in memory are the newest, so they go last. A read error on the file still returns
  // false after they are written.
  return write(memory_) && !failed_;
}

bool RowSpool::copyTo(std::ostream& out) {
  return forEachPiece([&](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return true;
  });
}

bool RowSpool::appendTo(FileOutput& out) {
  return forEachPiece([&](std::string_view piece) { return out.writeWhole(piece); });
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
