// The numbered tests of the replacement rules' special conditions: bits of
// the target clause's part of speech and forms, its dependency kind,
// numeral class and replacement ids, the rule's premise, and the context
// around the current clause.
#include <cstring>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/rep_objects.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"

namespace {

// One row: the item holds when at least one of the bits is set in HinsiInfo[byte]. Item 9, with
// byte 12 and bits 0xE0, holds for a byte of 0x20 and fails for 0x1F.
struct Mask {
  DWORD item;
  int byte;
  BYTE bits;
};

// The single-byte bit tests of group 1.
constexpr Mask kHinsiMasks[] = {
    {1, 12, 0x80},  {2, 12, 0x40},  {3, 12, 0x20},  {4, 12, 0x10},  {5, 12, 0x08},  {6, 12, 0x04},
    {7, 12, 0x02},  {8, 12, 0xFE},  {9, 12, 0xE0},  {10, 13, 0x80}, {11, 13, 0x40}, {12, 13, 0x20},
    {13, 13, 0x08}, {14, 13, 0x04}, {15, 13, 0x02}, {16, 13, 0x01}, {17, 13, 0xC0}, {18, 13, 0xCC},
    {19, 13, 0x03}, {20, 13, 0x0C}, {21, 13, 0x0F}, {22, 13, 0xFF}, {23, 14, 0x80}, {24, 14, 0x40},
    {25, 14, 0x20}, {26, 14, 0x10}, {27, 14, 0x08}, {28, 14, 0x04}, {29, 14, 0x02}, {30, 14, 0x01},
    {31, 14, 0x03}, {32, 14, 0x7C}, {34, 15, 0x80}, {35, 15, 0x40}, {36, 15, 0x20}, {37, 15, 0x10},
    {38, 15, 0x08}, {39, 15, 0x04}, {40, 15, 0x02}, {41, 15, 0x01}, {42, 16, 0x80}, {43, 16, 0x40},
    {44, 16, 0x20}, {45, 16, 0x10}, {46, 16, 0x08}, {47, 16, 0x02}, {48, 16, 0x01}, {50, 15, 0x30},
    {51, 15, 0x38}, {55, 0, 0x08},
};

// Group 2: the godan rows of bytes 17 and 18.
constexpr BYTE kVec17[20] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0x80, 0x40,
                             0x20, 0xE0, 0x80, 0x40, 0x20, 0xC0, 0x80, 0x40, 0x80, 0x40};
