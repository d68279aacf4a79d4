// The rounds table and the runs table of the recorded runs, checked against
// what those runs left apart from them: every meeting the log narrates, the
// maps the console drew, and the report's censuses.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lab/tables/rounds_table.h"
#include "lab/tables/runs_table.h"
#include "support/golden_runs.h"
#include "support/lab_process.h"
#include "support/report_reader.h"
#include "support/test_files.h"

namespace hunters {

namespace {

constexpr int RUN_COLUMNS = 18;  // run, repetition, seed and the fifteen parameters

// getline yields no field after a final comma, so "a,b," would give only "a" and "b". The added
// empty field keeps trailing empty columns, such as the runs table's blank shares.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// The header line is discarded here; the tests compare it with the expected header on its own.
std::vector<std::vector<std::string>> rowsOf(const std::string& table) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(table);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) rows.push_back(fieldsOf(line));
  return rows;
}

// What the log tells of one round's meetings.
struct LoggedRound {
  // The first three fields count meetings by kind; `taken` sums the food named on steal lines.
  int64_t fights = 0;
  int64_t sharings = 0;
  int64_t nothings = 0;
  int64_t taken = 0;
};

// The log's meetings by generation and round: a meeting's first line says how
// the two met, a fight's second who won and what was taken.
std::map<std::pair<int, int>, LoggedRound> meetingsIn(const std::string& log) {
  std::map<std::pair<int, int>, LoggedRound> rounds;
  std::istringstream in(log);
  int generation = 0;
  int round = 0;
  // A meeting spans several lines that start with "hunter ". The flag makes only its first line
  // count, until a " now has " line closes the meeting.
  bool meetingOpen = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("*****Generation ")) {
      // 16 is the length of "*****Generation ", and 8 below is the length of "**Round ".
      generation = std::stoi(line.substr(16));
    } else if (line.starts_with("**Round ")) {
      round = std::stoi(line.substr(8));
    } else if (line.find(" now has ") != std::string::npos) {
      meetingOpen = false;
    } else if (line.starts_with("hunter ") && line.find(" steals ") != std::string::npos) {
      const size_t steals = line.find("steals ");
      if (line.find("steals no food") == std::string::npos) {
        rounds[{generation, round}].taken += std::stoll(line.substr(steals + 7));
      }
    } else if (line.starts_with("hunter ") && !meetingOpen) {
      meetingOpen = true;
      LoggedRound& logged = rounds[{generation, round}];
      // A meeting is classified only by its first line: " attacks" counts as a fight, " shares
      // with hunter " as a sharing, and anything else as nothing.
      if (line.find(" attacks") != std::string::npos) {
        ++logged.fights;
      } else if (line.find(" shares with hunter ") != std::string::npos) {
        ++logged.sharings;
      } else {
        ++logged.nothings;
      }
    }
  }
  return rounds;
}

// The maps the console drew after the dialogue, each as its squares in one string.
std::vector<std::string> mapsIn(const std::string& console, int width, int height) {
  const std::string prompt = "Enter sleep delay (in milliseconds, min 0): ";
  // Only text after the last sleep-delay prompt is searched, so dialogue lines are not read as map
  // rows.
  std::istringstream in(console.substr(console.rfind(prompt) + prompt.size()));
  std::vector<std::string> maps;
  std::string map;
  for (std::string line; std::getline(in, line);) {
    // Only lines exactly `width` long are kept, and they are joined until a map is whole. A 20×10
    // world gives ten 20-character lines joined into one 200-character string.
    if (static_cast<int>(line.size()) != width) continue;
    map += line;
    if (static_cast<int>(map.size()) == width * height) {
      maps.push_back(map);
      map.clear();
    }
  }
  return maps;
}

int64_t count(const std::string& squares, char symbol) {
  return std::count(squares.begin(), squares.end(), symbol);
}

// Parameterised by the golden run's name. The constructor creates `work` under a fresh temporary
// root.
class LabRounds : public ::testing::TestWithParam<const char*> {
 protected:
  LabRounds() { std::filesystem::create_directory(work()); }
  std::filesystem::path work() const { return root_.path() / "work"; }
  TemporaryDirectory root_;
};

}  // namespace

