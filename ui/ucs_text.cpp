#include "ui/ucs_text.h"

#include <cstring>
#include <memory>
#include <new>

// The text-drawing module is never found on this platform, and the system
// code-page conversions produce nothing, so every conversion writes nothing.
int UCSMultiByteToWideChar(tag_LOGFONTU*, const char*, int, WCHAR*, int) { return 0; }

int UCSWideCharToMultiByte(tag_LOGFONTU*, const WCHAR*, int, char*, int) { return 0; }

int UcsIsTxiLoaded() { return 0; }

void UcsSetUseTxiLib(int) {}
void UcsSetUserTxiPreload(int) {}
void UcsSetCheckTTFont(int) {}

int UCSFindFonts(BYTE, int, tag_UCSFONTENUM*) { return 0; }

int bCheckFontName(const char* name) {
  if (!name) return 0;
  const int count = UCSFindFonts(128, 0, nullptr);
  if (count <= 0) return 0;
  std::unique_ptr<tag_UCSFONTENUM[]> fonts(new (std::nothrow) tag_UCSFONTENUM[count]());
  if (!fonts) return 0;
  const int listed = UCSFindFonts(128, count, fonts.get());
  for (int i = 0; i < listed && i < count; ++i) {
    const char* face = fonts[i].lf.lfFaceName;
    const size_t n = strnlen(face, sizeof fonts[i].lf.lfFaceName);
    if (std::strncmp(face, name, n) == 0) return 1;
  }
  return 0;
}
