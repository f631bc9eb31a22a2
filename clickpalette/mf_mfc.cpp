/*
 * Implements the window, dialog, application and property sheet classes over GTK widgets. A window
 * object and its widget point at each other: Attach stores the object on the widget, FromHandle
 * reads it back, and a weak reference clears the pointer when the widget dies. Child items hang in
 * a linked list under their parent, and SendMessage passes through XVWindowProc, XWindowProc and
 * WindowProc to OnCommand or OnNotify. DoModal runs a nested GTK main loop and links the dialog to
 * its owner; EndDialog undoes the link, tears the window down and leaves the result for DoModal.
 * The registered application object supplies the main dialog, help table and tooltip setting.
 */
#include "clickpalette/mf_mfc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clickpalette/ae_commu.h"
#include "clickpalette/ae_dep.h"
#include "clickpalette/ae_help.h"
#include "clickpalette/cm_wcs.h"
#include "clickpalette/cv_conv.h"
#include "clickpalette/mf_ctrl.h"
#include "clickpalette/mf_win32.h"

namespace {

// The one application object; registered by its constructor.
CWinApp* g_app = nullptr;

// The key under which Attach stores the CWnd pointer on a widget; FromHandle and Forget must use
// the same one.
const char kWndKey[] = "morv-class-wnd";

}  // namespace

CWinApp* AfxGetApp() { return g_app; }
void XAfxSetApp(CWinApp* app) { g_app = app; }
// A nonzero constant rather than a pointer, so it must not be dereferenced.
uintptr_t AfxGetInstanceHandle() { return 1; }

// Follows the m_pModalChild links that DoModal sets, from the main window down to the dialog
// opened last. Gives null when there is no application or no main window.
CDialog* XAfxInnermostDialog() {
  CDialog* d = g_app ? g_app->m_pMainWnd : nullptr;
  while (d && d->m_pModalChild) d = d->m_pModalChild;
  return d;
}

CWinApp::CWinApp(const char*)
    : m_pMainWnd(nullptr),
      m_pHiddenWidget(nullptr),
      m_nTooltipMode(-1),
      m_pStringTable(nullptr),
      m_pTipsTable(nullptr),
      m_pHelpTable(nullptr),
      m_nDefaultIconId(0),
      m_pDefaultIconName(nullptr),
      m_hExtModule(nullptr),
      m_nKeyboardType(0),
      m_bTooltipsEnabled(1),
      m_pHelpBrowser(nullptr),
      m_nAppFlags(0) {
  XAfxSetApp(this);
}

CWinApp::~CWinApp() {
  // Both strings are released with free, so whoever sets them must use malloc or a function built
  // on it.
  free(m_pHelpBrowser);
  free(m_pDefaultIconName);
  Cmcnf_Term(&m_Config);
  // Another application object may have registered itself since, and it must stay registered.
  if (g_app == this) g_app = nullptr;
}

CWnd::CWnd()
    : m_pWidget(nullptr),
      m_nFlags(0),
      m_nID(0),
      m_pChild(nullptr),
      m_pSibling(nullptr),
      m_pParent(nullptr),
      m_pCallbacks(nullptr),
      m_bLiteral(0),
      m_pTooltips(nullptr),
      m_pAccelGroup(nullptr),
      m_pTimers(nullptr) {}

// The delegated constructor runs first because Attach compares with and releases the old
// m_pWidget, which must already be null.
CWnd::CWnd(GtkWidget* widget) : CWnd() { Attach(widget); }

// Running this after an earlier PostNcDestroy does no harm: the widget, parent, child and timer
// links are null by then, so each step finds nothing to do.
CWnd::~CWnd() { CWnd::PostNcDestroy(); }

void CWnd::SetRedraw(BOOL) {}
int CWnd::GetScrollPos(int) { return 0; }
void CWnd::DoDataExchange(void*) {}
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return 0; }

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT* result) {
  if (result) *result = 0;
  return 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM first, LPARAM second) {
  switch (message) {
    case WM_SETREDRAW:
      SetRedraw(static_cast<BOOL>(first));
      return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      // The control id is the low 16 bits of the first parameter; the handler's answer comes back
      // through result, not through its return value.
      OnNotify(first & 0xFFFF, second, &result);
      return result;
    }
    case WM_COMMAND:
      return OnCommand(first, second);
    default:
      return 0;
  }
}

LRESULT CWnd::XVWindowProc(UINT message, WPARAM first, LPARAM second) {
  return XWindowProc(message, first, second);
}

