#include "host/host_functable.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/host_codeconv.h"
#include "host/host_config.h"
#include "host/host_wcs.h"

namespace quibhost {

namespace {

// Entry 264. The answer is the active configuration's own string (the
// caller copies it and never frees it); the default is the caller's to use,
// so an absent key leaves the out pointer null. Returns 1 when found.
int GetConfig(int, const char* section, const char* key, const char*, char** out) {
  if (!out) return 0;
  *out = nullptr;
  const char* value = ActiveConfigValue(section, key);
  if (!value) return 0;
  *out = const_cast<char*>(value);
  return 1;
}

// Entry 512. Each load takes a reference of its own, so the library stays in
// memory as long as the host (or anybody else) still holds one; the flag the
// libraries pass (1) is not a dlopen flag and is ignored.
void* LoadModule(const char* path, int) {
  if (!path || !*path) return nullptr;
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

// Entry 516. Symbols are looked up by name only: a small number in the name
// position (an export ordinal on the libraries' original platform) has no
// meaning here and answers null.
void* FindSymbol(void* module, const char* name) {
  if (!module || reinterpret_cast<uintptr_t>(name) < 0x10000) return nullptr;
  return dlsym(module, name);
}

// Entry 520.
int ReleaseModule(void* module) {
  if (!module) return -1;
  return dlclose(module);
}

// The release function of a file reference: frees the host's copy of the
// path; the record itself belongs to the holder.
void ReleaseFileRef(MV_FILEREF* ref) {
  if (!ref) return;
  free(ref->path);
  ref->path = nullptr;
  ref->mng = nullptr;
  ref->release = nullptr;
}

// Entry 1156. Returns 1 when the record was filled.
int MakeFileRef(MV_FILEREF* ref, NSIO_MNG* mng, NSIO_FLAG flag, const char* path) {
  if (!ref) return 0;
  char* copy = path ? strdup(path) : nullptr;
  if (path && !copy) return 0;
  ref->release = ReleaseFileRef;
  ref->mng = mng;
  ref->flag = flag;
  ref->path = copy;
  return 1;
}

// Entry 1160.
_MV_FHANDLE* MakeFileHandle(NSIO_MNG* mng, int fd) {
  _MV_FHANDLE* handle = static_cast<_MV_FHANDLE*>(calloc(1, sizeof(_MV_FHANDLE)));
  if (!handle) return nullptr;
  handle->mng = mng;
  handle->fd = fd;
  return handle;
}

// Entry 1164. Only the record is freed; closing its descriptor is the
// holder's business.
void FreeFileHandle(_MV_FHANDLE* handle) { free(handle); }

using cmft::Put;

}  // namespace

void FillFuncTable(tagCOMMON_FUNCTBL* table) {
  memset(table, 0, sizeof *table);
  FillWcsEntries(table);
  FillCodeConvEntries(table);
  Put<CMFT_GetConfigFn>(table, CMFT_GETCONFIG, GetConfig);
  Put<CMFT_DlopenFn>(table, CMFT_DLOPEN, LoadModule);
  Put<CMFT_DlsymFn>(table, CMFT_DLSYM, FindSymbol);
  Put<CMFT_DlcloseFn>(table, CMFT_DLCLOSE, ReleaseModule);
  Put<CMFT_MakeFileRefFn>(table, CMFT_MAKE_FILEREF, MakeFileRef);
  Put<CMFT_MakeFHandleFn>(table, CMFT_MAKE_FHANDLE, MakeFileHandle);
  Put<CMFT_FreeFHandleFn>(table, CMFT_FREE_FHANDLE, FreeFileHandle);
}

}  // namespace quibhost
