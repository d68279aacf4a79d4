/*
 * Tests the dialogue that asks for the sixteen run parameters by feeding typed text through string
 * streams and comparing the prompts, refusals and accepted values it writes and returns.
 * answersWith builds an input from one good answer per prompt with chosen answers replaced, and
 * converse runs askRunParameters on it and keeps both the result and the whole output. The bounds
 * of some prompts depend on earlier answers: hunters can fill at most the world's squares and food
 * cells at most the squares the hunters leave, so several cases change two answers together.
 */
#include "programs/hunters/dialogue.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/parameter_table.h"
#include "output/answers.h"
#include "support/escape_codes.h"

namespace hunters {

namespace {

// Kept in the order the dialogue asks, so an index here is the prompt number used by the cases
// below.
const std::array<std::string, 16> PROMPTS{
    "Enter x dimension of world (min 1, max 75): ",
    "Enter y dimension of world (min 1, max 22): ",
    "Enter the number of hunters you want: ",
    "Enter the number of food cells to place each generation: ",
    "Enter the value of each food cell: ",
    "Enter amount of food each hunter starts with: ",
    "Enter amount of food hunters consume each round: ",
    "Enter the material cost of attacking (in food): ",
    "Enter the utility offset of attacking: ",
    "Enter the utility offset of sharing: ",
    "Enter the utility offset of hoarding: ",
    "Enter the vision range of hunters (min 1): ",
    "Enter the maximum power an agent can have (min 0): ",
    "Enter the number of generations to run (min 1): ",
    "Enter the number of rounds in each generation (min 1): ",
    "Enter sleep delay (in milliseconds, min 0): ",
};

// A valid answer for every prompt: a 20 × 20 world.
const std::array<std::string, 16> GOOD_ANSWERS{"20", "20", "10", "5", "3", "10", "1", "2",
                                               "1",  "0",  "-1", "4", "9", "2",  "3", "0"};

// parameters stays empty when input ends before every prompt is answered, as the end-of-input
// tests expect.
struct Transcript {
  std::optional<RunParameters> parameters;
  std::string output;
};

// Runs one whole dialogue on `input`; output collects every prompt, the square count line and
// every refusal.
Transcript converse(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  Transcript transcript;
  transcript.parameters = askRunParameters(in, out);
  transcript.output = out.str();
  return transcript;
}

// The good answers, one per line, with some replaced by what a case types instead.
std::string answersWith(const std::vector<std::pair<size_t, std::string>>& typed) {
  std::array<std::string, 16> answers = GOOD_ANSWERS;
  // A replacement may hold several lines; they all answer the same prompt in turn until one is
  // accepted, and the good answers that follow then answer the later prompts. Each index must be
  // below 16, since operator[] on the array does no check.
  for (const auto& [prompt, text] : typed) answers[prompt] = text;
  std::string input;
  // Every answer ends with a line break, so the input does too; LastAnswerMayEndWithoutALineBreak
  // removes the final one.
  for (const std::string& answer : answers) input += answer + "\n";
  return input;
}

// The range accepted for `field` once the parameters asked before it hold
// their values in `earlier`.
AcceptedRange acceptedRange(int32_t RunParameters::*field, const RunParameters& earlier) {
  return parameterOf(field).bounds(earlier, CONSOLE_WORLD);
}

}  // namespace

// With no refusal the output is exactly the prompts, plus the square count 20 × 20 = 400 written
// right after the height prompt.
TEST(Dialogue, WritesEveryPromptAndTheSquareCountInOrder) {
  const Transcript t = converse(answersWith({}));
  std::string expected;
  for (size_t i = 0; i < PROMPTS.size(); ++i) {
    expected += PROMPTS[i];
    if (i == 1) expected += "Your world has 400 total grid squares.\n";
  }
  EXPECT_EQ(t.output, expected);
  ASSERT_TRUE(t.parameters);
  const RunParameters& p = *t.parameters;
  // Gathered in prompt order, so each value lines up with its entry in GOOD_ANSWERS.
  const std::array<int32_t, 16> values{
      p.worldWidth,   p.worldHeight,     p.hunterCount, p.foodCellCount,
      p.foodValue,    p.startFood,       p.consumption, p.attackCost,
      p.attackOffset, p.shareOffset,     p.hoardOffset, p.visionRange,
      p.maxPower,     p.generationCount, p.roundCount,  p.sleepDelay};
  EXPECT_EQ(values, (std::array<int32_t, 16>{20, 20, 10, 5, 3, 10, 1, 2, 1, 0, -1, 4, 9, 2, 3, 0}));
}

TEST(Dialogue, AcceptsAndRejectsAnswersByTheirPromptsBounds) {
  struct Case {
    const char* name;
    std::vector<std::pair<size_t, std::string>> typed;  // prompt index (from 0), text typed
    int32_t RunParameters::*field;
    int32_t expected;
    size_t prompt;      // the prompt whose repetitions are counted
    size_t rejections;  // how often that prompt's answer is refused
  };
  using P = RunParameters;
  // Worked bounds: 400 hunters fill all 400 squares, so food cells are also set to 0, since the
  // good answer of 5 would be refused; beside 390 hunters 400 − 390 = 10 squares remain, so 11 is
  // refused. The lowest offset is written as -2147483647 - 1 because 2147483648 alone does not fit
  // in int32_t; 2147483648 and -2147483649 lie one past each end of the range and are refused.
  const std::vector<Case> cases{
      {"width 0 and 76 refused, 75 taken", {{0, "0\n76\n75"}}, &P::worldWidth, 75, 0, 2},
      {"height 23 refused, 22 taken", {{1, "23\n22"}}, &P::worldHeight, 22, 1, 1},
      {"letters at the width", {{0, "abc\n5"}}, &P::worldWidth, 5, 0, 1},
      {"letters at the hunters", {{2, "many\n7"}}, &P::hunterCount, 7, 2, 1},
      {"401 hunters in 400 squares refused",
       {{2, "401\n400"}, {3, "0"}},
       &P::hunterCount,
       400,
       2,
       1},
      {"no room left for food", {{2, "400"}, {3, "1\n0"}}, &P::foodCellCount, 0, 3, 1},
      {"11 food cells beside 390 hunters refused",
       {{2, "390"}, {3, "11\n10"}},
       &P::foodCellCount,
       10,
       3,
       1},
      {"negative food value refused", {{4, "-1\n0"}}, &P::foodValue, 0, 4, 1},
      {"negative start food refused", {{5, "-5\n0"}}, &P::startFood, 0, 5, 1},
      {"negative consumption refused", {{6, "-1\n0"}}, &P::consumption, 0, 6, 1},
      {"negative attack cost refused", {{7, "-1\n0"}}, &P::attackCost, 0, 7, 1},
      {"negative attack offset taken",
       {{8, "-2147483648"}},
       &P::attackOffset,
       -2147483647 - 1,
       8,
       0},
      {"negative share offset taken", {{9, "-7"}}, &P::shareOffset, -7, 9, 0},
      {"largest hoard offset taken", {{10, "2147483647"}}, &P::hoardOffset, 2147483647, 10, 0},
      {"offset beyond 32 bits refused",
       {{8, "2147483648\n-2147483649\n3"}},
       &P::attackOffset,
       3,
       8,
       2},
      {"letters at an offset refused", {{9, "x\n4"}}, &P::shareOffset, 4, 9, 1},
      {"vision 0 refused", {{11, "0\n1"}}, &P::visionRange, 1, 11, 1},
      {"largest vision taken", {{11, "2147483647"}}, &P::visionRange, 2147483647, 11, 0},
      {"maximum power 0 taken", {{12, "0"}}, &P::maxPower, 0, 12, 0},
      {"0 generations refused", {{13, "0\n1"}}, &P::generationCount, 1, 13, 1},
      {"0 rounds refused", {{14, "0\n1"}}, &P::roundCount, 1, 14, 1},
      {"negative delay refused, 0 taken", {{15, "-1\n0"}}, &P::sleepDelay, 0, 15, 1},
      {"a plus sign is a sign", {{4, "+6"}}, &P::foodValue, 6, 4, 0},
      {"a sign alone refused", {{4, "-\n6"}}, &P::foodValue, 6, 4, 1},
      {"control and non-ASCII bytes refused", {{4, "\x01\xff\xc3\xa9\n6"}}, &P::foodValue, 6, 4, 1},
      {"blank lines are skipped", {{4, "\n\n \t6"}}, &P::foodValue, 6, 4, 0},
      // The first 100 characters go after a refusal; the rest answers again.
      {"long junk line read twice", {{4, std::string(150, 'x') + "\n6"}}, &P::foodValue, 6, 4, 2},
      {"remainder of a long line answers",
       {{4, std::string(100, 'x') + "6"}},
       &P::foodValue,
       6,
       4,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Transcript t = converse(answersWith(c.typed));
    ASSERT_TRUE(t.parameters);
    EXPECT_EQ((*t.parameters).*c.field, c.expected);
    // Each refusal asks the same prompt again, so it shows once plus once per refusal.
    EXPECT_EQ(occurrences(t.output, PROMPTS[c.prompt]), 1 + c.rejections);
    // The two dimension prompts, indexes 0 and 1, have their own refusal text.
    const std::string refusal = c.prompt < 2 ? "Invalid dimension.\n" : "Invalid number.\n";
    EXPECT_EQ(occurrences(t.output, refusal), c.rejections);
    // Counting every "Invalid" also proves that no other prompt refused anything.
    EXPECT_EQ(occurrences(t.output, "Invalid"), c.rejections);
  }
}

TEST(Dialogue, TwoAnswersOnOneLineAnswerTwoPrompts) {
  std::string input = answersWith({});
  // The first six characters are the two good dimension answers; the space-separated pair answers
  // both prompts, and 5 × 7 gives the 35 squares.
  input.replace(0, 6, "5 7\n");  // "20\n20\n" becomes "5 7\n"
  const Transcript t = converse(input);
  ASSERT_TRUE(t.parameters);
  EXPECT_EQ(t.parameters->worldWidth, 5);
  EXPECT_EQ(t.parameters->worldHeight, 7);
  // 38 is the length of the 35-square line, line break included.
  EXPECT_EQ(t.output.substr(0, PROMPTS[0].size() + PROMPTS[1].size() + 38 + PROMPTS[2].size()),
            PROMPTS[0] + PROMPTS[1] + "Your world has 35 total grid squares.\n" + PROMPTS[2]);
}

TEST(Dialogue, LettersBehindAnAcceptedAnswerFailTheNextPromptOnce) {
  // 12 is taken for the hunters and "abc" stays in the input, so the food-cell prompt reads it,
  // refuses it once, then takes its own good answer of 5.
  const Transcript t = converse(answersWith({{2, "12abc"}}));
  ASSERT_TRUE(t.parameters);
  EXPECT_EQ(t.parameters->hunterCount, 12);
  EXPECT_EQ(t.parameters->foodCellCount, 5);
  const std::string expected =
      PROMPTS[2] + PROMPTS[3] + "Invalid number.\n" + PROMPTS[3] + PROMPTS[4];
  EXPECT_NE(t.output.find(expected), std::string::npos) << t.output;
}

TEST(Dialogue, EndOfInputStopsTheDialogueAtAnyPrompt) {
  struct Case {
    const char* name;
    std::string input;
  };
  // The fifteen-answer case cuts at the last "0\n", which is the sleep delay answer at the end of
  // the input; 401 exceeds the 400 squares of a 20 × 20 world.
  const std::vector<Case> cases{
      {"nothing typed", ""},
      {"input ends after three answers", "20\n20\n10\n"},
      {"input ends inside a refused answer", "20\n20\n10\nabc"},
      {"input ends after an out-of-range answer", "20\n20\n401"},
      {"input ends on a sign", "20\n-"},
      {"fifteen answers", answersWith({}).substr(0, answersWith({}).rfind("0\n"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(converse(c.input).parameters);
  }
}

TEST(Dialogue, LastAnswerMayEndWithoutALineBreak) {
  std::string input = answersWith({});
  input.pop_back();
  EXPECT_TRUE(converse(input).parameters);
}

// readAnswers reports through unanswered the first field still unanswered when input ends, or
// nullptr when all sixteen were taken; a refused answer leaves its own field unanswered.
TEST(Dialogue, NamesTheFirstUnansweredPromptWhenInputEnds) {
  using P = RunParameters;
  struct Case {
    const char* name;
    std::string input;
    int32_t P::*unanswered;
  };
  const std::string all = answersWith({});
  const std::vector<Case> cases{
      {"nothing typed", "", &P::worldWidth},
      {"input ends after three answers", "20\n20\n10\n", &P::foodCellCount},
      {"input ends inside a refused answer", "20\n20\n10\nabc", &P::foodCellCount},
      {"fifteen answers", all.substr(0, all.rfind("0\n")), &P::sleepDelay},
      {"all sixteen", all, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.input);
    std::ostringstream out;
    const Answers answers = readAnswers(in, out);
    EXPECT_TRUE(answers.unanswered == c.unanswered);
    // For the same input, readAnswers writes exactly what askRunParameters writes.
    EXPECT_EQ(out.str(), converse(c.input).output);
  }
}

// With 20 × 10 = 200 squares and 150 hunters, hunters may go up to 200 and food cells up to 200 −
// 150 = 50; offsets span the whole int32_t range.
TEST(Dialogue, AcceptedRangeIsThePromptsBoundsGivenEarlierAnswers) {
  using P = RunParameters;
  P earlier;
  earlier.worldWidth = 20;
  earlier.worldHeight = 10;
  earlier.hunterCount = 150;
  const int32_t lowest = std::numeric_limits<int32_t>::min();
  const int32_t highest = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t P::*field;
    int32_t lowest;
    int32_t highest;
  };
  const std::vector<Case> cases{
      {&P::worldWidth, 1, 75},           {&P::worldHeight, 1, 22},
      {&P::hunterCount, 1, 200},         {&P::foodCellCount, 0, 50},
      {&P::foodValue, 0, highest},       {&P::attackOffset, lowest, highest},
      {&P::visionRange, 1, highest},     {&P::maxPower, 0, highest},
      {&P::generationCount, 1, highest}, {&P::sleepDelay, 0, highest},
  };
  for (const Case& c : cases) {
    const AcceptedRange range = acceptedRange(c.field, earlier);
    EXPECT_EQ(range.lowest, c.lowest);
    EXPECT_EQ(range.highest, c.highest);
  }
}

}  // namespace hunters
