#include "programs/hunters-explorer/explorer_run.h"

#include <optional>

#include "core/parameter_check.h"
#include "model/living_count.h"
#include "output/answers.h"
#include "output/census_rows.h"
#include "output/strategy_styles.h"

namespace hunters {

std::string firstRefusal(const RunParameters& parameters) {
  const std::optional<ParameterRefusal> refusal = firstOutOfBounds(parameters, CONSOLE_WORLD);
  if (!refusal) return {};
  return std::string(refusal->parameter->name) + " must be " + refusal->accepted;
}

ExplorerRun::ExplorerRun(const RunParameters& parameters, uint32_t seed)
    : seed_(seed), stepper_(parameters, seed, recorder_) {}

int32_t ExplorerRun::steps(int32_t rounds) {
  int32_t run = 0;
  while (run < rounds && stepper_.step()) ++run;
  return run;
}

std::string ExplorerRun::rows() const {
  const World& world = stepper_.world();
  const WorldShape shape = world.shape();
  std::string text;
  text.reserve(static_cast<size_t>((shape.width + 1) * shape.height));
  for (int32_t y = 0; y < shape.height; ++y) {
    for (int32_t x = 0; x < shape.width; ++x) {
      text += mapSymbol(world.grid[shape.cellOf(x, y)], world.hunters);
    }
    text += '\n';
  }
  return text;
}

StrategyCounts ExplorerRun::living() const { return countLiving(stepper_.world()).byStrategy; }

std::vector<RoundLiving> ExplorerRun::takeRoundLiving() {
  std::vector<RoundLiving> taken;
  taken.swap(recorder_.roundLiving);
  return taken;
}

std::string ExplorerRun::censusTable() const {
  std::string table = censusHeaderRow() + "\n";
  const std::string runColumns = runColumnsText({}, seed_, stepper_.parameters());
  for (const GenerationCensus& census : recorder_.censuses) {
    appendCensusRow(table, runColumns, census);
  }
  return table;
}

std::string ExplorerRun::answers() const {
  RunParameters parameters = stepper_.parameters();
  parameters.sleepDelay = 0;
  return answersText(parameters, '\n');
}

void ExplorerRun::Recorder::openingCensus(int32_t, const GenerationStats& stats) {
  opening = stats;
}

void ExplorerRun::Recorder::closingCensus(int32_t generation, const GenerationStats& stats) {
  censuses.push_back({generation, opening, stats});
}

void ExplorerRun::Recorder::roundEnded(int32_t generation, int32_t round, const World& world) {
  roundLiving.push_back({generation, round, countLiving(world).byStrategy});
}

}  // namespace hunters
