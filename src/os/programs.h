#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hunters {

// Other programs: finding them and running them.

// The path of program `name` in the directories of PATH, as the shell finds
// it (on Windows, `name` may leave out an extension of PATHEXT, ".exe");
// nothing when no directory has it.
std::optional<std::filesystem::path> findProgram(std::string_view name);

struct ProgramOutput {
  int exitStatus = -1;  // -1 when the program did not end normally
  std::string output;
};

// Runs `arguments` (the program first, each passed as it stands) with its
// standard output read through a pipe, its standard error sent to
// `errorsFile` (or left as this program's when empty), and waits for it.
// Returns nothing when no process could be started.
std::optional<ProgramOutput> runProgram(const std::vector<std::string>& arguments,
                                        const std::filesystem::path& errorsFile = {});

// `text` as one word on a command line of this system's usual shell, quoted
// only when it must be (a POSIX shell's single quotes; cmd's double quotes).
std::string shellWord(std::string_view text);

// The running executable's own path, for command lines that start it again;
// `fallback` when the system cannot tell.
std::filesystem::path currentExecutable(std::string_view fallback);

}  // namespace hunters
