// CAnalysis: the co-occurrence relation checks. A key of one word found in
// a list of the other only says that the words can go together; the list
// entry says how (through which particle, in which form, in which order).
// These checks test that against the clauses as analysed: they read the
// particles after the first word, decide whether the words are adjacent,
// in parallel or in a predication, and answer a result code with the
// relation bits of the match (m_dwCatMatFlags).
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/siji.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

using namespace catchk;

namespace {

using namespace yomi;

// The particle table, in its order (the order decides which particle a
// reading is taken for: "ﾃﾞﾓ" before "ﾃﾞ").
enum Josi {
  // The values index CatJosiTbl, and JosiBits relies on their numeric order as well: the first
  // eight map one to one onto its array, and josi_koso to josi_datte must stay contiguous because
  // they are tested as a range.
  josi_ga, josi_no, josi_wo, josi_ni, josi_he, josi_to, josi_yori, josi_kara, josi_made,
  josi_demo, josi_de, josi_ha, josi_mo, josi_koso, josi_sika, josi_sae, josi_sura, josi_dake,
  josi_bakari, josi_kurai, josi_gurai, josi_nado, josi_nanka, josi_nante, josi_hodo, josi_datte,
  josi_ya, josi_ka, josi_ten, josi_comma, josi_end
};
// Lengths count half-width codes, and a voicing mark is a code of its own, so "ｶﾞ" has length 2
// and "ﾊﾞｶﾘ" has length 4. The last two entries are commas, so that a comma is consumed like a
// particle.
constexpr YomiLit CatJosiTbl[josi_end] = {
    u"ｶﾞ"_y,  u"ﾉ"_y,   u"ｦ"_y,   u"ﾆ"_y,   u"ﾍ"_y,   u"ﾄ"_y,    u"ﾖﾘ"_y,   u"ｶﾗ"_y,
    u"ﾏﾃﾞ"_y, u"ﾃﾞﾓ"_y, u"ﾃﾞ"_y,  u"ﾊ"_y,   u"ﾓ"_y,   u"ｺｿ"_y,   u"ｼｶ"_y,   u"ｻｴ"_y,
    u"ｽﾗ"_y,  u"ﾀﾞｹ"_y, u"ﾊﾞｶﾘ"_y, u"ｸﾗｲ"_y, u"ｸﾞﾗｲ"_y, u"ﾅﾄﾞ"_y, u"ﾅﾝｶ"_y, u"ﾅﾝﾃ"_y,
    u"ﾎﾄﾞ"_y, u"ﾀﾞｯﾃ"_y, u"ﾔ"_y,  u"ｶ"_y,   u"､"_y,   u","_y,
};

// The table particle p matches at position i of the n codes at a: the
// codes from i begin with it and the code after it, if any, is no voicing
// mark.
bool JosiAt(const unsigned char* a, int n, int i, const YomiLit& p) {
  // The range is tested first, so callers may pass a position worked out as end minus length even
  // when it comes out negative.
  if (i < 0 || i + p.n > n || !catyomi::Begins(a + i, p.n, p)) return false;
  // Without this test "ｶ" would be found inside "ｶﾞ" and "ﾄ" inside "ﾄﾞ".
  return i + p.n == n || (a[i + p.n] != kDakuten && a[i + p.n] != kHandakuten);
}

// The bits of particle `k` when searching forwards.
DWORD JosiBits(int k) {
  static const DWORD kFirst[8] = {kGa, kNoBit, kWoBit, kNiBit, kHeBit, kToBit, kYori, kKara};
  if (k < 8) return kFirst[k];
  // "ﾏﾃﾞ" stands outside the contiguous run and is named separately.
  if (k == josi_made || (k >= josi_koso && k <= josi_datte)) return kAdverbial;
  if (k == josi_demo) return kDeBit | kAdverbial;
  if (k == josi_de) return kDeBit;
  if (k == josi_ha) return kHaBit;
  if (k == josi_mo) return kMoBit;
  // What remains is "ﾔ", "ｶ" and the two commas.
  return kBare;
}

bool IsDash(unsigned char c) { return c == '-' || c == '='; }

}  // namespace

// ---- Particles ---------------------------------------------------------------------

short CAnalysis::CatChkFuzokugoLoc(const unsigned char** anc, short* len, const CCatMng* side) {
  // The outputs are cleared before anything can fail, so a caller may test the pointer instead of
  // the result, as CatChkYomiKeiyodosi does.
  if (anc != nullptr) *anc = nullptr;
  if (len != nullptr) *len = 0;
  if (side == nullptr || side->pKoho == nullptr || anc == nullptr || len == nullptr) return 0;
  const KHSUB* k = side->pKoho;
  const unsigned char* yomi = GetYomiFrom(side->nAnsSet, m_nCatBun);
  if (yomi == nullptr) return 0;
  // The part starts at S when either low bit of vector byte 14 is set, otherwise at E.
  const int start = (V(k, 14) & 0x03) ? S(k) : E(k);
  *anc = yomi + start;
  *len = static_cast<short>(L(k) - start);
  // The result compares L with S, not with the chosen start. When the start is E, the pointer can
  // be set and the length positive although the answer is 0.
  return L(k) != S(k) ? 1 : 0;
}

