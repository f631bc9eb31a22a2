// The text layer of the user-interface toolkit: every window creates its
// fonts, measures and draws its text and converts text between a font's
// code page and UTF-16 through these functions, so that one switch moves
// all text output between an outside text-drawing module and the window
// layer's drawing calls.
//
// The module "MVTEX.DLL" is outside the system and none is shipped. It is
// looked for only by its absolute path in the product folder (the
// per-profile block's install folder), never by a bare name, once per
// process, on the first call that needs it; a missing module, a missing
// entry or the switch turned off select the window layer's calls (the GDI
// branch) for the whole process. The module's call shapes are in
// ui/ucs_text_module.h.
//
// Process-wide state, written without locks: the layer is used from the
// thread that owns the windows.
#ifndef QUIB_UI_UCS_TEXT_H
#define QUIB_UI_UCS_TEXT_H

#include <cstddef>

#include "platform/win_define.h"
#include "shell/ui_services.h"

// The escapement (tenths of a degree) of a font written down the page, as
// contexts and windows mark their vertical fonts.
constexpr LONG kVerticalEscapement = 2700;

// The layer's 104-byte font record: the narrow font description in its
// first 60 bytes (character set at byte 23, face name from byte 28), then
// the layer's own fields.
struct tag_LOGFONTU : LOGFONTA {
  BYTE Extra[44];
};
static_assert(offsetof(LOGFONTA, lfCharSet) == 23, "font record layout");
static_assert(offsetof(LOGFONTA, lfFaceName) == 28, "font record layout");
static_assert(sizeof(LOGFONTA) == 60, "font record layout");
static_assert(sizeof(tag_LOGFONTU) == 104, "font record size");

// One font of a listing: the narrow font description in its first 60
// bytes, the font type at byte 92.
struct tag_UCSFONTENUM {
  LOGFONTA lf;
  BYTE Extra[32];
  DWORD dwFontType;
  BYTE Rest[72];
};
static_assert(offsetof(tag_UCSFONTENUM, dwFontType) == 92, "font list entry layout");
static_assert(sizeof(tag_UCSFONTENUM) == 168, "font list entry size");

// A text context: a context of the module, or without it the window
// layer's device context itself.
typedef void* HUCSDC;

// The switches UcsSetUseTxiLib, UcsSetUserTxiPreload and UcsSetCheckTTFont
// are declared with the UI services.

// Binds the module and its 22 entries; 1 when it is in use.
int LoadTxi();
// (UcsIsTxiLoaded, whether the module is in use, is declared with the UI
// services.)
int UCSInit();

// Contexts and fonts.
HUCSDC UCSCreateDCU(HANDLE windowOrDc);
int UCSDeleteDCU(HUCSDC context);
HDC UCSGetWinDC(HUCSDC context);
int UCSSetWinDC(HUCSDC* context, HDC dc);
// A font from a narrow description (null: the system font's). Clears the
// swap of extents, and sets it when a vertical face has no TrueType family
// (with the TrueType test on).
HANDLE UCSCreateFontIndirect(HUCSDC context, const LOGFONTA* font);
// A font of the record's face at `height` pixels.
HANDLE UCSCreateFontWithSize(HUCSDC context, const tag_LOGFONTU* font, int height);
int UCSDeleteFont(HUCSDC context, HANDLE font);
HANDLE UCSSelectFont(HUCSDC context, HANDLE font);
int UCSGetTextMetrics(HUCSDC context, TEXTMETRICA* metrics);
COLORREF UCSSetTextColor(HUCSDC context, COLORREF color);
COLORREF UCSSetBkColor(HUCSDC context, COLORREF color);
int UCSSetBkMode(HUCSDC context, int mode);
UINT UCSSetTextAlign(HUCSDC context, UINT align);

// Text output and measuring. The "4" forms go through the module's second
// draw-text and bounding-box entries. Extents measured by the window layer
// come back with width and height exchanged while the last font made
// asked for it.
int UCSTextOutW(HUCSDC context, int x, int y, LPCWSTR text, int count);
int UCSExtTextOutW(HUCSDC context, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                   int count, const INT* advances);
int UCSTextOutW4(HUCSDC context, int x, int y, LPCWSTR text, int count);
int UCSExtTextOutW4(HUCSDC context, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                    int count, const INT* advances);
int UCSGetTextExtentPoint32W(HUCSDC context, LPCWSTR text, int count, SIZE* size);
int UCSGetTextExtentPoint32W4(HUCSDC context, LPCWSTR text, int count, SIZE* size);
// Multibyte text in the font's code page, always through the window layer.
int UCSTextOutA(HUCSDC context, int x, int y, LPCSTR text, int count);
int UCSExtTextOutA(HUCSDC context, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                   int count, const INT* advances);
int UCSGetTextExtentPoint32A(HUCSDC context, LPCSTR text, int count, SIZE* size);
// Multibyte text converted to UTF-16 (system code page) and drawn wide;
// with the module, drawn narrow on its device context.
int UCSTextOutAW(HUCSDC context, int x, int y, LPCSTR text, int count);
int UCSGetTextExtentPoint32AW(HUCSDC context, LPCSTR text, int count, SIZE* size);
// UTF-16 text drawn narrow (system code page) without the module or when
// forced, unless a character has no narrow form: then wide.
int UCSTextOutWA(HUCSDC context, int x, int y, LPCWSTR text, int count, int forceNarrow);
int UCSExtTextOutWA(HUCSDC context, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                    int count, const INT* advances, int forceNarrow);
int UCSGetTextExtentPoint32WA(HUCSDC context, LPCWSTR text, int count, SIZE* size, int forceNarrow);

// Converts 8-bit text in the code page of the font's character set (1252
// when the set has none; the system code page without a font) to UTF-16;
// the number of units written.
int UCSMultiByteToWideChar(const tag_LOGFONTU* font, const char* source, int length, WCHAR* target,
                           int targetMax);
// The reverse; the number of bytes written.
int UCSWideCharToMultiByte(const tag_LOGFONTU* font, const WCHAR* source, int length, char* target,
                           int targetMax);

// The installed fonts of a character set whose face does not begin with
// "@": their number, also when it is larger than the capacity; with a
// list, the first `capacity` of them.
int UCSFindFonts(BYTE charset, int capacity, tag_UCSFONTENUM* list);

// (UCSGetMvSpecialFont, the faces of the unit marks and punctuation, is
// declared with the UI services.)

// The font enumeration's callback of the vertical-face test: sets the
// found flag (an int* in data) and stops at a TrueType or OpenType font.
int EnumTTFontFamExProc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType,
                        LPARAM data);

// 1 when an installed Japanese font's face name is a prefix of name.
int bCheckFontName(const char* name);

namespace ucs_testing {
// The layer as at load: no attempt made, switches cleared.
void Reset();
}  // namespace ucs_testing

#endif  // QUIB_UI_UCS_TEXT_H
