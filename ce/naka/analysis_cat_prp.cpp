// CAnalysis: the personal-name rules of co-occurrence matching. Names are
// rarely in the co-occurrence data, yet a family name followed by a given
// name, or a name followed by an honorific suffix, is a strong sign that
// two neighbouring clauses belong together. When matching found nothing
// for a slot, such a pair is recorded like a relation (code 0x86, level 1).
#include <cstring>

#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_mng.h"
#include "common/hinsi_view.h"

using namespace catchk;

namespace {

// Shares bit 0x10 with the mark of a confirmed suffix. The low four bits, which hold the suffix
// kind, are zero here, so tests with 0x0F see no suffix in the pair itself.
constexpr short kSuffixNext = 16;  // the suffix follows on the next clause
constexpr short kSuffixShi = 5;

// The suffix notations by kind (1 ｻﾝ, 2 ｸﾝ, 3 ｻﾏ, 4 ﾁｬﾝ, 5 ｼ).
const char16_t* const kNinsyoHyoki[6][4] = {
    {nullptr},
    {u"さん", u"サン", nullptr},
    {u"君", u"くん", u"クン", nullptr},
    {u"様", u"さま", u"サマ", nullptr},
    {u"ちゃん", u"チャン", nullptr},
    {u"氏", nullptr},
};

bool Bare(const void* k) { return k != nullptr && L(k) == S(k); }

WORD WordNo(const void* k) { return static_cast<WORD>(B(k, 40) | B(k, 41) << 8); }

// Gives another view of the same record; nothing is copied, and a pointer kept from it refers to
// the candidate itself.
KHSUB* AsKhsub(CKohoCommon* k) { return reinterpret_cast<KHSUB*>(k); }

// The row's notation is one of the suffix notations of the kind.
bool SuffixHyoki(const BYTE* area, const KYO_TBL& row, short kind) {
  // Kind 0 has an empty list. The other tests keep the comparison within the buffer: start plus
  // length times the unit size must not pass kCatBufLSize.
  if (kind < 1 || kind > 5 || row.nHyokiLen <= 0 || row.nHyokiLen > kHyokiMax ||
      row.wHyokiStart + row.nHyokiLen * static_cast<int>(sizeof(WCHAR)) > kCatBufLSize)
    return false;
  for (const char16_t* const* h = kNinsyoHyoki[kind]; *h != nullptr; ++h) {
    const size_t n = std::char_traits<char16_t>::length(*h);
    // Equal length is required first, so a longer notation that merely starts with さん is not taken
    // for the suffix. Comparing bytes puts no alignment demand on the start offset.
    if (n == static_cast<size_t>(row.nHyokiLen) &&
        std::memcmp(area + row.wHyokiStart, *h, n * sizeof(WCHAR)) == 0)
      return true;
  }
  return false;
}

}  // namespace

// Walks the candidates of the clause and returns the kind of the first that is marked as a suffix
// and reads like one, or 0. The reading is the same for all; what varies is the stem length and
// the mark in byte 13.
short CAnalysis::CatPrpChkNinsyoSetubi(short set, short slot) {
  const CKohoCommon* A = GetAns(set, slot);
  if (A == nullptr || A->realln == 0) return 0;
  const CatYomi y = ClauseYomi(*this, set, slot);
  for (short j = 0;; ++j) {
    const CKohoCommon* k = GetKoho(set, slot, j);
    if (k == nullptr) break;
    if (k->realln == 0 || !(V(k, 13) & 0x08)) continue;
    switch (S(k)) {
      case 2:
        // With a longer answer, ｻﾝｶ fails here and the search goes on with the next candidate,
        // whereas ｻﾝｶﾞ is taken as ｻﾝ with the particle ｶﾞ.
        if (y.begins(u"ｻﾝ"_y)) {
          // ｻﾝｶ and its like read otherwise when the word is longer.
          if (S(A) <= 2 || L(k) <= 2 || y.at(2) != 0xB6 || (L(k) > 3 && y.at(3) == 0xDE)) return 1;
          break;
        }
        if (y.begins(u"ｸﾝ"_y)) return 2;
        if (y.begins(u"ｻﾏ"_y)) return 3;
        break;
      case 3:
        if (y.begins(u"ﾁｬﾝ"_y)) return 4;
        break;
      case 1:
        if (y.begins(u"ｼ"_y)) return kSuffixShi;
        break;
      default:
        break;
    }
  }
  return 0;
}

