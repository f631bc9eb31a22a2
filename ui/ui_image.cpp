/*
 * Shows one picture in a panel, from a file, a numbered drawing or a numbered button image. The
 * setters and SetStyle record the source in m_nKind, and the last one set decides what OnPaint
 * draws over the panel's own painting. A file's bitmap is loaded at the first measuring or
 * painting and kept until another path is set or the panel goes. Files are shrunk to fit but not
 * enlarged, while the other two kinds fill the largest centred square.
 */
#include "ui/ui_image.h"

#include <algorithm>

#include "platform/windows.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_draw.h"

CUIImage::~CUIImage() { ReleaseBitmap(); }

void CUIImage::ReleaseBitmap() {
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
}

// The old bitmap has to go before the new path counts, since Bitmap does not load while it holds
// one. A refused path leaves the former picture in place.
int CUIImage::SetImage(const char* path, int mask, int redraw) {
  if (!path || !*path) return 0;
  ReleaseBitmap();
  m_nKind = UIIMAGE_FILE;
  m_strImage = path;
  m_bMask = mask;
  if (redraw) RePaint();
  return 1;
}

int CUIImage::SetResPict(int number, int redraw) {
  m_nKind = UIIMAGE_PICT;
  m_nPict = number;
  if (redraw) RePaint();
  return 1;
}

int CUIImage::SetResImage(int number, int redraw) {
  m_nKind = UIIMAGE_RESOURCE;
  m_nResource = number;
  if (redraw) RePaint();
  return 1;
}

// When a style names several sources the last one applied wins: the image file over the resource,
// the resource over the drawn picture. -1 stands for not given, and a mask not given becomes 0.
// Nothing is repainted here.
int CUIImage::SetStyle(const CUIStyle* style) {
  if (!CUIPanel::SetStyle(style)) return 0;
  if (style->m_nPict != -1) SetResPict(style->m_nPict, 0);
  if (style->m_nResource != -1) SetResImage(style->m_nResource, 0);
  if (!style->m_strImage.empty()) {
    SetImage(style->m_strImage.c_str(), style->m_nImageMask == -1 ? 0 : style->m_nImageMask, 0);
  }
  return 1;
}

HBITMAP CUIImage::Bitmap(HDC dc) {
  if (!m_hBitmap && m_nKind == UIIMAGE_FILE) m_hBitmap = load_bitmap(dc, m_strImage.c_str(), 0);
  return m_hBitmap;
}

// With the mask flag the file holds two halves side by side, so a bitmap 32 wide and 16 high is
// drawn as 16 by 16.
bool CUIImage::ImageSize(HDC dc, SIZE* size) {
  HBITMAP bitmap = Bitmap(dc);
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return false;
  *size = SIZE{m_bMask ? info.bmWidth / 2 : info.bmWidth, info.bmHeight};
  return true;
}

// Each side is raised on its own: a default of 20 x 10 and a file of 16 x 16 give 20 x 16. A file
// that cannot be loaded leaves the default size.
int CUIImage::GetMinimumClientSize(SIZE* size) {
  if (!size) return 0;
  *size = SIZE{m_rcDefault.right - m_rcDefault.left, m_rcDefault.bottom - m_rcDefault.top};
  if (m_nKind != UIIMAGE_FILE) return 1;
  HWND window = GetParentWnd();
  HDC dc = GetDC(window);
  SIZE image{};
  if (ImageSize(dc, &image)) {
    size->cx = std::max(size->cx, image.cx);
    size->cy = std::max(size->cy, image.cy);
  }
  ReleaseDC(window, dc);
  return 1;
}

