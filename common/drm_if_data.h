// The dictionary-reference block of the open parameters (pDrmData): the
// two reference modules, thirty Japanese and thirty English reference
// dictionaries with their use flags, and the switches of the reference.
// 504 bytes in the 32-bit layout; pointers are pointer-sized here, as in
// QUIBOPENPARM.
#ifndef QUIB_COMMON_DRM_IF_DATA_H
#define QUIB_COMMON_DRM_IF_DATA_H

#include <cstddef>

#include "common/win_type.h"

enum { DRMIF_DIC_COUNT = 30 };

typedef struct tag_DRMIFDATA_EX {
  char* pRichModule;                   // 0: the rich-dictionary module
  char* pJpnDic[DRMIF_DIC_COUNT];      // 4: an empty name leaves the entry out
  char* pEngDic[DRMIF_DIC_COUNT];      // 124
  DWORD dwJpnFlag[DRMIF_DIC_COUNT];    // 244
  DWORD dwEngFlag[DRMIF_DIC_COUNT];    // 364
  DWORD dwSearchTarget;                // 484
  DWORD dwEngStatus;                   // 488
  DWORD dwEnable;                      // 492: 0 switches the reference off
  char* pRecordModule;                 // 496: the record-manager module
  WORD wEnabledType;                   // 500
  WORD wReserved502;                   // 502
} DRMIFDATA_EX;

static_assert(offsetof(DRMIFDATA_EX, dwEnable) + 4 - offsetof(DRMIFDATA_EX, dwJpnFlag) ==
                  496 - 244,
              "the reference block's word area");
static_assert(sizeof(void*) != 4 || sizeof(DRMIFDATA_EX) == 504, "reference block size");

#endif  // QUIB_COMMON_DRM_IF_DATA_H
