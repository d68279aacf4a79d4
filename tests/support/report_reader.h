#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace hunters {

// Reads a generation report back into numbers, checking every line's exact
// text on the way, so that tests can reason about the census it holds.

struct ClosingClass {
  int32_t total = 0;
  int32_t alive = 0;
  int32_t dead = 0;
  int32_t averagePower = 0;
};

struct GenerationReport {
  int32_t number = 0;
  std::array<int32_t, 3> opening{};  // attacking, sharing, hoarding
  std::array<ClosingClass, 3> closing{};
  int32_t overallAveragePower = 0;
  std::string survivalRate;  // as written, without the "%"
  bool extinction = false;
};

namespace report_reader {

inline constexpr std::array<const char*, 3> CLASS_NAMES{"attacking", "sharing", "hoarding"};

// The whole of `text` as a decimal integer, or false.
inline bool parseInt(const std::string& text, int32_t& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && !text.empty();
}

// The rest of `line` after `prefix` as an integer, or false.
inline bool parseAfter(const std::string& line, const std::string& prefix, int32_t& value) {
  return line.rfind(prefix, 0) == 0 && parseInt(line.substr(prefix.size()), value);
}

inline bool parseClosingClass(const std::string& line, const char* name, ClosingClass& c) {
  const std::string prefix = std::string("Number of Agents ") + name + ": ";
  if (line.rfind(prefix, 0) != 0) return false;
  if (std::sscanf(line.c_str() + prefix.size(), "%d (Alive: %d, Dead: %d) (Average Power: %d)",
                  &c.total, &c.alive, &c.dead, &c.averagePower) != 4) {
    return false;
  }
  // Writing the numbers back must give the very same line: no stray blank or sign.
  return line == prefix + std::to_string(c.total) + " (Alive: " + std::to_string(c.alive) +
                     ", Dead: " + std::to_string(c.dead) +
                     ") (Average Power: " + std::to_string(c.averagePower) + ")";
}

}  // namespace report_reader

// Every generation block of `text`, in order. Records a test failure and stops
// at the first line that is not where and what it should be.
inline std::vector<GenerationReport> readReport(const std::string& text) {
  using namespace report_reader;
  std::vector<GenerationReport> generations;
  if (text.empty() || text.back() != '\n') {
    ADD_FAILURE() << "the report is empty or does not end with a newline";
    return generations;
  }
  const std::vector<std::string> lines = splitLines(text);
  size_t at = 0;
  auto next = [&](const std::string& what) -> const std::string* {
    if (at >= lines.size()) {
      ADD_FAILURE() << "report ends where " << what << " should be (line " << at + 1 << ")";
      return nullptr;
    }
    return &lines[at++];
  };
  auto expectLine = [&](const std::string& wanted) {
    const std::string* line = next('"' + wanted + '"');
    if (line != nullptr && *line != wanted) {
      ADD_FAILURE() << "report line " << at << " is \"" << *line << "\", expected \"" << wanted
                    << '"';
      return false;
    }
    return line != nullptr;
  };
  const std::string dashes(22, '-');

  while (at < lines.size()) {
    GenerationReport g;
    g.number = static_cast<int32_t>(generations.size()) + 1;
    if (!expectLine("***Generation " + std::to_string(g.number) + "***") ||
        !expectLine("Stategies at beginning") || !expectLine(dashes)) {
      return generations;
    }
    for (size_t c = 0; c < 3; ++c) {
      const std::string* line = next("an opening count");
      if (line == nullptr) return generations;
      if (!parseAfter(*line, std::string("Number of Agents ") + CLASS_NAMES[c] + ": ",
                      g.opening[c])) {
        ADD_FAILURE() << "report line " << at << " is not an opening count of " << CLASS_NAMES[c]
                      << ": \"" << *line << '"';
        return generations;
      }
    }
    if (!expectLine("") || !expectLine("Stategies at end") || !expectLine(dashes)) {
      return generations;
    }
    for (size_t c = 0; c < 3; ++c) {
      const std::string* line = next("a closing count");
      if (line == nullptr) return generations;
      if (!parseClosingClass(*line, CLASS_NAMES[c], g.closing[c])) {
        ADD_FAILURE() << "report line " << at << " is not a closing count of " << CLASS_NAMES[c]
                      << ": \"" << *line << '"';
        return generations;
      }
    }
    const std::string* overall = next("the overall average power");
    if (overall == nullptr) return generations;
    if (!parseAfter(*overall, "Overall Average Power: ", g.overallAveragePower)) {
      ADD_FAILURE() << "report line " << at << " is not the overall average: \"" << *overall << '"';
      return generations;
    }
    const std::string* rate = next("the survival rate");
    if (rate == nullptr) return generations;
    const std::string ratePrefix = "Total Survival Rate: ";
    if (rate->rfind(ratePrefix, 0) != 0 || rate->size() <= ratePrefix.size() + 1 ||
        rate->back() != '%') {
      ADD_FAILURE() << "report line " << at << " is not the survival rate: \"" << *rate << '"';
      return generations;
    }
    g.survivalRate = rate->substr(ratePrefix.size(), rate->size() - ratePrefix.size() - 1);
    if (!expectLine("") || !expectLine("")) return generations;
    if (at < lines.size() &&
        lines[at] == "Simulation ended due to total extinction of all agents.") {
      g.extinction = true;
      ++at;
    }
    generations.push_back(g);
    if (g.extinction && at < lines.size()) {
      ADD_FAILURE() << "the report goes on after the extinction line";
      return generations;
    }
  }
  return generations;
}

// The survival rate as the report must write it: survivors / hunters * 100, in
// that order, with six significant digits and no exponent.
inline std::string expectedSurvivalRate(int32_t survivors, int32_t hunterCount) {
  char text[32];
  std::snprintf(text, sizeof text, "%g",
                static_cast<double>(survivors) / static_cast<double>(hunterCount) * 100.0);
  return text;
}

// Checks that a generation's census adds up: every hunter counted once at each
// end, the rate and the extinction line agreeing with the living, and every
// average power inside the range that powers can take.
inline void expectCensusAddsUp(const GenerationReport& g, int32_t hunterCount,
                               int32_t highestPower) {
  SCOPED_TRACE("generation " + std::to_string(g.number));
  EXPECT_EQ(g.opening[0] + g.opening[1] + g.opening[2], hunterCount);
  int32_t total = 0;
  int32_t survivors = 0;
  for (size_t c = 0; c < 3; ++c) {
    const ClosingClass& k = g.closing[c];
    EXPECT_EQ(k.total, k.alive + k.dead) << report_reader::CLASS_NAMES[c];
    EXPECT_GE(k.alive, 0);
    EXPECT_GE(k.dead, 0);
    EXPECT_GE(k.averagePower, 0) << report_reader::CLASS_NAMES[c];
    EXPECT_LE(k.averagePower, highestPower) << report_reader::CLASS_NAMES[c];
    if (k.total == 0) {
      EXPECT_EQ(k.averagePower, 0) << report_reader::CLASS_NAMES[c];
    }
    total += k.total;
    survivors += k.alive;
  }
  EXPECT_EQ(total, hunterCount);
  EXPECT_GE(g.overallAveragePower, 0);
  EXPECT_LE(g.overallAveragePower, highestPower);
  EXPECT_EQ(g.survivalRate, expectedSurvivalRate(survivors, hunterCount));
  EXPECT_EQ(g.extinction, survivors == 0);
}

}  // namespace hunters
