// The widget registry, the build of a widget table, and the signal handlers
// that turn GTK signals into window messages.
#include "clickpalette/wd_widget.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cstring>
#include <string>
#include <vector>

#include "clickpalette/ae_dep.h"
#include "clickpalette/cv_conv.h"
#include "clickpalette/cm_conf.h"
#include "clickpalette/mf_ctrl.h"
#include "clickpalette/mf_mfc.h"

namespace {

// The registry is filled once at start-up (newest first) and never emptied.
_AET_WIDGETCLASS* g_kinds = nullptr;
int g_nextKind = 100;

// The flag is read through the pointer, so a callback record needs its CWnd object to still exist
// even when the window is no longer live.
bool IsLive(CWnd* w) { return w && (w->m_nFlags & CWnd::kFlagLive); }

long UiValue(const char* key, long fallback) {
  CWinApp* app = AfxGetApp();
  long value = fallback;
  // A null config is passed when there is no application object; the value starts out as the
  // fallback.
  Cmcnf_GetLong(app ? &app->m_Config : nullptr, "Common/UI", key, fallback, &value);
  return value;
}

// Gives back a widget that a failed row made, with its item object.
void Release(GtkWidget* widget, CWnd* window) {
  if (!widget) return;
  CWnd* item = CWnd::FromHandle(widget);
  // An item object made for the row is deleted here, but the window under construction belongs to
  // the caller and is only detached from the widget.
  if (item && item != window && (item->m_nFlags & CWnd::kFlagOwned)) {
    delete item;
  } else if (item == window) {
    window->Attach(nullptr);
  }
  // Sinking takes a real reference, so the widget's memory outlasts the destroy call and goes with
  // the final unref.
  g_object_ref_sink(widget);
  gtk_widget_destroy(widget);
  g_object_unref(widget);
}

// Leaves the cursor on the next row that is not deeper than the given level, or on the footer. For
// level 1 followed by rows of level 2, 3 and 1, it stops at the last one.
void SkipSubtree(const _AET_GTKTABLE** cursor, int level) {
  while ((*cursor)->kind != -1 && (*cursor)->level > level) ++*cursor;
}

// Builds one row and, by recursion, all deeper rows that follow it. The cursor is shared through a
// pointer, so on return it stands past the whole subtree whether the row succeeded or failed; the
// loop over siblings relies on that.
bool BuildRow(const _AET_GTKTABLE** cursor, const _AET_GTKTABLE* parentRow,
              GtkWidget* parentWidget, const _AET_WIDGETCLASS* parentKind, CWnd* window,
              int* counter) {
  const _AET_GTKTABLE* row = *cursor;
  ++*cursor;
  const _AET_WIDGETCLASS* kind = Aewd_FindClass(row->kind);
  GtkWidget* widget = nullptr;
  bool ok = kind != nullptr;
  // A kind without a create function is still a success and leaves the widget null, which is why
  // later steps test the widget separately.
  if (ok && kind->create) ok = kind->create(row, window, &widget) != 0;
  if (ok && parentKind && parentKind->addChild) {
    // The widget joins its parent before it is sized and shown and before its own children are
    // built.
    ok = parentKind->addChild(parentRow, parentWidget, row, widget, counter, window) != 0;
  }
  if (ok && widget) {
    if (row->flags & kAetInsensitive) gtk_widget_set_sensitive(widget, FALSE);
    // Windows are realized but not shown, so that they have a GDK window for the icon name;
    // Aedp_MakeWindow shows them once the table is complete.
    if ((row->flags & kAetHidden) || row->kind == kKindWindow) {
      gtk_widget_realize(widget);
    } else {
      gtk_widget_show(widget);
    }
    // The pixel size wins when a row carries both size flags.
    if (row->flags & kAetPixelSize) {
      gtk_widget_set_size_request(widget, static_cast<int>(row->p[13]), static_cast<int>(row->p[14]));
    } else if (row->flags & kAetCharSize) {
      int w, h;
      Aewd_ConvertUSize(widget, static_cast<int>(row->p[13]), static_cast<int>(row->p[14]), &w, &h);
      // The older call, for which -2 leaves a dimension as it is.
      gtk_widget_set_usize(widget, w, h);
    }
    if (row->tipId) AedpS_MakeTooltips(row->tipId, row->tipFlags, widget, window);
    // Bindings end at the first one with type 0 or after kAetBindings entries. The first binding
    // that fails, or any binding on a kind without an attribute function, fails the whole row.
    for (int i = 0; ok && i < kAetBindings && row->bind[i].type; ++i) {
      ok = kind->attribute && kind->attribute(widget, &row->bind[i], window, kind);
    }
  }
  if (!ok) {
    // The rest of the failed row's subtree is not built.
    Release(widget, window);
    // The cursor already stands after the failed row, so only its descendants are passed over and
    // its next sibling is still built.
    SkipSubtree(cursor, row->level);
    return false;
  }
  int childCounter = 0;
  while ((*cursor)->kind != -1 && (*cursor)->level > row->level) {
    // The result is ignored on purpose of the loop: a failed child is dropped and its siblings go
    // on. The counter is fresh for each parent and shared by its direct children.
    BuildRow(cursor, row, widget, kind, window, &childCounter);
  }
  return true;
}

void SetWindowIcon(GtkWidget* widget, const _AET_GTKTABLE* footer) {
  CWinApp* app = AfxGetApp();
  // The icon name comes from the footer, then the application default, then the window title. The
  // image number falls back in the same way, from the footer's p[0] to the application default.
  const char* name = footer->text;
  if (!name) name = app->m_pDefaultIconName;
  if (!name) name = gtk_window_get_title(GTK_WINDOW(widget));
  if (name && widget->window) gdk_window_set_icon_name(widget->window, name);
  int image = footer->p[0] ? static_cast<int>(footer->p[0]) : app->m_nDefaultIconId;
  const _GtkJXpmData* data = Aedp_PeekJXpmData(image, nullptr);
  if (!data) return;
  const char** xpm = data->full;
  // Displays of 8 bits or fewer get the low-colour image when there is one; otherwise the full one
  // is used.
  if (Aedp_GetDepth(widget) <= 8 && data->low) xpm = data->low;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_xpm_data(xpm);
  if (pixbuf) {
    gtk_window_set_icon(GTK_WINDOW(widget), pixbuf);
    // The window holds its own reference to the icon, so the local one is given up.
    g_object_unref(pixbuf);
  }
}

}  // namespace

