// CAnalysis: co-occurrence post-checks and style rules. A relation found
// in a slot of the other route than the selected one would pull the
// selection away from the dependency choice: CatPostChkMain decides
// whether such a slot may be matched at all, CatPostAfterChk whether a
// relation of its clauses 2 and 3 may stand. The style rules add the
// particle readings of regional and literary styles and refuse pairs that
// those styles read otherwise.
#include "ce/expression_style.h"
#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/cat_tables.h"

using namespace catchk;

namespace {


// Stands in for a missing vector, so the tests below can index its bytes without a null check; the
// bit tests on it then come out false.
const BYTE kNoVec[kAnsHinVecLen] = {};

// A null record counts as not bare, so callers may test a missing word directly.
bool Bare(const void* k) { return k != nullptr && L(k) == S(k); }

// Byte 15 counts with any bit set. Byte 16 counts for every value but 0 and 4: 4 is not above 7
// and has neither low bit, while 5 passes by its low bit and 8 by its size. Bit 0x02 of byte 14 is
// enough by itself.
bool Conj(const BYTE* v) {
  return v[15] > 3 || v[16] > 7 || (v[15] & 3) || (v[16] & 3) || (v[14] & 0x02);
}

// Byte 40 is the low half: 0x34 and 0x12 give 0x1234.
WORD WordNo(const void* k) { return static_cast<WORD>(B(k, 40) | B(k, 41) << 8); }

}  // namespace

// The clause views of the post-checks: answer, vector, reading, ancillary
// length and notation length of clause k of a slot.
struct CAnalysis::CatClause {
  const CKohoCommon* A = nullptr;
  const BYTE* V = kNoVec;
  CatYomi R;
  int F = 0;
  short N = 0;
  int D = 0;

  CatClause(CAnalysis& a, short k, short x) {
    // A slot out of range leaves the defaults: no answer, the zero vector and zero lengths. Code
    // that reads A must therefore have checked the slot first.
    if (!SlotOkIndex(x)) return;
    A = a.GetAns(k, x);
    const BYTE* v = a.GetTngVec(k, x);
    if (v != nullptr) V = v;
    R = ClauseYomi(a, k, x);
    F = L(A) - S(A);
    N = a.GetTangoHyokiLen(k, x);
    D = B(A, 42);
  }
  // The clause ends with the literal.
  bool ends(const YomiLit& lit) const { return R.ends(L(A), lit); }
  // The code n places before the clause's end (1 the last).
  unsigned char last(int n) const { return R.at(L(A) - n); }
};

