// The engine's built-in data blocks, found by name through the OS layer
// (dGetModuleHandle(szMyDllName), dLoadResource, dLockResource).
#ifndef QUIB_DIC_DIC_RES_BLOCKS_H
#define QUIB_DIC_DIC_RES_BLOCKS_H

#include "common/win_type.h"

struct tagRESBLOCK {
  const char* pszName;
  const BYTE* pData;
  DWORD dwSize;
};

// The nine blocks, in no particular order.
constexpr int kResBlockCount = 9;
extern const tagRESBLOCK g_ResBlocks[kResBlockCount];

#endif  // QUIB_DIC_DIC_RES_BLOCKS_H
