#include "platform/core/quib_dar.h"

#include "platform/cm_conf.h"
#include "platform/core/module_call.h"

CQuibDar::CQuibDar(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_pInstance(nullptr), m_pMng(mng), m_Flag(flag) {}

CQuibDar::~CQuibDar() {
  modulecall::Destroy(cmft_FuncTablep, GetQuibAeSoPath(), "QBAE_Destruct", &m_pInstance);
}

int CQuibDar::CallDarUtl(unsigned long code, tagUTPAC_AE* record) {
  return modulecall::Call(cmft_FuncTablep, GetQuibAeSoPath(), "QBAE_Construct", "QBAE_CallDarUtl",
                          m_pMng, m_Flag, &m_pInstance, static_cast<DWORD>(code), record);
}

int CQuibDar::CallDarCmn(unsigned long code, tagCMNPAC_AE* record) {
  return modulecall::Call(cmft_FuncTablep, GetQuibAeSoPath(), "QBAE_Construct", "QBAE_CallDarCmn",
                          m_pMng, m_Flag, &m_pInstance, static_cast<DWORD>(code), record);
}
