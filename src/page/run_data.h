#pragma once

#include <string>

#include "page/run_record.h"

namespace hunters {

// The run as one compact JSON object, for the page and for any tool that reads it:
//   "parameters": the fifteen named parameters (see run/parameter_names.h),
//   "seed": the run's seed,
//   "frames": every map in order, each {"generation", "round", "living", "rows"},
//   "census": one object per generation, keyed by the census table's columns.
// Safe to place inside an HTML <script> element as it is.
std::string runDataJson(const RunRecord& record);

}  // namespace hunters
