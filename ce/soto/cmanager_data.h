// CManager's data, room by room: one struct per family of members, each
// kept by the family of methods named in its comment. CManager holds them
// as private bases, so its methods name every member as before
// (m_inputState, m_resultKind, ...) while the members stay out of reach of
// other classes; SessionData gathers the rooms for the few tests that look
// inside a session (through CManagerTestPeer, tests/ce/soto/manager_peer.h).
//
// A new member goes into the room of the family that keeps it, with its
// default here: SotoAllDataInit and the families' own initialisers set the
// values a session starts with.
#ifndef QUIB_CE_SOTO_CMANAGER_DATA_H
#define QUIB_CE_SOTO_CMANAGER_DATA_H

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ce/convert_engine_big_buf.h"
#include "ce/edit_state.h"
#include "ce/soto/wnd_request.h"
#include "common/ce_decdata.h"
#include "common/fkey_assign.h"
#include "common/htbl.h"
#include "common/quib_openparm.h"
#include "common/quibce_packet.h"
#include "ce/soto/session_data_block.h"
#include "ce/soto/scripted_calls.h"
#include "common/nsio.h"
#include "common/win_type.h"

class CAbbrevDeleteWord;
class CAnalysis;
class CAssociateDataMgr;
class CBywayCandidateMgr;
class CCmntManager;
class CConvertEngine;
class CCorrectByHistory;
class CDecisionHistory;
class CDicAutoAbbrev;
class CDrmIF;
class CExplainView;
class CHistoryManager;
class CKohoGroupList;
class CKseIF;
class CQuibDar;
class CQuibDic;
class CRomaKanaAbbrevA;
class CSpellCheckIF;
class CSubstLearn;

// The bit of the guide-message word that marks an error message.
constexpr WORD kGuideError = 0x8000;

