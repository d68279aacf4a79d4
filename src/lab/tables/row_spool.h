#pragma once

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace hunters {

class FileOutput;

// Holds the rows of a run until the run is complete, so that a table only ever
// gets whole runs. Rows stay in memory up to a limit; a longer run's rows move
// to an anonymous temporary file, so a job's memory does not grow with the
// number of generations. Reused run after run.
class RowSpool {
 public:
  static constexpr size_t MEMORY_LIMIT = size_t{1} << 20;

  RowSpool() = default;
  ~RowSpool();
  RowSpool(const RowSpool&) = delete;
  RowSpool& operator=(const RowSpool&) = delete;

  void append(std::string_view rows);
  // Writes every row held, in order; false when the spill file failed.
  bool copyTo(std::ostream& out);
  // Adds every row held at the end of `out`: in one write when they are held
  // in memory, so that a process killed meanwhile leaves no row cut. False when
  // a write or the spill file failed.
  bool appendTo(FileOutput& out);
  // Forgets every row held.
  void clear();

 private:
  void spill();
  // Hands the rows to `write` piece by piece, in order.
  bool forEachPiece(const std::function<bool(std::string_view)>& write);

  std::string memory_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace hunters
