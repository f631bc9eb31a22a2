// The built-in replacement tables of the context analyser: the auxiliary
// verbs after a te-form (RepAuxPack), the formal nouns (RepFmlPack), the
// divisions of a clause at a hidden auxiliary verb or formal noun
// (RepDivPack), and the reading lists of the part-of-speech step.
//
// Each row is typed once, in the row lists below, and every scalar field,
// reading and notation of it is also a named constant (wType_1001_01,
// ucCYm_1001_01, ...). All of it is constant data, fixed at compile time:
// nothing depends on the order in which the library's statics start, and
// the dictionary builder reads the same lists to make sure every
// substitute is a word of the system dictionary.
//
// Readings are written in half-width katakana and stored as the reading
// code (one byte per character and per voiced mark).
#ifndef QUIB_CE_NAKA_REP_TABLES_H
#define QUIB_CE_NAKA_REP_TABLES_H

#include <cstddef>

#include "ce/naka/rep_pack.h"
#include "common/win_type.h"

namespace reptbl {

// The reading-code byte of a character of a table reading: half-width
// katakana U+FF61 to U+FF9F are 0xA1 to 0xDF, ASCII stays. Anything else
// stops the compilation.
constexpr unsigned char Code(char16_t c) {
  if (c >= 0xFF61 && c <= 0xFF9F) return static_cast<unsigned char>(c - 0xFF61 + 0xA1);
  if (c < 0x80) return static_cast<unsigned char>(c);
  throw "a table reading holds half-width katakana and ASCII only";
}

// One reading, NUL-terminated.
template <std::size_t N>
struct Reading {
  unsigned char bytes[N]{};
  constexpr explicit Reading(const char16_t (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = Code(s[i]);
  }
};

// A list of readings written as one text, separated by spaces: entry 0 is
// null, the readings follow, and a null entry closes the list. The
// entries point into the list's own bytes.
template <std::size_t N>
struct ReadingList {
  unsigned char bytes[N]{};
  const unsigned char* entries[N + 2]{};
  int count = 0;
  constexpr explicit ReadingList(const char16_t (&s)[N]) {
    bool open = false;
    for (std::size_t i = 0; i < N; ++i) {
      if (s[i] == u' ' || s[i] == 0) {
        bytes[i] = 0;
        open = false;
        continue;
      }
      bytes[i] = Code(s[i]);
      if (!open) entries[++count] = bytes + i;
      open = true;
    }
  }
};

}  // namespace reptbl

// ---- The rows ------------------------------------------------------------------
// X(key, wType, reading, nCYmL, notation, nSHyL, nSYmL, bySHn)

#define QUIB_REP_AUX_ROWS(X)                         \
  X(1001_01, 1, u"ｱｹﾞ", 3, u"あげ", 4, 3, 33)        \
  X(1001_02, 1, u"ｱｹﾞ", 3, u"上げ", 4, 3, 33)        \
  X(1002_01, 2, u"ｱｹﾞﾚ", 4, u"あげれ", 6, 4, 33)     \
  X(1002_02, 2, u"ｱｹﾞﾚ", 4, u"上げれ", 6, 4, 33)     \
  X(1003_01, 3, u"ｸﾀﾞｻ", 4, u"くださ", 6, 4, 30)     \
  X(1003_02, 3, u"ｸﾀﾞｻ", 4, u"下さ", 4, 4, 30)       \
  X(1004_01, 4, u"ﾕ", 1, u"ゆ", 2, 1, 23)            \
  X(1004_02, 4, u"ﾕ", 1, u"行", 2, 1, 23)            \
  X(1005_01, 5, u"ｲﾀﾀﾞ", 4, u"いただ", 6, 4, 23)     \
  X(1005_02, 5, u"ｲﾀﾀﾞ", 4, u"頂", 2, 4, 23)         \
  X(1005_03, 5, u"ｲﾀﾀﾞ", 4, u"戴", 2, 4, 23)         \
  X(1006_01, 6, u"ｲﾀﾀﾞｹ", 5, u"いただけ", 8, 5, 33)  \
  X(1006_02, 6, u"ｲﾀﾀﾞｹ", 5, u"頂け", 4, 5, 33)      \
  X(1006_03, 6, u"ｲﾀﾀﾞｹ", 5, u"戴け", 4, 5, 33)      \
  X(1007_01, 7, u"ｲﾀ", 2, u"いた", 4, 2, 25)         \
  X(1007_02, 7, u"ｲﾀ", 2, u"致", 2, 2, 25)           \
  X(1008_01, 8, u"ｲﾀｾ", 3, u"いたせ", 6, 3, 33)      \
  X(1008_02, 8, u"ｲﾀｾ", 3, u"致せ", 4, 3, 33)        \
  X(1009_01, 9, u"ﾃﾞｷ", 3, u"でき", 4, 3, 33)        \
  X(1009_02, 9, u"ﾃﾞｷ", 3, u"出来", 4, 3, 33)

#define QUIB_REP_FML_ROWS(X)                       \
  X(2001_01, 1, u"ﾄｷ", 2, u"とき", 4, 2, 1)        \
  X(2001_02, 1, u"ﾄｷ", 2, u"時", 2, 2, 1)          \
  X(2002_01, 2, u"ｺﾄ", 2, u"こと", 4, 2, 1)        \
  X(2002_02, 2, u"ｺﾄ", 2, u"事", 2, 2, 1)          \
  X(2003_01, 3, u"ﾀﾒ", 2, u"ため", 4, 2, 1)        \
  X(2003_02, 3, u"ﾀﾒ", 2, u"為", 2, 2, 1)          \
  X(2004_01, 4, u"ﾜｹ", 2, u"わけ", 4, 2, 1)        \
  X(2004_02, 4, u"ﾜｹ", 2, u"訳", 2, 2, 1)          \
  X(2005_01, 5, u"ﾓﾉ", 2, u"もの", 4, 2, 1)        \
  X(2005_02, 5, u"ﾓﾉ", 2, u"物", 2, 2, 1)          \
  X(2005_03, 5, u"ﾓﾉ", 2, u"者", 2, 2, 1)          \
  X(2006_01, 6, u"ﾎｶ", 2, u"ほか", 4, 2, 1)        \
  X(2006_02, 6, u"ﾎｶ", 2, u"他", 2, 2, 1)          \
  X(2006_03, 6, u"ﾎｶ", 2, u"外", 2, 2, 1)          \
  X(2007_01, 7, u"ﾎﾄﾞ", 3, u"ほど", 4, 3, 1)       \
  X(2007_02, 7, u"ﾎﾄﾞ", 3, u"程", 2, 3, 1)         \
  X(2008_01, 8, u"ﾖｳ", 2, u"よう", 4, 2, 39)       \
  X(2008_02, 8, u"ﾖｳ", 2, u"様", 2, 2, 39)         \
  X(2009_01, 9, u"ｸﾗｲ", 3, u"くらい", 6, 3, 21)    \
  X(2009_02, 9, u"ｸﾗｲ", 3, u"位", 2, 3, 1)         \
  X(2010_01, 10, u"ﾄｺﾛ", 3, u"ところ", 6, 3, 1)    \
  X(2010_02, 10, u"ﾄｺﾛ", 3, u"所", 2, 3, 1)        \
  X(2011_01, 11, u"ﾄｵﾘ", 3, u"とおり", 6, 3, 1)    \
  X(2011_02, 11, u"ﾄｵﾘ", 3, u"通り", 4, 3, 1)

// D(key, wType, reading, nCYmL, notation, nSHyL, nSYmL, bySHn, byRGL, byRIf).
// The でき rows name 6 bytes of a 4-byte notation: the search copies its
// terminator as a third unit, which ends the notation at the same place.
#define QUIB_REP_DIV_ROWS(D)                                       \
  D(F001_01, 1, u"ｲﾀﾀﾞｶ", 5, u"いただ", 6, 4, 23, 1, 0x80)         \
  D(F001_02, 1, u"ｲﾀﾀﾞｷ", 5, u"いただ", 6, 4, 23, 1, 0x40)         \
  D(F001_03, 1, u"ｲﾀﾀﾞｲ", 5, u"いただ", 6, 4, 23, 1, 0x42)         \
  D(F001_04, 1, u"ｲﾀﾀﾞｸ", 5, u"いただ", 6, 4, 23, 1, 0x30)         \
  D(F001_05, 1, u"ｲﾀﾀﾞｺ", 5, u"いただ", 6, 4, 23, 1, 0x22)         \
  D(F002_01, 2, u"ｲﾀﾀﾞｹﾙ", 6, u"いただけ", 8, 5, 33, 1, 0x30)      \
  D(F002_02, 2, u"ｲﾀﾀﾞｹﾚ", 6, u"いただけ", 8, 5, 33, 1, 0x08)      \
  D(F002_03, 2, u"ｲﾀﾀﾞｹ", 5, u"いただけ", 8, 5, 33, 0, 0xC0)       \
  D(F003_01, 3, u"ｲﾀｻ", 3, u"いた", 4, 2, 25, 1, 0x80)             \
  D(F003_02, 3, u"ｲﾀｼﾃ", 4, u"いた", 4, 2, 25, 1, 0x42)            \
  D(F003_03, 3, u"ｲﾀｼﾀ", 4, u"いた", 4, 2, 25, 1, 0x42)            \
  D(F003_04, 3, u"ｲﾀｼ", 3, u"いた", 4, 2, 25, 1, 0x40)             \
  D(F003_05, 3, u"ｲﾀｽ", 3, u"いた", 4, 2, 25, 1, 0x30)             \
  D(F003_06, 3, u"ｲﾀｾﾊﾞ", 5, u"いた", 4, 2, 25, 1, 0x0C)           \
  D(F004_01, 4, u"ｲﾀｾ", 3, u"いたせ", 6, 3, 33, 0, 0xC0)           \
  D(F005_01, 5, u"ﾃﾞｷﾙ", 4, u"でき", 6, 3, 33, 1, 0x30)            \
  D(F005_02, 5, u"ﾃﾞｷﾚ", 4, u"でき", 6, 3, 33, 1, 0x08)            \
  D(F005_03, 5, u"ﾃﾞｷ", 3, u"でき", 6, 3, 33, 0, 0xC0)             \
  D(F021_01, 6, u"ﾄｷ", 2, u"とき", 4, 2, 1, 0, 0x00)               \
  D(F022_01, 7, u"ｺﾄ", 2, u"こと", 4, 2, 1, 0, 0x00)               \
  D(F023_01, 8, u"ﾀﾒ", 2, u"ため", 4, 2, 1, 0, 0x00)               \
  D(F024_01, 9, u"ﾜｹ", 2, u"わけ", 4, 2, 1, 0, 0x00)               \
  D(F025_01, 10, u"ﾓﾉ", 2, u"もの", 4, 2, 1, 0, 0x00)              \
  D(F026_01, 11, u"ﾎｶ", 2, u"ほか", 4, 2, 1, 0, 0x00)              \
  D(F027_01, 12, u"ﾎﾄﾞ", 3, u"ほど", 4, 3, 1, 0, 0x00)             \
  D(F028_01, 13, u"ﾖｳﾀﾞﾛ", 5, u"よう", 4, 2, 39, 3, 0x80)          \
  D(F028_02, 13, u"ﾖｳﾀﾞｯ", 5, u"よう", 4, 2, 39, 3, 0x42)          \
  D(F028_03, 13, u"ﾖｳﾃﾞ", 4, u"よう", 4, 2, 39, 2, 0x40)           \
  D(F028_04, 13, u"ﾖｳﾆ", 3, u"よう", 4, 2, 39, 1, 0x40)            \
  D(F028_05, 13, u"ﾖｳﾀﾞ", 4, u"よう", 4, 2, 39, 2, 0x20)           \
  D(F028_06, 13, u"ﾖｳﾅﾗ", 4, u"よう", 4, 2, 39, 2, 0x08)           \
  D(F028_07, 13, u"ﾖｳﾅ", 3, u"よう", 4, 2, 39, 1, 0x10)            \
  D(F028_08, 13, u"ﾖｳ", 2, u"よう", 4, 2, 39, 0, 0x00)             \
  D(F029_01, 14, u"ｸﾗｲ", 3, u"くらい", 6, 3, 21, 0, 0x00)          \
  D(F030_01, 15, u"ﾄｺﾛ", 3, u"ところ", 6, 3, 1, 0, 0x00)           \
  D(F031_01, 16, u"ﾄｵﾘ", 3, u"とおり", 6, 3, 1, 0, 0x00)

// ---- The per-field constants -----------------------------------------------------

#define QUIB_REP_CONSTANTS(key, type, cyt, reading, cyml, notation, shyl, syml, shn) \
  inline constexpr WORD wType_##key = type;                                           \
  inline constexpr BYTE byCYT_##key = cyt;                                            \
  inline constexpr reptbl::Reading ucCYm_##key{reading};                              \
  inline constexpr short nCYmL_##key = cyml;                                          \
  inline constexpr WCHAR wcSHy_##key[] = notation;                                    \
  inline constexpr short nSHyL_##key = shyl;                                          \
  inline constexpr short nSYmL_##key = syml;                                          \
  inline constexpr BYTE bySHn_##key = shn;
// Auxiliary-verb and formal-noun rows compare the stem reading (2).
#define QUIB_REP_STEM_CONSTANTS(key, type, reading, cyml, notation, shyl, syml, shn) \
  QUIB_REP_CONSTANTS(key, type, 0x02, reading, cyml, notation, shyl, syml, shn)
// Division rows compare the beginning of the clause reading (4).
#define QUIB_REP_DIV_CONSTANTS(key, type, reading, cyml, notation, shyl, syml, shn, rgl, rif) \
  QUIB_REP_CONSTANTS(key, type, 0x04, reading, cyml, notation, shyl, syml, shn)               \
  inline constexpr BYTE byRGL_##key = rgl;                                                    \
  inline constexpr BYTE byRIf_##key = rif;

QUIB_REP_AUX_ROWS(QUIB_REP_STEM_CONSTANTS)
QUIB_REP_FML_ROWS(QUIB_REP_STEM_CONSTANTS)
QUIB_REP_DIV_ROWS(QUIB_REP_DIV_CONSTANTS)

// ---- The tables ---------------------------------------------------------------------
// Each begins and ends with an empty row: a scan that starts from an index
// entry of 0 ends at once, and every scan ends at the last row.

#define QUIB_REP_ROW(key, ...)                                                         \
  REP_PACK{wType_##key,  ucCYm_##key.bytes, byCYT_##key, nCYmL_##key, wcSHy_##key, \
           nSHyL_##key, nSYmL_##key,       bySHn_##key, 0,           0},
#define QUIB_REP_DIV_ROW(key, ...)                                                     \
  REP_PACK{wType_##key,  ucCYm_##key.bytes, byCYT_##key, nCYmL_##key,  wcSHy_##key, \
           nSHyL_##key, nSYmL_##key,       bySHn_##key, byRGL_##key, byRIf_##key},

inline constexpr REP_PACK RepAuxPack[] = {REP_PACK{}, QUIB_REP_AUX_ROWS(QUIB_REP_ROW) REP_PACK{}};
inline constexpr REP_PACK RepFmlPack[] = {REP_PACK{}, QUIB_REP_FML_ROWS(QUIB_REP_ROW) REP_PACK{}};
inline constexpr REP_PACK RepDivPack[] = {REP_PACK{}, QUIB_REP_DIV_ROWS(QUIB_REP_DIV_ROW)
                                              REP_PACK{}};
inline constexpr int kRepAuxRows = static_cast<int>(sizeof RepAuxPack / sizeof RepAuxPack[0]);
inline constexpr int kRepFmlRows = static_cast<int>(sizeof RepFmlPack / sizeof RepFmlPack[0]);
inline constexpr int kRepDivRows = static_cast<int>(sizeof RepDivPack / sizeof RepDivPack[0]);
static_assert(kRepAuxRows == 22 && kRepFmlRows == 26 && kRepDivRows == 38,
              "each table has its rows between an empty first and last row");

// The row keys, by table row ("" for the empty rows): what a report names.
#define QUIB_REP_KEY(key, ...) #key,
inline constexpr const char* kRepAuxKeys[] = {"", QUIB_REP_AUX_ROWS(QUIB_REP_KEY) ""};
inline constexpr const char* kRepFmlKeys[] = {"", QUIB_REP_FML_ROWS(QUIB_REP_KEY) ""};
inline constexpr const char* kRepDivKeys[] = {"", QUIB_REP_DIV_ROWS(QUIB_REP_KEY) ""};
#undef QUIB_REP_KEY

// The godan row an auxiliary-verb type's substitute must be of, as a bit
// of part-of-speech byte 18 (0: its user number says it): くださる of the
// ra-row irregular verbs, ゆく of the ka-row ones that 行く belongs to.
constexpr BYTE RepAuxRowBit18(WORD type) { return type == 3 ? 0x08 : type == 4 ? 0x10 : 0; }

// ---- The reading lists of the part-of-speech step ---------------------------------
// Each ascending by byte (as yystrcmp orders them), entry 0 null, closed by
// a null entry.

namespace reptbl {
inline constexpr ReadingList kNounToMeisa{
    u"ｲﾁﾛｳ ｲﾔｸ ｵｶｼ ｵｶﾜﾘ ｵﾓﾘ ｶｲﾋ ｶｸｶｲﾊﾂ ｶﾝﾊﾟ ｷｮｸｹﾞﾝ ｷｸﾞ ｷｹﾝ ｹﾝｾｲ ｹﾞﾝﾃﾝ ｹﾞﾝﾘｮｳ ｺｳｴﾝ ｺｳｺｳ ｺｳｿｸ "
    u"ｺｳﾃｲ ｺｳﾌｸ ｺﾞｳﾕｳ ｺﾞｼﾒｲ ｼｬｸ ｼｭｯｹﾂ ｼｭｯﾃﾝ ｼｭﾋﾞ ｼｲﾝ ｼｷ ｼｷｭｳ ｼｻﾝ ｼｼﾞｮｳ ｼﾀﾃ ｼﾅﾝ ｼﾝﾘ ｼﾞｯｿｳ "
    u"ｼﾞｼｭ ｼﾞﾀｲ ｾｯｶﾝ ｾｯｹﾝ ｾｲｼｮ ｾﾝｷｮｸ ｾﾝｼｬ ｾﾞｯｺｳ ｾﾞﾝｼﾝﾖｸ ﾀｲｷ ﾀﾋﾞ ﾀﾖﾘ ﾀﾞｲﾌﾞ ﾀﾞﾝｷ ﾁｮｳﾘﾂ ﾃｲｷ "
    u"ﾃﾝｻｲ ﾃﾝﾄｳ ﾄｯｶ ﾄﾞｳｾｲ ﾅｲｾｲ ﾅﾗｼ ﾆﾛｳ ﾊｲｶｲ ﾊﾓﾝ ﾋｹﾂ ﾋｹﾞ ﾋﾞｺｳ ﾌﾘ ﾎｳｷ ﾎﾄﾞｳ ﾏｷｴ ﾒｲｹﾞﾝ ﾖｳｺﾞ "
    u"ﾖﾁ ﾖﾈﾂ ﾗﾁ ﾘｺｳ ﾘﾝﾁ ﾚｲ"};
inline constexpr ReadingList kNounSetubiNG{u"ｶ ｺ ｼﾀ ﾅｲ ﾅﾝ ﾌﾟﾘ ﾓｳ"};
inline constexpr ReadingList kAdvToMeisa{
    u"ｲｯｿｳ ｲﾀｸ ｹｯｺｳ ｻﾗｻﾗ ｼﾞﾜﾘ ﾀｲｿｳ ﾀｲﾃｲ ﾀﾞｲﾀｲ ﾁｶｸ ﾊﾞﾝﾄ ﾒｲﾒｲ ﾖｳﾔｸ"};
inline constexpr ReadingList kNounToSettou{
    u"ｲﾁ ｶｸ ｷｭｳ ｹﾞﾝ ｻｲ ｼｮ ｼﾝ ｾﾞﾝ ﾀｲ ﾀﾞｲ ﾁｮｳ ﾄｳ ﾊﾝ ﾋ ﾎﾞｳ ﾘｮｳ"};
inline constexpr ReadingList kToAdv{u"ｺｳ ｿｳ ﾄﾞｳ ﾓｳ ﾖｸ"};
inline constexpr ReadingList kNounToMeisa2{u"ｶﾝｼﾝ"};
inline constexpr ReadingList kNounToMeisa3{
    u"ｹﾞﾝﾘｮｳ ｺｳﾌｸ ｼｻﾝ ｼｼﾞｮｳ ｼﾝﾘ ｼﾞｯｿｳ ｾｯｹﾝ ﾀｲｼﾞﾝ ﾃﾝﾄｳ ﾘｺｳ"};
inline constexpr ReadingList kNounToMeisa4{
    u"ｲﾝｻﾂｼ ｳﾝﾃﾝｼ ｶｲｺﾞｼ ｶｲﾎｳｼ ｶｺｳｼ ｷｮｳｲｸｼ ｷｮｳｺﾞｳｼ ｹｲｴｲｼ ｹｲｻｲｼ ｹﾝｷｭｳｼ ｺｳｾｲｼ ｻｲｾｲｼ ｻﾝｾｲｼ "
    u"ｼｭｳｼｮｸｼ ｾｯｷｮｳｼ ｾｯｹｲｼ ｾｲﾋﾞｼ ｾﾝｿｳｼ ｾﾞﾂﾎﾞｳｼ ｿｳｼﾞｭｳｼ ｿｸﾘｮｳｼ ﾀﾞｲﾋｮｳｼ ﾁｮｳｾﾝｼ ﾂｳｼﾝｼ "
    u"ﾄｳｺｳｼ ﾄｳｿｳｼ ﾊｯｺｳｼ ﾊｯﾀﾂｼ ﾋｺｳｼ ﾎｳﾄﾞｳｼ ﾕﾆｭｳｼ"};
inline constexpr ReadingList kNounToItidan{u"ｶｴ"};
}  // namespace reptbl

inline constexpr const unsigned char* const* RepHinNounToMeisa = reptbl::kNounToMeisa.entries;
inline constexpr const unsigned char* const* RepHinNounSetubiNG = reptbl::kNounSetubiNG.entries;
inline constexpr const unsigned char* const* RepHinAdvToMeisa = reptbl::kAdvToMeisa.entries;
inline constexpr const unsigned char* const* RepHinNounToSettou = reptbl::kNounToSettou.entries;
inline constexpr const unsigned char* const* RepHinToAdv = reptbl::kToAdv.entries;
inline constexpr const unsigned char* const* RepHinNounToMeisa2 = reptbl::kNounToMeisa2.entries;
inline constexpr const unsigned char* const* RepHinNounToMeisa3 = reptbl::kNounToMeisa3.entries;
inline constexpr const unsigned char* const* RepHinNounToMeisa4 = reptbl::kNounToMeisa4.entries;
inline constexpr const unsigned char* const* RepHinNounToItidan = reptbl::kNounToItidan.entries;

#endif  // QUIB_CE_NAKA_REP_TABLES_H