// Answers 1 when slot a may be matched against the selected slot s. The tests run from cheap to
// dear: length, position, score, then the lexical rules of CatPostChkDetail. The first one that
// decides ends the check, so their order matters.
short CAnalysis::CatPostChkMain(short a) {
  const short s = m_nSelSlot[0];
  if (!SlotOkIndex(a) || !SlotOkIndex(s)) return 0;
  if (!CatHasYomi(ANS_B, a) || !CatHasYomi(ANS_ROW, a)) return 0;
  const short totA = GetYomiLen(ANS_SUM, a), totS = GetYomiLen(ANS_SUM, s);
  // A slot that covers more of the reading than the selected one is allowed before its clauses are
  // looked at.
  if (totA > totS) return 1;
  const CatClause A1(*this, ANS_A, a), A2(*this, ANS_B, a), A3(*this, ANS_ROW, a);
  const CatClause S1(*this, ANS_A, s), S2(*this, ANS_B, s);
  const SHORT* Sc = m_nSlotScore;

  // Marks a strong second and third clause: the second bare, both with byte 13 set and notations
  // longer than one unit. It excuses a slot from two of the position refusals below.
  const bool Lf = Bare(A2.A) && A2.V[13] && A3.V[13] && A2.N > 1 && A3.N > 1 &&
                  !IsTotalHinHukusi(ANS_B, s) && !(S2.R.begins(u"ｶﾞｲｼ"_y) && S(S2.A) >= 4) &&
                  !(S2.R.begins(u"ﾆｻｲ"_y) && S(S2.A) >= 3);
  const short end3a = GetYomiPos(ANS_END, a), start3s = GetYomiPos(ANS_ROW, s);
  if (end3a < start3s) return 0;
  // The slot ends just where the third clause of the selected one starts, so it lacks that whole
  // clause. It passes on only if it is strong and its third clause is not of table kind 1 or 2.
  if (end3a == start3s) {
    if (!Lf) return 0;
    const short suffix = SepSelChkTable(pucSepSelNinsyoSetubiData, ANS_ROW, a);
    if (suffix == 1 || suffix == 2) return 0;
    // Both slots start with the same word, bare in slot a. Then slot a needs a relation already
    // recorded in its second clause, unless the selected first clause is that word plus ｶ alone.
    if (WordNo(A1.A) == WordNo(S1.A) && S(S1.A) == S(A1.A) && S(S1.A) == L(A1.A)) {
      const CAT_KH* c2 = GetCat(ANS_B, a);
      const bool related = c2->nKind && c2->nCode3;
      if (!related && !(L(S1.A) == S(S1.A) + 1 && S1.ends(u"ｶ"_y))) return 0;
    }
  } else if (totS > totA && !Lf && m_nSlotValue[s] > 2) {
    // Slot a reaches into the third clause of the selected slot but is shorter in total; a
    // selected value above 2 then keeps it out.
    return 0;
  }
  // The ｲｳﾁ exception only withholds this early acceptance; such a slot can still pass one of the
  // later tests.
  if (Sc[a] >= Sc[s] && !(S(A2.A) == 3 && A2.R.begins(u"ｲｳﾁ"_y))) return 1;
  // An existing relation in the first clause buys ten points: against a selected score of 60, a
  // slot with 50 passes and one with 49 goes on.
  if (GetCat(ANS_A, a)->nKind && !GetCat(ANS_A, s)->nKind && Sc[a] >= Sc[s] - 10) return 1;
  // Slots of the first route are done here, so the stricter tests below concern the other routes.
  if (a / kRouteSlots == 0) return 1;
  if (L(S1.A) == 0 || L(A1.A) == 0 || !CatHasYomi(ANS_ROW, s) || !CatHasYomi(ANS_ROW, a) ||
      (B(A1.A, 3) && B(A1.A, 3) != B(S1.A, 3)) || B(S2.A, 3))
    return 0;
  // Within 15 points the lexical rules decide. CatPostChkDetail takes the selected slot first and
  // the candidate second; both are shorts, so swapped arguments would compile unnoticed.
  if (B(A2.A, 3) == 0 && Sc[a] >= Sc[s] - 15) return CatPostChkDetail(s, a);
  return 0;
}

