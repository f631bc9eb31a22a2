// The blocks of an input context that the user-interface controller writes
// and the windows read: the candidate-information block with its one
// candidate list, the composition-string block with its second header and
// clause area, and the guide-line block.
//
// Readers use the names below, never raw offsets. Blocks that hold no
// pointer keep the same size and offsets on every build; the candidate
// list's extension holds four pointers, which are pointer-sized here, so it
// is 88 bytes on a 32-bit build and 112 natively (each pointer 8-aligned).
// Everything that follows the extension moves with its size; the string
// areas keep their byte counts.
#ifndef QUIB_SHELL_IME_BLOCKS_H
#define QUIB_SHELL_IME_BLOCKS_H

#include <cstddef>

#include "common/win_type.h"
#include "platform/imm.h"

// ---------------------------------------------------------------------------
// Candidate-information block: CANDIDATEINFO (one list, at kCandListOffset),
// then the list: the six CANDIDATELIST words, twelve parallel arrays of one
// word per candidate (array k at 24 + 4 k count), the extension at
// 24 + 48 count, and from the string-area offset the texts the list points
// to by offset (counted from the list's start).

// The twelve per-candidate arrays.
enum QuibCandArray {
  kCandDisplayText = 0,  // offset of the display text (UTF-16 with the wide flag, else 8-bit)
  kCandWideText = 1,     // offset of the UTF-16 text
  kCandAttribute = 2,    // windows: distance in bytes of the ancillary part from the reading's end
  kCandValue = 3,        // windows: length in bytes of that ancillary part
  kCandBit23 = 4,        // windows: has-comment flag
  kCandBit24 = 5,        // windows: substitute flag
  kCandSecondText = 6,   // offset of the second text (UTF-16): the comment
  kCandSpecial = 7,      // special flag
  kCandValue1 = 8,       // usage-example id (16-bit, sign-extended)
  kCandValue2 = 9,       // usage-example sub-id (16-bit, sign-extended)
  kCandValue3 = 10,      // stroke count (16-bit, sign-extended)
  kCandLastValue = 11,   // ancillary-part flags: 0x80 8-bit text, 1 katakana, 2 replace small kana
  kCandArrayCount = 12
};

// The list extension: 22 words after the last array. The comments give the
// writer's name first and then the role the windows read it in.
struct QuibCandListExt {
  DWORD dwStringOffset;   // 1: offset of the string area
  DWORD dwWideList;       // 2: 1 expanded (all-candidates) list, 0 normal, -1 never opened
  DWORD dwColumns;        // 3: 7 for the expanded list, 1 for the normal one
  DWORD dwShown;          // 4: shown flag (bListOpen)
  DWORD dwCarried;        // 5: carried over from the previous opening
  DWORD dwReadingOffset;  // 6: the clause reading (reading code) as list title
  DWORD dwFlagA;          // 7: decoration flag
  DWORD dwFlagB;          // 8: alternative-readings flag
  DWORD dwListKind;       // 9: candidate state: 0 conversion, 1 completion, 2 decision history, 3 spelling, 4 association
  DWORD dwSecondKind;     // 10: sort state: 0 none, 1 first, 2 last character, 4 radical (dwListKind of the radical window)
  DWORD dwTitleOffset;    // 11: UTF-16 title: decoration text of candidate 0
  DWORD dwOtherReadingsOffset;  // 12: other-readings block (a nested list of 8-bit readings)
  void* pGroupData;       // 13: group data; then the vector of usage-example comments
  DWORD dwThirdKind;      // 14: expand-change flag (dwHomonymRequest)
  void* pWord;            // 15: word pointer: radical sort record
  DWORD dwWord;           // 16: word: pending radical-window command (dwBusyuKey)
  DWORD dwFlagC;          // 17: decoration kind (1 spelling)
  // 18: flag D in the high byte (spelling-case-expanded), the low byte of
  // value E in the low byte (spelling state: 0 none, 1 correct, 2 candidate
  // at 0, 255 not registered).
  DWORD dwFlagDValueE;
  void* pDrmIF;           // 19: the list's dictionary-reference interface (CDrmIF)
  DWORD dwValueG;         // 20: candidate-group handle: group pair (high 16 first boundary, low 16 next start; -1 none)
  DWORD dwDisplayHint;    // 21: display hint
  void* pKohoGroupList;   // 22: value H, the CKohoGroupList
};

