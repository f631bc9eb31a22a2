// Window classes in the style of a Windows class library, over GTK 2: a
// window object wraps one widget, dialogs run modally in nested main loops,
// one application object holds the program-wide state.
#pragma once

#include <gtk/gtk.h>

#include "clickpalette/ck_types.h"
#include "clickpalette/cm_conf.h"
#include "clickpalette/mf_gdi.h"

// Declares the window object model the palette builds on: a CWnd wraps one GtkWidget, keeps its
// items and its signal records in linked lists, and receives signals as numbered messages. Dialogs
// and property sheets derive from CWnd, and one CWinApp holds the tables, settings and main window
// that the rest looks up through AfxGetApp. A signal handler finds its window through an
// _AET_CALLBACK record and hands the stored message to the window's message procedure. Several
// handlers deliver only while the window carries kFlagLive, so a window being built can change its
// widgets without being notified.
class CString;
class CWinApp;
struct _AET_CALLBACK;
struct AET_TIMER;
struct AET_TIPSTABLE;
struct AET_STRTABLE;
struct AET_HELPTABLE;

// Window messages (Windows numbering) and the palette's own.
enum : UINT {
  // The fixed UINT base gives the values the type of the message parameters, so they pass to
  // SendMessage and WindowProc without a cast.
  WM_SETREDRAW = 11,
  WM_NOTIFY = 78,
  WM_COMMAND = 273,
  WM_TIMER = 275,
  // Sent when a bound menu is mapped; XWM_MENUUNMAP is its counterpart when the menu goes away.
  WM_INITMENUPOPUP = 279,
  WM_RBUTTONDOWN = 516,
  // Comes from the style_set signal with both parameters set to zero.
  XWM_STYLESET = 253,
  // The first parameter carries the X modifier state, the second the key as translated by
  // AewdP_MapKey.
  XWM_KEYFILTER = 255,
  XWM_TIPSHOW = 3841,
  XWM_MENUUNMAP = 3845,
  XWM_AUXMESSAGE = 5120,
};

// The free MessageBox answers with 1 to 7 from this list, and with 0 when the box could not be
// built.
enum { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
       IDHELP = 9 };

// Right and bottom lie outside the rectangle: PtInRect counts x = right as a miss, and the width
// is right - left.
struct RECT {
  int left, top, right, bottom;
};
struct POINT {
  int x, y;
};

class CWnd {
 public:
  // kFlagDialog must be set only on objects that really are CDialogs, because EndDialog in
  // mf_win32.cpp casts on the strength of it. kFlagLive is what the notebook, key and move box
  // handlers test before delivering.
  enum { kFlagDialog = 0x1, kFlagOwned = 0x2, kFlagLive = 0x4 };

  CWnd();
  explicit CWnd(GtkWidget* widget);
  virtual void SetRedraw(BOOL redraw);
  virtual int GetScrollPos(int bar);
  virtual void DoDataExchange(void* exchange);
  virtual LRESULT WindowProc(UINT message, WPARAM first, LPARAM second);
  virtual BOOL OnCommand(WPARAM first, LPARAM second);
  virtual BOOL OnNotify(WPARAM id, LPARAM record, LRESULT* result);
  virtual void PostNcDestroy();
  virtual ~CWnd();
  virtual LRESULT XVWindowProc(UINT message, WPARAM first, LPARAM second);

  LRESULT XWindowProc(UINT message, WPARAM first, LPARAM second);
  static CWnd* FromHandle(GtkWidget* widget);
  BOOL Attach(GtkWidget* widget);
  BOOL XAttach(GtkWidget* widget) { return Attach(widget); }
  GtkWidget* GetWidget() const { return m_pWidget; }

  BOOL XSetDlgItem(int id, CWnd* item);
  CWnd* GetDlgItem(int id) const;
  // Reports success without doing anything; the item objects are attached while the widget table
  // is built.
  BOOL SubclassDlgItem(UINT, CWnd*) { return 1; }
  CWnd* GetParent() const;
  LRESULT SendMessage(UINT message, WPARAM first = 0, LPARAM second = 0);
  BOOL PostMessage(UINT message, WPARAM first = 0, LPARAM second = 0);
  int OnCreate(void*) { return 0; }
  void OnDestroy() {}
  // The member does nothing; the free InvalidateRect, which takes a widget, is the one that queues
  // a redraw.
  void InvalidateRect(const RECT*, BOOL = TRUE) {}

