// What the lab's charts say of a table, before gnuplot draws anything: the
// runs behind every mark, the runs that died out, the intervals, the grid of
// panels and the numbers the script hands gnuplot.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "lab/charts/chart_file.h"
#include "lab/charts/facet_grid.h"
#include "lab/charts/outcome_chart.h"
#include "lab/charts/strategy_chart.h"
#include "lab/tables/census_table.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// A row of run `run` (attack_cost `cost`, vision `vision`, two generations) at
// `generation`, with the living of each strategy at its end; 4 hunters in all.
std::string row(int run, int cost, int generation, int attacking, int sharing, int hoarding,
                int vision = 1) {
  const int alive = attacking + sharing + hoarding;
  return std::to_string(run) + ",0,99,5,5,4,0,1,1,1," + std::to_string(cost) + ",0,0,0," +
         std::to_string(vision) + ",1,2,2," + std::to_string(generation) + ",4,0,0," +
         std::to_string(attacking) + ",0," + std::to_string(sharing) + ",0," +
         std::to_string(hoarding) + "," + std::to_string(4 - alive) + ",0,0,0,0," +
         std::to_string(alive * 25) + "\n";
}

std::filesystem::path tableOf(const TemporaryDirectory& directory, const std::string& rows) {
  const std::filesystem::path table = directory.path() / "table.csv";
  writeFile(table, CENSUS_HEADER + "\n" + rows);
  return table;
}

// The lines of the data block `name` in a gnuplot script, each split into its words.
std::vector<std::vector<std::string>> dataBlock(const std::string& script,
                                                const std::string& name) {
  const size_t start = script.find(name + " << EOD\n");
  EXPECT_NE(start, std::string::npos) << name;
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(script.substr(start));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line) && line != "EOD") {
    std::istringstream words(line);
    lines.emplace_back();
    for (std::string word; words >> word;) lines.back().push_back(word);
  }
  return lines;
}

double number(const std::string& word) { return word == "NaN" ? NAN : std::stod(word); }

FacetFactor factor(const std::string& name, size_t values) {
  FacetFactor made{name, {}};
  for (size_t v = 0; v < values; ++v) made.values.push_back(static_cast<int64_t>(v));
  return made;
}

}  // namespace

// Textbook values of the Wilson score interval, the empty and full shares
// among them; and no interval leaves 0 to 100 or misses its share.
TEST(ChartNumbers, WilsonIntervalsMatchHandComputedValuesAndStayWithinTheScale) {
  struct Case {
    int64_t count, of;
    double low, high;
  };
  const Case cases[] = {
      {0, 10, 0.0, 27.753},     {10, 10, 72.247, 100.0}, {5, 10, 23.659, 76.341},
      {1, 1, 20.655, 100.0},    {0, 1, 0.0, 79.345},     {2, 40, 1.382, 16.504},
      {31, 33, 80.394, 98.322}, {1, 3, 6.149, 79.234},
  };
  for (const Case& c : cases) {
    const Proportion share = wilsonInterval(c.count, c.of);
    EXPECT_DOUBLE_EQ(share.percent,
                     100.0 * static_cast<double>(c.count) / static_cast<double>(c.of));
    EXPECT_NEAR(share.low, c.low, 0.001) << c.count << "/" << c.of;
    EXPECT_NEAR(share.high, c.high, 0.001) << c.count << "/" << c.of;
  }
  EXPECT_TRUE(std::isnan(wilsonInterval(0, 0).percent)) << "a share of no runs is none";
  for (int64_t of = 1; of <= 40; ++of) {
    for (int64_t count = 0; count <= of; ++count) {
      const Proportion share = wilsonInterval(count, of);
      EXPECT_GE(share.low, 0.0);
      EXPECT_LE(share.high, 100.0);
      EXPECT_LE(share.low, share.percent);
      EXPECT_GE(share.high, share.percent);
      EXPECT_LT(share.low, share.high);
    }
  }
}

