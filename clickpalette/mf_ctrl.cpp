/*
 * Drives GTK 2 widgets through Windows-style control calls. Most calls test the GTK type of
 * m_pWidget first, and a widget of another kind leaves the call without effect or gives a failure
 * value. Menu calls find their item through CMenu::XItemWidget, by position or by id. CComboBox
 * keeps its own strings and data words in two parallel lists and copies the strings to the widget,
 * at once or when redraw is turned back on. CEdit::Paste only starts a request; PasteArrived
 * inserts the text later from the main loop. CString owns a malloc buffer that assignment,
 * appending and loading enlarge.
 */
#include "clickpalette/mf_ctrl.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "clickpalette/ae_dep.h"
#include "clickpalette/mf_win32.h"
#include "clickpalette/wd_widget.h"

// --- buttons --------------------------------------------------------------

CButton::~CButton() { CButton::PostNcDestroy(); }
void CButton::PostNcDestroy() { CWnd::PostNcDestroy(); }

// Check and radio buttons are GTK toggle buttons, and radio menu items are check menu items, so
// two tests cover them. Other widgets, or none, read as 0.
int CButton::GetCheck() const {
  GtkWidget* w = m_pWidget;
  if (w && GTK_IS_TOGGLE_BUTTON(w)) return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w)) ? 1 : 0;
  if (w && GTK_IS_CHECK_MENU_ITEM(w)) return gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(w)) ? 1 : 0;
  return 0;
}

// GTK emits its toggled signal when the state really changes, so connected handlers run inside
// this call.
void CButton::SetCheck(int state) {
  GtkWidget* w = m_pWidget;
  if (w && GTK_IS_TOGGLE_BUTTON(w)) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), state != 0);
  if (w && GTK_IS_CHECK_MENU_ITEM(w)) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), state != 0);
}

// The first two children of the button's box are alternatives: index 0 shows the first and hides
// the second, 1 does the reverse, and another value hides both. Children after the second are left
// as they are.
void CButton::XSetPixIndex(int index) {
  GtkWidget* child = m_pWidget && GTK_IS_BIN(m_pWidget) ? GTK_BIN(m_pWidget)->child : nullptr;
  if (!child || !GTK_IS_HBOX(child)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(child));
  int i = 0;
  for (GList* l = children; l && i < 2; l = l->next, ++i) {
    if (index == i) {
      gtk_widget_show(GTK_WIDGET(l->data));
    } else {
      gtk_widget_hide(GTK_WIDGET(l->data));
    }
  }
  // Frees the list nodes only; the widgets still belong to the box.
  g_list_free(children);
}

// An id without picture data leaves the present picture in place.
void CButton::XSetXpm(int imageId) {
  const _GtkJXpmData* data = Aedp_PeekJXpmData(imageId, nullptr);
  if (data) XSetXpmData(const_cast<_GtkJXpmData*>(data));
}

void CButton::XSetXpmData(void* imageData) {
  GtkWidget* child = m_pWidget && GTK_IS_BIN(m_pWidget) ? GTK_BIN(m_pWidget)->child : nullptr;
  if (child && imageData) Aewd_PixmapSetXpm(child, imageData);
}

namespace {
// The accelerator text at the right of a menu item's label.
void SetRightText(GtkWidget* item, const char* text) {
  GtkWidget* child = item && GTK_IS_BIN(item) ? GTK_BIN(item)->child : nullptr;
  if (!child || !GTK_IS_ACCEL_LABEL(child)) return;
  GtkAccelLabel* label = GTK_ACCEL_LABEL(child);
  // The label owns accel_string and frees it with g_free, so the new text must be a GLib copy.
  // Writing the field directly shows the text without registering an accelerator.
  g_free(label->accel_string);
  label->accel_string = g_strdup(text ? text : "");
  // The text takes part in the label's width, so the menu must be laid out again.
  gtk_widget_queue_resize(child);
}
}  // namespace

void CButton::XSetRightText(const char* text) { SetRightText(m_pWidget, text); }

