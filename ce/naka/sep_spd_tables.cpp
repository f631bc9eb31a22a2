// The reading tables of the alternative-boundary rules (sep_spd.cpp),
// written as text and encoded at compile time. The boundary rows are
// written with a bar where the boundary between the second and the third
// clause falls; rows are tried in order and the first that matches
// decides, so the order is part of each table.
#include "ce/naka/sep_spd_tables.h"

#include <iterator>

#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_table.h"

namespace {

// The second path's boundary. Codes: 10 its own analysis finds the
// boundary, 20 + n the second clause ends n codes before its end, 0 stops
// the search (ﾀ|ｸﾆ before ﾀ|ｸ).
constexpr yomi::BoundaryRow kUra2ChkRows[] = {
    {22, 0, "ｷﾘ|ｶｴ"}, {21, 0, "ｶ|ﾗﾑ"}, {21, 0, "ｿ|ｶﾞｲ"}, {10, 0, "ｶﾝｷｮ|ｳ"}, {22, 0, "ｺｳｶｲ|ｶｸ"},
    {23, 0, "ｺｳｹﾞｷ|ｶﾗ"}, {23, 0, "ｺｳｼｮｳ|ｶｲ"}, {22, 0, "ｼﾝｿｳ|ｺﾞ"}, {22, 0, "ｿｳｶｸ|ﾄｸ"},
    {22, 0, "ﾄｵﾓ|ｲ"}, {10, 0, "ｷｮｳ|ｶｸ"}, {10, 0, "ｱﾙｷ|ﾉｳ"}, {10, 0, "ﾄｳﾃ|ｷｾ"}, {10, 0, "ﾐﾃｲｷ|"},
    {10, 0, "ﾀﾞﾄ|ｳ"}, {10, 0, "ﾉ|ﾐﾏ"}, {10, 0, "ﾃﾞｷ|"}, {10, 0, "ｶ|ﾗｵｹ"}, {10, 0, "ｶ|ﾗｶﾞ"},
    {10, 0, "ｶ|ﾗｽ"}, {10, 0, "ｶ|ﾗﾀﾞ"}, {10, 0, "ﾊ|ﾔﾘ"}, {10, 0, "ﾄ|ﾅﾘ"}, {0, 0, "ﾀ|ｸﾆ"},
    {10, 0, "ﾀ|ｸ"}, {10, 0, "ｶﾞﾃﾞ|ｷ"}, {10, 0, "ﾄ|ﾅﾘﾉ"}, {22, 0, "ｶﾞﾜｶ|ﾗﾅ"}, {22, 0, "ｶﾞﾜｶ|ﾗｽﾞ"},
    {10, 0, "ｼｶ|ﾈﾇ"}, {10, 0, "ﾎｳｶﾞﾔ|ﾘ"}, {22, 0, "ﾓｳｺﾉ|ﾊﾅ"}, {10, 0, "ｶ|ﾗｲ"}, {10, 0, "ﾂｷｺﾞ|"},
    {22, 0, "ﾀﾞｲｲﾁｺｳ|"}, {22, 0, "ﾀﾞｲﾆｺｳ|"}, {22, 0, "ﾀﾞｲｻﾝｺｳ|"}, {10, 0, "ﾄ|ｼｶ"},
    {22, 0, "ｹﾝｶｲ|ﾊﾂ"}, {10, 0, "ﾀﾞ|ｲﾋｮｳ"}, {22, 0, "ｿｳﾕｳ|ｼ"}, {22, 0, "ｻﾝｻﾂ|"}, {21, 0, "ｶ|ｲｷﾞ"},
    {22, 0, "ﾅｲ|ｶｸ"}, {22, 0, "ｶｲ|ﾊﾂ"}, {22, 0, "ｼｬ|ｶｲ"}, {22, 0, "ﾊﾝ|ｾｲ"}, {10, 0, "ﾅ|ﾗﾃﾞﾊ"},
    {22, 0, "ﾀﾝﾄ|ｳ"}, {22, 0, "ｼﾀ|ｶﾞ"}, {22, 0, "ﾀｲ|ｶｲ"}, {21, 0, "ﾆﾁ|ｶﾞｲ"}, {23, 0, "ﾊﾝﾀﾞｲ|"},
    {22, 0, "ﾋﾛｳ|"}, {21, 0, "ｼﾞｷｿ|"}, {21, 0, "ｸ|ﾀﾞｻ"}, {22, 0, "ﾏｲ|ﾆﾁ"}, {21, 0, "ｼｮ|ｳｹﾝ"},
    {21, 0, "ﾏ|ｶﾞｼﾞﾝ"}, {22, 0, "ｶｲ|ﾄｳ"}, {21, 0, "ﾂ|ｶ"}, {21, 0, "ｷ|ｶｸ"}, {21, 0, "ﾉ|ｳｷ"},
    {21, 0, "ﾀｹ|ｲ"}, {23, 0, "ｻｲｶ|ｲ"}, {23, 0, "ｼﾖｳ|ﾃﾞｷ"}, {22, 0, "ｶﾓ|ｶﾞﾜ"}, {21, 0, "ｺ|ｳｼﾞｮｳ"},
    {22, 0, "ｶﾝ|ｶﾞｴ"}, {22, 0, "ｺｳ|ﾄﾞｳ"}, {25, 0, "ｼｮｳﾃﾝ|ｶﾞｲ"}, {22, 0, "ﾜｶ|ﾓﾉ"},
    {21, 0, "ﾄ|ｳﾋｮｳ"}, {23, 0, "ｲｼｭｳ|"}, {24, 0, "ｲｷﾞｮｳ|"}, {22, 0, "ﾎﾞ|ｳ"}, {24, 0, "ｼﾞｭｳ|"},
    {21, 0, "ﾌﾄｳ|"}, {22, 0, "ﾄｳ|ｶ"}, {22, 0, "ﾄｳ|ﾊｲ"}, {22, 0, "ﾄｳ|ﾓﾛ"}, {22, 0, "ｺｳ|ｱﾝ"},
    {22, 0, "ｺｳ|ｶﾞｲ"}, {22, 0, "ｺｳ|ﾓｸ"}, {23, 0, "ｼｮｳ|"}, {22, 0, "ｼｵｷ|ﾆｲﾘ"}, {21, 0, "ｺ|ｳﾌ"},
    {22, 0, "ｹﾝｶｲ|ｶﾞｲ"}, {21, 0, "ｼ|ｶﾞｲｾﾝ"}, {10, 0, "ﾄ|ﾓ"}, {10, 0, "ﾓ|ﾄ"}, {10, 0, "ｶ|ﾉ"},
    {10, 0, "ﾀ|ｲ"}, {23, 0, "ｹﾞﾝﾅｲｶ|ｸ"}, {24, 0, "ｼｼﾞｮ|ｳ"}, {22, 0, "ﾒｲ|ｶﾞﾗ"}, {10, 0, "ｷ|ｶｲ"},
};
constexpr auto kUra2Chk = yomi::EncodeBoundaryTable<yomi::BoundarySize(kUra2ChkRows, false)>(
    kUra2ChkRows, false, kSepTableEnd);
static_assert(std::size(kUra2ChkRows) == 97, "the table keeps its 97 entries");

// The same under the colloquial rules.
constexpr yomi::BoundaryRow kUra2ChkHanasiRows[] = {
    {22, 0, "ｺﾒｳﾙ|ｶ"}, {22, 0, "ｺﾒｳﾙ|ｶﾞ"}, {22, 0, "ｶﾗ|ﾀﾞﾃﾞ"}, {21, 0, "ﾋﾏﾅ|ｼﾔ"},
};
constexpr auto kUra2ChkHanasi =
    yomi::EncodeBoundaryTable<yomi::BoundarySize(kUra2ChkHanasiRows, false)>(
        kUra2ChkHanasiRows, false, kSepTableEnd);
static_assert(std::size(kUra2ChkHanasiRows) == 4, "the table keeps its 4 entries");

// The same under the literary rules.
constexpr yomi::BoundaryRow kUra2ChkBungoRows[] = {
    {22, 0, "ｲﾄﾊｼ|ﾀ"}, {21, 0, "ｻｵ|ﾓ"}, {21, 0, "ｲﾄﾒ|ﾃﾞ"}, {22, 0, "ｴﾏｶ|ﾗ"}, {22, 0, "ｶｷﾀﾏ|"},
};
constexpr auto kUra2ChkBungo =
    yomi::EncodeBoundaryTable<yomi::BoundarySize(kUra2ChkBungoRows, false)>(
        kUra2ChkBungoRows, false, kSepTableEnd);
static_assert(std::size(kUra2ChkBungoRows) == 5, "the table keeps its 5 entries");

// The third path's boundary, codes as above.
constexpr yomi::BoundaryRow kUra2MakeRows[] = {
    {21, 0, "ﾆ|ﾊｲ"}, {10, 0, "ｲ|ｶﾞｲ"}, {10, 0, "ｼｮｸ|ﾆｸ"}, {10, 0, "ｿﾞｳﾖ|ｳ"}, {10, 0, "ｽ|ｳｼﾞ"},
    {10, 0, "ｶﾝ|ﾄｸ"}, {10, 0, "ｼ|ﾛｳ"}, {10, 0, "ﾀ|ｶ"}, {10, 0, "ｶ|ｸ"}, {10, 0, "ｻ|ｸ"},
    {22, 0, "ﾓﾁ|ｶｹ"}, {22, 0, "ｶｲ|"}, {22, 0, "ｺｸ|"}, {10, 0, "ｺ|ｳ"}, {10, 0, "ﾛ|ｳ"},
    {22, 0, "ｺｳ|"}, {22, 0, "ﾄｳ|"}, {22, 0, "ﾎｳ|"}, {22, 0, "ﾛｳ|"}, {22, 0, "ｭｳ|"},
    {22, 0, "ｮｳ|"}, {22, 0, "ﾓｳ|"}, {22, 0, "ﾖｳ|"}, {10, 0, "ｶ|ﾗｸﾁ"},
};
constexpr auto kUra2Make = yomi::EncodeBoundaryTable<yomi::BoundarySize(kUra2MakeRows, false)>(
    kUra2MakeRows, false, kSepTableEnd);
static_assert(std::size(kUra2MakeRows) == 24, "the table keeps its 24 entries");

// Readings across the boundary before a third clause that keep the path
// on the full selection rules.
constexpr yomi::BoundaryRow kChkRows[] = {
    {1, 0, "|ﾔｽﾐ"}, {1, 0, "|ﾁｶﾞｲﾆ"}, {1, 0, "ﾎｳｶﾞ|ﾆ"}, {1, 0, "ﾉ|ﾐﾆ"}, {1, 0, "|ｲﾃﾂ"},
    {1, 0, "|ﾄｲﾃ"}, {1, 0, "ﾏﾃﾞ|ﾆ"}, {1, 0, "|ｶﾞｲﾊ"}, {1, 0, "|ｶﾞｲｿｳ"}, {1, 0, "|ｶﾞｴﾘ"},
    {1, 0, "|ｶﾞｶﾘ"}, {1, 0, "|ｶﾞｸｲ"}, {1, 0, "|ｶﾞｸｴ"}, {1, 0, "|ｶﾞﾜﾘ"}, {1, 0, "|ﾆﾊｲ"},
};
constexpr auto kChk = yomi::EncodeBoundaryTable<yomi::BoundarySize(kChkRows, false)>(
    kChkRows, false, kSepTableEnd);
static_assert(std::size(kChkRows) == 15, "the table keeps its 15 entries");

// Readings across the boundary that make an alternative not worth
// building, judged first (ﾅﾄﾞﾅﾄﾞ stops the search before ﾅﾄﾞ).
constexpr yomi::BoundaryRow kErase2Rows[] = {
    {1, 0, "|ｲﾃﾞﾖ"}, {1, 0, "ｲﾅ|ｲﾄﾆ"}, {1, 0, "|ｲﾉﾏ"}, {1, 0, "|ｵｲﾅ"}, {1, 0, "|ｶﾞｸﾃﾝ"},
    {1, 0, "|ｶｲｵｳﾀﾞ"}, {1, 0, "|ｶﾉﾎﾄﾞ"}, {1, 0, "|ｷﾝｶﾁｮｳ"}, {1, 0, "|ｺｳﾄｳ"}, {1, 0, "|ｺﾄﾆﾖﾙ"},
    {1, 0, "|ｻｻｴｱ"}, {1, 0, "|ｼｶﾞｲ"}, {1, 0, "|ｼﾝﾌﾞﾝｼｬ"}, {1, 0, "|ﾀﾘ"}, {1, 0, "|ﾀﾞｲﾎｳ"},
    {1, 0, "|ﾁｲｷｶﾝ"}, {1, 0, "|ﾂｶﾞｽ"}, {1, 0, "|ﾃﾝﾄｳｼｬ"}, {1, 0, "ﾀﾞﾚ|ﾃﾞﾓ"}, {1, 0, "|ﾄｲｳ"},
    {1, 0, "|ﾄﾊｲｴ"}, {1, 0, "|ﾅｲﾄｲ"}, {0, 0, "|ﾅﾄﾞﾅﾄﾞ"}, {1, 0, "|ﾅﾄﾞ"}, {1, 0, "|ﾅﾙﾄｲ"},
    {1, 0, "|ﾆｽｷﾞ"}, {1, 0, "|ﾆﾄｳﾄ"}, {1, 0, "|ﾆﾄｼ"}, {1, 0, "|ﾉｶﾞﾐ"}, {1, 0, "|ﾊｲｼｮｸ"},
    {1, 0, "|ﾊﾗｼﾝ"}, {1, 0, "|ﾖｳｻﾝ"}, {1, 0, "|ﾖｳﾄｲ"}, {1, 0, "|ﾙﾃ"}, {1, 0, "ｺｸﾅ|ｲ"},
    {1, 0, "|ｶｲﾄﾞｳ"}, {1, 0, "|ﾃｲｼｮ"}, {1, 0, "|ﾃﾞﾊﾅ"}, {1, 0, "|ﾄｳｶﾞﾝ"}, {1, 0, "|ｼﾃｶﾌﾞ"},
    {1, 0, "|ﾄｼﾃｷ"}, {1, 0, "ﾀｲ|ｼﾃｷ"}, {1, 0, "ｹﾝ|ﾄｳｼﾞ"}, {1, 0, "ｷ|ｺｳｲ"}, {1, 0, "ｿﾞｳ|ﾀﾞｲ"},
    {1, 0, "|ｶﾗｼ"}, {1, 0, "|ｶﾗﾒ"}, {1, 0, "ﾖ|ｻｶﾞﾐ"}, {1, 0, "|ﾅｶﾞｲｷ"}, {1, 0, "ｾｲﾀ|ｲｶﾞｲ"},
    {1, 0, "ﾍﾝｾ|ｲｶﾞｲ"},
};
constexpr auto kErase2 = yomi::EncodeBoundaryTable<yomi::BoundarySize(kErase2Rows, false)>(
    kErase2Rows, false, kSepTableEnd);
static_assert(std::size(kErase2Rows) == 51, "the table keeps its 51 entries");

// The same, judged last and by the evaluation of a route. Code 9 holds
// only where the stretch ends inside the word of the compared clause;
// ﾉ|ﾊﾅﾆﾓ stops the search before |ﾊﾅﾆﾓ.
constexpr yomi::BoundaryRow kEraseRows[] = {
    {1, 0, "ﾃﾞ|ｱｲﾆｷ"}, {1, 0, "ｳ|ｲｳｺﾄ"}, {1, 0, "ｳ|ｲｳﾄﾓ"}, {1, 0, "ｳ|ｲｳﾜｹ"}, {1, 0, "ﾏﾂﾀﾞ|ｲｼｮｳ"},
    {1, 0, "ﾀｽ|ｳｹﾂｷﾞ"}, {1, 0, "ﾀﾞﾛ|ｳﾉ"}, {1, 0, "ｼ|ｳﾙﾄｲ"}, {1, 0, "ﾊｷﾞ|ｶｲ"}, {1, 0, "ｶﾞﾀ|ｶｲﾓﾉ"},
    {1, 0, "ﾃｷ|ｶﾅｲ"}, {1, 0, "ｲﾅ|ｶﾓﾉ"}, {9, 0, "|ｶﾏﾁ"}, {1, 0, "ﾓﾉ|ｶﾗ"}, {1, 0, "ｼｮｳ|ｶﾞｲｼｾ"},
    {1, 0, "ﾄ|ｷｴﾙ"}, {1, 0, "ｳﾗｶﾞ|ｷﾖｳ"}, {1, 0, "ｲ|ｺｳｿﾉ"}, {1, 0, "ﾄﾞｳ|ｺｳﾄｳ"}, {1, 0, "ﾁｲ|ｻｲｺﾛ"},
    {1, 0, "ﾄ|ｼｶｶﾞｼﾝ"}, {1, 0, "ｸﾗ|ｼｶﾀ"}, {1, 0, "ﾀｲ|ｼｶﾅﾘ"}, {1, 0, "ﾕｳ|ｼｶﾞｸ"}, {1, 0, "ﾔ|ｽｲﾄｲｳ"},
    {1, 0, "ｻ|ｾﾙﾍﾞｸ"}, {1, 0, "ﾕ|ｿｳﾄﾝｽｳ"}, {1, 0, "ﾐ|ﾀｲﾅ"}, {1, 0, "ｲ|ﾀｸｾ"}, {1, 0, "ｺｳｼ|ﾀﾂ"},
    {1, 0, "|ﾃﾞｶﾗ"}, {1, 0, "ﾀｲ|ﾄｳﾀ"}, {1, 0, "ｲｴ|ﾅｲ"}, {1, 0, "ﾖｸ|ﾅｲﾄｲ"}, {1, 0, "ｺﾄ|ﾊｲｯ"},
    {1, 0, "ﾄ|ﾊｲｯﾃﾓ"}, {0, 0, "ﾉ|ﾊﾅﾆﾓ"}, {1, 0, "|ﾊﾅﾆﾓ"}, {1, 0, "ﾊ|ﾔｸﾃ"}, {1, 0, "ｶﾞ|ｲｲﾏﾏﾃﾞ"},
    {1, 0, "ｲ|ｷﾁｼﾖｳ"}, {1, 0, "ﾊ|ﾔｿﾉ"},
};
constexpr auto kErase = yomi::EncodeBoundaryTable<yomi::BoundarySize(kEraseRows, false)>(
    kEraseRows, false, kSepTableEnd);
static_assert(std::size(kEraseRows) == 42, "the table keeps its 42 entries");

// Boundaries the main path keeps: a match drops the alternatives. Code 8
// holds only after a tail at least as long as the part before the bar.
constexpr yomi::BoundaryRow kForceRows[] = {
    {1, 0, "ｶﾞ|ﾖﾘ"}, {1, 0, "ｸｼﾛ|ﾅﾄﾞ"}, {1, 0, "ｸﾞﾗｲ|ｼﾞｬﾅ"}, {1, 0, "ｼｶ|ｴﾗﾚ"}, {1, 0, "ｼﾅｲ|ﾎｳ"},
    {1, 0, "ﾃﾞｷﾙ|ｿｳ"}, {1, 0, "ﾄｺﾛｶﾞ|ｿｳ"}, {1, 0, "ﾄ|ﾀﾞｯﾃ"}, {1, 0, "ﾄ|ﾄﾓﾆ"}, {1, 0, "ﾄﾊ|ｻﾚ"},
    {1, 0, "ﾄﾊ|ｼﾗｽﾞ"}, {1, 0, "ﾅ|ｷﾉﾐ"}, {1, 0, "ﾅｲ|ﾃﾊﾅ"}, {1, 0, "ﾆﾊ|ﾃﾀﾞｼ"}, {1, 0, "ﾆﾎ|ｾﾞﾝｼﾝ"},
    {1, 0, "ﾉﾐﾆ|ﾖ"}, {1, 0, "ﾊﾀﾁ|ｽｷﾞ"}, {1, 0, "|ﾊﾞｶﾘ"}, {1, 0, "ﾊ|ﾅﾆﾖﾘ"}, {1, 0, "ﾓ|ﾄﾘｸﾐ"},
    {1, 0, "ﾓﾄﾓﾄ|ﾀｲｼﾀ"}, {8, 0, "ｶﾛｳ|ﾉ"}, {8, 0, "ｲﾅｲﾄ|ｲ"}, {1, 0, "ﾃﾞｷﾙ|ﾓﾉ"}, {1, 0, "ｻｾﾙ|ﾓﾉ"},
    {1, 0, "ｾｲ|ｼﾞﾄﾞｳｼｬ"}, {1, 0, "ﾀｼｮｳ|ｺﾞｳｲﾝ"},
};
constexpr auto kForce = yomi::EncodeBoundaryTable<yomi::BoundarySize(kForceRows, false)>(
    kForceRows, false, kSepTableEnd);
static_assert(std::size(kForceRows) == 27, "the table keeps its 27 entries");

// Words at the start of a second clause that the second path may end
// the clause after.
constexpr yomi::TableRow kUra2ChkWordRows[] = {
    {0, "ｵﾖﾋﾞ ﾏﾀﾊ ﾄﾞｳ ｺﾉ ｿﾉ ﾏﾀ ﾓｼ ﾓｳ ﾖｸ ｶﾂ ｲｽﾞﾚ ﾎｳｶﾞ ﾖﾘ"},
};
constexpr auto kUra2ChkWord = yomi::EncodeTable<yomi::EncodedSize(kUra2ChkWordRows, false)>(
    kUra2ChkWordRows, false, kSepTableEnd);
static_assert(yomi::EntryCount(kUra2ChkWordRows) == 13, "the table keeps its 13 entries");

// Third clauses that keep an alternative from being built.
constexpr yomi::TableRow kMakeWordRows[] = {
    {0, "ﾉﾉｲﾁﾏﾁ ﾉﾅｶﾏﾁ ﾉﾘﾎｳ ﾉﾀｶﾊﾞ ﾉﾀﾞﾁｮｳ ﾉｷﾁｮｳ"},
};
constexpr auto kMakeWord = yomi::EncodeTable<yomi::EncodedSize(kMakeWordRows, false)>(
    kMakeWordRows, false, kSepTableEnd);
static_assert(yomi::EntryCount(kMakeWordRows) == 6, "the table keeps its 6 entries");

// Word starts of the third path's second clause; the length of the first
// that matches is its boundary (ﾁｮｳ and ﾘｮｳ stand twice: the first wins).
constexpr yomi::TableRow kUra2MakeWordRows[] = {
    {0, "ｼﾞｮｳｼﾞ ｷﾞｬｸ ｼﾞｭﾝ ｼﾞｮｳ ﾄﾘﾜｹ ﾋﾞｮｳ ｲｯﾃ ｴｶﾞ ｵｵｲ ｶﾞﾀ ｶﾞﾜ ｷｭｳ ｷｮｳ ｹﾞﾝ ｺﾞｸ ｻﾞｲ ｼｮｳ ｾﾞﾝ ﾀﾞｲ "
        "ﾀﾀﾞ ﾁｭｳ ﾁｮｳ ﾄﾞｳ ﾄﾞﾉ ﾅｶﾞ ﾌﾞﾝ ﾎﾞｳ ﾏｽﾞ ﾘｮｳ ｱﾉ ｱﾙ ｲｲ ｲﾁ ｲﾏ ｴｲ ｴｷ ｴﾝ ｵｳ ｶｲ ｶｸ ｶﾂ ｶﾝ ｷﾃ ｸｳ "
        "ｹｲ ｹﾝ ｺｳ ｺﾉ ｻｲ ｻﾝ ｼｮ ｼﾝ ｼﾞ ｽｳ ｽﾞ ｾｲ ｿｳ ｿﾉ ﾀｲ ﾁｶ ﾂｷ ﾃｷ ﾃﾝ ﾄｳ ﾄｼ ﾄﾁ ﾅｲ ﾅﾐ ﾆﾁ ﾈﾝ ﾊｸ ﾊﾂ "
        "ﾊﾙ ﾊﾝ ﾌｸ ﾌﾄ ﾌﾙ ﾍﾝ ﾎﾝ ﾏﾂ ﾐﾀ ﾐﾃ ﾓﾄ ﾓｳ ﾓｼ ﾖｳ ﾖｸ ﾖﾘ ﾅｵ ﾁｸ ｺﾞ ﾌｳ ﾅﾝ ｿﾚﾃﾞ ｼｭｳ ｺﾛ ｾﾝ ﾔｸ ｷｬｸ "
        "ﾁｮｳ ﾘｮｳ ｲﾂ ｲﾝ ｺｽ ﾊｲ ﾀﾉ ﾑﾈ ﾓﾉ ﾚｲ ｶﾞ ﾀ ﾅｶ ｺ ｼ ﾅ ﾋ ﾌ ﾑ"},
};
constexpr auto kUra2MakeWord = yomi::EncodeTable<yomi::EncodedSize(kUra2MakeWordRows, false)>(
    kUra2MakeWordRows, false, kSepTableEnd);
static_assert(yomi::EntryCount(kUra2MakeWordRows) == 118, "the table keeps its 118 entries");

// Third clauses that drop an alternative.
constexpr yomi::TableRow kEraseWordRows[] = {
    {0, "ｲｳﾄｷﾉ ｲｼﾞｮｳｿｳ ｲﾁｶｸ ｲﾂｳ ｲﾄｻｾ ｲﾓﾉ ｳｾｲ ｳｿｻｲ ｵｸﾄｳ ｶﾞﾀﾖﾘ ｶｶﾞﾐｷﾘ ｶﾄﾞｳｶ ｶﾗｷ ｶﾗﾁｶ ｶﾜｶﾗﾅ "
        "ｶﾞｲﾏﾃﾞﾊ ｶﾞﾊﾔﾘ ｷﾉｳｴ ｷﾉｳｼﾛ ｸﾗｲｳ ｸﾗｲﾔｽ ｹｲﾏﾝ ｺｳﾊﾝﾀﾞﾝ ｼｶﾒﾆ ｼﾃｲｲ ｼﾎｳﾌ ｼﾞﾝｶﾞｲ ｽﾞﾂﾊｲ ｾﾝﾆﾝﾀﾞｲ "
        "ﾀﾞｲﾆｺﾉ ﾀﾞｶﾗﾄ ﾀｲﾋﾄ ﾀｳﾐ ﾀｶﾞﾓ ﾀｺｳ ﾃﾞｱﾙ ﾃﾞﾓﾃﾞｷ ﾃﾞｳ ﾃﾞｶﾀﾖﾘ ﾃﾞｷﾛ ﾄｶﾅﾘﾉ ﾄｶﾈ ﾄｸﾝ ﾄﾃﾞﾝﾄﾞｳ ﾅｶﾈ "
        "ﾅｺｳｶｶﾞ ﾅｻｲﾄｲ ﾅﾝｶｿﾞｸ ﾆｲﾄ ﾆｴﾗﾚ ﾆﾀｲｼ ﾆﾀﾗｽﾞ ﾆﾃｲｺｳ ﾆﾃﾉ ﾆﾊｲｯﾃ ﾆﾌｸﾒ ﾉﾐﾅﾗ ﾊｲｶﾅｲ ﾊｲﾀｲﾎﾄﾞ "
        "ﾊｶﾌﾞｶ ﾊｶﾚﾉ ﾊﾀﾉｼ ﾊﾏｯﾃｲﾗﾚ ﾌﾞﾀﾀﾞ ﾏｽﾞｼﾃ ﾓｱﾛｳ ﾓｴﾗﾚ ﾓﾐｾｽﾞ ﾓﾔｯﾄ ﾔｲﾀﾔ ﾔｶﾜ ﾖﾘﾅﾉｶ ﾖｳﾉﾄ ﾖｳﾃﾞﾝﾊﾟ "
        "ﾆﾂｷｺﾞ ｼﾖｳﾄｲ ﾄﾓｻｴﾅ ﾆﾃﾃﾞ ﾃﾞﾓﾖﾘ ｶﾅﾝﾃ ｼﾀﾀﾞｲ ﾂﾄﾞﾉﾖｳ ﾉｳﾖｳ ｱｯﾃﾅｲﾖｳﾅ ｱｲﾂﾂﾞｹ ﾅﾙｶﾜｶ"},
};
constexpr auto kEraseWord = yomi::EncodeTable<yomi::EncodedSize(kEraseWordRows, false)>(
    kEraseWordRows, false, kSepTableEnd);
static_assert(yomi::EntryCount(kEraseWordRows) == 86, "the table keeps its 86 entries");

}  // namespace

const unsigned char* const pucSepSpdUra2ChkData = kUra2Chk.data();
const unsigned char* const pucSepSpdUra2ChkDataHanasi = kUra2ChkHanasi.data();
const unsigned char* const pucSepSpdUra2ChkDataBungo = kUra2ChkBungo.data();
const unsigned char* const pucSepSpdUra2MakeData = kUra2Make.data();
const unsigned char* const pucSepSpdChkData = kChk.data();
const unsigned char* const pucSepSpdEraseData2 = kErase2.data();
const unsigned char* const pucSepSpdEraseData = kErase.data();
const unsigned char* const pucSepSpdForceData = kForce.data();
const unsigned char* const pucSepSpdUra2ChkData2 = kUra2ChkWord.data();
const unsigned char* const pucSepSpdMakeData = kMakeWord.data();
const unsigned char* const pucSepSpdUra2MakeBData = kUra2MakeWord.data();
const unsigned char* const pucSepSpdEraseWord = kEraseWord.data();

// The clause lengths that the pick of the alternatives never cuts shorter:
// no reading is listed, so every B answer may be cut.
const unsigned char pucSepGetChkSpdData[] = {kSepTableEnd, 0};