// Works in two passes over the part. The first makes sure it consists wholly of accepted pieces;
// the second goes through the table and lets the first particle in table order decide, not the
// last one in the text. For "ﾆﾓ" the pieces are "ﾓ" and "ﾆ", and since "ﾆ" comes earlier in the
// table the answer is kNiBit. In pass 8 it can also change m_dwCatExactHit.
DWORD CAnalysis::CatChkYomiJosi(const unsigned char* anc, short len) {
  if (anc == nullptr || len <= 0) return 0;
  // 1. The style's own readings of particles.
  if (Style() != 0 && (m_nCatPass < 6 || m_nCatPass > 8) && CatChkRinsetu()) {
    // The expression rules have priority when they apply; if they decline, the ordinary reading
    // below goes on as usual.
    DWORD bits = 0;
    if (CatExRuleHyogenMode(anc, len, &bits)) return bits;
  }
  // 2. The part must consist of particles, read from its end.
  for (int a = len; a >= 1;) {
    int found = -1;
    // The first entry that ends at a wins, so a longer particle has to precede its own tail in the
    // table: "ﾃﾞﾓ" is taken whole before "ﾓ" is tried, and "ﾏﾃﾞ" before "ﾃﾞ".
    for (int k = 0; k < josi_end && found < 0; ++k) {
      if (JosiAt(anc, len, a - CatJosiTbl[k].n, CatJosiTbl[k])) found = k;
    }
    int b = found >= 0 ? CatJosiTbl[found].n : 0;
    if (found < 0) {
      // These pieces may stand in the part but have no table entry. They can still yield bits in
      // the second pass through a particle inside them: "ﾄｼﾃ" gives kToBit, whereas "ﾉﾐ" gives 0.
      if (catyomi::Ends(anc, a, u"ﾉﾐ"_y))
        b = 2;
      else if (catyomi::Ends(anc, a, u"ﾄｼﾀ"_y) || catyomi::Ends(anc, a, u"ﾄｼﾃ"_y) ||
               catyomi::Ends(anc, a, u"ﾄｽﾙ"_y))
        b = 3;
      else if (catyomi::Ends(anc, a, u"ﾔﾗ"_y))
        b = 2;
    }
    // This and the next test override a particle already found, because "ﾉ" or "ｦ" alone would
    // leave "ﾅﾘ" or "ｻ" behind, which no piece covers.
    if (a >= 3 && catyomi::Ends(anc, a, u"ﾅﾘﾉ"_y)) b = 3;
    if (catyomi::Ends(anc, a, u"ｻｦ"_y)) b = 2;
    // "ﾉ" is accepted only as the last code of the part, so "ﾉﾆ" is refused while "ｶﾗﾉ" passes.
    // found is still josi_no after the "ﾅﾘﾉ" override, so that piece is bound by the same rule.
    if (found == josi_no && a < len) b = 0;
    // A closing "ｶ" with something before it is accepted only in "ﾄｶ".
    if (found == josi_ka && a == len && len > 1 && anc[a - 2] != kTo) return 0;
    // One piece that cannot be read rejects the whole part; there is no partial answer.
    if (b == 0) return 0;
    a -= b;
  }
  // 3. A final comma goes; alone it is a bare juxtaposition.
  int n = len;
  // From here on n is the length without the comma, so "ﾄ､" is handled exactly like "ﾄ".
  if (anc[n - 1] == kTen || anc[n - 1] == ',') {
    if (--n == 0) return kBare;
  }
  // 4, 5. The particle that links the part backwards.
  const bool exact = m_nCatPass == 8 && m_dwCatExactHit != 0;
  // The hit is withdrawn first and given back only by a particle that fills all n codes. "ﾆ" keeps
  // it; "ﾆﾓ" loses it, since the matching "ﾆ" covers one code of two.
  if (exact) m_dwCatExactHit = 0;
  for (int k = 0; k < josi_end; ++k) {
    const YomiLit& p = CatJosiTbl[k];
    // Each particle is looked for from the right, so its last occurrence is examined first.
    for (int i = n - p.n; i >= 0; --i) {
      if (!JosiAt(anc, n, i, p)) continue;
      if (exact) m_dwCatExactHit = i == 0 && p.n == n ? 1 : 0;
      const bool ends = i + p.n == n;
      switch (k) {
        case josi_ga:
          // A "ｶﾞ" followed by another particle, as in "ｶﾞﾓ", ends the search with no relation
          // instead of letting "ﾓ" decide.
          return ends ? kGa : 0;
        case josi_no:
          // After "ﾍ" or "ﾃﾞ" the "ﾉ" is passed over, and the search goes on to the particle
          // before it: "ﾍﾉ" gives kHeBit and "ﾃﾞﾉ" gives kDeBit.
          if (ends && !(i >= 1 && anc[i - 1] == kHe) &&
              !(i >= 2 && anc[i - 2] == kTe && anc[i - 1] == kDakuten))
            return kNoBit;
          continue;
        case josi_to:
          // "ﾄ" alone and "ﾄｶ" can also join two words as equals, hence the additional kBare; in
          // longer parts such as "ﾄﾓ" it is kToBit alone.
          return n == 1 || (n == 2 && anc[1] == kKa) ? kToBit | kBare : kToBit;
        case josi_mo:
          return n == 1 ? kMoBit | kBare : kMoBit;
        case josi_ya:
        case josi_ka:
          // "ﾔ" and "ｶ" link words only when they are the whole part. "ﾄｶ" does not get this far,
          // because "ﾄ" has already answered.
          return n == 1 ? kBare : 0;
        case josi_ten:
        case josi_comma:
          return 0;
        default:
          return JosiBits(k);
      }
    }
  }
  return 0;
}

