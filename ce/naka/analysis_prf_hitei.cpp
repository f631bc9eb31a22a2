// CAnalysis: the double-negation check of proof-reading: two negations of
// one sentence that modify each other (〜ないわけではない) are commented on
// the clause of the later one. The pass walks the clauses from the last to
// the first; a negation found waits in the pass's state for an earlier one
// until something in between breaks the chain (a noun that is no formal
// noun, ため, はず, かも, a sentence-final particle, a conjunctive particle).
// Obligations (〜なければならない), conditions (〜なければ), rhetorical
// questions and invitations (〜ないか) and apologies (すまない, 申し訳ない)
// are no double negation.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;
using namespace yomi::literals;

constexpr char16_t wzNijyuHiteiMessage[] = u"否定の連続";

// Negating auxiliaries, shortest first.
constexpr Literal aJyodouUtikesi[] = {
    "ﾇ"_yomi,   "ﾝ"_yomi,   "ﾅｲ"_yomi,  "ﾅｸ"_yomi,  "ﾏｲ"_yomi,   "ｽﾞ"_yomi,   "ﾅｶﾛ"_yomi,
    "ﾅｶｯ"_yomi, "ﾅｷｬ"_yomi, "ﾅｹﾚ"_yomi, "ﾈﾊﾞ"_yomi, "ﾏｾﾝ"_yomi,  "ﾏｾﾇ"_yomi,  "ｶﾗﾇ"_yomi,
    "ｻﾞﾙ"_yomi, "ﾏｼﾞｷ"_yomi, "ｶﾗｽﾞ"_yomi, "ｶﾗｻﾞﾙ"_yomi, "ﾍﾞｶﾗｽﾞ"_yomi};
// The count is written out and checked against the array when compiling, so a row added without
// raising it stops the build.
constexpr WORD UTIKESI_TABLE_NUM = 19;
static_assert(sizeof aJyodouUtikesi / sizeof aJyodouUtikesi[0] == UTIKESI_TABLE_NUM);

// Endings of an obligation (〜なければ, 〜なくては before ならない).
constexpr Literal aToui[] = {"ﾈﾊﾞ"_yomi,  "ﾅｲﾄ"_yomi,  "ﾅｷｬ"_yomi,   "ﾅｸﾁｬ"_yomi,
                             "ﾅｸﾃﾊ"_yomi, "ﾅｹﾘｬ"_yomi, "ﾅｸﾁｬｱ"_yomi, "ﾅｹﾚﾊﾞ"_yomi};
// The rows run from short to long because InTable and the loop in IsToui stop at the first row
// longer than the text that is left. A voicing mark is a code of its own, so ﾈﾊﾞ counts three
// codes and ﾅｹﾚﾊﾞ five.
constexpr WORD TOUI_NUM = 8;
static_assert(sizeof aToui / sizeof aToui[0] == TOUI_NUM);

// Endings of a negative condition.
constexpr Literal aKatei[] = {"ﾇﾄ"_yomi,   "ﾈﾊﾞ"_yomi,  "ﾅｲﾄ"_yomi,   "ﾅｷｬ"_yomi,  "ﾅｸﾁｬ"_yomi,
                              "ﾅｸﾃﾊ"_yomi, "ﾅｹﾘｬ"_yomi, "ﾅｸﾁｬｱ"_yomi, "ﾅｹﾚﾊﾞ"_yomi};
// Here ﾇﾄ counts as well, which is no ending of an obligation. The order by length matters again,
// since InTable ends its scan at the first longer row.
constexpr WORD KATEI_NUM = 9;
static_assert(sizeof aKatei / sizeof aKatei[0] == KATEI_NUM);

// Apologies.
constexpr Literal aSorry[] = {"ｽﾏﾇ"_yomi, "ｽﾏﾅｲ"_yomi, "ｽﾏﾅｶｯ"_yomi, "ｽﾐﾏｾﾝ"_yomi};
// The order of these rows is free: IsSorry tries each one as a prefix of the reading and makes no
// length test.
constexpr WORD SORRY_NUM = 4;
static_assert(sizeof aSorry / sizeof aSorry[0] == SORRY_NUM);

