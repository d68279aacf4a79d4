/*
 * Checks that a seeded RandomSource gives a fixed sequence and that reseeding the shared source
 * returned by randomSource() restarts it.
 */
#include "run/random_source.h"

#include <gtest/gtest.h>

#include <array>

TEST(RandomSource, SeededWithOneGivesTheKnownSequence) {
  RandomSource source(1);
  const std::array<int32_t, 10> expected{41,    18467, 6334,  26500, 19169,
                                         15724, 11478, 29358, 26962, 24464};
  for (int32_t value : expected) EXPECT_EQ(source.draw(), value);
}

TEST(RandomSource, ReseedingRestartsTheSequence) {
  // drawRandom draws from this shared source, as the equal draws after reseeding show.
  RandomSource& source = randomSource();
  source.seed(12345);
  const int32_t first = source.draw();
  const int32_t second = source.draw();
  source.seed(12345);
  EXPECT_EQ(drawRandom(), first);
  EXPECT_EQ(drawRandom(), second);
}