TEST(ChartNumbers, TheMajorityIsTheClassThatHoldsMoreOfTheLivingThanAnyOther) {
  struct Case {
    CensusCounts alive;
    std::optional<size_t> majority;
  };
  const Case cases[] = {
      {{4, 0, 0}, 0},
      {{1, 2, 1}, 1},
      {{0, 1, 3}, 2},
      {{2, 1, 1}, 0},
      {{2, 2, 0}, std::nullopt},
      {{3, 3, 3}, std::nullopt},
      {{0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(majorityClass(c.alive), c.majority)
        << c.alive[0] << " " << c.alive[1] << " " << c.alive[2];
  }
}

// The last row of each run, by attack_cost: in how many runs each strategy
// ends as the majority, of all the runs, and the runs that died out apart.
TEST(OutcomeChart, CountsMajoritiesAndRunsThatDiedOutForEachValue) {
  const TemporaryDirectory directory;
  const std::string rows = row(0, 0, 1, 4, 0, 0) + row(0, 0, 2, 4, 0, 0) +  // attacking
                           row(1, 0, 1, 2, 2, 0) + row(1, 0, 2, 2, 2, 0) +  // a tie
                           row(2, 0, 1, 1, 0, 0) + row(2, 0, 2, 0, 0, 0) +  // died out
                           row(3, 0, 1, 3, 1, 0) + row(3, 0, 2, 3, 1, 0) +  // attacking
                           row(4, 5, 1, 0, 4, 0) + row(4, 5, 2, 0, 1, 3);   // hoarding
  const OutcomeChart chart = outcomeChart(tableOf(directory, rows), "attack_cost", {});
  ASSERT_EQ(chart.panels.size(), 1u);
  EXPECT_EQ(chart.panels[0].caption, "5 runs, 1 died out");
  ASSERT_EQ(chart.panels[0].points.size(), 2u);
  const OutcomePoint& free = chart.panels[0].points[0];
  EXPECT_EQ(free.x, 0);
  EXPECT_EQ(free.majority[0].count, 2);
  EXPECT_EQ(free.majority[0].of, 4) << "of all the runs, the tie and the dead included";
  EXPECT_EQ(free.majority[1].count, 0);
  EXPECT_EQ(free.diedOut.count, 1);
  EXPECT_NEAR(free.majority[0].low, 15.004, 0.001);  // Wilson, 2 of 4
  ASSERT_EQ(free.ends.size(), 4u);
  EXPECT_TRUE(free.ends[2].diedOut);
  EXPECT_DOUBLE_EQ(free.ends[3].shares[0], 75.0);
  EXPECT_DOUBLE_EQ(free.ends[1].shares[1], 50.0);
  const OutcomePoint& costly = chart.panels[0].points[1];
  EXPECT_EQ(costly.majority[2].count, 1);
  EXPECT_EQ(costly.majority[2].of, 1);
  EXPECT_DOUBLE_EQ(costly.ends[0].shares[2], 75.0);

  EXPECT_THROW(outcomeChart(tableOf(directory, rows), "vision", {}), UsageError);
  EXPECT_THROW(outcomeChart(tableOf(directory, rows), "atack_cost", {}), UsageError);
}

// What gnuplot is given: each value's majorities with their intervals, each
// run's share as a point near its value (the same on every drawing) and each
// dead run's cross; and a scale that keeps 0 and 100 off the frame.
TEST(OutcomeChart, TheScriptHoldsEveryRunsPointBesideItsValue) {
  const TemporaryDirectory directory;
  std::string rows;
  for (int run = 0; run < 6; ++run) {
    const int cost = run < 3 ? 2 : 4;
    rows += run == 4 ? row(run, cost, 1, 0, 0, 0) : row(run, cost, 1, 3 - run % 3, run % 3, 1);
  }
  const OutcomeChart chart = outcomeChart(tableOf(directory, rows), "attack_cost", {});
  const std::string script = outcomeScript(chart, "attack_cost", "chart.svg");
  EXPECT_EQ(script, outcomeScript(chart, "attack_cost", "chart.svg")) << "the jitter is fixed";

  const auto values = dataBlock(script, "$outcome0");
  ASSERT_EQ(values.size(), 2u);
  const OutcomePoint& first = chart.panels[0].points[0];
  for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
    EXPECT_NEAR(number(values[0][1 + 4 * c]), 2.0, 0.25) << "class " << c << " beside its value";
    EXPECT_NEAR(number(values[0][2 + 4 * c]), first.majority[c].percent, 1e-4);
    EXPECT_NEAR(number(values[0][3 + 4 * c]), first.majority[c].low, 1e-4);
    EXPECT_NEAR(number(values[0][4 + 4 * c]), first.majority[c].high, 1e-4);
  }
  EXPECT_NEAR(number(values[1][13]), 100.0 / 3, 1e-4) << "one run of three died out";

  const auto runs = dataBlock(script, "$outcome0_runs");
  ASSERT_EQ(runs.size(), 6u);
  std::set<std::string> places;
  for (const auto& run : runs) {
    const int number_ = std::stoi(run[0]);
    const double value = number_ < 3 ? 2.0 : 4.0;
    const bool died = number_ == 4;
    for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
      const double across = number(run[1 + 2 * c]);
      // Nearer its own value than halfway to the next, 2 away.
      EXPECT_LT(std::abs(across - value), 1.0) << "run " << number_ << " stays at its value";
      places.insert(run[1 + 2 * c]);
      EXPECT_EQ(std::isnan(number(run[2 + 2 * c])), died) << "run " << number_;
    }
    EXPECT_EQ(std::isnan(number(run[7])), !died) << "a cross for the dead run alone";
  }
  EXPECT_EQ(places.size(), 18u) << "no two points on one spot";
  EXPECT_NEAR(number(runs[0][2]), 75.0, 1e-4);

  // The plot reads each class's columns of those blocks, in the class's colour.
  for (size_t c = 0; c < CENSUS_CLASS_COUNT; ++c) {
    const std::string colour = censusClassStyle(c).colour;
    const auto column = [](size_t n) { return std::to_string(n); };
    for (const std::string& series :
         {"$outcome0 using " + column(2 + 4 * c) + ":" + column(3 + 4 * c) + ":" +
              column(4 + 4 * c) + ":" + column(5 + 4 * c) + " with yerrorbars",
          "$outcome0 using " + column(2 + 4 * c) + ":" + column(3 + 4 * c) + " with lines",
          "$outcome0_runs using " + column(2 + 2 * c) + ":" + column(3 + 2 * c) + " with points"}) {
      const size_t at = script.find(series);
      ASSERT_NE(at, std::string::npos) << series;
      EXPECT_NE(script.substr(at, script.find(',', at) - at).find(colour.substr(1)),
                std::string::npos)
          << series;
    }
  }
  EXPECT_NE(script.find("$outcome0_runs using 8:("), std::string::npos) << "the dead runs' crosses";
  EXPECT_NE(script.find("$outcome0 using 1:14 with linespoints"), std::string::npos)
      << "the share of runs that died out";

  // 0 % and 100 % lie inside the frame, and so do the crosses below 0.
  const size_t range = script.find("set yrange [");
  ASSERT_NE(range, std::string::npos);
  double bottom = 0, top = 0;
  ASSERT_EQ(std::sscanf(script.c_str() + range, "set yrange [%lf:%lf]", &bottom, &top), 2);
  EXPECT_LT(bottom, -3.5);
  EXPECT_GT(top, 100.0);
}

