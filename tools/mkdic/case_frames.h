// Case frames of the system dictionary's predicates: for a predicate, the
// two cases it takes most often, each with the particle that marks it and
// the semantic codes of the nouns seen in it. The re-analyser's case pass
// reads them to choose between homophone predicates by the meaning of the
// two case-marked clauses before them (結果を返す, 家に帰す).
//
// They come from libkkc-data's particle trigrams (noun, particle,
// predicate stem: the triples the pair rows are made from) and the nouns'
// semantic codes (tools/mkdic/semantic_codes.h). A predicate gets a unit
// only when both of its cases have been seen with at least `minNouns`
// distinct nouns that carry codes, and only when its reading holds another
// notation: elsewhere the case pass has nothing to choose. The default, 10,
// is the more sparing of two thresholds that left the re-analysis's first
// answers on the development texts as right as without frames, and
// changed fewer of them (3 of 1,474 against 5 with a threshold of 3).
//
// A frame is the last block of the word's stored co-occurrence part (flag
// bit 0x0001, which runs to the end of the part):
//   count of units (1 byte), then per unit:
//     predicate kinds (1 byte: every kind, 0xFC), number of cases (2),
//     per case: mode (64: the clause's own word must carry a code), number
//     of codes n, n codes (2 bytes each, high byte first), and the particle
//     mask (3 bytes: the pair rows' condition bytes 0 and 1, then 0).
#ifndef QUIB_TOOLS_MKDIC_CASE_FRAMES_H
#define QUIB_TOOLS_MKDIC_CASE_FRAMES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/kkc_model.h"

namespace mkdic {

struct CaseFrameOptions {
  size_t minNouns = 10;  // distinct nouns with codes that each case needs
  size_t maxCodes = 8;  // codes kept for a case, the most shared first
};

struct CaseFrameReport {
  size_t predicates = 0;  // predicates of the dictionary named by a triple
  size_t tooFew = 0;      // of them, without two cases of enough nouns
  size_t units = 0;       // units written (one per predicate word)
};

// One case alone: the class lists of the predicates. The model names a
// noun with a predicate only where it saw the two together, so most nouns
// (友達 に 会う) have no pair of their own; the nouns of one semantic code
// that the model did see with a case particle and a reading mostly agree
// on its notation (人 に 会う, 恩師 に 会う), and a noun of that code takes
// their notation too. For each code, case particle and predicate reading,
// each noun of the code votes for the notation of the reading likeliest
// after it and the particle (written with a kanji: a kana notation stands
// for every verb of the reading); a notation that `minNouns` distinct
// nouns or more chose, at least `margin` times as many as chose any other,
// gets an entry (the code and the particle's bit) in the class list of
// each predicate of that notation under the reading (block 11 of the
// stored part), which the selection matches against the noun's codes;
// none where the same verb's kana spelling comes first in the reading.
// A class decides against the clause's own word, which the usage order
// chose, so its nouns must agree clearly: four of them, three to one.
struct ClassListOptions {
  size_t minNouns = 4;
  double margin = 3.0;
  size_t maxEntries = 32;  // a list keeps the entries of the most votes
};

struct ClassListReport {
  size_t entries = 0;  // entries written over all the lists
  size_t lists = 0;    // predicate words given a list
  size_t capped = 0;   // entries left out by a list's cap
  size_t kanaFirst = 0;  // predicate words left without: the verb's kana spelling comes first
  // Verbs left without: the model writes their stem as an adjective's only.
  size_t adjectiveStems = 0;
};

// The section bytes of a class list: the count, then per entry the code
// (class byte, value byte) and the three condition bytes (the particle's
// bit, then two zero bytes).
struct ClassListEntry {
  uint16_t code = 0;
  std::string particle;
};
std::vector<uint8_t> ClassListBlock(const std::vector<ClassListEntry>& entries);

// Gives the predicates their class lists from every triple, whatever its
// lift (a notation competes in its context even where the noun does not
// lift it). Runs after the pair data and before the case frames (the list
// is the block before the frame's), with the semantic codes applied.
// With `bigrams`, a godan verb whose stem an adjective shares (重 of 重い
// and 重る) gets no list where the model never writes a kana of the
// verb's row after that stem: the votes were the adjective's.
void ApplyClassLists(const std::vector<KkcTriple>& triples, const ClassListOptions& options,
                     DicModel* model, ClassListReport* report,
                     const KkcBigramModel* bigrams = nullptr);

struct CaseFrameCase {
  std::string particle;
  std::vector<uint16_t> codes;
};

// The section bytes of one unit of two cases, as the case pass reads it.
std::vector<uint8_t> CaseFrameSection(const CaseFrameCase& first, const CaseFrameCase& second);

// Appends a unit to every predicate word that the triples give two cases
// of enough evidence. Runs after the pair data and the semantic codes are
// applied (it appends to DicWord::cat and reads DicWord::imi).
void ApplyCaseFrames(const std::vector<KkcTriple>& triples, const CaseFrameOptions& options,
                     DicModel* model, CaseFrameReport* report);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_CASE_FRAMES_H