LRESULT CWnd::XWindowProc(UINT message, WPARAM first, LPARAM second) {
  return WindowProc(message, first, second);
}

// Gives null for a null widget and for one that no window object has been attached to.
CWnd* CWnd::FromHandle(GtkWidget* widget) {
  if (!widget) return nullptr;
  return static_cast<CWnd*>(g_object_get_data(G_OBJECT(widget), kWndKey));
}

namespace {
// A widget destroyed under its window object (by GTK or by a caller) is
// forgotten at once, so the object never reaches a freed widget.
void WidgetGone(gpointer data, GObject*) { static_cast<CWnd*>(data)->m_pWidget = nullptr; }

void Forget(CWnd* wnd) {
  GtkWidget* widget = wnd->m_pWidget;
  if (!widget) return;
  // Another object may have been attached to the same widget later; its entry must not be erased.
  if (g_object_get_data(G_OBJECT(widget), kWndKey) == wnd) {
    g_object_set_data(G_OBJECT(widget), kWndKey, nullptr);
  }
  // Without this, the widget's later destruction would call WidgetGone with an object that may be
  // gone.
  g_object_weak_unref(G_OBJECT(widget), WidgetGone, wnd);
  wnd->m_pWidget = nullptr;
}
}  // namespace

BOOL CWnd::Attach(GtkWidget* widget) {
  // Attaching the same widget again must not add a second weak reference, since Forget removes
  // just one.
  if (widget != m_pWidget) {
    Forget(this);
    if (widget) g_object_weak_ref(G_OBJECT(widget), WidgetGone, this);
  }
  m_pWidget = widget;
  if (widget) g_object_set_data(G_OBJECT(widget), kWndKey, this);
  return 1;
}

// Puts the item at the head of the child list, so of two items with the same id GetDlgItem finds
// the one added last. The parent takes over deletion only for items flagged kFlagOwned.
BOOL CWnd::XSetDlgItem(int id, CWnd* item) {
  if (!item) return 0;
  item->m_nID = id;
  item->m_pSibling = m_pChild;
  m_pChild = item;
  item->m_pParent = this;
  return 1;
}

CWnd* CWnd::GetDlgItem(int id) const {
  for (CWnd* c = m_pChild; c; c = c->m_pSibling) {
    if (c->m_nID == id) return c;
  }
  return nullptr;
}

CWnd* CWnd::GetParent() const {
  // A child item answers with the window that holds it; a dialog without such a parent answers
  // with its owner.
  if (m_pParent) return m_pParent;
  if (m_nFlags & kFlagDialog) return static_cast<const CDialog*>(this)->m_pOwner;
  return nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM first, LPARAM second) {
  return XVWindowProc(message, first, second);
}

BOOL CWnd::PostMessage(UINT message, WPARAM first, LPARAM second) {
  // There is no queue: the message is delivered before this returns.
  XVWindowProc(message, first, second);
  return 1;
}

void CWnd::PostNcDestroy() {
  Forget(this);
  if (m_pParent) {
    // Walks the links rather than the nodes, so removing the first child needs no special case:
    // the link is then the parent's m_pChild itself.
    for (CWnd** link = &m_pParent->m_pChild; *link; link = &(*link)->m_pSibling) {
      if (*link == this) {
        *link = m_pSibling;
        break;
      }
    }
    m_pParent = nullptr;
  }
  DestroyItems();
}

// Releases all that hangs on the window and clears the fields so that the object can be attached
// and filled again. m_nFlags is kept.
void CWnd::DestroyItems() {
  while (m_pCallbacks) {
    _AET_CALLBACK* next = m_pCallbacks->next;
    delete m_pCallbacks;
    m_pCallbacks = next;
  }
  CWnd* child = m_pChild;
  // The list is detached before any child is torn down, and each child loses its parent pointer,
  // so a child's PostNcDestroy does not search and change the list being walked here.
  m_pChild = nullptr;
  while (child) {
    // Must be read first: the child is deleted or has its m_pSibling cleared below.
    CWnd* next = child->m_pSibling;
    child->m_pParent = nullptr;
    child->m_pSibling = nullptr;
    if (child->m_nFlags & kFlagOwned) {
      delete child;
    } else {
      child->PostNcDestroy();
    }
    child = next;
  }
  m_pSibling = nullptr;
  m_nID = 0;
  m_bLiteral = 0;
  // Frees the list nodes only, not the tooltips objects they point to.
  g_slist_free(m_pTooltips);
  m_pTooltips = nullptr;
  m_pAccelGroup = nullptr;
  while (m_pTimers) {
    AET_TIMER* next = m_pTimers->next;
    // The source goes before its record, or GLib would call XOnTimer with freed memory.
    if (m_pTimers->source) g_source_remove(m_pTimers->source);
    delete m_pTimers;
    m_pTimers = next;
  }
}

