/*
 * Writes a generation's census to the report stream in two blocks. The opening block has the
 * heading and each class's count. The closing block has alive and dead per class, average powers,
 * the survival rate and, when nobody survived, an extinction line.
 */
#include "output/generation_report.h"

#include "output/line.h"

namespace hunters {

void writeOpeningCensus(std::ostream& genStream, int32_t generation, const GenerationStats& stats) {
  (Line() << "***Generation " << generation << "***").writeTo(genStream);
  writeLine(genStream, "Stategies at beginning");
  writeLine(genStream, "----------------------");
  for (const CensusClassFields& fields : CENSUS_CLASSES) {
    (Line() << "Number of Agents " << fields.name() << ": " << stats.*fields.count)
        .writeTo(genStream);
  }
  writeLine(genStream, "");
}

void writeClosingCensus(std::ostream& genStream, const GenerationStats& stats) {
  writeLine(genStream, "Stategies at end");
  writeLine(genStream, "----------------------");
  for (const CensusClassFields& fields : CENSUS_CLASSES) {
    (Line() << "Number of Agents " << fields.name() << ": "
            << stats.*fields.alive + stats.*fields.dead << " (Alive: " << stats.*fields.alive
            << ", Dead: " << stats.*fields.dead
            << ") (Average Power: " << stats.*fields.averagePower << ')')
        .writeTo(genStream);
  }
  (Line() << "Overall Average Power: " << stats.overallAveragePower).writeTo(genStream);
  (Line() << "Total Survival Rate: " << stats.survivalRate << '%').writeTo(genStream);
  writeLine(genStream, "");
  writeLine(genStream, "");
  // With no survivors the extinction line comes after the two blank lines, as the report's last
  // line.
  if (stats.survivors() < 1) {
    writeLine(genStream, "Simulation ended due to total extinction of all agents.");
  }
}

}  // namespace hunters
