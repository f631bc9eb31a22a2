// CManager: state requests. Switching the input method on and off, the
// conversion mode, the input modes and machine, the character attribute,
// flushing and redrawing, the host's answer to a two-step conversion, and
// the small state helpers that the request cycle and the key machine run.
//
// Every handler answers in the packet's argument word: a change answers
// the previous value, the query 0xFFFF the current one, a refusal 0xFFFF.
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/cmanager.h"

namespace {

// Applied to m_changeBits. 0x0307 is 0x0300 and 0x0007 together, so switching off with a
// composition reports both groups. 0x0680 further down is used with &= as a keep mask: it drops
// other bits and sets none.
constexpr WORD kChgModeAndGuide = 0x0300;
constexpr WORD kChgOffWithComposition = 0x0307;
constexpr WORD kChgComposition = 0x0007;
constexpr short kKanaLockSet = 16;
constexpr short kKanaLockClear = 32;
constexpr WORD kChgErrorAndGuide = 0x0680;

// Input modes on the request boundary: codes 0 none, 1 hiragana, 2
// full-width katakana, 3 full-width alphanumerics, 4 half-width katakana, 5
// half-width alphanumerics.
constexpr BYTE kModeOfCode[6] = {0x00, 0x01, 0x02, 0x04, 0x0A, 0x0C};
// Inverse of kModeOfCode, so the order of the tests matters: 0x0A also carries 0x02 and would read
// as code 2 if 0x08 were not looked at first. 0x0A gives 4, 0x0C gives 5.
WORD CodeOfMode(BYTE mode) {
  if (mode & 0x08) return (mode & 0x04) ? 5 : 4;
  if (mode & 0x04) return 3;
  if (mode & 0x02) return 2;
  return (mode & 0x01) ? 1 : 0;
}
// Bit 0x04 is set in both alphanumeric modes, 0x04 and 0x0C, and in neither kana width.
bool Alnum(BYTE mode) { return (mode & 0x04) != 0; }

// Input machines on the request boundary: 3 code input, 4 symbol table,
// exchanged against the session's machines.
WORD ExternalMachine(BYTE machine) {
  return machine == 3 ? 4 : machine == 4 ? 3 : machine;
}

}  // namespace

// The argument word is written only when input was already on. Each setup step returns on failure
// before statusInit is reached, so a later request can try again.
void CManager::KanjiOn(QUIBCEPACKET* packet) {
  if (m_inputState != 0) {
    packet->wArg[0] = 1;  // already on
    return;
  }
  if (m_inputMachine == 0) m_inputMachine = 1;
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  // The pointers are set up only after a fresh allocation; a later switch-on finds the buffers in
  // place and skips both steps.
  if (!ce->BigBufAllocated) {
    if (!ce->AllocateMemory()) return;  // stays off
    SotoPtrDataInit();
  }
  // A session that cannot build its analyser is disabled here.
  if (m_pAnalysis == nullptr && !InitCAnalysis(ce, this, m_pQuibDic, &m_pCmntManager)) return;
  SetInpMax();
  statusInit();
  notifyDicKanjiOn();
  // Any answer other than 0 or 1 leaves the kana lock as it is.
  const short expected = GetExpectInputModeKanaState();
  if (expected == 1) AutoKanaLock(kKanaLockSet);
  if (expected == 0) AutoKanaLock(kKanaLockClear);
}

