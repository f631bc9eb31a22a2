// CManager: the clause-delimiting state (edit state 8). The reading of the
// first clauses of the window is taken out of the conversion and shown as
// a delimited reading at its front; the delimiter (YomiCsr in this state)
// marks where the next conversion ends the focused clause. The clauses
// still converted behind the delimited reading keep their notation; their
// reading boundaries count from the end of the delimited reading, which
// is why every step here moves those tables with the reading it takes in.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/recover.h"
#include "ce/soto/cmanager.h"

namespace {

// The first clauses taken out when the state is entered.
constexpr short kClausesTakenIn = 3;

}  // namespace

void CManager::KugiPreProc() {
  if (!ReadingReady() || m_editState == kEditKugiri) return;
  CConvertEngine* ce = m_pConvertEngine;
  CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
  // 1. The context analysis records how the first clause stood, so that a
  // later join or split at its division point can be recognised.
  CBunmyaku* context = m_pAnalysis != nullptr ? m_pAnalysis->m_pBunmyaku : nullptr;
  if (ce->HenMode != 1 && ce->BunmyakuTransMode != 0 && context != nullptr &&
      context->IsActive()) {
    context->m_nKugiriYomiLen = m_svfkactr;
    context->RepKgrSetKugirimaeInfo();
  }
  // 2.
  ClearGakuTbl(0);
  SetCatLearnK(0);
  ClearWordInfoCmntLen(ce->PreBunsetuNum, static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum));
  YomiPut();
  // 3. The reading the analysis has not reached yet is converted first.
  if (ce->HenMode == 2 && ce->Knblst < ce->CurKanaLen) NokriHen();
  // 4.
  m_yomiCsr = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[1] : ce->CurKanaLen;
  m_henYomiLen = 0;
  // 5-7.
  const bool recovered =
      recover != nullptr && ce->CurBunsetuNum > 0 && recover->RecSetIsRecovered(&ce->pWordInfo[0]);
  ToKugiriSub(m_reCnvFlg ? static_cast<short>(ce->CurBunsetuNum + 1) : kClausesTakenIn);
  if (recovered) {
    m_svfkactr = m_yomiCsr;
    m_svfkactrRm = SetSvfkactr_rm(ce->pRomaAdjust[0], ce->pRomaAdjust[m_yomiCsr]);
  }
}

void CManager::ToKugiriSub(short n) {
  if (!ReadingReady() || n <= 0) return;
  CConvertEngine* ce = m_pConvertEngine;
  const short count = ce->CurBunsetuNum;
  if (count <= 0) return;
  const int base = ce->PreBunsetuNum;
  short* kana = ce->pKanaStopTbl;
  short* mention = ce->pMentionStopTbl;
  // 1. A clause the input-error recovery corrected gets its typed reading
  // back; a delimiter inside it follows the change of length.
  CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
  for (short i = 0; recover != nullptr && i < std::min(n, count); ++i) {
    if (!recover->RecSetIsRecovered(&ce->pWordInfo[i])) continue;
    const short start = static_cast<short>(m_henYomiLen + kana[i]);
    const short end = static_cast<short>(m_henYomiLen + kana[i + 1]);
    const short length = recover->RecSetOrgParInfoOne(m_editState == kEditKugiri ? m_henYomiLen : 0,
                                                      static_cast<short>(base + i));
    if (length < 0 || length == end - start) continue;
    if (m_yomiCsr > start && m_yomiCsr <= end)
      m_yomiCsr = static_cast<short>(m_yomiCsr + length - (end - start));
  }
  if (n >= count) {
    // 3. Every clause is taken in.
    m_henYomiLen = ce->CurKanaLen;
    ce->CurBunsetuNum = 0;
    ce->CurMentionLen = 0;
    if (ce->CatStatetbl != nullptr) ce->CatStatetbl[base] = 0;
    return;
  }
  // 2. The first n clauses leave the conversion; their reading stays where
  // it is and becomes part of the delimited reading.
  const short reading = kana[n], notation = mention[n];
  m_henYomiLen = static_cast<short>(m_henYomiLen + reading);
  const short rest = static_cast<short>(count - n);
  if (ce->CatStatetbl != nullptr && ce->CatValbuf != nullptr) {
    // Their co-occurrence texts go; the texts of the clauses behind close up.
    auto textEnd = [&](int from, int to, int none) {
      for (int i = to - 1; i >= from; --i) {
        if (ce->CatStatetbl[i] != 0) return ce->CatOthptbl[i] + ce->CatOthLentbl[i];
      }
      return none;
    };
    const int b = textEnd(0, base, 0);
    const int c = textEnd(base, base + n, b);
    const int d = textEnd(base, base + count, c);
    for (int j = base; j < base + rest; ++j) {
      ce->CatOwnptbl[j] = static_cast<unsigned char>(ce->CatOwnptbl[j + n] - (c - b));
      ce->CatOthptbl[j] = static_cast<unsigned char>(ce->CatOthptbl[j + n] - (c - b));
      ce->CatStatetbl[j] = ce->CatStatetbl[j + n];
      ce->CatPostbl[j] = ce->CatPostbl[j + n];
      ce->CatOwnLentbl[j] = ce->CatOwnLentbl[j + n];
      ce->CatOthLentbl[j] = ce->CatOthLentbl[j + n];
    }
    for (int j = base + rest; j < base + count; ++j) ce->CatStatetbl[j] = 0;
    if (c != b && c <= d) std::memmove(ce->CatValbuf + b, ce->CatValbuf + c, d - c);
  }
  for (short j = 0; j < rest; ++j) ce->pWordInfo[j] = ce->pWordInfo[j + n];
  std::memmove(ce->pMentionString, ce->pMentionString + notation, ce->CurMentionLen - notation);
  ce->CurMentionLen = static_cast<short>(ce->CurMentionLen - notation);
  for (short j = 0; j <= rest; ++j) {
    kana[j] = static_cast<short>(kana[j + n] - reading);
    mention[j] = static_cast<short>(mention[j + n] - notation);
  }
  ce->CurBunsetuNum = rest;
}

void CManager::ToKugiri(short shorter) {
  if (!ReadingReady()) return;
  KugiPreProc();
  const bool wrap = m_toggleBreadClauseMode == 1;
  if (shorter) {
    const short p = OnShort(m_yomiCsr);
    if (p > 0) {
      m_yomiCsr = p;
    } else if (wrap) {
      m_yomiCsr = m_henYomiLen;
    }
  } else {
    bool stays = false;
    if (m_yomiCsr >= m_henYomiLen) {
      ToKugiriSub(1);
      if (m_yomiCsr >= m_henYomiLen) {
        // Nothing more to take in.
        if (wrap) {
          m_yomiCsr = 0;
        } else {
          stays = true;
        }
      }
    }
    if (!stays) m_yomiCsr = OnLong(m_yomiCsr);
  }
  m_editState = kEditKugiri;
  KugiDispProc();
}

void CManager::KugiDispProc() {
  RevertOverCheck(8);
  m_kohoCount = 0;
  m_kohoPageTop = 0;
  m_kohoPageEnd = 0;
  m_kohoCurrent = 0;
  SysDisp();
}
