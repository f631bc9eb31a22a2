// The common engine settings block (1,080 bytes) that the sessions of a
// desktop share, and the date-format list of the engine (124 bytes).
//
// The same image of the settings block lies in the desktop's common block,
// in each session data block and in each engine, and travels between them
// as a whole, so its layout is a format: little-endian numbers at the
// offsets below. It holds no pointers.
#ifndef QUIB_COMMON_VARAZ_COMMONDATA_H
#define QUIB_COMMON_VARAZ_COMMONDATA_H

#include <cstddef>

#include "common/win_type.h"

enum {
  VARAZ_LRNKIGO_SIZE = 44,      // learned symbols: at most 40 and a NUL
  VARAZ_ABBREVDEL_SIZE = 1024,  // the abbreviation delete list image
  VARAZ_COMMONDATA_SIZE = 1080,
  VARAZ_GAKU_PART_SIZE = 48,  // bytes 0-47 belong to the learning part
  VARAZ_DATEFORMAT_MAX = 30,
};

typedef struct tag_S_VARAZ_COMMONDATA {
  // Learned full-width/half-width choices: bits 0-3 katakana, 8-11
  // alphabet, 16-19 digits; in each group 1 half width, 2 full width,
  // 0 nothing learned.
  DWORD ZnhnLrnData;                        // 0
  BYTE ZnhnLrnKigo[VARAZ_LRNKIGO_SIZE];     // 4: learned symbols, reading code, NUL-terminated
  BYTE AbbrevDelete[VARAZ_ABBREVDEL_SIZE];  // 48: the abbreviation delete list as stored
  BYTE AddrOutputLearned;                   // 1072: learned address output choice
  BYTE Reserved[3];                         // 1073
  DWORD Updated;                            // 1076: 1 when a part changed since the last store
} S_VARAZ_COMMONDATA;

static_assert(offsetof(S_VARAZ_COMMONDATA, ZnhnLrnKigo) == 4, "common data layout");
static_assert(offsetof(S_VARAZ_COMMONDATA, AbbrevDelete) == 48, "common data layout");
static_assert(offsetof(S_VARAZ_COMMONDATA, AddrOutputLearned) == 1072, "common data layout");
static_assert(offsetof(S_VARAZ_COMMONDATA, Updated) == 1076, "common data layout");
static_assert(sizeof(S_VARAZ_COMMONDATA) == VARAZ_COMMONDATA_SIZE, "common data size");

// The user's date and time format codes: a count and up to 30 codes (date
// format in bits 16-23, weekday format in bits 8-15, time format in bits
// 0-7, each 0xFF for none).
typedef struct tag_S_VARAZ_DATEFORMATLIST {
  DWORD Count;
  DWORD Format[VARAZ_DATEFORMAT_MAX];
} S_VARAZ_DATEFORMATLIST;

static_assert(sizeof(S_VARAZ_DATEFORMATLIST) == 124, "date-format list size");

#endif  // QUIB_COMMON_VARAZ_COMMONDATA_H
