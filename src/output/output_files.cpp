/*
 * Opens, closes and reports on the run's two output files. open() truncates the report and then
 * the log, and records whether each opened and why not, warning at once when asked. close() turns
 * each file's state into a RunFailure or marks it whole. outcomeOf then reports the file's name,
 * path and flags.
 */
#include "output/output_files.h"

#include <cerrno>
#include <optional>
#include <ostream>

#include "os/environment.h"

namespace hunters {

namespace {

// Closes `file`: the failure when not everything written to it arrived.
std::optional<RunFailure> closeChecked(std::ofstream& file, bool opened,
                                       const std::string& openFailure, const char* name) {
  if (!opened) {
    return RunFailure("could not open " + std::string(name) + " for writing: " + openFailure);
  }
  file.close();
  if (file.fail()) return RunFailure("could not write all of " + std::string(name));
  return std::nullopt;
}

}  // namespace

OutputFiles::OutputFiles(std::filesystem::path directory, Diagnostics* warnAtOnce)
    : directory_(std::move(directory)), warnAtOnce_(warnAtOnce) {}

void OutputFiles::open() {
  open(gen_);
  open(log_);
}

void OutputFiles::open(File& file) {
  // errno is cleared first, so that a nonzero value afterwards comes from this open and not from
  // some earlier call.
  errno = 0;
  file.stream.open(directory_ / file.name, std::ios::out | std::ios::trunc);
  file.opened = file.stream.is_open();
  if (file.opened) return;
  // The stream does not say why; the system call under it left the reason in errno.
  file.openFailure = errno != 0 ? lastFailureReason() : "unknown reason";
  if (warnAtOnce_ != nullptr) {
    warnAtOnce_->warning("cannot open " + std::string(file.name) + ": " + file.openFailure);
  }
}

std::vector<RunFailure> OutputFiles::close() {
  std::vector<RunFailure> failures;
  for (File* file : {&gen_, &log_}) {
    std::optional<RunFailure> failure =
        closeChecked(file->stream, file->opened, file->openFailure, file->name);
    // whole is set only here, so an Outcome read before close() shows false for both files.
    file->whole = !failure;
    if (failure) failures.push_back(std::move(*failure));
  }
  return failures;
}

OutputFiles::Outcome OutputFiles::outcomeOf(const File& file) const {
  std::error_code unknownDirectory;
  std::filesystem::path path = std::filesystem::absolute(directory_ / file.name, unknownDirectory);
  // When no absolute path can be made, the relative one is reported rather than an empty path.
  if (unknownDirectory) path = directory_ / file.name;
  return {file.name, path, file.opened, file.openFailure, file.whole};
}

}  // namespace hunters
