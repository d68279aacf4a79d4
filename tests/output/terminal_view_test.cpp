#include "output/terminal_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/simulation.h"
#include "support/escape_codes.h"
#include "support/run_parameters.h"

namespace hunters {

namespace {

// A whole run shown by a view on a terminal of `size`, then its summary.
std::string watch(const RunParameters& parameters, TerminalSize size, uint32_t seed = 5) {
  std::ostringstream out;
  {
    TerminalView view(out, size, {false, false}, 0);
    runSimulation(parameters, seed, view);
    view.showSummary({});
  }
  return out.str();
}

// 6 x 3 world, 4 hunters, no consumption: 2 generations of 3 rounds, nobody dies.
const RunParameters CALM = answered({6, 3, 4, 2, 1, 5, 0, 0, 0, 0, 0, 2, 9, 2, 3, 0});
// Nobody has food and every round costs 1: all starve in the first round of 5.
const RunParameters STARVING = answered({6, 3, 4, 0, 1, 0, 1, 0, 0, 0, 0, 2, 9, 3, 5, 0});

}  // namespace

TEST(TerminalView, RedrawsInPlaceAfterOneClearWithTheCursorHiddenUntilTheSummary) {
  const std::string out = watch(CALM, {80, 24});
  EXPECT_EQ(out.rfind(HIDE_CURSOR + CLEAR_SCREEN + CURSOR_HOME, 0), 0u) << out.substr(0, 40);
  EXPECT_EQ(occurrences(out, CLEAR_SCREEN), 1u);
  // The empty world, then one frame for each of 2 x 3 rounds.
  EXPECT_EQ(occurrences(out, CURSOR_HOME), 7u);
  EXPECT_EQ(occurrences(out, "\x1b[J"), 7u) << "every frame clears what is below it";
  const std::string emptyRow = "|      |\x1b[K\n";
  EXPECT_EQ(out.find(emptyRow + emptyRow + emptyRow + "+------+"),
            out.find("+------+\x1b[K\n") + 12)
      << "the empty world comes first";
  EXPECT_NE(out.find("The empty world, before generation 1 of 2 | seed 5"), std::string::npos);
  EXPECT_NE(out.find("Generation 2 of 2, round 3 of 3 | seed 5\x1b[K\n4 alive:"),
            std::string::npos);
  const size_t shown = out.find(SHOW_CURSOR);
  ASSERT_NE(shown, std::string::npos);
  EXPECT_GT(shown, out.rfind("\x1b[J"));
  EXPECT_EQ(out.substr(shown + SHOW_CURSOR.size()),
            "\nAll 2 generations ran.\n" + out.substr(out.find("Strategies")));
}

TEST(TerminalView, StopsDrawingOnceEveryHunterIsDead) {
  const std::string out = watch(STARVING, {80, 24});
  // The empty world and round 1, in which all died; not rounds 2 to 5.
  EXPECT_EQ(occurrences(out, CURSOR_HOME), 2u);
  EXPECT_NE(out.find("Generation 1 of 3, round 1 of 5 | seed 5\x1b[K\n0 alive:"),
            std::string::npos);
  EXPECT_EQ(out.find("round 2 of 5"), std::string::npos);
  EXPECT_NE(out.find("Extinction: every hunter was dead by round 1 of generation 1.\n"
                     "The run ended there, after 1 of 3 generations.\n"),
            std::string::npos);
}

TEST(TerminalView, ATerminalTooSmallIsToldOnceAndShownNoMap) {
  // The 6 x 3 world's frame is 8 x 5; with the status lines and the cursor's
  // line, and room for the status to say something, it needs 20 x 8.
  const std::string out = watch(CALM, {60, 7}, 5);
  EXPECT_EQ(out.rfind("\nThe map needs a terminal of 20 by 8; this one is 60 by 7.\n\n"
                      "All 2 generations ran.\n",
                      0),
            0u)
      << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  // In a narrow terminal the message wraps between words.
  EXPECT_EQ(watch(CALM, {19, 40})
                .rfind("\nThe map needs a\nterminal of 20 by\n8; this one is 19\nby 40.\n", 0),
            0u);
  EXPECT_NE(watch(CALM, {20, 8}).find(CLEAR_SCREEN), std::string::npos) << "just enough";
}

// The terminal shrinks below the map after the empty world and grows back two
// maps later: one message on a cleared screen, then the map redrawn whole.
TEST(TerminalView, FollowsTheTerminalsSizeAsItChanges) {
  std::ostringstream out;
  std::vector<std::optional<TerminalSize>> sizes{std::nullopt, TerminalSize{15, 24}, std::nullopt,
                                                 std::nullopt, TerminalSize{80, 24}};
  size_t asked = 0;
  {
    TerminalView view(out, {80, 24}, {false, false}, 0);
    view.followResizes([&]() -> std::optional<TerminalSize> {
      return asked < sizes.size() ? sizes[asked++] : std::nullopt;
    });
    runSimulation(CALM, 5, view);
    view.showSummary({});
  }
  const std::string shown = out.str();
  const std::string told = CLEAR_SCREEN + CURSOR_HOME +
                           "The map needs a\nterminal of 20\nby 8; this one\nis 15 by 24.\n";
  ASSERT_EQ(occurrences(shown, told), 1u) << shown;
  // The empty world, then the first round is not drawn, nor are the next two.
  EXPECT_EQ(occurrences(shown.substr(0, shown.find(told)), CURSOR_HOME), 1u);
  const std::string after = shown.substr(shown.find(told) + told.size());
  EXPECT_EQ(after.rfind(CLEAR_SCREEN + CURSOR_HOME + "+------+", 0), 0u) << after.substr(0, 30);
  EXPECT_NE(after.find("Generation 2 of 2, round 1 of 3"), std::string::npos);
  EXPECT_EQ(shown.find("Generation 1 of 2, round 3 of 3"), std::string::npos);
}

TEST(TerminalView, AHoldShowsTheCursorForTheQuestionAndHidesItAgain) {
  std::ostringstream out;
  TerminalView view(out, {80, 24}, {false, false}, 0);
  hunters::Run run(CALM, 5);
  view.runStarted(run.parameters, run.seed, run.world);
  out.str("");
  bool waited = false;
  view.holdForUser("Press Enter: ", [&] {
    EXPECT_EQ(out.str(), "\x1b[0m" + SHOW_CURSOR + "Press Enter: ");
    waited = true;
  });
  EXPECT_TRUE(waited);
  EXPECT_EQ(out.str().substr(out.str().size() - HIDE_CURSOR.size()), HIDE_CURSOR);
}

}  // namespace hunters
