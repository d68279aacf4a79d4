/*
 * Builds a sweep's one-line progress display and redraws it in place on a terminal. progressLine
 * fills a 30-character bar in proportion to done/total and appends counts and times. ProgressBar
 * records its start time and draws once on construction; each update redraws with a time-left
 * estimate, and finish ends the line.
 */
#include "lab/sweeps/progress_bar.h"

#include <iomanip>
#include <ostream>
#include <sstream>

namespace hunters {

namespace {

constexpr int BAR_WIDTH = 30;

// Minutes and seconds, with hours in front from one hour on: 65 s gives "1:05" and 3725 s gives
// "1:02:05".
std::string clockText(std::chrono::seconds duration) {
  const int64_t seconds = duration.count();
  std::ostringstream text;
  text << std::setfill('0');
  if (seconds >= 3600) text << seconds / 3600 << ':' << std::setw(2);
  text << seconds / 60 % 60 << ':' << std::setw(2) << seconds % 60;
  return text.str();
}

}  // namespace

std::string progressLine(uint32_t done, uint32_t total, std::chrono::seconds elapsed,
                         std::optional<std::chrono::seconds> left) {
  // The product is taken in 64 bits so done × 30 cannot overflow; 12 of 40 fills 9 characters. A
  // total of 0 shows a full bar.
  const int filled = total == 0 ? BAR_WIDTH : static_cast<int>(uint64_t{done} * BAR_WIDTH / total);
  std::string bar(static_cast<size_t>(filled), '=');
  if (filled < BAR_WIDTH) bar += '>';
  bar.resize(BAR_WIDTH, ' ');
  return "[" + bar + "] " + std::to_string(done) + "/" + std::to_string(total) + " runs, " +
         clockText(elapsed) + " elapsed, " + (left ? clockText(*left) : "?") + " left";
}

ProgressBar::ProgressBar(std::ostream* terminal, uint32_t total, uint32_t alreadyDone)
    : terminal_(terminal),
      total_(total),
      alreadyDone_(alreadyDone),
      start_(std::chrono::steady_clock::now()) {
  update(alreadyDone);
}

void ProgressBar::update(uint32_t done) {
  if (terminal_ == nullptr) return;
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  std::optional<seconds> left;
  // Only runs finished since construction took measured time; before one does, the estimate stays
  // empty and shows "?", which also avoids dividing by zero.
  if (done > alreadyDone_) {
    // Elapsed time per new run times the runs left: 10 s elapsed, 5 already done, done 10 of 40
    // gives 10 × 30 / 5 = 60 s.
    left = duration_cast<seconds>(elapsed * (total_ - done) / (done - alreadyDone_));
  }
  // A carriage return and a clear to the end of the line: the line is redrawn in place.
  *terminal_ << '\r' << progressLine(done, total_, duration_cast<seconds>(elapsed), left)
             << "\x1b[K" << std::flush;
  drawn_ = true;
}

void ProgressBar::finish() {
  // drawn_ is set only by an update that had a terminal, so terminal_ is not null here.
  if (drawn_) *terminal_ << '\n' << std::flush;
  drawn_ = false;
}

}  // namespace hunters