void CWinApp::WinHelp(uintptr_t, UINT command) {
  if (!m_pHelpTable) return;
  // The table ends with a row whose templateId is -1. The first row with the command wins, and an
  // unknown command does nothing.
  for (const AET_HELPTABLE* row = m_pHelpTable; row->templateId != -1; ++row) {
    if (row->commandId == static_cast<int>(command)) {
      Aedp_HelpInvoke(row->file, nullptr);
      return;
    }
  }
}

CDialog::CDialog() : CDialog(0u, nullptr) {}

// The template name is ignored. With template id 0, XOnHelp skips the table and asks the owner.
CDialog::CDialog(const char*, CWnd* owner) : CDialog(0u, owner) {}

CDialog::CDialog(UINT templateId, CWnd* owner)
    : m_pOwner(static_cast<CDialog*>(owner)),
      m_pModalChild(nullptr),
      m_nTemplateId(templateId),
      m_nModalResult(0),
      m_bInitialized(0),
      m_nHelpSubId(0) {
  m_nFlags |= kFlagDialog;
}

CDialog::~CDialog() {
  // The owner and the application must not keep a pointer to a dead dialog, since
  // XAfxInnermostDialog follows both.
  if (m_pOwner && m_pOwner->m_pModalChild == this) m_pOwner->m_pModalChild = nullptr;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  Aedp_RemoveReply(0, 0, this);
}

BOOL CDialog::OnInitDialog() {
  // Lets a caller initialise the dialog ahead of DoModal, which then does not do it a second time.
  // DoModal clears the flag at its end, so the next run initialises again.
  m_bInitialized = 1;
  return 0;
}

void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::XSetLive(BOOL live) {
  if (live) {
    m_nFlags |= kFlagLive;
  } else {
    m_nFlags &= ~static_cast<unsigned>(kFlagLive);
  }
}

namespace {
void SetTooltips(GSList* list, BOOL enable) {
  for (GSList* l = list; l; l = l->next) {
    if (enable) {
      gtk_tooltips_enable(GTK_TOOLTIPS(l->data));
    } else {
      gtk_tooltips_disable(GTK_TOOLTIPS(l->data));
    }
  }
}
}  // namespace

// Blocks in a nested main loop until the dialog ends. The first dialog run without an owner
// becomes the main window; a later one without an owner is placed under the innermost open dialog.
// For example, with main A showing B, a new C gets B as its owner.
int CDialog::DoModal() {
  if (!m_bInitialized) OnInitDialog();
  XSetLive(1);
  CWinApp* app = AfxGetApp();
  if (!m_pOwner && app) {
    if (!app->m_pMainWnd) {
      app->m_pMainWnd = this;
    } else {
      m_pOwner = XAfxInnermostDialog();
      // Happens when the main window itself is run again with no dialog open below it; owning
      // itself would make the modal chain endless.
      if (m_pOwner == this) m_pOwner = nullptr;
    }
  }
  if (m_pOwner) {
    m_pOwner->m_pModalChild = this;
    if (m_pWidget && m_pOwner->m_pWidget && GTK_IS_WINDOW(m_pWidget) &&
        GTK_IS_WINDOW(m_pOwner->m_pWidget)) {
      gtk_window_set_transient_for(GTK_WINDOW(m_pWidget), GTK_WINDOW(m_pOwner->m_pWidget));
    }
    // The owner's tooltips stay off while this dialog is up; EndDialog turns them on again if the
    // application allows tooltips.
    SetTooltips(m_pOwner->m_pTooltips, 0);
  }
  // The window's "destroy" quits this loop (EndDialog).
  gtk_main();
  XSetLive(0);
  m_nTemplateId = 0;
  m_bInitialized = 0;
  m_nHelpSubId = 0;
  return m_nModalResult;
}

