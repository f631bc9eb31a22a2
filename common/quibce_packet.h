// The request packet: one per request, owned by the caller (the host or the
// input-method shell). The caller fills the key or argument fields and the
// session answers in the same packet: result kind, composition, committed
// text, candidate-window, guide-line and status information, and a pointer
// to the extra-output record.
//
// This header is shared by the core library, the development host and the
// tests, so it uses nothing but the Win32 integer types. Records of the
// session that the packet only points to (clause and candidate tables, the
// engine state, the manager, ...) appear here as untyped pointers.
//
// Layout. The packet was designed for 32-bit pointers: 352 bytes, every
// field at a fixed byte offset (noted after each field). In a native build
// the pointer fields are pointer-sized, so the offsets behind the first
// pointer move; the field order stays, and so does the contiguity of the
// 16/32-bit word areas, which the static_asserts below check in every build
// (and the full offsets in a build with 4-byte pointers). Callers address
// fields by name, never by byte offset.
//
// Every pointer the session writes into the packet points into memory of the
// session and stays valid only until the next request on that session.
#ifndef QUIB_COMMON_QUIBCE_PACKET_H
#define QUIB_COMMON_QUIBCE_PACKET_H

#include <cstddef>

#include "common/quibce_protocol.h"
#include "common/win_type.h"

// The extra-output record that packet field pExtra points to. It lives in
// the session and is rewritten by every display fill.
typedef struct _tagQUIBCEEXTRA {
  void* pNaviData;            // 0: navigation data (4,112 bytes) when it changed, else null
  DWORD dwReserved4;          // 4
  WCHAR* pDecCorrectText;     // 8: decision-correction text; always null
  WORD wDirectCommit;         // 12: 1 when pDirectCommitText holds a text to commit directly
  WORD wReserved14;           // 14
  WCHAR* pDirectCommitText;   // 16
  void* pAutoHistory;         // 20: automatic-history data for the caller's history store
  SHORT nBywayEvent;          // 24: side candidates: 1 shown, 2 gone, 3 changed, 0 none
  WORD wReserved26;           // 26
  void* pBywayCandidateMgr;   // 28: handle of the side-candidate accessors
  DWORD dwAssocAvailable;     // 32: association candidates available
  DWORD dwAssocCheck;         // 36: 0 not applicable, 1 found, 3 none found
  WCHAR* pAssocKey;           // 40: association key text, or null
  void* pKohoGroupList;       // 44: candidate-group list while association candidates show
  DWORD dwExplainEventValid;  // 48: 1 when an explanation-view event is present
  DWORD dwExplainShow;        // 52: non-zero show the explanation view, 0 hide it
  DWORD dwExplainEvent;       // 56: 1 shown, 2 gone, 3 shown and changed, 0 none
  void* pExplainData;         // 60
  DWORD dwReserved64;         // 64
  DWORD dwForceClose;         // 68: close the input method after the update
  void* pCorrectHistory;      // 72: correction-history ring (4,096 bytes) when it changed
  DWORD dwIncrementalMode;    // 76
  WCHAR* pCopyText;           // 80: text to copy for result kind 0x853B
  DWORD dwCopyTextLen;        // 84
  DWORD dwSpreadsheetMode;    // 88: spreadsheet-function input mode on
  DWORD dwProofMode;          // 92: current proof-reading mode
  DWORD dwSubstProposal;      // 96: 1 when a substitution-learning proposal is present
  DWORD dwSubstPos1;          // 100
  DWORD dwSubstPos2;          // 104
  WCHAR* pSubstText;          // 108: proposal text, at most 100 characters
  BYTE* pSubstReading;        // 112: proposal reading, at most 32 bytes
} QUIBCEEXTRA;

// Number of argument words (offsets 256 to 282) and pointer arguments
// (offsets 288 to 332).
enum { QUIBCE_ARG_WORDS = 14, QUIBCE_ARG_PTRS = 12 };

