// hunters-lab's refusals: every kind of bad input gives one line on standard
// error, exit status 2, no run and no file left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/lab_process.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// Every parameter of a small world, as --set options.
std::vector<std::string> smallWorld() {
  // Every parameter gets a value here, so a case built on this world fails only for what it adds;
  // the values follow the order of the parameter names in the refusal messages.
  return words(
      "--set width=6 --set height=4 --set hunters=6 --set food_cells=4 --set food_value=3 "
      "--set start_food=5 --set consumption=1 --set attack_cost=1 --set attack_offset=0 "
      "--set share_offset=0 --set hoard_offset=0 --set vision=2 --set max_power=9 "
      "--set generations=2 --set rounds=3");
}

// `first` is taken by value, so the caller's vector is left as it was and the result is a fresh
// copy with `more` appended at its end.
std::vector<std::string> with(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// A small world's answers without `dropped` (counted from the end).
std::string answersWithout(int dropped) {
  // The same small world as bare answers, one a line, with the display delay 0 as the sixteenth.
  std::vector<std::string> answers{"6", "4", "6", "4", "3", "5", "1", "1",
                                   "0", "0", "0", "2", "9", "2", "3", "0"};
  // For example, `dropped` 5 keeps the first 11 answers, through hoard_offset, so vision is the
  // first one missing; `dropped` 1 removes only the delay.
  answers.resize(answers.size() - static_cast<size_t>(dropped));
  std::string text;
  for (const std::string& answer : answers) text += answer + "\n";
  return text;
}

}  // namespace

// Each case must fail the same way: status 2, nothing on standard output, exactly one line on
// standard error starting with "hunters-lab: ", and no change to the files in the working
// directory.
TEST(LabCommandLine, BadInputIsOneLineAndStatusTwoBeforeAnyRun) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    // Matched with find, so any part of the line will do, not the whole of it.
    std::string message;  // a piece of the one line expected
  };
  // These bases already set every parameter, so cases that add another --set of a listed name hit
  // the "set twice" or "both set and varied" refusals instead of a missing parameter.
  const std::vector<std::string> run = with({"run", "--seed", "1"}, smallWorld());
  const std::vector<std::string> sweep = with({"sweep", "--seed", "1"}, smallWorld());
  // The dependent-bound case relies on width 6 and height 4 in answers.txt: 6 × 4 squares make 24
  // the most hunters allowed, so 25 is refused.
  const std::vector<Case> cases{
      {"no subcommand", {}, "subcommand"},
      {"unknown option", with(run, {"--colour"}), "--colour"},
      {"unknown parameter", {"run", "--set", "huntrs=3"}, "did you mean 'hunters'?"},
      {"unknown parameter close to another", {"run", "--set", "food_cell=3"}, "'food_cells'"},
      {"the start of a name", {"run", "--set", "attack=3"}, "did you mean 'attack_cost'?"},
      {"a name near none",
       {"run", "--set", "speed=3"},
       "unknown parameter 'speed'; the parameters are width height hunters"},
      {"the display delay",
       {"run", "--set", "delay=0"},
       "the lab draws no maps: delay does not apply"},
      {"malformed value", with(run, {"--set", "vision=two"}), "vision=two"},
      {"value beyond 32 bits", with(run, {"--set", "rounds=2147483648"}), "rounds=2147483648"},
      {"not name=value", with(run, {"--set", "vision"}), "'vision' is not name=value"},
      {"out of range",
       {"run", "--answers", "answers.txt", "--set", "vision=0"},
       "vision=0 is out of range (1 or more)"},
      {"dependent bound",
       {"run", "--answers", "answers.txt", "--set", "hunters=25"},
       "hunters=25 is out of range (1 to 24, with width=6 height=4)"},
      {"set twice", with(run, {"--set", "vision=3"}), "vision is set twice"},
      {"parameters missing", {"run", "--set", "width=5"}, "missing: height, hunters"},
      {"answers file unreadable", {"run", "--answers", "nowhere.txt"}, "nowhere.txt"},
      {"answers file short", {"run", "--answers", "short.txt"}, "vision is missing"},
      {"answers file without the delay", {"run", "--answers", "no-delay.txt"}, "display delay"},
      {"answers file short, said where",
       {"run", "--answers", "short.txt"},
       "it ends at line 11 where vision is missing (1 or more)"},
      {"answers file with a named line",
       {"run", "--answers", "named.txt"},
       "answers file named.txt line 1, 'width=30': an answers file holds bare numbers, as hunters "
       "reads them; use --config for named parameters"},
      {"bad seed", with({"run", "--seed", "-1"}, smallWorld()), "--seed -1"},
      {"files directory missing", with(run, {"--files", "nowhere"}), "--files nowhere"},
      {"csv unwritable", with(run, {"--csv", "nowhere/table.csv"}), "nowhere/table.csv"},
      {"sweep without a table", sweep, "--csv FILE"},
      {"sweep table in a missing directory", with(sweep, {"--csv", "nowhere/t.csv"}),
       "nowhere/t.csv"},
      {"varied and set", with(sweep, {"--csv", "t.csv", "--vary", "vision=1,2"}),
       "vision is both set with --set and varied with --vary"},
      {"varied twice",
       {"sweep", "--answers", "answers.txt", "--csv", "t.csv", "--vary", "vision=1,2", "--vary",
        "vision=3"},
       "vision is varied twice"},
      {"backwards range",
       {"sweep", "--answers", "answers.txt", "--csv", "t.csv", "--vary", "vision=5:1:1"},
       "backwards"},
      {"empty list",
       {"sweep", "--answers", "answers.txt", "--csv", "t.csv", "--vary", "vision="},
       "vision="},
      {"combination breaks a bound",
       {"sweep", "--answers", "answers.txt", "--csv", "t.csv", "--vary", "width=6,3", "--vary",
        "hunters=4,10"},
       "the combination width=3 hunters=10 breaks a bound"},
      {"chart of another kind",
       {"sweep", "--answers", "answers.txt", "--csv", "t.csv", "--plot", "chart.jpg"},
       ".svg"},
      {"no repetitions",
       {"sweep", "--answers", "answers.txt", "--csv", "t.csv", "--repeat", "0"},
       "--repeat"},
      {"resume over another table",
       {"sweep", "--answers", "answers.txt", "--csv", "other.csv", "--resume", "--seed", "3"},
       "other.csv is not a census table"},
      {"resume without the sweep's seed",
       {"sweep", "--answers", "answers.txt", "--csv", "t.csv", "--resume"},
       "--seed"},
      {"merge of a part with another header",
       {"merge", "other.csv", "-o", "merged.csv"},
       "part other.csv has another header"},
      {"merge told a sweep's variations without its seed",
       {"merge", "other.csv", "--vary", "vision=1,2", "-o", "merged.csv"},
       "--vary, --repeat, --set and --answers go with --seed"},
      {"merge told another count of runs than its sweep's",
       {"merge", "other.csv", "--seed", "5", "--answers", "answers.txt", "--repeat", "3", "--runs",
        "4", "-o", "merged.csv"},
       "--runs 4: the sweep has 3 runs"},
      {"merge of a directory without parts",
       {"merge", ".", "--kind", "rounds", "-o", "merged.csv"},
       "the parts directory . holds no rounds table parts (run-N.rounds.csv)"},
      {"merge of parts of another kind",
       {"merge", ".", "--kind", "agents", "-o", "merged.csv"},
       "--kind"},
      {"plot of a missing table", {"plot", "nowhere.csv", "-o", "chart.svg"}, "nowhere.csv"},
  };
  // Each case gets a fresh temporary directory, so files written or left by one case cannot change
  // the outcome of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory root;
    const std::filesystem::path work = root.path() / "work";
    std::filesystem::create_directory(work);
    writeFile(work / "answers.txt", answersWithout(0));
    writeFile(work / "short.txt", answersWithout(5));
    writeFile(work / "no-delay.txt", answersWithout(1));
    // The named line goes in front of a full answers file, so its first line is the only fault in
    // it.
    writeFile(work / "named.txt", "width=30\n" + readFile(work / "answers.txt"));
    // A table whose header is only "run,seed", used where a census table or a matching part header
    // is required.
    writeFile(work / "other.csv", "run,seed\n1,2\n");
    // Taken after the fixtures are written and before the run, so any file the refusal creates,
    // deletes or renames shows up as a difference at the end.
    const std::vector<std::string> before = filesIn(work);

    const Finished finished = runLab(c.arguments, work);
    EXPECT_EQ(finished.status, 2);
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(splitLines(finished.errors).size(), 1u) << finished.errors;
    // rfind from position 0 finds only a match at the very start, so this checks that the line
    // begins with the prefix.
    EXPECT_EQ(finished.errors.rfind("hunters-lab: ", 0), 0u) << finished.errors;
    EXPECT_NE(finished.errors.find(c.message), std::string::npos) << finished.errors;
    EXPECT_EQ(filesIn(work), before);
  }
}

