// The reading tables of the clause-selection rules (the format of
// CAnalysis::SepSelChkTable and SepSelRefTable), written as text and
// encoded at compile time; each keeps the entry count and the stored size
// (terminator and the byte after it included) that the rules were tuned
// with. Where a reading stands twice, the lookup returns the earlier entry,
// so the order of the rows is part of each table.
#include "ce/naka/sep_sel_tables.h"

#include "ce/naka/yomi_table.h"

namespace {

// ---- Word tables (a code per entry) ---------------------------------------

// Suffixes. Codes: 1 and 2 suffixes that make a noun of the word before
// (ﾅｲ stands under 2 and again under 5: the first wins), 3 ﾁｭｳ, 6 suffixes
// that also start words, 9 suffixes that only follow a bare stem, 5 the
// rest (ﾖｳ twice).
constexpr yomi::TableRow kSetubiRows[] = {
    {1, "ﾃｷ ﾄｳ"},
    {2, "ｶﾞﾀ ﾅｲ"},
    {3, "ﾁｭｳ"},
    {6, "ｺｳ ｼﾞｮｳ ﾎｳ"},
    {9, "ｱﾙｷ ｶﾞｵ ｸﾞﾗ ｺﾞｼ ﾄﾞﾓ ﾄﾞﾝ ﾉﾋﾞ ﾊﾞｺ ﾊﾟ ﾋﾞﾝ ﾎ ﾚｷ ﾚﾝ ｷﾞ ｶﾞｽﾘ ﾂｷｺﾞ ｼﾞﾘ ﾄﾋﾞ ｶﾞﾁ ﾕﾃﾞ ﾉｾ"},
    {5, "ｲｼﾞｮｳ ｲﾁ ｶﾞｸ ｷ ｷｶﾝ ｷｬｸ ｺﾞﾄ ｻﾝ ｼﾂ ｼｬ ｼﾝ ｼﾞ ｼﾞｶﾝ ｼﾞｭｳ ｼﾞﾝ ｾｲ ﾀｲ ﾊ ﾊﾞﾝ ﾋ ﾌｳ ﾌﾞﾝ ﾅｲ ﾏﾂ "
        "ﾑｹ ﾓﾁ ﾒﾝ ﾓﾉ ﾖｳ ﾘｮｳ ﾘｮｸ ﾘﾂ ﾛﾝ ﾖｳ ﾅｼ"},
};
constexpr auto kSetubi =
    yomi::EncodeTable<yomi::EncodedSize(kSetubiRows, true)>(kSetubiRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kSetubiRows) == 64 && kSetubi.size() == 291,
              "the suffix table keeps its 64 entries in 291 bytes");

// Numeral readings that run into the next word (ｲｯ of ｲｯｶｲ, the ｵｯ of
// ｻﾝｵｯ...).
constexpr yomi::TableRow kSuusiRows[] = {
    {9, "ｲｯ ｵｯ ｺﾞｵｯ ｻﾝｵｯ ｾﾞﾝ ﾄｵ ﾅﾅｵｯ ﾆｵｯ ﾊｯ ﾊﾁｵｯ ﾋｬｸｵｯ ﾖﾝｵｯ ﾛｸｵｯ ﾛｯ"},
};
constexpr auto kSuusi =
    yomi::EncodeTable<yomi::EncodedSize(kSuusiRows, true)>(kSuusiRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kSuusiRows) == 14 && kSuusi.size() == 75,
              "the numeral table keeps its 14 entries in 75 bytes");

// Words of one kanji that stand as words of their own (codes 1 and 2) and
// one that does not (3).
constexpr yomi::TableRow kNotIchikanjiRows[] = {
    {1, "ｴｲ ｶｸ ｷﾀ ｺﾒ ｿｳﾛｳ ﾀｶｼ ﾁﾁ ﾄｳ ﾆｼ ﾊﾊ ﾊﾔｼ ﾋｶﾞｼ ﾌｸ ﾍﾞｲ ﾎｼ ﾎﾝ ﾐﾅﾐ ﾒｲ ｲﾏ ｶﾞﾀ ｷﾞﾝ ﾃｷ ﾓﾘ ﾐｽﾞ "
        "ﾊﾅ ｺｺﾛ ﾀﾜﾗ"},
    {2, "ｹﾝ ｾﾞﾝ ﾄﾞｳ ｾﾞｲ ﾃﾝ"},
    {3, "ｶﾀ"},
};
constexpr auto kNotIchikanji = yomi::EncodeTable<yomi::EncodedSize(kNotIchikanjiRows, true)>(
    kNotIchikanjiRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kNotIchikanjiRows) == 33 && kNotIchikanji.size() == 150,
              "the single-kanji table keeps its 33 entries in 150 bytes");

// Adnominals that modify no predicate.
constexpr yomi::TableRow kDenyRentaiRows[] = {
    {9, "ｲﾅ ｶﾉ ｸﾀﾞﾝﾉ ﾜｶﾞ"},
    {8, "ﾎﾝﾉ"},
};
constexpr auto kDenyRentai = yomi::EncodeTable<yomi::EncodedSize(kDenyRentaiRows, true)>(
    kDenyRentaiRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kDenyRentaiRows) == 5 && kDenyRentai.size() == 27,
              "the adnominal-denial table keeps its 5 entries in 27 bytes");

