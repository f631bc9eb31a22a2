// CStringConverter: the one abstraction through which text crosses between
// the engine's 8-bit forms (reading code, code-page text) and UTF-16.
//
// Convert() converts `sourceLength` source units into at most `targetMax`
// target units, advances `source` past the units consumed and `target` past
// the units written, and returns the number written (negative on failure).
// SetNullToDst() writes one terminator unit of the target width.
//
// The code-page converters run over the emulated MultiByteToWideChar and
// WideCharToMultiByte, which convert nothing on this platform; the
// reading-code converters work fully. Every converter here is a
// process-wide instance from GetInstance() (made on first use,
// thread-safe, kept until the library ends; they hold no state).
#ifndef QUIB_PLATFORM_CORE_STRING_CONVERTER_H
#define QUIB_PLATFORM_CORE_STRING_CONVERTER_H

#include <memory>

#include "common/win_type.h"

class CDualString;

// Writes one terminator unit of type T at `target` and moves past it; 1.
template <typename T>
int PutNullUnit(void*& target) {
  T* p = static_cast<T*>(target);
  *p = 0;
  target = p + 1;
  return 1;
}

class CStringConverter {
 public:
  virtual ~CStringConverter();
  virtual int Convert(const void*& source, int sourceLength, void*& target,
                      int targetMax) const = 0;
  virtual int SetNullToDst(void*& target) const = 0;
};

// 8-bit to UTF-16 and back through a code page of the emulation.
class CCodePageAtoWConv : public virtual CStringConverter {
 public:
  explicit CCodePageAtoWConv(UINT codePage) : m_codePage(codePage) {}
  int Convert(const void*& source, int sourceLength, void*& target, int targetMax) const override;
  int SetNullToDst(void*& target) const override;

 private:
  UINT m_codePage;
};

class CCodePageWtoAConv : public virtual CStringConverter {
 public:
  explicit CCodePageWtoAConv(UINT codePage) : m_codePage(codePage) {}
  int Convert(const void*& source, int sourceLength, void*& target, int targetMax) const override;
  int SetNullToDst(void*& target) const override;

 private:
  UINT m_codePage;
};

// The standard code page (0).
class CStdAtoWConv : public CCodePageAtoWConv {
 public:
  static const CStdAtoWConv* GetInstance();
  CStdAtoWConv() : CCodePageAtoWConv(0) {}
};
class CStdWtoAConv : public CCodePageWtoAConv {
 public:
  static const CStdWtoAConv* GetInstance();
  CStdWtoAConv() : CCodePageWtoAConv(0) {}
};
// The Windows form of the standard code page.
class CWinAtoWConv : public CCodePageAtoWConv {
 public:
  static const CWinAtoWConv* GetInstance();
  CWinAtoWConv() : CCodePageAtoWConv(0) {}
};
class CWinWtoAConv : public CCodePageWtoAConv {
 public:
  static const CWinWtoAConv* GetInstance();
  CWinWtoAConv() : CCodePageWtoAConv(0) {}
};
// Latin-1 (code page 1252).
class CLatin1AtoWConv : public CCodePageAtoWConv {
 public:
  static const CLatin1AtoWConv* GetInstance();
  CLatin1AtoWConv() : CCodePageAtoWConv(1252) {}
};
class CLatin1WtoAConv : public CCodePageWtoAConv {
 public:
  static const CLatin1WtoAConv* GetInstance();
  CLatin1WtoAConv() : CCodePageWtoAConv(1252) {}
};

// Reading code to full-width katakana, voiced marks joined.
class CYomitoWConv : public virtual CStringConverter {
 public:
  static const CYomitoWConv* GetInstance();
  int Convert(const void*& source, int sourceLength, void*& target, int targetMax) const override;
  int SetNullToDst(void*& target) const override;
};

// Reading code to one unit per byte (half-width forms).
class CYomitoWConvH : public virtual CStringConverter {
 public:
  static const CYomitoWConvH* GetInstance();
  int Convert(const void*& source, int sourceLength, void*& target, int targetMax) const override;
  int SetNullToDst(void*& target) const override;
};

#endif  // QUIB_PLATFORM_CORE_STRING_CONVERTER_H