// The seed "x" is refused after --csv has named an existing table; the table must keep its old
// text and no new file may appear beside it.
TEST(LabCommandLine, ARefusedRunLeavesAnEarlierTableAsItWas) {
  TemporaryDirectory root;
  const std::filesystem::path work = root.path() / "work";
  std::filesystem::create_directory(work);
  writeFile(work / "answers.txt", answersWithout(0));
  writeFile(work / "table.csv", "an earlier table\n");
  const Finished finished =
      runLab({"run", "--answers", "answers.txt", "--seed", "x", "--csv", "table.csv"}, work);
  EXPECT_EQ(finished.status, 2);
  EXPECT_EQ(readFile(work / "table.csv"), "an earlier table\n");
  // The list names answers.txt before table.csv, so it must match the order in which filesIn
  // returns the names.
  EXPECT_EQ(filesIn(work), (std::vector<std::string>{"answers.txt", "table.csv"}));
}

// A fresh directory without an answers file is enough here, since each command is asked only for
// --help.
TEST(LabCommandLine, EveryCommandHasHelp) {
  TemporaryDirectory root;
  const std::filesystem::path work = root.path() / "work";
  std::filesystem::create_directory(work);
  for (const char* command : {"run", "sweep", "merge", "plot"}) {
    SCOPED_TRACE(command);
    const Finished finished = runLab({command, "--help"}, work);
    EXPECT_EQ(finished.status, 0);
    // Each command's help must name it after the "hunters-lab " prefix, which tells one command's
    // help apart from another's.
    EXPECT_NE(finished.out.find(std::string("hunters-lab ") + command), std::string::npos);
  }
}

}  // namespace hunters
