// The 32 widget kinds: what each table row creates, how a parent puts a
// child into itself, and which signals a row's bindings connect.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cstring>

#include "clickpalette/ae_dep.h"
#include "clickpalette/mf_ctrl.h"
#include "clickpalette/mf_mfc.h"
#include "clickpalette/wd_widget.h"

namespace {

// Turns the rows of a widget table into GTK 2 widgets. Each kind has a record with up to three
// functions: one creates the widget from its row, one puts a child into a parent of that kind, and
// one connects the signals the row's bindings ask for. Apart from the spacer, the creators hand
// the new widget to Adopt, which gives it to the window and files an item object under the row's
// id. Binders make a callback record, and the signal handlers later use it to send a message to
// the window being built. Creators, adders and binders return 1 for done and 0 for refused.
typedef _AET_GTKTABLE Row;

// The p values are wider than int, since some carry pointers, such as the right-hand text of a
// menu item. This is for the numeric ones only.
int P(const Row* row, int i) { return static_cast<int>(row->p[i]); }

// Method tables of the GTK extension module (slot numbers as the module
// offers them).
template <typename Fn>
Fn Method(const char* table, int slot) {
  void** t = AedpP_ExtTable(table);
  // The cast hides any mismatch, so Fn must be exactly the signature of that slot. A missing table
  // gives null, which callers have to test.
  return t ? reinterpret_cast<Fn>(t[slot]) : nullptr;
}

// Attaches a new widget: the building window takes the first one; a row
// with an item id gets its item object.
void Adopt(GtkWidget* widget, const Row* row, CWnd* window, CWnd* item, bool literalKind = false) {
  // The first widget made becomes the window's own, so the row of the top-level widget has to be
  // built first.
  if (!window->m_pWidget) window->Attach(widget);
  // A row without an id needs no item object, so the one the creator allocated is deleted here.
  // Creators therefore must not touch their item after this call unless the row has an id.
  if (!row->id) {
    delete item;
    return;
  }
  // Kinds that pass null get a plain CWnd, which is enough to find the widget by id.
  if (!item) item = new CWnd();
  item->Attach(widget);
  item->m_nFlags |= CWnd::kFlagOwned;
  // Only the kinds that show label text pass literalKind: frames, menu items, labels and buttons.
  // The flag tells later text changes how the first text was meant.
  if (literalKind && (row->flags & kAetLiteral)) item->m_bLiteral = 1;
  window->XSetDlgItem(row->id, item);
}

// The width shares p[0] with other uses, for example the justification in a label or the image id
// in a pixmap. Those creators do not call this function.
void BorderOf(GtkWidget* widget, const Row* row) {
  if ((row->flags & kAetBorder) && GTK_IS_CONTAINER(widget)) {
    gtk_container_set_border_width(GTK_CONTAINER(widget), static_cast<guint>(row->p[0]));
  }
}

// With mnemonics, "_Open" shows an underlined O; in literal mode the underscore is displayed. A
// missing text becomes an empty label, so there is a widget in either case.
GtkWidget* LabelOf(const Row* row) {
  const char* text = row->text ? row->text : "";
  return (row->flags & kAetLiteral) ? gtk_label_new(text) : gtk_label_new_with_mnemonic(text);
}

// A zero message or code in the binding means the default for that signal. A table therefore
// cannot ask for code 0 where the default is not 0.
_AET_CALLBACK* NewRecord(CWnd* window, const AET_BINDING* b, UINT defaultMessage, int defaultCode) {
  UINT message = b->message ? b->message : defaultMessage;
  int code = b->code ? b->code : defaultCode;
  // The control id goes in the low word and the notification code in the high word: id 104 with
  // code 0x300 gives 0x03000068. The masks keep a negative code inside its word, so -742 is stored
  // as 0xFD1A.
  WPARAM first = (static_cast<WPARAM>(b->controlId) & 0xFFFF) |
                 ((static_cast<WPARAM>(static_cast<uint32_t>(code)) & 0xFFFF) << 16);
  // The window's list owns the record. The signal handlers hold a bare pointer to it, so it has to
  // outlive the connections.
  _AET_CALLBACK* record = new _AET_CALLBACK{window->m_pCallbacks, window, message, first, b->arg};
  window->m_pCallbacks = record;
  return record;
}

// With after set, the handler runs behind the ordinary handlers of the signal and behind the
// widget's default handling. A switch handler, for example, then finds the new page already in
// place.
void Connect(GtkWidget* widget, const char* signal, GCallback handler, _AET_CALLBACK* record,
             bool after = false) {
  if (after) {
    g_signal_connect_after(widget, signal, handler, record);
  } else {
    g_signal_connect(widget, signal, handler, record);
  }
}

// For kinds with no signals of their own to offer: the binding is accepted, but nothing is
// connected and no record is made.
int AcceptAll(GtkWidget*, const AET_BINDING*, CWnd*, const _AET_WIDGETCLASS*) { return 1; }
// Gives the answer the other binders give for an unknown type, so a pixmap row takes no bindings.
int RefuseAll(GtkWidget*, const AET_BINDING*, CWnd*, const _AET_WIDGETCLASS*) { return 0; }

// --- adding children -----------------------------------------------------

int AddToContainer(const Row*, GtkWidget* parent, const Row* row, GtkWidget* child, int*, CWnd*) {
  int mode = static_cast<int>(row->m[0] & 0xFF);
  if (!child || (mode != 0 && mode != 5)) return 0;
  gtk_container_add(GTK_CONTAINER(parent), child);
  return 1;
}

// Modes 1 and 3 pack from the start or the end with the row's own expand, fill and padding in m[1]
// to m[3]. Modes 2 and 4 do the same with GTK's defaults, which expand and fill without padding.
int AddToBox(const Row*, GtkWidget* parent, const Row* row, GtkWidget* child, int*, CWnd*) {
  if (!child) return 0;
  int mode = static_cast<int>(row->m[0] & 0xFF);
  GtkBox* box = GTK_BOX(parent);
  gboolean expand = static_cast<gboolean>(row->m[1]);
  gboolean fill = static_cast<gboolean>(row->m[2]);
  guint padding = static_cast<guint>(row->m[3]);
  switch (mode) {
    case 0:
      // A spacer in mode 0 still uses its m values. With the defaults it would expand, and a gap
      // meant to be 8 pixels wide would take a share of the spare room.
      if (row->kind == kKindSpacer) {
        gtk_box_pack_start(box, child, expand, fill, padding);
      } else {
        gtk_box_pack_start_defaults(box, child);
      }
      return 1;
    case 1: gtk_box_pack_start(box, child, expand, fill, padding); return 1;
    case 2: gtk_box_pack_start_defaults(box, child); return 1;
    case 3: gtk_box_pack_end(box, child, expand, fill, padding); return 1;
    case 4: gtk_box_pack_end_defaults(box, child); return 1;
    default: return 0;
  }
}

// m[1] to m[4] are the left, right, top and bottom grid lines, so 0, 1, 2, 3 is the cell in column
// 0 and row 2. Right and bottom must be greater than left and top.
int AddToTable(const Row*, GtkWidget* parent, const Row* row, GtkWidget* child, int*, CWnd*) {
  if (!child) return 0;
  int mode = static_cast<int>(row->m[0] & 0xFF);
  auto m = [row](int i) { return static_cast<guint>(row->m[i]); };
  // Only here do m[5] to m[8], the attach options and padding, count: in mode 6, and for a spacer
  // in mode 0. Mode 7, and mode 0 for other kinds, use GTK's defaults.
  bool full = mode == 6 || (mode == 0 && row->kind == kKindSpacer);
  if (mode != 0 && mode != 6 && mode != 7) return 0;
  if (full) {
    gtk_table_attach(GTK_TABLE(parent), child, m(1), m(2), m(3), m(4),
                     static_cast<GtkAttachOptions>(m(5)), static_cast<GtkAttachOptions>(m(6)), m(7), m(8));
  } else {
    gtk_table_attach_defaults(GTK_TABLE(parent), child, m(1), m(2), m(3), m(4));
  }
  return 1;
}

// Adds a page or, in mode 20, makes the child the tab label of an existing page. In the page modes
// m[2] is the tab text, held as a pointer, and m[3] and m[4] describe its tooltip.
int AddToNotebook(const Row*, GtkWidget* parent, const Row* row, GtkWidget* child, int*,
                  CWnd* window) {
  if (!child) return 0;
  GtkNotebook* note = GTK_NOTEBOOK(parent);
  int mode = static_cast<int>(row->m[0] & 0xFF);
  if (mode == 20) {
    // The page numbered m[1] must already be there, so its row has to come before the row of its
    // label.
    GtkWidget* page = gtk_notebook_get_nth_page(note, static_cast<int>(row->m[1]));
    if (!page) return 0;
    gtk_notebook_set_tab_label(note, page, child);
    return 1;
  }
  // Left null when there is no tab text, in which case GTK labels the tab itself with a page
  // number.
  GtkWidget* tab = nullptr;
  if (row->m[2]) {
    // A label has no GdkWindow of its own and gets no pointer events, so the event box is what the
    // tooltip can be attached to.
    tab = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(tab), gtk_label_new(reinterpret_cast<const char*>(row->m[2])));
    gtk_widget_show_all(tab);
    if (row->m[3]) {
      AedpS_MakeTooltips(static_cast<int>(row->m[3]), static_cast<unsigned>(row->m[4]), tab, window);
    }
  }
  switch (mode) {
    case 0:
    case 9: gtk_notebook_append_page(note, child, tab); return 1;
    case 10: gtk_notebook_prepend_page(note, child, tab); return 1;
    case 11: gtk_notebook_insert_page(note, child, tab, static_cast<int>(row->m[1])); return 1;
    default:
      // The mode was not a page mode, so no notebook took the tab made above and it is removed
      // here.
      if (tab) gtk_widget_destroy(tab);
      return 0;
  }
}

