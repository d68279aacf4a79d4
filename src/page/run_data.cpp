/*
 * Writes a recorded run as one compact JSON object, appended piece by piece to a single string:
 * the named parameters, the seed, every kept map frame and each generation's census. Small
 * appenders each write one object and share appendKey, which puts a comma before every key but the
 * first. From the parameters alone, the file also estimates how large that JSON will be, so that a
 * run whose page would be too large can be refused before it starts.
 */
#include "page/run_data.h"

#include "agents/strategy.h"
#include "core/parameter_table.h"
#include "output/census_columns.h"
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
    // The first entry is recognised by its address, so only it goes without a leading comma.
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
  for (size_t s = 0; s < STRATEGIES.size(); ++s) {
    appendKey(out, STRATEGIES[s].name, s == 0);
    // One count per strategy, keyed by the strategy's name and indexed in STRATEGIES order.
    out += std::to_string(frame.living[s]);
  }
  out += '}';
  appendKey(out, "rows");
  out += '[';
  for (int32_t y = 0; y < record.parameters.worldHeight; ++y) {
    if (y > 0) out += ',';
    // Each map row becomes one JSON string.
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

namespace {

// Mostly map rows: one character per square, plus the rows' quotes and commas.
uint64_t frameBytes(const RunParameters& parameters) {
  // A world of 5000 squares and height 50 gives 5000 + 150 + 120 = 5270 bytes a frame.
  return static_cast<uint64_t>(parameters.squareCount()) +
         3 * static_cast<uint64_t>(parameters.worldHeight) + 120;
}

constexpr uint64_t CENSUS_BYTES = 600;  // a generation's census, at most

}  // namespace

uint64_t estimatedDataBytes(const RunParameters& parameters, int32_t mapEvery) {
  const auto generations = static_cast<uint64_t>(parameters.generationCount);
  // Rounded up: 10 generations with a map every 3rd one give (10 + 2) / 3 = 4 mapped generations.
  const uint64_t mapped =
      (generations + static_cast<uint64_t>(mapEvery) - 1) / static_cast<uint64_t>(mapEvery);
  // Each mapped generation keeps one frame per round, and one more frame is counted besides them.
  const uint64_t frames = 1 + mapped * static_cast<uint64_t>(parameters.roundCount);
  return frames * frameBytes(parameters) + generations * CENSUS_BYTES + 4096;
}

std::string runDataJson(const RunRecord& record) {
  std::string out;
  // Reserving about the frames' size up front spares the large string from repeated regrowth.
  out.reserve(record.frames.size() * frameBytes(record.parameters) + 4096);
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