// Tells whether a word fits as first (role 1) or second (role 2) part of a name pair. A candidate
// is also checked against readings that mislead; for a dictionary row cand is null and the vector
// alone decides.
short CAnalysis::CatPrpChkHin(short set, short slot, const KHSUB* cand, const unsigned char* vec,
                              short role, short kind) {
  if (vec == nullptr) return 0;
  if (cand != nullptr) {
    static const YomiLit kNot2[] = {u"ｶﾐ"_y, u"ﾀﾝ"_y, u"ﾏｴ"_y, u"ﾐﾀ"_y, u"ﾓﾄ"_y};
    static const YomiLit kNot3[] = {u"ｹﾞﾝ"_y, u"ﾔﾓﾘ"_y};
    static const YomiLit kNot4[] = {u"ﾓﾄﾅﾘ"_y};
    static const YomiLit kNot5[] = {u"ﾘｮｳｾｲ"_y};
    const CatYomi y = ClauseYomi(*this, set, slot);
    const auto any = [&](const auto& list) {
      for (const YomiLit& lit : list) {
        if (y.begins(lit)) return true;
      }
      return false;
    };
    // Each list holds readings of exactly the stem length that selects it, so a match covers the
    // whole stem and not just its beginning.
    switch (S(cand)) {
      case 2:
        if (any(kNot2)) return 0;
        break;
      case 3:
        if (any(kNot3)) return 0;
        break;
      case 4:
        if (any(kNot4)) return 0;
        break;
      case 5:
        if (any(kNot5)) return 0;
        break;
      default:
        break;
    }
  } else if (IsHinKoyuAll(vec) && HinsiView(vec).Row2() == 0xFF) {
    return 0;
  }
  const short prev = static_cast<short>(set - 1);
  const BYTE* pv = prev >= 0 && prev <= 2 ? GetTngVec(prev, slot) : nullptr;
  // A bare family name stands before this clause, so with a suffix the word here must be a given
  // name.
  const bool F = pv != nullptr && Bare(GetAns(prev, slot)) && IsHinJinmeiSei(pv);
  const bool suffix = (kind & 0x0F) != 0;
  if (role == 1) {
    // Without a suffix in the pair, which includes kSuffixNext, the first word must be a family
    // name. With ﾁｬﾝ it must be a given name; the other suffixes take either.
    if (!suffix) return IsHinJinmeiSei(vec) ? 1 : 0;
    if ((kind & 0x0F) == 4 || F) return IsHinJinmeiMei(vec) ? 1 : 0;
    return IsHinJinmeiSei(vec) || IsHinJinmeiMei(vec) ? 1 : 0;
  }
  // Returns the masked bit itself, not 1, so callers have to test for nonzero.
  if (suffix) return HinsiView(vec).NounClass() & hinbit::kSuffix;
  return IsHinJinmeiMei(vec) && !(HinsiView(vec).NounClass() & hinbit::kSuffix) ? 1 : 0;
}

