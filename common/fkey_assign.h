// The function-key assignment records that the session data block carries
// and that the customisation text decodes into.
//
// Both are parts of memory images (the session data block, the per-profile
// block), little-endian 16-bit words without padding.
#ifndef QUIB_COMMON_FKEY_ASSIGN_H
#define QUIB_COMMON_FKEY_ASSIGN_H

#include "common/win_type.h"

enum {
  FKEY_INDEX_COUNT = 16,   // assignment groups
  FKEY_ASSIGN_MAX = 800,   // assignment rows a block can hold
  FKEY_ASSIGN_KEYS = 4,    // key codes of one row
  FKEY_KEY_NONE = 0xFFFF,  // an unused key slot, an empty group
  FKEY_FUNC_COUNT = 256,   // function numbers of the key-state table
};

// One assignment group: the rows [wFirst, wEnd) of the assignment table;
// 0xFFFF, 0xFFFF for an empty group.
typedef struct tagFKEYINDEX {
  WORD wFirst;
  WORD wEnd;
} FKEYINDEX;

// One assignment row: up to four keys that run one function number.
typedef struct tagFKEYASSIGNDATA {
  WORD wKey[FKEY_ASSIGN_KEYS];
  WORD wFno;
} FKEYASSIGNDATA;

static_assert(sizeof(FKEYINDEX) == 4, "an index entry is two words");
static_assert(sizeof(FKEYASSIGNDATA) == 10, "an assignment row is five words");

#endif  // QUIB_COMMON_FKEY_ASSIGN_H
