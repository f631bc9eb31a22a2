// CAnalysis: the clause costs that the boundary decisions weigh (lower is
// better): the word cost from the word's dictionary data with corrections
// for a few readings, the ancillary-word cost of a clause's inflection
// ending and ancillary words, the dependency cost of a clause on the next,
// the reading position where a clause's word ends, and the word's
// dependency-demerit mark.
#include <algorithm>

#include "ce/naka/ancillary_price.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/sep_hinsi.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"
#include "ce/naka/yomi_table.h"

namespace {

using namespace yomi;

// The ancillary-word costs: a cost byte, a length and the reading, ended by
// a cost byte 255. Only the first of two entries for one reading can match;
// the shadowed repeats stand at the end so the table keeps its stored size.
constexpr TableRow kFuzoCostRows[] = {
    {1, "ｦ ｶﾞ ﾉ ﾊ"},
    {2, "ﾀ ﾃﾞ ﾄ ﾆ ﾍ"},
    {3, "ｶ ﾓ ﾔ"},
    {4, "ｺ ｷ ｸﾙ ｺｲ ｼ ｻ ｾ ｽﾙ ｽﾚ ｾﾖ ｼﾛ ｾﾙ ｾﾚ ｾﾛ ｽｷﾞ ｽｷﾞﾙ ｽｷﾞﾚ ｽｷﾞﾛ ｽｷﾞﾖ ﾀｶﾞﾗ ﾀｶﾞﾘ ﾀｶﾞﾙ ﾀｶﾞﾚ "
        "ﾀｶﾞﾛ ﾀｶﾞｯ ﾏｾ ﾏｼｮ ﾏｼ ﾏｽ ﾏｽﾙ ﾏｽﾚ ﾗｼｶﾛ ﾗｼｶｯ ﾗｼｸ ﾗｼｲ ﾗｼｹﾚ ﾚ ﾚﾙ ﾚﾚ ﾚﾖ ﾚﾛ ﾗﾚ ﾗﾚﾙ ﾗﾚﾚ ﾗﾚﾖ "
        "ﾗﾚﾛ ｳ ｶﾗ ｶﾅ ｶﾈ ｻｴ ｽﾞﾂ ﾂﾓﾘ ﾅｶﾞﾗ ﾏﾃﾞ ﾓﾝ ﾃ ﾈ ﾖ ﾜ ﾝ ﾉﾄ ﾉﾊ"},
    {5, "ｲﾜ ｲｲ ｲｳ ｲｴ ｲｵ ｲｯ ﾀｲ ﾃﾞｼｮ ﾃﾞｼ ﾃﾞｽ ﾅﾗ ﾅﾘ ﾅﾙ ﾅﾚ ﾅﾛ ﾅｯ ｺﾄ ﾄﾓ"},
    {6, "ｱﾘ ｱﾙ ｱﾚ ｱﾛ ｱｯ ﾀﾞｻ ﾀﾞｼ ﾀﾞｽ ﾀﾞｾ ﾀﾞｿ ﾂｶ ﾂｷ ﾂｸ ﾂｹ ﾂｺ ﾂｲ ﾐ ﾐﾙ ﾐﾚ ﾐﾖ ﾐﾛ ﾖﾗ ﾖﾘ ﾖﾙ ﾖﾚ ﾖﾛ "
        "ﾖｯ ﾅﾉ ｼｶ ｼﾞｬ ｽﾗ ﾀﾒ ﾖｳ ﾖｯﾃ ﾉﾃﾞ ﾉｶﾞ ﾉﾆ ﾉﾓ ﾄｶ"},
    {7, "ｲｶ ｲｷ ｲｸ ｲｹ ｲｺ ｵﾗ ｵﾘ ｵﾙ ｵﾚ ｵﾛ ｵｯ ﾃﾞｷ ﾃﾞｷﾙ ﾃﾞｷﾚ ﾃﾞｷﾛ ﾃﾞｷﾖ ﾀｶﾛ ﾀｶｯ ﾀｸ ﾀｹﾚ ﾀﾗ ﾀﾘ ﾀﾙ "
        "ﾀﾛ ﾅｶﾛ ﾅｶｯ ﾅｸ ﾅｲ ﾅｹﾚ ﾎｶ ﾓﾉ ﾄｶﾞ"},
    {8, "ｲ ｲﾙ ｲﾚ ｲﾛ ｲﾖ ｻｾ ｻｾﾙ ｻｾﾚ ｻｾﾖ ｻｾﾛ ﾔｽｶﾛ ﾔｽｶｯ ﾔｽｸ ﾔｽｲ ﾔｽｹﾚ ﾖｶﾛ ﾖｶｯ ﾖｸ ﾖｲ ﾖｹﾚ ﾅﾝ ｿｳ ﾄｷ "
        "ﾄｺﾛ ﾆﾂｲﾃ ﾆﾄｯﾃ ﾐﾀｲ ﾀｯﾃ ﾆﾃ ｶﾗﾃﾞ ﾅｲﾖｳ"},
    {9, "ｶﾞﾀｶﾛ ｶﾞﾀｶｯ ｶﾞﾀｸ ｶﾞﾀｲ ｶﾞﾀｹﾚ ﾆｸｶﾛ ﾆｸｶｯ ﾆｸｸ ﾆｸｲ ﾆｸｹﾚ ﾅﾄﾞ ﾊｽﾞ ﾏﾏ ﾜｹ"},
    {10, "ｵｶ ｵｷ ｵｸ ｵｹ ｵｺ ｷﾗ ｷﾘ ｷﾙ ｷﾚ ｷﾛ ｷｯ ﾔﾗ ﾔﾘ ﾔﾙ ﾔﾚ ﾔﾛ ﾔｯ ﾊﾞｶﾘ ﾍﾞｷ ﾍﾞｸ ﾍﾞｼ ﾆﾄ ﾓｶ ﾓﾄ ｶｶﾞ"},
    {11, "ｲﾀﾀﾞｶ ｲﾀﾀﾞｷ ｲﾀﾀﾞｸ ｲﾀﾀﾞｹ ｲﾀﾀﾞｺ ｲﾀﾀﾞｲ ｸﾚ ｸﾚﾙ ｸﾚﾚ ｸﾚﾛ ｸﾚﾖ ｼﾏﾜ ｼﾏｲ ｼﾏｳ ｼﾏｴ ｼﾏｵ ｼﾏｯ "
         "ﾀｸｯﾃ ｸﾗｲ ﾎﾄﾞ"},
    {12, "ﾄﾗ ﾄﾘ ﾄﾙ ﾄﾚ ﾄﾛ ﾄｯ ﾅｻﾗ ﾅｻﾘ ﾅｻﾙ ﾅｻﾚ ﾅｻﾛ ﾅｻｲ ﾅｻｯ ﾏｸﾗ ﾏｸﾘ ﾏｸﾙ ﾏｸﾚ ﾏｸﾛ ﾏｸｯ ｯﾃ ｯｷﾘ ｯﾊﾟﾅｼ "
         "ﾀﾞｹ ﾄｵﾘ ﾄﾞｺﾛ ﾄﾞﾓ ﾉﾐ"},
    {13, "ｲﾀｻ ｲﾀｼ ｲﾀｽ ｲﾀｾ ｲﾀｿ ﾞｸﾗｲ"},
    // Shadowed by the rows above.
    {4, "ｸﾚ ｾ ｾﾖ ﾏｾ"},
    {9, "ｽｷﾞ ﾖﾘ"},
    {6, "ｼﾞｬ"},
};
constexpr unsigned char kFuzoCostEnd = 255;
constexpr auto kFuzoCost = EncodeTable<EncodedSize(kFuzoCostRows, true)>(kFuzoCostRows, true,
                                                                          kFuzoCostEnd);
static_assert(EntryCount(kFuzoCostRows) == 294 && kFuzoCost.size() == 1341,
              "the ancillary-word cost table keeps its 294 entries in 1,341 bytes");
const unsigned char* const pucSepSelFuzoCost = kFuzoCost.data();

bool IsMarkOrChoon(unsigned char c) { return c == kDakuten || c == kHandakuten || c == kChoon; }

// The dependency code of an answer record; candidate rows of set 3 carry
// none.
BYTE AnswerKakari(short set, const CKohoCommon* ans) {
  return set == ANS_ROW ? 0 : static_cast<const KHSUB*>(ans)->byKakari;
}

// A bare noun clause (no particle, no ending) before a clause of its own
// is priced by nothing above, while the path that gives the noun its
// particle pays the particle's price: the noun that lets its particle go
// to the next clause's word (彼|走る against 彼は|知る) would win on
// that alone. Two decades of probability stand for the particle a noun
// seldom goes without before a word that takes particles or endings.
// Before another bare noun (the parts of a compound: 品質|管理) nothing
// is missing. Before a suffix, which attaches to the noun (会社|帰り, not
// 会社が|襟), one decade: a suffix's cost byte is its unit's usage after
// any word, and with nothing charged a noun and a common suffix outweighed
// a reading's leading particle and the word after it.
constexpr int kMissingParticlePrice = 2 * ancprice::kStepsPerDecade;
constexpr int kBeforeSuffixPrice = ancprice::kStepsPerDecade;

// What a bare noun clause pays for the particle it goes without before the
// next clause's word `next`.
int MissingParticlePrice(const CKohoCommon& ans, const TANGO_INF& word, const TANGO_INF* next) {
  if (ans.realln != ans.byStemEnd || !(word.byTotalHin & TOTALHIN_MEISI)) return 0;
  if (word.byTotalHin & (TOTALHIN_HUKUSI | TOTALHIN_RENTAI)) return 0;
  if (next == nullptr) return kMissingParticlePrice;
  if (next->byTotalHin & TOTALHIN_MEISI) return 0;
  return next->byTotalHin & TOTALHIN_SETUBI ? kBeforeSuffixPrice : kMissingParticlePrice;
}

}  // namespace

