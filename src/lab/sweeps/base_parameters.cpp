/*
 * Builds the starting RunParameters for a command. It begins from the answers file when one is
 * named, then applies the experiment file's assignments, then the --set ones. It keeps every
 * parameter named so far in `given`, so a repeat, or a clash with a varied parameter, is refused.
 */
#include "lab/sweeps/base_parameters.h"

#include <algorithm>

#include "lab/sweeps/answers_file.h"
#include "output/diagnostics.h"

namespace hunters {

RunParameters baseParameters(const ParameterSources& sources,
                             const std::vector<const RunParameter*>& varied) {
  RunParameters parameters;
  // Without an answers file, the fields keep their default values until assignments fill them; the
  // check at the end demands that every one is filled.
  if (!sources.answersFile.empty()) parameters = readAnswersFile(sources.answersFile);
  std::vector<const RunParameter*> given = varied;
  for (const std::string& assignment : sources.fileSets) {
    const auto [parameter, value] = parseAssignment(assignment);
    // `given` starts as the varied list, so this one test refuses both a varied parameter and one
    // the file sets twice.
    if (std::find(given.begin(), given.end(), parameter) != given.end()) {
      throw UsageError(std::string(parameter->name) +
                       " is both set and varied in the experiment file");
    }
    given.push_back(parameter);
    parameters.*parameter->field = value;
  }
  for (const std::string& assignment : sources.sets) {
    const auto [parameter, value] = parseAssignment(assignment);
    if (std::find(varied.begin(), varied.end(), parameter) != varied.end()) {
      throw UsageError(std::string(parameter->name) +
                       " is both set with --set and varied with --vary");
    }
    // This also catches a --set of a parameter that the experiment file has already set.
    if (std::find(given.begin(), given.end(), parameter) != given.end()) {
      throw UsageError(std::string(parameter->name) + " is set twice");
    }
    given.push_back(parameter);
    parameters.*parameter->field = value;
  }
  if (!sources.answersFile.empty()) return parameters;
  std::string missing;
  // Collects every named parameter that is neither given nor varied, comma-separated, so that one
  // error names them all.
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    if (std::find(given.begin(), given.end(), &parameter) != given.end()) continue;
    if (!missing.empty()) missing += ", ";
    missing += parameter.name;
  }
  if (!missing.empty()) {
    throw UsageError("without --answers every parameter must be set; missing: " + missing);
  }
  return parameters;
}

}  // namespace hunters
