// The explorer's model as the page sees it, through embind: the parameters'
// names, labels, defaults and bounds, the strategies, the columns of the
// lab's tables, and a run taken a round at a time, back and forth.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "agents/encounters.h"
#include "agents/strategy.h"
#include "core/parameter_table.h"
#include "output/answers.h"
#include "output/census_columns.h"
#include "output/round_facts.h"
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
  const AcceptedRange range = NAMED_PARAMETERS[index].bounds(parametersFrom(values));
  val result = val::object();
  result.set("lowest", range.lowest);
  result.set("highest", range.highest);
  return result;
}

std::string boundsWords(size_t index, const val& values) {
  return boundsInWords(NAMED_PARAMETERS[index], parametersFrom(values));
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

// The columns of the lab's rounds table after the run's own, in order.
val roundColumns() {
  val names = val::array();
  for (const RoundMeasure& measure : roundMeasures()) names.call<void>("push", measure.name);
  return names;
}

// Rounds' facts, the measures of each one after another, as numbers: copied
// into an array of JavaScript's own, since a view of the module's memory lasts
// only until that memory grows.
val flatFacts(const std::vector<RoundFacts>& facts) {
  std::vector<double> flat;
  flat.reserve(facts.size() * roundMeasures().size());
  for (const RoundFacts& round : facts) {
    for (const RoundMeasure& measure : roundMeasures()) {
      flat.push_back(static_cast<double>(measure.value(round)));
    }
  }
  return val::global("Float64Array").new_(emscripten::typed_memory_view(flat.size(), flat.data()));
}

val scoresOf(const StrategyScores& scores) {
  val result = val::object();
  result.set("attack", scores.attack);
  result.set("share", scores.share);
  result.set("hoard", scores.hoard);
  return result;
}

const char* const OUTCOME_NAMES[ENCOUNTER_OUTCOME_COUNT]{"fight", "sharing", "nothing"};

// A meeting as the hunter `id` saw it: whom it met, how each side stood, what
// came of it and what it had before and after.
val meetingSeenBy(const Encounter& encounter, int32_t id) {
  const bool initiated = encounter.initiator.id == id;
  const EncounterParty& self = initiated ? encounter.initiator : encounter.partner;
  const EncounterParty& other = initiated ? encounter.partner : encounter.initiator;
  val seen = val::object();
  seen.set("with", other.id);
  seen.set("began", initiated);
  seen.set("outcome", std::string(OUTCOME_NAMES[static_cast<size_t>(encounter.outcome)]));
  seen.set("stance", std::string(STRATEGIES[strategyIndex(self.stance)].name));
  seen.set("otherStance", std::string(STRATEGIES[strategyIndex(other.stance)].name));
  seen.set("otherPower", other.power);
  seen.set("foodBefore", self.foodBefore);
  seen.set("foodAfter", self.foodAfter);
  seen.set("scoresBefore", scoresOf(self.scoresBefore));
  seen.set("scoresAfter", scoresOf(self.scoresAfter));
  if (encounter.outcome == EncounterOutcome::Fight) seen.set("won", encounter.winner == id);
  seen.set("loot", encounter.loot);
  return seen;
}

// A run for the page. Requires: refusal(values) is empty.
class PageRun {
 public:
  PageRun(const val& values, uint32_t seed) : run_(parametersFrom(values), seed) {}

  bool step() { return run_.step(); }
  double steps(double rounds) {
    return static_cast<double>(run_.steps(static_cast<int64_t>(rounds)));
  }
  bool over() const { return run_.over(); }
  bool atLimit() const { return run_.atLimit(); }
  int32_t generation() const { return run_.generation(); }
  int32_t round() const { return run_.round(); }
  // Rounds counted from the start: JavaScript's numbers hold them exactly.
  double position() const { return static_cast<double>(run_.position()); }
  double frontier() const { return static_cast<double>(run_.frontier()); }
  bool goTo(double position) { return run_.goTo(static_cast<int64_t>(position)); }
  std::string rows() const { return run_.rows(); }
  val living() const { return countsOf(run_.living()); }

  // The facts of the rounds run past the frontier since the last call.
  val takeRoundFacts() { return flatFacts(run_.takeRoundFacts()); }
  // The facts of every round up to the map on show.
  val roundFactsSoFar() const { return flatFacts(run_.roundFactsSoFar()); }

  // What stands on square (x, y): {kind: "empty"}, {kind: "food", food} or
  // {kind: "hunter", hunter: {id, strategy, food, power, scores, met}}.
  val squareAt(int32_t x, int32_t y) const {
    const SquareContents square = run_.squareAt(x, y);
    val result = val::object();
    if (square.kind == SquareContents::Kind::Empty) {
      result.set("kind", std::string("empty"));
    } else if (square.kind == SquareContents::Kind::Food) {
      result.set("kind", std::string("food"));
      result.set("food", square.food);
    } else {
      const Hunter& hunter = run_.hunter(square.hunter);
      val seen = val::object();
      seen.set("id", square.hunter);
      seen.set("strategy", std::string(STRATEGIES[strategyIndex(hunter.strategy())].name));
      seen.set("food", hunter.getFood());
      seen.set("power", hunter.getPower());
      seen.set("scores", scoresOf(StrategyScores::of(hunter)));
      val met = val::array();
      for (const Encounter& encounter : run_.meetings()) {
        if (encounter.initiator.id == square.hunter || encounter.partner.id == square.hunter) {
          met.call<void>("push", meetingSeenBy(encounter, square.hunter));
        }
      }
      seen.set("met", met);
      result.set("kind", std::string("hunter"));
      result.set("hunter", seen);
    }
    return result;
  }

  int32_t censusCount() const { return static_cast<int32_t>(run_.censusCount()); }
  // The census columns' values of a closed generation, as numbers.
  val census(int32_t index) const {
    const GenerationCensus& census = run_.census(static_cast<size_t>(index));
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
  emscripten::function("roundColumns", &roundColumns);
  emscripten::constant("generationLimit", EXPLORER_GENERATION_LIMIT);
  emscripten::class_<PageRun>("Run")
      .constructor<const val&, uint32_t>()
      .function("step", &PageRun::step)
      .function("steps", &PageRun::steps)
      .function("over", &PageRun::over)
      .function("generation", &PageRun::generation)
      .function("round", &PageRun::round)
      .function("rows", &PageRun::rows)
      .function("living", &PageRun::living)
      .function("atLimit", &PageRun::atLimit)
      .function("position", &PageRun::position)
      .function("frontier", &PageRun::frontier)
      .function("goTo", &PageRun::goTo)
      .function("takeRoundFacts", &PageRun::takeRoundFacts)
      .function("roundFactsSoFar", &PageRun::roundFactsSoFar)
      .function("squareAt", &PageRun::squareAt)
      .function("censusCount", &PageRun::censusCount)
      .function("census", &PageRun::census)
      .function("censusTable", &PageRun::censusTable)
      .function("answers", &PageRun::answers);
}

}  // namespace hunters
