/*
 * Converts text between narrow and wide characters, with the code page chosen by a font's
 * description. The constructors look the font up by name once, through FontFor, and Convert hands
 * that description to the text layer's conversions. The two converters mirror each other, and both
 * move the caller's source and target pointers forward so that converted pieces can follow one
 * another.
 */
#include "ui/font_converter.h"

#include "platform/core/dual_string.h"
#include "platform/windows.h"
#include "ui/ucs_text.h"

namespace {

// Fills the font description from the first font the enumeration reports.
int CopyFont(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
  tag_LOGFONTU* out = reinterpret_cast<tag_LOGFONTU*>(data);
  static_cast<LOGFONTA&>(*out) = *font;
  // The last byte of the face name is forced to zero, so the name stays terminated even when it
  // fills the array.
  out->lfFaceName[sizeof out->lfFaceName - 1] = 0;
  // Zero stops the enumeration, so the first font reported is the one kept.
  return 0;
}

// A zeroed description, filled from the screen's fonts of that name (an
// unknown name leaves it zeroed: the Western character set); null for an
// empty name.
std::unique_ptr<tag_LOGFONTU> FontFor(const CDualString& name) {
  const std::string& narrow = name.GetStringA();
  if (narrow.empty()) return nullptr;
  std::unique_ptr<tag_LOGFONTU> font(new tag_LOGFONTU());
  HDC screen = GetDC(nullptr);
  if (screen) {
    EnumFontFamiliesA(screen, narrow.c_str(), CopyFont, reinterpret_cast<LPARAM>(font.get()));
    ReleaseDC(nullptr, screen);
  }
  return font;
}

// Null stays null, so a converter made from an empty name can be copied too.
std::unique_ptr<tag_LOGFONTU> CopyOf(const tag_LOGFONTU* font) {
  return font ? std::unique_ptr<tag_LOGFONTU>(new tag_LOGFONTU(*font)) : nullptr;
}

}  // namespace

CAtoWConvByFont::CAtoWConvByFont(const CDualString& fontName) : m_pFont(FontFor(fontName)) {}

CAtoWConvByFont::CAtoWConvByFont(const CAtoWConvByFont& other)
    : CStringConverter(), m_pFont(CopyOf(other.m_pFont.get())) {}

CAtoWConvByFont::~CAtoWConvByFont() = default;

int CAtoWConvByFont::Convert(const void*& source, int sourceLength, void*& target,
                             int targetMax) const {
  const char* s = static_cast<const char*>(source);
  WCHAR* t = static_cast<WCHAR*>(target);
  if (sourceLength <= 0 || targetMax <= 0) return 0;
  int n = UCSMultiByteToWideChar(m_pFont.get(), s, sourceLength, t, targetMax);
  // On a negative result both pointers stay where they were.
  if (n < 0) return n;
  source = s + sourceLength;
  target = t + n;
  return n;
}

int CAtoWConvByFont::SetNullToDst(void*& target) const { return PutNullUnit<WCHAR>(target); }

CWtoAConvByFont::CWtoAConvByFont(const CDualString& fontName) : m_pFont(FontFor(fontName)) {}

CWtoAConvByFont::CWtoAConvByFont(const CWtoAConvByFont& other)
    : CStringConverter(), m_pFont(CopyOf(other.m_pFont.get())) {}

CWtoAConvByFont::~CWtoAConvByFont() = default;

int CWtoAConvByFont::Convert(const void*& source, int sourceLength, void*& target,
                             int targetMax) const {
  const WCHAR* s = static_cast<const WCHAR*>(source);
  char* t = static_cast<char*>(target);
  if (sourceLength <= 0 || targetMax <= 0) return 0;
  int n = UCSWideCharToMultiByte(m_pFont.get(), s, sourceLength, t, targetMax);
  if (n < 0) return n;
  // The steps differ in unit: 2 wide characters that became 4 bytes move the source by 2 WCHARs
  // and the target by 4 chars.
  source = s + sourceLength;
  target = t + n;
  return n;
}

int CWtoAConvByFont::SetNullToDst(void*& target) const { return PutNullUnit<char>(target); }