// The guide-line record of packet pointer 192: what the guide line shows
// (the kind and flags of its information), the item selection, and for
// code input the code typed so far and the character it gives. Fixed
// offsets (no pointers), so the same bytes in every build.
enum {
  QUIBCE_GUIDE_CELLS = 81,        // units of each text, terminator included
  QUIBCE_GUIDE_SHOWCODE = 0x0002  // dwFlags: wzCode is to be shown
};
typedef struct _tagQUIBCEGUIDEREC {
  DWORD dwReserved0[2];                 // 0
  DWORD dwKind;                         // 8: 1 code input, 2 symbol table, 4 candidates, 8 error, 256 comment
  DWORD dwKindFlags;                    // 12: the flags that came with the kind
  DWORD dwReserved16[4];                // 16
  DWORD dwCellCount;                    // 32: units of wzCells to show (0: none)
  DWORD dwSelection;                    // 36: the guide-line item selection bits
  DWORD dwFlags;                        // 40: QUIBCE_GUIDE_ bits
  DWORD dwCodeKind;                     // 44: 1 the typed code beside the cursor
  BYTE byReserved48[60];                // 48
  WCHAR wzCells[QUIBCE_GUIDE_CELLS];    // 108: code input: the character the code gives
  WCHAR wzCode[QUIBCE_GUIDE_CELLS];     // 270: code input: the digits typed
} QUIBCEGUIDEREC;

// The comment record of packet pointer 204: the comment of the focused
// clause, whose text pointer 200 also gives. The text holds its
// proof-reading part first (that many units, the line feed that separates
// it from the word comments included), lines separated by U+000A.
typedef struct _tagQUIBCECMNTREC {
  WORD wKouseiLen;
  WCHAR wzText[101];  // at most 100 units and the terminator
} QUIBCECMNTREC;

