#include "shell/shell_stand_ins.h"

CUICtrlr* NewWinUICtrlr(HIMC, bool, bool) { return nullptr; }

void SetTimerCommitStringInfo(HIMC, const CDualCompStr&, const CDualCompStr&, int, int,
                              const std::vector<BYTE>&, SpecialFontType, const CDualString&) {}

int UI_QueryStaticInterface(int, void** out) {
  if (out != nullptr) *out = nullptr;
  return 0;
}

int fRegWordDlgOpened = 0;