// Modes 0 and 15 append, 16 prepends and 17 inserts at position m[1]. With append the menu shows
// its items in row order.
int AddToMenu(const Row*, GtkWidget* parent, const Row* row, GtkWidget* child, int*, CWnd*) {
  if (!child) return 0;
  GtkMenuShell* shell = GTK_MENU_SHELL(parent);
  switch (static_cast<int>(row->m[0] & 0xFF)) {
    case 0:
    case 15: gtk_menu_shell_append(shell, child); return 1;
    case 16: gtk_menu_shell_prepend(shell, child); return 1;
    case 17: gtk_menu_shell_insert(shell, child, static_cast<int>(row->m[1])); return 1;
    default: return 0;
  }
}

// Mode 0 or 18 hangs a menu under the item, and 21 sets the picture of an image item. The type
// checks come before the casts, so a row of the wrong kind is refused instead of reaching GTK.
int AddToMenuItem(const Row*, GtkWidget* parent, const Row* row, GtkWidget* child, int*, CWnd*) {
  if (!child) return 0;
  switch (static_cast<int>(row->m[0] & 0xFF)) {
    case 0:
    case 18:
      if (!GTK_IS_MENU(child)) return 0;
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(parent), child);
      return 1;
    case 21:
      if (!GTK_IS_IMAGE_MENU_ITEM(parent)) return 0;
      gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(parent), child);
      return 1;
    default:
      return 0;
  }
}

int AddToOption(const Row*, GtkWidget* parent, const Row* row, GtkWidget* child, int*, CWnd*) {
  if (!child) return 0;
  int mode = static_cast<int>(row->m[0] & 0xFF);
  // Mode 0 decides by the child's kind: a menu becomes the list of choices, replacing the empty
  // menu from CreateOption, and anything else is added as button content.
  bool asMenu = mode == 18 || (mode == 0 && row->kind == kKindMenu);
  if (asMenu) {
    gtk_option_menu_set_menu(GTK_OPTION_MENU(parent), child);
    return 1;
  }
  if (mode != 0 && mode != 5) return 0;
  gtk_container_add(GTK_CONTAINER(parent), child);
  return 1;
}

// Sorts children as AddToOption does, but the menu is set through the extension module. Without
// the module a menu is refused while plain content still works.
int AddToMenuButton(const Row*, GtkWidget* parent, const Row* row, GtkWidget* child, int*, CWnd*) {
  if (!child) return 0;
  int mode = static_cast<int>(row->m[0] & 0xFF);
  bool asMenu = mode == 18 || (mode == 0 && row->kind == kKindMenu);
  if (asMenu) {
    auto setMenu = Method<void (*)(GtkWidget*, GtkWidget*)>("gtk_jmenu_button_method", 5);
    if (!setMenu) return 0;
    setMenu(parent, child);
    return 1;
  }
  if (mode != 0 && mode != 5) return 0;
  gtk_container_add(GTK_CONTAINER(parent), child);
  return 1;
}

// All children are packed side by side in one box; Aewd_SelectIndex then shows one and hides the
// others.
int AddToSelect(const Row*, GtkWidget* parent, const Row* row, GtkWidget* child, int*, CWnd*) {
  int mode = static_cast<int>(row->m[0] & 0xFF);
  if (!child || (mode != 0 && mode != 2)) return 0;
  gtk_box_pack_start_defaults(GTK_BOX(parent), child);
  return 1;
}

// --- creating -------------------------------------------------------------

gboolean QuitInnermostLoop(GtkWidget*, gpointer) {
  // Runs when a window made here is destroyed, so a modal loop does not go on waiting for a window
  // that is gone. gtk_main_quit needs a running loop, and it ends only the innermost one.
  if (gtk_main_level() > 0) gtk_main_quit();
  return FALSE;
}

