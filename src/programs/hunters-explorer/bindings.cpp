// The explorer's model as the page sees it, through embind: the parameters'
// names, labels, defaults and bounds, the strategies, and a run taken a round
// at a time.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "agents/strategy.h"
#include "core/parameter_table.h"
#include "output/answers.h"
#include "output/census_columns.h"
#include "output/strategy_styles.h"
#include "programs/hunters-explorer/explorer_run.h"

namespace hunters {

namespace {

using emscripten::val;

// The fifteen values, in the dialogue's order, from a JavaScript array.
RunParameters parametersFrom(const val& values) {
  const std::vector<int32_t> numbers = emscripten::vecFromJSArray<int32_t>(values);
  RunParameters parameters;
  for (size_t i = 0; i < NAMED_PARAMETERS.size() && i < numbers.size(); ++i) {
    parameters.*NAMED_PARAMETERS[i].field = numbers[i];
  }
  return parameters;
}

// The fifteen parameters in the dialogue's order: each one's name, the label
// the page shows beside it, and its value in the run the page opens on.
val parameters() {
  val list = val::array();
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    val entry = val::object();
    entry.set("name", std::string(parameter.name));
    entry.set("label", std::string(parameter.label));
    entry.set("pageDefault", parameter.pageDefault);
    list.call<void>("push", entry);
  }
  return list;
}

// The values the parameter at `index` takes once the values before it hold.
val bounds(size_t index, const val& values) {
  const AcceptedRange range = NAMED_PARAMETERS[index].bounds(parametersFrom(values), CONSOLE_WORLD);
  val result = val::object();
  result.set("lowest", range.lowest);
  result.set("highest", range.highest);
  return result;
}

std::string boundsWords(size_t index, const val& values) {
  return boundsInWords(NAMED_PARAMETERS[index], parametersFrom(values), CONSOLE_WORLD);
}

std::string refusal(const val& values) { return firstRefusal(parametersFrom(values)); }

val censusColumns() {
  val names = val::array();
  for (const CensusColumn& column : CENSUS_COLUMNS)
    names.call<void>("push", std::string(column.name));
  return names;
}

// The strategies in the order of Strategy, by name and map letter.
val strategies() {
  val list = val::array();
  for (const StrategyRow& row : STRATEGIES) {
    val entry = val::object();
    entry.set("name", std::string(row.name));
    entry.set("symbol", std::string(1, row.letter));
    list.call<void>("push", entry);
  }
  return list;
}

// The classes of the census, in its order: each one's name and the positions,
// among the census columns, of its number at the start and of its living at the end.
val censusClasses() {
  val list = val::array();
  for (const CensusClassFields& fields : CENSUS_CLASSES) {
    val entry = val::object();
    entry.set("name", std::string(fields.name()));
    entry.set("start", censusColumnOf(CensusColumn::Source::Opening, fields.count));
    entry.set("alive", censusColumnOf(CensusColumn::Source::Closing, fields.alive));
    list.call<void>("push", entry);
  }
  return list;
}

// How the map shows each kind of square: the strategies', then the food's.
val squareStyles() {
  val styles = val::array();
  const auto add = [&styles](const SquareStyle& style) {
    val entry = val::object();
    entry.set("name", std::string(style.name));
    entry.set("symbol", std::string(1, style.symbol));
    entry.set("colour", std::string(style.colour));
    styles.call<void>("push", entry);
  };
  for (const SquareStyle& style : STRATEGY_STYLES) add(style);
  add(FOOD_STYLE);
  return styles;
}

// A run for the page. Requires: refusal(values) is empty.
class PageRun {
 public:
  PageRun(const val& values, uint32_t seed) : run_(parametersFrom(values), seed) {}

  bool step() { return run_.step(); }
  int32_t steps(int32_t rounds) { return run_.steps(rounds); }
  bool over() const { return run_.over(); }
  int32_t generation() const { return run_.generation(); }
  int32_t round() const { return run_.round(); }
  std::string rows() const { return run_.rows(); }
  val living() const { return countsOf(run_.living()); }

  // The living of the rounds run since the last call: generation, round and
  // the count of each strategy, one after another.
  val takeRoundLiving() {
    std::vector<int32_t> flat;
    for (const RoundLiving& record : run_.takeRoundLiving()) {
      flat.push_back(record.generation);
      flat.push_back(record.round);
      flat.insert(flat.end(), record.living.begin(), record.living.end());
    }
    // Copied into an array of JavaScript's own: a view of the module's memory
    // lasts only until that memory grows.
    return val::global("Int32Array").new_(emscripten::typed_memory_view(flat.size(), flat.data()));
  }

  int32_t censusCount() const { return static_cast<int32_t>(run_.censuses().size()); }
  // The census columns' values of a closed generation, as numbers.
  val census(int32_t index) const {
    const GenerationCensus& census = run_.censuses()[static_cast<size_t>(index)];
    val values = val::array();
    for (const CensusColumn& column : CENSUS_COLUMNS) {
      values.call<void>("push", std::stod(censusValueText(column, census)));
    }
    return values;
  }
  std::string censusTable() const { return run_.censusTable(); }
  std::string answers() const { return run_.answers(); }

 private:
  static val countsOf(const StrategyCounts& counts) {
    val array = val::array();
    for (int32_t count : counts) array.call<void>("push", count);
    return array;
  }

  ExplorerRun run_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(hunters_explorer) {
  emscripten::function("parameters", &parameters);
  emscripten::function("bounds", &bounds);
  emscripten::function("boundsInWords", &boundsWords);
  emscripten::function("refusal", &refusal);
  emscripten::function("censusColumns", &censusColumns);
  emscripten::function("strategies", &strategies);
  emscripten::function("censusClasses", &censusClasses);
  emscripten::function("squareStyles", &squareStyles);
  emscripten::class_<PageRun>("Run")
      .constructor<const val&, uint32_t>()
      .function("step", &PageRun::step)
      .function("steps", &PageRun::steps)
      .function("over", &PageRun::over)
      .function("generation", &PageRun::generation)
      .function("round", &PageRun::round)
      .function("rows", &PageRun::rows)
      .function("living", &PageRun::living)
      .function("takeRoundLiving", &PageRun::takeRoundLiving)
      .function("censusCount", &PageRun::censusCount)
      .function("census", &PageRun::census)
      .function("censusTable", &PageRun::censusTable)
      .function("answers", &PageRun::answers);
}

}  // namespace hunters