// Adnominal words that read as predicates too: 2 a predicate, 4 an
// adjectival form.
constexpr yomi::TableRow kDenyYougenRows[] = {
    {2, "ｲｲｵ ｶｼ ｻｷﾆｵ ﾑｻ ﾓﾉｶﾞﾀ"},
    {4, "ｶﾁｱﾙ"},
};
constexpr auto kDenyYougen = yomi::EncodeTable<yomi::EncodedSize(kDenyYougenRows, true)>(
    kDenyYougenRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kDenyYougenRows) == 6, "the predicate-denial table has 6 entries");

// Counter and quantity words after a numeral: 1 they follow it, 2 they
// follow it only in the runner-up test, 9 ｹ itself.
constexpr yomi::TableRow kJosusiRows[] = {
    {1, "ｲｶ ｲｺｳ ｲｺﾞ ｲｼﾞｮｳ ｲｾﾞﾝ ｼﾞｬｸ ﾐﾏﾝ ﾓﾉ"},
    {2, "ｷｮｳ ﾌﾞﾝ"},
    {9, "ｹ"},
};
constexpr auto kJosusi =
    yomi::EncodeTable<yomi::EncodedSize(kJosusiRows, true)>(kJosusiRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kJosusiRows) == 11, "the counter table has 11 entries");

// Words that a numeral prefix must not take its counter from (ﾃﾝﾁｮｳ is not
// ﾃﾝ + ﾁｮｳ): 1 keep the word whole, 2 ﾊﾂｷﾞ.
constexpr yomi::TableRow kRokuiinRows[] = {
    {1, "ｴﾝﾌﾟﾗｽ ｺｳﾁｭｳ ｺｸﾌﾞﾝ ｺﾉﾃﾝ ｾﾝｺｳ ｾﾝﾃﾝ ｼｮｳﾌﾞﾝ ｼﾞｮｳﾏ ﾀﾞｲｱﾙ ﾀﾞｲｼｬﾁｮｳ ﾀﾞｲｶｲﾁｮｳ ﾋｷｲ ﾋﾞｮｳﾀｲ "
        "ﾏｲｵﾁ ｶｲﾄｳﾋｮｳ ｶｲﾃｲｷ ﾈﾝﾄﾞｾｲ ｼﾞｶﾝｽｳ ｴﾝｹｲｼﾞｮｳ ﾆﾝｹﾞﾝ ﾓﾝﾁｭｳ ﾃﾝﾁｮｳ ｶｲｷﾏﾂ ｶｲｶｷ"},
    {2, "ﾊﾂｷﾞ"},
};
constexpr auto kRokuiin =
    yomi::EncodeTable<yomi::EncodedSize(kRokuiinRows, true)>(kRokuiinRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kRokuiinRows) == 25, "the whole-word table has 25 entries");

// Formal nouns (ｺｳ twice).
constexpr yomi::TableRow kKeisikiMeisiRows[] = {
    {1, "ｶﾗ ｶﾞﾗ ｺ ｺｳ ｺｳ ｺﾄ ｺﾞﾄ ｼﾅｲ ｽﾍﾞｷ ｿｳ ﾂﾓﾘ ﾄｺﾛ ﾄｷ ﾄﾅﾘ ﾄﾞｺﾛ ﾅﾄﾞ ﾅﾝｶ ﾅﾝﾃ ﾊｽﾞ ﾊﾔﾘ ﾎｶ ﾏﾏ ﾓﾄ "
        "ﾖｳ ﾖｸ ﾖﾘ ﾜｹ"},
};
constexpr auto kKeisikiMeisi = yomi::EncodeTable<yomi::EncodedSize(kKeisikiMeisiRows, true)>(
    kKeisikiMeisiRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kKeisikiMeisiRows) == 27, "the formal-noun table has 27 entries");

// Words that begin with a prefix reading and are words of their own
// (ﾀｲｼｮｳ is no ﾀｲ + ｼｮｳ).
constexpr yomi::TableRow kDenySettouRows[] = {
    {1, "ｶｸｼﾝ ｶｸﾃｲ ｶｸﾒｲ ｶｸﾖｳ ｹﾞﾝｻﾞｲ ｷｭｳｹｲ ｷｭｳﾅﾝ ｼﾝｹｲ ｾﾞﾝｶｸ ｾﾞﾝｺｸ ｾﾞﾝｺﾞ ｾﾞﾝｼﾝ ｾﾞﾝﾌﾞ ｾﾞﾝｲﾝ "
        "ﾀｲｷ ﾀｲｼｭｳ ﾀｲｻｸ ﾀｲｼ ﾀｲｼﾝ ﾀｲｼﾞﾝ ﾀｲﾍﾞｲ ﾀｲﾖｳ ﾀｲﾑ ﾄﾞｳｶｸ ﾋｶｸ ﾘｮｳｻﾝ ﾘｮｳｼﾝ ﾘｮｳﾄｳ ｶｸｼ ｶｸﾁｮｳ "
        "ﾀｲｾｲ ｼﾝｺｳ ｼﾝﾆｭｳ ｾﾞﾝﾊﾝ ｾﾞﾝﾍﾞｲ ﾀｲｵｳ ﾀｲｺｳ ﾀｲｼｮｳ ﾀｲｼﾞｭｳ ﾘｮｳﾊﾝ"},
};
constexpr auto kDenySettou = yomi::EncodeTable<yomi::EncodedSize(kDenySettouRows, true)>(
    kDenySettouRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kDenySettouRows) == 40 && kDenySettou.size() == 263,
              "the prefix-denial table keeps its 40 entries in 263 bytes");