short CAnalysis::SepSelGetCost(short set, short i) {
  const CKohoCommon* ans = GetAns(set, i);
  const TANGO_INF* word = GetTango(set, i);
  const unsigned char* y = GetYomiFrom(set, i);
  if (ans == nullptr || ans->realln == 0 || word == nullptr || y == nullptr) return 0;
  BYTE base = 0;
  short pos = 0;
  if (!CBunmyaku::BunDicGetCost(word->data, &base, &pos)) base = 0;
  if (base < 1) return 0;
  const int S = ans->byStemEnd, E = ans->byGobiEnd, L = ans->realln;
  const BYTE* h = ans->abyHinsi;
  const auto starts = [&](Codes codes) { return Begins(y, L, codes); };
  int cost = base;

  if (S < E && (h[15] & 0x20)) {
    if (S == 1 && (starts({kSi}) || starts({kTo}))) cost += 4;
    if (S == 2 && starts({kKi, kSi})) cost += 4;
  } else if (S >= E && (h[15] & 0x08) && S == 1 && starts({kSu})) {
    cost += 4;
  }

  if (S == 3 && (starts({kHa, kNa, kSi}) || starts({kI, kKa, kTa}))) cost += 1;
  if (S == 4 && (starts({kO, kO, kI, kTa}) || starts({kNa, kI, kMe, kN}))) cost += 1;
  if (S == 6) {
    if (starts({kTo, kKu, kHe, kDakuten, kTu, kSi}) ||
        starts({kYo, kRi, kSu, kKu, kDakuten, kRe}))
      cost += 3;
    if (starts({kKa, kRi, kHa, kSi, kDakuten, kMe})) cost += 1;
  }

  if (h[13] != 0 && S == 2) {
    if (starts({kTa, kKa})) cost += 3;
  } else {
    if (S == 4 && starts({kYo, kU, kSe, kTu})) cost += 2;
    if (S == 4 && starts({kKa, kI, kKa, kKe})) cost += 4;
    if (S == 5 && starts({kKo, kHa, kDakuten, kSi, kRa})) cost -= 2;
    if (S == 6 && starts({kI, kTo, kU, kTi, kSmallYu, kU})) cost += 2;
  }

  if ((h[15] & 0xFC) || (h[16] & 0xF8)) {
    if (S == 3 && starts({kI, kI, kTa})) cost += 3;
    if (L > 2 && S == 2 && starts({kSi, kMe, kYo})) cost += 2;
    if (L > 3 && S == 1 && starts({kA, kI, kTi, kSmallYa})) cost += 2;
  }

  if (L > 3 && S == 4) {
    if (starts({kKa, kSe, kTa, kDakuten})) cost += 5;
    if (starts({kMa, kSmallTu, kTa, kRi})) cost -= 2;
    if (starts({kMo, kTa, kMo, kTa})) cost -= 1;
    if (starts({kI, kSmallTu, kTe, kKi}) || starts({kI, kSmallTu, kTe, kKu}) ||
        starts({kI, kSmallTu, kTe, kKo}))
      cost += 2;
  }
  return static_cast<short>(cost);
}

