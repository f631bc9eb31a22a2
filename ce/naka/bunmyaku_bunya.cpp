// CBunmyaku: the field-of-discourse memory of what the user committed, the
// commit that stocks into it, the learning-order marks and the score block
// through which the host reads and sets the field totals.
//
// The memory counts per field over a narrow window (the last 15 committed
// clauses, one ring slot each) and a wide one (the last 15 scopes of up to
// 12 clauses or one sentence). Wide counters and totals stop at 254; the
// narrow totals are plain 8-bit sums, which wrap.
#include <cstddef>
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/session_link.h"

namespace {

constexpr int kFields = BUN_BUNYA_DATA::kFields;
constexpr int kRing = BUN_BUNYA_DATA::kRing;
// Counters above this are never reached by an addition.
constexpr int kCounterMax = 254;
// Clauses of a scope; the one after closes it.
constexpr short kScopeClauses = 11;

// The score block of the host.
constexpr int kScoreBytes = 64;
constexpr int kScoreSignature = 42;
constexpr BYTE kScoreVersion = 1;
constexpr BYTE kScoreNarrow = 0x01;
constexpr BYTE kScoreWide = 0x02;
constexpr int kScoreNarrowAt = 4;  // the count byte, the counters behind it
constexpr int kScoreWideAt = 24;
constexpr int kScoreEnd = 44;  // zero from here

// The learning flags that mark a clause chosen by a learned replacement.
constexpr short kGakuNarabi = 0x1100;
constexpr short kGakuSync = 0x0100;
constexpr DWORD kRepLearned = 0x0A000000;

// Adds w to a wide or per-clause counter unless the sum would pass 254.
void AddCapped(BYTE* counter, int w) {
  if (*counter + w <= kCounterMax) *counter = static_cast<BYTE>(*counter + w);
}

short Next(short slot) { return static_cast<short>(slot + 1 >= kRing ? 0 : slot + 1); }

}  // namespace

BUN_BUNYA_DATA* CBunmyaku::BunGetBunyaData() {
  if (m_pBunyaData == nullptr) m_pBunyaData = new (std::nothrow) BUN_BUNYA_DATA();
  return m_pBunyaData;
}

int CBunmyaku::SetBunyaDataMain() {
  if (BunGetBunyaData() == nullptr) return 0;
  // The commit may come after edits that moved the engine's working
  // pointers since the last pass.
  BunSetConvEngInfo();
  BunSetStockBunyaData();
  BunSetSumTotalBunyaData();
  BunSetSetNmlBunyaNo();
  BunSetStockRireki();
  return 1;
}

void CBunmyaku::BunSetStockBunyaData() {
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  for (short i = 0; i < m_nParNumConfirming; ++i) {
    // The clause that carries the full stop opens the next scope.
    const short end = BunGetParYomiEnd(i);
    const BYTE last = end > 0 && m_pucYomi != nullptr ? m_pucYomi[end - 1] : 0;
    if (last == 0xA1 || last == '.' || last == '!' || last == '?') BunSetInitWideScope();
    BYTE* slot = m.abyNarrowRing[m.sNarrowIdx];
    std::memset(slot, 0, kFields);
    const BUN_DATA& data = m_WordInfo[i].BunData;
    short pos = 0;
    for (;;) {
      BYTE field = 0, flags = 0, weight = 0;
      if (!BunDicGetNml(data, &field, &flags, &weight, &pos)) return;
      if (field == 0) break;
      AddCapped(&m.abyWideOpen[field - 1], weight);
      AddCapped(&slot[field - 1], weight);
      if (!(flags & 0x80)) break;
    }
    m.sNarrowIdx = Next(m.sNarrowIdx);
    if (++m.sWideParNum > kScopeClauses) BunSetInitWideScope();
    CContextualWordAdjuster::notifyConfirmation(this, i);
  }
}

void CBunmyaku::BunSetInitWideScope() {
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  m.sWideParNum = 0;
  std::memcpy(m.abyWideRing[m.sWideIdx], m.abyWideOpen, kFields);
  std::memset(m.abyWideOpen, 0, kFields);
  m.sWideIdx = Next(m.sWideIdx);
}

