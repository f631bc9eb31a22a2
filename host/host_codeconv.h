// The code-conversion entries of the common function table: Shift-JIS
// (Windows code page 932) and UCS-2 to and from wide strings, over iconv.
//
// Every result is a new NUL-terminated string allocated with malloc (the
// caller frees it); the out pointer stays null when nothing is produced
// (empty input, or every character unconvertible without a replacement).
// Each entry returns the number of units (bytes for Shift-JIS) produced, or
// -1 when the conversion could not run.
#ifndef QUIB_HOST_HOST_CODECONV_H
#define QUIB_HOST_HOST_CODECONV_H

#include "platform/cm_functable.h"

namespace quibhost {

// Fills entries 596, 636, 664 and 668.
void FillCodeConvEntries(tagCOMMON_FUNCTBL* table);

}  // namespace quibhost

#endif  // QUIB_HOST_HOST_CODECONV_H
