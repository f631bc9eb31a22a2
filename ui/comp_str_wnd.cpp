#include "ui/comp_str_wnd.h"

#include <functional>
#include <string>

#include "platform/core/module_instance.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "ui/ime_ui_wnd.h"
#include "ui/qb_menu.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"

namespace {

const char kCompStrClass[] = "QUIB20CompStr";
constexpr UINT kMsgCompMenu = 1235;
constexpr UINT kMsgDefCompMoved = 1626;

bool Live(HWND window) { return window && IsWindow(window); }

}  // namespace

LRESULT CompStrWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND ui = reinterpret_cast<HWND>(GetWindowLongA(window, kCompLongUIWindow));
  switch (message) {
    case WM_SETCURSOR:
      // While a menu was open the first pointer message only notes that it
      // closed.
      if (bMenufl == 1) {
        if (!IsOpenMenu()) bMenufl = 0;
        return 0;
      }
      if (HIWORD(lParam) == WM_RBUTTONDOWN) {
        PostMessage(window, kMsgCompMenu, 0, 0);
        return 0;
      }
      // (Pressing on a character is told the input method with the
      // composition's hit test.)
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_MOVE:
      // The user-interface window remembers where the default window went.
      if (ui && IsWindow(ui)) SendMessageA(ui, kMsgDefCompMoved, wParam, lParam);
      return 0;
    default:
      if (MyIsIMEMessage(message)) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void CreateCompWindow(HWND uiWindow, _tagUIEXTRA* block, INPUTCONTEXT* context) {
  if (!block || !context) return;
  block->dwCompStyle = context->cfCompForm.dwStyle;
  tagUICOMPLINE& first = block->aCompLine[0];
  if (!Live(first.hWnd)) {
    first.hWnd = CreateWindowExA(0, kCompStrClass, "", WS_POPUP | WS_DISABLED, 0, 0, 1, 1, uiWindow, nullptr,
                                 hInst, nullptr);
    first.bShow = 0;
  }
  if (first.hWnd) SetWindowLongA(first.hWnd, kCompLongUIWindow, reinterpret_cast<LONG_PTR>(uiWindow));
  for (tagUICOMPLINE& line : block->aCompLine) SetRectEmpty(&line.rc);
  if (block->ptDefComp.x == -1) {
    RECT app{};
    GetWindowRect(context->hWnd, &app);
    block->ptDefComp = POINT{app.left, app.bottom + 1};
  }
  if (!Live(block->hWndDefComp)) {
    block->hWndDefComp = CreateWindowExA(WS_EX_WINDOWEDGE, kCompStrClass, "", WS_POPUP | WS_DISABLED | WS_DLGFRAME,
                                         block->ptDefComp.x, block->ptDefComp.y, 10, 10, uiWindow, nullptr, hInst,
                                         nullptr);
    block->bDefCompShow = 0;
  }
  if (block->hWndDefComp) {
    SetWindowLongA(block->hWndDefComp, kCompLongUIWindow, reinterpret_cast<LONG_PTR>(uiWindow));
  }
}

void HideCompWindow(_tagUIEXTRA* block) {
  if (!block) return;
  if (block->hWndDefComp && IsWindow(block->hWndDefComp)) ShowWindow(block->hWndDefComp, SW_HIDE);
  block->bDefCompShow = 0;
  for (tagUICOMPLINE& line : block->aCompLine) {
    if (line.hWnd && IsWindow(line.hWnd)) ShowWindow(line.hWnd, SW_HIDE);
    line.bShow = 0;
  }
}

void DestroyCompWindow(_tagUIEXTRA* block) {
  if (!block) return;
  for (tagUICOMPLINE& line : block->aCompLine) {
    if (line.hWnd && IsWindow(line.hWnd)) DestroyWindow(line.hWnd);
    line.hWnd = nullptr;
    line.bShow = 0;
  }
  if (block->hWndDefComp && IsWindow(block->hWndDefComp)) DestroyWindow(block->hWndDefComp);
  block->hWndDefComp = nullptr;
  block->bDefCompShow = 0;
}
