/*
 * Routes the three command families through one KeptModule call each, which differ only in entry
 * name, slot and record type; the result is returned as it comes.
 */
#include "platform/core/quib_dic.h"

#include "platform/cm_conf.h"

namespace {
// The numbers are private to this file: kCmn is 0 here but 1 in quib_dar.cpp.
enum EntrySlot { kCmn, kAnl, kUtl };
}  // namespace

CQuibDic::CQuibDic(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_Module("QBDE_Construct", "QBDE_Destruct", mng, flag) {}

CQuibDic::~CQuibDic() { m_Module.End(cmft_FuncTablep); }

int CQuibDic::CallDicCmn(unsigned long code, tagCMNPAC* record) {
  return m_Module.Call(cmft_FuncTablep, GetQuibDeSoPath, kCmn, "QBDE_CallDicCmn",
                       static_cast<DWORD>(code), record);
}

int CQuibDic::CallDicAnl(unsigned long code, tagANLPAC* record) {
  return m_Module.Call(cmft_FuncTablep, GetQuibDeSoPath, kAnl, "QBDE_CallDicAnl",
                       static_cast<DWORD>(code), record);
}

int CQuibDic::CallDicUtl(unsigned long code, tagUTPAC* record) {
  return m_Module.Call(cmft_FuncTablep, GetQuibDeSoPath, kUtl, "QBDE_CallDicUtl",
                       static_cast<DWORD>(code), record);
}