namespace cmanager {

// Sizes of the rooms' arrays.
constexpr int kFuncDisableCount = QUIBOP_FUNC_DISABLE;
constexpr int kMarkLen = 7;  // comment marks: characters without the terminator
constexpr int kAutoAlphaMax = QUIBOP_AUTO_ALPHA_MAX;
constexpr int kCompMax = 512;  // composition units the packet shows
constexpr int kClauseEntries = CE_MAX_BUNSETU + 4;
// Mode text, guide line and display line: cells of one UTF-16 unit and one
// attribute.
constexpr int kModeCells = 16;
constexpr int kGuideCells = 256;
constexpr int kDisplayCells = 200;
constexpr int kErrorTextCells = 64;
// Typed characters waiting to enter the reading, and the bytes staged for
// one insertion into it (reading bytes with their typed keys).
constexpr int kIbufSize = 101;
constexpr int kStageSize = 301;
constexpr short kNoOffset = 0xFF;
// A romaji-kana map entry that continues the typed unit before it.
constexpr short kMapInUnit = 0xFF;
// Candidates of one page of the guide line.
constexpr int kGuideCandItems = 9;
// Candidate copies for the host: a reading of 32 bytes, a notation of 127
// units, a side candidate of 200 units.
constexpr int kCopyYomiBytes = 32;
constexpr int kCopyHyokiUnits = 127;
constexpr int kCopyTextUnits = 200;
// The decoration text of a candidate list: 100 units and a terminator.
constexpr int kDecoUnits = 100;
// Entries of the decision-history work buffer (200 bytes).
constexpr int kDecHisWorkEntries = 100;
// The co-occurrence texts of a learning record and of the clause committed
// last hold 202 bytes each.
constexpr int kCatTextBytes = 202;

// The composition as it stood when word registration started: put back by
// request 296. Memory only.
struct CompositionSnapshot {
  short editState = 0;
  short counters[8] = {};  // CurBunsetuNum ... PreMentionLen
  // The engine's current-part pointers, as offsets from their bases.
  ptrdiff_t parts[8] = {};
  short cursor = 0;
  unsigned char kana[CE_MAX_KANA + 1] = {};
  unsigned char preAttr[CE_KANA_FRONT] = {};
  unsigned char attr[CE_MAX_KANA + 1] = {};
  unsigned char roma[CE_MAX_ROMA + 1] = {};
  short romaAdjust[CE_MAX_KANA + 1] = {};
  unsigned char mention[CE_MAX_KANA + 1] = {};
  short kanaStop[CE_MAX_BUNSETU + 1] = {};
  short mentionStop[CE_MAX_BUNSETU + 1] = {};
  HTBL2 wordInfo[CE_MAX_BUNSETU + 1];
  HTBL2 wideTbl[CE_MAX_BUNSETU + 1];
};

// What the session owns and the handles it holds: set at construction and
// by Init, released by the destructor (cmanager.cpp).
struct SessionObjects {
  char* m_pPath = nullptr;  // private copy of the creation path
  NSIO_MNG* m_pMng = nullptr;
  NSIO_FLAG m_Flag = 0;
  CConvertEngine* m_pConvertEngine = nullptr;
  CQuibDic* m_pQuibDic = nullptr;
  CQuibDar* m_pQuibDar = nullptr;          // null: no prediction-dictionary module
  CCmntManager* m_pCmntManager = nullptr;  // owned by the analyser
  CAnalysis* m_pAnalysis = nullptr;
  CRomaKanaAbbrevA* m_pRomaKana = nullptr;
  SESSION_DATA_BLOCK* m_pMapData = nullptr;
  HANDLE m_hMapMem = nullptr;
  DWORD m_dwMapShared = 0;     // 1 when the block is a shared mapping
  QUIBCEPACKET m_OwnPacket{};  // replays settings as requests
  QUIBCEEXTRA m_Extra{};       // the extra-output record of the packet
  std::vector<tag_CE_DECDATA*> m_AutoDecisionData;
  HTBL m_ClauseTbl;
  CSpellCheckIF* m_pSpellCheckIF = nullptr;
  CKseIF* m_pKseIF = nullptr;
  CDrmIF* m_pDrmIF = nullptr;
  CAssociateDataMgr* m_pAssociateDataMgr = nullptr;
  // The association records of the composition's clauses: a clause that
  // took an association candidate holds its record's index + 1 in AssocIdx.
  // Every lookup refills the candidate store above; these records stay
  // until a new composition begins, through commits and undo.
  CAssociateDataMgr* m_pAssocBunStore = nullptr;
  // The association engine, an outside module: the engine object, its
  // module and the search context it made (all null until bound).
  void* m_pDsyEngine = nullptr;
  void* m_hDsyModule = nullptr;
  void* m_pDsyContext = nullptr;
  CBywayCandidateMgr* m_pBywayCandidateMgr = nullptr;
  CKohoGroupList* m_pKohoGroupList = nullptr;
  CDicAutoAbbrev* m_pAutoAbbrev = nullptr;  // the completion object, made on first use
  CAbbrevDeleteWord* m_pAbbrevDeleteWord = nullptr;  // deleted prediction words, made on first use
  DWORD m_dwSignature = 0;
  CCorrectByHistory* m_pCorrectByHistory = nullptr;
  CSubstLearn* m_pSubstLearn = nullptr;
  CHistoryManager* m_pDrmHistory = nullptr;  // reference results
  HTBL2* m_pSaveComposition[2] = {};         // saved composition, 101 entries each
  std::unique_ptr<CompositionSnapshot> m_pRegSnapshot;  // request 296 puts it back
  WCHAR* m_pDirectCommitText = nullptr;
  WCHAR* m_pCandCmdText = nullptr;
  WCHAR* m_pDrmSearchBuf = nullptr;
  int m_bAnalysisFailed = 0;  // the analyser could not be built: closed but never run
  DWORD m_dicClosed = 0;      // set by every close of the dictionaries
};

// The session's machine and state words, read by every family.
struct SessionState {
  short m_inputState = 0;   // 0 off, 1 kanji input empty, 2 composing, 3 half-width, ...
  short m_editState = kEditEmpty;  // sub-state of input state 2 (EditState)
  BYTE m_inputMachine = 0;  // 0 off, 1 kanji, 2 half-width, 3 symbol table, 4 code input
  unsigned short m_keyboardType = 0;
  BYTE m_fkValid[FKEY_FUNC_COUNT / 8] = {};     // function-number enable bits
  WORD m_zorvetMask = 0;                        // sibling-component items enabled, bit n for item n
  ScriptedCalls m_scripted;                     // a test's scripted function number
  DWORD m_funcDisable[kFuncDisableCount] = {};  // non-zero: the function number is disabled
};

// The request cycle (cmanager_cycle.cpp): the on flag, the per-request
// words that the handlers leave for the post-step, and the copies taken
// when the request arrived.
struct RequestCycle {
  WORD m_onFlag = 0;          // 1 while the input method is on
  WORD m_requestActive = 0;   // 1 while m_inputState is not 0 (after each request)
  WORD m_dspFill = 0;         // the post-step fills the display part
  WORD m_modeTextLen = 0;     // in bytes of UTF-16 text, as the next three
  WORD m_compLen = 0;         // composition length
  WORD m_cursor = 0;          // composition cursor
  WORD m_highlightStart = 0;  // start of the highlighted range
  WORD m_errLen = 0;          // error-message length in characters
  WORD m_errKind = 0;
  WORD m_errParam = 0;
  DWORD m_delayedRequest = 0;   // packet field 36
  WORD m_uiRequest[2] = {};     // their OR is packet field 16 (beep, kana lock)
  WORD m_compDisplayFlag = 0;   // packet field 106
  WORD m_resultClass = 0;       // packet field 104
  WORD m_historyBits = 1;       // packet field 46 (the editing code's KakuteiKind)
  WORD m_delayedCommitLen = 0;  // packet field 44
  DWORD m_forceClose = 0;       // extra-output record field 68
  DWORD m_naviChanged = 0;      // the navigation data of the block changed
  WORD m_shiftWatch = 0;        // packet field 54
  WORD m_candContentsChanged = 0;
  WORD m_dicClosingByInit = 0;  // a state initialisation closes the dictionaries
  WORD m_changeBits = 0;        // change bits of the request (packet field 66)
  WORD m_lastModeState = 0;     // the mode-state number last reported
  WORD m_requestArgument = 0;   // the argument word of the request
  // Request-start copies.
  short m_wndRequestOrg = kWndNone;
  BYTE m_inputMachineOrg = 0;
  short m_inputStateOrg = 0;
  short m_editStateOrg = kEditEmpty;
  WORD m_guideMsgWordOrg = 0;
  WORD m_guideSelOrg = 0;
  short m_preKakuFlgOrg = 0;
  short m_candListKindOrg = 0;
};

// What the display fill shows (cmanager_display.cpp): the composition as
// the packet shows it, the mode text, guide line, error message and display
// line (the guide-line family writes them), the guide-line selection, and
// the side-candidate, explanation and dictionary-reference words that the
// fill reports and resets.
struct Display {
  // The composition as the packet shows it (kCompMax units).
  WCHAR m_compText[kCompMax + 1] = {};
  WORD m_compAttr[kCompMax + 1] = {};
  BYTE m_compReadAttr[CE_MAX_KANA + CE_KANA_FRONT + 4] = {};
  DWORD m_compClause[kClauseEntries] = {};      // clause ends in characters
  DWORD m_compReadClause[kClauseEntries] = {};  // clause ends in reading bytes
  WORD m_compClauseCount = 0;                   // packet field 72
  // Mode text, guide line, error message and display line.
  WCHAR m_modeText[kModeCells + 1] = {};
  WORD m_modeAttr[kModeCells + 1] = {};
  WCHAR m_guideText[kGuideCells + 1] = {};
  WORD m_guideAttr[kGuideCells + 1] = {};
  WORD m_guideMsgWord = 0;  // kGuideError while an error message shows, else the width base
  WCHAR m_errText[kGuideCells + 1] = {};
  WCHAR m_dspLine[kDisplayCells + 1] = {};
  WORD m_dspAttr[kDisplayCells + 1] = {};
  short m_dspLen = 0;          // cells of the display line
  short m_guideLen = 0;        // cells of the guide line written
  short m_guideCommentPos = 0;  // the cell where the next guide-line comment goes
  // The focused clause's comment as packet pointers 200 and 204 give it.
  QUIBCECMNTREC m_cmntRecord = {};
  // Guide information: what the guide line shows (kind) with its flags,
  // and the pair saved when a kind with flag bit 31 gave way.
  DWORD m_guideInfoKind = 0;
  DWORD m_guideInfoFlags = 0;
  DWORD m_guideInfoSavedKind = 0;
  DWORD m_guideInfoSavedFlags = 0;
  WORD m_errShown = 0;  // an error message was shown in this request
  // Candidates of the guide line: their start cells, for the host.
  WORD m_guideCandCount = 0;
  WORD m_guideCandPos[kGuideCandItems] = {};
  // Guide-line item selection: the current selection, the two item words
  // whose OR it becomes, the word after them, the item records, two
  // further words, and the bits newly selected and deselected.
  WORD m_guideSel = 0;
  WORD m_guideItem[3] = {};
  BYTE m_guideItemRec[32] = {};
  WORD m_guideExtra[2] = {};
  WORD m_guideNewSel = 0;
  WORD m_guideDeSel = 0;
  WORD m_guideLayout[12] = {};  // guide-line and code-input layout words
  // What the host's guide window reads (packet pointer 192), rebuilt by
  // every display fill, and the character the typed code gives while the
  // guide line shows it (0 when it shows none).
  QUIBCEGUIDEREC m_guideRecord = {};
  WCHAR m_codePreview = 0;
  // Side candidates, explanation view and dictionary-reference search
  // words that the fill reports and resets.
  WORD m_bywayShown = 0;
  // The explanation of the current candidate (cmanager_explain.cpp): the
  // session's copy of the view (owned, made on first use), whether it holds
  // data, whether the user has it open, the change the fill reports (1 data,
  // 2 opened or closed) and the open state the fill reported last.
  WORD m_explainChanged = 0;
  WORD m_explainShow = 0;
  WORD m_explainPrev = 0;
  WORD m_explainExist = 0;
  CExplainView* m_pExplainData = nullptr;
  WORD m_explainRequest = 0;     // requests of this request: 1 open, 2 close
  WORD m_explainFromDecHis = 0;  // the open request came from the decision history
  WORD m_drmSearch[3] = {};      // packet field 24 points here
  WORD m_drmEvent = 0;           // 1 search started, 2 ended
  WORD m_drmResults = 0;         // reference results present
  WORD m_reconvFlag = 0;         // set by request 291
  short m_drmIndex[2] = {0, -1};
};

// Candidate-procedure state that the fill reads; the editing family keeps
// it.
struct Candidates {
  // Candidate-procedure state that the fill reads (the editing code keeps
  // it): the list kind (0 normal, 1 spell-check decoration, 2 other
  // candidates), the other-candidates list and its expanded form, the sort
  // kind (1 code, 2 head, 3 tail, 4 radical), the decorations.
  short m_candListKind = 0;
  WORD m_otherCand = 0;
  WORD m_otherCandExpanded = 0;
  WORD m_kohoSortKind = 0;
  WORD m_kohoSorted = 0;
  WORD m_kohoRebuilding = 0;
  WORD m_spellDecoration = 0;  // kDecoShown: the decoration's list is the one shown
  static constexpr WORD kDecoShown = 2;
  WORD m_abbrevDecoration = 0;
  WORD m_decHisCand = 0;  // decision-history candidates in force
  WORD m_assocShown = 0;  // association candidates shown in place of the clause's own
  DWORD m_assocAvailable = 0;
  DWORD m_assocCheck = 0;
  WCHAR* m_pAssocKey = nullptr;  // m_assocKeyText once a check made a key
  WCHAR m_assocKeyText[101] = {};
  DWORD m_assocCheckDue = 0;     // a check was asked for and has not run
  DWORD m_assocSnapshotValid = 0;
  WORD m_assocCmntShown = 0;  // the candidate whose comments were shown last
  WORD m_youreiCmntShow = 0;  // usage-example comments are shown with the list
  std::unique_ptr<CompositionSnapshot> m_pAssocSnapshot;  // function number 107 puts it back
  WORD m_directCommit = 0;         // 1: m_pDirectCommitText is to be committed
  void* m_pAutoHistory = nullptr;  // automatic-history data for the host's store
  DWORD m_abbrevKoho = 0;          // completion-candidate word
  WCHAR m_abbrevText[102] = {};    // completion text
  // The side candidate copied for the host (KohoCopyBuf: 200 units and a
  // terminator, made on first use), and the current candidate copied with
  // its reading (reading code) without the kana it leaves.
  std::unique_ptr<WCHAR[]> m_pCopyText;
  DWORD m_copyTextLen = 0;
  unsigned char m_kohoCopyYomi[kCopyYomiBytes + 1] = {};
  WCHAR m_kohoCopyHyoki[kCopyHyokiUnits + 1] = {};
  DWORD m_excelFuncMode = 0;   // spreadsheet-function input mode
  WCHAR m_kohoTitle[32] = {};  // candidate-window title
  WCHAR m_cmntMarkText[kMarkLen + 1] = {};
  WORD m_kohoCount = 0;    // candidates of the current list
  WORD m_kohoCurrent = 0;  // the selected candidate
  WORD m_kohoPageTop = 0;  // the first candidate of the page shown
  WORD m_kohoPageEnd = 0;  // one past its last
  // The list of the focused clause as the stepping keeps it
  // (cmanager_koho_list.cpp, cmanager_koho_step.cpp). No request sets the
  // page budget: a page holds what the guide line shows, at most nine
  // candidates, each counting its notation bytes and 4.
  short m_kohoPageWidth = 255;  // KohoPageWidth, in bytes
  short m_kohoPageMax = 9;      // KohoPageMax
  BYTE m_kohoWndFlg = 0;        // this list is shown in the candidate window
  short m_kohoWndReqFlg = 0;    // the open request was issued for this list
  short m_kohoWndCtl = 3;       // bit 0: the window opens through the request word
  short m_kohoListDirect = 0;   // the next step opens the list at once
  short m_atHenKohoCsrInit = 0;  // where an after-conversion list starts
  WCHAR m_kohoDecoStr[102] = {};  // the decoration text of the list (m_spellDecoration marks it)
  int m_spellChkResult = 0;     // 2: spell-check candidates replaced the list
  int m_douongoModeKeep = 0;    // a new list keeps the similar-homophone mode
  int m_bstOverFlg = 0;         // the last notation transfer passed the limit
  short m_youreiDspFlg = 0;     // usage-example display state, 0 to 4
  short m_youreiReq = 0;        // usage-example command of this request: 1 on, 2 off
  BYTE m_noKohoDsp = 0;         // candidates are stepped without showing a list
  short m_kohoDspReq = 0;       // candidate-display request kept for the host (0x8010: show again)
  // The order of the list before the sort in force (KohoSortOrg) and the
  // decision-history positions of its candidates; empty when none is kept.
  std::vector<HTBL> m_kohoSortOrg;
  std::vector<short> m_kohoSortOrgHis;
  // The first candidate of the normal list, kept while the other
  // candidates show (its notation in m_kohoDecoStr).
  HTBL m_kohoDecoEntry;
};

// The kanji-mode key machine (cmanager_key.cpp, cmanager_fkey.cpp).
struct KeyMachine {
  // The result kind that asks the host for decision data (it answers with
  // request 294).
  static constexpr short kResultDecisionData = 17;
  // m_fno of a character key and of a key with no function.
  static constexpr short kCharacter = -1;
  static constexpr short kNoFunction = -2;
  // The commands that may wait for the host's decision data
  // (m_decHisApplyMode).
  enum : short {
    kApplyCompletion = 1,
    kApplyRedo = 2,  // the replica redoes a decision
    kApplyCnvMain = 3,
    kApplyCnvPrev = 4,
    kApplyCnvZCand = 5,
    kApplyCnvDic = 6,
    kApplySnapshot = 7,
  };
  short m_resultKind = 0;   // result kind for the writers (PackKind in the editing code)
  short m_fno = kNoFunction;  // function number of the key
  WORD m_keyCode = 0;       // the key without the kana-lock bit
  WORD m_origKeyCode = 0;   // the key as it came
  short m_wndRequest = kWndNone;  // window or menu asked of the host (wnd_request.h)
  BYTE m_zorvetPending = 0;
  WORD m_zorvetResult = 0;    // 0x8401 to 0x840A
  short m_launchFno = 0;      // pending user-interface command (177 to 196, 229)
  WORD m_resultOverride = 0;  // pending result kind of function number 157
  WORD m_undoResultKind = 0;  // pending result kind of the undo procedures
  WORD m_secondPass = 0;
  WORD m_rerunKey = 0;
  BYTE m_singleCharCommit = 0;  // 1 report the first, 2 the last committed character
  WCHAR m_directChar = 0;
  BYTE m_appendFlag = 0;  // the second pass appends a character
  WCHAR m_appendChar = 0;
  BYTE m_appendRead = 0;
  WORD m_ferndocLast = 0;       // 1 or 2: the word-processor list last matched
  WORD m_dicChangePending = 0;  // set by the dictionary requests
  WORD m_gakuFlushPending = 0;
  BYTE m_fixedMode = 0;    // fixed input character type, 0 none
  BYTE m_alnumToggle = 0;  // the alphanumeric toggle is on
  BYTE m_modeRefresh = 0;  // mode-status refresh byte
  WORD m_romajiHold = 0;
  WORD m_directInput = 0;
  WORD m_candDirect = 0;                      // candidate-direct word (function number 243)
  WORD m_revertLatch = 0;                     // left by a cancel of conversion for the next Esc
  // Typing-code shift byte: bits 0-6 the pending diacritic kind (1 to 4),
  // bit 0x80 typing-code input suspended.
  signed char m_typingShift = 0;
  BYTE m_leadByte = 0;                        // korhUpper met a double-byte lead byte
  WORD m_tanDelChoice = 0;                    // the choice of word deletion
  WORD m_incrExtKeys[FKEY_ASSIGN_KEYS] = {};  // keys of GetPAAJsFromIncrementalExtKeyIndex
  WORD m_vfKeys[FKEY_ASSIGN_KEYS] = {};       // keys of GetPAAJsFromVFkeyno
  // The mouse: the event words of the last three events and the held flag.
  struct MouseEvent {
    BYTE kind;
    short clause;
    short pos;
    short flag;
    short cursorClause;
  } m_mouse[3] = {};
  WORD m_mouseHeld = 0;
  // The mouse request being decided: its position (0-based), the position
  // of the request before it and the clause a focus move goes to.
  short m_mcPos = 0;
  short m_mcPosPrev = -1;
  short m_mcBunNo = 0;
};

// The editing state (cmanager_reading.cpp and the editing files after it):
// the reading cursor, the typed characters not yet in the reading, the
// in-line display of what is typed, the input limits and the marks that
// character entry, the edit cycle and the conversion loop keep between
// their steps. The reading itself lives in the engine's buffers. Where the
// editing code's own name differs, it follows the member's comment.
struct Editing {
  static constexpr int kDspUnits = 101;    // in-line display: 200 bytes and a terminator
  static constexpr int kDspBytes = 2 * (kDspUnits - 1);
  static constexpr int kRkSize = 301;      // one romaji-kana step
  static constexpr int kTargetText = 301;  // typed text an alphabet target is matched on

