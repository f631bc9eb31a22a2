// CManager: input modes and mode commands.
//
// The commands that change how input is taken rather than what is typed:
// the input machine, the character type (fixed or displayed) and its
// rotations, the alphanumeric toggle, kana lock, romaji or kana input, the
// conversion mode and type, the menus and dialogs asked of the host, the
// radical jump into the symbol table, the use count of function numbers and
// the spreadsheet-function input mode. They run as function numbers of the
// key machine, as input-machine keys or as requests.
#include <cstring>
#include <iterator>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/busyu_data.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/kse_if.h"
#include "platform/byte_order.h"
#include "platform/core/mv_sjis.h"
#include "platform/mv_osdepend.h"
#include "platform/ucs_width.h"

namespace {

// Character types and their classes 0 to 5 (hiragana, katakana, half-width
// katakana, full-width and half-width alphanumerics, none).
constexpr BYTE kHira = 1, kKata = 2, kHalfKata = 10, kFullAlnum = 4, kHalfAlnum = 12;
// Class 5 has two uses: it is the class of a type with no entry in atrcnvb1, and in the rotation
// tables it means that no definite next type is given.
constexpr int kNoTypeClass = 5;
// Indexed by the low four bits of a type. It and atrcnvb2 undo each other for the five real types:
// 10 gives class 2, and atrcnvb2[2] gives 10 again. Type 0 and the unlisted values give class 5,
// which maps back to 0.
constexpr BYTE atrcnvb1[16] = {5, 0, 1, 5, 3, 5, 5, 5, 5, 5, 2, 5, 4, 5, 5, 5};
constexpr BYTE atrcnvb2[6] = {kHira, kKata, kHalfKata, kFullAlnum, kHalfAlnum, 0};

// Rotations: the next class by class.
constexpr BYTE AtrCnvKana[6] = {5, 2, 0, 1, 1, 1};
// A kana type or none goes to full width, full width to half width, and half width to class 5. The
// fixed rotation takes that 5 as a release, while the displayed rotation replaces it with full
// width.
constexpr BYTE AtrCnvAlph[6] = {3, 3, 3, 4, 5, 3};
constexpr BYTE AtrCnvKana2[6] = {1, 2, 0, 0, 0, 0};
// Used through SwitchMojiByTable, where the 5 for half-width katakana brings back the remembered
// kana type. The two alphanumeric widths simply swap.
constexpr BYTE AtrCnvZxorH[6] = {2, 2, 5, 4, 3, 0};
// Rows: hiragana, katakana, alphanumerics; kana, alphanumerics; hiragana,
// alphanumerics; katakana, alphanumerics; hiragana, katakana.
constexpr BYTE AtrCnvKanaAlph[5][6] = {
    {1, 3, 4, 0, 2, 0}, {3, 3, 4, 5, 2, 5}, {3, 0, 4, 0, 2, 0},
    {1, 3, 4, 1, 2, 1}, {1, 0, 2, 3, 4, 5},
};

// Input machines: the next machine of the rotation, the function number
// that stands for machines 1 to 4.
constexpr BYTE rotxctbl[5] = {0, 2, 4, 1, 3};
// Not in ascending order: machine 3 has number 163 and machine 4 has 162. The rotation in rotxctbl
// likewise runs 1, 2, 4, 3 and back to 1, while entry 0 stays at 0.
constexpr short InvRotFkeyTbl[4] = {160, 161, 163, 162};

// Kana-lock request words.
constexpr short kLockSet = 16, kLockClear = 32, kLockToggle = 256;

// Menus and dialogs of m_wndRequest.
enum : short {
  // m_wndRequest holds a single value, so a later menu or dialog command replaces a request that
  // has not been taken up yet.
  kMenuAll = 8192,
  kMenuHen = 8193,
  kMenuRoma = 8194,
  kMenuMoji = 8195,
  kMenuKougo = 8196,
  kMenuKuto = 8198,
  kMenuOkri = 8200,
  kMenuKCode = 8201,
  kMenuHan = 8202,
  kMenuComp = 8204,
  kMenuCand = 8205,
  kMenuGuide = 8206,
  kMenuDic = 8208,
  kMenuZorvet = 8209,
  kMenuOpe = 8211,
  kMenuHelp = 8212,
  kMenuReYomi = 8213,
  kMenuNavi = 8215,
  kMenuExtraTrans = 8216,
  kMenuDrt = 8218,
  kMenuProof = 8220,
  kDlgTango = 16384,
  kDlgDicFile = 16385,
  kMenuInputMode = 16386,
};

// Conversion types in the order SwitchConvType steps through them, and
// the flag word each sets.
constexpr unsigned short kConvTypeOrder[] = {0, 1, 3, 8, 7, 6, 5, 4, 256};
// Looked up by type in setExpressionMode, so the rows need not follow kConvTypeOrder. A new type
// needs an entry in both tables: without a row here, ExpressionStyle would keep the flags of the
// type before it.
struct ConvTypeFlags {
  unsigned short type;
  short flags;
};
constexpr ConvTypeFlags kConvTypeFlags[] = {
    {0, 0},      {1, 0x1000}, {3, 0x1010}, {4, 0x1004}, {5, 0x1008},
    {6, 0x1020}, {7, 0x1040}, {8, 0x1080}, {256, 0x2000},
};

// Navigation data: a 16-byte record per function number 0 to 255 (the
// time of the last use, its second value and the use count), then the last
// function number used.
constexpr int kNaviRecord = 16;
constexpr int kNaviLastFno = 256 * kNaviRecord;
constexpr WORD kNaviCountMax = 255;

// The kanji-information record: three Shift-JIS texts, a word, a UTF-16
// text and four words.
constexpr int kKjTexts[3][2] = {{0, 64}, {64, 96}, {160, 64}};
constexpr int kKjTextUnits = 64;

// Bit 0x04 is set in 4 and 12 and clear in 1, 2, 10 and 0, so "none" counts as not alphanumeric.
bool Alnum(BYTE type) { return (type & 0x04) != 0; }
int ClassOf(BYTE type) { return atrcnvb1[type & 0x0F]; }

}  // namespace