TEST_P(LabRounds, EveryRoundAsTheLogAndTheMapsTellIt) {
  const GoldenRun golden = loadGoldenRun(GetParam());
  writeFile(work() / "answers.txt", golden.answers);
  const Finished finished =
      runLab({"run", "--answers", "answers.txt", "--seed", std::to_string(golden.seed),
              "--rounds-csv", "rounds.csv", "--runs-csv", "runs.csv"},
             work());
  ASSERT_EQ(finished.status, 0) << finished.errors;
  const std::string rounds = readFile(work() / "rounds.csv");
  ASSERT_EQ(rounds.substr(0, rounds.find('\n')), ROUNDS_HEADER);
  const std::vector<std::vector<std::string>> rows = rowsOf(rounds);
  ASSERT_FALSE(rows.empty());
  // World parameters come from the first row's run columns (3 width, 4 height, 7 food value, 17
  // rounds). They are taken to hold for every row of this single run.
  const int width = std::stoi(rows[0][3]);
  const int height = std::stoi(rows[0][4]);
  const int64_t foodValue = std::stoll(rows[0][7]);
  const int roundsEach = std::stoi(rows[0][17]);

  // A row for every round of every generation run, extinct ones included.
  const std::vector<GenerationReport> report = readReport(golden.report);
  // For example, 5 generations of 12 rounds give 60 rows.
  ASSERT_EQ(rows.size(), report.size() * static_cast<size_t>(roundsEach));

  const auto logged = meetingsIn(golden.log);
  const std::vector<std::string> maps = mapsIn(golden.console, width, height);
  // Row r is paired with maps[r + 1], so maps[0] is never compared with a row.
  ASSERT_GE(maps.size(), 2u);
  int64_t aliveBefore = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    // Each row has the 18 run columns plus 14 round columns, and value(k) reads round column k.
    ASSERT_EQ(row.size(), static_cast<size_t>(RUN_COLUMNS + 14));
    const auto value = [&](int column) { return std::stoll(row[RUN_COLUMNS + column]); };
    const int generation = static_cast<int>(value(0));
    const int round = static_cast<int>(value(1));
    SCOPED_TRACE("generation " + std::to_string(generation) + " round " + std::to_string(round));
    // For example, r = 13 with 12 rounds each gives generation 2, round 2.
    EXPECT_EQ(generation, static_cast<int>(r) / roundsEach + 1);
    EXPECT_EQ(round, static_cast<int>(r) % roundsEach + 1);
    const auto found = logged.find({generation, round});
    // A round with no logged meeting is expected to show zeros.
    const LoggedRound meetings = found == logged.end() ? LoggedRound{} : found->second;
    EXPECT_EQ(value(7), meetings.fights);
    EXPECT_EQ(value(8), meetings.sharings);
    EXPECT_EQ(value(9), meetings.nothings);
    EXPECT_EQ(value(10), meetings.taken);
    // The map drawn after this round, where the console drew one.
    const int64_t living = value(2) + value(3) + value(4) + value(5);
    // Where the console drew fewer maps than there are rows, later rows get only the log and death
    // checks.
    if (r + 1 < maps.size()) {
      const std::string& map = maps[r + 1];
      EXPECT_EQ(value(2), count(map, 'A'));
      EXPECT_EQ(value(3), count(map, 'S'));
      EXPECT_EQ(value(4), count(map, 'H'));
      EXPECT_EQ(value(5), count(map, 'N'));
      // Column 12 is the food on the map: 3 '+' squares at food value 5 must read 15.
      EXPECT_EQ(value(12), count(map, '+') * foodValue);
    }
    // At a generation's first round the count restarts from the report's opening total of the
    // three strategies. Otherwise it carries the previous round's living.
    if (round == 1)
      aliveBefore = report[static_cast<size_t>(generation - 1)].opening[0] +
                    report[static_cast<size_t>(generation - 1)].opening[1] +
                    report[static_cast<size_t>(generation - 1)].opening[2];
    // For example, 12 alive before and 10 living afterwards means 2 deaths.
    EXPECT_EQ(value(6), aliveBefore - living) << "deaths";
    aliveBefore = living;
    EXPECT_GE(value(13), 0);
    // After the last round, the living must equal the report's closing alive total.
    if (round == roundsEach) {
      const GenerationReport& census = report[static_cast<size_t>(generation - 1)];
      EXPECT_EQ(living,
                census.closing[0].alive + census.closing[1].alive + census.closing[2].alive);
    }
  }

  // The runs table: how the run ended, as the report tells it.
  const std::string runs = readFile(work() / "runs.csv");
  ASSERT_EQ(runs.substr(0, runs.find('\n')), RUNS_HEADER);
  const std::vector<std::vector<std::string>> ended = rowsOf(runs);
  // A single run gives exactly one row.
  ASSERT_EQ(ended.size(), 1u);
  const std::vector<std::string>& run = ended[0];
  ASSERT_EQ(run.size(), static_cast<size_t>(RUN_COLUMNS + 9));
  EXPECT_EQ(run[RUN_COLUMNS], std::to_string(report.size()));
  const GenerationReport& last = report.back();
  const int64_t survivors = last.closing[0].alive + last.closing[1].alive + last.closing[2].alive;
  // Column 1 is "1" only when the last generation left no survivors, and column 2 then holds that
  // generation's number.
  EXPECT_EQ(run[RUN_COLUMNS + 1], survivors == 0 ? "1" : "0");
  EXPECT_EQ(run[RUN_COLUMNS + 2], survivors == 0 ? std::to_string(report.size()) : "");
  // Fixation: the first generation whose living all follow one strategy.
  std::string fixation;
  std::string fixed;
  for (const GenerationReport& generation : report) {
    const int64_t living =
        generation.closing[0].alive + generation.closing[1].alive + generation.closing[2].alive;
    // The loop stops at the first match because `fixation` is set, and `living > 0` keeps an
    // extinct generation from matching. Closing counts 0, 7, 0 give living 7, which matches
    // strategy 1.
    for (size_t s = 0; s < 3 && fixation.empty() && living > 0; ++s) {
      if (generation.closing[s].alive != living) continue;
      // The pointer difference is the generation's index; adding 1 gives its 1-based number.
      fixation = std::to_string(&generation - report.data() + 1);
      fixed = report_reader::CLASS_NAMES[s];
    }
  }
  EXPECT_EQ(run[RUN_COLUMNS + 3], fixation);
  EXPECT_EQ(run[RUN_COLUMNS + 4], fixed);
  for (size_t s = 0; s < 3; ++s) {
    // The share columns hold each strategy's fraction of the survivors, so 3 of 12 gives 0.25.
    // They are left empty after an extinction, where the fraction would divide by zero.
    if (survivors == 0) {
      EXPECT_EQ(run[RUN_COLUMNS + 5 + s], "");
    } else {
      EXPECT_DOUBLE_EQ(std::stod(run[RUN_COLUMNS + 5 + s]),
                       static_cast<double>(last.closing[s].alive) / static_cast<double>(survivors));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RecordedRuns, LabRounds,
                         ::testing::Values("crowded-generations", "extinction", "messy-dialogue"));

}  // namespace hunters
