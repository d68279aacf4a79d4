#pragma once

#include <cstdint>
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

// The most a page's data may take: a browser opens it slowly beyond this, and
// the run is held in memory until the page is written.
constexpr uint64_t MAX_PAGE_DATA_BYTES = uint64_t{256} << 20;

// About how many bytes the data of a run of `parameters` takes when the maps
// of every `mapEvery`-th generation are kept: known before the run, so that a
// page too large can be refused before it starts.
uint64_t estimatedDataBytes(const RunParameters& parameters, int32_t mapEvery);

}  // namespace hunters
