#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hunters {

// Why no chart could be drawn when gnuplot is missing, said the same everywhere.
inline constexpr const char* GNUPLOT_NOT_FOUND =
    "gnuplot was not found (Debian package gnuplot-nox)";

// What one gnuplot script gave: its standard output (an SVG drawn to it, for
// one), or why it failed.
struct GnuplotOutput {
  enum class Outcome { Drawn, NotStarted, Failed };
  Outcome outcome = Outcome::NotStarted;
  std::string output;
  // Not started: why, in a line. Failed: the first line gnuplot wrote on
  // standard error, which may be empty.
  std::string problem;
  // Failed: what gnuplot said, in one line: its messages without the echo of
  // the script line and the caret under it.
  std::string complaint;
  bool drawn() const { return outcome == Outcome::Drawn; }
};

// Runs gnuplot scripts, each in a scratch directory of its own, with gnuplot's
// complaints kept apart from the program's standard error.
class Gnuplot {
 public:
  explicit Gnuplot(std::filesystem::path program) : program_(std::move(program)) {}

  // The gnuplot on PATH; nothing when there is none.
  static std::optional<Gnuplot> find();

  GnuplotOutput run(const std::string& script) const;

 private:
  std::filesystem::path program_;
};

}  // namespace hunters
