#include "clickpalette/mf_win32.h"

#include "clickpalette/mf_mfc.h"

// Stands in until the message box is built: no box, no button pressed.
int MessageBox(GtkWidget*, const char*, const char*, UINT) { return 0; }

int CWnd::MessageBox(const char* text, const char* caption, UINT style) {
  return ::MessageBox(m_pWidget, text, caption, style);
}
