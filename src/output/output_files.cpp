#include "output/output_files.h"

#include <ostream>

#include "output/line.h"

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

void OutputFiles::open() {
  gen_.open(directory_ / REPORT_NAME, std::ios::out | std::ios::trunc);
  genOpened_ = gen_.is_open();
  log_.open(directory_ / LOG_NAME, std::ios::out | std::ios::trunc);
  logOpened_ = log_.is_open();
}

bool OutputFiles::close(std::ostream& errors) {
  const bool genWhole = closeChecked(gen_, genOpened_, REPORT_NAME, errors);
  const bool logWhole = closeChecked(log_, logOpened_, LOG_NAME, errors);
  return genWhole && logWhole;
}
