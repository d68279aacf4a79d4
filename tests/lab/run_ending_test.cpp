/*
 * Checks how the stop-at text becomes a RunEnding and how a FixationStreak decides that a run is
 * over. runEndingOfText parses the text, and stopAtRefusal gives an empty message for exactly the
 * texts it accepts. The streak is fed one holder per generation through add, and endsRun compares
 * its length with the ending's span.
 */
#include "lab/tables/run_ending.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace hunters {
namespace {

// The empty text gives span 0 and a bare fixation gives 1; an explicit span must be plain decimal
// from 1 up to the largest int32, with no sign, leading zero or trailing space.
TEST(RunEnding, StopAtTextNamesTheSpanOfAFixation) {
  struct Case {
    const char* text;
    std::optional<int32_t> span;  // none: refused
  };
  const std::vector<Case> cases{
      {"", 0},
      {"fixation", 1},
      {"fixation:1", 1},
      {"fixation:12", 12},
      {"fixation:2147483647", 2147483647},
      {"fixation:0", std::nullopt},
      {"fixation:", std::nullopt},
      {"fixation:007", std::nullopt},
      {"fixation:+3", std::nullopt},
      {"fixation:-3", std::nullopt},
      {"fixation:3 ", std::nullopt},
      {"fixation:2147483648", std::nullopt},
      {"fixation3", std::nullopt},
      {"generations", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<RunEnding> ending = runEndingOfText(c.text);
    ASSERT_EQ(ending.has_value(), c.span.has_value()) << c.text;
    // Parsing and the refusal message must agree on every text.
    EXPECT_EQ(stopAtRefusal(c.text).empty(), c.span.has_value()) << c.text;
    if (ending) {
      EXPECT_EQ(ending->fixationSpan, *c.span) << c.text;
    }
  }
}

// The streak counts generations in a row held by one and the same class.
TEST(RunEnding, AStreakIsOfOneClassInARow) {
  constexpr std::optional<size_t> NONE;
  struct Case {
    std::vector<std::optional<size_t>> holders;
    int32_t length;
  };
  const std::vector<Case> cases{
      {{}, 0},
      {{0}, 1},
      {{0, 0, 0}, 3},
      {{0, 0, 1}, 1},        // another class starts again
      {{2, 2, NONE}, 0},     // several classes, or nobody: no streak
      {{1, NONE, 1, 1}, 2},  // a break resets it
  };
  for (const Case& c : cases) {
    FixationStreak streak;
    for (const std::optional<size_t> holder : c.holders) streak.add(holder);
    EXPECT_EQ(streak.length(), c.length);
    // A streak of 0 never ends a run, even against span 0, while one of length n ends it at span n
    // but not yet at n + 1, and never under the Generations ending.
    EXPECT_EQ(streak.endsRun(RunEnding{c.length}), c.length > 0);
    EXPECT_FALSE(streak.endsRun(RunEnding{c.length + 1}));
    EXPECT_FALSE(streak.endsRun(RunEnding::Generations));
  }
}

}  // namespace
}  // namespace hunters
