#include "lab/run_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "lab/run_list.h"

namespace hunters {
namespace {

// Places in a shuffled order, some runs more than once; each carries its
// place in that order as its offset, so that ties can be told apart.
std::vector<BlockPlace> shuffledPlaces(uint32_t runs, uint32_t seed) {
  std::vector<BlockPlace> places;
  for (uint32_t run = 0; run < runs; ++run) {
    places.push_back({run, run % 3, 0, run});
    if (run % 7 == 0) places.push_back({run, 9, 0, run});
  }
  std::shuffle(places.begin(), places.end(), std::mt19937(seed));
  for (size_t i = 0; i < places.size(); ++i) places[i].offset = i;
  return places;
}

// In memory, in one merge of chunks, and in several rounds of merges (more
// chunks than are merged at once): the same order, ties as they were added.
TEST(RunOrder, PutsPlacesInRunOrderKeepingTiesInTheOrderAdded) {
  const std::vector<BlockPlace> places = shuffledPlaces(2000, 11);
  std::vector<BlockPlace> expected = places;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const BlockPlace& a, const BlockPlace& b) { return a.run < b.run; });
  struct Case {
    const char* name;
    size_t chunk;
  };
  const std::vector<Case> cases{
      {"in memory", RunOrder::CHUNK}, {"one merge", places.size() / 10}, {"rounds of merges", 7}};
  ASSERT_GT(places.size() / 7, RunOrder::MERGE_WIDTH);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOrder order(c.chunk);
    for (const BlockPlace& place : places) order.add(place);
    std::vector<BlockPlace> sorted;
    order.forEach([&](const BlockPlace& place) { sorted.push_back(place); });
    ASSERT_EQ(sorted.size(), expected.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
      EXPECT_EQ(sorted[i].run, expected[i].run) << i;
      EXPECT_EQ(sorted[i].offset, expected[i].offset) << i;
      EXPECT_EQ(sorted[i].file, expected[i].file) << i;
      EXPECT_EQ(sorted[i].length, expected[i].length) << i;
    }
  }
}

TEST(RunList, NamesAFewRunsAndCountsTheRest) {
  struct Case {
    std::vector<std::pair<uint64_t, uint64_t>> ranges;
    const char* text;
  };
  const std::vector<Case> cases{
      {{{3, 1}}, "run 3"},
      {{{3, 1}, {7, 1}, {9, 1}}, "runs 3, 7 and 9"},
      {{{0, 10}}, "runs 0, 1, 2, 3, 4, 5, 6, 7, 8 and 9"},
      {{{0, 400000000}}, "runs 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 and 399999990 more"},
      {{{5, 2}, {4294967290, 6}},
       "runs 5, 6, 4294967290, 4294967291, 4294967292, 4294967293, "
       "4294967294 and 4294967295"},
  };
  for (const Case& c : cases) {
    RunList list;
    for (const auto& [first, count] : c.ranges) list.add(first, count);
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(list.text(), c.text);
  }
  EXPECT_TRUE(RunList().empty());
}

}  // namespace
}  // namespace hunters
