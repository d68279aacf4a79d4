/*
 * Carries the Windows side of the same operating-system calls. The PATH search walks
 * semicolon-separated entries and tries the usual executable extensions. A command runs through
 * cmd.exe with its output read in binary mode and its errors sent to a file. The file also creates
 * a uniquely named empty file beside a target and makes a randomly named scratch directory.
 * Arguments follow cmd.exe's double-quote rules, and the whole command line is wrapped in one more
 * pair of quotes.
 */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>

#include "page/page_platform.h"

namespace fs = std::filesystem;

namespace {

// `text` quoted for cmd.exe: inside double quotes only the quote itself needs doubling.
std::string commandQuoted(std::string_view text) {
  std::string quoted = "\"";
  // Doubling a quote keeps it inside the quoted run: a"b becomes "a""b".
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::optional<fs::path> findProgram(std::string_view name) {
  const char* searchPath = std::getenv("PATH");
  if (searchPath == nullptr) return std::nullopt;
  std::string_view directories = searchPath;
  while (true) {
    const size_t semicolon = directories.find(';');
    const std::string_view directory = directories.substr(0, semicolon);
    const fs::path base = fs::path(directory.empty() ? "." : directory) / name;
    // The bare name is tried first, so a name that already ends in .exe is found as given; after
    // that, each extension is tried in this order within one directory before the next directory.
    for (const char* extension : {"", ".exe", ".com", ".bat"}) {
      fs::path candidate = base;
      candidate += extension;
      // Only regular files count, so a directory that happens to carry the program's name is
      // passed over.
      if (fs::is_regular_file(candidate)) return candidate;
    }
    if (semicolon == std::string_view::npos) return std::nullopt;
    directories.remove_prefix(semicolon + 1);
  }
}

std::optional<ProgramOutput> readProgramOutput(const std::vector<std::string>& arguments,
                                               const fs::path& errorsFile) {
  std::string command;
  for (const std::string& argument : arguments) command += commandQuoted(argument) + " ";
  command += "2>" + commandQuoted(errorsFile.string());
  // cmd.exe drops the first and last quote of a line that begins with one.
  FILE* pipe = _popen(("\"" + command + "\"").c_str(), "rb");
  if (pipe == nullptr) return std::nullopt;
  ProgramOutput result;
  char buffer[8192];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, got);
  // _pclose hands back the command's exit code directly, or -1 when it fails, so no decoding is
  // needed as on POSIX.
  result.exitStatus = _pclose(pipe);
  return result;
}

std::optional<fs::path> createFileBeside(const fs::path& target, std::error_code& error) {
  std::random_device entropy;
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A name with a random part: no two writers, nor a reader, take it for the page.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += std::to_string(entropy());
    name += ".tmp";
    const fs::path candidate = directory / name;
    // _O_EXCL fails with EEXIST on a taken name, so the returned file is always new; _S_IREAD |
    // _S_IWRITE leaves it writable after close.
    const int descriptor = _wopen(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                  _S_IREAD | _S_IWRITE);
    if (descriptor >= 0) {
      _close(descriptor);
      return candidate;
    }
    // Only a collision draws a new random name; any other failure ends the loop, with errno giving
    // the error code below.
    if (errno != EEXIST) break;
  }
  error = std::error_code(errno, std::generic_category());
  return std::nullopt;
}

ScratchDirectory::ScratchDirectory() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) return;
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = "hunters-page-";
    name += std::to_string(entropy());
    const fs::path candidate = temporary / name;
    // create_directory returns false both for an existing name and for an error, so either draws a
    // new random name; after 16 misses path_ stays empty.
    if (fs::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
}