// ---- Input machine ----------------------------------------------------------

void CManager::InputM_Start(short machine) {
  switch (machine) {
    case 1:
    case 2:
      KanmStart(machine);
      break;
    case 3:
    case 4:
      CodmStart(machine);
      break;
    default:
      break;
  }
}

void CManager::InputM_End() {
  switch (m_inputMachine) {
    case 1:
    case 2:
      KanmEnd(m_inputMachine);
      break;
    case 3:
    case 4:
      CodmEnd();
      break;
    default:
      break;
  }
}

// A non-zero answer makes InputM_Change, KanOffKeyProc and MenuImKeyProc refuse with -1. With no
// machine running the answer is 1, so a switch is possible only after a machine has been started,
// as KanOnKeyProc does.
short CManager::InputM_StatSence() {
  switch (m_inputMachine) {
    case 1:
    case 2:
      return KanmStatSence(m_inputMachine);
    case 3:
    case 4:
      return CodmStatSence();
    default:
      return 1;
  }
}

// The state is asked before anything is touched, so a refusal leaves the running machine as it
// was. The old machine must end before the new one starts, because InputM_End picks its handler
// from m_inputMachine.
short CManager::InputM_Change(short machine, QUIBCEPACKET* packet) {
  if (InputM_StatSence()) return -1;
  InputM_End();
  InputM_Start(machine);
  NonFixWritePackR(packet);
  return 0;
}

void CManager::InputAllM_On() { KanmOn(); }

void CManager::InputAllM_Off() { KanmOff(); }

// Callers take a non-zero result as "not available in the rotation". A machine number outside 1 to
// 4 is refused here, before it could index the table.
short CManager::ChkRotVal(short machine) {
  if (machine < 1 || machine > 4) return 1;
  return static_cast<short>(FKVget(InvRotFkeyTbl[machine - 1]));
}

short CManager::KanOnKeyProc(QUIBCEPACKET* packet) {
  InputAllM_On();
  InputM_Start(1);
  NonFixWritePackR(packet);
  // Answer 2 means that no lock state is expected, and then neither request is made. The question
  // comes after the start because the answer depends on m_inputState.
  const short expected = GetExpectInputModeKanaState();
  if (expected == 1) AutoKanaLock(kLockSet);
  if (expected == 0) AutoKanaLock(kLockClear);
  return 0;
}

short CManager::KanOffKeyProc(QUIBCEPACKET* packet) {
  if (InputM_StatSence()) return -1;
  InputM_End();
  InputAllM_Off();
  NonFixWritePackR(packet);
  // This must come before m_inputState is set to 0, since AutoKanaLock drops any request made in
  // state 0 and the lock would then stay on.
  if (m_pConvertEngine != nullptr && m_pConvertEngine->KanaInputMode) AutoKanaLock(kLockClear);
  m_inputState = 0;
  m_inputMachine = 0;
  return 0;
}

short CManager::KtohKeyProc(QUIBCEPACKET* packet) {
  // Machine 1 goes to 2, and whatever else is running goes to 1, so the key also leads back from
  // machines 3 and 4.
  const short target = m_inputMachine == 1 ? 2 : 1;
  if (ChkRotVal(target)) return -1;
  return InputM_Change(target, packet);
}

short CManager::MenuImKeyProc(QUIBCEPACKET* packet) {
  if (InputM_StatSence()) return -1;
  m_wndRequest = kMenuInputMode;
  NonFixWritePackR(packet);
  return 0;
}

short CManager::SwtchRotKeyProc(QUIBCEPACKET* packet) {
  // Code input is left out while the code-input option word asks for the
  // symbol table in its place.
  const bool noCodeInput = (m_apExtMlXchgType1 & 0x0C) != 0;
  short next = m_inputMachine <= 4 ? rotxctbl[m_inputMachine] : 1;
  // Steps over machines that are not available. From machine 2 with code input left out, 4 is
  // passed over even if ChkRotVal allows it, and 3 is tried next. Coming back round to the running
  // machine counts as no change and returns -1.
  for (int tries = 0; tries < 4 && next != 0; ++tries) {
    if (!ChkRotVal(next) && !(next == 4 && noCodeInput)) break;
    next = rotxctbl[next];
  }
  if (next == 0 || next == m_inputMachine) return -1;
  return InputM_Change(next, packet);
}

