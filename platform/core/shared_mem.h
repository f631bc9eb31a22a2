// The shared mapping of the two data blocks and the start and end of the
// library in a process of the Windows form.
//
// There the process-attach handler maps both blocks as named shared memory
// (the first process creates and fills them from the profiles, later ones
// join and reread what changed) and the detach handler saves and unmaps
// them (shell/dll_main.h). On this platform nothing calls DllMain: the
// desktops allocate the blocks (OpenDesktop), and were MapSharedMem called,
// the emulation would create no named mapping and it would fail.
#ifndef QUIB_PLATFORM_CORE_SHARED_MEM_H
#define QUIB_PLATFORM_CORE_SHARED_MEM_H

#include "common/win_type.h"

enum { SHARED_NAME_EXT_SIZE = 260 };
// Room for the user's name (GetUserNameA) and its NUL, where a process's
// start reads it.
constexpr int kUserNameBuffer = 81;

// The shared-name suffix of the process's profile: set by the start-up,
// empty unless the profile is an application profile.
extern char g_szSharedNameExt[SHARED_NAME_EXT_SIZE];
// 1 while the blocks are mappings, 0 once they are private heap copies.
extern int fUseSharedMem;

// The kernel-object mode of the process (g_nLILObjectMode): 1 on systems
// after 0x5FF when the registry option asks for it.
void GetLILObjectMode();
// The library's 16-bit version word from a file's version; 0x0101 without
// one.
WORD GetMVVersion(const char* file);
// "TimeOutCount" of the product key, 20,000 without one; "ReloadProfile",
// 0 unless it is 1.
DWORD LoadTimeOutCountFromReg();
DWORD LoadReloadProfileModeFromReg();

// 1 when the blocks are mapped and set up.
int MapSharedMem();
void UnmapSharedMem();
// Makes private copies of mapped blocks and drops the mappings.
void MoveSharedToHeap();

// Fills a new pair of blocks (lpShared and lpShared_Common) the way the
// process that creates them does: folders, system words, the common
// profile and its states, the profile of this process and its settings,
// fresh histories. `first` says whether the common block is new too.
void SetUpSharedBlocks(const char* profile, unsigned isApplication, bool first, bool folderStep);

// The library's module, whose version the first process records.
void SetSharedModule(HMODULE module);

// The set-up names the extra translation engine's program, when the
// settings give one, to the shell that starts it (SetExtraEngFilename,
// shell/helper_links.h). The platform layer calls nothing above it, so the
// shell hands the step in before the blocks are set up; until then the
// name is only kept in the common block.
void SetExtraEngineNamer(void (*name)(const char* path));

#endif  // QUIB_PLATFORM_CORE_SHARED_MEM_H