// Entry of the name rules. It finds the suffix evidence, compares the slot with the selected one,
// and leaves the choice of words to CatPrpSeiMeiBC and CatPrpSeiMeiC.
short CAnalysis::CatPrpSeiMei(short slot, short reuse) {
  if (m_pCatMng1 == nullptr || m_pCatMng2 == nullptr || !SlotOkIndex(slot)) return 0;
  const short X = m_pCatMng1->nAnsSet, Y = m_pCatMng2->nAnsSet;
  const bool applicable = (X >= ANS_CUR && X <= ANS_B && Y == X + 1) ||
                          (X == ANS_SP && Y == ANS_B) ||
                          (X == ANS_SP && Y == ANS_ROW && m_nCatSelState == 0x1014);
  if (!applicable) return 0;

  short h = CatPrpChkNinsyoSetubi(Y, slot);
  // The bound on Y keeps the clause looked at from going past ANS_ROW.
  const bool N = Y <= ANS_B && CatPrpChkNinsyoSetubi(static_cast<short>(Y + 1), slot) != 0;
  // For these pairs a suffix must follow in the clause after the second; one in the second clause
  // itself does not help.
  if (!N && ((X == ANS_A && Y == ANS_B && slot == 0) ||
             (X == ANS_CUR && Y == ANS_A && slot / kRouteSlots == 0)))
    return kCatNoMatch;
  // A suffix in the pair takes precedence over one that follows it.
  if (h == 0 && N) h = kSuffixNext;

  // A family name and a given name before the suffix confirm it; ｼ alone
  // is no suffix.
  bool confirmed = false;
  if (X >= ANS_A && X <= ANS_ROW && CatHasYomi(static_cast<short>(X - 1), slot)) {
    const short P = static_cast<short>(X - 1);
    const CAT_KH* cp = GetCat(P, slot);
    const CAT_KH* cx = GetCat(X, slot);
    const void* wp = GetAns(P, slot);
    const BYTE* vp = GetTngVec(P, slot);
    const BYTE* vx = GetTngVec(X, slot);
    // When the two clauses are already joined by a relation, its words are tested instead of the
    // current answers, which may be other candidates.
    if (cp != nullptr && cx != nullptr && cp->nKind && cp->nCode1 && cx->nKind && cx->nCode3 &&
        cp->pTng != nullptr && cx->pTng != nullptr) {
      wp = cp->pTng->pKhsub;
      vp = cp->pTng->abyHin;
      vx = cx->pTng->abyHin;
    }
    confirmed = Bare(wp) && vp != nullptr && vx != nullptr && IsHinJinmeiSei(vp) && IsHinJinmeiMei(vx);
  }
  if (confirmed) {
    // Kind 3 becomes 0x13. The low bits still select the suffix notation, and 0x10 lifts the value
    // and score comparisons below.
    if (h & 0x0F) h |= 0x10;
  } else if (h == kSuffixShi) {
    h = 0;
  }

  // Another slot than the selected one must not lose more than it gains.
  const short s = m_nSelSlot[0];
  if (SlotOkIndex(s) && slot != s && GetYomiPos(ANS_END, s) >= GetYomiPos(ANS_END, slot)) {
    // After this line both slots end at the same place, so the comparisons that follow weigh
    // different divisions of the same stretch. These refusals answer 0, while unfit words answer
    // kCatNoMatch; keep the two apart.
    if (GetYomiPos(ANS_END, s) > GetYomiPos(ANS_END, slot)) return 0;
    if (GetYomiPos(ANS_ROW, s) >= GetYomiPos(ANS_END, slot)) return 0;
    if (SepSelGetJiPos(ANS_ROW, slot) < SepSelGetJiPos(ANS_ROW, s)) return 0;
    bool G = true;
    const short Y1 = static_cast<short>(Y + 1);
    if (X == ANS_A && GetYomiPos(Y1, slot) == GetYomiPos(Y1, s))
      G = SepSelGetJiPos(Y, slot) >= SepSelGetJiPos(Y, s);
    if (GetOnsetuLen(X, slot) <= 1) G = false;
    if (!(h & 0x10)) {
      if (X == ANS_A) {
        // For the first two clauses whole routes are compared: a selected route value above 12
        // refuses a route of lower value.
        const SHORT rs = m_nRouteValue[s / kRouteSlots];
        if (rs > 12 && m_nRouteValue[slot / kRouteSlots] < rs) return 0;
      } else if (slot / kRouteSlots != s / kRouteSlots) {
        // Without a suffix a lower score is enough to refuse. With one, five points are forgiven:
        // against 60, a slot with 55 passes and one with 54 does not.
        if ((h & 0x0F) == 0) {
          if (m_nSlotScore[slot] < m_nSlotScore[s]) G = false;
        } else if (m_nSlotScore[slot] < m_nSlotScore[s] - 5) {
          return 0;
        }
      } else if (m_nSlotValue[s] > 12 && m_nSlotValue[slot] < m_nSlotValue[s]) {
        return 0;
      }
    }
    if (!G) return 0;
  }

  if (h == 0) {
    const short m = m_pCatMng1->GetPeakCntKoho(slot, 1);
    const short o = m_pCatMng2->GetPeakCntKoho(slot, 1);
    const CKohoCommon* AX = GetAns(X, slot);
    const CKohoCommon* AY = GetAns(Y, slot);
    // With no suffix to help, at least one clause must have exactly one peak candidate. Counts of
    // 1 and 3 go on if the single one proves to be a name; 2 and 3 end here.
    if (m != 1 && o != 1) return kCatNoMatch;
    if (m < 1 || o < 1 || ((V(AX, 13) & 0x08) && Bare(AX)) || (V(AY, 13) & 0x08) ||
        (B(AX, 42) == 8 && (B(AX, 1) & 0x20)) || IsTotalHinHukusi(X, slot))
      return kCatNoMatch;
    if (B(AX, 34) & 0x60) return kCatNoMatch;
    const BYTE* vy = GetTngVec(Y, slot);
    const bool family = m == 1 && Bare(AX) && AX != nullptr && IsHinJinmeiSei(Vec(AX));
    const bool given = o == 1 && vy != nullptr && IsHinJinmeiMei(vy);
    if (!family && !given) return kCatNoMatch;
  }
  return CatPrpSeiMeiBC(h, slot, reuse);
}

