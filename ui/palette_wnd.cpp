/*
 * Carries the behaviour that palette windows share: docking at a screen edge, off-screen painting,
 * button hover, translucency and the layer windows that accompany a see-through palette. The
 * background setting steers much of it: gradation and image paint from a cached bitmap, skeleton
 * and transparent cut the window to a region and use layers, and the rest fill with a plain
 * colour. A paint makes a PaintCanvas, draws into its memory context and masks, calls Shape to
 * turn the masks into window regions, then Finish to copy the picture out; Finish releases the
 * masks, so Shape has to come first. Docking goes through one task-bar manager common to the
 * palettes, with m_rcRestore keeping the place to return to.
 */
#include "ui/palette_wnd.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/core/module_instance.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/win_api.h"
#include "shell/menu_keys.h"
#include "ui/func_tool_tip.h"
#include "ui/spell_tool_tip.h"
#include "ui/task_bar_manager.h"
#include "ui/tool_tip.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_placement.h"
#include "ui/ui_settings.h"
#include "ui/ucs_text.h"
#include "ui/qb_button.h"

COLORREF CUIPalWnd::m_colBk1 = 0xC0C0C0;
COLORREF CUIPalWnd::m_colText = 0;

namespace {

// Each picture path of the block holds at most this many bytes.
constexpr size_t kImagePathSize = 260;

constexpr UINT kAppBarCallback = 1246;
// These two are indexes for GetSysColor, not colours.
constexpr int kButtonHighlight = 20;
constexpr int kButtonShadow = 16;

// Without the shared block docking counts as switched off, and setAppBar and setAppBarEdge then
// return 0 before they change any state.
bool DockingEnabled() { return lpShared_Common && lpShared_Common->bToolBar; }

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The layer window follows only while it is there to be seen.
bool Follows(CUIBkWnd* layer) { return layer && layer->IsWindow() && layer->IsWindowVisible(); }

// The cursor belongs to the window class, so other windows of the same class get it too.
void SetClassCursor(HWND window, LPCSTR id) {
  ::SetClassLongA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, id)));
}

}  // namespace

CTaskBarManager& CUIPalWnd::TBManager() {
  static CTaskBarManager manager;
  return manager;
}

// Edges are numbered 0 left, 1 top, 2 right, 3 bottom, as getEdgeFromWnd answers them; docking
// starts out at the bottom.
CUIPalWnd::CUIPalWnd() { m_abd.uEdge = 3; }

CUIPalWnd::~CUIPalWnd() {
  // The window goes without its WM_DESTROY reaching this object: the
  // task-bar manager must not keep it.
  TBManager().Forget(this);
  delete m_pToolTip;
  m_pToolTip = nullptr;
  if (m_hBkBitmap) DeleteObject(m_hBkBitmap);
  if (m_hWnd) {
    // The timers must be killed while the window handle is still known; the ids are zeroed so that
    // later code sees none running.
    for (UINT_PTR* timer : {&m_nHoverTimer, &m_nRedrawTimer, &m_nLayerTimer}) {
      if (*timer) KillTimer(m_hWnd, *timer);
      *timer = 0;
    }
  }
  delete m_pFrontWnd;
  delete m_pBackWnd;
}

// The offsets are those of the profile's settings record, which the block
// keeps after its paths and names, not at its start.
int CUIPalWnd::Setting(size_t offset) {
  // Without the shared block a setting reads as 0, so callers need no test of their own.
  return lpShared ? SharedField<INT>(lpShared, prof_setting::kProfCopy + offset) : 0;
}
int CUIPalWnd::Background() { return Setting(kSettingBackground); }

// Does nothing here; setAppBar calls it with 1 for the left and right edges and 0 for top and
// bottom.
void CUIPalWnd::SetVertical(int) {}

// `edge` is written only while docked; otherwise the caller's variable keeps its old value, so
// check the result first.
int CUIPalWnd::isAppBar(UINT* edge) const {
  if (m_bAppBar && edge) *edge = m_abd.uEdge;
  return m_bAppBar;
}

// Indexes 0 to 3 fill m_rcAppBar, 4 replaces the rectangle that setAppBar brings back on
// undocking, and others are ignored.
void CUIPalWnd::setAppBarRect(const RECT* rect, int index) {
  if (!rect) return;
  if (index >= 0 && index <= 3) {
    m_rcAppBar[index] = *rect;
  } else if (index == 4) {
    m_rcRestore = *rect;
  }
}

// An index outside 0 to 3 reads slot 3, so 4 does not give back the restore rectangle that
// setAppBarRect stores under that number.
void CUIPalWnd::getAppBarRect(RECT* rect, int index) const {
  if (!rect) return;
  *rect = m_rcAppBar[index > 3 || index < 0 ? 3 : index];
}

