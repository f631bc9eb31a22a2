#include "platform/core/system_query.h"

#include "platform/core/shared_data.h"

int g_bPaletteShow = 0;

int IsPaletteShow() {
  if (!lpShared) return 0;
  if (lpShared->nPaletteShow == -1) return g_bPaletteShow ? 1 : 0;
  return lpShared->nPaletteShow ? 1 : 0;
}