// Picks the first word, fetches its data, and then lets CatPrpSeiMeiC look for the second.
short CAnalysis::CatPrpSeiMeiBC(short kind, short slot, short reuse) {
  const short X = m_pCatMng1->nAnsSet;
  const CKohoCommon* A = GetAns(X, slot);
  if (A == nullptr) return kCatNoMatch;
  const CAT_KH* held = m_pCatKh1;
  // A first clause that already holds a relation keeps its word: a candidate with another word
  // number is passed over.
  const bool mustMatch =
      held != nullptr && (held->nKind != 0 || (m_nCatKh1Mode == 1 && held->pTng != nullptr));
  KHSUB* found = nullptr;
  for (short j = 0; found == nullptr; ++j) {
    CKohoCommon* rec = GetKoho(X, slot, j);
    if (rec == nullptr) break;
    if (rec->realln == 0) continue;
    KHSUB* k = AsKhsub(rec);
    if (!Bare(k) || !(V(k, 13) & 0x80) || !CatPrpChkHin(X, slot, k, Vec(k), 1, kind)) continue;
    // The candidate must agree with the answer in bytes 4 and 5 and have zero in byte 3.
    if (B(k, 4) != B(A, 4) || B(k, 5) != B(A, 5) || B(k, 3) != 0) continue;
    if (mustMatch && (held->pTng == nullptr || held->pTng->pKhsub == nullptr ||
                      WordNo(k) != WordNo(held->pTng->pKhsub)))
      continue;
    // The length check reads the look-up span from members, so candidate and span are set before
    // the vetoes run.
    m_pCatMng1->pKoho = k;
    CatMatSetSpan(X, slot, k);
    const CatYomi clause = ClauseYomi(*this, X, slot);
    // The code after the candidate. Outside the three clauses the first code of the whole reading
    // is used, or 0 without a reading.
    const unsigned char after =
        X >= ANS_A && X <= ANS_ROW ? clause.at(L(k)) : m_pYomi != nullptr ? m_pYomi[0] : 0;
    if (CatChkLenDicGet() != 1 ||
        CatChkLenReject(k, AsKhsub(const_cast<CKohoCommon*>(A)), clause.p, m_pCatMng1) != 1 ||
        CatChkYomiRejectX(clause.at(L(k) - 1), after, k) != 1)
      continue;
    found = k;
  }
  if (found == nullptr) return kCatNoMatch;

  m_pCatMng1->pKoho = found;
  m_pCatKoho = found;
  m_nCatSide = 0;
  CatMatSetSpan(X, slot, found);
  short look = 0;
  if (m_nCatKh1Mode == 1) {
    look = CatMatLookWord(held, X, slot);
  } else {
    // With reuse set and a single peak candidate, the lookup is skipped and the rows already in
    // the buffer are used.
    look = reuse == 1 && m_pCatMng1->GetPeakCntKoho(slot, 0) == 1 ? 1 : CatDicKoho();
    if ((m_nCatSelState & 0x41) == 0x41) CatGetTmpTngNum(slot);
  }
  // Must be recorded before CatPrpSeiMeiC runs, as its search for the first word's row starts from
  // here.
  m_pCatMng1->nKyoRowFirst = CatBufSideRow(0);
  return look == 1 && CatPrpSeiMeiC(slot, kind) == 1 ? 1 : kCatNoMatch;
}

