// An experiment along every path it travels: each output of run, sweep and a
// plan made from the command line, then again from the experiment file beside
// it (in another directory), from --save-config, and, for a sweep, from its
// plan's lines run by sh and merged; each compared byte for byte with the
// first. Then the guards on every output: two outputs that are one file, an
// output that is an input, a name no experiment or plan line can hold, and
// --resume of another experiment.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "os/files.h"
#include "support/file_tree.h"
#include "support/lab_process.h"
#include "support/test_files.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

// The settings of an experiment file: its text after the comments it begins with.
std::string settingsOf(const std::string& text) {
  size_t start = 0;
  while (start < text.size() && text[start] == '#') start = text.find('\n', start) + 1;
  return text.substr(start);
}

// `tree` with the experiment files' headings left out: they name the command
// line that wrote them, which each path has its own of.
Tree withSettingsOnly(Tree tree) {
  for (auto& [name, contents] : tree) {
    if (name.ends_with(".toml")) contents = settingsOf(contents);
  }
  return tree;
}

// A name that needs TOML's quoting and a shell's: a blank, both quotes, a
// backslash, a '#' and a letter beyond ASCII.
const std::string AWKWARD = "we#ird 'q\" \\ \xc3\xa9";

class LabExperimentPaths : public ::testing::Test {
 protected:
  fs::path directory(const std::string& name) {
    const fs::path path = root_.path() / name;
    fs::create_directories(path / "d");
    writeFile(path / "answers.txt", readFile(fs::path(HUNTERS_EXAMPLES_DIR) / "small-world.txt"));
    return path;
  }
  static Finished succeeds(const std::vector<std::string>& arguments, const fs::path& where) {
    const Finished finished = runLab(arguments, where);
    EXPECT_EQ(finished.status, 0) << finished.errors;
    return finished;
  }

  TemporaryDirectory root_;
};

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Each command with every output it has on.
struct Study {
  const char* name;
  std::vector<std::string> arguments;
  std::string beside;  // the experiment written beside what it made
};

std::vector<Study> studies() {
  return {
      {"run",
       joined(words("run --answers answers.txt --seed 5 --stop-at fixation --rounds-csv r.csv "
                    "--runs-csv u.csv --files d --html p.html --html-every 2"),
              {"--csv", AWKWARD + ".csv"}),
       AWKWARD + ".csv.toml"},
      {"sweep",
       joined(words("sweep --answers answers.txt --vary hunters=4,12 --vary vision=1,6 --repeat 2 "
                    "--seed 7 --jobs 2 --stop-at fixation --rounds-csv r.csv --runs-csv u.csv "
                    "--plot p.svg --plot-x hunters"),
              {"--csv", AWKWARD + ".csv"}),
       AWKWARD + ".csv.toml"},
  };
}

}  // namespace

// The file beside what was made, run in another directory, and the file
// --save-config wrote, run where it was saved, make every file again.
TEST_F(LabExperimentPaths, EveryOutputIsMadeAgainFromItsExperiment) {
  for (const Study& study : studies()) {
    SCOPED_TRACE(study.name);
    const fs::path first = directory(std::string(study.name) + "-first");
    succeeds(study.arguments, first);
    const Tree made = treeOf(first);
    ASSERT_TRUE(made.contains(study.beside));

    const fs::path again = root_.path() / (std::string(study.name) + "-again");
    fs::create_directories(again / "d");
    writeFile(again / study.beside, made.at(study.beside));
    succeeds({study.arguments.front(), "--config", study.beside}, again);
    Tree expected = made;
    expected.erase("answers.txt");
    EXPECT_EQ(treeOf(again), expected) << "the experiment beside the table";

    const fs::path saved = directory(std::string(study.name) + "-saved");
    succeeds(joined(study.arguments, {"--save-config", "s.toml"}), saved);
    EXPECT_EQ(treeOf(saved).size(), 3u) << "--save-config wrote more than its file";
    succeeds({study.arguments.front(), "--config", "s.toml"}, saved);
    Tree fromSaved = treeOf(saved);
    EXPECT_EQ(settingsOf(fromSaved.at("s.toml")), settingsOf(made.at(study.beside)));
    fromSaved.erase("s.toml");
    EXPECT_EQ(withSettingsOnly(fromSaved), withSettingsOnly(made)) << "--save-config";
  }
  // The page replays the maps with the answers' delay, which the experiment keeps.
  EXPECT_NE(readFile(root_.path() / "run-first" / (AWKWARD + ".csv.toml")).find("delay = 150\n"),
            std::string::npos);
}

