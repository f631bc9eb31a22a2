#include "ui/ui_window_stand_ins.h"

#include "platform/windows.h"

StandInCalls& UIWindowStandIns() {
  static StandInCalls calls;
  return calls;
}

CExtCandWnd* GetExtCandWnd(HIMC) { return nullptr; }
CExtMenu* GetExtMenu(void*) { return nullptr; }
void DestroyExplainWindow(_tagUIEXTRA*) { UIWindowStandIns().Note("DestroyExplainWindow"); }
int SetUIVerticalFlg(HWND, _tagUIEXTRA*, HIMC) { return UIWindowStandIns().Answer("SetUIVerticalFlg", 0); }
void CallUpdateNavi(HWND, int kind, DWORD) { UIWindowStandIns().Note("CallUpdateNavi", kind); }
void UpdateSharedSettings(HIMC) { UIWindowStandIns().Note("UpdateSharedSettings"); }

// Called by the window's private messages: the input method turned on or
// off, the handwriting, navigation, caret-tip, text-palette and
// date-palette windows.
void OpenTegakiWindowFace(HWND, _tagUIEXTRA*, HIMC, int open, int type, int) {
  UIWindowStandIns().Note("OpenTegakiWindowFace", open * 10 + type);
}
void OnRequestCloseNavi(HWND) { UIWindowStandIns().Note("OnRequestCloseNavi"); }
void UpdateNavi(HWND, int function, LPARAM) { UIWindowStandIns().Note("UpdateNavi", function); }

// Called by the engine's private notifications.
int IsOpenTegakiWindow(_tagUIEXTRA*) { return UIWindowStandIns().Answer("IsOpenTegakiWindow", 0); }

// Called by the user-interface window's request to become the default.
// Called by the UI window's timers.
void RequestQuibNavi(HWND, _tagUIEXTRA*, HIMC, int kind) { UIWindowStandIns().Note("RequestQuibNavi", kind); }
// Called by the user-interface window's guide request and the task-bar
// manager's call-back.
LRESULT TaskBarCallBack(HWND, WPARAM notification, LPARAM) {
  UIWindowStandIns().Note("TaskBarCallBack", static_cast<int>(notification));
  return 0;
}
void UpdateExplainWindowPos(HWND, _tagUIEXTRA*, HIMC) { UIWindowStandIns().Note("UpdateExplainWindowPos"); }
void GetCaretFontInfo(HWND, HIMC, int* height, int* vertical) {
  UIWindowStandIns().Note("GetCaretFontInfo");
  if (height) *height = 0;
  if (vertical) *vertical = 0;
}
// Called by the composition's notifications.
void ShowExplainWindow(HWND, _tagUIEXTRA*, HIMC) { UIWindowStandIns().Note("ShowExplainWindow"); }
void OpenExplainWindow(HWND, _tagUIEXTRA*, HIMC, _tagQUIBINFO*) { UIWindowStandIns().Note("OpenExplainWindow"); }
