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
  int32_t cost = 0;     // lexicon cost + mean connection into it
  uint32_t order = 0;   // lexicon position
  uint16_t source = 0;  // mapping-table row
  bool seen = true;     // see DicWord::seen
  int32_t familiarity = 0;  // see DicWord::familiarity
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
// reading order, the words of a record in the order of OrderWords. A merged
// word keeps its cheapest source's cost and is seen when any source is.
void MergeAndOrder(std::vector<Candidate> candidates, DicModel* model, MergeStats* stats);

// A kanji (a CJK ideograph or 々).
bool IsKanji(char16_t c);

// The candidate order of the words of one reading: by ascending cost, then
// the more familiar kanji first (the lexicon gives many words one cost),
// then lexicon position and notation, except that a notation wholly in katakana
// comes after the first word of the reading that is written with kanji or
// hiragana, is no proper noun and was attested in the lexicon's corpus: the
// corpus counts a katakana spelling of a native word (ヤマ, カゼ, コウシン)
// as a word of its own, often cheaper than the usual spelling. A loanword
// (a reading with ー or a small vowel, or one whose only other spellings are
// names or unattested) keeps its place.
void OrderWords(std::vector<DicWord>* words);

// Lowers every proper noun the lexicon's corpus did not have: the lexicon
// holds over a hundred thousand names, most of them unattested, and any of
// them would otherwise take a reading that common words and particles
// share (そら, いで). A lowered word still converts where nothing else fits.
void LowerUnattestedNames(DicModel* model);

// Gives every word of the model its cost byte: the quantile of its cost
// among all words, 1 for the cheapest twentieth to 20 for the dearest.
void SetCostBytes(DicModel* model);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_MERGE_H
