// Registry calls of the Win32 emulation, over the host's registry table.
//
// Every call takes the file manager and the registry table as extra last
// arguments (RegOpenKeyExA also the user folder before them) and forwards
// its own arguments to one slot of the table; keys, the predefined roots
// included, travel unchanged and their meaning is the host's. A call made
// without a table uses the process's own registry store when one is
// installed (SetRegistryStore); the libraries install none, so such a call
// answers ERROR_CANTOPEN (1011) and nothing is read or written. The three
// calls the host has no slot for answer an error code.
#ifndef QUIB_PLATFORM_WINREG_H
#define QUIB_PLATFORM_WINREG_H

#include "common/nsio.h"
#include "common/win_type.h"
#include "platform/cm_functable.h"
#include "platform/win_define.h"

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_NOTIFY = 0x0010;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The store that registry calls without a table use (null: none). Each
// library has its own. Only tests install one, before the code they test
// runs; it is read at each call and guarded by nothing else.
void SetRegistryStore(tagWINREG_FUNCTBL* store);

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD access, HKEY* result,
                   char* userFolder, NSIO_MNG* mng, tagWINREG_FUNCTBL* table);
LONG RegCloseKey(HKEY key, NSIO_MNG* mng, tagWINREG_FUNCTBL* table);
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size, NSIO_MNG* mng, tagWINREG_FUNCTBL* table);
LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                    DWORD access, SECURITY_ATTRIBUTES* security, HKEY* result, DWORD* disposition,
                    NSIO_MNG* mng, tagWINREG_FUNCTBL* table);
LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD size, NSIO_MNG* mng, tagWINREG_FUNCTBL* table);
LONG RegDeleteValue(HKEY key, const char* name, NSIO_MNG* mng, tagWINREG_FUNCTBL* table);

// The host's table has no slot for these: ERROR_CANTOPEN without a table,
// ERROR_CALL_NOT_IMPLEMENTED with one. Nothing is read or written.
LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, PLONG size, NSIO_MNG* mng,
                   tagWINREG_FUNCTBL* table);
LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size, NSIO_MNG* mng,
                 tagWINREG_FUNCTBL* table);
LONG RegDeleteKey(HKEY key, LPCSTR subKey, NSIO_MNG* mng, tagWINREG_FUNCTBL* table);

#endif  // QUIB_PLATFORM_WINREG_H
