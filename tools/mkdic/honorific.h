// Marks the honorific words of the lexicon.
//
// Proof-reading comments on double honorifics (おっしゃられる) and on a
// humble word used for the other person's action (先生が伺われる). The
// analyser tells those words only by marks in their part-of-speech data,
// which no lexicon class carries, so the builder sets them from a short
// list of the words the checks name.
#ifndef QUIB_TOOLS_MKDIC_HONORIFIC_H
#define QUIB_TOOLS_MKDIC_HONORIFIC_H

#include <cstddef>
#include <cstdint>

#include "tools/mkdic/dic_model.h"

namespace mkdic {

// One word of the list: its stored notation and reading in kana (a verb's
// stem, as the dictionary keeps it), its compact code (0: any code of a
// noun, i.e. not negative) and a verb's conjugation row (its sub-code; -1
// for none), and the attr_mark bits it gets. The row keeps a listed stem
// from marking a homograph of another row (いた of いたす, not of いたむ).
struct HonorificWord {
  const char16_t* notation;
  const char16_t* reading;
  int8_t code;
  int subCode;
  uint8_t marks;
};

// The list the builder uses, ended by a row with a null notation.
extern const HonorificWord kHonorificWords[];

// ORs each listed word's marks into every word of the model with that
// notation, reading, code and row. Returns the number of words marked.
size_t MarkHonorificWords(DicModel* model, const HonorificWord* list = kHonorificWords);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_HONORIFIC_H
