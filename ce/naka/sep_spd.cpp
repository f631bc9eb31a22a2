// CAnalysis: the alternative-boundary rules. Besides the main path of a
// route (slots 0 and 4), segmentation may build alternatives (slots 1, 2,
// 5, 6) whose second clause ends at another boundary; building one costs
// an analysis, so these rules decide first whether it can win, and where
// they can, name the boundary its second clause should have.
//
// A slot's clauses are its route's A answer (set 1), its B answer (set 2)
// and its row answer (set 3). Readings run from a clause's start to the
// end of the reading under segmentation; offsets before the start read the
// clause before. Every rule cascade stops at the first rule that decides.
#include <cstddef>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/sep_spd_tables.h"
#include "ce/naka/tango_inf.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_table.h"

namespace {

using sep::Clause;

// Style bits. Where both are set, Ura2ChkTableCode tries the colloquial table and then the
// literary one, while the demerit test in SepSpdUra2Make looks at the colloquial deductions alone.
constexpr short kColloquialRules = 0x1000;
constexpr short kLiteraryRules = 0x2000;

// The codes of `text` (half-width katakana) stand at offset k of the
// reading from the clause's start, inside the reading.
bool At(const Clause& c, int k, const char* text) {
  // Without a reading nothing matches, so a negated At holds there. The same goes for text that
  // would run off either end of the reading, which is why a rule that needs the codes to be
  // present must test At itself and not its negation.
  if (c.reading == nullptr) return false;
  int p = c.pos + k;
  for (std::size_t i = 0; text[i] != 0; ++p) {
    const unsigned char code = yomi::NextCode(text, i);
    // The range test has to come before the array access: callers probe negative offsets freely,
    // even for a clause at the start of the reading. A voicing mark is a code of its own, so ﾋﾞｮｳ
    // takes four positions.
    if (p < 0 || p >= c.readingEnd || c.reading[p] != code) return false;
  }
  return true;
}

// The code is one of the codes of `text`.
bool In(unsigned char code, const char* text) {
  for (std::size_t i = 0; text[i] != 0;) {
    if (yomi::NextCode(text, i) == code) return true;
  }
  return false;
}

// Codes that continue the code before them: the small kana, the voicing
// marks and the extension codes of small ka, small ke and small wa.
bool ContinuesCode(unsigned char c) {
  // The long vowel mark 0xB0 lies just past the small kana and is not counted here.
  return (c >= 0xA7 && c <= 0xAF) || c == 0xDE || c == 0xDF || (c >= 0xE2 && c <= 0xE4);
}

// The existence test guards the answer pointer, so a clause without an answer counts as having no
// prefix.
bool HasPrefix(const Clause& c) { return c.exists() && c.ans->bySettouCode != 0; }

// The record's reading end of its k-th last ancillary word, and how many
// ancillary words it has; 0 where the clause does not exist.
BYTE FuzoEnd(const Clause& c, int k) { return c.exists() ? c.ans->abyFuzoEnd[k] : 0; }
BYTE FuzoCount(const Clause& c) { return c.exists() ? c.ans->byFuzoCnt : 0; }

// A clause with its start also where it has no answer, so that the rules
// can read the reading there.
Clause SpdClause(CAnalysis& an, short set, short path) {
  Clause c = sep::ClauseOf(an, set, path);
  // Only the start is filled in. Rules that use the answer's own data still have to test exists().
  if (!c.exists()) c.pos = an.GetYomiPos(set, path);
  return c;
}

// The first non-zero code of the second slot's boundary tables, those of
// the style's rules after the common one.
short Ura2ChkTableCode(CAnalysis& an, short second) {
  const short style = an.Style();
  // A row with code 0 ends the search of its own table only. Its result looks the same as no
  // match, so the style tables are still tried after it.
  short c = an.SepSpdRefTable(pucSepSpdUra2ChkData, ANS_ROW, second);
  if (c == 0 && (style & kColloquialRules))
    c = an.SepSpdRefTable(pucSepSpdUra2ChkDataHanasi, ANS_ROW, second);
  if (c == 0 && (style & kLiteraryRules))
    c = an.SepSpdRefTable(pucSepSpdUra2ChkDataBungo, ANS_ROW, second);
  return c;
}

}  // namespace

// Matches a word list at position pos of the reading and gives 0 for no match, a missing table or
// a position outside the reading. The callers use a non-zero result as the length of the matched
// word.
short CAnalysis::SepSpdChkTable(const unsigned char* table, short pos) {
  if (table == nullptr || m_pYomi == nullptr || pos < 0 || pos >= m_nYomiLen) return 0;
  return SepSelChkTable(table, m_pYomi + pos, static_cast<short>(m_nYomiLen - pos), 2);
}

