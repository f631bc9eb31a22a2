/*
 * Ties a C++ object to one window and routes the system's messages to it. Create registers the
 * class, makes the window and stores the object's address in a window word; UIWndProc then reads
 * that word for each message and calls the object's WinProc, with the default procedure as the
 * fallback. Until the word is set, g_pCreating carries the address, so two creations must not
 * overlap. The wrappers test that the window still exists before they call the system.
 */
#include "ui/ui_wnd.h"

#include <cstring>

#include "platform/imm.h"
#include "platform/windows.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_exports.h"
#include "ui/ucs_text.h"
#include "shell/ime_entry.h"

int fDllDetached = 0;
const char cszUIWndClassName[] = "QUIB20PaletteCommonWnd";
COLORREF CUIWnd::m_colBk = RGB(192, 192, 192);

namespace {

// The class styles: redraw on both resizes, double clicks, an input-method
// window; save bits when asked.
constexpr UINT kUIWndClassStyle = CS_IME | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
// ＭＳ ゴシック in Shift-JIS.
constexpr char kFixedGothic[] = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";

// The object whose window is being made: set just before the window is
// created and read by the window procedure's WM_CREATE. Windows are made on
// the one thread of the user-interface windows, one at a time.
CUIWnd* g_pCreating = nullptr;

WNDPROC g_defaultProc = DefWindowProcA;

LRESULT Default(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_defaultProc(hWnd, message, wParam, lParam);
}

LRESULT Dispatch(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (fDllDetached == 1) return Default(hWnd, message, wParam, lParam);
  CUIWnd* object = reinterpret_cast<CUIWnd*>(::GetWindowLongA(hWnd, UIWND_WORD_OBJECT));
  if (!object) {
    // Messages that come before WM_CREATE, such as WM_NCCREATE, find the word still zero and take
    // the default path, which lets the creation go on.
    if (message != WM_CREATE || !g_pCreating) return Default(hWnd, message, wParam, lParam);
    object = g_pCreating;
    ::SetWindowLongA(hWnd, UIWND_WORD_OBJECT, reinterpret_cast<LONG_PTR>(object));
  }
  // WM_CREATE is let through by name because CreateWindowExA has not returned yet: m_hWnd is not
  // assigned, and IsWindow() would answer no.
  if (message == WM_CREATE || object->IsWindow()) {
    // WinProc sees the message first, but an input-method message ends here even when it was
    // declined, so it never reaches the default procedure.
    if (object->WinProc(message, wParam, lParam) || CUIWnd::MyIsIMEMessage(message)) return 0;
  }
  return Default(hWnd, message, wParam, lParam);
}

}  // namespace

namespace uiwnd_testing {
void SetDefaultProc(WNDPROC proc) { g_defaultProc = proc ? proc : DefWindowProcA; }
}  // namespace uiwnd_testing

