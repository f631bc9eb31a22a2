/*
 * Converts text between 8-bit forms and UTF-16 behind one interface, through either a code page or
 * the reading-code table. Convert moves the caller's two pointers, so successive calls append to
 * one buffer, and SetNullToDst then ends the text. Convert adds no terminator of its own.
 */
#include "platform/core/string_converter.h"

#include "platform/core/dual_string.h"
#include "platform/core/yomi_code.h"
#include "platform/windows.h"

CStringConverter::~CStringConverter() = default;

int CCodePageAtoWConv::Convert(const void*& source, int sourceLength, void*& target,
                               int targetMax) const {
  const char* s = static_cast<const char*>(source);
  WCHAR* t = static_cast<WCHAR*>(target);
  int n = 0;
  if (sourceLength > 0 && targetMax > 0) {
    n = MultiByteToWideChar(m_codePage, 0, s, sourceLength, t, targetMax);
  }
  // A negative result leaves both pointers alone. A result of 0 still moves the source past its
  // units, unlike in the opposite direction.
  if (n < 0) return n;
  source = s + (sourceLength > 0 ? sourceLength : 0);
  target = t + n;
  return n;
}

// There is no check for room here: the caller keeps one unit free beyond the targetMax it gave to
// Convert.
int CCodePageAtoWConv::SetNullToDst(void*& target) const { return PutNullUnit<WCHAR>(target); }

// The source pointer moves only when the conversion produced something: a
// result of 0 is the failure value of the system call.
int CCodePageWtoAConv::Convert(const void*& source, int sourceLength, void*& target,
                               int targetMax) const {
  const WCHAR* s = static_cast<const WCHAR*>(source);
  char* t = static_cast<char*>(target);
  if (sourceLength <= 0 || targetMax <= 0) return 0;
  int n = WideCharToMultiByte(m_codePage, 0, s, sourceLength, t, targetMax, nullptr, nullptr);
  if (n <= 0) return n;
  source = s + sourceLength;
  target = t + n;
  return n;
}

int CCodePageWtoAConv::SetNullToDst(void*& target) const { return PutNullUnit<char>(target); }

// Expands to a whole function definition, which is why the uses below take no semicolon.
#define QUIB_CONVERTER_INSTANCE(Class) \
  const Class* Class::GetInstance() {  \
    static const Class instance;       \
    return &instance;                  \
  }

QUIB_CONVERTER_INSTANCE(CStdAtoWConv)
QUIB_CONVERTER_INSTANCE(CStdWtoAConv)
QUIB_CONVERTER_INSTANCE(CWinAtoWConv)
QUIB_CONVERTER_INSTANCE(CWinWtoAConv)
QUIB_CONVERTER_INSTANCE(CLatin1AtoWConv)
QUIB_CONVERTER_INSTANCE(CLatin1WtoAConv)
QUIB_CONVERTER_INSTANCE(CYomitoWConv)
QUIB_CONVERTER_INSTANCE(CYomitoWConvH)

#undef QUIB_CONVERTER_INSTANCE

int CYomitoWConv::Convert(const void*& source, int sourceLength, void*& target,
                          int targetMax) const {
  const char* s = static_cast<const char*>(source);
  WCHAR* t = static_cast<WCHAR*>(target);
  if (sourceLength <= 0) return 0;
  int all = YomiCodeToWideChar(s, sourceLength, t, targetMax, false);
  // The count can exceed the room, so it is limited before the target moves: 6 units with room for
  // 4 count as 4. The source still moves past its whole length, so a second call can't fetch the
  // units cut off.
  int written = all < targetMax ? all : (targetMax > 0 ? targetMax : 0);
  source = s + sourceLength;
  target = t + written;
  return written;
}

int CYomitoWConv::SetNullToDst(void*& target) const { return PutNullUnit<WCHAR>(target); }

// One unit per byte. The limit is kept: a caller with less room than source
// bytes gets a cut result rather than a write past its buffer.
int CYomitoWConvH::Convert(const void*& source, int sourceLength, void*& target,
                           int targetMax) const {
  // Read as unsigned, so bytes from 0x80 up are passed on as 128 to 255 and not as negative
  // values.
  const unsigned char* s = static_cast<const unsigned char*>(source);
  WCHAR* t = static_cast<WCHAR*>(target);
  if (sourceLength <= 0) return 0;
  // Five bytes with room for three write three units, and a negative room counts as none.
  int n = sourceLength < targetMax ? sourceLength : (targetMax > 0 ? targetMax : 0);
  for (int i = 0; i < n; ++i) t[i] = YomiCodeAsciiToUcs(s[i]);
  source = s + sourceLength;
  target = t + n;
  return n;
}

int CYomitoWConvH::SetNullToDst(void*& target) const { return PutNullUnit<WCHAR>(target); }