// Looks up the boundary at the start of clause `set` of `path`. An entry is a code, a total
// length, the number of codes before the bar, and the reading. ｷﾘ|ｶｴ has length 4 with 2 before
// the bar, so for a clause starting at 5 it is compared with codes 3 to 6. The result is the
// entry's code, 1 for the conditional codes 8 and 9, or 0 where nothing decides.
short CAnalysis::SepSpdRefTable(const unsigned char* table, short set, short path) {
  if (table == nullptr || m_pYomi == nullptr) return 0;
  const int pos = GetYomiPos(set, path);
  const int prevLen = GetYomiLen(static_cast<short>(set - 1), path);
  const int rest = m_nYomiLen - pos;
  const Clause before = sep::ClauseOf(*this, static_cast<short>(set - 1), path);
  // The clause whose word end code 9 measures against.
  short cmpPath;
  if (set == ANS_ROW) {
    // For a row clause, code 9 compares with the row clause of the same route's main path.
    cmpPath = static_cast<short>(path - path % kRouteSlots);
  } else {
    const short prev = static_cast<short>(set - 1);
    // For other sets the main path with the longer preceding clause is taken; on a tie it is the
    // second route's.
    cmpPath = GetYomiLen(prev, kRouteSlots) < GetYomiLen(prev, 0) ? 0 : kRouteSlots;
  }
  const Clause cmp = sep::ClauseOf(*this, set, cmpPath);
  for (const unsigned char* e = table; *e != kSepTableEnd;) {
    const unsigned char code = *e++;
    const int len = *e++;
    const int back = *e++;
    const unsigned char* reading = e;
    e += len;
    // The part before the bar must fit in the preceding clause and the part after it in the rest
    // of the reading. These tests also keep the comparison below inside the reading.
    if (back > prevLen || len - back > rest || pos - back < 0) continue;
    if (MemCmp(reading, m_pYomi + pos - back, static_cast<short>(len)) != 0) continue;
    const int end = pos + len - back;
    // A match may not stop in the middle of a syllable: ﾓ|ﾄ does not match a reading ﾓﾄﾞ, because
    // the next code is the voicing mark of ﾄ.
    if (end < m_nYomiLen && ContinuesCode(m_pYomi[end])) continue;
    if (code == 0) return 0;
    if (code == 8) {
      // ｶﾛｳ|ﾉ needs a tail of at least three codes on the clause before. When the condition fails,
      // the search goes on with later rows, unlike code 0, which ends it.
      if (before.tail() >= back) return 1;
      continue;
    }
    if (code == 9) {
      // The match has to end strictly inside the compared word. |ｶﾏﾁ at 5 ends at 8, so a word
      // that ends at 8 does not count, while one that ends at 9 does.
      if (cmp.exists() && end < cmp.pos + cmp.S) return 1;
      continue;
    }
    return code;
  }
  return 0;
}

// Tests whether the second clause starts with one of ﾄﾆﾉﾊ in a place where that code may be split
// off. SepSpdUra2Make turns a 1 into the boundary 21, a clause of one code, and SepSpdMake takes
// it as a reason to answer 0.
short CAnalysis::SepSpdCheckTatinaori(short path) {
  const Clause y = SpdClause(*this, ANS_B, path);
  if (!In(y.at(0), "ﾄﾆﾉﾊ")) return 0;
  if (y.pos == 0 || !sep::IsKanaCode(y.at(-1))) return 1;
  const Clause a = sep::ClauseOf(*this, ANS_A, path);
  const int b = a.L, c = a.S;
  // From here on a kana stands before the start, so the first clause must have codes after its
  // word for the pairs below to be considered.
  if (b == c) return 0;
  if (At(y, -1, "ﾄﾆ") || At(y, -1, "ｦﾄ") || At(y, -1, "ｦﾓ")) return 1;
  // ﾊﾄ needs a tail of two codes or more, where the pairs above accept one.
  return b - c >= 2 && At(y, -1, "ﾊﾄ") ? 1 : 0;
}

