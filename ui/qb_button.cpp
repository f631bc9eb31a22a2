/*
 * Draws the buttons of a palette window into device contexts the palette supplies, and turns
 * clicks on them into messages for the user-interface window. A button takes its picture, size,
 * menu, handler and function number from a table row (SetQBButton) and its place from SetRect,
 * which can also enable it. Drawing goes from the face through the gradation and edges of a
 * pressed (1) or hot (2) state to the picture, because later steps cover earlier ones. Beside the
 * visible picture a paint can fill up to two masks, whose black pixels become window shapes.
 * Subclasses add their own lines and labels and share the face, edge and picture steps.
 */
#include "ui/qb_button.h"

#include <algorithm>
#include <cstring>

#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "ui/status_mode.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_wnd.h"

// One module handle serves every button: pictures and label strings are loaded from it, so it has
// to be set before the first paint.
HINSTANCE CQBButton::m_hInstance = nullptr;
COLORREF CQBButton::m_colBk = 0x00C0C0C0;

namespace {

// The tables' on/off marker (the status commands' toggle of the same name
// takes a context).
constexpr QBBUTTONHANDLER kOnOff = SetKanjiONOFF;
// These are system colour indexes: they go to CUIColor through Sys, and kShadow also goes to
// GetSysColorBrush directly.
constexpr int kHighlight = 13;
constexpr int kShadow = 16;
constexpr int kFace = 15;

COLORREF Sys(int index, int level) { return static_cast<COLORREF>(CUIColor(index, level).GetColor()); }
// The unsigned long argument marks a colour value, where Sys passes an int that names a system
// colour; keep the cast so the two are not confused.
COLORREF Fixed(COLORREF colour, int level) {
  return static_cast<COLORREF>(CUIColor(static_cast<unsigned long>(colour), level).GetColor());
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// A one-pixel separator: shadow at level 21 to level -19 across the line.
void Separator(HDC dc, const RECT& line, int horizontalGradation) {
  DrawGradation(dc, Sys(kShadow, 21), Sys(kShadow, -19), horizontalGradation ? 0 : 1, &line);
}

// LineTo leaves out its end point, so x2 and y2 are exclusive like the right and bottom of a RECT.
// The old pen goes back into the dc, which lets the caller delete its own pen afterwards.
void Line(HDC dc, HPEN pen, int x1, int y1, int x2, int y2) {
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
}

}  // namespace

CQBButton::CQBButton() = default;
CQBButton::~CQBButton() = default;

void CQBButton::Init() {
  m_bEnable = 0;
  m_bShow = 0;
  m_wCursor = 32512;
}

// Takes the normal or detailed size from the row, exchanges the sides when vertical and adds 2 to
// each: 20 by 16 gives 0,0,22,18, or 0,0,18,22 when vertical. The origin returns to 0,0, so a
// position set before is lost and SetRect has to follow.
void CQBButton::ResetSize() {
  int w = m_bDetail ? m_Button.nDetailWidth : m_Button.nWidth;
  int h = m_bDetail ? m_Button.nDetailHeight : m_Button.nHeight;
  if (m_bVertical) std::swap(w, h);
  m_rect = RECT{0, 0, w + 2, h + 2};
}

// The row is copied, but its picture name stays a pointer, so the string must outlive the button.
// A null name hides the button; an empty one leaves it shown with no picture, since DrawBtnBitmap
// returns early for it.
int CQBButton::SetQBButton(const tag_QBBUTTON* row) {
  m_Button = *row;
  ResetSize();
  m_bShow = m_Button.pszBitmap != nullptr;
  return m_bShow;
}

void CQBButton::SetDetailSize(int on) {
  m_bDetail = on;
  ResetSize();
}

// The early return matters because the exchange undoes itself when repeated. It mirrors position
// as well as size: 10,2,30,20 becomes 2,10,20,30.
void CQBButton::SetVertical(int on) {
  if (on == m_bVertical) return;
  m_bVertical = on;
  m_rect = RECT{m_rect.top, m_rect.left, m_rect.bottom, m_rect.right};
}

// A zero `enable` does not disable the button; it only leaves the present state alone. Enable(0)
// is the way to switch it off.
int CQBButton::SetRect(const RECT* rect, int enable) {
  m_rect = *rect;
  if (enable) m_bEnable = 1;
  return enable;
}

void CQBButton::GetRect(RECT* rect) const { *rect = m_rect; }
int CQBButton::GetWidth() const { return Width(m_rect); }
int CQBButton::GetHeight() const { return Height(m_rect); }

// Both flags must be exactly 1, while drawing accepts any nonzero value. Right and bottom are
// exclusive: with left 10 and right 30, x 10 hits and x 30 does not, so two adjoining buttons
// never claim the same point.
int CQBButton::PtInRect(const POINT* point) const {
  if (m_bShow != 1 || m_bEnable != 1 || !point) return 0;
  return point->x >= m_rect.left && point->x < m_rect.right && point->y >= m_rect.top && point->y < m_rect.bottom;
}

void CQBButton::Enable(int on) { m_bEnable = on; }

// An invalid button ignores the request and reports its present state; otherwise the result is the
// state before the change.
int CQBButton::ShowButton(int show) {
  if (!m_bValid) return m_bShow;
  const int previous = m_bShow;
  m_bShow = show;
  return previous;
}

// Hiding has to come before the flag is cleared, since ShowButton refuses to change an invalid
// button. Validating again does not bring the button back; it needs its own ShowButton call.
void CQBButton::Validate(int valid) {
  if (!valid) ShowButton(0);
  m_bValid = valid;
}

int CQBButton::IsValid() { return m_bValid; }

void CQBButton::SetCursorID(int id) { m_wCursor = static_cast<WORD>(id); }
void CQBButton::GetCursorID(LPCSTR* id) const { *id = MAKEINTRESOURCEA(m_wCursor); }
void CQBButton::SetButtonFuncNo(int function) { m_Button.nFuncNo = function; }
void CQBButton::SetMenuDisp(int on) { m_bMenuDisp = on; }

// The bits are added, not or-ed, so m_dwStyle must not already hold 0x00100000 or, for function
// 515, 0x08000000; a carry would alter other style bits.
DWORD CQBButton::EdgeStyle() const { return m_dwStyle + (m_Button.nFuncNo == 515 ? 0x08100000 : 0x00100000); }

void CQBButton::DrawButtonEdge(HDC dc, int pushed, const RECT* rect, HPEN pen1, HPEN pen2, int end, HDC mask) {
  DrawUIFrame2(dc, EdgeStyle(), pushed, rect->left, rect->top, rect->right, rect->bottom, pen1, pen2, nullptr,
               end ? 1 : 0, 0, mask);
}

// Grows the rectangle by one pixel across the strip, which makes up for the inset its callers
// apply. A horizontal button 0,0,22,20 arrives as 1,1,21,19 and is framed as 1,0,21,20: full
// height, one pixel free at each end.
void CQBButton::DrawButtonEdge2(HDC dc, int pushed, const RECT* rect, HPEN pen1, HPEN pen2, int end, HDC mask) {
  RECT r = *rect;
  int corners, sides = 0;
  if (!m_bVertical) {
    --r.top;
    ++r.bottom;
    corners = 2;
    if (end) sides = 4;
  } else {
    --r.left;
    ++r.right;
    corners = 0;
    if (end) sides = 8;
  }
  DrawUIFrame2(dc, EdgeStyle(), pushed, r.left, r.top, r.right, r.bottom, pen1, pen2, nullptr, corners, sides, mask);
}

// Grows only the top, or the left when vertical, so callers move that one side inwards beforehand
// and leave the others where the edge should lie.
void CQBButton::DrawButtonEdgeRU(HDC dc, int pushed, const RECT* rect, HPEN pen1, HPEN pen2, int flag, HDC mask) {
  RECT r = *rect;
  if (m_bVertical) {
    --r.left;
  } else {
    --r.top;
  }
  DrawUIFrame2(dc, EdgeStyle(), pushed, r.left, r.top, r.right, r.bottom, pen1, pen2, nullptr, flag ? 3 : 2, 0, mask);
}

// Meant for states 1 and 2 only, which callers check; state 0 would still get the outer edge. The
// gradation goes first because it would cover the edges.
void CQBButton::StateEdges(HDC dc, int state, const RECT& rect, EdgeDrawer edge, int flag, HDC mask) {
  StateGradation(dc, state, &rect);
  // Pressed and hot faces share the outer edge; only a pressed face is sunk by a second, lighter edge, and
  // that one is drawn on the picture alone (the mask already has the outline).
  HPEN outer = CreatePen(PS_SOLID, 1, Sys(kHighlight, 20));
  (this->*edge)(dc, state == 1, &rect, outer, outer, flag, mask);
  DeleteObject(outer);
  if (state != 1) return;
  HPEN inner = CreatePen(PS_SOLID, 1, Sys(kHighlight, 40));
  const RECT in{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  (this->*edge)(dc, 1, &in, inner, inner, flag, nullptr);
  DeleteObject(inner);
}

// The mode carries the state in its low word and the fill flag in bit 16, so a filled hot face is
// 0x10002. The masks get the same face with a white brush, so that only what is drawn in black
// afterwards counts towards a window shape.
void CQBButton::Face(HDC dc, int state, int fill, const RECT* rect, HBRUSH brush, HDC mask, HDC mask2) {
  const DWORD mode = static_cast<DWORD>(state) + (fill ? 0x10000 : 0);
  PaintUIFace(dc, m_dwStyle + 0x00100000, mode, rect, brush, nullptr, 0, 0);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  if (mask) PaintUIFace(mask, m_dwStyle + 0x00100000, mode, rect, white, nullptr, 0, 0);
  if (mask2) PaintUIFace(mask2, m_dwStyle + 0x00100000, mode, rect, white, nullptr, 0, 0);
}

// A vertical button shades in the direction Separator uses for a horizontal gradation, a
// horizontal one in the other. States other than 1 and 2 leave the face as it is.
void CQBButton::StateGradation(HDC dc, int state, const RECT* rect) {
  const int mode = m_bVertical ? 0 : 1;
  if (state == 1) DrawGradation(dc, Sys(kHighlight, 70), Sys(kHighlight, 40), mode, rect);
  if (state == 2) DrawGradation(dc, Sys(kHighlight, 85), Sys(kHighlight, 45), mode, rect);
}

// The bitmap holds two cells side by side, the mask on the left and the colours on the right, so a
// 32-pixel-wide bitmap shows a 16-pixel picture. A picture larger than the box loses its right and
// bottom parts. Centred in a box 20 wide, that picture starts at left + (20 - 16) / 2 = left + 2.
void CQBButton::DrawBtnBitmap(HDC dc, HDC memory, const RECT* rect, int centre, HDC mask) {
  if (!m_Button.pszBitmap || !m_Button.pszBitmap[0]) return;
  HBITMAP bitmap = LoadBitmapA(m_hInstance, m_Button.pszBitmap);
  if (!bitmap) return;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  const int cell = info.bmWidth / 2;
  const int w = std::min(cell, Width(*rect));
  const int h = std::min(static_cast<int>(info.bmHeight), Height(*rect));
  int x = rect->left, y = rect->top;
  if (centre) {
    x = rect->left + (Width(*rect) - w) / 2;
    y = rect->top + (Height(*rect) - h) / 2;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  // A colSingle of 0 means no single colour, so black cannot be asked for this way. The disabled
  // look wins when both are set.
  if (m_Button.fDisable || m_Button.colSingle) {
    // One colour where the mask is clear: grey for the disabled look, else
    // the single colour.
    HBRUSH brush = m_Button.fDisable ? GetSysColorBrush(kShadow) : CreateSolidBrush(m_Button.colSingle);
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        if ((GetPixel(memory, col, row) & 0xFFFFFF) == 0) {
          RECT dot{x + col, y + row, x + col + 1, y + row + 1};
          FillRect(dc, &dot, brush);
        }
      }
    }
    // The brush from GetSysColorBrush belongs to the system and must not be deleted; only the one
    // created for colSingle is ours.
    if (!m_Button.fDisable) DeleteObject(brush);
  } else {
    // The AND clears the pixels where the mask cell is black and keeps the background where it is
    // white; the OR then adds the colours. This order is needed, and the colour cell has to be
    // black wherever the background should show.
    BitBlt(dc, x, y, w, h, memory, 0, 0, SRCAND);
    BitBlt(dc, x, y, w, h, memory, cell, 0, SRCPAINT);
  }
  // ANDing the mask cell blackens the picture's pixels, which adds them to the window shape. A
  // disabled picture adds a second copy one pixel right and down, making its shape larger.
  if (mask) {
    BitBlt(mask, x, y, w, h, memory, 0, 0, SRCAND);
    if (m_Button.fDisable) BitBlt(mask, x + 1, y + 1, w, h, memory, 0, 0, SRCAND);
  }
  // A bitmap still selected into a dc cannot be deleted, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
}

int CQBButton::Draw(int, HDC dc, HDC memory, int, HPEN, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) {
  if (!m_bShow || !m_bEnable) return 0;
  Face(dc, state, fill, &m_rect, brush, mask, mask2);
  if (state == 1 || state == 2) StateEdges(dc, state, m_rect, &CQBButton::DrawButtonEdge, m_bEndOfRow, mask);
  // The picture's box starts one pixel further right and down while pressed: for a button at 10,5
  // it starts at 11,7 normally and at 12,8 pressed.
  RECT r = m_rect;
  r.left += state == 1 ? 2 : 1;
  r.top += state == 1 ? 3 : 2;
  DrawBtnBitmap(dc, memory, &r, m_bMenuDisp || m_Button.pfnHandler == kOnOff, mask);
  return 1;
}

// Paints no face, so callers draw that first. The edges go into `mask`, but the picture goes into
// `mask2` when there is one and into `mask` otherwise.
int CQBButton::DrawBitMapButton(int, HDC dc, HDC memory, int, int, int state, int, int centre, HDC mask, HDC mask2) {
  if (!m_bShow || !m_bEnable) return 0;
  RECT r = m_rect;
  if (state == 1 || state == 2) {
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    StateEdges(dc, state, r, &CQBButton::DrawButtonEdge2, m_bEndOfRow, mask);
  }
  RECT b = m_rect;
  b.left += (m_bVertical ? 1 : 2) + (state == 1 ? 1 : 0);
  b.top += state == 1 ? 3 : 2;
  DrawBtnBitmap(dc, memory, &b, centre, mask2 ? mask2 : mask);
  return 1;
}

// `window` is the palette the button lies in: its client coordinates are
// the button's, and what the click asks for goes to the user-interface
// window that owns it, which opens the menus and runs the functions.
int CQBButton::Event(HWND window, int parameter) {
  // The disabled look also refuses the click, with result 0, except on the on/off toggle, which
  // keeps working while it looks disabled.
  if (m_Button.fDisable && m_Button.pfnHandler != kOnOff) return 0;
  const HWND uiWindow = reinterpret_cast<HWND>(GetWindowLongA(window, UIWND_WORD_OWNER));
  if (!uiWindow) return 1;
  // Menu, handler and function number are tried in this order and the first one set takes the
  // click. A menu button with m_bMenuDisp off still uses the click up but sends nothing.
  if (m_Button.nMenuNo > 0) {
    // The request points at `screen`, and static storage keeps both intact after this method
    // returns, until the next menu click overwrites them. Since the message carries a pointer it
    // is sent and handled before the call returns; the other requests carry plain values and are
    // posted.
    static RECT screen;
    static QBBUTTONMENUREQ request;
    POINT corner{m_rect.left, m_rect.top};
    ClientToScreen(window, &corner);
    screen = RECT{corner.x, corner.y, corner.x + Width(m_rect), corner.y + Height(m_rect)};
    if (m_bMenuDisp) {
      request = QBBUTTONMENUREQ{m_Button.nMenuNo, &screen, 1, parameter};
      SendMessageA(uiWindow, kMsgPaletteRequest, 1, reinterpret_cast<LPARAM>(&request));
    }
    return 1;
  }
  if (m_Button.pfnHandler) {
    CUIWnd* palette = reinterpret_cast<CUIWnd*>(GetWindowLongA(window, UIWND_WORD_OBJECT));
    HIMC context = palette ? palette->GetContext() : nullptr;
    // The user-interface window runs a handler by its index in the status
    // commands' table, never by an address; the on/off toggle is the only
    // handler the button tables name.
    if (context && m_Button.pfnHandler == kOnOff) {
      PostMessage(uiWindow, kMsgPaletteHandler, reinterpret_cast<WPARAM>(context), kStatusModeOnOff);
    }
    // The tip request does not depend on a context: it is posted even when there was nothing to
    // toggle. Without the shared data the suppressing flag cannot be read, and the tip is asked
    // for.
    if (m_Button.pfnHandler == kOnOff && !(lpShared_Common && lpShared_Common->bNoOnOffNaviTip)) {
      PostMessage(uiWindow, kMsgPaletteRequest, 9, 0);
    }
    return 1;
  }
  // Only -1 means no function; 0 is a valid number and is posted.
  if (m_Button.nFuncNo != -1) {
    PostMessage(uiWindow, kMsgPaletteRunFunc, static_cast<WPARAM>(m_Button.nFuncNo), parameter);
  }
  return 1;
}

// ---------------------------------------------------------------------------

CQBButtonClose::~CQBButtonClose() = default;
void CQBButtonClose::Init() { m_dwStyle = 0x10000000; }

int CQBButtonClose::Draw(int, HDC dc, HDC memory, int, HPEN, HBRUSH brush, int state, int fill, HDC mask,
                         HDC mask2) {
  if (!m_bShow || !m_bEnable) return 0;
  DrawCloseLike(dc, memory, brush, state, fill, mask, mask2);
  return 1;
}

// Pressed or hot, the side that DrawButtonEdgeRU grows is moved in first, so the outer edge lands
// on the button's own rectangle: horizontal 0,0,14,14 becomes 0,1,14,14 and is framed as
// 0,0,14,14.
void CQBButton::DrawCloseLike(HDC dc, HDC memory, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) {
  Face(dc, state, fill, &m_rect, brush, mask, mask2);
  RECT r = m_rect;
  if (state == 1 || state == 2) {
    if (m_bVertical) {
      ++r.left;
    } else {
      ++r.top;
    }
    StateEdges(dc, state, r, &CQBButton::DrawButtonEdgeRU, m_bVertical, mask);
  }
  // Both boxes have the same size, so the centred picture moves exactly one pixel right and down
  // when pressed. In a 14 by 14 button an 8 by 8 picture goes from 2,3 to 3,4.
  RECT b = m_rect;
  if (state == 1) {
    b.left += 1;
    b.top += 2;
  } else {
    b.right -= 1;
    b.bottom -= 1;
    b.top += 1;
  }
  DrawBtnBitmap(dc, memory, &b, 1, mask);
}

// DestroyWindow runs the window's destruction messages before it returns, and no member is used
// after it. It works only on the thread that created the window.
int CQBButtonClose::Event(HWND window) {
  if (IsWindow(window)) DestroyWindow(window);
  return 1;
}

CQBButtonFkg::~CQBButtonFkg() = default;

void CQBButtonFkg::Init() {
  m_dwStyle = 0x01000000;
  m_bLabelCut = 0;
  m_nLabelTop = 0;
  m_nLabelLeft = 0;
}

// The 1 travels with the menu request or the function message, where the function and on/off
// buttons pass 0.
int CQBButtonFkg::Event(HWND window) { return CQBButton::Event(window, 1); }

int CQBButtonFkg::Draw(int, HDC dc, HDC memory, int, HPEN, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) {
  if (!m_bShow || !m_bEnable) return 0;
  Face(dc, state, fill, &m_rect, brush, mask, mask2);
  // Separators along the grown rectangle's long sides.
  RECT g = m_rect;
  // The second separator lies just outside the button: a horizontal one spanning x 0 to 60 gets
  // lines at x 0 and x 60, so a neighbour starting at 60 draws its first line on the same column.
  // The separators go into no mask.
  if (m_bVertical) {
    --g.left;
    ++g.right;
    ++g.bottom;
    Separator(dc, RECT{g.left, g.top, g.right, g.top + 1}, 1);
    Separator(dc, RECT{g.left, g.bottom - 1, g.right, g.bottom}, 1);
  } else {
    --g.top;
    ++g.right;
    ++g.bottom;
    Separator(dc, RECT{g.left, g.top, g.left + 1, g.bottom}, 0);
    Separator(dc, RECT{g.right - 1, g.top, g.right, g.bottom}, 0);
  }
  // The rectangle is stretched by one before the inset so the edge fills the space between the two
  // separators: 0,0,60,20 becomes 1,1,60,19, framed as 1,0,60,20.
  if (state == 1 || state == 2) {
    RECT r = m_rect;
    if (m_bVertical) {
      ++r.bottom;
    } else {
      ++r.right;
    }
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    StateEdges(dc, state, r, &CQBButton::DrawButtonEdge2, m_bEndOfRow, mask);
  }
  if (m_Button.nFuncNo != -1) {
    // The label's string id is the function number plus 2000. The buffer starts zeroed, so a
    // missing string gives an empty label, and a long one is cut to 80 bytes.
    char label[81] = {};
    LoadString(m_hInstance, static_cast<UINT>(m_Button.nFuncNo + 2000), label, sizeof label);
    RECT box{m_rect.left + 2, m_rect.top + 1, m_rect.right - 2, m_rect.bottom - 1};
    const int pressed = state == 1;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const int oldMode2 = mask2 ? SetBkMode(mask2, TRANSPARENT) : 0;
    m_bLabelCut = 0;
    const int length = static_cast<int>(std::strlen(label));
    SIZE all{};
    GetTextExtentPoint32A(dc, label, length, &all);
    // Steps by whole Shift-JIS characters: a lead byte of 0x81 to 0x9F or from 0xE0 up takes the
    // next byte with it, so 83 65 41 is read as two bytes, then one. A lead byte at the very end
    // counts as one, which keeps the read inside the label.
    auto charLength = [&](int at) {
      const unsigned char c = static_cast<unsigned char>(label[at]);
      return ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) && at + 1 < length ? 2 : 1;
    };
    // Positions are measured with `dc` alone, so `mask2` needs the same font selected or its text
    // would not lie under the visible text.
    auto out = [&](int x, int y, const char* text, int n) {
      TextOutA(dc, x, y, text, n);
      if (mask2) TextOutA(mask2, x, y, text, n);
    };
    if (m_bVertical) {
      if (pressed) OffsetRect(&box, 1, 1);
      // Upright labels stack one character below another, and the text height serves as the column
      // width. With a box 18 wide and height 12 the offset is 3; a 12-wide character starts at
      // right - 15 and a 6-wide one at right - 9, both ending on the same line.
      const int offset = std::max(0, (Width(box) - all.cy) / 2);
      int y = box.top + 13;
      for (int at = 0; at < length;) {
        const int n = charLength(at);
        SIZE size{};
        GetTextExtentPoint32A(dc, label + at, n, &size);
        if (y + size.cy > box.bottom - (pressed ? 0 : 1)) {
          m_bLabelCut = 1;
          break;
        }
        out(box.right - offset - size.cx, y, label + at, n);
        y += size.cy;
        at += n;
      }
      m_nLabelTop = 13;
      m_nLabelLeft = offset;
    } else {
      const int offset = std::max(0, (Height(box) - all.cy) / 2);
      const int left = m_rect.left + (pressed ? 20 : 19);
      const int top = box.top + offset + (pressed ? 1 : 0);
      // The right limit moves with the left when pressed, so the same characters fit in both
      // states. For a button from 0 to 80 the label has 19 to 77 normally and 20 to 78 pressed, 58
      // pixels each.
      const int right = box.right - (pressed ? 0 : 1);
      // A label that fits goes out in one call. Otherwise whole characters are drawn until the
      // next would cross the limit, and m_bLabelCut records that some were dropped.
      if (all.cx < Width(box) - 1 && left + all.cx <= right) {
        out(left, top, label, length);
      } else {
        int x = left;
        for (int at = 0; at < length;) {
          const int n = charLength(at);
          SIZE size{};
          GetTextExtentPoint32A(dc, label + at, n, &size);
          if (x + size.cx > right) {
            m_bLabelCut = 1;
            break;
          }
          out(x, top, label + at, n);
          x += size.cx;
          at += n;
        }
      }
      m_nLabelTop = offset;
      m_nLabelLeft = 19;
    }
    SetBkMode(dc, oldMode);
    if (mask2) SetBkMode(mask2, oldMode2);
  }
  RECT b = m_rect;
  if (state == 1) {
    ++b.left;
    ++b.top;
  } else {
    --b.right;
    --b.bottom;
  }
  b.left += m_bVertical ? 2 : 3;
  b.top += m_bVertical ? 5 : 3;
  DrawBtnBitmap(dc, memory, &b, 0, mask);
  return 1;
}