// Links the caller's record itself into the list, so it must stay in memory as long as the
// registry. A kind of -1 is replaced by the next number, starting at 100. If the number is already
// taken, the earlier record stays in force and the call still returns 1 with that number; this
// also keeps a record registered twice from linking to itself.
int Aewd_RegistWidgetClass(_AET_WIDGETCLASS* record, int* number) {
  if (number) *number = -1;
  if (record->kind == -1) record->kind = g_nextKind++;
  if (!Aewd_FindClass(record->kind)) {
    record->next = g_kinds;
    g_kinds = record;
  }
  if (number) *number = record->kind;
  return 1;
}

// Returns null for an unknown number, which makes BuildRow fail the row.
_AET_WIDGETCLASS* Aewd_FindClass(int number) {
  for (_AET_WIDGETCLASS* k = g_kinds; k; k = k->next) {
    if (k->kind == number) return k;
  }
  return nullptr;
}

// Has to run before a table is built, because rows are resolved through the registry by kind
// number.
void Aewd_RegistAll() {
  Aewd_RegistWindow();
  Aewd_RegistBox();
  Aewd_RegistTable();
  Aewd_RegistFrame();
  Aewd_RegistLabel();
  Aewd_RegistEntry();
  Aewd_RegistButton();
  Aewd_RegistCheck();
  Aewd_RegistRadio();
  Aewd_RegistCombo();
  Aewd_RegistEvent();
  Aewd_RegistOption();
  Aewd_RegistSpacer();
  Aewd_RegistSeparator();
  Aewd_RegistMoveBox();
  Aewd_RegistNote();
  Aewd_RegistPage();
  Aewd_RegistPixmap();
  Aewd_RegistSelect();
  Aewd_RegistMenuButton();
  Aewd_RegistMenuItem();
  Aewd_RegistMenuCon();
  Aewd_RegistToggle();
}

