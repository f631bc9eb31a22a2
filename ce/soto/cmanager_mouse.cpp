// CManager: the mouse on the composition. The host reports a mouse action
// as a key request with the mouse key; the session decides from the edit
// state, the position and two process-wide tables which function number
// the action runs (the composition menu, the cursor, the focus, a clause
// boundary, convert), and runs it as if its key had been pressed.
//
// Positions come from the host: one outside the composition (negative or
// past its display length) runs nothing, whatever the tables say.
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr unsigned short kFirstEvent = 4096, kEventCount = 32;
constexpr unsigned short kNoSlot = 0xFFFF;  // an action or range slot not in use
constexpr int kMaskBytes = 5;
constexpr unsigned short kEvMenu = 4096, kEvCursor = 4097, kEvClause = 4098, kEvBoundary = 4099,
                         kEvConvert = 4100, kEvFallbackFirst = 4112, kEvFallbackLast = 4115;

// Per event the action codes that trigger it and the position range in
// which it applies; rows not listed never match.
struct EventRow {
  unsigned short event, actions[2], range[2], fno;
};
constexpr EventRow kEvents[] = {
    {kEvMenu, {0x11, kNoSlot}, {0, 0xFFFF}, 85},
    {kEvCursor, {0x01, kNoSlot}, {0, 0xFFFF}, 4097},
    {kEvClause, {0x01, kNoSlot}, {0, 0xFFFF}, 4098},
    {kEvBoundary, {0x04, kNoSlot}, {0, 0xFFFF}, 4099},
    {kEvConvert, {0x02, kNoSlot}, {0, 0xFFFF}, 8},
    {4112, {0x03, kNoSlot}, {0, 0xFFFF}, 8},
    {4113, {kNoSlot, kNoSlot}, {kNoSlot, kNoSlot}, 27},
    {4114, {kNoSlot, kNoSlot}, {kNoSlot, kNoSlot}, 50},
    {4115, {kNoSlot, kNoSlot}, {kNoSlot, kNoSlot}, 30},
};

const EventRow* RowOf(unsigned short event) {
  for (const EventRow& row : kEvents) {
    if (row.event == event) return &row;
  }
  return nullptr;
}

// One enable bit per event for the whole process; sessions on other
// threads read and write it too.
std::atomic<std::uint8_t> g_mouseMask[kMaskBytes];

}  // namespace

void CManager::MouseMaskInit() {
  for (auto& byte : g_mouseMask) byte.store(0xFF);
}

void CManager::FMval(unsigned short event) {
  if (event < kFirstEvent || event >= kFirstEvent + kEventCount) return;
  const int e = event - kFirstEvent;
  g_mouseMask[e / 8].fetch_or(static_cast<std::uint8_t>(1u << (e % 8)));
}

void CManager::FMinval(unsigned short event) {
  if (event < kFirstEvent || event >= kFirstEvent + kEventCount) return;
  const int e = event - kFirstEvent;
  g_mouseMask[e / 8].fetch_and(static_cast<std::uint8_t>(~(1u << (e % 8))));
}

int CManager::FMVget(unsigned short event) {
  if (event < kFirstEvent || event >= kFirstEvent + kEventCount) return 0;
  const int e = event - kFirstEvent;
  return (g_mouseMask[e / 8].load() >> (e % 8)) & 1;
}

int CManager::ChkMcPosEv(unsigned short event) {
  const EventRow* row = RowOf(event);
  if (row == nullptr || !FMVget(event)) return 1;
  const unsigned short action = static_cast<unsigned short>(m_mouse[0].kind);
  if (row->actions[0] != action && row->actions[1] != action) return 1;
  if (row->range[0] == kNoSlot || m_mcPos < row->range[0] || m_mcPos > row->range[1]) return 1;
  return 0;
}

void CManager::KanMcTransFunc(unsigned short event) {
  const EventRow* row = RowOf(event);
  if (row == nullptr) return;
  m_fno = static_cast<short>(row->fno);
  KanTransM();
}

void CManager::Msts2PreEditCmn() {
  for (unsigned short e = kEvFallbackFirst; e <= kEvFallbackLast; ++e) {
    if (ChkMcPosEv(e) == 0) {
      KanMcTransFunc(e);
      return;
    }
  }
}

int CManager::ChkCompStrRange(short pos) { return pos >= m_compDisplayLen / 2 ? 1 : 0; }

int CManager::ChkActBun(short pos) {
  const CConvertEngine* ce = m_pConvertEngine;
  return pos < GetWordInfoCmntLen(0, ce->PreBunsetuNum) + ce->PreMentionLen / 2 ? 1 : 0;
}