// Works in two independent parts: the displayed composition, judged by m_compDisplayLen, and the
// running input, judged by m_inputState. The argument word becomes 1 only if input was on;
// otherwise it is left untouched.
void CManager::KanjiOff(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_compDisplayLen != 0) {
    if (m_offResultStrMode == 1) {
      // The composition is committed when the input method goes off.
      KanFlashWait();
      KakuteiAll();
      if (m_resultKind == 5) writePack03(packet);
    }
    // The display fields are emptied after the commit above, and also when m_offResultStrMode is
    // not 1, in which case the composition goes without being committed here.
    m_changeBits |= kChgOffWithComposition;
    m_compDisplayLen = 0;
    m_compText[0] = 0;
    m_dspLine[0] = 0;
    m_dspLen = 0;
  } else {
    m_changeBits |= kChgModeAndGuide;
  }
  if (m_inputState != 0) {
    KanFlashWait();
    if (ce != nullptr && ce->KanaInputMode) AutoKanaLock(kKanaLockClear);
    // The low seven bits hold a pending diacritic and the top bit is separate, so it survives:
    // 0x85 becomes 0x80, and 0x80 alone does not enter this branch.
    if (m_typingShift & 0x7F) {
      m_typingShift = static_cast<signed char>(m_typingShift & 0x80);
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
  // Cleared last because the steps above, KanFlashWait among them, still test the old state.
  m_inputState = 0;
}

// Callers need no test of their own: this returns at once unless thread mode is on, the state is 2
// and conversion is not incremental. Call it before changing m_inputState, or the wait is skipped.
void CManager::KanFlashWait() {
  if (m_useThreadMode && m_inputState == 2 && !m_incrementalMode) WaitSepaThread();
}

// Flushes between two snapshots of the modes. If they match, the mode and guide bits are removed
// from m_changeBits, including any raised before this call. State 9 on entry keeps them.
void CManager::quibFlash() {
  CConvertEngine* ce = m_pConvertEngine;
  // The modes the guide and mode lines show; a flush that changes none of
  // them leaves those lines alone.
  struct Modes {
    short hen;
    BYTE machine, han, kana, display, fixed;
    BYTE code;
    short conversionType;
    // A new mode has to be added to the members, to this comparison and to the initialiser in
    // now(), which follows the member order.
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
  // Read before the flush, since the calls below may change m_inputState.
  const short state = m_inputState;
  KanFlashWait();
  Flash();
  dspSysLine();
  undoclr();
  if (state != 9 && now() == before) m_changeBits &= ~kChgModeAndGuide;
}

// Leaves m_redo alone, unlike rundoclr, which KanjiOff uses to drop the redo as well.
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
  if (m_inputState == 2 && m_editState == kEditCandidateList) {
    JikohoDsp();
  } else {
    reDispSysline();
  }
}

// m_undoCmd must be set before UndoProc runs. Outside state 1 the request is ignored and the undo
// fields stay as they are.
void CManager::UndoCmdProc() {
  if (m_inputState != 1) return;
  m_undoCmd = 2;
  UndoProc(0);
}

void CManager::IctPreProc() {}

void CManager::IctAfterProc() { m_requestActive = m_inputState != 0 ? 1 : 0; }

// States in which sethenMode and setKanMode refuse a change; their plain queries are not held up
// by this test.
int CManager::chkstatus() const {
  return m_inputState == 2 || m_inputState == 7 || m_inputState == 9 ? 1 : 0;
}

// 0 is the answer that lets setRotMode change the machine. A state not listed here, including 2, 7
// and 9, falls to the default and blocks the change.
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

// Acts only in states 2 and 9. m_modeRedisplay is cleared after SysDisp, so a value set by
// setRotModeF still stands during that redraw; in other states the flag outlives the call.
void CManager::KanFlash() {
  if (m_inputState != 2 && m_inputState != 9) return;
  KanFlashWait();
  Flash();
  m_editState = kEditEmpty;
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

// Leaves graphic input and puts back the display mode that setCharAttribute set aside; 0 in
// m_grphSaved means there is none. With graphic input off it does nothing, so callers need not
// check.
void CManager::GrphinpAutoClear() {
  if (!m_grphMode) return;
  m_grphMode = 0;
  if (m_grphSaved != 0 && m_pConvertEngine != nullptr) {
    m_pConvertEngine->InputAttr = m_grphSaved;
    m_grphSaved = 0;
  }
}

// Folds three settings into one code, strongest first: graphic input gives 11 or 12, a fixed mode
// 6 to 10, the display mode 1 to 5. Without an engine the display counts as hiragana.
short CManager::GetNowAttribute() {
  const BYTE display = m_pConvertEngine != nullptr ? m_pConvertEngine->InputAttr : 0x01;
  if (m_grphMode) return (display & 0x08) ? 12 : 11;
  // Adds the mode's position to the base: fixed mode 0x0A with base 6 gives 9, display mode 0x0C
  // with base 1 gives 5. A mode of 0 gives the base itself.
  auto of = [](BYTE m, short base) -> short {
    if (m & 0x08) return static_cast<short>(base + ((m & 0x04) ? 4 : 3));
    if (m & 0x04) return static_cast<short>(base + 2);
    return static_cast<short>(base + ((m & 0x02) ? 1 : 0));
  };
  return m_fixedMode != 0 ? of(m_fixedMode, 6) : of(display, 1);
}

void CManager::sethenMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  WORD& answer = packet->wArg[0];
  if (ce == nullptr) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  answer = static_cast<WORD>(ce->HenMode);
  // Must come before the range test, because the query value 0xFFFF is also greater than 2. It
  // also lets the mode be read in the states where chkstatus blocks a change.
  if (a == QUIBCE_ARG_QUERY) return;
  if (chkstatus() || a > 2) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  ce->HenMode = static_cast<short>(a);
  if (m_inputState == 1) modmsg();
}

void CManager::setKanMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  WORD& answer = packet->wArg[0];
  if (ce == nullptr) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  const BYTE current = ce->KanaInputMode;
  // The M-style keyboard layout cannot type kana: only switching kana
  // input off is taken.
  if (m_pMapData != nullptr && m_pMapData->dwRomaTypeM != 0) {
    if (a == 0) {
      answer = current;
      ce->KanaInputMode = 0;
    } else {
      answer = QUIBCE_ARG_REFUSED;
    }
    return;
  }
  answer = current;
  if (a == QUIBCE_ARG_QUERY) return;
  // Only the low byte counts from here on, so the query has to be recognised first: 0xFFFF would
  // shrink to 0xFF and be refused.
  const BYTE value = static_cast<BYTE>(a & 0xFF);
  if (value > 1 || chkstatus()) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  if (value == current) return;
  // Ends graphic input first, so that any set-aside display mode is back in InputAttr before the
  // expected lock state is asked for below.
  if (value == 1) GrphinpAutoClear();
  ce->KanaInputMode = value;
  if (value == 1) {
    const short expected = GetExpectInputModeKanaState();
    if (expected == 1) AutoKanaLock(kKanaLockSet);
    if (expected == 0) AutoKanaLock(kKanaLockClear);
  } else {
    AutoKanaLock(kKanaLockClear);
  }
  if (m_inputState == 1) modmsg();
}

