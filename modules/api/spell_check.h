// The spell-check library's interface: the records the session and the
// library exchange, the ordinals of the library's eight entries and their
// call shapes. The session's side is CSpellCheckIF (ce/spell_check_if.h);
// modules/spellcheck is a library of ours built on the same records.
//
// The parameter block and the check request are records exchanged with the
// library; they keep their field order with pointer-sized pointers (the
// offsets in the comments are those of a build with 4-byte pointers).
#ifndef QUIB_MODULES_API_SPELL_CHECK_H
#define QUIB_MODULES_API_SPELL_CHECK_H

#include <cstddef>

#include "common/win_type.h"

// The sizes of the buffers the session hands the library: a path, a work
// buffer, and the most candidates the session keeps of a check.
enum : int { SPELL_PATH_SIZE = 261, SPELL_WORK_SIZE = 260, SPELL_MAX_CANDIDATES = 100 };

struct SPELLCHECK_PARAM {
  WORD wReserved0;        // 0
  WORD wDicFlags;         // 2: 0x01 path 3, 0x02 path 4, 0x04 path 5, 0x08 path 1, 0x10 path 2
  WORD wReserved4;        // 4
  WORD wReserved6;        // 6
  char* pDic3;            // 8: the dictionary paths
  char* pDic4;            // 12
  char* pDic5;            // 16
  char* pDic1;            // 20
  char* pDic2;            // 24
  void* pReserved28;      // 28
  char* pWork1;           // 32: work buffer 1, or the word kept / the replacing word
  char* pWork2;           // 36
  char* pWork3;           // 40: work buffer 3, or the replaced word
  char* pWork4;           // 44: work buffer 4; the library's candidate list after a request
  WORD wStatus;           // 48: status of a check, set by the library
  WORD wReserved50;       // 50
  SHORT nCandidates;      // 52: candidates, set by the library
  BYTE byReserved54[22];  // 54
  SHORT* pOption;         // 76: the option block (13 values)
  void* pReserved80;      // 80
};
static_assert(sizeof(void*) != 4 || sizeof(SPELLCHECK_PARAM) == 84, "parameter block size");
static_assert(sizeof(void*) != 4 || offsetof(SPELLCHECK_PARAM, wStatus) == 48, "parameter block");
static_assert(sizeof(void*) != 4 || offsetof(SPELLCHECK_PARAM, pOption) == 76, "parameter block");

struct SPELLCHECK_REQUEST {
  char* pText;             // 0: the paragraph, Shift-JIS
  WORD wOne;               // 4: 1
  WORD wReserved6;         // 6
  DWORD dwZero;            // 8
  BYTE byReserved12[200];  // 12
  WORD wReserved212;       // 212
  WORD wReserved214;       // 214
};
static_assert(sizeof(void*) != 4 || sizeof(SPELLCHECK_REQUEST) == 216, "check request size");

// The library's entries, by ordinal.
enum : int {
  SPELL_ORD_PREPARE = 4,
  SPELL_ORD_BOUND = 2,  // bound, never called
  SPELL_ORD_BEGIN = 19,
  SPELL_ORD_CHECK = 43,  // command 2 checks, command 5 fetches the candidates
  SPELL_ORD_END = 7,
  SPELL_ORD_TERM = 5,
  SPELL_ORD_REPLACED = 20,
  SPELL_ORD_KEEP = 17,
};
enum : int { SPELL_CMD_CHECK = 2, SPELL_CMD_CANDIDATES = 5 };

typedef int (*SpellPrepareFn)(SPELLCHECK_PARAM*);
typedef int (*SpellBeginFn)(int, SPELLCHECK_PARAM*);
typedef int (*SpellCheckFn)(int command, SPELLCHECK_REQUEST*, SPELLCHECK_PARAM*, int);
typedef int (*SpellReplacedFn)(SPELLCHECK_PARAM*, int);

#endif  // QUIB_MODULES_API_SPELL_CHECK_H
