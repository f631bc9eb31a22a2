// The machine-wide facts and the user-folder set-up of the process
// start-up: the installation's folders, the maker's common settings, the
// state and default order of the reference dictionaries, and the copies of
// the default user files.
//
// Every registry read is the emulation's without a registry table (the
// reference-dictionary list excepted, which reaches the host's table), so
// on this platform the queries give their defaults; GetMVPath gives the
// installation's system-dictionary folder there as everywhere.
#ifndef QUIB_PLATFORM_CORE_USER_SETUP_H
#define QUIB_PLATFORM_CORE_USER_SETUP_H

#include "common/win_type.h"

enum { MV_PATH_SIZE = 260 };

// The installation's system-dictionary folder, "/opt/quibx3/share/systemdic/".
extern const char kQuibSystemDicFolder[];

// With an out buffer of more than 28 bytes: the system-dictionary folder,
// whatever the name, and 27 (the length without its final "/"). Otherwise
// the string value `name` of the maker's folder settings and its length,
// 0 when absent.
int GetMVPath(const char* name, char* out, int size);
// A string value of "Software\Morvane\Common\" + subkey: the user's key
// first when the machine's "UserCstFlag" says so, else the machine's; the
// length read, 0 when absent or not a string.
int GetMVCommon(const char* subkey, const char* name, char* out, int size);

// The reference-dictionary set-up bits: bit 0 registered dictionaries,
// bit 1 an installed package.
extern int g_nMultiDicEnable;
int GetWickettSetupStatusFromReg();
// The first `count` entries of the Japanese (kind 0) or English (1)
// reference order: paths (260 bytes each) and enabled flags; 1 when one
// was filled. The order comes from the dictionary reference's registry
// list through the reader it hands in (SetDrmOrderReader); without one no
// dictionary is registered.
typedef int (*DrmOrderReader)(int kind, int multiEnable, char (*paths)[MV_PATH_SIZE], int* flags,
                              int count);
int GetDefaultQuibMultiDic(int kind, int multiEnable, char (*paths)[MV_PATH_SIZE], int* flags,
                           int count);
void SetDrmOrderReader(DrmOrderReader reader);

// The profile list and copies of the default user files into the user's
// product folder, never over existing files; 1, or 0 when an exception
// ended it.
int SetupUserFolder();

// The 32-bit options of the telephony and touch-keyboard processes.
DWORD LoadTapiModeFromReg();
DWORD LoadTabtipModeFromReg();
// The folder mode: the registry's, else the default for the system.
int RegGetFolderMode(LONG kindWord);

#endif  // QUIB_PLATFORM_CORE_USER_SETUP_H
