// The record manager's entry points as functions, for what links the
// record manager's code itself (the dictionary builder); the sessions'
// engine looks them up in lib/quibrecordmgr.so by name.
#ifndef QUIB_MODULES_RECORDMGR_RECORDMGR_ENTRY_H
#define QUIB_MODULES_RECORDMGR_RECORDMGR_ENTRY_H

#include <cstdint>

#include "modules/api/recordmgr_api.h"

#define RM_EXPORT extern "C" __attribute__((visibility("default")))

RM_EXPORT int RM_Error();
RM_EXPORT int RM_Close(short handle);
RM_EXPORT int RM_Stat(short handle, void* stat, int* length, void* extra);
RM_EXPORT int RM_Login2(int, int);
RM_EXPORT int RM_Logout2(int, int);
RM_EXPORT int RM_Create2(const char* path, const void* fileDesc, int keyCount,
                         const void* keyDescs, const char* word, int existing, int);
RM_EXPORT short RM_Open2(const char* path, const char* word, int mode, int, int);
RM_EXPORT int RM_Drop2(const char* path, const char* word, int);
RM_EXPORT int RM_Insert(short handle, const void* record, int length, int);
RM_EXPORT int RM_Update(short handle, const void* record, int length, int);
RM_EXPORT int RM_Delete(short handle);
RM_EXPORT int RM_Get(short handle, void* record, int* length, int operation, const void* key,
                     int keyNumber, int);
RM_EXPORT int RM_Step(short handle, void* record, int* length, int operation, int);
RM_EXPORT int RM_GetPosition(short handle, int32_t* position);
RM_EXPORT int RM_GetDirect(short handle, void* record, int* length, int32_t position,
                           int keyNumber, int);

#endif  // QUIB_MODULES_RECORDMGR_RECORDMGR_ENTRY_H