// Flag bits say which p values apply: p[2] is the position, p[3] modality and p[4] to p[6] the
// resize policy. The same bits mean other things in other kinds, so they have to be read per
// creator.
int CreateWindow(const Row* row, CWnd* window, GtkWidget** out) {
  int type = P(row, 1);
  GtkWidget* w;
  // Types 0 and -1 are made by the extension module, and -1 also gets the dialog hint, as the
  // message box does. Other types are plain GTK windows and work without the module.
  if (type == 0 || type == -1) {
    auto create = Method<GtkWidget* (*)(int)>("gtk_jwindow_method", 3);
    if (!create) return 0;
    w = create(0);
    if (!w) return 0;
    if (type == -1) gtk_window_set_type_hint(GTK_WINDOW(w), GDK_WINDOW_TYPE_HINT_DIALOG);
  } else {
    w = gtk_window_new(static_cast<GtkWindowType>(type));
  }
  CWinApp* app = AfxGetApp();
  // Puts the window on the main window's screen. The last test leaves out the main window itself,
  // which has nothing to follow.
  if (app && app->m_pMainWnd && app->m_pMainWnd->m_pWidget && app->m_pMainWnd != window) {
    gtk_window_set_screen(GTK_WINDOW(w), gtk_widget_get_screen(app->m_pMainWnd->m_pWidget));
  }
  g_signal_connect(w, "delete_event", G_CALLBACK(Aewd_CallbackDeleteEvent), nullptr);
  g_signal_connect(w, "destroy", G_CALLBACK(QuitInnermostLoop), nullptr);
  BorderOf(w, row);
  if (row->text) gtk_window_set_title(GTK_WINDOW(w), row->text);
  if (row->flags & 0x1000000) gtk_window_set_position(GTK_WINDOW(w), static_cast<GtkWindowPosition>(P(row, 2)));
  if (row->flags & 0x2000000) gtk_window_set_modal(GTK_WINDOW(w), P(row, 3));
  if (row->flags & 0x2000) gtk_window_set_policy(GTK_WINDOW(w), P(row, 4), P(row, 5), P(row, 6));
  // This is the widget name GTK 2 gives its tooltip windows, so a theme's tooltip style applies to
  // this window too.
  if (row->flags & 0x4000000) gtk_widget_set_name(w, "gtk-tooltips");
  Adopt(w, row, window, nullptr);
  // Has to exist before any menu row is built, because CreateMenu reads it from the window.
  window->m_pAccelGroup = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(w), window->m_pAccelGroup);
  g_object_unref(window->m_pAccelGroup);  // the window holds it
  *out = w;
  return 1;
}

// For the plain boxes p[1] is homogeneous and p[2] the spacing. Button boxes do not read them and
// use a spacing of 8.
int CreateBox(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = nullptr;
  switch (row->kind) {
    case kKindVBox: w = gtk_vbox_new(P(row, 1), P(row, 2)); break;
    case kKindHBox: w = gtk_hbox_new(P(row, 1), P(row, 2)); break;
    case kKindVButtonBox:
      w = gtk_vbutton_box_new();
      gtk_box_set_spacing(GTK_BOX(w), 8);
      break;
    case kKindHButtonBox:
      w = gtk_hbutton_box_new();
      gtk_box_set_spacing(GTK_BOX(w), 8);
      break;
    case kKindSelect: w = gtk_hbox_new(FALSE, 0); break;
    case kKindEvent:
    // An event box has its own GdkWindow, so it can receive events and paint a background, which a
    // plain box cannot.
    case kKindPage: w = gtk_event_box_new(); break;
    default: return 0;
  }
  BorderOf(w, row);
  // A page gets a CDialog as its item object, so it can be handled like a dialog of its own.
  // Without a row id Adopt deletes that object again.
  Adopt(w, row, window, row->kind == kKindPage ? new CDialog() : nullptr);
  *out = w;
  return 1;
}

// p[1] is the number of rows, p[2] of columns, and p[3] makes the cells equal. The spacings in
// p[4] and p[5] count only when their flag is set.
int CreateTable(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = gtk_table_new(static_cast<guint>(P(row, 1)), static_cast<guint>(P(row, 2)), P(row, 3));
  if (row->flags & 0x1000000) gtk_table_set_row_spacings(GTK_TABLE(w), static_cast<guint>(P(row, 4)));
  if (row->flags & 0x2000000) gtk_table_set_col_spacings(GTK_TABLE(w), static_cast<guint>(P(row, 5)));
  BorderOf(w, row);
  Adopt(w, row, window, nullptr);
  *out = w;
  return 1;
}

// After every switch only the new current page is sensitive.
void NoteSensitivity(GtkNotebook* note, GtkNotebookPage*, guint current, gpointer) {
  // Runs only on a switch, so a page added later keeps its own sensitivity until the next one.
  int n = gtk_notebook_get_n_pages(note);
  for (int i = 0; i < n; ++i) {
    gtk_widget_set_sensitive(gtk_notebook_get_nth_page(note, i), i == static_cast<int>(current));
  }
}

int CreateNote(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = gtk_notebook_new();
  GtkNotebook* note = GTK_NOTEBOOK(w);
  if (row->flags & 0x1000000) gtk_notebook_set_tab_pos(note, static_cast<GtkPositionType>(P(row, 1)));
  if (row->flags & 0x2000000) gtk_notebook_set_show_tabs(note, P(row, 2));
  if (row->flags & 0x4000000) gtk_notebook_set_show_border(note, P(row, 3));
  // Connected at creation, before a binding can add NoteSwitched. Both run after the default
  // handler in order of connection, so the pages already have their new sensitivity when WM_NOTIFY
  // goes out.
  g_signal_connect_after(w, "switch_page", G_CALLBACK(NoteSensitivity), nullptr);
  BorderOf(w, row);
  Adopt(w, row, window, new CPropertySheet());
  *out = w;
  return 1;
}

int CreateFrame(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = gtk_frame_new(nullptr);
  // The label is made separately, so that mnemonics and literal text work as in the other kinds; a
  // text given to gtk_frame_new would be shown as it is.
  if (row->text) gtk_frame_set_label_widget(GTK_FRAME(w), LabelOf(row));
  if (row->flags & 0x10000) gtk_frame_set_shadow_type(GTK_FRAME(w), static_cast<GtkShadowType>(P(row, 1)));
  // Alignments are stored as whole thousandths: 500 becomes 0.5, the middle.
  if (row->flags & 0x40000) gtk_frame_set_label_align(GTK_FRAME(w), P(row, 2) / 1000.0f, P(row, 3) / 1000.0f);
  BorderOf(w, row);
  Adopt(w, row, window, nullptr, true);
  *out = w;
  return 1;
}

int CreateMenu(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = gtk_menu_new();
  // The group comes from the window object, so the window row must be built before its menus. A
  // menu without an id gets no accelerators.
  if (window->m_pAccelGroup && row->id) gtk_menu_set_accel_group(GTK_MENU(w), window->m_pAccelGroup);
  BorderOf(w, row);
  Adopt(w, row, window, new CMenu());
  *out = w;
  return 1;
}