typedef struct _tagQUIBCEPACKET {
  // Key and input words; result and display words.
  SHORT nResultKind;        // 0: what the caller must do (QUIBCE_RES_ values)
  WORD wKeyCode;            // 2: in: engine key code (QUIBCE_KEY_) of the key requests
  BYTE byMouseAction;       // 4: in: mouse action code (3/19/35 press, 4/20/36 release)
  BYTE byMouseActionHigh;   // 5: 0
  SHORT nMouseClause;       // 6: in: mouse clause index
  SHORT nMousePos;          // 8: in: mouse character position
  SHORT nMouseFlag;         // 10: in: mouse flag (1 or 0)
  WORD wRetKeyCode;         // 12: the key handed back (result kind 1)
  WORD wCandWndCmd;         // 14: candidate-window command (low: now, high: before)
  WORD wUIRequest;          // 16: user-interface request bits (beep, kana lock)
  WCHAR wcDirectChar;       // 18: in: the character of QUIBCE_KEY_DIRECT_CHAR
  WORD wKohoCount;          // 20: candidates in the current list
  WORD wKohoSelect;         // 22: index of the selected candidate
  WORD* pDrmSearchState;    // 24: three words of dictionary-reference search state
  void* pDrmIF;             // 28: the session's dictionary-reference interface, or null
  DWORD dwKohoGroupRange;   // 32: candidate-group range of the current page
  DWORD dwDelayedRequest;   // 36: delayed-request code for the caller (0 none)
  SHORT nHanCommitKey;      // 40: in: forced half-width commit key of QUIBCE_REQ_KEY
  WORD wReserved42;         // 42
  WORD wDelayedCommitLen;   // 44: 0 commit at once, else commit by timer from this length
  WORD wHistoryBits;        // 46: 0x01 history, 0x02 learning history, 0x04 automatic, 0x08 execute
  WORD wPreCommit;          // 48: 1 while the pre-commit state is on
  WORD wPreCommitOrg;       // 50: the pre-commit state when the request began
  WORD wAbbrevDecoration;   // 52: completion-decoration word
  WORD wShiftWatch;         // 54: non-zero: watch the shift key alone
  WORD wNormalKoho;         // 56: 1 when candidates come from the normal conversion
  WORD wSpellDecoration;    // 58: spell-check decoration of the current candidates
  WORD wConversionType;     // 60
  WORD wReserved62;         // 62
  WORD wDisplayValid;       // 64: 1 when the display fields were filled by this request
  WORD wChangeBits;         // 66: change bits (QUIBCE_CHG_ values)
  WORD wCompLen;            // 68: composition length in characters
  WORD wCompReadLen;        // 70: composition reading length in bytes
  WORD wCompClauseCount;    // 72
  WORD wCursorPos;          // 74: valid with QUIBCE_CHG_CURSOR
  WORD wHighlightStart;     // 76: valid with QUIBCE_CHG_HIGHLIGHT
  WORD wResultLen;          // 78: committed text length in characters
  WORD wResultReadLen;      // 80
  WORD wResultClauseCount;  // 82
  WORD wModeTextLen;        // 84: valid with QUIBCE_CHG_MODETEXT
  WORD wGuideLen;           // 86
  SHORT nErrorKind;         // 88: valid with QUIBCE_CHG_ERROR
  SHORT nErrorParam;        // 90
  BYTE byInputMachine;      // 92: 0 off, 1 kanji, 2 half-width, 3 code input, 4 symbol table
  BYTE byInputState;        // 93
  BYTE byInputCharType;     // 94: input-mode kind (low nibble), 0x10 forced, 0x20 temporary
  BYTE byKanaInputOff;      // 95: 1 when kana input is off
  BYTE byLearnMode;         // 96
  BYTE byConversionMode;    // 97
  BYTE byHanMode;           // 98: half-width (typing-code) mode, 0 to 4
  BYTE byTypingShift;       // 99: pending shift mark of typing-code input
  WORD wCodeInputMode;      // 100
  WORD wErrorTextLen;       // 102
  WORD wResultClass;        // 104: 1, 2, 3 or 16
  WORD wCompDisplayFlag;    // 106: 1 or 2
  WORD wOkuriganaMode;      // 108
  BYTE byPunctKind;         // 110
  BYTE byPunctConv;         // 111
  void* pEngineWorkBuf;     // 112: one of the engine's work buffers, passed through
  BYTE byRawEngineKind;     // 116: raw input-character kind of the engine
  BYTE byRawForcedKind;     // 117: the session's forced kind
  BYTE byKougotaiMode;      // 118
  BYTE byFukugoSubMode;     // 119: compound-word sub-mode
  WORD wDefaultDic;         // 120
  WORD wActiveDic;          // 122
  WORD wModeState;          // 124: valid with QUIBCE_CHG_MODESTATE
  WORD wCandWndFlags;       // 126: candidate-window flags (QUIBCE_CWF_ values)

  // Display pointers, all into session memory.
  WCHAR* pCompText;             // 128
  WORD* pCompAttr;              // 132: one word per character
  DWORD* pCompClause;           // 136: clause boundaries in characters
  BYTE* pCompReading;           // 140: reading code
  BYTE* pCompReadingAttr;       // 144
  DWORD* pCompReadingClause;    // 148
  WCHAR* pResultText;           // 152
  DWORD* pResultClause;         // 156: clause count + 1 entries, in characters
  BYTE* pResultReading;         // 160
  DWORD* pResultReadingClause;  // 164
  WORD* pResultClauseKind;      // 168: one word per result clause
  WCHAR* pModeText;             // 172
  void* pModeAttr;              // 176
  WCHAR* pGuideText;            // 180: length in wGuideLen
  WORD* pGuideAttr;             // 184
  WCHAR* pErrorText;            // 188: length in wErrorTextLen
  QUIBCEGUIDEREC* pGuideRecord; // 192: the guide-line record
  void* pCompWordInfo;          // 196: word-information entries of the composition clauses
  WCHAR* pCmntText;             // 200: valid with QUIBCE_CHG_COMMENT
  QUIBCECMNTREC* pCmntRecord;   // 204: the focused clause's comment record, or null
  WCHAR* pCmntMark;             // 208: the mark put before commented candidates
  void* pKohoTable;             // 212: the candidate table
  BYTE* pKohoBuf;               // 216: the candidate text buffer
  void* pDecWordInfo;           // 220: word-information entries of the committed clauses
  WCHAR* pKohoTitle;            // 224: candidate-window title
  void* pYoureiCmnt;            // 228: usage-example comments, or null
  DWORD dwAbbrevKoho;           // 232: completion-candidate word (0 none pending)
  WCHAR* pAbbrevText;           // 236: completion text; empty when none
  void* pCommonData;            // 240: changed common engine settings (1,080 bytes), or null
  QUIBCEEXTRA* pExtra;          // 244: the extra-output record
  void* pConvertEngine;         // 248: the session's engine state
  void* pManager;               // 252: the session's manager

  // Argument area: word N of a handler's description is wArg[(N - 256) / 2],
  // pointer N is pArg[(N - 288) / 4].
  WORD wArg[QUIBCE_ARG_WORDS];  // 256-282: wArg[0] in: argument, out: answer
  BYTE byReserved284[4];        // 284: neither read nor written by the session
  void* pArg[QUIBCE_ARG_PTRS];  // 288-332
  BYTE byReserved336[16];       // 336: neither read nor written by the session
} QUIBCEPACKET;

