#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "agents/strategy.h"
#include "core/run_parameters.h"
#include "model/census.h"
#include "model/run_observer.h"
#include "output/census_columns.h"

namespace hunters {

// One map of a run, as the console draws it.
struct Frame {
  // 0 and 0 for the empty world shown before the first generation; from 1 after that.
  int32_t generation = 0;
  int32_t round = 0;
  // The map's characters, row after row, without newlines: width × height of them.
  std::string symbols;
  // The hunters standing on the map, by Strategy.
  StrategyCounts living{};
};

// Everything a report shows of one run: what was asked, every map, every census.
struct RunRecord {
  RunParameters parameters;
  uint32_t seed = 0;
  std::vector<Frame> frames;
  std::vector<GenerationCensus> census;
  RunEnd end;

  // Row y of `frame`, as the console writes it without its newline.
  std::string_view row(const Frame& frame, int32_t y) const {
    const auto width = static_cast<size_t>(parameters.worldWidth);
    return std::string_view(frame.symbols).substr(static_cast<size_t>(y) * width, width);
  }
};

}  // namespace hunters
