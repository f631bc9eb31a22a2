/*
 * Turns a folder kind and a file name into one full path. The text form of the kind is reduced to
 * a number and handed to the numeric form, which picks the folder and joins the two parts. The
 * user and installation folders are taken from the shared block at the time of the call, while the
 * two dictionary folders are cached here after their first lookup.
 */
#include "platform/core/local_folder_path.h"

#include <cstdio>
#include <cstring>

#include "platform/core/shared_data.h"
#include "platform/folder.h"

namespace {

// The two common folders, looked up on first use and kept for the process.
// Set-up and settings run on one thread before requests, so no lock.
char g_szCommonDicUser[FOLDER_PATH_SIZE] = "";
bool g_bCommonDicUserKnown = false;
char g_szCommonDicSystem[FOLDER_PATH_SIZE] = "";
bool g_bCommonDicSystemKnown = false;

const char* FolderOfKind(unsigned long kind) {
  switch (kind) {
    case LOCAL_FOLDER_USER:
      return lpShared ? lpShared->szUserFolder : nullptr;
    case LOCAL_FOLDER_INSTALL:
      return lpShared ? lpShared->szInstallFolder : nullptr;
    case LOCAL_FOLDER_COMMON_DIC:
      if (!g_bCommonDicUserKnown) {
        g_bCommonDicUserKnown = true;
        if (!GetQuibCommonDicUserFolder(g_szCommonDicUser, 0)) g_szCommonDicUser[0] = 0;
      }
      return g_szCommonDicUser;
    default:
      if (!g_bCommonDicSystemKnown) {
        g_bCommonDicSystemKnown = true;
        if (!GetQuibCommonDicSystemFolder(g_szCommonDicSystem)) g_szCommonDicSystem[0] = 0;
      }
      return g_szCommonDicSystem;
  }
}

}  // namespace

void MakeLocalFolderPath(char* out, const char* name, unsigned long kind) {
  if (!out) return;
  out[0] = 0;
  if (!name || !*name) return;
  if (kind < LOCAL_FOLDER_USER || kind > LOCAL_FOLDER_SYSTEM_DIC) {
    std::snprintf(out, FOLDER_PATH_SIZE, "%s", name);
    return;
  }
  const char* folder = FolderOfKind(kind);
  if (!folder) return;
  size_t folderLength = strnlen(folder, FOLDER_PATH_SIZE);
  // The separator counts too: a folder of 250 characters takes a name of up to 8, since 250 + 1 +
  // 8 = 259 leaves one byte for the terminator. A longer name returns with out already emptied.
  if (folderLength + 1 + std::strlen(name) > FOLDER_PATH_SIZE - 1) return;
  std::snprintf(out, FOLDER_PATH_SIZE, "%.*s\\%s", static_cast<int>(folderLength), folder, name);
}

void MakeLocalFolderPath(char* out, const char* name, const char* kindText) {
  unsigned long kind = 0;
  if (kindText && kindText[0] >= '1' && kindText[0] <= '4' && kindText[1] == 0) {
    kind = static_cast<unsigned long>(kindText[0] - '0');
  }
  MakeLocalFolderPath(out, name, kind);
}
