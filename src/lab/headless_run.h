#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "run/run_observer.h"
#include "run/run_parameters.h"

// A whole run as runSimulation drives it, but asking `stopRequested` before each
// generation: nothing once it said yes, and then the run's end was not told.
std::optional<RunEnd> runUnlessStopped(const RunParameters& parameters, uint32_t seed,
                                       RunObserver& observer,
                                       const std::function<bool()>& stopRequested);