// Nouns and stems that make a negative adjective with ない (問題ない); the
// flagged ones count only while a later negation waits (問題ないとは言えない).
struct HiteiKeiyousi {
  // The reading of the part before ﾅ. IsHiteiKeiyousi wants the stem to be exactly one code longer
  // than this.
  Literal yomi;
  const char16_t* hyoki;
  int pendingOnly;
};
// Sorted by the first code of the reading, by which IsHiteiKeiyousi skips ahead and stops early.
// Rows that share a first code may stand in any order, and a reading takes one row for each
// notation, as ﾁｶﾞｲ does.
constexpr HiteiKeiyousi HiteiKeiyousiData[] = {
    {"ｱﾘｴ"_yomi, u"有り得", 0},    {"ｱﾘｴ"_yomi, u"あり得", 0},   {"ｲｼﾞｮｳ"_yomi, u"異常", 1},
    {"ｴｲｷｮｳ"_yomi, u"影響", 1},    {"ｵｺﾀﾘ"_yomi, u"怠り", 0},    {"ｶﾜﾘ"_yomi, u"変わり", 0},
    {"ｶﾝｹｲ"_yomi, u"関係", 1},     {"ｷｮｳﾐ"_yomi, u"興味", 1},    {"ｸﾛｳ"_yomi, u"苦労", 1},
    {"ｹﾞﾝｷ"_yomi, u"元気", 1},     {"ｼﾝﾊﾟｲ"_yomi, u"心配", 1},   {"ｼﾞｬ"_yomi, u"じゃ", 0},
    {"ｼﾞｼﾝ"_yomi, u"自信", 1},     {"ﾀｲｻ"_yomi, u"大差", 1},     {"ﾁｶﾞｲ"_yomi, u"違い", 1},
    {"ﾁｶﾞｲ"_yomi, u"ちがい", 1},   {"ﾋﾂﾖｳ"_yomi, u"必要", 1},    {"ﾏｯﾀｸ"_yomi, u"全く", 0},
    {"ﾏﾁｶﾞｲ"_yomi, u"間違い", 1},  {"ﾏﾁｶﾞｲ"_yomi, u"まちがい", 1}, {"ﾓﾝﾀﾞｲ"_yomi, u"問題", 1},
    {"ﾜｶﾝ"_yomi, u"分かん", 0},    {"ﾜｶﾝ"_yomi, u"わかん", 0}};
constexpr WORD HITEI_KEIYOUSI_NUM = 23;
static_assert(sizeof HiteiKeiyousiData / sizeof HiteiKeiyousiData[0] == HITEI_KEIYOUSI_NUM);

// This text spans three pieces, ﾅｶﾛ, ｳ and ｶ. IsKanyu checks the length of each piece first and
// then compares the whole run at once.
constexpr Literal cszNakarouka = "ﾅｶﾛｳｶ"_yomi;
constexpr Literal cszNakatta = "ﾅｶｯﾀ"_yomi;
constexpr Literal cszDesu = "ﾃﾞｽ"_yomi;
constexpr Literal cszDaro = "ﾀﾞﾛ"_yomi;
constexpr Literal cszDesyo = "ﾃﾞｼｮ"_yomi;
constexpr Literal cszJyaa = "ｼﾞｬｱ"_yomi;
constexpr Literal cszJya = "ｼﾞｬ"_yomi;
constexpr Literal cszDeha = "ﾃﾞﾊ"_yomi;
constexpr Literal cszZaruwo = "ｻﾞﾙｦ"_yomi;
constexpr Literal cszArimase = "ｱﾘﾏｾ"_yomi;
constexpr Literal cszChigai = "ﾁｶﾞｲ"_yomi;
constexpr Literal cszNoyouni = "ﾉﾖｳﾆ"_yomi;
constexpr Literal cszYouni = "ﾖｳﾆ"_yomi;
constexpr char16_t cwzTame[] = u"ため";
constexpr char16_t cwzKnjTame[] = u"為";
constexpr char16_t cwzHazu[] = u"はず";
constexpr char16_t cwzKnjHazu[] = u"筈";
constexpr char16_t cwzHoka[] = u"ほか";
constexpr char16_t cwzKnjHoka1[] = u"外";
constexpr char16_t cwzKnjHoka2[] = u"他";
constexpr char16_t cwzNara[] = u"なら";
constexpr char16_t cwzIke[] = u"いけ";
constexpr char16_t cwzMousiwake[] = u"申し訳";
constexpr char16_t cwzYouni[] = u"ように";
constexpr char16_t cwzKnjYouni[] = u"様に";
constexpr WCHAR WC_FULLWIDTH_KANJI_MU = u'無';
constexpr WCHAR WC_FULLWIDTH_KANJI_E = u'得';

