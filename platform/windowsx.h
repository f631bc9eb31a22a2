// Message-parameter helpers of the Windows API.
#ifndef QUIB_PLATFORM_WINDOWSX_H
#define QUIB_PLATFORM_WINDOWSX_H

#include "platform/windows.h"

// Signed client coordinates packed into the low and high words of lParam.
constexpr int GET_X_LPARAM(LPARAM lp) {
  return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp)));
}
constexpr int GET_Y_LPARAM(LPARAM lp) {
  return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp)));
}

inline HGDIOBJ SelectFont(HDC dc, HFONT font) { return SelectObject(dc, font); }
inline HGDIOBJ SelectBrush(HDC dc, HBRUSH brush) { return SelectObject(dc, brush); }
inline HGDIOBJ SelectPen(HDC dc, HPEN pen) { return SelectObject(dc, pen); }
inline HGDIOBJ SelectBitmap(HDC dc, HBITMAP bitmap) { return SelectObject(dc, bitmap); }
inline BOOL DeleteFont(HFONT font) { return DeleteObject(font); }
inline BOOL DeleteBrush(HBRUSH brush) { return DeleteObject(brush); }
inline BOOL DeletePen(HPEN pen) { return DeleteObject(pen); }
inline BOOL DeleteBitmap(HBITMAP bitmap) { return DeleteObject(bitmap); }

#endif  // QUIB_PLATFORM_WINDOWSX_H