void CBunmyaku::BunSetSumTotalBunyaData() {
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  std::memset(m.abyWideTotal, 0, kFields);
  for (int j = 0; j < kRing; ++j) {
    // The open scope stands in for the slot it will overwrite.
    const BYTE* counts = j == m.sWideIdx ? m.abyWideOpen : m.abyWideRing[j];
    for (int k = 0; k < kFields; ++k) AddCapped(&m.abyWideTotal[k], counts[k]);
  }
  std::memset(m.abyNarrowTotal, 0, kFields);
  for (int j = 0; j < kRing; ++j) {
    for (int k = 0; k < kFields; ++k)
      m.abyNarrowTotal[k] = static_cast<BYTE>(m.abyNarrowTotal[k] + m.abyNarrowRing[j][k]);
  }
}

void CBunmyaku::BunSetSetNmlBunyaNo() {
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  const BYTE prev = m.byNmlBunya;
  m.byNmlBunya = 0;
  std::memset(m.abyBunyaList, 0, kFields);
  // Wide: every field above 9 is listed; the highest total is current,
  // a tie going to the higher field.
  int listed = 0, best = 0;
  for (int k = 1; k <= kFields; ++k) {
    const int total = m.abyWideTotal[k - 1];
    if (total <= 9) continue;
    m.abyBunyaList[listed++] = static_cast<BYTE>(k);
    if (total >= best) {
      m.byNmlBunya = static_cast<BYTE>(k);
      best = total;
    }
  }
  // Narrow: a total of 5 takes part; the previous field yields to any
  // other.
  int nb = 0;
  for (int k = 1; k <= kFields; ++k) {
    if (m.abyNarrowTotal[k - 1] < 5) continue;
    if (nb == 0) {
      nb = k;
    } else if (k == prev) {
      continue;
    } else if (nb == prev || m.abyNarrowTotal[k - 1] > m.abyNarrowTotal[nb - 1]) {
      nb = k;
    }
  }
  if (nb == 0) return;
  if (m.byNmlBunya == 0) {
    m.byNmlBunya = static_cast<BYTE>(nb);
    return;
  }
  const int w = m.byNmlBunya;
  if (m.abyWideTotal[w - 1] < 20 || w == nb ||
      (m.abyNarrowTotal[w - 1] <= 2 && m.abyNarrowTotal[nb - 1] >= 7)) {
    m.byNmlBunya = static_cast<BYTE>(nb);
    std::memset(m.abyBunyaList, 0, kFields);
  }
}

void CBunmyaku::BunSetStockRireki() {
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  const CConvertEngine* ce = m_pEngine;
  const bool learning = m_pAnalysis != nullptr &&
                        m_pAnalysis->GetGakuMode(m_pAnalysis->GetDefaultDic()) != 0;
  for (short i = 0; i < m_nParNumConfirming; ++i) {
    const HTBL2& w = m_WordInfo[i];
    short pos = 0;
    WORD number = 0;
    BYTE flags = 0;
    if (!BunDicGetNum(w.BunData, &number, &flags, &pos)) return;
    if (number != 0 && number != 255)
      BunSetStockRirekiData(20, &m.sNumRirekiNum, number, m.ausNumRireki, 0, nullptr, 0, nullptr);
    if (!learning) continue;
    const bool learned = ce != nullptr && ce->bunGakuTbl != nullptr && (ce->bunGakuTbl[i] & kGakuSync);
    const bool hostFirst = i == 0 && ce != nullptr && ce->Manager != nullptr &&
                           SessionHostCompositionCandidate(ce->Manager) > 0;
    // The engine keeps no per-clause marker byte: it reads as 0 (no mark),
    // so a clause that no context search exchanged is stocked.
    const bool plain = !w.BunRep.BunRepGet(nullptr, kRepExchanged);
    if (!learned && !hostFirst && !plain) continue;
    pos = 0;
    for (;;) {
      BYTE group = 0, sub = 0;
      WORD id = 0;
      if (!BunDicGetSync(w.BunData, &group, &id, &sub, &flags, &pos) || id == 0) break;
      BunSetStockRirekiData(5, &m.sSyncRirekiNum, id, m.ausSyncId, sub, m.abySyncSub, group,
                            m.abySyncGroup);
      if (!(flags & 0x80)) break;
    }
  }
  for (short j = 0; j < m_nParNumConfirming; ++j) {
    YogenSetRireki(j);
    ++m.sRirekiParNum;
    EnumSetRireki2(j);
    const short end = BunGetParYomiEnd(j);
    const BYTE last = end > 0 && m_pucYomi != nullptr ? m_pucYomi[end - 1] : 0;
    const bool sentence = last == 0xA1 || last == '.' || last == '!' || last == '?';
    if (sentence || m.sRirekiParNum >= 15) {
      YogenSetRirekiShift();
      m.sRirekiParNum = 0;
      EnumSetRirekiShift();
    }
  }
}

