// Whether a span of reading codes reads as a loanword that no dictionary
// holds (a product, a creature, a character): the analyser offers such a
// span as one katakana noun instead of cutting it into kana and kanji
// pieces. Kana readings do not say which language a word comes from, so the
// test looks for what native words lack: the long-vowel mark, a small vowel
// that makes a foreign syllable (ティ, ファ, ウィ, デュ), ヴ. It stays away
// from what colloquial writing stretches (すごーい, ねぇ, すげー) and from
// particles after a long vowel (ティーの, ティーが).
#ifndef QUIB_CE_NAKA_LOANWORD_READING_H
#define QUIB_CE_NAKA_LOANWORD_READING_H

#include <functional>

namespace loanword {

// codes[0, len) is the span, codes[len, total) the rest of the reading
// (what follows must be something a noun takes). `dictionaryReads(start,
// n, whole)` answers whether a dictionary word begins with the n codes from
// start (a word of them, or a longer one; with `whole` only a word of just
// those codes), where start may reach `before` codes back (codes[-before]
// is readable): the span gives way where the dictionary reads its foreign
// marks. Null skips those tests.
using DictionaryReads = std::function<bool(int start, int n, bool whole)>;
bool ReadsAsLoanword(const unsigned char* codes, int len, int total,
                     const DictionaryReads& dictionaryReads = nullptr, int before = 0);

// Whether a longer span from the same start may still read as one: the
// lookups from a start go on while it does.
bool MayBeginLoanword(const unsigned char* codes, int len);

}  // namespace loanword

#endif  // QUIB_CE_NAKA_LOANWORD_READING_H