// These four name their machine directly and do not ask ChkRotVal, so the rotation settings do not
// limit them. Note that code input is machine 4 and the symbol table machine 3.
short CManager::ToKanKeyProc(QUIBCEPACKET* packet) { return InputM_Change(1, packet); }
short CManager::ToHanKeyProc(QUIBCEPACKET* packet) { return InputM_Change(2, packet); }
short CManager::ToCodeKeyProc(QUIBCEPACKET* packet) { return InputM_Change(4, packet); }
short CManager::ToKigoKeyProc(QUIBCEPACKET* packet) { return InputM_Change(3, packet); }

// ---- Character type ---------------------------------------------------------

void CManager::koteixcProc(BYTE type) {
  // Type 0 releases the fixed type, after which the displayed type in InputAttr takes effect
  // again. A call that changes nothing returns before the pending input is touched.
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || type == m_fixedMode) return;
  AmriPut();
  GrphinpAutoClear();
  if (ce->KanaInputMode && (m_inputState == 1 || m_inputState == 2)) {
    // Kana lock follows the effective type, new against old.
    const BYTE display = static_cast<BYTE>(ce->InputAttr & 0x0F);
    // n is the type in effect after the change and o the one before it. Fixing 4 over a displayed
    // 1 gives n = 4 and o = 1, so the lock is cleared; releasing that 4 gives n = 1 and o = 4, so
    // it is set again.
    const BYTE n = type != 0 ? type : display;
    const BYTE o = type != 0 ? (m_fixedMode != 0 ? m_fixedMode : display) : m_fixedMode;
    if (n != 0 || o != 0) {
      if (Alnum(n) && !Alnum(o)) AutoKanaLock(kLockClear);
      if (!Alnum(n) && Alnum(o)) AutoKanaLock(kLockSet);
    }
  }
  m_fixedMode = type;
  // Remembered for SwitchMojiByTable, which returns to this type from alphanumerics. Half-width
  // katakana is not remembered.
  if (type == kHira || type == kKata) m_fixedKanaKind = type;
  modmsg();
  // Released from a fixed alphanumeric type, the character at the cursor
  // goes back to the typed keys.
  const BYTE display = static_cast<BYTE>(ce->InputAttr & 0x0F);
  // m_yomiCsr counts from the start of the current reading, whereas KanaAttribute also covers the
  // reading before it, hence the PreKanaLen offset. The cursor must stand on an existing
  // character, not at the end.
  if (m_fixedMode == 0 && Alnum(display) && m_yomiCsr >= 0 && m_yomiCsr < ce->CurKanaLen &&
      ce->KanaAttribute != nullptr && ce->KanaAttribute[ce->PreKanaLen + m_yomiCsr] == display) {
    IbufBack();
  }
  SysDisp();
}

// Any fixed type is released first, even a different one: the katakana key pressed while hiragana
// is fixed gives no fixed type, and a second press fixes katakana.
void CManager::koteiProc(BYTE type) { koteixcProc(m_fixedMode != 0 ? 0 : type); }

void CManager::OnOffHiraProc() { koteiProc(kHira); }
void CManager::OnOffKanaProc() { koteiProc(kKata); }
void CManager::OnOffHkanaProc() { koteiProc(kHalfKata); }
void CManager::OnOffMuhenProc() { koteiProc(kFullAlnum); }
void CManager::OnOffHanProc() { koteiProc(kHalfAlnum); }

void CManager::OnOffFixedProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  // The alphanumeric toggle is undone first so that the type underneath it gets fixed. With
  // hiragana saved and 12 shown by the toggle, InputAttr returns to 1 and hiragana is fixed, not
  // half-width alphanumerics.
  if (m_alnumToggle) {
    if (m_alnumSaved != 0) ce->InputAttr = m_alnumSaved;
    m_alnumSaved = 0;
    m_alnumToggle = 0;
  }
  koteixcProc(m_fixedMode != 0 ? 0 : static_cast<BYTE>(ce->InputAttr & 0x0F));
}

void CManager::SwtchKoteKanaProc() {
  // From no fixed type the order is katakana, half-width katakana, hiragana and then none again. A
  // fixed alphanumeric type goes to katakana.
  koteixcProc(atrcnvb2[AtrCnvKana[ClassOf(m_fixedMode)]]);
}

void CManager::SwtchKoteAlphProc() {
  koteixcProc(atrcnvb2[AtrCnvAlph[ClassOf(m_fixedMode)]]);
}

void CManager::SwtchKoteAllProc() {
  const int c = ClassOf(m_fixedMode);
  koteixcProc(atrcnvb2[c >= kNoTypeClass ? 0 : c + 1]);
}

