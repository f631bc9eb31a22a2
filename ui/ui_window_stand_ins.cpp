#include "ui/ui_window_stand_ins.h"

#include "platform/windows.h"

StandInCalls& UIWindowStandIns() {
  static StandInCalls calls;
  return calls;
}

void DestroyExplainWindow(_tagUIEXTRA*) { UIWindowStandIns().Note("DestroyExplainWindow"); }
int SetUIVerticalFlg(HWND, _tagUIEXTRA*, HIMC) { return UIWindowStandIns().Answer("SetUIVerticalFlg", 0); }
void UpdateSharedSettings(HIMC) { UIWindowStandIns().Note("UpdateSharedSettings"); }

void UpdateExplainWindowPos(HWND, _tagUIEXTRA*, HIMC) { UIWindowStandIns().Note("UpdateExplainWindowPos"); }
void GetCaretFontInfo(HWND, HIMC, int* height, int* vertical) {
  UIWindowStandIns().Note("GetCaretFontInfo");
  if (height) *height = 0;
  if (vertical) *vertical = 0;
}
// Called by the composition's notifications.
void ShowExplainWindow(HWND, _tagUIEXTRA*, HIMC) { UIWindowStandIns().Note("ShowExplainWindow"); }
void OpenExplainWindow(HWND, _tagUIEXTRA*, HIMC, _tagQUIBINFO*) { UIWindowStandIns().Note("OpenExplainWindow"); }
