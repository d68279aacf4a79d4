#include "lab/tables/merge_tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>

#include "lab/tables/census_file.h"
#include "lab/tables/run_list.h"
#include "lab/tables/table_kinds.h"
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

// The run of a part's first row; 0 when it has none that says, so that a
// part that will be refused comes early.
uint64_t firstRunOf(const std::filesystem::path& part) {
  std::ifstream in(part, std::ios::binary);
  std::string line;
  uint64_t run = 0;
  if (std::getline(in, line) && std::getline(in, line)) {
    std::from_chars(line.data(), line.data() + line.size(), run);
  }
  return run;
}

// The parts by their first run, those that begin alike in the order given.
// Reads one part at a time.
std::vector<size_t> partsInRunOrder(const std::vector<std::filesystem::path>& parts) {
  std::vector<std::pair<uint64_t, size_t>> firstRuns;
  for (size_t part = 0; part < parts.size(); ++part) {
    firstRuns.emplace_back(firstRunOf(parts[part]), part);
  }
  std::stable_sort(firstRuns.begin(), firstRuns.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<size_t> order;
  for (const auto& [run, part] : firstRuns) order.push_back(part);
  return order;
}

// What the parts hold, run by run as they come: which runs come twice, which
// are missing, the highest beyond the runs expected, and the first that comes
// after a later one.
class RunTally {
 public:
  explicit RunTally(uint64_t limit) : limit_(limit) {}

  // Counts `run`, found in `part`; true when its rows belong in the table.
  bool take(uint32_t run, const std::filesystem::path& part) {
    if (run < next_) {
      if (missed(run)) {
        if (!outOfOrder_) outOfOrder_ = {run, next_ - 1, part};
      } else if (!highestDoubled_ || run > *highestDoubled_) {
        doubled_.add(run);
        highestDoubled_ = run;
      }
      return false;
    }
    if (run > next_ && next_ < limit_) {
      const uint64_t end = std::min<uint64_t>(run, limit_);
      missing_.add(next_, end - next_);
      gaps_.emplace_back(next_, end);
    }
    next_ = uint64_t{run} + 1;
    if (run >= limit_) beyond_ = run;
    return sound();
  }

  // A UsageError for the first fault found, once every part has been read.
  void check(std::optional<uint32_t> runCount) {
    if (runCount && next_ < *runCount) missing_.add(next_, *runCount - next_);
    if (outOfOrder_) {
      throw UsageError("part " + outOfOrder_->part.string() + " holds run " +
                       std::to_string(outOfOrder_->run) + " after run " +
                       std::to_string(outOfOrder_->after) +
                       ": the runs of each part, and the parts from their first runs on, must "
                       "follow each other");
    }
    if (!doubled_.empty()) throw UsageError(doubled_.text() + " doubled in the parts");
    if (!missing_.empty()) throw UsageError(missing_.text() + " missing from the parts");
    if (beyond_) {
      throw UsageError("run " + std::to_string(*beyond_) + " is beyond the " +
                       std::to_string(*runCount) + " runs expected");
    }
  }

 private:
  bool sound() const { return doubled_.empty() && missing_.empty() && !beyond_ && !outOfOrder_; }
  // Whether `run` fell in a gap already counted as missing.
  bool missed(uint64_t run) const {
    const auto gap = std::upper_bound(gaps_.begin(), gaps_.end(), std::pair{run, UINT64_MAX});
    return gap != gaps_.begin() && run < std::prev(gap)->second;
  }

  struct OutOfOrder {
    uint64_t run;
    uint64_t after;
    std::filesystem::path part;
  };

  uint64_t limit_;
  uint64_t next_ = 0;  // one past the highest run seen
  RunList doubled_;
  RunList missing_;
  std::vector<std::pair<uint64_t, uint64_t>> gaps_;  // the missing, as [first, end) in order
  std::optional<uint32_t> beyond_;
  std::optional<uint32_t> highestDoubled_;
  std::optional<OutOfOrder> outOfOrder_;
};

// What a row of a `kind` table is called: "census", "rounds" or "runs".
std::string rowName(TableKind kind) {
  const std::string name = tableName(kind);
  return name.substr(0, name.find(' '));
}

// Copies `length` bytes from `offset` on of `from` to `to`; false when they cannot be read.
bool copyRows(std::istream& from, uint64_t offset, uint64_t length, std::ostream& to) {
  std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(length, uint64_t{1} << 16)));
  from.seekg(static_cast<std::streamoff>(offset));
  for (uint64_t left = length; left > 0;) {
    const auto piece = static_cast<std::streamsize>(std::min<uint64_t>(left, buffer.size()));
    if (!from.read(buffer.data(), piece)) return false;
    to.write(buffer.data(), piece);
    left -= static_cast<uint64_t>(piece);
  }
  return static_cast<bool>(to);
}