namespace quib_blocks_layout {
constexpr bool k32 = sizeof(void*) == 4;
}  // namespace quib_blocks_layout

static_assert(offsetof(QuibCandListExt, dwWideList) == 4 && offsetof(QuibCandListExt, dwColumns) == 8 &&
                  offsetof(QuibCandListExt, dwShown) == 12 && offsetof(QuibCandListExt, dwReadingOffset) == 20 &&
                  offsetof(QuibCandListExt, dwFlagA) == 24 && offsetof(QuibCandListExt, dwListKind) == 32 &&
                  offsetof(QuibCandListExt, dwSecondKind) == 36 && offsetof(QuibCandListExt, dwTitleOffset) == 40 &&
                  offsetof(QuibCandListExt, dwOtherReadingsOffset) == 44 &&
                  offsetof(QuibCandListExt, pGroupData) == 48,
              "extension words 1 to 13 hold no pointer before them");
static_assert(offsetof(QuibCandListExt, dwThirdKind) == (quib_blocks_layout::k32 ? 52 : 56) &&
                  offsetof(QuibCandListExt, pWord) == (quib_blocks_layout::k32 ? 56 : 64) &&
                  offsetof(QuibCandListExt, dwWord) == (quib_blocks_layout::k32 ? 60 : 72) &&
                  offsetof(QuibCandListExt, dwFlagC) == (quib_blocks_layout::k32 ? 64 : 76) &&
                  offsetof(QuibCandListExt, dwFlagDValueE) == (quib_blocks_layout::k32 ? 68 : 80) &&
                  offsetof(QuibCandListExt, pDrmIF) == (quib_blocks_layout::k32 ? 72 : 88) &&
                  offsetof(QuibCandListExt, dwValueG) == (quib_blocks_layout::k32 ? 76 : 96) &&
                  offsetof(QuibCandListExt, dwDisplayHint) == (quib_blocks_layout::k32 ? 80 : 100) &&
                  offsetof(QuibCandListExt, pKohoGroupList) == (quib_blocks_layout::k32 ? 84 : 104) &&
                  sizeof(QuibCandListExt) == (quib_blocks_layout::k32 ? 88 : 112),
              "extension words 14 to 22");
static_assert(sizeof(CANDIDATEINFO) == 144 && sizeof(CANDIDATELIST) == 28, "standard candidate records");

// Offset of the one list in the candidate-information block.
constexpr DWORD kCandListOffset = sizeof(CANDIDATEINFO);
// Part of a list that is not per candidate or string area: the header (with
// its one-entry offset array), then the extension.
constexpr DWORD kCandListFixedSize = sizeof(CANDIDATELIST) + sizeof(QuibCandListExt);
static_assert(!quib_blocks_layout::k32 || kCandListFixedSize == 116, "32-bit list without candidates");
constexpr DWORD kCandInitialCapacity = 30;

// Bytes of string area for a list of `capacity` candidates (9,040 for 30).
constexpr DWORD CandStringAreaSize(DWORD capacity) { return 264 * capacity + 1120; }
// Offset of the string area from the list's start.
constexpr DWORD CandStringAreaOffset(DWORD capacity) { return kCandListFixedSize + 48 * capacity; }
constexpr DWORD CandListSize(DWORD capacity, DWORD stringBytes) { return CandStringAreaOffset(capacity) + stringBytes; }
constexpr DWORD CandInfoBlockSize(DWORD capacity, DWORD stringBytes) {
  return kCandListOffset + CandListSize(capacity, stringBytes);
}
static_assert(CandStringAreaSize(30) == 9040 && CandStringAreaSize(31) == 9304, "string areas");
static_assert(!quib_blocks_layout::k32 || (CandListSize(30, 9040) == 10596 && CandInfoBlockSize(30, 9040) == 10740),
              "32-bit initial candidate block");

