// A dictionary model the mkdic passes' tests lay out word by word: records
// by reading (kana, turned into reading code), sorted as the builder keeps
// them, and the look-up of one word in it.
#ifndef QUIB_TESTS_TOOLS_DIC_MODEL_FIXTURE_H
#define QUIB_TESTS_TOOLS_DIC_MODEL_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace testing_model {

struct ModelWord {
  const char16_t* reading;  // kana
  const char16_t* notation;
  int8_t code;
  int subCode = -1;  // -1: none
};

inline DicModel ModelOf(const std::vector<ModelWord>& words) {
  DicModel model;
  for (const ModelWord& e : words) {
    std::string reading;
    EXPECT_TRUE(KanaToReadingCode(e.reading, &reading));
    auto it = std::find_if(model.records.begin(), model.records.end(),
                           [&](const DicRecord& r) { return r.reading == reading; });
    if (it == model.records.end()) {
      model.records.push_back(DicRecord{reading, {}});
      it = model.records.end() - 1;
    }
    DicWord w;
    w.notation = e.notation;
    w.pos.code = e.code;
    w.pos.hasSubCode = e.subCode >= 0;
    w.pos.subCode = static_cast<uint8_t>(e.subCode < 0 ? 0 : e.subCode);
    it->words.push_back(w);
  }
  std::sort(model.records.begin(), model.records.end(),
            [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
  return model;
}

// The word of the model with that reading, notation and code (and sub-code,
// when given); null when there is none.
inline const DicWord* FindWord(const DicModel& model, const ModelWord& e) {
  std::string reading;
  KanaToReadingCode(e.reading, &reading);
  const DicRecord* r = model.Find(reading);
  if (r == nullptr) return nullptr;
  for (const DicWord& w : r->words) {
    if (w.notation == e.notation && w.pos.code == e.code &&
        (e.subCode < 0 || w.pos.subCode == e.subCode)) {
      return &w;
    }
  }
  return nullptr;
}

}  // namespace testing_model
}  // namespace mkdic

#endif  // QUIB_TESTS_TOOLS_DIC_MODEL_FIXTURE_H
