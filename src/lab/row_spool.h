#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>

namespace hunters {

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
  // Forgets every row held.
  void clear();

 private:
  void spill();

  std::string memory_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace hunters
