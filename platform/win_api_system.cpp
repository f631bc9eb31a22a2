// Memory, time and system calls of the Win32 emulation.
#include <sys/time.h>

#include <cstring>
#include <ctime>

#include "platform/win_api.h"

void RtlCopyMemory(void* dest, const void* source, SIZE_T length) { memcpy(dest, source, length); }

void RtlZeroMemory(void* dest, SIZE_T length) { memset(dest, 0, length); }

// Memory is never handed out by LocalAlloc here, so there is nothing to free.
HLOCAL LocalFree(HLOCAL mem) { return mem; }

void GetLocalTime(SYSTEMTIME* time) {
  if (!time) return;
  struct timeval now;
  if (gettimeofday(&now, nullptr) != 0) return;
  time_t seconds = now.tv_sec;
  struct tm local;
  if (!localtime_r(&seconds, &local)) return;
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  time->wSecond = static_cast<WORD>(local.tm_sec);
  time->wMilliseconds = static_cast<WORD>(now.tv_usec / 1000);
}

// ---------------------------------------------------------------------------
// Stubs: they do nothing and answer 0. Named mutexes and file mappings are
// never created, GetLastError is always 0 and SetLastError forgets.
// memory
HGLOBAL GlobalAlloc(UINT, SIZE_T) { return nullptr; }
HGLOBAL GlobalFree(HGLOBAL) { return nullptr; }
LPVOID GlobalLock(HGLOBAL) { return nullptr; }
BOOL GlobalUnlock(HGLOBAL) { return 0; }
UINT GlobalFlags(HGLOBAL) { return 0; }
SIZE_T GlobalSize(HGLOBAL) { return 0; }
HGLOBAL GlobalReAlloc(HGLOBAL, SIZE_T, UINT) { return nullptr; }
HANDLE GetProcessHeap() { return nullptr; }
LPVOID HeapAlloc(HANDLE, DWORD, SIZE_T) { return nullptr; }
BOOL HeapFree(HANDLE, DWORD, LPVOID) { return 0; }
HLOCAL LocalAlloc(UINT, SIZE_T) { return nullptr; }
BOOL VirtualLock(LPVOID, SIZE_T) { return 0; }
BOOL VirtualUnlock(LPVOID, SIZE_T) { return 0; }
void GlobalMemoryStatus(LPMEMORYSTATUS) {}
extern "C" void CoTaskMemFree(LPVOID) {}
void RtlMoveMemory(void*, const void*, SIZE_T) {}
void RtlFillMemory(void*, SIZE_T, BYTE) {}

// atoms
ATOM GlobalAddAtomA(LPCSTR) { return 0; }
ATOM GlobalDeleteAtom(ATOM) { return 0; }

// synchronisation and handles
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR) { return nullptr; }
HANDLE OpenMutex(DWORD, BOOL, LPCSTR) { return nullptr; }
BOOL ReleaseMutex(HANDLE) { return 0; }
DWORD WaitForSingleObject(HANDLE, DWORD) { return 0; }
DWORD WaitForInputIdle(HANDLE, DWORD) { return 0; }
BOOL CloseHandle(void*) { return 0; }

// file mappings
HANDLE CreateFileMapping(HANDLE, LPSECURITY_ATTRIBUTES, DWORD, DWORD, DWORD, LPCSTR) {
  return nullptr;
}
HANDLE OpenFileMapping(DWORD, BOOL, LPCSTR) { return nullptr; }
LPVOID MapViewOfFile(HANDLE, DWORD, DWORD, DWORD, SIZE_T) { return nullptr; }
BOOL UnmapViewOfFile(LPCVOID) { return 0; }
BOOL FlushViewOfFile(LPCVOID, SIZE_T) { return 0; }

// processes and shell
BOOL CreateProcess(LPCSTR, LPSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID,
                   LPCSTR, LPSTARTUPINFOA, LPPROCESS_INFORMATION) {
  return 0;
}
void GetStartupInfo(LPSTARTUPINFOA) {}
DWORD GetPriorityClass(HANDLE) { return 0; }
BOOL SetPriorityClass(HANDLE, DWORD) { return 0; }
HANDLE GetCurrentProcess() { return nullptr; }
DWORD GetCurrentProcessId() { return 0; }
DWORD GetProcessVersion(DWORD) { return 0; }
HINSTANCE ShellExecute(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) { return nullptr; }
UINT WinExec(LPCSTR, UINT) { return 0; }
BOOL WinHelp(HWND, LPCSTR, UINT, ULONG_PTR) { return 0; }
HWND HtmlHelp(HWND, LPCSTR, UINT, DWORD_PTR) { return nullptr; }

// system
BOOL GetUserNameA(LPSTR, LPDWORD) { return 0; }
DWORD GetLastError() { return 0; }
void SetLastError(DWORD) {}
UINT SetErrorMode(UINT) { return 0; }
BOOL GetVersionExA(LPOSVERSIONINFOA) { return 0; }
DWORD GetTickCount() { return 0; }
void GetSystemTime(LPSYSTEMTIME) {}
void GetSystemInfo(LPSYSTEM_INFO) {}
UINT GetWindowsDirectoryA(LPSTR, UINT) { return 0; }
UINT GetSystemDirectory(LPSTR, UINT) { return 0; }
DWORD FormatMessageA(DWORD, LPCVOID, DWORD, DWORD, LPSTR, DWORD, va_list*) { return 0; }
void OutputDebugStringA(LPCSTR) {}
extern "C" BOOL SHGetSpecialFolderPathA(HWND, LPSTR, int, BOOL) { return 0; }
DWORD ExpandEnvironmentStringsA(LPCSTR, LPSTR, DWORD) { return 0; }
void Sleep(DWORD) {}

// version information
DWORD GetFileVersionInfoSize(LPCSTR, LPDWORD) { return 0; }
BOOL GetFileVersionInfo(LPCSTR, DWORD, DWORD, LPVOID) { return 0; }
BOOL VerQueryValue(LPCVOID, LPCSTR, LPVOID*, PUINT) { return 0; }

// security
BOOL ConvertStringSecurityDescriptorToSecurityDescriptorA(LPCSTR, DWORD, PSECURITY_DESCRIPTOR*,
                                                          PULONG) {
  return 0;
}
BOOL GetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR, LPBOOL, PACL*, LPBOOL) { return 0; }
BOOL GetTokenInformation(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD) { return 0; }
DWORD SetNamedSecurityInfoA(LPSTR, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID, PSID, PACL, PACL) {
  return 0;
}
PSID_IDENTIFIER_AUTHORITY GetSidIdentifierAuthority(PSID) { return nullptr; }
PDWORD GetSidSubAuthority(PSID, DWORD) { return nullptr; }
PUCHAR GetSidSubAuthorityCount(PSID) { return nullptr; }
BOOL OpenProcessToken(HANDLE, DWORD, PHANDLE) { return 0; }
