#pragma once

#include <string>
#include <vector>

#include "lab/parameter_names.h"
#include "run/run_parameters.h"

// Where a command's parameters come from: an answers file as a base, and
// name=value overrides.
struct ParameterSources {
  std::string answersFile;  // empty for none
  std::vector<std::string> sets;
};

// The parameters from the answers file with the overrides applied. Without an
// answers file, every parameter but those in `varied` must be set. A LabError
// for an unknown name or bad value, a parameter set twice or both set and
// varied, or an unreadable or short answers file. Bounds are not checked here.
RunParameters baseParameters(const ParameterSources& sources,
                             const std::vector<const NamedParameter*>& varied = {});
