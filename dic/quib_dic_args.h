// Checks of what the engine object reads out of a request record, shared by
// the three command families of the dispatch (quib_dic_*.cpp).
//
// Records and everything they point to come from the calling library. The
// dispatch reads a pointer only after testing it, reads a set index only
// to compare it with the ten sets, and reads a path only up to the size of
// the path buffers; each refusal leaves its cause in the last error and
// answers 0, so a command can end with `return Refuse...;`.
#ifndef QUIB_DIC_QUIB_DIC_ARGS_H
#define QUIB_DIC_QUIB_DIC_ARGS_H

#include <cstring>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace quibdic {

// A record, pointer or path that a command needs is missing or unusable.
inline int RefuseArgument() { return FailWith(DICERR_BAD_ARGUMENT); }

// A set index past the ten sets: no such set.
inline int RefuseSet() { return FailWith(DICERR_NO_DICSET); }

// True when every pointer given is set.
template <typename... P>
bool Given(const P*... pointers) {
  return ((pointers != nullptr) && ...);
}

// The set index that the record's file-name record names, when it names
// one of the ten sets; otherwise false with the cause in the last error.
inline bool SetIndexOf(const tagDICFILESET* names, DWORD& set) {
  if (names == nullptr) return RefuseArgument();
  if (names->dwDicSetNo >= static_cast<DWORD>(kDicSetCount)) return RefuseSet();
  set = names->dwDicSetNo;
  return true;
}

// The path of a request as the manager takes it: null (last error 1) when
// it is missing or does not end within a path buffer.
inline const unsigned char* PathOf(const char* path) {
  if (path == nullptr || strnlen(path, kDicPathBufferSize) >= kDicPathBufferSize) {
    RefuseArgument();
    return nullptr;
  }
  return reinterpret_cast<const unsigned char*>(path);
}

// A path pointer that may be absent: true when null or when the path ends
// within a path buffer.
inline bool PathEnds(const char* path) {
  return path == nullptr || strnlen(path, kDicPathBufferSize) < kDicPathBufferSize;
}

// The paths a selector names by itself, a single file or a file list (the
// list's user path, then its other paths up to the first empty one, as a
// set takes them), each end within a path buffer. A set index names none.
inline bool SelectorPathsEnd(const tagDICSET& selector) {
  if (selector.lDicSetNo != -1) return true;
  if (selector.pszDicPath != nullptr) return PathEnds(selector.pszDicPath);
  if (selector.pDicFileSet == nullptr) return true;
  const tagDICFILESET& list = *selector.pDicFileSet;
  if (!PathEnds(list.pszUserDic)) return false;
  for (const char* path : list.apszDic) {
    if (path == nullptr || path[0] == 0) break;
    if (!PathEnds(path)) return false;
  }
  return true;
}

// A word of a request: the record and its reading and notation given.
inline bool WordGiven(const tagTANGO* word) {
  return word != nullptr && word->pYomi != nullptr && word->pwzHyoki != nullptr;
}

}  // namespace quibdic

#endif  // QUIB_DIC_QUIB_DIC_ARGS_H
