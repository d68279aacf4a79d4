// Every column of the census, rounds and runs tables, each generation and
// round, against an account of the same run made apart from the lab: hunters
// itself runs it with the same answers and seed, and this test reads the maps
// its redirected console drew, its run log and its report with parsers of its
// own. The maps give the living by strategy and the food on the grid after
// every round, the log every meeting with the food it moved; the report gives
// what neither shows (the opening census, the dead by strategy and the
// average powers).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/lab_process.h"
#include "support/report_reader.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// The answers in dialogue order, the delay last.
enum Answer {
  WIDTH,
  HEIGHT,
  HUNTERS,
  FOOD_CELLS,
  FOOD_VALUE,
  START_FOOD,
  CONSUMPTION,
  ATTACK_COST,
  ATTACK_OFFSET,
  SHARE_OFFSET,
  HOARD_OFFSET,
  VISION,
  MAX_POWER,
  GENERATIONS,
  ROUNDS,
  DELAY,
  ANSWER_COUNT
};

struct AccountCase {
  const char* name;
  const char* answers;
  uint32_t seed;
  bool extinct;      // the run dies out
  bool fixes;        // some generation ends with every living hunter in one strategy
  bool leadChanges;  // the lead among the living passes from one strategy to another
};

void PrintTo(const AccountCase& c, std::ostream* out) { *out << c.name; }

const std::vector<AccountCase>& accountCases() {
  static const std::vector<AccountCase> cases{
      {"small_world", "20 10 12 30 5 10 1 2 2 1 0 6 20 5 12 0", 42, false, false, true},
      {"crowded_world", "40 15 350 200 5 10 1 3 1 2 0 4 30 8 10 0", 3, false, false, true},
      {"fixation_then_extinction", "7 3 5 5 1 2 1 2 0 -1 1 2 22 4 5 0", 3069571833u, true, true,
       false},
      {"fixation_after_a_change_of_lead", "12 8 10 20 4 6 1 1 1 1 0 4 20 8 8 0", 3, false, true,
       true},
      {"lead_changes_late", "12 8 10 20 4 6 1 1 1 1 0 4 20 8 8 0", 6, false, false, true},
      {"tiny_world", "5 4 6 5 1 6 1 2 -1 -3 -1 3 27 4 5 0", 244652443, false, true, false},
  };
  return cases;
}

// A table read by its header's names.
struct Table {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;

  mutable std::set<std::string> checked;  // the columns the test has read

  std::string at(size_t row, const std::string& name) const {
    for (size_t c = 0; c < names.size(); ++c) {
      if (names[c] != name) continue;
      checked.insert(name);
      return rows.at(row).at(c);
    }
    ADD_FAILURE() << "no column " << name;
    return "";
  }
  int64_t number(size_t row, const std::string& name) const { return std::stoll(at(row, name)); }
};

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (const char c : line) {
    if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

Table tableOf(const std::string& text) {
  Table table;
  const std::vector<std::string> lines = splitLines(text);
  if (lines.empty()) return table;
  table.names = fieldsOf(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    table.rows.push_back(fieldsOf(lines[i]));
    EXPECT_EQ(table.rows.back().size(), table.names.size()) << lines[i];
  }
  return table;
}

// What one map shows.
struct MapCount {
  std::array<int64_t, 4> letters{};  // A, S, H, N
  int64_t food = 0;                  // '+' squares
  int64_t living() const { return letters[0] + letters[1] + letters[2] + letters[3]; }
  // The living by census class: undecided hunters count with the hoarders.
  std::array<int64_t, 3> classes() const {
    return {letters[0], letters[1], letters[2] + letters[3]};
  }
};

// The maps the console drew after the dialogue, the empty world first: each
// `height` lines of `width` squares, then the run's one last newline.
std::vector<MapCount> mapsIn(const std::string& console, int width, int height) {
  const std::string prompt = "Enter sleep delay (in milliseconds, min 0): ";
  const size_t start = console.rfind(prompt);
  EXPECT_NE(start, std::string::npos);
  std::vector<std::string> lines = splitLines(console.substr(start + prompt.size()));
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "") << "the console ends with an empty line";
  lines.pop_back();
  EXPECT_EQ(lines.size() % static_cast<size_t>(height), 0u);
  std::vector<MapCount> maps;
  for (size_t line = 0; line < lines.size(); ++line) {
    if (line % static_cast<size_t>(height) == 0) maps.emplace_back();
    EXPECT_EQ(lines[line].size(), static_cast<size_t>(width)) << "console line " << line;
    for (const char square : lines[line]) {
      const std::string letters = "ASHN";
      const size_t letter = letters.find(square);
      if (letter != std::string::npos) {
        ++maps.back().letters[letter];
      } else if (square == '+') {
        ++maps.back().food;
      } else {
        EXPECT_EQ(square, ' ') << "console line " << line;
      }
    }
  }
  return maps;
}