int CreateMenuItem(const Row* row, CWnd* window, GtkWidget** out) {
  const char* text = row->text;
  bool literal = row->flags & kAetLiteral;
  GtkWidget* w = nullptr;
  switch (row->kind) {
    case kKindMenuItem:
      w = !text ? gtk_menu_item_new()
                : literal ? gtk_menu_item_new_with_label(text) : gtk_menu_item_new_with_mnemonic(text);
      break;
    case kKindImageMenuItem:
      w = !text ? gtk_menu_item_new()
                : literal ? gtk_image_menu_item_new_with_label(text)
                          : gtk_image_menu_item_new_with_mnemonic(text);
      break;
    case kKindCheckMenuItem:
      w = !text ? gtk_check_menu_item_new()
                : literal ? gtk_check_menu_item_new_with_label(text)
                          : gtk_check_menu_item_new_with_mnemonic(text);
      break;
    // The link is the id of a radio item already in the group, so that row must come earlier in
    // the table. If it is not found, or is another kind of widget, the item starts a group of its
    // own.
    case kKindRadioMenuItem: {
      GSList* group = nullptr;
      CWnd* first = row->link ? window->GetDlgItem(row->link) : nullptr;
      if (first && first->m_pWidget && GTK_IS_RADIO_MENU_ITEM(first->m_pWidget)) {
        group = gtk_radio_menu_item_get_group(GTK_RADIO_MENU_ITEM(first->m_pWidget));
      }
      w = !text ? gtk_radio_menu_item_new(group)
                : literal ? gtk_radio_menu_item_new_with_label(group, text)
                          : gtk_radio_menu_item_new_with_mnemonic(group, text);
      break;
    }
    case kKindTearoffMenuItem: w = gtk_tearoff_menu_item_new(); break;
    case kKindSeparatorMenuItem: w = gtk_separator_menu_item_new(); break;
    default: return 0;
  }
  if (row->flags & 0x2000000) gtk_menu_item_set_right_justified(GTK_MENU_ITEM(w), TRUE);
  BorderOf(w, row);
  CButton* item = new CButton();
  Adopt(w, row, window, item, true);
  // The item is looked up again because Adopt deletes the first object when the row has no id.
  // With an id the registered object is the CButton made above, which makes the cast valid.
  if (row->p[1] && row->id) {
    if (CWnd* made = window->GetDlgItem(row->id)) {
      static_cast<CButton*>(made)->XSetRightText(reinterpret_cast<const char*>(row->p[1]));
    }
  }
  *out = w;
  return 1;
}

int CreateSpacer(const Row* row, CWnd* window, GtkWidget** out) {
  // An empty label with a fixed size request: p[0] is the width, p[1] the height, and 0 asks for
  // no room in that direction. In a box it keeps just that size unless its packing lets it expand.
  GtkWidget* w = gtk_label_new("");
  gtk_widget_set_size_request(w, P(row, 0), P(row, 1));
  // The spacer never becomes the building window's widget.
  if (row->id) {
    CWnd* item = new CWnd();
    item->Attach(w);
    item->m_nFlags |= CWnd::kFlagOwned;
    window->XSetDlgItem(row->id, item);
  }
  *out = w;
  return 1;
}

int CreateSeparator(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = row->kind == kKindHSeparator ? gtk_hseparator_new() : gtk_vseparator_new();
  Adopt(w, row, window, nullptr);
  *out = w;
  return 1;
}

// Flags choose which values count: p[0] justification, p[1] and p[2] alignment in thousandths,
// p[3] and p[4] padding. Justification affects the lines of a text against each other, alignment
// the text within its space.
int CreateLabel(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = LabelOf(row);
  GtkLabel* label = GTK_LABEL(w);
  if (row->flags & 0x1000000) gtk_label_set_justify(label, static_cast<GtkJustification>(P(row, 0)));
  if (row->flags & 0x40000) gtk_misc_set_alignment(GTK_MISC(w), P(row, 1) / 1000.0f, P(row, 2) / 1000.0f);
  if (row->flags & 0x2000000) gtk_misc_set_padding(GTK_MISC(w), P(row, 3), P(row, 4));
  if (row->flags & 0x4000000) gtk_label_set_selectable(label, TRUE);
  Adopt(w, row, window, new CStatic(), true);
  *out = w;
  return 1;
}

// Chooses GTK's built-in simple input context for this one entry, so typing does not go through an
// external input method.
void PlainInputContext(GtkWidget* entry) {
  g_object_set(entry, "im-module", "gtk-im-context-simple", nullptr);
}

// insert_text is emitted before the text goes in, so the handler can still act on it. The mode
// travels as the user data and not through a callback record.
void FilterInput(GtkWidget* entry, int mode) {
  g_signal_connect(entry, "insert_text", G_CALLBACK(Aewd_CallbackInsertText), GINT_TO_POINTER(mode));
}

// Flag 0x8000 with p[1] = 0 makes a display field: not editable and skipped by keyboard focus.
// With another p[1] the entry stays as GTK made it.
int CreateEntry(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = gtk_entry_new();
  if (row->flags & 0x1000000) gtk_entry_set_max_length(GTK_ENTRY(w), P(row, 0));
  if ((row->flags & 0x8000) && !P(row, 1)) {
    gtk_editable_set_editable(GTK_EDITABLE(w), FALSE);
    GTK_WIDGET_UNSET_FLAGS(w, GTK_CAN_FOCUS);
  }
  if ((row->flags & 0x80000) && P(row, 2) == 2) PlainInputContext(w);
  if (row->flags & 0x100000) FilterInput(w, 1);
  if (row->flags & 0x200000) FilterInput(w, 2);
  // Enter in the entry presses the window's default button.
  gtk_entry_set_activates_default(GTK_ENTRY(w), TRUE);
  CEdit* item = new CEdit();
  if (row->flags & 0x2000000) item->m_nEditFlags |= 1;
  Adopt(w, row, window, item);
  *out = w;
  return 1;
}

// Refuses the row when the image is unknown or the extension module is missing, and nothing has
// been attached to the window by then.
int CreatePixmap(const Row* row, CWnd* window, GtkWidget** out) {
  const _GtkJXpmData* data = Aedp_PeekJXpmData(P(row, 0), row->text);
  if (!data) return 0;
  int mode = (row->flags & 0x1) ? 0 : 1;
  GtkWidget* w;
  // All four values must be in range to show a part of the image; a 0 in p[3] or p[4] is enough to
  // fall back to the whole picture.
  if (row->p[1] >= 0 && row->p[2] >= 0 && row->p[3] >= 1 && row->p[4] >= 1) {
    auto region = Method<jpixmap::NewRegionFn>("gtk_jpixmap_method", jpixmap::kNewRegionSlot);
    if (!region) return 0;
    w = region(data, mode, P(row, 1), P(row, 2), P(row, 3), P(row, 4));
  } else {
    auto create = Method<jpixmap::NewFn>("gtk_jpixmap_method", jpixmap::kNewSlot);
    if (!create) return 0;
    w = create(data, mode);
  }
  if (!w) return 0;
  if (row->flags & 0x2) Aewd_PixmapSetFlag(w, P(row, 5));
  Adopt(w, row, window, nullptr);
  *out = w;
  return 1;
}