// The cached bitmap keeps the size and colours it was made with, so it has to be dropped when they
// change. With the cache empty, drawButton makes a bitmap for its own call.
void CUIPalWnd::initBackGround() {
  if (m_hBkBitmap) DeleteObject(m_hBkBitmap);
  m_hBkBitmap = nullptr;
}

// Only sets a mark, 1 for the layer behind and 0 for the palette itself; the region is rebuilt by
// a paint whose canvas makes the matching mask.
void CUIPalWnd::initWindowRgn(int back) {
  if (back) {
    m_bBackRgnDirty = 1;
  } else {
    m_bRgnDirty = 1;
  }
}

HWND CUIPalWnd::getSubWindowHandle(int which) const {
  CUIBkWnd* layer = which == 0 ? m_pFrontWnd : which == 1 ? m_pBackWnd : nullptr;
  return layer && layer->IsWindow() ? layer->m_hWnd : nullptr;
}

// CUIBkWnd is itself a palette, so the layers are moved through the plain CUIWnd function to keep
// this one from running for them too. A hidden layer stays where it is until Shape moves and shows
// it.
BOOL CUIPalWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  if (!IsWindow()) return 0;
  if (Follows(m_pBackWnd)) m_pBackWnd->CUIWnd::MoveWindow(x, y, cx, cy, 1);
  if (Follows(m_pFrontWnd)) m_pFrontWnd->CUIWnd::MoveWindow(x, y, cx, cy, 0);
  return CUIWnd::MoveWindow(x, y, cx, cy, repaint);
}

BOOL CUIPalWnd::MoveWindow(POINT point, int cx, int cy, BOOL repaint) {
  return MoveWindow(point.x, point.y, cx, cy, repaint);
}

BOOL CUIPalWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  if (!rect) return 0;
  return MoveWindow(rect->left, rect->top, Width(*rect), Height(*rect), repaint);
}

// Flags that hide the palette hide its visible layers as well. A later show skips them, because
// Follows wants a visible window; Shape is what shows them again.
BOOL CUIPalWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!IsWindow()) return 0;
  const BOOL result = CUIWnd::SetWindowPos(insertAfter, x, y, cx, cy, flags);
  if (Follows(m_pBackWnd)) m_pBackWnd->CUIWnd::SetWindowPos(insertAfter, x, y, cx, cy, flags);
  if (Follows(m_pFrontWnd)) m_pFrontWnd->CUIWnd::SetWindowPos(insertAfter, x, y, cx, cy, flags);
  return result;
}

BOOL CUIPalWnd::SetWindowPos(HWND insertAfter, POINT point, int cx, int cy, UINT flags) {
  return SetWindowPos(insertAfter, point.x, point.y, cx, cy, flags);
}

// The caller owns the font and must delete it after taking it out of the context.
HFONT CUIPalWnd::CreateFKGuideFont() {
  LOGFONTA font{};
  if (NONCLIENTMETRICSA* metrics = GetSysInfos()) {
    font = metrics->lfStatusFont;
  } else {
    HFONT fallback = CreateDefFontIndirect();
    GetObject(fallback, sizeof font, &font);
    DeleteObject(fallback);
  }
  const int limit = m_bLargeFont ? 20 : 12;
  // Caps the height whatever its sign: with the limit at 12, -15 becomes -12 and -11 stays. Width
  // 0 lets Windows pick the width that suits the new height.
  if (std::abs(font.lfHeight) > limit) {
    font.lfHeight = -limit;
    font.lfWidth = 0;
  }
  if (m_bVertical) {
    font.lfEscapement = kVerticalEscapement;
    // "@" and the face, cut to the field.
    char face[sizeof font.lfFaceName] = {'@'};
    // A face name field has 32 bytes: the "@" takes one, at most 30 are copied after it, and the
    // last stays 0 from the initialiser, so the name is terminated even when cut.
    std::strncpy(face + 1, font.lfFaceName, sizeof face - 2);
    std::memcpy(font.lfFaceName, face, sizeof face);
  }
  return CreateFontIndirectA(&font);
}