// The clause and candidate records that pCompWordInfo, pDecWordInfo and
// pKohoTable point to are arrays; a caller steps through them by these sizes
// (the engine checks them against its records) and reads only the bytes
// named here, which lie at the same offsets in every build.
enum {
  QUIBCE_HTBL_SIZE = sizeof(void*) == 4 ? 72 : 88,    // candidate-table row
  QUIBCE_HTBL2_SIZE = sizeof(void*) == 4 ? 96 : 120,  // word-information entry
  QUIBCE_WI_HYOKI_LEN = 0,                            // byte: notation length in bytes
  QUIBCE_WI_FUZO_LEN = 1,                             // byte: reading bytes after the stem
  QUIBCE_WI_HINSI_NO = 28,                            // byte: part-of-speech code
};

// The records of the dictionary-reference requests 215 and 220 (packet
// pointer 288): fields numbered as 32-bit words in the 32-bit layout, the
// text buffers pointer-sized. The second is also the reference block of the
// open parameters (pDrmData): the lists of reference dictionaries, their
// settings and the two modules the engines load.
typedef struct _tagQUIBDRMSEARCHINFO {
  DWORD dwReserved0;
  char* pText[2];             // [1], [2]: texts whose first byte a query clears
  DWORD dwSearchTarget;       // [3]
  DWORD dwEnglishDicStatus;   // [4]
} QUIBDRMSEARCHINFO;

enum { QUIBCE_DRM_DICS = 30 };  // reference dictionaries of each language

typedef struct _tagQUIBDRMSEARCHINFOEX {
  char* pRichModuleName;                  // [0]: rich-dictionary module name, or null
  char* pJapaneseName[QUIBCE_DRM_DICS];  // [1..30]: name buffers
  char* pEnglishName[QUIBCE_DRM_DICS];   // [31..60]
  DWORD dwJapaneseFlag[QUIBCE_DRM_DICS];  // [61..90]
  DWORD dwEnglishFlag[QUIBCE_DRM_DICS];   // [91..120]
  DWORD dwSearchTarget;                   // [121]
  DWORD dwEnglishDicStatus;               // [122]
  DWORD dwEnable;                         // [123]: 0 switches the reference off
  char* pRecordMgrPath;                   // [124]: record-manager module path, or null
  WORD wEnabledType;  // byte 500
  WORD wReserved502;
} QUIBDRMSEARCHINFOEX;

// Layout checks. QUIBCE_AT(field, N): at byte N of the 32-bit layout.
// QUIBCE_RUN(first, field, N0, N): field lies as far behind first as in the
// 32-bit layout (first at N0, field at N), in every build.
#define QUIBCE_AT(type, field, n) \
  static_assert(sizeof(void*) != 4 || offsetof(type, field) == (n), #field " offset")
#define QUIBCE_RUN(type, first, field, n0, n) \
  static_assert(offsetof(type, field) - offsetof(type, first) == (n) - (n0), #field " offset")

static_assert(offsetof(QUIBCEPACKET, nResultKind) == 0, "packet layout");
static_assert(offsetof(QUIBCEPACKET, wKeyCode) == 2, "packet layout");
static_assert(offsetof(QUIBCEPACKET, byMouseAction) == 4, "packet layout");
static_assert(offsetof(QUIBCEPACKET, nMouseFlag) == 10, "packet layout");
static_assert(offsetof(QUIBCEPACKET, wcDirectChar) == 18, "packet layout");
static_assert(offsetof(QUIBCEPACKET, wKohoSelect) == 22, "packet layout");
static_assert(offsetof(QUIBCEPACKET, pDrmSearchState) == 24, "packet layout");
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, dwDelayedRequest, 32, 36);
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, nHanCommitKey, 32, 40);
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, wDelayedCommitLen, 32, 44);
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, wConversionType, 32, 60);
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, wDisplayValid, 32, 64);
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, wChangeBits, 32, 66);
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, nErrorKind, 32, 88);
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, byInputMachine, 32, 92);
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, wCodeInputMode, 32, 100);
QUIBCE_RUN(QUIBCEPACKET, dwKohoGroupRange, byPunctConv, 32, 111);
QUIBCE_RUN(QUIBCEPACKET, byRawEngineKind, byKougotaiMode, 116, 118);
QUIBCE_RUN(QUIBCEPACKET, byRawEngineKind, wDefaultDic, 116, 120);
QUIBCE_RUN(QUIBCEPACKET, byRawEngineKind, wCandWndFlags, 116, 126);
QUIBCE_RUN(QUIBCEPACKET, wArg, byReserved284, 256, 284);
QUIBCE_AT(QUIBCEPACKET, dwKohoGroupRange, 32);
QUIBCE_AT(QUIBCEPACKET, pEngineWorkBuf, 112);
QUIBCE_AT(QUIBCEPACKET, byRawEngineKind, 116);
QUIBCE_AT(QUIBCEPACKET, pCompText, 128);
QUIBCE_AT(QUIBCEPACKET, pCompWordInfo, 196);
QUIBCE_AT(QUIBCEPACKET, pKohoTable, 212);
QUIBCE_AT(QUIBCEPACKET, dwAbbrevKoho, 232);
QUIBCE_AT(QUIBCEPACKET, pCommonData, 240);
QUIBCE_AT(QUIBCEPACKET, pExtra, 244);
QUIBCE_AT(QUIBCEPACKET, pManager, 252);
QUIBCE_AT(QUIBCEPACKET, wArg, 256);
QUIBCE_AT(QUIBCEPACKET, pArg, 288);
QUIBCE_AT(QUIBCEPACKET, byReserved336, 336);
static_assert(sizeof(void*) != 4 || sizeof(QUIBCEPACKET) == 352, "packet size");