void CManager::setKanDsp(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  WORD& answer = packet->wArg[0];
  if (ce == nullptr) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  const WORD current = CodeOfMode(ce->InputAttr);
  answer = current;
  if (a == QUIBCE_ARG_QUERY) return;
  // Code 0 is refused here, while setkoteMode accepts it to mean no fixed mode.
  if (a < 1 || a > 5) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  if (a == current) return;
  AmriPut();
  // The saved mode is dropped, not restored through GrphinpAutoClear, because the requested mode
  // replaces it.
  m_grphSaved = 0;
  m_grphMode = 0;
  const BYTE before = ce->InputAttr;
  ce->InputAttr = kModeOfCode[a];
  if (a == 1 || a == 2) m_kanaKind = static_cast<BYTE>(a);
  // In other states the new mode is just stored; there is no lock change and no redraw.
  if (m_inputState != 1 && m_inputState != 2) return;
  // The lock moves only on a crossing between kana and alphanumerics: 0x01 to 0x0C clears it, 0x0C
  // to 0x04 leaves it. A fixed mode overrides the display mode, so then the lock is not touched.
  if (ce->KanaInputMode && m_fixedMode == 0) {
    if (Alnum(ce->InputAttr) && !Alnum(before)) AutoKanaLock(kKanaLockClear);
    if (!Alnum(ce->InputAttr) && Alnum(before)) AutoKanaLock(kKanaLockSet);
  }
  modmsg();
  // The cursor counts from the current part, so the attribute index adds PreKanaLen: 6 before it
  // and cursor 2 read entry 8. The range tests come first, keeping a cursor at the end of the
  // reading from being looked up.
  if (m_fixedMode == 0 && Alnum(ce->InputAttr) && m_yomiCsr >= 0 && m_yomiCsr < ce->CurKanaLen &&
      ce->KanaAttribute != nullptr &&
      ce->KanaAttribute[ce->PreKanaLen + m_yomiCsr] == ce->InputAttr) {
    IbufBack();
  }
  SysDisp();
}

