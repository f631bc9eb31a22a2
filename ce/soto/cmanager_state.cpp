// CManager: state requests. Switching the input method on and off, the
// request bracket, flushing and redrawing, and the small state helpers that
// the request cycle and the key machine run. The mode setters and the
// data-exchange requests of the family are stand-ins at the end of the
// file until the family lands.
#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr WORD kChgModeAndGuide = 0x0300;
constexpr WORD kChgOffWithComposition = 0x0307;
constexpr WORD kChgComposition = 0x0007;
constexpr short kKanaLockSet = 16;
constexpr short kKanaLockClear = 32;

}  // namespace

void CManager::KanjiOn(QUIBCEPACKET* packet) {
  if (m_inputState != 0) {
    packet->wArg[0] = 1;  // already on
    return;
  }
  if (m_inputMachine == 0) m_inputMachine = 1;
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  if (!ce->BigBufAllocated) {
    if (!ce->AllocateMemory()) return;  // stays off
    SotoPtrDataInit();
  }
  // A session that cannot build its analyser is disabled here.
  if (m_pAnalysis == nullptr && !InitCAnalysis(ce, this, m_pQuibDic, &m_pCmntManager)) return;
  SetInpMax();
  statusInit();
  notifyDicKanjiOn();
  const short expected = GetExpectInputModeKanaState();
  if (expected == 1) AutoKanaLock(kKanaLockSet);
  if (expected == 0) AutoKanaLock(kKanaLockClear);
}

void CManager::KanjiOff(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_compDisplayLen != 0) {
    if (m_offResultStrMode == 1) {
      // The composition is committed when the input method goes off.
      KanFlashWait();
      KakuteiAll();
      if (m_resultKind == 5) writePack03(packet);
    }
    m_changeBits |= kChgOffWithComposition;
    m_compDisplayLen = 0;
    m_compText[0] = 0;
  } else {
    m_changeBits |= kChgModeAndGuide;
  }
  if (m_inputState != 0) {
    KanFlashWait();
    if (ce != nullptr && ce->KanaInputMode) AutoKanaLock(kKanaLockClear);
    if (m_diacritic) {
      m_diacritic = 0;
      modmsg();
      m_changeBits |= kChgComposition;
    }
    m_fno = -1;
    packet->wArg[0] = 1;
    DicFileClose();
    transInit();
    rundoclr();
    SetPreKakuFlg(0);
    SetbDocFeedAddMode(0);
    sysclr();
    m_pendingMsg = 0;
  }
  m_inputState = 0;
}

void CManager::KanFlashWait() {
  if (m_useThreadMode && m_inputState == 2 && !m_incrementalMode) WaitSepaThread();
}

void CManager::quibFlash() {
  CConvertEngine* ce = m_pConvertEngine;
  // The modes the guide and mode lines show; a flush that changes none of
  // them leaves those lines alone.
  struct Modes {
    short hen;
    BYTE machine, han, kana, display, fixed;
    BYTE code;
    short conversionType;
    bool operator==(const Modes& o) const {
      return hen == o.hen && machine == o.machine && han == o.han && kana == o.kana &&
             display == o.display && fixed == o.fixed && code == o.code &&
             conversionType == o.conversionType;
    }
  };
  auto now = [&] {
    return Modes{ce != nullptr ? ce->HenMode : short{0},
                 m_inputMachine,
                 m_hanMode,
                 ce != nullptr ? ce->KanaInputMode : BYTE{0},
                 ce != nullptr ? ce->InputAttr : BYTE{0},
                 m_fixedMode,
                 m_codeMode,
                 ce != nullptr ? ce->ExpressionMode : short{0}};
  };
  const Modes before = now();
  const short state = m_inputState;
  KanFlashWait();
  Flash();
  dspSysLine();
  undoclr();
  if (state != 9 && now() == before) m_changeBits &= ~kChgModeAndGuide;
}

void CManager::setUndoClear() {
  undoclr();
  SetPreKakuFlg(0);
  SetbDocFeedAddMode(0);
}

void CManager::statSence(QUIBCEPACKET* packet) {
  packet->wArg[0] = static_cast<WORD>(IsRotModeNeutral());
}

void CManager::reDispProc() {
  if (m_inputState == 0) return;
  if (m_inputState == 2 && m_editState == 7) {
    JikohoDsp();
  } else {
    reDispSysline();
  }
}

void CManager::UndoCmdProc() {
  if (m_inputState != 1) return;
  m_undoCmd = 2;
  UndoProc(0);
}

void CManager::IctPreProc() {}

void CManager::IctAfterProc() { m_requestActive = m_inputState != 0 ? 1 : 0; }

int CManager::chkstatus() const {
  return m_inputState == 2 || m_inputState == 7 || m_inputState == 9 ? 1 : 0;
}

short CManager::IsRotModeNeutral() const {
  switch (m_inputState) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 6:
      return 0;
    default:
      return 1;
  }
}

void CManager::dspSysLine() {
  sysclr();
  if (m_inputState != 0) statusInit();
}

void CManager::Flash() {
  VlInit();
  m_fno = -1;
}

void CManager::KanFlash() {
  if (m_inputState != 2 && m_inputState != 9) return;
  KanFlashWait();
  Flash();
  m_editState = 0;
  SysDisp();
  m_modeRedisplay = 0;
}

void CManager::undoclr() {
  m_undoCmd = 0;
  m_undoCounter = 0;
  m_undoPos = 0;
}

void CManager::rundoclr() {
  undoclr();
  m_redo = 0;
}

// STAND-INS until the state and data-exchange family lands: each notes the
// call and answers as a code without a handler does.
QUIB_REQUEST_STAND_IN(sethenMode)
QUIB_REQUEST_STAND_IN(setkoteMode)
QUIB_REQUEST_STAND_IN(setKanMode)
QUIB_REQUEST_STAND_IN(setKanDsp)
QUIB_REQUEST_STAND_IN(setRotModeF)
QUIB_REQUEST_STAND_IN(setRotMode)
QUIB_REQUEST_STAND_IN(getRotModeEX)
QUIB_REQUEST_STAND_IN(setGrphMode)
QUIB_REQUEST_STAND_IN(setCharAttribute)
QUIB_REQUEST_STAND_IN(reportEngActive)
QUIB_REQUEST_STAND_IN(changeExtension)
QUIB_REQUEST_STAND_IN(SetResultStcClass)
QUIB_REQUEST_STAND_IN(SetErrorMessageString)
QUIB_REQUEST_STAND_IN(SetKigoNoExtMlData)
QUIB_REQUEST_STAND_IN(SetKigoCodeNoExtMlData)
QUIB_REQUEST_STAND_IN(SetFileNoExtMlData)
QUIB_REQUEST_STAND_IN(SetZorvetNoExtMlData)
QUIB_REQUEST_STAND_IN(SetKohoNoExtMlData)
QUIB_REQUEST_STAND_IN(SetKohoNoExtMlDataEx)
QUIB_PACKET_STAND_IN(GetKanalockReq)
QUIB_PACKET_STAND_IN(GetWordInfMlData)
QUIB_PACKET_STAND_IN(GetSepClauseInfo)
