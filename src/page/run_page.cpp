/*
 * Assembles the whole report page as one self-contained HTML string, with nothing loaded from
 * elsewhere. In page order, it holds an inline style with the strategy colours as CSS variables,
 * and a header with the seed, a replay command and the parameters. The replay controls and the
 * census charts follow, then the run's JSON in a data script and the replay script. Small
 * functions build the pieces and runPageHtml joins them. writeRunPage writes the string through a
 * ReplacementFile, commits it and throws RunFailure with the reason when that fails.
 */
#include "page/run_page.h"

#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/parameter_table.h"
#include "os/files.h"
#include "output/strategy_styles.h"
#include "page/run_data.h"
#include "page/run_page_assets.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

// The replay's speeds, in maps per second; the page starts at the default.
constexpr int SPEEDS[] = {1, 2, 5, 10, 25, 50, 100};
constexpr int DEFAULT_SPEED = 10;

// Escapes the characters that matter in HTML text and double-quoted attributes; it is used for the
// chart captions and the problem line.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string number(int32_t value) { return std::to_string(value); }

// The page's colours as CSS variables, named after what they show.
std::string colourVariables() {
  std::string css = ":root{";
  for (const SquareStyle& style : STRATEGY_STYLES)
    css += std::string("--") + style.name + ":" + style.colour + ";";
  // Food gets its variable after the strategies; the legend's food swatch reads var(--food).
  return css + "--" + FOOD_STYLE.name + ":" + FOOD_STYLE.colour + ";}";
}

std::string answersLine(const RunParameters& parameters) {
  std::string line;
  for (const RunParameter& parameter : NAMED_PARAMETERS)
    line += number(parameters.*parameter.field) + " ";
  // Each named parameter's value, then the sleep delay, all separated by spaces on one line.
  return line + number(parameters.sleepDelay);
}

std::string outcome(const RunRecord& record) {
  const RunEnd& end = record.end;
  const std::string maps = number(static_cast<int32_t>(record.frames.size())) + " maps";
  // An extinct run stopped early, so generationsRun is where the last hunter died rather than the
  // planned count.
  if (end.extinct) {
    return "Every hunter died in generation " + number(end.generationsRun) +
           ": the run ended there, after " + maps + ".";
  }
  return "The run went " + number(end.generationsRun) + " generations of " +
         number(record.parameters.roundCount) + " rounds: " + maps + ".";
}

// How to run it again: on the console when its world fits there, else with the lab.
std::string replayLine(const RunParameters& parameters, const std::string& seed) {
  // Both sides must fit: a world only wider than the console's still gets the lab command.
  if (parameters.worldWidth <= CONSOLE_WORLD.width &&
      parameters.worldHeight <= CONSOLE_WORLD.height) {
    return "<p class=\"command\">Replay it on the console: <code>hunters --seed " + seed +
           " &lt; answers.txt</code> with <code>answers.txt</code> holding <code>" +
           answersLine(parameters) + "</code></p>\n";
  }
  std::string command = "hunters-lab run --seed " + seed;
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    command += std::string(" --set ") + parameter.name + "=" + number(parameters.*parameter.field);
  }
  return "<p class=\"command\">A world larger than the console's " + number(CONSOLE_WORLD.width) +
         " &times; " + number(CONSOLE_WORLD.height) + ": run it again with the lab, <code>" +
         command + " --html run.html</code></p>\n";
}

std::string header(const RunRecord& record) {
  const std::string seed = std::to_string(record.seed);
  std::string html =
      "<header>\n<h1>hunters: a run replayed <span class=\"seed\">seed " + seed + "</span></h1>\n";
  html += replayLine(record.parameters, seed);
  // Name and value side by side, the pairs wrapping onto more rows in a narrow window.
  html += "<dl class=\"parameters\">";
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    html += std::string("<div><dt>") + parameter.name + "</dt><dd>" +
            number(record.parameters.*parameter.field) + "</dd></div>";
  }
  html += "</dl>\n<p class=\"outcome\">" + outcome(record) + "</p>\n</header>\n";
  return html;
}

std::string legend() {
  std::string html = "<ul class=\"legend\">";
  for (const SquareStyle& style : STRATEGY_STYLES) {
    html += std::string("<li><span class=\"swatch\" style=\"background:var(--") + style.name +
            ")\">" + style.symbol + "</span>" + style.name + "</li>";
  }
  return html +
         "<li><span class=\"swatch\" style=\"background:var(--food)\">+</span>food</li></ul>\n";
}