  short m_yomiCsr = 0;      // YomiCsr: cursor in the editable reading
  short m_pendingRoma = 0;  // IbufCnt: characters waiting in m_ibuf
  short m_kugiHyokiLen = 0;  // display bytes of the delimited reading up to the delimiter
  WORD m_clauseChange = 0;
  unsigned char m_ibuf[kIbufSize] = {};  // Ibuf, IbufAttr, IbufSrc
  unsigned char m_ibufAttr[kIbufSize] = {};
  unsigned char m_ibufSrc[kIbufSize] = {};
  short m_ibufPos = 0;       // IbufPos: insertion point in m_ibuf
  // HenYomiLen: in edit state 8 the delimited reading at the front of the
  // window (the clauses behind it count their reading from its end); the
  // next conversion of it is cut there (0 none).
  short m_henYomiLen = 0;
  short m_stcBunsetuCnt = 0;  // clauses and notation bytes taken over in this conversion
  short m_stcHyokiLen = 0;
  // In-line display of what is typed (DspBuf, DspAttr): UTF-16 text with
  // one attribute per byte, and byte offsets into it.
  WCHAR m_dspBuf[kDspUnits] = {};
  BYTE m_dspBufAttr[2 * (kDspUnits - 1)] = {};
  short m_dspBase = 0;  // start of the current insertion
  short m_dspIns = 0;   // its end
  short m_dspPrev = 0;  // its end after the last update
  short m_dspBufLen = 0;
  short m_dspMark = 0;  // DspBase before the last update, for the alphabet targets
  // The key as the editing code sees it.
  WORD m_keyStat = 0;      // KeyStat: the key's state bits (0x4000, 0x400, 0x200)
  short m_shiftMoji = 0;   // the character key came with bit 0x200
  WORD m_keyCodeSave = 0;  // the key code with its flag bits, before KeyConve
  short m_kanjiInputMode = 0;
  short m_kanjiInputOn = 0;
  // Input limits (SetInpMax).
  short m_inpMax = 0;      // characters
  short m_inpMaxLen = 0;   // bytes of the composition display
  short m_inpMaxDsp = 0;   // bytes of the in-line display
  short m_inpMaxIbuf = 0;  // waiting characters
  BYTE m_dicPtrCnt = 0;    // a chosen dictionary stays open, and its value of the last call
  BYTE m_dicPtrCntSave = 0;
  short m_decHisApplyMode = 0;  // the command waiting for the host's decision data
  short m_codeInputFlg = 0;     // radical or code input runs
  short m_reDispReq = 0;        // the guide line is redrawn at the end of the call
  short m_kakariReq = 0;        // a dependency report is due at the next analysis
  short m_sepaInitReq = 0;      // the segmentation is reset before the next analysis
  short m_bstSiftReq = 0;       // the clause boundaries are re-aligned after the character
  short m_kakuMojiFlg = 0;      // typing committed the composition
  short m_csrMoveMark = 0;      // the last key moved the cursor (1 head, 2 tail)
  // First-clause record of a one-clause conversion (Svfkactr...), the
  // learning kind and the compound marks.
  short m_svfkactr = 0;
  short m_svfkactrRm = 0;
  short m_svMaxJiritsuLen = 0;
  short m_svMaxJiritsuLenPrev = 0;
  short m_svJiritsuLen = 0;
  short m_svJiritsuLenPrev = 0;
  short m_gakuKind = 0;
  short m_fukuFlg = 0;
  short m_fukuKind = 0;
  // Shifted letters: alphanumeric input starts (ShiftEisuMode), and the
  // letter stays as typed (ShiftEisuDirect).
  short m_shiftEisuMode = 0;
  BYTE m_shiftEisuDirect = 0;
  // The alphabet shift (RomanShift...; the setting that lets it start is
  // m_romanShiftAutoEijiMode): its width, its state and the modes saved
  // before it.
  short m_romanShiftHan = 0;
  short m_romanShiftOn = 0;
  short m_romanShiftCnt = 0;
  BYTE m_romanShiftSaveKotei = 0;
  BYTE m_romanShiftSaveAttr = 0;
  int m_romanShiftMode = 0;
  BYTE m_romanShiftLock = 0;
  // Immediate commit in fixed input modes: one character as a direct
  // result (TrInputOne) and that result.
  short m_trInputOne = 0;
  short m_trOutCnt = 0;
  BYTE m_trOutKana = 0;
  WORD m_trOutChar = 0;
  BYTE m_inlineDsp = 0;    // this character may update the in-line display
  BYTE m_dspBufValid = 0;  // the in-line display matches the composition
  int m_targetKakuFlg = 0;  // an alphabet target committed the composition
  // One romaji-kana step (RkbufIns).
  unsigned char m_rkKana[kRkSize] = {};
  unsigned char m_rkAttr[kRkSize] = {};
  unsigned char m_rkSource[kRkSize] = {};
  short m_romaAdjustTmp[kRkSize + 1] = {};
  short m_rkKanaCnt = 0;
  short m_rkRomaCnt = 0;
  // The conversion loop.
  short m_emesegNo = 0;   // message shown once after the analysis
  BYTE m_recoverFlg = 0;  // the conversion came from input-error recovery
  int m_dicNameFlg = 0;   // dictionary set 1 holds a person-name dictionary
  // Side modes that the edit cycle ends when the new state leaves no room
  // for them; their own families set them.
  short m_atHenMode = 0;  // after-conversion of the clause
  short m_atHenKind = 0;
  short m_atHenRepeat = 0;
  short m_atHenLastKind = 0;
  short m_atHenCutFlg = 0;
  short m_atHenCutLen = 0;    // reading bytes of the head that takes the kind's form
  short m_atHenHyokiLen = 0;  // notation bytes of that head after the last script transfer
  int m_decHisReplicaFlg = 0;  // a decision-history replica is in force
  // Per candidate of a decision-history redo list, its starting history
  // position (DecHisWork, made by the users of the replica).
  std::unique_ptr<short[]> m_pDecHisWork;
  // The replica of the host's committed-string history and learning
  // history, and the deleted completions taken with them: owned, built for
  // one command at a time (InitDecHisReplica).
  CDecisionHistory* m_pDecHisReplica = nullptr;
  CDecisionHistory* m_pDecHisReplica2 = nullptr;
  CAbbrevDeleteWord* m_pDecHisDelWord = nullptr;
  // Narrowing of incremental candidates to one source: 0xFF none, 0-29 a
  // dictionary of the set, 0xFE the decision history, 0xFD postal codes.
  int m_increNarrowFlg = 0;
  int m_increNarrowDic = 0xFF;
  short m_spellChkMode = 0;    // spell-check candidates
  short m_aaExpandMode = 0;    // case-form expansion of alphabetic candidates
  int m_autoAbbrevFlg = 0;     // a completion was found for the typed reading
  short m_singleBywayMark = 0;  // exactly one side candidate, a completion
  WCHAR* m_pCorrectStrBuf = nullptr;  // proof-reading correction text (owned)
  short m_prfCorrectFlg = 0;  // the correction text outlives a reset
  int m_prfCorrectResult = 0;  // what the last applied correction answered
  short m_prfCorrectLen = 0;   // units of the correction text
  short m_prfCorrectWord = 0;
  // The substitution-learning proposal last reported to the host: its
  // state, part of speech, notation and reading (terminated).
  int m_substLearnDspState = 0;
  int m_substLearnDspHinsi = 0;
  WCHAR m_substLearnDspHyoki[101] = {};
  BYTE m_substLearnDspYomi[33] = {};
  short m_bywayDspStat = 0;   // change report of the side-candidate list
  // Undo of the last commit (m_undoCmd is its state, m_undoBubun the
  // partial-commit mark): 1 when the commit emptied the composition, the
  // edit state and the first notation unit at the commit, and the focus,
  // analysis positions and re-alignment request to restore.
  short m_undoAllSav = 0;
  short m_undoJyflg = 0;
  WCHAR m_undoHyokiHead = 0;
  short m_undoKakuBunsetuCnt = 0;
  short m_undoKnblst = 0;
  short m_undoKnyest = 0;
  short m_undoBstSiftReq = 0;
  // Marks the resets clear for the families that set them.
  short m_reCnvFlg = 0;
  short m_reCnvHitLen = 0;     // notation bytes of the first candidate that matched the host's
  short m_reCnvHitTblLen = 0;  // that candidate's notation length byte
  short m_reCnvMatch = 0;      // 1 the first candidate is the host's notation, 2 the reading changed
  short m_reCnvBusy = 0;
  short m_busyuNo = 0;
  short m_busyuSubNo = 0;
  BYTE* m_pBusyuData = nullptr;  // radical look-up data (owned)
  WORD m_busyuWndKey = 0;
  short m_canclKugiriSw = 0;   // cancelling returns to the clause-delimited reading
  short m_canclKugiriFlg = 0;
  short m_kanaAtohenActive = 0;  // KanaAtohenMode of the composition
  short m_gakuTblKeep = 0;
  short m_kohoGroupPrev = 0;   // the current candidate group: last before it,
  short m_kohoGroupNext = -1;  // first after it; (-1, 0) recompute, (-1, -1) none
  short m_dicAddrFlg = 0;
  short m_dicSetWaiting = 0;  // the set a dictionary conversion waiting for decision data asked for
  short m_abbrevExpandFlg = 0;
  DWORD m_abbrevFirstTangoNo = 0;  // the first candidate's word kept for completion
  short m_kohoCsrInit = 0;
  short m_aaExpandPos = 0;
  short m_abbrevDecoShortLen = 0;  // the short form of the completion decoration
  // The reading and the pending keys the incremental candidates were last
  // made for (IncreYomi, IncreIbuf).
  unsigned char m_increYomi[201] = {};
  short m_increYomiLen = 0;
  unsigned char m_increIbuf[101] = {};
  short m_increIbufLen = 0;
  short m_bywayNoSelSw = 1;  // an emptied side list may rest on no candidate
};

// The background analysis thread of the session (cmanager_sepa_thread.cpp):
// the thread, the two auto-reset events and the mutex it holds for a whole
// analysis step, and how long the session waits for it.
struct AnalysisThread {
  static constexpr DWORD kWaitMs = 10000;
  void* m_hSepaThread = nullptr;
  void* m_hSepaWakeEvent = nullptr;   // a step is requested
  void* m_hSepaStartEvent = nullptr;  // the thread has taken up the step
  void* m_hSepaMutex = nullptr;       // held by the thread for a whole step
  std::atomic<int> m_bSepaStop{0};    // the thread ends when it next wakes
  std::atomic<int> m_sepaPending{0};  // a step is requested and not yet taken up
  // The pending step was asked for by a request that followed a pause, so
  // its code is as cold as the request's was.
  std::atomic<bool> m_sepaWarm{false};
  // The pending step is the request thread's to run: its request followed
  // a pause and left the thread asleep (WakeupSepaThread).
  std::atomic<bool> m_sepaHere{false};
  DWORD m_sepaWaitMs = kWaitMs;       // how long the session waits for the thread
  // The segmentation step the conversion loop runs: empty runs the
  // analyser's; tests put a scripted segmentation here.
  std::function<short()> m_segmentStep;
};

// The reference worker of the session (cmanager_drm.cpp): the thread, the
// request and acknowledgement events, the mutex it holds for a whole run,
// the stop flag, and a second thread that nothing starts yet.
struct ReferenceWorker {
  static constexpr DWORD kDrmWaitMs = 10000;
  void* m_hDrmThread = nullptr;
  void* m_hDrmRequestEvent = nullptr;
  void* m_hDrmAckEvent = nullptr;
  void* m_hDrmMutex = nullptr;
  std::atomic<int> m_bDrmStop{0};
  std::atomic<int> m_drmPending{0};  // a run is asked for and not yet taken up
  std::atomic<int> m_drmRunning{0};  // the worker is in a run
  DWORD m_drmWaitMs = kDrmWaitMs;    // how long the session waits for a run
  void* m_hDrmDummyThread = nullptr;
  int m_bDrmDummySwitch = 0;
};

// Input modes and mode commands (cmanager_mode.cpp); the fixed mode and the
// alphanumeric toggle are the key machine's.
struct Modes {
  BYTE m_alnumSaved = 0;     // the display mode the alphanumeric toggle replaced (0 none)
  BYTE m_fixedKanaKind = 1;  // the last fixed kana type, 1 or 2
  BYTE m_grphMode = 0;       // graphic (symbol-character) input is on
  BYTE m_grphSaved = 0;      // the display mode graphic input replaced (0 none)
  // The radical jump may open the circled and the Roman numerals.
  BYTE m_busyuCircled = 1;
  BYTE m_busyuRoman = 1;
  WORD m_dialogPending = 0;  // a dialog was asked of the host
  // Spreadsheet-function input: the incremental-candidate switch it
  // replaced, the machine to return to (-1: reopen) and the reopen flag.
  DWORD m_excelIncrSaved = 0;
  short m_excelReturn = 0;
  WORD m_reopenPending = 0;
};

// Composition building (cmanager_compose.cpp): the bytes staged for one
// insertion and the display suppression.
struct Compose {
  unsigned char m_stageKana[kStageSize] = {};
  unsigned char m_stageAttr[kStageSize] = {};
  unsigned char m_stageFlags[kStageSize] = {};
  // Per staged byte the typed-key offset it starts at, relative to the
  // insertion point (kNoOffset: none of its own, a mark bound to the kana
  // before it), and one for the end.
  short m_stageOffset[kStageSize + 1] = {};
  BYTE m_dspSuppress = 0;
};

// The packet writers (cmanager_write.cpp): the result lengths, clause count
// and clause kinds that the commit procedures leave (ResultHyokiLen,
// ResultYomiLen, DecBunCnt and DecAttrTbl in the editing code), and the
// tables filled for the packet.
struct Results {
  WORD m_resultHyokiLen = 0;  // result length in bytes
  WORD m_resultYomiLen = 0;   // result reading length in bytes
  short m_resultClauseCount = 0;
  BYTE m_resultClauseAttr[CE_MAX_BUNSETU + 1] = {};
  DWORD m_resultClause[kClauseEntries] = {};
  DWORD m_resultReadClause[kClauseEntries] = {};
  WORD m_resultClauseKind[CE_MAX_BUNSETU + 1] = {};
  WORD m_undoCount = 0;
  WORD m_retKeyCode = 0;  // the key the fourth packet writer hands back
  // What a commit leaves beside them (cmanager_commit.cpp,
  // cmanager_decision.cpp): the romaji committed, the totals of the
  // composition taken before the commit, the source bytes of a reading
  // committed unconverted, the side candidate being committed (-1 none)
  // and the completion candidates among the side candidates.
  short m_resultRomaLen = 0;
  short m_romaCommitLen = 0;
  short m_totalBunsetuCnt = 0;
  short m_totalYomiLen = 0;
  short m_totalRomaLen = 0;
  short m_totalHyokiLen = 0;
  unsigned char m_decReadSource[CE_MAX_KANA + 1] = {};
  short m_abbrevBywaySel = -1;
  short m_abbrevBywayCnt = 0;
  short m_gakuOneBunFlg = 0;  // the next learning of the first clause adds 0x2000
  // Co-occurrence data of a partial commit (KakuCatInfo, KakuCatLen,
  // KakuCatText): of one clause with a state, its state, position and the
  // offsets of its own and its partner's text in m_kakuCatText; of more,
  // only the text bytes of the committed clauses that have a state.
  BYTE m_kakuCatInfo[4] = {};
  short m_kakuCatLen = 0;
  BYTE m_kakuCatText[kCatTextBytes] = {};
};

// State requests (cmanager_state.cpp).
struct StateRequests {
  BYTE m_modeRedisplay = 0;
  WORD m_compDisplayLen = 0;
  WORD m_undoCmd = 0;    // 1: the last commit may be undone
  WORD m_undoBubun = 0;  // 1: a partial commit of automatic conversion may be undone
  WORD m_undoCounter = 0;
  WORD m_undoPos = 0;
  WORD m_redo = 0;
  WORD m_pendingMsg = 0;
  WORD m_symbolReturn = 0;  // the symbol table's return word: 2 opened from code input
  WORD m_codeStep = 0;      // the code-input step word: digits typed
  WORD m_codmReturn = 0;    // 0x8000: start kanji input again after the key
  WORD m_henOverride = 0;   // request 368 set automatic conversion
  short m_savedHenMode = 0;
  BYTE m_learnMode = 0;   // request 6
  short m_okuriMode = 0;  // request 12
  // Data exchange: the extended file number (818), the sibling-component
  // item (819), the symbol table's current symbol, page and symbol count
  // (816, 817; its code is m_codeInputSymbol), and the wait for decision
  // data.
  WORD m_extFileNo = 0;
  WORD m_zorvetItem = 0;
  WORD m_kigoNo = 0;     // the focused symbol of the page
  WORD m_kigoPage = 0;   // the symbol focused before it
  WORD m_kigoCount = 0;  // valid symbols of the page
  WORD m_decHisWait = 0;
  // The session was opened on a desktop's common settings: its host keeps
  // the committed-string histories that typing may ask for.
  WORD m_desktopHistories = 0;
};

// Code input and the symbol table (cmanager_code_input.cpp); the digits
// typed are the input buffer's, their count m_codeStep, the page start
// m_codeInputSymbol.
constexpr int kKigoCellsMax = 32;
struct CodeInput {
  WORD m_codeMax = 4;          // digits of a code: 4, or 5 for kuten
  WCHAR m_codeChar[2] = {};    // the character of the typed code
  WORD m_kigoCommitted = 0;    // the symbol table was left by a commit
  WORD m_kigoWidth = 10;       // symbols of a page
  WORD m_kigoCellWidth = 1;    // guide-line cells of a symbol
  WORD m_kigoCodes[kKigoCellsMax] = {};  // the page's Shift-JIS codes
};

// Word deletion and typing-code input (cmanager_word_delete.cpp): the word
// offered for deletion and the window request it replaced.
constexpr int kTanDelUnits = 100;
constexpr int kTanDelReadMax = CE_MAX_KANA;
struct WordDeletion {
  WCHAR m_tanDelHyoki[kTanDelUnits + 1] = {};
  unsigned char m_tanDelYomi[kTanDelReadMax + 1] = {};  // reading code
  DWORD m_tanDelAbbrev = 0;   // the word offered is a prediction word
  short m_tanDelSavedWnd = -1;
  WORD m_directCodeFlag = 0;  // a typing-code result was a direct character code
};

// Reconversion and document feed (cmanager_reconvert.cpp): the text of
// request 291 and the following context that requests 290 and 293 keep
// for later conversions.
struct Reconversion {
  static constexpr int kReconvReading = 200, kReconvNotation = 100;
  static constexpr int kSfixReading = 60, kSfixNotation = 100;
  unsigned char m_reconvYomi[kReconvReading + 1] = {};
  WCHAR m_reconvHyoki[kReconvNotation + 1] = {};
  short m_reconvYomiLen = 0;
  short m_reconvHyokiLen = 0;   // bytes
  DWORD m_reconvSwitched = 0;   // request 290 left half-width direct input for kanji input
  DWORD m_sfixFlag = 0;         // a following context is held
  short m_sfixYomiLen = 0;      // bytes
  short m_sfixHyokiLen = 0;     // bytes
  unsigned char m_sfixYomi[kSfixReading + 1] = {};
  WCHAR m_sfixHyoki[kSfixNotation + 1] = {};  // packet field 312 points here
};

// Settings: defaults in SotoAllDataInit, set at open and by the option
// requests (cmanager_open.cpp, cmanager_option.cpp); the numbers are the
// requests that set them.
struct Settings {
  BYTE m_codeMode = 0;  // 5: code system, 0 JIS, 1 Shift-JIS, 2 ku-ten
  WORD m_codeInputSymbol = 0;
  BYTE m_hanInputAllowed = 0;          // 13: half-width (special) input allowed
  BYTE m_kutoMode = 0;                 // 14: punctuation switch
  BYTE m_hanMode = 0;                  // 25, 26
  BYTE m_kanaKind = 0;                 // the kana kind the width toggle returns to
  short m_imValid = 0;                 // 20: machine-switch permission
  BYTE m_spaceFnc = 0;                 // 45
  BYTE m_rmRcvMode = 0;                // 51
  BYTE m_preReadSw = 0;                // 64
  BYTE m_kAutoSw = 0;                  // 65
  short m_kohoSw1 = 0;                 // 66
  BYTE m_kohoSw2 = 0;                  // 67
  BYTE m_errMesSw = 0;                 // 68
  BYTE m_errBeepSw = 0;                // 69
  short m_autoRecType3 = 0;            // 76
  short m_proofCmntPos = 0;            // 89
  short m_kutoutenTransMode = 0;       // 96
  short m_kutoutenTransKind = 0;       // 97
  short m_tenKeyInputMode = 0;         // 101
  BYTE m_autoKanaLock = 0;             // 102
  short m_tenKeyResultMode = 0;        // 109
  BYTE m_spaceResultMode = 0;          // 113
  BYTE m_koteiResultMode = 0;          // 114
  BYTE m_autoKanaLockSub = 0;          // 119
  BYTE m_autoKanaLockHanMode = 0;      // 120
  short m_romanShiftAutoEijiMode = 0;  // 121
  short m_romanEijiReadMode = 0;       // 122
  BYTE m_shiftSpaceResultMode = 0;     // 124
  // Execute-substitution mode, 0 to 3 (option request 125): bit 0x1
  // launch "http:" addresses, bit 0x2 "mailto:" addresses.
  unsigned short m_execSubstMode = 0;
  DWORD m_useThreadMode = 0;               // 126
  short m_eijiSpaceFnoMode = 0;            // 127
  DWORD m_useExplainView = 0;              // 154
  short m_offResultStrMode = 0;            // 224
  short m_toggleMoveClauseMode = 0;        // 225
  short m_revertCurPosSaveMode = 0;        // 226
  short m_toggleBreadClauseMode = 0;       // 227
  short m_kanaAtohenMode = 0;              // 228
  DWORD m_autoAlphaInputMode = 0;          // 229
  DWORD m_kanaLockFuncDisable = 0;         // 231
  short m_incrementalExKeyMode = 0;        // 238
  DWORD m_incrementalMode = 0;             // 239
  DWORD m_tpMenuOffMode = 0;               // 833
  short m_inputMax = 0;                    // maximum number of input characters
  short m_bunMoveLoop = 0;                 // moving past the last or first clause wraps around
  BYTE m_mvApl = 0;                        // 1281, 1282: the maker application
  DWORD m_cnvSourceMode = 0;               // conversion-source option of request 1399
  WORD m_optWord = 0;                      // cursor-data option bits (0x02: the cursor is shown)
  short m_verticalKeyCorrect = 0;          // vertical-writing key correction
  short m_alwaysShowFuzoku = 0;            // always show ancillary words
  WORD m_conversionType = 0;               // the conversion type of the open parameters
  WCHAR m_cmntMark[2][kMarkLen + 1] = {};  // 83: proof-reading comment marks
  WORD m_cmntMarkLen[2] = {};
  WCHAR m_cmntIndexMark[kMarkLen + 1] = {};  // 91
  WORD m_cmntIndexMarkLen = 0;
  AUTO_ALPHAINPUT_DATA* m_autoAlpha[kAutoAlphaMax] = {};  // 230
  WORD m_autoAlphaOrder[kAutoAlphaMax] = {};              // longest text first
  WORD m_sKeyCode[4] = {};                                // 18
  WORD m_tKeyCode[4] = {};                                // 19
  BYTE m_keyValid[33] = {};                               // key-validity bytes
  WORD m_apExtMlXchgType1 = 0;                            // 801
  WORD m_apExtMlXchgType2 = 0;                            // 802
  WORD m_apExtMlXchgType3 = 0;                            // 803
  // Association dictionaries kept at open (OpenSynDataSet).
  std::string m_synPath[QUIBOP_LIST_COUNT];
  DWORD m_synValue[QUIBOP_LIST_COUNT] = {};
  int m_bSynDataSet = 0;
  DWORD m_dsyOnMemoryPending = 0;  // 39: the on-memory use an engine takes when bound
  // The spreadsheet-function dictionary that the abbreviation record is
  // left describing; its storage lives as long as the session.
  std::string m_excelFnPath;
};

// The data of one session.
struct SessionData : SessionObjects,
                     SessionState,
                     RequestCycle,
                     Display,
                     Candidates,
                     KeyMachine,
                     Editing,
                     Modes,
                     Compose,
                     AnalysisThread,
                     ReferenceWorker,
                     Results,
                     StateRequests,
                     CodeInput,
                     WordDeletion,
                     Reconversion,
                     Settings {};

}  // namespace cmanager

#endif  // QUIB_CE_SOTO_CMANAGER_DATA_H