TEST(OutcomeChart, JitterIsSpreadOverItsRoomAndTheSameForARun) {
  double lowest = 1, highest = -1;
  for (int64_t run = 0; run < 200; ++run) {
    const double jitter = jitterOf(run);
    EXPECT_GE(jitter, -0.5);
    EXPECT_LT(jitter, 0.5);
    EXPECT_EQ(jitter, jitterOf(run));
    lowest = std::min(lowest, jitter);
    highest = std::max(highest, jitter);
  }
  EXPECT_LT(lowest, -0.4);
  EXPECT_GT(highest, 0.4);
}

// Four replicates of which three die out: every run's line as far as it had
// living hunters, the mean over those alive, and the panel says how many.
TEST(StrategyChart, DrawsEveryRunAndTheMeanOverTheRunsAlive) {
  const TemporaryDirectory directory;
  const std::string rows = row(0, 3, 1, 1, 1, 0) + row(0, 3, 2, 0, 0, 0) +  // dies in 2
                           row(1, 3, 1, 0, 0, 0) +                          // dies in 1
                           row(2, 3, 1, 2, 0, 0) + row(2, 3, 2, 0, 0, 0) +  // dies in 2
                           row(3, 3, 1, 0, 1, 3) + row(3, 3, 2, 0, 2, 2);   // lives
  const StrategyChart chart = strategyChart(tableOf(directory, rows), {});
  ASSERT_EQ(chart.panels.size(), 1u);
  const ChartPanel& panel = chart.panels[0];
  EXPECT_EQ(panel.caption, "4 runs, 3 died out");
  ASSERT_EQ(panel.points.size(), 2u);
  EXPECT_EQ(panel.points[0].runsAlive, 3);
  EXPECT_EQ(panel.points[1].runsAlive, 1);
  // Generation 1: attacking 50 %, 100 % and 0 % of the living in the three runs alive.
  EXPECT_DOUBLE_EQ(panel.points[0].mean[0], 50.0);
  EXPECT_DOUBLE_EQ(panel.points[1].mean[1], 50.0);

  const std::string script = gnuplotScript(chart, "chart.png");
  // A line for each run that had anyone living, a blank line between runs.
  const size_t start = script.find("$panel0 << EOD\n");
  const size_t end = script.find("EOD\n", start + 15);
  ASSERT_NE(start, std::string::npos);
  const std::string traces = script.substr(start + 15, end - start - 15);
  EXPECT_EQ(traces,
            "1 50.0000 50.0000 0.0000\n\n\n1 100.0000 0.0000 0.0000\n\n"
            "1 0.0000 25.0000 75.0000\n2 0.0000 50.0000 50.0000\n\n");
  const auto means = dataBlock(script, "$panel0_mean");
  ASSERT_EQ(means.size(), 2u);
  EXPECT_EQ(means[0], (std::vector<std::string>{"1", "50.0000", "25.0000", "25.0000", "75.0000"}));
  EXPECT_EQ(means[1][4], "25.0000") << "the runs alive, in % of the panel's runs";
  for (const char* drawn : {"$panel0 using 1:2 with lines", "$panel0_mean using 1:2 with lines",
                            "$panel0_mean using 1:5 with histeps", "title 'runs alive'"}) {
    EXPECT_NE(script.find(drawn), std::string::npos) << drawn;
  }
  const size_t range = script.find("set yrange [");
  double bottom = 0, top = 0;
  ASSERT_EQ(std::sscanf(script.c_str() + range, "set yrange [%lf:%lf]", &bottom, &top), 2);
  EXPECT_LT(bottom, 0.0) << "a share of 0 % off the frame";
  EXPECT_GT(top, 100.0) << "all runs alive off the frame";
}

