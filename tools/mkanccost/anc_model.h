// The price of ancillary words (particles, auxiliaries, inflection
// endings) on the scale of the words' cost bytes, from libkkc-data's
// language model.
//
// A word's cost byte takes seven steps for every decade of its usage
// probability (tools/mkdic/usage.h). The ancillary words of a clause are
// priced the same way: seven steps a decade of the probability the model
// gives them where they stand, the first after a word of the clause (a
// unit whose notation holds kanji or katakana: the probability averaged
// over those words, weighted by how often each is used), each further one
// after the ancillary unit before it (the model's bigram, backed off to the
// unigram). So a particle the model rarely sees after a word (ら) costs
// what its rarity is worth next to a common one (から), in the same steps
// that tell a rare word from a common one.
#ifndef QUIB_TOOLS_MKANCCOST_ANC_MODEL_H
#define QUIB_TOOLS_MKANCCOST_ANC_MODEL_H

#include <cstdint>
#include <string>
#include <vector>

namespace mkanc {

// Prices in tenths of a step.
constexpr double kStepsPerDecade = 7;

struct AncUnit {
  std::string code;  // reading code
  std::string kana;  // UTF-8 hiragana, for the report
  int first = 0;     // after a word: -70 log10 P(unit | word)
  int start = 0;     // opening a sentence: -70 log10 P(unit | <s>)
  int alone = 0;     // -70 log10 P(unit): the back-off's second term
  int backOff = 0;   // -70 log10 back-off(unit) when it comes first of a pair
};

struct AncPair {
  uint16_t before = 0, unit = 0;  // indexes into the units
  int price = 0;                  // -70 log10 P(unit | before)
};

struct AncModel {
  std::vector<AncUnit> units;  // sorted by code
  std::vector<AncPair> pairs;  // sorted by (before, unit)
};

struct AncOptions {
  size_t maxKana = 4;          // longest unit taken, in kana
  double minLog10Prob = -5.5;  // rarer units are left out
  // A pair is kept only where its own probability differs from the
  // back-off estimate by at least this many tenths of a step.
  int minPairGain = 5;
};

// Reads the model (sorted3 layout) in `dir`.
bool BuildAncModel(const std::string& dir, const AncOptions& options, AncModel* model,
                   std::string* error);

// The C++ source of the tables (namespace ancprice, ce/naka/ancillary_price.h).
std::string WriteAncSource(const AncModel& model);

}  // namespace mkanc

#endif  // QUIB_TOOLS_MKANCCOST_ANC_MODEL_H
