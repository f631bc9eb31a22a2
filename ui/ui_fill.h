// CUIFill: the background, border or button fill of a panel: none, a solid
// colour, a picture file tiled from the corner, a gradation between two
// colours or a halftone of two colours.
#ifndef QUIB_UI_UI_FILL_H
#define QUIB_UI_UI_FILL_H

#include <string>

#include "platform/win_define.h"
#include "ui/ui_color.h"

class CUIFill {
 public:
  enum { UIFILL_NONE = 0, UIFILL_COLOR = 1, UIFILL_IMAGE = 2, UIFILL_GRADATION = 3, UIFILL_HALFTONE = 4 };

  CUIFill() = default;
  // A copy takes the description, never the loaded picture (SetData).
  CUIFill(const CUIFill& other) { SetData(other); }
  CUIFill& operator=(const CUIFill& other) {
    if (this != &other) SetData(other);
    return *this;
  }
  virtual ~CUIFill();

  void SetFillNone() { m_nType = UIFILL_NONE; }
  // Each setter fails, leaving the fill as it was, for a colour not set.
  bool SetFillColor(const CUIColor& colour);
  // pattern: 1 vertical, 0 horizontal.
  bool SetFillGradation(const CUIColor& colour1, const CUIColor& colour2, int pattern);
  bool SetFillHalftone(const CUIColor& colour1, const CUIColor& colour2);
  // Fails for a null or empty path; the picture is loaded when first drawn.
  bool SetFillImage(const char* path, int mask);
  // The first colour, false when it is not set (whatever the kind).
  bool GetFillColor(CUIColor& colour) const;
  // Copies kind, colours, pattern, path and mask flag; the picture stays.
  void SetData(const CUIFill& other);
  int GetFillType() const { return m_nType; }

  // Paints the rectangle; 1.
  int Fill(HDC dc, const RECT* rect);
  // The region the fill covers: the rectangle, or with the mask flag the
  // picture's clear pixels.
  HRGN GetImageRgn(const RECT* rect);

 private:
  HBITMAP Bitmap();
  void ReleaseBitmap();

  int m_nType = UIFILL_NONE;
  CUIColor m_color1;
  CUIColor m_color2;
  int m_nPattern = 0;
  std::string m_strImage;
  int m_bMask = 0;
  HBITMAP m_hBitmap = nullptr;  // owned, loaded on first use
};

#endif  // QUIB_UI_UI_FILL_H
