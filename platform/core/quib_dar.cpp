/*
 * Turns each request into one KeptModule call that names the entry and its slot; the destructor
 * ends the module through the same function table.
 */
#include "platform/core/quib_dar.h"

#include "platform/cm_conf.h"

namespace {
enum EntrySlot { kUtl, kCmn };
}  // namespace

CQuibDar::CQuibDar(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_Module("QBAE_Construct", "QBAE_Destruct", mng, flag) {}

CQuibDar::~CQuibDar() { m_Module.End(cmft_FuncTablep); }

int CQuibDar::CallDarUtl(unsigned long code, tagUTPAC_AE* record) {
  // The code is passed on as a DWORD, so only its low 32 bits count.
  return m_Module.Call(cmft_FuncTablep, GetQuibAeSoPath, kUtl, "QBAE_CallDarUtl",
                       static_cast<DWORD>(code), record);
}

int CQuibDar::CallDarCmn(unsigned long code, tagCMNPAC_AE* record) {
  return m_Module.Call(cmft_FuncTablep, GetQuibAeSoPath, kCmn, "QBAE_CallDarCmn",
                       static_cast<DWORD>(code), record);
}
