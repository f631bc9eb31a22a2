// What the conjecture tip and the information tips share: a UTF-16 text
// of at most 100 units shown at a point, the user's face for it, and the
// wait timer that widens the tip after a while to show its key lines.
#ifndef QUIB_UI_WAIT_TIP_H
#define QUIB_UI_WAIT_TIP_H

#include "ui/tool_tip.h"

class CWaitTip : public CToolTip {
 public:
  static constexpr int kUnits = 100;
  static constexpr int kKeyBytes = 100;
  static constexpr UINT_PTR kWaitTimer = 10;
  static constexpr int kFaceBytes = 33;

  ~CWaitTip() override;
  void OnTimer(UINT id, LPARAM lParam) override;

  // Widens the tip when its wait timer ticks; 0 for any other timer.
  virtual int OnTimerforWait(UINT id);
  // Frames the tip at its size, widened or not.
  virtual void SetHelpWndPos();

  // Keeps at most 100 units; non-zero when the text changes.
  int SetStrW(const WCHAR* text);
  void SetTipFont(const LOGFONTA* font);
  bool IsSamePoint(const POINT& point) const;
  BOOL KillWaitTimer();
  // Starts the wait again, unless the tip is widened already or has no key
  // line to widen to.
  void ResetWaitTimer();

  WCHAR m_wszStr[kUnits + 1] = {};
  char m_szKeyStr[kKeyBytes + 1] = {};
  int m_nExpWidth = 0;
  int m_nExpHeight = 0;
  int m_nStrWidth = 0;
  int m_nStrHeight = 0;
  int m_bExpand = 0;
  UINT_PTR m_nWaitTimer = 0;
  int m_nWaitTime = 1200;
  POINT m_ptPrev{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)};

 protected:
  // Each kind of tip keeps its own user's face (the tip classes' static
  // face and its in-use flag).
  CWaitTip(char (&face)[kFaceBytes], int& faceInUse);
  virtual bool HasKeyLines() const { return true; }
  // What a tip does once widened, after it is placed again.
  virtual void OnWidened() {}
  // The font of the text lines: the tip font with the user's face when it
  // is an outline face.
  LOGFONTA TextFont();

 private:
  char (&face_)[kFaceBytes];
  int& faceInUse_;
};

#endif  // QUIB_UI_WAIT_TIP_H
