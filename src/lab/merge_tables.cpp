#include "lab/merge_tables.h"

#include <algorithm>
#include <map>
#include <string>

#include "lab/census_file.h"
#include "lab/census_table.h"
#include "os/files.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// "runs 3, 7 and 9", at most a few of them named.
std::string runList(const std::vector<uint32_t>& runs) {
  constexpr size_t NAMED = 10;
  std::string text = runs.size() == 1 ? "run " : "runs ";
  for (size_t i = 0; i < runs.size() && i < NAMED; ++i) {
    if (i > 0) text += i + 1 == runs.size() ? " and " : ", ";
    text += std::to_string(runs[i]);
  }
  if (runs.size() > NAMED) text += " and " + std::to_string(runs.size() - NAMED) + " more";
  return text;
}

TableScan scanPart(const std::filesystem::path& part) {
  const TableScan scan = scanTableFile(part);
  if (!scan.headerMatches) {
    throw UsageError("part " + part.string() + " has another header than the census table's");
  }
  if (scan.firstBadLine != 0) {
    throw UsageError("part " + part.string() + " line " + std::to_string(scan.firstBadLine) +
                     " is not a census row");
  }
  for (const RunBlock& block : scan.runs) {
    if (!block.complete) {
      throw UsageError("part " + part.string() + " holds run " + std::to_string(block.run) +
                       " unfinished");
    }
  }
  return scan;
}

}  // namespace

void mergeTables(const std::vector<std::filesystem::path>& parts,
                 const std::filesystem::path& output, std::optional<uint32_t> runCount) {
  std::vector<TableScan> scans;
  for (const std::filesystem::path& part : parts) scans.push_back(scanPart(part));

  std::map<uint32_t, SourcedBlock> byRun;
  std::vector<uint32_t> doubled;
  for (size_t file = 0; file < scans.size(); ++file) {
    for (const RunBlock& block : scans[file].runs) {
      if (!byRun.emplace(block.run, SourcedBlock{file, &block}).second) {
        doubled.push_back(block.run);
      }
    }
  }
  std::sort(doubled.begin(), doubled.end());
  doubled.erase(std::unique(doubled.begin(), doubled.end()), doubled.end());
  if (!doubled.empty()) throw UsageError(runList(doubled) + " doubled in the parts");

  const uint32_t expected = runCount.value_or(byRun.empty() ? 0 : byRun.rbegin()->first + 1);
  std::vector<uint32_t> missing;
  for (uint32_t run = 0; run < expected; ++run) {
    if (!byRun.contains(run)) missing.push_back(run);
  }
  if (!missing.empty()) throw UsageError(runList(missing) + " missing from the parts");
  if (!byRun.empty() && byRun.rbegin()->first >= expected) {
    throw UsageError("run " + std::to_string(byRun.rbegin()->first) + " is beyond the " +
                     std::to_string(expected) + " runs expected");
  }

  std::vector<SourcedBlock> ordered;
  for (const auto& [run, sourced] : byRun) ordered.push_back(sourced);
  ReplacementFile merged(output);
  merged.stream() << CENSUS_HEADER << '\n';
  if (!merged.opened() || !copyBlocks(parts, ordered, merged.stream()) || !merged.commit()) {
    throw UsageError("cannot write " + output.string());
  }
}

}  // namespace hunters
