// The caret tip: a small picture beside the caret that tells whether the
// input method is on and whether it types lower-case letters, capitals or
// kana, framed by a one-pixel line.
#ifndef QUIB_UI_CARET_TOOL_TIP_H
#define QUIB_UI_CARET_TOOL_TIP_H

#include "ui/tool_tip.h"

// 1 while a caret tip is open.
extern int bCaretToolTipShow;

class CCaretToolTip : public CToolTip {
 public:
  // States by function number: on with lower-case letters, capitals, kana,
  // then off with the same three; any other number counts as the first.
  static constexpr int kStates = 6;

  CCaretToolTip();
  ~CCaretToolTip() override;
  void Close() override;
  void Draw(HDC dc, RECT& rect, COLORREF* text, COLORREF* background, int left) override;
  BOOL WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Opens the tip at the caret for the state in m_nFuncNo; whether the tip
  // window exists.
  int Open(HINSTANCE instance, HWND parent, POINT* caret);
  // The placing step of Open; 0 when the parent is refused.
  int CaretOpen(HINSTANCE instance, HWND parent, POINT* caret);
  void DrawCaretFrame(HWND window, RECT* rect);
  // The picture's name and size for the current state and form.
  const char* BitmapName() const;

  // The large caret tip: the profile's detailed display of the mode at
  // the caret; this value only without a per-profile block.
  static int m_bLargeTip;
  static int LargeTip();
  // The tip's hide time (ms, 0: never hidden): the profile's display time
  // of the mode at the caret; this value only without a per-profile block.
  static int m_nHideTime;
  static int HideTime();

  int m_nBmpWidth = 4;
  int m_nBmpHeight = 4;

 private:
  int State() const;
  void SetBitmapSize();
};

#endif  // QUIB_UI_CARET_TOOL_TIP_H