CQBButtonFunc::~CQBButtonFunc() = default;
void CQBButtonFunc::Init() {}
int CQBButtonFunc::Event(HWND window) { return CQBButton::Event(window, 0); }

int CQBButtonFunc::Draw(int, HDC dc, HDC memory, int, HPEN, HBRUSH brush, int state, int fill, HDC mask,
                        HDC mask2) {
  if (!m_bShow || !m_bEnable) return 0;
  Face(dc, state, fill, &m_rect, brush, mask, mask2);
  return DrawBitMapButton(0, dc, memory, 0, 0, state, fill, 0, mask, mask2);
}

CQBButtonGrip::~CQBButtonGrip() = default;

void CQBButtonGrip::Init() {
  m_dwStyle = 0x04000000;
  m_wCursor = 202;
  m_nReserved = 0;
  m_bFkgDraw = 0;
  m_nDotIndex = 1;
}

int CQBButtonGrip::Event(HWND) { return 1; }

// Each ridge is a light line with a dark one beside it, three pixels from one ridge to the next.
// Horizontally from left 0 the pairs are at 1,2 and 4,5; with the extra line at 0 they shift to
// 3,4 and 6,7. A ridge whose dark line would fall outside is left out, and the lines go into
// `mask` in black so that they belong to the shape.
int CQBButtonGrip::Draw(int, HDC dc, HDC, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) {
  if (!m_bShow || !m_bEnable) return 0;
  Face(dc, state, fill, &m_rect, brush, mask, mask2);
  HPEN black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  int shift = 0;
  if ((m_dwStyle & 2) && pen) {
    if (m_bVertical) {
      Line(dc, pen, m_rect.left + 1, m_rect.top, m_rect.right - 1, m_rect.top);
      if (mask) Line(mask, black, m_rect.left + 1, m_rect.top, m_rect.right - 1, m_rect.top);
    } else {
      Line(dc, pen, m_rect.left, m_rect.top + 1, m_rect.left, m_rect.bottom - 1);
      if (mask) Line(mask, black, m_rect.left, m_rect.top + 1, m_rect.left, m_rect.bottom - 1);
    }
    shift = 2;
  }
  HPEN light = CreatePen(PS_SOLID, 1, Sys(kFace, 90));
  HPEN dark = CreatePen(PS_SOLID, 1, Sys(kShadow, 30));
  for (int ridge = 0; ridge < 2; ++ridge) {
    const int at = 1 + shift + 3 * ridge;
    if (m_bVertical) {
      const int y = m_rect.top + at;
      if (y + 1 >= m_rect.bottom) break;
      Line(dc, light, m_rect.left + 1, y, m_rect.right - 1, y);
      Line(dc, dark, m_rect.left + 1, y + 1, m_rect.right - 1, y + 1);
      if (mask) {
        Line(mask, black, m_rect.left + 1, y, m_rect.right - 1, y);
        Line(mask, black, m_rect.left + 1, y + 1, m_rect.right - 1, y + 1);
      }
    } else {
      const int x = m_rect.left + at;
      if (x + 1 >= m_rect.right) break;
      Line(dc, light, x, m_rect.top + 1, x, m_rect.bottom - 1);
      Line(dc, dark, x + 1, m_rect.top + 1, x + 1, m_rect.bottom - 1);
      if (mask) {
        Line(mask, black, x, m_rect.top + 1, x, m_rect.bottom - 1);
        Line(mask, black, x + 1, m_rect.top + 1, x + 1, m_rect.bottom - 1);
      }
    }
  }
  DeleteObject(light);
  DeleteObject(dark);
  return 1;
}

