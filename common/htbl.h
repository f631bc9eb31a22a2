// HTBL, one row of the candidate table, and HTBL2, one word-information
// entry (the word chosen for one clause).
//
// The host reads both arrays through the request packet (bytes 0, 1 and 28
// of each entry, stepping by QUIBCE_HTBL_SIZE / QUIBCE_HTBL2_SIZE), so both
// are fixed layouts. Bytes 0 to 35 are the same in every build; behind them
// the records hold pointers (the dictionary data and the replacement ids),
// and the byte offsets in the comments are those of a build with 4-byte
// pointers. Numbers are in machine byte order.
//
// A row and an entry correspond field for field where their names agree;
// row CmntLen (33) is entry TangoFlag (34): the number of extra word bytes
// (at most 12), which lie behind the notation in the candidate text buffer
// for a row and in TangoExt for an entry. Row byte 31 and row byte 34 are
// 0 in a row made from an entry. The records are copied member by member,
// the owned parts deeply.
#ifndef QUIB_COMMON_HTBL_H
#define QUIB_COMMON_HTBL_H

#include <cstddef>

#include "common/bun_data.h"
#include "common/bun_rep.h"
#include "common/quibce_packet.h"
#include "common/win_type.h"

// Size of the part-of-speech bit table of a word (160 bits).
constexpr int HINSI_TBL_SIZE = 20;

// Word numbers that mark a source other than a dictionary entry.
enum : DWORD {
  TANGONO_ABBREV = 0x480000,    // + (kind << 12) + index: forward-match or abbreviation word
  TANGONO_OUTSIDE = 0x4000000,  // added to the candidate list from outside the dictionaries
  TANGONO_JOINED = 0x84000000,  // a clause joined from several clauses
};
// Bits of a word number that mark a candidate of another source.
constexpr DWORD kCompletionWord = 0x400000;   // a completion word
constexpr DWORD kOtherWordKinds = 0x6000000;  // after-conversion or other-dictionary word

struct HTBL {
  BYTE WordHyoLen;                 // 0: notation length in bytes (twice its units)
  BYTE FuzoYomiLen;                // 1: reading bytes after the stem (ending + ancillary words)
  BYTE Reserved2[2];               // 2
  DWORD TangoNo;                   // 4: word number, or a source code (TANGONO_*)
  BYTE HinsiInfo[HINSI_TBL_SIZE];  // 8: part-of-speech bit table
  BYTE TangoAttr;                  // 28: part-of-speech code (the engine's numbering)
  BYTE Route;                      // 29: route class 32, 64 or 128
  BYTE EnchoLen;                   // 30: reading bytes of the inflection ending
  BYTE RowFlag;                    // 31: copied with the row; 0 in a row made from an entry
  BYTE Kakari;                     // 32: dependency kind of the clause
  BYTE CmntLen;                    // 33: extra word bytes behind the notation (<= 12)
  BYTE KohoYomiTextLen;            // 34: length of an 8-bit text behind those (0 none)
  BYTE Reserved35;                 // 35
  BUN_DATA BunData;                // 36: the word's dictionary data
  WORD HyokiPos;                   // 44: offset of the notation in the candidate text buffer
  WORD Reserved46;                 // 46
  DWORD Priority;                  // 48: set by the candidate-list code
  SHORT GroupTop;                  // 52: link to another candidate of the table
  SHORT GroupSub;                  // 54: copied with the row
  SHORT SortKey;                   // 56: copied with the row
  SHORT AssocKohoNo;               // 58: id of the candidate's association data
  BYTE ExtByte1;                   // 60: entry byte 84
  BYTE ExtByte2;                   // 61: entry byte 85
  BYTE Reserved62[2];              // 62
  DWORD KohoSrc;                   // 64: entry offset 88
  DWORD KohoInfo;                  // 68: entry offset 92

  // The dictionary data starts empty; the other members are zero.
  HTBL();
  HTBL(const HTBL& other);
  HTBL& operator=(const HTBL& other);
  ~HTBL() = default;

  // Every member 0 and the dictionary data empty (its buffer stays).
  void clear();
};

