// The executable's command line: a seed that replays a run exactly, the help
// and version texts, and refusals that touch nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/golden_runs.h"
#include "support/test_files.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

// exitCode stays -1 when the program times out or ends without a normal exit.
struct Outcome {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// Runs the executable in `work` (a directory inside `root`) with `arguments`
// and `input`, and waits for it.
Outcome runHunters(const fs::path& root, const fs::path& work,
                   const std::vector<std::string>& arguments, const std::string& input) {
  // Standard input and output files live in root, beside work, so work holds only what the program
  // itself writes.
  writeFile(root / "stdin.txt", input);
  ChildProcess child(HUNTERS_EXECUTABLE, work, root / "stdin.txt", root / "stdout.txt",
                     root / "stderr.txt", arguments);
  // An empty result means the program had not ended within sixty seconds.
  const std::optional<int> status = child.waitFor(std::chrono::seconds(60));
  Outcome outcome;
  if (!status) {
    ADD_FAILURE() << "the program did not end within a minute";
    return outcome;
  }
  // A program ended by a signal has no exit status and reports -1.
  outcome.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  outcome.output = readFile(root / "stdout.txt");
  outcome.errors = readFile(root / "stderr.txt");
  return outcome;
}

// Each test gets a fresh temporary directory, with an empty work directory made in SetUp as the
// program's working directory.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(work()); }
  fs::path work() const { return root_.path() / "work"; }
  Outcome run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return runHunters(root_.path(), work(), arguments, input);
  }

  TemporaryDirectory root_;
};

}  // namespace

// A messy answer file and a seed replay a recorded run byte for byte.
TEST_F(CommandLine, SeedReplaysTheRecordedRunExactly) {
  // A recorded run: its seed, the answers fed to the dialogue, and the console, report and log it
  // wrote.
  const GoldenRun golden = loadGoldenRun("messy-dialogue");
  const Outcome outcome = run({"--seed", std::to_string(golden.seed)}, golden.answers);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.errors, "");
  // Compared with == inside EXPECT_TRUE, so a mismatch prints the short message and not both long
  // texts.
  EXPECT_TRUE(outcome.output == golden.console) << "the console differs";
  EXPECT_TRUE(readFile(work() / "gen_output.dat") == golden.report) << "the report differs";
  EXPECT_TRUE(readFile(work() / "log_output.dat") == golden.log) << "the log differs";

  // The same seed written as --seed=N is the same run.
  const Outcome again = run({"--seed=" + std::to_string(golden.seed)}, golden.answers);
  EXPECT_TRUE(again.output == golden.console) << "the console differs";
}

TEST_F(CommandLine, HelpAndVersionPrintAndExitWithoutAsking) {
  // A full set of answers waits on standard input; the help must print without reading them.
  const Outcome help = run({"--help"}, "5 5 1 0 0 0 0 0 0 0 0 1 0 1 1 0\n");
  EXPECT_EQ(help.exitCode, 0);
  // rfind from position 0 returns 0 only when the output begins with the usage line.
  EXPECT_EQ(help.output.rfind("Usage: hunters [--seed N] [--save-answers FILE]\n", 0), 0u)
      << help.output;
  for (const char* mention :
       {"gen_output.dat", "log_output.dat", "--seed N", "--save-answers FILE", "Exit status"}) {
    EXPECT_NE(help.output.find(mention), std::string::npos) << mention;
  }
  EXPECT_EQ(help.output.find("Enter x dimension"), std::string::npos);

  const Outcome version = run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("hunters ", 0), 0u) << version.output;
  EXPECT_EQ(version.output.back(), '\n');
  // Neither the help nor the version created the report, the log or any other file.
  EXPECT_TRUE(fs::is_empty(work()));
}

TEST_F(CommandLine, AWrongCommandLineIsRefusedWithStatusTwoAndTouchesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;  // what the message must name
  };
  // 4294967296 is one past the largest 32-bit unsigned value; negative, empty and trailing-junk
  // seeds are refused too, and each option may appear only once.
  const Case cases[]{
      {{"--seed"}, "--seed needs a number"},
      {{"--seed", "abc"}, "not 'abc'"},
      {{"--seed", "-1"}, "not '-1'"},
      {{"--seed", "4294967296"}, "not '4294967296'"},
      {{"--seed", ""}, "not ''"},
      {{"--seed", "12x"}, "not '12x'"},
      {{
           "--seed=",
       },
       "not ''"},
      {{"--seed", "1", "--seed", "2"}, "--seed given more than once"},
      {{"--help", "--help"}, "--help given more than once"},
      {{"--verbose"}, "unknown argument '--verbose'"},
      {{"5"}, "unknown argument '5'"},
      {{"--seed", "7", "extra"}, "unknown argument 'extra'"},
      {{"--save-answers"}, "--save-answers needs a file name"},
      {{"--save-answers="}, "--save-answers needs a file name"},
      {{"--save-answers", "a.txt", "--save-answers=b.txt"}, "--save-answers given more than once"},
  };
  // Earlier files are written first so each refusal can be seen to leave them as they were.
  writeFile(work() / "gen_output.dat", "earlier report\n");
  writeFile(work() / "log_output.dat", "earlier log\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // Valid answers are supplied, so only the command line can stop the run.
    const Outcome outcome = run(c.arguments, "5 5 1 0 0 0 0 0 0 0 0 1 0 1 1 0\n");
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.output, "") << "a prompt was shown";
    EXPECT_NE(outcome.errors.find(c.named), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("--help"), std::string::npos) << outcome.errors;
    // The refusal is a single line.
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
    EXPECT_EQ(readFile(work() / "gen_output.dat"), "earlier report\n");
    EXPECT_EQ(readFile(work() / "log_output.dat"), "earlier log\n");
  }
  // The largest seed is accepted.
  EXPECT_EQ(run({"--seed", "4294967295"}, "1 1 1 0 0 0 0 0 0 0 0 1 0 1 1 0\n").exitCode, 0);
}