void CManager::kandspxcProc(BYTE type) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  const BYTE display = static_cast<BYTE>(ce->InputAttr & 0x0F);
  // Choosing the type already displayed still has work to do while the alphanumeric toggle is on,
  // because the toggle has to be dropped.
  if (type == display && !m_alnumToggle) return;
  AmriPut();
  // Kept before the flag is cleared, as the lock decision below needs it. The saved type is
  // discarded rather than restored, since the newly chosen type takes its place.
  const bool toggleWasOn = m_alnumToggle != 0;
  m_alnumSaved = 0;
  m_alnumToggle = 0;
  GrphinpAutoClear();
  // A fixed type overrides the displayed one, so while one is set a change here does not alter the
  // effective type and the lock is left alone.
  if (ce->KanaInputMode && m_fixedMode == 0 && (m_inputState == 1 || m_inputState == 2)) {
    if (Alnum(type) && !Alnum(display)) {
      AutoKanaLock(kLockClear);
    } else if (!Alnum(type) && Alnum(display)) {
      AutoKanaLock(kLockSet);
    } else if (toggleWasOn && GetExpectInputModeKanaState() != 0) {
      // Reached when the old and new types are both kana or both alphanumeric. The toggle is
      // already cleared and InputAttr still holds the old type, so the expectation is 1 only for
      // kana to kana, where the toggle had kept the lock off.
      AutoKanaLock(kLockSet);
    }
  }
  ce->InputAttr = type;
  if (type == kHira || type == kKata) m_kanaKind = type;
  modmsg();
  if (m_fixedMode == 0 && Alnum(type) && m_yomiCsr >= 0 && m_yomiCsr < ce->CurKanaLen &&
      ce->KanaAttribute != nullptr && ce->KanaAttribute[ce->PreKanaLen + m_yomiCsr] == type) {
    IbufBack();
  }
  SysDisp();
}

void CManager::ToIndspHiraProc() { kandspxcProc(kHira); }
void CManager::ToIndspKanaProc() { kandspxcProc(kKata); }
void CManager::ToIndspHkanaProc() { kandspxcProc(kHalfKata); }
void CManager::ToIndspMuhenProc() { kandspxcProc(kFullAlnum); }
void CManager::ToIndspHanProc() { kandspxcProc(kHalfAlnum); }

void CManager::SwtchKanaIndspProc() {
  // The displayed rotations do nothing while a type is fixed, because their result would not take
  // effect.
  if (m_fixedMode != 0 || m_pConvertEngine == nullptr) return;
  const int next = AtrCnvKana2[ClassOf(m_pConvertEngine->InputAttr)];
  kandspxcProc(atrcnvb2[next >= kNoTypeClass ? 0 : next]);
}

void CManager::SwtchAlphIndspProc() {
  if (m_fixedMode != 0 || m_pConvertEngine == nullptr) return;
  const int next = AtrCnvAlph[ClassOf(m_pConvertEngine->InputAttr)];
  // A displayed type has no "none" step, so the 5 that follows half width is turned into class 3
  // and the key alternates between full and half width.
  kandspxcProc(atrcnvb2[next >= kNoTypeClass ? 3 : next]);
}

void CManager::SwtchAllIndspProc() {
  if (m_fixedMode != 0 || m_pConvertEngine == nullptr) return;
  const int c = ClassOf(m_pConvertEngine->InputAttr);
  kandspxcProc(atrcnvb2[c >= 4 ? 0 : c + 1]);
}

void CManager::SwitchMojiAorK(short row) {
  if (row >= 0 && row <= 4) SwitchMojiByTable(AtrCnvKanaAlph[row]);
}

void CManager::SwitchMojiByTable(const BYTE* next) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  const bool fixed = m_fixedMode != 0;
  BYTE current = m_fixedMode;
  // The rotation works on whichever type is in effect and hands the result to the matching setter.
  // For the displayed type the toggle is dropped here, and its alphanumeric type is the starting
  // point, not the saved one.
  if (!fixed) {
    current = static_cast<BYTE>(ce->InputAttr & 0x0F);
    m_alnumToggle = 0;
    m_alnumSaved = 0;
  }
  // No next type: the kana type chosen last; no class: hiragana.
  const int c = next[ClassOf(current)];
  // With row 1 and katakana displayed, class 1 gives 3, full-width alphanumerics. The next press
  // gives 5, and m_kanaKind, still katakana because alphanumerics do not change it, brings
  // katakana back.
  BYTE type = c >= kNoTypeClass ? (fixed ? m_fixedKanaKind : m_kanaKind) : atrcnvb2[c];
  if (ClassOf(type) >= kNoTypeClass) type = kHira;
  if (fixed) {
    koteixcProc(type);
  } else {
    kandspxcProc(type);
  }
}

void CManager::SwitchMojiHiraKataEi() { SwitchMojiAorK(0); }
void CManager::SwitchMojiHiKaEi() { SwitchMojiAorK(1); }
void CManager::SwitchMojiHiraEi() { SwitchMojiAorK(2); }
void CManager::SwitchMojiKataEi() { SwitchMojiAorK(3); }
void CManager::SwitchMojiHiraKata() { SwitchMojiAorK(4); }

void CManager::SwtchMojiZorH() { SwitchMojiByTable(AtrCnvZxorH); }

