// The development host: what an input-method server's host module does for
// the two libraries, over POSIX.
//
// It supplies the common function table, the registry table and the file
// manager, loads quibx3core.so and quibx3de.so with dlopen, hands them the
// tables and drives them through their exports only. Tests and the `quib`
// command line use it; unit tests of a library may also use just the tables
// (FuncTable(), RegTable(), FileManager()) with the library's objects linked
// in directly.
//
// One Host per process: the configuration entry of the function table has no
// context argument, so it answers from the configuration of the Host that
// was constructed last and is still alive (guarded by a mutex). The same
// holds for the registry table, whose key handles are process-wide.
#ifndef QUIB_HOST_QUIBHOST_H
#define QUIB_HOST_QUIBHOST_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/fkey_assign.h"
#include "common/quib_openparm.h"
#include "common/quibce_packet.h"
#include "common/roma_kana_info.h"
#include "host/host_file_manager.h"
#include "platform/cm_functable.h"

// What the core's desktop exports take and give; the host never looks
// inside them.
struct DesktopData;
struct tag_DecData;

namespace quibhost {

// The core library's desktop, session and accessor exports, bound by name
// when the libraries are loaded (null when the library lacks one), each
// with the exact type of its export: a call through a pointer of another
// type is undefined, however alike the types look. Desktops, sessions and
// side-candidate lists are opaque handles; history copies are released
// with free, side-candidate texts by the host's wide-string allocator (free
// as well).
// OpenDesktop's history-save mode that keeps and saves both histories, as
// a desktop of an ordinary input context does.
constexpr int kSaveBothHistories = 3;

struct CoreExports {
  int (*SizeOfFKEYASSIGNDATA)() = nullptr;
  int (*SizeOfVFKEYASSIGNDATA)() = nullptr;
  DesktopData* (*OpenDesktop)(const char* folder, NSIO_MNG* io, int mode) = nullptr;
  int (*CloseDesktop)(DesktopData* desktop) = nullptr;
  tag_DecData* (*GetHistory)(DesktopData* desktop) = nullptr;
  tag_DecData* (*GetGakuHistory)(DesktopData* desktop) = nullptr;
  void (*StoreHistory)(DesktopData* desktop, void* context, QUIBCEPACKET* packet) = nullptr;
  void (*StoreHistoryWithoutYomi)(DesktopData* desktop, void* context, const WCHAR* text,
                                  int length) = nullptr;
  void (*StoreGakuHistory)(DesktopData* desktop, void* context, QUIBCEPACKET* packet) = nullptr;
  void (*ResetGakuHistory)(DesktopData* desktop) = nullptr;
  void (*ClearHistory)(DesktopData* desktop) = nullptr;
  int (*SetHistorySaveMode)(DesktopData* desktop, int mode) = nullptr;
  void* (*CreateSession)(QUIBOPENPARM* parm, DesktopData* desktop, char* path, NSIO_MNG* io,
                         NSIO_FLAG flag) = nullptr;
  int (*DestroySession)(void* session) = nullptr;
  int (*CommunicateSession)(unsigned short code, void* session, QUIBCEPACKET* packet,
                            DesktopData* desktop) = nullptr;
  int (*GetSessionStatus)(void* session, QUIBOPENPARM* parm) = nullptr;
  int (*ChangeSessionStatus)(void* session, QUIBOPENPARM* parm) = nullptr;
  void (*UpdateCorrectHistory)(DesktopData* desktop, void* session) = nullptr;
  void (*ClearCorrectHistory)(DesktopData* desktop, void* session) = nullptr;
  int (*GetBywayCandidate_DataNum)(void* list) = nullptr;
  int (*GetBywayCandidate_Cursor)(void* list) = nullptr;
  int (*SetBywayCandidate_CursorPos)(void* list, int index) = nullptr;
  int (*GetBywayCandidate_StrAndType)(void* list, int index, WCHAR** text, int* type) = nullptr;
  int (*GetBywayCandidate_CommentStr)(void* list, int index, WCHAR** comment) = nullptr;
  int (*IsInTypeBywayCandidate)(void* list, int mask) = nullptr;
  int (*GetYoureiTotalNum)(void* list) = nullptr;
  const WCHAR* (*GetYoureiTitle)(void* list, int index) = nullptr;
  int (*GetYoureiLineNum)(void* list, int index) = nullptr;
  const WCHAR* (*GetYoureiLine)(void* list, int index, int line) = nullptr;
  int (*GetDecodedFucKeyCustomData)(const char* text, FKEYINDEX* index,
                                    FKEYASSIGNDATA* data) = nullptr;
  int (*GetDecodedRomajiCustomData)(const char* text, tag_RomaKanaInfo* info) = nullptr;
};

// Open parameters that give nothing: every setting "not given" (all bytes
// 255, every pointer slot all ones) and a private session data block.
void DefaultOpenParm(QUIBOPENPARM* parm);

// A configuration file of sections and keys:
//   # comment
//   [ModulePath]
//   ServerModules = /path/to/lib/
// Values may use ${VAR} for environment variables; ${XDG_DATA_HOME} falls
// back to $HOME/.local/share when unset.
class Config {
 public:
  // Reads the file; false (with a message naming the file) when it cannot
  // be read. A line that is neither a section, a key = value pair, a comment
  // nor blank is an error naming the line.
  bool Load(const std::string& path, std::string* error);
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Null when the section or key is absent. The string stays owned by the
  // Config and stable until the Config is destroyed or the key is set again.
  const char* Get(const std::string& section, const std::string& key) const;