// ---- Boundary tables of the boundary shift ----------------------------------
// Each entry names a boundary (before|after) that wins over the other cut of
// the same reading. Codes: 0 the search stops without a match; 1 the
// boundary wins; other codes need their bits: 0x02 the clause before has
// at least the part before the bar as its ancillary tail, 0x04 the word
// after the bar ends with the entry, 0x08 the other path cuts the entry m
// bytes in.

// Read with the whole clause before the boundary: the front clause must be
// exactly the part before the bar.
constexpr yomi::BoundaryRow kShiftForce2Rows[] = {
    {8, 2, "ﾓﾄﾊ|ｺﾉ"}, {8, 3, "ﾀﾀﾞﾖｳ|ｺﾉ"}, {8, 5, "ﾀﾀﾞ|ﾖｳｺ"}, {8, 4, "ｲﾃﾞﾝｼ|ﾋ"}, {8, 2, "ﾖｸﾊ|ｼﾗﾅ"},
    {8, 3, "ｻﾄｳﾄ|ｼｵ"}, {12, 3, "ｲﾂ|ｶｴ"}, {8, 4, "ﾔｸ|ｺﾞｾﾝﾁ"}, {8, 2, "ｶﾁｶﾀ|ｼﾃ"}, {12, 2, "ﾀﾉﾐ|ｶﾀ"},
    {12, 5, "ｹﾞﾝ|ｼﾞｺｸ"}, {8, 6, "ﾁｮｳｾﾝ|ｼﾂﾂﾞｹ"}, {1, 0, "ﾋﾄﾓ|ｿｳ"}, {12, 3, "ﾌｺｳｶ|ｺﾉ"},
    {12, 2, "ｻﾝﾊ|ｲｼ"}, {8, 3, "ｺﾛ|ﾓﾄﾞﾙ"}, {8, 4, "ｺﾞﾛ|ﾓﾄﾞﾙ"}, {8, 4, "ﾔｸ|ｺﾞﾌﾞﾝﾉﾆ"},
    {12, 3, "ﾉ|ﾋﾗｷ"}, {8, 3, "ｽｷﾞﾃ|ﾏﾀﾞ"}, {8, 2, "ﾁ|ｲｶﾅｲ"}, {12, 2, "ﾄ|ｳﾅ"}, {12, 2, "ﾆ|ﾁｶ"},
    {8, 2, "ﾅ|ﾜｹ"}, {12, 2, "ﾅｵｽ|ﾉ"}, {8, 4, "ﾁｮｳ|ｻﾑｲ"},
};
constexpr auto kShiftForce2 = yomi::EncodeBoundaryTable<yomi::BoundarySize(kShiftForce2Rows, true)>(
    kShiftForce2Rows, true, kSepTableEnd);
static_assert(sizeof(kShiftForce2Rows) / sizeof(kShiftForce2Rows[0]) == 26 &&
                  kShiftForce2.size() == 253,
              "the whole-front shift table keeps its 26 entries in 253 bytes");

