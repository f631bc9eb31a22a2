#include "ui/ui_placement.h"

#include <algorithm>

#include "platform/windows.h"

void GetWorkArea(RECT* area) {
  if (!area) return;
  area->left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  area->top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  area->right = area->left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  area->bottom = area->top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

void GetWorkAreaFromPoint(RECT* area, POINT point) {
  if (!area) return;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) {
    *area = info.rcWork;
  } else {
    GetWorkArea(area);
  }
}

int ClipRectToMonitor(RECT* rect) {
  if (!rect) return 0;
  const LONG w = rect->right - rect->left, h = rect->bottom - rect->top;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  RECT work;
  if (GetMonitorInfoA(MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST), &info)) {
    work = info.rcWork;
  } else {
    GetWorkArea(&work);
  }
  rect->left = std::max(std::min(rect->left, work.right - w), work.left);
  rect->top = std::max(std::min(rect->top, work.bottom - h), work.top);
  rect->right = std::min(rect->left + w, work.right);
  rect->bottom = std::min(rect->top + h, work.bottom);
  return rect->bottom;
}

void ClipWorkArea(RECT* rect) {
  if (!rect) return;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  RECT work;
  if (GetMonitorInfoA(MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST), &info)) {
    work = info.rcWork;
  } else {
    GetWorkArea(&work);
  }
  const LONG w = std::min(rect->right - rect->left, work.right - work.left);
  const LONG h = std::min(rect->bottom - rect->top, work.bottom - work.top);
  rect->left = std::max(std::min(rect->left, work.right - w), work.left);
  rect->top = std::max(std::min(rect->top, work.bottom - h), work.top);
  rect->right = rect->left + w;
  rect->bottom = rect->top + h;
}

void ControlCaretPosWindow(HWND, _tagUIEXTRA*, DWORD) {}
