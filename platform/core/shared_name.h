// Names of the kernel objects (mutexes and file mappings) through which
// processes share the data blocks and the histories, and the calls that
// create or open them under those names.
//
// A name is a fixed text, optionally "_" and the user name, and "_0" to
// "_9" for further attempts when a name is taken. The emulation creates no
// mutex or mapping on this platform, so the calls below answer null there
// and their callers run with process-private memory and without the lock.
#ifndef QUIB_PLATFORM_CORE_SHARED_NAME_H
#define QUIB_PLATFORM_CORE_SHARED_NAME_H

#include "common/win_type.h"

// The size of every name buffer below, terminator included.
enum { SHARED_NAME_SIZE = 260 };

// The kernel-object security mode of the process (0 or 1); 0 at load, set
// by the process start-up.
extern int g_nLILObjectMode;
int IsLILObjectMode();

// Copies the path into out (limit + 1 bytes), or, when the path is longer
// than the limit, its longest tail that starts on a character boundary and
// is shorter than the limit; then upper case, and every "\" becomes "_".
// Nothing when either pointer is null.
void conv_for_sharedname(const char* path, char* out, int limit);
// Copies the prefix and at most `limit` bytes of the path, each "\"
// becoming "_"; a double-byte character is copied whole or not at all.
// `out` holds SHARED_NAME_SIZE bytes; the result is cut to fit.
void add_pathTosharedname(char* out, const char* prefix, const char* path, int limit);
// Variant 0: the name; 1: the name, "_" and the user name; 2 to 11: that
// and "_" and the digit variant - 2. `out` holds SHARED_NAME_SIZE bytes.
void MakeUserSharedName(char* out, const char* name, unsigned variant);

HANDLE QbOpenFileMapping(DWORD access, BOOL inherit, const char* name, BOOL perUser);
HANDLE QbCreateFileMapping(HANDLE file, SECURITY_ATTRIBUTES* attributes, DWORD protection,
                           DWORD sizeHigh, DWORD sizeLow, const char* name, BOOL perUser);
HANDLE QB_CreateMutex(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, const char* name);
// Gives a newly created named object the low mandatory integrity label
// when the security mode is on; true when that succeeded or the mode is
// off.
BOOL vistaLowSet(const char* name);

#endif  // QUIB_PLATFORM_CORE_SHARED_NAME_H
