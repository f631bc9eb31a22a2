// CAnalysis: the co-occurrence predicate checks. An entry that pairs a
// noun with a predicate names the particle through which the noun attaches
// and whether the predicate may modify the noun in its attributive form;
// these checks test it against the clauses as analysed (which word is the
// predicate, the particle after the noun or one the predicate's form lets
// stand for it, the attributive form) and hold the lexical exceptions of
// readings that look like such a predication but are not.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

using namespace catchk;

namespace {

using namespace yomi;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A predicate for CatChkYogen: verb-like, or an adjective or adjectival
// noun.
bool PredVec(const BYTE* v) { return Pred(v); }

}  // namespace

// Turns a part-of-speech vector into the class number CatChkYogen branches on: 1 for a verb, 2 for
// an adjective, 3 for an adjectival noun, 0 for none of these or a null vector. The order of the
// tests decides mixed vectors: VerbClass2 0x0A is at least 8 and gives 1, although its bit 0x02
// alone would give 2.
short CAnalysis::CatChkYogenHinsi(const BYTE* vec) {
  if (vec == nullptr) return 0;
  const CHinsiConstView pos(vec);
  if (pos.VerbClass() >= 4 || pos.VerbClass2() >= 8) return 1;
  if ((pos.VerbClass() & (hinbit::kAdjective | hinbit::kAdjectiveU)) || (pos.VerbClass2() & 0x03))
    return 2;
  if (pos.OtherClass() & (hinbit::kAdjectivalNoun | hinbit::kTariAdjectival)) return 3;
  return 0;
}

