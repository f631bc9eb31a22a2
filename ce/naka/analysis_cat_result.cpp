// CAnalysis: co-occurrence result recording. When a matcher finds that
// the two words of a pair go together it asks CatGetResult to record the
// pair: after the last vetoes (notation length, lexical exceptions, the
// role bits of extension rows, compound and proper-noun conditions, pairs
// the user cancelled) each word goes into a word slot hanging from its
// answer's result record, with the relation code. In the dependency and
// correction passes the context re-analyser takes the match instead.
// Also here: the table rows as word slots, the reordering of a side's
// table, the candidate-class summary and the segmentation-information
// lookup of a reading.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/ancillary_price.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

using namespace catchk;

namespace {

using namespace yomi;

// Result answers of CatGetResult.
constexpr short kNoResult = 2;
constexpr short kRecorded = 1;
constexpr short kRecordedRow = 3;
// A decade of probability in the cost bytes.
constexpr int kRareMargin = ancprice::kStepsPerDecade;

constexpr SHORT kSelStateSp = 4116;  // matching the pre-confirmed clause's next clause
constexpr SHORT kSelStateSp2 = 20;   // and the clause after it

// Characters of the lexical exception table.
constexpr WCHAR kSumu = 0x4F4F;   // 住
constexpr WCHAR kIku = 0x884C;    // 行
constexpr WCHAR kIu = 0x8A00;     // 言
constexpr WCHAR kHajime = 0x59CB; // 始
constexpr WCHAR kKaku = 0x6B20;   // 欠
constexpr WCHAR kAu = 0x4F1A;     // 会
constexpr WCHAR kTsuku = 0x5C31;  // 就
constexpr WCHAR kTaru = 0x8DB3;   // 足
constexpr WCHAR kYoru = 0x5BC4;   // 寄
constexpr WCHAR kHatsu = 0x767A;  // 発
constexpr WCHAR kOu = 0x8CA0;     // 負
constexpr WCHAR kOu2 = 0x8FFD;    // 追

bool RowOk(short row) { return row >= 0 && row < kKyoBufRows; }

}  // namespace

// The notation of a row (`units` units at `at` in the data area), bounded
// by the area and by a notation's size.
static int RowHyoki(const BYTE* area, WORD at, int units, WCHAR* out) {
  int n = units < 0 ? 0 : units > kHyokiMax ? kHyokiMax : units;
  if (area == nullptr || at + n * static_cast<int>(sizeof(WCHAR)) > kCatBufLSize) n = 0;
  if (n > 0) std::memcpy(out, area + at, n * sizeof(WCHAR));
  out[n] = 0;
  return n;
}

static bool SameHyoki(const WCHAR* a, int na, const WCHAR* b) {
  int nb = 0;
  while (nb < kHyokiMax && b[nb] != 0) ++nb;
  return na == nb && (na == 0 || std::memcmp(a, b, na * sizeof(WCHAR)) == 0);
}

void CAnalysis::CatGetKyoTbl2CatNew(CCatTng* slot, const KYO_TBL* row, const KYO_TBL* partner) {
  if (slot == nullptr || row == nullptr || m_pCatBufL == nullptr) return;
  TANGO_INF& t = slot->tango;
  t.dwInfo = row->dwWordInfo;
  const int imi = row->byHasImi && row->byImiLen <= kImiMax ? row->byImiLen : 0;
  t.nImiCount = imi;
  std::memset(t.abyImi, 0, sizeof t.abyImi);
  if (imi > 0 && row->wImiStart + 1 + imi <= kCatBufLSize)
    std::memcpy(t.abyImi, m_pCatBufL + row->wImiStart + 1, imi);
  if (row->byDataLen > 0 && row->wDataStart + row->byDataLen <= kCatBufLSize)
    t.data.SetData(row->byDataLen, m_pCatBufL + row->wDataStart);
  else
    t.data.clear();
  std::memcpy(slot->abyHin, row->abyHin, sizeof slot->abyHin);
  t.byHyokiKind = row->byHyokiKind;
  RowHyoki(m_pCatBufL, row->wHyokiStart, row->nHyokiLen, t.wzHyoki);
  if (partner != nullptr)
    RowHyoki(m_pCatBufL, partner->wHyokiStart, partner->nHyokiLen, slot->wzHyoki2);
  else
    slot->wzHyoki2[0] = 0;
}