// The owner is released first, because PostNcDestroy clears m_pOwner and the modal link and
// tooltips could no longer be restored.
void CDialog::EndDialog(int result) {
  if (!IsLive()) return;
  if (m_pOwner) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_bTooltipsEnabled) SetTooltips(m_pOwner->m_pTooltips, 1);
    if (m_pOwner->m_pModalChild == this) m_pOwner->m_pModalChild = nullptr;
    m_pOwner = nullptr;
  }
  // Kept in a local because PostNcDestroy detaches the object and sets m_pWidget to null.
  GtkWidget* widget = m_pWidget;
  PostNcDestroy();
  if (widget) gtk_widget_destroy(widget);
  // Still in time although the loop has been told to quit: gtk_main returns only after the running
  // handler has finished, and DoModal reads the value after that.
  m_nModalResult = result;
}

// Looks for a row matching both the template and the sub id. Failing that, the request climbs from
// owner to owner until one has a match or the chain ends.
void CDialog::XOnHelp() {
  CWinApp* app = AfxGetApp();
  if (m_nTemplateId && app && app->m_pHelpTable) {
    for (const AET_HELPTABLE* row = app->m_pHelpTable; row->templateId != -1; ++row) {
      if (row->templateId == static_cast<int>(m_nTemplateId) && row->subId == m_nHelpSubId) {
        Aedp_HelpInvoke(row->file, nullptr);
        return;
      }
    }
  }
  if (m_pOwner) m_pOwner->XOnHelp();
}

LRESULT CDialog::XWindowProc(UINT message, WPARAM first, LPARAM second) {
  // Only a first parameter with nothing above its low 16 bits counts as a plain button command.
  // IDOK with 1 in the upper half, for example, goes on to OnCommand instead of OnOK.
  if (message == WM_COMMAND && first <= 0xFFFF) {
    switch (first) {
      case IDOK:
        OnOK();
        return 0;
      case IDCANCEL:
        OnCancel();
        return 0;
      case IDHELP:
        XOnHelp();
        return 0;
      default:
        break;
    }
  }
  return CWnd::XWindowProc(message, first, second);
}

void CDialog::PostNcDestroy() {
  m_pOwner = nullptr;
  m_nTemplateId = 0;
  XSetLive(0);
  m_bInitialized = 0;
  m_nHelpSubId = 0;
  Aedp_RemoveReply(0, 0, this);
  // The base part comes last; it drops the widget, the child items and the timers.
  CWnd::PostNcDestroy();
}

// --- texts ------------------------------------------------------------------

namespace {

// The UTF-8 text of a widget, by its type; null when it has none.
const char* TextOf(GtkWidget* w) {
  if (!w) return nullptr;
  if (GTK_IS_WINDOW(w)) return gtk_window_get_title(GTK_WINDOW(w));
  // This is the raw label, so a mnemonic underscore stays in: "_Open" is returned with its
  // underscore.
  if (GTK_IS_LABEL(w)) return gtk_label_get_label(GTK_LABEL(w));
  if (GTK_IS_ENTRY(w)) return gtk_entry_get_text(GTK_ENTRY(w));
  if (GTK_IS_COMBO(w)) return gtk_entry_get_text(GTK_ENTRY(GTK_COMBO(w)->entry));
  if (GTK_IS_BUTTON(w)) {
    GtkWidget* child = GTK_BIN(w)->child;
    return child && GTK_IS_LABEL(child) ? gtk_label_get_label(GTK_LABEL(child)) : nullptr;
  }
  if (GTK_IS_FRAME(w)) {
    GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(w));
    return label && GTK_IS_LABEL(label) ? gtk_label_get_label(GTK_LABEL(label)) : nullptr;
  }
  return nullptr;
}

void SetLabelText(GtkLabel* label, const char* text, bool literal) {
  // A literal text shows its underscores as they are. gtk_label_set_text also switches
  // use_underline off, so later texts on that label are set without mnemonics too.
  if (literal || !gtk_label_get_use_underline(label)) {
    gtk_label_set_text(label, text);
  } else {
    gtk_label_set_text_with_mnemonic(label, text);
  }
}

GtkWidget* EntryOf(GtkWidget* w) {
  if (!w) return nullptr;
  if (GTK_IS_ENTRY(w)) return w;
  if (GTK_IS_COMBO(w)) return GTK_COMBO(w)->entry;
  return nullptr;
}

}  // namespace