// The answer is the reverse of the name: 0 drops the path and 1 keeps it. A table match drops any
// slot; the reading tests after it apply to a route's third slot alone and look at the boundary of
// the second slot, path - 1.
short CAnalysis::SepSpdErase(short path, const unsigned char* table) {
  if (SepSpdRefTable(table, ANS_ROW, path) != 0) return 0;
  if (path % kRouteSlots != 2) return 1;
  const short prev = static_cast<short>(path - 1);
  const Clause P = sep::ClauseOf(*this, ANS_B, prev);
  if (HasPrefix(P)) return 1;
  const Clause R = sep::ClauseOf(*this, ANS_B, path);
  // Negative offsets from y read the end of P, the clause just before it. The tests on e in the
  // conditions below make sure that the ending looked for lies wholly within P.
  const Clause y = SpdClause(*this, ANS_ROW, prev);  // U, its answer
  const int e = P.L;
  if (R.h[13] != 0 && P.h[13] > 63 && (P.h[7] & 0x0F) == 0 && e == P.S) {
    if (!y.exists()) return 1;
    if (At(y, 0, "ﾄｳ")) {
      if (y.S == 2 || (y.S == 3 && At(y, 2, "ﾆ"))) {
        // ﾄｳ or ﾄｳﾆ after P drops the path unless P has one of the listed endings. With P ending
        // in ｶｲ, for example, this return is passed over and the path stays.
        if (!(P.h[0] & 0x08) && (e < 2 || !(At(y, -2, "ｶｲ") || At(y, -2, "ｷﾝ"))) &&
            (e < 3 || !At(y, -3, "ﾘｮｳ")) &&
            (e < 2 || !(At(y, -2, "ｶﾝ") || At(y, -2, "ｹﾝ") || At(y, -2, "ｺｳ") ||
                        At(y, -2, "ｹｲ") || At(y, -2, "ｾｲ") || At(y, -2, "ﾀﾝ"))) &&
            (e < 4 || !At(y, -4, "ﾋﾞｮｳ")))
          return 0;
        if ((e > 0 && At(y, -1, "ｶ")) || (e > 2 && At(y, -3, "ﾌﾞﾝ"))) return 0;
      }
    } else if (y.S == 3 && At(y, 0, "ｶﾞﾜ")) {
      return 0;
    }
  }
  // This test stands outside the block above, so ﾐ|ｶﾀ drops the path whatever the flags of P and R
  // are.
  if (y.S == 2 && At(y, 0, "ｶﾀ") && e != 0 && At(y, -1, "ﾐ")) return 0;
  return 1;
}

// Names the boundary for a route's second slot. 0 means no rule names one, 10 leaves the boundary
// to the path's own analysis, and 20 + n makes the second clause n codes long.
short CAnalysis::SepSpdUra2Chk(short route) {
  const short first = static_cast<short>(route * kRouteSlots);
  const short second = static_cast<short>(first + 1);
  // This is a lasting change to the object: the three slots of the route are recorded before any
  // rule can return.
  for (int k = 0; k < 3; ++k) m_nRouteSlot[k] = static_cast<SHORT>(first + k);
  const short front = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const bool compound = m_pEngine != nullptr && m_pEngine->HenMode == 1;
  const Clause A = sep::ClauseOf(*this, ANS_B, first);
  const Clause B = SpdClause(*this, ANS_B, second);
  const Clause C = SpdClause(*this, ANS_ROW, second);  // yC
  const Clause A3 = SpdClause(*this, ANS_ROW, first);  // yA3
  const int f = B.L;

  // 1. Nothing after the committed part to move.
  if (C.pos - 1 < front) return 0;
  // 2. The tables.
  const short c = Ura2ChkTableCode(*this, second);
  // The table counts back from the clause's end, while the result counts from its start. With f =
  // 6 and code 22 this gives 6 - 22 + 40 = 24, a clause of 4 codes. Codes below 20 pass through
  // unchanged.
  if (c != 0) return c < 20 ? c : static_cast<short>(f - c + 40);
  // 3, 4. A number and its counter ｶｲ or ｼﾞｮｳ.
  if (f > 2 && C.at(-3) <= 0xA5 && At(C, -2, "ｶｲ")) return static_cast<short>(f + 18);
  // ｼﾞｮｳ is four codes long, so f + 16 is 20 + (f - 4). Requiring f > 4 leaves at least one code
  // in the clause.
  if (f > 4 && C.at(-5) <= 0xA5 && At(C, -4, "ｼﾞｮｳ")) return static_cast<short>(f + 16);
  // 5.
  auto marked = [](const Clause& x) {
    return (x.h[7] & 0x0F) || (x.h[4] & 0x20) || (x.h[6] & 0x40);
  };
  if (compound || marked(A) || marked(B)) return 10;
  // 6. A word that may stand alone at the second clause's start.
  const short g = SepSpdChkTable(pucSepSpdUra2ChkData2, static_cast<short>(B.pos));
  // The word must be shorter than the clause, or there would be nothing to cut. ﾏﾀﾊ in a clause of
  // 5 codes gives 23. If the clause has a tail or its word carries one of the tested bits, the
  // boundary is left to the analysis instead.
  if (g != 0 && g < f) {
    if ((A.h[0] & 0x07) || (B.h[0] & 0x07) || f != B.S) return 10;
    return static_cast<short>(g + 20);
  }
  // 7.
  if (((f >= 2 && At(B, 0, "ｶｸ")) || (f > 1 && At(B, 0, "ｿｳ"))) &&
      !(At(C, -1, "ﾄ") && At(C, 0, "ｲｳ"))) {
    // Only a main clause with a tail of two or more codes, followed by a boundary after ｶﾗ,
    // reaches the 22, which ends the clause right after the two codes ｶｸ or ｿｳ.
    if (A.tail() == 0 || A.tail() == 1 || !At(A3, -2, "ｶﾗ")) return 10;
    return 22;
  }
  // 8. A closing mark.
  if (In(B.at(0), "\")]}") && !At(B, 1, "ﾅﾄﾞ")) return 10;
  // 9.
  const int l = B.S;
  if (f != l && l > 2 && ((B.h[15] | B.h[16] | B.h[14]) & 0x03) && At(B, l, "ﾅ") &&
      !At(B, l + 1, "ｺﾄ"))
    return 10;
  // 10.
  const int m = A.L, o = A.S;
  if (m - o >= 2 && At(A3, -2, "ｶﾗ") && (At(A3, 0, "ﾀﾞﾆ") || At(A3, 0, "ﾀﾞﾉ")) && A.h[12] < 32)
    return static_cast<short>(m + (m - o) + 18);
  // 11 - 17.
  if ((A.h[0] & 0x07) || (B.h[0] & 0x07)) return 10;
  if (GetTangoHyokiLen(ANS_B, first) == 3 && (GetTangoHyokiLen(ANS_B, second) != 2 || f != B.S))
    return 10;
  if (HasPrefix(A) || (FuzoEnd(A, 2) != 0 && FuzoEnd(B, 1) != 0)) return 10;
  if (A.exists() && A.L == A.S + 2 && At(B, A.S, "ﾆﾃ")) return 10;
  if (B.exists() && f - B.S == 1 && (B.h[15] & 0x20)) return 10;
  if (f > 1) {
    if (f - B.S == 1 && B.h[13] > 63 && At(C, -1, "ｶ") && !In(C.at(0), "ﾗｼ")) return 10;
    // Here 0 is a decision and not a miss: after ｼ or ｳ the cascade ends without a boundary and
    // the rules below are not tried.
    if (f - B.E == 1 && (B.h[15] & 0x02)) return In(C.at(-1), "ｼｳ") ? 0 : 10;
  }
  if (f == 4 && At(B, 0, "ｾﾞﾝ") && GetTangoHyokiLen(ANS_B, first) <= 2 && A.tail() <= 2 &&
      A.kakari == 0)
    return 10;
  // 18.
  return B.pos >= front ? 0 : 10;
}