QUIBCE_RUN(QUIBCEEXTRA, dwAssocAvailable, dwAssocCheck, 32, 36);
QUIBCE_RUN(QUIBCEEXTRA, dwExplainEventValid, dwExplainEvent, 48, 56);
QUIBCE_RUN(QUIBCEEXTRA, dwSpreadsheetMode, dwSubstPos2, 88, 104);
QUIBCE_AT(QUIBDRMSEARCHINFO, dwSearchTarget, 12);
QUIBCE_AT(QUIBDRMSEARCHINFOEX, pJapaneseName, 4);
QUIBCE_AT(QUIBDRMSEARCHINFOEX, pEnglishName, 124);
QUIBCE_AT(QUIBDRMSEARCHINFOEX, dwJapaneseFlag, 244);
QUIBCE_AT(QUIBDRMSEARCHINFOEX, dwSearchTarget, 484);
QUIBCE_AT(QUIBDRMSEARCHINFOEX, dwEnable, 492);
QUIBCE_AT(QUIBDRMSEARCHINFOEX, pRecordMgrPath, 496);
QUIBCE_AT(QUIBDRMSEARCHINFOEX, wEnabledType, 500);
QUIBCE_RUN(QUIBDRMSEARCHINFOEX, dwJapaneseFlag, dwEnable, 244, 492);
static_assert(sizeof(void*) != 4 || sizeof(QUIBDRMSEARCHINFOEX) == 504, "reference block size");
QUIBCE_AT(QUIBCEEXTRA, wDirectCommit, 12);
QUIBCE_AT(QUIBCEEXTRA, nBywayEvent, 24);
QUIBCE_AT(QUIBCEEXTRA, dwForceClose, 68);
QUIBCE_AT(QUIBCEEXTRA, pCorrectHistory, 72);
QUIBCE_AT(QUIBCEEXTRA, dwSpreadsheetMode, 88);
QUIBCE_AT(QUIBCEEXTRA, pSubstReading, 112);
static_assert(sizeof(void*) != 4 || sizeof(QUIBCEEXTRA) == 116, "extra-output record size");
static_assert(sizeof(QUIBCECMNTREC) == 204, "comment record size");
static_assert(offsetof(QUIBCEGUIDEREC, dwKind) == 8 && offsetof(QUIBCEGUIDEREC, dwCellCount) == 32 &&
                  offsetof(QUIBCEGUIDEREC, dwSelection) == 36 && offsetof(QUIBCEGUIDEREC, dwFlags) == 40 &&
                  offsetof(QUIBCEGUIDEREC, dwCodeKind) == 44 && offsetof(QUIBCEGUIDEREC, wzCells) == 108 &&
                  offsetof(QUIBCEGUIDEREC, wzCode) == 270 && sizeof(QUIBCEGUIDEREC) == 432,
              "guide-line record layout");

#undef QUIBCE_AT
#undef QUIBCE_RUN

#endif  // QUIB_COMMON_QUIBCE_PACKET_H