// Redraws one button directly on the window, outside a paint: the face first, then the button over
// it, then the same button on the layer behind. `state` 0 is the normal look and ends the hover
// timer; another state starts it.
int CUIPalWnd::drawButton(CQBButton* button, int state, const RECT& frame) {
  if (!button) return 0;
  const RECT r = button->m_rect;
  HDC dc = GetDC();
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, Width(r), Height(r));
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);

  // The background the face is copied from: the cached one, or one made
  // for this call only.
  const int background = Background();
  HBITMAP made = nullptr;
  HBITMAP source = nullptr;
  if (background == kPltGradation || background == kPltImage) {
    source = m_hBkBitmap;
    if (!source) {
      made = CreatePaletteBackground(dc, Width(m_rcWindow), Height(m_rcWindow));
      source = made;
    }
  }
  const int id = button->m_Button.nFuncNo;
  // Signed, so that `kind < 0` below tests the top bit of the style.
  const auto kind = static_cast<int>(button->m_dwStyle);
  const bool modeButton = id >= 516 && id <= 520;
  // In state 2 a new face goes only under buttons numbered 516 to 520 and under the styles named
  // here; in the other states each button gets one.
  if (modeButton || kind == 0x10000000 || kind == 0x1000000 || kind < 0 || state != 2) {
    HDC face = nullptr;
    HGDIOBJ oldSource = nullptr;
    HBRUSH fill = nullptr;
    // A background bitmap is copied from a context of its own, at the button's place in the
    // palette. When `frame` equals m_rcWindow, as from EndHoverOffButton, that place is simply the
    // button's left and top; otherwise it shifts by the difference of the two corners.
    if (source) {
      face = CreateCompatibleDC(dc);
      oldSource = SelectObject(face, source);
    } else {
      fill = CreateSolidBrush(m_colBk);
    }
    // The face goes under the button on the window: a normal face must
    // cover what a pressed or hot one left there.
    PaintUIFace(dc, button->m_dwStyle, static_cast<DWORD>(state) | 0x10000, &r, fill, face,
                r.left + m_rcWindow.left - frame.left, r.top + m_rcWindow.top - frame.top);
    if (face) {
      SelectObject(face, oldSource);
      DeleteDC(face);
    }
    if (fill) DeleteObject(fill);
  }
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(kButtonHighlight));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(kButtonShadow));
  HBRUSH none = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  // Each call makes its own font, and the old one must be back in the context before the new one
  // is deleted.
  auto drawOn = [&](HDC target, bool withFont) {
    HFONT font = withFont ? CreateFKGuideFont() : nullptr;
    HGDIOBJ oldFont = font ? SelectObject(target, font) : nullptr;
    if (font) SetTextColor(target, m_colText);
    button->Draw(0, target, memory, 0, light, none, state, 1, nullptr, nullptr);
    if (font) {
      SelectObject(target, oldFont);
      DeleteObject(font);
    }
  };
  drawOn(dc, (kind & 0x2000000) != 0);
  // The layer behind holds a copy of the palette's picture, put there by ShowPaintPicture, so a
  // single redrawn button has to go there as well.
  if ((background == kPltSkeleton || background == kPltTransparent) && m_pBackWnd && m_pBackWnd->IsWindow()) {
    HDC back = m_pBackWnd->GetDC();
    drawOn(back, kind == 0x2000000);
    m_pBackWnd->ReleaseDC(back);
  }
  DeleteObject(light);
  DeleteObject(dark);
  // Deletes only the bitmap made for this call; `source` may be the cached m_hBkBitmap, which must
  // survive.
  if (made) DeleteObject(made);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(dc);

  // The hover timer brings a pressed or hot button back once the cursor
  // has left it.
  if (state != 0) {
    // Setting a timer again with the same window and id replaces the running one, so repeated
    // calls do not pile up timers.
    if (m_hWnd) m_nHoverTimer = SetTimer(m_hWnd, kHoverTimer, 20, nullptr);
  } else if (m_nHoverTimer) {
    KillTimer(m_hWnd, m_nHoverTimer);
    m_nHoverTimer = 0;
  }
  return 1;
}

// Finds no button and leaves the output alone; callers take 0 to mean that the cursor is off the
// buttons.
int CUIPalWnd::getCursorButton(const POINT*, CQBButton**) { return 0; }

// Takes and gives screen coordinates, though the search and m_rect work in client ones. `rect` is
// written only when the answer is 1.
int CUIPalWnd::getCursorButtonRect(const POINT* screen, RECT* rect) {
  if (!screen || !rect) return 0;
  POINT client = *screen;
  ScreenToClient(&client);
  CQBButton* button = nullptr;
  if (!getCursorButton(&client, &button)) return 0;
  RECT r = button->m_rect;
  if (!ClientToScreen(&r)) return 0;
  *rect = r;
  return 1;
}

// Makes only the layers that do not exist yet, so repeated calls are harmless. A layer passes
// mouse messages on through m_pOwner, which is set only when it is made; an existing back layer
// keeps the owner, or the lack of one, that it started with.
void CUIPalWnd::CreateLayerWindows(int background, bool back) {
  if (back && !m_pBackWnd) {
    m_pBackWnd = new CUIBkWnd;
    m_pBackWnd->Create(hInst, m_hUIWnd, cszUIWndClassName, 0x88800000, nullptr, 0, WS_EX_TOOLWINDOW);
    if (background == kPltTransparent) m_pBackWnd->m_pOwner = this;
  }
  if (background == kPltSkeleton && !m_pFrontWnd) {
    m_pFrontWnd = new CUIBkWnd;
    m_pFrontWnd->Create(hInst, m_hUIWnd, cszUIWndClassName, 0x88800000, nullptr, 0,
                        WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT);
    m_pFrontWnd->m_pOwner = this;
  }
}

