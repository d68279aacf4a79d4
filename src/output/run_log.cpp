#include "output/run_log.h"

#include "output/line.h"

void logRunStart(std::ostream& logStream) {
  writeLine(logStream, "*****Running the simulation...*****");
}

void logGenerationStart(std::ostream& logStream, int32_t generationNumber) {
  (Line() << "*****Generation " << generationNumber << " starting...*****").writeTo(logStream);
  writeLine(logStream, "");
}

void logWorldInitialized(std::ostream& logStream) { writeLine(logStream, "World Initialized."); }

void logHuntersPlaced(std::ostream& logStream) { writeLine(logStream, "Hunters Placed."); }

void logFoodPlaced(std::ostream& logStream) { writeLine(logStream, "Food Placed."); }

void logRoundStart(std::ostream& logStream, int32_t roundNumber) {
  (Line() << "**Round " << roundNumber << " starting...**").writeTo(logStream);
}

void logRoundEnd(std::ostream& logStream, int32_t roundNumber) {
  (Line() << "**...Round " << roundNumber << " ending.**").writeTo(logStream);
}

void logGenerationEnd(std::ostream& logStream, int32_t generationNumber) {
  writeLine(logStream, "");
  (Line() << "*****...Generation " << generationNumber << " ending.*****").writeTo(logStream);
}

void logRunEnd(std::ostream& logStream) {
  writeLine(logStream, "*****...ending the simulation*****");
}
