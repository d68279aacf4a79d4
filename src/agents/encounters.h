#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>

#include "agents/hunter.h"

// Meets every hunter next to hunter `index` (left, right, up, down) that it has
// not met in this round. Requires: `index` alive and on its cell.
void findEncounters(std::span<const int32_t> grid, int32_t worldHeight, int32_t worldWidth,
                    std::span<Hunter> hunters, int32_t index, std::ostream& logStream);

// Settles one meeting by the two strategies: a fight, a sharing or nothing;
// narrates it to `logStream`, moves the scores, marks the pair as met and breaks
// both ties. A hunter that is neither attacking nor sharing acts as a hoarder.
void resolveEncounter(std::span<Hunter> hunters, int32_t initiator, int32_t partner,
                      std::ostream& logStream);
