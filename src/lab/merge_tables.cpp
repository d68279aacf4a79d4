#include "lab/merge_tables.h"

#include <fstream>
#include <string>

#include "lab/census_file.h"
#include "lab/census_table.h"
#include "lab/run_list.h"
#include "lab/run_order.h"
#include "lab/table_kinds.h"
#include "os/files.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

// Which of the lab's tables the parts are: the first part's header tells.
TableKind kindOfParts(const std::vector<std::filesystem::path>& parts) {
  if (parts.empty()) return TableKind::Census;
  std::ifstream first(parts.front(), std::ios::binary);
  std::string header;
  std::getline(first, header);
  return kindOfHeader(header).value_or(TableKind::Census);
}

// Adds the runs of `part` to `order`, after checking that it is a table of whole runs.
void scanPart(const std::filesystem::path& part, TableKind kind, RunEnding ending, uint32_t file,
              RunOrder& order) {
  std::optional<uint32_t> unfinished;
  const TableScanEnd scan = scanTableFileOf(
      kind, part,
      [&](const RunBlock& block) {
        if (!block.complete && !unfinished) unfinished = block.run;
        order.add({block.run, file, block.offset, block.length});
      },
      ending);
  if (!scan.headerMatches) {
    throw UsageError("part " + part.string() + " has another header than the " + tableName(kind) +
                     "'s");
  }
  if (scan.firstBadLine != 0) {
    throw UsageError("part " + part.string() + " line " + std::to_string(scan.firstBadLine) +
                     " is not a census row");
  }
  if (unfinished) {
    throw UsageError("part " + part.string() + " holds run " + std::to_string(*unfinished) +
                     " unfinished");
  }
}

// What the parts hold, run by run in order: which runs come twice, which are
// missing, and the highest beyond the runs expected.
struct RunTally {
  RunList doubled;
  RunList missing;
  std::optional<uint32_t> beyond;
  std::optional<uint32_t> lastDoubled;
  uint64_t next = 0;  // one past the highest run seen
  bool sound() const { return doubled.empty() && missing.empty() && !beyond; }
};

}  // namespace

void mergeTables(const std::vector<std::filesystem::path>& parts,
                 const std::filesystem::path& output, std::optional<uint32_t> runCount,
                 RunEnding ending) {
  if (parts.size() > UINT32_MAX) throw UsageError("too many parts");
  const TableKind kind = kindOfParts(parts);
  RunOrder order;
  for (size_t file = 0; file < parts.size(); ++file) {
    scanPart(parts[file], kind, ending, static_cast<uint32_t>(file), order);
  }

  ReplacementFile merged(output);
  if (!merged.opened()) {
    throw UsageError("cannot write " + output.string() + ": " + merged.error().message());
  }
  merged.stream() << headerOf(kind) << '\n';
  BlockCopier copier(parts, merged.stream());
  RunTally tally;
  const uint64_t limit = runCount.value_or(UINT64_MAX);
  bool copied = true;
  order.forEach([&](const BlockPlace& place) {
    if (tally.next > place.run) {
      // Places come in run order: a run seen before is the one just seen.
      if (tally.lastDoubled != place.run) tally.doubled.add(place.run);
      tally.lastDoubled = place.run;
      return;
    }
    if (place.run > tally.next && tally.next < limit) {
      tally.missing.add(tally.next, std::min<uint64_t>(place.run, limit) - tally.next);
    }
    tally.next = uint64_t{place.run} + 1;
    if (place.run >= limit) tally.beyond = place.run;
    if (tally.sound()) copied = copier.copy(place.file, place.offset, place.length) && copied;
  });
  copier.close();
  if (runCount && tally.next < *runCount) tally.missing.add(tally.next, *runCount - tally.next);

  if (!tally.doubled.empty()) throw UsageError(tally.doubled.text() + " doubled in the parts");
  if (!tally.missing.empty()) throw UsageError(tally.missing.text() + " missing from the parts");
  if (tally.beyond) {
    throw UsageError("run " + std::to_string(*tally.beyond) + " is beyond the " +
                     std::to_string(*runCount) + " runs expected");
  }
  if (!copied || !merged.commit()) {
    const std::error_code error = merged.error();
    throw UsageError("cannot write " + output.string() +
                     (error ? ": " + error.message() : ": the parts could not be read back"));
  }
}

}  // namespace hunters
