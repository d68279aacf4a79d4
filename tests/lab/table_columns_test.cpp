/*
 * Checks the column rules the tables share, and that the docs keep up with the tables.
 * holdsValueOf says whether a text field is a value of a ColumnType in exactly the form the tables
 * write it. documentedColumns reads the column names out of a section of docs/lab.md and namesOf
 * takes them from a table's column list, so the last test fails when a column is added, removed or
 * moved on one side only.
 */
#include "lab/tables/table_columns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lab/tables/agents_table.h"
#include "lab/tables/rounds_table.h"
#include "lab/tables/runs_table.h"

namespace hunters {
namespace {

// Counts are unsigned decimal with no sign, space or fraction and must not overflow; Integer adds
// a single minus; OptionalCount also takes the empty field; Flag is 0 or 1; Share is empty or a
// number from 0 to 1, never nan; strategies are lower case, and Strategy takes the empty field but
// not undecided while HunterStrategy takes undecided but not the empty field.
TEST(TableColumns, AFieldHoldsAValueOfItsTypeOnlyAsTheTablesWriteIt) {
  struct Case {
    ColumnType type;
    const char* field;
    bool holds;
  };
  const std::vector<Case> cases{
      {ColumnType::Count, "0", true},
      {ColumnType::Count, "42", true},
      {ColumnType::Count, "-1", false},
      {ColumnType::Count, "", false},
      {ColumnType::Count, "+1", false},
      {ColumnType::Count, "1.5", false},
      {ColumnType::Count, " 1", false},
      {ColumnType::Count, "99999999999999999999", false},
      {ColumnType::Integer, "-7", true},
      {ColumnType::Integer, "-", false},
      {ColumnType::Integer, "--7", false},
      {ColumnType::OptionalCount, "", true},
      {ColumnType::OptionalCount, "3", true},
      {ColumnType::OptionalCount, "-3", false},
      {ColumnType::Flag, "0", true},
      {ColumnType::Flag, "1", true},
      {ColumnType::Flag, "2", false},
      {ColumnType::Flag, "", false},
      {ColumnType::Share, "", true},
      {ColumnType::Share, "0.25", true},
      {ColumnType::Share, "1", true},
      {ColumnType::Share, "1.5", false},
      {ColumnType::Share, "nan", false},
      {ColumnType::Share, "-0.5", false},
      {ColumnType::Strategy, "", true},
      {ColumnType::Strategy, "hoarding", true},
      {ColumnType::Strategy, "Hoarding", false},
      {ColumnType::Strategy, "undecided", false},
      {ColumnType::HunterStrategy, "undecided", true},
      {ColumnType::HunterStrategy, "attacking", true},
      {ColumnType::HunterStrategy, "", false},
      {ColumnType::HunterStrategy, "Sharing", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(holdsValueOf(c.type, c.field), c.holds)
        << "type " << static_cast<int>(c.type) << " field '" << c.field << "'";
  }
}

// The column names of the table under `heading` in docs/lab.md, in order,
// from the first cell of each row, leaving out the run's own columns.
std::vector<std::string> documentedColumns(const std::string& heading) {
  std::ifstream in(HUNTERS_DOCS_DIR "/lab.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string docs = text.str();
  // The section runs from its level-two heading to the next one, or to the end of the file for the
  // last section.
  const size_t start = docs.find("\n## " + heading + "\n");
  EXPECT_NE(start, std::string::npos) << heading;
  const size_t end = docs.find("\n## ", start + 1);
  std::istringstream section(docs.substr(start, end - start));
  std::vector<std::string> names;
  const std::regex name("`([a-z_]+)`");
  for (std::string line; std::getline(section, line);) {
    // Only table rows whose first cell begins with a backquoted name count, and the run row is
    // skipped.
    if (!line.starts_with("| `") || line.starts_with("| `run`")) continue;
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    // Every backquoted lower-case name in the first cell counts, so one row may name several
    // columns.
    for (std::sregex_iterator it(cell.begin(), cell.end(), name), last; it != last; ++it) {
      names.push_back((*it)[1]);
    }
  }
  return names;
}

// Works for any range whose elements have a name member.
template <class Columns>
std::vector<std::string> namesOf(const Columns& columns) {
  std::vector<std::string> names;
  for (const auto& column : columns) names.push_back(column.name);
  return names;
}

TEST(TableColumns, TheDocsListEveryColumnOfTheRoundsRunsAndAgentsTablesInOrder) {
  EXPECT_EQ(documentedColumns("The rounds table"), namesOf(roundsColumns()));
  EXPECT_EQ(documentedColumns("The runs table"), namesOf(runsColumns()));
  EXPECT_EQ(documentedColumns("The agents table"), namesOf(agentsColumns()));
}

}  // namespace
}  // namespace hunters
