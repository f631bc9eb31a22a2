// The text layer of the user-interface toolkit: its font record and the
// code-page conversions that follow a font's character set.
//
// The text-drawing module that the layer can load does not exist on this
// platform, and the system conversions it falls back to convert nothing, so
// the conversions answer 0 and the layer reports that it is not in use.
#ifndef QUIB_UI_UCS_TEXT_H
#define QUIB_UI_UCS_TEXT_H

#include <cstddef>

#include "platform/win_define.h"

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

// Converts 8-bit text in the code page of the font's character set to
// UTF-16; the number of units written.
int UCSMultiByteToWideChar(tag_LOGFONTU* font, const char* source, int length, WCHAR* target,
                           int targetMax);
// The reverse; the number of bytes written.
int UCSWideCharToMultiByte(tag_LOGFONTU* font, const WCHAR* source, int length, char* target,
                           int targetMax);
// Whether the text-drawing module is in use.
int UcsIsTxiLoaded();
// Switches of the text library, set at library attach: use it, preload it,
// check TrueType fonts. The module is never found on this platform, so
// they change nothing there.
void UcsSetUseTxiLib(int use);
void UcsSetUserTxiPreload(int preload);
void UcsSetCheckTTFont(int check);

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

// The installed fonts of a character set: their number, also when it is
// larger than the capacity; with a list, the first `capacity` of them.
// Stand-in until the text layer's listing is built: the system's font
// listing finds none on this platform.
int UCSFindFonts(BYTE charset, int capacity, tag_UCSFONTENUM* list);

// 1 when an installed Japanese font's face name is a prefix of name.
int bCheckFontName(const char* name);

#endif  // QUIB_UI_UCS_TEXT_H
