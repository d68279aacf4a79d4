/*
 * Checks a command's output file names before anything runs, throwing a UsageError at the first
 * clash. It refuses a control character in a name, two outputs naming one file and an output
 * naming an input. checkExperimentOutputNames calls the other two checks in stages, adding the
 * experiment beside the table and the save file.
 */
#include "programs/hunters-lab/output_names.h"

#include <algorithm>

#include "os/files.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// The cast keeps bytes above 0x7f, such as UTF-8, from counting as control characters.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// Names that are files of their own, which another name could overwrite.
bool isFileName(const std::string& path) {
  return !path.empty() && path != "-" && !isWrittenInPlace(path);
}

std::string named(const NamedFile& file) { return file.label + " " + file.path; }

}  // namespace

void checkNotSameFile(const NamedFile& output, const std::vector<NamedFile>& others) {
  if (!isFileName(output.path)) return;
  for (const NamedFile& other : others) {
    if (isFileName(other.path) && namesSameFile(output.path, other.path)) {
      throw UsageError(named(other) + " and " + named(output) + " name the same file");
    }
  }
}

void checkOutputNames(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs) {
  for (const NamedFile& output : outputs) {
    if (std::any_of(output.path.begin(), output.path.end(), isControl)) {
      std::string shown = output.path;
      std::replace_if(shown.begin(), shown.end(), isControl, '?');
      throw UsageError(output.label + " " + shown +
                       ": a file name cannot hold a control character");
    }
  }
  // Each output is compared only with those before it, so each pair is checked once, earlier one
  // named first: --csv a then --html a gives "--csv a and --html a name the same file".
  for (size_t i = 0; i < outputs.size(); ++i) {
    checkNotSameFile(outputs[i], std::vector<NamedFile>(outputs.begin(), outputs.begin() + i));
  }
  for (const NamedFile& output : outputs) {
    if (!isFileName(output.path)) continue;
    for (const NamedFile& input : inputs) {
      if (isFileName(input.path) && namesSameFile(output.path, input.path)) {
        throw UsageError(named(output) + " would overwrite " + named(input) +
                         ", which this command reads");
      }
    }
  }
}

void checkExperimentOutputNames(std::vector<NamedFile> outputs, const NamedFile& beside,
                                const NamedFile& config, const NamedFile& answers,
                                const NamedFile& save) {
  // The beside experiment is left out here because it may be the config file itself.
  checkOutputNames(outputs, {config});
  outputs.push_back(beside);
  checkOutputNames(outputs, {answers});
  if (save.path.empty()) return;
  // The beside experiment is dropped again, so the save file is checked against the other outputs
  // and both inputs.
  outputs.pop_back();
  checkNotSameFile(save, outputs);
  checkOutputNames({save}, {answers, config});
}

}  // namespace hunters
