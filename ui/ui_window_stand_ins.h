// What the user-interface window calls on work not built yet: the
// extra-translation report, the sibling component's start and the helpers'
// waiting results. Each stands under its owner's name, answers neutrally
// and notes its call (with a number where it takes one) in
// UIWindowStandIns(), so that the window's messages can be watched.
#ifndef QUIB_UI_UI_WINDOW_STAND_INS_H
#define QUIB_UI_UI_WINDOW_STAND_INS_H

#include "ce/soto/stand_in_calls.h"
#include "ui/homonym_wnd.h"
#include "platform/win_define.h"
#include "platform/win_type.h"
#include "ui/status_mode.h"
// Built: the services and the status window's synchronisation.
#include "ui/ui_status_sync.h"
#include "ui/ui_window_services.h"

struct _tagUIEXTRA;
struct INPUTCONTEXT;
struct CANDIDATELIST;
class CUIState;

StandInCalls& UIWindowStandIns();


#endif  // QUIB_UI_UI_WINDOW_STAND_INS_H