void CManager::OnOffAlphProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  AmriPut();
  m_fixedMode = 0;
  if (m_alnumToggle) {
    // InputAttr was saved whole when the toggle went on, so it is put back whole. A saved value of
    // 0 means there is nothing to restore, and the present type stays.
    if (m_alnumSaved != 0) ce->InputAttr = m_alnumSaved;
    m_alnumSaved = 0;
    m_alnumToggle = 0;
  } else {
    m_alnumSaved = ce->InputAttr;
    // The toggle types full-width alphanumerics when the engine's width
    // settings make the alphabet full width.
    const bool full = ((ce->ZnhnUnityType >> 8) & 0x3) == 0x2;
    ce->InputAttr = full ? kFullAlnum : kHalfAlnum;
    m_alnumToggle = 1;
  }
  if (ce->KanaInputMode) {
    // The lock goes off whenever the toggle is on. After switching it off, the restored type
    // decides, so a return to an alphanumeric type keeps the lock off.
    AutoKanaLock(m_alnumToggle || Alnum(ce->InputAttr) ? kLockClear : kLockSet);
  }
  modmsg();
  SysDisp();
}

// ---- Kana lock --------------------------------------------------------------

void CManager::AutoKanaLock(short request) {
  // One slot holds the request, so the last one made wins. Requests are dropped when automatic
  // locking is off or no input state is active; the kana-lock commands below write the slot
  // directly and are not held back by this.
  if (m_autoKanaLock && m_inputState != 0) m_uiRequest[1] = static_cast<WORD>(request);
}

short CManager::GetExpectKanjiInputKanaState() {
  // Returns 1 when the lock should be on and 0 when off. The toggle is checked first, then the
  // fixed type, then the displayed one; without an engine hiragana is assumed.
  if (m_alnumToggle) return 0;
  const BYTE type = m_fixedMode != 0 ? m_fixedMode
                    : m_pConvertEngine != nullptr
                        ? static_cast<BYTE>(m_pConvertEngine->InputAttr)
                        : kHira;
  return Alnum(type) ? 0 : 1;
}

short CManager::GetExpectInputModeKanaState() {
  // The answer 2 means that the lock is not dictated: romaji input, an input state without a rule,
  // or state 3 without the typing shift.
  if (m_pConvertEngine == nullptr || !m_pConvertEngine->KanaInputMode) return 2;
  switch (m_inputState) {
    case 1:
    case 2:
    case 9:
      return GetExpectKanjiInputKanaState();
    case 3:
      return m_typingShift != 0 ? 0 : 2;
    case 4:
    case 5:
    case 6:
      return 0;
    default:
      return 2;
  }
}

short CManager::CheckChangeKanjiInputMode(int state) {
  if (m_pConvertEngine == nullptr || !m_pConvertEngine->KanaInputMode) return 0;
  if (m_inputState != 1 && m_inputState != 2 && m_inputState != 9) return 0;
  // Reports a mismatch only in the states where the character type decides the lock; elsewhere the
  // answer is 0 whatever the lock state.
  return state != GetExpectKanjiInputKanaState() ? 1 : 0;
}

void CManager::KanaLockOn() {
  m_uiRequest[1] = kLockSet;
  // With the lock following the kana key, the character type follows the
  // lock.
  if (m_autoKanaLock && m_autoKanaLockSub && GetExpectKanjiInputKanaState() != 1) {
    // The mismatch test comes first because row 1 flips between kana and alphanumerics: called
    // with a kana type already in effect, it would switch away from it.
    SwitchMojiAorK(1);
  }
}

void CManager::KanaLockOff() {
  m_uiRequest[1] = kLockClear;
  if (m_autoKanaLock && m_autoKanaLockSub && GetExpectKanjiInputKanaState() != 0) {
    SwitchMojiAorK(1);
  }
}

void CManager::KanaLockXor() {
  m_uiRequest[1] = kLockToggle;
  if (!m_autoKanaLock || !m_autoKanaLockSub) return;
  // When the type follows the lock, the toggle request written above is replaced by a definite set
  // or clear, so that the lock and the character type move the same way.
  if (GetCurrentKanaLock()) {
    KanaLockOff();
  } else {
    KanaLockOn();
  }
}

// ---- Settings ---------------------------------------------------------------

void CManager::kanxcProc(BYTE kana) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || kana == ce->KanaInputMode) return;
  // The M-style keyboard layout types romaji only.
  if (m_pMapData != nullptr && m_pMapData->dwRomaTypeM != 0) return;
  GrphinpAutoClear();
  // Must be set before the expectation is asked, since GetExpectInputModeKanaState answers 2 while
  // kana input is off and no lock would be requested.
  ce->KanaInputMode = kana;
  if (kana == 1) {
    const short expected = GetExpectInputModeKanaState();
    if (expected == 1) AutoKanaLock(kLockSet);
    if (expected == 0) AutoKanaLock(kLockClear);
  } else {
    AutoKanaLock(kLockClear);
  }
  statusInit();
}

void CManager::SwtchKjimProc() {
  if (m_pConvertEngine == nullptr) return;
  kanxcProc(m_pConvertEngine->KanaInputMode ? 0 : 1);
}

