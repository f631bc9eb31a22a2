// Marks the ra-less potential forms of the lexicon's verbs.
//
// The lexicon lists some potentials that drop the ら of られる (見れる,
// 来れる) as one-row verbs of their own. Proof-reading comments on such a
// clause, and the analyser knows the word only by a mark in its
// part-of-speech data, so the builder sets it here.
#ifndef QUIB_TOOLS_MKDIC_RA_LESS_H
#define QUIB_TOOLS_MKDIC_RA_LESS_H

#include <cstddef>

#include "tools/mkdic/dic_model.h"

namespace mkdic {

// Gives level_mark::kRaLess to every one-row verb stem S+れ (reading T+ﾚ)
// whose S (reading T) is itself the stem of a one-row verb or of 来る in
// the model: 見れ <- 見, 借りれ <- 借り, 来れ <- 来 (stored under ｺ). S must
// hold a kanji: a kana stem cannot tell a ra-less form from another verb
// (いれる is mostly 入れる, きれる 切れる). Returns the number of words
// marked.
size_t MarkRaLessPotentials(DicModel* model);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_RA_LESS_H
