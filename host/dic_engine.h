// The dictionary engine through its exports, reached the way the core's
// dictionary handle reaches it: the first command loads quibx3de.so through
// the host's module entries (load, symbol, release) and the handle holds it
// until it ends; the engine object is made on the first command that can
// (QBDE_Construct with the host's file manager), and each command calls its
// family's entry with it and the request record. The engine object ends
// with the handle (QBDE_Destruct), before the module is released.
//
// The command line and the whole-system tests use it; nothing of the
// engine is linked in.
#ifndef QUIB_HOST_DIC_ENGINE_H
#define QUIB_HOST_DIC_ENGINE_H

#include <cstring>
#include <string>

#include "common/dic_request.h"
#include "platform/core/module_call.h"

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
  int Call(int slot, const char* entry, DWORD code, Record* record);

  Host& host_;
  std::string path_;
  modulecall::KeptModule module_;  // the library and the engine object, once made
};

// An analysis request on one reading as the analyser fills it: the reading,
// room for a notation of 100 units and its end, the word's part of speech,
// and a filter that lets every part of speech through unless one is given.
// The record points into the object, so it is made in place and never
// copied.
struct DicGetRecord {
  static constexpr size_t kNotationUnits = 101;

  explicit DicGetRecord(const std::string& reading, const BYTE* only = nullptr) : key(reading) {
    if (only != nullptr) {
      memcpy(filter, only, sizeof filter);
    } else {
      for (int k = 12; k <= 16; ++k) filter[k] = 0xFF;
    }
    get.pYomi = reinterpret_cast<unsigned char*>(key.data());
    get.pwzHyoki = notation;
    get.pHinsi = filter;
    get.pWordInfo = form;
    record.pDicGet = &get;
  }
  DicGetRecord(const DicGetRecord&) = delete;
  DicGetRecord& operator=(const DicGetRecord&) = delete;

  // The words of the reading in order (first, then each next until none is
  // left); `each()` runs with every word in the record. False when a command
  // fails, with the error word in `record`.
  template <typename Each>
  bool Walk(DicEngine& engine, Each each) {
    for (DWORD code = DICANL_GET_FIRST;; code = DICANL_GET_NEXT) {
      memset(form, 0, sizeof form);
      if (!engine.CallDicAnl(code, &record)) return false;
      if (get.nResult != DICGET_FOUND) return true;
      each();
    }
  }

  // The current word's notation.
  std::u16string Notation() const {
    return std::u16string(notation, get.nHyokiLen < kNotationUnits ? get.nHyokiLen : 0);
  }

  std::string key;
  WCHAR notation[kNotationUnits] = {};
  BYTE filter[kHinsiAnlSize] = {};
  BYTE form[kHinsiAnlSize] = {};
  tagDICGET get{};
  tagANLPAC record{};
};

}  // namespace quibhost

#endif  // QUIB_HOST_DIC_ENGINE_H
