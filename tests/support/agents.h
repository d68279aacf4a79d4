#pragma once

// Helpers shared by the agent tests: seeds chosen for the draws a case needs,
// a count of the draws an operation took, and small worlds written as text.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "agents/hunter.h"
#include "core/grid.h"
#include "core/random_source.h"

namespace hunters {

namespace agents_test {

// The first seed from 1 up whose first draws give `residues`, each taken modulo `modulus`.
// Found with a local source, so a case states the draws it needs rather than a magic seed.
inline uint32_t seedWhoseDrawsGive(const std::vector<int32_t>& residues, int32_t modulus) {
  for (uint32_t seed = 1; seed < 10'000'000; ++seed) {
    RandomSource local(seed);
    bool matches = true;
    for (const int32_t residue : residues) {
      if (local.draw() % modulus != residue) {
        matches = false;
        break;
      }
    }
    if (matches) return seed;
  }
  ADD_FAILURE() << "no seed gives the wanted draws";
  return 0;
}

// How many draws took `source` from the state `before` to its state now
// (-1 if more than 1000).
inline int32_t drawsTaken(RandomSource before, const RandomSource& source) {
  for (int32_t taken = 0; taken <= 1000; ++taken) {
    if (before == source) return taken;
    before.draw();
  }
  return -1;
}

// A world drawn as text, one string per row: '.' empty, '+' food, '0' to '9' a hunter id.
struct TextWorld {
  int32_t width = 0;
  int32_t height = 0;
  Grid grid;

  WorldShape shape() const { return {width, height}; }

  explicit TextWorld(const std::vector<std::string>& rows)
      : width(static_cast<int32_t>(rows.front().size())),
        height(static_cast<int32_t>(rows.size())),
        grid(shape()) {
    int32_t cell = 0;
    for (const std::string& row : rows) {
      for (const char c : row) {
        if (c != '.') grid.put(cell, c == '+' ? CELL_FOOD : c - '0');
        ++cell;
      }
    }
  }

  std::vector<std::string> rows() const {
    std::vector<std::string> text;
    for (int32_t y = 0; y < height; ++y) {
      std::string row;
      for (int32_t x = 0; x < width; ++x) {
        const int32_t cell = grid[shape().cellOf(x, y)];
        row += cell == CELL_EMPTY ? '.' : cell == CELL_FOOD ? '+' : static_cast<char>('0' + cell);
      }
      text.push_back(row);
    }
    return text;
  }

  // Gives each hunter drawn on the grid its id and position, alive.
  void place(std::span<Hunter> hunters) const {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const int32_t cell = grid[shape().cellOf(x, y)];
        if (cell < 0) continue;
        Hunter& hunter = hunters[static_cast<size_t>(cell)];
        hunter.setPosition(x, y);
        hunter.setAlive(true);
      }
    }
  }
};

struct Scores {
  int32_t attack;
  int32_t share;
  int32_t hoard;
  bool operator==(const Scores&) const = default;
};

inline void setScores(Hunter& hunter, Scores scores) {
  hunter.setAttackScore(scores.attack);
  hunter.setShareScore(scores.share);
  hunter.setHoardScore(scores.hoard);
}

inline Scores scoresOf(const Hunter& hunter) {
  return {hunter.getAttackScore(), hunter.getShareScore(), hunter.getHoardScore()};
}

inline void PrintTo(const Scores& s, std::ostream* out) {
  *out << s.attack << '/' << s.share << '/' << s.hoard;
}

}  // namespace agents_test

}  // namespace hunters
