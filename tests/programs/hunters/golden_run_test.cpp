// Whole runs through the program's own driver, checked byte for byte against
// runs recorded under tests/golden/ (the files as this platform writes text).

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "programs/hunters/program.h"
#include "support/diagnostics.h"
#include "support/golden_runs.h"
#include "support/test_files.h"

namespace hunters {

TEST(GoldenRun, RecordedRunsAreReplayedByteForByte) {
  // crowded-generations: four generations with deaths, offspring and every kind of meeting.
  // extinction: everybody dies in generation 2 of 4, and the run ends there.
  for (const char* name : {"crowded-generations", "extinction"}) {
    SCOPED_TRACE(name);
    const GoldenRun golden = loadGoldenRun(name);
    const TemporaryDirectory directory;
    std::istringstream in(golden.answers);
    std::ostringstream out;
    CapturedErrors errors;
    Console console{out};

    EXPECT_EQ(runProgram(in, console, errors.hunters, directory.path(), golden.seed),
              ExitStatus::Success);

    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(out.str(), golden.console);
    EXPECT_EQ(readTextFile(directory.path() / "gen_output.dat"), golden.report);
    EXPECT_EQ(readTextFile(directory.path() / "log_output.dat"), golden.log);
  }
}

}  // namespace hunters