// The numbered rules are tried in order and the first that fits answers. A rule that returns 1
// thus shields the slot from the refusals after it, and a slot that no rule catches is accepted at
// the end.
short CAnalysis::CatPostChkDetail(short s, short a) {
  if (!SlotOkIndex(s) || !SlotOkIndex(a)) return 0;
  const CatClause A1(*this, ANS_A, a), A2(*this, ANS_B, a), A3(*this, ANS_ROW, a);
  const CatClause S1(*this, ANS_A, s), S2(*this, ANS_B, s), S3(*this, ANS_ROW, s);
  const SHORT* Sc = m_nSlotScore;
  const BYTE* P = S1.V;
  const auto adverb = [&](short k, short x) { return IsTotalHinHukusi(k, x) != 0; };
  const auto adverbT = [&](short k, short x) { return IsTotalHinHukusiT(k, x) != 0; };
  const auto suffix = [&](short k, short x) { return IsTotalHinSetubi(k, x) != 0; };

  // 1.
  if ((A1.ends(u"ﾃﾀ"_y) && A1.F > 1) || (A1.ends(u"ﾃﾞﾀ"_y) && A1.F > 2)) return 0;
  // 2.
  if (adverbT(ANS_B, a) && Conj(A3.V)) return 1;
  // 3.
  if ((A2.V[14] & 0x40) && A2.F == 0) {
    // A table hit for the best slot of the second route blocks only this shortcut; the later rules
    // still judge the slot.
    const short best = m_nSelRouteBest[1];
    const bool deny =
        SlotOkIndex(best) && SepSelChkTable(pucSepSelDenyRentaiData, ANS_B, best) != 0;
    if (!deny && A3.V[13]) return 1;
  }
  // 4.
  if (S(A2.A) == 3 && A2.R.begins(u"ﾊｲﾂ"_y)) return 0;
  // 5.
  if (S1.D == 8 && (S2.V[13] >= 64 || suffix(ANS_B, s))) {
    if (A1.F == S1.F + 1 && A1.ends(u"ﾆ"_y)) return 0;
    if (S1.F > 0 && S1.ends(u"ﾉ"_y)) {
      if (S1.F < A1.F) return 0;
      // A voiced kana is two codes, so ｼﾞ also begins with ｼ; the test for the voicing mark 0xDE
      // keeps ｼﾞ out of this refusal.
      if (S2.R.begins(u"ｳﾁ"_y) || S2.R.begins(u"ｳｼ"_y) ||
          (S2.R.begins(u"ｼ"_y) && S2.R.at(1) != 0xDE))
        return 0;
    }
    // Must stay ahead of the refusal of one-code stems a few lines down, which would otherwise
    // catch ﾒ as well.
    if (S(A2.A) == 1 && A2.R.begins(u"ﾒ"_y)) return 1;
    if (E(S1.A) == L(S1.A)) return 0;
    if ((P[15] > 3 || P[16] > 7) && S1.F <= 2 && S1.ends(u"ﾀ"_y)) return 0;
    if (A2.V[13] && S(A2.A) == 1 && !A2.R.begins(u"ｷ"_y)) return 0;
    if (A1.F > 1 && A1.ends(u"ｼ"_y)) return 0;
  }
  // 6.
  if (P[13] > 63 && P[12] < 2 && !(P[0] & 0x0F) && S1.F == 0 && suffix(ANS_B, s)) {
    // These acceptances come before the two refusals by notation length, so a one-unit notation in
    // the selected second clause counts only when none of them fits.
    if (!Conj(A2.V) && A2.F == 0 && !Conj(A3.V) && Sc[a] >= Sc[s] - 5) return 1;
    if (adverb(ANS_A, a) && L(A1.A) >= 2 && A1.N >= 2 && !A1.R.begins(u"ｺｳ"_y)) return 1;
    if (L(A1.A) == 3 &&
        (A1.R.begins(u"ﾄﾞｳ"_y) || A1.R.begins(u"ｷｮｳ"_y) || A1.R.begins(u"ﾌﾞﾝ"_y)))
      return 1;
    if (L(A1.A) == 2 && A1.R.begins(u"ｼﾝ"_y)) return 1;
    if (S2.N == 1) return 0;
    if (S2.N == 2 && S(S2.A) > 3 && S2.R.begins(u"ｶﾞ"_y)) return 0;
  }
  // 7.
  if (adverb(ANS_B, s) && Conj(S3.V) && !adverb(ANS_B, a) && Conj(A3.V)) return 0;
  // 8.
  if (adverbT(ANS_B, s) && S3.V[13] && !adverb(ANS_B, a) && A2.F && A3.V[13]) return 0;
  // 9.
  if (adverbT(ANS_A, s)) {
    if (S2.D == 8 && S3.V[13] && adverb(ANS_A, a) && A1.F && A2.D == 8 && A3.V[13]) return 0;
    if (Conj(S2.V) && !adverb(ANS_A, a) && A1.V[13] == 0 && A2.D == 8 && A3.V[13]) return 0;
    if (S2.V[13] && S(S1.A) != S(A1.A) && !adverb(ANS_A, a) && !(A1.V[14] & 0x20) && A2.V[13])
      return 0;
  }
  // 10.
  if (P[13] && S1.F == 0 && (S2.V[14] & 0x20) && S2.F == 0 && S3.V[13]) return 0;
  // 11.
  if (L(S1.A) < L(A1.A) && (A2.V[15] & 0xDC) && !adverb(ANS_A, a)) return 0;
  // 12.
  if (A1.V[15] & 0xDC) {
    const int n = A2.F;
    // Points past the stem of the second clause. It stays null when the reading holds fewer codes
    // than the clause claims, and the particle lookup is then skipped with result 0.
    const unsigned char* anc =
        A2.R.p != nullptr && L(A2.A) <= A2.R.avail ? A2.R.p + S(A2.A) : nullptr;
    const DWORD j = anc != nullptr ? CatChkYomiAgnJosi(anc, static_cast<short>(n)) : 0;
    // Refuses ancillary codes for which the lookup gives nothing or just bit 0x100000. A single
    // 0xC9 (ﾉ) escapes, unless the clause begins with ﾃ or bit 0x02 of byte 3 is set in the first
    // vector.
    if (n != 0 && (j == 0 || j == 0x100000) &&
        (n != 1 || A2.R.at(S(A2.A)) != 0xC9 || A2.R.begins(u"ﾃ"_y) || (A1.V[3] & 0x02)))
      return 0;
  }
  // 13.
  if ((P[14] & 0x02) && S1.D == 2 && S1.F == 1 && S1.ends(u"ﾆ"_y) && (S2.V[15] & 0xE0)) return 0;
  // 14.
  if ((P[13] & 0x20) && S1.F == 0) return 0;
  // 15.
  if (IsTotalHinJosi(ANS_A, s) && S1.F == 0) {
    const int w = S(S1.A);
    const unsigned char c = S1.R.at(0);
    if (w == 1 && OneOf(c, {0xC4, 0xC6, 0xC9, 0xCA, 0xCD, 0xD3})) return 0;
    if (w == 2 && (S1.R.begins(u"ｶﾞ"_y) || S1.R.begins(u"ﾃﾞ"_y) || S1.R.begins(u"ﾖﾘ"_y) ||
                   S1.R.begins(u"ｶﾗ"_y)))
      return 0;
  }
  // 16.
  const int e = A1.F;
  // These are read before the length is known to suffice; each use below first checks through e
  // that the codes belong to the ancillary part.
  const unsigned char c1 = A1.last(1), c2 = A1.last(2), c3 = A1.last(3), c4 = A1.last(4);
  // A final ｶ settles the matter here: ﾄｶ gives 1, while ﾀﾞﾄｶ, with e at least 4, and any other ｶ
  // give 0.
  if (e >= 1 && c1 == 0xB6 && B(A1.A, 3) == 0)
    return e > 1 && c2 == 0xC4 && !(e >= 4 && c4 == 0xC0 && c3 == 0xDE) ? 1 : 0;
  if (e >= 2 && ((c2 == 0xC0 && c1 == 0xDE) || (c2 == 0xC0 && c1 == 0xC6) || (c2 == 0xC6 && c1 == 0xC4)))
    return 0;
  if (e >= 4 && c4 == 0xB6 && c3 == 0xDE && c2 == 0xC0 && c1 == 0xB2) return 0;
  if (e == 3) {
    // ｦｼﾃ is kept only when the second clause itself ends in an ancillary ｦ.
    if (A1.ends(u"ｦｼﾃ"_y) && (A2.F < 1 || !A2.ends(u"ｦ"_y))) return 0;
    if (A1.ends(u"ﾃﾞﾓ"_y)) {
      if (S2.V[13] > 63 && !(S2.V[0] & 0x08) && S2.F == 0 && suffix(ANS_ROW, s)) return 0;
      if (S(A2.A) == 2 && A2.R.begins(u"ｼﾞ"_y)) return 0;
    }
    if (A1.ends(u"ﾄﾅﾗ"_y)) return 0;
  }
  // If the first clause of slot a has either flag, the selected one must have one too, though not
  // necessarily the same.
  if ((A1.V[3] & 0x80) || (A1.V[14] & 0x08))
    return (S1.V[3] & 0x80) || (S1.V[14] & 0x08) ? 1 : 0;
  return 1;
}

