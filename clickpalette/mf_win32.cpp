/*
 * Gives code written against Windows calls the same calls on GTK widgets. Functions that need a
 * window object look it up from the widget, or look up one of its items by id, and forward to the
 * CWnd method, answering 0 when the lookup fails. The message box is the largest part: it builds a
 * dialog from a static widget table, adds picture and buttons by hand, and runs it modally. The
 * rest are small replacements for string, rectangle and system calls, some answering with fixed
 * numbers. Pointer position and button state are shared values that some caller must store before
 * they can be read back.
 */
#include "clickpalette/mf_win32.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "clickpalette/ae_dep.h"
#include "clickpalette/mf_ctrl.h"
#include "clickpalette/mf_mfc.h"
#include "clickpalette/wd_widget.h"

namespace {

CWnd* Object(GtkWidget* widget) { return CWnd::FromHandle(widget); }

// Two lookups in a row, widget to window object and then id to item; null from either one reaches
// the caller as null, which the wrappers turn into 0.
CWnd* Item(GtkWidget* widget, int id) {
  CWnd* w = Object(widget);
  return w ? w->GetDlgItem(id) : nullptr;
}

void SetAllTips(CWnd* w, BOOL enable) {
  for (GSList* l = w->m_pTooltips; l; l = l->next) {
    if (enable) {
      gtk_tooltips_enable(GTK_TOOLTIPS(l->data));
    } else {
      gtk_tooltips_disable(GTK_TOOLTIPS(l->data));
    }
  }
}

// The template of the message box (ids 101 icon holder, 102 spacer, 103
// text, 104 button box).
const AetRow kMessageBoxTable[] = {
    AetRow(1, kKindWindow).P(1, -1).P(3, 1).Flags(0x2000000 | 0x2000 | kAetHidden).P(6, 1).Bind(1),
    AetRow(2, kKindVBox),
    AetRow(3, kKindSpacer).P(0, 0).P(1, 8),
    AetRow(3, kKindHBox),
    AetRow(4, kKindSpacer).P(0, 8).P(1, 0),
    AetRow(4, kKindEvent, 101).M(1, 0, 0, 0),
    AetRow(4, kKindSpacer, 102).P(0, 0).P(1, 0),
    AetRow(4, kKindLabel, 103).Flags(kAetLiteral | 0x1000000).P(0, 0).M(1, 0, 0, 0),
    AetRow(4, kKindSpacer).P(0, 8).P(1, 0),
    AetRow(3, kKindSpacer).P(0, 0).P(1, 8),
    AetRow(3, kKindHSeparator),
    AetRow(3, kKindSpacer).P(0, 0).P(1, 8),
    AetRow(3, kKindHBox),
    AetRow(4, kKindSpacer).P(0, 8).P(1, 0),
    AetRow(4, kKindSpacer).M(1, 1, 1, 0),
    AetRow(4, kKindHButtonBox, 104).M(1, 0, 0, 0),
    AetRow(4, kKindSpacer).M(1, 1, 1, 0),
    AetRow(4, kKindSpacer).P(0, 8).P(1, 0),
    AetRow(3, kKindSpacer).P(0, 0).P(1, 8),
    AetFooter(),
};

// The button text, with an underscore before its mnemonic letter, and the id the box returns. A
// null text ends a set early.
struct BoxButton {
  const char* text;
  int result;
};

// Ends the modal loop with the id stored on the button, so one handler serves all the sets.
void ButtonClicked(GtkWidget* button, gpointer data) {
  CDialog* dialog = static_cast<CDialog*>(data);
  dialog->EndDialog(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "mb-result")));
}

// The pictures, made into pixmaps with masks once and kept for the process.
struct BoxPicture {
  GdkPixmap* pixmap = nullptr;
  GdkBitmap* mask = nullptr;
};

// The caller must pass an image from 1 to 4, as it indexes the cache directly. Low and full colour
// versions have separate slots, and an image without low colour data uses the full data in both.
// When no data is found the slot stays empty and the next call tries again.
BoxPicture PictureOf(int image, bool low, GtkWidget* window) {
  static BoxPicture cache[5][2];
  BoxPicture& p = cache[image][low ? 1 : 0];
  if (!p.pixmap) {
    const _GtkJXpmData* data = Aedp_PeekJXpmData(image, nullptr);
    const char** xpm = data ? (low && data->low ? data->low : data->full) : nullptr;
    if (xpm) {
      // The pixmap is made for a GdkWindow, which exists only once the widget is realized.
      gtk_widget_realize(window);
      p.pixmap = gdk_pixmap_create_from_xpm_d(window->window, &p.mask,
                                              &window->style->bg[GTK_STATE_NORMAL],
                                              const_cast<gchar**>(xpm));
    }
  }
  return p;
}

}  // namespace

