/*
 * Passes typed request records to the engine library's command entries. Each public call picks a
 * slot and an entry name, then goes through one template that gives the kept module the host's
 * function table and a way to find the library's path. The destructor ends that module with the
 * same table, so the host must outlive the engine.
 */
#include "host/dic_engine.h"

#include "host/quibhost.h"
#include "platform/core/module_call.h"

namespace quibhost {

namespace {
enum EntrySlot { kCmn, kAnl, kUtl };
}  // namespace

DicEngine::DicEngine(Host& host)
    : host_(host), module_("QBDE_Construct", "QBDE_Destruct", host.FileManager(), 0) {}

// An empty result is not remembered as final: the host's libraries are searched again on the next
// call.
const std::string& DicEngine::library_path() {
  if (path_.empty()) {
    for (const LoadedLibrary& lib : host_.libraries()) {
      if (lib.file == "quibx3de.so") path_ = lib.path;
    }
  }
  return path_;
}

DicEngine::~DicEngine() { module_.End(host_.FuncTable()); }

template <typename Record>
int DicEngine::Call(int slot, const char* entry, DWORD code, Record* record) {
  // An empty path loads nothing, so the call answers 0.
  return module_.Call(
      host_.FuncTable(), [this] { return library_path().empty() ? nullptr : path_.c_str(); }, slot,
      entry, code, record);
}

int DicEngine::CallDicCmn(DWORD code, tagCMNPAC* record) {
  return Call(kCmn, "QBDE_CallDicCmn", code, record);
}

int DicEngine::CallDicAnl(DWORD code, tagANLPAC* record) {
  return Call(kAnl, "QBDE_CallDicAnl", code, record);
}

int DicEngine::CallDicUtl(DWORD code, tagUTPAC* record) {
  return Call(kUtl, "QBDE_CallDicUtl", code, record);
}

}  // namespace quibhost
