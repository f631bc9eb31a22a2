// CAnalysis: co-occurrence matching of a clause pair. CatMatMain(X, Y)
// picks the slots worth examining, walks the candidates of clause X and of
// clause Y in each, looks up the co-occurrence table of each candidate's
// word, pairs every row of one table with every row of the other and tries
// the relation kinds in a fixed order (CatMatHyoki). A match is recorded
// by CatGetResult into the clauses' results; the personal-name rules are
// tried for a slot where nothing matched.
//
// Answers: 1 a relation was recorded, 2 none, 3 recorded with a new word
// for clause X; others are passed on from CatGetResult.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/header/pre_kaku.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/cat_tables.h"

using namespace catchk;

namespace {

constexpr short kMaxPairRows = 64;

// The class lists in a walk of row pairs (m_byCatClassWalk): never tried
// (the re-analysis passes, which pair clauses the dependency selection did
// not), left out (noting one was met), or tried only against the row of
// the word that the clause whose codes they match shows.
constexpr BYTE kCatClassNever = 0;
constexpr BYTE kCatClassDeferred = 1;
constexpr BYTE kCatClassOwnWord = 2;

bool Bare(const void* k) { return k != nullptr && L(k) == S(k); }

// The conjugation test of a candidate's vector.
bool Conjugates(const void* k) {
  const BYTE v15 = V(k, 15), v16 = V(k, 16);
  return v15 > 3 || v16 > 7 || (v15 & 3) || (v16 & 3) || (V(k, 14) & 0x02);
}

// The class bits of one candidate: 0x02 when it may be a noun-like
// partner, 0x01 when a predicate-like one.
int ClassBits(const void* k) {
  int bits = 0;
  if (!(B(k, 30) & 0x08)) bits |= 0x02;
  if (!(B(k, 30) & 0x10) || (B(k, 32) > 1 && (B(k, 33) & 0x80))) bits |= 0x01;
  return bits;
}

KHSUB* AsKhsub(CKohoCommon* k) { return reinterpret_cast<KHSUB*>(k); }

WORD WordNo(const void* k) { return static_cast<WORD>(B(k, 40) | B(k, 41) << 8); }

}  // namespace

bool CAnalysis::CatHasYomi(short set, short slot) { return GetYomiLen(set, slot) > 0; }

short CAnalysis::CatSyllablesAt(short pos, short n) {
  if (m_pYomi == nullptr || n <= 0 || pos < 0 || pos >= m_nYomiLen) return 0;
  if (pos + n > m_nYomiLen) n = static_cast<short>(m_nYomiLen - pos);
  return GetOnsetuLen(m_pYomi + pos, n);
}