// Returns 0 only for a missing application, table or window. Rows that fail during the build do
// not change the result of 1, so the steps after the build check each widget they use.
int Aedp_MakeWindow(const _AET_GTKTABLE* table, CWnd* window, CWnd* parent) {
  CWinApp* app = AfxGetApp();
  if (!app || !table || !window) return 0;
  const _AET_GTKTABLE* cursor = table;
  // With a parent, the table's first widget is added to it as if the parent were a page; this
  // constant row plays the parent row in that call.
  static const AetRow kPageRow(0, kKindPage);
  const _AET_GTKTABLE* parentRow = parent ? &kPageRow : nullptr;
  GtkWidget* parentWidget = parent ? parent->m_pWidget : nullptr;
  const _AET_WIDGETCLASS* parentKind = parent ? Aewd_FindClass(kKindPage) : nullptr;
  int counter = 0;
  // Builds the first row and everything below it. A later row at the same level is not built, just
  // passed over on the way to the footer.
  BuildRow(&cursor, parentRow, parentWidget, parentKind, window, &counter);
  while (cursor->kind != -1) ++cursor;  // the footer
  const _AET_GTKTABLE* footer = cursor;
  GtkWidget* top = window->m_pWidget;
  if (table->kind == kKindWindow && top && GTK_IS_WINDOW(top)) {
    SetWindowIcon(top, footer);
    // The flag is tested before the cast, since only windows that carry it are treated as CDialog.
    if (window->m_nFlags & CWnd::kFlagDialog) Aedp_SetCenterPosition(static_cast<CDialog*>(window));
    if (!(table->flags & kAetHidden)) window->ShowWindow(5);
  }
  CWnd* ok = window->GetDlgItem(IDOK);
  CWnd* cancel = window->GetDlgItem(IDCANCEL);
  if (ok && cancel) {
    CWnd* help = window->GetDlgItem(IDHELP);
    Aewd_ButtonLayout(ok->m_pWidget, cancel->m_pWidget, help ? help->m_pWidget : nullptr);
  }
  // In the footer, id names the control that gets the focus and link the default button; 0 means
  // none.
  if (footer->id) {
    if (CWnd* focus = window->GetDlgItem(footer->id)) focus->SetFocus();
  }
  if (footer->link) {
    CWnd* def = window->GetDlgItem(footer->link);
    if (def && def->m_pWidget) {
      // GTK requires the can-default flag before a widget can grab the default.
      GTK_WIDGET_SET_FLAGS(def->m_pWidget, GTK_CAN_DEFAULT);
      gtk_widget_grab_default(def->m_pWidget);
    }
  }
  return 1;
}