// Judges the pair held in m_pCatMng1 and m_pCatMng2 for slot m_nCatBun. Answer 1 lets the relation
// stand, also when a slot or manager is missing and there is nothing to compare.
short CAnalysis::CatPostAfterChk() {
  const short a = m_nCatBun, s = m_nSelSlot[0];
  if (!SlotOkIndex(a) || !SlotOkIndex(s) || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr)
    return 1;
  const short X = m_pCatMng1->nAnsSet, Y = m_pCatMng2->nAnsSet;
  const CCatTng* W1 = m_pCatKh1 != nullptr ? m_pCatKh1->pTng : nullptr;
  const CCatTng* W2 = m_pCatKh2 != nullptr ? m_pCatKh2->pTng : nullptr;
  const BYTE* v1 = W1 != nullptr ? W1->abyHin : kNoVec;
  const BYTE* v2 = W2 != nullptr ? W2->abyHin : kNoVec;
  const KHSUB* k1 = W1 != nullptr ? W1->pKhsub : nullptr;
  // True when both relation records carry bit 0x40 on the sides that face each other; such pairs
  // are held to the stricter tests below.
  const bool Q = m_pCatKh1 != nullptr && m_pCatKh2 != nullptr && (m_pCatKh1->nCode1 & 0x40) &&
                 (m_pCatKh2->nCode3 & 0x40);
  const SHORT* Sc = m_nSlotScore;
  const short totA = GetYomiLen(ANS_SUM, a), totS = GetYomiLen(ANS_SUM, s);
  const short end3a = GetYomiPos(ANS_END, a);
  const short start30 = GetYomiPos(ANS_ROW, 0);

  if (a / kRouteSlots == 1 && s / kRouteSlots == 0 && totS > totA && start30 < end3a) {
    if (Conj(v1) || Conj(v2)) return 0;
    // With totals of 12 and 8, the four codes from the end of slot a are counted; more than two
    // syllables left uncovered refuse the pair.
    if (Q && CatSyllablesAt(end3a, static_cast<short>(totS - totA)) > 2) return 0;
  }
  if (a / kRouteSlots == 1 && start30 >= end3a) {
    if (Q) return 0;
    // Also refuses when the first relation has no word, since Bare is false for null.
    if (!Bare(k1)) return 0;
  }
  {
    const short t = s;
    // Rounds down to the first slot of the group of four, so 6 becomes 4; the second clause is
    // compared with that slot, not with the selected one.
    const short tf = static_cast<short>(t & ~3);
    const CatClause T1(*this, ANS_A, t), A1(*this, ANS_A, a), A2(*this, ANS_B, a);
    const CatClause F2(*this, ANS_B, tf);
    const auto big = [](const void* k) { return B(k, 33) > 63 || (B(k, 33) & 0x08); };
    if (Bare(T1.A) && Bare(A1.A) && big(T1.A) && big(F2.A) && big(A1.A) && !(v1[13] & 0x08) &&
        GetTangoHyokiLen(ANS_A, s) == 2 && F2.N == 2 && A1.N == 3) {
      if (A2.N == 1 && !Bare(k1)) return 0;
      // Counts the notation units up to the terminator, and stops at kHyokiMax in case the buffer
      // is full.
      int units = 0;
      if (W1 != nullptr) {
        while (units < kHyokiMax && W1->tango.wzHyoki[units] != 0) ++units;
      }
      if (units == 1) return 0;
    }
  }
  if (Q) {
    bool T = SepSelChkTable(pucCatPostAfterChkData, X, a) != 0 ||
             SepSelChkTable(pucCatPostAfterChkData, Y, a) != 0;
    const short prev = static_cast<short>(X - 1);
    const BYTE* vp = GetTngVec(prev, s);
    // A suffix after a bare clause needs a lead of at least five points; with less it is treated
    // like a table hit.
    if (Sc[a] < Sc[s] + 5 && !((vp != nullptr ? vp[0] : 0) & 0x08) && Bare(GetAns(prev, s)) &&
        IsTotalHinSetubi(X, s))
      T = true;
    // A selected score of 70 refuses 64 and lets 65 go on, unless T is set.
    if (Sc[a] < Sc[s] - 5 || T) return 0;
  }
  if (totA == totS && Sc[a] >= Sc[s] - 5 && !Q) return 1;
  // Together the two tests mean a value below 16, as 16 to 31 have bit 0x10 set. A missing first
  // word gives 0 and passes here.
  if (v1[12] <= 31 && !(v1[12] & 0x10)) return 1;
  const CKohoCommon* s1 = GetAns(ANS_A, s);
  const CKohoCommon* s2 = GetAns(ANS_B, s);
  if ((B(s1, 33) & 0x80) && (B(s1, 32) & 0x80) && Bare(s1) && (B(s2, 33) & 0x80) &&
      (B(s2, 32) & 0x40))
    return 0;
  return 1;
}

