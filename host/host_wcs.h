// The wide-string entries of the common function table.
//
// Wide strings here are NUL-terminated arrays of 16-bit WCHAR units, not the
// platform's 32-bit wchar_t, so the C library's wide functions cannot serve;
// each entry behaves as the standard function of the same role does over
// 16-bit units. Letter case is ASCII only (A-Z, a-z), the way the C locale
// of the libraries' original platform treats it, and independent of the
// process locale.
#ifndef QUIB_HOST_HOST_WCS_H
#define QUIB_HOST_HOST_WCS_H

#include "platform/cm_functable.h"

namespace quibhost {

// Fills entries 64 to 160 of the table.
void FillWcsEntries(tagCOMMON_FUNCTBL* table);

}  // namespace quibhost

#endif  // QUIB_HOST_HOST_WCS_H
