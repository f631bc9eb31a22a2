// The content list of the module list: the dictionaries and data files the
// settings name or that lie in the system's folders, each with the title
// and version its data-file header carries.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/dual_string.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/user_setup.h"
#include "platform/folder.h"
#include "platform/folder_list.h"
#include "platform/windows.h"
#include "ui/module_list.h"
#include "ui/qb_data_common_header.h"
#include "ui/ui_bitmap.h"

namespace {

constexpr size_t kFolderEntries = 5001;
constexpr int kAbbrevFiles = 30;
constexpr int kAssociationDics = 10;
// Byte 32 of the header says whether a file carries the extra word at 812.
constexpr size_t kExtraMarkAt = 32;
// Must reach past the two bytes at kExtraAt (812 and 813).
constexpr DWORD kExtraReadBytes = 832;
constexpr size_t kExtraAt = 812;

// The kinds by extension: index 0 is no kind.
const char* const kExtensions[] = {"", "DIC", "DAR", "DSY", "DRT", "DES"};
// Counts the empty entry at index 0, so the real kinds run from 1 to 5.
constexpr int kKinds = 6;

// Copies a fixed-width header field that may lack a terminator: stops at the first zero byte, at
// count or at N - 1, whichever comes first, and then terminates the copy.
template <size_t N>
void Text(char (&out)[N], const BYTE* bytes, size_t count) {
  const size_t n = strnlen(reinterpret_cast<const char*>(bytes), count < N - 1 ? count : N - 1);
  std::memcpy(out, bytes, n);
  out[n] = 0;
}

// Skips empty slots. The bound keeps the read inside a slot that is filled to its last byte.
void Add(std::vector<std::string>* paths, const char* path, size_t size) {
  const size_t n = strnlen(path, size);
  if (n) paths->emplace_back(path, n);
}

// The paths the settings name, in the order of the per-profile block.
void SettingsPaths(std::vector<std::string>* paths) {
  if (!lpShared) return;
  for (const tag_SharedDicSet& set : lpShared->DicSet) {
    for (const char* path : set.szSysDic) Add(paths, path, SHARED_PATH_SIZE);
  }
  // These two tables are reached by byte offset from the start of the block; slot n begins
  // SHARED_PATH_SIZE * n bytes after the table's base.
  const char* block = reinterpret_cast<const char*>(lpShared);
  for (int n = 0; n < kAbbrevFiles; ++n) {
    Add(paths, block + prof_setting::kAbbrevSystem + SHARED_PATH_SIZE * n, SHARED_PATH_SIZE);
  }
  for (int n = 0; n < kAssociationDics; ++n) {
    Add(paths, block + prof_setting::kSynDic + SHARED_PATH_SIZE * n, SHARED_PATH_SIZE);
  }
  for (int n = 0; n < SHARED_REFDIC_COUNT; ++n) {
    Add(paths, lpShared->szJpnRefDic[n], SHARED_PATH_SIZE);
    Add(paths, lpShared->szEngRefDic[n], SHARED_PATH_SIZE);
  }
}

// Collects the folders that are known at the moment; a lookup that fails just adds nothing. The
// same folder may appear twice, which getQuibModuleContents evens out by dropping repeated paths.
std::vector<std::string> Folders() {
  std::vector<std::string> folders;
  auto add = [&folders](const char* folder) {
    if (folder && folder[0]) folders.emplace_back(folder, strnlen(folder, SHARED_PATH_SIZE));
  };
  if (lpShared_Common) {
    add(lpShared_Common->szUserFolder);
    add(lpShared_Common->szInstallFolder);
  }
  char path[FOLDER_PATH_SIZE] = {};
  if (GetQuibCommonDicUserFolder(path, 0)) add(path);
  path[0] = 0;
  if (GetQuibCommonDicSystemFolder(path)) add(path);
  path[0] = 0;
  if (GetMVPath("QuibDRT", path, sizeof path) > 0) add(path);
  return folders;
}

// The extension of the file name (after the last "."), empty without one.
std::string Extension(const std::string& path) {
  const size_t name = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension, "/a.b/c.dic" gives
  // "dic".
  if (dot == std::string::npos || (name != std::string::npos && dot < name)) return {};
  return path.substr(dot + 1);
}

// Chooses the kind from the file ID. The ID "DIC" is shared by kinds 1 to 5, so there the
// extension decides, and a non-zero dwExtra rules the file out. Otherwise the ID itself must be
// DSY, DRT or DES in capitals (3 to 5); the caller then compares the extension with the kind.
int KindOf(const tag_CONTENTPROF& prof, const std::string& extension) {
  if (std::strcmp(prof.szFileID, "DIC") == 0) {
    if (prof.dwExtra != 0) return 0;
    for (int kind = 1; kind < kKinds; ++kind) {
      if (strcasecmp(extension.c_str(), kExtensions[kind]) == 0) return kind;
    }
    return 0;
  }
  for (int kind = 3; kind < kKinds; ++kind) {
    if (std::strcmp(prof.szFileID, kExtensions[kind]) == 0) return kind;
  }
  return 0;
}

}  // namespace