// Turns a size in characters and lines into pixels; -2 passes through unchanged, and either output
// may be null. Without a widget to measure with, 10 by 3 gives 180 by 54.
void Aewd_ConvertUSize(GtkWidget* widget, int width, int height, int* outWidth, int* outHeight) {
  if (outWidth) {
    if (width == -2) {
      *outWidth = -2;
    } else {
      std::string text;
      // The width is measured as a run of the same wide character in the widget's own font, so it
      // follows the font rather than a fixed cell.
      for (int i = 0; i < width; ++i) text += "\xE5\x9B\xBD";
      PangoLayout* layout = widget ? gtk_widget_create_pango_layout(widget, text.c_str()) : nullptr;
      if (layout) {
        int w, h;
        pango_layout_get_pixel_size(layout, &w, &h);
        *outWidth = w;
        g_object_unref(layout);
      } else {
        *outWidth = width * 18;
      }
    }
  }
  if (outHeight) {
    if (height == -2) {
      *outHeight = -2;
      return;
    }
    *outHeight = height * 18;
    // The 18 pixels per line set above stay in force when the font or its metrics cannot be had.
    if (widget && widget->style && widget->style->font_desc) {
      PangoContext* context = gtk_widget_get_pango_context(widget);
      PangoFontMetrics* metrics =
          context ? pango_context_get_metrics(context, widget->style->font_desc, nullptr) : nullptr;
      if (metrics) {
        // Pango counts 1024 units to a pixel, so adding 512 and shifting by 10 rounds to the
        // nearest pixel. A sum of 15000 gives 15, plus 2 of spacing makes 17, and three lines take
        // 51 pixels.
        int line = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
        *outHeight = height * (((line + 512) >> 10) + 2);
        pango_font_metrics_unref(metrics);
      }
    }
  }
}

// Reorders the buttons among the slots they already occupy, so other children of the box keep
// their places. Nothing happens unless OK and Cancel share one horizontal box.
void Aewd_ButtonLayout(GtkWidget* ok, GtkWidget* cancel, GtkWidget* help) {
  if (!ok || !cancel) return;
  GtkWidget* box = ok->parent;
  if (!box || cancel->parent != box) return;
  if (!GTK_IS_HBUTTON_BOX(box) && !GTK_IS_HBOX(box)) return;
  // A Help button in another box is left where it is.
  if (help && help->parent != box) help = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  if (g_list_length(children) < 2) {
    g_list_free(children);
    return;
  }
  std::vector<int> positions;
  int index = 0;
  for (GList* l = children; l; l = l->next, ++index) {
    if (l->data == ok || l->data == cancel || l->data == help) positions.push_back(index);
  }
  g_list_free(children);
  std::vector<GtkWidget*> order;
  // With the setting at 1 the order is Help, Cancel, OK; otherwise it is OK, Cancel, Help.
  // Children X, Cancel, OK give slots 1 and 2, so by default OK moves to 1 and Cancel to 2.
  if (UiValue("ButtonLayout", 0) == 1) {
    if (help) order.push_back(help);
    order.push_back(cancel);
    order.push_back(ok);
  } else {
    order.push_back(ok);
    order.push_back(cancel);
    if (help) order.push_back(help);
  }
  // Slots are filled in ascending order, so a later move does not disturb a button already placed.
  for (size_t i = 0; i < order.size() && i < positions.size(); ++i) {
    gtk_box_reorder_child(GTK_BOX(box), order[i], positions[i]);
  }
}