void CManager::hanxcProc(BYTE han) {
  if (han == 0) m_typingShift = 0;
  m_hanMode = han;
  TKInit(han);
  statusInit();
}

void CManager::SwtchHanProc() {
  if (ChkTokuMode() != 1) return;
  // 0, 1, 3, 4 and round again; 2 goes on to 3.
  static constexpr BYTE kNext[5] = {1, 3, 3, 4, 0};
  hanxcProc(m_hanMode < std::size(kNext) ? kNext[m_hanMode] : 0);
}

void CManager::SwtchHenProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  // Steps 0, 1, 2 and back to 0; a value outside that range also restarts at 0.
  ce->HenMode = static_cast<short>(ce->HenMode >= 2 || ce->HenMode < 0 ? 0 : ce->HenMode + 1);
  modmsg();
}

void CManager::SwtchKougoProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  ce->KougotaiTransMode = ce->KougotaiTransMode ? 0 : 1;
  // Any type other than 1 goes to 1, so coming from type 3 and pressing twice ends at 0, not at 3.
  // KougotaiTransMode flips even when the target type is disabled.
  const unsigned short type = ce->ExpressionMode == 1 ? 0 : 1;
  if (isEnableExpressionMode(type)) setExpressionMode(type);
  modmsg();
}

void CManager::SwtchOkriProc() {
  const short mode = getOkriMode();
  // The maximum is itself a valid mode: the wrap to 0 happens only after it has been used.
  setOkriMode(static_cast<short>(mode >= getOkriValMax() || mode < 0 ? 0 : mode + 1));
}

void CManager::SwtchKutoProc() {
  // The punctuation switch request with an empty packet steps to the next
  // punctuation style.
  QUIBCEPACKET packet = {};
  setkutoMode(&packet, 0);
}

void CManager::SwitchConvType() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  constexpr int n = static_cast<int>(std::size(kConvTypeOrder));
  int at = 0;
  while (at < n && kConvTypeOrder[at] != static_cast<unsigned short>(ce->ExpressionMode)) ++at;
  if (at == n) at = 0;
  // From type 3 the next candidate is 8, or 7 if 8 is disabled. The last step comes back to the
  // starting entry, so when no other type is enabled the loop ends without a change. A mode
  // missing from the list starts at the first entry.
  for (int step = 1; step <= n; ++step) {
    const unsigned short t = kConvTypeOrder[(at + step) % n];
    if (!isEnableExpressionMode(t)) continue;
    if (t != static_cast<unsigned short>(ce->ExpressionMode)) {
      setExpressionMode(t);
      modmsg();
    }
    return;
  }
}

bool CManager::isEnableExpressionMode(unsigned short type) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return false;
  for (short disabled : ce->ExpressionDisabled) {
    // The list ends at -1 or at the end of the array; entries behind a -1 are not looked at.
    if (disabled == -1) break;
    if (static_cast<unsigned short>(disabled) == type) return false;
  }
  return true;
}

void CManager::setExpressionMode(unsigned short type) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  ce->ExpressionMode = static_cast<short>(type);
  for (const ConvTypeFlags& f : kConvTypeFlags) {
    if (f.type == type) ce->ExpressionStyle = f.flags;
  }
}

void CManager::SoloShiftKeyProc() { ClearRomanShiftMode(); }

// ---- Menus and dialogs ------------------------------------------------------

void CManager::MenuAllProc() {
  SaveDicPtrCnt();
  m_wndRequest = kMenuAll;
}
void CManager::MenuHenProc() {
  rundoclr();
  m_wndRequest = kMenuHen;
}
void CManager::MenuRomaProc() {
  rundoclr();
  m_wndRequest = kMenuRoma;
}
void CManager::MenuMojiProc() { m_wndRequest = kMenuMoji; }
void CManager::MenuKougoProc() {
  rundoclr();
  m_wndRequest = kMenuKougo;
}
void CManager::MenuKutoProc() { m_wndRequest = kMenuKuto; }
void CManager::MenuOkriProc() {
  rundoclr();
  m_wndRequest = kMenuOkri;
}
void CManager::MenuKCodeProc() { m_wndRequest = kMenuKCode; }
void CManager::MenuHanProc() {
  // While special input is off the key goes back to the application.
  if (ChkTokuMode() != 1) {
    KanmNopProc();
    return;
  }
  m_wndRequest = kMenuHan;
}
void CManager::MenuCompAllProc() { m_wndRequest = kMenuComp; }
void CManager::MenuCandAllProc() { m_wndRequest = kMenuCand; }
void CManager::MenuGuideAllProc() { m_wndRequest = kMenuGuide; }
void CManager::MenuChgDicProc() { m_wndRequest = kMenuDic; }
void CManager::MenuChgZorvetProc() { m_wndRequest = kMenuZorvet; }
void CManager::MenuOpeProc() { m_wndRequest = kMenuOpe; }
void CManager::MenuHelpProc() { m_wndRequest = kMenuHelp; }
void CManager::MenuReYomiProc() { m_wndRequest = kMenuReYomi; }
void CManager::NaviProc() {
  SaveDicPtrCnt();
  m_wndRequest = kMenuNavi;
}
void CManager::ExtraTransProc() {
  SaveDicPtrCnt();
  m_wndRequest = kMenuExtraTrans;
  m_changeBits |= QUIBCE_CHG_MODETEXT;
}
void CManager::DrtSelectMenuProc() {
  SaveDicPtrCnt();
  m_wndRequest = kMenuDrt;
}
void CManager::ProofModeMenuProc() { m_wndRequest = kMenuProof; }