void CWnd::SetWindowText(const char* text) {
  GtkWidget* w = m_pWidget;
  if (!w) return;
  if (!text) text = "";
  bool literal = m_bLiteral;
  if (GTK_IS_WINDOW(w)) {
    gtk_window_set_title(GTK_WINDOW(w), text);
  } else if (GTK_IS_LABEL(w)) {
    SetLabelText(GTK_LABEL(w), text, literal);
  } else if (GTK_IS_BUTTON(w)) {
    GtkWidget* child = GTK_BIN(w)->child;
    if (child && GTK_IS_LABEL(child)) {
      SetLabelText(GTK_LABEL(child), text, literal);
    } else if (GTK_IS_MENU_ITEM(w) || !child) {
      // A button without a child gets a label made for it; one that holds something else, such as
      // an image, is left alone.
      gtk_button_set_label(GTK_BUTTON(w), text);
    }
  } else if (GTK_IS_MENU_ITEM(w)) {
    GtkWidget* child = GTK_BIN(w)->child;
    if (child && GTK_IS_LABEL(child)) SetLabelText(GTK_LABEL(child), text, literal);
  } else if (GTK_IS_ENTRY(w)) {
    gtk_entry_set_text(GTK_ENTRY(w), text);
  } else if (GTK_IS_COMBO(w)) {
    gtk_entry_set_text(GTK_ENTRY(GTK_COMBO(w)->entry), text);
  } else if (GTK_IS_FRAME(w)) {
    GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(w));
    if (label && GTK_IS_LABEL(label)) SetLabelText(GTK_LABEL(label), text, literal);
  }
}

void CWnd::SetWindowTextW(const WCHAR* text) {
  char* utf8 = nullptr;
  if (!Cvcnv_Utf16ToUtf8(text, &utf8, nullptr, nullptr)) return;
  GtkWidget* w = m_pWidget;
  // Combo boxes keep their text; frames change only a literal label.
  if (w && !GTK_IS_COMBO(w) && (!GTK_IS_FRAME(w) || m_bLiteral)) SetWindowText(utf8);
  free(utf8);
}

void CWnd::GetWindowText(CString& text) const {
  const char* t = TextOf(m_pWidget);
  text = t ? t : "";
}

// Returns the full length in bytes even when the buffer is smaller or null, so a caller can ask
// for the length first. Control characters become spaces: "a", tab, "b" gives "a b" and 3.
int CWnd::GetWindowText(char* buffer, int size) const {
  const char* t = TextOf(m_pWidget);
  if (!t) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  std::string text = t;
  for (char& c : text) {
    if (c >= 1 && c <= 31) c = ' ';
  }
  if (buffer && size > 0) Aedp_CopyUtf8Length(text.c_str(), buffer, static_cast<size_t>(size));
  return static_cast<int>(text.size());
}

int CWnd::GetWindowTextW(WCHAR* buffer, int count) const {
  GtkWidget* w = m_pWidget;
  const char* t = nullptr;
  // Labels, combo boxes and frames give an empty text here, unlike in the UTF-8 version.
  if (w && (GTK_IS_WINDOW(w) || GTK_IS_ENTRY(w) || GTK_IS_BUTTON(w))) t = TextOf(w);
  WCHAR* wide = nullptr;
  if (!t || !Cvcnv_Utf8ToUtf16(t, &wide, nullptr, nullptr)) {
    if (buffer && count > 0) buffer[0] = 0;
    return 0;
  }
  for (WCHAR* p = wide; *p; ++p) {
    if (*p >= 1 && *p <= 31) *p = u' ';
  }
  // Counted before any cut: with count 4 and the text "abcdef" the buffer gets "abc" and a
  // terminator, and the result is 6.
  int length = static_cast<int>(WcsLen(wide));
  if (buffer && count > 0) {
    WcsNCpy(buffer, wide, static_cast<size_t>(count - 1));
    buffer[count - 1] = 0;
  }
  free(wide);
  return length;
}