// Adds the whole runs of `part` to the tally, and those that belong in the
// table to `out`, after checking that it is a table of whole runs; false when
// its rows could not be read back.
bool mergePart(const std::filesystem::path& part, TableKind kind, RunEnding ending, RunTally& tally,
               std::ostream& out, const std::function<bool(const RunBlock&)>& belongs) {
  std::ifstream rows(part, std::ios::binary);
  std::optional<uint32_t> unfinished;
  bool copied = true;
  const TableScanEnd scan = scanTableFileOf(
      kind, part,
      [&](const RunBlock& block) {
        if (belongs && !belongs(block)) {
          throw UsageError("part " + part.string() + " holds run " + std::to_string(block.run) +
                           " of another plan (another seed or other parameters); not merging it");
        }
        if (!block.complete) {
          if (!unfinished) unfinished = block.run;
          return;
        }
        if (tally.take(block.run, part)) {
          copied = copyRows(rows, block.offset, block.length, out) && copied;
        }
      },
      ending);
  if (!scan.headerMatches) {
    throw UsageError("part " + part.string() + " has another header than the " + tableName(kind) +
                     "'s");
  }
  if (scan.firstBadLine != 0) {
    throw UsageError("part " + part.string() + " line " + std::to_string(scan.firstBadLine) +
                     " is not a " + rowName(kind) + " row");
  }
  if (unfinished) {
    throw UsageError("part " + part.string() + " holds run " + std::to_string(*unfinished) +
                     " unfinished");
  }
  return copied;
}

}  // namespace

void mergeTables(const std::vector<std::filesystem::path>& parts,
                 const std::filesystem::path& output, std::optional<uint32_t> runCount,
                 RunEnding ending, const std::function<bool(const RunBlock&)>& belongs) {
  // A part is read more than once, and a device or a pipe may never end.
  for (const std::filesystem::path& part : parts) {
    if (isWrittenInPlace(part)) {
      throw UsageError("part " + part.string() + " is a device or a pipe, not a part table");
    }
  }
  const TableKind kind = kindOfParts(parts);
  ReplacementFile merged(output);
  if (!merged.opened()) {
    throw UsageError("cannot write " + output.string() + ": " + merged.error().message());
  }
  merged.stream() << headerOf(kind) << '\n';
  RunTally tally(runCount.value_or(UINT64_MAX));
  bool copied = true;
  for (const size_t part : partsInRunOrder(parts)) {
    copied = mergePart(parts[part], kind, ending, tally, merged.stream(), belongs) && copied;
  }
  tally.check(runCount);
  if (!copied || !merged.commit()) {
    const std::error_code error = merged.error();
    throw UsageError("cannot write " + output.string() +
                     (error ? ": " + error.message() : ": the parts could not be read back"));
  }
}

std::vector<std::filesystem::path> partsIn(const std::filesystem::path& directory, TableKind kind) {
  // How a plan's runs name their part of each table, after "run-N".
  constexpr std::array<std::string_view, 4> PART_ENDINGS{".csv", ".rounds.csv", ".runs.csv",
                                                         ".agents.csv"};
  const std::string_view ending = PART_ENDINGS[static_cast<size_t>(kind)];
  const auto isPart = [&](const std::string& name) {
    if (name.size() <= 4 + ending.size() || name.compare(0, 4, "run-") != 0 ||
        name.compare(name.size() - ending.size(), ending.size(), ending) != 0) {
      return false;
    }
    const std::string_view number(name.data() + 4, name.size() - 4 - ending.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  std::vector<std::filesystem::path> parts;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    if (isPart(entry->path().filename().string())) parts.push_back(entry->path());
  }
  if (error)
    throw UsageError("cannot read the parts directory " + directory.string() + ": " +
                     error.message());
  std::sort(parts.begin(), parts.end());
  return parts;
}

}  // namespace hunters
