// The counter families and readings that the contextual word adjuster can
// re-choose, typed once: the adjuster builds its replacers from them, and the
// dictionary builder adds every notation they can write as a word, so a
// rewrite always finds its word.
//
// A family is the set of counter kanji that share one sound (ﾀﾞｲ: 代, 台, 題).
// A row is one reading the adjuster rewrites: a counter word, alone or with
// a fixed suffix (ﾀﾞｲﾒ → K目), or a numeral fused with the counter (ｲﾁﾀﾞｲ →
// 一K), where K stands for each kanji of the row's family in turn.
#ifndef QUIB_CE_NAKA_CWA_TABLE_H
#define QUIB_CE_NAKA_CWA_TABLE_H

#include <cstddef>

namespace cwa {

enum Family { kDai, kKan, kJou, kDan, kKi, kKou, kKyoku, kFamilyCount };

// The kanji of each family, in the order each replacer enters its records.
struct FamilyKanji {
  const char16_t* name;
  const char16_t* kanji;
};
constexpr FamilyKanji kFamilies[kFamilyCount] = {
    {u"DAI", u"代台題"},        {u"KAN", u"巻缶貫"}, {u"JOU", u"丈乗条畳錠帖"}, {u"DAN", u"弾段"},
    {u"KI", u"基旗期機季騎"}, {u"KOU", u"校港行項"}, {u"KYOKU", u"局曲"},
};

// Which reading table a row goes in, and the part of speech (user numbering)
// under which its notations are looked up: a counter word is 22, a numeral
// fused with its counter is a noun, 1.
enum RowKind { kJosushi = 22, kSushiTokushu = 1 };

// Zero-ended arrays, not pointers: the table then needs no relocation when
// the library loads.
struct Row {
  char16_t reading[9];  // half-width katakana, one reading byte a character
  RowKind kind;
  Family family;
  char16_t prefix[2];  // written before the kanji
  char16_t suffix[3];  // written after it
};

// In the order of the replacers' ids (id = index + 1).
constexpr Row kRows[] = {
    {u"ﾀﾞｲ", kJosushi, kDai, u"", u""},
    {u"ﾀﾞｲｲｶ", kJosushi, kDai, u"", u"以下"},
    {u"ﾀﾞｲｲｼﾞｮｳ", kJosushi, kDai, u"", u"以上"},
    {u"ﾀﾞｲｺｳﾊﾝ", kJosushi, kDai, u"", u"後半"},
    {u"ﾀﾞｲｾﾞﾝｺﾞ", kJosushi, kDai, u"", u"前後"},
    {u"ﾀﾞｲｾﾞﾝﾊﾝ", kJosushi, kDai, u"", u"前半"},
    {u"ﾀﾞｲﾅｶﾊﾞ", kJosushi, kDai, u"", u"半ば"},
    {u"ﾀﾞｲﾌﾞﾝ", kJosushi, kDai, u"", u"分"},
    {u"ﾀﾞｲﾒ", kJosushi, kDai, u"", u"目"},
    {u"ｲﾁﾀﾞｲ", kSushiTokushu, kDai, u"一", u""},
    {u"ｷｭｳﾀﾞｲ", kSushiTokushu, kDai, u"九", u""},
    {u"ｺﾞﾀﾞｲ", kSushiTokushu, kDai, u"五", u""},
    {u"ｻﾝﾀﾞｲ", kSushiTokushu, kDai, u"三", u""},
    {u"ｼﾞｭｳﾀﾞｲ", kSushiTokushu, kDai, u"十", u""},
    {u"ｾﾝﾀﾞｲ", kSushiTokushu, kDai, u"千", u""},
    {u"ﾆﾀﾞｲ", kSushiTokushu, kDai, u"二", u""},
    {u"ﾖﾝﾀﾞｲ", kSushiTokushu, kDai, u"四", u""},
    {u"ｶﾝ", kJosushi, kKan, u"", u""},
    {u"ｶﾝﾒ", kJosushi, kKan, u"", u"目"},
    {u"ﾋｬｯｶﾝ", kJosushi, kKan, u"百", u""},
    {u"ﾋﾞｬｯｶﾝ", kJosushi, kKan, u"百", u""},
    {u"ﾋﾟｬｯｶﾝ", kJosushi, kKan, u"百", u""},
    {u"ｲｯｶﾝ", kSushiTokushu, kKan, u"一", u""},
    {u"ｻﾝｶﾝ", kSushiTokushu, kKan, u"三", u""},
    {u"ｺﾞｶﾝ", kSushiTokushu, kKan, u"五", u""},
    {u"ﾛｯｶﾝ", kSushiTokushu, kKan, u"六", u""},
    {u"ﾊｯｶﾝ", kSushiTokushu, kKan, u"八", u""},
    {u"ｷｭｳｶﾝ", kSushiTokushu, kKan, u"九", u""},
    {u"ｼﾞｯｶﾝ", kSushiTokushu, kKan, u"十", u""},
    {u"ｾﾝｶﾝ", kSushiTokushu, kKan, u"千", u""},
    {u"ｼﾞｮｳ", kJosushi, kJou, u"", u""},
    {u"ｲﾁｼﾞｮｳ", kSushiTokushu, kJou, u"一", u""},
    {u"ｻﾝｼﾞｮｳ", kSushiTokushu, kJou, u"三", u""},
    {u"ｺﾞｼﾞｮｳ", kSushiTokushu, kJou, u"五", u""},
    {u"ﾛｸｼﾞｮｳ", kSushiTokushu, kJou, u"六", u""},
    {u"ｼﾁｼﾞｮｳ", kSushiTokushu, kJou, u"七", u""},
    {u"ﾊﾁｼﾞｮｳ", kSushiTokushu, kJou, u"八", u""},
    {u"ｷｭｳｼﾞｮｳ", kSushiTokushu, kJou, u"九", u""},
    {u"ｼﾞｭｳｼﾞｮｳ", kSushiTokushu, kJou, u"十", u""},
    {u"ｾﾝｼﾞｮｳ", kSushiTokushu, kJou, u"千", u""},
    {u"ﾀﾞﾝ", kJosushi, kDan, u"", u""},
    {u"ｲﾁﾀﾞﾝ", kSushiTokushu, kDan, u"一", u""},
    {u"ﾆﾀﾞﾝ", kSushiTokushu, kDan, u"二", u""},
    {u"ｻﾝﾀﾞﾝ", kSushiTokushu, kDan, u"三", u""},
    {u"ﾖﾀﾞﾝ", kSushiTokushu, kDan, u"四", u""},
    {u"ｺﾞﾀﾞﾝ", kSushiTokushu, kDan, u"五", u""},
    {u"ｷｭｳﾀﾞﾝ", kSushiTokushu, kDan, u"九", u""},
    {u"ｼﾞｭｳﾀﾞﾝ", kSushiTokushu, kDan, u"十", u""},
    {u"ｾﾝﾀﾞﾝ", kSushiTokushu, kDan, u"千", u""},
    {u"ｷ", kJosushi, kKi, u"", u""},
    {u"ｷﾌﾞﾝ", kJosushi, kKi, u"", u"分"},
    {u"ｲｯｷ", kSushiTokushu, kKi, u"一", u""},
    {u"ﾆｷ", kSushiTokushu, kKi, u"二", u""},
    {u"ｻﾝｷ", kSushiTokushu, kKi, u"三", u""},
    {u"ｺﾞｷ", kSushiTokushu, kKi, u"五", u""},
    {u"ﾛｯｷ", kSushiTokushu, kKi, u"六", u""},
    {u"ﾊｯｷ", kSushiTokushu, kKi, u"八", u""},
    {u"ｷｭｳｷ", kSushiTokushu, kKi, u"九", u""},
    {u"ｼﾞｯｷ", kSushiTokushu, kKi, u"十", u""},
    {u"ｾﾝｷ", kSushiTokushu, kKi, u"千", u""},
    {u"ｺｳ", kJosushi, kKou, u"", u""},
    {u"ｺｳﾒ", kJosushi, kKou, u"", u"目"},
    {u"ｻﾝｺｳ", kSushiTokushu, kKou, u"三", u""},
    {u"ｺﾞｺｳ", kSushiTokushu, kKou, u"五", u""},
    {u"ﾛｯｺｳ", kSushiTokushu, kKou, u"六", u""},
    {u"ﾊｯｺｳ", kSushiTokushu, kKou, u"八", u""},
    {u"ﾊﾁｺｳ", kSushiTokushu, kKou, u"八", u""},
    {u"ｷｭｳｺｳ", kSushiTokushu, kKou, u"九", u""},
    {u"ｼﾞｯｺｳ", kSushiTokushu, kKou, u"十", u""},
    {u"ｼﾞｭｯｺｳ", kSushiTokushu, kKou, u"十", u""},
    {u"ﾋｬｯｺｳ", kSushiTokushu, kKou, u"百", u""},
    {u"ｾﾝｺｳ", kSushiTokushu, kKou, u"千", u""},
    {u"ｷｮｸ", kJosushi, kKyoku, u"", u""},
    {u"ｷｮｸﾒ", kJosushi, kKyoku, u"", u"目"},
    {u"ｲｯｷｮｸ", kSushiTokushu, kKyoku, u"一", u""},
    {u"ｷｭｳｷｮｸ", kSushiTokushu, kKyoku, u"九", u""},
    {u"ｾﾝｷｮｸ", kSushiTokushu, kKyoku, u"千", u""},
};
constexpr size_t kRowCount = sizeof kRows / sizeof kRows[0];
static_assert(kRowCount == 77, "one replacer per reading");

// The reading code of a half-width katakana character (U+FF61 to U+FF9F are
// the codes 0xA1 to 0xDF).
constexpr unsigned char ReadingByte(char16_t c) { return static_cast<unsigned char>(c - 0xFF61 + 0xA1); }

}  // namespace cwa

#endif  // QUIB_CE_NAKA_CWA_TABLE_H