// What the log tells of one round's meetings.
struct LoggedRound {
  int64_t fights = 0;
  int64_t sharings = 0;
  int64_t nothings = 0;
  int64_t taken = 0;
  int64_t foodMoved = 0;  // the food the meetings added to their parties, summed
};

struct Log {
  int32_t generations = 0;  // generations started
  std::map<std::pair<int, int>, LoggedRound> rounds;
};

// Each meeting is an opening line, a fight's line when there was a fight, and
// a closing line with both parties' food after it. The opening line gives
// both parties' food before, except "hunter I(F food) hoards.", where no food
// moves.
Log logOf(const std::string& text) {
  static const std::regex generationStart(R"(\*\*\*\*\*Generation (\d+) starting\.\.\.\*\*\*\*\*)");
  static const std::regex roundStart(R"(\*\*Round (\d+) starting\.\.\.\*\*)");
  static const std::regex foodBefore(R"(hunter \d+\((-?\d+) food)");
  static const std::regex closing(
      R"(hunter \d+ now has (-?\d+) food and \[-?\d+/-?\d+/-?\d+\], and hunter \d+ now has (-?\d+) food and \[-?\d+/-?\d+/-?\d+\]\.)");
  static const std::regex steals(R"(hunter \d+ wins and steals (-?\d+) food)");
  Log log;
  int generation = 0;
  int round = 0;
  int64_t before = 0;
  bool open = false;
  bool movesNothing = false;
  for (const std::string& line : splitLines(text)) {
    std::smatch match;
    if (std::regex_match(line, match, generationStart)) {
      generation = std::stoi(match[1]);
      EXPECT_EQ(generation, ++log.generations);
      continue;
    }
    if (std::regex_match(line, match, roundStart)) {
      round = std::stoi(match[1]);
      continue;
    }
    if (!line.starts_with("hunter ")) continue;
    LoggedRound& logged = log.rounds[{generation, round}];
    if (!open) {
      open = true;
      before = 0;
      for (auto it = std::sregex_iterator(line.begin(), line.end(), foodBefore);
           it != std::sregex_iterator(); ++it) {
        before += std::stoll((*it)[1]);
      }
      movesNothing = line.ends_with(" hoards.");
      if (line.find(" attacks hunter ") != std::string::npos || line.ends_with(" attacks")) {
        ++logged.fights;
      } else if (line.find(" shares with hunter ") != std::string::npos) {
        ++logged.sharings;
      } else {
        ++logged.nothings;
      }
    } else if (std::regex_match(line, match, closing)) {
      open = false;
      if (!movesNothing) logged.foodMoved += std::stoll(match[1]) + std::stoll(match[2]) - before;
    } else if (std::regex_match(line, match, steals)) {
      logged.taken += std::stoll(match[1]);
    } else {
      EXPECT_NE(line.find(" wins, but not attacking so steals no food"), std::string::npos) << line;
    }
  }
  EXPECT_FALSE(open) << "the log ends within a meeting";
  return log;
}

// `value` as the report writes the survival rate: printf's %g.
std::string asReportWritesIt(double value) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%g", value);
  return text.data();
}

class LabAccount : public ::testing::TestWithParam<AccountCase> {
 protected:
  LabAccount() {
    std::filesystem::create_directory(hunters());
    std::filesystem::create_directory(lab());
  }
  std::filesystem::path hunters() const { return root_.path() / "hunters"; }
  std::filesystem::path lab() const { return root_.path() / "lab"; }
  TemporaryDirectory root_;
};

}  // namespace