void CWnd::SetDlgItemText(int id, const char* text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

void CWnd::SetDlgItemTextW(int id, const WCHAR* text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowTextW(text);
}

int CWnd::GetDlgItemText(int id, char* buffer, int size) const {
  if (CWnd* item = GetDlgItem(id)) return item->GetWindowText(buffer, size);
  if (buffer && size > 0) buffer[0] = '\0';
  return 0;
}

int CWnd::GetDlgItemTextW(int id, WCHAR* buffer, int count) const {
  if (CWnd* item = GetDlgItem(id)) return item->GetWindowTextW(buffer, count);
  if (buffer && count > 0) buffer[0] = 0;
  return 0;
}

// Reads an entry or a combo box as decimal. Empty text counts as a valid 0, while "12x" gives 0
// with ok cleared. A negative number is returned wrapped, so "-5" comes back as 4294967291 and
// must be cast to int.
UINT CWnd::GetDlgItemInt(int id, BOOL* ok, BOOL) const {
  CWnd* item = GetDlgItem(id);
  GtkWidget* entry = item ? EntryOf(item->m_pWidget) : nullptr;
  if (ok) *ok = 0;
  if (!entry) return 0;
  const char* text = gtk_entry_get_text(GTK_ENTRY(entry));
  if (!*text) {
    if (ok) *ok = 1;
    return 0;
  }
  char* end = nullptr;
  long value = strtol(text, &end, 10);
  if (end == text || *end) return 0;
  if (ok) *ok = 1;
  return static_cast<UINT>(value);
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  CWnd* item = GetDlgItem(id);
  if (!item || !item->m_pWidget || !GTK_IS_ENTRY(item->m_pWidget)) return;
  // The longest result, "-2147483648", takes 12 bytes with its terminator.
  char text[16];
  if (isSigned) {
    snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    snprintf(text, sizeof text, "%u", value);
  }
  gtk_entry_set_text(GTK_ENTRY(item->m_pWidget), text);
}

// --- buttons, state, focus ---------------------------------------------------

void CWnd::CheckDlgButton(int id, UINT state) {
  CWnd* item = GetDlgItem(id);
  if (item && item->m_pWidget && GTK_IS_TOGGLE_BUTTON(item->m_pWidget)) {
    // Only the widget's type is tested, so an item over a toggle button must be a CButton object.
    static_cast<CButton*>(item)->SetCheck(static_cast<int>(state));
  }
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  CWnd* item = GetDlgItem(id);
  if (!item || !item->m_pWidget || !GTK_IS_TOGGLE_BUTTON(item->m_pWidget)) return 0;
  return static_cast<CButton*>(item)->GetCheck();
}

// The id range is ignored; the other buttons go off only if GTK has them in the same radio group.
void CWnd::CheckRadioButton(int, int, int id) { CheckDlgButton(id, 1); }

// Tries the ids in rising order, both ends included, and gives 0 when none is checked.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id) {
    if (IsDlgButtonChecked(id)) return id;
  }
  return 0;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM first, LPARAM second) {
  CWnd* item = GetDlgItem(id);
  return item ? item->SendMessage(message, first, second) : 0;
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_pWidget, command); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_pWidget, enable); }

BOOL CWnd::IsWindowEnabled() const {
  // This macro also takes the ancestors into account, so an enabled item in a disabled container
  // counts as disabled.
  return m_pWidget && GTK_WIDGET_IS_SENSITIVE(m_pWidget);
}

BOOL CWnd::IsWindowVisible() const { return m_pWidget && GTK_WIDGET_VISIBLE(m_pWidget); }

CWnd* CWnd::GetFocus() const {
  for (CWnd* c = m_pChild; c; c = c->m_pSibling) {
    // In a combo box the inner entry holds the keyboard focus, not the combo itself.
    GtkWidget* w = EntryOf(c->m_pWidget) ? EntryOf(c->m_pWidget) : c->m_pWidget;
    if (w && GTK_WIDGET_HAS_FOCUS(w)) return c;
  }
  return nullptr;
}

int CWnd::SetFocus() {
  GtkWidget* w = EntryOf(m_pWidget) ? EntryOf(m_pWidget) : m_pWidget;
  if (w) gtk_widget_grab_focus(w);
  return 0;
}

// --- timers -----------------------------------------------------------------

UINT CWnd::SetTimer(UINT id, UINT interval, void*) {
  for (AET_TIMER* t = m_pTimers; t; t = t->next) {
    if (t->id != id) continue;
    if (t->interval != interval) {
      if (t->source) g_source_remove(t->source);
      t->source = 0;
    } else if (t->source) {
      // The timer already runs at this interval, so it keeps its rhythm and is not started afresh.
      t->state &= ~1u;
      return id;
    }
    t->source = g_timeout_add(t->interval, reinterpret_cast<GSourceFunc>(XOnTimer), t);
    if (!t->source) return 0;
    t->state &= ~1u;
    return id;
  }
  // The record joins the list only once its source exists, so a failure leaves the list as it was.
  AET_TIMER* t = new AET_TIMER{m_pTimers, 0, this, id, 0, interval};
  t->source = g_timeout_add(interval, reinterpret_cast<GSourceFunc>(XOnTimer), t);
  if (!t->source) {
    delete t;
    return 0;
  }
  m_pTimers = t;
  return id;
}