void CManager::setkoteMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  WORD& answer = packet->wArg[0];
  if (ce == nullptr) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  const WORD current = CodeOfMode(m_fixedMode);
  answer = current;
  if (a == QUIBCE_ARG_QUERY) return;
  if (a > 5) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  if (a == current) return;
  AmriPut();
  GrphinpAutoClear();
  // Without a fixed mode the display mode is in effect, so both sides compare effective modes.
  // Going from fixed 0x0C to code 0 over display 0x01 is a crossing to kana and sets the lock.
  // GrphinpAutoClear runs earlier so that InputAttr is the restored one.
  const BYTE before = m_fixedMode != 0 ? m_fixedMode : ce->InputAttr;
  m_fixedMode = kModeOfCode[a];
  if (a == 1 || a == 2) m_fixedKanaKind = static_cast<BYTE>(a);
  const BYTE after = m_fixedMode != 0 ? m_fixedMode : ce->InputAttr;
  if (m_inputState != 1 && m_inputState != 2) return;
  if (ce->KanaInputMode && !m_grphMode) {
    if (Alnum(after) && !Alnum(before)) AutoKanaLock(kKanaLockClear);
    if (!Alnum(after) && Alnum(before)) AutoKanaLock(kKanaLockSet);
  }
  InitRomanShiftMode();
  modmsg();
  SysDisp();
}

void CManager::setGrphMode(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  WORD& answer = packet->wArg[0];
  answer = m_grphMode;
  if (a == QUIBCE_ARG_QUERY) return;
  if (a > 1 || ce == nullptr) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  if (a == m_grphMode) return;
  AmriPut();
  m_fixedMode = 0;
  // Has to precede the assignment: called after it, this would reset the mode just switched on.
  GrphinpAutoClear();
  m_grphMode = static_cast<BYTE>(a);
  if (m_inputState != 1 && m_inputState != 2) return;
  InitRomanShiftMode();
  if (ce->KanaInputMode) {
    // Chosen from the resulting mode and not from a crossing: graphic input or an alphanumeric
    // display clears the lock, a kana display sets it.
    AutoKanaLock(m_grphMode || Alnum(ce->InputAttr) ? kKanaLockClear : kKanaLockSet);
  }
  modmsg();
  SysDisp();
}