// Fills prof from the common header and, where the mark byte asks for it, from a second read of
// the file. Returns 1 on success. On 0 the contents of prof must not be used: they are untouched
// if the header could not be read, but partly filled if the second read failed.
int GetQuibContentProperty(tag_CONTENTPROF* prof, const char* path) {
  if (!prof || !path) return 0;
  NSIO_FLAG flag = 0;
  NSIO_MNG* mng = GetUIFileManager(&flag);
  CQBDataCommonHeader header;
  tag_QUIBDATAFILE_COMMONHEADER data;
  if (header.FileToQUIBHeader(path, mng) != 1 || !header.GetQuibHeaderData(&data)) return 0;
  const BYTE* common = data.common;
  std::memset(prof, 0, sizeof *prof);
  Text(prof->szTitle, common + 64, 64);
  Text(prof->szFileID, common, 8);
  Text(prof->szFileDetail, common + 8, 8);
  std::snprintf(prof->szVersion, sizeof prof->szVersion, "%02d", common[19] == 0xA0 ? 0 : common[19]);
  std::snprintf(prof->szLot, sizeof prof->szLot, "%02d", common[20]);
  // The date bytes are printed in hexadecimal, unlike version and lot: 0x21, 0x04, 0x09 become
  // "21.04.09".
  std::snprintf(prof->szDate, sizeof prof->szDate, "%02x.%02x.%02x", common[21], common[22], common[23]);
  WCHAR copyright[CQBDataCommonHeader::kCopyrightUnits + 1] = {};
  std::memcpy(copyright, data.copyright, sizeof data.copyright);
  const std::string narrow = CDualString(copyright).GetStringA();
  Text(prof->szCopyright, reinterpret_cast<const BYTE*>(narrow.c_str()), narrow.size());
  // A non-zero mark means there is no extra word: dwExtra keeps the 0 from the memset and the file
  // is not opened again.
  if (common[kExtraMarkAt] != 0) return 1;
  HANDLE file = CreateFile(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr, mng, flag);
  if (file == INVALID_HANDLE_VALUE || !file) return 0;
  // Zeroed because ReadFile also succeeds on a file shorter than the request; bytes it does not
  // deliver count as 0.
  BYTE bytes[kExtraReadBytes] = {};
  DWORD read = 0;
  const BOOL ok = ReadFile(file, bytes, kExtraReadBytes, &read, nullptr, mng);
  CloseFileHandle(file, mng);
  if (!ok) return 0;
  // High byte first: 0x01, 0x02 gives 258.
  prof->dwExtra = bytes[kExtraAt] * 256u + bytes[kExtraAt + 1];
  return 1;
}

// Gathers candidate paths, removes repeats, then lists those whose header and extension agree. The
// settings' paths go in before the folder listings, so their spelling is the one kept.
void getQuibModuleContents(CDispModuleList& list) {
  std::vector<std::string> paths;
  SettingsPaths(&paths);
  for (const std::string& folder : Folders()) {
    std::vector<std::string> names;
    if (!ListFolderFiles(folder.c_str(), kFolderEntries, &names)) continue;
    for (const std::string& name : names) {
      const std::string path = PathInFolder(folder.c_str(), name.c_str());
      if (!path.empty()) paths.push_back(path);
    }
  }
  // One row per file, in the form met first: the settings and the folder
  // listing may spell the same name in another case.
  std::vector<std::string> kept;
  for (const std::string& path : paths) {
    bool seen = false;
    for (const std::string& earlier : kept) {
      if (strcasecmp(earlier.c_str(), path.c_str()) == 0) {
        seen = true;
        break;
      }
    }
    if (!seen) kept.push_back(path);
  }
  // Reset also clears the headings, so it has to come before SetTitleColumn.
  list.Reset();
  const std::string title = CDualString(reinterpret_cast<const WCHAR*>(u"タイトル")).GetStringA(),
                    where = CDualString(reinterpret_cast<const WCHAR*>(u"ファイルパス")).GetStringA(),
                    version = CDualString(reinterpret_cast<const WCHAR*>(u"バージョン")).GetStringA();
  const tag_MODULEITEMIF headings{title.c_str(), {where.c_str(), version.c_str()}};
  list.SetTitleColumn(&headings);
  for (const std::string& path : kept) {
    const std::string extension = Extension(path);
    tag_CONTENTPROF prof;
    if (!GetQuibContentProperty(&prof, path.c_str())) continue;
    const int kind = KindOf(prof, extension);
    // For kinds 3 to 5 the ID alone chose the kind, so the name is checked here: a file with the
    // ID "DRT" but named x.dic gets no row.
    if (kind < 1 || kind >= kKinds || strcasecmp(extension.c_str(), kExtensions[kind]) != 0) continue;
    // Version 2, lot 5 and the date 21.04.09 show as "02.05.21.04.09".
    const std::string shown = std::string(prof.szVersion) + "." + prof.szLot + "." + prof.szDate;
    const tag_MODULEITEMIF row{prof.szTitle, {path.c_str(), shown.c_str()}};
    list.AppendItem(&row);
  }
}