// Array k of a list, placed by the list's count.
inline DWORD* CandListArray(CANDIDATELIST* list, int k) {
  return reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(list) + 24 + 4 * static_cast<size_t>(k) * list->dwCount);
}
inline const DWORD* CandListArray(const CANDIDATELIST* list, int k) {
  return CandListArray(const_cast<CANDIDATELIST*>(list), k);
}
// The extension, at 24 + 48 count: it moves when the count changes.
inline QuibCandListExt* CandListExt(CANDIDATELIST* list) {
  return reinterpret_cast<QuibCandListExt*>(reinterpret_cast<BYTE*>(list) + 24 +
                                            4 * static_cast<size_t>(kCandArrayCount) * list->dwCount);
}
inline const QuibCandListExt* CandListExt(const CANDIDATELIST* list) {
  return CandListExt(const_cast<CANDIDATELIST*>(list));
}

// ---------------------------------------------------------------------------
// Composition-string block (6,836 bytes): the standard record in the
// controller's width (UTF-16 with the wide flag, else 8-bit; lengths in
// characters, standard attributes), whose private area is a second record
// of the same shape always in UTF-16 (lengths in bytes, the engine's
// attributes), whose own private area is the clause area.

// The clause area: the second record's private area (528 bytes).
struct QuibCompClauseArea {
  DWORD dwDisplayMode2;
  DWORD dwDisplayMode1;
  DWORD dwCompositionFlag;
  DWORD dwFontNameSize;  // bytes with the terminator, 0 for none; the composition windows' input-mark flag
  DWORD dwFontNameOffset;  // 56
  DWORD dwResultClauseByteCount;
  DWORD dwResultClauseBytesOffset, dwResultClauseBytesSize;  // 120, 102
  DWORD dwClauseBytesAOffset, dwClauseBytesASize;            // 222, 102
  DWORD dwClauseBytesBOffset, dwClauseBytesBSize;            // 324, 102
  DWORD dwClauseBytesCOffset;                                // 426
  DWORD dwReserved;
  WCHAR wzFontName[32];
  BYTE abResultClauseBytes[102];
  BYTE abClauseBytesA[102];
  BYTE abClauseBytesB[102];
  BYTE abClauseBytesC[102];
};
static_assert(offsetof(QuibCompClauseArea, dwFontNameSize) == 12 &&
                  offsetof(QuibCompClauseArea, dwResultClauseByteCount) == 20 &&
                  offsetof(QuibCompClauseArea, dwClauseBytesCOffset) == 48 &&
                  offsetof(QuibCompClauseArea, wzFontName) == 56 &&
                  offsetof(QuibCompClauseArea, abResultClauseBytes) == 120 &&
                  offsetof(QuibCompClauseArea, abClauseBytesA) == 222 &&
                  offsetof(QuibCompClauseArea, abClauseBytesB) == 324 &&
                  offsetof(QuibCompClauseArea, abClauseBytesC) == 426 && sizeof(QuibCompClauseArea) == 528,
              "clause area");

