// Outputs named by a device or a pipe are written into, not replaced: renaming
// a finished file over /dev/null or a FIFO would leave a plain file there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "support/golden_runs.h"
#include "support/lab_process.h"
#include "support/test_files.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

// Reads what is written into the FIFO at `path`. It holds a write end of its
// own until finish(), so that the reader waits for the program's writing
// however late that comes, and is let go even if the program never opens it.
class PipeReader {
 public:
  explicit PipeReader(const fs::path& path)
      : readEnd_(open(path.c_str(), O_RDONLY | O_NONBLOCK)),
        ownWriteEnd_(open(path.c_str(), O_WRONLY)) {
    fcntl(readEnd_, F_SETFL, fcntl(readEnd_, F_GETFL) & ~O_NONBLOCK);
    received_ = std::async(std::launch::async, [this] {
      std::string text;
      char buffer[4096];
      for (ssize_t got; (got = read(readEnd_, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
      }
      return text;
    });
  }
  ~PipeReader() {
    finish();
    close(readEnd_);
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Everything the program wrote, once it has closed its end.
  std::string finish() {
    if (ownWriteEnd_ >= 0) close(ownWriteEnd_);
    ownWriteEnd_ = -1;
    return received_.valid() ? received_.get() : "";
  }

 private:
  int readEnd_;
  int ownWriteEnd_;
  std::future<std::string> received_;
};

class LabOutputPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(work());
    writeFile(work() / "answers.txt", golden_.answers);
    ASSERT_EQ(mkfifo((work() / "pipe").c_str(), 0600), 0);
  }
  fs::path work() const { return root_.path() / "work"; }
  std::vector<std::string> run(const std::vector<std::string>& more) const {
    std::vector<std::string> arguments{"run", "--answers", "answers.txt", "--seed",
                                       std::to_string(golden_.seed)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }
  bool pipeIsStillAPipe() const { return fs::is_fifo(fs::symlink_status(work() / "pipe")); }

  const GoldenRun golden_ = loadGoldenRun("extinction");
  TemporaryDirectory root_;
};

}  // namespace

TEST_F(LabOutputPlace, APipeNamedAsAnOutputIsWrittenIntoAndStaysAPipe) {
  ASSERT_EQ(runLab(run({"--csv", "part.csv"}), work()).status, 0);
  const std::string table = readFile(work() / "part.csv");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string expected;  // what the pipe's reader receives, or its start
  };
  const std::vector<Case> cases{
      {"a run's table", run({"--csv", "pipe"}), table},
      {"a merged table", {"merge", "part.csv", "-o", "pipe"}, table},
      {"a run's page", run({"--html", "pipe"}), "<!DOCTYPE html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PipeReader reader(work() / "pipe");
    const Finished finished = runLab(c.arguments, work());
    EXPECT_EQ(finished.status, 0) << finished.errors;
    EXPECT_EQ(reader.finish().substr(0, c.expected.size()), c.expected);
    EXPECT_TRUE(pipeIsStillAPipe());
    // A pipe gets no experiment file beside it; the plain table made first has one.
    EXPECT_EQ(filesIn(work()),
              (std::vector<std::string>{"answers.txt", "part.csv", "part.csv.toml", "pipe"}));
  }
}

// A sweep reads its table back, to resume and to put it in run order: a pipe
// cannot serve, and is refused before any run.
TEST_F(LabOutputPlace, ASweepRefusesAPipeForItsTable) {
  PipeReader reader(work() / "pipe");
  const Finished finished = runLab(
      {"sweep", "--answers", "answers.txt", "--seed", "1", "--vary", "vision=1,2", "--csv", "pipe"},
      work());
  EXPECT_EQ(finished.status, 2);
  EXPECT_NE(finished.errors.find("--csv pipe: sweep needs a plain file"), std::string::npos)
      << finished.errors;
  EXPECT_EQ(reader.finish(), "");
  EXPECT_TRUE(pipeIsStillAPipe());
}

TEST_F(LabOutputPlace, OutputsThatFailAfterTheRunEndInOneAndSpeakAsTheLab) {
  // A directory where the report should be: the files' warnings, as the lab's.
  fs::create_directory(work() / "files");
  fs::create_directory(work() / "files" / "gen_output.dat");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
  };
  const std::vector<Case> cases{
      {"a table on a full disk", run({"--csv", "/dev/full"}),
       "hunters-lab: could not write table /dev/full: No space left on device\n"},
      {"a page on a full disk", run({"--html", "/dev/full"}),
       "hunters-lab: cannot write page /dev/full: No space left on device\n"},
      {"an unopenable report", run({"--files", "files"}),
       "hunters-lab: warning: could not open gen_output.dat for writing: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished finished = runLab(c.arguments, work());
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.errors, c.error);
  }
}

}  // namespace hunters
