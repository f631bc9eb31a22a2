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

#include "platform/imm.h"
#include "platform/win_type.h"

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

#endif  // QUIB_SHELL_IME_BLOCKS_H