short CManager::GetWordNum(short pos) {
  const CConvertEngine* ce = m_pConvertEngine;
  const short total = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  for (short k = 0; k + 1 < total; ++k) {
    const int end = (ce->MentionStopTbl[k + 1] + ce->PreMentionLen) / 2 +
                    GetWordInfoCmntLen(0, static_cast<short>(k + 1));
    if (end > pos) return k;
  }
  return static_cast<short>(std::max(0, total - 1));
}

void CManager::KanMouseMain() {
  if (m_inputState == 2) Msts2proc();
}

void CManager::Msts2proc() {
  const MouseEvent& e = m_mouse[0];
  if (e.clause != 0) return;  // a release while the button is held
  m_mcPos = e.pos != -1 ? static_cast<short>(e.pos - 1) : short{-1};
  m_mcBunNo = e.cursorClause;
  const short previous = m_mcPosPrev;
  m_mcPosPrev = m_mcPos;
  if (m_mcPos < 0 || ChkCompStrRange(m_mcPos)) return;
  if (ChkMcPosEv(kEvMenu) == 0) {
    KanMcTransFunc(kEvMenu);
    return;
  }
  if (m_editState == kEditKugiri) {
    if (ChkActBun(m_mcPos)) return;
    if (ChkMcPosEv(kEvBoundary) == 0) {
      KanMcTransFunc(kEvBoundary);
    } else if (ChkMcPosEv(kEvConvert) == 0) {
      KanMcTransFunc(kEvConvert);
    } else {
      Msts2PreEditCmn();
    }
  } else if (m_editState == kEditReading) {
    if (e.flag == 1) ++m_mcPos;
    if (!ChkActBun(m_mcPos) && ChkMcPosEv(kEvCursor) == 0) {
      KanMcTransFunc(kEvCursor);
    } else {
      Msts2PreEditCmn();
    }
  } else if (m_editState >= kEditConverted && m_editState <= kEditCandidateList) {
    const short clause = GetWordNum(m_mcPos);
    if (!ChkActBun(m_mcPos) && ChkMcPosEv(kEvBoundary) == 0) {
      if (m_mcPos != previous) KanMcTransFunc(kEvBoundary);
    } else if (clause != m_pConvertEngine->PreBunsetuNum && ChkMcPosEv(kEvClause) == 0) {
      m_mcBunNo = clause;
      KanMcTransFunc(kEvClause);
    } else {
      Msts2PreEditCmn();
    }
  }
}

void CManager::SetCurPos() {
  if (!ReadingReady()) return;
  short cursor = static_cast<short>(m_cursor / 2);
  for (int guard = 0; cursor < m_mcPos && guard < CE_MAX_KANA; ++guard) {
    CurRight();
    const short now = static_cast<short>(m_cursor / 2);
    if (now == cursor) break;
    cursor = now;
  }
  for (int guard = 0; cursor > m_mcPos && guard < CE_MAX_KANA; ++guard) {
    CurLeft();
    const short now = static_cast<short>(m_cursor / 2);
    if (now == cursor) break;
    cursor = now;
  }
}

void CManager::SetBunMove() {
  if (m_pConvertEngine != nullptr && m_mcBunNo != m_pConvertEngine->PreBunsetuNum)
    MoveBunProc(m_mcBunNo);
}

// ---- Clause delimiting by the mouse ---------------------------------------------

void CManager::KugiriProc() {
  if (m_editState == kEditKugiri) {
    Jy8KugiriProc();
  } else {
    Jy27KugiriProc();
  }
}

void CManager::Jy27KugiriProc() {
  KugiPreProc();
  m_editState = kEditKugiri;
  KugiDispProc();
}

short CManager::KugiDelimiterColumn() {
  const CConvertEngine* ce = m_pConvertEngine;
  return static_cast<short>(GetWordInfoCmntLen(0, ce->PreBunsetuNum) +
                            (ce->PreMentionLen + m_kugiHyokiLen) / 2);
}

int CManager::Jy8KugiriProc() {
  if (!ReadingReady()) return 0;
  const CConvertEngine* ce = m_pConvertEngine;
  short d = KugiDelimiterColumn();
  for (int guard = 0; d < m_mcPos && guard < CE_MAX_KANA; ++guard) {
    if (m_yomiCsr >= m_henYomiLen) {
      ToKugiriSub(1);
      if (m_yomiCsr >= m_henYomiLen) {
        KugiDispProc();
        return 0;
      }
    }
    m_yomiCsr = OnLong(m_yomiCsr);
    KugiDispProc();
    d = KugiDelimiterColumn();
    if (m_yomiCsr >= ce->CurKanaLen) return 0;
  }
  for (int guard = 0; d > m_mcPos && guard < CE_MAX_KANA; ++guard) {
    m_yomiCsr = OnShort(m_yomiCsr);
    if (m_yomiCsr == 0) {
      // The delimiter never stands before the first character.
      m_yomiCsr = OnLong(0);
      KugiDispProc();
      return 0;
    }
    KugiDispProc();
    d = KugiDelimiterColumn();
  }
  return 0;
}
