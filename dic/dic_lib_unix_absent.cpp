/*
 * Stub bodies that satisfy the linker; no argument is read and no state is kept, so calls may come
 * in any order.
 */
#include "dic/dic_lib_unix_absent.h"

void MakePath(char*, const char*, const char*, const char*, const char*) {}

// Without a return value, callers cannot tell that their times were left as they were.
void dGetFileTime(HANDLE, FILETIME*, FILETIME*, FILETIME*, NSIO_MNG*) {}

int dSetFileTime(HANDLE, const FILETIME*, const FILETIME*, const FILETIME*, NSIO_MNG*) { return 0; }

int dReleaseReadOnlyAttribute(const char*) { return 0; }

int dSetDicAttribute(const char*, void*) { return 0; }

int dGetDicAttribute(const char*, void**) { return 0; }

int dFreeDicAttribute(void*) { return 0; }

HANDLE dInetOpen(const char*) { return nullptr; }

void dInetTerm(HANDLE) {}

HANDLE dInetOpenConnection(HANDLE, const char*, WORD) { return nullptr; }

HANDLE dInetOpenRequest(HANDLE, const char*) { return nullptr; }

int dInetClose(HANDLE) { return 0; }

// The byte count is not zeroed either, so only the result shows that nothing was read.
int dInetReadFile(HANDLE, void*, DWORD, DWORD*) { return 0; }

DWORD dInetGetFileSize(HANDLE, DWORD*) { return 0; }

int dInetGetFileTime(HANDLE, FILETIME*) { return 0; }

int dInetIsUrl(const char*) { return 0; }

int dInetAuthentication(HANDLE) { return 0; }

int dInetIsConnectionEstablished() { return 0; }

// Both output buffers stay unwritten, not even terminated.
int dInetCrackUrl(const char*, char*, char*) { return 0; }

int dInetLoadLibrary() { return 0; }

void dInetFreeLibrary() {}
