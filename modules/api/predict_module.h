// The prediction module (quibx3ae.so in the server-modules folder): the
// completion's prediction dictionaries, searched as forward-match
// dictionaries with the dictionary engine's own code.
//
// The session names the dictionaries of a selector (1 its prediction
// dictionaries, 2 the spreadsheet functions) in a block of thirty names;
// the module keeps each selector's first ten in a forward-match set of its
// own engine and answers the forward-match requests over that set. Its
// additions to the engine's requests: the information block of requests 88
// and 89 (it hangs nothing on it), the thirty hit flags of a search (the
// dictionaries the word came from), narrowing a search to one dictionary,
// and the order key of a word, stored as a plain comment "\x7F\x7F3;<key>"
// and handed out as a comment of kind 131 with the key in its mark word.
#ifndef QUIB_MODULES_API_PREDICT_MODULE_H
#define QUIB_MODULES_API_PREDICT_MODULE_H

#include <memory>

#include "common/dic_request.h"
#include "common/nsio.h"

class CQuibDic;

namespace predict {

constexpr int kNames = 30;

// The session's file-set block of the module's requests 76 and 77.
struct DarFileSet {
  DWORD dwSelector;
  char* pszHead;
  char* apszName[kNames];
  DWORD adwFlag[kNames];
};

class Module {
 public:
  Module(NSIO_MNG* mng, NSIO_FLAG flag);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  int CallCmn(DWORD code, tagCMNPAC* record);

  // The engine's set of a selector: 1 has set 0, any other its own number
  // (set 1 of the engine never holds forward-match dictionaries); -1 for
  // none.
  static int EngineSet(DWORD selector);

 private:
  int FileSet(DWORD code, tagCMNPAC& record);
  int Search(tagCMNPAC& record);
  int Comment(tagCMNPAC& record);
  // Runs a request on the engine's set of the record's selector.
  int OnSet(DWORD code, tagCMNPAC& record);
  bool EnsureInit();

  std::unique_ptr<CQuibDic> engine_;
  bool initialised_ = false;
  int hits_[kNames] = {};
};

// The order key of a comment text "\x7F\x7F3;<key>"; false for any other.
bool ParseOrderKey(const WCHAR* text, DWORD* key);

}  // namespace predict

#endif  // QUIB_MODULES_API_PREDICT_MODULE_H