void CManager::setCharAttribute(QUIBCEPACKET* packet, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  WORD& answer = packet->wArg[0];
  if (ce == nullptr) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  const short current = GetNowAttribute();
  answer = static_cast<WORD>(current);
  if (a == QUIBCE_ARG_QUERY) return;
  if (a < 1 || a > 12) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  // Asking for the current attribute changes no mode, but it can still fill in a kana kind that
  // was not yet recorded.
  if (a == static_cast<unsigned short>(current)) {
    if (m_kanaKind == 0 && (a == 1 || a == 2)) m_kanaKind = static_cast<BYTE>(a);
    return;
  }
  const BYTE effective = m_fixedMode != 0 ? m_fixedMode : ce->InputAttr;
  // Taken before any field changes; it is compared with isAlnum at the end to find a crossing.
  const bool wasAlnum = m_grphMode || Alnum(effective);
  bool isAlnum = false;
  AmriPut();
  if (a <= 5) {
    ce->InputAttr = kModeOfCode[a];
    if (a == 1 || a == 2) m_kanaKind = static_cast<BYTE>(a);
    m_fixedMode = 0;
    m_grphSaved = 0;
    m_grphMode = 0;
    isAlnum = a == 3 || a == 5;
  } else if (a <= 10) {
    // Codes 6 to 10 are the fixed forms of 1 to 5: 9 takes entry 4, which is 0x0A.
    m_fixedMode = kModeOfCode[a - 5];
    if (a == 6 || a == 7) m_fixedKanaKind = static_cast<BYTE>(a - 5);
    GrphinpAutoClear();
    isAlnum = a == 8 || a == 10;
  } else {
    // Graphic input shows the kana of its width: a half-width display mode
    // is kept aside for full-width graphic input, and the other way round.
    m_fixedMode = 0;
    // Restores the earlier display mode before its width is tested. With display 0x0A, code 11
    // saves 0x0A and shows 0x01; code 12 then brings back 0x0A, finds it half-width and saves
    // nothing.
    GrphinpAutoClear();
    m_grphMode = 1;
    const bool half = (ce->InputAttr & 0x08) != 0;
    if (a == 11 && half) {
      m_grphSaved = ce->InputAttr;
      ce->InputAttr = 0x01;
    } else if (a == 12 && !half) {
      m_grphSaved = ce->InputAttr;
      ce->InputAttr = 0x0A;
    }
    isAlnum = true;
  }
  if (m_inputState != 1 && m_inputState != 2) return;
  modmsg();
  if (m_fixedMode == 0 && Alnum(ce->InputAttr) && m_yomiCsr >= 0 && m_yomiCsr < ce->CurKanaLen &&
      ce->KanaAttribute != nullptr &&
      ce->KanaAttribute[ce->PreKanaLen + m_yomiCsr] == ce->InputAttr) {
    IbufBack();
  }
  if (ce->KanaInputMode) {
    if (isAlnum && !wasAlnum) AutoKanaLock(kKanaLockClear);
    if (!isAlnum && wasAlnum) AutoKanaLock(kKanaLockSet);
  }
  InitRomanShiftMode();
  SysDisp();
  // Comes last so that composition bits raised by the calls above are dropped too.
  m_changeBits &= static_cast<WORD>(~QUIBCE_CHG_COMP);
}

// Requests and answers use the external numbering, m_inputMachine the internal one. A query
// answers 0 while input is off, whereas getRotModeEX reports the stored machine in any state.
void CManager::setRotModeF(QUIBCEPACKET* packet, unsigned short a) {
  WORD& answer = packet->wArg[0];
  const WORD current = ExternalMachine(m_inputMachine);
  if (a == QUIBCE_ARG_QUERY) {
    answer = m_inputState == 0 ? 0 : current;
    return;
  }
  answer = current;
  if (a == current) return;
  if (a < 1 || a > 4) {
    answer = QUIBCE_ARG_REFUSED;
    return;
  }
  // Code input stands in for the symbol table when the code-input option
  // word asks so.
  if (a == 3) {
    // External 3 becomes internal 4, or internal 3 if either option bit in 0x0C is set; external 4
    // becomes internal 3. With the option set, a request for 3 therefore reads back as 4.
    m_inputMachine = (m_apExtMlXchgType1 & 0x0C) ? 3 : 4;
  } else {
    m_inputMachine = static_cast<BYTE>(a == 4 ? 3 : a);
  }
  // While input is off the choice is only stored; KanjiOn keeps it, since it fills in a machine
  // only when none is set.
  if (m_inputState == 0) return;
  if ((a == 1 || a == 2) && (current == 1 || current == 2)) m_modeRedisplay = 1;
  // Saved before KanFlash and statusInit so that a pending diacritic survives them, except on a
  // change to machine 2. Afterwards the low seven bits come from here and the top bit from the
  // value those calls leave.
  const int diacritic = a == 2 ? 0 : m_typingShift & 0x7F;
  KanFlash();
  statusInit();
  m_typingShift = static_cast<signed char>((m_typingShift & 0x80) | diacritic);
}

void CManager::setRotMode(QUIBCEPACKET* packet, unsigned short a) {
  if (a == QUIBCE_ARG_QUERY || (IsRotModeNeutral() == 0 && m_imValid)) {
    setRotModeF(packet, a);
  } else {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
  }
}

void CManager::getRotModeEX(QUIBCEPACKET* packet, unsigned short /*a*/) {
  // An unset machine is reported as 1, the default KanjiOn would pick.
  packet->wArg[0] = m_inputMachine == 0 ? 1 : ExternalMachine(m_inputMachine);
}