// The answers kept with --save-answers replay the run: the same files, and
// the redirected console exactly as without the option.
TEST_F(CommandLine, SavedAnswersReplayTheRun) {
  const GoldenRun golden = loadGoldenRun("messy-dialogue");
  const std::string seed = std::to_string(golden.seed);
  // Saving the answers must not change what the console shows.
  const Outcome saving = run({"--seed", seed, "--save-answers", "saved.txt"}, golden.answers);
  EXPECT_EQ(saving.exitCode, 0) << saving.errors;
  EXPECT_TRUE(saving.output == golden.console) << "the console differs";
  const std::string saved = readFile(work() / "saved.txt");
  // One saved line per answer of the sixteen-answer dialogue.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 16) << saved;

  // The files are removed so the replay must write them afresh.
  fs::remove(work() / "gen_output.dat");
  fs::remove(work() / "log_output.dat");
  const Outcome replayed = run({"--seed", seed}, saved);
  EXPECT_EQ(replayed.exitCode, 0);
  EXPECT_TRUE(readFile(work() / "gen_output.dat") == golden.report) << "the report differs";
  EXPECT_TRUE(readFile(work() / "log_output.dat") == golden.log) << "the log differs";

  // A place where no file can be written, or one of the run's own files under
  // any name, is refused before the first prompt, and nothing is touched.
  fs::create_directory(work() / "sub");
  // The link leads back to work's own log_output.dat, so the check must follow links and '..' to
  // find the file behind a name.
  fs::create_symlink("../log_output.dat", work() / "sub" / "log-link.dat");
  const std::string report = readFile(work() / "gen_output.dat");
  const std::string log = readFile(work() / "log_output.dat");
  // The problem names the run's file that a name resolves to, whatever path leads there.
  for (const auto& [file, problem] :
       {std::pair{"absent/saved.txt", "cannot write a file there"},
        std::pair{"gen_output.dat", "the run writes gen_output.dat itself"},
        std::pair{"./log_output.dat", "the run writes log_output.dat itself"},
        std::pair{"sub/../gen_output.dat", "the run writes gen_output.dat itself"},
        std::pair{"sub/log-link.dat", "the run writes log_output.dat itself"}}) {
    SCOPED_TRACE(file);
    // No seed is given: the refusal comes before any run.
    const Outcome refused = run({"--save-answers", file}, golden.answers);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors,
              std::string("hunters: --save-answers ") + file + ": " + problem + "\n");
    EXPECT_EQ(readFile(work() / "gen_output.dat"), report);
    EXPECT_EQ(readFile(work() / "log_output.dat"), log);
  }
}

// Standard output on a full disk: the run and its files go on as ever, then a
// warning and status 1 instead of a silent 0.
TEST_F(CommandLine, StandardOutputThatCannotBeWrittenEndsWithStatusOne) {
  // /dev/full fails every write with no space left on the device, while the report and log still
  // go to work.
  const GoldenRun golden = loadGoldenRun("crowded-generations");
  writeFile(root_.path() / "stdin.txt", golden.answers);
  ChildProcess child(HUNTERS_EXECUTABLE, work(), root_.path() / "stdin.txt", "/dev/full",
                     root_.path() / "stderr.txt", {"--seed", std::to_string(golden.seed)});
  const std::optional<int> status = child.waitFor(std::chrono::seconds(60));
  ASSERT_TRUE(status.has_value()) << "the program did not end within a minute";
  // Status 1 and the one warning line set failed console writes apart from a run whose output was
  // written.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
  EXPECT_EQ(readFile(root_.path() / "stderr.txt"),
            "hunters: warning: could not write to standard output\n");
  // The run itself is unchanged: its files match the recording byte for byte.
  EXPECT_TRUE(readFile(work() / "gen_output.dat") == golden.report) << "the report differs";
  EXPECT_TRUE(readFile(work() / "log_output.dat") == golden.log) << "the log differs";
}

}  // namespace hunters