// Radio and menu buttons are left to CreateButton: the first needs its group, the second the
// extension module.
GtkWidget* ButtonOfKind(const Row* row) {
  const char* text = row->text;
  bool literal = row->flags & kAetLiteral;
  switch (row->kind) {
    case kKindButton:
      return !text ? gtk_button_new() : literal ? gtk_button_new_with_label(text) : gtk_button_new_with_mnemonic(text);
    case kKindToggle:
      return !text ? gtk_toggle_button_new()
                   : literal ? gtk_toggle_button_new_with_label(text) : gtk_toggle_button_new_with_mnemonic(text);
    case kKindCheck:
      return !text ? gtk_check_button_new()
                   : literal ? gtk_check_button_new_with_label(text) : gtk_check_button_new_with_mnemonic(text);
    default:
      return nullptr;
  }
}

int CreateButton(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = nullptr;
  if (row->kind == kKindRadio) {
    GSList* group = nullptr;
    // As with radio menu items, the linked button must come earlier in the table; otherwise a new
    // group begins.
    CWnd* first = row->link ? window->GetDlgItem(row->link) : nullptr;
    if (first && first->m_pWidget && GTK_IS_RADIO_BUTTON(first->m_pWidget)) {
      group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(first->m_pWidget));
    }
    const char* text = row->text ? row->text : "";
    w = (row->flags & kAetLiteral) ? gtk_radio_button_new_with_label(group, text)
                                   : gtk_radio_button_new_with_mnemonic(group, text);
    // Drawn without the round indicator, the radio button looks like a push button that stays
    // down.
    if (row->flags & 0x10000000) gtk_toggle_button_set_mode(GTK_TOGGLE_BUTTON(w), FALSE);
  } else if (row->kind == kKindMenuButton) {
    if (row->text) {
      auto create = Method<GtkWidget* (*)(const char*)>("gtk_jmenu_button_method", 4);
      w = create ? create(row->text) : nullptr;
    } else {
      auto create = Method<GtkWidget* (*)()>("gtk_jmenu_button_method", 3);
      w = create ? create() : nullptr;
    }
    if (!w) return 0;
    // The module's constructor takes no hint about mnemonics, so the underscore handling is set
    // afterwards from the literal flag.
    gtk_button_set_use_underline(GTK_BUTTON(w), !(row->flags & kAetLiteral));
  } else {
    w = ButtonOfKind(row);
  }
  if (!w) return 0;
  // Flag 0x1000000 has two meanings. On push and menu buttons it keeps the button from becoming
  // the default; on toggle, check and radio buttons it says that p[1] decides whether the
  // indicator is drawn.
  if ((row->kind == kKindButton || row->kind == kKindMenuButton) && !(row->flags & 0x1000000)) {
    GTK_WIDGET_SET_FLAGS(w, GTK_CAN_DEFAULT);
  }
  if ((row->kind == kKindToggle || row->kind == kKindCheck || row->kind == kKindRadio) &&
      (row->flags & 0x1000000)) {
    // Comes after the radio case above, so when a row sets both flags p[1] has the last word.
    gtk_toggle_button_set_mode(GTK_TOGGLE_BUTTON(w), P(row, 1));
  }
  BorderOf(w, row);
  Adopt(w, row, window, new CButton(), true);
  *out = w;
  return 1;
}

int CreateCombo(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = gtk_combo_new();
  GtkCombo* combo = GTK_COMBO(w);
  if (row->flags & 0x8000) {
    gtk_editable_set_editable(GTK_EDITABLE(combo->entry), P(row, 1));
    // A combo with a fixed list: the text changes only by choosing, so the inner entry takes no
    // focus and no input method.
    if (!P(row, 1)) {
      GTK_WIDGET_UNSET_FLAGS(combo->entry, GTK_CAN_FOCUS);
      PlainInputContext(combo->entry);
    }
  }
  // p[2] demands a value from the list and p[3] says whether an empty one is allowed as well.
  if (row->flags & 0x1000000) gtk_combo_set_value_in_list(combo, P(row, 2), P(row, 3));
  if (row->flags & 0x2000000) gtk_combo_set_use_arrows(combo, P(row, 4));
  if (row->flags & 0x4000000) gtk_combo_set_use_arrows_always(combo, P(row, 5));
  if (row->flags & 0x8000000) gtk_combo_set_case_sensitive(combo, P(row, 6));
  // Stops Enter from opening the list, which leaves the key to the default button set below.
  if (row->flags & 0x10000000) gtk_combo_disable_activate(combo);
  if (row->flags & 0x20000000) gtk_entry_set_max_length(GTK_ENTRY(combo->entry), P(row, 8));
  if (row->flags & 0x100000) FilterInput(combo->entry, 1);
  gtk_entry_set_activates_default(GTK_ENTRY(combo->entry), TRUE);
  BorderOf(w, row);
  Adopt(w, row, window, new CComboBox());
  *out = w;
  return 1;
}

int CreateOption(const Row* row, CWnd* window, GtkWidget** out) {
  GtkWidget* w = gtk_option_menu_new();
  // Starts with an empty menu, so that BindCombo finds a menu to connect to even if no menu row
  // was added.
  gtk_option_menu_set_menu(GTK_OPTION_MENU(w), gtk_menu_new());
  BorderOf(w, row);
  Adopt(w, row, window, new CComboBox());
  *out = w;
  return 1;
}

int CreateMoveBox(const Row* row, CWnd* window, GtkWidget** out) {
  auto create = Method<GtkWidget* (*)()>("gtk_jmove_box_method", 3);
  // Without the constructor the row fails, while a missing type setter further down is tolerated
  // and leaves the widget's own type.
  GtkWidget* w = create ? create() : nullptr;
  if (!w) return 0;
  auto setType = Method<void (*)(GtkWidget*, int)>("gtk_jmove_box_method", 4);
  if (setType) setType(w, P(row, 1));
  BorderOf(w, row);
  Adopt(w, row, window, nullptr);
  *out = w;
  return 1;
}

// --- bindings --------------------------------------------------------------

int BindButton(GtkWidget* w, const AET_BINDING* b, CWnd* window, const _AET_WIDGETCLASS* kind) {
  bool plainButton = kind->kind != kKindMenuButton;
  switch (b->type) {
    case 5: Connect(w, "button_press_event", G_CALLBACK(Aewd_CallbackRButtonDown), NewRecord(window, b, WM_RBUTTONDOWN, 0)); return 1;
    case 21: Connect(w, "clicked", G_CALLBACK(Aewd_CallbackNone), NewRecord(window, b, WM_COMMAND, 0)); return 1;
    case 23: Connect(w, "focus_in_event", G_CALLBACK(Aewd_CallbackEvent), NewRecord(window, b, WM_COMMAND, 6)); return 1;
    case 24: Connect(w, "focus_out_event", G_CALLBACK(Aewd_CallbackEvent), NewRecord(window, b, WM_COMMAND, 7)); return 1;
    case 25:
      // Press and release are not offered for menu buttons.
      if (!plainButton) return 0;
      Connect(w, "pressed", G_CALLBACK(Aewd_CallbackNone), NewRecord(window, b, WM_COMMAND, 0xF01));
      return 1;
    case 26:
      if (!plainButton) return 0;
      Connect(w, "released", G_CALLBACK(Aewd_CallbackNone), NewRecord(window, b, WM_COMMAND, 0xF02), true);
      return 1;
    default: return 0;
  }
}

