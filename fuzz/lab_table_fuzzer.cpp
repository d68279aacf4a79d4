// Feeds arbitrary bytes to hunters-lab as a census table: behind the table's
// own header when the first byte is odd, as they are otherwise. Every line
// goes through the row reader, the whole through the table scan, and then
// through a merge as its one part, with the expected run count taken from the
// first byte's other bits. Each answer is checked against what the table
// holds; anything that does not match, or any exception but a CommandError
// from the merge, aborts.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "lab/tables/census_file.h"
#include "lab/tables/census_table.h"
#include "lab/tables/merge_tables.h"
#include "output/diagnostics.h"

namespace hunters {
namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "census table: %s: '%.*s'\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

void expect(bool holds, const char* what, std::string_view text) {
  if (!holds) fail(what, text);
}

// ---- One row at a time

bool isParameterColumn(size_t column) {
  return column >= COLUMN_FIRST_PARAMETER && column < RUN_COLUMN_COUNT;
}

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t begin = 0;;) {
    const size_t comma = line.find(',', begin);
    fields.push_back(line.substr(begin, comma - begin));
    if (comma == std::string_view::npos) return fields;
    begin = comma + 1;
  }
}

// A line as the table writes one, in its plainest form: the right number of
// fields, short runs of digits (a minus before a parameter allowed; nine
// digits at most for a census count, which a run holds in 32 bits), and a
// survival rate of digits with a point or none. The row reader must take it.
bool isPlainRow(std::string_view line) {
  const std::vector<std::string_view> fields = fieldsOf(line);
  if (fields.size() != static_cast<size_t>(COLUMN_COUNT)) return false;
  for (size_t column = 0; column + 1 < fields.size(); ++column) {
    std::string_view field = fields[column];
    if (isParameterColumn(column) && field.starts_with('-')) field.remove_prefix(1);
    const size_t longest = column >= RUN_COLUMN_COUNT ? 9 : 18;
    if (!allDigits(field) || field.size() > longest) return false;
  }
  const std::string_view rate = fields.back();
  const size_t point = rate.find('.');
  if (point == std::string_view::npos) return allDigits(rate) && rate.size() <= 18;
  return allDigits(rate.substr(0, point)) && allDigits(rate.substr(point + 1)) && rate.size() <= 18;
}

void checkRow(std::string_view line) {
  const std::optional<CensusRow> row = parseCensusRow(line);
  if (!row) {
    expect(!isPlainRow(line), "a plain row was refused", line);
    return;
  }
  expect(std::count(line.begin(), line.end(), ',') == COLUMN_COUNT - 1,
         "a row with another number of fields was read", line);
  expect(std::isfinite(row->survivalRate) && row->survivalRate >= 0.0,
         "a row was read with a survival rate that is not a finite number, 0 or more", line);
  for (size_t column = 0; column < row->integers.size(); ++column) {
    const int64_t value = row->integers[column];
    expect(isParameterColumn(column) || value >= 0,
           "a row was read with a negative run, seed or census count", line);
    expect(column < RUN_COLUMN_COUNT || value <= std::numeric_limits<int32_t>::max(),
           "a row was read with a census count beyond 32 bits", line);
  }
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t begin = 0; begin < text.size();) {
    const size_t newline = std::min(text.find('\n', begin), text.size());
    lines.push_back(text.substr(begin, newline - begin));
    begin = newline + 1;
  }
  return lines;
}

// ---- The whole table

// The line that begins at `offset`, and whether a newline ends it.
std::pair<std::string_view, bool> lineAt(std::string_view table, uint64_t offset) {
  const size_t newline = table.find('\n', offset);
  if (newline == std::string_view::npos) return {table.substr(offset), false};
  return {table.substr(offset, newline - offset), true};
}

// The block's lines must be one run's generations, from 1 on, each with the
// block's run columns in front; and the block is complete when its last
// generation is the run's last or nobody survived it.
void checkBlockRows(std::string_view table, const RunBlock& block) {
  const std::string_view rows = table.substr(block.offset, block.length);
  expect(rows.ends_with('\n'), "a run's rows do not end with a newline", rows);
  const std::vector<std::string_view> lines = linesOf(rows);
  std::optional<CensusRow> last;
  for (size_t i = 0; i < lines.size(); ++i) {
    last = parseCensusRow(lines[i]);
    expect(last.has_value(), "a run holds a line that is not a row", lines[i]);
    expect(lines[i].starts_with(block.runColumns), "a run's rows have other run columns", lines[i]);
    expect((*last)[COLUMN_GENERATION] == static_cast<int64_t>(i) + 1,
           "a run's generations do not follow from 1", lines[i]);
    expect((*last)[COLUMN_RUN] == block.run, "a run was given another number", lines[i]);
  }
  const bool complete =
      (*last)[COLUMN_GENERATION] == (*last)[COLUMN_GENERATIONS] || last->survivors() == 0;
  expect(block.complete == complete, "a run was called complete wrongly", rows);
}