short CAnalysis::SepSelGetCostFuzo(short set, short i) {
  const CKohoCommon* ans = GetAns(set, i);
  const unsigned char* y = GetYomiFrom(set, i);
  if (ans == nullptr || ans->realln == 0 || y == nullptr) return 0;
  const int S = ans->byStemEnd, E = ans->byGobiEnd, L = ans->realln;
  const BYTE* h = ans->abyHinsi;
  int cost = 0;

  if (S < E) {
    const unsigned char* ending = y + S;
    const int n = E - S;
    if (h[15] & 0x20) cost += n == 1 && ending[0] == kSa ? 3 : 2;
    if (h[15] & 0x10) cost += n == 2 && ending[0] == kSa && ending[1] == kDakuten ? 3 : 2;
    if (h[14] & 0x03) cost += 2;
    if ((h[15] & 0x80) && h[19] == 0x80 && E < L) {
      const bool voicedSu = y[E] == kSu && L - E >= 2 && y[E + 1] == kDakuten;
      if ((y[E] == kSi || y[E] == kSu) && !voicedSu) cost += 2;
    }
    if ((h[15] & 0x02) && n == 1 && ending[0] == kKi) cost += 2;
  } else if (h[15] & 0x02) {
    cost = 2;
  }
  if (E >= L) return static_cast<short>(cost);

  if ((S == 2 && (Begins(y, L, {kKo, kNo}) || Begins(y, L, {kSo, kNo}) ||
                  Begins(y, L, {kA, kNo}))) ||
      (S == 3 && Begins(y, L, {kTo, kDakuten, kNo})))
    cost += 2;

  return static_cast<short>(cost + AncillaryCost(y, E, L));
}