// The second record (3,280 bytes), in the primary record's private area.
struct QuibWideCompStr {
  COMPOSITIONSTRING header;
  // Capacities the writer uses: 202 bytes of text (terminator included),
  // 101 attribute bytes, 408 bytes of clause offsets; the result text 204.
  WCHAR wzCompReadStr[101];
  BYTE abCompReadAttr[102];
  DWORD adwCompReadClause[102];
  WCHAR wzCompStr[102];
  BYTE abCompAttr[104];
  DWORD adwCompClause[102];
  WCHAR wzResultReadStr[102];
  DWORD adwResultReadClause[102];
  WCHAR wzResultStr[102];
  DWORD adwResultClause[102];
  QuibCompClauseArea clauses;
};
static_assert(offsetof(QuibWideCompStr, wzCompReadStr) == 100 && offsetof(QuibWideCompStr, abCompReadAttr) == 302 &&
                  offsetof(QuibWideCompStr, adwCompReadClause) == 404 &&
                  offsetof(QuibWideCompStr, wzCompStr) == 812 && offsetof(QuibWideCompStr, abCompAttr) == 1016 &&
                  offsetof(QuibWideCompStr, adwCompClause) == 1120 &&
                  offsetof(QuibWideCompStr, wzResultReadStr) == 1528 &&
                  offsetof(QuibWideCompStr, adwResultReadClause) == 1732 &&
                  offsetof(QuibWideCompStr, wzResultStr) == 2140 &&
                  offsetof(QuibWideCompStr, adwResultClause) == 2344 &&
                  offsetof(QuibWideCompStr, clauses) == 2752 && sizeof(QuibWideCompStr) == 3280,
              "second composition record");

// The whole block. Text areas are bytes: they hold UTF-16 or 8-bit text
// as the controller's width says.
struct QuibCompStrBlock {
  COMPOSITIONSTRING header;
  // Capacities the writer uses: the reading's text and attributes 404
  // bytes wide or 202 narrow, the composition's 203, the result text 204,
  // clause offsets 408 bytes (102 entries).
  BYTE compReadStr[404];
  BYTE compReadAttr[404];
  DWORD adwCompReadClause[102];
  BYTE compStr[204];
  BYTE compAttr[204];
  DWORD adwCompClause[102];
  BYTE resultReadStr[404];
  DWORD adwResultReadClause[102];
  BYTE resultStr[204];
  DWORD adwResultClause[102];
  QuibWideCompStr wide;
};
static_assert(offsetof(QuibCompStrBlock, compReadStr) == 100 && offsetof(QuibCompStrBlock, compReadAttr) == 504 &&
                  offsetof(QuibCompStrBlock, adwCompReadClause) == 908 &&
                  offsetof(QuibCompStrBlock, compStr) == 1316 && offsetof(QuibCompStrBlock, compAttr) == 1520 &&
                  offsetof(QuibCompStrBlock, adwCompClause) == 1724 &&
                  offsetof(QuibCompStrBlock, resultReadStr) == 2132 &&
                  offsetof(QuibCompStrBlock, adwResultReadClause) == 2536 &&
                  offsetof(QuibCompStrBlock, resultStr) == 2944 &&
                  offsetof(QuibCompStrBlock, adwResultClause) == 3148 && offsetof(QuibCompStrBlock, wide) == 3556 &&
                  sizeof(QuibCompStrBlock) == 6836,
              "composition block");

// ---------------------------------------------------------------------------
// Guide-line block (1,620 bytes): the standard record, its text at 28, and
// the private area from 284 (1,336 bytes).
struct QuibGuideLineBlock {
  GUIDELINE header;
  union {
    WCHAR w[128];  // at most 127 units and a terminator
    char a[256];   // at most 255 bytes and a terminator
  } text;
  DWORD nGuideChars;      // units kept in wzGuideText (at most 127)
  WCHAR wzGuideText[128];
  BYTE abGuideAttr[128];  // one per unit: the composition's attributes, 22 without, 19 highlighted
  // Kind bits of the information: 1 code input, 2 code candidate list, 8 an
  // error line asking for a redisplay, 0x100 asks for the comment window.
  DWORD dwGuideKind;
  DWORD dwGuideCount;     // the information's third word (its mode)
  DWORD dwGuideSel;       // its second word
  DWORD dwGuideFlags;     // its fourth word; bit 1 shows the code text
  DWORD dwCodeTextKind;   // its fifth word
  WCHAR wzGuideCells[81];   // the information's text (80 units and a terminator)
  WCHAR wzCodeText[81];     // its second text; the character palette's code text
  WCHAR wzCommentText[201];  // its extra text: the clauses' comments, lines split by line feeds
  WORD awCommentOffsets[101];  // its extra block: each clause's start in wzCommentText
};
static_assert(offsetof(QuibGuideLineBlock, text) == 28 && offsetof(QuibGuideLineBlock, nGuideChars) == 284 &&
                  offsetof(QuibGuideLineBlock, wzGuideText) == 288 &&
                  offsetof(QuibGuideLineBlock, abGuideAttr) == 544 &&
                  offsetof(QuibGuideLineBlock, dwGuideKind) == 672 &&
                  offsetof(QuibGuideLineBlock, dwGuideCount) == 676 &&
                  offsetof(QuibGuideLineBlock, dwGuideSel) == 680 &&
                  offsetof(QuibGuideLineBlock, dwGuideFlags) == 684 &&
                  offsetof(QuibGuideLineBlock, dwCodeTextKind) == 688 &&
                  offsetof(QuibGuideLineBlock, wzGuideCells) == 692 &&
                  offsetof(QuibGuideLineBlock, wzCodeText) == 854 &&
                  offsetof(QuibGuideLineBlock, wzCommentText) == 1016 &&
                  offsetof(QuibGuideLineBlock, awCommentOffsets) == 1418 && sizeof(QuibGuideLineBlock) == 1620,
              "guide-line block");
