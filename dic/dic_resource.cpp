/*
 * Looks up the engine's built-in data blocks by name through the OS layer and hands out pointers
 * to them, or copies the part-of-speech names into a caller's list.
 */
#include "dic/dic_resource.h"

#include <cstring>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

const BYTE* CDicResource::Find(const char* name) {
  HMODULE self = dGetModuleHandle(szMyDllName);
  const BYTE* table = self != nullptr ? dLockResource(dLoadResource(self, name)) : nullptr;
  // A missing module and a missing block look the same to the caller: null, with last error
  // DICERR_NONE.
  if (table == nullptr) dSetLastError(DICERR_NONE);
  return table;
}

const BYTE* CDicResource::GetCmnHeader() const { return Find("RESCMNHEADER"); }

const BYTE* CDicResource::GetPlainDicCmnHeader() const { return Find("RESPDICCMNHEADER"); }

const BYTE* CDicResource::GetUserDicTopic() const { return Find("USERDICTOPIC"); }

const BYTE* CDicResource::GetFwdMatchUserDicTopic() const { return Find("FWDMATCHUSERDICTOPIC"); }

const BYTE* CDicResource::GetCodeData() const { return Find("RESDOUBLE"); }

const BYTE* CDicResource::GetIndexData() const { return Find("RESBLOCKINFO"); }

int CDicResource::GetRegWordStyle(tagHINSTR* list) const {
  dSetLastError(DICERR_NONE);
  if (list == nullptr) return 0;
  const BYTE* names = Find("RESDICHINSISTRING");
  if (names == nullptr) return 0;
  for (int i = 0; i < kHinsiCount; ++i) {
    list[i].dwHinsiNo = static_cast<DWORD>(i + 1);
    // Numbers start at 1 but slots at 0, so number 23 is read from 22 * 16 = 352. Copying the
    // whole slot brings its NUL padding along.
    memcpy(list[i].szName, names + i * kResHinsiNameLen, kResHinsiNameLen);
  }
  return 1;
}
