/*
 * Turns a World and the run's counts into terminal text. framedMap draws the grid between frame
 * edges, one string per row, with colour codes when the look asks for them. emptyWorldStatus and
 * roundStatus build the two status lines, each offered in forms from longest to shortest, and
 * fitted keeps the first form that fits the columns. visibleWidth, cutToWidth and wrapWords
 * measure text in screen columns, skipping escape sequences and UTF-8 continuation bytes, and
 * sizeNeeded gives the terminal size a whole frame takes.
 */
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
// The line-drawing pieces are multi-byte UTF-8 strings, so they are appended as strings, and
// visibleWidth counts each one as a single column.
constexpr FramePieces LINE_DRAWING{"┌", "┐", "└", "┘", "─", "│"};
constexpr FramePieces ASCII_FRAME{"+", "+", "+", "+", "-", "|"};

const char* colourOf(int32_t cell, std::span<const Hunter> hunters) {
  const SquareStyle* style = styleOfCell(cell, hunters);
  return style != nullptr ? style->terminalColour : nullptr;
}

std::string edge(const char* left, const char* horizontal, const char* right, int32_t width) {
  std::string line = left;
  // The edge takes one horizontal piece per map column, so it lines up with rows that hold one
  // symbol per square between two verticals.
  for (int32_t x = 0; x < width; ++x) line += horizontal;
  return line + right;
}

// One row of squares between the frame's sides; a colour is set only where it changes.
std::string framedRow(const World& world, int32_t y, const TerminalLook& look,
                      const FramePieces& pieces) {
  std::string line = pieces.vertical;
  // Holds the colour last set in this row. Comparing pointers works because a given style always
  // hands back the same constant string.
  const char* current = nullptr;
  const WorldShape shape = world.shape();
  for (int32_t x = 0; x < shape.width; ++x) {
    const int32_t cell = world.grid[shape.cellOf(x, y)];
    const char* colour = colourOf(cell, world.hunters);
    // An empty square has no colour and leaves the current one set, since a blank shows none.
    // PLAIN goes before a new colour only when another colour is already set.
    if (look.colour && colour != nullptr && colour != current) {
      if (current != nullptr) line += PLAIN;
      line += colour;
      current = colour;
    }
    line += mapSymbol(cell, world.hunters);
  }
  // Whenever a colour was set in the row, PLAIN is added before the closing side, so the side is
  // not written after a colour code.
  if (current != nullptr) line += PLAIN;
  return line + pieces.vertical;
}

std::string counted(int32_t count, const char* thing) {
  // Plurals add an 's': counted(1, "hunter") gives "1 hunter", and counted(0, "food cell") gives
  // "0 food cells".
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// The first of `forms` (the longest first) that fits in `columns`; the last
// one, cut, when none does.
std::string fitted(std::initializer_list<std::string> forms, int32_t columns) {
  for (const std::string& form : forms) {
    if (visibleWidth(form) <= columns) return form;
  }
  // When no form fits, only the last and shortest one is cut. For example, at 8 columns "G 12/30 R
  // 5/100" becomes "G 12/30 ".
  return cutToWidth(*(forms.end() - 1), columns);
}

// "A 3  S 4  H 5  N 0", each letter in its map colour, with `gap` between strategies.
std::string livingByStrategy(const LivingCounts& living, const TerminalLook& look,
                             const char* gap) {
  std::string text;
  for (size_t s = 0; s < STRATEGY_STYLES.size(); ++s) {
    if (s > 0) text += gap;
    // The letters take their strategy colours only when the look asks for colour; each count
    // follows after PLAIN.
    if (look.colour) text += STRATEGY_STYLES[s].terminalColour;
    text += STRATEGY_STYLES[s].symbol;
    if (look.colour) text += PLAIN;
    text += ' ' + std::to_string(living.byStrategy[s]);
  }
  return text;
}

StatusLines roundStatusWithTotal(const RoundStatus& status, int32_t total, const TerminalLook& look,
                                 int32_t columns) {
  const std::string generation = std::to_string(status.generation);
  const std::string generations = std::to_string(status.generationCount);
  const std::string round = std::to_string(status.round);
  const std::string rounds = std::to_string(status.roundCount);
  const std::string where =
      "Generation " + generation + " of " + generations + ", round " + round + " of " + rounds;
  // The position line comes in three forms, longest first: the full position with the seed, the
  // same without the seed, then "G 3/10 R 7/50". The living line's shorter form drops the total
  // and narrows the gap between strategies to one space.
  return {fitted({where + " | seed " + std::to_string(status.seed), where,
                  "G " + generation + "/" + generations + " R " + round + "/" + rounds},
                 columns),
          fitted({std::to_string(total) + " alive: " + livingByStrategy(status.living, look, "  "),
                  livingByStrategy(status.living, look, " ")},
                 columns)};
}

}  // namespace

