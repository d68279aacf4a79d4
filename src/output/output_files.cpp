#include "output/output_files.h"

#include <cerrno>
#include <ostream>

#include "output/line.h"
#include "run/platform.h"

namespace {

// Closes `file` and reports whether everything written to it arrived.
bool closeChecked(std::ofstream& file, bool opened, const char* name, std::ostream& errors) {
  if (!opened) {
    (Line() << "hunters: warning: could not open " << name << " for writing").writeTo(errors);
    return false;
  }
  file.close();
  if (file.fail()) {
    (Line() << "hunters: warning: could not write all of " << name).writeTo(errors);
    return false;
  }
  return true;
}

}  // namespace

OutputFiles::OutputFiles(std::filesystem::path directory, std::ostream* warnAtOnce)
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
    (Line() << "hunters: warning: cannot open " << file.name << ": " << file.openFailure)
        .writeTo(*warnAtOnce_);
  }
}

bool OutputFiles::close(std::ostream& errors) {
  gen_.whole = closeChecked(gen_.stream, gen_.opened, gen_.name, errors);
  log_.whole = closeChecked(log_.stream, log_.opened, log_.name, errors);
  return gen_.whole && log_.whole;
}

OutputFiles::Outcome OutputFiles::outcomeOf(const File& file) const {
  std::error_code unknownDirectory;
  std::filesystem::path path = std::filesystem::absolute(directory_ / file.name, unknownDirectory);
  if (unknownDirectory) path = directory_ / file.name;
  return {file.name, path, file.opened, file.openFailure, file.whole};
}
