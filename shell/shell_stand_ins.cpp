#include "shell/shell_stand_ins.h"

#include "shell/win_ui_ctrlr.h"
#include "ui/ui_exports.h"

void ReportExtraTransEng(DWORD, const void*) {}

namespace {
int g_nLongResults = 0;
}  // namespace

void DecLongResultString(HWND, HWND, const std::u16string&) { ++g_nLongResults; }
int DecLongResultStringCountForTest() { return g_nLongResults; }


int fRegWordDlgOpened = 0;

