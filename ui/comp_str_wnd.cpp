#include "ui/comp_str_wnd.h"

#include "platform/windows.h"
#include "ui/ui_extra.h"

LRESULT CompStrWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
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