// Returns 1 when tooltips are switched off as well as when one was made, and 0 when there is no
// text or no tooltip object.
int AedpS_MakeTooltips(int tipId, unsigned tipFlags, GtkWidget* widget, CWnd* window) {
  CWinApp* app = AfxGetApp();
  // The defaults differ: in mode 1 tooltips show unless the setting turns them off, while in other
  // modes they stay off unless NoTooltips is set to 0.
  bool off = app && app->m_nTooltipMode == 1 ? UiValue("BasicNoTooltips", 0) != 0
                                              : UiValue("NoTooltips", 1) != 0;
  if (off) return 1;
  const char* text = Aedp_PeekTipsString(tipId);
  if (!text) return 0;
  GtkTooltips* tips = gtk_tooltips_new();
  if (!tips) return 0;
  // Bit 0x10000 says that the low 16 bits hold the delay in milliseconds: 0x101F4 means 500.
  long delay = (tipFlags & 0x10000) ? static_cast<long>(tipFlags & 0xFFFF) : UiValue("DelayTooltips", 1000);
  gtk_tooltips_set_delay(tips, static_cast<guint>(delay));
  std::string tip = text;
  while (!tip.empty() && tip.back() == '\n') tip.pop_back();
  // A combo is a composite widget, so the tip goes on its entry.
  GtkWidget* target = GTK_IS_COMBO(widget) ? GTK_COMBO(widget)->entry : widget;
  gtk_tooltips_set_tip(tips, target, tip.c_str(), nullptr);
  // GTK creates the tip window and label lazily; forcing them now lets the lines below change the
  // label and connect to the window.
  gtk_tooltips_force_window(tips);
  if (tips->tip_label) gtk_label_set_line_wrap(GTK_LABEL(tips->tip_label), FALSE);
  if ((tipFlags & 0x20000) && tips->tip_window) {
    // The record is pushed onto the front of the window's callback list. Its first parameter holds
    // the tip id in the low half and 1 in the high half, so id 5 gives 0x10005.
    _AET_CALLBACK* record = new _AET_CALLBACK{window->m_pCallbacks, window, XWM_TIPSHOW,
                                              static_cast<WPARAM>((tipId & 0xFFFF) | (1 << 16)),
                                              reinterpret_cast<LPARAM>(tips)};
    window->m_pCallbacks = record;
    g_signal_connect(tips->tip_window, "map", G_CALLBACK(Aewd_CallbackNone), record);
  }
  window->m_pTooltips = g_slist_append(window->m_pTooltips, tips);
  return 1;
}

// Sends the recorded message and returns FALSE, so that in event signals GTK's own handling goes
// on.
gboolean Aewd_CallbackNone(GtkWidget*, gpointer data) {
  _AET_CALLBACK* record = static_cast<_AET_CALLBACK*>(data);
  if (IsLive(record->window)) record->window->XVWindowProc(record->message, record->first, record->second);
  return FALSE;
}

// Returns TRUE after sending, which stops further handling of the event, except for the WM_COMMAND
// codes listed below. The code is the upper half of the first parameter.
gboolean Aewd_CallbackEvent(GtkWidget*, GdkEvent*, gpointer data) {
  _AET_CALLBACK* record = static_cast<_AET_CALLBACK*>(data);
  if (!IsLive(record->window)) return FALSE;
  record->window->XVWindowProc(record->message, record->first, record->second);
  if (record->message == WM_COMMAND) {
    // GTK's own focus handling goes on after the focus notifications.
    switch (static_cast<int>(record->first >> 16)) {
      case 3: case 4: case 6: case 7: case 0x100: case 0x200: case 0xF03: case 0xF04:
        return FALSE;
      default:
        break;
    }
  }
  return TRUE;
}

gboolean Aewd_CallbackRButtonDown(GtkWidget*, GdkEventButton* event, gpointer data) {
  _AET_CALLBACK* record = static_cast<_AET_CALLBACK*>(data);
  // GDK's separate double and triple press events are filtered out here, so one physical press is
  // not reported twice.
  if (event && event->type == GDK_BUTTON_PRESS && event->button == 3 && IsLive(record->window)) {
    record->window->XVWindowProc(record->message, record->first, record->second);
  }
  return FALSE;
}

// Adapter for signals that pass a row and column before the user data; the plain handler would
// pick up the wrong argument as its record.
void Aewd_CallbackRowColEvent(GtkWidget*, gint, gint, GdkEvent*, gpointer data) {
  Aewd_CallbackNone(nullptr, data);
}

gboolean Aewd_CallbackSizeAllocate(GtkWidget*, GtkAllocation* allocation, gpointer data) {
  _AET_CALLBACK* record = static_cast<_AET_CALLBACK*>(data);
  if (!IsLive(record->window)) return FALSE;
  // The array lives on the stack, so the receiver must read it during the call and not keep the
  // pointer. Width is at index 1 and height at index 2.
  int32_t size[3] = {0, allocation ? allocation->width : 0, allocation ? allocation->height : 0};
  return static_cast<gboolean>(
      record->window->XVWindowProc(record->message, record->first, reinterpret_cast<LPARAM>(size)));
}