// Style holds three groups of four bits: buttons, picture and default button. For example 0x124
// means set 4 (Yes/No), picture 2 and default 1, so the second button, No, gets the focus.
int MessageBox(GtkWidget* widget, const char* text, const char* caption, UINT style) {
  CWnd* owner = nullptr;
  if (widget) owner = Object(gtk_widget_get_toplevel(widget));
  // The suffix in 0u selects the constructor with a template id. Only a top-level that is a dialog
  // is passed on as owner; otherwise the box has none.
  CDialog box(0u, owner && (owner->m_nFlags & CWnd::kFlagDialog) ? owner : nullptr);
  box.OnInitDialog();
  // The table must be built before anything below, because the title, the picture and the buttons
  // all go into its widgets.
  if (!Aedp_MakeWindow(kMessageBoxTable, &box, nullptr) || !box.m_pWidget) return 0;
  gtk_window_set_title(GTK_WINDOW(box.m_pWidget), caption ? caption : "エラー");

  int icon = (style >> 4) & 0xF;
  // Values outside 1 to 4 give a box without a picture, and also keep the index within PictureOf's
  // cache.
  if (icon >= 1 && icon <= 4) {
    BoxPicture picture = PictureOf(icon, Aedp_GetDepth(box.m_pWidget) <= 8, box.m_pWidget);
    CWnd* holder = box.GetDlgItem(101);
    if (picture.pixmap && holder && holder->m_pWidget) {
      GtkWidget* image = gtk_image_new_from_pixmap(picture.pixmap, picture.mask);
      gtk_container_add(GTK_CONTAINER(holder->m_pWidget), image);
      gtk_widget_show(image);
    }
    if (text) {
      // The spacer starts with no width; it becomes the 8 pixel gap between picture and text,
      // needed only when both are wanted.
      if (CWnd* spacer = box.GetDlgItem(102)) gtk_widget_set_size_request(spacer->m_pWidget, 8, 0);
    }
  }
  if (text) box.SetDlgItemText(103, text);

  // The row index is the low four bits of the style, so the order must match MB_OK to
  // MB_RETRYCANCEL. Unused places are zero and their null text stops the loop below.
  static const BoxButton kSets[6][3] = {
      {{"OK", IDOK}},
      {{"OK", IDOK}, {"キャンセル", IDCANCEL}},
      {{"中止(_A)", IDABORT}, {"再試行(_R)", IDRETRY}, {"無視(_I)", IDIGNORE}},
      {{"はい(_Y)", IDYES}, {"いいえ(_N)", IDNO}, {"キャンセル", IDCANCEL}},
      {{"はい(_Y)", IDYES}, {"いいえ(_N)", IDNO}},
      {{"再試行(_R)", IDRETRY}, {"キャンセル", IDCANCEL}},
  };
  unsigned set = style & 0xF;
  // An unknown set falls back to a single OK button, which also keeps the index inside kSets.
  if (set > 5) set = 0;
  std::vector<GtkWidget*> buttons;
  CWnd* holder = box.GetDlgItem(104);
  for (const BoxButton& b : kSets[set]) {
    if (!b.text) break;
    GtkWidget* button = gtk_button_new_with_mnemonic(b.text);
    // A button must be able to be the default before gtk_widget_grab_default below can work on it.
    GTK_WIDGET_SET_FLAGS(button, GTK_CAN_DEFAULT);
    g_object_set_data(G_OBJECT(button), "mb-result", GINT_TO_POINTER(b.result));
    g_signal_connect(button, "clicked", G_CALLBACK(ButtonClicked), &box);
    if (holder && holder->m_pWidget) gtk_box_pack_start_defaults(GTK_BOX(holder->m_pWidget), button);
    gtk_widget_show(button);
    buttons.push_back(button);
  }
  int def = (style >> 8) & 0xF;
  size_t chosen = def == 1 ? 1 : def == 2 ? 2 : def == 3 ? 3 : 0;
  // With a single OK button and MB_DEFBUTTON2, chosen is 1 and size is 1, so no button is singled
  // out and the index stays in range.
  if (chosen < buttons.size()) {
    gtk_widget_grab_focus(buttons[chosen]);
    gtk_widget_grab_default(buttons[chosen]);
  }
  Aedp_SetCenterPosition(&box);
  box.ShowWindow(5);
  int result = box.DoModal();
  // Closed from the window manager: Cancel, which a Yes/No box reports as No.
  if (set == MB_YESNO && result == IDCANCEL) result = IDNO;
  return result;
}