BOOL CWnd::KillTimer(UINT id) {
  for (AET_TIMER* t = m_pTimers; t; t = t->next) {
    if (t->id != id) continue;
    if (!t->source) return 0;
    g_source_remove(t->source);
    // The record stays in the list: XOnTimer may be running with it and still has to read its
    // state, and SetTimer can take it up again for the same id.
    t->source = 0;
    t->state |= 1;
    return 1;
  }
  return 0;
}

int CWnd::XOnTimer(void* data) {
  AET_TIMER* t = static_cast<AET_TIMER*>(data);
  // A window that is not live misses the tick, but the timer itself goes on.
  if (t->window->m_nFlags & kFlagLive) t->window->SendMessage(WM_TIMER, t->id, 0);
  // KillTimer inside the handler has already removed this source.
  return (t->state & 1) ? FALSE : TRUE;
}

// --- drawing and placement ---------------------------------------------------

void CWnd::XDraw() {
  if (m_pWidget && GTK_WIDGET_DRAWABLE(m_pWidget)) {
    gtk_widget_queue_draw(m_pWidget);
    // Draws at once instead of waiting for the main loop, so the change shows even while the
    // caller keeps the program busy.
    if (m_pWidget->window) gdk_window_process_updates(m_pWidget->window, TRUE);
  }
}

BOOL CWnd::XGetWindowRect(RECT* rect) const {
  if (!rect) return 0;
  if (!m_pWidget) {
    *rect = RECT{0, 0, 0, 0};
    return 0;
  }
  // GTK's allocation is not in screen coordinates. Right and bottom lie just past the widget: x 10
  // and width 30 give right 40.
  const GtkAllocation& a = m_pWidget->allocation;
  *rect = RECT{a.x, a.y, a.x + a.width, a.y + a.height};
  return 1;
}

void CWnd::XSetTooltipsText(const char* text) {
  if (!m_pWidget) return;
  GtkTooltipsData* data = gtk_tooltips_data_get(m_pWidget);
  // Only a widget that already has a tip is changed; one without tooltips data is left as it is.
  if (data && data->tooltips) gtk_tooltips_set_tip(data->tooltips, m_pWidget, text, nullptr);
}

int CWnd::SetCursor(int cursor) { return ::MV_XSetCursor(m_pWidget, cursor); }

// Hands out the one context stored in the window, so colours and other settings left by one caller
// meet the next. It belongs to the window and must not be deleted.
XHDC* CWnd::XGetDC() {
  m_hDC.m_pWidget = m_pWidget;
  return &m_hDC;
}

void CWnd::XSetPosition() {
  if ((m_nFlags & kFlagDialog) && static_cast<CDialog*>(this)->m_pOwner) {
    Aedp_SetCenterPosition(static_cast<CDialog*>(this));
  }
}

// --- dialogs ------------------------------------------------------------------

BOOL CDialog::XGetPos(int* x, int* y) const {
  if (!m_pWidget || !m_pWidget->window) {
    if (x) *x = 0;
    if (y) *y = 0;
    return 0;
  }
  int rx, ry;
  // Gives the corner of the window manager's frame rather than of the contents, which suits
  // gtk_window_move in XSetPos.
  gdk_window_get_root_origin(m_pWidget->window, &rx, &ry);
  if (x) *x = rx;
  if (y) *y = ry;
  return 1;
}

void CDialog::XSetPos(int x, int y) {
  if (m_pWidget && GTK_IS_WINDOW(m_pWidget)) gtk_window_move(GTK_WINDOW(m_pWidget), x, y);
}

void CDialog::XSetSize(int width, int height) {
  if (m_pWidget && GTK_IS_WINDOW(m_pWidget)) gtk_window_resize(GTK_WINDOW(m_pWidget), width, height);
}

BOOL CDialog::XGetScreenSize(int* width, int* height) const {
  GdkScreen* screen = m_pWidget ? gtk_widget_get_screen(m_pWidget) : nullptr;
  if (width) *width = screen ? gdk_screen_get_width(screen) : 0;
  if (height) *height = screen ? gdk_screen_get_height(screen) : 0;
  return screen != nullptr;
}

