/*
 * Holds a description of a fill and paints it into a rectangle. The setters record a kind and its
 * values, and Fill chooses the drawing by that kind. Only a picture needs a lasting GDI object:
 * Bitmap loads it from the stored path when Fill or GetImageRgn first asks, and it is kept until
 * the path is set or changed or the object goes. Brushes and memory surfaces are made and deleted
 * within one call of Fill.
 */
#include "ui/ui_fill.h"

#include "platform/windows.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_draw.h"

CUIFill::~CUIFill() { ReleaseBitmap(); }

// The null matters as much as the delete: it makes Bitmap load again and keeps the destructor from
// deleting a handle twice.
void CUIFill::ReleaseBitmap() {
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
}

bool CUIFill::SetFillColor(const CUIColor& colour) {
  if (colour.NoSet()) return false;
  m_nType = UIFILL_COLOR;
  m_color1 = colour;
  return true;
}

bool CUIFill::SetFillGradation(const CUIColor& colour1, const CUIColor& colour2, int pattern) {
  if (colour1.NoSet() || colour2.NoSet()) return false;
  m_nType = UIFILL_GRADATION;
  m_color1 = colour1;
  m_color2 = colour2;
  m_nPattern = pattern;
  return true;
}

bool CUIFill::SetFillHalftone(const CUIColor& colour1, const CUIColor& colour2) {
  if (colour1.NoSet() || colour2.NoSet()) return false;
  m_nType = UIFILL_HALFTONE;
  m_color1 = colour1;
  m_color2 = colour2;
  return true;
}

bool CUIFill::SetFillImage(const char* path, int mask) {
  if (!path || !*path) return false;
  // Dropped even when the path is the same, so setting a picture again rereads its file at the
  // next drawing.
  ReleaseBitmap();
  m_strImage = path;
  m_bMask = mask;
  m_nType = UIFILL_IMAGE;
  return true;
}

bool CUIFill::GetFillColor(CUIColor& colour) const {
  if (m_color1.NoSet()) return false;
  colour = m_color1;
  return true;
}

void CUIFill::SetData(const CUIFill& other) {
  if (&other == this) return;
  // The loaded picture stays valid only while the path is equal, and this has to be compared
  // before m_strImage is overwritten. The other object's handle is not taken over, as both
  // destructors would then delete it.
  if (m_strImage != other.m_strImage) ReleaseBitmap();
  m_nType = other.m_nType;
  m_color1 = other.m_color1;
  m_color2 = other.m_color2;
  m_nPattern = other.m_nPattern;
  m_strImage = other.m_strImage;
  m_bMask = other.m_bMask;
}

// When loading gives null nothing is remembered about it, so the next call tries again.
HBITMAP CUIFill::Bitmap() {
  if (!m_hBitmap && !m_strImage.empty()) {
    HDC screen = GetDC(nullptr);
    m_hBitmap = load_bitmap(screen, m_strImage.c_str(), 0);
    ReleaseDC(nullptr, screen);
  }
  return m_hBitmap;
}

int CUIFill::Fill(HDC dc, const RECT* rect) {
  if (!rect) return 1;
  switch (m_nType) {
    case UIFILL_COLOR:
      if (!m_color1.IsTransparent()) {
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(m_color1.GetColor()));
        FillRect(dc, rect, brush);
        DeleteObject(brush);
      }
      break;
    case UIFILL_GRADATION:
      if (!m_color1.IsTransparent() && !m_color2.IsTransparent()) {
        DrawGradation(dc, static_cast<COLORREF>(m_color1.GetColor()), static_cast<COLORREF>(m_color2.GetColor()),
                      m_nPattern, rect);
      }
      break;
    // A pattern brush is aligned to the origin of the DC it paints on. Painting at 0, 0 of a
    // memory bitmap and copying the result makes the tiles start at the rectangle's corner
    // wherever that lies.
    case UIFILL_IMAGE: {
      HBITMAP picture = Bitmap();
      if (!picture) break;
      // The picture tiled from the rectangle's corner: a pattern brush over
      // a bitmap of the rectangle's size, copied into place.
      const int w = rect->right - rect->left, h = rect->bottom - rect->top;
      HDC memory = CreateCompatibleDC(dc);
      HBITMAP area = CreateCompatibleBitmap(dc, w, h);
      HBRUSH pattern = CreatePatternBrush(picture);
      if (memory && area && pattern) {
        HGDIOBJ oldBitmap = SelectObject(memory, area);
        HGDIOBJ oldBrush = SelectObject(memory, pattern);
        PatBlt(memory, 0, 0, w, h, PATCOPY);
        BitBlt(dc, rect->left, rect->top, w, h, memory, 0, 0, SRCCOPY);
        // The old objects go back first, because a bitmap or brush must not be deleted while
        // selected into a DC.
        SelectObject(memory, oldBrush);
        SelectObject(memory, oldBitmap);
      }
      if (pattern) DeleteObject(pattern);
      if (area) DeleteObject(area);
      if (memory) DeleteDC(memory);
      break;
    }
    case UIFILL_HALFTONE: {
      HBRUSH halftone = GetHalftoneBrush();
      // The halftone's two colours are handed over as the DC's text and background colours, so the
      // caller's own are kept and put back after painting.
      const COLORREF text = SetTextColor(dc, static_cast<COLORREF>(m_color1.GetColor()));
      const COLORREF back = SetBkColor(dc, static_cast<COLORREF>(m_color2.GetColor()));
      HGDIOBJ old = SelectObject(dc, halftone);
      PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
      SelectObject(dc, old);
      SetTextColor(dc, text);
      SetBkColor(dc, back);
      DeleteObject(halftone);
      break;
    }
    default:
      break;
  }
  return 1;
}

// The caller owns the returned region. With the mask flag the rectangle is not used: the region
// comes from the picture alone and is null when that cannot be loaded.
HRGN CUIFill::GetImageRgn(const RECT* rect) {
  if (!m_bMask) return rect ? CreateRectRgnIndirect(rect) : nullptr;
  HBITMAP picture = Bitmap();
  if (!picture) return nullptr;
  HDC screen = GetDC(nullptr);
  HRGN region = createRgnFromBMP(screen, picture, 0);
  ReleaseDC(nullptr, screen);
  return region;
}