// Names the boundary for a third slot, with the same meaning of 0, 10 and 20 + n as SepSpdUra2Chk.
// It judges mostly by the second slot, path - 1, so that slot's answers must already be in place.
short CAnalysis::SepSpdUra2Make(short path) {
  const short first = static_cast<short>(path - path % kRouteSlots);
  const short second = static_cast<short>(first + 1);
  const short prev = static_cast<short>(path - 1);
  const short front = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const bool compound = m_pEngine != nullptr && m_pEngine->HenMode == 1;
  const Clause A = sep::ClauseOf(*this, ANS_B, first);
  const Clause P = SpdClause(*this, ANS_B, prev);
  const Clause yP = SpdClause(*this, ANS_B, path);
  const Clause Q = SpdClause(*this, ANS_ROW, prev);  // yQ

  // 1, 2.
  if (Q.pos <= front) return 0;
  if (P.pos < front || compound || (A.h[7] & 0x0F) || (A.h[6] & 0x40) || (P.h[7] & 0x0F) ||
      (P.h[6] & 0x40))
    return 10;
  // 3. The table.
  const short d = SepSpdRefTable(pucSepSpdUra2MakeData, ANS_ROW, second);
  // The same conversion as for the second slot, based on the second slot's clause: ﾄｳ| with code
  // 22 after a clause of 5 codes gives 5 - 22 + 40 = 23, a clause of 3.
  if (d != 0) return d < 20 ? d : static_cast<short>(GetYomiLen(ANS_B, second) - d + 40);
  // 4. The boundary a word start gives, and the syllables of P's word.
  const short w = SepSpdChkTable(pucSepSpdUra2MakeBData, static_cast<short>(yP.pos));
  // This is the fallback the later rules return when they raise no objection. A listed word start
  // wins over the single-code split, and the fallback may itself be 0, in which case no boundary
  // is named.
  short res = w != 0 ? static_cast<short>(20 + w) : (SepSpdCheckTatinaori(path) ? 21 : 0);
  // Without a word the count is 0, which passes the "fewer than 3" test below.
  const short mora = m_pYomi != nullptr && P.exists() && P.S > 0
                         ? GetOnsetuLen(m_pYomi + P.pos, static_cast<short>(P.S))
                         : 0;
  // 5 - 7. Demerits, with the style's own deductions.
  const short style = Style();
  auto styleDemerit = [&](short i) -> bool {
    if (style & kColloquialRules) return SepSelGentenHanasi(ANS_B, i) != 0;
    if (style & kLiteraryRules) return SepSelGentenBungo(ANS_B, i) != 0;
    return false;
  };
  // The style's deductions are consulted only when the clause has a tail; a bare word with the
  // demerit is enough by itself.
  if (SepSelIsKkrGenten(ANS_B, second) && ((P.exists() && P.L == P.S) || styleDemerit(second)))
    return 10;
  if (SepSelIsKkrGenten(ANS_B, first) && ((A.exists() && A.L == A.S) || styleDemerit(first)))
    return 10;
  // 8.
  const TANGO_INF* wa = GetTango(ANS_B, first);
  const TANGO_INF* wp = GetTango(ANS_B, prev);
  // Both slots must hold a word of the same length with equal dictionary information. A missing
  // entry makes them differ, and the pointers are tested before they are read.
  const bool same = A.S == P.S && wa != nullptr && wp != nullptr && wa->dwInfo == wp->dwInfo;
  const int h = P.L;
  if (h == P.E) {
    // 9.
    if ((!same && A.E >= h) ||
        ((IsTotalHinHukusi(ANS_B, prev) || (P.h[14] & 0x40)) && !At(yP, 0, "ﾅ") && mora < 3))
      return res;
    if (P.h[13] & 0x20) return HasPrefix(P) ? 10 : res;
    if (HasPrefix(P) || HasPrefix(A) || ((P.h[13] & 0x80) && P.h[12] > 1) || (P.h[0] & 0x07))
      return 10;
    if (GetTangoHyokiLen(ANS_B, prev) == 1 && h == P.S) return res;
    // A start in ｼ goes to the analysis, but ｼﾞ does not, because the voicing mark makes it
    // another syllable.
    if (!same || (At(yP, 0, "ｼ") && yP.at(1) != yomi::kDakuten)) return 10;
    if (In(Q.at(-1), "ｲｶｷｼｽ")) return 10;
    if ((h > 3 && At(Q, -2, "ﾃﾝ")) || (h > 4 && At(Q, -3, "ｶﾞ"))) return 10;
    if (h > 3 && In(Q.at(-2), "ｼﾀﾄﾆﾉﾊ")) return 10;
    if (m_nYomiLen - Q.pos >= 2 && At(Q, -1, "ﾅ") && At(Q, 0, "ｶﾞ")) return 10;
    return res;
  }
  // 10.
  if (!same) return 10;
  if (In(Q.at(-1), "ｲｶｻｼｾﾀﾃﾄﾆﾉﾍﾓﾔ")) return 10;
  // After ｳ only ｿｳ goes to the analysis; any other ｳ keeps the fallback boundary.
  if (At(Q, -1, "ｳ")) return At(Q, -2, "ｿ") ? 10 : res;
  if (At(Q, -2, "ｶﾞ") || At(Q, -2, "ﾁｬ") || At(Q, -2, "ﾃﾞ")) return 10;
  return res;
}

