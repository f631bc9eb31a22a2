// The palette's configuration store: the sections and items of the client
// configuration files, read once at start-up.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

struct CmcnfItem {
  CmcnfItem* next;
  char* key;
  char* value;
};

struct CmcnfSection {
  CmcnfSection* next;
  char* name;
  CmcnfItem* items;  // newest first
};

// The head of the section list (newest first).
struct CmcnfStore {
  CmcnfSection* sections = nullptr;
};

// The four file operations the loader reads through.
struct CmcnfFileOps {
  int (*open)(const char* path, int flags);
  int (*status)(int fd, struct stat* st);
  ssize_t (*read)(int fd, void* buffer, size_t count);
  int (*close)(int fd);
};

const CmcnfFileOps* Cmcnf_PeekLocalCfFile();

// Empties the store and loads the system file and (without the server flag)
// the user's file. 0, or -1 when memory ran out. A null store is the default.
int Cmcnf_Init(CmcnfStore* store, int server, const CmcnfFileOps* ops);
void Cmcnf_Term(CmcnfStore* store);
CmcnfStore** Cmcnf_SetDefaultConf(CmcnfStore* store);
// The store itself, or the default one for null.
CmcnfStore* CmcnfP_Resolve(CmcnfStore* store);

// Loads one file into the store; a file that cannot be read counts as
// absent. 0, or -1 when memory ran out.
int CmcnfP_LoadFile(CmcnfStore* store, const char* path, const CmcnfFileOps* ops);

// Out is the default unless the first matching section's first matching
// item has a non-empty value. 0 when found, 1 when defaulted.
int Cmcnf_GetString(CmcnfStore* store, const char* section, const char* key,
                    const char* fallback, const char** out);
int Cmcnf_GetLong(CmcnfStore* store, const char* section, const char* key, long fallback,
                  long* out);
int Cmcnf_GetULong(CmcnfStore* store, const char* section, const char* key,
                   unsigned long fallback, unsigned long* out);

// The position just after the next comma, or the terminating NUL.
const char* Cmcnf_SkipItem(const char* text);
