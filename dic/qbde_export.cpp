// The entry points of quibx3de. They keep no state and take no lock: they
// guard against a missing engine object and hand everything else to it.
// Nothing leaves them as an exception: a failed allocation makes no engine
// object, and anything thrown inside a command is that command's failure.
#include "dic/qbde_export.h"

#include <new>
#include <type_traits>

#include "dic/quib_dic.h"

QUIB_EXPORT void* QBDE_Construct(NSIO_MNG* mng, NSIO_FLAG flag) {
  return new (std::nothrow) CQuibDic(mng, flag);
}

QUIB_EXPORT void QBDE_Destruct(void* engine) { delete static_cast<CQuibDic*>(engine); }

QUIB_EXPORT int QBDE_CallDicCmn(void* engine, DWORD code, tagCMNPAC* record) {
  if (engine == nullptr) return 0;
  try {
    return static_cast<CQuibDic*>(engine)->CallDicCmn(code, record);
  } catch (...) {
    return 0;
  }
}

QUIB_EXPORT int QBDE_CallDicAnl(void* engine, DWORD code, tagANLPAC* record) {
  if (engine == nullptr) return 0;
  try {
    return static_cast<CQuibDic*>(engine)->CallDicAnl(code, record);
  } catch (...) {
    return 0;
  }
}

QUIB_EXPORT int QBDE_CallDicUtl(void* engine, DWORD code, tagUTPAC* record) {
  if (engine == nullptr) return 0;
  try {
    return static_cast<CQuibDic*>(engine)->CallDicUtl(code, record);
  } catch (...) {
    return 0;
  }
}

// The exports have the types that the core looks them up by.
static_assert(std::is_same_v<decltype(&QBDE_Construct), QBDE_ConstructFn>);
static_assert(std::is_same_v<decltype(&QBDE_Destruct), QBDE_DestructFn>);
static_assert(std::is_same_v<decltype(&QBDE_CallDicCmn), QBDE_CallDicCmnFn>);
static_assert(std::is_same_v<decltype(&QBDE_CallDicAnl), QBDE_CallDicAnlFn>);
static_assert(std::is_same_v<decltype(&QBDE_CallDicUtl), QBDE_CallDicUtlFn>);
