/*
 * Checks that RandomSource's draws from seed 1 match a fixed sequence and that two equal sources
 * give the same draws.
 */
#include "core/random_source.h"

#include <gtest/gtest.h>

#include <array>

namespace hunters {

TEST(RandomSource, SeededWithOneGivesTheKnownSequence) {
  RandomSource source(1);
  const std::array<int32_t, 10> expected{41,    18467, 6334,  26500, 19169,
                                         15724, 11478, 29358, 26962, 24464};
  for (int32_t value : expected) EXPECT_EQ(source.draw(), value);
}

TEST(RandomSource, EqualSourcesGiveTheSameDrawsFromThenOn) {
  RandomSource source(12345);
  const RandomSource copy = source;
  EXPECT_EQ(source, copy);
  source.draw();
  EXPECT_NE(source, copy);
  // One draw on each side brings the copy level with the source again.
  RandomSource behind = copy;
  behind.draw();
  EXPECT_EQ(source, behind);
  EXPECT_EQ(source.draw(), behind.draw());
}

}  // namespace hunters
