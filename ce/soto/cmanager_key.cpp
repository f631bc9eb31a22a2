// CManager: the kanji-mode key machine.
//
// One key of a key request: the key is read from the packet, mapped to a
// function number by the key-assignment tables, run in the procedure of
// the input state (most procedures belong to the editing code), written
// back into the packet, and pending host requests become the packet's
// result kind. A commit that must be followed by the key itself runs the
// key a second time (the second pass).
#include <cstring>
#include <iterator>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "platform/ucs_width.h"
#include "fkey_numbers.h"

namespace {

constexpr WORD kKeyCommitAll = QUIBCE_KEY_FUNCTION | 29;  // the virtual function key of number 29

// The function numbers that become a user-interface command for the host.
bool IsLaunchNumber(short n) {
  // A number accepted here runs no procedure: JmpKanTable stores it in m_launchFno, and
  // WritePendingResultKind turns it into a result kind for the host once the key has ended without
  // a commit.
  return (n >= kFnoToolSyncAbout && n <= kFnoToolTextPaletteDialog) ||
         (n >= kFnoToolSyncDialog && n <= kFnoToolTextPaletteWizard) || n == kFnoToolDatePalette;
}

// The function number of the host's tool 0.
constexpr short kFnoToolBase = 176;

// These three numbers travel in m_fno like function numbers and are dispatched by JmpKanTable.
// They lie far above the range of the disable table, so m_funcDisable is not consulted for them.
constexpr short kMouseCursor = 4097;
constexpr short kMouseClause = 4098;
constexpr short kMouseBoundary = 4099;

}  // namespace

