// Starting the product's programs, its help and its related pages.
//
// A program is only ever started by its absolute path in a known folder
// (the product folder of the per-profile block, the network folder, the
// proof-reading add-in's folder) with an argument vector: no shell reads a
// command line built from settings or host data, no program or module is
// looked up by a bare name, and only checked https addresses are opened.
// On this platform the emulated process, help and shell calls start
// nothing, so every launcher answers 0.
#ifndef QUIB_PLATFORM_CORE_LAUNCH_H
#define QUIB_PLATFORM_CORE_LAUNCH_H

#include <string>
#include <vector>

#include "common/win_type.h"

// New strings (delete[]): "folder\name" of the product folder; the same
// enclosed in double quotation marks, a blank and the arguments; and the
// network folder's "folder\name" (260 bytes). Null without a name or when
// it does not fit.
char* MakeFullPathToQuibDir(const char* name);
char* MakeFullPathToQuibLibraryDir(const char* name);
char* MakeFullPathToQuibDir2(const char* name, const char* arguments);
char* MakeFullPathToLanDir(const char* name);

// Starts a program of the product folder; 1 when started, 0 in the log-on
// process. The arguments are separated at blanks, and each goes to the
// program as one argument.
int LaunchQuibProgram(const char* name);
int LaunchQuibProgramEx(const char* name, const char* arguments, int wait, int hidden);
// The same with the arguments given one by one: each reaches the program
// whole, blanks and all.
int LaunchQuibProgramArgs(const char* name, const std::vector<std::string>& arguments, int wait, int hidden);
// Whether the product folder holds a file of that name (a plain name, no
// folder part): what would start no program or module is greyed in menus.
int IsInQuibFolder(const char* name);
// The same from the network folder, refused when a minimum version is
// given and the program's is below it.
int LaunchLanProgramEx(const char* name, DWORD minimumVersion, const char* arguments, int wait,
                       int hidden);
// The most-significant 32 bits of a file's version, 0 without one.
DWORD GetFileVersion(const char* path);

// Opens a related page; only an https address without blanks, quotation
// marks, backslashes or control characters is opened.
void ExecuteRelatedApl(HWND window, const char* target);
bool IsSafeWebAddress(const char* target);
// Opens a help file of the product folder.
void LaunchQuibHelp(const char* file, UINT command, DWORD_PTR data);

int IsIEonProtectMode();
int IsLILProcess();
void MessageBoxOnProtectMode(HWND owner);

// Starts the program at `path` (absolute, inside `folder`) with the
// arguments, in a new process group; waits up to 5,000 ms for it to be
// idle when asked. 1 when started.
int StartProgramInFolder(const char* folder, const char* path, const char* arguments, int show,
                         int wait);

// The command line a started program receives: the path and each argument
// (the arguments text separated at blanks), quoted so that the program
// gets back exactly these arguments.
std::string ProgramCommandLine(const char* path, const char* arguments);
std::string ProgramCommandLine(const char* path, const std::vector<std::string>& arguments);

#endif  // QUIB_PLATFORM_CORE_LAUNCH_H