GtkWidget* GetDlgItem(GtkWidget* widget, int id) {
  CWnd* item = Item(widget, id);
  return item ? item->m_pWidget : nullptr;
}

// Only 0 (hide) and 5 (show) act; other commands change nothing and still return 1. Tooltips
// follow the window's visibility, but only for real top-level windows that have a window object.
BOOL ShowWindow(GtkWidget* widget, int command) {
  if (!widget) return 0;
  CWnd* w = Object(widget);
  bool window = GTK_IS_WINDOW(widget) && w;
  if (command == 0) {
    if (window) SetAllTips(w, 0);
    gtk_widget_hide(widget);
  } else if (command == 5) {
    if (window) {
      SetAllTips(w, 1);
      CWinApp* app = AfxGetApp();
      // Asks the window manager to leave secondary windows out of the taskbar. It is set before
      // the window is shown, so it applies from its first appearance.
      if (!app || app->m_pMainWnd != w) gtk_window_set_skip_taskbar_hint(GTK_WINDOW(widget), TRUE);
    }
    gtk_widget_show(widget);
  }
  return 1;
}

BOOL EnableWindow(GtkWidget* widget, BOOL enable) {
  if (!widget) return 0;
  gtk_widget_set_sensitive(widget, enable != 0);
  return 1;
}

BOOL SetWindowText(GtkWidget* widget, const char* text) {
  CWnd* w = Object(widget);
  if (!w) return 0;
  w->SetWindowText(text);
  return 1;
}

BOOL SetDlgItemText(GtkWidget* widget, int id, const char* text) {
  CWnd* item = Item(widget, id);
  if (!item) return 0;
  item->SetWindowText(text);
  return 1;
}

BOOL SetDlgItemTextW(GtkWidget* widget, int id, const WCHAR* text) {
  CWnd* item = Item(widget, id);
  if (!item) return 0;
  item->SetWindowTextW(text);
  return 1;
}

int GetDlgItemText(GtkWidget* widget, int id, char* buffer, int size) {
  CWnd* item = Item(widget, id);
  return item ? item->GetWindowText(buffer, size) : 0;
}

int GetDlgItemTextW(GtkWidget* widget, int id, WCHAR* buffer, int count) {
  CWnd* item = Item(widget, id);
  return item ? item->GetWindowTextW(buffer, count) : 0;
}

LRESULT SendDlgItemMessage(GtkWidget* widget, int id, UINT message, WPARAM first, LPARAM second) {
  CWnd* item = Item(widget, id);
  return item ? item->SendMessage(message, first, second) : 0;
}

LRESULT SendMessage(GtkWidget* widget, UINT message, WPARAM first, LPARAM second) {
  CWnd* w = Object(widget);
  return w ? w->SendMessage(message, first, second) : 0;
}

// Delivers at once through SendMessage instead of queuing, so the handler has finished when this
// returns. The handler's result is dropped, and 1 means only that a window object was found.
BOOL PostMessage(GtkWidget* widget, UINT message, WPARAM first, LPARAM second) {
  CWnd* w = Object(widget);
  if (!w) return 0;
  w->SendMessage(message, first, second);
  return 1;
}

BOOL EndDialog(GtkWidget* widget, int result) {
  CWnd* w = Object(widget);
  // The flag test has to come before the cast, since it is the only check that the object is a
  // CDialog.
  if (!w || !(w->m_nFlags & CWnd::kFlagDialog)) return 0;
  static_cast<CDialog*>(w)->EndDialog(result);
  return 1;
}

BOOL CheckDlgButton(GtkWidget* widget, int id, UINT state) {
  CWnd* item = Item(widget, id);
  // Check menu items are not GtkButtons, so they are refused here with 0.
  if (!item || !item->m_pWidget || !GTK_IS_BUTTON(item->m_pWidget)) return 0;
  static_cast<CButton*>(item)->SetCheck(static_cast<int>(state));
  return 1;
}

BOOL KillTimer(GtkWidget* widget, UINT id) {
  CWnd* w = Object(widget);
  return w ? w->KillTimer(id) : 0;
}