// The tables' rows are prefixes of the text they are matched against (a
// reading or notation that runs on into the next clauses).
bool Matches(const Literal& row, const unsigned char* s) { return s != nullptr && ystrcmp(row.b, s) >= 0; }
bool MatchesW(const char16_t* row, const WCHAR* s) { return s != nullptr && ystrcmp_w(row, s) >= 0; }

// The first row of `table` (sorted by length) of exactly `len` codes that
// matches s; the scan ends at the first longer row.
template <size_t N>
bool InTable(const Literal (&table)[N], int len, const unsigned char* s) {
  for (const Literal& row : table) {
    if (row.n > len) return false;
    if (row.n == len && Matches(row, s)) return true;
  }
  return false;
}

// The length test makes the comparison exact where Matches alone accepts a prefix: a piece ﾅｲﾄ is
// not taken for ﾅｲ.
bool Is(const unsigned char* s, int len, const Literal& r) { return len == r.n && Matches(r, s); }

// What the check reads of the current clause.
struct Clause {
  const HTBL2* w;
  const unsigned char* y;
  int n;
  const WCHAR* m;
  short pos;
  // The codes of the reading before the ancillary part. Read refuses a clause for which this would
  // be negative.
  int stem() const { return n - w->FuzoYomiLen; }
  // WordHyoLen is halved because it counts bytes, while the notation is indexed in 16-bit units.
  int stemUnits() const { return w->WordHyoLen / 2; }
};

// Fills the clause and tells whether its reading can be used. The notation m is not part of that
// test, so code that reads m must check it for null itself or go through MatchesW, which does.
bool Read(const CBunsetu& c, Clause& out) {
  out = {c.GetWordInfo(), c.GetKanaString(), c.GetKanaLen(), c.GetMentionString(), c.GetCurrentPos()};
  return out.w != nullptr && out.y != nullptr && out.n > 0 && out.n >= out.w->FuzoYomiLen;
}

// True if the class has the given bit while bit 0x01 is clear: for bit 0x40 the class 0x40 passes
// and 0x41 does not.
bool Plain(BYTE cls, BYTE bit) { return (cls & bit) != 0 && (cls & 0x01) == 0; }

}  // namespace

int CAnalysis::PrfChkHitei(const CBunsetu& clause, short count, const tag_KEITAISO* list,
                           tag_PRF_STATE& state) {
  return ChkHiteiMain(clause, count, list, state);
}

