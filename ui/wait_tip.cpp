/*
 * Runs a tip that opens at one size and, once a wait has passed, widens to a second.
 * ResetWaitTimer starts the wait, OnTimer receives its end, and m_bExpand then decides which size
 * is placed.
 */
#include "ui/wait_tip.h"

#include "platform/windows.h"
#include "ui/tip_text.h"
#include "ui/ui_placement.h"

// The face buffer and its flag are held by reference, so they must outlive the tip.
CWaitTip::CWaitTip(char (&face)[kFaceBytes], int& faceInUse) : face_(face), faceInUse_(faceInUse) {
  // These tips show at once where they are asked and stay until closed.
  m_bAutoDelay = 0;
  m_bAutoPopup = 0;
  m_bCheckParent = 0;
  m_bVertical = 0;
  m_bCloseOnCursor = 0;
}

CWaitTip::~CWaitTip() { KillWaitTimer(); }

int CWaitTip::SetStrW(const WCHAR* text) {
  const int changed = TipKeepText(m_wszStr, text);
  m_nFuncNo = -1;
  m_nShownFuncNo = -1;
  return changed;
}

void CWaitTip::SetTipFont(const LOGFONTA* font) { TipKeepFace(font, face_, faceInUse_); }

bool CWaitTip::IsSamePoint(const POINT& point) const { return point.x == m_ptPrev.x && point.y == m_ptPrev.y; }

LOGFONTA CWaitTip::TextFont() {
  LOGFONTA font{};
  GetToolTipLogFont(font);
  return TipUserFont(font, face_, faceInUse_, m_bVertical);
}

BOOL CWaitTip::KillWaitTimer() {
  BOOL stopped = 0;
  if (m_nWaitTimer && IsWindow()) stopped = KillTimer(m_hWnd, kWaitTimer);
  // Forgotten even without a window, since a timer dies with its window.
  m_nWaitTimer = 0;
  return stopped;
}

void CWaitTip::ResetWaitTimer() {
  KillWaitTimer();
  // The wait starts over in full; a widened tip gets none.
  if (!m_bExpand && HasKeyLines() && IsWindow()) {
    m_nWaitTimer = SetTimer(m_hWnd, static_cast<UINT>(kWaitTimer), static_cast<UINT>(m_nWaitTime), nullptr);
  }
}

void CWaitTip::SetHelpWndPos() {
  if (m_bExpand) {
    PlaceFramed(m_nExpWidth, m_nExpHeight);
  } else {
    PlaceFramed(m_nStrWidth, m_nStrHeight);
  }
}

int CWaitTip::OnTimerforWait(UINT id) {
  if (!m_nWaitTimer || id != kWaitTimer) return 0;
  // Set first, because SetHelpWndPos picks the size by it.
  m_bExpand = 1;
  SetHelpWndPos();
  OnWidened();
  ControlCaretPosWindow(m_hParent, nullptr, 0);
  // A system timer repeats until it is killed.
  KillWaitTimer();
  return 1;
}

void CWaitTip::OnTimer(UINT id, LPARAM lParam) {
  if (id == kWaitTimer && OnTimerforWait(id)) return;
  CToolTip::OnTimer(id, lParam);
}
