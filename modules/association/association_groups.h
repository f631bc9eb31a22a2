// The association module's thesaurus: groups of words under a broader
// term, read from the UTF-8 text that tools/mkassoc writes ("@", category
// and domain, tab-separated, open a group; each word follows as notation,
// reading in hiragana and part-of-speech number). Every word of a group is
// a headword of that group, and its related words are the group's words.
#ifndef QUIB_MODULES_ASSOCIATION_ASSOCIATION_GROUPS_H
#define QUIB_MODULES_ASSOCIATION_ASSOCIATION_GROUPS_H

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace association {

struct Word {
  std::u16string notation;
  std::string reading;  // reading code; empty when the reading has no code
  unsigned char hinsi = 1;
};

struct Group {
  std::u16string term;  // category・domain
  std::vector<Word> words;
};

class Thesaurus {
 public:
  // Reads a groups file; false (and the thesaurus empty) when it cannot be
  // read. Malformed lines are passed over.
  bool Load(const std::string& path);
  bool Parse(const std::string& text);
  void Clear();
  bool empty() const { return groups_.empty(); }

  const std::vector<Group>& groups() const { return groups_; }
  // The (group, word) positions whose notation is `notation`, in file order.
  std::vector<std::pair<size_t, size_t>> Find(const std::u16string& notation) const;

 private:
  std::vector<Group> groups_;
  std::multimap<std::u16string, std::pair<size_t, size_t>> index_;
};

// UTF-8 to UTF-16; false for a malformed text.
bool Utf8ToUtf16(const std::string& in, std::u16string* out);
// Hiragana (and katakana, ー) to reading code; empty when a character has
// no code.
std::string ReadingCode(const std::u16string& kana);

}  // namespace association

#endif  // QUIB_MODULES_ASSOCIATION_ASSOCIATION_GROUPS_H
