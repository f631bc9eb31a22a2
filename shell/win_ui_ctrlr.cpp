#include "shell/win_ui_ctrlr.h"

CWinUICtrlr::CWinUICtrlr(HIMC, int, int) { throw CWinUICError(); }