// A handled message answers 0 to the system; an exception out of a window
// object answers 0 too.
LRESULT UIWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // An exception must not unwind through the system's own frames that called this procedure.
  try {
    return Dispatch(hWnd, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

CUIWnd::CUIWnd() : m_ptCursor{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)} {}

// The derived part is already gone here and WinProc is pure virtual, so the word has to be cleared
// before DestroyWindow sends its last messages. A class registered under another name stays
// registered.
CUIWnd::~CUIWnd() {
  if (IsWindow()) {
    ::SetWindowLongA(m_hWnd, UIWND_WORD_OBJECT, 0);
    ::DestroyWindow(m_hWnd);
  }
  ::UnregisterClassA(cszUIWndClassName, m_hInst);
}

LRESULT CUIWnd::CallUIWndProc(UINT, UINT, LPARAM, LPARAM) { return 0; }

HWND CUIWnd::Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect,
                    int saveBits, DWORD exStyle) {
  // A second call changes nothing, not even the owner or the instance.
  if (IsWindow()) return m_hWnd;
  const char* name = className ? className : cszUIWndClassName;
  const RECT r = rect ? *rect : RECT{0, 0, 0, 0};
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = kUIWndClassStyle | (saveBits ? CS_SAVEBITS : 0);
  wc.lpfnWndProc = UIWndProc;
  // The system zeroes the extra bytes, which is why Dispatch can take a zero word as "no object
  // yet".
  wc.cbWndExtra = UIWND_EXTRA_BYTES;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // With the null brush the system erases nothing, so the painting has to cover the whole client
  // area.
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = name;
  RegisterClassExA(&wc);  // a class registered before stays as it is
  g_pCreating = this;
  // The rectangle's edges become a size: {10, 20, 110, 70} gives position 10, 20, width 100 and
  // height 50. While WM_CREATE is handled inside this call, m_hWnd, m_hUIWnd and m_hInst do not
  // hold the new values yet.
  m_hWnd = CreateWindowExA(exStyle, name, nullptr, style, r.left, r.top, r.right - r.left, r.bottom - r.top, owner,
                           nullptr, instance, nullptr);
  // Cleared after a failure too, so that a later window's WM_CREATE cannot be bound to this
  // object.
  g_pCreating = nullptr;
  if (IsWindow()) {
    ::SetWindowLongA(m_hWnd, UIWND_WORD_OWNER, reinterpret_cast<LONG_PTR>(owner));
    ::SetWindowLongA(m_hWnd, UIWND_WORD_OBJECT, reinterpret_cast<LONG_PTR>(this));
    ::GetWindowRect(m_hWnd, &m_rcWindow);
  }
  // Kept even when the creation failed; the destructor needs the instance to unregister the class.
  m_hUIWnd = owner;
  m_hInst = instance;
  return m_hWnd;
}

BOOL CUIWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return IsWindow() ? ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags) : 0;
}

BOOL CUIWnd::SetWindowPos(HWND insertAfter, POINT point, int cx, int cy, UINT flags) {
  // Goes through the virtual overload with x and y, so a derived class that overrides that one
  // catches both forms.
  return SetWindowPos(insertAfter, point.x, point.y, cx, cy, flags);
}

BOOL CUIWnd::InvalidateRect(const RECT* rect, BOOL erase) {
  return IsWindow() ? ::InvalidateRect(m_hWnd, rect, erase) : 0;
}

// m_hWnd is not reset when the window is destroyed; asking the system makes a stale handle count
// as no window, and Create can then make a new one.
BOOL CUIWnd::IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

BOOL CUIWnd::ShowWindow(int command) { return IsWindow() ? ::ShowWindow(m_hWnd, command) : 0; }
BOOL CUIWnd::IsWindowVisible() const { return IsWindow() ? ::IsWindowVisible(m_hWnd) : 0; }
BOOL CUIWnd::GetWindowRect(RECT* rect) const { return IsWindow() ? ::GetWindowRect(m_hWnd, rect) : 0; }
BOOL CUIWnd::GetClientRect(RECT* rect) const { return IsWindow() ? ::GetClientRect(m_hWnd, rect) : 0; }
LONG_PTR CUIWnd::GetWindowLongA(int index) const { return IsWindow() ? ::GetWindowLongA(m_hWnd, index) : 0; }
LONG_PTR CUIWnd::SetWindowLongA(int index, LONG_PTR value) {
  return IsWindow() ? ::SetWindowLongA(m_hWnd, index, value) : 0;
}
LRESULT CUIWnd::SendMessageA(UINT message, WPARAM wParam, LPARAM lParam) {
  return IsWindow() ? ::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}
BOOL CUIWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return IsWindow() ? ::PostMessage(m_hWnd, message, wParam, lParam) : 0;
}
BOOL CUIWnd::ScreenToClient(POINT* point) const { return IsWindow() ? ::ScreenToClient(m_hWnd, point) : 0; }
BOOL CUIWnd::ClientToScreen(POINT* point) const { return IsWindow() ? ::ClientToScreen(m_hWnd, point) : 0; }

BOOL CUIWnd::ScreenToClient(RECT* rect) const {
  if (!rect) return 0;
  // The corners are converted in a copy, so a failure leaves the caller's rectangle untouched.
  // With the client origin at screen 100, 50, {110, 60, 150, 90} becomes {10, 10, 50, 40}.
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  for (POINT& p : corners) {
    if (BOOL result = ScreenToClient(&p); !result) return result;
  }
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  return 1;
}

