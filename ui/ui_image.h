// CUIImage: the panel that shows a picture: an image file, one of the
// drawn pictures (triangles, chevrons, the two candidate marks) or one of
// the button images of the drawing helpers, styled by "pict", "resource",
// "image" and "image-mask".
#ifndef QUIB_UI_UI_IMAGE_H
#define QUIB_UI_UI_IMAGE_H

#include <string>

#include "ui/ui_panel.h"

class CUIImage : public CUIPanel {
 public:
  enum { UIIMAGE_NONE = 0, UIIMAGE_FILE = 1, UIIMAGE_PICT = 2, UIIMAGE_RESOURCE = 3 };

  CUIImage() { m_nUIType = UITYPE_IMAGE; }
  ~CUIImage() override;

  // The default size, raised to the image file's (half its width with the
  // mask flag).
  int GetMinimumClientSize(SIZE* size) override;
  // 0 for a null or empty path.
  int SetImage(const char* path, int mask, int redraw) override;
  int SetStyle(const CUIStyle* style) override;
  int OnPaint(HDC dc) override;

  int SetResPict(int number, int redraw);
  int SetResImage(int number, int redraw);
  int GetImageKind() const { return m_nKind; }

  // The homonym mark (a triangle) and the other mark (a chevron), pointing
  // down when horizontal, else right, centred in the box.
  static void DrawHomonymMark(HDC dc, int x, int y, int width, int height, int horizontal, COLORREF colour);
  static void DrawDrmMark(HDC dc, int x, int y, int width, int height, int horizontal, COLORREF colour);

 private:
  // The file's bitmap, loaded on first use; null when it cannot be.
  HBITMAP Bitmap(HDC dc);
  // Its drawn size: the width halved with the mask flag.
  bool ImageSize(HDC dc, SIZE* size);
  void ReleaseBitmap();

  int m_nKind = UIIMAGE_NONE;
  std::string m_strImage;
  int m_bMask = 0;
  int m_nPict = 0;
  int m_nResource = 0;
  HBITMAP m_hBitmap = nullptr;
};

#endif  // QUIB_UI_UI_IMAGE_H
