#include "page/run_data.h"

#include "model/parameter_table.h"
#include "output/census_columns.h"
#include "output/strategy_styles.h"
#include "page/json_text.h"

namespace hunters {

namespace {

// Appends "name": (quoted, with the colon); `first` says whether a comma goes before it.
void appendKey(std::string& out, const char* name, bool first = false) {
  if (!first) out += ',';
  appendJsonString(out, name);
  out += ':';
}

void appendParameters(std::string& out, const RunParameters& parameters) {
  out += '{';
  for (const RunParameter& parameter : NAMED_PARAMETERS) {
    appendKey(out, parameter.name, &parameter == &NAMED_PARAMETERS.front());
    out += std::to_string(parameters.*parameter.field);
  }
  out += '}';
}

void appendFrame(std::string& out, const RunRecord& record, const Frame& frame) {
  out += '{';
  appendKey(out, "generation", true);
  out += std::to_string(frame.generation);
  appendKey(out, "round");
  out += std::to_string(frame.round);
  appendKey(out, "living");
  out += '{';
  for (size_t s = 0; s < STRATEGY_STYLES.size(); ++s) {
    appendKey(out, STRATEGY_STYLES[s].name, s == 0);
    out += std::to_string(frame.living[s]);
  }
  out += '}';
  appendKey(out, "rows");
  out += '[';
  for (int32_t y = 0; y < record.parameters.worldHeight; ++y) {
    if (y > 0) out += ',';
    appendJsonString(out, record.row(frame, y));
  }
  out += "]}";
}

void appendCensus(std::string& out, const GenerationCensus& census) {
  out += '{';
  for (const CensusColumn& column : CENSUS_COLUMNS) {
    appendKey(out, column.name, &column == &CENSUS_COLUMNS.front());
    out += censusValueText(column, census);
  }
  out += '}';
}

}  // namespace

std::string runDataJson(const RunRecord& record) {
  std::string out;
  // Mostly map rows: one character per square, plus the rows' quotes and commas.
  const auto squares = static_cast<size_t>(record.parameters.squareCount());
  out.reserve(record.frames.size() * (squares + 3 * record.parameters.worldHeight + 120) + 4096);
  out += '{';
  appendKey(out, "parameters", true);
  appendParameters(out, record.parameters);
  appendKey(out, "seed");
  out += std::to_string(record.seed);
  appendKey(out, "frames");
  out += '[';
  for (const Frame& frame : record.frames) {
    if (&frame != &record.frames.front()) out += ',';
    appendFrame(out, record, frame);
  }
  out += ']';
  appendKey(out, "census");
  out += '[';
  for (const GenerationCensus& census : record.census) {
    if (&census != &record.census.front()) out += ',';
    appendCensus(out, census);
  }
  out += "]}";
  return out;
}

}  // namespace hunters