// The codes for focus in, focus out and change are 0x100, 0x200 and 0x300. They end up in the high
// word, so a change in control 5 arrives as 0x03000005.
int BindEntry(GtkWidget* w, const AET_BINDING* b, CWnd* window, const _AET_WIDGETCLASS*) {
  switch (b->type) {
    case 11: Connect(w, "focus_in_event", G_CALLBACK(Aewd_CallbackEvent), NewRecord(window, b, WM_COMMAND, 0x100)); return 1;
    case 12: Connect(w, "focus_out_event", G_CALLBACK(Aewd_CallbackEvent), NewRecord(window, b, WM_COMMAND, 0x200)); return 1;
    case 13: Connect(w, "changed", G_CALLBACK(Aewd_CallbackNone), NewRecord(window, b, WM_COMMAND, 0x300)); return 1;
    default: return 0;
  }
}

// Combo type 51: only while an item of the pop-down list is selected.
void ComboSelected(GtkWidget* entry, gpointer data) {
  // GtkCombo is itself a box with the entry packed directly into it, so the parent is the combo.
  // The entry's changed signal also fires while typing; the selection test is what separates type
  // 51 from type 54, which reports each change.
  GtkWidget* combo = entry->parent;
  if (combo && GTK_IS_COMBO(combo) && GTK_LIST(GTK_COMBO(combo)->list)->selection) {
    Aewd_CallbackNone(entry, data);
  }
}

int BindCombo(GtkWidget* w, const AET_BINDING* b, CWnd* window, const _AET_WIDGETCLASS* kind) {
  if (kind->kind == kKindOption) {
    if (b->type != 51) return 0;
    // The handler goes on the menu that is set at this moment. Setting another menu later leaves
    // the binding behind on the old one.
    GtkWidget* menu = gtk_option_menu_get_menu(GTK_OPTION_MENU(w));
    Connect(menu, "selection-done", G_CALLBACK(Aewd_CallbackNone), NewRecord(window, b, WM_COMMAND, 1));
    return 1;
  }
  // Focus and text belong to the inner entry, so the signals are connected there and not on the
  // combo.
  GtkWidget* entry = GTK_COMBO(w)->entry;
  switch (b->type) {
    case 51: Connect(entry, "changed", G_CALLBACK(ComboSelected), NewRecord(window, b, WM_COMMAND, 1)); return 1;
    case 52: Connect(entry, "focus_in_event", G_CALLBACK(Aewd_CallbackEvent), NewRecord(window, b, WM_COMMAND, 3)); return 1;
    case 53: Connect(entry, "focus_out_event", G_CALLBACK(Aewd_CallbackEvent), NewRecord(window, b, WM_COMMAND, 4)); return 1;
    case 54: Connect(entry, "changed", G_CALLBACK(Aewd_CallbackNone), NewRecord(window, b, WM_COMMAND, 5)); return 1;
    default: return 0;
  }
}

// The map signal comes each time the menu is shown, which gives the window a chance to refresh
// check marks and enabled items.
int BindMenu(GtkWidget* w, const AET_BINDING* b, CWnd* window, const _AET_WIDGETCLASS*) {
  switch (b->type) {
    case 3: Connect(w, "map", G_CALLBACK(Aewd_CallbackNone), NewRecord(window, b, WM_INITMENUPOPUP, 0)); return 1;
    case 10: Connect(w, "unmap", G_CALLBACK(Aewd_CallbackNone), NewRecord(window, b, XWM_MENUUNMAP, 0)); return 1;
    default: return 0;
  }
}

// Radio menu items deliver only when they become active.
void MenuItemSignal(GtkWidget* item, gpointer data) {
  // Choosing another radio item changes two of them, the old one going off and the new one going
  // on. Dropping the inactive one leaves a single message per choice.
  if (GTK_IS_RADIO_MENU_ITEM(item) && !GTK_CHECK_MENU_ITEM(item)->active) return;
  Aewd_CallbackNone(item, data);
}

int BindMenuItem(GtkWidget* w, const AET_BINDING* b, CWnd* window, const _AET_WIDGETCLASS*) {
  switch (b->type) {
    // Type 71 reports activation and works for each item kind; 72 needs the toggled signal, which
    // only check and radio items have.
    case 71: Connect(w, "activate", G_CALLBACK(MenuItemSignal), NewRecord(window, b, WM_COMMAND, 0)); return 1;
    case 72: Connect(w, "toggled", G_CALLBACK(MenuItemSignal), NewRecord(window, b, WM_COMMAND, 0)); return 1;
    default: return 0;
  }
}

void NoteSwitched(GtkNotebook*, GtkNotebookPage*, guint page, gpointer data) {
  _AET_CALLBACK* record = static_cast<_AET_CALLBACK*>(data);
  int id = static_cast<int>(record->first & 0xFFFF);
  // The binding's control id must be the notebook's own row id, because this is how the sheet is
  // found. If it names nothing, or an item that is not a property sheet, the switch goes
  // unrecorded.
  CWnd* item = record->window->GetDlgItem(id);
  CPropertySheet* sheet = item ? dynamic_cast<CPropertySheet*>(item) : nullptr;
  if (!sheet) return;
  int previous = sheet->m_nCurrentPage;
  // Stored before the test for a live window, so the index stays right while pages are being added
  // and no notice is sent.
  sheet->m_nCurrentPage = static_cast<int>(page);
  if ((record->window->m_nFlags & CWnd::kFlagLive) && previous != static_cast<int>(page)) {
    // The receiver finds the id at index 1, the code at 2, the old page at 3 and the new one at 4.
    // Reading the high word as int16_t turns 0xFD1A back into -742. The array is on the stack, so
    // the receiver must copy what it wants to keep.
    int32_t notice[5] = {0, id, static_cast<int16_t>(record->first >> 16), previous, static_cast<int32_t>(page)};
    record->window->XVWindowProc(record->message, record->first, reinterpret_cast<LPARAM>(notice));
  }
}

int BindNote(GtkWidget* w, const AET_BINDING* b, CWnd* window, const _AET_WIDGETCLASS*) {
  if (b->type != 61) return 0;
  // Connected to run after GTK's own handler, so code that asks the notebook for its page during
  // the notice gets the new one.
  Connect(w, "switch_page", G_CALLBACK(NoteSwitched), NewRecord(window, b, WM_NOTIFY, -742), true);
  return 1;
}

