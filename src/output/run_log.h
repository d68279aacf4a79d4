#pragma once

#include <cstdint>
#include <iosfwd>

// The progress lines of the run log. Generation and round numbers count from 1.
void logRunStart(std::ostream& logStream);
void logGenerationStart(std::ostream& logStream, int32_t generationNumber);
void logWorldInitialized(std::ostream& logStream);
void logHuntersPlaced(std::ostream& logStream);
void logFoodPlaced(std::ostream& logStream);
void logRoundStart(std::ostream& logStream, int32_t roundNumber);
void logRoundEnd(std::ostream& logStream, int32_t roundNumber);
void logGenerationEnd(std::ostream& logStream, int32_t generationNumber);
void logRunEnd(std::ostream& logStream);
