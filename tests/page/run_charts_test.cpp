#include "page/run_charts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

#include "os/programs.h"
#include "support/page_runs.h"

namespace hunters {

namespace {

constexpr double CHART_WIDTH = 560;
constexpr double CHART_HEIGHT = 240;

struct Point {
  double x, y;
};

// Gnuplot draws the plot's left and bottom border as one path from the top left
// corner down to the bottom left and across to the bottom right.
bool findBorder(const std::string& svg, Point& topLeft, Point& bottomRight) {
  const std::regex border(R"(d='M([\d.]+),([\d.]+) L\1,([\d.]+) L([\d.]+),\3 )");
  std::smatch match;
  if (!std::regex_search(svg, match, border)) return false;
  topLeft = {std::stod(match[1]), std::stod(match[2])};
  bottomRight = {std::stod(match[4]), std::stod(match[3])};
  return true;
}

// The x of every tick mark drawn down from the bottom border at `bottom`.
std::set<long> xTicks(const std::string& svg, double bottom) {
  const std::regex tick(R"(d='M([\d.]+),([\d.]+) L\1,([\d.]+) *')");
  std::set<long> ticks;
  for (std::sregex_iterator it(svg.begin(), svg.end(), tick), end; it != end; ++it) {
    const double from = std::stod((*it)[2]);
    if (std::abs(from - bottom) < 0.01 && std::stod((*it)[3]) > from)
      ticks.insert(std::lround(std::stod((*it)[1]) * 10));
  }
  return ticks;
}

class RunChartsDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!findProgram("gnuplot")) GTEST_SKIP() << "gnuplot is not installed (gnuplot-nox)";
  }
};

}  // namespace

TEST_F(RunChartsDrawn, DrawsThreeChartsAsInlineSvgWithIdsOfTheirOwn) {
  const RunCharts charts = drawRunCharts(recordGoldenRun("crowded-generations"));
  ASSERT_EQ(charts.charts.size(), 3u) << charts.problem;
  std::set<std::string> ids;
  for (const Chart& chart : charts.charts) {
    SCOPED_TRACE(chart.name);
    EXPECT_EQ(chart.svg.rfind("<svg", 0), 0u);
    EXPECT_EQ(chart.svg.find("<?xml"), std::string::npos);
    EXPECT_NE(chart.svg.find("</svg>"), std::string::npos);
    const std::regex id(R"re(\bid=["']([^"']+)["'])re");
    for (std::sregex_iterator it(chart.svg.begin(), chart.svg.end(), id), end; it != end; ++it) {
      EXPECT_TRUE(ids.insert((*it)[1]).second) << "id used twice: " << (*it)[1];
    }
  }
  EXPECT_EQ(std::string(charts.charts[0].name) + charts.charts[1].name + charts.charts[2].name,
            "sharessurvivalpower");
}

// The page finds generation g's place from PLOT_AREA and the x range alone:
// the charts must put their plot area and ticks exactly there.
TEST_F(RunChartsDrawn, PutsEachGenerationWhereThePageLooksForIt) {
  const RunRecord record = recordGoldenRun("crowded-generations");
  const RunCharts charts = drawRunCharts(record);
  ASSERT_EQ(charts.charts.size(), 3u) << charts.problem;
  const auto generations = static_cast<int32_t>(record.census.size());
  EXPECT_EQ(charts.firstX, 0.5);
  EXPECT_EQ(charts.lastX, generations + 0.5);
  const double left = PLOT_AREA.left * CHART_WIDTH;
  const double right = PLOT_AREA.right * CHART_WIDTH;
  std::set<long> expectedTicks;
  for (int32_t g = 1; g <= generations; ++g) {
    const double along = (g - charts.firstX) / (charts.lastX - charts.firstX);
    expectedTicks.insert(std::lround((left + along * (right - left)) * 10));
  }
  for (const Chart& chart : charts.charts) {
    SCOPED_TRACE(chart.name);
    Point topLeft{}, bottomRight{};
    ASSERT_TRUE(findBorder(chart.svg, topLeft, bottomRight));
    EXPECT_NEAR(topLeft.x, left, 0.05);
    EXPECT_NEAR(topLeft.y, (1 - PLOT_AREA.top) * CHART_HEIGHT, 0.05);
    EXPECT_NEAR(bottomRight.x, right, 0.05);
    EXPECT_NEAR(bottomRight.y, (1 - PLOT_AREA.bottom) * CHART_HEIGHT, 0.05);
    EXPECT_EQ(xTicks(chart.svg, bottomRight.y), expectedTicks);
  }
}

TEST(RunCharts, SaysWhyWhenGnuplotCannotDrawThem) {
  const RunRecord record = recordGoldenRun("extinction");
  struct Case {
    const char* gnuplot;
    const char* problem;
  };
  const Case cases[]{
      {"/nonexistent/gnuplot", "gnuplot failed to draw the shares chart"},
      {"/bin/false", "gnuplot failed to draw the shares chart"},
  };
  for (const Case& c : cases) {
    const RunCharts charts = drawRunCharts(record, Gnuplot(c.gnuplot));
    EXPECT_TRUE(charts.charts.empty()) << c.gnuplot;
    EXPECT_EQ(charts.problem.rfind(c.problem, 0), 0u) << charts.problem;
  }
}

// The shares at a generation's start are dashed and at its end solid, as in
// the explorer; the strategies' entries in the key stand for the end's lines.
TEST_F(RunChartsDrawn, DrawsTheStartDashedAndTheEndSolid) {
  const RunCharts charts = drawRunCharts(recordGoldenRun("crowded-generations"));
  ASSERT_FALSE(charts.charts.empty()) << charts.problem;
  const std::string& svg = charts.charts[0].svg;
  // The drawing of the series titled `title`: its group, up to the next series.
  const auto series = [&](const std::string& title) {
    const size_t start = svg.find("<title>" + title + "</title>");
    EXPECT_NE(start, std::string::npos) << title;
    return svg.substr(start, svg.find("_plot_", start) - start);
  };
  struct Case {
    const char* title;
    bool dashed;
  };
  for (const Case& c : {Case{"start", true}, Case{"end", false}, Case{"attacking", false},
                        Case{"sharing", false}, Case{"hoarding", false}}) {
    EXPECT_EQ(series(c.title).find("stroke-dasharray") != std::string::npos, c.dashed) << c.title;
  }
}

}  // namespace hunters
