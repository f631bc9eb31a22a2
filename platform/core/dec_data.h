// tag_DecData: one committed-string history block (12,312 bytes).
//
// The block is a memory image: the desktop keeps two of them inside the
// common block, hands copies of them to the host, and the history file
// stores them field by field. It holds no pointers; its words are in host
// byte order. The records inside the ring are big-endian (see decision.h).
#ifndef QUIB_PLATFORM_CORE_DEC_DATA_H
#define QUIB_PLATFORM_CORE_DEC_DATA_H

#include <cstddef>

#include "common/win_type.h"

enum : DWORD {
  DECDATA_RING_SIZE = 0x3000,  // 12,288 bytes of records
  DECDATA_SIZE = 24 + DECDATA_RING_SIZE,
  DECDATA_VALID = 1,
  DECDATA_FLAG_WRAPPED = 0x1,  // the ring has wrapped at least once
};

struct tag_DecData {
  DWORD dwValid;     // 1 when the block holds a history
  DWORD dwContext;   // tag of the input context of the newest record; 0 = none
  DWORD dwCount;     // records; only copies and converted blocks keep it current
  DWORD dwRingSize;  // DECDATA_RING_SIZE
  DWORD dwWritePos;  // end of the newest record, 1 .. ring size; 0 = empty
  DWORD dwFlags;     // DECDATA_FLAG_WRAPPED; other bits pass unchanged
  BYTE Ring[DECDATA_RING_SIZE];
};

static_assert(offsetof(tag_DecData, dwRingSize) == 12, "history block layout");
static_assert(offsetof(tag_DecData, dwWritePos) == 16, "history block layout");
static_assert(offsetof(tag_DecData, dwFlags) == 20, "history block layout");
static_assert(offsetof(tag_DecData, Ring) == 24, "history block layout");
static_assert(sizeof(tag_DecData) == DECDATA_SIZE, "history block is 12,312 bytes");

// Makes a block fresh: valid, no context, an empty ring that never wrapped.
// The record count and the ring bytes are left as they are.
inline void ResetDecData(tag_DecData* block) {
  block->dwValid = DECDATA_VALID;
  block->dwContext = 0;
  block->dwRingSize = DECDATA_RING_SIZE;
  block->dwWritePos = 0;
  block->dwFlags = 0;
}

#endif  // QUIB_PLATFORM_CORE_DEC_DATA_H
