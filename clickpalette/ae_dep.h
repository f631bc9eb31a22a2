// Application-wide services of the window layer: GTK set-up and the GTK
// extension module, the image registry, string, tips and help tables, tool
// tips, centring, page splicing and the keyboard-type probe. Their state
// lives in the application object.
#pragma once

#include <gtk/gtk.h>

#include "clickpalette/ck_types.h"
#include "clickpalette/gtkext/jpixmap_entries.h"

class CWnd;
class CDialog;


struct AET_TIPSTABLE {
  int id;  // -1 ends the table
  const char* text;
};
struct AET_STRTABLE {
  int id;  // -1 ends the table
  const char* text;
};
struct _AET_ACCELTBL {
  int labelId;  // 0 ends the table
  int targetId;
};

int Aedp_Initialize(int* argc, char*** argv, int tooltipMode);
// Why the last Aedp_Initialize failed, in plain words (empty after success).
const char* Aedp_InitializeError();
int Aedp_RegistXpm(int imageId, const char* name, const char** full, const char** low);
const _GtkJXpmData* Aedp_PeekJXpmData(int imageId, const char* name);
const char** Aedp_PeekXpm(int imageId, const char* name);
void Aedp_SetStringTable(const AET_STRTABLE* table);
void Aedp_SetTipsTable(const AET_TIPSTABLE* table);
void Aedp_SetHelpTable(const struct AET_HELPTABLE* table);
const char* Aedp_PeekTipsString(int tipId);
const char* Aedp_SetIconDefault(int imageId, const char* name);
// Stores an owned copy of the help browser's path.
void Aedp_SetHelpBrowser(const char* path);
void Aedp_EnableTooltipsAll(BOOL enable);
void Aedp_SetAccelCtrl(CWnd* window, const _AET_ACCELTBL* pairs);
int Aedp_SetSizeGroup(CWnd* window, int mode, const int* ids);
int Aedp_GetKeyboardType(CWnd* window);
void Aedp_SetCenterPosition(CDialog* dialog);
int Aedp_ConcateWindow(CWnd* window, int id, CDialog* page);
int Aedp_GetDepth(GtkWidget* widget);
// A method table of the GTK extension module, looked up once and cached;
// null when the module or the table is missing.
void** AedpP_ExtTable(const char* name);
// The pictures of ids 1 to 4 (stop, question, warning, information).
void AedpP_RegistBuiltinImages();
