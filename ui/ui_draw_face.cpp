// Faces and frames of buttons and windows.
#include <algorithm>

#include "platform/windows.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"

namespace {

// PaintUIFace tests these two mode bits in this order, so a mode with both set takes the copy
// branch, and a mode with neither draws nothing yet still answers 1.
constexpr DWORD kCopySource = 0x10000;
constexpr DWORD kHalftone = 0x20000;
// Side bits name the sides to leave out, not the sides to draw: 0 gives a whole frame, 5 only top
// and bottom, 15 nothing.
constexpr int kSideLeft = 1, kSideTop = 2, kSideRight = 4, kSideBottom = 8;

COLORREF Named(int named) { return static_cast<COLORREF>(CUIColor::QuibColorToRGB(static_cast<QBCOL>(named))); }

// The brush is handed to FillRect and never selected into the dc, so it can be deleted at once.
// FillRect leaves out the right column and the bottom row of the rectangle.
void FillSolid(HDC dc, const RECT* rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, rect, brush);
  DeleteObject(brush);
}

// A hollow rectangle with a one-pixel pen of the colour.
void Outline(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The null brush keeps Rectangle from painting the interior, so a gradation or fill drawn
  // beforehand stays visible inside the outline.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, left, top, right, bottom);
  // Both old objects go back before the pen is deleted, because GDI cannot delete a pen that is
  // still selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// LineTo does not draw its end point, so callers pass an end one pixel past the last one wanted,
// in the direction of travel: from (L, B - 1) to (L, T - 1) covers rows B - 1 up to T.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// Makes a new pen on each call; the caller must delete it.
HPEN SysPen(int index) { return CreatePen(PS_SOLID, 1, GetSysColor(index)); }

// One frame's geometry and flags. Right and bottom are exclusive: the frame's own lines lie at R -
// 1 and B - 1, the outer lines one pixel outside it. Only bit 0 of pushed means pressed, so the 2
// that DrawButtonFrame2 passes counts as raised.
struct Frame {
  int pushed, left, top, right, bottom, corners, sides;
  bool Drawn(int side) const { return (sides & side) == 0; }
  bool Pressed() const { return (pushed & 1) != 0; }
};

// The outer line of one side, as the pressed or raised state asks for it.
void OuterLine(HDC dc, const Frame& f, int side) {
  // Draws with whatever pen the caller has selected. A pressed frame has outer lines only at the
  // left and top, a raised one only at the right and bottom; other sides draw nothing. For a
  // raised frame with R = 20 and B = 10, the right line at x = 20 and the bottom line at y = 10
  // both include the pixel (20, 10), which closes the corner.
  const int L = f.left, T = f.top, R = f.right, B = f.bottom;
  if (f.Pressed()) {
    if (side == kSideLeft) Line(dc, L - 1, T - 1, L - 1, B);
    if (side == kSideTop) Line(dc, R - 1, T - 1, L - 2, T - 1);
  } else {
    if (side == kSideRight) Line(dc, R, T, R, B + 1);
    if (side == kSideBottom) Line(dc, L, B, R + 1, B);
  }
}

// The whole outline in black on the mask, with the outer lines the state
// calls for when there is an outer pen.
void MaskOutline(HDC mask, const Frame& f, bool outer) {
  const int L = f.left, T = f.top, R = f.right, B = f.bottom;
  HGDIOBJ old = SelectObject(mask, GetStockObject(BLACK_PEN));
  // Each side runs the full length here, corners included, so the corner bits have no effect on
  // the mask.
  const struct {
    int side, x0, y0, x1, y1;
  } sides[] = {{kSideLeft, L, B - 1, L, T - 1},
               {kSideTop, L, T, R, T},
               {kSideRight, R - 1, T, R - 1, B},
               {kSideBottom, R - 1, B - 1, L - 1, B - 1}};
  for (const auto& s : sides) {
    if (!f.Drawn(s.side)) continue;
    Line(mask, s.x0, s.y0, s.x1, s.y1);
    if (outer) OuterLine(mask, f, s.side);
  }
  SelectObject(mask, old);
}

// The four sides of a frame with their pens (steps shared by the two frame
// functions): the pen of each side is chosen by the caller.
void Sides(HDC dc, const Frame& f, HPEN leftPen, HPEN topPen, HPEN rightPen, HPEN bottomPen) {
  // Leaves the last pen selected, so the caller has to save and restore the dc's original pen.
  // With no corner bits, the top line stops at R - 2 and the top right pixel belongs to the right
  // side, while the bottom line stops at L + 1 and the bottom left pixel belongs to the left side.
  const int L = f.left, T = f.top, R = f.right, B = f.bottom;
  const bool joinTopRight = (f.corners & 2) != 0;
  const bool longBottom = (f.corners & 1) != 0;
  if (f.Drawn(kSideLeft)) {
    SelectObject(dc, leftPen);
    Line(dc, L, B - 1, L, T - 1);
  }
  if (f.Drawn(kSideTop)) {
    SelectObject(dc, topPen);
    Line(dc, L, T, joinTopRight ? R : R - 1, T);
  }
  if (f.Drawn(kSideRight)) {
    SelectObject(dc, rightPen);
    // When the top line takes the corner pixel, the right line starts one row lower so that it
    // does not paint over it.
    Line(dc, R - 1, joinTopRight ? T + 1 : T, R - 1, B);
  }
  if (f.Drawn(kSideBottom)) {
    SelectObject(dc, bottomPen);
    // The bottom is drawn last, so when lengthened it replaces the left side's pixel in the bottom
    // left corner with its own pen.
    Line(dc, R - 1, B - 1, longBottom ? L - 1 : L, B - 1);
  }
}

bool AllSidesLeftOut(int sides) {
  return (sides & (kSideLeft | kSideTop | kSideRight | kSideBottom)) ==
         (kSideLeft | kSideTop | kSideRight | kSideBottom);
}

}  // namespace