void checkScan(std::string_view table, const TableScan& scan) {
  const std::string header = CENSUS_HEADER + '\n';
  expect(scan.headerMatches == table.starts_with(header), "the header was misread", table);
  if (!scan.headerMatches) {
    expect(scan.runs.empty() && scan.firstBadLine == 0, "runs were read behind another header",
           table);
    return;
  }
  uint64_t next = header.size();
  int64_t lineNumber = 1;
  for (const RunBlock& block : scan.runs) {
    expect(block.offset == next, "a run does not begin where the one before it ended", table);
    expect(block.length > 0 && block.offset + block.length <= table.size(),
           "a run lies outside the table", table);
    expect(std::count(block.runColumns.begin(), block.runColumns.end(), ',') == RUN_COLUMN_COUNT &&
               block.runColumns.ends_with(','),
           "a run's columns are not its first fields", block.runColumns);
    checkBlockRows(table, block);
    const std::string_view rows = table.substr(block.offset, block.length);
    lineNumber += std::count(rows.begin(), rows.end(), '\n');
    next += block.length;
  }
  if (scan.firstBadLine == 0) {
    expect(next == table.size(), "reading stopped before the end without a bad line", table);
    return;
  }
  expect(scan.firstBadLine == lineNumber + 1, "the bad line is not the one after the runs", table);
  // The bad line cannot be one that starts a run.
  const auto [line, ended] = lineAt(table, next);
  const std::optional<CensusRow> row = parseCensusRow(line);
  expect(!ended || !row || (*row)[COLUMN_GENERATION] != 1 || (*row)[COLUMN_RUN] > UINT32_MAX,
         "reading stopped at the first row of a run", line);
}

// ---- The merge

// A directory of this process's own for the part and the merged table.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lab-table-fuzz-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) fail("cannot make a scratch directory", pattern);
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The names of the files in it, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

std::string contentsOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out.flush()) fail("cannot write the part", file.string());
}

// What merging the table alone must give: its header and its runs, when it
// holds whole runs numbered 0 to the last (or to `runCount` - 1) once each,
// one after another; nothing otherwise.
std::optional<std::string> expectedMerge(std::string_view table, const TableScan& scan,
                                         std::optional<uint32_t> runCount) {
  if (!scan.headerMatches || scan.firstBadLine != 0) return std::nullopt;
  const std::vector<RunBlock>& runs = scan.runs;
  std::string merged = CENSUS_HEADER + '\n';
  for (size_t i = 0; i < runs.size(); ++i) {
    if (!runs[i].complete || runs[i].run != i) return std::nullopt;
    merged += table.substr(runs[i].offset, runs[i].length);
  }
  if (runCount && *runCount != runs.size()) return std::nullopt;
  return merged;
}

void checkMerge(std::string_view table, const TableScan& scan, std::optional<uint32_t> runCount) {
  static const ScratchDirectory scratch;
  const std::filesystem::path part = scratch.path() / "part.csv";
  const std::filesystem::path output = scratch.path() / "merged.csv";
  writeFile(part, table);
  const std::optional<std::string> expected = expectedMerge(table, scan, runCount);
  try {
    mergeTables({part}, output, runCount);
    expect(expected.has_value(), "a merge took a part it should have refused", table);
    expect(contentsOf(output) == *expected, "the merge wrote other rows than the part's", table);
    expect(scratch.names() == std::vector<std::string>{"merged.csv", "part.csv"},
           "the merge left other files behind", table);
  } catch (const CommandError&) {
    expect(!expected, "a merge refused a part of whole runs", table);
    expect(scratch.names() == std::vector<std::string>{"part.csv"},
           "a refused merge left files behind", table);
  }
  std::filesystem::remove(part);
  std::filesystem::remove(output);
}

}  // namespace
}  // namespace hunters

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (std::string_view line : hunters::linesOf(rest)) hunters::checkRow(line);

  const std::string table =
      ((choice & 1) != 0 ? hunters::CENSUS_HEADER + '\n' : "") + std::string(rest);
  std::istringstream in(table);
  const hunters::TableScan scan = hunters::scanTable(in);
  hunters::checkScan(table, scan);

  const std::optional<uint32_t> runCount =
      (choice & 2) != 0 ? std::optional<uint32_t>(choice >> 2) : std::nullopt;
  hunters::checkMerge(table, scan, runCount);
  return 0;
}
