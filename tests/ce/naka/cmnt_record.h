// A comment record for the comment tests: a kind, a text and the
// substitution strings (or example lines) it points at, kept beside it.
#ifndef QUIB_TESTS_CE_NAKA_CMNT_RECORD_H
#define QUIB_TESTS_CE_NAKA_CMNT_RECORD_H

#include <algorithm>
#include <string>
#include <vector>

#include "common/dic_request.h"

namespace quibtest {

struct CmntRecord {
  tagCMNTGET get{};
  std::vector<std::u16string> substs;
  CmntRecord(WORD kind, const std::u16string& text, std::vector<std::u16string> s = {})
      : substs(std::move(s)) {
    get.wKind = kind;
    std::copy(text.begin(), text.end(), get.wzCmnt);
    get.wRelatedCount = static_cast<WORD>(substs.size());
    for (size_t i = 0; i < substs.size() && i < kCmntRelatedCount; ++i)
      get.apwzRelated[i] = substs[i].c_str();
  }
  CmntRecord(const CmntRecord&) = delete;
  CmntRecord& operator=(const CmntRecord&) = delete;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_NAKA_CMNT_RECORD_H