constexpr DWORD kGuideLinePrivateOffset = offsetof(QuibGuideLineBlock, nGuideChars);
constexpr DWORD kGuideLinePrivateSize = sizeof(QuibGuideLineBlock) - kGuideLinePrivateOffset;
static_assert(kGuideLinePrivateSize == 1336, "guide-line private area");

// ---------------------------------------------------------------------------
// The private block of an input context. It lives only in this process's
// memory (it owns objects by pointer), so only the offsets the readers
// rely on are fixed: the signature first, and the records inside. The
// controller's fields come first, in the order it initialises them; then
// the fields only the windows and the key handling use.

class CBywayCandidateMgr;
class CContext;
class CDecisionStock;
class CExplainView;

// The letters "QUIB" and "QB20" as little-endian words.
constexpr DWORD kQuibSignature = 'Q' | ('U' << 8) | ('I' << 16) | (static_cast<DWORD>('B') << 24);
constexpr DWORD kQuibMinorSignature = 'Q' | ('B' << 8) | ('2' << 16) | (static_cast<DWORD>('0') << 24);

// The navigation area (224 bytes).
struct QuibNaviArea {
  DWORD bNaviOn;
  DWORD dwNaviFlag;
  DWORD dwNaviFunc;
  WCHAR wzLastCommit[101];  // the last committed string, at most 100 units
  DWORD dwChangeBits;       // 1: the committed-string history changed
  DWORD dwReserved;
};
static_assert(offsetof(QuibNaviArea, wzLastCommit) == 12 && offsetof(QuibNaviArea, dwChangeBits) == 216 &&
                  sizeof(QuibNaviArea) == 224,
              "navigation area");

// The record the word-deletion dialog reads: the kind (0 a dictionary word,
// else a completion candidate) and the word in 130 bytes of UTF-16.
struct QuibWordDelRecord {
  DWORD dwKind;
  WCHAR wzWord[65];
};
static_assert(offsetof(QuibWordDelRecord, wzWord) == 4 && sizeof(QuibWordDelRecord) == 136, "word-delete record");

// dwInputStatus of _tagQUIBINFO: converting, and the candidate list up.
constexpr DWORD kInputStatusConverting = 3, kInputStatusCandidates = 4;

