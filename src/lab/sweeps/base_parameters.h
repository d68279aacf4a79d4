#pragma once

#include <string>
#include <vector>

#include "core/run_parameters.h"
#include "lab/sweeps/parameter_assignments.h"

namespace hunters {

// Where a command's parameters come from: an answers file as a base, and
// name=value overrides, from an experiment file and from the command line.
struct ParameterSources {
  std::string answersFile;  // empty for none
  // From an experiment file: applied first, each only where the command line
  // neither sets nor varies its parameter.
  std::vector<std::string> fileSets;
  std::vector<std::string> sets;
};

// The parameters from the answers file with the overrides applied. Without an
// answers file, every parameter but those in `varied` must be set. A UsageError
// for an unknown name or bad value, a parameter set twice or both set and
// varied, or an unreadable or short answers file. Bounds are not checked here.
RunParameters baseParameters(const ParameterSources& sources,
                             const std::vector<const RunParameter*>& varied = {});

}  // namespace hunters
