#include "ui/ui_notify.h"

#include "ui/ui_window_stand_ins.h"

int registerMessageEvent(HIMC context, HWND uiWindow, UINT message, WPARAM, LPARAM) {
  // The extra-translation engine reports through its registered message.
  if (message >= 0xC000 && message <= 0xFFFF && g_uTransEngResultMessage != 0 &&
      message == g_uTransEngResultMessage) {
    uiTransReport(context, uiWindow);
    return 1;
  }
  return 0;
}