// A plan's experiment writes the same plan and scripts again; its lines, run
// by a shell, give parts that merge into the tables of the same sweep made in
// one process.
TEST_F(LabExperimentPaths, APlanIsMadeAgainAndItsLinesMakeTheSweepsTables) {
  const fs::path work = directory("plan");
  const Study sweep = studies()[1];
  succeeds(sweep.arguments, work);
  const std::string plan = AWKWARD + ".txt";
  succeeds({"sweep", "--config", sweep.beside, "--plan", plan}, work);
  const Tree made = treeOf(work);
  for (const char* beside : {".toml", ".sbatch", ".merge"}) {
    ASSERT_TRUE(made.contains(plan + beside)) << beside;
  }
  for (const std::string& file : {plan, plan + ".sbatch", plan + ".merge"}) fs::remove(work / file);
  succeeds({"sweep", "--config", plan + ".toml"}, work);
  EXPECT_EQ(treeOf(work), made);

  ASSERT_EQ(runProgram("/bin/sh", {plan}, work).status, 0);
  const fs::path parts = work / (plan + ".parts");
  for (const auto& [suffix, table] :
       {std::pair{".csv", sweep.beside.substr(0, sweep.beside.size() - 5)},
        std::pair{".rounds.csv", std::string("r.csv")},
        std::pair{".runs.csv", std::string("u.csv")}}) {
    SCOPED_TRACE(table);
    std::vector<std::string> merge{"merge"};
    for (const std::string& file : filesIn(parts)) {
      const bool census = suffix == std::string(".csv") && !file.ends_with(".rounds.csv") &&
                          !file.ends_with(".runs.csv") && file.ends_with(".csv");
      if (census || (suffix != std::string(".csv") && file.ends_with(suffix))) {
        merge.push_back((parts / file).string());
      }
    }
    ASSERT_EQ(merge.size(), 9u);
    succeeds(joined(merge, words("--runs 8 --stop-at fixation -o merged.csv")), work);
    EXPECT_EQ(readFile(work / "merged.csv"), readFile(work / table));
  }
}

// A plan into a stream (to pipe it into parallel) gets nothing beside it, even
// when the shell led that stream into a regular file: its runs' tables go
// where --parts says, which it needs.
TEST_F(LabExperimentPaths, APlanIntoAStreamGetsNothingBesideIt) {
  const fs::path work = directory("stream");
  const std::vector<std::string> sweep =
      words("sweep --answers answers.txt --seed 1 --vary vision=1,2 --repeat 2");
  // What a plan's scripts and experiment would have been, were they written.
  const auto besideTimes = [] {
    std::vector<std::string> times;
    for (const char* beside : {"/dev/stdout.toml", "/dev/stdout.sbatch", "/dev/null.toml"}) {
      std::error_code error;
      const auto time = fs::last_write_time(beside, error);
      times.push_back(error ? "none" : std::to_string(time.time_since_epoch().count()));
    }
    return times;
  };
  const std::vector<std::string> before = besideTimes();
  const Finished refused = runLab(joined(sweep, words("--plan /dev/null")), work);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.errors.find("--plan /dev/null: a plan written into a device or a pipe gets "
                                "nothing beside it; name the directory of its runs' tables with "
                                "--parts DIR"),
            std::string::npos)
      << refused.errors;
  const Tree empty = treeOf(work);
  const Finished planned = succeeds(joined(sweep, words("--plan /dev/stdout --parts parts")), work);
  EXPECT_EQ(std::count(planned.out.begin(), planned.out.end(), '\n'), 4) << planned.out;
  Tree expected = empty;
  expected["parts"] = "<directory>";
  EXPECT_EQ(treeOf(work), expected);
  EXPECT_EQ(besideTimes(), before);
}

