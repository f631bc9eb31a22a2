// CAnalysis: the co-occurrence rejection checks. Before a matcher pairs a
// candidate with a word of the neighbouring clause it vetoes readings known
// to mislead co-occurrence: spans too long to look up, clauses that begin
// with punctuation or a long run of one code, lexical exceptions by stem,
// ending and word class, and pairs of readings that are never matched. The
// checks answer 1 (go on) or 0 (veto). Also here: the expansion of the
// compact part-of-speech numbers of learned data into vectors.
#include <array>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/cat_reject_tables.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

using namespace catchk;

namespace {

using namespace yomi;

// ---- The reading tables ------------------------------------------------------

struct RejectRow {
  // Selects the word classes the row applies to; CatChkLenReject tests the bits one by one, so 15
  // makes a row count for several.
  unsigned char bits;
  YomiLit yomi;
  unsigned char notNext;  // a code that must not follow (0: any may)
};

constexpr RejectRow kRejectRows[] = {
    {15, u"ｼｶﾓ"_y, 0},       {2, u"ｱｲﾃﾄ"_y, 0},     {2, u"ｱｲﾃﾉ"_y, 0},
    {2, u"ｲｶｻﾚﾅ"_y, 0},      {2, u"ｵｸﾙﾏﾃﾞ"_y, 0},   {2, u"ｶｲﾖｳ"_y, 0},
    {2, u"ｶｶｾﾅ"_y, 0},       {2, u"ｶﾜﾘﾆ"_y, kKu},   {2, u"ｽﾏﾅｻ"_y, 0},
    {2, u"ｺﾚﾆ"_y, 0},        {2, u"ﾊｼﾞﾒﾃﾔﾙ"_y, 0},  {2, u"ｺﾚﾃﾞﾓ"_y, 0},
    {2, u"ｶｲﾖｸ"_y, 0},       {2, u"ﾃﾞﾊﾅ"_y, 0},     {2, u"ｽｸﾅｸﾄﾓ"_y, 0},
    {2, u"ｶｸﾄｽ"_y, 0},       {2, u"ｺﾚｷﾘ"_y, 0},     {1, u"ｶｲﾀｲﾉﾃﾞ"_y, 0},
    {1, u"ｲｼﾞｯﾃ"_y, 0},
};

// Two head bytes and the codes for each row, and one byte for the end mark. It has to count
// exactly what BuildReject writes: a size too small would not compile, because the table is built
// as a constant.
constexpr size_t RejectSize() {
  size_t n = 1;
  for (const RejectRow& r : kRejectRows) n += 2 + r.yomi.n + (r.notNext != 0 ? 1 : 0);
  return n;
}

// A code that must not follow is stored complemented (bit 7 clear): the
// table matcher reads such a byte as "any code but this one, or none".
constexpr std::array<unsigned char, RejectSize()> BuildReject() {
  // The row ｶﾜﾘﾆ with kKu becomes 2, 5, the four codes and the complement of kKu. The length
  // includes that last byte.
  std::array<unsigned char, RejectSize()> t{};
  size_t k = 0;
  for (const RejectRow& r : kRejectRows) {
    t[k++] = r.bits;
    t[k++] = static_cast<unsigned char>(r.yomi.n + (r.notNext != 0 ? 1 : 0));
    for (int i = 0; i < r.yomi.n; ++i) t[k++] = r.yomi.c[i];
    if (r.notNext != 0) t[k++] = static_cast<unsigned char>(~r.notNext);
  }
  t[k] = kSepTableEnd;
  return t;
}

// The first reading must be the whole first clause, the second just the stem of the second clause.
struct PairRow {
  YomiLit first;
  YomiLit second;
};

// A voiced kana counts as two codes, so ﾃﾞ has length 2. Readings are given as they stand in the
// clause, particles included.
constexpr PairRow kPairRows[] = {
    {u"ｲｴﾅｲ"_y, u"ｺﾚﾗ"_y},     {u"ｳｴﾉﾆ"_y, u"ｶｲ"_y},         {u"ｵｼﾃ"_y, u"ﾃﾞ"_y},
    {u"ｹﾞﾝｷﾝｶ"_y, u"ﾌｿｸ"_y},   {u"ｹｯｺｳ"_y, u"ﾖｸ"_y},         {u"ｼﾞｮｳｻｲ"_y, u"ﾀﾞｲ"_y},
    {u"ｽﾙ"_y, u"ﾒｰﾙ"_y},       {u"ﾀｲ"_y, u"ｼﾃﾝ"_y},          {u"ﾄｳｲﾝｶﾞ"_y, u"ｶﾝｹｲ"_y},
    {u"ﾆｻｲ"_y, u"ﾁｮｳｾｲ"_y},    {u"ﾅﾗｼ"_y, u"ﾁｮｳｼｬ"_y},       {u"ﾍﾞｲｶ"_y, u"ｶﾞｸ"_y},
    {u"ﾏﾂ"_y, u"ﾜﾙﾓﾉ"_y},      {u"ﾓｳｺﾉ"_y, u"ﾊﾅ"_y},         {u"ﾁｬﾝﾄ"_y, u"ｽ"_y},
    {u"ｶﾞｼｮｳﾆ"_y, u"ｱ"_y},     {u"ｼﾝ"_y, u"ｾﾞﾝﾀｲｼ"_y},       {u"ｶﾞｲｼｬ"_y, u"ｼﾞｺ"_y},
    {u"ﾋﾄﾄｼ"_y, u"ｺﾞﾄ"_y},     {u"ｹｲ"_y, u"ｻﾝﾂｷ"_y},         {u"ｱﾗﾜﾚﾀｲ"_y, u"ﾋｮｳ"_y},
    {u"ｾｲｻｸﾆ"_y, u"ﾎﾝ"_y},     {u"ﾀｶ"_y, u"ｼﾁﾊﾞ"_y},         {u"ｶｸ"_y, u"ｴｲｼ"_y},
    {u"ﾁｶﾞ"_y, u"ｳﾐ"_y},       {u"ｹﾝ"_y, u"ｷｭｳﾁｮｳﾁｮｳ"_y},    {u"ｺﾞｳ"_y, u"ｾﾝｼｷｮｳ"_y},
    {u"ｺｳｼ"_y, u"ﾀﾁ"_y},       {u"ﾋﾄﾄｶ"_y, u"ｶﾜﾘ"_y},        {u"ﾖﾝﾄｳ"_y, u"ｷｮｳ"_y},
    {u"ｺﾝｶ"_y, u"ｲｶﾞｲ"_y},     {u"ﾘｽﾄ"_y, u"ﾋｮｳ"_y},         {u"ｷﾞﾌｹﾝｶ"_y, u"ﾆｼ"_y},
    {u"ﾀﾞｲﾄｳ"_y, u"ﾘｮｳｼ"_y},   {u"ｹｲ"_y, u"ｻﾝｾﾞﾝﾀｲ"_y},
};

constexpr size_t PairSize() {
  size_t n = 1;
  for (const PairRow& r : kPairRows) n += 2 + r.first.n + r.second.n;
  return n;
}

// Each row stores both lengths and then both readings: ｽﾙ and ﾒｰﾙ give 2, 3 and five codes, seven
// bytes in all. The end mark stands where the next first length would, so no first reading may
// have that length.
constexpr std::array<unsigned char, PairSize()> BuildPairs() {
  std::array<unsigned char, PairSize()> t{};
  size_t k = 0;
  for (const PairRow& r : kPairRows) {
    t[k++] = static_cast<unsigned char>(r.first.n);
    t[k++] = static_cast<unsigned char>(r.second.n);
    for (int i = 0; i < r.first.n; ++i) t[k++] = r.first.c[i];
    for (int i = 0; i < r.second.n; ++i) t[k++] = r.second.c[i];
  }
  t[k] = kSepTableEnd;
  return t;
}

// Both arrays have static storage, so the pointers published further down stay valid for the whole
// run.
constexpr auto kRejectTable = BuildReject();
constexpr auto kPairTable = BuildPairs();

// Vector bytes 12 to 16 of the user part-of-speech numbers 1 to 69.
constexpr BYTE HinSet[69][5] = {
    {0x00, 0x80, 0x00, 0x00, 0x00}, {0x80, 0x80, 0x00, 0x00, 0x00}, {0x40, 0x80, 0x00, 0x00, 0x00},
    {0x20, 0x80, 0x00, 0x00, 0x00}, {0x10, 0x80, 0x00, 0x00, 0x00}, {0x08, 0x80, 0x00, 0x00, 0x00},
    {0x04, 0x80, 0x00, 0x00, 0x00}, {0x02, 0x80, 0x00, 0x00, 0x00}, {0x00, 0x40, 0x00, 0x20, 0x00},
    {0x00, 0x80, 0x00, 0x10, 0x00}, {0x00, 0x80, 0x02, 0x00, 0x00}, {0x00, 0x40, 0x02, 0x20, 0x00},
    {0x00, 0x20, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x80, 0x00, 0x00}, {0x00, 0x00, 0x40, 0x00, 0x00},
    {0x00, 0x00, 0x20, 0x00, 0x00}, {0x00, 0x00, 0x10, 0x00, 0x00}, {0x00, 0x00, 0x10, 0x00, 0x00},
    {0x00, 0x02, 0x00, 0x00, 0x00}, {0x00, 0x01, 0x00, 0x00, 0x00}, {0x00, 0x08, 0x00, 0x00, 0x00},
    {0x00, 0x04, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x80, 0x00}, {0x00, 0x00, 0x00, 0x80, 0x00},
    {0x00, 0x00, 0x00, 0x80, 0x00}, {0x00, 0x00, 0x00, 0x80, 0x00}, {0x00, 0x00, 0x00, 0x80, 0x00},
    {0x00, 0x00, 0x00, 0x80, 0x00}, {0x00, 0x00, 0x00, 0x80, 0x00}, {0x00, 0x00, 0x00, 0x80, 0x00},
    {0x00, 0x00, 0x00, 0x80, 0x00}, {0x00, 0x00, 0x00, 0x80, 0x00}, {0x00, 0x00, 0x00, 0x40, 0x00},
    {0x00, 0x00, 0x00, 0x04, 0x00}, {0x00, 0x00, 0x00, 0x28, 0x00}, {0x00, 0x00, 0x00, 0x10, 0x00},
    {0x00, 0x00, 0x00, 0x02, 0x00}, {0x00, 0x00, 0x00, 0x01, 0x00}, {0x00, 0x00, 0x02, 0x00, 0x00},
    {0x00, 0x00, 0x01, 0x00, 0x00}, {0x00, 0x00, 0x08, 0x00, 0x00}, {0x00, 0x00, 0x04, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x20}, {0x00, 0x00, 0x00, 0x00, 0x10}, {0x00, 0x00, 0x00, 0x00, 0x08},
    {0x00, 0x00, 0x00, 0x00, 0x80}, {0x00, 0x00, 0x00, 0x00, 0x80}, {0x00, 0x00, 0x00, 0x00, 0x80},
    {0x00, 0x00, 0x00, 0x00, 0x80}, {0x00, 0x00, 0x00, 0x00, 0x80}, {0x00, 0x00, 0x00, 0x00, 0x80},
    {0x00, 0x00, 0x00, 0x00, 0x80}, {0x00, 0x00, 0x00, 0x00, 0x80}, {0x00, 0x00, 0x00, 0x00, 0x80},
    {0x00, 0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x00, 0x40},
    {0x00, 0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x00, 0x40},
    {0x00, 0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x00, 0x40},
    {0x00, 0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x00, 0x40},
    {0x00, 0x00, 0x00, 0x00, 0x40}, {0x00, 0x00, 0x00, 0x00, 0x02}, {0x00, 0x00, 0x00, 0x00, 0x01},
};

// Vector bytes 17 and 18 of the verb numbers 23 to 32.
constexpr BYTE VecSet[10][2] = {{0x40, 0x10}, {0x20, 0x00}, {0x10, 0x00}, {0x08, 0x00},
                                {0x04, 0x00}, {0x02, 0x00}, {0x01, 0x00}, {0x00, 0x88},
                                {0x80, 0x00}, {0x00, 0x40}};

// The connection bit of an adjective-like number (vector byte 16 bit 0x80
// or 0x40): byte 17 or 18 and its bit.
struct ConnBit {
  BYTE number;
  int byte;
  BYTE bit;
};
// Numbers 46 to 67 appear once each, in no order; CatChkUsrHin finds them by a plain search.
constexpr ConnBit kConnBits[] = {
    {67, 17, 0x80}, {46, 17, 0x40}, {55, 17, 0x40}, {47, 17, 0x20}, {56, 17, 0x20}, {57, 17, 0x10},
    {48, 17, 0x08}, {59, 17, 0x08}, {61, 17, 0x04}, {51, 17, 0x02}, {63, 17, 0x02}, {52, 17, 0x01},
    {64, 17, 0x01}, {54, 18, 0x80}, {66, 18, 0x80}, {50, 18, 0x40}, {62, 18, 0x40}, {58, 18, 0x04},
    {49, 18, 0x02}, {60, 18, 0x02}, {53, 18, 0x01}, {65, 18, 0x01},
};

}  // namespace

