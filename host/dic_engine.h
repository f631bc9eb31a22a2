// The dictionary engine through its exports, reached the way the core's
// dictionary handle reaches it: every command loads quibx3de.so through the
// host's module entries (load, symbol, release), makes the engine object on
// the first command that can (QBDE_Construct with the host's file manager)
// and calls the command family's entry with it and the request record. The
// engine object ends with the handle (QBDE_Destruct).
//
// The command line and the whole-system tests use it; nothing of the
// engine is linked in.
#ifndef QUIB_HOST_DIC_ENGINE_H
#define QUIB_HOST_DIC_ENGINE_H

#include <string>

#include "dic/dic_request.h"

namespace quibhost {

class Host;

class DicEngine {
 public:
  // The host must have loaded the libraries (LoadLibraries) before the
  // first command, so that the engine has the host's tables; the handle
  // uses the engine library the host loaded.
  explicit DicEngine(Host& host);
  ~DicEngine();
  DicEngine(const DicEngine&) = delete;
  DicEngine& operator=(const DicEngine&) = delete;

  // The engine's answer (non-zero for success, with the error word in the
  // record on failure), or 0 with the record untouched when the command
  // could not be delivered (no library, entry or engine object).
  int CallDicCmn(DWORD code, tagCMNPAC* record);
  int CallDicAnl(DWORD code, tagANLPAC* record);
  int CallDicUtl(DWORD code, tagUTPAC* record);

  // The path of the engine library the handle loads: the one the host
  // loaded ("" while it has none).
  const std::string& library_path();

 private:
  template <typename Record>
  int Call(const char* entry, DWORD code, Record* record);

  Host& host_;
  std::string path_;
  void* instance_ = nullptr;  // the engine object, once made
};

}  // namespace quibhost

#endif  // QUIB_HOST_DIC_ENGINE_H