// Each output of each command refused when it is another output or an input:
// exit 2, one line that names both, and nothing changed.
TEST_F(LabExperimentPaths, OutputsThatAreOneFileOrAnInputAreRefusedBeforeAnything) {
  const fs::path work = directory("collisions");
  writeFile(work / "t.csv", "an existing table\n");
  writeFile(work / "part.csv", "a part\n");
  fs::create_directory(work / "sub");
  fs::create_symlink("t.csv", work / "link.csv");
  fs::create_hard_link(work / "t.csv", work / "hard.csv");
  writeFile(work / "itself.toml", "csv = 'itself.toml'\n");
  writeFile(work / "study.toml", "seed = 1\n");
  const std::string run = "run --answers answers.txt --seed 1 ";
  const std::string sweep = "sweep --answers answers.txt --seed 1 --vary vision=1,2 ";
  struct Case {
    const char* name;
    std::string command;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"run: rounds table on the experiment beside", run + "--csv t.csv --rounds-csv t.csv.toml",
       "--rounds-csv t.csv.toml and the experiment beside --csv t.csv.toml name the same file"},
      {"run: runs table on the census table through ..",
       run + "--csv t.csv --runs-csv sub/../t.csv",
       "--csv t.csv and --runs-csv sub/../t.csv name the same file"},
      {"run: page on the census table through a link", run + "--csv t.csv --html link.csv",
       "--csv t.csv and --html link.csv name the same file"},
      {"run: rounds table on a hard link of the census table",
       run + "--csv t.csv --rounds-csv hard.csv",
       "--csv t.csv and --rounds-csv hard.csv name the same file"},
      {"run: census table on the run's report", run + "--files d --csv d/gen_output.dat",
       "--csv d/gen_output.dat and --files d/gen_output.dat name the same file"},
      {"run: page on the run's log", run + "--files d --html d/../d/log_output.dat",
       "--html d/../d/log_output.dat and --files d/log_output.dat name the same file"},
      {"run: runs table on the answers", run + "--runs-csv answers.txt",
       "--runs-csv answers.txt would overwrite --answers answers.txt"},
      {"run: a config whose table is the config", "run --answers answers.txt --config itself.toml",
       "--csv itself.toml would overwrite --config itself.toml"},
      {"run: saved experiment on the answers", run + "--save-config answers.txt",
       "--save-config answers.txt would overwrite --answers answers.txt"},
      {"run: saved experiment on the table", run + "--csv t.csv --save-config t.csv",
       "--csv t.csv and --save-config t.csv name the same file"},
      {"sweep: runs table on the experiment beside", sweep + "--csv t.csv --runs-csv t.csv.toml",
       "--runs-csv t.csv.toml and the experiment beside --csv t.csv.toml name the same file"},
      {"sweep: chart on the census table", sweep + "--csv t.svg --plot t.svg",
       "--csv t.svg and --plot t.svg name the same file"},
      {"sweep: rounds table on the config",
       sweep + "--config study.toml --csv t.csv --rounds-csv study.toml",
       "--rounds-csv study.toml would overwrite --config study.toml"},
      {"plan: parts on the plan", sweep + "--plan p.txt --parts p.txt",
       "--plan p.txt and --parts p.txt name the same file"},
      {"plan: parts on its merge script", sweep + "--plan p.txt --parts p.txt.merge",
       "--parts p.txt.merge and the merge script beside --plan p.txt.merge name the same file"},
      {"plan: parts on the experiment beside", sweep + "--plan p.txt --parts p.txt.toml",
       "--parts p.txt.toml and the experiment beside --plan p.txt.toml name the same file"},
      {"plan: the plan on the answers", sweep + "--plan answers.txt",
       "--plan answers.txt would overwrite --answers answers.txt"},
      {"merge: the merged table on a part", "merge part.csv -o part.csv",
       "-o part.csv would overwrite the part part.csv"},
      {"merge: the merged table on the sweep's answers",
       "merge part.csv --seed 1 --answers answers.txt -o answers.txt",
       "-o answers.txt would overwrite --answers answers.txt"},
      {"plot: the chart on its table", "plot t.svg -o t.svg",
       "-o t.svg would overwrite the table t.svg"},
      {"sweep: agents table on the census table", sweep + "--csv t.csv --agents-csv sub/../t.csv",
       "--csv t.csv and --agents-csv sub/../t.csv name the same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Tree before = treeOf(work);
    const Finished finished = runLab(words(c.command), work);
    EXPECT_EQ(finished.status, 2);
    EXPECT_NE(finished.errors.find(c.expected), std::string::npos) << finished.errors;
    EXPECT_EQ(std::count(finished.errors.begin(), finished.errors.end(), '\n'), 1);
    EXPECT_EQ(treeOf(work), before) << "a refused command changed something";
  }
}

// An output that another command is writing is refused before anything runs,
// whichever output of whichever command it is.
TEST_F(LabExperimentPaths, AnOutputAnotherCommandHoldsIsRefusedForEveryOutput) {
  const fs::path work = directory("locks");
  writeFile(work / "part.csv", "a part\n");
  const std::string run = "run --answers answers.txt --seed 1 ";
  const std::string sweep = "sweep --answers answers.txt --seed 1 --vary vision=1,2 ";
  const std::vector<std::pair<std::string, std::string>> cases{
      {run + "--csv held.csv", "held.csv"},
      {run + "--rounds-csv held.csv", "held.csv"},
      {run + "--runs-csv held.csv", "held.csv"},
      {run + "--html held.html", "held.html"},
      {sweep + "--csv held.csv", "held.csv"},
      {sweep + "--csv t.csv --rounds-csv held.csv", "held.csv"},
      {sweep + "--csv t.csv --runs-csv held.csv", "held.csv"},
      {sweep + "--csv t.csv --agents-csv held.csv", "held.csv"},
      {run + "--agents-csv held.csv", "held.csv"},
      {sweep + "--csv t.csv --plot held.svg", "held.svg"},
      {sweep + "--plan held.txt", "held.txt"},
      {"merge part.csv -o held.csv", "held.csv"},
  };
  for (const auto& [command, held] : cases) {
    SCOPED_TRACE(command);
    const TargetLock lock(work / held);
    ASSERT_EQ(lock.state(), TargetLock::State::Held);
    const Tree before = treeOf(work);
    const Finished finished = runLab(words(command), work);
    EXPECT_EQ(finished.status, 2);
    EXPECT_EQ(finished.errors, "hunters-lab: another hunters-lab is writing " + held +
                                   "; not writing it at the same time\n");
    EXPECT_EQ(treeOf(work), before) << "a refused command changed something";
  }
}

