// Feeds arbitrary bytes to hunters-lab as the text of an experiment file. The
// lab must either refuse it with a UsageError or return its settings; and
// settings whose keys are plain option names, written back as the lab writes
// an experiment, must read as the same settings. Anything else aborts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/diagnostics.h"
#include "programs/hunters-lab/experiment_file.h"

namespace hunters {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "experiment file: %s:\n%s\n", what.c_str(), text.c_str());
  std::abort();
}

// A key as the lab writes one: a long option name or a parameter name.
bool isPlainKey(const std::string& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

bool same(const std::vector<ExperimentSetting>& a, const std::vector<ExperimentSetting>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.key == y.key && x.values == y.values && x.list == y.list;
  });
}

void expectSameWhenWrittenBack(const std::vector<ExperimentSetting>& settings) {
  if (!std::all_of(settings.begin(), settings.end(),
                   [](const ExperimentSetting& s) { return isPlainKey(s.key); })) {
    return;
  }
  std::string text;
  try {
    text = experimentSettingsText(settings);
  } catch (const UsageError& error) {
    fail(std::string("refuses to write what it read: ") + error.what(), "");
  }
  std::vector<ExperimentSetting> reread;
  try {
    reread = readExperimentText(text, "written back");
  } catch (const UsageError& error) {
    fail(std::string("refuses what it wrote: ") + error.what(), text);
  }
  if (!same(settings, reread)) fail("reads what it wrote differently", text);
}

}  // namespace
}  // namespace hunters

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The lab refuses a larger file before it reads a line of it.
  if (size > hunters::EXPERIMENT_FILE_LIMIT) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<hunters::ExperimentSetting> settings;
  try {
    settings = hunters::readExperimentText(text, "fuzzed");
  } catch (const hunters::UsageError&) {
    return 0;
  }
  hunters::expectSameWhenWrittenBack(settings);
  return 0;
}
