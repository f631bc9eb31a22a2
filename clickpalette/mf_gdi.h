// A device context and free functions with the names and conventions of the
// Windows GDI, drawing on GTK widgets through GDK and Pango.
#pragma once

#include <gtk/gtk.h>

#include "clickpalette/ck_types.h"

struct RECT;
struct POINT;
struct SIZE {
  int cx, cy;
};

// Drawing objects: kind 1 bitmap, 2 font, 3 brush, 4 pen.
enum { kGdiBitmap = 1, kGdiFont = 2, kGdiBrush = 3, kGdiPen = 4 };
struct XGDIOBJ {
  int kind;
  void* handle;  // GdkPixmap of a bitmap, PangoFontDescription of a font
  COLORREF colour;
  int penStyle;
  int penWidth;
  BOOL underline;
};
typedef XGDIOBJ* HGDIOBJ;

// The Windows logical font, as far as the layer reads it.
struct LOGFONTW {
  int lfHeight;
  int lfWidth;
  int lfEscapement;
  int lfOrientation;
  int lfWeight;
  unsigned char lfItalic;
  unsigned char lfUnderline;
  unsigned char lfStrikeOut;
  unsigned char lfCharSet;
  unsigned char lfOutPrecision;
  unsigned char lfClipPrecision;
  unsigned char lfQuality;
  unsigned char lfPitchAndFamily;
  char lfFaceName[32];  // UTF-8 in the palette
};

class XHDC {
 public:
  XHDC();
  virtual ~XHDC();

  GtkWidget* m_pWidget;
  GdkPixmap* m_pBitmap;
  PangoFontDescription* m_pFont;  // owned copy
  BOOL m_bUnderline;
  COLORREF m_nBrushColour;
  COLORREF m_nTextColour;
  COLORREF m_nBkColour;
  int m_nBkMode;  // 2 opaque
  int m_nOriginX;
  int m_nOriginY;
  UINT m_nTextAlign;
  int m_nPenStyle;
  int m_nPenWidth;
  COLORREF m_nPenColour;
  int m_nCurX;
  int m_nCurY;
};
typedef XHDC* HDC;

HDC GetDC(GtkWidget* widget);
int ReleaseDC(GtkWidget* widget, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
COLORREF GetTextColor(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
int GetDeviceCaps(HDC dc, int index);
HGDIOBJ CreatePen(int style, int width, COLORREF colour);
HGDIOBJ CreateSolidBrush(COLORREF colour);
HGDIOBJ CreateCompatibleBitmap(HDC dc, int width, int height);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
int GetObject(HGDIOBJ object, int size, void* buffer);
BOOL GetTextMetrics(HDC dc, void* metrics);
COLORREF GetSysColor(int index);
HGDIOBJ GetSysColorBrush(int index);
void XSetStandardFont(const char* family);
HGDIOBJ XCreateStandardFont(HDC dc, int percent);
HGDIOBJ XCreateFontIndirect(HDC dc, const LOGFONTW* font);
HGDIOBJ CreateFontIndirect(const LOGFONTW* font);
BOOL LineTo(HDC dc, int x, int y);
int FillRect(HDC dc, const RECT* rect, HGDIOBJ brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, unsigned operation);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
            unsigned operation);
BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int count);
BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int count, SIZE* size);
