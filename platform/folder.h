// Folders of the input method and the folder modes that choose where the
// per-user and machine-local application-data folders come from.
//
// Per-user files live in a product folder under the application-data
// folder, machine-local files under the local application-data folder; the
// installation and common dictionary folders come from the maker's set-up
// keys. Both libraries build this module for their own use. Every registry,
// environment, shell and file call is one of the Win32 layer, the registry
// calls without a registry table: on this platform every key is missing and
// the shell and environment calls fail, so the queries fall through to
// their last alternative and report that no folder was found.
//
// Paths use "\" as the separator, as the settings write them. A final 0x5C
// that follows a lead byte (0x80-0x9F, 0xE0-0xFF) is the second byte of a
// double-byte character, not a separator.
#ifndef QUIB_PLATFORM_FOLDER_H
#define QUIB_PLATFORM_FOLDER_H

#include "common/win_type.h"

// Shell folder kinds: the application-data and the local application-data
// folder; FOLDER_CREATE added to a kind asks for the folder to be created.
enum {
  FOLDER_KIND_APPDATA = 26,
  FOLDER_KIND_LOCAL_APPDATA = 28,
  FOLDER_CREATE = 0x8000,
  FOLDER_PATH_SIZE = 260,
};

// Process-wide switches: each stores its value and returns it.
int SetMlUserCPPProtectedMode(int mode);
int GetMlUserCPPProtectedMode();
int Set16bitApp(int value);
int Is16bitApp();
int SetUserShared(int value);
int SetGetFolderMode(int mode);
int SetFolderModeForce(int value);
int SetFolderModeDefaultForceReg(int value);
int GetSavedFolderMode();
void SetFolderModeIsDefault();
int IsFolderModeDefault();

// Remember a folder when it exists, else clear the remembered one.
void SetFolderAppData(const char* path);
void SetFolderLocalAppData(const char* path);
void GetFolderAppData(char* path);
void GetFolderLocalAppData(char* path);

// The folder mode of the registry: 1 when forced; else "FolderMode" of the
// product key, the user's first, then the machine's; -1 when absent, of
// another type or above 5.
int LoadFolderModeFromReg();
int RegSetFolderMode(int mode);

LONG IsRunOnNT();
// major * 256 + minor, cached after the first successful query; 0 unknown.
int GetWinVersion();
int GetUserInfo(WCHAR* name, unsigned long nameSize, WCHAR* domain, unsigned long domainSize);
int IsUserProfileEnabled();
int GetLocalAppDataLowPath(char* path);
int CreateFolderPath(const char* path);
int GetShellFolderFromReg(int kind, int flags, char* path);
// 0 on success, else a non-zero code.
int GetSpecialFolderByMode(int kind, HANDLE token, DWORD flags, char* path);
int GetSpDataFolderPath(int kind, const char* sub, char* path, int create);
int GetUserDataFolder(char* path, int create);
int GetLocalDataFolder(char* path, int create);
int GetQuibCommonDicUserFolder(char* path, int create);
int GetQuibCommonDrtUserFolder(char* path, int create);
int GetCommonAppFolder(const char* name, char* path, int size);
int GetMorvAppFolder(const char* name, char* path, int size);
int GetQuibFolder(char* path);
int GetQuibLibraryFolder(char* path);
int GetCommonDataFolder(char* path);
int GetQuibCommonDicSystemFolder(char* path);

// 0 for null, a network path ("\\...") and a drive path ("C:\..."); else 1.
int IsFileName(const char* name);

// Appends "\" and name to the folder (size bytes) under the joining rule;
// false when the result does not fit (the folder is then unchanged).
bool JoinFolderPath(char* folder, size_t size, const char* name);

#endif  // QUIB_PLATFORM_FOLDER_H
