// Free functions with the names, arguments and numbers of the Windows API,
// on GTK widgets: a widget stands for a window.
#pragma once

#include <gtk/gtk.h>

#include "clickpalette/ck_types.h"

enum : UINT {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONHAND = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONASTERISK = 0x40,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};

// The id of the button that ended the box (1 OK ... 7 No).
int MessageBox(GtkWidget* widget, const char* text, const char* caption, UINT style);
