#include "output/gnuplot.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "os/files.h"
#include "os/programs.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

// gnuplot's complaints: every line it wrote on standard error.
std::vector<std::string> linesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool isCaretLine(const std::string& line) {
  return line.find('^') != std::string::npos && line.find_first_not_of(" \t^") == std::string::npos;
}

// `line` without the `"script.gp" line 2: ` that gnuplot puts before a message.
std::string withoutScriptPlace(const std::string& line) {
  const size_t place = line.find("\" line ");
  const size_t colon = line.find(": ", place == std::string::npos ? 0 : place);
  if (!line.starts_with('"') || place == std::string::npos || colon == std::string::npos) {
    return line;
  }
  return line.substr(colon + 2);
}

// gnuplot echoes the script line it stopped at, puts a caret under the place,
// then says what is wrong: what it says, in one line, without the name of the
// scratch script, which means nothing to the user.
std::string complaintOf(const std::vector<std::string>& lines) {
  const auto caret = std::find_if(lines.begin(), lines.end(), isCaretLine);
  std::string complaint;
  for (auto line = caret == lines.end() ? lines.begin() : caret + 1; line != lines.end(); ++line) {
    const std::string said = withoutScriptPlace(*line);
    const size_t start = said.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    if (!complaint.empty()) complaint += "; ";
    complaint += said.substr(start);
  }
  return complaint;
}

GnuplotOutput endedAs(GnuplotOutput::Outcome outcome, std::string problem) {
  GnuplotOutput result;
  result.outcome = outcome;
  result.problem = std::move(problem);
  return result;
}

}  // namespace

std::optional<Gnuplot> Gnuplot::find() {
  const std::optional<fs::path> program = findProgram("gnuplot");
  if (!program) return std::nullopt;
  return Gnuplot(*program);
}

GnuplotOutput Gnuplot::run(const std::string& script) const {
  const ScratchDirectory scratch;
  using Outcome = GnuplotOutput::Outcome;
  if (scratch.path().empty()) {
    return endedAs(Outcome::NotStarted, "no directory for gnuplot's scripts could be made");
  }
  const fs::path scriptFile = scratch.path() / "script.gp";
  const fs::path errors = scratch.path() / "errors.txt";
  std::ofstream(scriptFile, std::ios::binary) << script;
  std::optional<ProgramOutput> ran = runProgram({program_.string(), scriptFile.string()}, errors);
  if (!ran) return endedAs(Outcome::NotStarted, "gnuplot could not be started");
  if (ran->exitStatus != 0) {
    const std::vector<std::string> lines = linesOf(errors);
    GnuplotOutput result = endedAs(Outcome::Failed, lines.empty() ? "" : lines.front());
    result.complaint = complaintOf(lines);
    return result;
  }
  GnuplotOutput result;
  result.outcome = Outcome::Drawn;
  result.output = std::move(ran->output);
  return result;
}

}  // namespace hunters
