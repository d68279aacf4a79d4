#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "model/simulation.h"
#include "output/answers.h"
#include "page/run_recorder.h"
#include "support/golden_runs.h"

namespace hunters {

// The run parameters that `answers` gives the dialogue.
inline RunParameters parametersAnswered(const std::string& answers) {
  std::istringstream in(answers);
  std::ostringstream prompts;
  const Answers read = readAnswers(in, prompts);
  if (read.unanswered != nullptr) ADD_FAILURE() << "the answers end too soon: " << answers;
  return read.parameters;
}

// The record of a golden run, run again.
inline RunRecord recordGoldenRun(const std::string& name) {
  const GoldenRun golden = loadGoldenRun(name);
  RunRecorder recorder;
  runSimulation(parametersAnswered(golden.answers), golden.seed, recorder);
  return recorder.record();
}

}  // namespace hunters
