// The counter codes of the system dictionary's nouns: the semantic code
// that says which kanji of a counter family counts the thing a noun names
// (車 is counted in 台, 歌 in 曲), so that the context analyser can choose
// the counter kanji of a clause near it (車を二台, 歌を三曲).
//
// The evidence is libkkc-data's language model: its trigrams "counter, の,
// noun" (二台の車 cut as 台 の 車) and how much the counter raises the noun's
// probability after の. A noun takes the code of one kanji of a family when
// the model has that trigram with a lift of at least minLift, the lift of
// every other kanji of the family falls short of it by the margin (a kanji
// without the trigram does not count), and no counter of any family raises
// the noun by the margin more.
#ifndef QUIB_TOOLS_MKCONTEXT_COUNTER_CODES_H
#define QUIB_TOOLS_MKCONTEXT_COUNTER_CODES_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/semantic_codes.h"

namespace mkcontext {

// The counter kanji the context analyser knows, each with its code and the
// reading (hiragana) of its family.
struct CounterKanji {
  const char* notation;
  const char* reading;
  uint16_t code;
};
extern const CounterKanji kCounterKanji[];
extern const size_t kCounterKanjiCount;

struct CounterCodeOptions {
  // log10 of how much more the chosen kanji raises the noun than any other
  // kanji of its family.
  double margin = 0.5;
  // log10 of how much the kanji must raise the noun at least: twice. A
  // smaller lift is what any common noun shows after "X の".
  double minLift = 0.3;
};

struct CounterCodeReport {
  std::map<uint16_t, size_t> nouns;  // code → nouns given it
};

// The particle the evidence needs between the counter and the noun.
constexpr const char* kCounterParticle = "の";

// The nouns (third units of `triples` whose first unit is a counter kanji
// and whose particle is の) with the codes the evidence gives them, sorted by
// reading and notation. The triples' own filter (lift) is not relied on.
std::vector<mkdic::SemanticWord> CounterCodeWords(const std::vector<mkdic::KkcTriple>& triples,
                                                  const CounterCodeOptions& options,
                                                  CounterCodeReport* report);

}  // namespace mkcontext

#endif  // QUIB_TOOLS_MKCONTEXT_COUNTER_CODES_H
