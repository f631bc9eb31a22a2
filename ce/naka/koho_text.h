// The text of a candidate entry in the engine's candidate text buffer: the
// notation as UTF-16 units in little-endian byte order, then the meaning
// codes, then the comment lines (UTF-16, separated by U+000A). The buffer
// is bytes, so the units are read and written byte by byte.
#ifndef QUIB_CE_NAKA_KOHO_TEXT_H
#define QUIB_CE_NAKA_KOHO_TEXT_H

#include "common/htbl.h"
#include "common/win_type.h"

namespace kohotext {

inline void ReadUnits(const unsigned char* bytes, int units, WCHAR* out) {
  for (int i = 0; i < units; ++i) out[i] = static_cast<WCHAR>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

inline void WriteUnits(const WCHAR* text, int units, unsigned char* bytes) {
  for (int i = 0; i < units; ++i) {
    bytes[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
  }
}

// Byte offset of the entry's comment in the buffer.
inline int CmntOffset(const HTBL& e) { return e.HyokiPos + e.WordHyoLen + e.CmntLen; }

// Flags of a candidate entry (TangoNo).
constexpr DWORD kRunningNumber = 0x1FFFF;  // the word's running number
constexpr DWORD kHasComment = 0x00800000;
constexpr DWORD kSubKoho = 0x01000000;  // a notation offered in place of another entry
constexpr DWORD kDerived = 0x08000000;  // no dictionary word
constexpr DWORD kRowClassMask = 0xA8000000;
constexpr DWORD kVariantPriority = 0xFFFFFFFF;  // attached behind the entry it varies

inline bool IsSub(const HTBL& e) { return (e.TangoNo & kSubKoho) != 0; }

}  // namespace kohotext

#endif  // QUIB_CE_NAKA_KOHO_TEXT_H
