// Homophone groups and usage examples from the SKK large dictionary
// (SKK-JISYO.L of the Debian package skkdic, GPL-2+, EUC-JP).
//
// An entry of that file is a reading and its words, "/" between them; a
// word may carry an annotation after ";". An annotation that begins with
// "†" marks a word that is easily confused with the other marked words of
// the reading, and may quote examples in 「…」, where "-" stands for the
// word. Nothing else of the file is used.
//
// For every reading whose entry marks two or more words that the system
// dictionary holds with the same reading and notation, each such word gets
// a homophone-group comment (kind 14, "#N", one number per reading) and,
// when its annotation quotes examples, a usage-example comment (kind 7:
// the word as heading, the examples with the word put in as lines). An
// entry with okurigana ("おt") names a stem: it matches the dictionary's
// stems that spell its reading and notation, or those followed by one kana
// of the okurigana's row (堕 of おt matches 堕ち of おち).
#ifndef QUIB_TOOLS_MKDIC_SKK_HOMOPHONES_H
#define QUIB_TOOLS_MKDIC_SKK_HOMOPHONES_H

#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdic/dic_model.h"

namespace mkdic {

constexpr char kDefaultSkkJisyo[] = "/usr/share/skk/SKK-JISYO.L";

// The comment kinds the builder gives.
constexpr uint16_t kCmntKindYourei = 7;
constexpr uint16_t kCmntKindDouongo = 14;

struct SkkMarkedWord {
  std::u16string notation;
  std::vector<std::u16string> examples;  // with the word put in for "-"
};

struct SkkHomophoneEntry {
  std::u16string reading;  // hiragana
  char okuri = 0;          // the okurigana's consonant letter, 0 for none
  std::vector<SkkMarkedWord> words;  // two or more, in the entry's order
};

// The entries of UTF-8 text that mark two or more words; readings that are
// not plain hiragana (affixes, letters, numbers) are left out.
std::vector<SkkHomophoneEntry> ParseSkkHomophones(std::string_view text);
// The same of the EUC-JP file.
bool ReadSkkHomophones(const std::string& path, std::vector<SkkHomophoneEntry>* entries,
                       std::string* error);

struct SkkAttachReport {
  size_t readings = 0;  // groups made
  size_t words = 0;     // words that got a group
  size_t examples = 0;  // words that got usage examples
};

// Gives the words of the model their comments; `report` may be null.
void AttachSkkHomophones(const std::vector<SkkHomophoneEntry>& entries, DicModel* model,
                         SkkAttachReport* report);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_SKK_HOMOPHONES_H