StatusLines emptyWorldStatus(const RunParameters& parameters, uint32_t seed, int32_t columns) {
  const std::string before =
      "The empty world, before generation 1 of " + std::to_string(parameters.generationCount);
  const std::string placed = counted(parameters.hunterCount, "hunter") + " and " +
                             counted(parameters.foodCellCount, "food cell");
  return {fitted({before + " | seed " + std::to_string(seed), before, "The empty world"}, columns),
          fitted({placed + " are placed as each generation starts", placed,
                  std::to_string(parameters.hunterCount) + " hunters, " +
                      std::to_string(parameters.foodCellCount) + " food"},
                 columns)};
}

StatusLines roundStatus(const RoundStatus& status, const TerminalLook& look, int32_t columns) {
  return roundStatusWithTotal(status, status.living.total(), look, columns);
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
  // Each byte that starts a character counts once: "─" is three bytes, one lead and two
  // continuation, and adds one column.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      // A control sequence ends with its first byte from '@' to '~'.
      i += 2;
      while (i < text.size() && (text[i] < '@' || text[i] > '~')) ++i;
      // The loop's increment then steps past the final byte, so the whole sequence adds nothing to
      // the width.
      continue;
    }
    // UTF-8 continuation bytes add nothing to the character they belong to.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++width;
  }
  return width;
}

std::string cutToWidth(std::string_view text, int32_t columns) {
  std::string cut;
  int32_t width = 0;
  bool coloured = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      const size_t start = i;
      i += 2;
      while (i < text.size() && (text[i] < '@' || text[i] > '~')) ++i;
      cut += text.substr(start, i + 1 - start);
      coloured = true;
      continue;
    }
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    // The cut stops at the first character start past the limit, so a multi-byte character is kept
    // or dropped whole. Escape sequences met before that point are still copied, including any
    // that come right after the last kept character.
    if (starts && width == columns) break;
    if (starts) ++width;
    cut += text[i];
  }
  // PLAIN is appended whenever any escape sequence was copied, even if the text had already reset
  // its colour.
  return coloured ? cut + PLAIN : cut;
}

std::string wrapWords(std::string_view text, int32_t columns) {
  std::string wrapped;
  std::string line;
  const auto endLine = [&] {
    if (!line.empty()) wrapped += line + '\n';
    line.clear();
  };
  size_t at = 0;
  while (at < text.size()) {
    const size_t space = text.find(' ', at);
    std::string word(
        text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at));
    at = space == std::string_view::npos ? text.size() : space + 1;
    // A run of spaces yields empty words, which are skipped, so no line starts or ends with a
    // space.
    if (word.empty()) continue;
    // A word that would push the line past columns, counting the joining space, first closes the
    // current line.
    if (!line.empty() && visibleWidth(line) + 1 + visibleWidth(word) > columns) endLine();
    // A word wider than a whole line is split into full-width pieces, each on its own line, and
    // the rest begins the next line. For example, at 4 columns "abcdefghij" gives "abcd" and
    // "efgh", and "ij" carries on.
    while (visibleWidth(word) > columns) {
      wrapped += cutToWidth(word, columns) + '\n';
      word.erase(0, cutToWidth(word, columns).size());
    }
    line += (line.empty() ? "" : " ") + word;
  }
  endLine();
  return wrapped;
}

// For example, a 60 by 20 world needs 62 by 25, while a world 10 wide still needs 20 columns so
// the status lines can say something.
TerminalSize sizeNeeded(const RunParameters& parameters) {
  // The frame's two edges, the two status lines and the cursor's line.
  return {std::max(parameters.worldWidth + 2, NARROWEST_STATUS), parameters.worldHeight + 5};
}

}  // namespace hunters
