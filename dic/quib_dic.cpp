#include "dic/quib_dic.h"

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

// Sets the process-wide reading-rule switch for the length of one command
// and puts the former value back on every path.
class EaseYomiScope {
 public:
  explicit EaseYomiScope(int value) : saved_(g_bEaseYomiLimitation) {
    g_bEaseYomiLimitation = value;
  }
  ~EaseYomiScope() { g_bEaseYomiLimitation = saved_; }
  EaseYomiScope(const EaseYomiScope&) = delete;
  EaseYomiScope& operator=(const EaseYomiScope&) = delete;

 private:
  int saved_;
};

}  // namespace

CQuibDic::CQuibDic(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_pManager(nullptr), m_dwReserved(0), m_pMng(mng), m_Flag(flag) {}

// No manager is ever made until the dictionary manager exists; ending it
// here comes with it.
CQuibDic::~CQuibDic() = default;

int CQuibDic::CallDicCmn(DWORD code, tagCMNPAC* record) {
  EaseYomiScope strict(0);
  if (code < kDicCmnFirst || code > kDicCmnLast) {
    if (record != nullptr) record->dwError = DICERR_NONE;
    return 0;
  }
  int result = DispatchCmn(code, record);
  if (result == 0 && record != nullptr) record->dwError = dGetLastError();
  return result;
}

int CQuibDic::CallDicAnl(DWORD code, tagANLPAC* record) {
  EaseYomiScope eased(1);
  if (code < kDicAnlFirst || code > kDicAnlLast) {
    if (record != nullptr) record->dwError = DICERR_NONE;
    return 0;
  }
  int result = DispatchAnl(code, record);
  if (result == 0 && record != nullptr) record->dwError = dGetLastError();
  return result;
}

int CQuibDic::CallDicUtl(DWORD code, tagUTPAC* record) {
  if (m_pManager == nullptr) {
    if (record != nullptr) record->dwError = DICERR_NONE;
    return 0;
  }
  if (code < kDicUtlFirst || code > kDicUtlLast) return 0;
  int result = DispatchUtl(code, record);
  if (result == 0 && record != nullptr) record->dwError = dGetLastError();
  return result;
}

// Stand-ins until the dictionary manager and its command tables arrive:
// every command in range fails as one that finds no dictionary set.
int CQuibDic::DispatchCmn(DWORD, tagCMNPAC*) {
  dSetLastError(DICERR_NO_DICSET);
  return 0;
}

int CQuibDic::DispatchAnl(DWORD, tagANLPAC*) {
  dSetLastError(DICERR_NO_DICSET);
  return 0;
}

int CQuibDic::DispatchUtl(DWORD, tagUTPAC*) {
  dSetLastError(DICERR_NO_DICSET);
  return 0;
}