// Piece 0 is the word itself, the later pieces are its ancillary parts. They are taken from the
// back, in the same direction as the clauses, so the negation found first is the later one of a
// pair. The state has to live on between the calls, because the partner may stand in another
// clause.
int CAnalysis::ChkHiteiMain(const CBunsetu& clause, short count, const tag_KEITAISO* list,
                            tag_PRF_STATE& state) {
  Clause c;
  if (list == nullptr || count <= 0 || !Read(clause, c)) return 0;
  // The helpers index the list by piece number, so a larger count is cut down before the walk
  // starts.
  if (count > tag_KEITAISO::kListSize) count = tag_KEITAISO::kListSize;
  // hiteiPos is left as it is: it is read only while hiteiPending is set, and it is written again
  // whenever a negation starts to wait.
  auto clear = [&state] { state.hiteiPending = state.hiteiSecond = 0; };
  const short here = clause.GetCurrentPos();
  for (short i = static_cast<short>(count - 1); i >= 0; --i) {
    if (state.hiteiPending != 0) {
      // The chain can break only while a negation waits. A piece that breaks it is not tested as a
      // negation itself; the walk goes on with the piece before it.
      if (IsHiteiAbort(clause, i, list)) {
        clear();
        continue;
      }
      const BYTE cls = list[i].cls;
      // Pieces with bit 0x01 need a closer look, piece 0 excepted: class 0x03 ends the chain, a
      // conjunctive particle usually does, and the others are passed over without touching the
      // waiting negation. Only class 0x81 still goes on to the negation test below.
      if (i != 0 && (cls & 0x01) != 0) {
        if (cls == 0x03) {
          clear();
          continue;
        }
        if (!IsSetuzokuJosi(clause, i, list)) {
          if (cls != 0x81) continue;
        } else {
          // て and で after a continuative form that is no negation itself
          // (ないで keeps the chain going).
          const BYTE g = list[i - 1].cls;
          const short at = PrfPieceStart(list, i), e = PrfPieceLen(list, i);
          const bool te = Is(c.y + at, e, "ﾃ"_yomi) || Is(c.y + at, e, "ﾃﾞ"_yomi);
          // Three things must hold together for the chain to survive a conjunctive particle: the
          // piece before has bit 0x40 without 0x01, this piece is exactly ﾃ or ﾃﾞ, and the piece
          // before is no negation. Reading list[i - 1] is in range because i is not 0 here.
          if (!(Plain(g, 0x40) && te && !IsHitei(clause, static_cast<short>(i - 1), list, 1))) {
            clear();
            continue;
          }
        }
      }
    }
    // The pending flag is handed on because some nouns count as negations only while a later one
    // waits: 問題ない alone starts no chain, but it can complete one.
    if (!IsHitei(clause, i, list, state.hiteiPending)) continue;
    if (state.hiteiPending != 0) {
      const short pending = static_cast<short>(state.hiteiPos);
      // A possible clause boundary separates the two negations, so they make no pair. The earlier
      // one takes over the waiting place and may still pair with one before it.
      if (IsPossibleFukubun(clause, i, count, list, pending)) {
        state.hiteiPos = here;
        continue;
      }
      // Clearing before the exemptions uses up both negations whatever the outcome, so neither is
      // paired a second time with a third one further forward.
      clear();
      // An obligation is judged on the pair, an invitation on the earlier negation alone. Either
      // one ends the pass for this clause without a comment, and its remaining pieces are not
      // looked at.
      if (IsToui(clause, pending, i, list) || IsKanyu(clause, i, list)) return 0;
      return PrfSetResult(clause, pending, 0, wzNijyuHiteiMessage);
    }
    // A question or a condition does not wait for a partner. The position is stored even then,
    // which has no effect while hiteiPending stays 0.
    if (!IsKanyu(clause, i, list) && !IsKatei(clause, i, list)) state.hiteiPending = 1;
    state.hiteiPos = here;
  }
  return 0;
}

// Tells whether the n codes at y begin with a negating auxiliary. What follows the row does not
// matter, unlike in IsHitei, where the whole piece must equal a row. With n of 0 the first row is
// already too long and the result is 0.
int PrfBeginsWithUtikesi(const unsigned char* y, int n) {
  if (y == nullptr) return 0;
  for (const Literal& row : aJyodouUtikesi) {
    if (row.n > n) return 0;
    if (Matches(row, y)) return 1;
  }
  return 0;
}

bool CAnalysis::IsHitei(const CBunsetu& clause, short i, const tag_KEITAISO* list, int pending) const {
  Clause c;
  if (list == nullptr || i < 0 || !Read(clause, c)) return false;
  // Piece 0 can be a negation only as an adjective such as ない or 問題ない; the table of auxiliaries is
  // for the later pieces.
  if (i == 0) {
    if (!IsHiteiKeiyousi(clause, list, pending)) return false;
    // 申し訳ない is an apology.
    return c.pos == 0 || !MatchesW(cwzMousiwake, clause.GetMentionString(static_cast<short>(c.pos - 1)));
  }
  const short at = PrfPieceStart(list, i), e = PrfPieceLen(list, i);
  // The piece bounds come from the list and the reading from the clause, so they are checked
  // against each other before any code is compared.
  if (at < 0 || at + e > c.n) return false;
  if (!InTable(aJyodouUtikesi, e, c.y + at)) return false;
  // ん negates only in its conclusive or attributive use (行かん).
  if (e == 1 && c.y[at] == kN && (list[i].cls & 0x30) == 0) return false;
  return !IsHiteiException(clause, i, list);
}

// Asks as if a negation were waiting, so that the nouns flagged pendingOnly count as well.
bool CAnalysis::PrfIsHitei(const CBunsetu& clause, short i, const tag_KEITAISO* list) const {
  return IsHitei(clause, i, list, 1);
}