  void SetWindowText(const char* text);
  void SetWindowTextW(const WCHAR* text);
  void GetWindowText(CString& text) const;
  int GetWindowText(char* buffer, int size) const;
  int GetWindowTextW(WCHAR* buffer, int count) const;
  void SetDlgItemText(int id, const char* text);
  void SetDlgItemTextW(int id, const WCHAR* text);
  int GetDlgItemText(int id, char* buffer, int size) const;
  int GetDlgItemTextW(int id, WCHAR* buffer, int count) const;
  UINT GetDlgItemInt(int id, BOOL* ok = nullptr, BOOL isSigned = TRUE) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  void CheckDlgButton(int id, UINT state);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int id);
  int GetCheckedRadioButton(int first, int last) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM first = 0, LPARAM second = 0);

  BOOL ShowWindow(int command);
  BOOL EnableWindow(BOOL enable);
  BOOL IsWindowEnabled() const;
  BOOL IsWindowVisible() const;
  CWnd* GetFocus() const;
  int SetFocus();
  int MessageBox(const char* text, const char* caption = nullptr, UINT style = 0);

  UINT SetTimer(UINT id, UINT interval, void* procedure);
  BOOL KillTimer(UINT id);
  static int XOnTimer(void* timer);

  void XDraw();
  BOOL XGetWindowRect(RECT* rect) const;
  void XSetTooltipsText(const char* text);
  int SetCursor(int cursor);
  XHDC* XGetDC();
  void XSetPosition();

  // Fields in the order the layer keeps them.
  GtkWidget* m_pWidget;
  // A combination of the kFlag values above.
  unsigned m_nFlags;
  int m_nID;
  CWnd* m_pChild;    // newest first
  CWnd* m_pSibling;
  CWnd* m_pParent;
  _AET_CALLBACK* m_pCallbacks;  // owned, newest first
  // Set when the row asked for literal text, where an underscore is an ordinary character and not
  // a mnemonic mark.
  BOOL m_bLiteral;
  GSList* m_pTooltips;          // owned list of GtkTooltips (not the objects)
  // Borrowed: CreateWindow drops its own reference once the GTK window holds the group, so the
  // pointer is good only as long as that window.
  GtkAccelGroup* m_pAccelGroup;
  AET_TIMER* m_pTimers;         // owned
  XHDC m_hDC;

 protected:
  void DestroyItems();
};

class CDialog : public CWnd {
 public:
  CDialog();
  CDialog(const char* templateName, CWnd* owner);
  CDialog(UINT templateId, CWnd* owner);
  ~CDialog() override;
  virtual int DoModal();
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void XOnHelp();

  // CWnd's function of this name is not virtual, so a call through a CWnd pointer reaches the base
  // version and not this one.
  LRESULT XWindowProc(UINT message, WPARAM first, LPARAM second);
  void EndDialog(int result);
  void PostNcDestroy() override;
  BOOL XGetPos(int* x, int* y) const;
  void XSetPos(int x, int y);
  void XSetSize(int width, int height);
  BOOL XGetScreenSize(int* width, int* height) const;
  void XStringToClipboard(const char* text);
  void XEnableTooltips(BOOL enable);
  BOOL IsLive() const { return (m_nFlags & kFlagLive) != 0; }
  void XSetLive(BOOL live);

  CDialog* m_pOwner;
  CDialog* m_pModalChild;
  UINT m_nTemplateId;
  int m_nModalResult;
  BOOL m_bInitialized;
  int m_nHelpSubId;
};

class CPropertySheet : public CWnd {
 public:
  CPropertySheet();
  ~CPropertySheet() override;
  void PostNcDestroy() override;
  int GetPageCount() const;
  int GetActiveIndex() const { return m_nCurrentPage; }
  BOOL SetActivePage(int index);
  CWnd* GetPage(int index) const;
  CWnd* GetActivePage() const;
  int GetPageIndex(CWnd* page) const;
  void XEnableSwitchPage(BOOL enable);

  // The notebook's switch handler reads the old value for its notice and then stores the new index
  // here.
  int m_nCurrentPage;
  BOOL m_bSwitchEnabled;
  BOOL m_bHandlersConnected;
};

class CWinApp {
 public:
  explicit CWinApp(const char* name = nullptr);
  virtual ~CWinApp();
  virtual void WinHelp(uintptr_t data, UINT command);

  // New windows are placed on this window's screen, and it is the one ShowWindow does not keep out
  // of the taskbar.
  CDialog* m_pMainWnd;
  GtkWidget* m_pHiddenWidget;
  int m_nTooltipMode;
  // Searched from the start by LoadString; the table must end with a row whose id is -1.
  const AET_STRTABLE* m_pStringTable;
  const AET_TIPSTABLE* m_pTipsTable;
  const AET_HELPTABLE* m_pHelpTable;
  int m_nDefaultIconId;
  char* m_pDefaultIconName;
  void* m_hExtModule;
  CmcnfStore m_Config;
  int m_nKeyboardType;
  BOOL m_bTooltipsEnabled;
  char* m_pHelpBrowser;
  unsigned m_nAppFlags;  // bit 0: do not bring windows forward
};

CWinApp* AfxGetApp();
void XAfxSetApp(CWinApp* app);
uintptr_t AfxGetInstanceHandle();
// The innermost dialog of the main window's modal chain, or null.
CDialog* XAfxInnermostDialog();

// A signal binding: the message a GTK signal turns into.
struct _AET_CALLBACK {
  // The next older record, since new ones go in at the head.
  _AET_CALLBACK* next;
  // The window that was being built when the signal was bound, not the item object of the widget
  // that emits it.
  CWnd* window;
  UINT message;
  WPARAM first;   // control id, notification code in the high word
  LPARAM second;
};

// A window timer.
struct AET_TIMER {
  AET_TIMER* next;
  unsigned state;  // bit 0: killed
  CWnd* window;
  UINT id;
  guint source;    // 0 = not running
  UINT interval;
};

// Help table rows: dialog template id (-1 ends), help sub-id, command id,
// help file or URL.
struct AET_HELPTABLE {
  int templateId;
  int subId;
  int commandId;
  const char* file;
};