// The pointers return to null because CreateLayerWindows tests them before it makes a layer.
void CUIPalWnd::DestroyLayerWindows() {
  delete m_pBackWnd;
  m_pBackWnd = nullptr;
  delete m_pFrontWnd;
  m_pFrontWnd = nullptr;
}

void CUIPalWnd::OpenFuncTip(CQBButton* button) {
  if (!m_pToolTip) m_pToolTip = new CFuncToolTip;
  // The cast relies on m_pToolTip holding a CFuncToolTip; a palette that keeps another kind of tip
  // there must not come through here.
  auto* tip = static_cast<CFuncToolTip*>(m_pToolTip);
  tip->SetFuncNo(button->m_Button.nFuncNo);
  RECT tool = button->m_rect;
  // With the skeleton background the front layer lies over the palette, so the tip is given that
  // window as owner.
  HWND owner = (Background() == kPltSkeleton && m_pFrontWnd && m_pFrontWnd->IsWindow()) ? m_pFrontWnd->m_hWnd
                                                                                         : m_hWnd;
  tip->Open(hInst, owner, nullptr, &tool, 1, nullptr);
}

// Does nothing while the cursor is still on the remembered button; otherwise that button goes back
// to state 0 and is forgotten.
void CUIPalWnd::EndHoverOffButton(const POINT& client) {
  CQBButton* item = nullptr;
  if (m_pPrevFocusBtn && getCursorButton(&client, &item) && item == m_pPrevFocusBtn) return;
  if (m_pPrevFocusBtn) drawButton(m_pPrevFocusBtn, 0, m_rcWindow);
  m_pPrevFocusBtn = nullptr;
  // drawButton has already ended the timer if there was a button to restore; this covers the case
  // without one.
  StopTimer(m_nHoverTimer);
}

// Zeroes the caller's variable even when there is no window, so a second call does nothing.
void CUIPalWnd::StopTimer(UINT_PTR& timer) {
  if (timer && m_hWnd) KillTimer(m_hWnd, timer);
  timer = 0;
}

// Answers null for backgrounds other than gradation and image. A bitmap it does return belongs to
// the caller, which must delete or cache it.
HBITMAP CUIPalWnd::CreatePaletteBackground(HDC dc, int width, int height) {
  const int background = Background();
  if (background != kPltGradation && background != kPltImage) return nullptr;
  HBITMAP bitmap = nullptr;
  if (background == kPltImage && lpShared) {
    // The detailed buttons have a picture of their own.
    const char* path =
        reinterpret_cast<const char*>(lpShared) + (m_bLargeFont ? prof_setting::kImage2 : prof_setting::kImage1);
    // An empty path, or one with no terminator within its field, is not used: reading it as a
    // string would run on into the data behind it.
    if (path[0] && ::memchr(path, 0, kImagePathSize)) {
      bitmap = CreateBackGroundBitmap(dc, width, height, path, m_bVertical ? 270 : 0);
    }
  }
  // A picture that cannot be read gives way to the gradation.
  if (!bitmap) {
    bitmap = CreateGradationBitmap(dc, width, height, m_colBk, m_colBk1, !m_bVertical, Setting(kSettingGradation));
  }
  return bitmap;
}

// Flag 0x1000000 makes the low bits a system colour index: 0x1000010 gives GetSysColor(16). With
// neither flag the low 24 bits are the colour itself, so 0xC0C0C0 stays as it is. Under 0x2000000,
// bit 0 is tested before bit 1, so 0x2000003 gives the same shade as 0x2000001.
COLORREF CUIPalWnd::conv_quibcoldata(DWORD setting) {
  if (setting & 0x1000000) return GetSysColor(static_cast<int>(setting & 0xFFFFFF));
  if (!(setting & 0x2000000)) return setting & 0xFFFFFF;
  if (setting & 1) return CUIColor(15, -3).GetColor();
  if (setting & 2) return CUIColor(15, 90).GetColor();
  return setting;
}

// Modes 0 to 2 pass unchanged; others become 3, so both -1 and 5 give 3.
int CUIPalWnd::convAppBarMode(int mode) { return mode >= 0 && mode <= 2 ? mode : 3; }

