#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/census.h"
#include "model/run_observer.h"
#include "os/signals.h"
#include "os/terminal.h"
#include "output/output_files.h"
#include "output/terminal_frame.h"

namespace hunters {

// The run as a person watches it on a terminal: the map in a frame, in colour,
// with a status line under it, redrawn in place after every round (one full
// clear before the first frame, then cursor home and clear below, so nothing
// piles up in the scrollback), the cursor hidden meanwhile; then a summary.
// The terminal's size is followed: while it is too small for the frame, it is
// cleared and told so once, in words that wrap between words; once it is large
// enough again the map is redrawn whole. The status lines take shorter forms
// in a narrow terminal. Once every hunter is dead, the rounds left in that
// generation are not drawn.
class TerminalView final : public RunObserver {
 public:
  TerminalView(std::ostream& out, TerminalSize size, TerminalLook look, int32_t delayMilliseconds)
      : out_(out), size_(size), look_(look), delay_(delayMilliseconds) {}
  // Gives the cursor back if a run left it hidden.
  ~TerminalView();
  TerminalView(const TerminalView&) = delete;
  TerminalView& operator=(const TerminalView&) = delete;

  void runStarted(const RunParameters& parameters, uint32_t seed, const World& world) override;
  void roundEnded(int32_t generation, int32_t round, const World& world) override;
  void closingCensus(int32_t, const GenerationStats& stats) override { finalCensus_ = stats; }
  void runEnded(const RunEnd& end) override { end_ = end; }

  // Where changes of the terminal's size come from (TerminalResizes::changed);
  // without one the size stays as given.
  void followResizes(std::function<std::optional<TerminalSize>()> resized) {
    resized_ = std::move(resized);
  }
  // The program that the summary's replay line runs ("hunters" by default).
  void replayWith(std::string program) { program_ = std::move(program); }

  // Holds the run until the user has seen a warning: writes `question` below
  // the map with the cursor showing, and returns once `wait` has.
  void holdForUser(std::string_view question, const std::function<void()>& wait);

  // Says how the run ended, with what became of its files, under the last
  // map, and gives the cursor back. Requires: the run has ended.
  void showSummary(std::vector<OutputFiles::Outcome> files);

 private:
  using StatusSource = std::function<StatusLines(int32_t columns)>;
  void showFrame(std::vector<std::string> mapLines, StatusSource status);
  void draw();
  void tellTooSmall(TerminalSize needed);
  // Takes a new size, if there is one; true when there was.
  bool followSize();
  // Waits the delay between maps, redrawing at once if the terminal is resized.
  void pauseWatchingSize();
  void hideCursor();
  void showCursor();

  std::ostream& out_;
  TerminalSize size_;
  TerminalLook look_;
  int32_t delay_;

  std::function<std::optional<TerminalSize>()> resized_;
  std::string program_ = "hunters";

  RunParameters parameters_;
  uint32_t seed_ = 0;
  std::vector<std::string> mapLines_;  // the map on show, redrawn when the size changes
  StatusSource status_;
  bool tooSmallShown_ = false;
  bool drawn_ = false;    // a map has been drawn
  bool cleared_ = false;  // the screen holds the last frame: the next may overwrite it
  bool cursorHidden_ = false;
  // While the cursor is hidden, a signal that ends the program shows it first.
  std::optional<RestoreTerminalOnSignal> restoreOnSignal_;
  int32_t extinctionRound_ = 0;
  GenerationStats finalCensus_;
  RunEnd end_;
};

}  // namespace hunters