// Looks a function number up by a linear search. Ranges and procedures that need an argument are
// tested in JmpKanTable before this lookup, so a row added here for one of those numbers would not
// be reached.
CManager::Procedure CManager::ProcedureOf(short n) {
  // The procedures of the function numbers that take no argument.
  static constexpr struct {
    short n;
    Procedure run;
  } kFunctions[] = {
      {kFnoBackspace, &CManager::BsProc},
      {kFnoDelete, &CManager::DelProc},
      {kFnoCursorRight, &CManager::CurRight},
      {kFnoCursorLeft, &CManager::CurLeft},
      {kFnoCursorEnd, &CManager::CurTailProc},
      {kFnoCursorHead, &CManager::CurHeadProc},
      {kFnoRadicalInput, &CManager::BusyuProc},
      {kFnoLightConvert, &CManager::HenProcLight},
      {kFnoConvert, &CManager::CnvMainPreProc},
      {kFnoPrevCandidate, &CManager::CnvPrevMainPreProc},
      {kFnoCommitClause, &CManager::KakuOneProc},
      {kFnoHalfWidthNoConvert, &CManager::CnvHanMuProc},
      {kFnoAfterHiragana, &CManager::CnvHiraProc},
      {kFnoAfterKatakana, &CManager::CnvKanaProc},
      {kFnoAfterHalfWidth, &CManager::CnvHanProc},
      {kFnoNoConvert, &CManager::CnvMuhenProc},
      {kFnoDicMenu, &CManager::MenuChgDicProc},
      {kFnoCommitToFocus, &CManager::KakuBubunF},
      {kFnoConvertToList, &CManager::CnvZCandMainPreProc},
      {kFnoCommitAll, &CManager::KakuteiAll},
      {kFnoEscape, &CManager::EscProc},
      {kFnoRedo, &CManager::RUndoPreProc},
      {kFnoMainMenu, &CManager::MenuAllProc},
      {kFnoCharTypeMenu, &CManager::MenuMojiProc},
      {kFnoPunctuationMenu, &CManager::MenuKutoProc},
      {kFnoCycleFixedMode, &CManager::SwtchKoteAllProc},
      {kFnoCycleFixedAlnum, &CManager::SwtchKoteAlphProc},
      {kFnoCycleFixedKana, &CManager::SwtchKoteKanaProc},
      {kFnoCyclePunctuation, &CManager::SwtchKutoProc},
      {kFnoFixedHiragana, &CManager::OnOffHiraProc},
      {kFnoFixedKatakana, &CManager::OnOffKanaProc},
      {kFnoFixedHalfKatakana, &CManager::OnOffHkanaProc},
      {kFnoFixedFullAlnum, &CManager::OnOffMuhenProc},
      {kFnoFixedHalfAlnum, &CManager::OnOffHanProc},
      {kFnoAlnumToggle, &CManager::OnOffAlphProc},
      {kFnoCursorToError, &CManager::CurErrYomiProc},
      {kFnoOutputHead, &CManager::OutHeadProc},
      {kFnoOutputTail, &CManager::OutTailProc},
      {kFnoCancelClause, &CManager::CnvCanclProc},
      {kFnoCancelAll, &CManager::CnvCanclAllProc},
      {kFnoBoundaryRight, &CManager::FocusRightProc},
      {kFnoBoundaryLeft, &CManager::FocusLeftProc},
      {kFnoWordDelete, &CManager::TanDelChkStart},
      {kFnoDeleteClause, &CManager::FocusBunDel},
      {kFnoTakeSideCandidate, &CManager::DecisionAutoabbrevProc},
      {kFnoCloseCompletion, &CManager::CloseAutoAbbrevWindow},
      {kFnoNextPage, &CManager::CnvPgNextProc},
      {kFnoPrevPage, &CManager::CnvPgPrevProc},
      {kFnoFullHalfWidth, &CManager::SwtchMojiZorH},
      {kFnoWordRegister, &CManager::tangProc},
      {kFnoExpandAbbrev, &CManager::AaExpandProc},
      {kFnoCycleOkurigana, &CManager::SwtchOkriProc},
      {kFnoRomajiKana, &CManager::SwtchKjimProc},
      {kFnoCycleConvMode, &CManager::SwtchHenProc},
      {kFnoCycleInputType, &CManager::SwtchAllIndspProc},
      {kFnoCycleAlnumType, &CManager::SwtchAlphIndspProc},
      {kFnoCycleKanaType, &CManager::SwtchKanaIndspProc},
      {kFnoInputHiragana, &CManager::ToIndspHiraProc},
      {kFnoInputKatakana, &CManager::ToIndspKanaProc},
      {kFnoInputHalfKatakana, &CManager::ToIndspHkanaProc},
      {kFnoInputFullAlnum, &CManager::ToIndspMuhenProc},
      {kFnoInputHalfAlnum, &CManager::ToIndspHanProc},
      {kFnoDicSettings, &CManager::DicFileProc},
      {kFnoCycleColloquial, &CManager::SwtchKougoProc},
      {kFnoColloquialMenu, &CManager::MenuKougoProc},
      {kFnoRomajiMenu, &CManager::MenuRomaProc},
      {kFnoConvModeMenu, &CManager::MenuHenProc},
      {kFnoCopySideCandidate, &CManager::KohoCopy},
      {kFnoOkuriganaMenu, &CManager::MenuOkriProc},
      {kFnoCompositionMenu, &CManager::MenuCompAllProc},
      {kFnoCandidateMenu, &CManager::MenuCandAllProc},
      {kFnoSwitchConvType, &CManager::SwitchConvType},
      {kFnoOperationMenu, &CManager::MenuOpeProc},
      {kFnoRereadMenu, &CManager::MenuReYomiProc},
      {kFnoShowUsage, &CManager::YoureiCommentOn},
      {kFnoHideUsage, &CManager::YoureiCommentOff},
      {kFnoSortByRadical, &CManager::KohoBusyuSortOnOff},
      {kFnoHalfWidthMenu, &CManager::MenuHanProc},
      {kFnoGuideMenu, &CManager::MenuGuideAllProc},
      {kFnoNavigation, &CManager::NaviProc},
      {kFnoAssociate, &CManager::AssociateConvProc},
      {kFnoCycleHalfWidth, &CManager::SwtchHanProc},
      {kFnoNextGroup, &CManager::KohoNextAtr},
      {kFnoPrevGroup, &CManager::KohoPrevAtr},
      {kFnoAfterDefaultOrder, &CManager::TransInOrder},
      {kFnoAfterAlphabetOrder, &CManager::TransAlphabetInOrder},
      {kFnoAfterKanaOrder, &CManager::TransKanaInOrder},
      {kFnoRomajiSplitRight, &CManager::RomaAdjustChgRight},
      {kFnoRomajiSplitLeft, &CManager::RomaAdjustChgLeft},
      {kFnoReadingAlphaKataToggle, &CManager::CnvReadAorK},
      {kFnoReadingKataToAlpha, &CManager::CnvReadKtoA},
      {kFnoReadingAlphaToKata, &CManager::CnvReadAtoK},
      {kFnoRotateHiraKata, &CManager::SwitchMojiHiraKata},
      {kFnoRotateHiraKataAlnum, &CManager::SwitchMojiHiraKataEi},
      {kFnoRotateKanaAlnum, &CManager::SwitchMojiHiKaEi},
      {kFnoRotateHiraAlnum, &CManager::SwitchMojiHiraEi},
      {kFnoRotateKataAlnum, &CManager::SwitchMojiKataEi},
      {kFnoFixedModeToggle, &CManager::OnOffFixedProc},
      {kFnoSortByCode, &CManager::KohoCodeSortOnOff},
      {kFnoSortByHead, &CManager::KohoHeadSortOnOff},
      {kFnoSortByTail, &CManager::KohoTailSortOnOff},
      {kFnoSiblingMenu, &CManager::MenuChgZorvetProc},
      {kFnoRotateIncremental, &CManager::IncreRotProc},
      {kFnoCompletionConvert, &CManager::CnvComplPreProc},
      {kFnoReconvert, &CManager::ReCnvPreProc},
      {kFnoExtraConvert, &CManager::ExtraTransProc},
      {kFnoKanaLockOn, &CManager::KanaLockOn},
      {kFnoKanaLockOff, &CManager::KanaLockOff},
      {kFnoKanaLockToggle, &CManager::KanaLockXor},
      {kFnoListCommit, &CManager::KohoSelKaku},
      {kFnoListLeave, &CManager::KohoSelEsc},
      {kFnoHelpMenu, &CManager::MenuHelpProc},
      {kFnoPrevSideCandidate, &CManager::selectBywayCandidatePrev},
      {kFnoNextSideCandidate, &CManager::selectBywayCandidateNext},
      {kFnoOpenExplanation, &CManager::openExplainData},
      {kFnoCloseExplanation, &CManager::closeExplainData},
      {kFnoReferenceDicMenu, &CManager::DrtSelectMenuProc},
      {kFnoProofMenu, &CManager::ProofModeMenuProc},
      {kFnoDirectChoice, &CManager::CandDirectMainPreProc},
      {kFnoCompletionSwitch, &CManager::CandOtherNextProc},
      {kFnoShiftAlone, &CManager::SoloShiftKeyProc},
  };
  // The first matching row wins; a second row for the same number would have no effect.
  for (const auto& row : kFunctions) {
    if (row.n == n) return row.run;
  }
  // The null result makes JmpKanTable ignore the number without changing the result kind.
  return nullptr;
}

