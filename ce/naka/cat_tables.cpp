// The reading tables of the co-occurrence analysis, written as text and
// encoded at compile time.
#include "ce/naka/cat_tables.h"

#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_table.h"

namespace {

constexpr yomi::TableRow kShortRows[] = {{9, "ｲｴﾝ ﾊｹﾝ ｲｶ ﾃｲｶ ﾆｼ"}};
// The size argument and the encoder must get the same rows and the same flag, since the first
// fixes the length of the array that the second fills.
constexpr auto kShort =
    yomi::EncodeTable<yomi::EncodedSize(kShortRows, true)>(kShortRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kShortRows) == 5, "five third clauses");

// The space that ends the first literal keeps ﾃﾝ and ｼｭｯｼﾝ apart. Without it the joined literals
// would give 21 entries and the assertion below would fail.
constexpr yomi::TableRow kPostAfterRows[] = {
    {9, "ｱﾝﾋﾞﾙ ｲﾜﾝ ｳｼﾞﾏ ｵｶ ｽｻ ﾄｳﾏ ﾅｶﾀ ﾅｶﾀﾆ ﾅﾅﾐ ﾅﾁ ﾆﾑﾗ ﾉﾍﾞﾂ ﾉｼﾞ ﾉﾑﾗ ﾊﾍﾞ ﾊﾔﾏ ｱﾃ ｲｴﾝ ｲｾｲ ﾃﾝ "
        "ｼｭｯｼﾝ ﾔﾅﾄﾞ"},
};
constexpr auto kPostAfter =
    yomi::EncodeTable<yomi::EncodedSize(kPostAfterRows, true)>(kPostAfterRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kPostAfterRows) == 22, "twenty-two readings");

constexpr yomi::TableRow kNinsyoRows[] = {
    {1, "ｸﾝ ｻﾏ ｻﾝ ﾁｬﾝ"},
    {2, "ｼ"},
    {3, "ﾀﾁ ﾄﾞﾉ ﾗ"},
};
constexpr auto kNinsyo =
    yomi::EncodeTable<yomi::EncodedSize(kNinsyoRows, true)>(kNinsyoRows, true, kSepTableEnd);
static_assert(yomi::EntryCount(kNinsyoRows) == 8, "eight person suffixes");

}  // namespace

// These pointers carry no length, so a reader has to stop at the end byte.
const unsigned char* const pucCatMatShortData = kShort.data();
const unsigned char* const pucCatPostAfterChkData = kPostAfter.data();
const unsigned char* const pucSepSelNinsyoSetubiData = kNinsyo.data();
