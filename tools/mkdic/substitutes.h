// The substitutes of the engine's built-in replacement rows: the words the
// context analyser looks up to rewrite an auxiliary verb or a formal noun
// (いただく, こと, よう), or a counter kanji (台, 三曲). Each must be a word of the system dictionary under
// the row's user part-of-speech number; the builder adds those the lexicon
// lacks and fails, naming the row, when one cannot be added. The rows are
// read from the engine's own tables.
#ifndef QUIB_TOOLS_MKDIC_SUBSTITUTES_H
#define QUIB_TOOLS_MKDIC_SUBSTITUTES_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/pos_map.h"

namespace mkdic {

struct Substitute {
  std::string key;          // the row's key (1005_02, F029_01)
  std::string reading;      // reading code
  std::u16string notation;
  int number = 0;           // user part-of-speech number
  uint8_t byte18 = 0;       // a godan row bit of analysis byte 18 the word needs
};

// Every row's substitute, in table order.
std::vector<Substitute> ReplacementSubstitutes();

// The mapping row stands for the substitute's number (and has its row bit).
bool RowFits(const PosMapRow& row, const Substitute& s);

// The keys of the rows whose substitute the model lacks, in table order.
std::vector<std::string> MissingSubstitutes(const DicModel& model, const PosMap& map,
                                            const std::vector<Substitute>& subs);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_SUBSTITUTES_H