// ---- Style rules ----------------------------------------------------------------------

short CAnalysis::CatExRuleHyogenMode(const unsigned char* p, short n, DWORD* bits) {
  // Cleared first, so that a return of 0 leaves no old bits with the caller.
  if (bits != nullptr) *bits = 0;
  if (p == nullptr || bits == nullptr) return 0;
  const short style = Style();
  const auto is = [&](const YomiLit& lit) { return catyomi::Is(p, n, lit); };
  if (style == kStyleHT && is(u"ﾊﾞ"_y)) {
    *bits = 0x40000000;
    return 1;
  }
  if ((style == kStyleKT || style == kStyleHT) && is(u"ｻ"_y)) {
    *bits = 0x30000000;
    return 1;
  }
  if (style == kStyleKY && is(u"ﾊﾞ"_y)) {
    *bits = 0x40000000;
    return 1;
  }
  // The one rule that takes a variable code: exactly three codes, ﾊﾞ and then one of the listed
  // ones.
  if (style == kStyleCS && n == 3 && catyomi::Begins(p, n, u"ﾊﾞ"_y) && OneOf(p[2], {0xB1, 0xA7, 0xB0})) {
    *bits = 0x100000;
    return 1;
  }
  if (style == kStyleLiterary && is(u"ｿﾞ"_y)) {
    *bits = 0x80000000;
    return 1;
  }
  return 0;
}

