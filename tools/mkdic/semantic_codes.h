// Semantic codes of the system dictionary's words: the meaning data (two
// bytes a code, high byte first) that the analyser's co-occurrence tables
// carry beside a word and that its class lists and person checks match.
//
// The codes come from juman-dic's semantic information: a noun's カテゴリ
// (what kind of thing it names: 人, 人工物-食べ物, 場所-施設...) and ドメイン
// (the field it belongs to: 料理・食事, 交通...). The high byte of a code is
// its class:
//   0x10  a person (the class the analyser's person checks test; juman's
//         category 人 is value 0x20, clear of the values the analyser gives
//         its own pronoun pairs);
//   0x20  every other category, value = its place in kCategories + 1;
//   0x30  a domain, value = its place in kDomains + 1.
// Classes 0x20 and 0x30 are a range no other reader of meaning data gives a
// meaning to: the analyser's own codes (proper-noun classes 0x10-0x13,
// 0x1000-0x1FFF, 0x8001-0x8072 for counters, 0x90-0xAF, the parallel codes
// 0xB000-0xEFFF) stay untouched, and bit 0x08 of the high byte stays clear
// because the engine sets it on a word that a segmentation moves.
#ifndef QUIB_TOOLS_MKDIC_SEMANTIC_CODES_H
#define QUIB_TOOLS_MKDIC_SEMANTIC_CODES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdic/dic_model.h"

namespace jumandic {
struct Entry;
}

namespace mkdic {

constexpr uint16_t kPersonCode = 0x1020;
constexpr uint8_t kCategoryClass = 0x20;
constexpr uint8_t kDomainClass = 0x30;
// The analyser keeps six codes of a word.
constexpr size_t kMaxSemanticCodes = 6;

// The code of one category or domain as juman-dic writes it; 0 for a value
// the tables do not know (juman's ドメイン "無し" among them).
uint16_t CategoryCode(std::string_view category);
uint16_t DomainCode(std::string_view domain);

// A noun of the lexicon with its codes: categories first, then domains, each
// once, at most kMaxSemanticCodes.
struct SemanticWord {
  std::string reading;                 // hiragana, as juman-dic writes it
  std::vector<std::string> notations;  // UTF-8 spellings
  std::vector<uint16_t> codes;
};

// The codes of a juman-dic entry: a noun's categories and domains. Entries
// of other classes, and nouns without either, give none (empty codes).
SemanticWord SemanticWordOf(const jumandic::Entry& entry);

struct SemanticReport {
  size_t lexiconWords = 0;  // nouns of the lexicon with codes
  size_t words = 0;         // dictionary words given codes
};

// Gives every noun of the model whose (reading, notation) a lexicon word
// has that word's codes (DicWord::imi); a word named by several lexicon
// words takes the codes of all, in their order, up to the cap.
void ApplySemanticCodes(const std::vector<SemanticWord>& lexicon, DicModel* model,
                        SemanticReport* report);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_SEMANTIC_CODES_H
