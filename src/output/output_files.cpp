#include "output/output_files.h"

#include <cerrno>
#include <ostream>

#include "os/environment.h"

namespace hunters {

namespace {

// Closes `file` and reports whether everything written to it arrived.
bool closeChecked(std::ofstream& file, bool opened, const std::string& openFailure,
                  const char* name, Diagnostics& diagnostics) {
  if (!opened) {
    diagnostics.warning("could not open " + std::string(name) + " for writing: " + openFailure);
    return false;
  }
  file.close();
  if (file.fail()) {
    diagnostics.warning("could not write all of " + std::string(name));
    return false;
  }
  return true;
}

}  // namespace

OutputFiles::OutputFiles(std::filesystem::path directory, Diagnostics* warnAtOnce)
    : directory_(std::move(directory)), warnAtOnce_(warnAtOnce) {}

void OutputFiles::open() {
  open(gen_);
  open(log_);
}

void OutputFiles::open(File& file) {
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

bool OutputFiles::close(Diagnostics& diagnostics) {
  gen_.whole = closeChecked(gen_.stream, gen_.opened, gen_.openFailure, gen_.name, diagnostics);
  log_.whole = closeChecked(log_.stream, log_.opened, log_.openFailure, log_.name, diagnostics);
  return gen_.whole && log_.whole;
}

OutputFiles::Outcome OutputFiles::outcomeOf(const File& file) const {
  std::error_code unknownDirectory;
  std::filesystem::path path = std::filesystem::absolute(directory_ / file.name, unknownDirectory);
  if (unknownDirectory) path = directory_ / file.name;
  return {file.name, path, file.opened, file.openFailure, file.whole};
}

}  // namespace hunters
