// The association module's word groups, drawn from the juman-dic lexicon:
// the words that share a category (カテゴリ) and a domain (ドメイン) form one
// group, under a broader term made of the two. A word with several
// categories or domains stands in the group of each pair; a word without a
// category or without a domain stands in none.
#ifndef QUIB_TOOLS_MKASSOC_ASSOC_GROUPS_H
#define QUIB_TOOLS_MKASSOC_ASSOC_GROUPS_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/jumandic/juman_dic.h"

namespace mkassoc {

struct AssocWord {
  std::string notation;  // UTF-8
  std::string reading;   // hiragana, UTF-8
  int number = 1;        // registration part-of-speech number
  bool operator==(const AssocWord& o) const {
    return notation == o.notation && reading == o.reading && number == o.number;
  }
};

struct AssocGroup {
  std::string category;
  std::string domain;
  std::vector<AssocWord> words;  // in the lexicon's order, each once
};

class GroupBuilder {
 public:
  // Takes a noun entry's first spelling into the group of each of its
  // category and domain pairs; other entries are passed over.
  void Add(const jumandic::Entry& entry);
  // The groups of two words or more, by category and then domain.
  std::vector<AssocGroup> Groups() const;

 private:
  std::map<std::pair<std::string, std::string>, std::vector<AssocWord>> groups_;
};

// The groups as the module reads them, UTF-8 lines: "@", category, domain
// (tab-separated) opens a group; each word follows as notation, reading and
// part-of-speech number.
std::string FormatGroups(const std::vector<AssocGroup>& groups);
bool WriteGroups(const std::vector<AssocGroup>& groups, const std::string& path,
                 std::string* error);

}  // namespace mkassoc

#endif  // QUIB_TOOLS_MKASSOC_ASSOC_GROUPS_H
