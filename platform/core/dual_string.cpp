/*
 * Holds one string in two encodings and converts between them lazily. Each constructor marks the
 * form it was given as valid, the getters fill in the other form and remember it, and at least one
 * form is valid at any time. The getters are const but write the cached members, so threads that
 * share an object need a lock of their own.
 */
#include "platform/core/dual_string.h"

#include <vector>

#include "platform/windows.h"

CDualString::CDualString() : m_bValidA(true), m_bValidW(true) {}

// A null pointer gives an empty string, in the other pointer constructors too.
CDualString::CDualString(const char* text)
    : m_bValidA(true), m_strA(text ? text : ""), m_bValidW(false) {}

CDualString::CDualString(const char* text, unsigned length)
    : m_bValidA(true), m_strA(text ? std::string(text, length) : std::string()), m_bValidW(false) {}

CDualString::CDualString(const std::string& text)
    : m_bValidA(true), m_strA(text), m_bValidW(false) {}

CDualString::CDualString(const WCHAR* text)
    : m_bValidA(false), m_bValidW(true), m_strW(text ? text : u"") {}

CDualString::CDualString(const WCHAR* text, unsigned length)
    : m_bValidA(false),
      m_bValidW(true),
      m_strW(text ? std::u16string(text, length) : std::u16string()) {}

CDualString::CDualString(const std::u16string& text)
    : m_bValidA(false), m_bValidW(true), m_strW(text) {}

const std::string& CDualString::GetStringA() const {
  if (!m_bValidA) {
    m_strA.clear();
    if (!m_strW.empty()) {
      int units = static_cast<int>(m_strW.size());
      // The first call only measures; the second fills a buffer of that size.
      int need = WideCharToMultiByte(0, 0, m_strW.data(), units, nullptr, 0, nullptr, nullptr);
      if (need >= 1) {
        std::vector<char> buffer(static_cast<size_t>(need));
        int n =
            WideCharToMultiByte(0, 0, m_strW.data(), units, buffer.data(), need, nullptr, nullptr);
        if (n > 0) m_strA.assign(buffer.data(), static_cast<size_t>(n));
      }
    }
    // Set even when the conversion gave nothing, so a failed one is not repeated on each call.
    m_bValidA = true;
  }
  return m_strA;
}

const std::u16string& CDualString::GetStringW() const {
  if (!m_bValidW) {
    m_strW.clear();
    if (!m_strA.empty()) {
      int bytes = static_cast<int>(m_strA.size());
      int need = MultiByteToWideChar(0, 0, m_strA.data(), bytes, nullptr, 0);
      if (need >= 1) {
        std::vector<WCHAR> buffer(static_cast<size_t>(need));
        int n = MultiByteToWideChar(0, 0, m_strA.data(), bytes, buffer.data(), need);
        if (n > 0) m_strW.assign(buffer.data(), static_cast<size_t>(n));
      }
    }
    m_bValidW = true;
  }
  return m_strW;
}

CDualString& CDualString::operator+=(const CDualString& other) {
  if (&other == this) return *this;
  // Called for its effect: m_strW may be out of date until this converts the 8-bit form.
  GetStringW();
  m_strW += other.GetStringW();
  // The cached 8-bit form lacks the appended text.
  m_bValidA = false;
  return *this;
}
