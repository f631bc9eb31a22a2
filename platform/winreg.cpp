// Registry calls of the Win32 emulation, over the host's registry table.
#include "platform/winreg.h"

#include <atomic>

namespace {

// The pointer is borrowed: nothing here deletes the table, so it must outlive every call that may
// still use it. The atomic keeps the swap of the pointer whole, but not the old table alive.
std::atomic<tagWINREG_FUNCTBL*> g_pRegistryStore{nullptr};

// The table a call goes to: its own, else the installed store.
tagWINREG_FUNCTBL* TableOf(tagWINREG_FUNCTBL* table) {
  // A table passed in wins over the store. The store is loaded afresh for each call, so a key
  // opened before a swap would be closed through the new table.
  return table ? table : g_pRegistryStore.load();
}

}  // namespace

// Closes no keys that were opened through the earlier table.
void SetRegistryStore(tagWINREG_FUNCTBL* store) { g_pRegistryStore.store(store); }

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD access, HKEY* result,
                   char* userFolder, NSIO_MNG* mng, tagWINREG_FUNCTBL* table) {
  table = TableOf(table);
  // This return leaves *result unwritten, so the caller must test the code before using the key.
  if (!table) return ERROR_CANTOPEN;
  // The slot is called without a null test, so a table must have it filled. Its return code goes
  // back unchanged.
  return table->open_key(key, subKey, options, access, result, userFolder, mng);
}

LONG RegCloseKey(HKEY key, NSIO_MNG* mng, tagWINREG_FUNCTBL* table) {
  table = TableOf(table);
  if (!table) return ERROR_CANTOPEN;
  return table->close_key(key, mng);
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size, NSIO_MNG* mng, tagWINREG_FUNCTBL* table) {
  table = TableOf(table);
  if (!table) return ERROR_CANTOPEN;
  // Only the slot writes type, data and size; after ERROR_CANTOPEN they still hold the caller's
  // values.
  return table->query_value(key, name, reserved, type, data, size, mng);
}

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                    DWORD access, SECURITY_ATTRIBUTES* security, HKEY* result, DWORD* disposition,
                    NSIO_MNG* mng, tagWINREG_FUNCTBL* table) {
  table = TableOf(table);
  if (!table) return ERROR_CANTOPEN;
  return table->create_key(key, subKey, reserved, keyClass, options, access, security, result,
                           disposition, mng);
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD size, NSIO_MNG* mng, tagWINREG_FUNCTBL* table) {
  table = TableOf(table);
  if (!table) return ERROR_CANTOPEN;
  return table->set_value(key, name, reserved, type, data, size, mng);
}

LONG RegDeleteValue(HKEY key, const char* name, NSIO_MNG* mng, tagWINREG_FUNCTBL* table) {
  table = TableOf(table);
  if (!table) return ERROR_CANTOPEN;
  return table->delete_value(key, name, mng);
}

// These do nothing, so they must not report success: a caller that wrote a
// value would otherwise believe it stored.
LONG RegQueryValue(HKEY, LPCSTR, LPSTR, PLONG, NSIO_MNG*, tagWINREG_FUNCTBL* table) {
  // The table only selects the error code; value and size stay untouched.
  return TableOf(table) ? ERROR_CALL_NOT_IMPLEMENTED : ERROR_CANTOPEN;
}

LONG RegSetValue(HKEY, LPCSTR, DWORD, LPCSTR, DWORD, NSIO_MNG*, tagWINREG_FUNCTBL* table) {
  return TableOf(table) ? ERROR_CALL_NOT_IMPLEMENTED : ERROR_CANTOPEN;
}

LONG RegDeleteKey(HKEY, LPCSTR, NSIO_MNG*, tagWINREG_FUNCTBL* table) {
  return TableOf(table) ? ERROR_CALL_NOT_IMPLEMENTED : ERROR_CANTOPEN;
}