const unsigned char* const pucCatChkRejectData = kRejectTable.data();
const unsigned char* const pucCatChkRejectData2 = kPairTable.data();

// ---- Spans and clause starts ----------------------------------------------------

short CAnalysis::CatChkLenDicGet() {
  // The end is inclusive, so a span of end minus start plus one codes is accepted up to
  // kLookYomiMax; an end before the start counts as empty and is vetoed.
  return m_nLookEnd >= m_nLookStart && m_nLookEnd - m_nLookStart <= kLookYomiMax - 1 ? 1 : 0;
}

short CAnalysis::CatChkErrYomi(unsigned char c) {
  // Answers 1 for punctuation, so unlike in the other checks 1 is the bad result. A code of 0,
  // which a caller may pass when there is no reading, is not in the list.
  return OneOf(c, {'!', '"', '\'', '(', ')', ',', '.', '?', '[', ']', '{', '}', kMaru, kOpenKagi,
                   kCloseKagi, kTen})
             ? 1
             : 0;
}

short CAnalysis::CatChkYomiRejectY(unsigned char first, unsigned char before) {
  if (CatChkErrYomi(first)) return 0;
  // The code before the word matters only when the clauses are not adjacent.
  if (!CatChkRinsetu() && CatChkErrYomi(before)) return 0;
  return 1;
}

