#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hunters {

// Runs named in a message ("runs 3, 7 and 9"): the first few by number, then
// how many more, so that a message stays short whatever the count.
class RunList {
 public:
  static constexpr size_t NAMED = 10;

  // Adds the `count` runs from `first` on.
  void add(uint64_t first, uint64_t count = 1);
  bool empty() const { return count_ == 0; }
  std::string text() const;

 private:
  std::vector<uint64_t> named_;
  uint64_t count_ = 0;
};

}  // namespace hunters
