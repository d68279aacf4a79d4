/*
 * Parses hunters-page's arguments into a PageCommandLine. A lone --help asks for the usage text.
 * Otherwise the arguments must come as option-value pairs of --seed, --answers and -o, each given
 * at most once, with --answers and -o required. The first problem found returns a PageCommandLine
 * that carries only an error message, starting with the program name and pointing to --help.
 */
#include "page/page_command_line.h"

#include <charconv>
#include <limits>

namespace {

std::optional<uint32_t> parseSeed(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  // Reading into 64 bits lets the range check reject 4294967296 by its value. A sign, spaces or
  // trailing text fail because the parse must use up the whole text.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end ||
      value > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

PageCommandLine failure(std::string message) {
  PageCommandLine line;
  line.error = "hunters-page: " + std::move(message) + " (see hunters-page --help)";
  return line;
}

}  // namespace

PageCommandLine parsePageCommandLine(std::span<const std::string_view> arguments) {
  PageCommandLine line;
  // --help counts only when it stands alone; beside other arguments it is reported as an unknown
  // argument.
  if (arguments.size() == 1 && arguments[0] == "--help") {
    line.showHelp = true;
    return line;
  }
  bool seedSeen = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    if (option != "--seed" && option != "--answers" && option != "-o") {
      return failure("unknown argument '" + std::string(option) + "'");
    }
    // An option given as the last argument has nothing after it to take as its value.
    if (i + 1 == arguments.size()) return failure(std::string(option) + " needs a value");
    const std::string_view value = arguments[++i];
    if (option == "--seed") {
      if (seedSeen) return failure("--seed given more than once");
      seedSeen = true;
      line.seed = parseSeed(value);
      if (!line.seed) {
        return failure("--seed takes a number from 0 to 4294967295, not '" + std::string(value) +
                       "'");
      }
      continue;
    }
    // -o and --answers share one path. A non-empty target means the option was already given,
    // which is why an empty value is refused: otherwise a later repeat of the option would go
    // unnoticed.
    std::string& file = option == "-o" ? line.pageFile : line.answersFile;
    if (!file.empty()) return failure(std::string(option) + " given more than once");
    if (value.empty()) return failure(std::string(option) + " needs a file name");
    file = value;
  }
  // These are checked only after every argument has parsed, and a missing --answers is reported
  // before a missing -o.
  if (line.answersFile.empty()) return failure("--answers FILE is required");
  if (line.pageFile.empty()) return failure("-o FILE is required");
  return line;
}

std::string_view pageUsageText() {
  return R"(Usage: hunters-page [--seed N] --answers FILE -o PAGE.html
       hunters-page --help

Runs the simulation with the sixteen answers read from FILE (as the console
would read them) and writes one self-contained HTML page that replays every
map of the run, with the census charts (drawn by gnuplot) and the run's data
as JSON. Nothing else is written: no console map, no report or log files.

Options:
  --seed N       seed the random source with N (0 to 4294967295) instead of
                 the clock; hunters --seed N < FILE replays the same run
  --answers FILE the answers to the sixteen questions
  -o PAGE.html   where to write the page (replaced when it exists)
  --help         show this text and exit

Exit status:
  0  the page is written (without charts, and a warning, when gnuplot is missing)
  1  the answers ended before all sixteen were given
  2  the command line is wrong, or the answers or the page cannot be read or written
)";
}