constexpr yomi::BoundaryRow kShiftForceRows[] = {
    {1, 0, "ｶｸﾆ|ﾃ"}, {1, 0, "|ｾﾝﾄﾝﾄ"}, {2, 0, "ﾀﾞｹ|ﾆｼﾞｭｳ"}, {1, 0, "ﾃｷﾆ|ﾓﾂ"}, {2, 0, "ﾄﾉ|ﾐｶﾀ"},
    {1, 0, "ﾅｸﾃﾊ|ﾄ"}, {1, 0, "ﾅﾘ|ｶﾞﾀｼ"}, {2, 0, "ﾅﾝｶ|ｶﾗ"}, {2, 0, "ﾅﾝｶ|ﾉ"}, {1, 0, "ﾅﾝﾄｶ|ｶｴ"},
    {2, 0, "ﾊ|ｲﾗﾚﾅ"}, {2, 0, "ﾊ|ｲﾗﾚﾏｾﾝ"}, {0, 0, "ﾉﾊ|ﾀﾉ"}, {2, 0, "ﾊ|ﾀﾉ"}, {1, 0, "|ﾊﾂﾉ"},
    {1, 0, "|ﾊﾔｸ"}, {2, 0, "ﾊ|ﾑﾀﾞ"}, {1, 0, "ﾋﾄｺﾄ|ﾉｺｼ"}, {2, 0, "ﾎﾄﾞ|ﾆｺ"}, {1, 0, "ﾏﾝ|ﾄﾓ"},
    {1, 0, "ﾘｶｲ|ｼﾒｼ"}, {2, 0, "ﾙﾄ|ﾊﾞｽ"}, {2, 0, "ｶﾞ|ｲｶﾆ"}, {2, 0, "ｻｾﾙ|ﾍﾞｸ"}, {6, 0, "ｱﾙ|ｶｼ"},
    {2, 0, "ｱﾙｶ|ﾅｲｶ"}, {2, 0, "ﾄ|ﾅﾘｶﾈ"}, {2, 0, "ﾄ|ﾅﾘﾔｽ"}, {4, 0, "ﾄ|ﾐﾅ"}, {2, 0, "ﾜｹ|ﾅｲ"},
    {2, 0, "ﾜｹ|ﾅｶ"}, {2, 0, "ﾜｹ|ﾅｸ"}, {6, 0, "ｲｳ|ﾖｳﾄ"}, {6, 0, "ｶﾞ|ﾀﾉﾐ"}, {4, 0, "ﾖｳ|ｼｮｳｷｬｸ"},
    {4, 0, "ﾆｭｳ|ﾄｳｼ"}, {6, 0, "|ﾓﾄﾒ"}, {6, 0, "ﾊﾞ|ｲｶ"}, {6, 0, "ｼｶ|ｻｸ"}, {6, 0, "ﾃ|ﾘﾖｳ"},
    {6, 0, "ﾄ|ﾌﾞﾝ"}, {6, 0, "ﾀ|ﾄﾀﾝ"}, {6, 0, "ｶﾞ|ﾁｶ"}, {6, 0, "ｸ|ﾃｲｺｳ"}, {1, 0, "ｲ|ﾅｸｼﾃ"},
    {1, 0, "ﾆ|ﾊﾅｽｺﾄ"}, {2, 0, "ﾉﾐ|ｼﾖｳ"}, {2, 0, "ｯﾃ|ｷﾆﾅ"}, {6, 0, "ﾊ|ｲﾂ"}, {4, 0, "ﾓ|ﾔﾔ"},
    {2, 0, "ﾊ|ｲｶｶﾞ"}, {2, 0, "ﾖｳ|ｶｯﾃ"}, {2, 0, "ﾆﾊ|ﾅﾚﾏｾ"}, {1, 0, "ﾆ|ｹﾞﾝﾆ"}, {2, 0, "ﾄ|ｴｲｶﾞ"},
    {2, 0, "ｶ|ﾄﾞｳｼﾖｳ"}, {6, 0, "ｺｿﾊ|ﾄ"}, {2, 0, "ｶﾞ|ﾀﾀﾞﾉ"}, {4, 0, "|ﾄｶｲｼﾞﾝ"}, {6, 0, "ﾆ|ｽｷﾞ"},
    {2, 0, "ﾃﾞﾊ|ﾅｼﾆ"}, {2, 0, "ﾃﾞﾊ|ﾅｻｿ"}, {2, 0, "ﾃﾞ|ｱｯﾃﾐ"}, {6, 0, "ｶ|ﾅﾝｶ"}, {2, 0, "ﾄﾊ|ｼﾗﾅ"},
    {2, 0, "ﾄﾊ|ｼﾘﾏｾﾝ"}, {4, 0, "ﾆ|ｹﾞﾝ"}, {6, 0, "ﾄ|ﾀﾞｶﾞ"}, {4, 0, "|ﾓﾓｴ"}, {6, 0, "ｶﾗ|ﾏｽﾞ"},
    {4, 0, "ｿｳ|ｺﾞｶﾂﾔｸ"}, {2, 0, "ﾄ|ｻﾊｱ"}, {2, 0, "ﾄ|ｻﾊﾅ"}, {6, 0, "ｶﾞ|ﾗｸﾗｲ"}, {2, 0, "ﾓ|ｶｺﾉ"},
    {6, 0, "ﾆ|ﾁｶﾞｲﾅ"}, {6, 0, "ﾏﾃﾞ|ｱ"}, {2, 0, "ﾊ|ｸﾗｲ"}, {4, 0, "ｺｸﾅｲ|ｶｸ"}, {6, 0, "ｲﾅｲ|ﾄﾓ"},
    {1, 0, "ｲｯﾃ|ｷｹ"}, {6, 0, "ｲｶ|ｻｴ"}, {1, 0, "ｼﾃ|ｲｶﾅ"}, {4, 0, "ｶｸ|ｽﾊﾟｲ"}, {4, 0, "ﾜﾀｼ|ﾏﾀﾞ"},
    {6, 0, "ｼﾛﾄ|ﾊ"}, {6, 0, "ｾﾖﾄ|ﾊ"}, {2, 0, "ｶﾞ|ﾆﾖﾘ"}, {4, 0, "ﾅｲ|ｼｹﾝ"}, {1, 0, "ﾃｷｽﾄ|ﾅｲ"},
    {2, 0, "ｲｳ|ﾄｷﾆﾅ"}, {4, 0, "ｼ|ｺﾞﾆﾁ"}, {4, 0, "ｺﾞ|ﾛｸﾆﾁ"}, {4, 0, "ﾄﾞﾅﾀｶ|ﾉ"}, {2, 0, "ﾀﾗ|ｲｶｶﾞ"},
    {2, 0, "ﾀﾞｹ|ｷｯ"}, {1, 0, "ﾅﾝﾄﾞﾒｶ|ﾉ"}, {4, 0, "ｲｲ|ｴｶﾞｵ"}, {2, 0, "ｶﾞ|ﾃﾞﾊﾅ"}, {1, 0, "ｿﾉｶﾝ|ﾆﾊ"},
    {14, 1, "ﾆﾊ|ｻﾒ"}, {14, 0, "ｶﾗ|ｽﾀﾞ"}, {12, 2, "ｶﾞﾀ|ｻｲﾄ"}, {8, 4, "ﾃ|ｸﾀﾞｻｲ"}, {14, 1, "|ﾊﾂﾄﾞｳ"},
    {10, 0, "ﾄ|ﾄﾞｳﾆﾓ"}, {12, 4, "ｺﾛ|ｼﾀｼ"}, {10, 0, "ﾄ|ｷﾆﾅ"}, {14, 0, "ｶﾞ|ｸﾀﾞﾓﾉ"}, {12, 2, "|ｺｳﾓｸ"},
    {8, 1, "ｺﾄｼ|ｲﾁ"}, {14, 2, "ｶﾞﾀｲ|ｿﾉ"}, {12, 3, "ﾅﾐ|ｷｾｲ"}, {8, 2, "ﾋﾄﾂ|ｶｲﾃ"}, {8, 2, "|ﾅｻｿｳ"},
    {14, 2, "ｼ|ﾂﾂﾞｹ"}, {8, 2, "ｿﾝｶ|ﾄｸｶ"}, {8, 3, "ｲｶﾞｲ|ｲﾏ"}, {8, 3, "ｺｸﾅｲ|ﾂｷ"}, {8, 1, "|ﾂｷﾞﾉﾖｳ"},
    {8, 0, "ｼﾞｮｳ|ｿﾉ"}, {8, 2, "ｺﾝｶｲ|ﾃ"}, {12, 2, "|ｶﾄﾃｷ"}, {12, 3, "|ﾊﾞﾘﾊﾞﾘ"}, {12, 0, "ｵﾛｼ|ﾁｮｳ"},
    {12, 0, "ｾｲ|ｾｲﾄﾞ"}, {12, 3, "ｷｮｳｻｲ|ﾚﾝ"}, {12, 3, "ｷｮｳﾂｳ|ｷｾｲ"}, {12, 2, "ﾐﾝｼﾝ|ﾄｳ"},
    {12, 4, "ﾒｲﾁｮｳ|ｶｲ"}, {8, 2, "ﾊﾞｲ|ﾁｶｲ"}, {8, 0, "ｶﾝｶﾞ|ｴﾗﾚ"}, {12, 4, "|ｶﾝｶﾞｴ"},
    {12, 1, "|ﾉｿﾞｸ"}, {12, 2, "ﾀﾀｲﾃ|ﾂ"}, {12, 4, "ｹﾝ|ｾｲｿﾞｳ"}, {10, 3, "ｶﾞ|ｲｸﾂｶ"},
    {12, 4, "ｶｹｶﾞｴ|ﾅ"}, {12, 2, "ｶｲｼｬ|ﾖｳ"}, {14, 1, "ﾉﾐ|ｼｷｭｳ"}, {10, 2, "ﾃﾞﾊ|ｴﾗﾚ"},
    {8, 4, "ｶ|ﾜｶﾗﾅ"}, {12, 3, "ｱﾙｹﾄﾞ|ｲﾂ"}, {12, 2, "ｶｸｴｲ|ｼ"}, {8, 3, "ｺｳｼﾀ|ｵｻﾅ"},
    {12, 2, "ｸﾜｽﾞ|ﾉ"}, {12, 2, "ｼﾞｷ|ｼﾝ"}, {12, 2, "ﾏﾀﾊ|ﾊﾊ"}, {12, 2, "ｲｲｶﾀ|ｼ"}, {12, 4, "ﾓﾝﾀﾞｲ|ﾀ"},
    {12, 4, "ﾒﾃﾞﾀｼ|ﾃﾞ"}, {12, 2, "ﾋｸｲ|ﾚｲ"}, {14, 1, "ﾐﾀｲ|ｼﾞｬﾅ"}, {10, 5, "ｶﾞ|ｴｶﾞｶﾚ"},
    {12, 3, "ｱﾙｹﾄﾞ|ｲﾂ"}, {14, 2, "ﾀ|ｸﾌﾞﾝ"}, {12, 0, "ﾁｭｳ|ｶﾝｼﾞｬ"}, {12, 6, "ｶﾞﾝﾘ|ｷﾝﾄｳ"},
    {12, 6, "ﾎｼｭ|ﾘｮｳﾄｳ"}, {14, 2, "ﾆ|ﾉｾ"}, {8, 4, "ｻﾝ|ｺﾞﾒﾝ"}, {12, 1, "|ﾀｲｵｳ"}, {8, 0, "ｲ|ﾄｳｿｳ"},
    {12, 0, "ﾌﾟﾝ|ｱ"}, {10, 0, "ﾄ|ｲﾀﾙ"}, {8, 2, "|ｲﾀﾗﾝﾄ"}, {12, 0, "ﾄｳﾊ|ﾍﾞﾂ"}, {12, 3, "ﾏｽﾞｼｷ|ﾓﾉ"},
    {12, 2, "ｱﾝｺ|ﾓﾉ"}, {14, 3, "ﾃﾞ|ﾉｺﾘ"}, {14, 1, "ﾆｼﾀ|ﾃﾝ"}, {8, 5, "ｻｲｼｮ|ｷｲ"},
    {12, 2, "ﾃﾞﾖｳ|ﾅﾝﾃ"}, {8, 0, "ｼ|ﾅﾝｼﾞｬ"}, {14, 2, "ﾏｽﾖｳ|ｾﾂ"}, {10, 0, "ﾃﾞ|ｷﾀﾙ"},
    {12, 3, "ｾﾞﾝｹｲ|ｻﾝｼｮｳ"}, {8, 4, "ｲｯﾃ|ｲｲｶﾓ"}, {14, 0, "ﾛｳ|ｼﾞｬﾅ"}, {10, 0, "ﾊ|ｲｸﾗ"},
    {12, 5, "ﾔｸ|ｹﾞﾝﾊﾞ"}, {12, 4, "ｲｯﾀ|ｲｼｷ"}, {8, 0, "ｶｲ|ｻｻﾚ"}, {14, 0, "ﾆ|ｱｶﾞ"},
    {8, 6, "ﾓﾉｶﾞ|ﾀｲﾊﾝｶ"}, {8, 1, "|ﾊｲﾛｳ"}, {14, 4, "ﾍﾞｷ|ﾄｷ"}, {10, 4, "ﾀﾞｹ|ｶｼﾃ"},
    {8, 5, "ﾀｲﾏｲ|ﾊﾀｲﾃ"}, {12, 0, "ｿｳﾅ|ｻｲﾄ"}, {8, 0, "ﾄｳﾆ|"}, {8, 1, "|ｼﾃｲﾅｲ"}, {8, 2, "|ｼﾀｼﾞｷﾆｼﾀ"},
    {8, 0, "ｵｸ|ﾅｲﾖｳ"}, {8, 3, "ｿｳ|ｷｷﾞｮｳ"}, {8, 1, "ﾉﾊ|ｲﾀｯﾃ"}, {8, 0, "ｲ|ｱﾜ"}, {8, 0, "ｲ|ｽﾜ"},
    {8, 0, "ｲ|ﾅｵ"}, {8, 0, "ｲ|ﾅﾗ"}, {8, 0, "ｲ|ﾉｺ"}, {8, 0, "ｷ|ｱﾜ"}, {8, 0, "ﾆ|ｱｶﾞ"},
    {8, 0, "ﾐ|ｱｷ"}, {8, 0, "ﾐ|ｱｹﾞ"}, {12, 2, "ｼﾀｲ|ﾓﾝ"}, {8, 0, "ｶﾞ|ｼﾏﾃﾞ"}, {8, 2, "|ﾉｳﾘｮｸ"},
    {8, 0, "ｼｭｳｶﾝ|ｻｷ"}, {8, 0, "ﾉｶ|ﾅｲ"}, {8, 5, "|ｹﾞﾝﾀﾞｲ"}, {8, 0, "ｼﾞｮｳ|ﾄｳ"}, {8, 2, "ﾉ|ﾁｶﾞｲ"},
    {8, 1, "|ｹｲﾀｲ"}, {8, 0, "ｲﾙｶ|ﾅﾝﾃ"}, {8, 3, "ｶﾞ|ﾀｲﾄﾞ"}, {8, 3, "ﾖｲ|ﾀﾖｳﾅ"}, {8, 0, "ｼｭｳｶﾝ|ｼ"},
    {8, 0, "ｼｭｳｶﾝ|ｽ"}, {8, 2, "|ﾀﾉｼﾐ"}, {8, 3, "ﾆ|ｾｲｹﾝ"}, {8, 0, "ﾁ|ｼﾞｮｳｹﾝ"}, {1, 0, "ﾄｼﾃ|ｷﾆﾅ"},
    {7, 0, "ﾄ|ｼﾃｷ"}, {7, 0, "|ｲﾀﾘｱ"}, {8, 0, "ｷﾉ|ｺﾉ"}, {8, 2, "|ｶﾞｲｺｸ"}, {8, 1, "ﾉﾐ|ｺﾄﾅ"},
    {8, 3, "ﾅｶ|ﾀｲﾍﾝ"}, {8, 0, "ﾃﾓ|ﾐﾖ"}, {8, 0, "ﾀ|ｶﾚ"}, {8, 3, "ﾅｻ|ｽｷﾞ"}, {8, 4, "|ｲﾀｯﾃｲﾅ"},
    {4, 0, "|ｾｲｹﾞﾝ"}, {1, 0, "ﾄﾞｳ|ｼｼｬﾁｮｳ"}, {1, 0, "|ﾉﾐﾂﾂﾞｹ"}, {14, 2, "|ﾅｲﾃｲ"}, {12, 0, "ﾆ|ﾜｶｻ"},
    {8, 3, "ｻﾄﾞｼ|ﾏﾉ"}, {1, 0, "ｴﾝ|ｼﾀﾏﾜ"}, {14, 4, "ﾃﾞ|ｼｶｸ"}, {10, 5, "ｶ|ﾄﾞｳｶﾀﾞ"},
    {10, 2, "ﾃﾞｼｶ|ﾅｸ"}, {12, 0, "ﾃﾝﾄ|ｼﾖｳ"}, {10, 0, "ｼﾖｳ|ﾅﾝﾃ"}, {8, 0, "ﾆ|ｲﾏﾃﾞﾓ"},
    {8, 4, "ｾﾝ|ｽｳﾋｬｸ"}, {8, 4, "ﾀﾞｲﾆﾌﾞ|ｶﾌﾞｶ"}, {8, 3, "ｽﾙﾄｶ|ｼﾅｲ"}, {12, 4, "ｶｲ|ﾃﾝｹﾝ"},
    {8, 3, "ﾋﾄﾂｷ|ｶﾝ"}, {10, 2, "|ﾃﾞﾃﾏﾃﾞ"}, {8, 5, "ﾀﾞｲﾊｯｾｲ|ﾄ"}, {14, 2, "|ﾅｲｶﾞｲ"},
    {8, 3, "ﾄﾞｳｼ|ｷﾀｸ"},
};
constexpr auto kShiftForce = yomi::EncodeBoundaryTable<yomi::BoundarySize(kShiftForceRows, true)>(
    kShiftForceRows, true, kSepTableEnd);
