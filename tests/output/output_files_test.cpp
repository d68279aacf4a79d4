/*
 * Each test opens OutputFiles in a temporary directory, collecting the warnings given at open in
 * one captured stream. It then calls closeOutputFiles with another stream and reads its
 * ExitStatus. The report and log outcomes tell whether each file opened, why it did not, its
 * absolute path, and whether it was written whole.
 */
#include "output/output_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "programs/hunters/program.h"
#include "support/diagnostics.h"
#include "support/test_files.h"

namespace hunters {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool EXACT_REASONS = false;
#else
// Only outside Windows is the system's reason text compared word for word.
constexpr bool EXACT_REASONS = true;
#endif

TEST(OutputFiles, AFileThatCannotBeOpenedIsNamedAtOnceWithTheSystemsReason) {
  struct Case {
    const char* name;
    const char* directory;                  // under the root: where the files go
    void (*prepare)(const fs::path& root);  // what stands in their way
    std::string reason;
    bool logOpens;
  };
  // A directory named like the report blocks only the report, so the log still opens. A missing
  // directory, or a file in its place, blocks both, and their warnings come report first.
  const Case cases[]{
      {"a directory named like the report", "",
       [](const fs::path& root) { fs::create_directory(root / "gen_output.dat"); },
       "Is a directory", true},
      {"no such directory", "missing", [](const fs::path&) {}, "No such file or directory", false},
      {"a file where the directory should be", "plain",
       [](const fs::path& root) { writeFile(root / "plain", "x"); }, "Not a directory", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TemporaryDirectory root;
    c.prepare(root.path());
    const fs::path directory = root.path() / c.directory;
    // atOnce receives the warnings given while opening, and atClose those written by
    // closeOutputFiles.
    CapturedErrors atOnce, atClose;
    OutputFiles files(directory, &atOnce.hunters);
    files.open();
    const OutputFiles::Outcome report = files.reportOutcome();
    // Windows words these failures its own way: there, a reason is enough.
    const std::string reason = EXACT_REASONS ? c.reason : report.openFailure;
    EXPECT_FALSE(reason.empty());
    std::string expected = "hunters: warning: cannot open gen_output.dat: " + reason + "\n";
    if (!c.logOpens) {
      expected += "hunters: warning: cannot open log_output.dat: " + reason + "\n";
    }
    EXPECT_EQ(atOnce.str(), expected);

    EXPECT_FALSE(report.opened);
    EXPECT_EQ(report.openFailure, reason);
    EXPECT_EQ(files.logOutcome().opened, c.logOpens);
    EXPECT_EQ(closeOutputFiles(files, atClose.hunters), ExitStatus::Failure);
    // The warning at the end gives the reason too: with output redirected it is the only one.
    EXPECT_EQ(atClose.str().substr(0, 62 + reason.size()),
              "hunters: warning: could not open gen_output.dat for writing: " + reason + "\n");
    // A file that never opened is not whole, and the log is whole exactly when it opened.
    EXPECT_FALSE(files.reportOutcome().whole);
    EXPECT_EQ(files.logOutcome().whole, c.logOpens);
  }
}

TEST(OutputFiles, OpenedFilesSayNothingAtOnceAndKnowTheirFullPaths) {
  const TemporaryDirectory root;
  CapturedErrors atOnce, atClose;
  OutputFiles files(root.path(), &atOnce.hunters);
  files.open();
  // Reading this line back from the reported path shows that the stream wrote to that path.
  files.genStream() << "report\n";
  EXPECT_EQ(closeOutputFiles(files, atClose.hunters), ExitStatus::Success);
  EXPECT_EQ(atOnce.str(), "");
  EXPECT_EQ(atClose.str(), "");
  for (const OutputFiles::Outcome& file : {files.reportOutcome(), files.logOutcome()}) {
    EXPECT_TRUE(file.opened && file.whole) << file.name;
    EXPECT_TRUE(file.path.is_absolute()) << file.path;
    EXPECT_EQ(file.path, root.path() / file.name);
  }
  EXPECT_EQ(readTextFile(files.reportOutcome().path), "report\n");
}

}  // namespace hunters