// A name that no experiment file or plan line can hold is refused for every
// output before the first run, and nothing is written.
TEST_F(LabExperimentPaths, ANameWithAControlCharacterIsRefusedForEveryOutput) {
  const fs::path work = directory("names");
  const std::string bad = "a\nb";
  const std::vector<std::string> run = words("run --answers answers.txt --seed 1");
  const std::vector<std::string> sweep =
      words("sweep --answers answers.txt --seed 1 --vary vision=1,2 --csv t.csv");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {joined(run, {"--csv", bad + ".csv"}), "--csv"},
      {joined(run, {"--rounds-csv", bad}), "--rounds-csv"},
      {joined(run, {"--runs-csv", bad}), "--runs-csv"},
      {joined(run, {"--html", bad}), "--html"},
      {joined(run, {"--save-config", bad}), "--save-config"},
      {joined(sweep, {"--rounds-csv", bad}), "--rounds-csv"},
      {joined(sweep, {"--runs-csv", bad}), "--runs-csv"},
      {joined(sweep, {"--plot", bad + ".svg"}), "--plot"},
      {joined(sweep, {"--plan", bad}), "--plan"},
      {joined(sweep, {"--plan", "p.txt", "--parts", bad}), "--parts"},
  };
  for (const auto& [arguments, option] : cases) {
    SCOPED_TRACE(option);
    const Tree before = treeOf(work);
    const Finished finished = runLab(arguments, work);
    EXPECT_EQ(finished.status, 2);
    EXPECT_EQ(finished.errors.rfind("hunters-lab: " + option, 0), 0u) << finished.errors;
    EXPECT_NE(finished.errors.find("cannot hold a control character"), std::string::npos)
        << finished.errors;
    EXPECT_EQ(std::count(finished.errors.begin(), finished.errors.end(), '\n'), 1);
    EXPECT_EQ(treeOf(work), before);
  }
}

// --resume finishes the experiment beside the tables and nothing else: what
// shapes a table differs, and it is refused, naming what, the tables untouched.
TEST_F(LabExperimentPaths, ResumeRefusesAnotherExperimentThanTheTables) {
  const fs::path work = directory("resume");
  const std::vector<std::string> sweep = words(
      "sweep --answers answers.txt --vary vision=1,6 --repeat 2 --seed 7 --jobs 2 "
      "--stop-at fixation --csv t.csv --rounds-csv r.csv --runs-csv u.csv");
  succeeds(sweep, work);
  const Tree made = treeOf(work);
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {words("sweep --answers answers.txt --vary vision=1,6 --repeat 2 --seed 7 --csv t.csv "
             "--rounds-csv r.csv --runs-csv u.csv"),
       "--stop-at"},
      {joined(sweep, words("--set hunters=4")), "hunters"},
      {words("sweep --answers answers.txt --vary vision=1,5 --repeat 2 --seed 7 --stop-at "
             "fixation --csv t.csv --rounds-csv r.csv --runs-csv u.csv"),
       "--vary"},
      {words("sweep --answers answers.txt --vary vision=1,6 --repeat 2 --seed 8 --stop-at "
             "fixation --csv t.csv --rounds-csv r.csv --runs-csv u.csv"),
       "--seed"},
      {words("sweep --answers answers.txt --vary vision=1,6 --repeat 2 --seed 7 --stop-at "
             "fixation --csv t.csv --rounds-csv r.csv"),
       "--runs-csv"},
  };
  for (const auto& [arguments, what] : cases) {
    SCOPED_TRACE(what);
    const Finished finished = runLab(joined(arguments, {"--resume"}), work);
    EXPECT_EQ(finished.status, 2);
    EXPECT_NE(finished.errors.find("--resume: " + what + " is not what the tables were made with"),
              std::string::npos)
        << finished.errors;
    EXPECT_EQ(treeOf(work), made);
  }
  // How the chart is drawn shapes no table: resuming with it is the same sweep.
  succeeds(joined(sweep, words("--resume --plot p.svg")), work);
  const Tree resumed = treeOf(work);
  for (const char* table : {"t.csv", "r.csv", "u.csv"})
    EXPECT_EQ(resumed.at(table), made.at(table));
  EXPECT_TRUE(resumed.contains("p.svg"));
}

}  // namespace hunters