std::string replay(const RunRecord& record) {
  // The slider runs from 0 to the last frame's index: 0 to 199 for 200 maps.
  const std::string lastFrame = std::to_string(record.frames.size() - 1);
  std::string html = "<section class=\"replay\" aria-label=\"Replay\">\n";
  html +=
      "<div class=\"map-frame\"><canvas id=\"map\" role=\"img\" aria-label=\"The "
      "map\"></canvas></div>\n";
  html += "<p id=\"frame-label\" class=\"frame-label\" aria-live=\"polite\"></p>\n";
  html += "<div class=\"controls\">\n";
  html +=
      "<button type=\"button\" id=\"step-back\" title=\"Step back (left arrow)\">&#9664; "
      "Back</button>\n";
  html +=
      "<button type=\"button\" id=\"play\" title=\"Play or pause (space)\">&#9654; Play</button>\n";
  html +=
      "<button type=\"button\" id=\"step-forward\" title=\"Step forward (right arrow)\">Forward "
      "&#9654;</button>\n";
  html += "<label>Speed <select id=\"speed\">";
  // The option equal to DEFAULT_SPEED starts out selected.
  for (const int speed : SPEEDS) {
    html += "<option value=\"" + std::to_string(speed) + "\"" +
            (speed == DEFAULT_SPEED ? " selected" : "") + ">" + std::to_string(speed) +
            " maps/s</option>";
  }
  html += "</select></label>\n</div>\n";
  html += "<input type=\"range\" id=\"slider\" min=\"0\" max=\"" + lastFrame +
          "\" value=\"0\" step=\"1\" aria-label=\"Map\">\n";
  html += legend();
  html += "<p class=\"hint\">Keys: space plays or pauses; the left and right arrows step.</p>\n";
  return html + "</section>\n";
}

std::string charts(const RunCharts& charts) {
  std::string html = "<section class=\"charts\" aria-label=\"Census charts\">\n";
  // Without charts the section still appears, with the escaped problem as its text.
  if (charts.charts.empty()) {
    return html + "<p class=\"no-charts\">No charts: " + escaped(charts.problem) +
           ".</p>\n</section>\n";
  }
  for (const Chart& chart : charts.charts) {
    html += std::string("<figure class=\"chart\" data-chart=\"") + chart.name +
            "\">\n<figcaption>" + escaped(chart.caption) + "</figcaption>\n";
    // The plot area's fractions and the x range go on the element as data attributes, written by
    // std::to_string with six decimals (0.120000), so that a script can place the marker at a
    // generation over the SVG.
    html += "<div class=\"plot\" data-left=\"" + std::to_string(PLOT_AREA.left) +
            "\" data-right=\"" + std::to_string(PLOT_AREA.right) + "\" data-bottom=\"" +
            std::to_string(PLOT_AREA.bottom) + "\" data-top=\"" + std::to_string(PLOT_AREA.top) +
            "\" data-first-x=\"" + std::to_string(charts.firstX) + "\" data-last-x=\"" +
            std::to_string(charts.lastX) + "\">\n";
    html += chart.svg + "\n<div class=\"marker\" hidden></div>\n</div>\n</figure>\n";
  }
  return html + "</section>\n";
}

}  // namespace

std::string runPageHtml(const RunPageContent& content) {
  const RunRecord& record = content.record;
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<title>hunters run, seed " + std::to_string(record.seed) + "</title>\n";
  html += "<style>" + colourVariables() + "\n" + std::string(RUN_PAGE_STYLE) +
          "</style>\n</head>\n<body>\n";
  html += header(record);
  html += "<main>\n" + replay(record) + charts(content.charts) + "</main>\n";
  // A browser does not run a script element typed application/json; the data is read from it by
  // its id.
  html +=
      "<script type=\"application/json\" id=\"run-data\">" + runDataJson(record) + "</script>\n";
  html += "<script>\n" + std::string(RUN_PAGE_SCRIPT) + "</script>\n</body>\n</html>\n";
  return html;
}

void writeRunPage(const fs::path& path, const RunPageContent& content) {
  ReplacementFile page(path);
  // The content is written only when the file opened, but commit is called either way and reports
  // whether the page was written.
  if (page.opened()) {
    const std::string html = runPageHtml(content);
    page.stream().write(html.data(), static_cast<std::streamsize>(html.size()));
  }
  if (page.commit()) return;
  // When ReplacementFile gives no error code, a generic I/O error still gives the message a
  // reason.
  const std::error_code error =
      page.error() ? page.error() : std::make_error_code(std::errc::io_error);
  throw RunFailure("cannot write page " + path.string() + ": " + error.message());
}

}  // namespace hunters