// Returns 0 when the entry does not fit the clauses, otherwise a small relation number with f (0
// or 0x80) laid over it. The matched condition is left in m_dwCatMatFlags. CatChkFukaReject has to
// run first, since it may edit the local cond that the later tests read.
short CAnalysis::CatChkYogen(DWORD cond) {
  if (m_pCatWork == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 0;
  const short f = CatChkFukaReject(&cond);
  if (f == -1) return 0;
  const BYTE* b1 = CatChkGetBaseHinsi(m_nKyoRow1);
  const BYTE* b2 = CatChkGetBaseHinsi(m_nKyoRow2);
  short h;
  // Side 1 has the predicate first and the noun second, side 2 the noun first. h is taken from
  // whichever word is the predicate, so the code below need not know the side to pick a result.
  if (m_nCatMatSide == 1) {
    if (!PredVec(b1)) return 0;
    if (!(b2[15] & 0x30) && PredVec(b2)) return 0;
    h = CatChkYogenHinsi(b1);
  } else if (m_nCatMatSide == 2) {
    if (PredVec(b1) || !PredVec(b2)) return 0;
    h = CatChkYogenHinsi(b2);
  } else {
    return 0;
  }
  const bool pass8 = m_nCatPass == 8;
  short r = 0;
  if (m_nCatMatSide == 2) {
    // The noun directly before its predicate, or (colloquially) with its
    // particle left out.
    if (CatChkRensetu() == 1 &&
        ((cond & kDirect) || ((Style() & 0x1000) && (cond & 0x800) && !pass8 &&
                              CatChkKougoJosiNothing(cond) != 0))) {
      m_dwCatMatFlags = kDirect;
      if (h >= 1 && h <= 3) r = 4;
    }
    if (r == 0) {
      DWORD found = 0;
      const DWORD v = CatChkYogenFuzokugo(cond, &found);
      if (v != 0) {
        // In pass 8 a match made through bits outside 0xFFEC0000 still counts as a relation, but
        // it loses the exact hit.
        if (pass8 && !(v & 0xFFEC0000)) m_dwCatExactHit = 0;
        m_dwCatMatFlags = found;
        // The raw particle bits are passed, not v, because the choice between object and subject
        // depends on the particle that stands in the text, not on the one the entry asked for.
        if (h == 1)
          r = CatChkYogenDosi(found);
        else if (h == 2 || h == 3)
          r = CatChkYogenKeiyo();
      }
    }
  } else {
    // The predicate modifies the noun.
    const short k = CatChkYogenRentai(m_pCatMng1);
    // The attributive condition is tried first. The other-form condition is reached only when k is
    // not 1 or the entry does not ask for kRentai, and it requires k to differ from 1.
    if ((cond & kRentai) && k == 1 && r == 0) {
      m_dwCatMatFlags = kRentai;
      r = h == 1 ? 0x84 : (h == 2 || h == 3) ? 2 : 0;
      if (pass8 && CatChkYogenRentaiKousei(m_pCatMng1) != 1) m_dwCatExactHit = 0;
    } else if ((cond & kOtherForm) && k != 1) {
      r = 5;
      m_dwCatMatFlags = kOtherForm;
      if (pass8) m_dwCatExactHit = 0;
    }
  }
  // A result of 0 must stay 0, so f is not added to it. With f = 0x80 a plain 4 becomes 0x84,
  // while the 0x84 of a modifying verb is unchanged.
  return r != 0 ? static_cast<short>(r | f) : 0;
}

// Returns the condition bits that hold between noun and predicate, or 0. The order is: read the
// noun's particle, let CatChkYogenReject veto the pair, accept a particle the entry names, then
// try the substitutions the predicate's form allows. found receives the particle as read, even
// when the result is 0.
DWORD CAnalysis::CatChkYogenFuzokugo(DWORD cond, DWORD* found) {
  if (found != nullptr) *found = 0;
  if (m_pCatWork == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr || found == nullptr)
    return 0;
  const unsigned char *a1 = nullptr, *a2 = nullptr;
  short len1 = 0, len2 = 0;
  if (CatChkFuzokugoLoc(&a1, &len1, m_pCatMng1) != 1 || len1 <= 0) return 0;
  const DWORD j = CatChkYomiJosi(a1, len1);
  *found = j;
  if (m_pCatMng1->nAnsSet != ANS_CAT1 && CatChkYogenReject(j) != 1) return 0;
  if (j & cond) return j & cond;
  const bool rowOk = m_nKyoRow2 >= 0 && m_nKyoRow2 < kKyoBufRows;
  const KYO_TBL* row2 = rowOk ? &m_pKyoBuf[m_nKyoRow2] : nullptr;
  // An entry that names "ｦ" also takes "ｶﾞ", or "ﾉ" standing alone, when the second row does not
  // come from the dictionary and has bit 0x20 in byExt. This is settled before the ancillary part
  // of the predicate is looked at, so it works for a predicate that has none.
  if ((cond & kWoBit) && ((j & kGa) || ((j & kNoBit) && len1 == 1)) && row2 != nullptr &&
      row2->byExt != kKyoDicRow && (row2->byExt & 0x20))
    return j & (kGa | kNoBit);
  if (CatChkFuzokugoLoc(&a2, &len2, m_pCatMng2) != 1 || len2 <= 0) return 0;
  const BYTE c19 = V(m_pCatMng2->pKoho, 19);
  // A passive, causative or potential form lets another particle stand
  // for the one the entry names.
  if ((cond & kGa) && (j & kWoBit) && CatChkYomiYogenMode(a2, len2, c19, 2) == 1) return kWoBit;
  // Passive: the subject of the plain verb is marked by "ﾆ", as in "ｾﾝｾｲﾆﾎﾒﾗﾚﾙ" for "ｾﾝｾｲｶﾞﾎﾒﾙ".
  // The particle must be exactly one code, and potential verbs are kept out. A godan verb whose
  // ancillary part begins with "ｻﾚ" also needs the first word to pass CatChkImiHumanAll.
  if ((cond & kGa) && (j & kNiBit) && CatChkYomiYogenMode(a2, len2, c19, 1) == 1 &&
      m_nCatPass != 6 && len1 == 1 && row2 != nullptr &&
      !(HinsiView(row2->abyHin).Level() & hinbit::kPotential) &&
      !((HinsiView(row2->abyHin).VerbClass() & hinbit::kGodan) &&
        catyomi::Begins(a2, len2, u"ｻﾚ"_y) &&
        CatChkImiHumanAll(1) != 1))
    return kNiBit;
  // "ﾉ" counts only as the whole ancillary part, so "ﾉﾊ" with len1 = 2 adds nothing to g. "ｶﾞ" has
  // no such limit.
  const DWORD g = (j & kGa) | ((j & kNoBit) && len1 == 1 ? kNoBit : 0);
  // The object of the plain verb may take "ｶﾞ" or "ﾉ" when the predicate is passive, wished for,
  // easy or hard to do, a resulting state, or "ﾃﾞｷ" after a suitable word: "ﾐｽﾞｦﾉﾑ" becomes
  // "ﾐｽﾞｶﾞﾉﾐﾀｲ".
  if ((cond & kWoBit) && g != 0 &&
      (CatChkYomiYogenMode(a2, len2, c19, 1) || CatChkYomiYogenKibo(a2, len2, c19) ||
       CatChkYomiYogenTeido(a2, len2, c19) || CatChkYomiYogenKekka(a2, len2, c19) ||
       (CatChkYomiYogenSahenKano(a2, len2) && (V(m_pCatMng2->pKoho, 15) & 0x20))))
    return g;
  // Here i is the index just after the matched opening, where a voicing mark would make it another
  // sound. For "ｼﾞｬ" i is 1, len2 is 3 and a2[1] is the mark, so the result is 0; "ｼﾀ" passes.
  if ((cond & kGa) && (j & kWoBit) && (V(m_pCatMng2->pKoho, 15) & 0x02) && (c19 & 0x40)) {
    int i;
    if (OneOf(a2[0], {kSi, kSu, kSe}))
      i = 1;
    else if (catyomi::Begins(a2, len2, u"ﾃﾞｷ"_y))
      i = 3;
    else
      return 0;
    return len2 <= i + 1 || a2[i] != kDakuten ? kWoBit : 0;
  }
  return 0;
}

// Returns 1 when the relation may stand and 0 when it is vetoed. Adjacent clauses need one test on
// the first word. For distant ones the ANS_B clause must exist, have a word class and not be a
// predicate itself, because a predicate there would take the noun first.
short CAnalysis::CatChkYogenReject(DWORD found) {
  if (m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 0;
  const KHSUB* X = m_pCatMng1->pKoho;
  const KHSUB* Y = m_pCatMng2->pKoho;
  if (X == nullptr || Y == nullptr) return 0;
  if (CatChkRinsetu() == 1)
    return (V(X, 15) & 0x30) && m_pCatMng1->nAnsSet != ANS_SP ? 0 : 1;
  const CKohoCommon* A = GetAns(ANS_B, m_nCatBun);
  if (A == nullptr) return 0;
  if (V(A, 13) == 0 && V(A, 14) == 0 && V(A, 15) == 0 && V(A, 16) == 0) return 0;
  if ((found & kNoBit) && !IsTotalHinHukusi(ANS_B, m_nCatBun)) return 0;
  if (PredLike(Vec(A))) return 0;
  if (m_pCatMng1->nAnsSet != ANS_B && m_pCatMng2->nAnsSet == ANS_ROW) {
    const CatYomi x = ClauseYomi(*this, m_pCatMng1->nAnsSet, m_nCatBun);
    const CatYomi y2 = ClauseYomi(*this, ANS_B, m_nCatBun);
    const CatYomi y3 = ClauseYomi(*this, ANS_ROW, m_nCatBun);
    if (B(A, 42) == 8) return 0;
    if (L(X) > S(X) && x.at(L(X) - 1) == kNo && !IsTotalHinHukusi(ANS_B, m_nCatBun)) return 0;
    if (S(X) == 2 && (x.begins(u"ﾄﾓ"_y) || x.begins(u"ｻﾗ"_y))) return 0;
    // Spared clauses, chiefly adverbs, skip only the lexical veto of CatChkFarYogenReject. The
    // "ﾃﾞｱ" and "ﾃﾞ" tests after it still apply to them.
    const bool spared = IsTotalHinHukusiT(ANS_B, m_nCatBun) ||
                        (IsTotalHinHukusi(ANS_B, m_nCatBun) && B(A, 11) == 0 &&
                         (y3.at(-1) == kTo || y3.at(-1) == kNi)) ||
                        (L(A) == 1 && y2.begins(u"ﾓ"_y));
    if (!spared && CatChkFarYogenReject(static_cast<const KHSUB*>(A), Y, y3.p) == 0) return 0;
    if (L(A) - S(A) >= 3 && y2.beginsAt(S(A), u"ﾃﾞｱ"_y)) return 0;
    if (WidePred(GetTngVec(ANS_B, m_nCatBun)) && L(A) - S(A) >= 3 && y3.preceded(u"ﾃﾞ"_y)) return 0;
  }
  // A distant relation that survives the vetoes is accepted in the selected slot alone.
  return m_nCatBun == m_nSelSlot[0] ? 1 : 0;
}

// Returns 1 when the predicate's reading can modify a following noun. The refusals come first,
// then the endings that are attributive by themselves, and whatever is left is decided by the
// candidate's grammar bytes.
short CAnalysis::CatChkYogenRentai(const CCatMng* side) {
  if (side == nullptr || side->pKoho == nullptr) return 0;
  const KHSUB* K = side->pKoho;
  const CatYomi r = ClauseYomi(*this, side->nAnsSet, m_nCatBun);
  const int l = L(K), e = E(K), d = l - e;
  if ((d >= 2 && r.ends(l, u"ﾃﾀ"_y)) || (d >= 3 && r.ends(l, u"ﾃﾞﾀ"_y)) ||
      (d >= 3 && r.beginsAt(e, u"ﾃﾐﾀ"_y)))
    return 0;
  if (l == 3 && r.is(3, u"ｱｶｽ"_y)) return 0;
  if (V(K, 15) & 0xC0) {
    // Voicing marks are codes of their own, so "ﾊﾞ" also begins with "ﾊ". The second test keeps
    // the conditional from being refused as the topic particle.
    if (d >= 1 && r.beginsAt(e, u"ﾊ"_y) && !r.beginsAt(e, u"ﾊﾞ"_y)) return 0;
    if (d >= 2 && r.beginsAt(e, u"ﾓﾅ"_y)) return 0;
  }
  if (d >= 3 && (r.ends(l, u"ｿｳﾅ"_y) || r.ends(l, u"ﾖｳﾅ"_y) || r.ends(l, u"ﾍﾞｷ"_y))) return 1;
  // Pass 8 and answer sets outside ANS_CUR to ANS_ROW are judged by byte 42, the others by two
  // bits of byte 15.
  if (side->nAnsSet < ANS_CUR || side->nAnsSet > ANS_ROW || m_nCatPass == 8)
    return B(K, 42) == 8 ? 1 : 0;
  return (B(K, 15) & 0x10) && !(B(K, 15) & 0x01) ? 1 : 0;
}

// A stricter attributive test that CatChkYogen uses in pass 8, where failing it costs the exact
// hit but not the relation. The whole tail must equal a listed form: "ﾀ" passes, while "ﾏｼﾀ" does
// not, although it ends in "ﾀ".
short CAnalysis::CatChkYogenRentaiKousei(const CCatMng* side) {
  if (side == nullptr || side->pKoho == nullptr) return 0;
  const KHSUB* K = side->pKoho;
  const CatYomi r = ClauseYomi(*this, side->nAnsSet, m_nCatBun);
  const int e = E(K), d = L(K) - e;
  const bool bare = d == 0 && (V(K, 19) & 0x10);
  auto tailIs = [&](const YomiLit& lit) { return d == lit.n && r.beginsAt(e, lit); };
  if (PredLike(Vec(K)) && (bare || tailIs(u"ﾀ"_y) || tailIs(u"ﾀﾞ"_y) || tailIs(u"ﾃｲﾙ"_y) ||
                      tailIs(u"ﾃｲﾀ"_y) || tailIs(u"ﾃﾞｲﾙ"_y) || tailIs(u"ﾃﾞｲﾀ"_y)))
    return 1;
  if ((((V(K, 15) | V(K, 16)) & 0x03) || (V(K, 14) & 0x01)) && (bare || tailIs(u"ﾀ"_y))) return 1;
  return 0;
}

// Gives 2 for an object relation and 4 for the rest, plus 1 when the clauses are not adjacent. "ｦ"
// at a distance gives 3; "ｶﾞ" after a person directly before the verb gives 4.
short CAnalysis::CatChkYogenDosi(DWORD found) {
  const short a = CatChkRinsetu() == 1 ? 0 : 1;
  // "ｶﾞ" and "ﾉ" mark an object only when the first word is not a person.
  if ((found & (kWoBit | kNiBit)) || ((found & (kGa | kNoBit)) && CatChkImiHumanAll(1) != 1))
    return static_cast<short>(2 + a);
  return static_cast<short>(4 + a);
}

// Adjectives and adjectival nouns get no object relation here, so the particle is not needed and
// only adjacency chooses the number.
short CAnalysis::CatChkYogenKeiyo() { return CatChkRinsetu() == 1 ? 4 : 5; }

// Returns -1 to reject the pair, 0 to let it through, or 0x80 for a relation bound to the chosen
// slot. It may also rewrite *cond for the caller, so b and *cond must be changed together: b
// steers the remaining steps here, *cond the tests in CatChkYogen.
short CAnalysis::CatChkFukaReject(DWORD* cond) {
  if (cond == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return -1;
  const KHSUB* X = m_pCatMng1->pKoho;
  const KHSUB* Y = m_pCatMng2->pKoho;
  if (X == nullptr || Y == nullptr) return -1;
  const short setX = m_pCatMng1->nAnsSet, setY = m_pCatMng2->nAnsSet;
  const short sel = m_nSelSlot[0];
  const CatYomi x = ClauseYomi(*this, setX, m_nCatBun);
  const CatYomi y = ClauseYomi(*this, setY, m_nCatBun);
  const int xl = L(X), xs = S(X), xe = E(X);
  const int yl = L(Y), ys = S(Y), ye = E(Y);

  // 1. Readings that another segmentation of the chosen slot explains.
  if ((m_nCatPass < 6 || m_nCatPass > 8) && CatChkRinsetu() == 1 && m_nCatBun != sel &&
      GetYomiPos(setY, m_nCatBun) != GetYomiPos(setY, sel)) {
    const int m = xl - xs;
    // The reading is examined backwards from the start of the second word. The bound on m keeps a
    // particle string from being found when fewer than that many codes are available for it.
    auto ends = [&](const YomiLit& w) { return m >= w.n && y.preceded(w); };
    if (ends(u"ｶﾗﾓ"_y) || ends(u"ｦﾓ"_y) || ends(u"ﾖｳ"_y) || ends(u"ﾉﾊ"_y) || ends(u"ﾉﾄ"_y) ||
        ends(u"ﾉｶﾞ"_y) || ends(u"ﾉﾃﾞ"_y) || ends(u"ﾉﾆ"_y) || ends(u"ﾉﾐ"_y) || ends(u"ﾉﾓ"_y))
      return -1;
    if (ends(u"ﾀｲ"_y) && ys == 3 && y.begins(u"ｶﾞｲ"_y)) return -1;
    if (ends(u"ﾆﾓ"_y) && ys == 2 && y.begins(u"ﾁｲ"_y)) return -1;
    if ((ends(u"ｺﾄ"_y) || ends(u"ﾆﾊ"_y)) && ys == 2 && y.begins(u"ﾃﾞ"_y)) return -1;
    if (yl >= 3 && y.begins(u"ﾆｶｯ"_y)) return -1;
    if (xl - xe >= 3 && x.beginsAt(xe, u"ﾃﾞﾉ"_y)) return -1;
    if (ys == 3 && y.begins(u"ｲｾｲ"_y)) return -1;
    // A very short second word with no ending, or with nothing but one punctuation mark after it,
    // is too weak to hold against the chosen segmentation. The length passed on is capped at the
    // codes available.
    if ((V(Y, 15) & 0x4C) &&
        GetOnsetuLen(y.p, static_cast<short>(ys <= y.avail ? ys : y.avail)) <= 1 && ye == ys &&
        (yl == ye || (yl == ye + 1 && IsPunctuation(y.at(ye)))))
      return -1;
  }
  // 2. A bare relation word carries no conditions.
  DWORD b = *cond;
  // The low byte alone is not enough to go on: cond 0x00FF returns 0 here and skips every later
  // step, while 0x0400 continues.
  if (!(b & ~static_cast<DWORD>(0xFF))) return 0;
  // 3.
  if (m_nCatPass == 8 && (!(b & 0x10000) || (b & 0x300))) m_dwCatExactHit = 0;
  // 4. "ｼﾞﾃﾝ" after a predicate is no attributive relation.
  if (m_nKyoRow1 >= 0 && m_nKyoRow1 < kKyoBufRows && m_pCatWork != nullptr &&
      PredLike(m_pKyoBuf[m_nKyoRow1].abyHin) && (b & kRentai) && ys == 4 &&
      y.begins(u"ｼﾞﾃﾝ"_y)) {
    b &= ~kRentai;
    *cond &= ~kRentai;
  }
  // 5. Class entries of the first word's data.
  if (m_nCatMatSide == 1 && m_abyCatZokPair[0] == 0x10) {
    if ((V(Y, 13) & 0x80) && ys == 2 && y.begins(u"ｻﾝ"_y)) return -1;
    // A lone "ｺ" depends on the clause before it. The pair is rejected when there is no such set,
    // when its candidate is free, or when it is a word of class byte 13 with nothing attached.
    if (V(X, 13) != 0 && xl == 1 && xs == 1 && x.is(1, u"ｺ"_y)) {
      if (setX - 1 < 0) return -1;
      const CKohoCommon* p = GetAns(static_cast<short>(setX - 1), m_nCatBun);
      if (p == nullptr || p->byState == KHSTATE_FREE) return -1;
      if (V(p, 13) != 0 && L(p) == S(p) && L(p) != 0) return -1;
    }
  }
  // 6.
  if (xl > xe && x.at(xl - 1) == kHa && yl >= 5 && y.begins(u"ｲﾏｼｮｳ"_y)) {
    b |= 0x400;
    *cond |= 0x400;
  }
  // 7. "ﾂｷ" after a numeral that ends in "ﾆ".
  if ((b & 0x200) && xe == 2 && x.begins(u"ﾂｷ"_y) && setX - 1 >= 0) {
    const CKohoCommon* P = GetAns(static_cast<short>(setX - 1), m_nCatBun);
    if (P != nullptr && P->byState != KHSTATE_FREE) {
      const CatYomi p = ClauseYomi(*this, static_cast<short>(setX - 1), m_nCatBun);
      if (S(P) < L(P) && p.at(L(P) - 1) == kNi) {
        if (S(P) >= 2 && (p.begins(u"ｲﾁ"_y) || p.begins(u"ｲｯ"_y) || p.begins(u"ﾋﾄ"_y))) return -1;
        // "1" must be the whole number: "1ﾆ" before "ﾂｷ" is rejected, while in "12ﾆ" the digit
        // after the "1" lets it pass.
        if (S(P) >= 1 && p.at(0) == '1' && (S(P) == 1 || !IsDigit(p.at(1)))) return -1;
      }
    }
  }
  // 8. A relation that holds only in the chosen slot.
  short u = 0;
  if (setX <= 9 && setY <= 9 && (b & 0x400)) {
    if (m_nCatBun != sel) return -1;
    u = 0x80;
  }
  // 9.
  if ((b & 0x200) && B(X, 4) == 0 && B(Y, 4) == 0) return -1;
  if (!(b & 0x200) && B(Y, 3) != 0) return -1;
  if ((b & 0x1000) && (m_nCatPass == 6 || m_nCatPass == 7)) return -1;
  return u;
}

// Returns 0 when the two clauses form one of the listed set phrases and 1 otherwise, null input
// included. reading must point at the second clause inside a buffer that holds the first clause's
// codes directly before it. m_pCatPreYomi and m_nCatPreLen are left set to the first clause's
// tail.
short CAnalysis::CatChkFarYogenReject(const KHSUB* first, const KHSUB* second,
                                      const unsigned char* reading) {
  const KHSUB* X = first;
  const KHSUB* Y = second;
  if (X == nullptr || Y == nullptr || reading == nullptr) return 1;
  const int n = L(X) - E(X);
  // Where the first clause's codes after its inflection ending begin.
  m_pCatPreYomi = reading - L(X) + E(X);
  m_nCatPreLen = static_cast<SHORT>(n);
  const CatYomi y = ReadingAt(*this, reading, L(X));
  // A particle is matched only within the n codes after the inflection ending, so an ending that
  // happens to look like one does not count. Because the mark is a separate code, "ﾊ" does not
  // match "ﾊﾞ", and te has to test both "ﾃ" and "ﾃﾞ".
  auto ends = [&](const YomiLit& w) { return n >= w.n && y.preceded(w); };
  const int yl = L(Y), ys = S(Y);
  const BYTE y15 = V(Y, 15), y17 = V(Y, 17), y18 = V(Y, 18);
  const bool xPredLike = PredLike(Vec(X));
  const bool te = ends(u"ﾃ"_y) || ends(u"ﾃﾞ"_y);
  const bool ni = ends(u"ﾆ"_y);
  const bool ha = ends(u"ﾊ"_y);
  const bool to = ends(u"ﾄ"_y);
  auto B_ = [&](const YomiLit& w) { return y.begins(w); };

  // One true line is enough for a veto. Most pair a particle with the start of a verb that has
  // become part of a fixed expression, such as "ﾆ" with "ﾄｯﾃ" or "ｶﾓ" with "ｼﾚﾅ". Some need an
  // exact continuation: "ﾆｵｲﾃ" is vetoed, but with "ｱ", "ｲ" or "ﾅ" next, as in "ｵｲﾃｱﾙ", it is left
  // as a real verb.
  const bool veto =
      (WidePred(Vec(X)) && ni && (y15 & 0x02)) ||
      (xPredLike && te && (y15 & 0x40) && ys == 3 && B_(u"ｱｹﾞ"_y)) ||
      (xPredLike && te && ys == 1 && (y15 & 0x80) && B_(u"ｲ"_y) && ((y17 & 0x40) || (y18 & 0x80))) ||
      (xPredLike && te && ys == 1 && (y15 & 0x80) && (y17 & 0x40) && (B_(u"ｵ"_y) || B_(u"ﾕ"_y))) ||
      (xPredLike && n >= 1 && y.at(-n) == kNa && te && ys == 1 && (y15 & 0x80) && (y17 & 0x01) &&
       B_(u"ｽ"_y)) ||
      (ends(u"ﾃﾞ"_y) && (y15 & 0x02) && ys == 1 && B_(u"ﾖ"_y)) ||
      (ends(u"ｶﾞ"_y) && (y15 & 0x40) && ys == 3 && B_(u"ｱｹﾞ"_y)) ||
      ((ends(u"ｶﾞ"_y) || ha) &&
       (((y15 & 0x80) && (y18 & 0x80) && ys == 2 && B_(u"ｵｺ"_y)) || (yl >= 2 && B_(u"ｵｷ"_y)))) ||
      ((ni || ha) && yl >= 2 && B_(u"ｱｯ"_y)) ||
      (ends(u"ﾜｹﾆﾊ"_y) && yl >= 3 && (B_(u"ｲｶﾅ"_y) || B_(u"ｲｷﾏ"_y))) ||
      (ends(u"ｼﾃ"_y) && PredLike(Vec(Y)) && ys == 3 && B_(u"ｱｹﾞ"_y)) ||
      (L(X) != S(X) && y.at(-1) == kSi && yl >= 2 && B_(u"ﾔｽ"_y)) ||
      (n >= 3 && (ends(u"ｲｳ"_y) || ends(u"ｼﾞｬ"_y))) ||
      ((ni || ha) && yl >= 3 && B_(u"ﾅﾗﾅ"_y)) ||
      ((xPredLike || (V(X, 13) & 0x40)) && ni && (y15 & 0x80) && (y17 & 0x40) && ys == 1 &&
       B_(u"ﾂ"_y)) ||
      (xPredLike && ni && (y15 & 0x80) && (y17 & 0x01) && ys == 1 && B_(u"ｽ"_y)) ||
      (xPredLike && ni && ys == 2 && B_(u"ﾂﾚ"_y)) ||
      (ni && yl >= 3 && B_(u"ｵｲﾃ"_y) && (yl == 3 || !OneOf(y.at(3), {kA, kI, kNa}))) ||
      (ni && yl >= 3 && B_(u"ﾄｯﾃ"_y)) || (ni && yl >= 2 && B_(u"ﾌｹ"_y)) ||
      (ni && ys == 1 && B_(u"ﾖ"_y) && (y15 & 0x80) && (y18 & 0x80)) ||
      (ends(u"ｶﾓ"_y) && yl >= 3 && B_(u"ｼﾚﾅ"_y)) || (ends(u"ﾃ"_y) && yl >= 2 && B_(u"ﾐﾚ"_y)) ||
      (to && PredLike(Vec(Y)) && ys == 1 && B_(u"ｲ"_y)) ||
      (ends(u"ﾉﾐ"_y) && yl >= 2 && B_(u"ﾆﾃ"_y)) || (ends(u"ﾉｦ"_y) && yl >= 2 && B_(u"ﾔﾒ"_y)) ||
      (ha && yl >= 2 && B_(u"ｲﾅ"_y)) || (ys == 3 && B_(u"ﾅｸﾅ"_y)) ||
      ((ends(u"ｶﾞ"_y) || ends(u"ﾉ"_y)) && ys == 1 && (y15 & 0x02) && B_(u"ｲ"_y)) ||
      ((to || ni) && yl >= 3 && B_(u"ｱﾜｾ"_y)) ||
      (ni && ys == 1 && B_(u"ﾅ"_y) && (y15 & 0x80) && (y18 & 0x80)) ||
      (n == 0 && (V(X, 13) & 0xE0) && !(V(X, 3) & 0x10) && (y15 & 0x80) && ys == 1 &&
       (((y17 & 0x40) && B_(u"ﾂ"_y)) || ((y17 & 0x80) && B_(u"ｱｯ"_y)))) ||
      (L(X) != 0 && IsDigit(y.at(-1)) && yl >= 2 && B_(u"ｵｸ"_y)) ||
      (ends(u"ｦ"_y) && ys == 2 && B_(u"ｵｷ"_y)) || (ha && ys == 2 && B_(u"ｲｴ"_y)) ||
      (ends(u"ﾊﾞ"_y) && ys == 1 && B_(u"ｽ"_y) && (y15 & 0x80) && (y17 & 0x01)) ||
      (to && yl >= 3 && B_(u"ﾐﾗﾚ"_y));
  return veto ? 0 : 1;
}

// ---- Forms of the predicate's ancillary part -------------------------------------------

short CAnalysis::CatChkYomiYogenMode(const unsigned char* anc, short len, BYTE c19, short mode) {
  // Mode 1 looks for the passive or potential "ﾗﾚ", mode 2 for the causative "ｻｾ"; another mode
  // gives 0.
  if (anc == nullptr || len <= 0 || (mode != 1 && mode != 2)) return 0;
  const YomiLit two = mode == 1 ? u"ﾗﾚ"_y : u"ｻｾ"_y;
  // The two-code form may stand anywhere, the one-code form only at the very start and with bit
  // 0x80 of c19. For mode 1 and "ﾗﾚﾙ" the scan passes indexes 2 and 1, finds "ﾗﾚ" at 0, sees "ﾙ"
  // after it and returns 1.
  for (int i = len - 1; i >= 0; --i) {
    int found = 0;
    if (i + 2 <= len && catyomi::Begins(anc + i, 2, two))
      found = 2;
    else if (i == 0 && (c19 & 0x80) &&
             (mode == 1 ? anc[0] == kRe : OneOf(anc[0], {kSa, kSi, kSu, kSe})))
      found = 1;
    if (found == 0) continue;
    // One followed by a voicing mark is another word.
    if (i + found == len || anc[i + found] != kDakuten) return 1;
  }
  return 0;
}

// Recognises the forms of the wish ending "ﾀｲ". Bit 0x40 of c19 is required, and "ﾀｶｯ" needs a
// fourth code because that form cannot end there.
short CAnalysis::CatChkYomiYogenKibo(const unsigned char* anc, short len, BYTE c19) {
  if (anc == nullptr || len < 2 || !(c19 & 0x40) || anc[0] != kTa) return 0;
  return catyomi::Begins(anc, len, u"ﾀｲ"_y) || catyomi::Begins(anc, len, u"ﾀｸ"_y) ||
                 (len >= 4 && catyomi::Begins(anc, len, u"ﾀｶｯ"_y)) ||
                 catyomi::Begins(anc, len, u"ﾀｹﾚﾊﾞ"_y)
             ? 1
             : 0;
}

// Recognises endings that say how easily or how fully something is done. At least three codes are
// required, so "ﾔｽｲ" matches and "ﾔｽ" alone does not.
short CAnalysis::CatChkYomiYogenTeido(const unsigned char* anc, short len, BYTE c19) {
  if (anc == nullptr || len < 3 || !(c19 & 0x40)) return 0;
  for (const YomiLit& w : {u"ﾔｽ"_y, u"ﾆｸ"_y, u"ｷﾚ"_y, u"ﾂﾞﾗ"_y, u"ｶﾞﾀ"_y}) {
    if (catyomi::Begins(anc, len, w)) return 1;
  }
  return 0;
}

// Recognises "ﾃｱﾙ" and its voiced form, which describe a state left by an action and so let the
// object take "ｶﾞ".
short CAnalysis::CatChkYomiYogenKekka(const unsigned char* anc, short len, BYTE c19) {
  if (anc == nullptr || len < 3 || !(c19 & 0x40) || anc[0] != kTe) return 0;
  return catyomi::Begins(anc, len, u"ﾃｱ"_y) || (len >= 4 && catyomi::Begins(anc, len, u"ﾃﾞｱ"_y))
             ? 1
             : 0;
}

short CAnalysis::CatChkYomiYogenSahenKano(const unsigned char* anc, short len) {
  return anc != nullptr && len >= 3 && catyomi::Begins(anc, len, u"ﾃﾞｷ"_y) ? 1 : 0;
}

// Returns 0 when the ancillary part is exactly "ﾃﾞｷ" or cannot be located, and 1 otherwise. "ﾃﾞｷﾙ"
// has four codes and gives 1.
short CAnalysis::CatChkYomiSahenSeigen(const CCatMng* side) {
  const unsigned char* anc = nullptr;
  short len = 0;
  if (CatChkFuzokugoLoc(&anc, &len, side) != 1) return 0;
  return len == 3 && catyomi::Is(anc, len, u"ﾃﾞｷ"_y) ? 0 : 1;
}