static_assert(sizeof(kShiftForceRows) / sizeof(kShiftForceRows[0]) == 255 &&
                  kShiftForce.size() == 2285,
              "the shift table keeps its 255 entries in 2,285 bytes");

// Colloquial style.
constexpr yomi::BoundaryRow kShiftForceHanasiRows[] = {
    {8, 4, "ｺﾒ|ｳﾙｶ"}, {8, 1, "ﾉﾊ|ｲｯｹﾝ"}, {8, 1, "ﾃﾓ|ｸﾞｯﾄ"}, {8, 2, "ﾃﾞﾓ|ｸﾞｯﾄ"}, {8, 2, "ｼﾓｸ|ﾞｯﾄ"},
    {8, 1, "ﾄﾊ|ﾍﾞｯﾄ"}, {8, 1, "ﾆﾊ|ﾍﾞｯﾄ"}, {8, 1, "ﾄﾊ|ｽﾞｯﾄ"}, {8, 5, "ﾅﾝﾊﾞ|ｲｲﾖｳ"}, {8, 0, "ﾓ|ｱﾚﾊﾞ"},
    {8, 1, "ﾃﾊ|ｲﾅｲ"}, {8, 1, "ﾃﾊ|ｲﾗｯｼｬ"}, {8, 3, "|ﾁｮｸﾂｳ"}, {8, 3, "|ﾁｮｸｺﾞ"}, {8, 3, "|ﾁｮｸｾﾂ"},
    {8, 5, "ﾅﾝﾊﾞ|ｲｳﾄｳ"}, {8, 1, "|ﾉｺﾙ"}, {8, 0, "ｶﾞ|ﾄﾅﾘ"}, {8, 3, "ﾄ|ﾊﾞｶﾘﾆ"}, {8, 0, "ｶﾞ|ﾏﾈｰ"},
    {8, 1, "ﾀﾗ|ｲｶﾝ"}, {8, 5, "ｲｯ|ﾁｬﾝﾈﾙ"}, {8, 5, "ﾄﾞｯｶ|ｲｺ"}, {8, 3, "ﾓｳ|ﾀｲﾍﾝ"}, {8, 5, "ｿｹﾞﾝ|ﾅｲ"},
    {8, 3, "ｺｺ|ｼﾗﾝ"}, {8, 0, "ｶ|ﾓﾝ"}, {8, 2, "ｶ|ｹｼｲﾝ"}, {8, 3, "ﾊﾞ|ｽｲﾄｳ"}, {8, 0, "ﾚﾝ|ｺﾞﾄﾅ"},
    {8, 0, "ﾊ|ﾒｯﾀﾆ"}, {8, 0, "ﾉ|ｺﾛ､"}, {8, 0, "ﾉ|ｺﾛ,"}, {8, 5, "ｺﾄﾉ|ﾃﾞｷﾅｲ"}, {8, 1, "ﾆｱﾙ|ｸﾗ"},
    {8, 5, "ｯﾃ|ﾁｮｳﾀﾞ"}, {8, 1, "ﾄｲｳ|ﾃﾓｱ"}, {8, 1, "ﾄｲｳ|ﾃﾊｱ"}, {8, 1, "|ﾍｲｷﾝ"}, {8, 1, "ﾃﾓ|ﾑﾀﾞ"},
    {8, 1, "ﾚﾊﾞ|ｻﾐｼ"}, {8, 0, "ﾃﾞﾓ|ｾﾝｹ"}, {8, 3, "ﾚﾝ|ﾄｺﾅﾝ"}, {8, 3, "ﾐﾅ|ﾜｶﾗﾝ"}, {8, 1, "ﾄｺ|ﾅﾄﾞ"},
    {8, 1, "ﾃﾃ|ﾁｮｳ"}, {8, 1, "ﾃﾃ|ｲｲ"}, {8, 2, "ﾅ|ｲｶﾝﾃﾞ"}, {8, 2, "ｯﾃﾊ|ｲｶﾝ"}, {8, 3, "ｸ|ﾅﾘｽｷﾞ"},
    {8, 4, "ﾄｶﾅ|ｲｶﾝ"}, {8, 2, "ﾉ|ﾄｺ"}, {8, 0, "ﾆ|ｽﾅ"}, {8, 2, "ﾔｽﾐ|ﾅﾆ"}, {8, 3, "ﾋ|ﾅﾆｼ"},
    {8, 3, "ﾔ|ﾅｲﾈﾝ"}, {8, 0, "ｶﾀ|ｻﾚ"}, {8, 4, "ｲｸ|ｷﾆﾅ"}, {8, 2, "ﾀ|ﾄｺﾅﾝ"}, {8, 3, "ｿｶﾞｼｭｳ|ｼ"},
    {8, 2, "ｳﾃﾓ|ﾐｼ"}, {8, 0, "ﾓ|ｼﾖｳｶﾞ"}, {8, 3, "ｱﾝﾏｲ|ｷﾀｲ"}, {8, 2, "ｳﾚｼｭｳ|ﾈｴ"}, {8, 3, "ｱｲﾃﾆ|ｾﾝ"},
    {8, 1, "ﾄｶ|ﾄﾞｳ"},
};
constexpr auto kShiftForceHanasi =
    yomi::EncodeBoundaryTable<yomi::BoundarySize(kShiftForceHanasiRows, true)>(
        kShiftForceHanasiRows, true, kSepTableEnd);