bool CManager::isEnableKohoTangProc() {
  if (m_editState != kEditClauseReading && m_editState != kEditCandidateList) return false;
  // The decision-history apply mode matters only while its candidates are in use; modes 1 and 2
  // then rule out the dialog.
  if (m_decHisCand) {
    const short mode = getDecHisApplyMode();
    if (mode == 1 || mode == 2) return false;
  }
  if (m_pConvertEngine != nullptr && m_pConvertEngine->HenMode == 2) return false;
  return !m_incrementalMode && !m_assocShown && !m_bywayShown;
}

void CManager::tangProc() {
  // From a candidate, the composition is kept for the dialog's return.
  if (m_editState == kEditClauseReading || m_editState == kEditCandidateList) {
    // The save runs only if the dialog is allowed, and a failure of either leaves before any
    // request is made. It also has to precede rundoclr and the closing of the dictionaries, which
    // come only once the composition is kept.
    if (!isEnableKohoTangProc() || !SaveRegWordComposition()) return;
  }
  m_wndRequest = kDlgTango;
  m_dialogPending = 1;
  DicFileClose();
  rundoclr();
}

void CManager::DicFileProc() {
  m_wndRequest = kDlgDicFile;
  m_dialogPending = 1;
  DicFileClose();
  rundoclr();
}

void CManager::DelayRequestforOpenStatus() { m_delayedRequest = 2; }

void CManager::IncreRotProc() {
  // While spreadsheet-function input is on it controls m_incrementalMode, and
  // ExcelFuncInputModeOffProc puts the saved value back, so a change made here would be lost.
  if (m_excelFuncMode) return;
  YoureiCommentOff();
  ResetDrmSearchInfo();
  if (m_incrementalMode) {
    m_incrementalMode = 0;
  } else {
    m_incrementalMode = 1;
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  }
  SaveDicPtrCnt();
  m_changeBits |= QUIBCE_CHG_MODETEXT;
}

// ---- Use count, radical jump, kanji information ------------------------------

void CManager::SetNaviFuncCount(short n) {
  if (n < 0 || n > 255 || m_pMapData == nullptr) return;
  BYTE* navi = m_pMapData->NaviData;
  // Function number 3 has its record at byte 48: the date at 48, the time at 52 and the count at
  // 54. The number itself goes to byte 4096, behind the 256 records.
  BYTE* record = navi + n * kNaviRecord;
  Word2Byte_LE(navi + kNaviLastFno, static_cast<WORD>(n));
  const WORD count = Byte2Word_LE(record + 6);
  // The count stops at 255 instead of wrapping, although its field is a word.
  if (count < kNaviCountMax) Word2Byte_LE(record + 6, static_cast<WORD>(count + 1));
  DWORD date = 0;
  WORD time = 0;
  QbGetTime(&date, &time);
  // When no time is available the previous stamp is kept; the use is counted all the same.
  if (date != 0 || time != 0) {
    Dword2Byte_LE(record, date);
    Word2Byte_LE(record + 4, time);
  }
  m_naviChanged = 1;
}

WORD CManager::j_busyu(const unsigned char* key, int length) {
  for (int r = 0; r < BusyuDataRows; ++r) {
    const WCHAR* name = BusyuData[r].reading;
    int i = 0;
    while (i < length && name[i] != 0 && name[i] == HANCVT_w(key[i])) ++i;
    // Both must end together: a key that is only the beginning of a table reading, or one that
    // runs past it, does not match. The first matching row wins, and 0 means none.
    if (i == length && name[i] == 0) return BusyuData[r].code;
  }
  return 0;
}

short CManager::busyu() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KanaString == nullptr || ce->CurKanaLen <= 0) {
    emeseg(17);
    return 0;
  }
  unsigned char key[33];
  // A longer reading is matched on its first 32 bytes, which leaves room for the terminator in
  // key.
  const int n = ce->CurKanaLen > 32 ? 32 : ce->CurKanaLen;
  std::memcpy(key, ce->KanaString + ce->PreKanaLen, n);
  key[n] = 0;
  WORD code = j_busyu(key, n);
  // The circled-number and roman-numeral tables count as not found unless their settings are on,
  // so they give the same message and -1 as an unknown reading.
  if (code == 0 || (code == kBusyuCircledNumbers && !m_busyuCircled) ||
      (code == kBusyuRomanNumerals && !m_busyuRoman)) {
    emeseg(17);
    return -1;
  }
  if (code == kBusyuUserCharacters) CodeFlgSet();
  To_KigouInit(code);
  return 1;
}