CStatic::~CStatic() = default;

// --- menus ----------------------------------------------------------------

CMenu::~CMenu() = default;

// Returns null when no item matches; the callers test for that. With MF_BYPOSITION, item counts
// from 0 in this menu, so flags 0x408 and item 2 given to CheckMenuItem tick the third child.
// Without it, item is a control id looked up in m_pParent.
GtkWidget* CMenu::XItemWidget(UINT item, UINT flags) const {
  if (flags & MF_BYPOSITION) {
    if (!m_pWidget) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(m_pWidget));
    GtkWidget* w = static_cast<GtkWidget*>(g_list_nth_data(children, item));
    g_list_free(children);
    return w;
  }
  // Menu items are items of the window whose table built them.
  CWnd* owner = m_pParent;
  CWnd* found = owner ? owner->GetDlgItem(static_cast<int>(item)) : nullptr;
  return found ? found->m_pWidget : nullptr;
}

// Returns the earlier state, MF_CHECKED or 0, or all bits set when the item is missing or cannot
// be checked. Flags without MF_CHECKED clear the tick.
UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
  GtkWidget* w = XItemWidget(item, flags);
  if (!w || !GTK_IS_CHECK_MENU_ITEM(w)) return static_cast<UINT>(-1);
  UINT was = gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(w)) ? UINT{MF_CHECKED} : 0u;
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), (flags & MF_CHECKED) != 0);
  return was;
}

// The range bounds are ignored: GTK clears the other items of the radio group itself.
BOOL CMenu::CheckMenuRadioItem(UINT, UINT, UINT item, UINT flags) {
  GtkWidget* w = XItemWidget(item, flags);
  if (!w || !GTK_IS_RADIO_MENU_ITEM(w)) return 0;
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), TRUE);
  return 1;
}

// Either MF_GRAYED or MF_DISABLED greys the item, as GTK has one insensitive state. The result is
// 1 if it was grey before, 0 if not.
UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
  GtkWidget* w = XItemWidget(item, flags);
  if (!w || !GTK_IS_MENU_ITEM(w)) return static_cast<UINT>(-1);
  UINT was = GTK_WIDGET_SENSITIVE(w) ? 0 : 1;
  gtk_widget_set_sensitive(w, !(flags & (MF_GRAYED | MF_DISABLED)));
  return was;
}

// Combines both states: a ticked, greyed item gives 8 | 1 = 9. Test single bits only after ruling
// out the all-ones failure value, which has them all set.
UINT CMenu::GetMenuState(UINT item, UINT flags) {
  GtkWidget* w = XItemWidget(item, flags);
  if (!w || !GTK_IS_MENU_ITEM(w)) return static_cast<UINT>(-1);
  UINT off = GTK_WIDGET_SENSITIVE(w) ? 0 : 1;
  if (GTK_IS_CHECK_MENU_ITEM(w) && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(w))) {
    return MF_CHECKED | off;
  }
  return off;
}

// Without XMF_LITERAL an underscore marks the mnemonic, so "_Open" underlines the O. Text from
// outside, such as a file name, needs XMF_LITERAL to keep its underscores visible.
BOOL CMenu::XModifyMenu(UINT item, UINT flags, const char* text) {
  GtkWidget* w = XItemWidget(item, flags);
  GtkWidget* label = w && GTK_IS_BIN(w) ? GTK_BIN(w)->child : nullptr;
  if (!label || !GTK_IS_LABEL(label)) return 0;
  if (flags & XMF_LITERAL) {
    gtk_label_set_text(GTK_LABEL(label), text ? text : "");
  } else {
    gtk_label_set_text_with_mnemonic(GTK_LABEL(label), text ? text : "");
  }
  return 1;
}

// Returns 1 once the item is found, even if its child is no accelerator label and nothing changes.
BOOL CMenu::XModifyAccel(UINT item, UINT flags, const char* text) {
  GtkWidget* w = XItemWidget(item, flags);
  if (!w) return 0;
  SetRightText(w, text);
  return 1;
}

