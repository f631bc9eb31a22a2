// The full path of a settings file, from the (folder kind, file name) pair
// that the settings store.
#ifndef QUIB_PLATFORM_CORE_LOCAL_FOLDER_PATH_H
#define QUIB_PLATFORM_CORE_LOCAL_FOLDER_PATH_H

// Folder kinds; the settings write them as the texts "1" to "4". Any other
// kind means that the name is a path of its own.
enum {
  LOCAL_FOLDER_USER = 1,        // the user-data folder of the per-profile block
  LOCAL_FOLDER_INSTALL = 2,     // the installation folder of the per-profile block
  LOCAL_FOLDER_COMMON_DIC = 3,  // the common user-dictionary folder
  LOCAL_FOLDER_SYSTEM_DIC = 4,  // the common system-dictionary folder
};

// Writes "folder\name" into out (260 bytes), or the name itself for any
// other kind. An empty name, a missing folder or a path longer than 259
// characters gives an empty path.
void MakeLocalFolderPath(char* out, const char* name, unsigned long kind);
// The same with the kind as its settings text; no text, or any text other
// than "1" to "4", copies the name.
void MakeLocalFolderPath(char* out, const char* name, const char* kindText);

#endif  // QUIB_PLATFORM_CORE_LOCAL_FOLDER_PATH_H