void CManager::To_KigouInit(WORD code) {
  m_codeInputSymbol = code;
  m_kigoNo = 0;
  m_kigoPage = 0;
  // State 9 is set directly, without ending the running machine through InputM_Change.
  // GetExpectInputModeKanaState treats this state like kanji input, so the lock still follows the
  // character type.
  m_inputState = 9;
  m_inputMachine = 3;
  sysclr();
  modmsg();
  initDisp();
}

void CManager::GetKanjiInfo(QUIBCEPACKET* packet) {
  // The refusal is written first, so each early return below reports it; only a successful lookup
  // replaces it with 0.
  packet->wArg[0] = QUIBCE_ARG_REFUSED;
  if (m_pKseIF == nullptr || packet->pArg[0] == nullptr) return;
  unsigned char info[CKseIF::kInfoSize] = {};
  short n = 0;
  const int found =
      m_pKseIF->GetKanjiInfo(static_cast<unsigned short*>(packet->pArg[0]), info, &n);
  // Called whether or not the character was found, so it has to stay ahead of the early return.
  m_pKseIF->Term();
  if (!found) return;
  packet->wArg[0] = 0;
  for (int t = 0; t < 3; ++t) {
    auto* out = static_cast<WCHAR*>(packet->pArg[1 + t]);
    if (out == nullptr) continue;
    // The text ends at its NUL or its field.
    const unsigned char* text = info + kKjTexts[t][0];
    DWORD len = 0;
    while (len < static_cast<DWORD>(kKjTexts[t][1]) && text[len] != 0) ++len;
    const DWORD units = SJIStoUCS2(text, len, out, kKjTextUnits);
    // A result that fills all 64 units loses its last one to the terminator, so the caller's
    // buffer needs room for 64 units, terminator included.
    out[units < kKjTextUnits ? units : kKjTextUnits - 1] = 0;
  }
  if (auto* out = static_cast<WCHAR*>(packet->pArg[4])) {
    const unsigned char* text = info + 226;
    int i = 0;
    // The field from 226 to 290 holds 32 units, but at most 31 are copied, which leaves the last
    // place in a 32-unit buffer for the terminator.
    for (; i < (290 - 226) / 2 - 1; ++i) {
      const WCHAR c = static_cast<WCHAR>(Byte2Word_LE(text + 2 * i));
      if (c == 0) break;
      out[i] = c;
    }
    out[i] = 0;
  }
  packet->wArg[2] = Byte2Word_LE(info + 224);
  packet->wArg[3] = Byte2Word_LE(info + 290);
  packet->wArg[4] = Byte2Word_LE(info + 292);
  packet->wArg[5] = Byte2Word_LE(info + 294);
  packet->wArg[6] = Byte2Word_LE(info + 296);
  packet->wArg[7] = 0;
  packet->wArg[8] = 0;
}

// ---- Spreadsheet-function input, correction recording ------------------------

void CManager::SetExcelFuncInputMode(QUIBCEPACKET* packet, unsigned short a) {
  // A query is answered before the status check, so it works even when a change would be refused.
  if (a == QUIBCE_ARG_QUERY) {
    packet->wArg[0] = static_cast<WORD>(m_excelFuncMode);
    return;
  }
  if (chkstatus()) {
    packet->wArg[0] = QUIBCE_ARG_REFUSED;
    return;
  }
  DicFileClose();
  if (a != 0) {
    ExcelFuncInputModeOnProc(packet->wArg[1]);
  } else {
    ExcelFuncInputModeOffProc(0);
  }
  SaveDicPtrCnt();
  m_changeBits |= QUIBCE_CHG_MODETEXT;
}

void CManager::ExcelFuncInputModeOnProc(unsigned short machine) {
  // Saved only on the first switch-on. A second call would otherwise store the 1 set below, and
  // switching off could no longer bring back the user's own setting.
  if (!m_excelFuncMode) m_excelIncrSaved = m_incrementalMode;
  m_excelFuncMode = 1;
  m_incrementalMode = 1;
  m_excelReturn = static_cast<short>(machine);
}

void CManager::ExcelFuncInputModeOffProc(int returning) {
  // Restored only if the mode was on; otherwise a stale saved value would overwrite the current
  // setting.
  if (m_excelFuncMode) m_incrementalMode = m_excelIncrSaved;
  m_excelFuncMode = 0;
  if (!returning) return;
  // m_excelReturn comes from an unsigned word, so 0xFFFF in the packet arrives here as -1 and asks
  // for a reopening instead of starting a machine. Other values outside 1 to 4 do nothing.
  if (m_excelReturn >= 1 && m_excelReturn <= 4) {
    InputM_Start(m_excelReturn);
  } else if (m_excelReturn == -1) {
    m_reopenPending = 1;
  }
}

void CManager::SetCorrectionStatus(QUIBCEPACKET* packet, unsigned short /*a*/) {
  switch (packet->wArg[1]) {
    case 1:
      SubstLearn_StopRecordCorrection();
      StopRecordCorrection();
      break;
    case 2:
      SubstLearn_Hide();
      break;
    default:
      break;
  }
}