struct HTBL2 {
  BYTE WordHyoLen;    // 0: stem notation length in bytes; 0 before a notation is chosen
  BYTE FuzoYomiLen;   // 1: reading bytes after the stem; 255: segmentation found nothing
  BYTE Reserved2[2];  // 2
  DWORD TangoNo;      // 4: word number, as in HTBL
  BYTE HinsiInfo[HINSI_TBL_SIZE];  // 8: part-of-speech bit table
  BYTE TangoAttr;                  // 28: part-of-speech code
  BYTE Route;                      // 29: route class 32, 64 or 128
  BYTE EnchoLen;                   // 30: reading bytes of the inflection ending
  BYTE Kakari;                     // 31: dependency kind of the clause
  BYTE MaxJiritsuLen;              // 32: reading length set by segmentation or the session
  BYTE JiritsuLen;                 // 33: a second reading length, same writers
  BYTE TangoFlag;                  // 34: number of bytes in TangoExt (0 to 12)
  BYTE TangoExt[12];               // 35: the extra word bytes
  BYTE CwaStatus;                  // 47: the replacer of the contextual word adjuster
                                   //     that took the clause (0 none)
  BUN_DATA BunData;                // 48: the word's dictionary data (context data)
  BUN_REP BunRep;                  // 56: replacement ids of the word
  BYTE Settogo;                    // 68: numeral class: low nibble a prefix, high a counter
  BYTE Reserved69[3];              // 69
  DWORD WordSrc;                   // 72: copied with the entry
  BYTE KanaFilterMark1;            // 76: 0 in entries built from dictionary matches
  BYTE KanaFilterMark2;            // 77: read by context analysis
  WORD RecoverMark;                // 78: recovery state of the clause (bits below)
  BYTE AnsAttr;                    // 80: taken from segmentation's analysis candidate
  BYTE Reserved81;                 // 81
  SHORT AssocIdx;                  // 82: index + 1 of the association data (0 none)
  BYTE ExtByte1;                   // 84: row byte 60
  BYTE ExtByte2;                   // 85: row byte 61
  BYTE Reserved86[2];              // 86
  DWORD KohoSrc;                   // 88: row offset 64
  DWORD KohoInfo;                  // 92: row offset 68

  // RecoverMark bits: 0-4 which recovery records apply, 8-10 the recovery
  // paragraph index + 1, 14 confirmed, 15 a recovery was applied.
  static constexpr WORD kRecoverConfirmed = 0x4000;
  static constexpr WORD kRecoverApplied = 0x8000;

  // The dictionary data and the replacement ids start empty; the other
  // members are zero.
  HTBL2();
  HTBL2(const HTBL2& other);
  HTBL2& operator=(const HTBL2& other);
  ~HTBL2() = default;

  // Every member 0, the dictionary data empty (its buffer stays) and the
  // replacement ids removed.
  void clear();
  // 1 only when every member is 0, the dictionary data never held a buffer
  // and there are no replacement ids.
  int isCleared() const;
  // Whether the extra word bytes (pairs of a semantic class and its value,
  // TangoFlag bytes of them) carry a code of class `cls`.
  bool HasSemanticClass(BYTE cls) const;

  // The semantic class of people.
  static constexpr BYTE kHumanClass = 0x10;
};

static_assert(offsetof(HTBL, TangoNo) == 4, "HTBL layout");
static_assert(offsetof(HTBL, HinsiInfo) == 8, "HTBL layout");
static_assert(offsetof(HTBL, TangoAttr) == 28, "HTBL layout");
static_assert(offsetof(HTBL, Reserved35) == 35, "HTBL layout");
static_assert(sizeof(void*) != 4 || offsetof(HTBL, HyokiPos) == 44, "HTBL layout");
static_assert(sizeof(void*) != 4 || offsetof(HTBL, KohoInfo) == 68, "HTBL layout");
static_assert(sizeof(HTBL) == QUIBCE_HTBL_SIZE, "HTBL size as the packet tells the host");
static_assert(offsetof(HTBL2, TangoAttr) == QUIBCE_WI_HINSI_NO, "HTBL2 layout");
static_assert(offsetof(HTBL2, Kakari) == 31, "HTBL2 layout");
static_assert(offsetof(HTBL2, TangoExt) == 35, "HTBL2 layout");
static_assert(sizeof(void*) != 4 || offsetof(HTBL2, BunData) == 48, "HTBL2 layout");
static_assert(sizeof(void*) != 4 || offsetof(HTBL2, Settogo) == 68, "HTBL2 layout");
static_assert(sizeof(void*) != 4 || offsetof(HTBL2, RecoverMark) == 78, "HTBL2 layout");
static_assert(sizeof(void*) != 4 || offsetof(HTBL2, KohoInfo) == 92, "HTBL2 layout");
static_assert(sizeof(HTBL2) == QUIBCE_HTBL2_SIZE, "HTBL2 size as the packet tells the host");

#endif  // QUIB_COMMON_HTBL_H