// A nonzero answer from KanReadPack means the key is already settled and the state machine must
// not see it. The packet is written in both cases, because the result kind was set either way.
// After that a sibling request goes first, then an executable commit, then the pending kinds or
// the second pass.
void CManager::KanmTransProc(QUIBCEPACKET* packet) {
  if (KanReadPack(packet) == 0) KanTransMain();
  KanWritePack(packet);
  // The kind is copied now because the second pass can call KanWritePack on the same packet again;
  // the kind finally returned is derived from this copy.
  const SHORT k = packet->nResultKind;
  // A sibling request replaces whatever kind was just written. The flag is cleared here, so one
  // request is reported once.
  if (m_zorvetPending) {
    packet->nResultKind = static_cast<SHORT>(m_zorvetResult);
    packet->wKeyCode = m_zorvetResult;
    m_changeBits |= QUIBCE_CHG_COMP;
    DicFileClose();
    m_zorvetPending = 0;
    return;
  }
  // The result bit is taken out of the change bits so that the text is not also announced as a
  // commit. The return skips the second pass.
  if (IsExecSubstResultStr(packet)) {
    // The committed text is an address the host opens.
    m_changeBits = static_cast<WORD>((m_changeBits | QUIBCE_CHG_COMP) & ~QUIBCE_CHG_RESULT);
    packet->nResultKind = static_cast<SHORT>(QUIBCE_RES_EXECUTE);
    DicFileClose();
    rundoclr();
    return;
  }
  // Kind 17 counts as no commit while getDecHisApplyMode is 7; KanKanjiInputProc applies the same
  // rule to its second run.
  if (k == 0 || (k == 17 && getDecHisApplyMode() == 7)) {
    WritePendingResultKind(packet);
    return;
  }
  // Any other kind: the second pass.
  const WORD message = m_guideMsgWord;
  // While this flag is set, KanmPreProc leaves the result lengths in the packet alone and DBCrtn
  // appends its character instead of overwriting the decided text. It must be cleared before the
  // next request.
  m_secondPass = 1;
  m_guideMsgWord &= 0xFF;
  KanmPreProc(packet);
  if (k != 4) m_guideMsgWord = message;
  m_secondPass = 0;
  // The inner kinds 4 and 5 leave the machine as an undone and a plain
  // commit.
  packet->nResultKind = k == 4   ? SHORT{QUIBCE_RES_UNDO_COMMIT}
                        : k == 5 ? SHORT{QUIBCE_RES_COMMIT}
                                 : k;
}

// Returns 0 when KanTransMain has to run the key and 1 when m_resultKind already holds the answer.
// Mouse and direct-character codes are compared as whole words, so these tests come before the
// caps-lock bit is removed.
short CManager::KanReadPack(QUIBCEPACKET* packet) {
  m_keyCode = packet->wKeyCode;
  m_keyStat = packet->wKeyCode;  // the state bits, kana lock among them
  if (m_keyCode == QUIBCE_KEY_MOUSE) {
    SetMcPtoG(packet);
    return 0;
  }
  if (m_keyCode == QUIBCE_KEY_DIRECT_CHAR) {
    m_directChar = packet->wcDirectChar;
    // Without a character (or with a control code) the key types nothing:
    // it would otherwise enter the composition as a space.
    if (m_directChar < 0x20 || m_directChar == 0x7F) {
      m_resultKind = 0;
      return 1;
    }
    return 0;
  }
  m_keyCode = static_cast<WORD>(m_keyCode & ~QUIBCE_KEY_CAPS_LOCK);
  // A character key goes straight to the machine, so it cannot trigger the two special-key checks
  // below.
  if (IsMojiKey(m_keyCode) == 1) return 0;
  unsigned short kind = 0;
  if (m_inputState == 2 && FerndocTkKeyCheck(static_cast<short>(m_keyCode), &kind)) {
    m_resultKind = static_cast<short>(kind);
    return 1;
  }
  // The kind found here is not stored in m_resultKind: ZORVETKeyCheck leaves it in m_zorvetResult,
  // and KanmTransProc puts it into the packet after the ordinary write.
  if (ZORVETKeyCheck(static_cast<short>(m_keyCode), &kind)) {
    m_resultKind = 0;
    return 1;
  }
  return 0;
}

void CManager::KanTransMain() {
  CConvertEngine* ce = m_pConvertEngine;
  // A dictionary change is applied before the key is interpreted, so this key already works with
  // the new numbers. The old system number is read first, because the refresh below depends on
  // whether it changed.
  if (m_dicChangePending) {
    const short system = ce != nullptr ? ce->SysDicFileNo : 0;
    const short newSystem = getSystemDicNo();
    const short active = getActiveDicNo();
    if (ce != nullptr) {
      ce->SysDicFileNo = newSystem;
      ce->ActDicFileNo = active;
    }
    if (newSystem != system) {
      SyncCatSwitches();
      SyncRepLearnSwitch();
      ClearGakuTbl(0);
    }
    // CheckGakuFlash is asked only when a flush is pending. Both flags are dropped afterwards,
    // whatever it answered, so this block does not repeat the attempt at the next key.
    if (m_gakuFlushPending && CheckGakuFlash() == 0) GakuFlashProc(1);
    m_dicChangePending = 0;
    m_gakuFlushPending = 0;
  }
  // With HenMode 2 and a reading that is not empty, most keys act as on a shown conversion, so the
  // edit state is moved on before the key runs. Numbers 10, 27 and 34 keep working on the reading.
  if (ce != nullptr && ce->HenMode == 2 && m_inputState == 2 && m_editState == kEditReading &&
      ce->PreKanaLen + ce->CurKanaLen > 0) {
    const short n = KeyToFno(static_cast<WORD>(m_keyCode & ~QUIBCE_KEY_CAPS_LOCK));
    if (n != 10 && n != 27 && n != 34) m_editState = kEditConverted;
  }
  m_resultKind = 0;
  if (m_keyCode == QUIBCE_KEY_MOUSE) {
    KanMouseMain();
    return;
  }
  if (m_keyCode == QUIBCE_KEY_DIRECT_CHAR) {
    KanKanjiInputProc();
    return;
  }
  m_origKeyCode = m_keyCode;
  m_keyCode = static_cast<WORD>(m_keyCode & ~QUIBCE_KEY_CAPS_LOCK);
  // The number is worked out again here because KeyToFno depends on m_editState, which may just
  // have changed. An unassigned space, for instance, is a character in kEditReading but no
  // function in kEditConverted.
  m_fno = KeyToFno(m_keyCode);
  const bool character = m_fno == kCharacter;
  const bool committed = TypeCommitting();
  // A character typed over a shown conversion commits it; the character
  // itself begins the next reading in the second pass.
  if (character && committed && m_resultKind == 5) m_rerunKey = 1;
  // KanmPreProc copies m_keyCode into the packet for the repeated run, so the code from before
  // this method stripped it is put back.
  if (m_rerunKey == 1) m_keyCode = m_origKeyCode;
}

