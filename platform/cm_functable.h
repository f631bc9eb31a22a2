// The host's common function table and registry table.
//
// The host hands both libraries a table of plain function pointers that was
// laid out, historically, as 32-bit pointers addressed by byte offset. In
// the native build the table is an array of pointer-sized slots, and entry
// "offset N" lives in slot N / 4. Callers use the typed accessors below and
// never index the array themselves.
//
// Every string or buffer that an entry returns through an out pointer is
// allocated by the host with malloc and released by the caller with free,
// unless the entry says otherwise (configuration strings stay the host's).
#ifndef QUIB_PLATFORM_CM_FUNCTABLE_H
#define QUIB_PLATFORM_CM_FUNCTABLE_H

#include "common/nsio.h"
#include "common/win_type.h"

// Byte offsets of the entries the system uses.
enum CMFT_OFFSET : int {
  CMFT_WCSLEN = 64,
  CMFT_WCSCPY = 72,
  CMFT_WCSNCPY = 76,
  CMFT_WCSCAT = 80,
  CMFT_WCSCMP = 88,
  CMFT_WCSNCMP = 92,
  CMFT_WCSDUP = 96,
  CMFT_WCSCHR = 120,
  CMFT_WCSNCAT = 124,
  CMFT_WCSSTR = 128,
  CMFT_WCSTOL = 132,
  CMFT_WCSPBRK = 136,
  CMFT_WCSTOK = 140,
  CMFT_WCSNICMP = 144,
  CMFT_WCSICMP = 152,
  CMFT_WCSLWR = 156,
  CMFT_WCSUPR = 160,
  CMFT_GETCONFIG = 264,
  CMFT_DLOPEN = 512,
  CMFT_DLSYM = 516,
  CMFT_DLCLOSE = 520,
  CMFT_SJIS_TO_WCS = 596,
  CMFT_WCS_TO_SJIS = 636,
  CMFT_WCS_TO_UCS2 = 664,
  CMFT_UCS2_TO_WCS = 668,
  CMFT_MAKE_FILEREF = 1156,
  CMFT_MAKE_FHANDLE = 1160,
  CMFT_FREE_FHANDLE = 1164,
  CMFT_TABLE_BYTES = 1168,
};

// A file reference filled by the host at offset 1156.
struct MV_FILEREF {
  void (*release)(MV_FILEREF* self);
  NSIO_MNG* mng;
  NSIO_FLAG flag;
  char* path;
};

// A file handle made at offset 1160 and freed at offset 1164: the manager,
// then the descriptor its open returned (-1 while no file is open).
struct _MV_FHANDLE {
  NSIO_MNG* mng;
  int fd;
};

typedef size_t (*CMFT_WcslenFn)(const WCHAR*);
typedef WCHAR* (*CMFT_WcscpyFn)(WCHAR*, const WCHAR*);
typedef WCHAR* (*CMFT_WcsncpyFn)(WCHAR*, const WCHAR*, size_t);
typedef WCHAR* (*CMFT_WcscatFn)(WCHAR*, const WCHAR*);
typedef int (*CMFT_WcscmpFn)(const WCHAR*, const WCHAR*);
typedef int (*CMFT_WcsncmpFn)(const WCHAR*, const WCHAR*, size_t);
typedef WCHAR* (*CMFT_WcsdupFn)(const WCHAR*);
typedef WCHAR* (*CMFT_WcschrFn)(const WCHAR*, WCHAR);
typedef WCHAR* (*CMFT_WcsncatFn)(WCHAR*, const WCHAR*, size_t);
typedef WCHAR* (*CMFT_WcsstrFn)(const WCHAR*, const WCHAR*);
typedef long (*CMFT_WcstolFn)(const WCHAR*, WCHAR** end, int base);
typedef WCHAR* (*CMFT_WcspbrkFn)(const WCHAR*, const WCHAR*);
typedef WCHAR* (*CMFT_WcstokFn)(WCHAR*, const WCHAR*);
typedef WCHAR* (*CMFT_WcscaseFn)(WCHAR*);
// (0, section, key, default, out): *out receives the host's own string or
// stays null; the caller copies it and never frees it.
typedef int (*CMFT_GetConfigFn)(int, const char* section, const char* key, const char* def,
                                char** out);
