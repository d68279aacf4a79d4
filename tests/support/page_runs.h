#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "model/simulation.h"
#include "page/run_recorder.h"
#include "programs/hunters/dialogue.h"
#include "support/golden_runs.h"

namespace hunters {

// The run parameters that `answers` gives the dialogue.
inline RunParameters parametersAnswered(const std::string& answers) {
  std::istringstream in(answers);
  std::ostringstream prompts;
  const std::optional<RunParameters> parameters = askRunParameters(in, prompts);
  if (!parameters) ADD_FAILURE() << "the answers end too soon: " << answers;
  return parameters.value_or(RunParameters{});
}

// The record of a golden run, run again.
inline RunRecord recordGoldenRun(const std::string& name) {
  const GoldenRun golden = loadGoldenRun(name);
  RunRecorder recorder;
  runSimulation(parametersAnswered(golden.answers), golden.seed, recorder);
  return recorder.record();
}

}  // namespace hunters
