#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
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
// A terminal too small for the frames is told so once and shown no map. Once
// every hunter is dead, the rounds left in that generation are not drawn.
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

  // Holds the run until the user has seen a warning: writes `question` below
  // the map with the cursor showing, and returns once `wait` has.
  void holdForUser(std::string_view question, const std::function<void()>& wait);

  // Says how the run ended, with what became of its files, under the last
  // map, and gives the cursor back. Requires: the run has ended.
  void showSummary(std::vector<OutputFiles::Outcome> files);

 private:
  void showFrame(const std::vector<std::string>& mapLines, const StatusLines& status);
  void hideCursor();
  void showCursor();

  std::ostream& out_;
  TerminalSize size_;
  TerminalLook look_;
  int32_t delay_;

  RunParameters parameters_;
  uint32_t seed_ = 0;
  bool fits_ = false;
  bool cleared_ = false;
  bool cursorHidden_ = false;
  // While the cursor is hidden, a signal that ends the program shows it first.
  std::optional<RestoreTerminalOnSignal> restoreOnSignal_;
  int32_t extinctionRound_ = 0;
  GenerationStats finalCensus_;
  RunEnd end_;
};

}  // namespace hunters
