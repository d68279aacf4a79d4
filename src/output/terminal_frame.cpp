#include "output/terminal_frame.h"

#include <algorithm>
#include <cctype>

#include "output/console_map.h"
#include "output/strategy_styles.h"

namespace hunters {

namespace {

constexpr const char* PLAIN = "\x1b[0m";

// The pieces of a frame: corners, the horizontal and the vertical edge.
struct FramePieces {
  const char* topLeft;
  const char* topRight;
  const char* bottomLeft;
  const char* bottomRight;
  const char* horizontal;
  const char* vertical;
};
constexpr FramePieces LINE_DRAWING{"┌", "┐", "└", "┘", "─", "│"};
constexpr FramePieces ASCII_FRAME{"+", "+", "+", "+", "-", "|"};

const char* colourOf(int32_t cell, std::span<const Hunter> hunters) {
  const SquareStyle* style = styleOfCell(cell, hunters);
  return style != nullptr ? style->terminalColour : nullptr;
}

std::string edge(const char* left, const char* horizontal, const char* right, int32_t width) {
  std::string line = left;
  for (int32_t x = 0; x < width; ++x) line += horizontal;
  return line + right;
}

// One row of squares between the frame's sides; a colour is set only where it changes.
std::string framedRow(const World& world, int32_t y, const TerminalLook& look,
                      const FramePieces& pieces) {
  std::string line = pieces.vertical;
  const char* current = nullptr;
  const WorldShape shape = world.shape();
  for (int32_t x = 0; x < shape.width; ++x) {
    const int32_t cell = world.grid[shape.cellOf(x, y)];
    const char* colour = colourOf(cell, world.hunters);
    if (look.colour && colour != nullptr && colour != current) {
      if (current != nullptr) line += PLAIN;
      line += colour;
      current = colour;
    }
    line += mapSymbol(cell, world.hunters);
  }
  if (current != nullptr) line += PLAIN;
  return line + pieces.vertical;
}

std::string counted(int32_t count, const char* thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

StatusLines roundStatusWithTotal(const RoundStatus& status, int32_t total,
                                 const TerminalLook& look) {
  StatusLines lines{"Generation " + std::to_string(status.generation) + " of " +
                        std::to_string(status.generationCount) + ", round " +
                        std::to_string(status.round) + " of " + std::to_string(status.roundCount) +
                        " | seed " + std::to_string(status.seed),
                    std::to_string(total) + " alive:"};
  for (size_t s = 0; s < STRATEGY_STYLES.size(); ++s) {
    lines[1] += s == 0 ? " " : "  ";
    if (look.colour) lines[1] += STRATEGY_STYLES[s].terminalColour;
    lines[1] += STRATEGY_STYLES[s].symbol;
    if (look.colour) lines[1] += PLAIN;
    lines[1] += ' ' + std::to_string(status.living.byStrategy[s]);
  }
  return lines;
}

int32_t widest(const StatusLines& lines) {
  return std::max(visibleWidth(lines[0]), visibleWidth(lines[1]));
}

}  // namespace

LivingCounts countLiving(std::span<const Hunter> hunters) {
  LivingCounts counts;
  for (const Hunter& hunter : hunters) {
    if (hunter.isAlive()) ++counts.byStrategy[static_cast<size_t>(hunter.strategy())];
  }
  return counts;
}

StatusLines emptyWorldStatus(const RunParameters& parameters, uint32_t seed) {
  return {"The empty world, before generation 1 of " + std::to_string(parameters.generationCount) +
              " | seed " + std::to_string(seed),
          counted(parameters.hunterCount, "hunter") + " and " +
              counted(parameters.foodCellCount, "food cell") +
              " are placed as each generation starts"};
}

StatusLines roundStatus(const RoundStatus& status, const TerminalLook& look) {
  return roundStatusWithTotal(status, status.living.total(), look);
}

std::vector<std::string> framedMap(const World& world, const TerminalLook& look) {
  const FramePieces& pieces = look.lineDrawing ? LINE_DRAWING : ASCII_FRAME;
  const WorldShape shape = world.shape();
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(shape.height) + 2);
  lines.push_back(edge(pieces.topLeft, pieces.horizontal, pieces.topRight, shape.width));
  for (int32_t y = 0; y < shape.height; ++y) {
    lines.push_back(framedRow(world, y, look, pieces));
  }
  lines.push_back(edge(pieces.bottomLeft, pieces.horizontal, pieces.bottomRight, shape.width));
  return lines;
}

int32_t visibleWidth(std::string_view text) {
  int32_t width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      // A control sequence ends with its first byte from '@' to '~'.
      i += 2;
      while (i < text.size() && (text[i] < '@' || text[i] > '~')) ++i;
      continue;
    }
    // UTF-8 continuation bytes add nothing to the character they belong to.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++width;
  }
  return width;
}

TerminalSize sizeNeeded(const RunParameters& parameters, uint32_t seed) {
  // The widest round status: the last round of the last generation, with
  // every count as wide as the number of hunters.
  RoundStatus last{parameters.generationCount,
                   parameters.generationCount,
                   parameters.roundCount,
                   parameters.roundCount,
                   {},
                   seed};
  last.living.byStrategy.fill(parameters.hunterCount);
  const int32_t statusWidth =
      std::max(widest(roundStatusWithTotal(last, parameters.hunterCount, {})),
               widest(emptyWorldStatus(parameters, seed)));
  // The frame's two edges, the two status lines and the cursor's line.
  return {std::max(parameters.worldWidth + 2, statusWidth), parameters.worldHeight + 5};
}

}  // namespace hunters
