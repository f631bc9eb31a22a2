// The common function table the host hands to both libraries.
//
// Besides the wide-string (host_wcs) and code-conversion (host_codeconv)
// entries it holds the configuration lookup, module loading over dlopen, and
// the file references and handles of the file manager. Entries the libraries
// never use stay null.
#ifndef QUIB_HOST_HOST_FUNCTABLE_H
#define QUIB_HOST_HOST_FUNCTABLE_H

#include "platform/cm_functable.h"

namespace quibhost {

// Clears the table and fills every entry the libraries use.
void FillFuncTable(tagCOMMON_FUNCTBL* table);

}  // namespace quibhost

#endif  // QUIB_HOST_HOST_FUNCTABLE_H
