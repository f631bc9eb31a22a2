// The spelling tip: one UTF-16 text (a spelling suggestion, an
// explanation or an association) shown at a point at once and hidden
// again after three seconds; and SetLayeredWindow, which makes a window
// translucent.
#ifndef QUIB_UI_SPELL_TOOL_TIP_H
#define QUIB_UI_SPELL_TOOL_TIP_H

#include "ui/tool_tip.h"

class CSpellToolTip : public CToolTip {
 public:
  static constexpr int kUnits = 80;

  CSpellToolTip();
  ~CSpellToolTip() override;
  void Close() override;
  using CToolTip::SetPos;
  void SetPos(POINT& point) override;
  void OnPaint(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT id, LPARAM lParam) override;

  // Keeps at most 80 units; the length of the given text.
  int SetStrW(const WCHAR* text);
  int Open(HINSTANCE instance, HWND parent, POINT* point, RECT* rect, int show);
  BOOL SetPos(POINT& point, int move);
  BOOL GetStrSizeW(const WCHAR* text, SIZE* size);
  bool IsSamePoint(const POINT& point) const;
  void DrawHelp(HDC dc);

  POINT m_ptPrev{};
  WCHAR m_wszStr[kUnits + 1] = {};
  WCHAR m_wszDispStr[kUnits + 1] = {};
};

// Adds the layered style (with alpha 128) or removes it; the BYTE form
// sets its own alpha. The result of SetLayeredWindowAttributes, bound by
// name from "user32.dll" once per process; 0 without it.
BOOL SetLayeredWindow(HWND window, int on);
BOOL SetLayeredWindow(HWND window, BYTE alpha);

#endif  // QUIB_UI_SPELL_TOOL_TIP_H
