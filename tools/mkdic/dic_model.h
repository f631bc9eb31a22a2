// The system dictionary as the builder's front end hands it to the writer:
// records of one reading each, their words in candidate order.
//
// Everything here is a plain value: readings in reading code, notations in
// UTF-16, and the values of the compact part-of-speech data. Encoding them
// into the file is the writer's job, done with the engine's own classes.
#ifndef QUIB_TOOLS_MKDIC_DIC_MODEL_H
#define QUIB_TOOLS_MKDIC_DIC_MODEL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/win_type.h"

namespace mkdic {

// Values of a word's compact part-of-speech data. Only the groups the
// system dictionary uses are present: the sub-code, the level group and the
// connection byte.
struct PosData {
  int8_t code = 0;
  bool hasSubCode = false;
  uint8_t subCode = 0;
  bool hasConnection = false;
  uint8_t connection = 0;
  // A level group that lowers the word: the analyser takes it only when no
  // other word fits.
  bool levelDown = false;
  // Marks the analyser reads from the level group's second byte (its
  // analysis byte 3): level_mark::kRaLess for the ra-less potential of a
  // one-row verb (見れる), which proof-reading comments on.
  uint8_t levelMarks = 0;
  // Marks the analyser reads from the attribute group's first byte (its
  // analysis byte 5): the attr_mark bits that the honorific checks of
  // proof-reading test.
  uint8_t attrMarks = 0;

  bool HasLevelGroup() const { return levelDown || levelMarks != 0; }
  bool HasAttrGroup() const { return attrMarks != 0; }
  // The flag byte of the compact form: bit 7 sub-code, bit 5 level group,
  // bit 3 attribute group, bit 2 connection byte.
  uint8_t Flags() const {
    return static_cast<uint8_t>((hasSubCode ? 0x80 : 0) | (HasLevelGroup() ? 0x20 : 0) |
                                (HasAttrGroup() ? 0x08 : 0) | (hasConnection ? 0x04 : 0));
  }
  bool operator==(const PosData& o) const {
    return code == o.code && hasSubCode == o.hasSubCode && subCode == o.subCode &&
           hasConnection == o.hasConnection && connection == o.connection &&
           levelDown == o.levelDown && levelMarks == o.levelMarks && attrMarks == o.attrMarks;
  }
  bool operator!=(const PosData& o) const { return !(*this == o); }
};

// Compact codes the builder itself reasons about.
namespace pos_code {
constexpr int8_t kNoun = 1;
constexpr int8_t kProperNoun = 2;
constexpr int8_t kSahenNoun = 8;         // noun that takes する
constexpr int8_t kKeidoNoun = 12;        // noun that takes な
constexpr int8_t kSahenKeidoNoun = 14;   // both
constexpr int8_t kAdverb = 16;
constexpr int8_t kNounAdverb = 17;       // noun and adverb in one word
constexpr int8_t kSuffix = 100;
constexpr int8_t kIchidanVerb = -126;    // one-row verb (見る, 見れる)
constexpr int8_t kKahenVerb = -124;      // 来る, stored once per changing syllable
}  // namespace pos_code

// Bits of PosData::levelMarks. Bit 5 of that byte is the file's own and is
// never a mark; bits 7 and 6 are the lowering.
namespace level_mark {
constexpr uint8_t kRaLess = 0x01;
}  // namespace level_mark

// Bits of PosData::attrMarks. Bit 6 of that byte is the postal-prefecture
// mark of address words and is never set here.
namespace attr_mark {
constexpr uint8_t kRespectful = 0x04;  // おっしゃる, いらっしゃる: a respectful verb
constexpr uint8_t kHumbleWord = 0x10;  // a word of the humble-word tables (伺う, 拝見)
constexpr uint8_t kHumbleVerb = 0x20;  // a humble verb the tables do not hold (存じる)
}  // namespace attr_mark

// A comment record a word carries (the engine's comment kinds): its text
// and its substitution strings, which some kinds use as lines.
struct DicComment {
  uint16_t kind = 0;
  std::u16string text;                 // at most 100 units
  std::vector<std::u16string> lines;   // at most 5, each at most 100 units
  bool operator==(const DicComment& o) const {
    return kind == o.kind && text == o.text && lines == o.lines;
  }
};

struct DicWord {
  std::u16string notation;  // WCHAR text, no terminator
  PosData pos;
  int32_t cost = 0;         // lexicon word cost + mean connection into it
  uint32_t order = 0;       // lexicon position of the word's cheapest source
  // The lexicon's corpus had the word: its cost is not the one that every
  // unattested word of its class gets.
  bool seen = true;
  // The cost byte of the word's field data, 1 (common) to 20 (rare); 0
  // writes no field data.
  uint8_t costByte = 0;
  // The cost of the word's use with する (a verbal noun), stored after
  // the cost byte; 0 stores none. Seven steps a decade of the probability
  // of the noun with する, from 1 (tools/mkdic/usage.h, SetSuruCostBytes).
  uint8_t suruCostByte = 0;
  // The context groups of the word's field data (tools/mkcontext), stored
  // before the cost byte: their flags (header byte 0) and their bytes in
  // the groups' order. 0 and empty: none.
  uint8_t contextGroups = 0;
  std::vector<uint8_t> context;
  // How familiar the notation's kanji are: the fewest attested words that
  // one of its kanji appears in (0 without kanji). Breaks ties of cost.
  int32_t familiarity = 0;
  // Mapping-table rows the word came from, cheapest first (DicModel::tags).
  std::vector<uint16_t> sources;
  // How often people write the word: the usage probability the frequency
  // data gives it (0: the data does not know it).
  double usage = 0;
  // The part of `usage` that general prose (the language model) gives the
  // word, before its weight; 0 where the model does not know it.
  double modelUsage = 0;
  // Comment records of the word, in the order they are stored.
  std::vector<DicComment> comments;
  // The stored part of the word's co-occurrence data (tools/mkdic/pairs.h);
  // empty: none.
  std::vector<uint8_t> cat;
  // The word's semantic codes (tools/mkdic/semantic_codes.h), written as
  // its meaning data; empty: none.
  std::vector<uint16_t> imi;
};

struct DicRecord {
  std::string reading;         // reading code, at most 32 bytes, no end mark
  std::vector<DicWord> words;  // candidate order: the stored order
};

struct DicModel {
  // Sorted by reading, bytes compared unsigned.
  std::vector<DicRecord> records;
  // Names of the mapping-table rows, "POS,sub1,sub2,sub3,ctype" in UTF-8.
  std::vector<std::string> tags;

  size_t WordCount() const {
    size_t n = 0;
    for (const DicRecord& r : records) n += r.words.size();
    return n;
  }
  // The record of a reading, or null.
  const DicRecord* Find(const std::string& reading) const;
};

static_assert(sizeof(WCHAR) == sizeof(char16_t), "notations are WCHAR text");

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_DIC_MODEL_H