 private:
  std::map<std::string, std::map<std::string, std::unique_ptr<std::string>>> values_;
};

// The configuration file a program uses when none is named: $QUIB_CONFIG
// when set, else the build tree's generated quib.conf.
std::string DefaultConfigPath();

// A library the host has loaded, for reports.
struct LoadedLibrary {
  std::string file;  // "quibx3core.so"
  std::string path;  // the full path it was loaded from
  void* module = nullptr;
  std::vector<std::string> setup_calls;  // set-up exports found and called
  bool optional = false;                 // loaded only when its file is there
};

class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Uses `path` as the configuration that entry 264 answers from. On
  // failure the configuration is left empty.
  bool LoadConfig(const std::string& path, std::string* error);
  Config& config();
  // The file LoadConfig last read ("" when none).
  const std::string& config_path() const;

  tagCOMMON_FUNCTBL* FuncTable();
  tagWINREG_FUNCTBL* RegTable();
  NSIO_MNG* FileManager();

  // Loads quibx3core.so and quibx3de.so from the configured "ServerModules"
  // folder and calls their set-up exports. On failure `error` says which
  // file or symbol failed.
  bool LoadLibraries(std::string* error);
  void* core_module() const;
  void* de_module() const;
  // The libraries loaded, in load order (empty before LoadLibraries).
  const std::vector<LoadedLibrary>& libraries() const;
  // Address of an exported symbol of a loaded library, or null.
  void* CoreSymbol(const char* name) const;
  void* DeSymbol(const char* name) const;
  // The core library's exports (all null before LoadLibraries).
  const CoreExports& core() const;

  // Fault injection for crash-safety tests: the `n`-th write through the
  // file manager from now on (1 = the next one) fails with -1 and so do all
  // later writes, until the next call. n <= 0 switches it off.
  void FailWritesFrom(long n);
  // Number of writes done through the file manager since start (successful
  // or not); lets a test find every write point of an operation.
  long WriteCount() const;
  // The last file call of the libraries that the operating system refused,
  // and the last refused write (see HostFileManager).
  FileFailure LastFileFailure() const;
  FileFailure LastWriteFailure() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Text helpers for the command line and tests.
// True when the bytes are well-formed UTF-8: no stray or missing
// continuation bytes, overlong forms, surrogates or values past U+10FFFF.
bool IsUtf8(const std::string& s);
// How a message names an argument of the command line: " 'text'" (" text"
// unquoted) for a short argument of well-formed UTF-8 without control
// characters, else by its length (" of 10000 characters", " of 7 bytes that
// are not UTF-8"), so that no message echoes a long or unprintable
// argument.
std::string Described(const std::string& arg, bool quoted = true);
std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);
std::string Utf16ToUtf8(const WCHAR* s);

}  // namespace quibhost

#endif  // QUIB_HOST_QUIBHOST_H
