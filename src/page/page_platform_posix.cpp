/*
 * Carries the POSIX side of the report page's operating-system calls. It searches PATH for an
 * executable and runs a program through the shell, capturing its standard output and sending its
 * errors to a file. It also creates a uniquely named empty file beside a target and makes a
 * scratch directory under the system's temporary directory. Since popen hands the command to the
 * shell, each argument is single-quoted before the arguments are joined.
 */
#include "page/page_platform.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// `text` quoted for the shell: inside single quotes nothing is special but the quote itself.
std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  // A quote ends the quoted run, is added escaped and opens a new run: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::optional<fs::path> findProgram(std::string_view name) {
  const char* searchPath = getenv("PATH");
  if (searchPath == nullptr) return std::nullopt;
  std::string_view directories = searchPath;
  while (true) {
    const size_t colon = directories.find(':');
    const std::string_view directory = directories.substr(0, colon);
    // An empty entry, as from a leading colon or "::", stands for the current directory.
    const fs::path candidate = fs::path(directory.empty() ? "." : directory) / name;
    // Directories are skipped because access also grants X_OK on a searchable directory.
    if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    directories.remove_prefix(colon + 1);
  }
}

std::optional<ProgramOutput> readProgramOutput(const std::vector<std::string>& arguments,
                                               const fs::path& errorsFile) {
  std::string command;
  for (const std::string& argument : arguments) command += shellQuoted(argument) + " ";
  command += "2>" + shellQuoted(errorsFile.string());
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  ProgramOutput result;
  char buffer[8192];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, got);
  const int status = pclose(pipe);
  // exitStatus stays -1 when pclose fails or when the program was ended by a signal rather than
  // exiting.
  if (status != -1 && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

std::optional<fs::path> createFileBeside(const fs::path& target, std::error_code& error) {
  std::random_device entropy;
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A hidden name with a random part: no two writers, nor a reader, take it for the page.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += std::to_string(entropy());
    name += ".tmp";
    const fs::path candidate = directory / name;
    // O_EXCL makes the call fail with EEXIST when the name is taken, so the returned file is
    // always a new one; mode 0666 is narrowed by the umask.
    const int descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      close(descriptor);
      return candidate;
    }
    // Only a name collision earns another try; any other failure stops at once, with errno still
    // holding its cause for the error code below.
    if (errno != EEXIST) break;
  }
  error = std::error_code(errno, std::generic_category());
  return std::nullopt;
}

ScratchDirectory::ScratchDirectory() {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "hunters-page-XXXXXX").string();
  // mkdtemp replaces the six X's in place with a unique suffix and creates the directory for its
  // owner alone; on any failure path_ stays empty.
  if (!error && mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}
