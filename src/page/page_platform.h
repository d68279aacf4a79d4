#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The few calls of the report page that reach the operating system.

// The path of program `name` in the directories of PATH; nothing when none has it.
std::optional<std::filesystem::path> findProgram(std::string_view name);

struct ProgramOutput {
  int exitStatus = -1;  // -1 when the program did not end normally
  std::string output;
};

// Runs `arguments` (the program first) with its standard output read through a
// pipe and its standard error sent to `errorsFile`, and waits for it to end.
// Returns nothing when no process could be started.
std::optional<ProgramOutput> readProgramOutput(const std::vector<std::string>& arguments,
                                               const std::filesystem::path& errorsFile);

// Creates a new empty file with a name of its own in the directory of `target`,
// with the permissions a new file gets there. Returns nothing, and sets
// `error`, when it cannot.
std::optional<std::filesystem::path> createFileBeside(const std::filesystem::path& target,
                                                      std::error_code& error);

// A new directory for scratch files, removed with what it holds when it goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Empty when the directory could not be created.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
