/*
 * Checks the text of one progress line and how a ProgressBar draws it. progressLine takes runs
 * done, the total, the elapsed time and an optional time left, and the table pins its exact
 * layout. ProgressBar writes such lines to a stream, each starting with a carriage return so it
 * overwrites the one before, and finish closes the line.
 */
#include "lab/sweeps/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace hunters {

using std::chrono::seconds;

// The bar is 30 cells wide with done·30/total of them filled: 12 of 40 fills 9 with '>' after, 1
// of 3 fills 10, and a full run has no '>'. Times of an hour or more gain an hours field, so 3725
// s is 1:02:05, and an unknown time left prints as '?'.
TEST(ProgressBar, ShowsRunsDoneElapsedAndLeft) {
  struct Case {
    uint32_t done;
    uint32_t total;
    int64_t elapsed;
    std::optional<int64_t> left;
    const char* line;
  };
  const std::vector<Case> cases{
      {0, 40, 0, std::nullopt, "[>                             ] 0/40 runs, 0:00 elapsed, ? left"},
      {12, 40, 3, 7, "[=========>                    ] 12/40 runs, 0:03 elapsed, 0:07 left"},
      {40, 40, 75, 0, "[==============================] 40/40 runs, 1:15 elapsed, 0:00 left"},
      {1, 3, 3725, 7450,
       "[==========>                   ] 1/3 runs, 1:02:05 elapsed, 2:04:10 left"},
  };
  for (const Case& c : cases) {
    const std::optional<seconds> left =
        c.left ? std::optional<seconds>(seconds(*c.left)) : std::nullopt;
    EXPECT_EQ(progressLine(c.done, c.total, seconds(c.elapsed), left), c.line);
  }
}

// (Without a terminal it draws nothing: the sweeps of the end-to-end tests
// check that standard error stays empty.)
TEST(ProgressBar, RedrawsItsLineInPlaceAndEndsIt) {
  std::ostringstream terminal;
  // Total 10 with 4 already done: the starting count is drawn before any update, since the text
  // holds both 4/10 and 5/10.
  ProgressBar bar(&terminal, 10, 4);
  bar.update(5);
  bar.finish();
  const std::string drawn = terminal.str();
  EXPECT_EQ(drawn.front(), '\r');
  EXPECT_NE(drawn.find("4/10 runs"), std::string::npos);
  EXPECT_NE(drawn.find("5/10 runs"), std::string::npos);
  EXPECT_EQ(drawn.back(), '\n');
}

}  // namespace hunters
