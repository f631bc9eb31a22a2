// Stems of lexicon lemmas: the part of a word the dictionary stores. The
// inflecting kana are never stored; the grammar tables parse them from the
// reading and the output adds them in hiragana after the stem's notation,
// so a stem's notation must spell exactly the start of its reading.
#ifndef QUIB_TOOLS_MKDIC_STEM_H
#define QUIB_TOOLS_MKDIC_STEM_H

#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdic/pos_map.h"

namespace mkdic {

struct Stem {
  std::u16string notation;
  std::u16string reading;  // katakana
};

enum class StemFault {
  kNone,
  kEndingMismatch,   // the kana to cut are not at the end of both notation and reading
  kEmptyStem,        // nothing would be left
  kDigitNotation,    // written with digits where the rule forbids them
  kVariantMismatch,  // the stem's last syllable is none of the rule's variants
};

const char* StemFaultName(StemFault fault);

// Cuts the stems of one lemma by `rule`: one stem, or one per variant of
// the last syllable (来る gives 来 under ク, コ and キ). `reading` may be
// hiragana or katakana; stems come back in katakana.
StemFault MakeStems(const StemRule& rule, std::u16string_view notation,
                    std::u16string_view reading, std::vector<Stem>* out);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_STEM_H