// The word must be an adjective whose stem ends in ﾅ in the reading and in な or 無 in the notation.
// For 問題ない the stem reading ﾓﾝﾀﾞｲﾅ has six codes, one more than the five of its row ﾓﾝﾀﾞｲ.
bool CAnalysis::IsHiteiKeiyousi(const CBunsetu& clause, const tag_KEITAISO* list, int pending) const {
  Clause c;
  if (!Read(clause, c) || (HinsiView(c.w->HinsiInfo).VerbClass() & hinbit::kAdjective) == 0 ||
      c.m == nullptr)
    return false;
  const int d = c.stem(), units = c.stemUnits();
  if (d < 1 || units < 1 || c.y[d - 1] != kNa) return false;
  const WCHAR lastUnit = c.m[units - 1];
  if (lastUnit != u'な' && lastUnit != WC_FULLWIDTH_KANJI_MU) return false;
  if (d == 1) {
    // ない itself, but not なくなる and なくなった (a change, no negation).
    const bool nakunaru = list != nullptr && c.n >= 4 && Matches("ﾅｸﾅ"_yomi, c.y) &&
                          (c.y[3] == "ｯ"_yomi.b[0] || (c.y[3] >= kRa && c.y[3] <= kRo)) &&
                          list[0].end == 2 && list[1].end == 4;
    return !nakunaru;
  }
  // For a word of this segmentation kind the table is not consulted: while a negation waits, the
  // notation 無 alone decides.
  if (pending != 0 && HinsiView(c.w->HinsiInfo).AutoKind() == hinbit::kAutoSegmentation)
    return lastUnit == WC_FULLWIDTH_KANJI_MU;
  for (const HiteiKeiyousi& row : HiteiKeiyousiData) {
    // The order by first code lets the scan pass over smaller codes and stop at the first greater
    // one.
    if (row.yomi.b[0] < c.y[0]) continue;
    if (row.yomi.b[0] > c.y[0]) break;
    if ((row.pendingOnly == 0 || pending != 0) && d == row.yomi.n + 1 && Matches(row.yomi, c.y) &&
        MatchesW(row.hyoki, c.m))
      return true;
  }
  return false;
}

bool CAnalysis::IsHiteiException(const CBunsetu& clause, short i, const tag_KEITAISO* list) const {
  return IsSorry(clause, i, list);
}

bool CAnalysis::IsSorry(const CBunsetu& clause, short i, const tag_KEITAISO*) const {
  Clause c;
  // An apology is recognised from the beginning of the clause, so a negation further back than
  // piece 2 is not excused by it.
  if (i > 2 || !Read(clause, c) || c.m == nullptr) return false;
  // The notation has to begin with す, which keeps verbs such as 住まない apart though they share the
  // reading. Once reading and notation both fit, the table has the last word.
  if ((Matches("ｽﾏ"_yomi, c.y) || Matches("ｽﾐ"_yomi, c.y)) && c.m[0] == u'す') {
    for (const Literal& row : aSorry) {
      if (Matches(row, c.y)) return true;
    }
    return false;
  }
  if (MatchesW(cwzMousiwake, c.m)) return true;
  // 申し訳ありません, 違いありません.
  if (!Matches(cszArimase, c.y) || c.pos <= 0) return false;
  const short before = static_cast<short>(c.pos - 1);
  return MatchesW(cwzMousiwake, clause.GetMentionString(before)) ||
         (clause.GetKanaLen(before) == cszChigai.n && Matches(cszChigai, clause.GetKanaString(before)));
}