// Tries the candidates of the second clause until one gives a fitting row on both sides and a
// recorded result. A failure at any step moves on to the next candidate.
short CAnalysis::CatPrpSeiMeiC(short slot, short kind) {
  const short X = m_pCatMng1->nAnsSet, Y = m_pCatMng2->nAnsSet;
  const CKohoCommon* AY = GetAns(Y, slot);
  if (AY == nullptr || m_pKyoBuf == nullptr) return kCatNoMatch;
  for (short j = 0;; ++j) {
    CKohoCommon* rec = GetKoho(Y, slot, j);
    if (rec == nullptr) break;
    if (rec->realln == 0) continue;
    KHSUB* k = AsKhsub(rec);
    // When the suffix is in the next clause, ancillary codes here would separate it from the name.
    if (kind == kSuffixNext && !Bare(k)) continue;
    if (!CatPrpChkHin(Y, slot, k, Vec(k), 2, kind) || B(k, 3) != 0) continue;

    m_nCatSide = 1;
    if (Y == ANS_ROW) {
      const CKohoCommon* b2 = GetAns(ANS_B, slot);
      m_nCatAnsEnd = static_cast<SHORT>(GetKnblst(slot) + (b2 != nullptr ? b2->realln : 0));
    }
    m_nLookStart = GetYomiPos(Y, slot);
    // The end is inclusive: start 4 and a stem of 2 give 4 to 5.
    m_nLookEnd = static_cast<SHORT>(m_nLookStart + S(k) - 1);
    const CatYomi clause = ClauseYomi(*this, Y, slot);
    const CatYomi look = ReadingAt(*this, m_pYomi != nullptr ? m_pYomi + m_nLookStart : nullptr, 1);
    m_pCatMng2->pKoho = k;
    if (CatChkLenDicGet() != 1 ||
        CatChkLenReject(k, AsKhsub(const_cast<CKohoCommon*>(AY)), clause.p, m_pCatMng2) != 1 ||
        CatChkYomiRejectY(look.at(0), look.at(-1)) != 1)
      continue;

    m_pCatKoho = k;
    // The table of the last clause-3 lookup may be this one.
    const size_t lastLen = std::strlen(reinterpret_cast<const char*>(m_szCatLastYomi));
    bool inPlace = false;
    // The last table may stand in only if its reading and the candidate record both agree. The
    // length is checked before the comparison, which would otherwise read past the clause.
    if (lastLen > 0 && m_pCatMng2->GetPeakCntKoho(slot, 0) == 1 &&
        static_cast<int>(lastLen) <= look.avail &&
        std::memcmp(look.p, m_szCatLastYomi, lastLen) == 0 &&
        std::memcmp(k, &m_CatLastKoho, kCatLastKohoBytes) == 0)
      inPlace = true;
    if (!inPlace && CatDicKoho() != 1) continue;
    m_pCatMng2->nKyoRowFirst = CatBufSideRow(1);

    // Returns the first row that fits, or -1. A negative start, the end mark and the two row
    // limits bound the search, so a missing mark cannot lead it out of the buffer.
    const auto firstRow = [&](short from, auto&& fits) -> short {
      if (from < 0) return -1;
      for (short r = from; r < from + kKyoWorkRows && r < kKyoBufRows; ++r) {
        if (m_pKyoBuf[r].byRowState == kKyoRowEnd) break;
        if (fits(m_pKyoBuf[r])) return r;
      }
      return -1;
    };
    const short row1 = firstRow(m_pCatMng1->nKyoRowFirst, [&](const KYO_TBL& r) {
      return CatPrpChkHin(X, slot, nullptr, r.abyHin, 1, kind) != 0;
    });
    if (row1 < 0) continue;
    const short row2 = firstRow(m_pCatMng2->nKyoRowFirst, [&](const KYO_TBL& r) {
      // For a suffix the word class is not enough; its notation must also belong to the kind found
      // in the reading.
      return CatPrpChkHin(Y, slot, nullptr, r.abyHin, 2, kind) != 0 &&
             ((kind & 0x0F) == 0 || SuffixHyoki(m_pCatBufL, r, static_cast<short>(kind & 0x0F)));
    });
    if (row2 < 0) continue;

    m_nKyoRow1 = row1;
    m_nKyoRow2 = row2;
    m_nCatMatLevel = 1;
    const short r = CatGetResult(0x86);
    if (r == 1) return 1;
    // Result 3 is handled below; apart from 1, any other result gives up this candidate.
    if (r != 3) continue;
    CCatTng* mine = m_pCatKh1 != nullptr ? m_pCatKh1->pTng : nullptr;
    const CCatTng* row = m_apCatTngRow[slot];
    if (mine != nullptr && row != nullptr && mine->tango.dwInfo == row->tango.dwInfo) {
      m_nCatSelState = 0x162;
      // The copy replaces the entire record, so the flags of the held word are saved and put back.
      const BYTE flags = mine->byTngFlags;
      *mine = *row;
      mine->byTngFlags = flags;
      return 1;
    }
    // Clears both sides of the link, so that the next candidate does not start from half a
    // relation.
    if (m_pCatKh1 != nullptr) m_pCatKh1->nCode1 = 0;
    if (m_pCatKh2 != nullptr) {
      m_pCatKh2->nCode3 = 0;
      m_pCatKh2->nKind = 0;
    }
    m_nCatSelState = 0x22;
  }
  return kCatNoMatch;
}
