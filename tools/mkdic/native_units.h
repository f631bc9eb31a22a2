// How libkkc-data's model writes the reading of a katakana spelling in
// native units: hiragana or kanji units, one after another.
//
// Katakana that spells a native word or a run of particles (ノトキ, オカネ,
// ムリニ) mostly stands for text written so for effect, or it is a loanword
// of the same sound as a few common kana. Where the model's native units
// read it more readily than the katakana, the analyser should read it from
// its own words rather than take it as one noun.
#ifndef QUIB_TOOLS_MKDIC_NATIVE_UNITS_H
#define QUIB_TOOLS_MKDIC_NATIVE_UNITS_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/mkdic/kkc_model.h"

namespace mkdic {

// The model's units of native writing (hiragana or kanji, no katakana
// letter) by their reading in hiragana.
using NativeUnits = std::unordered_map<std::u16string, std::vector<int64_t>>;

NativeUnits NativeUnitsByReading(const KkcBigramModel& model);

// log10 of the likeliest chain of native units (unigram, then each bigram)
// that reads the katakana `notation`, of `minUnits` units or more (1 or 2);
// -99 where no chain reads it, or where the notation holds a small vowel or
// ヴ, sounds no native word has.
double NativeChainLog10(const KkcBigramModel& model, const NativeUnits& native,
                        const std::u16string& notation, size_t minUnits = 1);

// Whether the model writes the reading of the katakana unit `notation` in
// native units more readily than as that unit; false where the model has
// no such unit.
bool SpeltInNativeUnits(const KkcBigramModel& model, const NativeUnits& native,
                        const std::u16string& notation);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_NATIVE_UNITS_H