// Group 3: the conjugation-form byte.
constexpr BYTE kKatuyo[10] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x82, 0x42, 0x22};
// Group 4: dependency kinds.
constexpr BYTE kKakari[14] = {32, 22, 20, 16, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
// Group 6: replacement-id classes (0: the test is false).
constexpr DWORD kRepClass[21] = {0,         0x100000,  0x200000,  0x300000,  0x400000,
                                 0x500000,  0,         0,         0x5000000, 0x6000000,
                                 0,         0x1000000, 0x2000000, 0x7000000, 0x8000000,
                                 0x9000000, 0x3000000, 0x4000000, 0,         0xA000000,
                                 0xB000000};

// Half-width kana hold the voiced mark in a byte of its own, so these three bytes also match the
// start of a reading whose third kana is voiced. RepCondSpChkTypeUkete tests for that mark
// separately.
constexpr BYTE kUketsu[3] = {0xB3, 0xB9, 0xC3};  // ｳｹﾂ
constexpr BYTE kKimetsu[3] = {0xB7, 0xD2, 0xC3}; // ｷﾒﾂ

// Both ends are included. The half-width full stop 0xA1 and comma 0xA4 lie below the range, so
// callers that accept them must test for them too.
bool Kana(BYTE c) { return c >= 0xA6 && c <= 0xE4; }
bool Kuten(BYTE c) { return c == 0xA1 || c == '.'; }
bool Touten(BYTE c) { return c == 0xA4 || c == ','; }
// With n of 0 the loop does not run and the answer is true. A null s fails only when there is a
// byte to read.
bool Digits(const unsigned char* s, int n) {
  for (int i = 0; i < n; ++i) {
    if (s == nullptr || s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}
// One guard for both pointers. Tests that need another field of pWordInfo call it first for the
// null check alone.
const BYTE* Hinsi(const BUN_PAR_INFO* p) {
  return p != nullptr && p->pWordInfo != nullptr ? p->pWordInfo->HinsiInfo : nullptr;
}

}  // namespace

int CRepConditionSpecial::RepCondSpChkHinsi(CBunmyaku*) {
  const BYTE* p = Hinsi(m_pTargetParInfo);
  if (p == nullptr) return 0;
  // A row found in the table decides at once, so the switch below is reached just by items that
  // have no row.
  for (const Mask& m : kHinsiMasks) {
    if (m.item == m_dwItem) return (p[m.byte] & m.bits) != 0;
  }
  // The upper six bits of byte 15 or the upper five of byte 16. Item 52 tests the two lowest bits
  // of both bytes instead.
  const bool verb = (p[15] & 0xFC) || (p[16] & 0xF8);
  switch (m_dwItem) {
    case 33: return p[13] != 0 || (p[14] & 0x81);
    case 49: return verb;
    case 52: return (p[15] & 0x03) || (p[16] & 0x03);
    // 0xFB leaves bit 0x04 of byte 16 out of the test, so a clause with that bit alone does not
    // pass.
    case 53: return p[15] != 0 || (p[16] & 0xFB);
    case 54: return p[15] != 0 || (p[16] & 0xFB) || (p[14] & 0x02);
    // Compares the clause with the rule's own substitute, so SetSubstitute must have run before;
    // without a substitute the test is false.
    case 128:
      return m_pSubstitute != nullptr &&
             CBunmyaku::RepCommonChkHinsi(m_pSubstitute->m_byHinsi, p) == 1;
    default: return 0;
  }
}

int CRepConditionSpecial::RepCondSpChkVec(CBunmyaku*) {
  const BYTE* p = Hinsi(m_pTargetParInfo);
  if (p == nullptr) return 0;
  if (m_dwItem >= 1 && m_dwItem <= 20) return (p[17] & kVec17[m_dwItem - 1]) != 0;
  // The mask walks down from the top bit: item 21 tests 0x80, item 24 tests 0x10 and item 28 tests
  // 0x01.
  if (m_dwItem >= 21 && m_dwItem <= 28) return (p[18] & (0x80 >> (m_dwItem - 21))) != 0;
  return 0;
}

int CRepConditionSpecial::RepCondSpChkKatuyo(CBunmyaku*) {
  const BYTE* p = Hinsi(m_pTargetParInfo);
  if (p == nullptr || m_dwItem < 1 || m_dwItem > 10) return 0;
  // The last three masks have two bits, and either one is enough: item 8, with 0x82, holds for
  // 0x80 as well as for 0x02.
  return (p[19] & kKatuyo[m_dwItem - 1]) != 0;
}

int CRepConditionSpecial::RepCondSpChkKakari(CBunmyaku*) {
  if (Hinsi(m_pTargetParInfo) == nullptr || m_dwItem < 1 || m_dwItem > 14) return 0;
  // An equality test, not a bit test: item 1 asks for the value 32 and item 14 for 0. The range
  // check above keeps the index inside the table.
  return m_pTargetParInfo->pWordInfo->Kakari == kKakari[m_dwItem - 1];
}

int CRepConditionSpecial::RepCondSpChkSetuji(CBunmyaku*) {
  if (Hinsi(m_pTargetParInfo) == nullptr) return 0;
  // The byte holds two separate halves. With 0x23, items 3 and 10 hold for the low half and item
  // 11 for the high half.
  const BYTE c = m_pTargetParInfo->pWordInfo->Settogo;
  if (m_dwItem >= 1 && m_dwItem <= 9) return (c & 0x0F) == m_dwItem;
  if (m_dwItem == 10) return (c & 0x0F) != 0;
  if (m_dwItem == 11) return (c & 0xF0) != 0;
  return 0;
}

int CRepConditionSpecial::RepCondSpChkReplace(CBunmyaku*) {
  // The item is unsigned, so the upper bound is the one check the index needs; item 0 lands on a
  // zero entry and fails below.
  if (Hinsi(m_pTargetParInfo) == nullptr || m_dwItem >= sizeof kRepClass / sizeof kRepClass[0])
    return 0;
  const DWORD kind = kRepClass[m_dwItem];
  return kind != 0 && m_pTargetParInfo->pWordInfo->BunRep.BunRepGet(nullptr, kind) != 0;
}

// Looks at the rule and not at the clause, so its answer is the same for every clause. Item 3
// stands for the value 4, so the item cannot be compared directly.
int CRepConditionSpecial::RepCondSpChkPremiseYomi(CBunmyaku*) {
  if (m_pPremise == nullptr) return 0;
  switch (m_dwItem) {
    case 1: return m_pPremise->m_eMatchTarget == 1;
    case 2: return m_pPremise->m_eMatchTarget == 2;
    case 3: return m_pPremise->m_eMatchTarget == 4;
    default: return 0;
  }
}

// These tests take their clauses from b, where record 0 is the current clause, 1 the previous and
// 5 the next, and do not read m_pTargetParInfo. IsApplicable has still required that the
// condition's target clause exists.
int CRepConditionSpecial::RepCondSpChkCommon(CBunmyaku* b) {
  const BUN_PAR_INFO* pre = b->m_apParInfo[1];
  auto preValid = [&] { return b->RepCommonChkPreValid() == 1; };
  // The previous clause's ancillary reading and part of speech, as the
  // built-in steps' context tests take them.
  auto preFuzo = [&](int (*test)(short, const unsigned char*, const BYTE*)) {
    return preValid() && pre != nullptr && pre->pWordInfo != nullptr &&
           test(pre->nFuzoYomiLen, pre->pucFuzoYomi, pre->pWordInfo->HinsiInfo) != 0;
  };
  switch (m_dwItem) {
    case 1: return b->RepCommonChk();
    case 2: return b->RepCommonChkPreKakuteiNaka();
    case 3: return b->RepCommonChkNextValid();
    case 4: return b->RepCommonChkPreValid();
    case 5: return b->RepCommonChkPreYogenRentai();
    case 6: return b->RepCommonChkPreDosiRentai();
    case 7: return b->RepCommonChkPreRentai();
    case 8: return b->RepCommonChkPreMeisiJosiNasi();
    case 9: return b->RepCommonChkPreRenyokei();
    case 10: return b->RepCommonChkPreShoKakkoO();
    case 11: return b->RepCommonChkWosuru();
    case 12: return b->RepCommonChkHasuru();
    case 13: return b->RepCommonChkConnectionWithPre();
    case 14: return b->RepCommonChkConnectionWithNext();
    case 15: return b->RepNmlChkTuseday();
    case 16: return b->RepNmlChkTypeKinou();
    case 17: return RepCondSpChkTypeUkete(b);
    case 32: {
      const BUN_PAR_INFO* next = b->m_apParInfo[5];
      // The validity and length are checked before the first byte is read, so an empty next clause
      // fails.
      return b->RepCommonChkNextValid() == 1 && next != nullptr && next->pucParYomi != nullptr &&
             next->nParYomiLen > 0 && Kana(next->pucParYomi[0]);
    }
    case 33: return RepCondSpChkPreIsYomiNumber(b);
    case 34: return RepCondSpChkNextIsYomiNumber(b);
    case 35: return RepCondSpChkPreShusiNi(b);
    case 36: return RepCondSpChkPreHyoukiKatakana(b);
    case 37: {
      if (pre == nullptr || pre->pWordInfo == nullptr) return 0;
      WORD id = 0;
      BYTE flags = 0;
      short pos = 0;
      // id starts at 0, and the answer is whether it is nonzero afterwards; flags and pos are
      // fetched because the call wants them and are not used.
      CBunmyaku::BunDicGetNum(pre->pWordInfo->BunData, &id, &flags, &pos);
      return id != 0;
    }
    case 38: return RepCondSpChkTargetFuzoIncludeKigo(b);
    case 39: return RepCondSpChkTargetStemPreSame(b);
    case 40: return RepCondSpChkKakuteiCodeIsYomiNumber(b);
    case 48: return preFuzo(&CBunmyaku::RepAuxChkPreElse);
    case 49: return preFuzo(&CBunmyaku::RepAuxChkPreItada);
    case 50:
      return preValid() && pre != nullptr && pre->pWordInfo != nullptr &&
             CBunmyaku::RepAuxChkPreItas(pre->nFuzoYomiLen, pre->pWordInfo->HinsiInfo) != 0;
    // The validity check belongs here because RepCondSpChkRepAuxChkPreDeki tests just the
    // pointers.
    case 51: return preValid() && RepCondSpChkRepAuxChkPreDeki(b);
    case 52: return preValid() && b->RepFmlPreChk() != 0;
    case 53: return preFuzo(&CBunmyaku::RepFmlChkPreMono);
    case 54: return preFuzo(&CBunmyaku::RepFmlChkPreYou);
    case 127:
      // The rule then records that the clause shows its word, without
      // replacing.
      b->m_bHinChkHit = 1;
      // The flag is already set when later conditions of the set are tried, and
      // CRepConditionSet::IsApplicable stops at the first one that fails. The place of this item
      // among the conditions therefore matters.
      return 1;
    case 128: return 1;
    default: return 0;
  }
}

int CRepConditionSpecial::RepCondSpChkPreIsYomiNumber(CBunmyaku* b) {
  const BUN_PAR_INFO* pre = b->m_apParInfo[1];
  // The previous clause must have no ancillary part, so digits followed by a particle do not
  // count.
  return b->RepCommonChkPreValid() == 1 && pre != nullptr && pre->nFuzoYomiLen < 1 &&
         Digits(pre->pucParYomi, pre->nStemYomiLen);
}

int CRepConditionSpecial::RepCondSpChkNextIsYomiNumber(CBunmyaku* b) {
  const BUN_PAR_INFO* next = b->m_apParInfo[5];
  // Unlike the test of the previous clause, this one accepts an ancillary part: a stem of digits
  // followed by a particle still passes.
  return b->RepCommonChkNextValid() == 1 && next != nullptr &&
         Digits(next->pucParYomi, next->nStemYomiLen);
}

int CRepConditionSpecial::RepCondSpChkPreShusiNi(CBunmyaku* b) {
  const BUN_PAR_INFO* pre = b->m_apParInfo[1];
  if (b->RepCommonChkPreValid() != 1 || pre == nullptr || pre->pWordInfo == nullptr) return 0;
  const HTBL2* w = pre->pWordInfo;
  // The length is checked before the last byte is read. The final comparison leaves room for one
  // ancillary byte beyond those EnchoLen counts: with EnchoLen 0 the word's FuzoYomiLen must be 1.
  return (HinsiView(w->HinsiInfo).Form() & 0x20) && pre->nFuzoYomiLen > 0 && pre->pucFuzoYomi != nullptr &&
         pre->pucFuzoYomi[pre->nFuzoYomiLen - 1] == yomi::kNi && w->FuzoYomiLen == w->EnchoLen + 1;
}

int CRepConditionSpecial::RepCondSpChkPreHyoukiKatakana(CBunmyaku* b) {
  const BUN_PAR_INFO* pre = b->m_apParInfo[1];
  if (pre == nullptr) return 0;
  // Lengths are in bytes and units are low byte first: A2 30 gives 0x30A2, which is in range. A
  // notation without a full unit passes, since nothing in it contradicts the test.
  for (int i = 0; i + 1 < pre->nStemHyokiLen; i += 2) {
    if (pre->pucParHyoki == nullptr) return 0;
    const unsigned u = pre->pucParHyoki[i] | (pre->pucParHyoki[i + 1] << 8);
    if (u < 0x30A1 || u > 0x30FE) return 0;
  }
  return 1;
}

int CRepConditionSpecial::RepCondSpChkTargetFuzoIncludeKigo(CBunmyaku* b) {
  const BUN_PAR_INFO* cur = b->m_apParInfo[0];
  if (cur == nullptr || cur->pucFuzoYomi == nullptr) return 0;
  for (int i = 0; i < cur->nFuzoYomiLen; ++i) {
    const BYTE c = cur->pucFuzoYomi[i];
    // The first byte outside the three groups decides, so a digit or Latin letter counts as well
    // as a symbol.
    if (!Kuten(c) && !Touten(c) && !Kana(c)) return 1;
  }
  return 0;
}

int CRepConditionSpecial::RepCondSpChkTargetStemPreSame(CBunmyaku* b) {
  const BUN_PAR_INFO* cur = b->m_apParInfo[0];
  const BUN_PAR_INFO* pre = b->m_apParInfo[1];
  if (b->RepCommonChkPreValid() != 1 || cur == nullptr || pre == nullptr) return 0;
  const int n = cur->nStemYomiLen;
  // Lengths are compared first, so memcmp stays within both stems. Two empty stems are the same,
  // and their pointers are then not looked at.
  return n == pre->nStemYomiLen &&
         (n == 0 || (cur->pucParYomi != nullptr && pre->pucParYomi != nullptr &&
                     std::memcmp(cur->pucParYomi, pre->pucParYomi, n) == 0));
}

int CRepConditionSpecial::RepCondSpChkKakuteiCodeIsYomiNumber(CBunmyaku* b) {
  const CConvertEngine* ce = b->m_pEngine;
  return ce != nullptr && ce->HankakuKakuteiCode >= '0' && ce->HankakuKakuteiCode <= '9';
}

int CRepConditionSpecial::RepCondSpChkRepAuxChkPreDeki(CBunmyaku* b) {
  const BUN_PAR_INFO* pre = b->m_apParInfo[1];
  if (pre == nullptr || pre->pWordInfo == nullptr) return 0;
  if (!CBunmyaku::RepAuxChkPreDeki(pre->nFuzoYomiLen, pre->pWordInfo->HinsiInfo)) return 0;
  // Either the previous clause already carries a replacement of class 0x1000000, the one item 11
  // of kRepClass asks for, or it is the clause at m_nTopPar while the state is kEditKugiri.
  return pre->pWordInfo->BunRep.BunRepGet(nullptr, 0x1000000) != 0 ||
         (pre->nParPos == b->m_nTopPar && b->m_nMgrState == kEditKugiri);
}

// Counts up to three signs and accepts two: a substitute reading of ｳｹﾂ or ｷﾒﾂ, a previous
// ancillary part ending in ﾉ, and ﾊ right after the reading. For example ｳｹﾂ after a clause ending
// in ﾉ scores 1 + 1; another reading needs both ﾉ and ﾊ. The clause's first s bytes are not
// compared here.
int CRepConditionSpecial::RepCondSpChkTypeUkete(CBunmyaku* b) {
  if (m_pSubstitute == nullptr) return 0;
  const RepYomi& sv = m_pSubstitute->m_vecYomi;
  const int s = sv.empty() ? 0 : static_cast<int>(sv.size()) - 1;
  if (s == 0) return 0;
  const BUN_PAR_INFO* cur = b->m_apParInfo[0];
  const BUN_PAR_INFO* pre = b->m_apParInfo[1];
  if (cur == nullptr || cur->pucParYomi == nullptr) return 0;
  const unsigned char* y = cur->pucParYomi;
  const int n = cur->nParYomiLen;
  const bool uketsu = s == 3 && std::memcmp(sv.data(), kUketsu, 3) == 0;
  const bool kimetsu = s == 3 && std::memcmp(sv.data(), kKimetsu, 3) == 0;
  int c = 0;
  if (uketsu || kimetsu) {
    // A voiced mark in the fourth byte changes the third kana, so the clause reads differently
    // despite its three matching bytes.
    if (n >= 4 && y[3] == yomi::kDakuten) return 0;
    c = 1;
  }
  const bool preValid = b->RepCommonChkPreValid() == 1 && pre != nullptr &&
                        pre->pucFuzoYomi != nullptr;
  if (preValid && pre->nFuzoYomiLen > 0 && pre->pucFuzoYomi[pre->nFuzoYomiLen - 1] == yomi::kNo) ++c;
  // The exact length makes y[s] readable and allows nothing after ﾊ except the single comma
  // accepted below.
  if (n == s + 1 && y[s] == yomi::kHa)
    ++c;
  else if (n == s + 2 && y[s] == yomi::kHa && Touten(y[s + 1]))
    ++c;
  if (c >= 2) return 1;
  // ｷﾒﾂ has a second chance when its score stays at one: the previous ancillary part must end in
  // ｶﾞ, and the clause must pass one of the tests below.
  if (!kimetsu) return 0;
  // ｶﾞ is two bytes, kana and voiced mark, hence the length of at least 2 before both are read.
  if (!(preValid && pre->nFuzoYomiLen >= 2 && pre->pucFuzoYomi[pre->nFuzoYomiLen - 2] == yomi::kKa &&
        pre->pucFuzoYomi[pre->nFuzoYomiLen - 1] == yomi::kDakuten))
    return 0;
  if (n == 4 && y[3] == yomi::kNo) return 1;
  // Without ﾉ the clause must be the last one: ｷﾒﾂ alone, or with a full stop as its fourth byte.
  if (b->RepCommonChkNextValid() == 1) return 0;
  return n == 3 || (n == 4 && Kuten(y[3]));
}