BOOL CUIWnd::ClientToScreen(RECT* rect) const {
  if (!rect) return 0;
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  for (POINT& p : corners) {
    if (BOOL result = ClientToScreen(&p); !result) return result;
  }
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  return 1;
}

// Unlike in the destructor, the object word stays set, so WinProc still receives WM_DESTROY.
BOOL CUIWnd::DestroyWindow() { return IsWindow() ? ::DestroyWindow(m_hWnd) : 0; }
HDC CUIWnd::GetDC() { return IsWindow() ? ::GetDC(m_hWnd) : nullptr; }
int CUIWnd::ReleaseDC(HDC dc) { return IsWindow() ? ::ReleaseDC(m_hWnd, dc) : 0; }

BOOL CUIWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  return IsWindow() ? ::MoveWindow(m_hWnd, x, y, cx, cy, repaint) : 0;
}
BOOL CUIWnd::MoveWindow(POINT point, int cx, int cy, BOOL repaint) {
  return MoveWindow(point.x, point.y, cx, cy, repaint);
}
BOOL CUIWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  if (!rect) return 0;
  return MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

HWND CUIWnd::SetCapture() {
  if (!IsWindow()) return nullptr;
  m_bCapture = 1;
  return ::SetCapture(m_hWnd);
}

BOOL CUIWnd::ReleaseCapture() {
  if (!m_bCapture) return 1;
  // Cleared before the call, because releasing sends WM_CAPTURECHANGED at once and a handler that
  // comes back here must find nothing left to release.
  m_bCapture = 0;
  return ::ReleaseCapture();
}

// Takes screen coordinates; the right and bottom edges are outside, so with left 10 and right 110,
// x = 109 is in and 110 is not.
BOOL CUIWnd::PtInRect(POINT point) const { return ::PtInRect(&m_rcWindow, point); }

HIMC CUIWnd::GetContext() const {
  if (!m_hUIWnd || !::IsWindow(m_hUIWnd)) return nullptr;
  // Read afresh on each call, so a change of context in the owner is seen without notice.
  return reinterpret_cast<HIMC>(::GetWindowLongA(m_hUIWnd, 0));
}

LRESULT CUIWnd::CallSendVKey(int virtualKey) {
  HIMC context = GetContext();
  if (!context) return 0;
  // The key code itself travels in the pointer argument; it is not an address. A 0 may mean no
  // context or the escape's own answer.
  return ImmEscapeA(GetKeyboardLayout(0), context, kEscapeRunFunction,
                    reinterpret_cast<LPVOID>(static_cast<intptr_t>(virtualKey)));
}

HFONT CUIWnd::CreateDefFontIndirect() const {
  LOGFONTA font{};
  // A negative height asks for the character height without the internal leading. The caller owns
  // the returned font and must delete it.
  font.lfHeight = m_bLargeFont ? -20 : -12;
  font.lfCharSet = SHIFTJIS_CHARSET;
  if (m_bVertical) {
    // GDI's compatible graphics mode expects escapement and orientation to be equal. The "@"
    // selects the face's glyphs for vertical text, so the name is copied one byte further on, its
    // terminating null included.
    font.lfEscapement = kVerticalEscapement;
    font.lfOrientation = kVerticalEscapement;
    font.lfFaceName[0] = '@';
    std::memcpy(font.lfFaceName + 1, kFixedGothic, sizeof kFixedGothic);
  } else {
    std::memcpy(font.lfFaceName, kFixedGothic, sizeof kFixedGothic);
  }
  return CreateFontIndirectA(&font);
}

BOOL CUIWnd::MyIsIMEMessage(UINT message) { return ::MyIsIMEMessage(message); }

void CUIWnd::OpenMenuPalleteOnMeasureItem(HWND window, UINT id, LPARAM data) {
  ::OpenMenuPalleteOnMeasureItem(window, id, reinterpret_cast<MEASUREITEMSTRUCT*>(data));
}
void CUIWnd::OpenMenuPalleteOnDrawItem(HWND window, UINT id, LPARAM data) {
  ::OpenMenuPalleteOnDrawItem(window, id, reinterpret_cast<const DRAWITEMSTRUCT*>(data));
}