struct _tagQUIBINFO {
  // --- the controller's fields, in the order it sets them up ---
  DWORD dwSignature;          // kQuibSignature while the block is valid
  DWORD bPrivateMode;         // the common block's mode that keeps no history words
  DWORD bDelivering;          // set while the message buffer is being delivered
  DWORD bComposing;
  DWORD bCandOpen;
  DWORD bGuideOpen;           // a guide line is shown
  DWORD bVertical;
  DWORD bDirectCall;
  DWORD bCandPosSet;          // the saved candidate form is valid
  DWORD dwInputMode;          // 1 kanji input, 2 half-width input, 3 code input, other symbol input
  DWORD dwOldInputStatus;
  // Character type: the code (flags 0x10 fixed type, 0x20 letters type, and
  // the type: 1 hiragana, 2 full-width katakana, 3 full-width alphanumerics,
  // 4 half-width katakana, other half-width alphanumerics), then its normal,
  // no-conversion (fixed) and alphanumeric (letters: 3 full-width) sub-codes.
  DWORD dwInputCharType;
  DWORD dwCharMode;
  DWORD dwFixedCharMode;
  DWORD dwLettersMode;
  DWORD bRomanInput;          // 1 romaji input, 0 kana input
  DWORD dwGakusyuMode;        // learning: 0 off, 1 on, other learning memory
  DWORD dwConvMode;           // 0 multi-clause, 1 compound, other automatic
  DWORD dwFukugougoSubMode;   // 0 proper nouns, 1 person names, other place names first
  DWORD dwHankakuMode;        // 0 normal, 1 pronunciation, 3 German, other French
  DWORD dwSBCSInputStatus;    // the half-width status
  DWORD dwCodeKind;           // code-input mode: 0 Shift JIS, 1 JIS, 2 kuten
  DWORD dwOkuriganaMode;      // 0 standard, 1 omit, 2 send, other all
  DWORD bKutotenMode;         // punctuation mode
  DWORD dwKutotenSet;         // punctuation style set
  DWORD dwConvType;
  DWORD bKanaLock;            // the kana key's toggle last seen
  DWORD bCapsLockOn;          // 0 small letters, 1 capitals
  DWORD dwUIRequest;          // the special UI (menu or tool) the UI window is to show, 0 to 35
  DWORD bUIRequestBusy;       // new requests are ignored while set
  DWORD dwDefaultDicSel;
  DWORD dwActiveDicSel;
  CDecisionStock* pHistory;      // committed-string history; owned
  CDecisionStock* pGakuHistory;  // learning history; owned
  void* pCommentMark;         // opening mark 16 bytes, closing mark 32 bytes into the record
  char szProfileFile[260];    // the per-profile block's profile path
  DWORD dwInputStatus;        // 4 while the candidate list is up
  DWORD dwReserved1;
  void* pFuncKeyRows;         // the engine's function-key table (request 1159)
  WORD wShiftKeyWatch;        // 1: a lone shift press is a command
  DWORD bCaretTipMode;
  DWORD bFKGuideMode;
  DWORD dwClickPaletteMode;
  DWORD dwTrayMode;
  DWORD bStatusTaskBar;       // the status window docked in the task bar
  DWORD dwStatusTaskBarEdge;
  DWORD bGuideTaskBar;        // the function-key guide docked
  DWORD dwGuideTaskBarEdge;
  DWORD adwSavedTaskBarEdge[2];  // status window, guide: the side before the last docking, -1 none
  DWORD bTaskBarEnable;
  DWORD bFKGuideFlag;
  DWORD dwClickPaletteSubMode;
  DWORD dwDatePaletteStatus;
  DWORD dwCommonWord;         // a word of the common block
  DWORD bCandListExpanded;
  DWORD dwCandCapacity;       // candidates the candidate block has room for
  DWORD dwCandStringSize;     // bytes of its string area
  DWORD dwZorvetChar;
  DWORD dwKanaSettingNotice;  // 0 none, 1 kana on, 2 kana off
  CContext* pEngineContext;   // owned
  DWORD dwReserved3;
  DWORD dwMinorSignature;     // kQuibMinorSignature
  DWORD dwAutoAbbrevMode;     // the completion value; non-zero while one is pending
  WCHAR wzAutoAbbrev[101];
  DWORD dwClickPalettePut;    // the click-palette-put context
  DWORD bTegakiKind;          // the hand-palette flag
  DWORD bTegakiState;         // the hand-palette status
  WCHAR wzTpCompStr[101];     // composition text for the text palette
  DWORD bBusyuWndExpanded;
  DWORD dwProfileWord;        // a word of the per-profile block
  QuibNaviArea navi;
  DWORD dwReserved4;
  // What the information tip shows: while the proof flag is set, the
  // side candidates of the list (with bByway) or the correction text, for
  // the display time; the correction flag adds the information icon.
  DWORD bProof;               // a correction text or side candidates wait for the tip
  DWORD dwCorrectKind;
  WCHAR wzCorrect[101];
  SHORT nCorrectTime;         // 60 while shown, -1 none
  WORD wCorrectFlag;          // the list holds corrections
  DWORD bByway;
  WORD wBywayKind;
  CBywayCandidateMgr* pBywayList;  // owned
  void* pBywayData;
  DWORD bExtraTrans;
  DWORD dwAssociateCode;      // 0 none, 1 candidates exist, 2 a text given
  WCHAR wzAssociateWord[101];
  DWORD dwDelayRequest;       // 0 when none is pending
  DWORD bHasExplain;          // explanation data shown
  DWORD dwExplainState;
  DWORD dwExplainWord;        // starts at 1
  DWORD dwExplainMode;
  CExplainView* pExplainView;  // owned
  DWORD bIncrement;
  DWORD bExcelFunc;
  DWORD dwProofMode;
  DWORD bSubstLearn;
  DWORD dwSubstValue;
  char szSubstReading[33];    // 8-bit, at most 32 bytes
  WCHAR wzSubstNotation[101];
  WCHAR* pClipText;           // the copied string; owned