namespace {
// The double-click state of list widgets, across calls (one thread).
struct {
  guint32 time = 0;
  CWnd* window = nullptr;
  int row = -1;
  int column = -1;
} g_click;
}  // namespace

// Acts on the release that ends a double click. GDK sends press, release, press, double press,
// release: the first release stores the cell, the double press stores the time, and the last
// release compares both.
gboolean Aewd_CallbackDoubleClick(GtkWidget*, GdkEventButton* event, gpointer data) {
  _AET_CALLBACK* record = static_cast<_AET_CALLBACK*>(data);
  if (!event || event->button != 1) {
    g_click.window = nullptr;
    g_click.time = 0;
    return FALSE;
  }
  if (event->type == GDK_BUTTON_PRESS) {
    g_click.time = 0;
    g_click.window = record->window;
    return FALSE;
  }
  if (event->type == GDK_2BUTTON_PRESS) {
    g_click.time = event->time;
    g_click.window = record->window;
    return FALSE;
  }
  if (event->type == GDK_BUTTON_RELEASE && g_click.window == record->window) {
    CWnd* list = record->window->GetDlgItem(static_cast<int>(record->first & 0xFFFF));
    int row = -1, column = -1;
    // For a control that is not a CList, row and column stay -1 on both releases, so time alone
    // decides.
    if (list && list->m_pWidget && GTK_IS_CLIST(list->m_pWidget)) {
      gtk_clist_get_selection_info(GTK_CLIST(list->m_pWidget), static_cast<gint>(event->x),
                                   static_cast<gint>(event->y), &row, &column);
    }
    // Being static, the setting is read once, at the first release that gets here.
    static long doubleClickTime = UiValue("DoubleClickTime", 250);
    // A time of 0 means no double press came before. With 250, a double press at 1000 is met by a
    // release at 1249 but not at 1250.
    bool within = g_click.time && event->time < g_click.time + doubleClickTime;
    if (within && row == g_click.row && column == g_click.column) {
      // The message is held back while the window's own widget has the GTK grab.
      GtkWidget* grab = gtk_grab_get_current();
      if (!(grab && grab == record->window->m_pWidget) && IsLive(record->window)) {
        record->window->XVWindowProc(record->message, record->first, record->second);
      }
    } else {
      g_click.row = row;
      g_click.column = column;
    }
  }
  // Row and column are kept, since the next release is compared with them.
  g_click.window = nullptr;
  g_click.time = 0;
  return FALSE;
}

gboolean Aewd_CallbackDeleteEvent(GtkWidget* widget, GdkEvent*, gpointer) {
  CWnd* window = CWnd::FromHandle(widget);
  if (window && (window->m_nFlags & CWnd::kFlagDialog) && IsLive(window)) {
    CWnd* cancel = window->GetDlgItem(IDCANCEL);
    // An insensitive Cancel button blocks closing through the window manager too; a dialog without
    // one is still cancelled.
    if (!cancel || !cancel->m_pWidget || GTK_WIDGET_IS_SENSITIVE(cancel->m_pWidget)) {
      static_cast<CDialog*>(window)->OnCancel();
    }
  }
  return TRUE;  // the close request itself never destroys the window
}

namespace {
int g_beeps = 0;
}  // namespace

int AewdP_BeepCount() { return g_beeps; }