CQBButtonMaxMin::~CQBButtonMaxMin() = default;

// The base Init clears the shown and enabled flags, so showing and enabling must come after this
// call. The style set here lacks the 0x02000000 bit, so Draw starts out in the close button's
// look.
void CQBButtonMaxMin::Init(int kind) {
  CQBButton::Init();
  m_dwStyle = 0x01000000;
  m_nKind = kind;
}

int CQBButtonMaxMin::Event(HWND) { return 1; }

int CQBButtonMaxMin::Draw(int, HDC dc, HDC memory, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask,
                          HDC mask2) {
  if (!m_bShow || !m_bEnable) return 0;
  if (!(m_dwStyle & 0x02000000)) {
    // Without the line mode it draws as the close button does.
    DrawCloseLike(dc, memory, brush, state, fill, mask, mask2);
    return 1;
  }
  Face(dc, state, fill, &m_rect, brush, mask, mask2);
  HPEN black = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  // In the line mode no gradation or state edge is drawn: apart from the face, a press shows only
  // as the picture's one-pixel shift. The line runs one pixel past the button's far side.
  if (m_bVertical) {
    if (pen) Line(dc, pen, m_rect.left, m_rect.top, m_rect.right + 1, m_rect.top);
    if (mask) Line(mask, black, m_rect.left, m_rect.top, m_rect.right + 1, m_rect.top);
  } else {
    if (pen) Line(dc, pen, m_rect.left, m_rect.top, m_rect.left, m_rect.bottom + 1);
    if (mask) Line(mask, black, m_rect.left, m_rect.top, m_rect.left, m_rect.bottom + 1);
  }
  RECT b = m_rect;
  ++b.top;
  if (!m_bVertical) ++b.left;
  if (state == 1) {
    ++b.left;
    ++b.top;
  } else {
    --b.right;
    --b.bottom;
  }
  DrawBtnBitmap(dc, memory, &b, 1, mask);
  return 1;
}

