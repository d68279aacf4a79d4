#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace hunters {

// A fresh directory under the system's temporary directory, removed with all
// its contents when the test is done with it. Its name is random, so that test
// processes running side by side never share one.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate = parent / ("hunters-test-" + randomName(entropy));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        path_ = candidate;
        return;
      }
    }
    ADD_FAILURE() << "cannot create a temporary directory in " << parent;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  static std::string randomName(std::random_device& entropy) {
    constexpr std::string_view LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<size_t> pick(0, LETTERS.size() - 1);
    std::string name(12, ' ');
    for (char& letter : name) letter = LETTERS[pick(entropy)];
    return name;
  }

  std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How a text file ends its lines here: Windows writes CR LF for every newline
// that a program puts into a file opened in text mode.
#ifdef _WIN32
inline constexpr std::string_view TEXT_LINE_END = "\r\n";
#else
inline constexpr std::string_view TEXT_LINE_END = "\n";
#endif

// The text of a file that the program wrote in text mode, each line ending of
// this platform read back as a newline. On Linux that is the file's bytes as
// they are. A line ended otherwise (a bare LF on Windows) fails the test.
inline std::string readTextFile(const std::filesystem::path& file) {
  const std::string bytes = readFile(file);
  std::string text;
  size_t misendedLines = 0;
  size_t start = 0;
  for (size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
    std::string_view line(bytes.data() + start, end + 1 - start);
    if (line.ends_with(TEXT_LINE_END)) {
      line.remove_suffix(TEXT_LINE_END.size());
    } else {
      ++misendedLines;
      line.remove_suffix(1);
    }
    text.append(line).push_back('\n');
    start = end + 1;
  }
  text.append(bytes, start);
  if (misendedLines > 0) {
    ADD_FAILURE() << file << ": " << misendedLines << " lines not ended as text file lines are";
  }
  return text;
}

inline void writeFile(const std::filesystem::path& file, std::string_view contents) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

// The lines of `text`, each without its newline. Text after the last newline,
// an unfinished line, is returned as a last line of its own, so a caller that
// cares checks that the text ends with a newline.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace hunters