// The orientation picks the pair of edges, the window's centre the nearer one of the two. A
// vertical palette centred at x 300 in a work area from 0 to 1920 lies left of 960 and gets 0.
int CUIPalWnd::getEdgeFromWnd() const {
  const POINT centre{(m_rcWindow.left + m_rcWindow.right) / 2, (m_rcWindow.top + m_rcWindow.bottom) / 2};
  RECT area{};
  GetWorkAreaFromPoint(&area, centre);
  if (m_bVertical) return centre.x < (area.left + area.right) / 2 ? 0 : 2;
  return centre.y < (area.top + area.bottom) / 2 ? 1 : 3;
}

// Splits an area starting at (0,0) into four triangles by its diagonals and answers the edge of
// the one holding the point, or -1 without a point. Without `size` the work area's width and
// height are used.
int CUIPalWnd::getAppBarEdge(const POINT* point, const SIZE* size) {
  if (!point) return -1;
  long w = 0;
  long h = 0;
  if (size) {
    w = size->cx;
    h = size->cy;
  } else {
    RECT area{};
    GetWorkArea2(&area);
    w = Width(area);
    h = Height(area);
  }
  // Multiplying crosswise compares dy/h with dx/w without division, and 64 bits keep the products
  // from overflowing. In a 1000 by 500 area, (900,200) gives dx 400 and dy -50: 50000 is not above
  // 200000, so the answer is 2, the right edge.
  const long long dx = point->x - w / 2;
  const long long dy = point->y - h / 2;
  // A point on a diagonal goes to the side edge.
  if (std::llabs(dy) * w > std::llabs(dx) * h) return dy < 0 ? 1 : 3;
  return dx < 0 ? 0 : 2;
}

int CUIPalWnd::setAppBar(int dock, int asker, int thickness, int edge) {
  if (!DockingEnabled()) return 0;
  if (dock == 1) {
    // -1 lets the present position decide, so this must happen before m_rcWindow takes the docked
    // rectangle.
    if (edge == -1) edge = getEdgeFromWnd();
    m_abd.uEdge = static_cast<UINT>(edge);
    // Saved before docking overwrites m_rcWindow; the undocking branch goes back to it.
    m_rcRestore = m_rcWindow;
    m_bAppBar = 1;
    if (!TBManager().SetAppBar(asker, edge, thickness, &m_abd)) return 0;
    m_nAppBarEdge = edge;
    SetVertical(edge == 0 || edge == 2 ? 1 : 0);
    // Comes after SetVertical, so the rectangle from the manager is the one that stays.
    m_rcWindow = m_abd.rc;
    MoveWindow(&m_rcWindow, 1);
  } else {
    if (GetWindowRect(&m_rcWindow)) {
      RECT restore = m_rcRestore;
      if (m_bAppBar && m_bVertical != m_bVerticalBeforeDock) {
        // Turned a quarter about the top-right corner.
        const int width = Width(restore);
        const int height = Height(restore);
        // Right and top stay put: 300 by 30 at (100,100)-(400,130) becomes 30 by 300 at
        // (370,100)-(400,400).
        restore.left = restore.right - height;
        restore.bottom = restore.top + width;
      }
      m_rcWindow = restore;
    }
    m_bAppBar = 0;
    TBManager().RemoveAppBar(asker);
  }
  return 1;
}

// Leaves the orientation alone and needs a real edge, since -1 is not resolved here. The palette
// counts as docked, and moves, only after the manager has answered 1.
int CUIPalWnd::setAppBarEdge(int asker, int edge, int thickness) {
  if (!DockingEnabled()) return 0;
  m_rcRestore = m_rcWindow;
  m_abd.cbSize = 36;
  m_abd.hWnd = m_hWnd;
  m_abd.uCallbackMessage = kAppBarCallback;
  if (TBManager().SetAppBar(asker, edge, thickness, &m_abd) != 1) return 0;
  m_bAppBar = 1;
  MoveWindow(&m_abd.rc, 1);
  return 1;
}

// Asks the UI window and waits for its reply. Only a positive reply means open; a missing window
// gives 0.
int CUIPalWnd::isMenuOpen(int onlyAsk) {
  if (!m_hUIWnd || !::IsWindow(m_hUIWnd)) return 0;
  return ::SendMessageA(m_hUIWnd, kMsgPaletteRequest, 0, onlyAsk ? 1 : 0) > 0;
}

