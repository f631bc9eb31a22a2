// Builds the numeric sections of the connection-cost table from
// mecab-ipadic and writes the whole 41,006-byte block.
//
// The method, in short:
//  - classes: every ancillary reading takes the ipadic context ids of the
//    particles, auxiliaries and dependent words that share its reading (or
//    the reading an alias names); a class is one context id. The pairs are
//    cut to the table's count by dropping, among readings with several
//    pairs, the rarest (highest ipadic word cost); the classes are merged
//    to the table's count by the closeness of their matrix rows and
//    columns. Pinned pairs keep their numbers; the others are numbered in
//    order of first use.
//  - parts of speech: each code stands for a set of context ids, weighted
//    by how common their words are (sum of exp(-cost / 800)).
//  - costs: the weighted mean of matrix.def between the two sides ranks
//    every possible key of a section; the cheapest are kept up to the
//    section's count, and values are spread by rank over the section's
//    range, through the pinned values.
#ifndef QUIB_TOOLS_MKCOSTTABLE_COST_BUILDER_H
#define QUIB_TOOLS_MKCOSTTABLE_COST_BUILDER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/mkcosttable/cost_inputs.h"

namespace mkcost {

// What the generator reads of mecab-ipadic.
struct Lexicon {
  int idCount = 0;
  std::vector<std::string> features;  // by context id (left-id.def), UTF-8
  std::vector<double> weight;         // by id: sum of exp(-cost / 800)
  std::vector<int> minCost;           // by id: cheapest word cost
  // Readings of particles, auxiliaries and dependent words: id -> cheapest
  // word cost of that reading.
  std::map<Reading, std::map<int, int>> ancillary;
  std::vector<int16_t> matrix;  // [right id of the left word * idCount + left id]

  int Cost(int right, int left) const {
    return matrix[static_cast<size_t>(right) * idCount + left];
  }
};

bool LoadIpadic(const std::string& dir, Lexicon* lexicon, std::string* error);

// One triple of a cost section or of the class section (for the class
// section: a = id, b = class, v = word cost).
struct Triple {
  int v = 0;
  int a = 0;
  int b = 0;
};

struct CostTable {
  std::vector<Triple> classes;
  std::vector<Triple> sections[kSectionCount];
};

// Builds the numeric sections. Appends the story of its choices to
// `report`. Answers false with a message when the inputs cannot give a
// table of the required counts and bounds.
bool BuildCostTable(const FixedRows& rows, const Choices& choices, const Lexicon& lexicon,
                    CostTable* table, std::string* report, std::string* error);

// Writes the block (kCostTableSize bytes). Answers false when a section
// does not fit before the next one.
bool WriteCostBlock(const FixedRows& rows, const CostTable& table, std::vector<uint8_t>* block,
                    std::string* error);

}  // namespace mkcost

#endif  // QUIB_TOOLS_MKCOSTTABLE_COST_BUILDER_H
