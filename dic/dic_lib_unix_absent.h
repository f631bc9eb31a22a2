// Services of the engine's operating-system layer that this platform does
// not offer: file times and attributes, path building, and reading
// dictionaries over a network. Each answers 0 (or null) and changes
// nothing, and no caller inside the system relies on them; the upper layers
// take a 0 as "not available".
#ifndef QUIB_DIC_DIC_LIB_UNIX_ABSENT_H
#define QUIB_DIC_DIC_LIB_UNIX_ABSENT_H

#include "common/nsio.h"
#include "common/win_type.h"
#include "platform/win_define.h"

// --- Files -----------------------------------------------------------------

// Writes nothing into `path`.
void MakePath(char* path, const char* drive, const char* folder, const char* name,
              const char* extension);
// Fills none of the times.
void dGetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write,
                  NSIO_MNG* mng);
int dSetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access,
                 const FILETIME* write, NSIO_MNG* mng);
int dReleaseReadOnlyAttribute(const char* path);
// A dictionary file's access attributes: none to read, set or free.
int dSetDicAttribute(const char* path, void* attribute);
int dGetDicAttribute(const char* path, void** attribute);
int dFreeDicAttribute(void* attribute);

// --- Network: dictionaries are never read over a network ------------------

HANDLE dInetOpen(const char* agent);
void dInetTerm(HANDLE session);
HANDLE dInetOpenConnection(HANDLE session, const char* server, WORD port);
HANDLE dInetOpenRequest(HANDLE connection, const char* object);
int dInetClose(HANDLE handle);
int dInetReadFile(HANDLE request, void* buffer, DWORD length, DWORD* read);
DWORD dInetGetFileSize(HANDLE request, DWORD* high);
int dInetGetFileTime(HANDLE request, FILETIME* time);
int dInetIsUrl(const char* path);
int dInetAuthentication(HANDLE request);
int dInetIsConnectionEstablished();
int dInetCrackUrl(const char* url, char* server, char* object);
int dInetLoadLibrary();
void dInetFreeLibrary();

#endif  // QUIB_DIC_DIC_LIB_UNIX_ABSENT_H
