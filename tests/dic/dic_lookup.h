// A look-up request as the analyser fills one: a reading, room for the
// notation and the word's part of speech, and a filter that lets every
// part of speech through. The request points into the object, so it is
// made in place and never copied.
#ifndef QUIB_TESTS_DIC_DIC_LOOKUP_H
#define QUIB_TESTS_DIC_DIC_LOOKUP_H

#include <string>
#include <vector>

#include "common/dic_request.h"

namespace quibtest {

struct DicLookup {
  std::string reading;
  WCHAR hyoki[101] = {};
  BYTE filter[kHinsiAnlSize] = {};
  BYTE result[kHinsiAnlSize] = {};
  tagDICGET get{};

  explicit DicLookup(const std::string& yomi) : reading(yomi) {
    for (int i = 12; i <= 16; ++i) filter[i] = 0xFF;
    get.pYomi = reinterpret_cast<BYTE*>(&reading[0]);
    get.pwzHyoki = hyoki;
    get.pHinsi = filter;
    get.pWordInfo = result;
  }
  DicLookup(const DicLookup&) = delete;
  DicLookup& operator=(const DicLookup&) = delete;

  // The notations of the walk `first` starts and `next` continues, in
  // order; a failed step gives "<failed>" alone.
  template <class First, class Next>
  std::vector<std::u16string> Walk(First first, Next next) {
    std::vector<std::u16string> out;
    if (!first(&get)) return {u"<failed>"};
    while (get.nResult == DICGET_FOUND) {
      out.push_back(hyoki);
      if (!next(&get)) return {u"<failed>"};
    }
    return out;
  }
};

}  // namespace quibtest

#endif  // QUIB_TESTS_DIC_DIC_LOOKUP_H
