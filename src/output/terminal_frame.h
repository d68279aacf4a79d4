#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_parameters.h"
#include "model/living_count.h"
#include "model/world.h"
#include "os/terminal.h"

namespace hunters {

// What a frame on the terminal is made of: the map in a frame, with colour,
// and a status line under it. Everything here only builds text; the view
// decides when it goes out.

// The status under the map, in two lines: where the run stands, then who is
// alive, so that it fits 80 columns however long the run. In a narrower
// terminal each line takes a shorter form that fits `columns`, and is cut
// only when even the shortest does not.
using StatusLines = std::array<std::string, 2>;
constexpr int32_t ANY_WIDTH = INT32_MAX;

// The status under the empty world, before the first generation.
StatusLines emptyWorldStatus(const RunParameters& parameters, uint32_t seed,
                             int32_t columns = ANY_WIDTH);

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
StatusLines roundStatus(const RoundStatus& status, const TerminalLook& look,
                        int32_t columns = ANY_WIDTH);

// The map in its frame, one string per screen line, colour codes included.
std::vector<std::string> framedMap(const World& world, const TerminalLook& look);

// The columns that `text` fills on the screen: escape sequences take none, and
// a UTF-8 character takes one.
int32_t visibleWidth(std::string_view text);

// `text` cut to the first `columns` it fills on the screen, escape sequences
// kept and any colour ended.
std::string cutToWidth(std::string_view text, int32_t columns);

// `text` broken into lines of at most `columns` between words (a word longer
// than a line is cut), each line ended by a newline.
std::string wrapWords(std::string_view text, int32_t columns);

// The narrowest terminal whose status lines still say something.
constexpr int32_t NARROWEST_STATUS = 20;

// The smallest terminal that shows every frame of a run without wrapping or
// scrolling: the framed map (at least NARROWEST_STATUS wide), the two status
// lines, shortened to its width, and the line below them where the cursor waits.
TerminalSize sizeNeeded(const RunParameters& parameters);

}  // namespace hunters