bool CManager::TypeCommitting() {
  // Whether this key's typing committed the composition: the flag tells
  // only from this pass on, and keeps its value for the requests after it
  // (the second pass, which types the character, commits nothing).
  const short before = m_kakuMojiFlg;
  m_kakuMojiFlg = 0;
  KanTransM();
  const bool committed = m_kakuMojiFlg != 0;
  if (!committed) m_kakuMojiFlg = before;
  return committed;
}

// PreStatusProc has to run first because it can replace m_fno, on which the state procedures
// branch. A state other than 1, 2, 3 and 7 gets nothing beyond that step.
void CManager::KanTransM() {
  PreStatusProc();
  switch (m_inputState) {
    case 1:
      status1proc();
      break;
    case 2:
      status2proc();
      break;
    case 3:
      status3proc();
      break;
    case 7:
      status7proc();
      break;
    default:
      break;
  }
}

void CManager::PreStatusProc() {
  if (m_inputState != 1 && m_inputState != 2) {
    undoclr();
    if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->NotifyCeStatus(0);
  }
  // Flushing while composing commits everything, unless the list is open.
  if (m_inputState == 2 && m_fno == 244 && m_wndRequest != kWndDirect) m_fno = 29;
}

// Nothing is being composed in state 1, so a character first sets up a new composition and is then
// typed into it. A key without a function ends with kind 1 here, while status2proc answers the
// same key with kind 0.
void CManager::status1proc() {
  if (m_fno == kCharacter) {
    EditInitProc();
    CallEditMoji();
  } else if (m_fno == kNoFunction) {
    KanmNopProc();
  } else {
    JmpKanTable();
  }
}

void CManager::status2proc() {
  if (m_fno == kCharacter) {
    CallEditMoji();
  } else if (m_fno == kNoFunction) {
    KanmNullProc();
  } else {
    CallEditFunc();
  }
}

void CManager::status3proc() {
  // GetTKcode has three outcomes: 0 ends the key with no result, 1 lets it continue as an ordinary
  // function key, and any other value is a character to commit. It may also change m_typingShift,
  // so the old value is kept to tell whether modmsg is needed.
  if (m_hanMode != 0 && ChkTKOpe(m_keyCode)) {
    const signed char shift = m_typingShift;
    const WORD c = GetTKcode(m_keyCode);
    if (m_typingShift != shift) modmsg();
    if (c == 0) {
      KanmNullProc();
      return;
    }
    if (c != 1) {
      DBCrtn(c);
      return;
    }
    m_typingShift = 0;
  }
  if (m_fno == kCharacter || m_fno == kNoFunction) {
    KanmNopProc();
  } else {
    JmpKanTable();
  }
}

// In state 7 a key other than 243 and 244 goes to TanDelProc with the choice reset to 0, so a
// choice left from before is not taken as the answer.
void CManager::status7proc() {
  if (m_fno == 243 || m_fno == 244) {
    quibFlash();
    return;
  }
  m_tanDelChoice = 0;
  TanDelProc();
}

// The function runs between EditPreProc and EditAfterProc, the same bracket CallEditMoji puts
// around a typed character. The completion object is told first, with 1 for a function and 2 for a
// character.
void CManager::CallEditFunc() {
  if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->NotifyCeStatus(1);
  EditPreProc();
  JmpKanTable();
  EditAfterProc();
}

void CManager::CallEditMoji() {
  if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->NotifyCeStatus(2);
  EditPreProc();
  EditMojiProc();
  EditAfterProc();
}

// The order of the lookups sets their priority: character keys, then the special cases of
// composing, then the assignment table, and last an unassigned space. The special cases therefore
// override the user's assignment, but only in state 2. They work on the copy k and replace it by a
// function number when they return 1.
short CManager::KeyToFno(unsigned short key) {
  if (IsMojiKey(key) == 1) return kCharacter;
  if (m_inputState == 2) {
    unsigned short k = key;
    if (KaninTokuKeyToFno(&k) || IncrementalExtKeyToFno(&k)) return static_cast<short>(k);
  }
  const short n = GetFkeyNo(key, GetFngStateBit());
  // Only the low byte is compared, so a space with modifier bits also counts, provided that the
  // table gives it no function.
  if ((n == kCharacter || n == kNoFunction) && (key & 0xFF) == 0x20) return JudgeSpaceKey();
  return n;
}

