// Feeds arbitrary bytes to the start-up dialogue as the user's answers. Every
// input must end in one of two ways: sixteen answers that all lie inside their
// bounds, or the end of input before the last one. Anything else aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "core/run_parameters.h"
#include "output/answers.h"

namespace hunters {
namespace {

// Swallows the prompts: only the answers matter here.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

[[noreturn]] void reject(const char* what, int32_t value) {
  std::fprintf(stderr, "dialogue accepted an answer out of bounds: %s = %d\n", what, value);
  std::abort();
}

void expectWithin(const char* what, int32_t value, int64_t lowest, int64_t highest) {
  if (value < lowest || value > highest) reject(what, value);
}

void expectInsideBounds(const RunParameters& p) {
  constexpr int64_t TOP = std::numeric_limits<int32_t>::max();
  constexpr int64_t BOTTOM = std::numeric_limits<int32_t>::min();
  expectWithin("worldWidth", p.worldWidth, 1, CONSOLE_WORLD.width);
  expectWithin("worldHeight", p.worldHeight, 1, CONSOLE_WORLD.height);
  // The two bounds that depend on earlier answers: every hunter and every food
  // cell must find a square of its own.
  const int64_t squares = int64_t{p.worldWidth} * p.worldHeight;
  expectWithin("hunterCount", p.hunterCount, 1, squares);
  expectWithin("foodCellCount", p.foodCellCount, 0, squares - p.hunterCount);
  expectWithin("foodValue", p.foodValue, 0, TOP);
  expectWithin("startFood", p.startFood, 0, TOP);
  expectWithin("consumption", p.consumption, 0, TOP);
  expectWithin("attackCost", p.attackCost, 0, TOP);
  expectWithin("attackOffset", p.attackOffset, BOTTOM, TOP);
  expectWithin("shareOffset", p.shareOffset, BOTTOM, TOP);
  expectWithin("hoardOffset", p.hoardOffset, BOTTOM, TOP);
  expectWithin("visionRange", p.visionRange, 1, TOP);
  expectWithin("maxPower", p.maxPower, 0, TOP);
  expectWithin("generationCount", p.generationCount, 1, TOP);
  expectWithin("roundCount", p.roundCount, 1, TOP);
  expectWithin("sleepDelay", p.sleepDelay, 0, TOP);
}

}  // namespace
}  // namespace hunters

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  hunters::DiscardingBuffer discard;
  std::ostream out(&discard);
  const hunters::Answers answers = hunters::readAnswers(in, out);
  if (answers.unanswered == nullptr) {
    hunters::expectInsideBounds(answers.parameters);
  } else if (!in.eof()) {
    // Nothing but the end of the answers may stop the dialogue early.
    std::fprintf(stderr, "dialogue gave up before the end of its input\n");
    std::abort();
  }
  return 0;
}
