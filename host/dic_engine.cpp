#include "host/dic_engine.h"

#include "host/quibhost.h"
#include "platform/core/module_call.h"

namespace quibhost {

DicEngine::DicEngine(Host& host) : host_(host) {}

const std::string& DicEngine::library_path() {
  if (path_.empty()) {
    for (const LoadedLibrary& lib : host_.libraries()) {
      if (lib.file == "quibx3de.so") path_ = lib.path;
    }
  }
  return path_;
}

DicEngine::~DicEngine() {
  if (instance_ == nullptr) return;
  modulecall::Destroy(host_.FuncTable(), path_.c_str(), "QBDE_Destruct", &instance_);
}

template <typename Record>
int DicEngine::Call(const char* entry, DWORD code, Record* record) {
  const std::string& path = library_path();
  if (path.empty()) return 0;
  return modulecall::Call(host_.FuncTable(), path.c_str(), "QBDE_Construct", entry,
                          host_.FileManager(), 0, &instance_, code, record);
}

int DicEngine::CallDicCmn(DWORD code, tagCMNPAC* record) {
  return Call("QBDE_CallDicCmn", code, record);
}

int DicEngine::CallDicAnl(DWORD code, tagANLPAC* record) {
  return Call("QBDE_CallDicAnl", code, record);
}

int DicEngine::CallDicUtl(DWORD code, tagUTPAC* record) {
  return Call("QBDE_CallDicUtl", code, record);
}

}  // namespace quibhost