typedef void* (*CMFT_DlopenFn)(const char* path, int flag);
typedef void* (*CMFT_DlsymFn)(void* module, const char* name);
typedef int (*CMFT_DlcloseFn)(void* module);
// (text, out, replacement text or null, 0): *out receives a new string
// (free) or stays null when nothing is produced.
typedef int (*CMFT_SjisToWcsFn)(const char* sjis, WCHAR** out, const char* repl, int zero);
typedef int (*CMFT_WcsToSjisFn)(const WCHAR* wcs, char** out, const char* repl, int zero);
typedef int (*CMFT_WcsUcs2Fn)(const WCHAR* in, WCHAR** out);
typedef int (*CMFT_MakeFileRefFn)(MV_FILEREF* ref, NSIO_MNG* mng, NSIO_FLAG flag, const char* path);
typedef _MV_FHANDLE* (*CMFT_MakeFHandleFn)(NSIO_MNG* mng, int fd);
typedef void (*CMFT_FreeFHandleFn)(_MV_FHANDLE* handle);

struct tagCOMMON_FUNCTBL {
  void* slot[CMFT_TABLE_BYTES / 4];
};

// The library's own pointer to the host's table; null until
// MV_SetCommonFuncTable has run. Each library has its own copy (the symbol is
// not exported), and every user reads it at the moment of the call.
extern tagCOMMON_FUNCTBL* cmft_FuncTablep;

namespace cmft {

// An entry of a table of the host's.
template <typename Fn>
inline Fn EntryIn(const tagCOMMON_FUNCTBL* table, CMFT_OFFSET offset) {
  return reinterpret_cast<Fn>(table->slot[offset / 4]);
}

// An entry of the library's own copy of the host's table.
template <typename Fn>
inline Fn Entry(CMFT_OFFSET offset) {
  return EntryIn<Fn>(cmft_FuncTablep, offset);
}

inline void Set(tagCOMMON_FUNCTBL* table, CMFT_OFFSET offset, void* fn) {
  table->slot[offset / 4] = fn;
}

// Sets an entry to a function of the entry's type: Put<CMFT_WcslenFn>(table,
// CMFT_WCSLEN, f) does not compile for an f of another type.
template <typename Fn>
inline void Put(tagCOMMON_FUNCTBL* table, CMFT_OFFSET offset, Fn fn) {
  Set(table, offset, reinterpret_cast<void*>(fn));
}

}  // namespace cmft

// The host's six registry operations; every one returns a Win32 error code.
typedef LONG (*WINREG_OpenKeyFn)(HKEY key, const char* subkey, DWORD options, DWORD access,
                                 HKEY* out, const char* userFolder, NSIO_MNG* mng);
typedef LONG (*WINREG_CloseKeyFn)(HKEY key, NSIO_MNG* mng);
typedef LONG (*WINREG_QueryValueFn)(HKEY key, const char* name, DWORD* reserved, DWORD* type,
                                    BYTE* data, DWORD* size, NSIO_MNG* mng);
typedef LONG (*WINREG_CreateKeyFn)(HKEY key, const char* subkey, DWORD reserved, char* cls,
                                   DWORD options, DWORD access, SECURITY_ATTRIBUTES* sa, HKEY* out,
                                   DWORD* disposition, NSIO_MNG* mng);
typedef LONG (*WINREG_SetValueFn)(HKEY key, const char* name, DWORD reserved, DWORD type,
                                  const BYTE* data, DWORD size, NSIO_MNG* mng);
typedef LONG (*WINREG_DeleteValueFn)(HKEY key, const char* name, NSIO_MNG* mng);

struct tagWINREG_FUNCTBL {
  WINREG_OpenKeyFn open_key;
  WINREG_CloseKeyFn close_key;
  WINREG_QueryValueFn query_value;
  WINREG_CreateKeyFn create_key;
  WINREG_SetValueFn set_value;
  WINREG_DeleteValueFn delete_value;
};

#endif  // QUIB_PLATFORM_CM_FUNCTABLE_H
