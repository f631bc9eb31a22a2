// The conjecture tip: the predicted candidate (or a learning proposal,
// kind 8) shown at the composition; after a wait it widens to show which
// key commits it and which opens the follow-up (the input-saving
// candidates, or correcting and registering the word). A click on it
// commits.
#ifndef QUIB_UI_CONJECTURE_TIP_H
#define QUIB_UI_CONJECTURE_TIP_H

#include "ui/tool_tip.h"

class CConjectureTip : public CToolTip {
 public:
  static constexpr int kUnits = 100;
  static constexpr int kKeyBytes = 100;
  static constexpr UINT_PTR kWaitTimer = 10;
  static constexpr int kLearnKind = 8;

  CConjectureTip();
  ~CConjectureTip() override;
  void Close() override;
  BOOL WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT id, LPARAM lParam) override;

  int Open(HINSTANCE instance, HWND parent, ULONG kind, POINT* point, RECT* rect);
  // Keeps at most 100 units; non-zero when the text changes.
  int SetStrW(const WCHAR* text);
  void SetTipFont(const LOGFONTA* font);
  bool IsSamePoint(const POINT& point) const;
  void ResetWaitTimer();
  void KillWaitTimer();
  int OnTimerforWait(UINT id);
  void SetStringData();
  void SetHelpWndPos();
  void DrawHelp(HDC dc);
  bool isInCursor() const;
  void releaseCaptured();
  int OnSetCursor(HWND window, UINT hit, UINT mouseMessage);
  int OnMouseMove(WPARAM keys);
  int OnLButtonUp();

  static char m_szFontName[33];
  static int m_bUserFontName;

  WCHAR m_wszStr[kUnits + 1] = {};
  char m_szKeyStr[kKeyBytes + 1] = {};
  char m_szKeyStr2[kKeyBytes + 1] = {};
  int m_nExpWidth = 0;
  int m_nExpHeight = 0;
  int m_nStrWidth = 0;
  int m_nStrHeight = 0;
  int m_bExpand = 0;
  UINT_PTR m_nWaitTimer = 0;
  int m_nWaitTime = 1200;
  POINT m_ptPrev{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)};
  int m_bCaptured = 0;
  int m_nKind = 0;

 private:
  LOGFONTA TextFont();
};

#endif  // QUIB_UI_CONJECTURE_TIP_H