// Compares an alternative with its route's main path. 1 leaves the choice to the other rules in
// SepSpdMain; 0 lets a second slot through there, and a third slot if SepSpdUra2Chk names a
// boundary.
short CAnalysis::SepSpdCheck(short path, short first) {
  const short front = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const Clause Q = SpdClause(*this, ANS_B, first);
  const Clause R = sep::ClauseOf(*this, ANS_B, path);
  const Clause T = SpdClause(*this, ANS_ROW, first);  // yT
  const BYTE* V = T.v;
  const int r = Q.L, s = Q.S, u = Q.kakari;
  const short hl = GetTangoHyokiLen(ANS_ROW, first);
  const int start = Q.pos;
  if (!T.exists() || (V[7] & 0x0F) || (V[0] & 0x10) || (V[4] & 0x20) || (V[6] & 0x40) ||
      (Q.h[4] & 0x20) || (Q.h[6] & 0x40) || (R.h[4] & 0x20) || (R.h[6] & 0x40))
    return 0;
  // 1. The third path against the second path's table boundary.
  if (path == first + 2) {
    const short second = static_cast<short>(first + 1);
    const short c = Ura2ChkTableCode(*this, second);
    // True when the table's boundary is exactly where this path's clause ends. With a second
    // clause of 6 codes and this one of 4, code 22 equals 6 - 4 + 20.
    if (c == 20 || (c != 0 && c == GetYomiLen(ANS_B, second) - GetYomiLen(ANS_B, path) + 20))
      return 0;
  }
  // 2. ...ﾆ ｵｲﾃ.
  if (r != s && T.L > 2 && At(T, -1, "ﾆ") && At(T, 0, "ｵｲﾃ") &&
      !(IsTotalHinRentai(ANS_B, path) && T.L > 3 && T.at(3) == yomi::kDakuten))
    return 1;
  // 3 - 5.
  if ((SepSelIsKkrGenten(ANS_B, first) && r == s) || SepSelIsKkrGenten(ANS_ROW, first)) return 0;
  if (IsTotalHinJosi(ANS_B, first) && IsTotalHinJosi(ANS_B, path) && r != s && R.L == R.S)
    return 0;
  if (hl == 1 && (T.L == T.S || HasPrefix(T))) return 0;
  // 6.
  if (u == 8) {
    if (!((V[13] > 63 || (V[13] & 0x20)) && hl > 1)) return 0;
    // An end of 0 for the last ancillary word means there is none. The test on index 1 further
    // down then covers exactly one, and with two or more the answer is 0.
    if (FuzoEnd(Q, 0) == 0) {
      if (((Q.h[13] & 0x80) || (Q.h[14] & 0x02)) && At(T, -1, "ﾅ") && At(T, 0, "ｻｿｳ")) return 0;
      const bool no = ((Q.h[14] & 0x40) && s > 3 && At(T, -1, "ﾉ")) ||
                      ((Q.h[14] & 0x02) && r - 1 == s && At(T, -1, "ﾅ"));
      return start >= front && !no ? 1 : 0;
    }
    if (FuzoEnd(Q, 1) == 0) {
      if (In(T.at(-1), "ｲﾙ") || (At(T, -1, "ﾉ") && At(T, 0, "ｳ")) || At(T, 0, "ﾋﾞ") ||
          At(T, 0, "ﾘｺ"))
        return 0;
      return start >= front ? 1 : 0;
    }
    return 0;
  }
  // 7.
  if (u == 2 || (u == 3 && FuzoEnd(Q, 1) == 0)) {
    // All of these must hold for the rule to go on. The table looks at the boundary of `path`,
    // while the other tests look at the main path's third clause.
    const bool all = T.L > 2 &&
                     ((V[15] & (0x80 | 0x40 | 0x03)) || (V[16] & 0x03) || (V[14] & 0x02)) &&
                     !(T.S == 1 && At(T, 0, "ｷ")) && !(u == 3 && At(T, -1, "ﾍ")) &&
                     !((Q.h[15] & 0x20) && At(T, -1, "ｼ")) &&
                     !((Q.h[14] & 0x80) && r == 4 && At(T, -4, "ﾄﾞｳｶ")) &&
                     SepSpdRefTable(pucSepSpdChkData, ANS_ROW, path) == 0;
    if (!all) return 0;
    if (Q.h[13] != 0 && r - s >= 2 && m_nYomiLen - T.pos >= 3 && At(T, -2, "ｶﾞ") &&
        At(T, 0, "ｲﾖｳ"))
      return 0;
    // Read without the double negation, this answers 0 in two cases that exclude each other. If ﾆ
    // stands before the boundary, the bit of R decides; if it does not, the two bits of Q decide,
    // together with a tail of at most two codes.
    if (!((Q.h[13] < 0x80 || !(Q.h[3] & 0x10) || r - s > 2 || At(T, -1, "ﾆ")) &&
          !((R.h[14] & 0x80) && At(T, -1, "ﾆ"))))
      return 0;
    if ((Q.h[14] & 0x80) && s == 4 && At(T, -1, "ｶ")) return 0;
    if (u == 2) {
      if (At(T, -2, "ﾉﾆ") && FuzoCount(Q) > 1) return 0;
      if (At(T, -1, "ﾆ") && At(T, 0, "ｶｲ")) return 0;
      if (r - s > 2 && At(Q, s, "ｶﾞ")) return 0;
    }
    if ((r - s >= 2 && At(T, -2, "ｶﾞﾀ")) ||
        ((Q.h[13] != 0 || (Q.h[14] & (0x80 | 0x01))) && At(Q, s, "ﾊ")))
      return 0;
    // After ﾆ, a third clause in ｵｲ passes only as ｵｲﾃ. ｵｲﾃﾞ is turned away, since the voicing
    // mark makes the last syllable ﾃﾞ.
    if (T.L > 1 && At(T, -1, "ﾆ") && At(T, 0, "ｵｲ") &&
        (T.L < 3 || !At(T, 2, "ﾃ") || (T.L > 3 && T.at(3) == yomi::kDakuten)))
      return 0;
    return start >= front ? 1 : 0;
  }
  // 8, 9.
  return u == 1 && !(Q.h[0] & 0x07) ? 1 : 0;
}

