#include "shell/shell_stand_ins.h"

#include "shell/win_ui_ctrlr.h"
#include "ui/ui_exports.h"

bool IsNullCtxKanaLockMode() { return false; }

void ChangeStatusWindowPosForce(POINT) {}

void InitExtraTransEng() {}

int ModifySendZorvetData(HIMC, int) { return 0; }

// The controller's key filtering and open status: the modes stay as the
// engine context has them.
int CWinUICtrlr::SetOpenStatus(bool) { return 0; }
int CWinUICtrlr::SetConversionStatus(DWORD, DWORD) { return 0; }
void CWinUICtrlr::RestoreKanaLock() {}

// The candidate window's title: none.
void CWinUICtrlr::SetCandTitle(const char*) {}

// Completion, correction strings, extra translation, association,
// substitution learning and delayed requests: nothing is shown or kept.
bool CWinUICtrlr::SetAutoAbbrev(const WCHAR*, int) { return false; }
void CWinUICtrlr::UpdateAutoAbbrev() {}
void CWinUICtrlr::CommitAutoAbbrevString() {}
bool CWinUICtrlr::SetDecCorrectString(const WCHAR*) { return false; }
void CWinUICtrlr::UpdateDecCorrectString() {}
bool CWinUICtrlr::SetPrfCorrectString(const WCHAR*) { return false; }
void CWinUICtrlr::UpdatePrfCorrectString() {}
void CWinUICtrlr::ReportExtraTransEngine() {}
void CWinUICtrlr::CommitExtraTransResult() {}
bool CWinUICtrlr::SetAssociateExist(short, const WCHAR*) { return false; }
void CWinUICtrlr::UpdateAssociateExist() {}
void CWinUICtrlr::SetSubstLearnKoho(int, const BYTE*, const WCHAR*, int) {}
void CWinUICtrlr::UpdateSubstLearnKoho() {}
void CWinUICtrlr::DelayRequestEventSet(unsigned long) {}
void CWinUICtrlr::DelayRequestEvent() {}

void SetTimerCommitStringInfo(HIMC, const CDualCompStr&, const CDualCompStr&, int, int,
                              const std::vector<BYTE>&, SpecialFontType, const CDualString&) {}

int UI_QueryStaticInterface(int, void** out) {
  if (out != nullptr) *out = nullptr;
  return 0;
}

int fRegWordDlgOpened = 0;

int keycodeToString(WORD, char*) { return 1; }

NONCLIENTMETRICSA* GetSysInfos() { return nullptr; }

HBITMAP GetFuncButtonBMP(int function, int large) {
  return GetFuncButtonBitmap(static_cast<UINT>(function), large);
}

tagQBMENU MainMenu[] = {{0, 0, 0, 0, kQBMenuEnd, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0}};