int SetFocus(GtkWidget* widget) {
  if (widget) gtk_widget_grab_focus(widget);
  return 0;
}

// The number is a GdkCursorType, and -1 removes the widget's own cursor so that the parent
// window's shows. A widget that is not realized has no GdkWindow yet and is skipped. The return
// value is -1 in all cases, not the previous cursor.
int MV_XSetCursor(GtkWidget* widget, int cursor) {
  if (widget && widget->window) {
    GdkCursor* c = cursor == -1 ? nullptr
                                : gdk_cursor_new_for_display(gtk_widget_get_display(widget),
                                                             static_cast<GdkCursorType>(cursor));
    gdk_window_set_cursor(widget->window, c);
    // Gives back only the reference made above; GDK has already applied the cursor to the window.
    if (c) gdk_cursor_unref(c);
  }
  return -1;
}

// A null rectangle redraws the whole widget. Right and bottom are exclusive, so {2, 3, 10, 8}
// queues an area 8 wide and 5 high.
BOOL InvalidateRect(GtkWidget* widget, const RECT* rect, BOOL) {
  if (!widget) return 0;
  if (rect) {
    gtk_widget_queue_draw_area(widget, rect->left, rect->top, rect->right - rect->left,
                               rect->bottom - rect->top);
  } else {
    gtk_widget_queue_draw(widget);
  }
  return 1;
}

BOOL UpdateWindow(GtkWidget*) { return 1; }

BOOL ScreenToClient(GtkWidget* widget, POINT* point) {
  // Without a realized window the point is left unchanged and 0 is returned.
  if (!widget || !widget->window || !point) return 0;
  int x, y;
  gdk_window_get_root_origin(widget->window, &x, &y);
  point->x -= x;
  point->y -= y;
  return 1;
}

// Copies at most size - 1 bytes plus the terminator and returns the length stored. An unknown id,
// or no application or table, gives an empty string and 0.
int LoadString(uintptr_t, UINT id, char* buffer, int size) {
  CWinApp* app = AfxGetApp();
  const char* text = nullptr;
  if (app && app->m_pStringTable) {
    for (const AET_STRTABLE* row = app->m_pStringTable; row->id != -1; ++row) {
      if (row->id == static_cast<int>(id)) {
        text = row->text;
        break;
      }
    }
  }
  if (!buffer || size <= 0) return 0;
  if (!text) {
    buffer[0] = '\0';
    return 0;
  }
  strncpy(buffer, text, static_cast<size_t>(size - 1));
  buffer[size - 1] = '\0';
  return static_cast<int>(strlen(buffer));
}

namespace {
char* ChangeCase(char* text, bool upper) {
  // As in Windows, the argument may be a single character carried in the pointer itself. Values up
  // to 0xFFFF are taken as characters and not dereferenced: 0x61 comes back as 0x41, and null
  // comes back as null. Larger values are strings, changed in place.
  uintptr_t value = reinterpret_cast<uintptr_t>(text);
  char from = upper ? 'a' : 'A', to = upper ? 'A' : 'a';
  if (value > 0xFFFF) {
    for (char* p = text; *p; ++p) {
      // Only the 26 ASCII letters change; other bytes stay as they are.
      if (*p >= from && *p <= from + 25) *p = static_cast<char>(*p - from + to);
    }
    return text;
  }
  uintptr_t c = value & 0xFFFF;
  if (c >= static_cast<uintptr_t>(from) && c <= static_cast<uintptr_t>(from + 25)) c = c - from + to;
  return reinterpret_cast<char*>(c);
}
// Stops at the length or at a terminator, whichever is first, and returns the number of characters
// passed over. For "abC" with length 2 the buffer becomes "ABC" and the result is 2.
UINT ChangeCaseBuff(char* buffer, UINT length, bool upper) {
  UINT i = 0;
  char from = upper ? 'a' : 'A', to = upper ? 'A' : 'a';
  for (; buffer && i < length && buffer[i]; ++i) {
    if (buffer[i] >= from && buffer[i] <= from + 25) buffer[i] = static_cast<char>(buffer[i] - from + to);
  }
  return i;
}
}  // namespace

char* CharUpper(char* text) { return ChangeCase(text, true); }
char* CharLower(char* text) { return ChangeCase(text, false); }
UINT CharUpperBuff(char* buffer, UINT length) { return ChangeCaseBuff(buffer, length, true); }
UINT CharLowerBuff(char* buffer, UINT length) { return ChangeCaseBuff(buffer, length, false); }

