/*
 * Checks firstOutOfBounds, which reads a run's parameters in dialogue order and returns the first
 * one out of bounds, with its value, its accepted range and that range in words. The bounds on
 * hunters and food cells depend on the world's size, and the limits on width and height come from
 * CONSOLE_WORLD or MODEL_WORLD. answered builds the parameters from sixteen answers in dialogue
 * order.
 */
#include "core/parameter_check.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "support/run_parameters.h"

namespace hunters {

namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

}  // namespace

TEST(ParameterCheck, NamesTheFirstValueOutOfItsBoundsWithItsRangeAndWhy) {
  struct Case {
    std::array<int32_t, 16> answers;
    const char* name;
    int32_t value;
    AcceptedRange range;
    const char* accepted;
    WorldLimits limits = CONSOLE_WORLD;
  };
  // Worked bounds: a 20 x 8 world holds 20 * 8 = 160 hunters, and 150 hunters leave 160 - 150 = 10
  // food cells; the model's 255 x 255 world has 65025 squares, where 40000 hunters leave 25025
  // food cells.
  const Case cases[]{
      {{76, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, "width", 76, {1, 75}, "1 to 75"},
      {{20, 0, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0}, "height", 0, {1, 22}, "1 to 22"},
      // The world's size bounds the hunters, and with them the food cells.
      {{20, 8, 161, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "hunters",
       161,
       {1, 160},
       "1 to 160 with this world"},
      {{1, 1, 2, 0, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "hunters",
       2,
       {1, 1},
       "only 1 with this world"},
      {{20, 8, 150, 11, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "food_cells",
       11,
       {0, 10},
       "0 to 10 with this world"},
      {{20, 8, 30, 10, -1, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "food_value",
       -1,
       {0, MAX},
       "0 or more"},
      {{20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 0, 5, 6, 10, 0}, "vision", 0, {1, MAX}, "1 or more"},
      // Several out of bounds: the first in the dialogue's order.
      {{20, 8, 30, 10, 2, -3, 2, 1, 0, 1, 0, 3, 5, 0, 0, 0},
       "start_food",
       -3,
       {0, MAX},
       "0 or more"},
      // The model's bounds: the same rules, a larger world.
      {{256, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "width",
       256,
       {1, 255},
       "1 to 255",
       MODEL_WORLD},
      {{76, 256, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "height",
       256,
       {1, 255},
       "1 to 255",
       MODEL_WORLD},
      {{255, 255, 65026, 0, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "hunters",
       65026,
       {1, 65025},
       "1 to 65025 with this world",
       MODEL_WORLD},
      {{255, 255, 40000, 25026, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, 0},
       "food_cells",
       25026,
       {0, 25025},
       "0 to 25025 with this world",
       MODEL_WORLD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ParameterRefusal> refusal = firstOutOfBounds(answered(c.answers), c.limits);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(std::string(refusal->parameter->name), c.name);
    EXPECT_EQ(refusal->value, c.value);
    EXPECT_EQ(refusal->range.lowest, c.range.lowest);
    EXPECT_EQ(refusal->range.highest, c.range.highest);
    EXPECT_EQ(refusal->accepted, c.accepted);
  }
}

// 75 x 22 = 1650 hunters with no food cells fill the largest console world, and the ninth and
// tenth answers take any int32 value.
TEST(ParameterCheck, RefusesNothingWhenEveryValueIsInBounds) {
  // The display delay has no bounds to hold here: it makes no run.
  for (const WorldLimits limits : {CONSOLE_WORLD, MODEL_WORLD}) {
    EXPECT_FALSE(
        firstOutOfBounds(answered({20, 8, 30, 10, 2, 3, 2, 1, 0, 1, 0, 3, 5, 6, 10, -1}), limits));
    EXPECT_FALSE(firstOutOfBounds(
        answered({75, 22, 1650, 0, 0, 0, 0, 0, MIN, MAX, 0, 1, 0, 1, 1, 0}), limits));
  }
  // The largest world the model takes, a hunter on every square.
  EXPECT_FALSE(firstOutOfBounds(
      answered({255, 255, 65025, 0, 0, 0, 0, 0, MIN, MAX, 0, 1, 0, 1, 1, 0}), MODEL_WORLD));
}

TEST(ParameterCheck, SaysAnyWholeNumberWithItsEnds) {
  const RunParameter& offset = *findParameter("attack_offset");
  // A parameter with no bounds of its own is described by the int32 limits themselves.
  EXPECT_EQ(boundsInWords(offset, {}, MODEL_WORLD),
            "a whole number from -2147483648 to 2147483647");
}

// Every parameter's page default must form a run in bounds under the smaller console limits, and
// each parameter needs a non-empty label.
TEST(ParameterCheck, TheRunTheExplorerOpensOnIsInBounds) {
  RunParameters opening;
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    SCOPED_TRACE(parameter.name);
    ASSERT_NE(parameter.label, nullptr) << "the page shows a label beside each name";
    EXPECT_FALSE(std::string(parameter.label).empty());
    opening.*parameter.field = parameter.pageDefault;
  }
  const std::optional<ParameterRefusal> refusal = firstOutOfBounds(opening, CONSOLE_WORLD);
  // The message dereferences refusal, which gtest evaluates only when the check fails, that is
  // when a refusal is present.
  EXPECT_FALSE(refusal) << refusal->parameter->name << " " << refusal->accepted;
}

}  // namespace hunters
