// Whether a word's notation can be read as its reading: the check that
// keeps a word whose notation holds kana its reading lacks (肉はさみ under
// にく, a slip of the lexicon) out of the dictionary.
#ifndef QUIB_TOOLS_MKDIC_SPELLING_H
#define QUIB_TOOLS_MKDIC_SPELLING_H

#include <string_view>

namespace mkdic {

// True when the notation spells the reading (either in hiragana or
// katakana): every kana of the notation stands for the same kana of the
// reading, in order, a run of kanji, letters or digits stands for one kana
// or more, and a symbol (・, ＆, a space) for any number, none included.
// The spellings of names keep a kana's size and the old ぢ and づ for じ
// and ず (キヤノン, 七ッ石, スタヂアム), so those count as the same kana, and
// ケ beside a kanji is the counter ヶ (関ケ原).
bool NotationSpellsReading(std::u16string_view notation, std::u16string_view reading);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_SPELLING_H
