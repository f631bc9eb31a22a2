// The session data block: 37,924 bytes per session with the tables the key
// machine and the romaji-kana converter work from, the session's copy of
// the common engine settings, the navigation data and the correction
// history.
//
// The block is a memory image: it can live in a named shared mapping (not
// on this platform, where every block is private), the host reads parts of
// it through pointers in the request packet, and request 178 exchanges its
// customisable parts, so its offsets and sizes are a format. It holds no
// pointers; numbers are little-endian (the native order of our targets).
#ifndef QUIB_CE_SOTO_SESSION_DATA_BLOCK_H
#define QUIB_CE_SOTO_SESSION_DATA_BLOCK_H

#include <cstddef>

#include "common/fkey_assign.h"
#include "common/roma_kana_info.h"
#include "common/varaz_commondata.h"
#include "common/win_type.h"

enum {
  SESSION_DATA_SIZE = 37924,
  SESSION_VFKEY_SIZE = 322,
  SESSION_MODE_STATES = 13,               // mode-state numbers 0 to 12
  SESSION_FKEYS = 15,                     // F1 to F15
  SESSION_FKEY_INFO = 4 * SESSION_FKEYS,  // plain, shift, control, control and shift
  SESSION_TUDURI = 48,
  SESSION_KEYTOP_COMMON = 30,
  SESSION_KEYTOP_BOARD = 26,
  SESSION_NAVI_SIZE = 4112,
  SESSION_CORRECT_SIZE = 4096,
};

// One key of a key-top table: the key's character without and with shift
// (ASCII), then the kana (reading code) it types without and with shift in
// kana input. A kana byte of 0xFF ends the run; unused entries are all 0xFF.
typedef struct tagKEYTOPDATA {
  BYTE byKey;
  BYTE byShiftKey;
  BYTE byKana;
  BYTE byShiftKana;
} KEYTOPDATA;
static_assert(sizeof(KEYTOPDATA) == 4, "a key-top entry is four bytes");

// Bits of a function's FKeyState mask: the function may run while
// conversion is off; it is one of the sibling functions 144 to 159.
constexpr DWORD kBitOff = 0x100000;
constexpr DWORD kStateSibling = 0x20000000;

typedef struct tag_SessionDataBlock {
  WORD wShareCount;  // 0: sessions sharing a mapped block
  // 2: assignment groups; the end of the last group (offset 64) is the
  // number of rows in use.
  FKEYINDEX FKeyIndex[FKEY_INDEX_COUNT];
  FKEYASSIGNDATA FKeyAssign[FKEY_ASSIGN_MAX];   // 66: assignment rows
  FKEYASSIGNDATA VFKeyAssign[FKEY_ASSIGN_MAX];  // 8066: the rows turned for vertical writing
  BYTE VKeyAssignData[SESSION_VFKEY_SIZE];      // 16066: keys searched in every state
  DWORD FKeyState[FKEY_FUNC_COUNT];             // 16388: state masks per function number
  WORD FKeyInfo[SESSION_MODE_STATES][SESSION_FKEY_INFO];  // 17412: F-key numbers per state
  WORD Tuduri[SESSION_TUDURI];                            // 18972: accented capitals
  BYTE Reserved19068[2];                                  // 19068
  KEYTOPDATA KeyTopCommon[SESSION_KEYTOP_COMMON];         // 19070: keys of every keyboard
  KEYTOPDATA KeyTopBoard[SESSION_KEYTOP_BOARD];           // 19190: keys of the keyboard type
  BYTE Reserved19294[2];                                  // 19294
  tag_RomaKanaInfo RomaKana;                              // 19296: romaji-kana rules
  BYTE byKutoKind;                                        // 28488: punctuation kind of the session
  BYTE Reserved28489[139];                                // 28489
  DWORD dwRomaTypeM;                                      // 28628: M-style keyboard layout flag
  S_VARAZ_COMMONDATA CommonData;              // 28632: copy of the common engine settings
  BYTE NaviData[SESSION_NAVI_SIZE];           // 29712: navigation data
  BYTE CorrectHistory[SESSION_CORRECT_SIZE];  // 33824: correction-history ring
  DWORD dwCorrectValid;                       // 37920: the ring is valid
} SESSION_DATA_BLOCK;

// The number of assignment rows in use.
inline WORD FKeyAssignCount(const SESSION_DATA_BLOCK* block) {
  return block->FKeyIndex[FKEY_INDEX_COUNT - 1].wEnd;
}

static_assert(offsetof(SESSION_DATA_BLOCK, FKeyIndex) == 2, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, FKeyIndex[FKEY_INDEX_COUNT - 1].wEnd) == 64,
              "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, FKeyAssign) == 66, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, VFKeyAssign) == 8066, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, VKeyAssignData) == 16066, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, FKeyState) == 16388, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, FKeyInfo) == 17412, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, Tuduri) == 18972, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, KeyTopCommon) == 19070, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, KeyTopBoard) == 19190, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, RomaKana) == 19296, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, byKutoKind) == 28488, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, dwRomaTypeM) == 28628, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, CommonData) == 28632, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, NaviData) == 29712, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, CorrectHistory) == 33824, "session data block layout");
static_assert(offsetof(SESSION_DATA_BLOCK, dwCorrectValid) == 37920, "session data block layout");
static_assert(sizeof(SESSION_DATA_BLOCK) == SESSION_DATA_SIZE,
              "session data block is 37,924 bytes");

#endif  // QUIB_CE_SOTO_SESSION_DATA_BLOCK_H