void CDialog::XStringToClipboard(const char* text) {
  if (!m_pWidget || !text) return;
  GtkClipboard* clipboard =
      gtk_clipboard_get_for_display(gtk_widget_get_display(m_pWidget), GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(clipboard, text, -1);
}

void CDialog::XEnableTooltips(BOOL enable) {
  // Remembered in the application so that EndDialog does not switch an owner's tooltips back on
  // against this setting.
  if (CWinApp* app = AfxGetApp()) app->m_bTooltipsEnabled = enable;
  SetTooltips(m_pTooltips, enable);
}

// --- property sheets -------------------------------------------------------

CPropertySheet::CPropertySheet() : m_nCurrentPage(-1), m_bSwitchEnabled(1), m_bHandlersConnected(0) {}

CPropertySheet::~CPropertySheet() { CPropertySheet::PostNcDestroy(); }

void CPropertySheet::PostNcDestroy() {
  m_nCurrentPage = -1;
  m_bSwitchEnabled = 1;
  // Lets XEnableSwitchPage connect its handlers to the next notebook attached to this object.
  m_bHandlersConnected = 0;
  CWnd::PostNcDestroy();
}

int CPropertySheet::GetPageCount() const {
  return m_pWidget ? gtk_notebook_get_n_pages(GTK_NOTEBOOK(m_pWidget)) : 0;
}

BOOL CPropertySheet::SetActivePage(int index) {
  // GTK takes a negative index as the last page and ignores one past the end; the method returns 1
  // either way.
  if (m_pWidget) gtk_notebook_set_current_page(GTK_NOTEBOOK(m_pWidget), index);
  return 1;
}

CWnd* CPropertySheet::GetPage(int index) const {
  GtkWidget* page = m_pWidget ? gtk_notebook_get_nth_page(GTK_NOTEBOOK(m_pWidget), index) : nullptr;
  // Null as well when the page exists but has no window object attached.
  return CWnd::FromHandle(page);
}

CWnd* CPropertySheet::GetActivePage() const {
  if (!m_pWidget) return nullptr;
  return GetPage(gtk_notebook_get_current_page(GTK_NOTEBOOK(m_pWidget)));
}

// Gives -1 when either side has no widget or the page is not in this notebook.
int CPropertySheet::GetPageIndex(CWnd* page) const {
  if (!m_pWidget || !page || !page->m_pWidget) return -1;
  return gtk_notebook_page_num(GTK_NOTEBOOK(m_pWidget), page->m_pWidget);
}

namespace {
gboolean StopWhileDisabled(GtkWidget*, GdkEventButton*, gpointer data) {
  // TRUE ends the handling of the click before the notebook's own handler can switch the page.
  return !static_cast<CPropertySheet*>(data)->m_bSwitchEnabled;
}
}  // namespace

void CPropertySheet::XEnableSwitchPage(BOOL enable) {
  // Compared as truth values, so 1 and 2 both mean enabled, and a call that changes nothing
  // returns early.
  if (!m_pWidget || (enable != 0) == (m_bSwitchEnabled != 0)) return;
  GtkNotebook* note = GTK_NOTEBOOK(m_pWidget);
  int current = gtk_notebook_get_current_page(note);
  for (int i = 0; i < gtk_notebook_get_n_pages(note); ++i) {
    GtkWidget* tab = gtk_notebook_get_tab_label(note, gtk_notebook_get_nth_page(note, i));
    // The current page's tab stays sensitive, so the page in use does not look disabled.
    if (tab) gtk_widget_set_sensitive(tab, enable || i == current);
  }
  // Connected once and left in place; the handlers read m_bSwitchEnabled at each click, and
  // connecting on each call would pile them up.
  if (!m_bHandlersConnected) {
    g_signal_connect(m_pWidget, "button_press_event", G_CALLBACK(StopWhileDisabled), this);
    g_signal_connect(m_pWidget, "button_release_event", G_CALLBACK(StopWhileDisabled), this);
    m_bHandlersConnected = 1;
  }
  m_bSwitchEnabled = enable;
  if (enable) {
    // The clicks are stopped by the handlers; this flag decides whether the notebook can take the
    // keyboard focus, from which the arrow keys change pages. SetActivePage works in either state.
    GTK_WIDGET_SET_FLAGS(m_pWidget, GTK_CAN_FOCUS);
  } else {
    GTK_WIDGET_UNSET_FLAGS(m_pWidget, GTK_CAN_FOCUS);
  }
}