  // --- fields the key handling, the tips and the windows use ---
  DWORD dwModifierState;      // 0 none, 1 shift, 2 control, 3 both
  WORD wLastKey;              // the last input key code
  DWORD bKanaLockRemembered;  // the kana lock of a deactivated context
  WORD wDrmState;             // the reference window's state
  POINT ptSavedCandPos;       // the saved candidate form
  RECT rcSavedCandArea;
  DWORD dwPropChangeCount;    // the last settings generation reported
  DWORD dwKeyboardLayout;     // 0, 1, 3 German, 4 French arrangement
  HWND hWordDelWnd;           // the open word-deletion dialog, 0 none; it takes every key while it lives
  // The word the dialog asks about: its kind (1 a side candidate, else the
  // value OpenWordDelDialog was given) and at most 64 units (a longer word
  // keeps 63 and U+2026).
  QuibWordDelRecord wordDel;
  const WCHAR (*pUIStrings)[8];  // 1 comment prefix, 2 suffix, 3 mark of the all-candidates list
  DWORD dwInputState;         // 9 while a radical is chosen
  DWORD dwKeyState;
  DWORD nMenuRequest;
  DWORD bCaretTipShown;
  DWORD bNaviTipShown;
  DWORD bSoftKbdState;
  DWORD nSoftKbdKind;
  DWORD bGuideFollow;
  DWORD dwSettingsPending;
  DWORD dwSettingsMode;
  DWORD bNaviWanted;
  DWORD bNaviReopen;
  DWORD dwNaviArg;
  DWORD dwNaviFlags;
  DWORD bInfoTipWord6;
  DWORD nDrmRequest;
  DWORD bTransInfoTip;
  DWORD bCtxActive;
  DWORD dwActiveTick;
  DWORD bExplainWnd;
  DWORD bDrmFromTip;
  DWORD bExternalView;        // side candidates also go to the external viewer
  DWORD bCtxOpen;
  DWORD dwDisplayFlags;       // 0x10: the input mark takes attribute 6
  WCHAR wzCommentOpen[8];     // the settings' comment brackets
  WCHAR wzCommentClose[8];
  void* pHomonymExamples;     // the homonym usage examples handed to the reference window
};
static_assert(offsetof(_tagQUIBINFO, dwSignature) == 0, "the signature opens the block");

#endif  // QUIB_SHELL_IME_BLOCKS_H