bool CAnalysis::IsHiteiAbort(const CBunsetu& clause, short i, const tag_KEITAISO* list) const {
  Clause c;
  if (list == nullptr || i < 0 || !Read(clause, c)) return false;
  if (i > 0) {
    const short at = PrfPieceStart(list, i), e = PrfPieceLen(list, i);
    const unsigned char* s = c.y + at;
    if (list[i].cls != 0) {
      // かも (ないかもしれない).
      return list[i].cls == 0x01 && i + 1 < tag_KEITAISO::kListSize && list[i + 1].end != 0 &&
             list[i + 1].end - at == 2 && Matches("ｶﾓ"_yomi, s);
    }
    if (Is(s, e, "ﾀﾒ"_yomi)) return true;
    if (Is(s, e, "ﾜｹ"_yomi)) {
      // わけではない, わけじゃない go on.
      const short next = static_cast<short>(i + 1);
      // わけ at the end of the pieces breaks the chain. Followed by ﾃﾞﾊ, ｼﾞｬ or ｼﾞｬｱ it belongs to
      // わけではない and the waiting negation stays.
      if (next >= tag_KEITAISO::kListSize || list[next].end == 0) return true;
      const unsigned char* t = c.y + list[i].end;
      const short f = PrfPieceLen(list, next);
      return !(Is(t, f, cszDeha) || Is(t, f, cszJya) || Is(t, f, cszJyaa));
    }
    return Is(s, e, "ﾊｽﾞ"_yomi) || Is(s, e, "ﾀﾞｹ"_yomi);
  }
  const BYTE* h = c.w->HinsiInfo;
  if (h[14] & 0x20) return true;
  if (!IsMeishi(clause) && (h[13] & 0x80) == 0) return false;
  const int d = c.stem();
  auto stemIs = [&](const Literal& r, std::initializer_list<const char16_t*> notations) {
    if (!Is(c.y, d, r)) return false;
    for (const char16_t* m : notations) {
      if (MatchesW(m, c.m)) return true;
    }
    return false;
  };
  // These three are named one by one because they must break the chain even where the test for
  // formal nouns below would let them pass.
  if (stemIs("ﾀﾒ"_yomi, {cwzTame, cwzKnjTame}) || stemIs("ﾊｽﾞ"_yomi, {cwzHazu, cwzKnjHazu}) ||
      stemIs("ﾎｶ"_yomi, {cwzHoka, cwzKnjHoka1, cwzKnjHoka2}))
    return true;
  return !IsKeishikiMeishi(clause, 0);
}

bool CAnalysis::IsPossibleFukubun(const CBunsetu& clause, short i, short count, const tag_KEITAISO* list,
                                  short position) const {
  Clause c;
  if (list == nullptr || !Read(clause, c)) return false;
  const BYTE cls = list[i].cls;
  const short next = static_cast<short>(c.pos + 1);
  const bool last = i == count - 1;
  // A clause may end right here only if the negation is its last piece. With bit 0x20 the next
  // clause must also hold the waiting negation and carry the Route bit; bit 0x40 is handled below.
  if (last && Plain(cls, 0x20) && position == next) {
    const HTBL2* n = clause.GetWordInfo(next);
    if (n != nullptr && (n->Route & 0x20) != 0) return true;
  }
  if (!last) return false;
  if ((cls & 0x01) != 0 || (cls & 0x40) == 0) return false;
  if (position == next) {
    // ない of the next clause is a word of its own.
    const HTBL2* n = clause.GetWordInfo(next);
    const unsigned char* y = clause.GetKanaString(next);
    if (n != nullptr && y != nullptr &&
        (HinsiView(n->HinsiInfo).VerbClass() & hinbit::kAdjective) != 0 &&
        clause.GetKanaLen(next) - n->FuzoYomiLen == 1 && y[0] == kNa)
      return false;
  }
  return true;
}

// Looks for a clause or piece in に before the verb and then for a conditional ending that fills
// the rest of the clause. Where the に is sought depends on i, because the verb may be a clause of
// its own, the word of this clause, or one of its pieces.
bool CAnalysis::IsKatei(const CBunsetu& clause, short i, const tag_KEITAISO* list) const {
  Clause c;
  if (list == nullptr || i < 0 || !Read(clause, c)) return false;
  // A clause that ends in に (〜ないと, 〜なければ after a に clause: 行かないと
  // 間に合わない is no double negation but a condition).
  auto endsInNi = [&clause](short k) {
    const HTBL2* w = clause.GetWordInfo(k);
    const unsigned char* y = clause.GetKanaString(k);
    const short n = clause.GetKanaLen(k);
    return w != nullptr && y != nullptr && n > 0 && w->FuzoYomiLen != 0 && y[n - 1] == "ﾆ"_yomi.b[0];
  };
  if (i == 0) {
    if (c.pos < 2) return false;
    const HTBL2* b = clause.GetWordInfo(static_cast<short>(c.pos - 1));
    if (b == nullptr || b->EnchoLen != b->FuzoYomiLen || HinsiView(b->HinsiInfo).Form() < 0x40 ||
        !endsInNi(static_cast<short>(c.pos - 2)))
      return false;
  } else if (i == 1) {
    if (c.pos < 1 || !endsInNi(static_cast<short>(c.pos - 1)) ||
        HinsiView(c.w->HinsiInfo).Form() < 0x40)
      return false;
  } else if (i == 2) {
    return false;
  } else {
    const BYTE g = list[i - 1].cls;
    const int e = list[i - 3].end;
    if ((g & 0x01) != 0 || g < 0x40 || e < 1 || c.y[e - 1] != "ﾆ"_yomi.b[0]) return false;
  }
  const int from = i == 0 ? 0 : list[i - 1].end;
  // Measured from the start of the negation to the end of the clause, without a closing
  // punctuation mark. For ｲｶﾅｲﾄ､ with piece 0 ending at 2, the six codes leave four, the mark
  // goes, and ﾅｲﾄ matches its row.
  int len = c.n - from;
  if (len > 0 && IsPunctuation(c.y[c.n - 1])) --len;
  if (len <= 0 || !InTable(aKatei, len, c.y + from)) return false;
  const short next = static_cast<short>(c.pos + 1);
  if (next >= clause.GetTotal()) return true;
  const HTBL2* n = clause.GetWordInfo(next);
  return n != nullptr && HinsiView(n->HinsiInfo).VerbClass() < 4 &&
         HinsiView(n->HinsiInfo).VerbClass2() < 8;
}

