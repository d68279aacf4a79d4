#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "agents/hunter.h"
#include "model/run_parameters.h"
#include "model/world.h"
#include "os/terminal.h"

namespace hunters {

// What a frame on the terminal is made of: the map in a frame, with colour,
// and a status line under it. Everything here only builds text; the view
// decides when it goes out.

// Living hunters by strategy, indexed by Strategy: attacking, sharing,
// hoarding, undecided (the N of the map).
struct LivingCounts {
  std::array<int32_t, 4> byStrategy{};
  int32_t total() const { return byStrategy[0] + byStrategy[1] + byStrategy[2] + byStrategy[3]; }
};
LivingCounts countLiving(std::span<const Hunter> hunters);

// The status under the map, in two lines: where the run stands, then who is
// alive, so that it fits 80 columns however long the run.
using StatusLines = std::array<std::string, 2>;

// The status under the empty world, before the first generation.
StatusLines emptyWorldStatus(const RunParameters& parameters, uint32_t seed);

// Where a run stands at the end of a round.
struct RoundStatus {
  int32_t generation = 0;
  int32_t generationCount = 0;
  int32_t round = 0;
  int32_t roundCount = 0;
  LivingCounts living;
  uint32_t seed = 0;
};
// The status under a round's map; its strategy letters in their map colours.
StatusLines roundStatus(const RoundStatus& status, const TerminalLook& look);

// The map in its frame, one string per screen line, colour codes included.
std::vector<std::string> framedMap(const World& world, const TerminalLook& look);

// The columns that `text` fills on the screen: escape sequences take none, and
// a UTF-8 character takes one.
int32_t visibleWidth(std::string_view text);

// The smallest terminal that shows every frame of a run without wrapping or
// scrolling: the framed map, the widest status the run can have, and the
// line below it where the cursor waits.
TerminalSize sizeNeeded(const RunParameters& parameters, uint32_t seed);

}  // namespace hunters
