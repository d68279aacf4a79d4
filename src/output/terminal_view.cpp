#include "output/terminal_view.h"

#include <ostream>

#include "output/run_summary.h"

namespace hunters {

namespace {

constexpr const char* CLEAR_SCREEN = "\x1b[2J\x1b[H";
constexpr const char* CURSOR_HOME = "\x1b[H";
constexpr const char* CLEAR_LINE_END = "\x1b[K";
constexpr const char* CLEAR_BELOW = "\x1b[J";
constexpr const char* HIDE_CURSOR = "\x1b[?25l";
// Also ends any colour, for a frame cut short by a signal.
constexpr const char* RESTORE = "\x1b[0m\x1b[?25h";

}  // namespace

TerminalView::~TerminalView() { showCursor(); }

void TerminalView::runStarted(const RunParameters& parameters, uint32_t seed, const World& world) {
  parameters_ = parameters;
  seed_ = seed;
  const TerminalSize needed = sizeNeeded(parameters, seed);
  fits_ = size_.columns >= needed.columns && size_.rows >= needed.rows;
  if (!fits_) {
    // On a fresh line: with the answers from a file, the last prompt's line is still open.
    out_ << "\nhunters: this terminal is " << size_.columns << " columns by " << size_.rows
         << " rows; the map of this world needs " << needed.columns << " by " << needed.rows
         << ".\nThe run goes on without the map: enlarge the terminal to watch the next one.\n"
         << std::flush;
    return;
  }
  hideCursor();
  showFrame(framedMap(world, look_), emptyWorldStatus(parameters, seed));
}

void TerminalView::roundEnded(int32_t generation, int32_t round, const World& world) {
  // The rest of a generation in which everybody died shows nothing new.
  if (extinctionRound_ != 0) return;
  const RoundStatus status{generation,
                           parameters_.generationCount,
                           round,
                           parameters_.roundCount,
                           countLiving(world.hunters),
                           seed_};
  if (status.living.total() == 0) extinctionRound_ = round;
  if (fits_) showFrame(framedMap(world, look_), roundStatus(status, look_));
}

void TerminalView::holdForUser(std::string_view question, const std::function<void()>& wait) {
  const bool hidden = cursorHidden_;
  showCursor();
  out_ << question << std::flush;
  wait();
  if (hidden) hideCursor();
}

void TerminalView::showSummary(std::vector<OutputFiles::Outcome> files) {
  RunSummary summary{end_,
                     parameters_.generationCount,
                     extinctionRound_,
                     finalCensus_,
                     parameters_.hunterCount,
                     seed_,
                     std::move(files)};
  showCursor();
  out_ << '\n' << summaryText(summary) << std::flush;
}

void TerminalView::showFrame(const std::vector<std::string>& mapLines, const StatusLines& status) {
  // The whole frame goes out in one write; each line overwrites the last
  // frame's, and what a shorter line leaves of it is cleared.
  std::string frame = cleared_ ? CURSOR_HOME : CLEAR_SCREEN;
  cleared_ = true;
  const auto addLine = [&](const std::string& line) {
    frame += line;
    if (visibleWidth(line) < size_.columns) frame += CLEAR_LINE_END;
    frame += '\n';
  };
  for (const std::string& line : mapLines) addLine(line);
  for (const std::string& line : status) addLine(line);
  frame += CLEAR_BELOW;
  out_ << frame << std::flush;
  pauseFor(delay_);
}

void TerminalView::hideCursor() {
  if (!restoreOnSignal_) restoreOnSignal_.emplace(RESTORE);
  out_ << HIDE_CURSOR << std::flush;
  cursorHidden_ = true;
}

void TerminalView::showCursor() {
  if (!cursorHidden_) return;
  out_ << RESTORE << std::flush;
  cursorHidden_ = false;
  restoreOnSignal_.reset();
}

}  // namespace hunters