// CatPrpSeiMeiBC passes the last code of the candidate as the first argument and the code after it
// as the second, so here the end of the word is judged, not its start.
short CAnalysis::CatChkYomiRejectX(unsigned char first, unsigned char before, const KHSUB* koho) {
  if (CatChkErrYomi(first)) {
    // A comma alone after a noun of adjacent clauses still pairs.
    return CatChkRinsetu() && V(koho, 15) == 0 && (V(koho, 16) == 0 || V(koho, 16) == 4) &&
                   L(koho) == S(koho) + 1 && (first == kTen || first == ',')
               ? 1
               : 0;
  }
  if (!CatChkRinsetu() && CatChkErrYomi(before)) return 0;
  return 1;
}

// Positions from 100 on, a missing reading and a position outside it answer 1, so the run is
// counted only where the index is valid.
short CAnalysis::CatChkRenzokuMoji() {
  const short p = GetKnblst(m_nCatBun);
  if (p >= 100) return 1;
  if (m_pYomi == nullptr || p < 0 || p >= m_nYomiLen) return 1;
  // The run of the clause's first code.
  int run = 0;
  for (int i = p; i < m_nYomiLen && m_pYomi[i] == m_pYomi[p]; ++i) ++run;
  // Five equal codes still pass; the sixth vetoes the clause.
  return run > 5 ? 0 : 1;
}

