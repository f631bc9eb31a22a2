#include "ui/ui_messages.h"

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/imm.h"
#include "platform/windows.h"
#include "ui/qb_menu.h"
#include "ui/ui_extra.h"
#include "ui/ui_window_stand_ins.h"

int bMenufl = 0;
int bFuncMenu = 0;
int bFuncSubMenu = 0;
int bMenuFuncEvent = 0;

namespace {

constexpr UINT kEscapeKey = 0x820;
constexpr UINT kEscapeValue1 = 0x81D;
constexpr UINT kEscapeValue2 = 0x839;
// The escapes that take their data as a plain value; the others (engine
// requests from 0x900 on) read a packet through it.
constexpr UINT kFirstValueEscape = 0x810;
constexpr UINT kLastValueEscape = 0x849;

HIMC ContextOf(HWND window) { return reinterpret_cast<HIMC>(GetWindowLongA(window, kUIWndLongContext)); }

void Escape(HIMC context, UINT code, UINT_PTR value) {
  ImmEscapeA(GetKeyboardLayout(0), context, code, reinterpret_cast<LPVOID>(value));
}

// A packed point: two signed 16-bit values, as a monitor left of or above
// the primary one has negative coordinates.
POINT Unpack(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

}  // namespace

bool UIPrivateMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  HIMC context = ContextOf(window);
  _tagUIEXTRA* block = UIExtraOf(window);
  *result = 0;
  switch (message) {
    case 1153:
      if (wParam == 0) {
        if (lParam >= 1) {
          *result = IsOpenMenu() ? 1 : 0;
        } else {
          *result = bMenufl ? 1 : 0;
          if (!IsOpenMenu()) bMenufl = 0;
        }
      }
      // The other services come with the palettes and menus they open.
      return true;
    case 1163:
      if (context) Escape(context, kEscapeValue1, wParam);
      return true;
    case 1165:
      if (!context) return true;
      Escape(context, kEscapeKey, 0x5F);
      if (wParam != 1) {
        if (block) block->bDrmShow = 0;
        Escape(context, kEscapeKey, 0x5E);
      }
      return true;
    case 1166:
      if (context) Escape(context, kEscapeValue2, wParam);
      return true;
    case 1168:
      // The data goes on as a plain value: an escape that would read it as
      // a packet is refused.
      if (context && wParam >= kFirstValueEscape && wParam <= kLastValueEscape) {
        Escape(context, static_cast<UINT>(wParam), static_cast<UINT_PTR>(lParam));
      }
      return true;
    case 1280:
      bMenufl = 1;
      return true;
    case 1281:
      bMenufl = wParam == 0 ? 1 : 0;
      bFuncMenu = 0;
      UpdateContextKeyState(window, context);
      return true;
    case kMsgRunMenuFunc:
      bFuncSubMenu = lParam == 1 ? 1 : 0;
      bMenuFuncEvent = lParam == 2 ? 1 : 0;
      CQBMenu::MenuFunc(window, static_cast<int>(wParam));
      bFuncSubMenu = bMenuFuncEvent = 0;
      return true;
    case 1284:
      // An index into the status window's mode handlers, never an address.
      if (context) {
        if (StatusModeHandler handler = GetStatusModeHandler(static_cast<UINT_PTR>(lParam))) handler(context);
      }
      return true;
    case 1625:
      if (block) block->ptStatus = Unpack(lParam);
      return true;
    case 1626:
      if (block && block->dwCompStyle == 0) block->ptDefComp = Unpack(lParam);
      return true;
    case 1627:
      if (block) block->ptCand = Unpack(lParam);
      return true;
    default:
      return false;
  }
}
