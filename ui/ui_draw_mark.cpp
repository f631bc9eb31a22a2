// Marks drawn from the library's bitmaps, the buttons that carry them,
// triangles and scroll-bar bitmaps.
#include <algorithm>
#include <string>

#include "platform/core/module_instance.h"
#include "platform/windows.h"
#include "ui/ui_draw.h"

namespace {

// Chooses a mark's bitmap from the room and the button state and combines it with what is already
// on the device context. The bitmap functions pick a cell size, NameFor adds the state's suffix,
// and DrawCentred or DrawMark does the blit. The button functions turn their flags into a state
// number and paint the face first, since a mark's mask keeps the pixels beneath it. Triangles need
// no bitmap: they are polygons filled by Solid or rows of pen lines drawn by Line. Nothing is kept
// between calls, and the GDI objects created here are deleted before returning, except the bitmap
// that CreateScrollBarBitmap hands out.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The "_f" bitmap for the states other than normal (0 and 4).
std::string NameFor(const std::string& name, int state) { return state == 0 || state == 4 ? name : name + "_f"; }

// The mask cell combined by AND, then the image cell by OR, at (x, y).
BOOL DrawMark(HDC dc, const std::string& name, int cell, int x, int y) {
  // A name with no bitmap in the module returns 0 and leaves the target as it was.
  HBITMAP bitmap = LoadBitmapA(hInst, name.c_str());
  if (!bitmap) return 0;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The bitmap holds two cells side by side, the mask at column 0 and the image at column `cell`.
  // White mask pixels keep the target and black ones clear it, so the OR has to come second, and
  // the image must be black wherever the mask is white.
  BitBlt(dc, x, y, cell, cell, memory, 0, 0, SRCAND);
  BitBlt(dc, x, y, cell, cell, memory, cell, 0, SRCPAINT);
  // A bitmap still selected into a device context cannot be deleted, so the old one goes back
  // first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return 1;
}

// Half the spare room goes on each side: a cell of 12 in a rectangle 20 by 30 starts 4 from the
// left and 9 from the top. A rectangle smaller than the cell gives a negative offset, and the mark
// hangs over its edges.
BOOL DrawCentred(HDC dc, const RECT* rect, const std::string& name, int cell) {
  if (!rect) return 0;
  return DrawMark(dc, name, cell, rect->left + (Width(*rect) - cell) / 2, rect->top + (Height(*rect) - cell) / 2);
}

int Smaller(const RECT& r) { return std::min(Width(r), Height(r)); }

// The three sizes of a mark: the largest from `large`, the smallest below
// `middle`.
int CellOf(const RECT* rect, int large, int middle, int small) {
  // A null rectangle counts as size 0 and takes the small cell; DrawCentred then refuses it. With
  // 18, 10 and 6, a shorter side of 17 gives 10 and one of 9 gives 6.
  const int m = rect ? Smaller(*rect) : 0;
  return m >= large ? large : m < middle ? small : middle;
}

void Solid(HDC dc, const POINT* points, int count, COLORREF colour) {
  // Polygon outlines with the pen and fills with the brush, so both take the colour; otherwise the
  // edge would show the pen the context already had.
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  const int oldMode = SetPolyFillMode(dc, WINDING);
  Polygon(dc, points, count);
  SetPolyFillMode(dc, oldMode);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// LineTo leaves out its end point, so callers pass one past the last pixel they want.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// Pressed wins when both flags are set.
int ButtonState(int pressed, int hot) { return pressed ? 1 : hot ? 2 : 0; }

}  // namespace

BOOL DrawCloseBitmap(HDC dc, const RECT* rect, int state) { return DrawCentred(dc, rect, NameFor("CloseBMP", state), 12); }

BOOL DrawFixedBitmap(HDC dc, const RECT* rect, int state) {
  const int cell = CellOf(rect, 18, 10, 6);
  return DrawCentred(dc, rect, NameFor("PosPin" + std::to_string(cell), state), cell);
}

BOOL DrawExpandBitmap(HDC dc, const RECT* rect, int state) {
  const int cell = CellOf(rect, 18, 10, 6);
  return DrawCentred(dc, rect, NameFor("CharExpand" + std::to_string(cell), state), cell);
}

BOOL DrawSpellAaBitmap(HDC dc, const RECT* rect, int state) {
  const int cell = CellOf(rect, 20, 12, 8);
  return DrawCentred(dc, rect, NameFor("SpellAa" + std::to_string(cell), state), cell);
}

BOOL DrawMenuBitmap(HDC dc, const RECT* rect, int state) {
  const int cell = CellOf(rect, 20, 12, 8);
  return DrawCentred(dc, rect, NameFor("Menu" + std::to_string(cell), state), cell);
}

// The mark is centred in a square of the shorter side at the bottom left, not in the whole
// rectangle: in one 20 wide and 40 high it sits 4 from the left and 4 above the bottom. Kinds 2
// and 3 share a bitmap; another kind draws nothing and returns 0.
BOOL DrawSwitchBitmap(HDC dc, const RECT* rect, int kind, int state) {
  const char* name = kind == 0 ? "SwitchHomonymBMP" : kind == 1 ? "SwitchWickettBMP"
                                                   : kind == 2 || kind == 3 ? "ScrollCmntWndBMP" : nullptr;
  if (!name || !rect) return 0;
  constexpr int kCell = 12;
  const int m = Smaller(*rect);
  return DrawMark(dc, NameFor(name, state), kCell, rect->left + (m - kCell) / 2, rect->bottom - kCell - (m - kCell) / 2);
}

void DrawCloseButton(HDC dc, const RECT* rect, int pressed, int hot) {
  const int state = ButtonState(pressed, hot);
  DrawGradButton(dc, rect, state);
  DrawCloseBitmap(dc, rect, state);
}

void DrawFixedButton(HDC dc, int fixed, const RECT* rect, int pressed, int hot) {
  // Fixed overrides pressed and hot, and state 3 also selects the "_f" bitmap.
  const int state = fixed ? 3 : ButtonState(pressed, hot);
  DrawGradButton(dc, rect, state);
  DrawFixedBitmap(dc, rect, state);
}

void DrawMenuButton(HDC dc, const RECT* rect, int pressed, int hot, int flat) {
  const int state = ButtonState(pressed, hot);
  if (flat) {
    DrawFlatButton(dc, rect, state);
  } else {
    DrawGradButton(dc, rect, state);
  }
  DrawMenuBitmap(dc, rect, state);
}

void DrawExpandButton(HDC dc, int, const RECT* rect, int inverted) {
  if (!rect) return;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  DrawRect(dc, face, face, rect);
  // The height alone picks the cell, and the mark sits in a square of that height at the left: a
  // height of 22 gives cell 18 with 2 around it.
  const int h = Height(*rect);
  const int cell = h > 20 ? 18 : h > 12 ? 10 : 6;
  DrawMark(dc, "CharExpand" + std::to_string(cell), cell, rect->left + (h - cell) / 2,
           rect->bottom - cell - (h - cell) / 2);
  // Inverting before the frame is drawn leaves the frame in its own colours.
  if (inverted) InvertRect(dc, rect);
  DrawButtonFrame3(dc, rect, 0);
}

void DrawSortButton(HDC dc, int pressed, const RECT* rect, int inversion, int kind) {
  if (!rect) return;
  const int w = Width(*rect), h = Height(*rect);
  // The right quarter is the drop part: a width of 40 puts the divider at left + 30 and leaves 10
  // for it.
  const int divider = rect->left + 3 * w / 4;
  const RECT drop{divider, rect->top, rect->right, rect->bottom};
  FillRect(dc, rect, GetSysColorBrush(pressed ? COLOR_WINDOW : COLOR_BTNFACE));
  const int cell = h > 21 ? 20 : h < 14 ? 8 : 12;
  if (kind == 3) {
    DrawMark(dc, "SpellAa" + std::to_string(cell), cell, rect->left + (h - cell) / 2,
             rect->bottom - cell - (h - cell) / 2);
  }
  // A pressed button shows neither divider nor triangle, and the divider also needs `inversion` to
  // be 0. The triangle spans three rows around the middle height, 5, 3 and 1 pixels wide.
  if ((kind == 0 || kind == 1) && !pressed) {
    if (inversion == 0) DrawKugiriLine(dc, POINT{divider, rect->top + 1}, h - 2, 1, 0);
    const int x0 = divider + (rect->right - divider - 7) / 2;
    const int ym = rect->top + h / 2;
    const POINT points[] = {{x0, ym - 1}, {x0 + 4, ym - 1}, {x0 + 2, ym + 1}};
    Solid(dc, points, 3, GetSysColor(COLOR_BTNTEXT));
  }
  if (inversion == 1) InvertRect(dc, rect);
  if (inversion == 2) InvertRect(dc, &drop);
  DrawButtonFrame4(dc, rect, 0);
}

void DrawTriAngleMenuMark(HDC dc, int x, int y, int size, int enabled) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  // The mark points right and is built from vertical lines, tip first. For size 16, n is 4: the
  // tip is one pixel at x + 8, and the last line, at x + 5, is 7 pixels tall.
  const int n = size / 2 - size / 4;
  const int centre = y + size / 2;
  for (int k = n; k >= 1; --k) {
    const int column = x + size / 4 + k;
    const int half = n - k;
    Line(dc, column, centre - half, column, centre + half + 1);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Two triangles of size/4 lines, tip first, one behind the other along the
// pointing direction, centred on the square's middle line.
void DrawTriAngleBitmap(HDC dc, int x, int y, int size, int type, int vertical, COLORREF colour) {
  if (colour == kNoUIColor) colour = GetSysColor(COLOR_BTNTEXT);
  const int depth = size / 4;
  // A size below 4 gives no lines, so the function returns before a pen is made.
  if (depth <= 0 || (type != 1 && type != 2)) return;
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  const int first = vertical ? y + size / 2 - depth - 1 : x + size / 2 - depth - 1;
  const int middle = vertical ? x + size / 2 - 1 : y + size / 2;
  // Up and left have the tips first; down and right the bases.
  const bool tipFirst = vertical ? type == 1 : type == 2;
  for (int line = 0; line < 2 * depth; ++line) {
    // The remainder starts the shape again for the second triangle. Size 16 has depth 4, and tip
    // first `half` runs 0, 1, 2, 3 twice, for lines of 1, 3, 5 and 7 pixels.
    const int inTriangle = line % depth;
    const int half = tipFirst ? inTriangle : depth - 1 - inTriangle;
    const int along = first + line;
    if (vertical) {
      Line(dc, middle - half, along, middle + half + 1, along);
    } else {
      Line(dc, along, middle - half, along, middle + half + 1);
    }
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Types 0 to 3 point up, down, left and right; another type draws nothing. One base corner is the
// other mirrored about the truncated centre, which keeps the shape symmetrical: with x 0 and w 14,
// corners 3 and 11 both stand 4 from 7, where 3 * w / 4 would give 10.
void DrawSingleTriAngleBitmap(HDC dc, int x, int y, int w, int h, int type, COLORREF colour) {
  POINT p[3];
  switch (type) {
    case 0:
      p[0] = {x + w / 2, y + h / 3};
      p[1] = {x + w / 4, y + 2 * h / 3};
      p[2] = {2 * (x + w / 2) - (x + w / 4), y + 2 * h / 3};
      break;
    case 1:
      p[0] = {x + w / 4, y + h / 3};
      p[1] = {2 * (x + w / 2) - (x + w / 4), y + h / 3};
      p[2] = {x + w / 2, y + 2 * h / 3};
      break;
    case 2:
      p[0] = {x + w / 3, y + h / 2};
      p[1] = {x + 2 * w / 3, y + h / 4};
      p[2] = {x + 2 * w / 3, 2 * (y + h / 2) - (y + h / 4)};
      break;
    case 3:
      p[0] = {x + w / 3, y + h / 4};
      p[1] = {x + w / 3, 2 * (y + h / 2) - (y + h / 4)};
      p[2] = {x + 2 * w / 3, y + h / 2};
      break;
    default:
      return;
  }
  Solid(dc, p, 3, colour);
}

// The caller owns the returned bitmap and has to delete it; null means it could not be made.
HBITMAP CreateScrollBarBitmap(HDC dc, int w, int h, int type, COLORREF colour) {
  // Made from `dc`, because a fresh memory context holds a monochrome bitmap and would yield
  // another monochrome one.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  if (!bitmap) return nullptr;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(memory, pen);
  HGDIOBJ oldBrush = SelectObject(memory, GetSysColorBrush(COLOR_SCROLLBAR));
  Rectangle(memory, 0, type == 0 ? 1 : 0, w, h);
  SelectObject(memory, oldBrush);
  SelectObject(memory, oldPen);
  DeleteObject(pen);
  POINT p[3];
  switch (type) {
    case 0:
      p[0] = {w / 2, h / 3};
      p[1] = {w / 4, 2 * h / 3};
      p[2] = {w / 4 + w / 2 + w % 2, 2 * h / 3};
      break;
    case 1:
      p[0] = {w / 4, h / 3};
      p[1] = {w / 4 + w / 2 + w % 2, h / 3};
      p[2] = {w / 2, 2 * h / 3};
      break;
    case 2:
      p[0] = {w / 3, h / 2};
      p[1] = {2 * w / 3, h / 4};
      p[2] = {2 * w / 3, h / 4 + h / 2 + h % 2};
      break;
    default:
      p[0] = {w / 3, h / 4};
      p[1] = {w / 3, h / 4 + h / 2 + h % 2};
      p[2] = {2 * w / 3, h / 2};
      break;
  }
  // `colour` acts as a switch here: kNoUIColor gives the grey text colour, and another value gives
  // the button text colour, whatever it is.
  Solid(memory, p, 3, GetSysColor(colour == kNoUIColor ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  // Selected out so that the bitmap outlives the memory context and can be selected into another.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  return bitmap;
}
