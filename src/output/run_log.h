#pragma once

#include <cstdint>
#include <iosfwd>

#include "agents/encounters.h"
#include "model/run_observer.h"

namespace hunters {

// Writes the narrative of one meeting: its opening line, the fight's outcome
// when there was one, and the closing line.
void writeEncounter(std::ostream& logStream, const Encounter& encounter);

// The run log: the progress of the run and every meeting, one flushed line at a time.
class RunLog final : public RunObserver {
 public:
  explicit RunLog(std::ostream& logStream) : log_(logStream) {}

  void runStarted(const RunParameters&, uint32_t, const World&) override;
  void generationStarted(int32_t generation) override;
  void generationSetUp(int32_t generation, SetUpStage stage, const World&) override;
  void roundStarted(int32_t generation, int32_t round) override;
  void encounter(const Encounter& encounter) override { writeEncounter(log_, encounter); }
  void roundEnded(int32_t generation, int32_t round, const World&) override;
  void generationEnded(int32_t generation) override;
  void runEnded(const RunEnd&) override;

 private:
  std::ostream& log_;
};

}  // namespace hunters
