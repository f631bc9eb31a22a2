// The host's registry table: six Win32-style registry operations over a
// small store of the host's own.
//
// A store is one file, kQuibRegistryFileName, in a folder: the user folder
// that the open operation is given, or for a key reached from a predefined
// root without a folder, the configured users' folder (ModulePath/UsersDir).
// Keys and values are kept with their case; names are compared ignoring
// ASCII letter case, as Win32 does. Values are text (type 1) or 32-bit
// numbers (type 4), kept byte for byte as they were written.
//
// Every change rewrites the store atomically: a temporary file in the same
// folder is written, flushed to disk and renamed over the store, so a crash
// leaves either the old or the new store. A change holds the folder locked
// (flock) from its load to its save, so that two processes changing one
// store at once lose neither's change. Files are created 0600, folders
// 0700. Every operation answers a Win32 error code: 0 success, 2 not found,
// 3 no folder for the store, 5 access (a write through a key opened for
// reading), 6 bad key handle, 87 bad parameter, 234 more data (the buffer is
// too small; the needed size is returned), 1009 damaged store, 1013 the
// store could not be written, 1016 the store could not be read.
#ifndef QUIB_HOST_HOST_REGISTRY_H
#define QUIB_HOST_HOST_REGISTRY_H

#include <map>
#include <string>

#include "platform/cm_functable.h"

namespace quibhost {

extern const char kQuibRegistryFileName[];

// The table handed to SetWinRegFuncTbl (one for the process: key handles
// are process-wide, like the configuration entry).
tagWINREG_FUNCTBL* RegistryTable();

// The store file and the cause of the last save that failed (error 1013),
// "" when none has.
std::string RegistryWriteFailure();

// One value as the table's query answers it: its type and its bytes.
struct RegistryValue {
  DWORD type = 0;
  std::string data;
};
// Every value of the current user's key `path` in the store of the
// configured users' folder, read at once and keyed by RegistryNameKey: a
// reader of many values of one key reads the store once, where the table
// checks the store's file for every value it answers. Answers as the
// table's open of the key does (0; 2 no such key; 3, 1009, 1016).
LONG ReadUserKeyValues(const char* path, std::map<std::string, RegistryValue>* values);
// A value's name as ReadUserKeyValues keys it (the table compares names
// ignoring ASCII letter case).
std::string RegistryNameKey(const std::string& name);

}  // namespace quibhost

#endif  // QUIB_HOST_HOST_REGISTRY_H