// The grid of two factors, each in its place, from the options or by default.
TEST(FacetGrid, LaysOutTwoFactorsAsRowsAndColumns) {
  struct Case {
    const char* what;
    std::vector<FacetFactor> varied;
    std::string x;
    FacetChoice choice;
    size_t rows, columns;
    std::string firstRow, firstColumn, firstPanel;  // headers; empty for none
  };
  const Case cases[] = {
      {"nothing varied", {}, "", {}, 1, 1, "", "", ""},
      {"x alone", {factor("attack_cost", 9)}, "attack_cost", {}, 1, 1, "", "", ""},
      {"one factor in a line", {factor("vision", 3)}, "", {}, 1, 3, "", "vision=0", ""},
      {"one factor of many values wrapped",
       {factor("vision", 9)},
       "",
       {},
       3,
       3,
       "",
       "",
       "vision=0"},
      {"one factor in rows when asked",
       {factor("vision", 9)},
       "",
       {"vision", ""},
       9,
       1,
       "vision=0",
       "",
       ""},
      {"two factors by default",
       {factor("attack_cost", 7), factor("food_cells", 3), factor("vision", 4)},
       "attack_cost",
       {},
       3,
       4,
       "food_cells=0",
       "vision=0",
       ""},
      {"two factors swapped",
       {factor("food_cells", 3), factor("vision", 4)},
       "",
       {"vision", "food_cells"},
       4,
       3,
       "vision=0",
       "food_cells=0",
       ""},
      {"columns chosen, rows the first other",
       {factor("food_cells", 3), factor("vision", 4), factor("hunters", 2)},
       "hunters",
       {"", "food_cells"},
       4,
       3,
       "vision=0",
       "food_cells=0",
       ""},
      {"a third factor joins the rows",
       {factor("food_cells", 2), factor("vision", 3), factor("hunters", 2)},
       "",
       {},
       4,
       3,
       "food_cells=0 hunters=0",
       "vision=0",
       ""},
      {"five by five",
       {factor("food_cells", 5), factor("vision", 5)},
       "",
       {},
       5,
       5,
       "food_cells=0",
       "vision=0",
       ""},
  };
  for (const Case& c : cases) {
    const FacetGrid grid = facetGrid(c.varied, c.x, c.choice);
    EXPECT_EQ(grid.rows, c.rows) << c.what;
    EXPECT_EQ(grid.columns, c.columns) << c.what;
    EXPECT_EQ(grid.rowHeaders.empty() ? "" : grid.rowHeaders.front(), c.firstRow) << c.what;
    EXPECT_EQ(grid.columnHeaders.empty() ? "" : grid.columnHeaders.front(), c.firstColumn)
        << c.what;
    EXPECT_EQ(grid.panelHeaders.empty() ? "" : grid.panelHeaders.front(), c.firstPanel) << c.what;
    // Every combination once, each in a place of its own within the grid.
    size_t combinations = 1;
    for (const FacetFactor& f : c.varied) combinations *= f.name == c.x ? 1 : f.values.size();
    ASSERT_EQ(grid.panels.size(), combinations) << c.what;
    std::set<std::pair<size_t, size_t>> places;
    for (size_t p = 0; p < grid.panels.size(); ++p) {
      const FacetPanel& panel = grid.panels[p];
      EXPECT_LT(panel.row, grid.rows) << c.what;
      EXPECT_LT(panel.column, grid.columns) << c.what;
      places.emplace(panel.row, panel.column);
      EXPECT_EQ(grid.panelOf(panel.key), p) << c.what;
    }
    EXPECT_EQ(places.size(), grid.panels.size()) << c.what;
  }
}