short CManager::KaninTokuKeyToFno(unsigned short* key) {
  // For a space the answer of TokuSpaceToFno is final within this method: if it is 0, the HenMode
  // 2 check is not tried, and KeyToFno goes on to the incremental keys and the table.
  if (IsMojiKey(*key) == 2 || ((*key & 0xFF) == 0x20 && m_alnumToggle)) return TokuSpaceToFno(key);
  if (m_pConvertEngine != nullptr && m_pConvertEngine->HenMode == 2) return TokuJidoToFno(key);
  return 0;
}

short CManager::TokuSpaceToFno(unsigned short* key) {
  // With a fixed mode on, a space is typed in every edit state except clause reading and candidate
  // list. There the 0 leaves the key to the later lookups.
  if (m_fixedMode != 0) {
    if (m_editState == kEditClauseReading || m_editState == kEditCandidateList) return 0;
    *key = static_cast<unsigned short>(kCharacter);  // a typed space
    return 1;
  }
  bool typed;
  if (m_alnumToggle) {
    // The alphanumeric toggle has its own setting for the space; without it the current input
    // attribute is checked against m_spaceFnc. In either case the space is typed only while a
    // reading is edited, so on a shown conversion it keeps its assigned function.
    typed = m_eijiSpaceFnoMode == 0;
  } else {
    const BYTE mode = m_pConvertEngine != nullptr ? m_pConvertEngine->InputAttr : 0;
    typed = CheckAttrKind(mode, m_spaceFnc) == 0;
  }
  if (!typed || m_editState != kEditReading) return 0;
  *key = static_cast<unsigned short>(kCharacter);
  return 1;
}

// Maps a key found in the assignment row fetched for (0, 1) to function number 0. The return value
// 1 is what tells the caller that this 0 is a result and not a miss.
short CManager::TokuJidoToFno(unsigned short* key) {
  if (JidoBsState() != 0) return 0;
  const WORD* keys = nullptr;
  if (!GetPAAJsFromFkeynoFkeyIndex(0, 1, &keys)) return 0;
  for (int k = 0; k < FKEY_ASSIGN_KEYS; ++k) {
    if (keys[k] == *key) {
      *key = 0;
      return 1;
    }
  }
  return 0;
}

// Lets plain arrow keys work the side candidates while a reading is typed in incremental mode. It
// needs at least one candidate; otherwise the keys keep their assigned functions.
short CManager::IncrementalExtKeyToFno(unsigned short* key) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!m_incrementalMode || ce == nullptr || ce->HenMode == 2 || m_pBywayCandidateMgr == nullptr ||
      m_pBywayCandidateMgr->GetDataNum() == 0 || m_editState != kEditReading) {
    return 0;
  }
  // In vertical writing the keys turn with the text: Up gives 198 in horizontal mode, and Right
  // gives 198 in vertical mode when m_verticalKeyCorrect is set. Enter is taken over only when the
  // candidate cursor stands on an entry, so without a selection it keeps its normal meaning.
  const bool vertical = ce->VerticalMode != 0 && m_verticalKeyCorrect != 0;
  const WORD prev = vertical ? QUIBCE_KEY_RIGHT : QUIBCE_KEY_UP;
  const WORD next = vertical ? QUIBCE_KEY_LEFT : QUIBCE_KEY_DOWN;
  if (*key == prev) {
    *key = 198;
  } else if (*key == next) {
    *key = 199;
  } else if (*key == QUIBCE_KEY_ENTER && m_pBywayCandidateMgr->GetCursor() != -1) {
    *key = 60;
  } else {
    return 0;
  }
  return 1;
}

short CManager::JudgeSpaceKey() {
  return m_inputState != 2 || m_editState == kEditReading ? kCharacter : kNoFunction;
}

// Runs the procedure for m_fno. The ranges and single numbers tested here come before the table of
// ProcedureOf; many branches only leave a request in a member, which KanmTransProc or
// WritePendingResultKind later puts into the packet.
void CManager::JmpKanTable() {
  const short n = m_fno;
  // Negative numbers must be stopped here, since n indexes m_funcDisable next.
  if (n < 0) return;
  // Numbers 240 and above have no disable entry.
  if (n < kFuncDisableCount && m_funcDisable[n] != 0) return;
  SetNaviFuncCount(n);
  // In save mode 1 an enabled function other than Escape ends the latch; a disabled one has
  // already returned and leaves it as it was.
  if (m_revertCurPosSaveMode == 1 && n != kFnoEscape) m_revertLatch = 0;
  if (n >= kFnoConvertDic1 && n <= kFnoConvertDic10) {
    CnvDicMainPreProc();
  } else if (n == kFnoUndoCommit) {
    UndoProc(0);
  } else if (n >= kFnoFocusMove0 && n <= kFnoFocusMove3) {
    FocusBunProc();
  } else if (n >= kFnoRadicalKey1 && n <= kFnoRadicalKey5) {
    BusyuWndCursorKey(static_cast<short>(n - kFnoRadicalKey1 + 1));
  } else if (n >= kFnoSiblingCommand1 && n <= kFnoSiblingCommand10) {
    if (ZORVETExecCheck(n)) {
      m_zorvetResult = static_cast<WORD>(QUIBCE_RES_ZORVET_BASE + (n - kFnoSiblingMenu));
      m_zorvetPending = 1;
    }
  } else if (n == kFnoContextPrev) {
    // This kind reaches the host only if the key ends without a commit, because
    // WritePendingResultKind is called on that path alone.
    m_resultOverride = QUIBCE_RES_EXT_CONTEXT_PREV;
  } else if (IsLaunchNumber(n)) {
    m_launchFno = n;
  } else if (n == kFnoCancelOrFlush) {
    if (m_candDirect) {
      EscProc();
    } else {
      quibFlash();
    }
  } else if (n == kFnoFlushLearning) {
    quibFlash();
  } else if (n == kMouseCursor) {
    SetCurPos();
  } else if (n == kMouseClause) {
    SetBunMove();
  } else if (n == kMouseBoundary) {
    KugiriProc();
  } else if (n == m_scripted.scriptedFno) {
    m_scripted.Note("ScriptedProcedure");
    m_resultKind = m_scripted.resultKind;
  } else {
    if (Procedure run = ProcedureOf(n)) (this->*run)();
  }
}

