// The small test dictionary: a fixed, reproducible part of the full one
// that builds in seconds. It holds whole records (every word of a chosen
// reading, in the full dictionary's order), chosen by this rule:
//   - every reading of the list tools/data/small_dic_readings.txt (the
//     words the tests and examples name);
//   - the readings of the `overall` cheapest words of the dictionary;
//   - the readings of the `perClass` cheapest words of every mapping row,
//     so that every class of word is present.
// Costs are the lexicon's, ties broken by lexicon position, reading and
// notation, so the same lexicon always gives the same selection.
#ifndef QUIB_TOOLS_MKDIC_SMALL_DIC_H
#define QUIB_TOOLS_MKDIC_SMALL_DIC_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdic/dic_model.h"

namespace mkdic {

struct SmallDicRule {
  size_t overall = 1000;
  size_t perClass = 10;
};

// The list: one reading in kana per line (hiragana or katakana), then
// optionally a tab and what the line is for; '#' starts a comment line.
// Readings come back in reading code.
bool ParseSmallDicList(std::string_view text, const std::string& name,
                       std::vector<std::string>* readings, std::string* error);
bool LoadSmallDicList(const std::string& path, std::vector<std::string>* readings,
                      std::string* error);

DicModel SelectSmallDic(const DicModel& full, const std::vector<std::string>& readings,
                        const SmallDicRule& rule);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_SMALL_DIC_H