CQBButtonOnOff::CQBButtonOnOff() { m_wCursor = 201; }
CQBButtonOnOff::~CQBButtonOnOff() = default;
void CQBButtonOnOff::Init() { m_dwStyle = 0; }
int CQBButtonOnOff::Event(HWND window) { return CQBButton::Event(window, 0); }
int CQBButtonOnOff::PtInRect(const POINT* point) const { return point ? CQBButton::PtInRect(point) : 0; }

// Draws without testing the shown and enabled flags, unlike the other buttons, though PtInRect
// still requires both. The separator lies one pixel outside the rectangle: with right at 40 it
// fills column 40.
int CQBButtonOnOff::Draw(int, HDC dc, HDC memory, int, HPEN, HBRUSH brush, int state, int fill, HDC mask,
                         HDC mask2) {
  Face(dc, state, fill, &m_rect, brush, mask, mask2);
  if (m_bVertical) {
    Separator(dc, RECT{m_rect.left, m_rect.bottom, m_rect.right, m_rect.bottom + 1}, 1);
  } else {
    Separator(dc, RECT{m_rect.right, m_rect.top, m_rect.right + 1, m_rect.bottom}, 0);
  }
  RECT r = m_rect;
  // Pressed, only the lighter edge is drawn, not the pair StateEdges makes. A horizontal button
  // 0,0,40,20 gives 1,1,40,19, framed as 1,0,40,19, and the same shifted corner moves the picture.
  if (state == 1) {
    StateGradation(dc, 1, &r);
    ++r.left;
    ++r.top;
    if (m_bVertical) {
      --r.right;
    } else {
      --r.bottom;
    }
    HPEN inner = CreatePen(PS_SOLID, 1, Sys(kHighlight, 40));
    DrawButtonEdgeRU(dc, 1, &r, inner, inner, m_bVertical, mask);
    DeleteObject(inner);
  } else if (state == 2) {
    StateGradation(dc, 2, &r);
  }
  DrawBtnBitmap(dc, memory, &r, 0, mask);
  return 1;
}

