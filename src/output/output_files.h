#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>

#include "run/run_observer.h"

// The generation report and the run log of a run, in one directory. They are
// opened (and truncated) together when the run starts, after the first map, so
// that a run ended earlier leaves an earlier run's files as they were. A file
// that cannot be opened or written does not stop the run: its stream just
// fails quietly, and close() tells what went wrong.
class OutputFiles final : public RunObserver {
 public:
  static constexpr const char* REPORT_NAME = "gen_output.dat";
  static constexpr const char* LOG_NAME = "log_output.dat";

  explicit OutputFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Opens the report first, then the log.
  void runStarted(const RunParameters&, uint32_t, const World&) override { open(); }
  void open();

  std::ostream& genStream() { return gen_; }
  std::ostream& logStream() { return log_; }

  // Closes the report, then the log, writing one warning to `errors` for each
  // file that could not be opened or written. Returns true when both are whole.
  bool close(std::ostream& errors);

 private:
  std::filesystem::path directory_;
  std::ofstream gen_;
  std::ofstream log_;
  bool genOpened_ = false;
  bool logOpened_ = false;
};