// The looser reading, used for the second word: the part need not consist of particles, and no
// particle has to end it. Table order again outranks position, so "ﾃﾞﾊﾅｲ" gives kDeBit, as "ﾃﾞ"
// precedes "ﾊ" in the table.
DWORD CAnalysis::CatChkYomiJosiY(const unsigned char* anc, short len) {
  if (anc == nullptr || len <= 0) return 0;
  if (Style() != 0 && (m_nCatPass < 6 || m_nCatPass > 8) && CatChkRinsetu()) {
    DWORD bits = 0;
    if (CatExRuleHyogenMode(anc, len, &bits)) return bits;
  }
  for (int k = 0; k < josi_end; ++k) {
    for (int i = 0; i + CatJosiTbl[k].n <= len; ++i) {
      if (JosiAt(anc, len, i, CatJosiTbl[k])) return JosiBits(k);
    }
  }
  return 0;
}

// Accepts a single case particle or "ﾊ" or "ﾓ" as the whole part, after dropping one closing
// punctuation code. "ﾉ" and combinations such as "ﾆﾊ" give 0, as does a part that was punctuation
// alone, where n falls to 0.
DWORD CAnalysis::CatChkYomiAgnJosi(const unsigned char* anc, short len) {
  if (anc == nullptr || len <= 0) return 0;
  int n = len;
  if (IsPunctuation(anc[n - 1])) --n;
  if (n == 1) {
    switch (anc[0]) {
      case kWo: return kWoBit;
      case kTo: return kToBit;
      case kNi: return kNiBit;
      case kHa: return kHaBit;
      case kHe: return kHeBit;
      case kMo: return kMoBit;
      default: return 0;
    }
  }
  if (n == 2) {
    if (catyomi::Is(anc, 2, u"ｶﾞ"_y)) return kGa;
    if (catyomi::Is(anc, 2, u"ﾃﾞ"_y)) return kDeBit;
    if (catyomi::Is(anc, 2, u"ｶﾗ"_y)) return kKara;
    if (catyomi::Is(anc, 2, u"ﾖﾘ"_y)) return kYori;
  }
  return 0;
}

// Answers 1 when the first word has no particle part or exactly one table particle, and 0 for
// anything longer: "ﾆ" passes, "ﾆﾊ" does not.
short CAnalysis::CatChkJosiLimitZok() {
  const unsigned char* anc = nullptr;
  short len = 0;
  if (CatChkFuzokugoLoc(&anc, &len, m_pCatMng1) != 1 || len <= 0) return 1;
  for (int k = 0; k < josi_end; ++k) {
    if (len == CatJosiTbl[k].n && JosiAt(anc, len, 0, CatJosiTbl[k])) return 1;
  }
  return 0;
}

// Because it reads through CatChkYomiJosi, this query can clear or reset m_dwCatExactHit in pass
// 8.
short CAnalysis::CatChkMeisiFuzokugo(DWORD bits, const CCatMng* side) {
  const unsigned char* anc = nullptr;
  short len = 0;
  if (CatChkFuzokugoLoc(&anc, &len, side) != 1 || len <= 0) return 0;
  return (CatChkYomiJosi(anc, len) & bits) ? 1 : 0;
}