// Here 1 means that the pair is refused, the reverse of the checks that answer 1 to go on.
short CAnalysis::CatRejectHyogenMode() {
  if (m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 0;
  const KHSUB* X = m_pCatMng1->pKoho;
  const KHSUB* Y = m_pCatMng2->pKoho;
  if (X == nullptr || Y == nullptr) return 0;
  const short style = Style();
  const CatYomi x = ClauseYomi(*this, m_pCatMng1->nAnsSet, m_nCatBun);
  const CatYomi y = ClauseYomi(*this, m_pCatMng2->nAnsSet, m_nCatBun);
  // Drops at most one trailing code that is not kana, so a clause with closing punctuation
  // compares like one without.
  const auto kanaLen = [](const void* k, const CatYomi& r) {
    const int l = L(k);
    return l > 0 && !catyomi::IsKana(r.at(l - 1)) ? l - 1 : l;
  };
  const int lx = kanaLen(X, x), ly = kanaLen(Y, y);
  const int anc = lx - E(X);  // the ancillary codes of X, from its ending on
  const auto ancIs = [&](const YomiLit& lit) { return anc == lit.n && x.beginsAt(E(X), lit); };
  // Four codes with a stem of two: the word is split as ｺﾄ and ﾊﾞ.
  const bool kotoba = ly == 4 && S(Y) == 2 && y.is(4, u"ｺﾄﾊﾞ"_y);
  const auto baTests = [&] {
    if (ancIs(u"ﾊﾞ"_y)) return (S(Y) == 2 && y.begins(u"ｱｲ"_y)) || kotoba;
    return kotoba;
  };
  const BYTE* vy = Vec(Y);
  const bool yConj = vy != nullptr && Conj(vy);

  if (style == kStyleHT && baTests()) return 1;
  if ((style == kStyleKT || style == kStyleHT) && anc == 1 && x.at(lx - 1) == 0xBB) {
    // After ｻ the second word is kept only if it conjugates and has none of these three excluded
    // bits.
    if (!yConj || (V(Y, 15) & 0x20) || (V(Y, 14) & 0x03)) return 1;
    if (y.begins(u"ｲ"_y) &&
        ((E(Y) == 2 && y.at(1) == 0xBA) || (E(Y) == 3 && y.beginsAt(1, u"ｺﾞ"_y)) ||
         (E(Y) == 2 && ly >= 3 && y.beginsAt(1, u"ｹﾝ"_y))))
      return 1;
  }
  if (style != kStyleKY) return 0;
  if (baTests()) return 1;
  const auto sha = [](const void* k, const CatYomi& r) {
    return (V(k, 15) & 0x80) && (V(k, 17) & 0x10) && E(k) - S(k) > 1 && r.beginsAt(S(k), u"ｼｬ"_y);
  };
  if (sha(X, x) || sha(Y, y)) return 1;
  // Byte 19 is compared as a whole, so one further bit beside the two in 6 makes the test fail.
  const auto six = [](const void* k) { return V(k, 19) == 6 && (V(k, 15) >= 4 || V(k, 16) >= 8); };
  return six(X) || six(Y) ? 1 : 0;
}
