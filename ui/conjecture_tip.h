// The conjecture tip: the predicted candidate (or a learning proposal,
// kind 8) shown at the composition; after a wait it widens to show which
// key commits it and which opens the follow-up (the input-saving
// candidates, or correcting and registering the word). A click on it
// commits.
#ifndef QUIB_UI_CONJECTURE_TIP_H
#define QUIB_UI_CONJECTURE_TIP_H

#include "ui/wait_tip.h"

class CConjectureTip : public CWaitTip {
 public:
  static constexpr int kLearnKind = 8;

  CConjectureTip();
  ~CConjectureTip() override;
  void Close() override;
  BOOL WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint(WPARAM wParam, LPARAM lParam) override;

  int Open(HINSTANCE instance, HWND parent, ULONG kind, POINT* point, RECT* rect);
  void SetStringData();
  void DrawHelp(HDC dc);
  bool isInCursor() const;
  void releaseCaptured();
  int OnSetCursor(HWND window, UINT hit, UINT mouseMessage);
  int OnMouseMove(WPARAM keys);
  int OnLButtonUp();

  static char m_szFontName[33];
  static int m_bUserFontName;

  char m_szKeyStr2[kKeyBytes + 1] = {};
  int m_bCaptured = 0;
  int m_nKind = 0;
};

#endif  // QUIB_UI_CONJECTURE_TIP_H
