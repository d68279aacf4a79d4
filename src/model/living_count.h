#pragma once

#include <cstdint>

#include "agents/strategy.h"
#include "model/world.h"

namespace hunters {

// The hunters of a moment by strategy, indexed by Strategy.
struct LivingCounts {
  StrategyCounts byStrategy{};
  int32_t total() const;
};

// The hunters standing on the map, by strategy. After a round these are
// exactly the living, as the dead leave the map when they die; the empty world
// shown before the first generation has nobody on it.
LivingCounts countLiving(const World& world);

}  // namespace hunters
