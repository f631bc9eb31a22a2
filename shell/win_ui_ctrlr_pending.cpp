// Operations of the controller whose behaviour is built in the next
// steps: until then they change nothing and answer 0 (false, null).
#include "shell/win_ui_ctrlr.h"

// No page of the synchronisation service is named by a setting, and none is
// built in: nothing opens.
void CWinUICtrlr::ShowAboutQuibSync() {}
