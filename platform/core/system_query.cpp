#include "platform/core/system_query.h"

#include "platform/core/shared_data.h"
#include "platform/windows.h"

int g_bPaletteShow = 0;

namespace {

DWORD Kind() { return lpShared_Common ? lpShared_Common->dwOsKind : 0; }
DWORD Version() { return lpShared_Common ? lpShared_Common->dwOsVersion : 0; }
bool KindNegative() { return (Kind() & 0x80000000u) != 0; }

}  // namespace

int IsPaletteShow() {
  if (!lpShared) return 0;
  if (lpShared->nPaletteShow == -1) return g_bPaletteShow ? 1 : 0;
  return lpShared->nPaletteShow ? 1 : 0;
}

int IsRunOnNT351() { return (Kind() & 0x10000u) != 0; }
int IsRunOnNT0() { return KindNegative(); }
int IsRunOnNT4() { return (Kind() & 0x20000u) != 0; }
int IsRunOn2K() { return IsRunOnNT4() && Version() == 0x500; }
int IsRunOn2KorLater() { return KindNegative() && Version() >= 0x500; }
int IsRunOnVer2KorLater() { return Version() >= 0x500; }
int IsRunOnVer98orLater() { return Version() >= 0x40A; }
int IsRunOnXPorLater() { return Version() >= 0x501; }
int IsRunOnVista() { return Version() == 0x600; }
int IsRunOnVistaorLater() { return 1; }

bool IsKnownKeyboardType(int type) {
  switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 13:
    case 14:
    case 15:
    case 0x500:
    case 0x501:
    case 0xD01:
    case 0xD04:
    case 0xD05:
    case 0xD07:
      return true;
    default:
      return false;
  }
}

int GetJapaneseKeyboardType() {
  if (GetKeyboardType(0) != 7) return -1;
  const int subtype = GetKeyboardType(1);
  if (IsKnownKeyboardType(subtype)) return subtype;
  return (subtype >> 8 & 0xFF) == 0x0D ? -2 : -1;
}