// Lets digits through, plus A to F and the minus sign when data is 2. Typing or pasting "12a4" in
// digit mode inserts 1, 2 and 4 and beeps once.
void Aewd_CallbackInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position,
                             gpointer data) {
  const bool hex = GPOINTER_TO_INT(data) == 2;
  // The original insertion is dropped whole; the allowed characters are put in one at a time
  // below.
  g_signal_stop_emission_by_name(editable, "insert_text");
  bool skipped = false;
  const char* p = text;
  const char* end = length < 0 ? nullptr : text + length;
  // Without the block, each insertion below would call this handler again.
  g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(Aewd_CallbackInsertText), data);
  while (*p && (!end || p < end)) {
    char c = *p;
    bool allowed = (c >= '0' && c <= '9') ||
                   (hex && (c == '-' || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')));
    if (allowed) {
      // GTK moves the position past the inserted character, so the next one lands after it.
      gtk_editable_insert_text(editable, p, 1, position);
      ++p;
      continue;
    }
    // A rejected multibyte character is stepped over whole. A length below 1 ends the loop, which
    // could otherwise never advance.
    int n = Cvuni_CharLen(p);
    skipped = true;
    if (n < 1) break;
    p += n;
  }
  g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(Aewd_CallbackInsertText), data);
  if (skipped) {
    ++g_beeps;
    gdk_display_beep(gtk_widget_get_display(GTK_WIDGET(editable)));
  }
}

// Maps an X keysym to a Windows virtual-key code, or 0 if there is none. Letters give the same
// code in either case: 'a' and 'A' are both 65.
int AewdP_MapKey(unsigned keysym, unsigned state, unsigned shiftedKeysym) {
  if (keysym >= 'a' && keysym <= 'z') return static_cast<int>(keysym - 'a' + 'A');
  if (keysym >= 'A' && keysym <= 'Z') return static_cast<int>(keysym);
  if (keysym >= '0' && keysym <= '9') return static_cast<int>(keysym);
  // F1 to F20 are consecutive in both sets, giving 112 to 131.
  if (keysym >= 0xFFBE && keysym <= 0xFFD1) return static_cast<int>(keysym - 0xFFBE + 112);
  switch (keysym) {
    case 0xFF0D: case 0xFF8D: return 13;
    case 0xFF09: case 0xFE20: return 9;
    case 0xFF08: return 8;
    case 0xFF1B: return 27;
    case ' ': return 32;
    case 0xFFFF: return 46;
    case 0xFF63: return 45;
    case 0xFF50: return 36;
    case 0xFF51: return 37;
    case 0xFF52: return 38;
    case 0xFF53: return 39;
    case 0xFF54: return 40;
    case 0xFF55: return 33;
    case 0xFF56: return 34;
    case 0xFF57: return 35;
    case 0xFF22: return 29;
    case '@': return 192;
    case '[': return 219;
    case ']': return 221;
    case '^': return 222;
    // The backslash keysym can come from two keys, so the shifted symbol tells them apart.
    case '\\': return shiftedKeysym == '|' ? 220 : shiftedKeysym == '_' ? 223 : 0;
    default: break;
  }
  // Keypad keys give 0 while bit 0x20 of the modifier state is set.
  static const struct {
    unsigned syms[3];
    int code;
  } kKeypad[] = {
      {{0xFF95, 0xFFB7, 0xFFD8}, 36}, {{0xFF96, 0xFFB4, 0xFFDB}, 37},
      {{0xFF97, 0xFFB8, 0xFFD9}, 38}, {{0xFF98, 0xFFB6, 0xFFDD}, 39},
      {{0xFF99, 0xFFB2, 0xFFDF}, 40}, {{0xFF9A, 0xFFB9, 0xFFDA}, 33},
      {{0xFF9B, 0xFFB3, 0xFFE0}, 34}, {{0xFF9C, 0xFFB1, 0xFFDE}, 35},
      {{0xFF9E, 0xFFB0, 0}, 45},      {{0xFF9F, 0xFFAE, 0}, 46},
  };
  for (const auto& k : kKeypad) {
    for (unsigned s : k.syms) {
      // Some rows pad with 0; skipping it keeps keysym 0 from matching them. Keysym 0xFFB7 gives
      // 36 with state 0.
      if (s && s == keysym) return (state & 0x20) ? 0 : k.code;
    }
  }
  return 0;
}
