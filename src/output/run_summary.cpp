/*
 * Builds the end-of-run text from a RunSummary. summaryText joins these pieces in order: how the
 * run ended, each census class's share of all hunters, the seed with its replay hint, the optional
 * replay command, and one line per output file. Every piece ends its own lines with a newline, so
 * they are joined without separators.
 */
#include "output/run_summary.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace hunters {

namespace {

std::string howItEnded(const RunSummary& summary) {
  std::ostringstream text;
  if (summary.end.extinct) {
    // Two lines, each short enough for 80 columns.
    text << "Extinction: every hunter was dead by round " << summary.extinctionRound
         << " of generation " << summary.end.generationsRun << ".\nThe run ended there, after "
         << summary.end.generationsRun << " of " << summary.generationCount << " generations.\n";
  } else {
    // When every generation ran, "generation" is singular only for a count of exactly 1, giving
    // "All 1 generation ran."
    text << "All " << summary.generationCount
         << (summary.generationCount == 1 ? " generation" : " generations") << " ran.\n";
  }
  return text.str();
}

std::string finalShares(const RunSummary& summary) {
  std::ostringstream text;
  // Shares of every hunter, as the census counts them, not of the living alone.
  text << "Strategies at the end of generation " << summary.end.generationsRun << ", of all "
       << summary.hunterCount << " hunters, living and dead:\n";
  text << std::fixed << std::setprecision(1);
  for (const CensusClassFields& fields : CENSUS_CLASSES) {
    // The closing census counts each class as its living and its dead.
    const int32_t count = summary.finalCensus.*fields.alive + summary.finalCensus.*fields.dead;
    const std::string name = fields.name();
    // The name is padded to 11 columns so the percentages, each 5 wide with one decimal, line up
    // under one another.
    text << "  " << name << std::string(11 - name.size(), ' ') << std::setw(5)
         << 100.0 * count / summary.hunterCount << "%  (" << count << ", "
         << summary.finalCensus.*fields.alive << " alive)\n";
  }
  return text.str();
}

std::string fileLine(const OutputFiles::Outcome& file) {
  const std::string label =
      file.name == std::string(OutputFiles::REPORT_NAME) ? "Report: " : "Log:    ";
  const std::string path = file.path.string();
  // A whole file shows just its path; a file never opened shows why it failed to open; a file that
  // opened but was not finished says it was not written whole.
  if (file.whole) return label + path + '\n';
  if (!file.opened) return label + "not written: " + path + " (" + file.openFailure + ")\n";
  return label + "not written whole: " + path + '\n';
}

}  // namespace

std::string summaryText(const RunSummary& summary) {
  std::string text = howItEnded(summary) + finalShares(summary);
  text += "Seed " + std::to_string(summary.seed) + " (hunters --seed " +
          std::to_string(summary.seed) + " with the same answers replays it)\n";
  if (!summary.replayCommand.empty()) text += "Replay: " + summary.replayCommand + '\n';
  for (const OutputFiles::Outcome& file : summary.files) text += fileLine(file);
  return text;
}

}  // namespace hunters
