#include "output/gnuplot.h"

#include <fstream>

#include "os/files.h"
#include "os/programs.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

std::string firstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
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
  if (ran->exitStatus != 0) return endedAs(Outcome::Failed, firstLine(errors));
  GnuplotOutput result;
  result.outcome = Outcome::Drawn;
  result.output = std::move(ran->output);
  return result;
}

}  // namespace hunters