// A grid that cannot be read, or facets that name what is not there, is
// refused with one line that says what to do.
TEST(FacetGrid, RefusesFacetsItCannotDraw) {
  struct Case {
    const char* what;
    std::vector<FacetFactor> varied;
    std::string x;
    FacetChoice choice;
    std::string message;
  };
  const std::vector<FacetFactor> threeBySeven{factor("attack_cost", 9), factor("food_cells", 7),
                                              factor("vision", 9)};
  const Case cases[] = {
      {"63 panels",
       threeBySeven,
       "attack_cost",
       {},
       "the chart would have 63 panels (7 food_cells x 9 vision), more than 25 can be read: "
       "choose --facet-rows and --facet-cols, or fix a parameter"},
      {"26 panels", {factor("food_cells", 2), factor("vision", 13)}, "", {}, "26 panels"},
      {"one factor of 26 values", {factor("vision", 26)}, "", {}, "26 panels"},
      {"rows on the x axis",
       threeBySeven,
       "attack_cost",
       {"attack_cost", ""},
       "--facet-rows attack_cost: it is the chart's x axis already"},
      {"columns not varied",
       threeBySeven,
       "attack_cost",
       {"", "hunters"},
       "--facet-cols hunters: not a parameter that varies here (food_cells, vision do)"},
      {"rows not varied, one other",
       {factor("vision", 3)},
       "",
       {"hunters", ""},
       "--facet-rows hunters: not a parameter that varies here (vision does)"},
      {"nothing varied",
       {},
       "",
       {"hunters", ""},
       "--facet-rows hunters: not a parameter that varies here (none does)"},
      {"both the same",
       threeBySeven,
       "attack_cost",
       {"vision", "vision"},
       "--facet-rows and --facet-cols name the same parameter, vision"},
  };
  for (const Case& c : cases) {
    try {
      facetGrid(c.varied, c.x, c.choice);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.what << ": " << error.what();
      EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << c.what;
    }
  }
}