// Works out the alpha and answers the one in force, 0 when the palette is not translucent.
// m_nAlpha remembers the last value, so the window is touched only on a change.
int CUIPalWnd::SetLayered() {
  HDC screen = ::GetDC(nullptr);
  const int hicolor = IsHicolorEnv(screen);
  ::ReleaseDC(nullptr, screen);
  if (!IsRunOn2KorLater() || !hicolor) return 0;
  const int background = Background();
  if (background == kPltSkeleton || background == kPltTransparent) {
    // The see-through backgrounds are layer windows of their own.
    if (m_nAlpha != 0 && m_nAlpha != -1) SetLayeredWindow(m_hWnd, 0);
    m_nAlpha = 0;
    return 0;
  }
  // While the mouse is captured or a menu is open the alpha stays as it is, so the look does not
  // change in the middle of a drag or a choice.
  if ((m_hWnd && GetCapture() == m_hWnd) || isMenuOpen(0)) return m_nAlpha;
  const int translucent = Setting(kSettingTranslucent);
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT window{};
  const bool inside = GetWindowRect(&window) && cursor.x >= window.left && cursor.x < window.right &&
                      cursor.y >= window.top && cursor.y < window.bottom;
  // A palette under the cursor goes to 0 even with translucency switched on; the set alpha holds
  // only while the cursor is elsewhere.
  const int alpha = (!translucent || inside) ? 0 : Setting(kSettingAlpha);
  if (IsWindow() && alpha != m_nAlpha) {
    // -1 means that nothing has been applied yet, so going from there to 0 needs no call.
    if (!(m_nAlpha == -1 && alpha == 0)) SetLayeredWindow(m_hWnd, static_cast<BYTE>(alpha));
    m_nAlpha = static_cast<short>(alpha);
    if (alpha != 0) {
      if (m_nLayerTimer) KillTimer(m_hWnd, m_nLayerTimer);
      m_nLayerTimer = 0;
    } else if (translucent) {
      // With translucency on, alpha 0 means that the cursor is inside; the timer runs for that
      // stay and is ended once the alpha is applied again.
      m_nLayerTimer = SetTimer(m_hWnd, kLayerTimer, 20, nullptr);
    }
  }
  if (!translucent && m_nLayerTimer) {
    KillTimer(m_hWnd, m_nLayerTimer);
    m_nLayerTimer = 0;
  }
  return m_nAlpha;
}

// Undoes convPalettePosRelative. `corner` adds 1 for right and 2 for bottom: with the work area
// ending at x 1920, x 100 and corner 1 give 1820. Both functions must use the same work area, here
// the one around (0,0).
void CUIPalWnd::convPalettePosAbsolute(POINT& point, int corner) {
  if (point.x == kPalettePosUnset && point.y == kPalettePosUnset) return;
  RECT area{};
  GetWorkAreaFromPoint(&area, POINT{0, 0});
  if (corner == 1 || corner == 3) point.x = area.right - point.x;
  if (corner == 2 || corner == 3) point.y = area.bottom - point.y;
}

// Measures from the right or bottom only when the point lies past the middle. In a 1920 by 1040
// area at (0,0), (1820,50) becomes (100,50) with corner 1. An unset position returns early and
// leaves `corner` unwritten.
void CUIPalWnd::convPalettePosRelative(POINT& point, int* corner) {
  if (point.x == kPalettePosUnset && point.y == kPalettePosUnset) return;
  RECT area{};
  GetWorkAreaFromPoint(&area, POINT{0, 0});
  const bool right = point.x > area.left + Width(area) / 2;
  const bool bottom = point.y > area.top + Height(area) / 2;
  if (right) point.x = area.right - point.x;
  if (bottom) point.y = area.bottom - point.y;
  if (corner) *corner = (right ? 1 : 0) + (bottom ? 2 : 0);
}

void CUIPalWnd::drawInFrame(HDC dc, HDC mask) {
  RECT client{};
  GetClientRect(&client);
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(kButtonHighlight));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(kButtonShadow));
  DrawUIFrame2(dc, 0x400000, 0, client.left, client.top, client.right, client.bottom, light, dark, nullptr, 0, 0,
               mask);
  DeleteObject(light);
  DeleteObject(dark);
}

LRESULT CUIPalWnd::CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM data2) {
  switch (command) {
    case 6:
      return isAppBar(reinterpret_cast<UINT*>(data1));
    case 7:
      return getAppBarEdge(reinterpret_cast<const POINT*>(data1), reinterpret_cast<const SIZE*>(data2));
    case 8:
      setAppBarRect(reinterpret_cast<const RECT*>(data1), static_cast<int>(parameter));
      return 0;
    case 9:
      getAppBarRect(reinterpret_cast<RECT*>(data1), static_cast<int>(parameter));
      return 0;
    // The number serves twice: it picks what to invalidate, then which handle to answer. So 1
    // drops the background and answers the back layer, 2 and 3 mark a region and answer null, and
    // 0 only answers the front layer.
    case 15:
      if (parameter == 1) initBackGround();
      if (parameter == 2) initWindowRgn(0);
      if (parameter == 3) initWindowRgn(1);
      return reinterpret_cast<LRESULT>(getSubWindowHandle(static_cast<int>(parameter)));
    case 19:
      return reinterpret_cast<LRESULT>(getSubWindowHandle(static_cast<int>(parameter)));
    case 22:
      if (m_pToolTip) m_pToolTip->Close();
      return 0;
    default:
      return 0;
  }
}

