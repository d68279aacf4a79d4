#include "output/terminal_view.h"

#include <algorithm>
#include <ostream>

#include "os/programs.h"
#include "output/answers.h"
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
  showFrame(framedMap(world, look_), [parameters, seed](int32_t columns) {
    return emptyWorldStatus(parameters, seed, columns);
  });
}

void TerminalView::roundEnded(int32_t generation, int32_t round, const World& world) {
  // The rest of a generation in which everybody died shows nothing new.
  if (extinctionRound_ != 0) return;
  const RoundStatus status{
      generation, parameters_.generationCount, round, parameters_.roundCount, countLiving(world),
      seed_};
  if (status.living.total() == 0) extinctionRound_ = round;
  showFrame(framedMap(world, look_),
            [status, look = look_](int32_t columns) { return roundStatus(status, look, columns); });
}

void TerminalView::holdForUser(std::string_view question, const std::function<void()>& wait) {
  const bool hidden = cursorHidden_;
  showCursor();
  out_ << question << std::flush;
  wait();
  if (hidden) hideCursor();
}

void TerminalView::showSummary(std::vector<OutputFiles::Outcome> files) {
  // Echoed answers work in a POSIX shell, in cmd and in PowerShell alike.
  std::string answers = answersText(parameters_, ' ');
  answers.pop_back();
  RunSummary summary{
      end_,
      parameters_.generationCount,
      extinctionRound_,
      finalCensus_,
      parameters_.hunterCount,
      seed_,
      "echo " + answers + " | " + shellWord(program_) + " --seed " + std::to_string(seed_),
      std::move(files)};
  showCursor();
  out_ << '\n' << summaryText(summary) << std::flush;
}

void TerminalView::showFrame(std::vector<std::string> mapLines, StatusSource status) {
  mapLines_ = std::move(mapLines);
  status_ = std::move(status);
  followSize();
  draw();
  pauseWatchingSize();
}

void TerminalView::draw() {
  const TerminalSize needed = sizeNeeded(parameters_);
  if (size_.columns < needed.columns || size_.rows < needed.rows) {
    tellTooSmall(needed);
    return;
  }
  if (tooSmallShown_) cleared_ = false;
  tooSmallShown_ = false;
  hideCursor();
  // The whole frame goes out in one write; each line overwrites the last
  // frame's, and what a shorter line leaves of it is cleared.
  std::string frame = cleared_ ? CURSOR_HOME : CLEAR_SCREEN;
  cleared_ = true;
  drawn_ = true;
  const auto addLine = [&](const std::string& line) {
    frame += line;
    if (visibleWidth(line) < size_.columns) frame += CLEAR_LINE_END;
    frame += '\n';
  };
  for (const std::string& line : mapLines_) addLine(line);
  for (const std::string& line : status_(size_.columns)) addLine(line);
  frame += CLEAR_BELOW;
  out_ << frame << std::flush;
}

void TerminalView::tellTooSmall(TerminalSize needed) {
  if (tooSmallShown_) return;
  tooSmallShown_ = true;
  // Before any map, on a fresh line below the dialogue (whose last prompt's
  // line may still be open); during the run, on a cleared screen.
  out_ << (drawn_ ? CLEAR_SCREEN : "\n")
       << wrapWords("The map needs a terminal of " + std::to_string(needed.columns) + " by " +
                        std::to_string(needed.rows) + "; this one is " +
                        std::to_string(size_.columns) + " by " + std::to_string(size_.rows) + ".",
                    size_.columns)
       << std::flush;
  cleared_ = false;
}

bool TerminalView::followSize() {
  if (!resized_) return false;
  const std::optional<TerminalSize> size = resized_();
  if (!size) return false;
  size_ = *size;
  // After a resize the terminal may have moved what it showed: draw anew.
  cleared_ = false;
  return true;
}

void TerminalView::pauseWatchingSize() {
  constexpr int32_t SLICE_MILLISECONDS = 50;
  for (int32_t left = delay_; left > 0; left -= SLICE_MILLISECONDS) {
    pauseFor(std::min(left, SLICE_MILLISECONDS));
    if (followSize()) draw();
  }
}

void TerminalView::hideCursor() {
  if (cursorHidden_) return;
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