short CAnalysis::AncillaryCost(const unsigned char* y, int from, int to) {
  // Longest reading first at each place; a reading the table lacks costs 3
  // a syllable.
  int cost = 0;
  for (int p = from; p < to;) {
    int bestLen = 0, bestCost = 0;
    for (const unsigned char* e = pucSepSelFuzoCost; *e != kFuzoCostEnd; e += 2 + e[1]) {
      const int n = e[1];
      if (n <= bestLen || n > to - p || MemCmp(e + 2, y + p, static_cast<short>(n)) != 0) continue;
      if (p + n < to && IsMarkOrChoon(y[p + n])) continue;
      bestLen = n;
      bestCost = e[0];
    }
    if (bestLen > 0) {
      cost += bestCost;
      p += bestLen;
    } else {
      cost += 3;
      ++p;
      while (p < to && IsMarkOrChoon(y[p])) ++p;
    }
  }
  return static_cast<short>(cost);
}

int CAnalysis::SepSelPathPrice(short i, short from) {
  int total = 0;
  for (short set = from; set <= ANS_ROW; ++set) {
    const CKohoCommon* ans = GetAns(set, i);
    const TANGO_INF* word = GetTango(set, i);
    const unsigned char* y = GetYomiFrom(set, i);
    if (ans == nullptr || ans->realln == 0 || word == nullptr || y == nullptr) return -1;
    if (ans->bySettouLen != 0 || ans->bySuusiLen != 0 || ans->bySettouCode != 0) return -1;
    if (ans->byStemEnd == 0) {
      // Ancillary words alone, after the clause before.
      total += ancprice::Price(y, 0, ans->realln, ancprice::Opening::kAfterWord);
      continue;
    }
    BYTE cost = 0;
    short at = 0;
    if (!CBunmyaku::BunDicGetCost(word->data, &cost, &at) || cost < 1) return -1;
    // An adjective's ending belongs to the word: the model holds 高い and
    // いい as one unit, so its い priced as a unit after any word cost an
    // adjective more than a decade against a noun with particles (これは|
    // いいかも lost to これ|廃位かも). A verb's ending stays priced: where a
    // reading opens with particles, that price is what keeps a verb from
    // reading across them (では|来週 against 出払い|州).
    const int own = sep::IsAdjective(ans->abyHinsi) ? std::max(ans->byStemEnd, ans->byGobiEnd)
                                                    : ans->byStemEnd;
    total += cost + ancprice::Price(y, own, ans->realln, ancprice::Opening::kAfterWord);
    if (set < ANS_ROW)
      total += MissingParticlePrice(*ans, *word, GetTango(static_cast<short>(set + 1), i));
  }
  return total;
}