// Returns 0 when copied, -1 for a path without a last part, and otherwise the size needed. For
// "/tmp/a.txt" the title is "a.txt": size 5 returns 6, and size 6 copies it. The extension is
// kept.
short GetFileTitle(const char* path, char* buffer, unsigned short size) {
  if (!path) return -1;
  const char* slash = strrchr(path, '/');
  const char* title = slash ? slash + 1 : path;
  size_t length = strlen(title);
  // The upper limit keeps length + 1 within a short, the largest possible answer being 32767.
  if (length == 0 || length >= 32767) return -1;
  if (size < length + 1) return static_cast<short>(length + 1);
  if (buffer) memcpy(buffer, title, length + 1);
  return 0;
}

UINT SetErrorMode(UINT) { return 0x8001; }

int GetSystemMetrics(int index) {
  switch (index) {
    case 2: case 21: return 13;
    case 4: return 19;
    case 5: case 6: return 1;
    default: return 0;
  }
}

int GetKeyboardType(int which) {
  switch (which) {
    case 0: return 7;
    case 1: return 2;
    case 2: return 12;
    default: return 0;
  }
}

long GetDialogBaseUnits() { return 8; }

// The answers are cursor numbers in the form MV_XSetCursor takes, with -1 for names not listed.
int LoadCursor(uintptr_t, uintptr_t name) {
  switch (name) {
    case 101: return 60;
    case 32513: return 152;
    case 32514: return 150;
    default: return -1;
  }
}

BOOL SystemParametersInfo(UINT action, UINT, void* record, UINT) {
  if (action != 41) return 0;
  // The first word of the caller's record (its size) is the field cleared.
  if (record) memset(record, 0, sizeof(UINT));
  return 1;
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;  // as Windows answers a division by zero
  // The product is formed in 64 bits, so 100000 * 100000 / 100000 gives 100000 although the
  // product does not fit 32 bits.
  return static_cast<int>(static_cast<int64_t>(a) * b / c);
}

// Half open: in {0, 0, 10, 10} the point (9, 9) is inside and (10, 9) is not. A null rectangle
// contains nothing.
BOOL PtInRect(const RECT* rect, POINT point) {
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return 0;
  *rect = RECT{left, top, right, bottom};
  return 1;
}

// A null pointer counts as empty, and so does a rectangle whose sides are swapped.
BOOL IsRectEmpty(const RECT* rect) {
  return !(rect && rect->left < rect->right && rect->top < rect->bottom);
}

// The result is computed in full before it is stored, so out may be the same rectangle as a or b.
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return 0;
  *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return !IsRectEmpty(out);
}

// Rectangles that only touch do not intersect: {0, 0, 10, 10} and {10, 0, 20, 10} give left =
// right = 10, which is empty, so out is set to zeros and 0 is returned.
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out) return 0;
  if (a && b && !IsRectEmpty(a) && !IsRectEmpty(b)) {
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (!IsRectEmpty(&r)) {
      *out = r;
      return 1;
    }
  }
  *out = RECT{0, 0, 0, 0};
  return 0;
}

namespace {
// The pointer position and button state a caller stored (one thread).
POINT g_cursor = {0, 0};
// Starts with no buttons held and keeps whatever MV_SetAsyncKeyState last stored.
unsigned g_keyState = 0;
}  // namespace

BOOL MV_SetCursorPos(const POINT* point) {
  if (point) g_cursor = *point;
  return 1;
}

// Answers with the stored point, not the pointer's present place, so it is as fresh as the last
// MV_SetCursorPos call.
BOOL GetCursorPos(POINT* point) {
  if (point) *point = g_cursor;
  return 1;
}

void MV_SetAsyncKeyState(unsigned state) { g_keyState = state; }

short GetAsyncKeyState(int key) {
  // Only key 1 is known, read from bit 0x100 of the stored state. -32768 sets just the top bit of
  // the short, so callers can test either the sign or 0x8000.
  return key == 1 && (g_keyState & 0x100) ? static_cast<short>(-32768) : 0;
}

BOOL MessageBeep(UINT) { return 1; }

int CWnd::MessageBox(const char* text, const char* caption, UINT style) {
  // The leading colons are needed: inside the class the plain name would find this member and call
  // it again.
  return ::MessageBox(m_pWidget, text, caption, style);
}
