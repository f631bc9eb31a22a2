// CManager: the request cycle.
//
// Every request runs four steps: the pre-step keeps the state as it was
// when the request arrived and clears the per-request words; the on/off
// control decides whether the request runs (and handles the requests that
// only switch the input method on or off); the dispatch runs the handler
// (cmanager_dispatch.cpp); the post-step has the display part of the packet
// filled from what the handlers left in the session (cmanager_display.cpp)
// and clears the per-request words again.
#include <cstring>
#include <iterator>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/correct_history.h"
#include "ce/kousei_mode.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/cmanager.h"

namespace {

// The input state of each input machine 1 to 4.
constexpr short rTOsTable[] = {1, 3, 6, 4};

}  // namespace

short CManager::quib_int(unsigned short code, QUIBCEPACKET* packet) {
  if (packet == nullptr) return 0;
  // A background analysis step of the last request ends before this one
  // reads or changes the session.
  WaitSepaThread();
  MajorPreProc(code);
  if (MajorCtrlProc(code, packet)) MajorIntProc(code, packet);
  const short result = MajorAfterProc(code, packet);
  // The answer is made: a step this request kept for its own thread runs.
  RunSepaStepHere();
  return result;
}

void CManager::MajorPreProc(unsigned short code) {
  m_wndRequestOrg = m_wndRequest;
  m_inputMachineOrg = m_inputMachine;
  m_inputStateOrg = m_inputState;
  m_editStateOrg = m_editState;
  m_guideMsgWordOrg = m_guideMsgWord;
  m_guideSelOrg = m_guideSel;
  m_preKakuFlgOrg = m_pConvertEngine != nullptr ? m_pConvertEngine->PreKakuFlg : 0;
  m_candListKindOrg = m_candListKind;

  m_dspFill = 1;
  // A second pass never spans requests, even when a failed request left
  // one open.
  m_secondPass = 0;
  m_guideNewSel = 0;
  m_guideDeSel = 0;
  m_delayedCommitLen = 0;
  m_forceClose = 0;
  m_explainRequest = 0;
  m_youreiReq = 0;
  m_dicClosingByInit = 0;
  m_errShown = 0;
  // An error message lasts until the next key or redisplay.
  if ((m_guideMsgWord & kGuideError) && (code == QUIBCE_REQ_KEY || code == QUIBCE_REQ_REDISPLAY)) {
    m_guideMsgWord &= 0xFF;
    reDispProc();
  }
}

short CManager::MajorCtrlProc(unsigned short code, QUIBCEPACKET* packet) {
  if (code == QUIBCE_REQ_KEY || code == QUIBCE_REQ_KEY_TEST) {
    const WORD k = static_cast<WORD>(packet->wKeyCode & ~QUIBCE_KEY_CAPS_LOCK);
    if (IsMojiKey(k) == 1) return -1;  // character keys run on or off
    const BYTE modifiers = static_cast<BYTE>((packet->wKeyCode >> 8) & ~0xC0);
    if (modifiers == 5 && (packet->wKeyCode & 0xFF) == 0x51) packet->wKeyCode &= ~QUIBCE_KEY_SHIFT;
  }
  return m_onFlag ? TransStateMct(code, packet) : OffStateMct(code, packet);
}

void CManager::MajorIntProc(unsigned short code, QUIBCEPACKET* packet) { InputInt(code, packet); }

short CManager::TransStateMct(unsigned short code, QUIBCEPACKET* packet) {
  if (code == QUIBCE_REQ_KANJI_OFF) {
    InputInt(QUIBCE_REQ_KANJI_OFF, packet);
    m_onFlag = 0;
    return 0;
  }
  if (code == QUIBCE_REQ_KANJI_ON) {
    packet->nResultKind = 1;  // already on
    return 0;
  }
  return -1;
}

short CManager::OffStateMct(unsigned short code, QUIBCEPACKET* packet) {
  if (IsOffEnableVKey(code, packet) == 1) return 0;
  if (code == QUIBCE_REQ_KANJI_ON) {
    InputInt(QUIBCE_REQ_KANJI_ON, packet);
    m_onFlag = 1;
    return 0;
  }
  if (code == QUIBCE_REQ_KANJI_OFF) {
    packet->nResultKind = 0;
    return 0;
  }
  return -1;
}