BOOL DrawGradation(HDC dc, COLORREF colour1, COLORREF colour2, int mode, const RECT* rect) {
  if (!dc || !rect) return 0;
  if (colour1 == colour2) {
    FillSolid(dc, rect, colour1);
    return 1;
  }
  TRIVERTEX vertices[2] = {};
  vertices[0].x = rect->left;
  vertices[0].y = rect->top;
  // TRIVERTEX channels are 16 bits wide with the intensity in the high byte, hence the shift: 0xFF
  // becomes 0xFF00.
  vertices[0].Red = static_cast<USHORT>(GetRValue(colour1) << 8);
  vertices[0].Green = static_cast<USHORT>(GetGValue(colour1) << 8);
  vertices[0].Blue = static_cast<USHORT>(GetBValue(colour1) << 8);
  vertices[1].x = rect->right;
  vertices[1].y = rect->bottom;
  vertices[1].Red = static_cast<USHORT>(GetRValue(colour2) << 8);
  vertices[1].Green = static_cast<USHORT>(GetGValue(colour2) << 8);
  vertices[1].Blue = static_cast<USHORT>(GetBValue(colour2) << 8);
  // The mesh names the vertices by index: 0 is the upper left corner, 1 the lower right.
  GRADIENT_RECT mesh{0, 1};
  return GradientFill(dc, vertices, 2, &mesh, 1, mode == 1 ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void DrawGradButton(HDC dc, const RECT* rect, int state) {
  if (!rect) return;
  const RECT& r = *rect;
  switch (state) {
    case 0:
      DrawGradation(dc, Named(9), Named(10), 1, rect);
      break;
    case 1:
    case 3:
      DrawGradation(dc, Named(14), Named(15), 1, rect);
      // The gradation goes first, then two nested rings over its edge. For a rectangle 0, 0, 20,
      // 10 the gradation covers columns 0 to 19, the outer ring 0 to 20 and the inner ring 1 to
      // 19, so the outer ring reaches one pixel past the rectangle at the right and bottom.
      Outline(dc, r.left, r.top, r.right + 1, r.bottom + 1, Named(17));
      Outline(dc, r.left + 1, r.top + 1, r.right, r.bottom, Named(18));
      break;
    case 2:
      DrawGradation(dc, Named(11), Named(12), 1, rect);
      Outline(dc, r.left, r.top, r.right + 1, r.bottom + 1, Named(17));
      break;
    default:
      break;
  }
}

void DrawFlatButton(HDC dc, const RECT* rect, int state) {
  if (!rect) return;
  switch (state) {
    case 0:
      FillSolid(dc, rect, Named(23));
      break;
    case 1:
    case 3:
      FillSolid(dc, rect, Named(25));
      break;
    case 2:
      FillSolid(dc, rect, Named(24));
      break;
    default:
      break;
  }
}

void DrawWindowFrame(HDC dc, const RECT* rect) {
  // The right and bottom are passed unchanged, so this outline stays within the rectangle, unlike
  // the rings of DrawGradButton.
  if (rect) Outline(dc, rect->left, rect->top, rect->right, rect->bottom, Named(1));
}

void DrawRect2(HDC dc, COLORREF fill, COLORREF frame, const RECT* rect) {
  if (!rect || (fill == kNoUIColor && frame == kNoUIColor)) return;
  HPEN pen = frame == kNoUIColor ? nullptr : CreatePen(PS_SOLID, 0, frame);
  HBRUSH brush = fill == kNoUIColor ? nullptr : CreateSolidBrush(fill);
  // The stock null pen or brush stands in for a missing colour; without it Rectangle would use
  // whatever the dc had selected.
  HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
  // With a null pen, Rectangle draws one pixel less in width and height, so a fill without a frame
  // covers just the rectangle itself: 0, 0, 20, 10 gives columns 0 to 19 and rows 0 to 9.
  Rectangle(dc, rect->left, rect->top, rect->right + 1, rect->bottom + 1);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  if (brush) DeleteObject(brush);
  if (pen) DeleteObject(pen);
}

// Two colours: the frame stays visible, the fill goes inside it (filling
// the frame's own area, as the frame's outline would be covered, shows
// only the fill).
void DrawRect(HDC dc, COLORREF fill, COLORREF frame, const RECT* rect) {
  if (!rect) return;
  RECT area = *rect;
  if (fill != frame) {
    if (frame != kNoUIColor) Outline(dc, rect->left, rect->top, rect->right - 1, rect->bottom - 1, frame);
    // For 0, 0, 10, 10 the frame covers 0 to 8 and the fill 1 to 7. The inset applies even when
    // the frame is kNoUIColor.
    area = RECT{rect->left + 1, rect->top + 1, rect->right - 2, rect->bottom - 2};
  }
  // A rectangle three pixels wide or high or smaller has no room inside the frame, so only the
  // frame is drawn.
  if (fill == kNoUIColor || area.right <= area.left || area.bottom <= area.top) return;
  HBRUSH brush = CreateSolidBrush(fill);
  PaintUIFace(dc, 0, kCopySource, &area, brush, nullptr, 0, 0);
  DeleteObject(brush);
}

int PaintUIFace(HDC dc, DWORD, DWORD mode, const RECT* rect, HBRUSH brush, HDC source, int sourceX, int sourceY) {
  if (!dc) return 0;
  if (!rect) return 1;
  if (mode & kCopySource) {
    if (source) {
      BitBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, source, sourceX,
             sourceY, SRCCOPY);
    } else {
      FillRect(dc, rect, brush);
    }
  } else if (mode & kHalftone) {
    HBRUSH halftone = GetHalftoneBrush();
    // A monochrome pattern brush takes the dc's text colour for its 0 bits and the background
    // colour for its 1 bits, so both must be set before PatBlt and put back afterwards.
    const COLORREF text = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
    const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ old = SelectObject(dc, halftone);
    PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
    SelectObject(dc, old);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    DeleteObject(halftone);
  }
  return 1;
}

void Draw3DHalftonBrush(HDC dc, const RECT* rect) { PaintUIFace(dc, 0x40000, kHalftone, rect, nullptr, nullptr, 0, 0); }

// Paints on the target; the first dc is ignored, and the answer is 1 whatever DrawGradation
// returns.
int PaintUICaption(HDC, HDC target, const RECT* rect) {
  DrawGradation(target, Named(4), Named(5), 1, rect);
  return 1;
}

void DrawUIBorder(const RECT* rect) {
  if (!rect) return;
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (!screen) return;
  const int cx = GetSystemMetrics(SM_CXBORDER), cy = GetSystemMetrics(SM_CYBORDER);
  const int w = rect->right - rect->left, h = rect->bottom - rect->top;
  HGDIOBJ old = SelectObject(screen, GetStockObject(GRAY_BRUSH));
  // PATINVERT combines the brush with the screen by exclusive or, so a second call with the same
  // rectangle restores the pixels, provided they were not repainted in between.
  PatBlt(screen, rect->left, rect->top, w, cy, PATINVERT);
  PatBlt(screen, rect->left, rect->bottom - cy, w, cy, PATINVERT);
  // The side strips leave out the rows of the top and bottom strips; overlapping corners would be
  // inverted twice and vanish. With cy = 1 and h = 100 they are 98 rows high.
  PatBlt(screen, rect->left, rect->top + cy, cx, h - 2 * cy, PATINVERT);
  PatBlt(screen, rect->right - cx, rect->top + cy, cx, h - 2 * cy, PATINVERT);
  SelectObject(screen, old);
  DeleteDC(screen);
}

int DrawUIFrame2(HDC dc, DWORD, int pushed, int left, int top, int right, int bottom, HPEN light, HPEN dark,
                 HPEN outer, int corners, int sides, HDC mask) {
  const Frame f{pushed, left, top, right, bottom, corners, sides};
  // With every side left out the mask is not touched either.
  if (AllSidesLeftOut(sides)) return 1;
  // This selection serves to save the dc's old pen; Sides then selects its own.
  HGDIOBJ old = SelectObject(dc, light);
  const bool pressed = f.Pressed();
  // Raised, the left and top are light and the right and bottom dark; pressed swaps them.
  HPEN first = pressed ? dark : light, second = pressed ? light : dark;
  Sides(dc, f, first, first, second, second);
  if (outer) {
    SelectObject(dc, outer);
    for (int side : {kSideLeft, kSideTop, kSideRight, kSideBottom}) {
      if (f.Drawn(side)) OuterLine(dc, f, side);
    }
  }
  SelectObject(dc, old);
  if (mask) MaskOutline(mask, f, outer != nullptr);
  return 1;
}

int DrawUIFrame(HDC dc, DWORD, int pushed, int left, int top, int right, int bottom, HPEN, HPEN dark, HPEN outer,
                int corners, int sides, HDC mask) {
  const Frame f{pushed, left, top, right, bottom, corners, sides};
  if (AllSidesLeftOut(sides)) return 1;
  HGDIOBJ old = SelectObject(dc, dark);
  // With a single pen, the corner bits change the picture only where a neighbouring side is left
  // out.
  Sides(dc, f, dark, dark, dark, dark);
  SelectObject(dc, old);
  // The outer pen is never drawn with here, but passing one still adds the outer lines to the
  // mask, and pushed decides which.
  if (mask) MaskOutline(mask, f, outer != nullptr);
  return 1;
}

void DrawButtonFrame1(HDC dc, const RECT* rect, int pushed) {
  HPEN light = SysPen(COLOR_BTNHIGHLIGHT), dark = SysPen(COLOR_BTNSHADOW), outer = SysPen(COLOR_3DDKSHADOW);
  if (dc && rect) {
    // The added 1 puts the right and bottom lines on rect->right and rect->bottom themselves, one
    // pixel further out than in the other button frames.
    DrawUIFrame(dc, 0, pushed != 0, rect->left, rect->top, rect->right + 1, rect->bottom + 1, light, dark, outer, 1,
                0, nullptr);
  }
  DeleteObject(outer);
  DeleteObject(dark);
  DeleteObject(light);
}

void DrawButtonFrame2(HDC dc, const RECT* rect, int pushed) {
  if (!rect) return;
  HPEN light = SysPen(COLOR_BTNHIGHLIGHT), dark = SysPen(COLOR_BTNSHADOW);
  DrawUIFrame(dc, 0, pushed == 0 ? 2 : 1, rect->left, rect->top, rect->right, rect->bottom, light, dark, nullptr, 1,
              0, nullptr);
  DeleteObject(dark);
  DeleteObject(light);
}

void DrawButtonFrame3(HDC dc, const RECT* rect, int pushed) {
  if (!rect) return;
  HPEN pen = SysPen(COLOR_BTNSHADOW);
  DrawUIFrame(dc, 0, pushed != 0, rect->left, rect->top, rect->right, rect->bottom, pen, pen, pen, 2, 0, nullptr);
  DeleteObject(pen);
}

void DrawButtonFrame4(HDC dc, const RECT* rect, int pushed) {
  if (!rect) return;
  HPEN light = SysPen(COLOR_BTNHIGHLIGHT), dark = SysPen(COLOR_BTNSHADOW), outer = SysPen(COLOR_3DDKSHADOW);
  if (pushed) {
    // Pressed moves the left and top lines in by one pixel and keeps the right and bottom in
    // place: for 0, 0, 20, 10 the frame spans columns 1 to 19 instead of 0 to 19.
    DrawUIFrame(dc, 0, 1, rect->left + 1, rect->top + 1, rect->right, rect->bottom, light, dark, outer, 2, 0,
                nullptr);
  } else {
    // The darker outer pen is passed in the dark position, so the raised frame is drawn in
    // COLOR_3DDKSHADOW and the pressed one in COLOR_BTNSHADOW.
    DrawUIFrame(dc, 0, 0, rect->left, rect->top, rect->right, rect->bottom, light, outer, nullptr, 1, 0, nullptr);
  }
  DeleteObject(outer);
  DeleteObject(dark);
  DeleteObject(light);
}

void DrawKugiriLine(HDC dc, POINT point, int length, int vertical, int) {
  HPEN pen = SysPen(COLOR_BTNSHADOW);
  HGDIOBJ old = SelectObject(dc, pen);
  if (vertical) {
    // A vertical separator lies one column left of the point, a horizontal one right on it; both
    // are length pixels long.
    Line(dc, point.x - 1, point.y, point.x - 1, point.y + length);
  } else {
    Line(dc, point.x, point.y, point.x + length, point.y);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

HBRUSH GetHalftoneBrush() {
  // Rows of 16 bits (word-aligned): a checkerboard.
  const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
  // Each row uses only 8 of its 16 bits. Both bytes of a row are equal, so byte order does not
  // matter, and alternate rows are shifted by one pixel.
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  if (!pattern) return nullptr;
  HBRUSH brush = CreatePatternBrush(pattern);
  // The brush keeps its own copy of the pattern, so the bitmap can go at once.
  DeleteObject(pattern);
  return brush;
}
