// The task-bar manager: docks the two palettes (the status window and the
// function-key guide) at the screen edges, each on a bar of its own or both
// on one bar (the one-line form, the guide at the start of the status
// window's bar). The bars belong to the tray manager, a separate program
// asked with sent messages; requests and answered rectangles travel through
// the application-bar fields of the common block. Where no tray manager
// runs (none is part of this system), a palette that asks for a bar lies
// along the work area's edge of its stored dock edge with the asked
// thickness, over other windows, and no screen space is reserved.
#ifndef QUIB_UI_TASK_BAR_MANAGER_H
#define QUIB_UI_TASK_BAR_MANAGER_H

#include <cstddef>

#include "common/win_type.h"
#include "platform/win_define.h"

class CUIPalWnd;
class CUIState;
class CFuncKeyGuide;
struct _AppBarData;

// The application-bar fields of the common block, at kAppBarFieldsOffset
// (120 bytes in the free words after the window states' process counters:
// no layout names their place).
struct tag_AppBarShared {
  INT bStatusDefAppBar;
  INT bGuideDefAppBar;
  INT nAppBarTarget;  // 0 the status window's bar, 1 the guide's
  INT nStatusAppBarEdge;
  INT nGuideAppBarEdge;
  INT nAppBarThickness;
  RECT rcStatusAppBar;  // in the one-line form the shared bar
  RECT rcGuideAppBar;
  RECT rcDefAppBar[4];  // edges 0 left, 1 top, 2 right, 3 bottom
};
constexpr size_t kAppBarFieldsOffset = 26960;
static_assert(sizeof(tag_AppBarShared) == 120, "application-bar fields are 120 bytes");

// The fields in the common block, or the process's own without one.
tag_AppBarShared& AppBarShared();

// The messages to the tray manager (wParam: the target, or the activate
// flag for kMsgAppBarActivate).
constexpr UINT kMsgAppBarSet = 1832;
constexpr UINT kMsgAppBarRemove = 1833;
constexpr UINT kMsgAppBarMove = 1834;
constexpr UINT kMsgAppBarDefaults = 1835;
constexpr UINT kMsgAppBarActivate = 1836;

class CTaskBarManager {
 public:
  CTaskBarManager() = default;
  virtual ~CTaskBarManager() = default;

  void SetStatus(CUIState* status) { m_pStatus = status; }
  void SetFKGuide(CFuncKeyGuide* guide) { m_pFKGuide = guide; }
  // A palette that goes is no longer taking part.
  void Forget(const CUIPalWnd* palette);
  // Asks the UI window to start the tray manager when none is known and
  // the session is not ending; whether its window is live now.
  int InitTrayIcon();
  int IsEineLine() const { return m_bEineLine; }
  // The one-line form on or off (the guide takes its own key length again
  // when off); the previous mode.
  int SetEineLineMode(int mode);
  int GetEineLineStatusSize() const { return m_bEineLine ? m_nEineStatusSize : 0; }
  int GetEineLineFKGuideSize() const { return m_bEineLine ? m_nEineGuideSize : 0; }
  void ResetAppBar(CUIState*, int) {}
  void ResetAppBar(CFuncKeyGuide*, int) {}
  // Docks the bar of target 0 (status window) or 1 (guide) at an edge;
  // the rectangle goes into abd. 1 when docked.
  int SetAppBar(int target, int edge, int thickness, _AppBarData* abd);
  // Undocks a bar; 1 when the tray manager answered.
  int RemoveAppBar(int target);
  // A docked palette dragged to a screen point.
  void MoveAppBar(CUIState* status, POINT& point, int thickness);
  void MoveAppBar(CFuncKeyGuide* guide, POINT& point, int thickness);
  // Docks one palette alone at an edge and moves it there.
  void MoveAppWindow(CUIState* status, int edge, int thickness);
  void MoveAppWindow(CFuncKeyGuide* guide, int edge, int thickness);
  // Docks both palettes on one bar at an edge.
  void MoveEineLine(int edge);
  void SetEineTBMessage(int edge);
  void SetEineVertical(int edge);
  void SetEineSize(int edge, int* length);
  void SetEineRect(int edge, int length);
  // Fetches the default bars of a target once; 1 when they are known.
  int SetDefaultAppBar(int target);
  int SetDefaultAppBar(CUIState* status, int detailed);
  int SetDefaultAppBar(CFuncKeyGuide* guide, int detailed);
  int SetActivate(int activate);

  CUIState* m_pStatus = nullptr;
  CFuncKeyGuide* m_pFKGuide = nullptr;
  int m_bEineLine = 1;
  int m_nEineStatusSize = -1;
  int m_nEineGuideSize = -1;

 private:
  // The bar along the work area's edge when the tray manager gives none.
  static RECT EdgeBar(int edge, int thickness);
};

namespace task_bar_testing {
// Forgets the work area and edge the shared bar saw last.
void Reset();
}  // namespace task_bar_testing

#endif  // QUIB_UI_TASK_BAR_MANAGER_H
