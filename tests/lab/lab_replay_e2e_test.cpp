// Runs of hunters-lab replay as hunters: the same files for the same seed, and
// census rows that hold the generation report's numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "lab/tables/census_file.h"
#include "support/golden_runs.h"
#include "support/lab_process.h"
#include "support/report_reader.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// One dialogue to replay: `answers` is written to the lab's answers file, `typed` is fed to
// hunters on standard input, both run with `seed`, and `name` labels the trace and the two work
// directories.
struct AnswerSet {
  std::string name;
  std::string answers;  // as the lab reads them
  std::string typed;    // as hunters gets them: the same, but for a delay of 0
  uint32_t seed;
};

// `answers` with the last one, the display delay, replaced by 0: the delay
// changes no file, and the examples' delays would only slow the test.
std::string withoutDelay(std::string answers) {
  // Trailing blanks and newlines are trimmed first, so the next step finds the separator before
  // the delay. For "1 2 5\n", trimming leaves "1 2 5", cutting after the last blank leaves "1 2 ",
  // and the result is "1 2 0\n".
  answers.erase(answers.find_last_not_of(" \n") + 1);
  answers.erase(answers.find_last_of(" \n") + 1);
  return answers + "0\n";
}

// The three golden runs keep their recorded answers for both programs. The three example files
// keep their delay for the lab, get a delay of 0 for hunters, and share seed 1234567. The two
// inline sets end in a delay of 0 already, and the second uses 4294967295, the largest uint32_t
// seed.
std::vector<AnswerSet> answerSets() {
  std::vector<AnswerSet> sets;
  for (const char* golden : {"crowded-generations", "extinction", "messy-dialogue"}) {
    const GoldenRun run = loadGoldenRun(golden);
    sets.push_back({golden, run.answers, run.answers, run.seed});
  }
  for (const char* example : {"small-world.txt", "crowded-world.txt", "long-run.txt"}) {
    const std::string answers = readFile(std::filesystem::path(HUNTERS_EXAMPLES_DIR) / example);
    sets.push_back({example, answers, withoutDelay(answers), 1234567u});
  }
  for (const auto& [name, answers, seed] :
       std::vector<std::tuple<std::string, std::string, uint32_t>>{
           {"one square", "1 1 1 0 0 0 0 0 0 0 0 1 0 3 2 0\n", 5u},
           {"negative offsets", "9 5 20 6 2 4 1 1 -3 4 -5 2 30 4 6 0\n", 4294967295u}}) {
    sets.push_back({name, answers, answers, seed});
  }
  return sets;
}

// The census rows of a table, parsed.
std::vector<CensusRow> rowsOf(const std::string& table) {
  std::vector<CensusRow> rows;
  const std::vector<std::string> lines = splitLines(table);
  // Starts at 1 to skip the header line.
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::optional<CensusRow> row = parseCensusRow(lines[i]);
    // A line that does not parse is a non-fatal failure and is dropped, so the row-count assertion
    // in expectRowsMatchReport then fails as well.
    if (!row) ADD_FAILURE() << "not a census row: " << lines[i];
    if (row) rows.push_back(*row);
  }
  return rows;
}

// Checks that every row holds what the report says of its generation.
void expectRowsMatchReport(const std::vector<CensusRow>& rows, const std::string& report) {
  const std::vector<GenerationReport> generations = readReport(report);
  // A fatal assertion returns from this void helper, so unequal counts skip every per-row check.
  ASSERT_EQ(rows.size(), generations.size());
  for (size_t g = 0; g < rows.size(); ++g) {
    const CensusRow& row = rows[g];
    const GenerationReport& expected = generations[g];
    EXPECT_EQ(row[COLUMN_GENERATION], expected.number);
    // Layout for strategy c of three: opening counts in 19–21, closing alive and dead interleaved
    // in 22–27 (c = 1 uses 24 and 25), and average power in 28–30.
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(row[19 + c], expected.opening[c]);
      EXPECT_EQ(row[22 + 2 * c], expected.closing[c].alive);
      EXPECT_EQ(row[23 + 2 * c], expected.closing[c].dead);
      EXPECT_EQ(row[28 + c], expected.closing[c].averagePower);
    }
    EXPECT_EQ(row[31], expected.overallAveragePower);
    char rate[32];
    // The rate is compared as text, formatted with %g, against the report's survival rate.
    std::snprintf(rate, sizeof rate, "%g", row.survivalRate);
    EXPECT_EQ(rate, expected.survivalRate);
  }
}

