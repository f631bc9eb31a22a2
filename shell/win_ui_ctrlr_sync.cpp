// The controller's link to the synchronisation service's pages.
#include "shell/win_ui_ctrlr.h"

// No page of the synchronisation service is named by a setting, and none is
// built in: nothing opens.
void CWinUICtrlr::ShowAboutQuibSync() {}