CQBButtonResize::CQBButtonResize() = default;
CQBButtonResize::~CQBButtonResize() = default;

void CQBButtonResize::Init() {
  m_dwStyle = 0x20000002;
  SetInTransparent();
}

// Sets only which side carries the line and keeps the present filling, whereas the Init without a
// parameter also resets the filling to transparent.
void CQBButtonResize::Init(int far) { m_dwStyle = far ? 0x20000001 : 0x20000002; }

int CQBButtonResize::Event(HWND) { return 1; }

// Exactly one of the three filling flags is set by each of these setters; Draw tests the
// gradation, then the plain colour, and otherwise leaves the face as painted.
void CQBButtonResize::SetInTransparent() {
  m_bTransparent = 1;
  m_bPlain = m_bGrad = 0;
}

void CQBButtonResize::SetInPlain(COLORREF colour) {
  m_bPlain = 1;
  m_bTransparent = m_bGrad = 0;
  m_col1 = colour;
}

void CQBButtonResize::SetInGrad(COLORREF colour1, COLORREF colour2) {
  m_bGrad = 1;
  m_bTransparent = m_bPlain = 0;
  m_col1 = colour1;
  m_col2 = colour2;
}

// The cursor follows a real change of direction only, so a call with the present direction keeps
// one chosen through SetCursorID.
void CQBButtonResize::SetVertical(int on) {
  if (on == m_bVertical) return;
  m_wCursor = on ? 32645 : 32644;
  CQBButton::SetVertical(on);
}

