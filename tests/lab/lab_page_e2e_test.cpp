// hunters-lab run --html end to end: the page of a run, and a page that cannot
// be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/golden_runs.h"
#include "support/lab_process.h"
#include "support/test_files.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

// Each test starts in a fresh work directory that holds only answers.txt, the answers of the
// golden "extinction" run, so every run replays that recorded game.
class LabPage : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(work());
    writeFile(work() / "answers.txt", golden_.answers);
  }
  fs::path work() const { return root_.path() / "work"; }
  // Builds a plain run of the golden game with its seed and answers, adding only --html and the
  // page path under test.
  std::vector<std::string> runArguments(const std::string& page) const {
    return {"run",    "--answers", "answers.txt", "--seed", std::to_string(golden_.seed),
            "--html", page};
  }

  const GoldenRun golden_ = loadGoldenRun("extinction");
  TemporaryDirectory root_;
};

}  // namespace

TEST_F(LabPage, WritesThePageOfTheRunAndNothingElse) {
  const Finished finished = runLab(runArguments("run.html"), work());
  EXPECT_EQ(finished.status, 0) << finished.errors;
  EXPECT_EQ(finished.out, "");
  // The page is the only new file beside the answers, and stdout stays empty.
  EXPECT_EQ(filesIn(work()), (std::vector<std::string>{"answers.txt", "run.html"}));
  const std::string page = readFile(work() / "run.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  // The page shows the command that replays the run, with its < escaped as &lt; for HTML.
  EXPECT_NE(page.find("hunters --seed " + std::to_string(golden_.seed) + " &lt; answers.txt"),
            std::string::npos);
  EXPECT_NE(page.find("<script type=\"application/json\" id=\"run-data\">"), std::string::npos);
}

TEST_F(LabPage, APageThatCannotBeWrittenIsRefusedBeforeTheRunAndLeavesNothing) {
  fs::create_directory(work() / "taken.html");
  // One page lies in a directory that does not exist, the other's name is already a directory;
  // both end with status 2 before any run, and the work directory keeps just its two entries.
  for (const char* page : {"nowhere/run.html", "taken.html"}) {
    SCOPED_TRACE(page);
    const Finished finished = runLab(runArguments(page), work());
    EXPECT_EQ(finished.status, 2);
    EXPECT_EQ(finished.errors,
              "hunters-lab: --html " + std::string(page) + ": cannot write a page there\n");
    EXPECT_EQ(filesIn(work()), (std::vector<std::string>{"answers.txt", "taken.html"}));
  }
}

}  // namespace hunters