// Does the work of the second pass according to the kind in the packet: 4 undoes the commit, 5
// runs the key again or just refreshes the display, and other kinds only reset m_resultKind.
void CManager::KanmPreProc(QUIBCEPACKET* packet) {
  const SHORT k = packet->nResultKind;
  m_resultKind = 0;
  if (k == 4) {
    UndoProc(1);
    m_changeBits |= QUIBCE_CHG_COMP;
    m_clauseChange = 0;
  } else if (k == 5) {
    if (m_rerunKey == 1) {
      packet->wKeyCode = m_keyCode;
      // KanTransMain takes the key from m_keyCode and not from the packet. For a direct character
      // that is QUIBCE_KEY_DIRECT_CHAR, which leads back into KanKanjiInputProc with m_directChar.
      KanTransMain();
      KanWritePack(packet);
      m_changeBits |= QUIBCE_CHG_COMP;
      // Cleared only after the run, since KanTransMain still reads the flag at its end.
      m_rerunKey = 0;
    } else {
      SysDisp();
      m_changeBits |= QUIBCE_CHG_COMP;
    }
  }
  // During the second pass the lengths must stay, because the packet still carries the text
  // committed by the first pass.
  if (m_secondPass == 0) {
    packet->wResultLen = 0;
    packet->wResultReadLen = 0;
    packet->wResultClauseCount = 0;
    writePack99(packet);
  }
}

// Enters a character that comes without a key. It is converted to an 8-bit code and typed like a
// key while the input modes are set to suit it; a character without such a code commits the
// composition and follows it. The two early returns come before any mode is changed, so they have
// nothing to restore.
void CManager::KanKanjiInputProc() {
  CConvertEngine* ce = m_pConvertEngine;
  WCHAR c = m_directChar;
  if (ce == nullptr) return;
  if (m_inputState == 3 && m_hanMode != 0) {
    DBCrtn(c);
    return;
  }
  // The modes a direct character may change, restored at the end.
  const BYTE savedMode = ce->InputAttr, savedFixed = m_fixedMode, savedToggle = m_alnumToggle;
  const BYTE savedRefresh = m_modeRefresh;
  const WORD savedHold = m_romajiHold, savedDirect = m_directInput;
  m_directInput = 1;
  m_romajiHold = 0;

  const bool composing = m_inputState == 1 || m_inputState == 2;
  bool committed = false;
  BYTE b1 = 0, b2 = 0, f = 0;
  if (composing) {
    // The result packs three bytes: the code to type, an optional sound mark and flags. A value of
    // 0x10DEB6 gives b1 = 0xB6, b2 = 0xDE and f = 0x10; the mask 0x9F drops the flag bits 0x20 and
    // 0x40.
    const DWORD code = UCSToAscii(c, ce->ZenkakuCodeRule);
    b1 = static_cast<BYTE>(code);
    b2 = static_cast<BYTE>(code >> 8);
    f = static_cast<BYTE>((code >> 16) & 0x9F);
    // With no composition open, a space does not start a reading, nor does a marked kana whose
    // attribute passes the fixed-mode check. Clearing f sends them down the path for characters
    // without an 8-bit form.
    if (m_inputState == 1 && f != 0) {
      const bool space = b1 == ' ';
      const bool kept =
          m_fixedMode != 0 && b2 != 0 && CheckAttrKind((f & 0x01) ? 1 : 2, m_koteiResultMode) != 0;
      if (space || kept) f = 0;
    }
    // The function number is set directly, so the assignment tables cannot turn the character into
    // a function.
    m_keyCode = m_origKeyCode = b1;
    m_fno = kCharacter;
  }
  if (f == 0 || !composing) {
    // No 8-bit form: commit everything; the character follows.
    m_fno = KeyToFno(kKeyCommitAll);
    m_keyCode = m_origKeyCode = 0xFFFF;
    KanTransM();
  } else {
    BYTE t;
    if (f & 0x10) {
      t = 1;
      // A sound mark that arrives alone takes over the attribute of the kana before the cursor, so
      // that both match. The range test keeps the index m_yomiCsr - 1 within the attribute array.
      if ((b1 == 0xDE || b1 == 0xDF) && m_yomiCsr > 0 && m_yomiCsr <= CE_MAX_KANA &&
          ce->KanaAttribute != nullptr) {
        const BYTE before = ce->KanaAttribute[m_yomiCsr - 1];
        if (before & 0x02) {
          t = 2;
        } else if (before & 0x04) {
          t = 4;
        }
      }
    } else {
      t = (f & 0x80) ? 2 : 10;
    }
    BYTE mode = ce->InputAttr, fixed = m_fixedMode, toggle = m_alnumToggle;
    // The attribute goes into whichever mode is in force: the fixed mode if one is set, otherwise
    // the input attribute.
    if (fixed != 0) {
      fixed = t;
    } else {
      mode = t;
    }
    const bool romaji = ce->KanaInputMode == 0;
    const bool punct = b1 == 0x3B || (b1 >= 0x2C && b1 <= 0x2F) || (b1 >= 0x5B && b1 <= 0x5E);
    const bool alnum = ((f & 0x02) && romaji) || ((f & 0x08) && romaji && punct) ||
                       ((f & 0x08) && !romaji && b1 >= 0xA1 && b1 <= 0xA5);
    if (alnum) {
      // A fixed mode gets a new value instead of the toggle. With f = 0x82, t was 2 and fixed
      // becomes 4; with f = 0x02, t was 10 and fixed becomes 12.
      if (fixed != 0) {
        fixed = (f & 0x80) ? 4 : 12;
      } else {
        toggle = 1;
      }
    }
    // AmriPut has to run while the old modes are still set, and it is left out when the character
    // needs no change of mode.
    if (mode != ce->InputAttr || fixed != m_fixedMode || toggle != m_alnumToggle) {
      AmriPut();
      ce->InputAttr = mode;
      m_fixedMode = fixed;
      m_alnumToggle = toggle;
    }
    // For a kana with a sound mark the refresh is held back during the first of the two runs and
    // allowed again before the mark is typed.
    if (b2 != 0) m_modeRefresh = 0;
    committed = TypeCommitting();
    if (b2 != 0) m_modeRefresh = savedRefresh;
  }

  // The first run decides what happens to the rest. Kind 0 means the character was taken, so the
  // mark can follow at once, with the adjusted modes still in force.
  switch (m_resultKind) {
    case 17:
      if (getDecHisApplyMode() != 7) break;
      [[fallthrough]];
    case 0:
      if (b2 != 0) {
        // The voiced or semi-voiced mark is input in a second run.
        m_keyCode = m_origKeyCode = b2;
        m_fno = kCharacter;
        KanTransM();
      }
      break;
    case 1:
      // Kind 1 means the machine did not take the key, so the character is committed directly.
      DBCrtn(c);
      break;
    case 2:
    case 5:
      // Without an 8-bit form the character follows the commit; typed
      // over a shown conversion it begins the next reading.
      if (f == 0 || committed) m_rerunKey = 1;
      if (m_rerunKey == 1) {
        m_keyCode = QUIBCE_KEY_DIRECT_CHAR;  // the character again, in the second pass
      } else if (b2 != 0) {
        // The commit ended the first run before the mark was typed, so the mark alone becomes the
        // next direct character: 0xDE gives ゛ and the other value ゜.
        m_rerunKey = 1;
        m_directChar = b2 == 0xDE ? u'゛' : u'゜';
        m_keyCode = QUIBCE_KEY_DIRECT_CHAR;
      }
      break;
    default:
      break;
  }
  // All six saved members are restored on each path that reaches this point, so a direct character
  // leaves the user's modes unchanged.
  ce->InputAttr = savedMode;
  m_fixedMode = savedFixed;
  m_alnumToggle = savedToggle;
  m_modeRefresh = savedRefresh;
  m_romajiHold = savedHold;
  m_directInput = savedDirect;
}