// A 1 counts against the alternative: SepSpdMain then drops it unless SepSpdCheck answers 0. Most
// tests read the start of the path's own third clause, y3, and T is the main path's.
short CAnalysis::SepSpdMake(short path, short first) {
  const short front = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const Clause Q = SpdClause(*this, ANS_B, first);
  const Clause R = sep::ClauseOf(*this, ANS_B, path);
  const Clause T = SpdClause(*this, ANS_ROW, first);  // yT
  const Clause y3 = SpdClause(*this, ANS_ROW, path);
  const BYTE* V = T.v;
  const int d = m_nYomiLen - y3.pos;
  const bool aff = IsTotalHinSettou(ANS_B, path) || IsTotalHinSetubi(ANS_B, path) ||
                   IsTotalHinHukusi(ANS_B, path);
  // 1 - 3.
  if ((Q.h[6] & 0x40) || (R.h[6] & 0x40) || (V[6] & 0x40)) return 0;
  if (Q.pos < front || !T.exists() || (V[7] & 0x0F)) return 0;
  // For a third slot, a table boundary or a demerit on the second slot settles the answer at 0
  // before the third clause is read.
  if (path == first + 2) {
    const short second = static_cast<short>(first + 1);
    if (SepSpdRefTable(pucSepSpdUra2MakeData, ANS_ROW, second) != 0) return 0;
    const Clause B2 = sep::ClauseOf(*this, ANS_B, second);
    if (SepSelIsKkrGenten(ANS_B, second) && B2.exists() && B2.L == B2.S) return 0;
    if (SepSelIsKkrGenten(ANS_ROW, second)) return 0;
  }
  // 4 - 7. The third clause's start.
  if (SepSpdChkTable(pucSepSpdMakeData, static_cast<short>(y3.pos)) != 0) return 0;
  if (d >= 2) {
    for (const char* two : {"ﾆｵ", "ﾆﾀ", "ﾆﾂ", "ﾆﾊ", "ｶﾆ", "ｶﾗ", "ｷｼ", "ﾄﾉ", "ﾔﾓ"}) {
      if (At(y3, 0, two)) return 1;
    }
  }
  if (d > 3 && At(y3, 0, "ｶｶﾞ") && In(y3.at(3), "ﾅﾗ")) return 1;
  if (d >= 2) {
    // ﾄｶ counts unless it continues as ﾄｶﾞ, ﾄｶｼｶ, or ﾄｶｲ without a following ｼ. The tests on d let
    // a reading that ends right after ﾄｶ count too.
    if (At(y3, 0, "ﾄｶ") &&
        (d < 3 || (y3.at(2) != yomi::kDakuten && (!At(y3, 2, "ｲ") || (d > 3 && At(y3, 3, "ｼ"))))) &&
        (d < 4 || !At(y3, 2, "ｼｶ")))
      return 1;
    if (At(y3, 0, "ﾉﾄ") && (d < 3 || y3.at(2) != yomi::kDakuten)) return 1;
  }
  // 8 - 12.
  const int e = Q.h[0] & 0x07;
  // The low three bits serve as a length: if they hold 2 and this path's word is at least two
  // codes shorter than the main path's, the answer is 0.
  if (e != 0 && Q.S - R.S >= e) return 0;
  // The word must be shorter than those of both earlier slots, so being shorter than the main
  // path's alone is not enough.
  if (path % kRouteSlots == 2 && !aff && (R.h[13] & 0x80) && R.h[12] > 1 &&
      R.S < sep::ClauseOf(*this, ANS_B, first).S &&
      R.S < sep::ClauseOf(*this, ANS_B, static_cast<short>(first + 1)).S)
    return 1;
  if (V[0] & 0x10) return 0;
  if (!aff && (R.h[14] & 0x08)) return 1;
  if (Q.L != 0 && T.L > 2 && (V[15] > 3 || V[16] > 7) && At(T, -1, "ﾆ") && At(T, 0, "ｵｲﾃ"))
    return 1;
  // 13, 14.
  if (SepSpdCheckTatinaori(path)) return 0;
  const short w =
      SepSpdChkTable(pucSepSpdUra2MakeBData, static_cast<short>(GetYomiPos(ANS_B, path)));
  // A listed word counts only if it is as long as the main path's second clause: ｼﾞｮｳ, four codes,
  // against a clause of 4 gives 1.
  return w != 0 && w == Q.L ? 1 : 0;
}

