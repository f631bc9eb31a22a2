// The call shapes of the outside text-drawing module "MVTEX.DLL" that the
// text layer (ui/ucs_text.h) binds when one is installed in the product
// folder, and the records the layer hands it. None is shipped: this is the
// contract a replacement module keeps. Contexts and fonts are opaque
// non-null handles (null for failure).
#ifndef QUIB_UI_UCS_TEXT_MODULE_H
#define QUIB_UI_UCS_TEXT_MODULE_H

#include <cstddef>

#include "common/win_type.h"
#include "platform/win_define.h"

struct tag_LOGFONTU;
struct tag_UCSFONTENUM;

// What TXIGetSystemDC fills and TXICreateDC reads: the window or device
// context in the first word, the word at byte 20 cleared by the layer, the
// rest the module's.
struct tag_TXIDCDESC {
  void* hdc;
  DWORD dw8;
  DWORD dw12;
  DWORD dw16;
  DWORD dw20;
  BYTE Rest[40];
};
static_assert(offsetof(tag_TXIDCDESC, dw20) == 20, "descriptor layout");

// The option record of a new font: size 32, 0, the vertical flag.
struct tag_TXIFONTOPT {
  DWORD cbSize;
  DWORD dwReserved;
  DWORD bVertical;
  BYTE Zero[20];
};
static_assert(sizeof(tag_TXIFONTOPT) == 32, "option record size");

// The size record of a new font: size 56, 0, the character height in
// pixels, 1024, 1024.
struct tag_TXIFONTSIZE {
  DWORD cbSize;
  DWORD dwReserved;
  DWORD dwHeight;
  DWORD dwScaleX;
  DWORD dwScaleY;
  BYTE Zero[36];
};
static_assert(sizeof(tag_TXIFONTSIZE) == 56, "size record size");

// What TXIGetTextFont fills: the third word is 1 for a vertical font.
struct tag_TXIFONTINFO {
  DWORD dw0;
  DWORD dw4;
  DWORD bVertical;
  BYTE Rest[116];
};

typedef void* (*PFN_TXICreateDC)(tag_TXIDCDESC* descriptor);
typedef int (*PFN_TXIDeleteDC)(void* context);
typedef int (*PFN_TXIGetSystemDC)(tag_TXIDCDESC* descriptor);
typedef HDC (*PFN_TXIGetWinDC)(void* context);
typedef void* (*PFN_TXINewTextFont)(void* context, int reserved, tag_LOGFONTU* font,
                                    tag_TXIFONTOPT* option, tag_TXIFONTSIZE* size, int, int, int);
typedef int (*PFN_TXIDeleteTextFont)(void* context, void* font);
typedef void* (*PFN_TXISelectTextFont)(void* context, void* font);
typedef int (*PFN_TXIGetTextFont)(void* context, int, int, tag_TXIFONTINFO* info, int, int, int, int);
typedef int (*PFN_TXIGetTextMetrics)(void* context, int, int, TEXTMETRICA* metrics);
typedef COLORREF (*PFN_TXISetColor)(void* context, COLORREF color);
typedef int (*PFN_TXISetTextBkMode)(void* context, int mode);
// The draw-text entries (by name, "TXIDrawTextQB" when offered, and
// ordinal 105): context, x, y, options, clipping rectangle, text, count,
// advances, 0, 0.
typedef int (*PFN_TXIDrawText)(void* context, int x, int y, UINT options, const RECT* rect,
                               LPCWSTR text, int count, const INT* advances, int, int);
// The bounding-box entries ("TXIGetTextBBox", "TXIGetTextBBoxQB", ordinal
// 106): context, 0, 0, text, count, 0, 0, 0, size, 0.
typedef int (*PFN_TXIGetTextBBox)(void* context, int, int, LPCWSTR text, int count, int, int, int,
                                  SIZE* size, int);
typedef int (*PFN_TXIMultiByteToWideChar)(UINT codePage, DWORD flags, LPCSTR source, int length,
                                          LPWSTR target, int targetMax, tag_LOGFONTU* font,
                                          UINT codePage2);
typedef int (*PFN_TXIWideCharToMultiByte)(UINT codePage, DWORD flags, LPCWSTR source, int length,
                                          LPSTR target, int targetMax, LPCSTR, LPBOOL,
                                          tag_LOGFONTU* font);
// Fills a font record whose face name at byte 28 is UTF-16.
typedef int (*PFN_TXIGetMorvFont)(int kind, tag_LOGFONTU* font);
typedef int (*PFN_TXIFindFonts)(int, int, int, int, int, int, DWORD flag, int, int, int,
                                int capacity, tag_UCSFONTENUM* list);
typedef UINT (*PFN_TXISetTextAlign)(void* context, UINT align);
typedef int (*PFN_TXISetWinDC)(void* context, HDC dc);

#endif  // QUIB_UI_UCS_TEXT_MODULE_H
