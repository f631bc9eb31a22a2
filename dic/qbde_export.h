// The entry points of the dictionary-engine library (C linkage; listed in
// dic/quibx3de.map). Their types, as callers see them, are in
// common/dic_request.h; the library's set-up export MV_SetCommonFuncTable is
// the platform layer's.
#ifndef QUIB_DIC_QBDE_EXPORT_H
#define QUIB_DIC_QBDE_EXPORT_H

#include "common/dic_request.h"
#include "common/nsio.h"
#include "platform/quib_export.h"

// A new engine object without a dictionary manager; null only when memory
// runs out.
QUIB_EXPORT void* QBDE_Construct(NSIO_MNG* mng, NSIO_FLAG flag);
// Ends the engine object and what it holds; null is ignored.
QUIB_EXPORT void QBDE_Destruct(void* engine);
// One command of a family: 0 at once, with the record untouched, for a
// null engine object; otherwise the engine object's answer.
QUIB_EXPORT int QBDE_CallDicCmn(void* engine, DWORD code, tagCMNPAC* record);
QUIB_EXPORT int QBDE_CallDicAnl(void* engine, DWORD code, tagANLPAC* record);
QUIB_EXPORT int QBDE_CallDicUtl(void* engine, DWORD code, tagUTPAC* record);

#endif  // QUIB_DIC_QBDE_EXPORT_H