void CManager::reportEngActive(QUIBCEPACKET* /*packet*/, unsigned short a) {
  CConvertEngine* ce = m_pConvertEngine;
  if (a == 0 || ce == nullptr) return;
  // Candidates are rebuilt only for a reading under edit, with incremental conversion on and no
  // two-step conversion waiting for its answer.
  if (ce->HenMode != 2 && m_incrementalMode && m_editState == kEditReading && getDecHisApplyMode() == 0) {
    MakeIncrementalKoho(0, 0, m_yomiCsr, 1);
  }
  if (m_pAnalysis != nullptr) m_pAnalysis->AnalysisLearnDataRead();
}

void CManager::changeExtension(QUIBCEPACKET* /*packet*/, unsigned short a) {
  if (m_pConvertEngine != nullptr) m_pConvertEngine->ExtensionState = a != 0 ? 1 : 0;
}

void CManager::SetSnapShotHistory(QUIBCEPACKET* packet, unsigned short /*a*/) {
  InitDecHisReplica(packet->pArg[0], packet->pArg[1], 0);
  setDecHisApplyMode(0);
  m_decHisWait = 0;
}

// Second step of a two-step conversion: the apply mode left by the first step selects which
// operation resumes with the host's two blocks. With mode 0 or an unlisted one nothing happens.
void CManager::SetResultStcClass(QUIBCEPACKET* packet, unsigned short a) {
  void* block1 = packet->pArg[0];
  void* block2 = packet->pArg[1];
  switch (getDecHisApplyMode()) {
    case 1:
      CnvComplement(block1, block2);
      break;
    case 2:
      RUndoProc(block1, block2);
      break;
    case 3:
      CnvMainProc(block1, block2);
      break;
    case 4:
      CnvPrevMainProc(block1, block2);
      break;
    case 5:
      CnvZCandMainProc(block1, block2);
      break;
    case 6:
      CnvDicMainProc(block1, block2);
      break;
    case 7: {
      // The snapshot answers in the packet itself: the display part is not
      // filled, only the side-candidate words of the extra-output record.
      SetSnapShotHistory(packet, a);
      m_dspFill = 0;
      packet->pExtra = &m_Extra;
      CConvertEngine* ce = m_pConvertEngine;
      // The apply mode was 7 on entry; SetSnapShotHistory above resets it, which is what lets this
      // test pass.
      if (m_editState == kEditReading && getDecHisApplyMode() == 0 && ce != nullptr && ce->HenMode != 2 &&
          m_incrementalMode) {
        MakeIncrementalKoho(0, 0, m_yomiCsr, 1);
        if (m_pBywayCandidateMgr != nullptr && m_pBywayCandidateMgr->GetDataNum() > 0) {
          // The first showing is reported as 1 and later ones as 3, so m_bywayShown is set after
          // it has been read.
          m_Extra.nBywayEvent = m_bywayShown ? 3 : 1;
          m_bywayShown = 1;
          m_Extra.pBywayCandidateMgr = m_pBywayCandidateMgr;
        }
      }
      break;
    }
    default:
      break;
  }
}

void CManager::SetErrorMessageString(QUIBCEPACKET* packet, unsigned short a) {
  if (a > 35) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  emeseg(static_cast<short>(a));
  // Masks after emeseg, so of all the bits raised so far only those within 0x0680 remain.
  m_changeBits &= kChgErrorAndGuide;
}

// Answers 1 to set the lock, 2 to clear it and 0 for no demand. With kana input and automatic
// locking on, a session that is switched off answers 2.
void CManager::GetKanalockReq(QUIBCEPACKET* packet) {
  WORD& answer = packet->wArg[0];
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || !ce->KanaInputMode || !m_autoKanaLock) {
    answer = 0;
  } else if (m_inputState == 0) {
    answer = 2;
  } else {
    const short expected = GetExpectInputModeKanaState();
    answer = expected == 0 ? 2 : expected == 1 ? 1 : 0;
  }
}