static_assert(sizeof(kShiftForceHanasiRows) / sizeof(kShiftForceHanasiRows[0]) == 66 &&
                  kShiftForceHanasi.size() == 629,
              "the colloquial shift table keeps its 66 entries in 629 bytes");

// Literary style.
constexpr yomi::BoundaryRow kShiftForceBungoRows[] = {
    {8, 2, "|ｷﾆｹﾗｼ"}, {8, 2, "ﾓﾉﾊ|ﾅｼ"}, {8, 3, "ﾓﾉﾄﾊ|ｼﾘ"}, {8, 1, "ﾀﾗﾝ|ｺﾄ"}, {8, 1, "ｹﾊﾞ|ｻﾗﾆ"},
    {8, 3, "ｲｳ|ﾅｶﾚ"}, {8, 1, "|ﾀﾏﾋ"}, {8, 1, "|ﾀﾏﾌ"}, {8, 1, "|ﾀﾏﾍ"}, {8, 1, "|ﾀﾏｳﾃ"},
    {8, 3, "ﾐﾊ|ｲﾔｼ"}, {8, 3, "ｳﾚｼｷ|ﾓﾉ"},
};
constexpr auto kShiftForceBungo =
    yomi::EncodeBoundaryTable<yomi::BoundarySize(kShiftForceBungoRows, true)>(
        kShiftForceBungoRows, true, kSepTableEnd);
