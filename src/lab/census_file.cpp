/*
 * Reads census tables: one header line, then one comma-separated row per generation. scanTable
 * splits a table into blocks of consecutive rows that belong to one run, keeping each block's byte
 * offset and length. copyBlocks then copies chosen blocks from several files byte for byte through
 * those offsets. forEachCensusRow simply visits every row. Files are opened in binary mode, so the
 * byte counts in scanTable match the positions that seekg uses.
 */
#include "lab/census_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <istream>
#include <system_error>

#include "lab/census_table.h"
#include "output/diagnostics.h"

namespace hunters {

// Each integer column must be followed by a comma, and the survival rate must end the line
// exactly; a missing column, stray text or a number out of range gives nothing.
std::optional<CensusRow> parseCensusRow(std::string_view line) {
  CensusRow row;
  const char* at = line.data();
  const char* end = line.data() + line.size();
  for (size_t column = 0; column < row.integers.size(); ++column) {
    const auto [stop, error] = std::from_chars(at, end, row.integers[column]);
    if (error != std::errc() || stop == end || *stop != ',') return std::nullopt;
    at = stop + 1;
  }
  const auto [stop, error] = std::from_chars(at, end, row.survivalRate);
  if (error != std::errc() || stop != end) return std::nullopt;
  return row;
}

namespace {

// The length of the run's identity columns at the start of `line`.
size_t runColumnsLength(std::string_view line) {
  size_t at = 0;
  // Each find moves past one more comma, so the length includes the comma that ends the last
  // identity column.
  for (int comma = 0; comma < RUN_COLUMN_COUNT; ++comma) at = line.find(',', at) + 1;
  return at;
}

bool continues(const RunBlock& block, const CensusRow& row, int64_t lastGeneration,
               std::string_view runColumns) {
  // A row extends a block only if the block has not finished, the identity text is the same and
  // its generation is exactly one past the last.
  return !block.complete && block.runColumns == runColumns &&
         row[COLUMN_GENERATION] == lastGeneration + 1;
}

}  // namespace

TableScan scanTable(std::istream& table) {
  TableScan scan;
  std::string line;
  // A table that is only a header with no newline after it ends here, before headerMatches is set.
  if (!std::getline(table, line) || table.eof()) return scan;
  scan.headerMatches = line == CENSUS_HEADER;
  if (!scan.headerMatches) return scan;
  uint64_t offset = line.size() + 1;
  int64_t lineNumber = 1;
  int64_t lastGeneration = 0;
  while (std::getline(table, line)) {
    ++lineNumber;
    // A last line with no newline counts as bad, so a row cut off while being written is never
    // taken into a block.
    const std::optional<CensusRow> row = table.eof() ? std::nullopt : parseCensusRow(line);
    if (!row || (*row)[COLUMN_RUN] < 0 || (*row)[COLUMN_RUN] > UINT32_MAX) {
      scan.firstBadLine = lineNumber;
      break;
    }
    const std::string_view runColumns = std::string_view(line).substr(0, runColumnsLength(line));
    if (scan.runs.empty() || !continues(scan.runs.back(), *row, lastGeneration, runColumns)) {
      // Every new block must open at generation 1. For example, a table whose next row after a
      // finished run is that run's generation 5 stops the scan at that line.
      if ((*row)[COLUMN_GENERATION] != 1) {
        scan.firstBadLine = lineNumber;
        break;
      }
      scan.runs.push_back(
          {static_cast<uint32_t>((*row)[COLUMN_RUN]), offset, 0, std::string(runColumns), false});
    }
    RunBlock& block = scan.runs.back();
    block.length += line.size() + 1;
    lastGeneration = (*row)[COLUMN_GENERATION];
    // A block is complete once its last generation is reached or no hunter survives, so a later
    // row with the same identity starts a new block.
    block.complete = lastGeneration == (*row)[COLUMN_GENERATIONS] || row->survivors() == 0;
    offset += line.size() + 1;
  }
  return scan;
}

TableScan scanTableFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw UsageError("cannot read table " + file.string());
  return scanTable(in);
}

void forEachCensusRow(const std::filesystem::path& file,
                      const std::function<void(const CensusRow&)>& visit) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw UsageError("cannot read table " + file.string());
  std::string line;
  if (!std::getline(in, line) || line != CENSUS_HEADER) {
    throw UsageError(file.string() + " does not begin with the census table's header");
  }
  // Unlike scanTable, this accepts a last line that has no newline.
  for (int64_t lineNumber = 2; std::getline(in, line); ++lineNumber) {
    const std::optional<CensusRow> row = parseCensusRow(line);
    if (!row) {
      throw UsageError(file.string() + " line " + std::to_string(lineNumber) +
                       " is not a census row");
    }
    visit(*row);
  }
}

bool copyBlocks(const std::vector<std::filesystem::path>& files,
                const std::vector<SourcedBlock>& blocks, std::ostream& out) {
  std::vector<std::ifstream> inputs;
  for (const std::filesystem::path& file : files) inputs.emplace_back(file, std::ios::binary);
  // A fixed buffer: a long run's rows are copied piece by piece.
  std::vector<char> buffer(size_t{1} << 16);
  for (const SourcedBlock& sourced : blocks) {
    std::ifstream& in = inputs[sourced.file];
    in.seekg(static_cast<std::streamoff>(sourced.block->offset));
    // The buffer has a fixed size, so a long block is copied in pieces of at most 64 KiB.
    for (uint64_t left = sourced.block->length; left > 0;) {
      const auto piece = static_cast<std::streamsize>(std::min<uint64_t>(left, buffer.size()));
      // A file that did not open, or that is shorter than a block says, makes the read fail and
      // the copy return false.
      if (!in.read(buffer.data(), piece)) return false;
      out.write(buffer.data(), piece);
      left -= static_cast<uint64_t>(piece);
    }
  }
  return static_cast<bool>(out);
}

}  // namespace hunters