TEST_P(LabAccount, EveryColumnOfEveryTableAsHuntersOwnOutputsTellIt) {
  const AccountCase& c = GetParam();
  std::vector<int64_t> answer;
  std::istringstream answers(c.answers);
  for (int64_t value; answers >> value;) answer.push_back(value);
  ASSERT_EQ(answer.size(), static_cast<size_t>(ANSWER_COUNT));
  const std::string seed = std::to_string(c.seed);

  const Finished run =
      runProgram(HUNTERS_EXECUTABLE, {"--seed", seed}, hunters(), std::string(c.answers) + "\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  writeFile(lab() / "answers.txt", std::string(c.answers) + "\n");
  const Finished tables =
      runLab({"run", "--answers", "answers.txt", "--seed", seed, "--csv", "census.csv",
              "--rounds-csv", "rounds.csv", "--runs-csv", "runs.csv"},
             lab());
  ASSERT_EQ(tables.status, 0) << tables.errors;

  const int width = static_cast<int>(answer[WIDTH]);
  const int height = static_cast<int>(answer[HEIGHT]);
  const int64_t hunterCount = answer[HUNTERS];
  const int64_t roundCount = answer[ROUNDS];
  const std::vector<MapCount> maps = mapsIn(run.out, width, height);
  const Log log = logOf(readFile(hunters() / "log_output.dat"));
  const std::vector<GenerationReport> report = readReport(readFile(hunters() / "gen_output.dat"));
  const int64_t generations = log.generations;
  ASSERT_EQ(maps.size(), static_cast<size_t>(1 + generations * roundCount));
  ASSERT_EQ(report.size(), static_cast<size_t>(generations));
  const auto closingMap = [&](int64_t generation) {
    return maps[static_cast<size_t>(generation * roundCount)];
  };

  const Table census = tableOf(readFile(lab() / "census.csv"));
  const Table rounds = tableOf(readFile(lab() / "rounds.csv"));
  const Table runs = tableOf(readFile(lab() / "runs.csv"));
  ASSERT_EQ(census.rows.size(), static_cast<size_t>(generations));
  ASSERT_EQ(rounds.rows.size(), static_cast<size_t>(generations * roundCount));
  ASSERT_EQ(runs.rows.size(), 1u);
  const std::vector<std::string> parameterNames{
      "width",        "height",      "hunters",     "food_cells",    "food_value",
      "start_food",   "consumption", "attack_cost", "attack_offset", "share_offset",
      "hoard_offset", "vision",      "max_power",   "generations",   "rounds"};
  const std::vector<std::string> classNames{"attacking", "sharing", "hoarding"};
  const auto checkRunColumns = [&](const Table& table, size_t row) {
    EXPECT_EQ(table.at(row, "run"), "0");
    EXPECT_EQ(table.at(row, "repetition"), "0");
    EXPECT_EQ(table.at(row, "seed"), seed);
    for (size_t p = 0; p < parameterNames.size(); ++p) {
      EXPECT_EQ(table.number(row, parameterNames[p]), answer[p]) << parameterNames[p];
    }
  };

  // The census table: a row a generation.
  for (int64_t g = 1; g <= generations; ++g) {
    SCOPED_TRACE("generation " + std::to_string(g));
    const size_t row = static_cast<size_t>(g - 1);
    const GenerationReport& reported = report[row];
    const MapCount closing = closingMap(g);
    checkRunColumns(census, row);
    EXPECT_EQ(census.number(row, "generation"), g);
    int64_t opening = 0;
    int64_t dead = 0;
    for (size_t s = 0; s < classNames.size(); ++s) {
      const std::string name = classNames[s];
      EXPECT_EQ(census.number(row, "start_" + name), reported.opening[s]) << name;
      EXPECT_EQ(census.number(row, "end_" + name + "_alive"), closing.classes()[s]) << name;
      EXPECT_EQ(census.number(row, "end_" + name + "_alive"), reported.closing[s].alive) << name;
      EXPECT_EQ(census.number(row, "end_" + name + "_dead"), reported.closing[s].dead) << name;
      EXPECT_EQ(census.number(row, "avg_power_" + name), reported.closing[s].averagePower) << name;
      opening += census.number(row, "start_" + name);
      dead += census.number(row, "end_" + name + "_dead");
    }
    EXPECT_EQ(opening, hunterCount);
    EXPECT_EQ(dead, hunterCount - closing.living());
    EXPECT_EQ(census.number(row, "avg_power"), reported.overallAveragePower);
    const double rate =
        static_cast<double>(closing.living()) / static_cast<double>(hunterCount) * 100.0;
    EXPECT_EQ(std::stod(census.at(row, "survival_rate")), rate);
    EXPECT_EQ(asReportWritesIt(rate), reported.survivalRate);
  }

  // The rounds table: a row a round, against the map drawn after it and the
  // meetings the log narrates in it.
  int64_t heldBefore = 0;
  for (size_t row = 0; row < rounds.rows.size(); ++row) {
    const int64_t g = static_cast<int64_t>(row) / roundCount + 1;
    const int64_t r = static_cast<int64_t>(row) % roundCount + 1;
    SCOPED_TRACE("generation " + std::to_string(g) + " round " + std::to_string(r));
    checkRunColumns(rounds, row);
    EXPECT_EQ(rounds.number(row, "generation"), g);
    EXPECT_EQ(rounds.number(row, "round"), r);
    const MapCount& after = maps[row + 1];
    // Set-up revives every hunter with the start food and places every food cell.
    const bool first = r == 1;
    const int64_t livingBefore = first ? hunterCount : maps[row].living();
    const int64_t foodBefore = first ? answer[FOOD_CELLS] : maps[row].food;
    if (first) heldBefore = hunterCount * answer[START_FOOD];
    const std::array<const char*, 4> alive{"alive_attacking", "alive_sharing", "alive_hoarding",
                                           "alive_undecided"};
    for (size_t s = 0; s < alive.size(); ++s) {
      EXPECT_EQ(rounds.number(row, alive[s]), after.letters[s]) << alive[s];
    }
    const int64_t deaths = livingBefore - after.living();
    EXPECT_EQ(rounds.number(row, "deaths"), deaths);
    const auto found = log.rounds.find({static_cast<int>(g), static_cast<int>(r)});
    const LoggedRound met = found == log.rounds.end() ? LoggedRound{} : found->second;
    EXPECT_EQ(rounds.number(row, "meetings_fight"), met.fights);
    EXPECT_EQ(rounds.number(row, "meetings_sharing"), met.sharings);
    EXPECT_EQ(rounds.number(row, "meetings_nothing"), met.nothings);
    EXPECT_EQ(rounds.number(row, "food_taken"), met.taken);
    const int64_t eaten = (foodBefore - after.food) * answer[FOOD_VALUE];
    EXPECT_EQ(rounds.number(row, "food_eaten"), eaten);
    EXPECT_EQ(rounds.number(row, "food_on_grid"), after.food * answer[FOOD_VALUE]);
    // Food held moves by what was eaten, what the meetings moved and what the
    // living consumed; those who died took their food, each less than 0, with them.
    const int64_t held = rounds.number(row, "food_held");
    const int64_t kept = heldBefore + eaten + met.foodMoved - answer[CONSUMPTION] * livingBefore;
    if (deaths == 0) {
      EXPECT_EQ(held, kept);
    } else {
      EXPECT_GE(held, kept + deaths);
    }
    EXPECT_GE(held, 0);
    heldBefore = held;
  }

  // The runs table: how the run ended, and its leads, from the maps that
  // closed each generation.
  checkRunColumns(runs, 0);
  const MapCount last = closingMap(generations);
  EXPECT_EQ(runs.number(0, "generations_run"), generations);
  EXPECT_EQ(runs.at(0, "extinct"), last.living() == 0 ? "1" : "0");
  EXPECT_EQ(last.living() == 0, c.extinct);
  EXPECT_EQ(runs.at(0, "extinct_generation"),
            last.living() == 0 ? std::to_string(generations) : "");
  std::string fixation;
  std::string fixed;
  std::string lastChange;
  int leader = -1;
  for (int64_t g = 1; g <= generations; ++g) {
    const std::array<int64_t, 3> living = closingMap(g).classes();
    const int64_t all = living[0] + living[1] + living[2];
    int top = -1;
    int tops = 0;
    for (int s = 0; s < 3; ++s) {
      if (all > 0 && fixation.empty() && living[static_cast<size_t>(s)] == all) {
        fixation = std::to_string(g);
        fixed = classNames[static_cast<size_t>(s)];
      }
      const int64_t most = std::max({living[0], living[1], living[2]});
      if (most > 0 && living[static_cast<size_t>(s)] == most) {
        top = s;
        ++tops;
      }
    }
    if (tops == 1) {
      if (leader >= 0 && leader != top) lastChange = std::to_string(g);
      leader = top;
    }
  }
  EXPECT_EQ(runs.at(0, "fixation_generation"), fixation);
  EXPECT_EQ(runs.at(0, "fixed_strategy"), fixed);
  EXPECT_EQ(!fixation.empty(), c.fixes);
  EXPECT_EQ(runs.at(0, "last_majority_change"), lastChange);
  EXPECT_EQ(!lastChange.empty(), c.leadChanges);
  for (size_t s = 0; s < classNames.size(); ++s) {
    const std::string share = runs.at(0, "share_" + classNames[s]);
    if (last.living() == 0) {
      EXPECT_EQ(share, "");
    } else {
      EXPECT_EQ(std::stod(share),
                static_cast<double>(last.classes()[s]) / static_cast<double>(last.living()));
    }
  }
  // Every column of every table was checked.
  for (const Table* table : {&census, &rounds, &runs}) {
    for (const std::string& name : table->names) {
      EXPECT_TRUE(table->checked.contains(name)) << "column " << name << " was not checked";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, LabAccount, ::testing::ValuesIn(accountCases()),
                         [](const ::testing::TestParamInfo<AccountCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace hunters
