/*
 * Writes the agents table: one CSV row for each hunter at the end of each generation, made of the
 * run's identity columns and then a fixed list of columns, each filled by its own function from an
 * AgentFacts. AgentsTable follows a run as an observer. runStarted stores the run's columns and
 * sizes the parents list, and roundEnded keeps the latest world. reproduced records, by child id,
 * who the parents were, until the next closingCensus writes every hunter's row to the spool and
 * clears them.
 */
#include "lab/tables/agents_table.h"

#include <algorithm>

#include "model/census.h"

namespace hunters {

namespace {

// An empty value writes nothing, so the field stays empty between its commas.
void appendOptional(std::string& row, const std::optional<int32_t>& value) {
  if (value) appendNumber(row, *value);
}

std::vector<AgentsColumn> makeColumns() {
  using Type = ColumnType;
  using Facts = AgentFacts;
  return {
      {"generation", Type::Count,
       [](std::string& r, const Facts& f) { appendNumber(r, f.generation); }},
      {"id", Type::Count, [](std::string& r, const Facts& f) { appendNumber(r, f.id); }},
      {"x", Type::Count, [](std::string& r, const Facts& f) { appendNumber(r, f.hunter->getX()); }},
      {"y", Type::Count, [](std::string& r, const Facts& f) { appendNumber(r, f.hunter->getY()); }},
      {"strategy", Type::HunterStrategy,
       [](std::string& r, const Facts& f) { r += strategyRow(f.hunter->strategy()).name; }},
      {"census_class", Type::Strategy,
       [](std::string& r, const Facts& f) { r += censusClassOf(*f.hunter).name(); }},
      {"food", Type::Integer,
       [](std::string& r, const Facts& f) { appendNumber(r, f.hunter->getFood()); }},
      {"power", Type::Count,
       [](std::string& r, const Facts& f) { appendNumber(r, f.hunter->getPower()); }},
      {"attack_score", Type::Integer,
       [](std::string& r, const Facts& f) { appendNumber(r, f.hunter->getAttackScore()); }},
      {"share_score", Type::Integer,
       [](std::string& r, const Facts& f) { appendNumber(r, f.hunter->getShareScore()); }},
      {"hoard_score", Type::Integer,
       [](std::string& r, const Facts& f) { appendNumber(r, f.hunter->getHoardScore()); }},
      {"alive", Type::Flag,
       [](std::string& r, const Facts& f) { r += f.hunter->isAlive() ? '1' : '0'; }},
      {"first_parent", Type::OptionalCount,
       [](std::string& r, const Facts& f) {
         // A hunter with no recorded parents leaves both parent fields empty; a child of hunters 3
         // and 7 gets "3" and "7".
         appendOptional(r, f.parents ? std::optional(f.parents->first) : std::nullopt);
       }},
      {"second_parent", Type::OptionalCount,
       [](std::string& r, const Facts& f) {
         appendOptional(r, f.parents ? std::optional(f.parents->second) : std::nullopt);
       }},
  };
}

}  // namespace

const std::vector<AgentsColumn>& agentsColumns() {
  // Built once, on the first call, so the header and every row share one column order.
  static const std::vector<AgentsColumn> columns = makeColumns();
  return columns;
}

// Going through agentsColumns() rather than a namespace-scope vector means the list exists
// whenever this initialiser runs.
const std::string AGENTS_HEADER = headerWith(runColumnsHeader(), agentsColumns());

void appendAgentRows(std::string& rows, std::string_view runColumns, int32_t generation,
                     const World& world, std::span<const std::optional<Parents>> parents) {
  const auto count = static_cast<int32_t>(world.hunters.size());
  // A hunter's id is its position in world.hunters.
  for (int32_t id = 0; id < count; ++id) {
    const auto at = static_cast<size_t>(id);
    // Ids past the end of `parents`, such as every id when it is empty, get no parents.
    const AgentFacts facts{generation, id, &world.hunters[at],
                           at < parents.size() ? parents[at] : std::nullopt};
    rows += runColumns;
    for (const AgentsColumn& column : agentsColumns()) {
      column.append(rows, facts);
      rows += ',';
    }
    // Every column ends with a comma, so the last comma becomes the row's newline.
    rows.back() = '\n';
  }
}

void AgentsTable::runStarted(const RunParameters& parameters, uint32_t seed, const World& world) {
  runColumns_ = runColumnsText(label_, seed, parameters);
  world_ = &world;
  // One empty slot per hunter, indexed by child id.
  parents_.assign(world.hunters.size(), std::nullopt);
}

// Keeps the pointer current, so closingCensus reads the world as it stands after the last round.
void AgentsTable::roundEnded(int32_t, int32_t, const World& world) { world_ = &world; }

void AgentsTable::closingCensus(int32_t generation, const GenerationStats&) {
  generationRows_.clear();
  // The whole generation is built in a reused buffer, then appended to the spool in one call.
  appendAgentRows(generationRows_, runColumns_, generation, *world_, parents_);
  rows_.append(generationRows_);
  // Cleared after writing, so a hunter that lives on into the next generation shows no parents
  // there.
  std::fill(parents_.begin(), parents_.end(), std::nullopt);
}

void AgentsTable::reproduced(int32_t, std::span<const Birth> births) {
  for (const Birth& birth : births) {
    parents_[static_cast<size_t>(birth.child)] = Parents{birth.firstParent, birth.secondParent};
  }
}

}  // namespace hunters