GdkFilterReturn KeyFilter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  XEvent* e = static_cast<XEvent*>(xevent);
  // The filter sees raw X events before GTK does; whatever is not a key press goes on untouched.
  if (e->type != KeyPress) return GDK_FILTER_CONTINUE;
  _AET_CALLBACK* record = static_cast<_AET_CALLBACK*>(data);
  if (record->window->m_nFlags & CWnd::kFlagLive) {
    // A copy, so clearing the state leaves the event itself alone. Index 0 gives the key's plain
    // symbol and 1 the shifted one; the real modifiers go to AewdP_MapKey separately.
    XKeyEvent key = e->xkey;
    unsigned state = key.state;
    key.state = 0;
    KeySym plain = XLookupKeysym(&key, 0);
    KeySym shifted = XLookupKeysym(&key, 1);
    record->window->XVWindowProc(XWM_KEYFILTER, state,
                                 AewdP_MapKey(static_cast<unsigned>(plain), state, static_cast<unsigned>(shifted)));
  }
  // Ends the handling of the press here, so the widgets in this window get no key press event from
  // GTK.
  return GDK_FILTER_REMOVE;
}

int BindWindow(GtkWidget* w, const AET_BINDING* b, CWnd* window, const _AET_WIDGETCLASS*) {
  switch (b->type) {
    // Accepted without connecting anything; the message box's window row uses this type.
    case 1: return 1;
    case 2: {
      _AET_CALLBACK* record = NewRecord(window, b, XWM_KEYFILTER, 0);
      // The filter is set on the GdkWindow, which does not exist before the widget is realized.
      gtk_widget_realize(w);
      gdk_window_add_filter(w->window, KeyFilter, record);
      return 1;
    }
    case 8: {
      _AET_CALLBACK* record = NewRecord(window, b, XWM_STYLESET, 0);
      // Both parameters are cleared, so a control id, code or argument given in the table has no
      // effect for this message.
      record->first = 0;
      record->second = 0;
      Connect(w, "style_set", G_CALLBACK(Aewd_CallbackNone), record, true);
      return 1;
    }
    default: return 0;
  }
}

void MoveBoxPosition(GtkWidget*, gint a, gint b, gpointer data) {
  _AET_CALLBACK* record = static_cast<_AET_CALLBACK*>(data);
  if (!(record->window->m_nFlags & CWnd::kFlagLive)) return;
  // Five integers like the notebook's notice, but only the last two are filled, with the new
  // position. It too lives only for the length of the call.
  int32_t position[5] = {0, 0, 0, a, b};
  record->window->XVWindowProc(record->message, record->first, reinterpret_cast<LPARAM>(position));
}

// Position changes arrive with code 1 and the start of a move with code 2. The xchange_position
// and xbegin_move signals are those of the extension module's widget.
int BindMoveBox(GtkWidget* w, const AET_BINDING* b, CWnd* window, const _AET_WIDGETCLASS*) {
  switch (b->type) {
    case 5: Connect(w, "button_press_event", G_CALLBACK(Aewd_CallbackRButtonDown), NewRecord(window, b, WM_RBUTTONDOWN, 0)); return 1;
    case 6: Connect(w, "xchange_position", G_CALLBACK(MoveBoxPosition), NewRecord(window, b, WM_COMMAND, 1)); return 1;
    case 7: Connect(w, "xbegin_move", G_CALLBACK(Aewd_CallbackNone), NewRecord(window, b, WM_COMMAND, 2)); return 1;
    default: return 0;
  }
}

// --- the records -----------------------------------------------------------

#define KIND(name, number, create, add, attr) \
  _AET_WIDGETCLASS name = {nullptr, number, create, add, 0, attr}

// The three functions stand in the order create, add child, bind. The records have static storage
// because registration passes their addresses on.
KIND(g_window, kKindWindow, CreateWindow, AddToContainer, BindWindow);
KIND(g_vbox, kKindVBox, CreateBox, AddToBox, AcceptAll);
KIND(g_hbox, kKindHBox, CreateBox, AddToBox, AcceptAll);
KIND(g_vbbox, kKindVButtonBox, CreateBox, AddToBox, AcceptAll);
KIND(g_hbbox, kKindHButtonBox, CreateBox, AddToBox, AcceptAll);
KIND(g_table, kKindTable, CreateTable, AddToTable, AcceptAll);
KIND(g_note, kKindNote, CreateNote, AddToNotebook, BindNote);
KIND(g_page, kKindPage, CreateBox, AddToContainer, AcceptAll);
KIND(g_select, kKindSelect, CreateBox, AddToSelect, AcceptAll);
KIND(g_frame, kKindFrame, CreateFrame, AddToContainer, AcceptAll);
KIND(g_menu, kKindMenu, CreateMenu, AddToMenu, BindMenu);
KIND(g_menuItem, kKindMenuItem, CreateMenuItem, AddToMenuItem, BindMenuItem);
KIND(g_imageMenuItem, kKindImageMenuItem, CreateMenuItem, AddToMenuItem, BindMenuItem);
KIND(g_checkMenuItem, kKindCheckMenuItem, CreateMenuItem, AddToMenuItem, BindMenuItem);
KIND(g_radioMenuItem, kKindRadioMenuItem, CreateMenuItem, AddToMenuItem, BindMenuItem);
KIND(g_tearoffMenuItem, kKindTearoffMenuItem, CreateMenuItem, AddToMenuItem, BindMenuItem);
KIND(g_separatorMenuItem, kKindSeparatorMenuItem, CreateMenuItem, AddToMenuItem, BindMenuItem);
KIND(g_event, kKindEvent, CreateBox, AddToContainer, AcceptAll);
// A null adder marks a kind that takes no children; the same holds for separators, labels,
// entries, pixmaps and combos.
KIND(g_spacer, kKindSpacer, CreateSpacer, nullptr, AcceptAll);
KIND(g_hsep, kKindHSeparator, CreateSeparator, nullptr, AcceptAll);
KIND(g_vsep, kKindVSeparator, CreateSeparator, nullptr, AcceptAll);
KIND(g_label, kKindLabel, CreateLabel, nullptr, AcceptAll);
KIND(g_entry, kKindEntry, CreateEntry, nullptr, BindEntry);
// The one kind that refuses bindings outright.
KIND(g_pixmap, kKindPixmap, CreatePixmap, nullptr, RefuseAll);
KIND(g_button, kKindButton, CreateButton, AddToContainer, BindButton);
KIND(g_menuButton, kKindMenuButton, CreateButton, AddToMenuButton, BindButton);
KIND(g_toggle, kKindToggle, CreateButton, AddToContainer, BindButton);
KIND(g_check, kKindCheck, CreateButton, AddToContainer, BindButton);
KIND(g_radio, kKindRadio, CreateButton, AddToContainer, BindButton);
KIND(g_combo, kKindCombo, CreateCombo, nullptr, BindCombo);
// Shares BindCombo with the combo, which tells the two apart by the kind number in the record.
KIND(g_option, kKindOption, CreateOption, AddToOption, BindCombo);
KIND(g_moveBox, kKindMoveBox, CreateMoveBox, AddToContainer, BindMoveBox);

void Regist(_AET_WIDGETCLASS* record) { Aewd_RegistWidgetClass(record, nullptr); }

}  // namespace

