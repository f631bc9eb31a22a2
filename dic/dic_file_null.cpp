/*
 * Gives fixed answers that amount to an empty dictionary, so callers can use it like a real one.
 * The lookups and listings report success and put the emptiness into their out parameters: nothing
 * found, end of listing, full progress. An open for writing is refused.
 */
#include "dic/dic_file_null.h"

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

constexpr DWORD kProgressDone = 100;
constexpr int kStatusEnd = -1;

}  // namespace

CDicFileNull::CDicFileNull(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version)
    : CDicFileUser(mng, flag, version) {}

CDicFileNull::~CDicFileNull() = default;

int CDicFileNull::DicOpen(int /*unused*/) {
  // Any mode with the write bit fails, whatever other bits stand beside it.
  if (m_dwOpenMode & DIC_ACCESS_WRITE) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  return 1;
}

int CDicFileNull::CheckQuibDic(int* kind, DWORD* subKind, DWORD* user) {
  if (kind != nullptr) *kind = DICKIND_V15;
  if (subKind != nullptr) *subKind = 0;
  if (user != nullptr) *user = 1;
  return 1;
}

int CDicFileNull::CheckQuibDic(int* kind, DWORD* subKind, DWORD* user, DWORD* typeBits,
                               int* notStandard) {
  if (typeBits != nullptr) *typeBits = 0;
  if (notStandard != nullptr) *notStandard = 0;
  // Going through the shorter form keeps the two answers in step.
  return CheckQuibDic(kind, subKind, user);
}

int CDicFileNull::GetHinsi(const BYTE* /*reading*/, BYTE* /*row*/, DWORD& /*flags*/, int& found) {
  // The row and flags stay unwritten, so callers must look at found first.
  found = 0;
  return 1;
}

int CDicFileNull::GetCont(const BYTE* /*reading*/, int& found, int /*reload*/) {
  found = 0;
  return 1;
}

int CDicFileNull::Search(tagSRCHPAC* /*request*/, tagTANGO* /*out*/, tagKGRINF* /*kugiri*/,
                         DWORD& /*options*/, DWORD* /*count*/, DWORD* progress,
                         const tagHYOKIMODE& /*mode*/, int& status, int* /*extra*/) {
  // The end comes with the first call, and out stays untouched.
  status = kStatusEnd;
  if (progress != nullptr) *progress = kProgressDone;
  return 1;
}

int CDicFileNull::GetListRecord(tagSRCHPAC* /*request*/, DWORD& /*options*/, DWORD* progress,
                                int& status) {
  status = kStatusEnd;
  if (progress != nullptr) *progress = kProgressDone;
  return 1;
}

int CDicFileNull::GetDicTitle(char* out) {
  if (out != nullptr) out[0] = 0;
  return 1;
}
