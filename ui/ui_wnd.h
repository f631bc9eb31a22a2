// CUIWnd: the base of every window object of the user interface. It owns
// one window, registers its class when it creates it, and is found from the
// window through window word 28, so that one window procedure, UIWndProc,
// serves every such window and hands each message to the object's WinProc.
// It keeps the state the derived windows share for dragging and painting,
// and wrappers of the window calls that do nothing while there is no
// window.
#ifndef QUIB_UI_UI_WND_H
#define QUIB_UI_UI_WND_H

#include "common/win_type.h"
#include "platform/win_define.h"

// A window position nobody stored yet (no screen coordinate is this far off).
constexpr LONG kPosUnset = static_cast<LONG>(0x80000000u);
// The style of the toolkit's pop-up windows (palettes, tips, the comment
// window): disabled, so that they never take the focus, with a border.
constexpr DWORD kPopupWindowStyle = WS_POPUP | WS_DISABLED | WS_BORDER;

class CToolTip;

// Window words of the toolkit's classes (40 extra bytes): the owner window
// and the object.
enum { UIWND_WORD_OWNER = 8, UIWND_WORD_OBJECT = 28, UIWND_EXTRA_BYTES = 40 };

// The window procedure of every class CUIWnd::Create registers.
LRESULT UIWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Set to 1 while the library is being unloaded: every message then goes to
// the default procedure.
extern int fDllDetached;
// The default class name, "QUIB20PaletteCommonWnd".
extern const char cszUIWndClassName[];

class CUIWnd {
 public:
  CUIWnd();
  CUIWnd(const CUIWnd&) = delete;
  CUIWnd& operator=(const CUIWnd&) = delete;

  // The command entry through which the user-interface window talks to the
  // palette windows; 0 here.
  virtual LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM data2);
  // Clears window word 28 first (messages sent while the window goes reach
  // the default procedure), destroys the window, then unregisters the
  // default class (refused while other windows of it live).
  virtual ~CUIWnd();
  // Registers the class (className, or the default) and creates the window
  // at the rectangle's top-left with its width and height (0,0,0,0 for
  // null); the live window's handle when there is one already.
  virtual HWND Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect,
                      int saveBits, DWORD exStyle);
  // Non-zero when the message was handled (the system is then answered 0).
  virtual BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual void SetVertical(int vertical) = 0;
  virtual BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  virtual BOOL SetWindowPos(HWND insertAfter, POINT point, int cx, int cy, UINT flags);
  virtual BOOL InvalidateRect(const RECT* rect, BOOL erase);

  // The window exists.
  BOOL IsWindow() const;
  // Wrappers: the system call on the window when it exists, else 0.
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL GetWindowRect(RECT* rect) const;
  BOOL GetClientRect(RECT* rect) const;
  LONG_PTR GetWindowLongA(int index) const;
  LONG_PTR SetWindowLongA(int index, LONG_PTR value);
  LRESULT SendMessageA(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL PostMessage(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL ScreenToClient(POINT* point) const;
  BOOL ClientToScreen(POINT* point) const;
  // Both corners, or nothing: 1, else the first failing answer.
  BOOL ScreenToClient(RECT* rect) const;
  BOOL ClientToScreen(RECT* rect) const;
  BOOL DestroyWindow();
  HDC GetDC();
  int ReleaseDC(HDC dc);
  BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint);
  BOOL MoveWindow(POINT point, int cx, int cy, BOOL repaint);
  BOOL MoveWindow(const RECT* rect, BOOL repaint);
  // Takes the capture and notes it.
  HWND SetCapture();
  // 1 without a capture of its own (another window's stays); else releases.
  BOOL ReleaseCapture();
  // Within the window rectangle taken at creation.
  BOOL PtInRect(POINT point) const;
  int GetWidth() const { return m_rcWindow.right - m_rcWindow.left; }
  int GetHeight() const { return m_rcWindow.bottom - m_rcWindow.top; }
  // The owner's input context (its window word 0), or 0.
  HIMC GetContext() const;
  // Feeds a virtual key to the input context through the shell's escape.
  LRESULT CallSendVKey(int virtualKey);
  // The palette windows' default font: the fixed gothic face at 12 pixels
  // (20 large), vertical with the window.
  HFONT CreateDefFontIndirect() const;
  // The input-method messages: composition start, end and change, and set
  // context to character.
  static BOOL MyIsIMEMessage(UINT message);
  void OpenMenuPalleteOnMeasureItem(HWND window, UINT id, LPARAM data);
  void OpenMenuPalleteOnDrawItem(HWND window, UINT id, LPARAM data);

  HWND m_hWnd = nullptr;
  HWND m_hUIWnd = nullptr;
  HINSTANCE m_hInst = nullptr;
  DWORD m_dwWndExtra1 = 0;
  int m_bVertical = 0;
  int m_bCapture = 0;
  RECT m_rcWindow{};
  int m_bLargeFont = 0;
  POINT m_ptDragStart{};
  POINT m_ptCursor;
  RECT m_rcDrag{};
  RECT m_rcDragStartWindow{};
  int m_bDragMoved = 0;
  int m_bTracking = 0;
  DWORD m_dwWndExtra2 = 0;
  CToolTip* m_pToolTip = nullptr;
  int m_bPainted = 0;
  PAINTSTRUCT m_ps{};

  // The palette windows' background (light grey until the settings set it).
  static COLORREF m_colBk;
};

namespace uiwnd_testing {
// Replaces the default window procedure UIWndProc hands messages to
// (null: DefWindowProcA), so that a test sees what reaches it.
void SetDefaultProc(WNDPROC proc);
}  // namespace uiwnd_testing

#endif  // QUIB_UI_UI_WND_H