namespace {

// A polygon filled and outlined in one colour.
void FillPolygon(HDC dc, const POINT* points, int count, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
  Polygon(dc, points, count);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace

// The mark has a fixed size, 8 x 4 or 4 x 8, whatever the box. In a 16 x 16 box at 0, 0 the
// horizontal one has its corners at (4, 6), (12, 6) and (8, 10), the last being the tip.
void CUIImage::DrawHomonymMark(HDC dc, int x, int y, int width, int height, int horizontal, COLORREF colour) {
  POINT p[3];
  if (horizontal) {
    const int a = x + (width - 8) / 2, b = y + (height - 4) / 2;
    p[0] = {a, b}, p[1] = {a + 8, b}, p[2] = {a + 4, b + 4};
  } else {
    const int a = x + (width - 4) / 2, b = y + (height - 8) / 2;
    p[0] = {a, b}, p[1] = {a, b + 8}, p[2] = {a + 4, b + 4};
  }
  FillPolygon(dc, p, 3, colour);
}

// The first three points run along the outer edge and the last three back along the inner one, a
// pixel closer, which leaves a thin band. In a 16 x 16 box at 0, 0 the horizontal mark goes (4,
// 6), (8, 10), (12, 6), then (11, 6), (8, 9), (5, 6).
void CUIImage::DrawDrmMark(HDC dc, int x, int y, int width, int height, int horizontal, COLORREF colour) {
  POINT p[6];
  if (horizontal) {
    const int a = x + (width - 8) / 2, b = y + (height - 4) / 2;
    p[0] = {a, b}, p[1] = {a + 4, b + 4}, p[2] = {a + 8, b};
    p[3] = {a + 7, b}, p[4] = {a + 4, b + 3}, p[5] = {a + 1, b};
  } else {
    const int a = x + (width - 4) / 2, b = y + (height - 8) / 2;
    p[0] = {a, b}, p[1] = {a + 4, b + 4}, p[2] = {a, b + 8};
    p[3] = {a, b + 7}, p[4] = {a + 3, b + 4}, p[5] = {a, b + 1};
  }
  FillPolygon(dc, p, 6, colour);
}

int CUIImage::OnPaint(HDC dc) {
  if (!CUIPanel::OnPaint(dc)) return 0;
  switch (m_nKind) {
    case UIIMAGE_FILE: {
      HBITMAP bitmap = Bitmap(dc);
      SIZE image{};
      // The size tests also guard the divisions below. The result is still 1, because the panel
      // itself has been painted.
      if (!bitmap || !ImageSize(dc, &image) || image.cx <= 0 || image.cy <= 0) return 1;
      RECT c{};
      GetClientRect(&c, 0);
      const int cw = c.right - c.left, ch = c.bottom - c.top;
      SIZE drawn = image;
      if (cw < image.cx || ch < image.cy) {
        // The scale is in thousandths and the tighter side sets it for both, which keeps the
        // proportions. An image of 64 x 32 in an area of 40 x 40 gives 625 and 1250, so 625 is
        // used, and it is drawn 40 x 20, 10 below the top.
        const int ratio = std::min(cw * 1000 / image.cx, ch * 1000 / image.cy);
        drawn = SIZE{image.cx * ratio / 1000, image.cy * ratio / 1000};
      }
      const int x = c.left + (cw - drawn.cx) / 2, y = c.top + (ch - drawn.cy) / 2;
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, bitmap);
      // Drops surplus rows and columns when shrinking instead of merging their pixels, so that
      // mask and picture still match.
      SetStretchBltMode(dc, COLORONCOLOR);
      if (m_bMask) {
        // The left half is the mask and goes first: its white keeps the background and its black
        // clears the picture's place. The right half is then added by OR, which needs those pixels
        // to be black already.
        StretchBlt(dc, x, y, drawn.cx, drawn.cy, memory, 0, 0, image.cx, image.cy, SRCAND);
        StretchBlt(dc, x, y, drawn.cx, drawn.cy, memory, image.cx, 0, image.cx, image.cy, SRCPAINT);
      } else {
        StretchBlt(dc, x, y, drawn.cx, drawn.cy, memory, 0, 0, image.cx, image.cy, SRCCOPY);
      }
      SelectObject(memory, old);
      DeleteDC(memory);
      return 1;
    }
    case UIIMAGE_PICT: {
      const CUIColor colour = GetColor();
      if (colour.IsTransparent()) return 1;
      // A colour not set draws in black, while a transparent one has already ended the painting
      // above.
      const COLORREF rgb = colour.NoSet() ? RGB(0, 0, 0) : static_cast<COLORREF>(colour.GetColor());
      const RECT& r = m_rcPanel;
      const int w = r.right - r.left, h = r.bottom - r.top;
      if (w <= 0 || h <= 0) return 1;
      const int side = std::min(w, h);
      const int x = r.left + (w - side) / 2, y = r.top + (h - side) / 2;
      // The numbers come in groups, and each group is rebased for its helper: 1 to 4 become 0 to
      // 3, and 5 and 6 as well as 7 and 8 become 1 and 2, told apart by the flag after them. For
      // the marks the odd number gives 0, pointing right, and the even one 1, pointing down. Other
      // numbers draw nothing.
      switch (m_nPict) {
        case 1:
        case 2:
        case 3:
        case 4:
          DrawSingleTriAngleBitmap(dc, x, y, side, side, m_nPict - 1, rgb);
          break;
        case 5:
        case 6:
          DrawTriAngleBitmap(dc, x, y, side, m_nPict - 4, 1, rgb);
          break;
        case 7:
        case 8:
          DrawTriAngleBitmap(dc, x, y, side, m_nPict - 6, 0, rgb);
          break;
        case 9:
        case 10:
          DrawHomonymMark(dc, x, y, side, side, m_nPict - 9, rgb);
          break;
        case 11:
        case 12:
          DrawDrmMark(dc, x, y, side, side, m_nPict - 11, rgb);
          break;
        default:
          break;
      }
      return 1;
    }
    case UIIMAGE_RESOURCE: {
      RECT c{};
      GetClientRect(&c, 0);
      const int w = c.right - c.left, h = c.bottom - c.top;
      // The shorter side gives the square: an area of 30 x 20 at 0, 0 gives 5 to 25 across and 0
      // to 20 down.
      const int side = std::min(w, h);
      const RECT square{c.left + (w - side) / 2, c.top + (h - side) / 2, c.left + (w - side) / 2 + side,
                        c.top + (h - side) / 2 + side};
      // The panel's pseudo state becomes the state number of the drawing helpers; one not listed
      // counts as 0.
      int state = 0;
      switch (m_nPseudoID) {
        case UIPS_SELECT:
          state = 1;
          break;
        case UIPS_FOCUS:
          state = 2;
          break;
        case UIPS_PUSH:
          state = 3;
          break;
        case UIPS_DISABLE:
          state = 4;
          break;
        default:
          break;
      }
      // Here the helper's result is returned, and an unknown number gives 0, unlike an unknown
      // drawn picture, which still gives 1.
      switch (m_nResource) {
        case 1:
          return DrawCloseBitmap(dc, &square, state);
        case 2:
          return DrawFixedBitmap(dc, &square, state);
        case 3:
          return DrawExpandBitmap(dc, &square, state);
        case 4:
          return DrawSpellAaBitmap(dc, &square, state);
        case 5:
          return DrawMenuBitmap(dc, &square, state);
        case 6:
          // Resources 6 to 9 pass 1, 0, 2 and 3: the first two are swapped, so the argument cannot
          // be had by subtracting from the number.
          return DrawSwitchBitmap(dc, &square, 1, state);
        case 7:
          return DrawSwitchBitmap(dc, &square, 0, state);
        case 8:
          return DrawSwitchBitmap(dc, &square, 2, state);
        case 9:
          return DrawSwitchBitmap(dc, &square, 3, state);
        default:
          return 0;
      }
    }
    default:
      return 1;
  }
}
