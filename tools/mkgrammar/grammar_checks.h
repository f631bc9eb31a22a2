// The checks of a built set that need the analyser's connection rules: which
// ancillary entry a row hands to an independent word (the first whose
// class bytes accept the word's connection class), whether two words of a
// row compete for the same word, and whether a composite key can also be
// reached as two words.
#ifndef QUIB_TOOLS_MKGRAMMAR_GRAMMAR_CHECKS_H
#define QUIB_TOOLS_MKGRAMMAR_GRAMMAR_CHECKS_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkgrammar/grammar_set.h"

namespace mkgrammar {

// The connection class of an independent word (J0-J4), as the analyser
// computes it from a candidate row, with what it stands for.
struct Connection {
  std::array<uint8_t, 5> j{};
  std::string what;
};

// Every connection class an independent word of the set can show: nouns,
// numerals, adverbs, the other words of class 0x40, each inflected form of
// the set's inflection entries, the zero-ending rows and the bare stems.
std::vector<Connection> ConnectionGrid(const BuiltSet& set);

// The analyser's test of an ancillary word's class bytes F (after the
// clearing of F0 bits 0x20 and 0x04 without 0x01) against J, in `style`.
bool FirstWordAccepts(ClassBytes f, const std::array<uint8_t, 5>& j, int style);

// Whether a word with end class `end` and final class `fin` may end a phrase.
bool MayEndPhrase(uint8_t end, uint8_t fin, int style);

// Index of the entry of row `row` that the analyser takes for J, -1 for none.
int FirstFit(const AncRow& row, const std::array<uint8_t, 5>& j, int style);

// The grid checks: every word with class bytes is the one its row gives
// some kind of independent word, and every word without any has a
// predecessor in the matrix (errors). Where a row holds two words that
// accept the same kind, the later one is shadowed for it (`shadowed`, for
// the report: often meant, as where one word is the general case and
// another only gets what the first refuses).
void CheckFirstWords(const BuiltSet& set, const std::vector<Connection>& grid, std::vector<std::string>* shadowed,
                     std::vector<std::string>* errors);

// Keys K = A + B where, after the same word, the parse takes a word of K and
// also a word of A followed by a word of B: the span is reached twice.
// Errors unless the set allows the split; the allowed ones go to `allowed`.
void CheckComposites(const BuiltSet& set, const std::vector<Connection>& grid, std::vector<std::string>* allowed,
                     std::vector<std::string>* errors);

}  // namespace mkgrammar

#endif  // QUIB_TOOLS_MKGRAMMAR_GRAMMAR_CHECKS_H
