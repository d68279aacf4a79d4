#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hunters {

// How the runs of a table end: after their last generation or when nobody is
// left, and, with a fixation span K (from 1), also at the end of the K-th
// generation in a row whose closing census has every living hunter in one
// and the same strategy (--stop-at fixation:K; fixation alone is K = 1).
struct RunEnding {
  int32_t fixationSpan = 0;  // 0: runs go their generations

  static const RunEnding Generations;
  static const RunEnding Fixation;  // K = 1

  bool atFixation() const { return fixationSpan > 0; }
  bool operator==(const RunEnding&) const = default;
};

inline constexpr RunEnding RunEnding::Generations{0};
inline constexpr RunEnding RunEnding::Fixation{1};

// The largest K of fixation:K: as many generations as a run may have.
inline constexpr int32_t MAX_FIXATION_SPAN = 2147483647;

// The ending that --stop-at `text` asks for: empty for Generations,
// "fixation" or "fixation:K" (K written in plain digits, from 1 to
// MAX_FIXATION_SPAN); nothing when `text` is none of these.
std::optional<RunEnding> runEndingOfText(std::string_view text);

// Why `text` is no --stop-at, in one line; empty when it is one.
std::string stopAtRefusal(std::string_view text);

// Counts the generations in a row, up to the last one added, whose living
// were all held by one and the same census class.
class FixationStreak {
 public:
  // Adds the next generation's closing census: `holder` is the census class
  // holding every living hunter, or none (several classes, or nobody alive).
  void add(std::optional<size_t> holder);
  int32_t length() const { return length_; }
  // Whether a run that ends as `ending` says ends with the last generation added.
  bool endsRun(RunEnding ending) const {
    return ending.atFixation() && length_ >= ending.fixationSpan;
  }

 private:
  std::optional<size_t> holder_;
  int32_t length_ = 0;
};

}  // namespace hunters
