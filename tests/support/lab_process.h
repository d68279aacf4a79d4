#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_files.h"

namespace hunters {

// What a finished hunters-lab (or hunters) process left behind.
struct Finished {
  int status = -1;  // exit status; 128 + n when killed by signal n
  std::string out;
  std::string errors;
};

inline int exitStatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// Runs `program` with `arguments` in `work`, standard input from `input` (empty
// by default), and waits for it. Its standard output and error go to files
// beside `work`, so that they never count among the files it wrote.
inline Finished runProgram(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& work, const std::string& input = "") {
  const std::filesystem::path side = work.parent_path() / (work.filename().string() + ".io");
  std::filesystem::create_directories(side);
  writeFile(side / "stdin", input);
  ChildProcess child(program, work, side / "stdin", side / "stdout", side / "stderr", arguments);
  Finished finished;
  finished.status = exitStatusOf(child.wait());
  finished.out = readFile(side / "stdout");
  finished.errors = readFile(side / "stderr");
  return finished;
}

inline Finished runLab(const std::vector<std::string>& arguments,
                       const std::filesystem::path& work) {
  return runProgram(HUNTERS_LAB_EXECUTABLE, arguments, work);
}

// The blank-separated words of `text`, as a command line's arguments.
inline std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// The names of the files in `directory`, sorted.
inline std::vector<std::string> filesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace hunters
