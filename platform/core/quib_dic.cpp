#include "platform/core/quib_dic.h"

#include "platform/cm_conf.h"
#include "platform/core/module_call.h"

CQuibDic::CQuibDic(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_pInstance(nullptr), m_pMng(mng), m_Flag(flag) {}

CQuibDic::~CQuibDic() {
  modulecall::Destroy(cmft_FuncTablep, GetQuibDeSoPath(), "QBDE_Destruct", &m_pInstance);
}

int CQuibDic::CallDicCmn(unsigned long code, tagCMNPAC* record) {
  return modulecall::Call(cmft_FuncTablep, GetQuibDeSoPath(), "QBDE_Construct", "QBDE_CallDicCmn",
                          m_pMng, m_Flag, &m_pInstance, static_cast<DWORD>(code), record);
}

int CQuibDic::CallDicAnl(unsigned long code, tagANLPAC* record) {
  return modulecall::Call(cmft_FuncTablep, GetQuibDeSoPath(), "QBDE_Construct", "QBDE_CallDicAnl",
                          m_pMng, m_Flag, &m_pInstance, static_cast<DWORD>(code), record);
}

int CQuibDic::CallDicUtl(unsigned long code, tagUTPAC* record) {
  return modulecall::Call(cmft_FuncTablep, GetQuibDeSoPath(), "QBDE_Construct", "QBDE_CallDicUtl",
                          m_pMng, m_Flag, &m_pInstance, static_cast<DWORD>(code), record);
}