int CUIBkWnd::setVertical(int vertical) {
  const int previous = m_bVertical;
  m_bVertical = vertical;
  return previous;
}

// Takes commands 0 and 1 itself; the palette's own switch has no case for them.
LRESULT CUIBkWnd::CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM data2) {
  if (command == 0) return init();
  if (command == 1) return setVertical(static_cast<int>(parameter));
  return CUIPalWnd::CallUIWndProc(command, parameter, data1, data2);
}

// WM_NCPAINT is taken even without an owner, so the layer gets no frame. Mouse positions pass on
// unchanged, which works because Shape gives the layer the palette's own rectangle.
BOOL CUIBkWnd::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCPAINT) return 1;
  if (!m_pOwner || !m_pOwner->IsWindow()) return 0;
  switch (message) {
    case WM_SETCURSOR:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      m_pOwner->WinProc(message, wParam, lParam);
      return message == WM_SETCURSOR ? 1 : 0;
    default:
      return 0;
  }
}

// Answers 1 for a message it has dealt with; 0 leaves the message to the caller.
BOOL CUIPalWnd::PaletteMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCPAINT:
      OnNcPaint();
      return 1;
    case WM_TIMER:
      OnTimer(wParam);
      return 1;
    case WM_MOUSEMOVE:
      OnMouseMove();
      return 1;
    case WM_LBUTTONUP:
      OnLButtonUp(lParam);
      return 1;
    default:
      return 0;
  }
}