// --- combo boxes and option menus ------------------------------------------

CComboBox::CComboBox() : m_pStrings(nullptr), m_pData(nullptr), m_bRedraw(1), m_bPending(0) {}

CComboBox::~CComboBox() { CComboBox::PostNcDestroy(); }

// Data words are plain values and are not freed. Resetting both pointers lets this run again, as
// it does when PostNcDestroy is followed by the destructor.
void CComboBox::FreeStrings() {
  for (GList* l = m_pStrings; l; l = l->next) g_free(l->data);
  g_list_free(m_pStrings);
  g_list_free(m_pData);
  m_pStrings = nullptr;
  m_pData = nullptr;
}

void CComboBox::PostNcDestroy() {
  FreeStrings();
  CWnd::PostNcDestroy();
}

void CComboBox::RefreshList() {
  if (m_pWidget && GTK_IS_COMBO(m_pWidget)) {
    if (m_pStrings) {
      gtk_combo_set_popdown_strings(GTK_COMBO(m_pWidget), m_pStrings);
    } else {
      // GTK refuses an empty string list, so an empty combo is cleared through its inner list
      // instead.
      gtk_list_clear_items(GTK_LIST(GTK_COMBO(m_pWidget)->list), 0, -1);
    }
  }
}

// Appends to both lists so that their positions keep matching; the new data word is 0. The result
// is 0, not the index of the new string.
int CComboBox::AddString(const char* text) {
  m_pStrings = g_list_append(m_pStrings, g_strdup(text ? text : ""));
  m_pData = g_list_append(m_pData, nullptr);
  if (m_pWidget && GTK_IS_OPTION_MENU(m_pWidget)) {
    GtkWidget* menu = gtk_option_menu_get_menu(GTK_OPTION_MENU(m_pWidget));
    GtkWidget* item = gtk_menu_item_new_with_label(text ? text : "");
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    gtk_widget_show(item);
  } else if (m_bRedraw) {
    // Rebuilds the whole popup. Adding 100 strings with redraw off costs one rebuild rather than
    // 100.
    RefreshList();
  } else {
    m_bPending = 1;
  }
  return 0;
}

