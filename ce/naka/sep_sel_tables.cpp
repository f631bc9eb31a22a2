// The reading tables of the clause selection that the analyser's word
// summary reads as well (the format of CAnalysis::SepSelChkTable). The
// suffix and demerit tables have no source beyond their one reader and
// hold the least it needs, which is no entry.
#include "ce/naka/sep_sel_tables.h"

#include "ce/naka/yomi_table.h"

// SetTangoTotalHinInfo reads the code of a word part here only to test it
// against 0: a word part with a non-zero code is not marked a suffix just
// because one of its candidates is one. No word part is held back so: a
// suffix candidate after a bare noun marks the word a suffix.
const unsigned char pucTotalHinSetubiData[] = {kSepTableEnd};

// SetTangoTotalHinInfo tests the flags of a word part here: 0x01, 0x02 and
// 0x04 add a demerit to a content word, a verb or adjective, or a word of
// class 0x40 of that reading, and 0x80 spares a word the demerit of its
// dictionary flag (part-of-speech byte 4, bit 0x10). No reading carries
// flags: a word has the demerit exactly when its dictionary flags it.
const unsigned char pucSepSelGentenData[] = {kSepTableEnd};

// The prefix words of the selection rules. Codes: 1 a prefix that may stand
// as a clause of its own (the prefix priority accepts it), 3 and 6 common
// prefixes, 7 ﾊﾂ, 9 a prefix that reads as a numeral or a word start too.
// ｻｲ stands under 3 and under 6; the lookup returns the first.
namespace {

constexpr yomi::TableRow kSettouRows[] = {
    {1, "ｶｸ ｷｭｳ ｼﾝ ｾﾞﾝ ﾀｲ ﾄﾞｳ ﾋ ﾌﾙ ﾓﾄ ﾘｮｳ ﾖｸ"},
    {3, "ｲﾁ ｹﾞﾝ ｹﾝ ｻｲ ﾁｮｳ ﾑ"},
    {7, "ﾊﾂ"},
    {9, "ｱﾗ ｲｯ ｵﾝ ｶ ｽ ｿﾞｳ ﾊﾞｲ"},
    {6, "ｱｸ ｲｸ ｳﾜ ｵ ｵｵ ｶﾘ ｺ ｺﾝ ｺﾞ ｻｲ ｻｸ ｼｮ ｼｮｳ ｼﾞｭｳ ｼﾞｭﾝ ｾｲ ｾﾝ ﾀ ﾀﾝ ﾀﾞｲ ﾂｷ ﾂﾎﾞ ﾃｲ ﾄｳ ﾊﾝ ﾌ ﾌｸ ﾌﾞ "
        "ﾏｲ ﾏｴ ﾐ ﾒｲ"},
};
constexpr auto kSettou =
    yomi::EncodeTable<yomi::EncodedSize(kSettouRows, true)>(kSettouRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kSettouRows) == 57 && kSettou.size() == 236,
              "the prefix table keeps its 57 entries in 236 bytes");

// The adverbs. Codes: 1 adverbs that modify what follows closely, 2 ｹｯｺｳ and
// ｿｳ, 7 adverbs that also read as other words, 5 the rest. ﾀﾄｴ stands under
// 1 and again under 5; the first wins.
constexpr yomi::TableRow kHukusiRows[] = {
    {1, "ｲｯｻｲ ｲﾏ ｲﾏﾅｵ ｲﾜﾊﾞ ｺﾞｸ ｽｸﾞ ﾀﾄｴ ﾀﾀﾞ ﾀﾝﾆ ﾂﾏﾘ ﾅﾆｶ ﾅﾝﾃ ﾅﾝﾗ ﾏｽﾞ ﾓｳ ﾔﾊﾘ ﾖﾘ"},
    {2, "ｹｯｺｳ ｿｳ"},
    {7, "ｲﾔ ｵﾅｼﾞｸ ｶﾝｶﾝ ｺｳ ｽｲｽｲ ｿｳﾄｳ ﾀﾞｲﾌﾞﾝ ﾅﾆ ﾅﾝｶ ﾅﾝﾄｶ ﾊﾔｸ ﾌｼﾞﾂ ﾖｸﾖｸ"},
    {5, "ｱｴﾃ ｱﾏﾘ ｲｯｶｲ ｲｯｹﾝ ｲｯｼｭ ｲｯｼｮｳ ｲｯｾｲ ｲｯｿｳ ｲｯﾀｲ ｲｯﾀﾝ ｲｯﾊﾟｲ ｲｾﾞﾝ ｲﾁｲﾁ ｲﾁﾀﾞﾝ ｲﾂｶ ｲﾏｻﾗ "
        "ｲﾔｲﾔ ｵｵｸ ｵｵﾖｿ ｵｿｸ ｵｯﾃ ｵﾓﾆ ｶｯｶ ｶﾅﾘ ｹｯｶ ｻｲﾜｲ ｻｼﾃ ｻﾗｻﾗ ｼｮｾﾝ ｼﾞｭｳﾌﾞﾝ ｼﾞｮｳｼﾞ ｼﾞｯｻｲ "
        "ｽﾍﾞﾃ ｾﾞﾝｾﾞﾝ ｾﾞｯﾀｲ ｾﾞﾋ ｾﾞﾝｼﾞﾂ ｿﾉｳｴ ｿﾉﾀﾒ ｿｸ ﾀｲｶﾞｲ ﾀｲﾃｲ ﾀｲﾍﾝ ﾀﾀﾞｲﾏ ﾀﾄｴ ﾀﾌﾞﾝ ﾀﾞｲﾀｲ "
        "ﾀﾞｲﾀﾞｲ ﾀﾞｲﾌﾞ ﾂｲ ﾂﾈﾆ ﾂﾕ ﾄﾀﾝ ﾄﾞｳ ﾄﾞｳｶ ﾅｵ ﾅｾﾞ ﾅﾝﾄ ﾌﾀﾞﾝ ﾌﾄ ﾎﾎﾞ ﾏﾀ ﾏﾓﾅｸ ﾐｽﾞｶﾗ ﾓｼ "
        "ﾖﾎﾄﾞ ﾖｸ ﾜｻﾞﾄ"},
};
constexpr auto kHukusi =
    yomi::EncodeTable<yomi::EncodedSize(kHukusiRows, true)>(kHukusiRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kHukusiRows) == 100, "the adverb table keeps its 100 entries");

}  // namespace

const unsigned char* const pucSepSelSettouData = kSettou.data();
const unsigned char* const pucSepSelHukusiData = kHukusi.data();
