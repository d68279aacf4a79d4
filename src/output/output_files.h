#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/run_observer.h"
#include "output/diagnostics.h"

namespace hunters {

// The generation report and the run log of a run, in one directory. They are
// opened (and truncated) together when the run starts, after the first map, so
// that a run ended earlier leaves an earlier run's files as they were. A file
// that cannot be opened or written does not stop the run: its stream just
// fails quietly, and close() tells what went wrong.
class OutputFiles final : public RunObserver {
 public:
  static constexpr const char* REPORT_NAME = "gen_output.dat";
  static constexpr const char* LOG_NAME = "log_output.dat";

  // With `warnAtOnce`, a file that cannot be opened is also named there, with
  // the reason, the moment it fails.
  explicit OutputFiles(std::filesystem::path directory, Diagnostics* warnAtOnce = nullptr);

  // Opens the report first, then the log.
  void runStarted(const RunParameters&, uint32_t, const World&) override { open(); }
  void open();

  std::ostream& genStream() { return gen_.stream; }
  std::ostream& logStream() { return log_.stream; }

  // Closes the report, then the log. Returns, in that order, the failure of
  // each file that could not be opened or written, for the caller to warn of
  // and go on: none when both are whole.
  std::vector<RunFailure> close();

  // What became of one file.
  struct Outcome {
    const char* name;
    std::filesystem::path path;
    bool opened;
    // Why it could not be opened, in the system's words; empty when it was.
    std::string openFailure;
    // Opened, closed, and everything written to it arrived. Requires: close() called.
    bool whole;
  };
  Outcome reportOutcome() const { return outcomeOf(gen_); }
  Outcome logOutcome() const { return outcomeOf(log_); }

 private:
  struct File {
    explicit File(const char* fileName) : name(fileName) {}
    const char* name;
    std::ofstream stream;
    bool opened = false;
    std::string openFailure;
    bool whole = false;
  };
  void open(File& file);
  Outcome outcomeOf(const File& file) const;

  std::filesystem::path directory_;
  Diagnostics* warnAtOnce_;
  File gen_{REPORT_NAME};
  File log_{LOG_NAME};
};

}  // namespace hunters