// A table's runs go to the panel of their values, and the table's values
// make the grid.
TEST(FacetGrid, EachRunGoesToThePanelOfItsValues) {
  const TemporaryDirectory directory;
  const std::string rows = row(0, 0, 1, 4, 0, 0, 1) + row(1, 0, 1, 0, 0, 0, 3) +
                           row(2, 2, 1, 0, 4, 0, 1) + row(3, 2, 1, 0, 1, 0, 3) +
                           row(4, 2, 1, 0, 1, 0, 3);
  const StrategyChart chart = strategyChart(tableOf(directory, rows), {"vision", "attack_cost"});
  ASSERT_EQ(chart.grid.rows, 2u);
  ASSERT_EQ(chart.grid.columns, 2u);
  EXPECT_EQ(chart.grid.rowHeaders, (std::vector<std::string>{"vision=1", "vision=3"}));
  EXPECT_EQ(chart.grid.columnHeaders, (std::vector<std::string>{"attack_cost=0", "attack_cost=2"}));
  const std::vector<std::string> captions{"1 run", "1 run", "1 run, 1 died out", "2 runs"};
  for (size_t p = 0; p < chart.panels.size(); ++p) {
    EXPECT_EQ(chart.panels[p].caption, captions[p]) << p;
  }
  EXPECT_DOUBLE_EQ(chart.panels[3].points[0].mean[1], 100.0);
}

// SVG, PNG or PDF by the file's name, in a font every converter has, as wide
// as a journal's column for one panel and its page for more.
TEST(ChartPage, DrawsEachKindOfFileAtAJournalsWidth) {
  const FacetGrid one = facetGrid({}, "", {});
  const FacetGrid three = facetGrid({factor("vision", 3)}, "", {});
  const std::vector<LegendEntry> legend{{"with lines", "all"}};
  const ChartPage narrow(one, "title", "x", "y", legend);
  const ChartPage wide(three, "title", "x", "y", legend);
  EXPECT_DOUBLE_EQ(narrow.widthInches(), 3.5);
  EXPECT_DOUBLE_EQ(wide.widthInches(), 7.0);
  struct Case {
    const char* file;
    const char* terminal;
  };
  for (const Case& c : {Case{"a.svg", "set terminal svg size 336,"},
                        Case{"a.png", "set terminal pngcairo size 700,"},
                        Case{"a.pdf", "set terminal pdfcairo size 3.50in,"}}) {
    const std::string opening = narrow.opening(c.file);
    EXPECT_EQ(opening.find(c.terminal), 0u) << opening;
    EXPECT_NE(opening.find("font 'DejaVu Sans,"), std::string::npos) << opening;
    EXPECT_TRUE(isChartFileName(c.file));
  }
  EXPECT_FALSE(isChartFileName("a.jpg"));
}

}  // namespace hunters