bool CAnalysis::IsToui(const CBunsetu& clause, short position, short i, const tag_KEITAISO* list) const {
  Clause c;
  if (list == nullptr || i < 0 || !Read(clause, c)) return false;
  const short next = static_cast<short>(c.pos + 1);
  if (next >= clause.GetTotal()) return false;
  int from = i == 0 ? 0 : list[i - 1].end;
  int n = c.n - from;
  const unsigned char* s = c.y + from;
  if (position == c.pos) {
    // なければならない, なくてはいけない in one clause.
    for (const Literal& row : aToui) {
      if (row.n > n) break;
      if (!Matches(row, s)) continue;
      // For ﾅｹﾚﾊﾞﾅﾗﾅｲ the row ﾅｹﾚﾊﾞ takes five of nine codes; the four left begin with ﾅﾗ, which
      // makes it an obligation.
      return n - row.n >= 2 && (Matches("ﾅﾗ"_yomi, s + row.n) || Matches("ｲｹ"_yomi, s + row.n));
    }
    return false;
  }
  if (position != next) return false;
  const HTBL2* N = clause.GetWordInfo(next);
  const unsigned char* ny = clause.GetKanaString(next);
  const WCHAR* nm = clause.GetMentionString(next);
  if (N == nullptr || ny == nullptr || nm == nullptr) return false;
  const int nStem = clause.GetKanaLen(next) - N->FuzoYomiLen, nUnits = N->WordHyoLen / 2;
  if (n > 0 && (s[0] == kNa || s[0] == "ﾈ"_yomi.b[0]) &&
      ((nStem == 1 && nUnits == 1 && MatchesW(cwzNara, nm)) ||
       (nStem == 2 && nUnits == 2 && MatchesW(cwzIke, nm)))) {
    if (InTable(aToui, n, s)) return true;
  } else if (i > 0 && Is(s, n, cszZaruwo) && nStem == 1 && nUnits == 1 && ny[0] == "ｴ"_yomi.b[0] &&
             (nm[0] == WC_FULLWIDTH_KANJI_E || nm[0] == u'え')) {
    // ざるを得ない.
    return true;
  }
  // ないかもしれない: the rest of the clause is かも after the negation.
  if (i == 0) {
    // When the word itself is the negation, its ﾅ is the last code of the stem. Stepping back by
    // one gives the same view, starting at ﾅ, as a piece ﾅｲ would.
    from = c.stem() - 1;
    if (from < 0) return false;
    n = c.w->FuzoYomiLen + 1;
    s = c.y + from;
  }
  // k is the length of the negation, and an optional ﾉ is added to it. Exactly ｶﾓ must remain:
  // ﾅｲｶﾓ has n of 4 and k of 2, ﾅｲﾉｶﾓ has 5 and 3.
  int k = 0;
  if (n >= 2 && Matches("ﾅｲ"_yomi, s)) {
    k = 2;
  } else if (n >= cszNakatta.n && Matches(cszNakatta, s)) {
    k = cszNakatta.n;
  } else if (n >= 1 && (s[0] == "ﾇ"_yomi.b[0] || s[0] == kN)) {
    k = 1;
  }
  if (k < n && s[k] == kNo) ++k;
  return n - k == 2 && Matches("ｶﾓ"_yomi, s + k);
}

