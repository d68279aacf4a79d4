#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/census.h"
#include "model/run_observer.h"
#include "output/output_files.h"

namespace hunters {

// What the terminal says once a run is over.
struct RunSummary {
  RunEnd end;
  int32_t generationCount = 0;
  // The round at whose end nobody was left alive; 0 when the run did not die out.
  int32_t extinctionRound = 0;
  // The closing census of the last generation run.
  GenerationStats finalCensus;
  int32_t hunterCount = 0;
  uint32_t seed = 0;
  // The command that replays the run, answers included; no line when empty.
  std::string replayCommand;
  std::vector<OutputFiles::Outcome> files;
};

// How the run ended, the final shares of the strategies among all the hunters,
// living and dead (counted as the report counts them), the seed and the
// command that replay it, and the files written, one line each (the shares
// take a line per strategy), every line ended by a newline.
std::string summaryText(const RunSummary& summary);

}  // namespace hunters
