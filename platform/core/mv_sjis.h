// Shift-JIS and UTF-16 conversion of the core library, through the host's
// code-conversion entries.
//
// The dictionary-engine library has namesakes of its own with a different
// behaviour; these are the core's.
#ifndef QUIB_PLATFORM_CORE_MV_SJIS_H
#define QUIB_PLATFORM_CORE_MV_SJIS_H

#include "common/win_type.h"

// A length of -1: the input runs up to its terminator.
constexpr DWORD kSjisWholeText = 0xFFFFFFFFu;

// Converts at most `length` bytes (up to a NUL) to UTF-16; characters that
// cannot be converted become "・". At most outMax units are stored, without
// a terminator when the text fills them. Answers the units stored (0 for an
// empty result); with a null `out`, the units the whole text needs.
DWORD SJIStoUCS2(const unsigned char* sjis, DWORD length, WCHAR* out, DWORD outMax);
// Converts at most `length` units (up to a NUL) to Shift-JIS; characters
// without a Shift-JIS code become "?". At most outMax bytes are stored,
// without a terminator when the text fills them. Answers the bytes stored;
// with a null `out`, the bytes the whole text needs.
DWORD UCS2toSJIS(const WCHAR* ucs, DWORD length, unsigned char* out, DWORD outMax);

#endif  // QUIB_PLATFORM_CORE_MV_SJIS_H
