#include "clickpalette/ae_dep.h"

#include <cstdlib>
#include <cstring>

#include "clickpalette/mf_mfc.h"

void Aedp_SetHelpBrowser(const char* path) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  char* copy = path ? strdup(path) : nullptr;
  free(app->m_pHelpBrowser);
  app->m_pHelpBrowser = copy;
}