short CAnalysis::CatChkMemCmp(const unsigned char* a, const unsigned char* b, short n) {
  // Gives the difference at the first unequal code, negative when a is smaller. A count of zero or
  // less compares as equal.
  for (short i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<short>(a[i] - b[i]);
  }
  return 0;
}

// ---- Lexical vetoes of one candidate ------------------------------------------------

short CAnalysis::CatChkLenReject(const KHSUB* koho, const KHSUB* ans, const unsigned char* yomi,
                                 const CCatMng* mng) {
  const KHSUB* K = koho;
  const KHSUB* A = ans;
  // With nothing to judge the candidate goes on. Below, the sections run in order and a return of
  // 1 ends the check, so the exceptions of a section also skip the sections after it.
  if (K == nullptr || A == nullptr || yomi == nullptr) return 1;
  const int l = L(K), s = S(K), e = E(K);
  const int d = l - e;
  // The candidate and its answer read the same clause from the same start.
  CatYomi y;
  y.p = yomi;
  // The bare pointer carries no length, so the longer of the two words is taken as available; the
  // caller must supply that many codes.
  y.avail = l > L(A) ? l : L(A);
  // Tests the codes right after the candidate's ending, where its particles start.
  auto Z = [&](const YomiLit& lit) { return y.beginsAt(e, lit); };
  const BYTE v13 = V(K, 13), v14 = V(K, 14), v15 = V(K, 15), v19 = V(K, 19);

  // 1. The reject table.
  const short r = SepSelChkTable(pucCatChkRejectData, yomi, static_cast<short>(l), 1);
  // Bit 1 of a row strikes words with byte 13 or one of two bits of byte 14, bit 2 the wide
  // predicates, bit 4 words with one of five other bits of byte 14. A reading in the table is
  // harmless for words of other classes.
  if ((r & 1) && (v13 != 0 || (v14 & 0x81))) return 0;
  if ((r & 2) && WidePred(Vec(K))) return 0;
  if ((r & 4) && (v14 & 0x7C)) return 0;

  // 2. Word rules.
  if (l >= 4 && (v15 & 0x80) && s == 1 && y.begins(u"ｲｷﾖｳ"_y)) return 0;
  if (l >= 3 && (v15 & 0x40) && s == 2 && y.begins(u"ﾃﾞﾓ"_y)) return 0;
  if (l >= 2 && (v15 & 0x02) && s == 1 && y.begins(u"ｲｼ"_y)) return 0;
  if (v13 != 0 && s == 1 && l >= 2 && y.begins(u"ｲｯ"_y)) return 0;
  // ｷｶﾞ is three codes, so the next one is at index 3; for ｷﾓ below it is at index 2.
  if (s == 1 && e == 1 && l >= 4 && y.begins(u"ｷｶﾞ"_y) && OneOf(y.at(3), {kSi, kSu, kSe})) return 0;
  if (s == 1 && e == 1 && l >= 3 && y.begins(u"ｷﾓ"_y) && OneOf(y.at(2), {kSi, kSu, kSe})) return 0;
  if (s == 1 && l >= 5 && y.begins(u"ｺｸﾅｲ"_y) && catyomi::IsKana(y.at(4))) return 0;
  if ((v15 & 0x40) && s == 2 && y.begins(u"ｺﾚ"_y) && !WidePred(Vec(A))) return 0;
  if (V(A, 13) != 0 && (v15 & 0x40) &&
      ((y.begins(u"ｶﾚ"_y) && s == 2) || (y.begins(u"ｴ"_y) && s == 1)) && d >= 1 && Z(u"ﾆ"_y))
    return 0;
  // Takes ｷﾀｸ alone or followed by one code that is not kana, so ｷﾀｸｽ would not be struck.
  if (s == 1 && y.begins(u"ｷﾀｸ"_y) && (l == 3 || (l == 4 && !catyomi::IsKana(y.at(3))))) return 0;

  // 3. The answer's stem is longer.
  if (S(A) - s >= 1) {
    if (S(A) - s >= 2 && y.beginsAt(s, u"ﾓﾄ"_y)) return 0;
    if (d >= 2 && Z(u"ｯﾃ"_y)) return 0;
    if (s == 1 && e == 2 && l >= 3 && y.begins(u"ｻｷﾆ"_y)) return 0;
    if ((v15 & 0x02) && l - s >= 2 && y.beginsAt(s, u"ｹﾞ"_y)) return 0;
    // ﾃﾞ after an ending in ｲ or ﾝ is left alone, since there it is the voiced ﾃ of a verb form
    // such as ﾖﾝﾃﾞ.
    if (d >= 2 && Z(u"ﾃﾞ"_y) && PredLike(Vec(K)) && !(e > s && OneOf(y.at(e - 1), {kI, kN}))) return 0;
    if (s == 1 && e == 2 && l >= 3 && y.begins(u"ｵｸﾆ"_y)) return 0;
    if (s == 1 && l >= 2 && y.begins(u"ｲﾇ"_y)) return 0;
    // The voicing mark must be excluded, because ﾅｶﾞ also begins with the codes of ﾅｶ.
    if (s == 1 && l >= 2 && y.begins(u"ﾅｶ"_y) && y.at(2) != kDakuten && !(v15 & 0x02)) return 0;
    if (s == 2 && l >= 3 && y.begins(u"ﾋﾛｼ"_y)) return 0;
  }

  // 4. The answer's ending is longer.
  const int de = E(A) - e;
  if (de >= 1) {
    if (WidePred(Vec(K)) &&
        ((de >= 2 && (Z(u"ｶﾆ"_y) || Z(u"ｶﾈ"_y) || Z(u"ﾀｸ"_y))) || (d >= 3 && Z(u"ｳﾄﾉ"_y)) ||
         Z(u"ｯ"_y) || (de >= 2 && Z(u"ﾖｸ"_y))))
      return 0;
    if (s == 1 && e == 2 && l >= 3 && y.begins(u"ﾄｸﾆ"_y) &&
        (l == 3 || !catyomi::IsKana(y.at(3))))
      return 0;
    if (s == 1 && e == 2 && l >= 3 && y.begins(u"ﾖﾘﾖ"_y)) return 0;
    // Limits the answer's extra ending to the codes at hand before its syllables are counted.
    const int tail = e + de <= y.avail ? de : y.avail - e;
    // More than three syllables of extra ending in a predicate answer show that the short
    // candidate cuts a longer form apart.
    if (tail > 0 && GetOnsetuLen(yomi + e, static_cast<short>(tail)) > 3 && WidePred(Vec(A)) &&
        !(V(A, 15) & 0x20) && !(V(A, 14) & 0x03))
      return 0;
    if (s == 1 && e == 1 && l >= 3 && y.begins(u"ﾀｼｶ"_y)) return 0;
  }

  // 5. Style rules.
  const short style = Style();
  if ((style & 0x1000) && PredLike(Vec(K)) && s == 1 && l >= 3 && y.begins(u"ﾐﾝﾅ"_y)) return 0;
  // Both the 0x1000 bit and one of the bits in 0x3C are needed; 0x1000 alone does not lift the
  // next rule.
  const bool regional = (style & 0x1000) && (style & 0x3C);
  // Outside those styles, ﾝ directly after the ending vetoes the predicates marked in byte 19 if
  // the answer's ending is longer.
  if (!regional && !(style & 0x2000) && PredLike(Vec(K)) && e < E(A) && l > e && (v19 & 0x80) &&
      y.at(e) == kN)
    return 0;

  // 6. A noun with particles, when the answer's stem is longer.
  if ((v13 & 0xCC) && S(A) > s) {
    // ﾜ and ﾄﾞ are accepted at once and so escape both this section and the cut-word test of
    // section 7.
    if ((s == 1 && y.begins(u"ﾜ"_y)) || (s == 2 && y.begins(u"ﾄﾞ"_y))) return 1;
    // One kana, whether one code or two with the voicing mark, is not trusted against a longer
    // predicate answer.
    if (s == 1 || (s == 2 && y.at(1) == kDakuten)) {
      if (S(A) == 4 && y.begins(u"ｷｶﾞｱ"_y)) return 1;
      if (WidePred(Vec(A)) || (V(A, 14) & 0x10)) return 0;
    }
    const int t = l - s;
    if (t >= 2) {
      if (l == 4 && y.is(4, u"ｾｲｶﾓ"_y)) return 1;
      // A closing punctuation code is set aside, so the particles are compared at the same place
      // with and without it.
      const bool p = IsPunctuation(y.at(l - 1));
      const int end = p ? l - 1 : l;
      CatYomi last = y;
      auto endsWith = [&](const YomiLit& lit) { return last.ends(end, lit); };
      const bool two = endsWith(u"ｶﾗ"_y) || endsWith(u"ﾖﾘ"_y) || endsWith(u"ｺｿ"_y) ||
                       endsWith(u"ｼｶ"_y) || endsWith(u"ｻｴ"_y) || endsWith(u"ｶﾞ"_y) ||
                       endsWith(u"ﾃﾞ"_y);
      const bool three = endsWith(u"ﾏﾃﾞ"_y) || endsWith(u"ﾃﾞﾓ"_y) || endsWith(u"ﾀﾞｹ"_y);
      // The length after the stem must be exactly one particle, plus one if punctuation follows. A
      // stem of 2 in a clause of 5 that ends in ｶﾗ and a comma has t of 3 and passes; two
      // particles in a row do not.
      if (t == 2 && p) return 1;
      if (t == 2 && !p && two) return 1;
      if (t == 3 && p && two) return 1;
      if (t == 3 && !p && three) return 1;
      if (t == 4 && p && three) return 1;
      if (s == 2 && (y.begins(u"ﾏﾝ"_y) || y.begins(u"ﾔﾏ"_y) || y.begins(u"ｱｽ"_y))) return 1;
      if (s == 3 && (y.begins(u"ﾊﾟｰ"_y) || y.begins(u"ﾊﾞｽ"_y) || y.begins(u"ﾊﾞﾝ"_y) ||
                     y.begins(u"ﾀﾞｲ"_y) || y.begins(u"ﾘｮｳﾏﾃﾞ"_y)))
        return 1;
      // Without a style, ancillary codes that fit none of the forms above veto the noun.
      if (style == 0) return 0;
      const unsigned char* anc = nullptr;
      short len = 0;
      DWORD bits = 0;
      // The last chance: the ancillary codes must be a particle that CatExRuleHyogenMode knows for
      // the current style.
      return CatChkFuzokugoLoc(&anc, &len, mng) == 1 && CatExRuleHyogenMode(anc, len, &bits) != 0
                 ? 1
                 : 0;
    }
  }

  // 7. A short word cut out of a longer stem.
  if (!((v15 & 0x4C) && S(A) > s && m_bPickFallback == 0)) return 1;
  const unsigned char c = y.at(l - 1);
  // One kana is vetoed, with or without a voicing mark. The lines below apply the same limit after
  // discounting one closing punctuation code or space, so ｶﾞ with a comma is vetoed too.
  if (l == 1 || (l == 2 && c == kDakuten)) return 0;
  if (!IsPunctuation(c) && c != ' ') return 1;
  if (l == 2 || (l == 3 && y.at(1) == kDakuten)) return 0;
  return 1;
}

