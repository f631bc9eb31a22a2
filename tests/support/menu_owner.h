// The owner of a drawn menu in tests: a popup window with a zeroed
// user-interface block in its long, whose procedure hands the owner-drawn
// and character requests to the open menu as the user-interface window
// does, and a menu opened at a point the way the shell's popup call opens
// it.
#ifndef QUIB_TESTS_SUPPORT_MENU_OWNER_H
#define QUIB_TESTS_SUPPORT_MENU_OWNER_H

#include "platform/windows.h"
#include "ui/qb_menu.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"

namespace quibtest {

// True when m is one of the open menu's requests; *result is its answer.
inline bool ForwardMenuMessage(HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* result) {
  switch (m) {
    case WM_MEASUREITEM:
      OpenMenuPalleteOnMeasureItem(h, w, reinterpret_cast<MEASUREITEMSTRUCT*>(l));
      *result = 1;
      return true;
    case WM_DRAWITEM:
      OpenMenuPalleteOnDrawItem(h, w, reinterpret_cast<DRAWITEMSTRUCT*>(l));
      *result = 1;
      return true;
    case WM_MENUCHAR:
      *result = OpenMenuPalleteOnMenuChar(h, w, reinterpret_cast<HMENU>(l));
      return true;
    default:
      return false;
  }
}

class MenuOwner {
 public:
  // proc sees every message; it calls ForwardMenuMessage for the menu's.
  MenuOwner(const char* className, WNDPROC proc) : className_(className) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = 16;
    wc.lpszClassName = className;
    registered_ = RegisterClassExA(&wc) != 0;
    window = CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    block = new _tagUIEXTRA{};
    SetWindowLongA(window, kUIWndLongExtra, reinterpret_cast<LONG_PTR>(block));
  }
  ~MenuOwner() {
    pQBMenuClass = nullptr;
    DestroyWindow(window);
    delete block;
    UnregisterClassA(className_, nullptr);
  }
  MenuOwner(const MenuOwner&) = delete;
  MenuOwner& operator=(const MenuOwner&) = delete;

  bool Ready() const { return registered_ && window != nullptr; }

  // Tracks a menu built on this window at (x, y) as the current menu; the
  // identifier chosen.
  static UINT_PTR OpenAt(CQBMenu* menu, int x, int y) {
    pQBMenuClass = menu;
    const RECT at{x, y, x, y};
    const UINT_PTR chosen = menu->OpenMenu(&at, 0, nullptr, 0, 0);
    pQBMenuClass = nullptr;
    return chosen;
  }

  HWND window = nullptr;
  _tagUIEXTRA* block = nullptr;

 private:
  const char* className_;
  bool registered_ = false;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_MENU_OWNER_H