short CAnalysis::CatMatMain(short setX, short setY) {
  m_szCatLastYomi[0] = 0;
  if (CatChkRenzokuMoji() != 1 || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return kCatNoMatch;
  m_pCatMng1->nAnsSet = setX;
  m_pCatMng2->nAnsSet = setY;
  short list[kSlotCount + 1];
  CatMatSetSel(list);
  short result = kCatNoMatch;
  const bool henMode1 = m_pEngine != nullptr && m_pEngine->HenMode == 1;
  for (const short* g = list; *g != -1; ++g) {
    const short slot = *g;
    m_nCatBun = slot;
    m_nCatResult = 0;
    m_pCatKh1 = GetCat(setX, slot);
    m_pCatKh2 = GetCat(setY, slot);
    const bool kind1 = m_pCatKh1 != nullptr && m_pCatKh1->nKind != 0;
    if (setX == ANS_B)
      m_nCatKh1Mode = kind1 ? 3 : 2;
    else if (setX == ANS_A)
      m_nCatKh1Mode = kind1 ? 1 : 2;
    else if (setX == ANS_SP)
      m_nCatKh1Mode = 1;
    else
      m_nCatKh1Mode = 2;
    m_nCatKh2Mode = setY == ANS_ROW && m_pCatKh2 != nullptr && m_pCatKh2->nKind != 0 ? 1 : 2;
    m_pCatMng1->pAns = AsKhsub(GetAns(setX, slot));
    m_pCatMng2->pAns = AsKhsub(GetAns(setY, slot));
    GetTangoHyokiCopy(m_pCatMng1->wzAnsHyoki, setX, slot);
    GetTangoHyokiCopy(m_pCatMng2->wzAnsHyoki, setY, slot);

    // Outside the clause 2-3 pair the first slot of the route that starts
    // the later clause 3 is left to the name rules.
    const short skip = GetYomiPos(ANS_ROW, 4) > GetYomiPos(ANS_ROW, 0) ? 4 : 0;
    // A clause that reads no more than a reading's opening particles, where
    // a word read across them won the route's first pick, stands for those
    // particles (が read as a word in kana): a relation would give it a
    // noun of their sound (画 before 制作しました), which the selection kept
    // out of the cut.
    const bool opening = (setX == ANS_B || setY == ANS_B) && OpeningRunPath(slot);
    short r = (setY != ANS_ROW && slot == skip) || opening ? kCatNoMatch : CatMatXY(slot);
    if (r == kCatNoMatch) {
      if (henMode1 || opening) continue;
      if (CatPrpSeiMei(slot, 0) != 1) continue;
      r = 1;
    }
    if (setX == ANS_A && setY == ANS_B) CatSelCopy();
    CatSelSet(1);
    if (setY == ANS_ROW) return r;
    if (r == 1) result = 1;
  }
  CatBufCheckUsing();
  return result;
}

short CAnalysis::CatMatSetSel(short* list) {
  const short X = m_pCatMng1->nAnsSet, Y = m_pCatMng2->nAnsSet;
  const short s = m_nSelSlot[0];
  short n = 0;
  const auto add = [&](short u) { list[n++] = u; };

  if (m_pEngine != nullptr && m_pEngine->HenMode == 1) {
    if (SlotOkIndex(s) && CatHasYomi(X, s) && CatHasYomi(Y, s) && !(Y != ANS_ROW && s == 0)) add(s);
  } else if (X == ANS_SP) {
    const short s0 = Y == ANS_ROW && m_nCatSelState == 0x1014 ? 0 : s;
    if (SlotOkIndex(s0) && CatHasYomi(ANS_SP, s0) && CatHasYomi(Y, s0)) add(s0);
  } else if (Y == ANS_ROW) {
    short starts[2] = {s, -1};
    if (X == ANS_B && SlotOkIndex(s)) starts[1] = m_nSelRouteBest[1 - s / kRouteSlots];
    for (int st = 0; st < 2; ++st) {
      const short e = starts[st];
      if (!SlotOkIndex(e)) continue;
      const short f = static_cast<short>(e & ~3);
      for (short k = 0; k < kRouteSlots; ++k) {
        const short u = static_cast<short>(f + (e - f + k) % kRouteSlots);
        if (X == ANS_A && u == f + 3) continue;
        if (!CatHasYomi(X, u) || !CatHasYomi(ANS_ROW, u)) continue;
        if (u < e && GetYomiLen(ANS_SUM, u) < GetYomiLen(ANS_SUM, e)) continue;
        if (st == 1 && CatPostChkMain(u) != 1) continue;
        add(u);
      }
    }
  } else {
    for (short j = 0; j < kSlotCount; ++j) {
      if (!CatHasYomi(ANS_A, j) || !CatHasYomi(ANS_B, j) || !CatHasYomi(ANS_ROW, j)) continue;
      // Already related with a word at least as long.
      const CAT_KH* c1 = GetCat(ANS_A, j);
      const CAT_KH* c2 = GetCat(ANS_B, j);
      if (c1->nKind && c1->nCode1 && c2->nKind && c2->nCode3 && c2->pTng != nullptr &&
          c2->pTng->pKhsub != nullptr && S(c2->pTng->pKhsub) >= S(GetAns(ANS_B, j)))
        continue;
      const short m = m_nSelRouteBest[j / kRouteSlots];
      if (m == -1 || m == j || !SlotOkIndex(m)) {
        add(j);
        continue;
      }
      const short d = static_cast<short>(GetYomiLen(ANS_SUM, m) - GetYomiLen(ANS_SUM, j));
      if ((d < 1 && GetYomiPos(ANS_ROW, m) < GetYomiPos(ANS_END, j)) ||
          (Bare(GetAns(ANS_A, j)) && Bare(GetAns(ANS_B, j))) ||
          (m_nSlotScore[j] >= m_nSlotScore[m] - 10 && CatSyllablesAt(GetYomiPos(ANS_END, j), d) <= 3))
        add(j);
    }
  }
  list[n] = -1;
  return n;
}

// The span of candidate k of clause `set` of the slot, for its lookup.
void CAnalysis::CatMatSetSpan(short set, short slot, const KHSUB* k) {
  if (set == ANS_SP) {
    m_nLookStart = 0;
    m_nLookEnd = static_cast<SHORT>(S(k) - 1);
    m_pCatYomi = m_pPreKaku != nullptr ? m_pPreKaku->abyYomi : nullptr;
    m_pCatYomiAtr = m_pPreKaku != nullptr ? m_pPreKaku->abyAtr : nullptr;
  } else {
    const short o = GetYomiPos(set, slot);
    m_nLookStart = static_cast<SHORT>(o + B(k, 4) + B(k, 5));
    m_nLookEnd = static_cast<SHORT>(o + S(k) - 1);
  }
}

// Looks up the table of a word held in a result (or of the answer when
// the result holds none) as the word of candidate k.
short CAnalysis::CatMatLookWord(const CAT_KH* cat, short set, short slot) {
  const TANGO_INF* word = nullptr;
  if (set == ANS_SP && m_pPreKaku != nullptr) {
    m_dwCatTango = m_pPreKaku->dwInfo;
    std::memcpy(m_wzHyokiMatch, m_pPreKaku->wzHyoki, sizeof m_pPreKaku->wzHyoki);
    m_wzHyokiMatch[kHyokiMax] = 0;
    return CatDicTango();
  }
  if (cat != nullptr && cat->pTng != nullptr)
    word = &cat->pTng->tango;
  else
    word = GetTango(set, slot);
  if (word == nullptr) return 0;
  m_dwCatTango = word->dwInfo;
  word->CopyHyokiTo(m_wzHyokiMatch);
  return CatDicTango();
}

short CAnalysis::CatMatXY(short g) {
  const short X = m_pCatMng1->nAnsSet, Y = m_pCatMng2->nAnsSet;
  const short e = CatGetCatEnable(Y, g);
  const CKohoCommon* A = GetAns(X, g);
  short result = kCatNoMatch;
  if (A == nullptr) return result;
  const CAT_KH* held = m_pCatKh1 != nullptr && m_pCatKh1->pTng != nullptr ? m_pCatKh1 : nullptr;
  for (short j = 0;; ++j) {
    CKohoCommon* rec = GetKoho(X, g, j);
    if (rec == nullptr) break;
    if (rec->realln == 0) continue;
    KHSUB* k = AsKhsub(rec);
    m_pCatMng1->pKoho = k;
    if (B(k, 4) != B(A, 4) || B(k, 5) != B(A, 5)) continue;
    if (B(k, 3) && (S(k) < S(A) || SepSelIsRokuiin(X, g, m_nSelSlot[0], 1) == 2)) continue;
    if (X == ANS_A && Y == ANS_ROW) {
      const BYTE v15 = V(k, 15), v16 = V(k, 16);
      if ((v15 > 3 || v16 > 7 || (v15 & 3) || (v16 & 3)) && !(B(k, 35) & 0x38)) continue;
    }
    if (m_nCatKh1Mode == 1) {
      const void* word = held != nullptr ? static_cast<const void*>(held->pTng->pKhsub) : A;
      if (word == nullptr || WordNo(k) != WordNo(word)) continue;
    }

    m_nCatSide = 0;
    CatMatSetSpan(X, g, k);
    const CatYomi clause = ClauseYomi(*this, X, g);
    const unsigned char after =
        X >= ANS_A && X <= ANS_ROW ? clause.at(L(k)) : m_pYomi != nullptr ? m_pYomi[0] : 0;
    const bool fits = CatChkLenDicGet() == 1 &&
                      CatChkLenReject(k, AsKhsub(const_cast<CKohoCommon*>(A)), clause.p,
                                      m_pCatMng1) == 1 &&
                      CatChkYomiRejectX(clause.at(L(k) - 1), after, k) == 1;
    if (!fits) {
      if (m_nCatKh1Mode == 1) break;
      continue;
    }
    if (X == ANS_B && Y == ANS_ROW) {
      const bool ok = !(B(k, 30) & 0x08) || (e & 0x02) ||
                      ((!(B(k, 30) & 0x10) || ((B(k, 33) & 0x80) && B(k, 32) > 1)) && (e & 0x01));
      if (!ok) continue;
    }

    m_pCatKoho = k;
    short found = 0;
    if (m_nCatKh1Mode == 1) {
      found = CatMatLookWord(held, X, g);
    } else {
      found = CatDicKoho();
    }
    m_pCatMng1->nKyoRowFirst = CatBufSideRow(0);
    if ((m_nCatKh1Mode == 2 || m_nCatKh1Mode == 3) && (m_nCatSelState & 0x41) == 0x41)
      CatGetTmpTngNum(g);
    if (found != 1) {
      if (m_nCatKh1Mode == 1) break;
      continue;
    }

    CatBufFix(0);
    const short v = CatMat(g);
    if (v != kCatNoMatch) {
      result = v;
      if (X == ANS_B && Y == ANS_ROW && g / kRouteSlots != m_nSelSlot[0] / kRouteSlots &&
          CatPostAfterChk() != 1) {
        // A relation the post-check refuses in the other route is undone.
        if (!(m_nCatKh1Mode == 3 && v == 1)) {
          const auto clear = [this](CAT_KH* c) {
            if (c == nullptr) return;
            if (c->pTng != nullptr) m_aCatTng.Release(&c->pTng);
            *c = CAT_KH{};
          };
          clear(GetCat(ANS_ROW, g));
          if (v == 1) clear(GetCat(ANS_B, g));
        }
        result = kCatNoMatch;
      }
    }
    CatBufRemovable(0);
    if (m_nCatResult == 3 || m_nCatKh1Mode == 1) break;
  }
  return result;
}

short CAnalysis::CatMat(short g) {
  const short X = m_pCatMng1->nAnsSet, Y = m_pCatMng2->nAnsSet;
  const KHSUB* x = m_pCatMng1->pKoho;
  const CKohoCommon* Bans = GetAns(Y, g);
  m_nCatBun = g;
  short result = kCatNoMatch;
  if (Bans == nullptr) return result;
  const short sel = m_nSelSlot[0];
  const CAT_KH* held = m_pCatKh2 != nullptr && m_pCatKh2->pTng != nullptr ? m_pCatKh2 : nullptr;
  for (short j = 0;; ++j) {
    CKohoCommon* rec = GetKoho(Y, g, j);
    if (rec == nullptr) break;
    if (rec->realln == 0) continue;
    KHSUB* k = AsKhsub(rec);
    m_pCatMng2->pKoho = k;
    if (Y == ANS_ROW) {
      if (B(k, 34) & 0x08) continue;
      if (CatChkRinsetu() != 1 && CatChkJojutu(Vec(x), Vec(k)) != 1) continue;
    }
    if (!(X == ANS_A && Y == ANS_B) && CatMatChkShort(g, x, k) == 0) continue;
    if (m_nCatKh2Mode == 1) {
      const void* want = held != nullptr ? static_cast<const void*>(held->pTng->pKhsub) : Bans;
      if (static_cast<const void*>(k) != want) continue;
    }
    if (B(k, 4) != B(Bans, 4) || B(k, 5) != B(Bans, 5)) continue;
    if (B(k, 3) != 0 &&
        !(SepSelGetJiPos(Y, g) >= SepSelGetJiPos(Y, sel) && SlotOkIndex(sel) &&
          CatHasYomi(Y, sel) && CatChkRinsetu() == 1))
      continue;
    if (Y == ANS_ROW) {
      const CKohoCommon* b2 = GetAns(ANS_B, g);
      m_nCatAnsEnd = static_cast<SHORT>(GetKnblst(g) + (b2 != nullptr ? b2->realln : 0));
    }

    m_nCatSide = 1;
    CatMatSetSpan(Y, g, k);
    const CatYomi clause = ClauseYomi(*this, Y, g);
    const unsigned char* from =
        clause.p != nullptr && B(k, 4) + B(k, 5) <= clause.avail ? clause.p + B(k, 4) + B(k, 5) : nullptr;
    const CatYomi look = ReadingAt(*this, m_pYomi != nullptr && Y != ANS_SP ? m_pYomi + m_nLookStart
                                                                           : nullptr, 1);
    const unsigned char first = look.at(0);
    const unsigned char before = look.at(-1);
    if (CatChkLenDicGet() != 1 ||
        CatChkLenReject(k, AsKhsub(const_cast<CKohoCommon*>(Bans)), from, m_pCatMng2) != 1 ||
        CatChkYomiRejectY(first, before) != 1 || CatChkYomiReject(g) != 1)
      continue;

    m_pCatKoho = k;
    short found = 0;
    if (Y == ANS_ROW) {
      if (X == ANS_B && !((ClassBits(x) | ClassBits(k)) & 0x02) && !(ClassBits(x) & ClassBits(k) & 0x01))
        continue;
      found = m_nCatKh2Mode == 1 ? CatMatLookWord(held, ANS_ROW, g) : CatDicKoho();
      if (found == 1 && m_pCatMng1->GetPeakCntKoho(g, 0) >= 2 &&
          m_pCatMng2->GetPeakCntKoho(g, 0) == 1) {
        std::memcpy(m_szCatLastYomi, m_szLookYomi, kLookYomiMax);
        m_szCatLastYomi[kLookYomiMax] = 0;
        m_CatLastKoho = KHSUB{};
        std::memcpy(&m_CatLastKoho, k, kCatLastKohoBytes);
      } else {
        m_szCatLastYomi[0] = 0;
      }
    } else {
      found = CatDicKoho();
    }
    if (found != 1) continue;
    m_pCatMng2->nKyoRowFirst = CatBufSideRow(1);
    const short m = CatMatBunsetu();
    if (m != kCatNoMatch) result = m;
    if (m_nCatResult == 3) return result;
  }
  return result;
}

short CAnalysis::CatMatChkShort(short g, const KHSUB* x, const KHSUB* y) {
  if (y == nullptr || !SlotOkIndex(g)) return 0;
  if (g == m_nCatSavedBest[0] || g == m_nCatSavedBest[1]) return 1;
  const short f = static_cast<short>(g & ~3);
  const short start3 = GetYomiPos(ANS_ROW, g), end3 = GetYomiPos(ANS_END, g);
  if (GetYomiPos(ANS_ROW, f) >= end3) {
    if (SepSelGetJiPos(ANS_B, f) >= start3 + S(y)) return 0;
    return Bare(GetAns(ANS_B, g)) ? 1 : 0;
  }
  if (g == f) return 1;

  const short t = m_nSelRouteBest[g / kRouteSlots];
  const CKohoCommon* R = SlotOkIndex(t) ? GetAns(ANS_ROW, t) : nullptr;
  if (R != nullptr && t != g && GetYomiLen(ANS_SUM, g) < GetYomiLen(ANS_SUM, t)) {
    const short tStart = GetYomiPos(ANS_ROW, t);
    const short n = static_cast<short>(start3 + E(y) - tStart);
    if (n < 1 && tStart + E(R) > end3 && CatSyllablesAt(start3, static_cast<short>(E(y))) < 3)
      return 0;
    if (n >= 1 && CatSyllablesAt(tStart, n) <= 1 && S(x) >= S(GetAns(ANS_B, t)) &&
        m_nSlotValue[t] > 5 && B(GetAns(ANS_B, t), 42) != 7)
      return 0;
  }
  const short later = GetYomiPos(ANS_END, f) > GetYomiPos(ANS_END, static_cast<short>(f + 1))
                          ? GetYomiPos(ANS_END, f)
                          : GetYomiPos(ANS_END, static_cast<short>(f + 1));
  if (end3 >= later) return 1;

  const CKohoCommon* C = GetAns(ANS_B, f);
  const short Lc = GetTangoHyokiLen(ANS_B, f);
  bool flag = Lc == 2 && !B(C, 10) && (B(C, 35) & 0x20) && S(C) < E(C);
  if ((Lc == 3 || (Lc == 2 && B(C, 10))) && B(C, 33) > 63) flag = true;
  if (m_pEngine != nullptr && m_pEngine->HenMode == 1 && (Lc == 3 || (Lc == 2 && !Bare(C))))
    flag = true;
  const short n2 = GetTangoHyokiLen(ANS_B, g), n3 = GetTangoHyokiLen(ANS_ROW, g);
  if (n2 != 2 || B(x, 10)) flag = false;
  if ((B(x, 33) || (B(x, 34) & 0x81)) && !IsTotalHinSettou(ANS_B, g) && !(B(x, 33) & 0x08) &&
      n2 > 1 && Bare(x) && (Lc > 2 || !Bare(C)) && (B(y, 33) || (B(y, 34) & 0x81)) && n3 == 2)
    flag = true;
  const BYTE* v2 = GetTngVec(ANS_B, g);
  const BYTE* v3 = GetTngVec(ANS_ROW, g);
  if (v2 != nullptr && v3 != nullptr && (v2[13] & 0x80) && (v2[12] & 0x10) && (v3[13] & 0x80) &&
      (v3[12] & 0x10) && Bare(x) && n2 > 1 && n3 > 1)
    flag = true;
  if (B(x, 3) || B(y, 3)) flag = false;
  if (Conjugates(y) && !(B(y, 35) & 0x20)) flag = false;
  if (!B(x, 3) && L(x) == 2 && S(x) == 2 && ClauseYomi(*this, ANS_B, g).begins(u"ﾓｳ"_y)) flag = true;
  if (SepSelChkTable(pucCatMatShortData, ANS_ROW, g) != 0) return 0;
  return flag ? 1 : 0;
}

short CAnalysis::CatMatBunsetu() {
  m_nCatMatKind = 0;
  short result = kCatNoMatch;
  if (m_pKyoBuf == nullptr) return result;
  // The outer rows are the second side's table when the first word
  // conjugates.
  const bool yOuter = Conjugates(m_pCatMng1->pKoho);
  const short xFirst = m_pCatMng1->nKyoRowFirst, yFirst = m_pCatMng2->nKyoRowFirst;
  short outerFirst = yOuter ? yFirst : xFirst, innerFirst = yOuter ? xFirst : yFirst;
  CAT_LOC& outerLoc = yOuter ? m_CatLoc2 : m_CatLoc1;
  CAT_LOC& innerLoc = yOuter ? m_CatLoc1 : m_CatLoc2;
  const auto learned = [](const CAT_LOC& l) { return l.wGakList != 0 || l.wGakTbl != 0; };
  if (outerFirst < 0 || innerFirst < 0) return result;
  // The word that a relation with the clause before gave the first side
  // in this step, while the first side's candidates are all looked up
  // again (mode 3), and whether a walk pairs only its rows.
  const CAT_KH* held = m_nCatKh1Mode == 3 && m_pCatKh1 != nullptr && m_pCatKh1->nKind != 0 &&
                               m_pCatKh1->pTng != nullptr
                           ? m_pCatKh1
                           : nullptr;
  bool heldOnly = false;
  const auto sweep = [&] {
    for (short e = outerFirst; e < outerFirst + kMaxPairRows && e < kKyoBufRows; ++e) {
      const KYO_TBL& outer = m_pKyoBuf[e];
      if (outer.byRowState == kKyoRowEnd) break;
      outerLoc = CAT_LOC{};
      if (outer.byRowState == 1) CatGetLoc(&outerLoc, e);
      for (short i = innerFirst; i < innerFirst + kMaxPairRows && i < kKyoBufRows; ++i) {
        const KYO_TBL& inner = m_pKyoBuf[i];
        if (inner.byRowState == kKyoRowEnd) break;
        innerLoc = CAT_LOC{};
        if (inner.byRowState == 1) CatGetLoc(&innerLoc, i);
        if (!((inner.byRowState == 1 || learned(outerLoc)) &&
              (outer.byRowState == 1 || learned(innerLoc))))
          continue;
        m_nKyoRow1 = yOuter ? i : e;
        m_nKyoRow2 = yOuter ? e : i;
        if (heldOnly && !CatRowIsWord(m_nKyoRow1, held->pTng->tango)) continue;
        const short r = CatMatHyoki(&m_CatLoc1, &m_CatLoc2);
        if (r != kCatNoMatch) result = r;
        if (m_nCatResult == 3) return;
      }
    }
  };
  // The word the first side holds is paired first, and the side's other
  // words then match only at a higher level: of two relations of one
  // level the one that agrees with the clause's relation before it
  // decides (認知度 の 向上 に 努める, not the pair 工場 に 勤める that
  // comes first in the candidates' order and would take the clause back
  // from 向上). The held word's row stands just before the side's table
  // where the step floated it there and left it out of the table.
  const short heldFirst =
      held != nullptr && xFirst > 0 && m_pKyoBuf[xFirst - 1].byRowState == 1 &&
              CatRowIsWord(static_cast<short>(xFirst - 1), held->pTng->tango)
          ? static_cast<short>(xFirst - 1)
          : xFirst;
  const auto walk = [&] {
    if (held != nullptr) {
      heldOnly = true;
      (yOuter ? innerFirst : outerFirst) = heldFirst;
      sweep();
      (yOuter ? innerFirst : outerFirst) = xFirst;
      heldOnly = false;
      if (m_nCatResult == 3) return;
    }
    sweep();
  };
  // A word's own pairs speak for it before the pairs of its class: the
  // rows are walked in the candidates' order and the first match of a level
  // decides, so a class list of an earlier candidate (事故 に 会う, as nouns
  // of its code are met) would otherwise hide the pair the noun itself has
  // with a later one (事故 に 遭う). The class lists are tried only where
  // a walk without them matched nothing, and only in the slot the
  // dependency selection chose: they choose between the words of its
  // clauses, and are too broad to move a cut (a relation gives its slot
  // priority over the others).
  // Nor do they choose the word whose codes they match: its own pairs
  // and the usage order do (a class list of 影響 would take 巻数 for 関数
  // before it).
  const short before = m_nCatResult;
  m_byCatClassWalk = kCatClassDeferred;
  m_bCatClassSeen = false;
  walk();
  if (result == kCatNoMatch && m_nCatResult == before && m_bCatClassSeen && m_nCatBun == m_nSelSlot[0]) {
    m_byCatClassWalk = kCatClassOwnWord;
    walk();
  }
  m_byCatClassWalk = kCatClassNever;
  return result;
}

short CAnalysis::CatMatHyoki(CAT_LOC* first, CAT_LOC* second) {
  m_dwCatMatFlags = 0;
  m_nCatPreLen = 0;
  m_dwCatExactHit = 0;
  if (m_pAgnCat != nullptr) m_pAgnCat->m_lMatHit = 0;
  if (first == nullptr || second == nullptr || m_pKyoBuf == nullptr) return kCatNoMatch;
  if (m_nKyoRow1 < 0 || m_nKyoRow1 >= kKyoBufRows || m_nKyoRow2 < 0 || m_nKyoRow2 >= kKyoBufRows)
    return kCatNoMatch;
  const bool a = CatChkRinsetu() == 1;
  if (!a && CatChkJojutu(m_pKyoBuf[m_nKyoRow1].abyHin, m_pKyoBuf[m_nKyoRow2].abyHin) != 1)
    return kCatNoMatch;

  const CAT_LOC& F = *first;
  const CAT_LOC& S2 = *second;
  short r = kCatNoMatch;
  // Each try names its side and runs only when its blocks are present.
  const auto tryMatch = [&](bool present, short side, auto&& call) {
    if (!present || r != kCatNoMatch) return;
    m_nCatMatSide = side;
    r = call();
  };

  m_nCatMatLevel = 3;
  tryMatch(F.wGakTbl, 1, [&] { return CatMatGak(F.wGakTbl, 0x40, 0x80); });
  tryMatch(S2.wGakTbl, 2, [&] { return CatMatGak(S2.wGakTbl, 0x40, 0x80); });
  tryMatch(F.wGakList, 1, [&] { return CatMatGak(F.wGakList, 0x80, 0); });
  tryMatch(S2.wGakList, 2, [&] { return CatMatGak(S2.wGakList, 0x80, 0); });
  if (r != kCatNoMatch) return r;
  if (m_nCatResult == 2) return kCatNoMatch;

  m_nCatMatLevel = 2;
  tryMatch(F.wSpKey && S2.wSpList, 1, [&] { return CatMatSp(F.wSpKey, S2.wSpList); });
  tryMatch(F.wStKey && S2.wStList, 1, [&] { return CatMatSt(F.wStKey, S2.wStList); });
  tryMatch(S2.wStKey && F.wStList, 2, [&] { return CatMatSt(S2.wStKey, F.wStList); });
  tryMatch(F.wSyKey && S2.wSyList && a, 1, [&] { return CatMatSy(F.wSyKey, S2.wSyList); });
  tryMatch(S2.wSyKey && F.wSyList && a, 2, [&] { return CatMatSy(S2.wSyKey, F.wSyList); });
  if (r != kCatNoMatch) return r;
  if (m_nCatResult == 1) return kCatNoMatch;

  m_nCatMatLevel = 1;
  tryMatch(F.wGakTbl, 1, [&] { return CatMatGak(F.wGakTbl, 0x40, 0x40); });
  tryMatch(S2.wGakTbl, 2, [&] { return CatMatGak(S2.wGakTbl, 0x40, 0x40); });
  tryMatch(S2.wYogenKey && F.wYogenList, 2, [&] { return CatMatYogen(S2.wYogenKey, F.wYogenList); });
  tryMatch(F.wYogenKey && S2.wYogenList, 1, [&] { return CatMatYogen(F.wYogenKey, S2.wYogenList); });
  // The second noun key is a class's too (the time nouns' before の): it
  // waits for the second walk like the class lists.
  const bool classes = F.wMeisiZokList || S2.wMeisiZokList || S2.wYogenZokList ||
                       F.wYogenZokList || (F.wMeisiKey2 && S2.wMeisiList2) ||
                       (S2.wMeisiKey2 && F.wMeisiList2);
  if (classes && m_byCatClassWalk == kCatClassDeferred) m_bCatClassSeen = true;
  // Whether a class list of `side` may be tried against the other side's
  // codes: only in the selection's second walk, and there only against
  // the word its clause shows: the word a relation with its other
  // neighbour gave it in this step, else its answer's (性能 の 向上 が 見る:
  // a class list of 見る read against 工場's codes would give the clause
  // the word its relation with 性能 put aside).
  const auto classTry = [&](short side) {
    if (m_byCatClassWalk != kCatClassOwnWord) return false;
    const CCatMng* other = side == 1 ? m_pCatMng2 : m_pCatMng1;
    const CAT_KH* held = side == 1 ? m_pCatKh2 : m_pCatKh1;
    const TANGO_INF* shown = held != nullptr && held->nKind != 0 && held->pTng != nullptr
                                 ? &held->pTng->tango
                                 : other != nullptr ? GetTango(other->nAnsSet, m_nCatBun) : nullptr;
    return shown != nullptr &&
           m_pKyoBuf[side == 1 ? m_nKyoRow2 : m_nKyoRow1].dwWordInfo == shown->dwInfo;
  };
  tryMatch(F.wMeisiZokList && S2.wImi && classTry(1), 1,
           [&] { return CatMatMeisiZok(F.wMeisiZokList, S2.wImi); });
  tryMatch(S2.wMeisiZokList && F.wImi && classTry(2), 2,
           [&] { return CatMatMeisiZok(S2.wMeisiZokList, F.wImi); });
  tryMatch(S2.wYogenZokList && F.wImi && classTry(2), 2,
           [&] { return CatMatYogenZok(S2.wYogenZokList, F.wImi); });
  tryMatch(F.wYogenZokList && S2.wImi && classTry(1), 1,
           [&] { return CatMatYogenZok(F.wYogenZokList, S2.wImi); });
  tryMatch(F.wImi && S2.wImi, 1, [&] { return CatMatHeiretuZok(F.wImi, S2.wImi); });
  if (r != kCatNoMatch) return r;
  if (!a) return kCatNoMatch;
  tryMatch(F.wMeisiKey && S2.wMeisiList, 1, [&] { return CatMatMeisi(F.wMeisiKey, S2.wMeisiList); });
  tryMatch(S2.wMeisiKey && F.wMeisiList, 2, [&] { return CatMatMeisi(S2.wMeisiKey, F.wMeisiList); });
  // A class's key chooses the word that holds it, never the one whose list
  // names the class: that must be the word its clause shows (今回 の 件
  // stays 件 though 県 lists the time nouns).
  tryMatch(F.wMeisiKey2 && S2.wMeisiList2 && classTry(1), 1,
           [&] { return CatMatMeisi(F.wMeisiKey2, S2.wMeisiList2); });
  tryMatch(S2.wMeisiKey2 && F.wMeisiList2 && classTry(2), 2,
           [&] { return CatMatMeisi(S2.wMeisiKey2, F.wMeisiList2); });
  return r;
}

short CAnalysis::CatMatPC(short g) {
  const short X = m_pCatMng1->nAnsSet;
  CKohoCommon* rec = GetKoho(X, g, 0);
  if (rec == nullptr || m_pPreKaku == nullptr) return kCatNoMatch;
  KHSUB* k = AsKhsub(rec);
  m_pCatMng1->pKoho = k;
  m_nCatSide = 0;
  m_nLookStart = 0;
  m_nLookEnd = static_cast<SHORT>(S(k) - 1);
  m_pCatYomi = GetYomiFrom(X, g);
  m_pCatYomiAtr = m_pPreKaku->abyAtr;
  const CatYomi clause = ClauseYomi(*this, X, g);
  if (CatChkLenDicGet() != 1 ||
      CatChkYomiRejectX(clause.at(S(k) - 1), m_pYomi != nullptr ? m_pYomi[0] : 0, k) != 1)
    return kCatNoMatch;
  m_pCatKoho = k;
  std::memcpy(m_wzHyokiMatch, m_pPreKaku->wzHyoki, sizeof m_pPreKaku->wzHyoki);
  m_wzHyokiMatch[kHyokiMax] = 0;
  m_dwCatTango = m_pPreKaku->dwInfo;
  if (CatDicTango() != 1) return kCatNoMatch;
  if (m_nCatSelState == 0x14) {
    const BYTE v15 = V(k, 15), v16 = V(k, 16);
    if ((v15 > 3 || v16 > 7 || (v15 & 3) || (v16 & 3)) && !(B(k, 35) & 0x38)) return kCatNoMatch;
  }
  CatBufFix(0);
  const short r = CatMat(g);
  CatBufRemovable(0);
  return r;
}