// Each test gets its own temporary root, and directory() creates named subdirectories under it.
class LabReplay : public ::testing::Test {
 protected:
  std::filesystem::path directory(const std::string& name) {
    const std::filesystem::path path = root_.path() / name;
    std::filesystem::create_directories(path);
    return path;
  }
  TemporaryDirectory root_;
};

}  // namespace

TEST_F(LabReplay, FilesAndTableMatchHuntersForTheSameAnswersAndSeed) {
  for (const AnswerSet& set : answerSets()) {
    SCOPED_TRACE(set.name);
    const std::filesystem::path hunters = directory(set.name + "-hunters");
    const std::filesystem::path lab = directory(set.name + "-lab");
    writeFile(lab / "answers.txt", set.answers);
    const std::string seed = std::to_string(set.seed);
    // Hunters reads `typed` from standard input, while the lab reads `answers` from a file with
    // its original delay. The equal files then show the delay changes nothing.
    ASSERT_EQ(runProgram(HUNTERS_EXECUTABLE, {"--seed", seed}, hunters, set.typed).status, 0);
    const Finished finished = runLab(
        {"run", "--answers", "answers.txt", "--seed", seed, "--files", ".", "--csv", "table.csv"},
        lab);
    ASSERT_EQ(finished.status, 0) << finished.errors;
    EXPECT_EQ(finished.errors, "");
    EXPECT_EQ(readFile(lab / "gen_output.dat"), readFile(hunters / "gen_output.dat"));
    EXPECT_EQ(readFile(lab / "log_output.dat"), readFile(hunters / "log_output.dat"));
    // Rows are checked against the report hunters wrote, not the lab's, which ties the table to
    // the reference program.
    expectRowsMatchReport(rowsOf(readFile(lab / "table.csv")),
                          readFile(hunters / "gen_output.dat"));
  }
}

TEST_F(LabReplay, EverySweepRowReplaysWithHuntersAndItsSeed) {
  const std::filesystem::path work = directory("sweep");
  const Finished sweep = runLab({"sweep", "--answers", HUNTERS_EXAMPLES_DIR "/small-world.txt",
                                 "--vary", "hunters=4,12", "--vary", "attack_cost=0,3", "--repeat",
                                 "2", "--seed", "77", "--csv", "table.csv", "--jobs", "2"},
                                work);
  ASSERT_EQ(sweep.status, 0) << sweep.errors;
  const std::vector<CensusRow> rows = rowsOf(readFile(work / "table.csv"));
  // Eight runs: hunters 4 or 12, attack_cost 0 or 3, each repeated twice, numbered 0 to 7.
  for (uint32_t run = 0; run < 8; ++run) {
    SCOPED_TRACE(run);
    std::vector<CensusRow> runRows;
    for (const CensusRow& row : rows) {
      // Gathers one run's rows from anywhere in the table.
      if (row[COLUMN_RUN] == run) runRows.push_back(row);
    }
    ASSERT_FALSE(runRows.empty());
    // The answers of that run, the display delay last, typed to hunters.
    std::string answers;
    // Rebuilds the dialogue from the first row's fifteen parameter columns, then appends a delay
    // of 0, giving sixteen numbers.
    for (int column = COLUMN_FIRST_PARAMETER; column < COLUMN_FIRST_PARAMETER + 15; ++column) {
      answers += std::to_string(runRows[0][column]) + " ";
    }
    answers += "0\n";
    const std::filesystem::path replay =
        directory(std::string("replay-").append(std::to_string(run)));
    // Uses the run's own seed as recorded in its row.
    const std::string seed = std::to_string(runRows[0][COLUMN_SEED]);
    ASSERT_EQ(runProgram(HUNTERS_EXECUTABLE, {"--seed", seed}, replay, answers).status, 0);
    expectRowsMatchReport(runRows, readFile(replay / "gen_output.dat"));
  }
}

}  // namespace hunters
