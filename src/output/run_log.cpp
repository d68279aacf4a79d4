/*
 * Writes the run log: bracketing lines for the run, each generation, each set-up stage and each
 * round. Each meeting gets an opening line worded by the two stances, a fight line when the
 * outcome is Fight, and a closing line with food and scores afterward. Every line is built in a
 * Line and written and flushed on its own.
 */
#include "output/run_log.h"

#include <array>

#include "output/line.h"

namespace hunters {

namespace {

// "a/s/h", three scores as the narrative shows them.
Line& operator<<(Line& line, const StrategyScores& scores) {
  // Prints the three scores as attack/share/hoard: scores 3, 0 and 1 print "3/0/1".
  return line << scores.attack << '/' << scores.share << '/' << scores.hoard;
}

// The first line of a meeting, worded by the two stances, with the food,
// power and scores each side held when they met.
void writeOpeningLine(std::ostream& log, const EncounterParty& a, const EncounterParty& b) {
  Line line;
  line << "hunter " << a.id << '(' << a.foodBefore;
  // The branches are tried in order, so an attacking initiator is handled first, whatever the
  // partner does. The later branches cover an initiator that shares, then one that neither attacks
  // nor shares against an attacker.
  if (a.stance == Strategy::Attack) {
    line << " food, " << a.power << " power) [" << a.scoresBefore << "] attacks hunter " << b.id
         << '(' << b.foodBefore << " food, " << b.power << " power) [" << b.scoresBefore << ']';
  } else if (a.stance == Strategy::Share && b.stance == Strategy::Share) {
    line << " food)[ " << a.scoresBefore << "] shares with hunter " << b.id << '(' << b.foodBefore
         << " food)[" << b.scoresBefore << ']';
  } else if (a.stance == Strategy::Share && b.stance == Strategy::Attack) {
    line << " food)[" << a.scoresBefore << "] tries to share, but hunter " << b.id << '('
         << b.foodBefore << " food)[" << b.scoresBefore << "] attacks";
  } else if (a.stance == Strategy::Share) {
    line << " food)[" << a.scoresBefore << "] tries to share, but hunter " << b.id << '('
         << b.foodBefore << " food) [" << b.scoresBefore << "] hoards";
  } else if (b.stance == Strategy::Attack) {
    line << " food)[" << a.scoresBefore << "] tries to hoard, but hunter " << b.id << '('
         << b.foodBefore << " food)[" << b.scoresBefore << "] attacks";
  } else {
    // This branch is reached only when the initiator neither attacks nor shares and the partner
    // does not attack. The line names no partner and ends after the initiator's food.
    line << " food) hoards.";
  }
  line.writeTo(log);
}

void writeFightLine(std::ostream& log, const Encounter& encounter) {
  const EncounterParty& winner = encounter.winnerParty();
  Line line;
  // Only an attacking winner shows the loot. A winner with any other stance gets the wording that
  // nothing was stolen.
  if (winner.stance == Strategy::Attack) {
    line << "hunter " << winner.id << " wins and steals " << encounter.loot << " food";
  } else {
    line << "hunter " << winner.id << " wins, but not attacking so steals no food";
  }
  line.writeTo(log);
}

void writeClosingLine(std::ostream& log, const EncounterParty& a, const EncounterParty& b) {
  (Line() << "hunter " << a.id << " now has " << a.foodAfter << " food and [" << a.scoresAfter
          << "], and hunter " << b.id << " now has " << b.foodAfter << " food and ["
          << b.scoresAfter << "].")
      .writeTo(log);
}

// The log line of each set-up stage, in the order of SetUpStage.
constexpr std::array<const char*, 3> SET_UP_LINES{"World Initialized.", "Hunters Placed.",
                                                  "Food Placed."};

}  // namespace

void writeEncounter(std::ostream& log, const Encounter& encounter) {
  writeOpeningLine(log, encounter.initiator, encounter.partner);
  // Outcomes other than Fight get only the opening and closing lines.
  if (encounter.outcome == EncounterOutcome::Fight) writeFightLine(log, encounter);
  writeClosingLine(log, encounter.initiator, encounter.partner);
}

void RunLog::runStarted(const RunParameters&, uint32_t, const World&) {
  writeLine(log_, "*****Running the simulation...*****");
}

void RunLog::generationStarted(int32_t generation) {
  (Line() << "*****Generation " << generation << " starting...*****").writeTo(log_);
  writeLine(log_, "");
}

void RunLog::generationSetUp(int32_t, SetUpStage stage, const World&) {
  // The stage's underlying value indexes SET_UP_LINES, which lists the three stages in
  // SetUpStage's order.
  writeLine(log_, SET_UP_LINES[static_cast<size_t>(stage)]);
}

void RunLog::roundStarted(int32_t, int32_t round) {
  (Line() << "**Round " << round << " starting...**").writeTo(log_);
}

void RunLog::roundEnded(int32_t, int32_t round, const World&) {
  (Line() << "**...Round " << round << " ending.**").writeTo(log_);
}

void RunLog::generationEnded(int32_t generation) {
  // This blank line mirrors the one written after the generation's starting line, so a
  // generation's rounds are set off on both sides.
  writeLine(log_, "");
  (Line() << "*****...Generation " << generation << " ending.*****").writeTo(log_);
}

void RunLog::runEnded(const RunEnd&) { writeLine(log_, "*****...ending the simulation*****"); }

}  // namespace hunters