void Aewd_RegistWindow() { Regist(&g_window); }
// Registers all four box kinds at once; event boxes, pages and selects also come from CreateBox
// but have functions of their own.
void Aewd_RegistBox() {
  Regist(&g_vbox);
  Regist(&g_hbox);
  Regist(&g_vbbox);
  Regist(&g_hbbox);
}
void Aewd_RegistTable() { Regist(&g_table); }
void Aewd_RegistFrame() { Regist(&g_frame); }
void Aewd_RegistLabel() { Regist(&g_label); }
void Aewd_RegistEntry() { Regist(&g_entry); }
void Aewd_RegistButton() { Regist(&g_button); }
void Aewd_RegistCheck() { Regist(&g_check); }
void Aewd_RegistRadio() { Regist(&g_radio); }
void Aewd_RegistCombo() { Regist(&g_combo); }
void Aewd_RegistEvent() { Regist(&g_event); }
void Aewd_RegistOption() { Regist(&g_option); }
void Aewd_RegistSpacer() { Regist(&g_spacer); }
void Aewd_RegistSeparator() {
  Regist(&g_hsep);
  Regist(&g_vsep);
}
void Aewd_RegistMoveBox() { Regist(&g_moveBox); }
void Aewd_RegistNote() { Regist(&g_note); }
void Aewd_RegistPage() { Regist(&g_page); }
void Aewd_RegistPixmap() { Regist(&g_pixmap); }
void Aewd_RegistSelect() { Regist(&g_select); }
void Aewd_RegistMenuButton() { Regist(&g_menuButton); }
// Covers the six item kinds but not the menu that holds them, which Aewd_RegistMenuCon adds.
void Aewd_RegistMenuItem() {
  Regist(&g_menuItem);
  Regist(&g_imageMenuItem);
  Regist(&g_checkMenuItem);
  Regist(&g_radioMenuItem);
  Regist(&g_tearoffMenuItem);
  Regist(&g_separatorMenuItem);
}
void Aewd_RegistMenuCon() { Regist(&g_menu); }
void Aewd_RegistToggle() { Regist(&g_toggle); }

void Aewd_FrameSetShadowType(GtkWidget* widget, int type) {
  if (widget && GTK_IS_FRAME(widget)) gtk_frame_set_shadow_type(GTK_FRAME(widget), static_cast<GtkShadowType>(type));
}

// Shows the child at the index and hides its siblings: with three children, index 1 hides 0 and 2.
// An index out of range changes nothing, so the previous choice stays visible.
void Aewd_SelectIndex(GtkWidget* widget, int index) {
  if (!widget || !GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  int n = static_cast<int>(g_list_length(children));
  if (index >= 0 && index < n) {
    int i = 0;
    for (GList* l = children; l; l = l->next, ++i) {
      if (i == index) {
        gtk_widget_show(GTK_WIDGET(l->data));
      } else {
        gtk_widget_hide(GTK_WIDGET(l->data));
      }
    }
  }
  // The list is a copy that belongs to the caller, while the widgets in it stay with the
  // container.
  g_list_free(children);
}

// Counts hidden children too, so the result is the limit for the index of Aewd_SelectIndex.
int Aewd_SelectGetCount(GtkWidget* widget) {
  if (!widget || !GTK_IS_CONTAINER(widget)) return 0;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  int n = static_cast<int>(g_list_length(children));
  g_list_free(children);
  return n;
}

GtkWidget* Aewd_CreatePixmap(int imageId) {
  auto create = Method<jpixmap::NewFn>("gtk_jpixmap_method", jpixmap::kNewSlot);
  const _GtkJXpmData* data = Aedp_PeekJXpmData(imageId, nullptr);
  // Mode 1 matches what CreatePixmap uses for a row without flag 0x1. The widget is not attached
  // to any window object; null means that the image or the module is missing.
  return create && data ? create(data, 1) : nullptr;
}

void Aewd_PixmapSetXpm(GtkWidget* widget, void* imageData) {
  auto set = Method<jpixmap::SetImageFn>("gtk_jpixmap_method", jpixmap::kSetImageSlot);
  // The argument is untyped but must point to a _GtkJXpmData, the form Aedp_PeekJXpmData returns,
  // and not to plain XPM lines.
  if (set && widget) set(widget, static_cast<const _GtkJXpmData*>(imageData));
}

// Also 0 when the module or the widget is missing, so the caller cannot tell that from a flag of
// 0.
int Aewd_PixmapGetFlag(GtkWidget* widget) {
  auto get = Method<int (*)(GtkWidget*)>("gtk_jpixmap_method", 8);
  return get && widget ? get(widget) : 0;
}

void Aewd_PixmapSetFlag(GtkWidget* widget, int flag) {
  auto set = Method<void (*)(GtkWidget*, int)>("gtk_jpixmap_method", 9);
  if (set && widget) set(widget, flag);
}

void Aewd_PixmapSetColor(GtkWidget* widget, const GdkColor* colour) {
  auto set = Method<void (*)(GtkWidget*, const GdkColor*)>("gtk_jpixmap_method", 10);
  if (set && widget) set(widget, colour);
}

void Aewd_MoveBoxSetType(GtkWidget* widget, int type) {
  auto set = Method<void (*)(GtkWidget*, int)>("gtk_jmove_box_method", 4);
  if (set && widget) set(widget, type);
}

// Has the signature of a GtkMenuPositionFunc, so it can be handed to gtk_menu_popup. The
// coordinates are set to 0 first, which gives the caller defined values even without the module.
void Aewd_MButtonCalcMenuPosition(GtkMenu* menu, gint* x, gint* y, gboolean* a, gpointer b) {
  if (x) *x = 0;
  if (y) *y = 0;
  auto position = Method<void (*)(GtkMenu*, gint*, gint*, gboolean*, gpointer)>("gtk_jmenu_button_method", 6);
  if (position) position(menu, x, y, a, b);
}

// The same arrangement through slot 8 instead of 6.
void Aewd_MButtonCalcMenuVPosition(GtkMenu* menu, gint* x, gint* y, gboolean* a, gpointer b) {
  if (x) *x = 0;
  if (y) *y = 0;
  auto position = Method<void (*)(GtkMenu*, gint*, gint*, gboolean*, gpointer)>("gtk_jmenu_button_method", 8);
  if (position) position(menu, x, y, a, b);
}

// Takes the window object instead of the widget, unlike the pixmap setters above, and does nothing
// if no widget is attached yet.
void Aewd_MButtonSetIgnoreClick(CWnd* window, int flag) {
  auto set = Method<void (*)(GtkWidget*, int)>("gtk_jmenu_button_method", 7);
  if (set && window && window->m_pWidget) set(window->m_pWidget, flag);
}

void Aewd_MButtonSetForVertical(CWnd* window, int flag) {
  auto set = Method<void (*)(GtkWidget*, int)>("gtk_jmenu_button_method", 9);
  if (set && window && window->m_pWidget) set(window->m_pWidget, flag);
}
