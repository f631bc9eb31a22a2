// Merging the stems of the lexicon into dictionary words and ordering the
// words of each reading.
//
// The engine treats two words of one reading and notation as the same word
// when their part-of-speech data compare equal, so entries that the lexicon
// keeps apart but the engine cannot are merged: exact duplicates collapse,
// proper-noun kinds and suffix kinds are ORed into one sub-code, and inside
// the noun family a noun that is also an adverb, a サ変 noun or a 形容動詞
// stem becomes the one code that has both. Other classes stay separate.
#ifndef QUIB_TOOLS_MKDIC_MERGE_H
#define QUIB_TOOLS_MKDIC_MERGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdic/dic_model.h"

namespace mkdic {

// One stem word before merging.
struct Candidate {
  std::string reading;  // reading code
  std::u16string notation;
  PosData pos;
  int32_t cost = 0;     // lexicon cost + connection from a sentence start
  uint32_t order = 0;   // lexicon position
  uint16_t source = 0;  // mapping-table row
};

enum class MergeKind { kNone, kDuplicate, kProperKinds, kSuffixKinds, kNounFamily };

struct MergeStats {
  size_t duplicates = 0;
  size_t properKinds = 0;
  size_t suffixKinds = 0;
  size_t nounFamily = 0;
};

// The part-of-speech data of `a` and `b` as one word, when the engine would
// take them for one word; kNone (and `merged` untouched) otherwise.
MergeKind MergePos(const PosData& a, const PosData& b, PosData* merged);

// Merges the candidates into words and fills `model->records`: records in
// reading order, the words of a record by ascending cost, then lexicon
// position, then notation. A merged word keeps its cheapest source's cost.
void MergeAndOrder(std::vector<Candidate> candidates, DicModel* model, MergeStats* stats);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_MERGE_H
