// The words of the prediction module's dictionary, from the mecab-ipadic
// lexicon: the nouns whose reading is two kana or more, each reading's
// words best first by the lexicon's cost (the order the system dictionary
// gives homophones), every word with a kind-131 order key that ranks it by
// that cost among all the dictionary's words.
//
// The order key is stored as a plain comment "\x7F\x7F3;<key>" that the
// module hands out as kind 131 with the key in its mark word.
#ifndef QUIB_TOOLS_MKDIC_PREDICT_WORDS_H
#define QUIB_TOOLS_MKDIC_PREDICT_WORDS_H

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkdic/fwd_writer.h"
#include "tools/mkdic/ipadic_reader.h"

namespace mkdic {

// Order keys sort after the history's completions: the dictionary
// completions' base value, then the word's cost moved into 16 bits.
constexpr uint32_t kPredictKeyBase = 0x40000;
uint32_t PredictOrderKey(int cost);

struct PredictReport {
  size_t entries = 0;      // lexicon entries seen
  size_t words = 0;        // words made (each with its order key)
  size_t readings = 0;     // distinct readings
  size_t notAWord = 0;     // entries left out: not a noun lemma of the kinds kept
  size_t shortReading = 0; // a reading of fewer than two kana
  size_t unreadable = 0;   // a reading that is not kana, or over 32 bytes, or a notation over 100 units
  size_t outsideList = 0;  // a reading that begins with none of the listed beginnings
};

class PredictWords {
 public:
  // `beginnings`: reading-code beginnings of the readings to keep; empty
  // keeps every reading.
  explicit PredictWords(std::vector<std::string> beginnings = {})
      : beginnings_(std::move(beginnings)) {}

  void Add(const IpadicEntry& entry);
  // The words in reading order, each reading's words best first.
  std::vector<FwdWord> Finish();
  const PredictReport& report() const { return report_; }

 private:
  std::vector<std::string> beginnings_;
  // Per reading, per notation, the lowest cost seen.
  std::map<std::string, std::map<std::u16string, int>> words_;
  PredictReport report_;
};

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_PREDICT_WORDS_H