int CAnalysis::SepSelRarestWord(short i) {
  int rarest = 0;
  for (short set = ANS_B; set <= ANS_ROW; ++set) {
    const CKohoCommon* ans = GetAns(set, i);
    const TANGO_INF* word = GetTango(set, i);
    if (ans == nullptr || ans->realln == 0 || ans->byStemEnd == 0) continue;
    BYTE cost = 0;
    short at = 0;
    if (word == nullptr || !CBunmyaku::BunDicGetCost(word->data, &cost, &at) || cost < 1) return -1;
    if (cost > rarest) rarest = cost;
  }
  return rarest;
}

short CAnalysis::SepSelGetCostKkr(short front, short back, short i) {
  const CKohoCommon* f = GetAns(front, i);
  const CKohoCommon* b = GetAns(back, i);
  if (f == nullptr || b == nullptr || f->realln == 0 || b->realln == 0) return 0;
  const BYTE* hF = f->abyHinsi;
  const BYTE* hB = b->abyHinsi;
  const BYTE k = AnswerKakari(front, f);
  const unsigned char* y = GetYomiFrom(front, i);
  short value = 0;
  if (IsTotalHinRentai(front, i) && (IsTotalHinMeisi(back, i) || sep::HasNounBits(hB))) {
    value = f->realln != f->byGobiEnd ? -1 : -2;
  } else if ((IsTotalHinHukusiT(front, i) && (hF[0] & 0x07) == 0) ||
             (IsTotalHinHukusi(front, i) && f->realln == f->byStemEnd + 1 && y != nullptr &&
              (y[f->realln - 1] == kTo || y[f->realln - 1] == kNi))) {
    value = sep::HasPredicateBits(hB) ? -2 : -1;
  } else if ((k == 2 || k == 3 || k == 9) && sep::HasPredicateBits(hB)) {
    value = -1;
  } else if (sep::HasNounBits(hF) && f->realln == f->byStemEnd && sep::HasNounBits(hB)) {
    value = -1;
  } else if (k == 1 || k == 7) {
    value = -1;
  }
  if (hF[19] == 4) value = static_cast<short>(value + 2);
  return value;
}

short CAnalysis::SepSelGetJiPos(short set, short i) {
  const short start = GetYomiPos(set, i);
  const CKohoCommon* ans = GetAns(set, i);
  const unsigned char* y = GetYomiFrom(set, i);
  if (ans == nullptr || y == nullptr) return start;
  const BYTE* h = ans->abyHinsi;
  const int S = ans->byStemEnd, L = ans->realln;
  int offset = (h[14] & 0x03) || (h[15] & 0x20) ? S : ans->byGobiEnd;
  if ((h[13] & 0x20) && start + offset < m_nYomiLen && y[offset] == '%') {
    ++offset;
  } else if (((h[15] & 0x04) && S == 4 && Begins(y, L, {kI, kSmallTu, kTe})) ||
             ((h[15] & 0x20) && S == 1 && Begins(y, L, {kKa}))) {
    offset = 2;
  }
  return static_cast<short>(start + offset);
}

short CAnalysis::SepSelIsKkrGenten(short set, short i) {
  const TANGO_INF* word = GetTango(set, i);
  return word != nullptr && (word->byTotalHin & TOTALHIN_DEMERIT) ? 0x80 : 0;
}
