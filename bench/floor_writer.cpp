// The floor of a run's cost: writes the bytes that a run of hunters wrote, with
// nothing computed, in the same pattern of system calls that the program must
// make (one write and one flush per line, on the same kinds of stream).
//
//   floor_writer REFERENCE_DIR OUTPUT_DIR > console.txt
//
// REFERENCE_DIR holds the outputs of a run: gen_output.dat, log_output.dat and
// console.txt (what the run wrote on standard output). Everything is loaded
// into memory first; the timed part opens OUTPUT_DIR's two files (truncating
// them, as the program does), writes every line of the three outputs and
// closes the files. It prints the seconds that part took on standard error:
// elapsed time, then processor time (user and system), as "0.812 0.797".

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// User plus system time of this process so far, in seconds.
double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "floor_writer: cannot read " << path.string() << '\n';
    std::exit(2);
  }
  std::string text(std::filesystem::file_size(path), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

// The lines of `text`, each with its newline; a last piece without one (the
// prompts' text, when the dialogue is the whole output) stands as a line too.
std::vector<std::string_view> splitLines(const std::string& text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.emplace_back(text.data() + start, end - start);
    start = end;
  }
  return lines;
}

void writeLines(std::ostream& out, const std::vector<std::string_view>& lines) {
  for (const std::string_view line : lines) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: floor_writer REFERENCE_DIR OUTPUT_DIR > console.txt\n";
    return 2;
  }
  // Standard output as the program sets it up: unsynchronised, so that each
  // flush is one write of the stream's own buffer.
  std::ios::sync_with_stdio(false);
  const std::filesystem::path reference = argv[1];
  const std::filesystem::path output = argv[2];

  const std::string genText = readWhole(reference / "gen_output.dat");
  const std::string logText = readWhole(reference / "log_output.dat");
  const std::string consoleText = readWhole(reference / "console.txt");
  const std::vector<std::string_view> genLines = splitLines(genText);
  const std::vector<std::string_view> logLines = splitLines(logText);
  const std::vector<std::string_view> consoleLines = splitLines(consoleText);

  const double processorStart = processorSeconds();
  const auto start = std::chrono::steady_clock::now();
  {
    std::ofstream gen(output / "gen_output.dat", std::ios::out | std::ios::trunc);
    std::ofstream log(output / "log_output.dat", std::ios::out | std::ios::trunc);
    writeLines(log, logLines);
    writeLines(gen, genLines);
    writeLines(std::cout, consoleLines);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double processor = processorSeconds() - processorStart;
  std::fprintf(stderr, "%.6f %.6f\n", elapsed.count(), processor);
  return 0;
}