static_assert(sizeof(kShiftForceBungoRows) / sizeof(kShiftForceBungoRows[0]) == 12 &&
                  kShiftForceBungo.size() == 106,
              "the literary shift table keeps its 12 entries in 106 bytes");

}  // namespace

const unsigned char* const pucSepSelSetubiData = kSetubi.data();
const unsigned char* const pucSepSelSuusiData = kSuusi.data();
const unsigned char* const pucSepSelNotIchikanjiData = kNotIchikanji.data();
const unsigned char* const pucSepSelDenyRentaiData = kDenyRentai.data();
const unsigned char* const pucSepSelDenyYougenData = kDenyYougen.data();
const unsigned char* const pucSepSelJosusiData = kJosusi.data();
const unsigned char* const pucSepSelRokuiinData = kRokuiin.data();
const unsigned char* const pucSepSelKeisikiMeisiData = kKeisikiMeisi.data();
const unsigned char* const pucSepSelDenySettouData = kDenySettou.data();
const unsigned char* const pucSepSelShiftForceData2 = kShiftForce2.data();
const unsigned char* const pucSepSelShiftForceData = kShiftForce.data();
const unsigned char* const pucSepSelShiftForceDataHanasi = kShiftForceHanasi.data();
const unsigned char* const pucSepSelShiftForceDataBungo = kShiftForceBungo.data();

// The clause extension's short words: none is listed, so its checks never
// match.
const unsigned char pucMakeShortWord[] = {kSepTableEnd, 0};
