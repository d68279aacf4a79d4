#include "programs/hunters/terminal_program.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "model/simulation.h"
#include "output/generation_report.h"
#include "output/output_files.h"
#include "output/run_log.h"
#include "output/terminal_view.h"
#include "programs/hunters/program.h"

namespace hunters {

namespace {

constexpr TerminalSize ASSUMED_SIZE{80, 24};

// Long enough to read a one-line warning, short enough not to seem stuck.
constexpr int32_t WARNING_PAUSE_MILLISECONDS = 3000;

// Holds the run, once its files are open, until the user has seen that one of
// them could not be: the warning itself is already on standard error.
class UnopenedFilesHold final : public RunObserver {
 public:
  UnopenedFilesHold(const OutputFiles& files, TerminalView& view, std::istream& in,
                    bool inputIsTerminal)
      : files_(files), view_(view), in_(in), inputIsTerminal_(inputIsTerminal) {}

  void runStarted(const RunParameters&, uint32_t, const World&) override {
    std::string unopened;
    for (const OutputFiles::Outcome& file : {files_.reportOutcome(), files_.logOutcome()}) {
      if (file.opened) continue;
      unopened += (unopened.empty() ? "" : " and ") + std::string(file.name);
    }
    if (unopened.empty()) return;
    if (inputIsTerminal_) {
      view_.holdForUser("Press Enter to run without " + unopened + ", or Ctrl-C to stop: ",
                        [this] { waitForEnter(); });
    } else {
      view_.holdForUser("The run goes on without " + unopened + " in 3 seconds (Ctrl-C to stop).\n",
                        [] { pauseFor(WARNING_PAUSE_MILLISECONDS); });
    }
  }

 private:
  void waitForEnter() {
    // What is left of the last answer's line was typed before the question.
    const std::streamsize typed = in_.rdbuf()->in_avail();
    if (typed > 0) in_.ignore(typed);
    std::string line;
    std::getline(in_, line);
  }

  const OutputFiles& files_;
  TerminalView& view_;
  std::istream& in_;
  bool inputIsTerminal_;
};

}  // namespace

TerminalSettings currentTerminalSettings() {
  TerminalSettings terminal;
  terminal.size = standardOutputTerminalSize().value_or(ASSUMED_SIZE);
  terminal.look = terminalLook();
  terminal.inputIsTerminal = isTerminal(StandardStream::Input);
  terminal.followResizes = true;
  return terminal;
}

ExitStatus runProgramOnTerminal(std::istream& in, std::ostream& out,
                                const TerminalSettings& terminal, Diagnostics& diagnostics,
                                const std::filesystem::path& outputDirectory, uint32_t seed,
                                const std::filesystem::path& answersFile) {
  // A person at a terminal is told which values a refused answer could have had.
  return askAndRun(in, out, diagnostics, true, answersFile, [&](const RunParameters& parameters) {
    return runOnTerminal(parameters, seed, in, out, terminal, diagnostics, outputDirectory);
  });
}

ExitStatus runOnTerminal(const RunParameters& parameters, uint32_t seed, std::istream& in,
                         std::ostream& out, const TerminalSettings& terminal,
                         Diagnostics& diagnostics, const std::filesystem::path& outputDirectory) {
  // The view comes first, so that the files open only after the empty world is shown.
  TerminalView view(out, terminal.size, terminal.look, parameters.sleepDelay);
  view.replayWith(terminal.program);
  std::optional<TerminalResizes> resizes;
  if (terminal.followResizes) {
    resizes.emplace();
    view.followResizes([&resizes] { return resizes->changed(); });
  }
  OutputFiles files(outputDirectory, &diagnostics);
  UnopenedFilesHold hold(files, view, in, terminal.inputIsTerminal);
  GenerationReport report(files.genStream());
  RunLog log(files.logStream());
  RunObservers observers{&view, &files, &hold, &report, &log};
  runSimulation(parameters, seed, observers);
  const ExitStatus status = closeOutputFiles(files, diagnostics);
  view.showSummary({files.reportOutcome(), files.logOutcome()});
  return status;
}

}  // namespace hunters
