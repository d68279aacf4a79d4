/*
 * RunList collects ranges given as first run and count and names them in text: one run as 'run n',
 * up to ten listed with 'and' before the last, and beyond ten the first ten and then a count of
 * the rest, so 400000000 runs leave 399999990 more. The last case reaches 4294967295, the top of
 * the 32-bit range.
 */
#include "lab/tables/run_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace hunters {
namespace {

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