// Steps over what may stand between the negation and its question: ﾉ or ﾝ, then a form of ﾀﾞ or
// ﾃﾞｽ. ｶ must follow, or the pieces run out and the next clause begins with a question or
// exclamation mark. For ﾅｲ, ﾃﾞｼｮ, ｳ, ｶ the index moves on by two and lands on ｶ.
bool CAnalysis::IsKanyu(const CBunsetu& clause, short i, const tag_KEITAISO* list) const {
  Clause c;
  if (list == nullptr || i < 0 || !Read(clause, c)) return false;
  const BYTE cls = list[i].cls;
  auto has = [list](int k) { return k >= 0 && k < tag_KEITAISO::kListSize && list[k].end != 0; };
  auto len = [list](int k) { return PrfPieceLen(list, static_cast<short>(k)); };
  auto at = [&](int k) { return c.y + PrfPieceStart(list, static_cast<short>(k)); };
  if (Plain(cls, 0x80)) {
    // なかろうか.
    return has(i + 2) && len(i) == 3 && len(i + 1) == 1 && len(i + 2) == 1 && Matches(cszNakarouka, at(i));
  }
  const short nextClause = static_cast<short>(c.pos + 1);
  const unsigned char* ny = nextClause < clause.GetTotal() ? clause.GetKanaString(nextClause) : nullptr;
  const bool r = ny != nullptr && clause.GetKanaLen(nextClause) > 0 && (ny[0] == '?' || ny[0] == '!');
  int b = i + 1;
  if (!Plain(cls, 0x20)) {
    // なかった: the question follows its た.
    if (!Plain(cls, 0x40) || !has(i + 1) || list[i + 1].end - PrfPieceStart(list, i) != cszNakatta.n ||
        !Matches(cszNakatta, at(i)))
      return false;
    b = i + 2;
  }
  if (!has(b)) return r;
  if (len(b) == 1) {
    const unsigned char u = *at(b);
    if (u == kKa) return true;
    if (u != kNo && u != kN) return false;
    if (!has(++b)) return r;
  }
  if (len(b) == 2 && Matches("ﾀﾞ"_yomi, at(b))) {
    const int start = PrfPieceStart(list, static_cast<short>(b));
    if (!has(b + 1) && start > 0 && c.y[start - 1] == kN) return r;
    if (has(b + 1) && len(b + 1) == 2 && Matches("ｯｹ"_yomi, at(b + 1))) return true;
    ++b;
  } else if (len(b) == 3 && Matches(cszDesu, at(b))) {
    ++b;
  } else if (len(b) == 3 && Matches(cszDaro, at(b)) && has(b + 1) && len(b + 1) == 1 &&
             *at(b + 1) == "ｳ"_yomi.b[0]) {
    b += 2;
  } else if (len(b) == 4 && Matches(cszDesyo, at(b)) && has(b + 1) && len(b + 1) == 1 &&
             *at(b + 1) == "ｳ"_yomi.b[0]) {
    b += 2;
  }
  if (!has(b)) return r;
  return *at(b) == kKa && (len(b) == 1 || list[b].cls == 0x03);
}

// Covers both divisions of noun, の and ように: with piece 0 ように is a clause of its own and the noun
// with の is the clause before it; otherwise ﾉﾖｳﾆ follows the word directly and piece i ends with
// it.
bool CAnalysis::IsMeishiNoYouni(const CBunsetu& clause, short i, const tag_KEITAISO* list) const {
  Clause c;
  if (list == nullptr || i < 0 || !Read(clause, c)) return false;
  if (i == 0) {
    if ((HinsiView(c.w->HinsiInfo).OtherClass() & hinbit::kAdjectivalNoun) == 0 ||
        !Is(c.y, c.n, cszYouni) || !(MatchesW(cwzYouni, c.m) || MatchesW(cwzKnjYouni, c.m)) ||
        c.pos <= 0)
      return false;
    // IsMeishi judges the current clause of the view it is given, so the clause before needs a
    // view of its own.
    const CBunsetu before(m_pEngine, m_pManager, static_cast<short>(c.pos - 1));
    const HTBL2* b = before.GetWordInfo();
    return b != nullptr && IsMeishi(before) && b->FuzoYomiLen == 1 && before.GetKanaLen() > 0 &&
           before.GetKanaString()[before.GetKanaLen() - 1] == kNo;
  }
  return list[i].end == list[0].end + cszNoyouni.n && Matches(cszNoyouni, c.y + list[0].end) && IsMeishi(clause);
}
