#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace hunters {

// The progress line of a sweep: "[=====>    ] 12/40 runs, 0:03 elapsed, 0:07 left".
// The time left is unknown (shown as "?") until a run has finished.
std::string progressLine(uint32_t done, uint32_t total, std::chrono::seconds elapsed,
                         std::optional<std::chrono::seconds> left);

// Redraws the progress line in place on a terminal; draws nothing when
// `terminal` is null. Estimates the time left from the runs finished since it started.
class ProgressBar {
 public:
  ProgressBar(std::ostream* terminal, uint32_t total, uint32_t alreadyDone);
  void update(uint32_t done);
  // Ends the line, if one was drawn.
  void finish();

 private:
  std::ostream* terminal_;
  uint32_t total_;
  uint32_t alreadyDone_;
  std::chrono::steady_clock::time_point start_;
  bool drawn_ = false;
};

}  // namespace hunters
