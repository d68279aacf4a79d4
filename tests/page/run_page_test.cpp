/*
 * Tests runPageHtml and writeRunPage on the golden extinction run. The page must hold the run's
 * JSON once, refer to nothing outside itself, show a replay command and the parameters, and embed
 * the given charts or the reason there are none. The fixture pairs one record with two RunCharts:
 * one with a single chart whose title holds HTML-unsafe characters, and one with no charts and
 * only a problem message. A temporary directory takes the writes, so that anything left behind can
 * be seen.
 */
#include "page/run_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "page/run_data.h"
#include "support/page_runs.h"
#include "support/test_files.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

// Matched exactly as written, so the page must use this attribute order and this quoting.
const std::string DATA_OPENING = R"(<script type="application/json" id="run-data">)";

// Lists only the names directly in the directory, in whatever order the iteration yields.
std::vector<std::string> namesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  return names;
}

// Each search starts one past the last match, so overlapping occurrences are counted too.
size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class RunPage : public ::testing::Test {
 protected:
  RunRecord record_ = recordGoldenRun("extinction");
  // The title's angle brackets test escaping; the x range 0.5 to 3.5 is passed through to the
  // page's data attributes.
  RunCharts charts_{
      {{"shares", "Shares <of> strategies", "<svg id=\"shares\"></svg>"}}, "", 0.5, 3.5};
  RunCharts noCharts_{{}, "gnuplot was not found (Debian package gnuplot-nox)", 0.5, 1.5};
  TemporaryDirectory directory_;
};

}  // namespace

TEST_F(RunPage, HoldsTheRunDataOnceAsItsJson) {
  const std::string html = runPageHtml({record_, charts_});
  const size_t start = html.find(DATA_OPENING);
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(countOf(html, DATA_OPENING), 1u);
  const size_t end = html.find("</script>", start);
  // The text between the opening tag and the first following closing script tag must equal
  // runDataJson byte for byte, neither escaped nor reformatted.
  EXPECT_EQ(html.substr(start + DATA_OPENING.size(), end - start - DATA_OPENING.size()),
            runDataJson(record_));
}

TEST_F(RunPage, NeedsNothingFromOutside) {
  for (const RunCharts* charts : {&charts_, &noCharts_}) {
    const std::string html = runPageHtml({record_, *charts});
    // Each of these would make a browser load something from outside the page.
    for (const char* reference : {"<link", " src=", "@import", "url(", "<iframe", "fetch("}) {
      EXPECT_EQ(html.find(reference), std::string::npos) << reference;
    }
    // Only the SVG namespaces name a web address, and they are names, not fetched.
    const std::regex address("https?:");
    EXPECT_FALSE(std::regex_search(html, address));
  }
}

TEST_F(RunPage, ShowsTheReplayCommandAndTheParameters) {
  const std::string html = runPageHtml({record_, charts_});
  // The seed is the golden run's; the input redirection is written with the less-than sign
  // escaped.
  EXPECT_NE(html.find("<code>hunters --seed 3069571833 &lt; answers.txt</code>"),
            std::string::npos);
  // The golden run's sixteen answers, in the dialogue's order.
  EXPECT_NE(html.find("<code>7 3 5 5 1 2 1 2 0 -1 1 2 22 4 5 0</code>"), std::string::npos);
  // Each parameter's name beside its value, in the dialogue's order.
  EXPECT_NE(html.find("<div><dt>attack_offset</dt><dd>0</dd></div>"
                      "<div><dt>share_offset</dt><dd>-1</dd></div>"),
            std::string::npos);
}

// A world past the console's cannot be replayed there: the lab runs it again.
TEST_F(RunPage, ReplaysAWorldPastTheConsolesWithTheLab) {
  // Each size goes past the console's width of 75, its height of 22, or both.
  for (const auto& [width, height] : {std::pair{76, 3}, std::pair{7, 23}, std::pair{255, 255}}) {
    RunParameters large = record_.parameters;
    large.worldWidth = width;
    large.worldHeight = height;
    RunRecorder recorder;
    // The run is recorded afresh at the new size, so that the record matches the larger world.
    runSimulation(large, 3069571833u, recorder);
    const std::string html = runPageHtml({recorder.record(), charts_});
    EXPECT_EQ(html.find("&lt; answers.txt"), std::string::npos) << width << " x " << height;
    // The lab command repeats the seed and sets each parameter by name.
    EXPECT_NE(html.find("<code>hunters-lab run --seed 3069571833 --set width=" +
                        std::to_string(width) + " --set height=" + std::to_string(height) +
                        " --set hunters=5 --set food_cells=5 "),
              std::string::npos)
        << width << " x " << height;
    EXPECT_NE(html.find("--set rounds=5 --html run.html</code>"), std::string::npos);
  }
}

TEST_F(RunPage, EmbedsTheChartsOrSaysWhyThereAreNone) {
  const std::string with = runPageHtml({record_, charts_});
  EXPECT_NE(with.find("<svg id=\"shares\"></svg>"), std::string::npos);
  EXPECT_NE(with.find("Shares &lt;of&gt; strategies"), std::string::npos);
  // Only the start of the number is matched, so trailing digits in the written value still pass.
  EXPECT_NE(with.find("data-first-x=\"0.5"), std::string::npos);
  EXPECT_NE(with.find("data-last-x=\"3.5"), std::string::npos);
  EXPECT_EQ(with.find("class=\"no-charts\""), std::string::npos);

  const std::string without = runPageHtml({record_, noCharts_});
  // With no charts, no SVG element may appear at all.
  EXPECT_EQ(without.find("<svg"), std::string::npos);
  EXPECT_NE(without.find("No charts: gnuplot was not found (Debian package gnuplot-nox)."),
            std::string::npos);
}

TEST_F(RunPage, WritesThePageWholeAndLeavesNothingElse) {
  const fs::path page = directory_.path() / "run.html";
  // An existing page must be replaced, not appended to or kept.
  writeFile(page, "an older page");
  EXPECT_NO_THROW(writeRunPage(page, {record_, charts_}));
  EXPECT_TRUE(readFile(page) == runPageHtml({record_, charts_}));
  // No temporary file may be left beside the page.
  EXPECT_EQ(namesIn(directory_.path()), std::vector<std::string>{"run.html"});
  // Readable as any new file there is, not private like a temporary file.
  writeFile(directory_.path() / "plain", "");
  // A plain file made the same way is created under the same umask, so the two permissions must
  // match.
  EXPECT_EQ(fs::status(page).permissions(), fs::status(directory_.path() / "plain").permissions());
}

TEST_F(RunPage, SaysWhyWhenThePageCannotBeWrittenAndLeavesNothingBehind) {
  // With a directory standing where the page should go, the write must fail.
  fs::create_directory(directory_.path() / "taken.html");
  struct Case {
    const char* name;
    fs::path page;
  };
  const Case cases[]{
      {"a missing directory", directory_.path() / "missing" / "run.html"},
      {"a directory in the page's place", directory_.path() / "taken.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(writeRunPage(c.page, {record_, charts_}), RunFailure);
    // A failed write leaves no file behind and puts nothing into the blocking directory.
    EXPECT_EQ(namesIn(directory_.path()), std::vector<std::string>{"taken.html"});
    EXPECT_TRUE(fs::is_empty(directory_.path() / "taken.html"));
  }
}

}  // namespace hunters