int CQBButtonResize::Draw(int, HDC dc, HDC, int, HPEN, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) {
  if (!m_bShow || !m_bEnable) return 0;
  // A pressed or hot strip has no look of its own: nothing is painted, yet the result 1 counts it
  // as drawn.
  if (state != 0) return 1;
  Face(dc, state, fill, &m_rect, brush, mask, mask2);
  const bool far = m_dwStyle == 0x20000001;
  if (m_bGrad) {
    RECT inside = m_rect;
    if (far) {
      if (m_bVertical) {
        --inside.bottom;
      } else {
        --inside.right;
      }
    }
    DrawGradation(dc, Fixed(m_col2, -9), Fixed(m_col1, -10), m_bVertical ? 0 : 1, &inside);
  } else if (m_bPlain) {
    HBRUSH plain = CreateSolidBrush(Fixed(m_col1, -10));
    FillRect(dc, &m_rect, plain);
    DeleteObject(plain);
  }
  // The line takes the last pixel row or column for the far form and the first for the other: from
  // x 50 to 54, column 53 or column 50. It is drawn after the filling, which would otherwise cover
  // it.
  RECT line;
  if (m_bVertical) {
    const int y = far ? m_rect.bottom - 1 : m_rect.top;
    line = RECT{m_rect.left, y, m_rect.right, y + 1};
  } else {
    const int x = far ? m_rect.right - 1 : m_rect.left;
    line = RECT{x, m_rect.top, x + 1, m_rect.bottom};
  }
  if (m_bGrad) {
    Separator(dc, line, m_bVertical);
  } else {
    HBRUSH dark = CreateSolidBrush(Sys(COLOR_3DDKSHADOW, 0));
    FillRect(dc, &line, dark);
    DeleteObject(dark);
  }
  // Only the line is added to the shape, not the filling of the strip.
  if (mask) FillRect(mask, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return 1;
}

CQBButtonScroll::~CQBButtonScroll() = default;

// Both forms of Init empty the rectangle, so a size and position must be given afterwards.
void CQBButtonScroll::Init() {
  m_dwStyle = 0x80000002;
  m_rect = RECT{};
}

void CQBButtonScroll::Init(int flag) {
  m_dwStyle = flag ? 0x80000001 : 0x80000002;
  m_rect = RECT{};
}

int CQBButtonScroll::Event(HWND) { return 1; }

// The second mask is not used: passing null on makes DrawBitMapButton put the centred picture into
// `mask` together with the edges.
int CQBButtonScroll::Draw(int, HDC dc, HDC memory, int, HPEN, HBRUSH brush, int state, int fill, HDC mask, HDC) {
  if (!m_bShow || !m_bEnable) return 0;
  Face(dc, state, fill, &m_rect, brush, mask, nullptr);
  return DrawBitMapButton(0, dc, memory, 0, 0, state, fill, 1, mask, nullptr);
}
