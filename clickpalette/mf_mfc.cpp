#include "clickpalette/mf_mfc.h"

#include <cstdlib>
#include <cstring>

#include "clickpalette/ae_commu.h"
#include "clickpalette/ae_help.h"

namespace {

// The one application object; registered by its constructor.
CWinApp* g_app = nullptr;

const char kWndKey[] = "morv-class-wnd";

}  // namespace

CWinApp* AfxGetApp() { return g_app; }
void XAfxSetApp(CWinApp* app) { g_app = app; }
uintptr_t AfxGetInstanceHandle() { return 1; }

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
  free(m_pHelpBrowser);
  free(m_pDefaultIconName);
  Cmcnf_Term(&m_Config);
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

CWnd::CWnd(GtkWidget* widget) : CWnd() { Attach(widget); }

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

CWnd* CWnd::FromHandle(GtkWidget* widget) {
  if (!widget) return nullptr;
  return static_cast<CWnd*>(g_object_get_data(G_OBJECT(widget), kWndKey));
}

BOOL CWnd::Attach(GtkWidget* widget) {
  m_pWidget = widget;
  if (widget) g_object_set_data(G_OBJECT(widget), kWndKey, this);
  return 1;
}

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
  if (m_pWidget) g_object_set_data(G_OBJECT(m_pWidget), kWndKey, nullptr);
  m_pWidget = nullptr;
  if (m_pParent) {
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

void CWnd::DestroyItems() {
  while (m_pCallbacks) {
    _AET_CALLBACK* next = m_pCallbacks->next;
    delete m_pCallbacks;
    m_pCallbacks = next;
  }
  CWnd* child = m_pChild;
  m_pChild = nullptr;
  while (child) {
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
  g_slist_free(m_pTooltips);
  m_pTooltips = nullptr;
  m_pAccelGroup = nullptr;
  while (m_pTimers) {
    AET_TIMER* next = m_pTimers->next;
    if (m_pTimers->source) g_source_remove(m_pTimers->source);
    delete m_pTimers;
    m_pTimers = next;
  }
}

void CWinApp::WinHelp(uintptr_t, UINT command) {
  if (!m_pHelpTable) return;
  for (const AET_HELPTABLE* row = m_pHelpTable; row->templateId != -1; ++row) {
    if (row->commandId == static_cast<int>(command)) {
      Aedp_HelpInvoke(row->file, nullptr);
      return;
    }
  }
}

CDialog::CDialog() : CDialog(0u, nullptr) {}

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
  if (m_pOwner && m_pOwner->m_pModalChild == this) m_pOwner->m_pModalChild = nullptr;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  Aedp_RemoveReply(0, 0, this);
}

BOOL CDialog::OnInitDialog() {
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

int CDialog::DoModal() {
  if (!m_bInitialized) OnInitDialog();
  XSetLive(1);
  CWinApp* app = AfxGetApp();
  if (!m_pOwner && app) {
    if (!app->m_pMainWnd) {
      app->m_pMainWnd = this;
    } else {
      m_pOwner = XAfxInnermostDialog();
      if (m_pOwner == this) m_pOwner = nullptr;
    }
  }
  if (m_pOwner) {
    m_pOwner->m_pModalChild = this;
    if (m_pWidget && m_pOwner->m_pWidget && GTK_IS_WINDOW(m_pWidget) &&
        GTK_IS_WINDOW(m_pOwner->m_pWidget)) {
      gtk_window_set_transient_for(GTK_WINDOW(m_pWidget), GTK_WINDOW(m_pOwner->m_pWidget));
    }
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

void CDialog::EndDialog(int result) {
  if (!IsLive()) return;
  if (m_pOwner) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_bTooltipsEnabled) SetTooltips(m_pOwner->m_pTooltips, 1);
    if (m_pOwner->m_pModalChild == this) m_pOwner->m_pModalChild = nullptr;
    m_pOwner = nullptr;
  }
  GtkWidget* widget = m_pWidget;
  PostNcDestroy();
  if (widget) gtk_widget_destroy(widget);
  m_nModalResult = result;
}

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
  CWnd::PostNcDestroy();
}
