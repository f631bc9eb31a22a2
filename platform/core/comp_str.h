// Composition strings: the text being composed as the user sees it, with
// its clause offsets, one attribute byte per unit, the cursor and the
// position from which it last changed.
//
// CCompStr<T> holds one form (char: reading code or a code page; WCHAR:
// UTF-16). CDualCompStr holds the string in both widths and makes the
// missing width on first request through its two converters, carrying the
// clause offsets, attributes, cursor and change start over to the converted
// text. Neither form is changed in place, so the two stay consistent.
#ifndef QUIB_PLATFORM_CORE_COMP_STR_H
#define QUIB_PLATFORM_CORE_COMP_STR_H

#include <memory>
#include <string>

#include "common/win_type.h"

class CStringConverter;

template <typename T>
class CCompStr {
 public:
  // Copies `length` units of text. The offsets (clauseCount + 1 entries)
  // are taken only when clauseCount is positive, the array is given, its
  // first entry is 0 and its last the length; otherwise a non-empty text
  // is one clause and an empty text has none. Attributes, when given, are
  // copied for `length` units. Cursor and change start are kept as given.
  CCompStr(const T* text, int length, int clauseCount, const int* clauseOffsets,
           const unsigned char* attributes, int cursor, int changeStart);
  CCompStr();
  CCompStr(const CCompStr& other);
  CCompStr& operator=(const CCompStr&) = delete;
  virtual ~CCompStr();

  const T* GetText() const { return m_str.c_str(); }
  int GetLength() const { return static_cast<int>(m_str.size()); }
  int GetClauseCount() const { return m_nClause; }
  // clause count + 1 entries, or null.
  const int* GetClauseOffsets() const { return m_pClause.get(); }
  // one byte per unit, or null.
  const unsigned char* GetAttributes() const { return m_pAttr.get(); }
  int GetCursor() const { return m_nCursor; }
  int GetChangeStart() const { return m_nChangeStart; }

 private:
  std::basic_string<T> m_str;
  int m_nClause;
  std::unique_ptr<int[]> m_pClause;
  std::unique_ptr<unsigned char[]> m_pAttr;
  int m_nCursor;
  int m_nChangeStart;
};

extern template class CCompStr<char>;
extern template class CCompStr<WCHAR>;

class CDualCompStr {
 public:
  CDualCompStr(const char* text, int length, int clauseCount, const int* offsets,
               const unsigned char* attributes, int cursor, int changeStart);
  explicit CDualCompStr(const CCompStr<char>& form);
  CDualCompStr(const WCHAR* text, int length, int clauseCount, const int* offsets,
               const unsigned char* attributes, int cursor, int changeStart);
  explicit CDualCompStr(const CCompStr<WCHAR>& form);
  // An empty 16-bit form.
  CDualCompStr();
  CDualCompStr(const CDualCompStr& other);
  CDualCompStr& operator=(const CDualCompStr& other);
  virtual ~CDualCompStr();

  // The converters between the widths; the standard ones here, others in
  // derived classes.
  virtual const CStringConverter* GetWtoAConverter() const;
  virtual const CStringConverter* GetAtoWConverter() const;

  // The form of each width, made from the other on first request.
  const CCompStr<char>& GetCompStrA() const;
  const CCompStr<WCHAR>& GetCompStrW() const;

  // A new converted form, owned by the caller.
  CCompStr<char>* NewCompStrA(const CCompStr<WCHAR>& form) const;
  CCompStr<WCHAR>* NewCompStrW(const CCompStr<char>& form) const;

  // Converts the text run by run so that the cursor, the change start, every
  // clause start and every change of attribute is a run boundary; fills the
  // target offsets (clauseCount + 1), text (at most targetSize units, a
  // terminator included), attributes (when both attribute arrays are given),
  // cursor and change start. Returns the converted length.
  static int ConvCompStr(int clauseCount, const int* offsets, const void* text,
                         const unsigned char* attributes, int cursor, int changeStart,
                         int targetSize, int* targetOffsets, void* targetText,
                         unsigned char* targetAttributes, int& targetCursor, int& targetChangeStart,
                         const CStringConverter& converter);

 private:
  mutable std::unique_ptr<CCompStr<WCHAR>> m_pW;
  mutable std::unique_ptr<CCompStr<char>> m_pA;
};

#endif  // QUIB_PLATFORM_CORE_COMP_STR_H