// ---- Lexical vetoes of a pair ---------------------------------------------------------

short CAnalysis::CatChkYomiReject(short index) {
  // Judges the two candidates together, whereas CatChkLenReject sees one at a time. A missing side
  // answers 1, as there is no pair to veto.
  if (m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 1;
  // The candidates and answers may be rows of a row answer, which a KHSUB
  // pointer names unaligned: they are read as bytes, never as records.
  const void* X = m_pCatMng1->pKoho;
  const void* Y = m_pCatMng2->pKoho;
  const void* A1 = m_pCatMng1->pAns;
  const void* A2 = m_pCatMng2->pAns;
  if (X == nullptr || Y == nullptr) return 1;
  const short setX = m_pCatMng1->nAnsSet, setY = m_pCatMng2->nAnsSet;
  const CatYomi x = ClauseYomi(*this, setX, index);
  const CatYomi y = ClauseYomi(*this, setY, index);
  const int xl = L(X), xs = S(X), xe = E(X);
  const int yl = L(Y), ys = S(Y), ye = E(Y);

  if (xl - xs > 2 && x.ends(xl, u"ｼｮｳ"_y)) return 0;
  if (xl == 3 && xs == 1 && x.is(3, u"ｷｶﾓ"_y)) return 0;
  if (yl >= 4 && ys == 1 && y.begins(u"ｱｲﾖｳ"_y)) return 0;
  if ((V(Y, 15) & 0x02) && ((yl >= 2 && ys == 1 && y.begins(u"ｺｳ"_y)) ||
                            (yl >= 3 && ys == 2 && (y.begins(u"ﾔｽｷ"_y) || y.begins(u"ｵﾓｳ"_y)))))
    return 0;
  if ((V(X, 13) & 0x04) && B(X, 3) != 0 && xl == xs && xs - (B(X, 4) + B(X, 5)) == 2 &&
      V(Y, 13) != 0 && ys == 2 && y.preceded(u"ﾆﾁ"_y) && y.begins(u"ｶｲ"_y))
    return 0;
  // Applies to slots other than the selected one: ｲｯ after a clause with at least two ancillary
  // codes and a final ﾊ is vetoed.
  if (m_nSelSlot[0] != index) {
    const CKohoCommon* before = GetAns(static_cast<short>(setY - 1), index);
    if (before != nullptr && L(before) - S(before) >= 2 && y.at(-1) == kHa && yl >= 3 &&
        y.begins(u"ｲｯ"_y))
      return 0;
  }
  const int g = yl - ye;
  // Both tests need an answer with a longer stem: ﾆ or ﾔ after the ending then suggests that the
  // candidate has split the answer's word.
  if (A2 != nullptr && S(A2) > ys &&
      ((((V(Y, 15) | V(Y, 16)) & 0x03) && g >= 1 && y.at(ye) == kNi) ||
       (PredLike(Vec(Y)) && (V(Y, 19) & 0x20) && g >= 1 && y.at(ye) == kYa)))
    return 0;
  if (PredLike(Vec(Y)) && yl >= 2 && ys == 1 && y.begins(u"ｲﾆ"_y)) return 0;
  if (xl == 5 && yl >= 2 && x.is(5, u"ｷｭｳﾀｲ"_y) && y.begins(u"ｶｲ"_y)) return 0;
  // ﾏﾜ after ﾂｷ is vetoed, except for ﾏﾜｯﾃ followed by ｷ, ｸ or ｺ. Those four codes put the next
  // one at index 4.
  if (xs == 2 && x.begins(u"ﾂｷ"_y) && yl >= 3 && PredLike(Vec(Y)) && y.begins(u"ﾏﾜ"_y) &&
      !(yl >= 5 && y.begins(u"ﾏﾜｯﾃ"_y) && OneOf(y.at(4), {kKi, kKu, kKo})))
    return 0;
  // A second word of one syllable with nothing after it is vetoed unless its clause reaches the
  // end of the reading.
  if ((V(Y, 15) & 0x4C) && GetOnsetuLen(y.p, static_cast<short>(ys <= y.avail ? ys : y.avail)) <= 1 &&
      ye == ys && ys == yl && GetYomiPos(static_cast<short>(setY + 1), index) < m_nYomiLen)
    return 0;
  if (xl > xe && x.ends(xl, u"ﾉ"_y) && ys == 1 && ye == 2 && y.begins(u"ﾄｷ"_y)) return 0;

  // Rules by the last code of the first clause, when it has codes after
  // its stem.
  const bool hasC = xl > xs;
  // The 0 for a bare word is no real code, so the rules below also check hasC; without it, a test
  // such as c != kNo would hold for bare words.
  const unsigned char c = hasC ? x.at(xl - 1) : 0;
  // ﾆ alone or with punctuation next to it. After ﾊ or ﾄ it is read as a particle, not as a word
  // of its own.
  auto niAlone = [&]() {
    return y.begins(u"ﾆ"_y) && (yl == 1 || (yl >= 2 && IsPunctuation(y.at(1))));
  };
  if (hasC && c == kHa &&
      ((PredLike(Vec(Y)) && yl >= 5 && (y.begins(u"ｱｸﾏﾃﾞ"_y) || y.begins(u"ｸﾙﾏﾃﾞ"_y))) ||
       (xs == 1 && x.begins(u"ｱ"_y) && (V(Y, 15) & 0x80) && (V(Y, 18) & 0x80)) ||
       (PredLike(Vec(Y)) && yl >= 4 && y.begins(u"ﾅｸﾅ"_y) && !(yl >= 5 && y.begins(u"ﾅｸﾅﾗﾚ"_y))) ||
       niAlone()))
    return 0;
  if (hasC && c == kNi &&
      ((yl >= 6 && y.begins(u"ｵｶﾚﾏｼﾃ"_y)) ||
       (yl >= 5 && (y.begins(u"ｵｷﾏｼﾃ"_y) || y.begins(u"ﾂｷﾏｼﾃ"_y)))))
    return 0;
  if (hasC && c == kNo && (V(Y, 15) & 0x40) && ys == 2 && y.begins(u"ｲｴ"_y) && !WidePred(Vec(A2)))
    return 0;
  if (hasC && c == kTo && niAlone()) return 0;
  if (xl - xs >= 2 && x.at(xl - 2) == kTe && (c == kHa || c == kMo) && PredLike(Vec(Y)) && ys == 2 &&
      yl >= 3 && y.begins(u"ｲｹﾅ"_y))
    return 0;
  if (hasC && c != kNo && yl >= 4 && y.begins(u"ｶﾜﾘﾊﾅ"_y)) return 0;
  // ﾃﾞﾆｸ is left out of the veto because a longer word goes on there.
  if (PredLike(Vec(Y)) && yl >= 3 && ys == 2 && y.begins(u"ﾃﾞﾆ"_y) &&
      !(yl >= 4 && y.begins(u"ﾃﾞﾆｸ"_y)))
    return 0;
  if (A1 != nullptr && S(A1) > xs && xs == 1 && xl >= 3 && x.begins(u"ﾂｶﾚ"_y)) return 0;
  if (B(X, 3) != 0) {
    // The rule looks at the part after the codes counted by bytes 4 and 5: with a sum of 3 and an
    // ending at 5, the two codes from index 3 are compared.
    const int u = B(X, 4) + B(X, 5);
    if (xe - u == 2 &&
        ((x.beginsAt(u, u"ｴﾝ"_y) && ys == 1 && y.begins(u"ｶ"_y) && PredLike(Vec(Y)) &&
          (V(Y, 18) & 0x10)) ||
         (x.beginsAt(u, u"ﾈﾝ"_y) && ys == 8 && y.begins(u"ｼﾞｭｳﾆﾀﾞｲ"_y))))
      return 0;
  }
  if (A1 != nullptr && A2 != nullptr) {
    // A one-kana noun cut from a longer answer is vetoed when its own answer has bit 0x40 of byte
    // 14 and the other answer has not.
    if ((V(X, 13) & 0xCC) && xs < S(A1) && (xs == 1 || (xs == 2 && x.at(1) == kDakuten)) &&
        (V(A1, 14) & 0x40) && !(V(A2, 14) & 0x40) &&
        !((xs == 1 && x.begins(u"ﾜ"_y)) || (xs == 2 && x.begins(u"ﾄﾞ"_y))))
      return 0;
    // The same test for the second word, but with its own exceptions: ｷｶﾞｱ is spared here, and ﾄﾞ
    // is not.
    if ((V(Y, 13) & 0xCC) && ys < S(A2) && (ys == 1 || (ys == 2 && y.at(1) == kDakuten)) &&
        (V(A2, 14) & 0x40) && !(V(A1, 14) & 0x40) && !(ys == 1 && y.begins(u"ﾜ"_y)) &&
        !(yl >= 4 && y.begins(u"ｷｶﾞｱ"_y)))
      return 0;
  }
  // Holds in pass 8 only; in other passes ﾆ before these readings is left to the remaining rules.
  if (m_nCatPass == 8 && hasC && c == kNi && yl >= 3 &&
      (y.begins(u"ﾂｲﾃ"_y) || y.begins(u"ｵｲﾃ"_y) || y.begins(u"ｱｯﾀ"_y)))
    return 0;

  // The pairs that are never matched.
  for (const unsigned char* e = pucCatChkRejectData2; *e != kSepTableEnd;) {
    const int n1 = e[0], n2 = e[1];
    const unsigned char* first = e + 2;
    const unsigned char* second = first + n1;
    // Moved on before the comparison, so that a skipped row still leads to the next one.
    e = second + n2;
    // The lengths must agree exactly, and both readings must have that many codes at hand before
    // they are compared.
    if (xl != n1 || ys != n2 || n1 > x.avail || n2 > y.avail) continue;
    if (std::memcmp(x.p, first, n1) == 0 && std::memcmp(y.p, second, n2) == 0) return 0;
  }
  return 1;
}

// ---- Learned parts of speech ---------------------------------------------------------

void CAnalysis::CatChkUsrHin(BYTE* vec, BYTE number) {
  if (vec == nullptr) return;
  // Cleared before the range test, so a number outside 1 to 69 yields an empty vector and not the
  // caller's old contents.
  std::memset(vec, 0, kAnsHinVecLen);
  if (number < 1 || number > 69) return;
  // Numbers start at 1 and rows at 0. These five bytes hold the class; the two after them are
  // filled below where the class needs a row.
  std::memcpy(vec + 12, HinSet[number - 1], 5);
  const CHinsiView pos(vec);
  // Number 25 sets 0x80 in byte 15 and then takes the third pair of VecSet, 0x10 and 0x00. The
  // range test keeps the index within the ten pairs.
  if ((pos.VerbClass() & hinbit::kGodan) && number >= 23 && number <= 32) {
    pos.Row1() = VecSet[number - 23][0];
    pos.Row2() = VecSet[number - 23][1];
  } else if (pos.VerbClass2() & 0xC0) {
    // Number 48 has 0x80 in byte 16 and gets 0x08 in byte 17. The bit is added with OR, so what
    // the vector already holds stays.
    for (const ConnBit& b : kConnBits) {
      if (b.number == number) vec[b.byte] |= b.bit;
    }
  }
}

// Returns how many packed bytes were used, 4 or 6, so that a caller can step to what follows; 0
// means a null argument and nothing written.
short CAnalysis::CatChkGakHin(BYTE* vec, const BYTE* packed) {
  if (vec == nullptr || packed == nullptr) return 0;
  std::memset(vec, 0, kAnsHinVecLen);
  std::memcpy(vec + 12, packed, 4);
  // Bit 0x80 of the fourth byte announces two more bytes with the rows. The input must then hold
  // six bytes; otherwise four are enough and the rows stay zero.
  if (packed[3] & 0x80) {
    HinsiView(vec).Row1() = packed[4];
    HinsiView(vec).Row2() = packed[5];
    return 6;
  }
  return 4;
}
