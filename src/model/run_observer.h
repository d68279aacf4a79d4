#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "agents/encounters.h"
#include "agents/reproduction.h"
#include "core/run_parameters.h"
#include "model/census.h"
#include "model/world.h"

namespace hunters {

// How a run ended.
struct RunEnd {
  int32_t generationsRun = 0;
  // True when the last generation run left no survivor.
  bool extinct = false;
  // True when a stop request ended the run before its last generation.
  bool stopped = false;
};

// Hears what happens in a run, step by step, as facts: numbers, ids and the
// world itself, never text. Each output of a run (the console map, the log,
// the report, a table, a replay) is one observer and decides how things look.
// Generation and round numbers count from 1. Every event has a default that
// does nothing, so an observer says only what it cares about.
class RunObserver : public EncounterListener {
 public:
  // The world is created and still empty: nothing has been placed yet.
  virtual void runStarted(const RunParameters&, uint32_t /*seed*/, const World&) {}
  virtual void generationStarted(int32_t /*generation*/) {}
  virtual void generationSetUp(int32_t /*generation*/, SetUpStage, const World&) {}
  virtual void openingCensus(int32_t /*generation*/, const GenerationStats&) {}
  virtual void roundStarted(int32_t /*generation*/, int32_t /*round*/) {}
  // A meeting of the round's encounter pass, as soon as it is settled.
  void encounter(const Encounter&) override {}
  // The round's passes are done: `world` is the map of that moment.
  virtual void roundEnded(int32_t /*generation*/, int32_t /*round*/, const World&) {}
  virtual void closingCensus(int32_t /*generation*/, const GenerationStats&) {}
  // The dead of a generation with survivors have become offspring.
  virtual void reproduced(int32_t /*generation*/, std::span<const Birth>) {}
  virtual void generationEnded(int32_t /*generation*/) {}
  virtual void runEnded(const RunEnd&) {}
};

// Passes every event on to each of its observers, in the order they were added.
class RunObservers final : public RunObserver {
 public:
  RunObservers() = default;
  RunObservers(std::initializer_list<RunObserver*> observers) : observers_(observers) {}
  void add(RunObserver& observer) { observers_.push_back(&observer); }

  void runStarted(const RunParameters& parameters, uint32_t seed, const World& world) override {
    for (RunObserver* o : observers_) o->runStarted(parameters, seed, world);
  }
  void generationStarted(int32_t generation) override {
    for (RunObserver* o : observers_) o->generationStarted(generation);
  }
  void generationSetUp(int32_t generation, SetUpStage stage, const World& world) override {
    for (RunObserver* o : observers_) o->generationSetUp(generation, stage, world);
  }
  void openingCensus(int32_t generation, const GenerationStats& stats) override {
    for (RunObserver* o : observers_) o->openingCensus(generation, stats);
  }
  void roundStarted(int32_t generation, int32_t round) override {
    for (RunObserver* o : observers_) o->roundStarted(generation, round);
  }
  void encounter(const Encounter& encounter) override {
    for (RunObserver* o : observers_) o->encounter(encounter);
  }
  void roundEnded(int32_t generation, int32_t round, const World& world) override {
    for (RunObserver* o : observers_) o->roundEnded(generation, round, world);
  }
  void closingCensus(int32_t generation, const GenerationStats& stats) override {
    for (RunObserver* o : observers_) o->closingCensus(generation, stats);
  }
  void reproduced(int32_t generation, std::span<const Birth> births) override {
    for (RunObserver* o : observers_) o->reproduced(generation, births);
  }
  void generationEnded(int32_t generation) override {
    for (RunObserver* o : observers_) o->generationEnded(generation);
  }
  void runEnded(const RunEnd& end) override {
    for (RunObserver* o : observers_) o->runEnded(end);
  }

 private:
  std::vector<RunObserver*> observers_;
};

}  // namespace hunters