// Commits one character without a reading, as a result of a single clause with kind 2.
void CManager::DBCrtn(unsigned short c) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  // Without the work memory there is nothing to commit into.
  if (!ce->BigBufAllocated && !ce->AllocateMemory()) return;
  // The decided text of the first pass must survive, so the character goes into the append
  // members. Its reading byte is the character itself for printable ASCII, so A stays A, and a
  // question mark for others such as a kanji.
  if (m_secondPass) {
    m_appendFlag = 1;
    m_appendChar = c;
    m_appendRead = static_cast<BYTE>(c >= 0x20 && c <= 0x7E ? c : '?');
    m_resultKind = 2;
    return;
  }
  const WCHAR text[2] = {static_cast<WCHAR>(c), 0};
  std::memcpy(ce->DEC_MentionString, text, sizeof text);
  ce->DEC_KanaString[0] = '?';
  // Lengths and stop tables count bytes. With a 2-byte WCHAR the clause runs from 0 to 2 in the
  // text and from 0 to 0 in the reading.
  ce->DecHyokiLen = sizeof(WCHAR);
  ce->DecYomiLen = 0;
  ce->DecBunsetuCnt = 1;
  ce->DEC_MentionStopTbl[0] = 0;
  ce->DEC_MentionStopTbl[1] = sizeof(WCHAR);
  ce->DEC_KanaStopTbl[0] = 0;
  ce->DEC_KanaStopTbl[1] = 0;
  ce->DEC_WordInfo[0].WordHyoLen = 0;
  m_resultHyokiLen = sizeof(WCHAR);
  m_resultYomiLen = 0;
  m_resultClauseCount = 1;
  m_resultClauseAttr[0] = 20;  // a clause of one directly committed character
  SetSotoDECWordInfo(0);
  m_resultKind = 2;
}

// Ends a key that does nothing with kind 0. KanmNopProc differs only in answering 1, the kind for
// which KanKanjiInputProc commits the character itself.
void CManager::KanmNullProc() {
  undoclr();
  m_resultKind = 0;
}

void CManager::KanmNopProc() {
  undoclr();
  m_resultKind = 1;
}

// Compares the key with two lists of four configured keys and reports 0x8100 for the first list or
// 0x8200 for the second. On a match KanTransMain is skipped, so AmriPut and SysDisp are called
// here.
short CManager::FerndocTkKeyCheck(short key, unsigned short* kind) {
  const WORD k = static_cast<WORD>(key);
  for (int i = 0; i < 4; ++i) {
    const WORD* lists[2] = {m_sKeyCode, m_tKeyCode};
    for (int l = 0; l < 2; ++l) {
      // 0xFFFF marks an empty slot and must not match even a key with that code.
      if (lists[l][i] == 0xFFFF || lists[l][i] != k) continue;
      *kind = l == 0 ? 0x8100 : 0x8200;
      m_ferndocLast = static_cast<WORD>(l + 1);
      AmriPut();
      SysDisp();
      return 1;
    }
  }
  return 0;
}