short CManager::IsOffEnableVKey(unsigned short code, QUIBCEPACKET* packet) {
  if (code != QUIBCE_REQ_KEY) return 0;
  const WORD k = packet->wKeyCode;
  if (k == QUIBCE_KEY_DIRECT_CHAR) {
    // A direct character is committed even while off.
    DBCrtn(packet->wcDirectChar);
    KanWritePack(packet);
    return 1;
  }
  if (((k >> 8) & ~0x40 & 0xFF) != 3) return 0;
  const short n = static_cast<short>(k & 0xFF);
  if (!IsEnableVfkey(n, kBitOff)) return 0;
  m_launchFno = 0;
  m_resultOverride = 0;
  packet->nResultKind = 0;
  // What this run leaves decides below; a kind left by an earlier request
  // (a reconversion asked of the host) must not.
  m_resultKind = 0;
  m_fno = n;
  JmpKanTable();
  if (m_launchFno != 0) {
    packet->nResultKind = QuibceToolResult(LaunchTool());
  } else if (m_zorvetPending) {
    packet->nResultKind = static_cast<SHORT>(m_zorvetResult);
    m_zorvetPending = 0;
  } else if (m_resultOverride != 0) {
    packet->nResultKind = static_cast<SHORT>(m_resultOverride);
  }
  m_launchFno = 0;
  m_resultOverride = 0;
  return m_resultKind == QUIBCE_RES_RECONVERT ? 0 : 1;
}

short CManager::IsKanjiKey(unsigned short /*code*/, QUIBCEPACKET* /*packet*/) { return 0; }

short CManager::MajorAfterProc(unsigned short code, QUIBCEPACKET* packet) {
  if (m_dspFill) {
    packet->wDisplayValid = 0;
    packet->wChangeBits = 0;
    DspAddrSet(code, packet);
  }
  m_modeTextLen = 0;
  m_highlightStart = 0;
  m_uiRequest[0] = m_uiRequest[1] = 0;
  m_compDisplayFlag = 0;
  m_resultClass = 0;
  m_historyBits = 1;
  // After a request for decision data the change bits wait for the
  // answering request, whose packet reports them.
  if (packet->nResultKind != QUIBCE_RES_DECISION_DATA) {
    m_changeBits = 0;
    m_naviChanged = 0;
  }
  return 0;
}

void CManager::statusInit() {
  if (m_inputMachine == 3) {
    const WORD back = m_symbolReturn;
    m_symbolReturn = 0;
    if (back == 1) {
      m_inputMachine = 1;
    } else if (back == 2) {
      m_inputMachine = 4;
      m_codeStep = 0;
    }
  } else if (m_inputMachine == 4) {
    m_codeStep = 0;
  }
  m_inputState = rotTOstatus(m_inputMachine);
  m_dicClosingByInit = 1;
  DicFileCloseLite();
  m_dicClosingByInit = 0;
  transInit();
  if (m_modeRedisplay == 1) {
    m_modeRedisplay = 0;
    modmsg();
    initDisp();
  } else {
    reDispSysline();
  }
}

short CManager::rotTOstatus(short machine) {
  if (machine <= 0 || machine > 4) machine = 1;
  return rTOsTable[machine - 1];
}

void CManager::transInit() {
  VlInit();
  m_editState = kEditEmpty;
  if (m_typingShift >= 0) m_typingShift = 0;
}

void CManager::initDisp() {
  switch (m_inputMachine) {
    case 1:
      SysDisp();
      break;
    case 3:
      kigouinit();
      break;
    case 4:
      codeInDisp();
      break;
    default:
      break;
  }
  if (m_inputMachine != m_inputMachineOrg) {
    const short expected = GetExpectInputModeKanaState();
    if (expected == 1) AutoKanaLock(16);
    if (expected == 0) AutoKanaLock(32);
  }
}

void CManager::reDispSysline() {
  sysclr();
  m_modeRedisplay = 0;
  modmsg();
  initDisp();
}

void CManager::UpdateCorrectHistoryData(QUIBCEPACKET* packet) {
  if (m_pMapData == nullptr) return;
  BYTE* area = m_pMapData->CorrectHistory;
  CCorrectHistory ring;
  if (packet->pArg[0] != nullptr) {
    std::memcpy(area, packet->pArg[0], SESSION_CORRECT_SIZE);
    m_pMapData->dwCorrectValid = ring.SetData(area, SESSION_CORRECT_SIZE);
  } else if (m_pMapData->dwCorrectValid && ring.SetData(area, SESSION_CORRECT_SIZE)) {
    ring.Clear();
  }
}