// Decides whether a slot is kept, 1, or dropped, 0. The alternative is first weighed against its
// main path, then against the other route, and the last step can only turn a 1 into a 0. Because
// later steps override earlier ones, their order is part of the result.
short CAnalysis::SepSpdMain(short path) {
  const short route = static_cast<short>(path / kRouteSlots);
  const short first = static_cast<short>(route * kRouteSlots);
  const short second = static_cast<short>(first + 1);
  const short third = static_cast<short>(first + 2);
  auto has = [this](short set, short i) { return GetYomiLen(set, i) > 0; };
  // 1, 2.
  if (route == 1 && (!has(ANS_A, path) || !has(ANS_B, path))) return 0;
  // In this mode the slot is accepted before the route's slots are recorded and before any reading
  // rule runs.
  if (m_pEngine != nullptr && m_pEngine->HenMode == 1) return 1;
  // 3.
  for (int k = 0; k < 3; ++k) m_nRouteSlot[k] = static_cast<SHORT>(first + k);
  // An alternative without a second clause is dropped where the main path has one.
  if (path != first && has(ANS_B, first) && !has(ANS_B, path)) return 0;
  // 4. The alternative against the route's main path.
  short answer = 1;
  if (path != first) {
    const short mk = SepSpdMake(path, first);
    const short ck = SepSpdCheck(path, first);
    const short er = SepSpdErase(path, pucSepSpdEraseData2);
    // A third slot needs a rule that names its boundary, unless it is the
    // next shorter pick offered where none did.
    const bool named = path == second || (path == third && m_nNextShorter[path] != 0) ||
                       SepSpdUra2Chk(route) != 0 || SepSpdUra2Make(path) != 0;
    bool keep = mk == 0 && er != 0 && named;
    // A 0 from SepSpdCheck outranks the other rules here: a second slot is kept even if SepSpdMake
    // and SepSpdErase speak against it.
    if (ck == 0) keep = path == second ? true : (SepSpdUra2Chk(route) != 0 || keep);
    // For a slot not marked valid, the erase table applies again, undoing the override above. With
    // SepSpdCheck and SepSpdErase both 0, a second slot gives 1 if valid and 0 if not.
    answer = m_nSlotValid[path] ? keep : (keep && er != 0);
    // Applies to the first route when the second route's second clause starts no earlier than this
    // path's third. Unless the exception below holds, the path then needs a second word as long as
    // the main path's.
    if (route == 0 && has(ANS_B, kRouteSlots) &&
        GetYomiPos(ANS_B, kRouteSlots) >= GetYomiPos(ANS_ROW, path)) {
      const Clause a = sep::ClauseOf(*this, ANS_A, path);
      const Clause b = sep::ClauseOf(*this, ANS_B, path);
      const Clause a4 = sep::ClauseOf(*this, ANS_A, kRouteSlots);
      const bool nouns = (a.v[13] & 0xCC) && (b.v[13] & 0xCC) &&
                         GetTangoHyokiLen(ANS_A, path) == 2 &&
                         GetTangoHyokiLen(ANS_B, path) <= 2 && a.exists() && a.L == a.S &&
                         b.exists() && b.L == b.S && (a4.v[13] & 0xCC) &&
                         GetTangoHyokiLen(ANS_A, kRouteSlots) == 3;
      if (!nouns && sep::ClauseOf(*this, ANS_B, 0).S != b.S) answer = 0;
    }
    // With no row answer in either earlier slot, the third slot is kept whatever was decided
    // above; the drops below still apply.
    if (path == third && !has(ANS_ROW, first) && !has(ANS_ROW, second)) answer = 1;
  }
  // 5. Boundaries the main path keeps, and third clauses that drop the path.
  if (path != 0) {
    // The main path's boundary is tested for every slot but 0, slot 4 included. Third slots add
    // the boundary of their route's second slot, and alternatives of the second route add that of
    // slot 4.
    bool force = SepSpdRefTable(pucSepSpdForceData, ANS_ROW, 0) != 0;
    if (path == 2) force = force || SepSpdRefTable(pucSepSpdForceData, ANS_ROW, 1) != 0;
    if (route == 1 && path != kRouteSlots)
      force = force || SepSpdRefTable(pucSepSpdForceData, ANS_ROW, kRouteSlots) != 0;
    if (path == 6) force = force || SepSpdRefTable(pucSepSpdForceData, ANS_ROW, 5) != 0;
    const short word =
        SepSpdChkTable(pucSepSpdEraseWord, static_cast<short>(GetYomiPos(ANS_ROW, path)));
    // This is the other erase table, so a path that passed the first one can still fall here. For
    // slot 4 only the table is tested, because the reading rules in SepSpdErase are for third
    // slots.
    const short er2 = SepSpdErase(path, pucSepSpdEraseData);
    if (force || word != 0 || er2 != 1) answer = 0;
  }
  return answer;
}
