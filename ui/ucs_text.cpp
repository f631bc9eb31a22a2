#include "ui/ucs_text.h"

// The text-drawing module is never found on this platform, and the system
// code-page conversions produce nothing, so every conversion writes nothing.
int UCSMultiByteToWideChar(tag_LOGFONTU*, const char*, int, WCHAR*, int) { return 0; }

int UCSWideCharToMultiByte(tag_LOGFONTU*, const WCHAR*, int, char*, int) { return 0; }

int UcsIsTxiLoaded() { return 0; }

int UCSFindFonts(BYTE, int, tag_UCSFONTENUM*) { return 0; }
