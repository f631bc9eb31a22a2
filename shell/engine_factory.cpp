/*
 * Posts the registered check message to the controller's window when GetZorvetWindow finds a live
 * one.
 */
#include "shell/engine_factory.h"

#include "platform/windows.h"
#include "shell/helper_links.h"

void ZorvetTerminate() {
  static const UINT check = RegisterWindowMessage("Zorvet Controler Ver.2.x Check Message");
  if (HWND controller = GetZorvetWindow()) PostMessage(controller, check, 0, 0);
}
