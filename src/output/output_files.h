#pragma once

#include <filesystem>
#include <fstream>
#include <iosfwd>

// The generation report and the run log, opened (and truncated) together in one
// directory. A file that cannot be opened or written does not stop the run: its
// stream just fails quietly, and close() tells what went wrong.
class OutputFiles {
 public:
  static constexpr const char* REPORT_NAME = "gen_output.dat";
  static constexpr const char* LOG_NAME = "log_output.dat";

  // Opens the report first, then the log.
  explicit OutputFiles(const std::filesystem::path& directory);

  std::ostream& genStream() { return gen_; }
  std::ostream& logStream() { return log_; }

  // Closes the report, then the log, writing one warning to `errors` for each
  // file that could not be opened or written. Returns true when both are whole.
  bool close(std::ostream& errors);

 private:
  std::ofstream gen_;
  std::ofstream log_;
  bool genOpened_;
  bool logOpened_;
};