void CAnalysis::CatGetKyoTbl2CatKh(CCatTng* slot, const KYO_TBL* row, const KYO_TBL* partner) {
  if (slot == nullptr) return;
  CatGetKyoTbl2CatNew(slot, row, partner);
  slot->byTngFlags = 0;
}

short CAnalysis::CatGetResult(short code) {
  if (m_pCatWork == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return kNoResult;
  if (!RowOk(m_nKyoRow1) || !RowOk(m_nKyoRow2)) return kNoResult;
  const KYO_TBL& row1 = m_pKyoBuf[m_nKyoRow1];
  const KYO_TBL& row2 = m_pKyoBuf[m_nKyoRow2];
  CCatMng* sides[2] = {m_pCatMng1, m_pCatMng2};
  const KYO_TBL* rows[2] = {&row1, &row2};

  // 1. The word's notation and the rest of its clause stay within a
  // notation's size.
  for (int s = 0; s < 2; ++s) {
    const KHSUB* koho = sides[s]->pKoho;
    if (koho == nullptr) return kNoResult;
    const unsigned char* yomi = GetYomiFrom(sides[s]->nAnsSet, m_nCatBun);
    const int rest = L(koho) - S(koho);
    if (yomi != nullptr && rest > 0 && MaxTest(rows[s]->nHyokiLen, yomi + S(koho), rest) == -1)
      return kNoResult;
  }
  // 2. Lexical exceptions.
  if (CatGetChkTable() == 1) return kNoResult;
  // 3. Extension rows in their roles.
  if (m_nCatMatKind != 1 && m_nCatMatKind != 2 && m_nCatMatKind != 11 &&
      !((row1.byExt & 0x40) && (row2.byExt & 0x80)))
    return kNoResult;
  // 4. The re-analysis passes.
  if (m_nCatPass == 6) return m_pAgnCat != nullptr ? m_pAgnCat->AgnChgKkrMain() : kNoResult;
  if (m_nCatPass == 8) return m_pAgnCat != nullptr ? m_pAgnCat->AgnChgKouseiMain() : kNoResult;
  // 5. Compound conversion.
  if (m_pEngine != nullptr && m_pEngine->HenMode == 1 && m_nCatMatLevel != 3 &&
      CatGetChkFukugoHenkan() != 1)
    return kNoResult;
  // 6. A row answer of the chosen route that is shorter than the choice.
  if (m_pCatMng2->nAnsSet == ANS_ROW && m_nSelSlot[0] / kRouteSlots == m_nCatBun / kRouteSlots &&
      (code & 0x40) && GetYomiLen(ANS_SUM, m_nCatBun) < GetYomiLen(ANS_SUM, m_nSelSlot[0]))
    return kNoResult;

  // 7. The level; a learned pair the user cancelled counts as a stored one.
  short level = m_nCatMatLevel;
  if (level == 3) {
    WCHAR first[kHyokiUnits], second[kHyokiUnits];
    RowHyoki(m_pCatBufL, row1.wHyokiStart, row1.nHyokiLen, first);
    RowHyoki(m_pCatBufL, row2.wHyokiStart, row2.nHyokiLen, second);
    const bool cancelled = GetCatCancel(first, second, 1) || GetCatCancel(first, second, 2) ||
                           GetCatCancel(second, first, 1) || GetCatCancel(second, first, 2);
    if (cancelled) {
      if (m_nCatResult != 0) return kNoResult;
      level = 2;
    }
  }
  m_nCatResult = level == 3 ? 3 : level == 2 ? 2 : 1;
  // The side whose codes a class list read (the other side holds the list).
  const short evidence = m_nCatMatKind == kCatKindMeisiZok || m_nCatMatKind == kCatKindYogenZok
                             ? static_cast<short>(3 - m_nCatMatSide)
                             : 0;

  // 8, 9. The second word.
  CAT_KH* kh2 = m_pCatKh2;
  CAT_KH* kh1 = m_pCatKh1;
  if (kh2 == nullptr || !m_aCatTng.Secure(&kh2->pTng)) return kNoResult;
  if (m_nCatKh2Mode != 1) {
    kh2->nKind = 1;
    kh2->pTng->pKhsub = m_pCatMng2->pKoho;
    CatGetKyoTbl2CatKh(kh2->pTng, &row2, &row1);
    if (row2.byFirst == 1) kh2->pTng->byTngFlags |= 0x01;
    if (level == 3) kh2->pTng->byTngFlags |= 0x02;
    if (evidence == 2) kh2->pTng->byTngFlags |= kCatTngClassEvidence;
  }

  // 10. The first word.
  auto giveUp = [&]() {
    m_aCatTng.Release(&kh2->pTng);
    *kh2 = CAT_KH{};
    return kNoResult;
  };
  auto flags = [&](CCatTng* slot) {
    if (m_pCatMng1->nAnsSet != ANS_SP && row1.byFirst == 1) slot->byTngFlags |= 0x01;
    if (level == 3) slot->byTngFlags |= 0x02;
    if (evidence == 1)
      slot->byTngFlags |= kCatTngClassEvidence;
    else
      slot->byTngFlags &= static_cast<BYTE>(~kCatTngClassEvidence);
  };
  short result = kRecorded;
  short mode = m_nCatKh1Mode;
  if (mode != 1 && kh1 == nullptr) return giveUp();
  if (mode == 3) {
    // The first word's own record keeps a word of the same notation.
    WCHAR h1[kHyokiUnits];
    const int n1 = RowHyoki(m_pCatBufL, row1.wHyokiStart, row1.nHyokiLen, h1);
    if (kh1->pTng != nullptr && SameHyoki(h1, n1, kh1->pTng->tango.wzHyoki)) {
      mode = 2;
    } else {
      // A relation with the clause before gave the clause its word. A
      // word the conversion did not put first and a decade dearer does
      // not take its place on a relation with the clause after it (a
      // rare homophone's pair against the common word's).
      if (kh1->pTng != nullptr && row1.byFirst == 0 && row1.byDataLen > 0 &&
          row1.wDataStart + row1.byDataLen <= kCatBufLSize) {
        BUN_DATA data;
        data.SetData(row1.byDataLen, m_pCatBufL + row1.wDataStart);
        BYTE mine = 0, held = 0;
        short at = 0;
        if (CBunmyaku::BunDicGetCost(data, &mine, &at) && mine >= 1 &&
            CBunmyaku::BunDicGetCost(kh1->pTng->tango.data, &held, &at) && held >= 1 &&
            mine >= held + kRareMargin)
          return giveUp();
      }
      if (!SlotOkIndex(m_nCatBun) || !m_aCatTng.Secure(&m_apCatTngRow[m_nCatBun])) return giveUp();
      CCatTng* slot = m_apCatTngRow[m_nCatBun];
      kh1->nKind = 2;
      slot->pKhsub = m_pCatMng1->pKoho;
      CatGetKyoTbl2CatNew(slot, &row1, &row2);
      flags(slot);
      result = kRecordedRow;
    }
  }
  if (mode == 2 || (mode != 1 && mode != 3)) {
    if (!m_aCatTng.Secure(&kh1->pTng)) return giveUp();
    kh1->nKind = 1;
    kh1->pTng->pKhsub = m_pCatMng1->pKoho;
    CatGetKyoTbl2CatKh(kh1->pTng, &row1, &row2);
    flags(kh1->pTng);
    result = kRecorded;
  }

  // 11. The relation code, by the order of the two answers.
  const short set1 = m_pCatMng1->nAnsSet, set2 = m_pCatMng2->nAnsSet;
  if (set1 == ANS_SP) {
    if (m_nCatSelState == kSelStateSp)
      kh2->nCode3 = code;
    else if (m_nCatSelState == kSelStateSp2)
      kh2->nCode4 = code;
  } else if (set2 == set1 + 1) {
    if (kh1 != nullptr) kh1->nCode1 = code;
    kh2->nCode3 = code;
  } else {
    if (kh1 != nullptr) kh1->nCode2 = code;
    kh2->nCode4 = code;
  }
  return result;
}

short CAnalysis::CatGetChkTable() {
  if (m_pCatWork == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 0;
  if (!RowOk(m_nKyoRow1) || !RowOk(m_nKyoRow2)) return 0;
  // A candidate may be a row of a row answer, which a KHSUB pointer names
  // unaligned: it is read as bytes, never as a record.
  const void* X = m_pCatMng1->pKoho;
  const void* Y = m_pCatMng2->pKoho;
  if (X == nullptr || Y == nullptr) return 0;
  const CatYomi x = ClauseYomi(*this, m_pCatMng1->nAnsSet, m_nCatBun);
  const CatYomi y = ClauseYomi(*this, m_pCatMng2->nAnsSet, m_nCatBun);
  auto shortLen = [](const void* k, const CatYomi& r) {
    const int l = L(k);
    return l > 0 && !catyomi::IsKana(r.at(l - 1)) ? l - 1 : l;
  };
  const int lenX = shortLen(X, x), lenY = shortLen(Y, y);
  const KYO_TBL& row1 = m_pKyoBuf[m_nKyoRow1];
  const KYO_TBL& row2 = m_pKyoBuf[m_nKyoRow2];
  WCHAR h1[kHyokiUnits], h2[kHyokiUnits];
  const int n1 = RowHyoki(m_pCatBufL, row1.wHyokiStart, row1.nHyokiLen, h1);
  const int n2 = RowHyoki(m_pCatBufL, row2.wHyokiStart, row2.nHyokiLen, h2);
  const WCHAR H1 = h1[0], H2 = h2[0];
  const int y6 = B(Y, 6), y7 = B(Y, 7);
  const DWORD flags = m_dwCatMatFlags;
  const bool adjacent = CatChkRinsetu() != 0;

  // 1. A verb ending in a sa-row code.
  if (lenY - y7 > 0) {
    const unsigned char c = y.at(y7);
    if (c >= kSa && c <= kSo && y.at(y7 + 1) != kDakuten) {
      if (lenY > 2 && y6 == 1 && n2 == 1 && H2 == kSumu && y.begins(u"ｽﾏ"_y)) return 1;
      if (!(flags & kHeBit) && (!(flags & kNiBit) || (c != kSa && c != kSe)) && lenY > 2 &&
          y6 == 1 && n2 == 1 && H2 == kIku && y.begins(u"ｲｶ"_y))
        return 1;
    }
  }
  // 2.
  if (!(!(flags & (kGa | kNiBit | kHaBit | kMoBit)) && adjacent) && lenY == 2 && y6 == 1 && n2 == 1 && H2 == kIu &&
      y.begins(u"ｲｲ"_y))
    return 1;
  if (((flags & kHaBit) || (m_nCatPreLen >= 1 && y.at(-1) == kHa)) && lenY >= 5 && n2 >= 1 &&
      H2 == kHajime && y.begins(u"ﾊｼﾞﾒﾃ"_y))
    return 1;
  if (lenY >= 3 && n2 >= 1 && H2 == kKaku && y.begins(u"ｶｶﾚ"_y)) return 1;
  if (lenY >= 3 && n2 >= 1 && H2 == kAu && y.begins(u"ｱﾜｾ"_y)) return 1;
  if (lenY >= 4 && n2 == 1 && H2 == kTsuku && y.begins(u"ﾂｲﾃﾐ"_y)) return 1;
  if (lenY >= 4 && n2 == 1 && H2 == kIu && y.begins(u"ｲｲﾖｳ"_y)) return 1;
  if (lenY >= 2 && n2 == 1 && H2 == kTaru && y6 == 1 && y7 == 2 && y.begins(u"ﾀｯ"_y)) return 1;
  if (lenX >= 2 && n1 == 1 && H1 == kTaru && B(X, 6) == 1 && B(X, 7) == 2 && x.begins(u"ﾀｯ"_y))
    return 1;
  // 3.
  if ((flags & kNiBit) && n2 == 1 && H2 == kYoru &&
      ((L(Y) >= 5 && y.begins(u"ﾖﾘﾏｽﾄ"_y)) || (L(Y) >= 4 && y.begins(u"ﾖﾚﾊﾞ"_y))))
    return 1;
  // 4. Words that are not adjacent.
  if (!adjacent) {
    if (lenY >= 3 && n2 >= 1 && H2 == kHatsu && y.begins(u"ﾀﾀﾅ"_y)) return 1;
    const bool particle = (m_nCatPreLen >= 2 && y.preceded(u"ｶﾞ"_y)) ||
                          (m_nCatPreLen >= 1 && (y.at(-1) == kHa || y.at(-1) == kWo));
    if (particle && ((lenY >= 3 && y6 == 1 && n2 == 1 && H2 == kIku && y.begins(u"ｲｶ"_y)) ||
                     (lenY >= 2 && n2 >= 1 && (H2 == kOu || H2 == kOu2) && y.begins(u"ｵｴ"_y))))
      return 1;
  }
  // 5. The style's own exceptions.
  if (Style() != 0 && CatRejectHyogenMode() != 0) return 1;
  return 0;
}

short CAnalysis::CatGetChkFukugoHenkan() {
  if (m_pCatWork == nullptr || m_pCatMng1 == nullptr || m_pCatMng2 == nullptr) return 1;
  if (!RowOk(m_nKyoRow1) || !RowOk(m_nKyoRow2)) return 1;
  const KHSUB* ans1 = m_pCatMng1->pAns;
  const KHSUB* ans2 = m_pCatMng2->pAns;
  const KHSUB* k1 = m_pCatMng1->pKoho;
  const KHSUB* k2 = m_pCatMng2->pKoho;
  if (ans1 == nullptr || ans2 == nullptr || k1 == nullptr || k2 == nullptr) return 1;
  const BYTE* A1 = Vec(ans1);
  const BYTE* A2 = Vec(ans2);
  const BYTE* R1 = m_pKyoBuf[m_nKyoRow1].abyHin;
  const BYTE* R2 = m_pKyoBuf[m_nKyoRow2].abyHin;
  const bool adjacent = CatChkRinsetu() != 0;

  // 1, 2. A noun answer cut into a shorter noun and a particle.
  if (adjacent && (A1[13] & 0xCC) && L(ans1) == S(ans1) && L(k1) != S(k1)) return 0;
  if (adjacent && (A2[13] & 0xCC) &&
      static_cast<BYTE>(L(ans2) - S(ans2)) < static_cast<BYTE>(L(k2) - S(k2)))
    return 0;
  // 3. A family name and a given name that the pair would split.
  bool n = IsHinJinmeiSei(A1) && IsHinJinmeiMei(A2) && L(ans1) == S(ans1) &&
           !(IsHinJinmeiSei(R1) && IsHinJinmeiMei(R2));
  if (n && B(k2, 6) - B(k2, 5) == 1 && (R2[13] & 0x08) && m_pYomi != nullptr &&
      m_nCatAnsEnd >= 0 && m_nCatAnsEnd < m_nYomiLen && m_pYomi[m_nCatAnsEnd] == kSi)
    n = false;
  // 4. By the compound preference.
  switch (m_pEngine != nullptr ? m_pEngine->FukugougoTransKind : 0) {
    case 1:
      return n || (IsHinJinmeiAll(A1) && !IsHinJinmeiAll(R1)) ||
                     (IsHinJinmeiAll(A2) && !IsHinJinmeiAll(R2))
                 ? 0
                 : 1;
    case 2:
      return (IsHinTimei(A1) || IsHinTimei(A2)) && !IsHinTimei(R1) && !IsHinTimei(R2) ? 0 : 1;
    case 0:
      return n || ((IsHinKoyuAll(A1) || IsHinKoyuAll(A2)) && !IsHinKoyuAll(R1) &&
                   !IsHinKoyuAll(R2))
                 ? 0
                 : 1;
    default:
      return 1;
  }
}

// Moves row `at` of the table that starts at `first` to its front.
static void FloatRow(KYO_TBL* rows, int first, int at) {
  const KYO_TBL moved = rows[at];
  std::memmove(rows + first + 1, rows + first, (at - first) * sizeof(KYO_TBL));
  rows[first] = moved;
}

bool CAnalysis::CatRowIsWord(short row, const TANGO_INF& word) const {
  if (m_pKyoBuf == nullptr || row < 0 || row >= kKyoBufRows) return false;
  const KYO_TBL& r = m_pKyoBuf[row];
  WCHAR h[kHyokiUnits];
  const int n = RowHyoki(m_pCatBufL, r.wHyokiStart, r.nHyokiLen, h);
  return r.dwWordInfo == word.dwInfo && SameHyoki(h, n, word.wzHyoki);
}

void CAnalysis::CatGetTmpTngNum(short index) {
  if (m_pCatWork == nullptr) return;
  const CAT_KH* cat = GetCat(ANS_B, index);
  if (cat == nullptr || cat->nKind == 0) return;
  const short first = CatBufSideRow(0);
  if (first >= 0 && cat->pTng != nullptr) {
    const TANGO_INF& word = cat->pTng->tango;
    for (int r = first; r < first + kKyoWorkRows && r < kKyoBufRows; ++r) {
      if (m_pKyoBuf[r].byRowState == kKyoRowEnd) break;
      if (CatRowIsWord(static_cast<short>(r), word)) {
        if (r > first) FloatRow(m_pKyoBuf, first, r);
        break;
      }
    }
  }
  // The reordered table is never found again by its lookup.
  const short buf = m_anKyoBufSide[0];
  if (buf >= 0 && buf < kKyoBufCount) m_pKyoTbl[buf].nLookKind = -1;
  if (m_pCatMng1 != nullptr) ++m_pCatMng1->nKyoRowFirst;
}

short CAnalysis::CatGetFloatDefaultHyoki(short side, CCatMng* mng) {
  if (m_pCatWork == nullptr || mng == nullptr || side < 0 || side > 2) return 0;
  const bool uncached = m_nCatPass == 6 || m_nCatPass == 7 || m_nCatPass == 8;
  const short first = uncached ? static_cast<short>(side * kKyoWorkRows) : CatBufSideRow(side);
  if (first < 0) return 0;
  for (int r = first; r < first + kKyoWorkRows && r < kKyoBufRows; ++r) {
    const KYO_TBL& row = m_pKyoBuf[r];
    if (row.byRowState == kKyoRowEnd) break;
    WCHAR h[kHyokiUnits];
    const int n = RowHyoki(m_pCatBufL, row.wHyokiStart, row.nHyokiLen, h);
    if (!SameHyoki(h, n, mng->wzAnsHyoki)) continue;
    if (r == first) return 0;
    FloatRow(m_pKyoBuf, first, r);
    if (m_pCatMng1 != nullptr) m_pCatMng1->nKyoRowFirst = first;
    const short buf = m_anKyoBufSide[0];
    if (buf >= 0 && buf < kKyoBufCount) m_pKyoTbl[buf].nLookKind = -1;
    return 1;
  }
  return 0;
}

short CAnalysis::CatGetCatEnable(short set, short index) {
  short bits = 0;
  for (short i = 0; i < kKohoRowCount; ++i) {
    const CKohoCommon* koho = GetKoho(set, index, i);
    if (koho == nullptr) break;
    const CHinsiConstView pos(koho->abyHinsi);
    if (pos.OtherClass() & hinbit::kSingleKanji) continue;
    if (!(koho->abyHinsi[10] & 0x08)) bits |= 0x02;
    if (!(koho->abyHinsi[10] & 0x10) || (pos.ProperKind() > 1 && (pos.NounClass() & hinbit::kNoun)))
      bits |= 0x01;
  }
  return bits;
}

BYTE CAnalysis::CatGetKugiriDir(const unsigned char* yomi, short len, DWORD word, const BYTE* vec) {
  if (yomi == nullptr || vec == nullptr) return 0;
  const int n = len < 0 ? 0 : len > kLookYomiRoom - 1 ? kLookYomiRoom - 1 : len;
  std::memcpy(m_szLookYomi, yomi, n);
  m_szLookYomi[n] = 0;
  m_dwWordInfo = word;
  std::memcpy(m_byKkrHin, vec, kKkrHinLen);
  m_nLookMode = 12;
  return DicGet() == -1 ? 0 : m_byKugiriInfo;
}
