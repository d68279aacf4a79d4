// The program's exit status when standard output cannot be written.

#include "programs/hunters/program.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <streambuf>

#include "support/diagnostics.h"
#include "support/golden_runs.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// Standard output on a full disk: every write fails.
class FullDisk final : public std::streambuf {
 protected:
  // Returning eof makes every single-character write fail.
  int_type overflow(int_type) override { return traits_type::eof(); }
  // Reporting zero characters written makes every bulk write fail too, so the ostream wrapped
  // around this buffer goes bad on its first output.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

}  // namespace

// The files still equal the recorded run, so a failing standard output changes neither of them;
// only the status and one warning line differ.
TEST(Program, StandardOutputThatFailsEndsWithAWarningAndStatusOneAndTheFilesWhole) {
  const GoldenRun golden = loadGoldenRun("crowded-generations");
  const TemporaryDirectory directory;
  std::istringstream in(golden.answers);
  FullDisk full;
  std::ostream out(&full);
  CapturedErrors errors;
  Console console{out};

  EXPECT_EQ(runProgram(in, console, errors.hunters, directory.path(), golden.seed),
            ExitStatus::Failure);

  EXPECT_EQ(errors.str(), "hunters: warning: could not write to standard output\n");
  EXPECT_EQ(readTextFile(directory.path() / "gen_output.dat"), golden.report);
  EXPECT_EQ(readTextFile(directory.path() / "log_output.dat"), golden.log);
}

// withOutputChecked passes a status through when the stream is good, turns it into Failure when
// the stream has failed, and writes the warning only in that case.
TEST(Program, TheOutputCheckKeepsAStatusOrMakesItOne) {
  struct Case {
    ExitStatus status;
    bool fails;
    ExitStatus expected;
  };
  constexpr ExitStatus OK = ExitStatus::Success;
  constexpr ExitStatus FAILED = ExitStatus::Failure;
  const Case cases[]{
      {OK, false, OK}, {FAILED, false, FAILED}, {OK, true, FAILED}, {FAILED, true, FAILED}};
  for (const Case& c : cases) {
    FullDisk full;
    std::ostringstream good;
    std::ostream failing(&full);
    // Both branches give a std::ostream&, so the same write and check work on either stream.
    std::ostream& out = c.fails ? failing : static_cast<std::ostream&>(good);
    // The write is what puts the failing stream into its bad state before the check.
    out << "x";
    CapturedErrors errors;
    EXPECT_EQ(withOutputChecked(c.status, out, errors.hunters), c.expected);
    EXPECT_EQ(errors.str().empty(), !c.fails);
  }
}

}  // namespace hunters