short CManager::ZORVETKeyCheck(short key, unsigned short* kind) {
  const short n = GetFkeyNo(static_cast<WORD>(key), GetFngStateBit());
  // Numbers 144 to 159 map to consecutive kinds, so 150 gives 0x8406. An open direct-choice window
  // is settled through KohoSelKaku before the request is raised.
  if (!ZORVETExecCheck(n)) return 0;
  *kind = static_cast<unsigned short>(0x8400 + (n - 144));
  m_zorvetResult = *kind;
  if (m_wndRequest == kWndDirect) KohoSelKaku();
  m_zorvetPending = 1;
  return 1;
}

short CManager::ZORVETExecCheck(short n) {
  // The range test also guards the index into FKeyState and discards the special values KeyToFno
  // and GetFkeyNo can return.
  if (n < 144 || n >= 144 + 16 || m_pMapData == nullptr) return 0;
  if (!(m_pMapData->FKeyState[n] & kStateSibling)) return 0;
  if (m_inputState == 2) return 1;
  // While composing, a number with the sibling state is accepted; in other states its mask bit
  // must also be set. Number 147 needs bit 3, which is 0x8.
  return (m_zorvetMask & (1u << (n - 144))) ? 1 : 0;
}

short CManager::IsExecSubstResultStr(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->DEC_WordInfo == nullptr) return 0;
  if (packet->nResultKind != 2 && packet->nResultKind != 5) return 0;
  // The length is in bytes, so at least two characters are required. A single character from
  // DBCrtn has length 2, gives 1 here and is refused.
  if (m_resultHyokiLen / 2 < 2 || m_resultClauseCount < 1) return 0;
  // The extra zeroed element keeps the copy terminated even if the source buffer is completely
  // full.
  WCHAR text[sizeof ce->DEC_MentionString / sizeof(WCHAR) + 1] = {};
  std::memcpy(text, ce->DEC_MentionString, sizeof ce->DEC_MentionString);
  const HTBL2& word = ce->DEC_WordInfo[0];
  return ce->IsExecBunsetuStr(text, word.WordHyoLen >> 1, word.TangoNo, 0, nullptr) != 0 ? 1 : 0;
}

void CManager::SetMcPtoG(QUIBCEPACKET* packet) {
  // The older events are shifted first, and from the back, because e refers to slot 0 and
  // overwrites it next.
  m_mouse[2] = m_mouse[1];
  m_mouse[1] = m_mouse[0];
  MouseEvent& e = m_mouse[0];
  e.kind = packet->byMouseAction;
  e.clause = packet->nMouseClause;
  e.pos = packet->nMousePos;
  e.flag = packet->nMouseFlag;
  e.cursorClause = m_pConvertEngine != nullptr ? m_pConvertEngine->PreBunsetuNum : 0;
  // While a button is held, a release keeps the press position.
  const bool press = e.kind == 3 || e.kind == 19 || e.kind == 35;
  const bool release = e.kind == 4 || e.kind == 20 || e.kind == 36;
  if (m_mouseHeld) {
    if (release) {
      // As a short this is -32768, which cannot be confused with a clause index counted from zero.
      e.clause = static_cast<short>(0x8000);
    } else if (!press) {
      m_mouseHeld = 0;
    }
  }
  if (press) m_mouseHeld = 1;
}

void CManager::KanmOn() { SetInpMax(); }

void CManager::KanmOff() {
  m_wndRequest = kWndNone;
  DicFileClose();
  transInit();
  SetPreKakuFlg(0);
  SetbDocFeedAddMode(0);
  rundoclr();
}

void CManager::KanmStart(short machine) {
  m_inputMachine = static_cast<BYTE>(machine);
  statusInit();
}

void CManager::KanmEnd(short /*machine*/) {
  sysclr();
  // Other negative requests are reset too, while a request of zero or above is left as it is.
  if (m_wndRequest < 0 && m_wndRequest != kWndNone) m_wndRequest = kWndNone;
}

short CManager::KanmStatSence(short /*machine*/) {
  // States 1 and 3 answer 0; the others, among them composing (2) and the word-deletion step (7),
  // answer 1.
  return m_inputState == 1 || m_inputState == 3 ? 0 : 1;
}

// The offset from tool 0 is cut to one byte: number 178 gives tool 2.
int CManager::LaunchTool() const { return (m_launchFno - kFnoToolBase) & 0xFF; }

// The result kind a commit-less answer still owes the host: a tool launched
// by a function key, an undo, or a kind set for this answer alone.
void CManager::WritePendingResultKind(QUIBCEPACKET* packet) {
  // One request is delivered per answer, in this order: launch, undo, override. A lower one stays
  // pending for a later answer. Tools 2 to 5, numbers 178 to 181, also close the dictionaries and
  // clear the undo data.
  if (m_launchFno != 0) {
    const int n = LaunchTool();
    packet->nResultKind = QuibceToolResult(n);
    if (n >= 2 && n <= 5) {
      DicFileClose();
      rundoclr();
    }
    m_launchFno = 0;
  } else if (m_undoResultKind != 0) {
    packet->nResultKind = static_cast<SHORT>(m_undoResultKind);
    SetPreKakuFlg(0);
    SetbDocFeedAddMode(0);
    undoclr();
    m_undoResultKind = 0;
  } else if (m_resultOverride != 0) {
    packet->nResultKind = static_cast<SHORT>(m_resultOverride);
    m_resultOverride = 0;
  }
}
