// hunters-page end to end: the real tool, its exit statuses and messages, and
// what it leaves in its directory.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "support/golden_runs.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

// exitCode stays -1 when the child did not end in time or did not exit normally.
struct Outcome {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// Each test gets a fresh root holding "work", which is the tool's directory and is seeded with the
// answers of the "extinction" golden run. The stdin, stdout and stderr files sit beside work, so
// filesInWork sees only what the tool leaves there.
class PageTool : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(work());
    writeFile(work() / "answers.txt", loadGoldenRun("extinction").answers);
  }
  fs::path work() const { return root_.path() / "work"; }

  Outcome run(const std::vector<std::string>& arguments) {
    // The tool gets an empty standard input, so it reads no answers from it.
    writeFile(root_.path() / "stdin.txt", "");
    ChildProcess child(HUNTERS_PAGE_EXECUTABLE, work(), root_.path() / "stdin.txt",
                       root_.path() / "stdout.txt", root_.path() / "stderr.txt", arguments);
    const std::optional<int> status = child.waitFor(std::chrono::seconds(60));
    Outcome outcome;
    if (!status) {
      ADD_FAILURE() << "hunters-page did not end within a minute";
      return outcome;
    }
    // A child ended by a signal is not WIFEXITED and gets -1.
    outcome.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    outcome.output = readFile(root_.path() / "stdout.txt");
    outcome.errors = readFile(root_.path() / "stderr.txt");
    return outcome;
  }

  // The listing is recursive, relative to work, and sorted, so comparisons do not depend on
  // directory order.
  std::vector<std::string> filesInWork() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(work()))
      names.push_back(fs::relative(entry.path(), work()).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryDirectory root_;
};

}  // namespace

TEST_F(PageTool, WritesThePageAndNothingElse) {
  const Outcome outcome =
      run({"--seed", "2478733140", "--answers", "answers.txt", "-o", "run.html"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(filesInWork(), (std::vector<std::string>{"answers.txt", "run.html"}));
  const std::string page = readFile(work() / "run.html");
  // The replay command appears with its "<" written as "&lt;".
  EXPECT_NE(page.find("hunters --seed 2478733140 &lt; answers.txt"), std::string::npos);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
}

TEST_F(PageTool, RefusesAWrongCommandLineAndWritesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // Each command-line error exits with 2, as the loop checks. The answers are asked for before -o,
  // and --help is refused as an unknown argument when other arguments come with it.
  const Case cases[]{
      {{}, "--answers FILE is required"},
      {{"--answers", "answers.txt"}, "-o FILE is required"},
      {{"-o", "run.html"}, "--answers FILE is required"},
      {{"--answers", "answers.txt", "-o"}, "-o needs a value"},
      {{"--answers", "answers.txt", "-o", "run.html", "--seed", "-1"},
       "--seed takes a number from 0 to 4294967295, not '-1'"},
      {{"--answers", "answers.txt", "-o", "run.html", "--seed", "4294967296"},
       "--seed takes a number from 0 to 4294967295, not '4294967296'"},
      {{"--answers", "answers.txt", "-o", "a.html", "-o", "b.html"}, "-o given more than once"},
      {{"--answers", "answers.txt", "-o", "run.html", "--html", "x"}, "unknown argument '--html'"},
      {{"--help", "--answers", "answers.txt"}, "unknown argument '--help'"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.exitCode, 2) << c.message;
    EXPECT_EQ(outcome.errors,
              "hunters-page: " + std::string(c.message) + " (see hunters-page --help)\n");
    EXPECT_EQ(filesInWork(), std::vector<std::string>{"answers.txt"}) << c.message;
  }
}

TEST_F(PageTool, SaysWhyWhenTheAnswersOrThePageFail) {
  // short.txt ends before all run parameters are entered, and exits with 1, while an unreadable or
  // unwritable file exits with 2. taken.html is a directory, so the page cannot be written there.
  writeFile(work() / "short.txt", "5 6 11 0 5\n");
  fs::create_directory(work() / "taken.html");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
  };
  const Case cases[]{
      {{"--answers", "missing.txt", "-o", "run.html"},
       2,
       "hunters-page: cannot read the answers in missing.txt\n"},
      {{"--answers", "short.txt", "-o", "run.html"},
       1,
       "hunters-page: the answers in short.txt ended before all run parameters were entered\n"},
      {{"--answers", "answers.txt", "-o", "nowhere/run.html"},
       2,
       "hunters-page: cannot write nowhere/run.html: No such file or directory\n"},
      {{"--answers", "answers.txt", "-o", "taken.html"},
       2,
       "hunters-page: cannot write taken.html: Is a directory\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.message;
    EXPECT_EQ(outcome.errors, c.message);
    // After each failure work holds only the three prepared entries, so no partial page is left.
    EXPECT_EQ(filesInWork(), (std::vector<std::string>{"answers.txt", "short.txt", "taken.html"}))
        << c.message;
  }
}

TEST_F(PageTool, HelpShowsTheUsage) {
  const Outcome outcome = run({"--help"});
  EXPECT_EQ(outcome.exitCode, 0);
  // The usage goes to standard output with exit status 0.
  EXPECT_EQ(outcome.output.rfind("Usage: hunters-page [--seed N] --answers FILE -o PAGE.html\n", 0),
            0u);
  EXPECT_EQ(filesInWork(), std::vector<std::string>{"answers.txt"});
}
