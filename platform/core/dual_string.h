// CDualString: a plain string held as 8-bit text, UTF-16 text or both, each
// form made from the other on first request through the standard code page.
//
// On this platform the code-page conversions produce nothing, so a form
// made from the other one is empty; callers take an empty result as an
// empty string.
#ifndef QUIB_PLATFORM_CORE_DUAL_STRING_H
#define QUIB_PLATFORM_CORE_DUAL_STRING_H

#include <string>

#include "common/win_type.h"

class CDualString {
 public:
  // Both forms valid and empty.
  CDualString();
  explicit CDualString(const char* text);
  CDualString(const char* text, unsigned length);
  explicit CDualString(const std::string& text);
  explicit CDualString(const WCHAR* text);
  CDualString(const WCHAR* text, unsigned length);
  explicit CDualString(const std::u16string& text);

  const std::string& GetStringA() const;
  const std::u16string& GetStringW() const;

  // Appends the other string in UTF-16; the 8-bit form is made again on
  // the next request. Appending an object to itself changes nothing.
  CDualString& operator+=(const CDualString& other);

 private:
  mutable bool m_bValidA;
  mutable std::string m_strA;
  mutable bool m_bValidW;
  mutable std::u16string m_strW;
};

#endif  // QUIB_PLATFORM_CORE_DUAL_STRING_H