// Empties the widget at once, even with redraw off.
void CComboBox::ResetContent() {
  FreeStrings();
  if (m_pWidget && GTK_IS_OPTION_MENU(m_pWidget)) {
    GtkWidget* menu = gtk_option_menu_get_menu(GTK_OPTION_MENU(m_pWidget));
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    // The child list is a copy, so destroying items does not disturb the walk.
    for (GList* l = children; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
    g_list_free(children);
  } else {
    RefreshList();
  }
}

int CComboBox::GetCount() const { return static_cast<int>(g_list_length(m_pStrings)); }

// Returns the length without the terminator. Call it with a null buffer first to learn the size;
// the buffer must hold that length plus 1.
int CComboBox::GetLBText(int index, char* buffer) const {
  if (index < 0 || index >= GetCount()) return -1;
  const char* text = static_cast<const char*>(g_list_nth_data(m_pStrings, static_cast<guint>(index)));
  if (buffer) strcpy(buffer, text);
  return static_cast<int>(strlen(text));
}

// A bad index gives -1, which looks the same as a stored -1.
intptr_t CComboBox::GetItemData(int index) const {
  if (index < 0 || index >= GetCount()) return -1;
  return reinterpret_cast<intptr_t>(g_list_nth_data(m_pData, static_cast<guint>(index)));
}

int CComboBox::SetItemData(int index, intptr_t value) {
  if (index < 0 || index >= GetCount()) return -1;
  g_list_nth(m_pData, static_cast<guint>(index))->data = reinterpret_cast<gpointer>(value);
  return 0;
}

// A widget that is not an option menu must be a GtkCombo here. Returns -1 when nothing is
// selected.
int CComboBox::GetCurSel() const {
  if (!m_pWidget) return -1;
  if (GTK_IS_OPTION_MENU(m_pWidget)) return gtk_option_menu_get_history(GTK_OPTION_MENU(m_pWidget));
  GtkList* list = GTK_LIST(GTK_COMBO(m_pWidget)->list);
  if (!list->selection) return -1;
  return gtk_list_child_position(list, GTK_WIDGET(list->selection->data));
}

// Returns the index it was given, which does not prove that such an item exists.
int CComboBox::SetCurSel(int index) {
  if (!m_pWidget) return -1;
  if (GTK_IS_OPTION_MENU(m_pWidget)) {
    gtk_option_menu_set_history(GTK_OPTION_MENU(m_pWidget), static_cast<guint>(index));
    return index;
  }
  GtkWidget* list = GTK_COMBO(m_pWidget)->list;
  if (!list) return -1;
  gtk_list_select_item(GTK_LIST(list), index);
  return index;
}

BOOL CComboBox::LimitText(int n) {
  if (m_pWidget && GTK_IS_COMBO(m_pWidget)) {
    // GtkEntry counts characters and accepts at most 65535, while its own 0 means no limit. Zero,
    // negative and larger values therefore become 65535.
    if (n <= 0 || n > 0xFFFF) n = 0xFFFF;
    gtk_entry_set_max_length(GTK_ENTRY(GTK_COMBO(m_pWidget)->entry), n);
  }
  return 1;
}

// Option menus take new items directly and ignore this. Turning redraw on rebuilds the popup only
// if a string was added meanwhile.
void CComboBox::SetRedraw(BOOL redraw) {
  if (!m_pWidget || GTK_IS_OPTION_MENU(m_pWidget)) return;
  if (redraw && m_bPending) {
    RefreshList();
    m_bPending = 0;
  }
  m_bRedraw = redraw;
}

// For CB_ADDSTRING, second carries the address of the text, which AddString copies. Messages not
// listed end here with 0.
LRESULT CComboBox::WindowProc(UINT message, WPARAM first, LPARAM second) {
  switch (message) {
    case CB_ADDSTRING: AddString(reinterpret_cast<const char*>(second)); return 0;
    case CB_GETCURSEL: return GetCurSel();
    case CB_RESETCONTENT: ResetContent(); return 0;
    case CB_SETCURSEL: return SetCurSel(static_cast<int>(first));
    default: return 0;
  }
}

// --- entries ------------------------------------------------------------------

CEdit::~CEdit() = default;

void CEdit::LimitText(int n) {
  if (!m_pWidget || !GTK_IS_ENTRY(m_pWidget)) return;
  if (n <= 0 || n > 0xFFFF) n = 0xFFFF;
  gtk_entry_set_max_length(GTK_ENTRY(m_pWidget), n);
}

LRESULT CEdit::WindowProc(UINT message, WPARAM first, LPARAM) {
  if (message == EM_LIMITTEXT) LimitText(static_cast<int>(first));
  return 0;
}

namespace {
void PasteArrived(GtkClipboard*, const gchar* text, gpointer data) {
  GtkWidget* entry = static_cast<GtkWidget*>(data);
  // The lookup is repeated here because the reference taken by Paste keeps the widget alive, not
  // its CEdit.
  CEdit* edit = dynamic_cast<CEdit*>(CWnd::FromHandle(entry));
  if (text && GTK_IS_EDITABLE(entry)) {
    GtkEditable* editable = GTK_EDITABLE(entry);
    // Pasted text replaces the selection. The insertion then moves position past the new text,
    // where the cursor is put.
    gtk_editable_delete_selection(editable);
    int position = gtk_editable_get_position(editable);
    gtk_editable_insert_text(editable, text, -1, &position);
    gtk_editable_set_position(editable, position);
  }
  // The window is told even when no text arrived. The id goes in the low 16 bits and the code
  // above them: id 5 gives 0x0F010005.
  if (edit && (edit->m_nEditFlags & 1)) {
    CWnd* parent = edit->GetParent();
    if (parent && (parent->m_nFlags & CWnd::kFlagDialog) && (parent->m_nFlags & CWnd::kFlagLive)) {
      parent->SendMessage(WM_COMMAND, (static_cast<WPARAM>(edit->m_nID) & 0xFFFF) | (XBN_PRESSED << 16), 0);
    }
  }
  g_object_unref(entry);
}
}  // namespace

// Reads the X primary selection, the text last marked with the mouse, not the clipboard. GTK calls
// PasteArrived once even on failure, with null text, so the reference is dropped there.
void CEdit::Paste() {
  if (!m_pWidget) return;
  g_object_ref(m_pWidget);  // held until the text arrives
  GtkClipboard* primary = gtk_clipboard_get_for_display(gtk_widget_get_display(m_pWidget), GDK_SELECTION_PRIMARY);
  gtk_clipboard_request_text(primary, PasteArrived, m_pWidget);
}

// --- strings ------------------------------------------------------------------

CString::CString() : m_pBuffer(nullptr), m_nCapacity(0) {}

// Null gives a string with no buffer at all, whereas assigning null later gives an empty one.
CString::CString(const char* text) : CString() {
  if (!text) return;
  m_nCapacity = strlen(text) + 1;
  m_pBuffer = static_cast<char*>(malloc(m_nCapacity));
  memcpy(m_pBuffer, text, m_nCapacity);
}

CString::CString(const CString& other) : CString() {
  if (!other.m_pBuffer) return;
  m_nCapacity = other.m_nCapacity;
  m_pBuffer = static_cast<char*>(malloc(m_nCapacity));
  memcpy(m_pBuffer, other.m_pBuffer, m_nCapacity);
}

CString::~CString() { free(m_pBuffer); }

CString& CString::operator=(const char* text) {
  if (text == m_pBuffer && text) return *this;
  // Copied first because text may point into this string's own buffer, which realloc can move and
  // memset clears.
  std::string copy = text ? text : "";
  size_t needed = copy.size() + 1;
  if (!m_pBuffer || m_nCapacity < needed) {
    char* grown = static_cast<char*>(realloc(m_pBuffer, needed));
    // When memory runs out the old content stays.
    if (!grown) return *this;
    m_pBuffer = grown;
    m_nCapacity = needed;
  }
  memset(m_pBuffer, 0, m_nCapacity);
  memcpy(m_pBuffer, copy.c_str(), needed);
  return *this;
}

CString& CString::operator=(const CString& other) {
  if (this == &other) return *this;
  return *this = other.m_pBuffer ? other.m_pBuffer : "";
}

// Copying first makes appending a string to itself work: "ab" needs 2 + 2 + 1 = 5 bytes.
CString& CString::operator+=(const char* text) {
  std::string added = text ? text : "";
  size_t own = m_pBuffer ? strlen(m_pBuffer) : 0;
  size_t needed = own + added.size() + 1;
  if (!m_pBuffer || m_nCapacity < needed) {
    char* grown = static_cast<char*>(realloc(m_pBuffer, needed));
    if (!grown) return *this;
    if (!m_pBuffer) grown[0] = '\0';
    m_pBuffer = grown;
    m_nCapacity = needed;
  }
  memcpy(m_pBuffer + own, added.c_str(), added.size() + 1);
  return *this;
}

CString& CString::operator+=(const CString& other) { return *this += other.m_pBuffer; }

// Clears the buffer before loading, so the earlier text is lost whatever the result. Returns 0
// when the buffer cannot grow.
int CString::LoadString(UINT id) {
  if (m_nCapacity < 512) {
    char* grown = static_cast<char*>(realloc(m_pBuffer, 512));
    if (!grown) return 0;
    m_pBuffer = grown;
    m_nCapacity = 512;
  }
  memset(m_pBuffer, 0, m_nCapacity);
  return ::LoadString(0, id, m_pBuffer, static_cast<int>(m_nCapacity));
}

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters lie outside that range and
// stay intact.
void CString::MakeLower() {
  for (char* p = m_pBuffer; p && *p; ++p) {
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  }
}
