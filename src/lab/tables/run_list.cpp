/*
 * Collects run numbers for a message, keeping at most NAMED of them by number and only counting
 * the rest.
 */
#include "lab/tables/run_list.h"

namespace hunters {

void RunList::add(uint64_t first, uint64_t count) {
  // Testing run - first against count stays correct even when first + count would wrap past the
  // uint64 range.
  for (uint64_t run = first; run - first < count && named_.size() < NAMED; ++run) {
    named_.push_back(run);
  }
  count_ += count;
}

std::string RunList::text() const {
  std::string text = count_ == 1 ? "run " : "runs ";
  for (size_t i = 0; i < named_.size(); ++i) {
    // " and " precedes the last number only when every run is named. With 12 runs, ten numbers are
    // joined by commas and followed by " and 2 more".
    if (i > 0) text += i + 1 == count_ ? " and " : ", ";
    text += std::to_string(named_[i]);
  }
  if (count_ > named_.size()) text += " and " + std::to_string(count_ - named_.size()) + " more";
  return text;
}

}  // namespace hunters
