// The click palette program: start-up and the main loop.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

#include "clickpalette/ae_commu.h"
#include "clickpalette/ae_dep.h"
#include "clickpalette/ck_dialog.h"
#include "clickpalette/ck_images.h"
#include "clickpalette/cm_conf.h"
#include "clickpalette/cm_log.h"
#include "clickpalette/ck_version.h"
#include "clickpalette/mf_mfc.h"
#include "clickpalette/wd_widget.h"

// The application object, built before main runs.
CWinApp ckman_CWinApp;

namespace {

void Rgman_SignalCallback(int) {
  Cmlog_SysLog(kCmlogLow, 6, "finished(%s)", Cmlog_GetUserName());
}

const AET_TIPSTABLE kTips[] = {
    {500, "オプションメニュー表示"},
    {501, "HHHH/MM/DD"},
    {502, "hh:mm"},
    {-1, nullptr},
};

}  // namespace

int main(int argc, char** argv) {
  QUIB_CK::CKMAN_Dialog dialog(nullptr);
  if (argc == 2 && strcmp(argv[1], "--version") == 0) {
    printf("%s\n", CkVersionLine().c_str());
    return 0;
  }
  CWinApp* app = AfxGetApp();
  Cmcnf_Init(&app->m_Config, 0, Cmcnf_PeekLocalCfFile());
  const char* level;
  const char* facility;
  Cmcnf_GetString(&app->m_Config, "ClientLog", "Level", "none", &level);
  Cmcnf_GetString(&app->m_Config, "ClientLog", "Facility", "daemon", &facility);
  Cmlog_Initialize(level, facility);
  Cmlog_SetSignal(Rgman_SignalCallback);
  Cmlog_OpenLog("QUIB  ClickPalette");
  Cmlog_SysLog(kCmlogNone, 6, "Started");

  // Without its window the palette could only wait: it ends, and the
  // daemon at the other end of its pipe sees it go.
  if (!Aedp_Initialize(&argc, &argv, -1)) {
    fprintf(stderr, "clickpalette: %s\n", Aedp_InitializeError());
    Cmlog_SysLog(kCmlogNone, 3, "cannot start: %s", Aedp_InitializeError());
    return 1;
  }
  Aedp_CommuInitialize(7, 0x11006, 1);
  CkRegistImages();
  Aedp_SetIconDefault(kCkImageIcon, "QUIB クリックパレット");
  Aedp_SetTipsTable(kTips);
  Aewd_RegistAll();
  // Closing the window only hides it: the process ends when a channel is
  // lost (exit 0) or by a signal.
  dialog.DoModal();
  return 1;
}