// Decides whether two adjacent words may be related with the particle left out. Two tests near the
// top can set ok; the tests after them can only clear it, so any one of them vetoes the match. New
// grounds for acceptance therefore belong before the first veto.
short CAnalysis::CatChkKougoJosiNothing(DWORD bits) {
  if (m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 0;
  if (!(bits & 0xD0400000) || !m_pCatMng1->IsNormalCat() || !m_pCatMng2->IsNormalCat()) return 0;
  const KHSUB* X = m_pCatMng1->pKoho;
  const KHSUB* Y = m_pCatMng2->pKoho;
  const KHSUB* A1 = m_pCatMng1->pAns;
  const KHSUB* A2 = m_pCatMng2->pAns;
  if (X == nullptr || Y == nullptr || A1 == nullptr || A2 == nullptr) return 0;
  const short setX = m_pCatMng1->nAnsSet, setY = m_pCatMng2->nAnsSet;
  const short sel = m_nSelSlot[0];
  // Two records agree when their bytes 3 to 7 are equal.
  auto agree = [](const void* a, const void* b) { return std::memcmp(Rec(a) + 3, Rec(b) + 3, 5) == 0; };
  const CatYomi x = ClauseYomi(*this, setX, m_nCatBun);
  const CatYomi y = ClauseYomi(*this, setY, m_nCatBun);

  short ok = 0;
  const short after = static_cast<short>(setY + 1);
  if (GetYomiPos(after, m_nCatBun) >= GetYomiPos(after, sel) && agree(X, A1))
    ok = (m_abyCatZokPair[0] >> 4) != 1 ? 1 : 0;
  if (m_nCatBun == sel && agree(Y, A2) && IsExistSameHinsi(Vec(Y), Vec(A2), 0)) ok = 1;
  // The words must lie in consecutive answer sets, and the current and selected clauses in the
  // same block of kRouteSlots.
  if (setY != setX + 1 || m_nCatBun / kRouteSlots != sel / kRouteSlots) ok = 0;
  if (sel != m_nCatBun && SlotOkIndex(sel) && m_nSlotValue[sel] > 10) ok = 0;
  // u is what lies before the stem proper in the first answer. The remaining reading must hold at
  // least two syllables, and its length is cut to what is available so that the count does not run
  // past the reading.
  const int u = B(A1, 4) + B(A1, 5);
  if (x.p == nullptr || L(A1) - u <= 0 ||
      GetOnsetuLen(x.p + u, static_cast<short>(L(A1) - u <= x.avail - u ? L(A1) - u : x.avail - u)) <
          2)
    ok = 0;
  const int ye = E(Y), ys = S(Y), yl = L(Y);
  // These vetoes apply only when the candidate's E falls short of the answer's, and they look at
  // the codes that begin there.
  if (ye < E(A2)) {
    if (V(Y, 19) & 0x80) ok = 0;
    if ((yl - ye >= 2 && y.beginsAt(ye, u"ﾖｳ"_y)) || (yl - ye >= 3 && y.beginsAt(ye, u"ﾀﾞｼ"_y)) ||
        (yl - ye >= 1 && (y.at(ye) == kSa || y.at(ye) == kU)))
      ok = 0;
    if (y.begins(u"ｶ"_y) && ys == 1 && (V(Y, 15) & 0x80) && (V(Y, 17) & 0x40)) ok = 0;
    if (V(Y, 15) & 0x04) ok = 0;
  }
  // The entry test demanded a bit of 0xD0400000, so with none of 0xC0400000 present the bit in
  // hand is 0x10000000; this veto concerns that relation alone.
  if (!(bits & 0xC0400000) && ys == 3 && PredLike(Vec(Y)) &&
      (y.begins(u"ｱｶﾞ"_y) || y.begins(u"ｱｹﾞ"_y)))
    ok = 0;
  if ((L(X) >= 2 && S(X) <= 2 && (x.begins(u"ﾒﾓ"_y) || x.begins(u"ﾐﾆ"_y))) ||
      (yl >= 2 && ys <= 2 && (y.begins(u"ﾒﾓ"_y) || y.begins(u"ﾐﾆ"_y))))
    ok = 0;
  if (IsTotalHinHukusi(setX, m_nCatBun) || (V(A1, 14) & 0x20)) ok = 0;
  if (IsTotalHinHukusi(setY, m_nCatBun) || IsTotalHinSetubi(setY, m_nCatBun)) ok = 0;
  if (sel != m_nCatBun) {
    const BYTE* vec = GetTngVec(setY, m_nCatBun);
    if ((V(Y, 15) & 0x04) || (vec != nullptr && (HinsiView(vec).Modori() & 0x80))) ok = 0;
  }
  return ok;
}

// ---- Structure ---------------------------------------------------------------------

short CAnalysis::CatChkRinsetu() {
  // Pass 8 and missing words count as adjacent; of the other cases, only the three set pairs below
  // are treated as apart.
  if (m_nCatPass == 8) return 1;
  if (m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 1;
  const short s1 = m_pCatMng1->nAnsSet, s2 = m_pCatMng2->nAnsSet;
  const bool far = (s1 == ANS_CAT1 && s2 == ANS_CAT2) || (s1 == ANS_A && s2 == ANS_ROW) ||
                   (s1 == ANS_SP && s2 == ANS_ROW && m_nCatSelState != 4116);
  if (!far) return 1;
  // Words a clause apart are adjacent while the demonstrative resolver
  // puts the antecedent right before the governing clause, or in parallel.
  if (m_pSiji != nullptr && m_pSiji->m_bRunning && m_pSiji->m_sUkePos - m_pSiji->m_sSijiPos == 1)
    return 1;
  return CatChkHeiretu() ? 1 : 0;
}

// The clause between the words must be nothing but the connective, since its full length is
// compared: "ｵﾖﾋﾞ" is 4 codes with its voicing mark, and one more code makes it fail. The first
// word must have nothing after it.
short CAnalysis::CatChkHeiretu() {
  if (!(m_nCatSelState & 0x04) || m_pCatMng1 == nullptr || m_pCatMng1->pKoho == nullptr) return 0;
  const KHSUB* X = m_pCatMng1->pKoho;
  if (L(X) != S(X)) return 0;
  const CatYomi r = ClauseYomi(*this, ANS_B, m_nCatBun);
  const int n = GetYomiLen(ANS_B, m_nCatBun);
  if (n == 1 && (r.at(0) == kNakaguro || IsDash(r.at(0)))) return 1;
  if (n == 3 && (r.is(3, u"ﾏﾀﾊ"_y) || r.is(3, u"ﾅｲｼ"_y))) return 1;
  if (n == 4 && (r.is(4, u"ｵﾖﾋﾞ"_y) || r.is(4, u"ｱﾙｲﾊ"_y) || r.is(4, u"ﾓｼｸﾊ"_y))) return 1;
  return 0;
}

short CAnalysis::CatChkRensetu() {
  if (m_pCatMng1 == nullptr || m_pCatMng1->pKoho == nullptr) return 0;
  const KHSUB* X = m_pCatMng1->pKoho;
  // Stricter than CatChkRinsetu: the first word must be bare, and parallel words are excluded.
  // Distant words that CatChkRinsetu accepts as parallel therefore answer 0 here and are left to
  // the particle and parallel steps of the callers.
  return CatChkRinsetu() && L(X) == S(X) && !CatChkHeiretu() ? 1 : 0;
}

// The order matters: vec1 is the argument and vec2 the predicate. vec1 must describe the word in
// m_pCatMng1, because the adjectival noun case reads that word's ending.
short CAnalysis::CatChkJojutu(const BYTE* vec1, const BYTE* vec2) {
  if (vec1 == nullptr || vec2 == nullptr || CatChkHeiretu()) return 0;
  if (((HinsiView(vec1).NounClass() & 0xCC) || (HinsiView(vec1).OtherClass() & hinbit::kAdverb)) &&
      WidePred(vec2))
    return 1;
  // With "ﾅ" or "ﾀﾞ" after it, an adjectival noun is itself a predicate form, so it does not count
  // as the argument.
  if ((HinsiView(vec1).OtherClass() & hinbit::kAdjectivalNoun) && WidePred(vec2) &&
      CatChkYomiKeiyodosi(m_pCatMng1) != 1)
    return 1;
  return 0;
}

short CAnalysis::CatChkYomiKeiyodosi(const CCatMng* side) {
  const unsigned char* anc = nullptr;
  short len = 0;
  // The result is ignored on purpose of the test below: the pointer can be valid when the result
  // is 0.
  CatChkFuzokugoLoc(&anc, &len, side);
  return anc != nullptr && (catyomi::Begins(anc, len, u"ﾅ"_y) || catyomi::Begins(anc, len, u"ﾀﾞ"_y))
             ? 1
             : 0;
}

short CAnalysis::CatChkImiHumanAll(short side) {
  if (m_pCatWork == nullptr) return 0;
  const short r = side == 1 ? m_nKyoRow1 : m_nKyoRow2;
  if (r < 0 || r >= kKyoBufRows) return 0;
  const KYO_TBL& row = m_pKyoBuf[r];
  if (row.byHasImi != 1 || row.wImiStart >= kCatBufLSize) return 0;
  // An extension row names its source's word data, so only the count
  // bounds the block.
  const BYTE* block = m_pCatBufL + row.wImiStart;
  // The count byte comes first and each pair takes two bytes. With 5 bytes left in the buffer, (5
  // - 1) / 2 = 2 pairs fit, and a larger stored count is cut to that.
  const int room = (kCatBufLSize - row.wImiStart - 1) / 2;
  const int pairs = block[0] < room ? block[0] : room;
  // The person pattern: class 16 with any value.
  for (int i = 0; i < pairs; ++i) {
    if (block[1 + 2 * i] == 16) return 1;
  }
  return 0;
}

// ---- Noun relations ------------------------------------------------------------------

namespace {

// Packs three condition bytes into the top of the word and leaves the low byte zero: 80 01 10
// becomes 0x80011000. A test for 0x800 thus looks at bit 0x08 of the third byte.
DWORD CondWord(const BYTE* c) {
  return static_cast<DWORD>(c[0]) << 24 | static_cast<DWORD>(c[1]) << 16 |
         static_cast<DWORD>(c[2]) << 8;
}

}  // namespace

short CAnalysis::CatChkSt(const BYTE* cond) {
  if (cond == nullptr) return 0;
  // The condition holds two groups of three bytes, the first for a match on side 1, the second for
  // side 2.
  return CatChkMeisiZok(CondWord(m_nCatMatSide == 1 ? cond : cond + 3));
}

short CAnalysis::CatChkSp(const BYTE* cond) {
  // The second word is a plain yes or no and is tested first; the result code and the relation
  // bits come from the first word.
  if (cond == nullptr || CatChkMeisiLocY(CondWord(cond + 3)) != 1) return 0;
  return CatChkMeisiLocX(CondWord(cond));
}

// Compares the codes after the first word's stem with a form spelled out in the entry, up to six
// codes long and ended by zero if shorter.
short CAnalysis::CatChkSy(const BYTE* cond) {
  if (cond == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 0;
  const KHSUB* X = m_pCatMng1->pKoho;
  const KHSUB* Y = m_pCatMng2->pKoho;
  if (X == nullptr || Y == nullptr || B(Y, 3) != 0) return 0;
  int n = 0;
  while (n < 6 && cond[n] != 0) ++n;
  unsigned char f = cond[0];
  // An entry of the second word's data carries its first code lowered.
  const bool second = (cond[0] == '+' && n >= 1) || (cond[0] >= 0x40 && cond[0] <= 0x7F);
  // Adding 0x60 moves 0x40-0x7F to 0xA0-0xDF, so a stored 0x45 is compared as 0xA5. The later
  // codes are stored unshifted.
  if (second) f = static_cast<unsigned char>(cond[0] + 0x60);
  if (m_nCatMatSide != (second ? 2 : 1)) return 0;
  const bool prefix = n >= 1 && (cond[n - 1] == '*' || cond[n - 1] == '+');
  if (prefix) --n;
  const CatYomi x = ClauseYomi(*this, m_pCatMng1->nAnsSet, m_nCatBun);
  const int m = L(X) - S(X);
  // A closing '*' or '+' asks for more codes after the spelled ones: two codes and '*' match an
  // ending of three codes but not one of two. Without the mark the lengths must be equal.
  if (!(prefix ? n < m : n == m)) return 0;
  if (n >= 1 && x.at(S(X)) != f) return 0;
  for (int k = 1; k < n; ++k) {
    if (x.at(S(X) + k) != cond[k]) return 0;
  }
  if (S(X) + n > x.avail) return 0;
  m_dwCatMatFlags = kOtherForm;
  return 2;
}

// The high four bits of cond[0] serve side 1 and the low four side 2, with the same layout: 8
// allows adjacency, 4 a link by particle, 2 demands "ﾉ" for that link, and 1 lets an exact hit
// survive. On side 1, 0x60 therefore accepts "ﾉ" between the words, refuses adjacent ones, and
// drops the exact hit in pass 8.
short CAnalysis::CatChkMeisi(const BYTE* cond) {
  if (cond == nullptr || m_pCatMng2 == nullptr || m_pCatMng2->pKoho == nullptr) return 0;
  if (B(m_pCatMng2->pKoho, 3) != 0) return 0;
  const BYTE c = cond[0];
  DWORD word = c;
  const short f = CatChkFukaReject(&word);
  if (f == -1) return 0;
  const bool side1 = m_nCatMatSide == 1;
  short r;
  if (CatChkRensetu()) {
    if (!(side1 ? (c & 0x80) : (c & 0x08))) return 0;
    m_dwCatMatFlags = kDirect;
    r = 1;
    if (m_nCatPass == 8 && !(c & (side1 ? 0x10 : 0x01))) m_dwCatExactHit = 0;
  } else {
    if (!(side1 ? (c & 0x40) : (c & 0x04))) return 0;
    // This must come before the exact-hit test, which reads the m_dwCatMatFlags it stores.
    if (CatChkMeisiReject(cond) != 1) return 0;
    r = 4;
    if (m_nCatPass == 8 && !((c & (side1 ? 0x10 : 0x01)) && (m_dwCatMatFlags & kNoBit)))
      m_dwCatExactHit = 0;
  }
  return static_cast<short>(r | f);
}

// Answers 1 when the particles are acceptable. The relation bits are stored only then, so a
// refusal leaves m_dwCatMatFlags as it was.
short CAnalysis::CatChkMeisiReject(const BYTE* cond) {
  if (cond == nullptr) return 0;
  const unsigned char* anc = nullptr;
  short len = 0;
  if (CatChkFuzokugoLoc(&anc, &len, m_pCatMng1) != 1 || len <= 0) return 0;
  const DWORD bits = CatChkYomiJosi(anc, len);
  const BYTE noOnly = m_nCatMatSide == 1 ? 0x20 : 0x02;
  if ((cond[0] & noOnly) && !(bits & kNoBit)) return 0;
  if (CatChkErrYomi(anc[len - 1])) return 0;
  m_dwCatMatFlags = bits;
  return 1;
}

// Tries the relations in a fixed order, with r == 0 meaning that none has been found yet. Later
// steps assign a result only while r is 0, so an earlier relation takes precedence. A first word
// of predicate class 3 may fall through to the noun steps where other predicates are refused.
short CAnalysis::CatChkMeisiLocX(DWORD bits) {
  if (m_pCatWork == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 0;
  if (m_nKyoRow1 < 0 || m_nKyoRow1 >= kKyoBufRows || m_nKyoRow2 < 0 || m_nKyoRow2 >= kKyoBufRows)
    return 0;
  // It receives the address of bits, so it has to run before they are tested.
  const short f = CatChkFukaReject(&bits);
  if (f == -1) return 0;
  const BYTE* v1 = m_pKyoBuf[m_nKyoRow1].abyHin;
  const BYTE* v2 = m_pKyoBuf[m_nKyoRow2].abyHin;
  const short h1 = CatChkYogenHinsi(v1), h2 = CatChkYogenHinsi(v2);
  const bool pass8 = m_nCatPass == 8;
  short r = 0;

  // 2. A predication.
  if (CatChkJojutu(v1, v2) == 1) {
    if (CatChkRensetu()) {
      if ((bits & kDirect) || ((Style() & 0x1000) && !pass8 && (bits & 0x800) &&
                                CatChkKougoJosiNothing(bits))) {
        m_dwCatMatFlags = kDirect;
        // Any other class leaves r at 0, and the following steps get their chance.
        if (h2 >= 1 && h2 <= 3) r = 4;
      } else if (h1 != 3) {
        return 0;
      }
    } else {
      DWORD found = 0;
      const DWORD v = CatChkYogenFuzokugo(bits, &found);
      if (v == 0) {
        if (h1 != 3) return 0;
      } else {
        m_dwCatMatFlags = found;
        // An exact hit survives a predication only through "ﾉ" or direct contact.
        if (pass8 && !(v & (kNoBit | kDirect))) m_dwCatExactHit = 0;
        if (h2 == 1)
          r = CatChkYogenDosi(found);
        else if (h2 == 2 || h2 == 3)
          r = CatChkYogenKeiyo();
      }
    }
  }
  // 3. The first word a predicate in the attributive or another form.
  if (h1 != 0 && r == 0) {
    const short k = CatChkYogenRentai(m_pCatMng1);
    if ((bits & kRentai) && k == 1) {
      // For an attributive first word the code depends on the classes: 5 before another predicate,
      // 0x84 when the first word is class 1 before a non-predicate, and 2 otherwise.
      r = h2 != 0 ? 5 : h1 == 1 ? 0x84 : 2;
      m_dwCatMatFlags = kRentai;
      if (pass8 && CatChkYogenRentaiKousei(m_pCatMng1) != 1) m_dwCatExactHit = 0;
    } else if ((bits & kOtherForm) && k != 1) {
      if ((v1[15] & 0x20) && CatChkYomiSahenSeigen(m_pCatMng1) != 1) return 0;
      r = 5;
      m_dwCatMatFlags = kOtherForm;
      if (pass8) m_dwCatExactHit = 0;
    } else if (h1 != 3) {
      return 0;
    }
  }
  // 4. Adjacent words, or the first word's particle.
  if (CatChkRensetu()) {
    if ((bits & kDirect) && r == 0) {
      r = 1;
      m_dwCatMatFlags = kDirect;
    }
  } else {
    const unsigned char* anc = nullptr;
    short len = 0;
    if (CatChkFuzokugoLoc(&anc, &len, m_pCatMng1) == 1 && len > 0) {
      const DWORD m = CatChkYomiJosi(anc, len) & bits;
      m_dwCatMatFlags = m;
      if (m != 0 && r == 0) {
        r = 4;
        if (pass8 && !(m & kNoBit)) m_dwCatExactHit = 0;
      }
    }
  }
  // 5. Parallel words.
  if (r == 0 && CatChkHeiretu()) {
    const unsigned char c = ClauseYomi(*this, ANS_B, m_nCatBun).at(0);
    // A middle dot can match under kJoined or, failing that, under kBare; a dash matches under
    // kJoined alone, and a connective word such as "ﾏﾀﾊ" under kBare alone.
    if ((c == kNakaguro || IsDash(c)) && (bits & kJoined)) {
      r = 4;
      m_dwCatMatFlags = kJoined;
      if (pass8) m_dwCatExactHit = 0;
    } else if (!IsDash(c) && (bits & kBare)) {
      r = 4;
      m_dwCatMatFlags = kBare;
      if (pass8) m_dwCatExactHit = 0;
    }
  }
  // 6. A bare juxtaposition needs the same particle after both words.
  if ((bits & kBare) && r == 0) {
    const unsigned char *a1 = nullptr, *a2 = nullptr;
    short n1 = 0, n2 = 0;
    if (CatChkFuzokugoLoc(&a1, &n1, m_pCatMng1) == 1 && CatChkFuzokugoLoc(&a2, &n2, m_pCatMng2) == 1 &&
        n1 > 0 && n2 > 0 &&
        ((catyomi::Is(a1, n1, u"ﾃﾞﾓ"_y) && catyomi::Begins(a2, n2, u"ﾃﾞﾓ"_y)) ||
         (catyomi::Is(a1, n1, u"ﾆﾓ"_y) && catyomi::Begins(a2, n2, u"ﾆﾓ"_y)))) {
      r = 4;
      m_dwCatMatFlags = kBare;
      if (pass8) m_dwCatExactHit = 0;
    }
  }
  // The extra flags are added only to a relation that was found, so they cannot turn a miss into a
  // match.
  return r != 0 ? static_cast<short>(r | f) : 0;
}

// Tests the second word by what follows it: nothing, a predicate form, or a particle. It does not
// store relation bits, which leaves that to CatChkMeisiLocX.
short CAnalysis::CatChkMeisiLocY(DWORD bits) {
  if (m_pCatWork == nullptr || m_pCatMng2 == nullptr || m_pCatMng2->pKoho == nullptr) return 0;
  if (m_nKyoRow2 < 0 || m_nKyoRow2 >= kKyoBufRows) return 0;
  const short f = CatChkFukaReject(&bits);
  if (f == -1) return 0;
  const KHSUB* Y = m_pCatMng2->pKoho;
  const int g = L(Y) - S(Y);
  const BYTE* v2 = m_pKyoBuf[m_nKyoRow2].abyHin;
  const short h = CatChkYogenHinsi(v2);
  if (g == 0 && (bits & kDirect)) return 1;
  if (h != 0) {
    const short k = CatChkYogenRentai(m_pCatMng2);
    if ((bits & kRentai) && k == 1) return 1;
    if ((bits & kOtherForm) && k != 1)
      return (v2[15] & 0x20) && CatChkYomiSahenSeigen(m_pCatMng2) != 1 ? 0 : 1;
    // Predicates of other classes must match by their form; only class 3 and non-predicates go on
    // to the particle test.
    if (h != 3) return 0;
  }
  const unsigned char* anc = nullptr;
  short len = 0;
  if (g >= 1 && CatChkFuzokugoLoc(&anc, &len, m_pCatMng2) == 1 && len > 0)
    return (CatChkYomiJosiY(anc, len) & bits) ? 1 : 0;
  return 0;
}

// The comparison is made on the word opposite the matched side: a match on side 1 checks the
// second word's row against its current answer spelling.
short CAnalysis::CatChkDefaultHyokiZok() {
  if (m_pCatWork == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 0;
  const bool side1 = m_nCatMatSide == 1;
  const short r = side1 ? m_nKyoRow2 : m_nKyoRow1;
  const CCatMng* mng = side1 ? m_pCatMng2 : m_pCatMng1;
  if (r < 0 || r >= kKyoBufRows) return 0;
  const KYO_TBL& row = m_pKyoBuf[r];
  int n = 0;
  while (n < kHyokiMax && mng->wzAnsHyoki[n] != 0) ++n;
  // The stored length counts characters and the buffer bytes, hence the multiplication. Equal
  // lengths are required, so a spelling that merely begins alike does not pass.
  if (row.nHyokiLen != n || row.wHyokiStart + n * static_cast<int>(sizeof(WCHAR)) > kCatBufLSize)
    return 0;
  return std::memcmp(m_pCatBufL + row.wHyokiStart, mng->wzAnsHyoki, n * sizeof(WCHAR)) == 0 ? 1 : 0;
}

// The result is not null: invalid rows give a shared all-zero vector. Otherwise it points into the
// row buffer, so callers neither free it nor keep it beyond the row.
const BYTE* CAnalysis::CatChkGetBaseHinsi(short row) {
  static const BYTE kNone[kAnsHinVecLen] = {};
  if (m_pCatWork == nullptr || row < 0 || row >= kKyoBufRows) return kNone;
  const KYO_TBL& r = m_pKyoBuf[row];
  if (r.byExt == kKyoDicRow) return r.abyHin;
  // An extension word stands for the row unless it is a predicate of a
  // noun-like source.
  const BYTE* ext = r.abyExtHin;
  const bool notPred = ext[15] == 0 && (ext[16] == 0 || ext[16] == 4);
  // With ext[15] = 0x20 the extension is a predicate; it is still used if byte 13 is zero and byte
  // 14 has neither 0x80 nor 0x01, and otherwise the row's own vector is returned.
  if (notPred || (ext[13] == 0 && !(ext[14] & 0x81))) return ext;
  return r.abyHin;
}