void CUIPalWnd::PaintWindowFrame() {
  // The window context starts at the outer corner, not the client area's, so the frame runs from
  // 0,0 to the full window size.
  HDC dc = ::GetWindowDC(m_hWnd);
  if (!dc) return;
  RECT window{};
  GetWindowRect(&window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  if (Background() == kPltGradation) {
    GradationFrame(dc, width, height, CUIColor(16, 21).GetColor(), CUIColor(16, -19).GetColor());
  } else {
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    DrawUIFrame2(dc, 0x800000, 0, 0, 0, width, height, dark, dark, nullptr, 0, 0, nullptr);
    DeleteObject(dark);
  }
  ::ReleaseDC(m_hWnd, dc);
}

// Turns an edge that does not suit the new orientation a quarter clockwise and keeps one that
// does. Turning there and back does not return to the start: top 1 becomes right 2, then bottom 3.
int CUIPalWnd::TurnedEdge(int edge, bool vertical) {
  if (vertical) {
    if (edge == 1) return 2;
    if (edge == 3) return 0;
  } else {
    if (edge == 0) return 1;
    if (edge == 2) return 3;
  }
  return edge;
}

// Answers the brush for the drawing that follows: an empty one over a cached picture, so that
// fills do not cover it, else the solid colour. `ownBrush` tells the caller whether to delete it.
HBRUSH CUIPalWnd::PaintBackground(HDC memory, HDC work, const RECT& client, int background, bool* ownBrush) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if ((background == kPltGradation || background == kPltImage) && m_hBkBitmap) {
    HGDIOBJ old = SelectObject(work, m_hBkBitmap);
    BitBlt(memory, 0, 0, width, height, work, 0, 0, SRCCOPY);
    // A bitmap can sit in only one context at a time, so it must leave `work` before drawButton
    // can select it.
    SelectObject(work, old);
    *ownBrush = false;
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  HBRUSH brush = CreateSolidBrush(CUIWnd::m_colBk);
  *ownBrush = true;
  FillRect(memory, &client, brush);
  return brush;
}

CUIPalWnd::PaintCanvas::PaintCanvas(CUIPalWnd& wnd, HDC paintDC, int paintBackground, bool frontStale,
                                     bool backStale)
    : dc(paintDC),
      background(paintBackground),
      seeThrough(paintBackground == kPltSkeleton || paintBackground == kPltTransparent),
      m_wnd(wnd) {
  wnd.GetClientRect(&client);
  width = Width(client);
  height = Height(client);
  // A mask is made only for a stale region; one left unmade has a null context, and Region then
  // answers null, which keeps the present shape.
  if (seeThrough && frontStale) m_front.Make(dc, client);
  if (seeThrough && backStale) m_back.Make(dc, client);
  memory = CreateCompatibleDC(dc);
  // Made from `dc`, not `memory`: a fresh memory context holds a monochrome bitmap, and a picture
  // compatible with it would be monochrome too.
  m_picture = CreateCompatibleBitmap(dc, width, height);
  m_oldPicture = SelectObject(memory, m_picture);
  work = CreateCompatibleDC(dc);
}

// After Finish this finds null handles and does nothing; without Finish it frees the picture
// unshown.
CUIPalWnd::PaintCanvas::~PaintCanvas() { Release(); }

void CUIPalWnd::PaintCanvas::Mask::Make(HDC like, const RECT& client) {
  dc = CreateCompatibleDC(like);
  bitmap = CreateCompatibleBitmap(like, Width(client), Height(client));
  old = SelectObject(dc, bitmap);
  // A new bitmap has undefined contents, so the mask is cleared to white before drawing.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// Uses the mask up: a second call answers null. The region belongs to the caller until
// SetWindowRgn takes it.
HRGN CUIPalWnd::PaintCanvas::Mask::Region(HDC like, int withFrame) {
  if (!dc) return nullptr;
  // The picture leaves its context before its bits are read.
  SelectObject(dc, old);
  // Null tells Release that the bitmap is already out of the context.
  old = nullptr;
  HRGN shape = createRgnFromBMP(like, bitmap, withFrame);
  Release();
  return shape;
}

void CUIPalWnd::PaintCanvas::Mask::Release() {
  if (old) SelectObject(dc, old);
  if (bitmap) DeleteObject(bitmap);
  if (dc) DeleteDC(dc);
  *this = Mask{};
}

void CUIPalWnd::PaintCanvas::Release() {
  m_front.Release();
  m_back.Release();
  // `memory` stands for the whole group, so nulling it makes a repeated Release skip the block.
  // The picture is deselected first because a selected bitmap cannot be deleted.
  if (memory) {
    SelectObject(memory, m_oldPicture);
    DeleteObject(m_picture);
    DeleteDC(work);
    DeleteDC(memory);
  }
  memory = work = nullptr;
  m_picture = nullptr;
  m_oldPicture = nullptr;
}

void CUIPalWnd::PaintCanvas::Shape(const ShapeForm& form) {
  CUIPalWnd& wnd = m_wnd;
  if (!seeThrough) {
    // Only a palette that still has a region needs undoing: it becomes a full rectangle again with
    // the arrow cursor and no layers.
    if (wnd.m_bRgnSet) {
      ::SetWindowRgn(wnd.m_hWnd, nullptr, form.redraw);
      SetClassCursor(wnd.m_hWnd, IDC_ARROW);
      wnd.DestroyLayerWindows();
      wnd.m_bRgnSet = 0;
    }
    return;
  }
  RECT window{};
  wnd.GetWindowRect(&window);
  auto cover = [&window](CUIBkWnd* layer) {
    if (!layer || !layer->IsWindow()) return false;
    layer->CUIWnd::MoveWindow(&window, 0);
    // Shown without activation, so the keyboard focus stays where it was.
    layer->ShowWindow(SW_SHOWNOACTIVATE);
    return true;
  };
  // The layer behind catches what falls between the drawn pixels; the one
  // in front (skeleton) lets the clicks through to the palette.
  if (m_back.dc || form.coverBackAlways) {
    // With coverBackAlways the layer is placed even without a new mask, and it then keeps its
    // earlier shape.
    const bool live = cover(wnd.m_pBackWnd);
    if (HRGN shape = m_back.Region(dc, form.backFrame)) {
      if (live) {
        ::SetWindowRgn(wnd.m_pBackWnd->m_hWnd, shape, 1);
      } else {
        // SetWindowRgn takes the region over; with no live layer to take it, it has to be deleted
        // here.
        DeleteObject(shape);
      }
    }
  }
  if (background == kPltSkeleton) cover(wnd.m_pFrontWnd);
  if (HRGN shape = m_front.Region(dc, 1)) {
    // The cursor is changed only for the first shape; m_bRgnSet then stays 1 until the branch
    // above undoes it.
    if (background == kPltTransparent && !wnd.m_bRgnSet) {
      SetClassCursor(wnd.m_hWnd, MAKEINTRESOURCEA(kCursorSeeThrough));
    }
    ::SetWindowRgn(wnd.m_hWnd, shape, form.redraw);
    wnd.m_bRgnSet = 1;
  }
}

// A second call finds no memory context and shows nothing, so drawing has to be complete by now.
void CUIPalWnd::PaintCanvas::Finish() {
  if (memory) m_wnd.ShowPaintPicture(dc, memory, width, height, background, seeThrough);
  Release();
}

void CUIPalWnd::ShowPaintPicture(HDC dc, HDC memory, int width, int height, int background, bool seeThrough) {
  // The transparent background uses no front layer, so one left from the skeleton background is
  // dropped here.
  if (background == kPltTransparent) {
    delete m_pFrontWnd;
    m_pFrontWnd = nullptr;
  }
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  // The layer behind gets the same finished picture, since its own region decides how much of it
  // shows.
  if (seeThrough && m_pBackWnd && m_pBackWnd->IsWindow()) {
    HDC layer = m_pBackWnd->GetDC();
    BitBlt(layer, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    m_pBackWnd->ReleaseDC(layer);
  }
}
