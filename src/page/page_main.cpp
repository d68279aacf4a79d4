/*
 * Drives one run from the command line to a report page. The arguments are parsed, and the run
 * parameters are read from an answers file through the same dialogue a console user answers, with
 * its prompts thrown away. The simulation then runs with the given seed, or one taken from the
 * clock, while a recorder keeps what happens. The record and its gnuplot charts are written as one
 * page. Exit status 0 means a page was written; 1 means the answers or memory ran out; 2 means the
 * command line or a file was unusable. Charts that cannot be drawn only bring a warning.
 */
#include <ctime>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <streambuf>
#include <string_view>
#include <vector>

#include "page/page_command_line.h"
#include "page/run_charts.h"
#include "page/run_page.h"
#include "page/run_recorder.h"
#include "run/dialogue.h"
#include "run/simulation.h"

namespace {

// Swallows the dialogue's prompts: the answers come from a file.
class DiscardingBuffer final : public std::streambuf {
 protected:
  // Each character is reported as written, so the stream never enters a failed state, but the
  // character goes nowhere.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  // The whole block is claimed as written, so bulk output is dropped without passing through
  // overflow one character at a time.
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

int makePage(const PageCommandLine& command) {
  std::ifstream answers(command.answersFile);
  if (!answers) {
    std::cerr << "hunters-page: cannot read the answers in " << command.answersFile << std::endl;
    return 2;
  }
  DiscardingBuffer discarded;
  std::ostream prompts(&discarded);
  // The answers are read in the dialogue's own order, so an answers file holds exactly the console
  // input of the same run.
  const std::optional<RunParameters> parameters = askRunParameters(answers, prompts);
  if (!parameters) {
    std::cerr << "hunters-page: the answers in " << command.answersFile
              << " ended before all run parameters were entered" << std::endl;
    return 1;
  }
  const auto seed = command.seed.value_or(static_cast<uint32_t>(std::time(nullptr)));
  RunRecorder recorder;
  runSimulation(*parameters, seed, recorder);
  const RunCharts charts = drawRunCharts(recorder.record());
  if (charts.charts.empty()) {
    std::cerr << "hunters-page: warning: the page has no charts: " << charts.problem << std::endl;
  }
  const std::error_code error = writeRunPage(command.pageFile, {recorder.record(), charts});
  if (error) {
    std::cerr << "hunters-page: cannot write " << command.pageFile << ": " << error.message()
              << std::endl;
    return 2;
  }
  return 0;
}

}  // namespace

// Runs the answers of a file with a seed and writes the run's report page.
int main(int argc, char** argv) {
  // With argc of 0, argv holds no program name, so nothing is skipped and the argument list is
  // empty.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const PageCommandLine command = parsePageCommandLine(arguments);
  if (!command.error.empty()) {
    std::cerr << command.error << std::endl;
    return 2;
  }
  if (command.showHelp) {
    std::cout << pageUsageText() << std::flush;
    return 0;
  }
  try {
    return makePage(command);
  } catch (const std::bad_alloc&) {
    std::cerr << "hunters-page: not enough memory for the run" << std::endl;
    return 1;
  }
}