void CBunmyaku::BunSetStockRirekiData(short max, short* count, WORD value, WORD* values, BYTE c,
                                      BYTE* cs, BYTE d, BYTE* ds) {
  int at = -1;
  for (int i = 0; i < *count; ++i) {
    if (values[i] == value) {
      at = i;
      break;
    }
  }
  if (at < 0) {
    if (*count < max) ++*count;
    at = *count - 1;  // the entry dropped, or the new slot at the end
  }
  for (int i = at; i > 0; --i) {
    values[i] = values[i - 1];
    if (cs != nullptr) cs[i] = cs[i - 1];
    if (ds != nullptr) ds[i] = ds[i - 1];
  }
  values[0] = value;
  if (cs != nullptr) cs[0] = c;
  if (ds != nullptr) ds[0] = d;
}

void CBunmyaku::BunSetGakuNarabi(short n) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->bunGakuTbl == nullptr || ce->WordInfo == nullptr) return;
  for (short i = 0; i < n && i < CE_MAX_BUNSETU; ++i) {
    if (ce->WordInfo[i].BunRep.BunRepGet(nullptr, kRepLearned))
      ce->bunGakuTbl[i] = static_cast<short>(ce->bunGakuTbl[i] | kGakuNarabi);
  }
}

void CBunmyaku::BunSetClearBunScore() {
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  // Every field from the current field up to the narrow totals.
  const size_t bytes = offsetof(BUN_BUNYA_DATA, abyNarrowTotal) + kFields;
  std::memset(&m, 0, bytes);
}

void CBunmyaku::BunGetScore(void* block) {
  if (block == nullptr || BunGetBunyaData() == nullptr) return;
  BunSetSumTotalBunyaData();
  BYTE* b = static_cast<BYTE*>(block);
  std::memset(b, 0, kScoreBytes);
  b[0] = kScoreSignature & 0xFF;
  b[1] = kScoreSignature >> 8;
  b[2] = kScoreVersion;
  b[3] = kScoreNarrow | kScoreWide;
  b[kScoreNarrowAt] = kFields;
  std::memcpy(b + kScoreNarrowAt + 1, m_pBunyaData->abyNarrowTotal, kFields);
  b[kScoreWideAt] = kFields;
  std::memcpy(b + kScoreWideAt + 1, m_pBunyaData->abyWideTotal, kFields);
}

int CBunmyaku::BunSetScore(const void* block) {
  if (block == nullptr || BunGetBunyaData() == nullptr) return 0;
  BUN_BUNYA_DATA& m = *m_pBunyaData;
  // Cleared before the block is looked at: a refused block leaves no
  // field data.
  BunSetClearBunScore();
  const BYTE* b = static_cast<const BYTE*>(block);
  if ((b[0] | b[1] << 8) != kScoreSignature || b[2] != kScoreVersion) return 0;
  int at = kScoreNarrowAt;
  const BYTE* narrow = nullptr;
  const BYTE* wide = nullptr;
  if (b[3] & kScoreNarrow) {
    if (b[at] != kFields) return 0;
    narrow = b + at + 1;
    at = kScoreWideAt;
  }
  if (b[3] & kScoreWide) {
    if (b[at] != kFields) return 0;
    wide = b + at + 1;
    at += kFields + 1;
  }
  if (at != kScoreEnd) return 0;
  std::memcpy(m.abyNarrowRing[0], narrow, kFields);
  m.sNarrowIdx = 1;
  std::memcpy(m.abyWideOpen, wide, kFields);
  m.sWideParNum = 1;
  BunSetInitWideScope();
  BunSetSumTotalBunyaData();
  BunSetSetNmlBunyaNo();
  return 1;
}
