// The mapping from the lexicon's (POS, sub1, sub2, sub3, conjugation type)
// to the system dictionary's part-of-speech data, read from its text source
// tools/data/ipadic_pos_map.tsv (the columns are described there).
#ifndef QUIB_TOOLS_MKDIC_POS_MAP_H
#define QUIB_TOOLS_MKDIC_POS_MAP_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/mkdic/dic_model.h"

namespace mkdic {

// How the stored stem is cut from an entry's base form.
struct StemRule {
  enum class Cut { kWhole, kDropLast, kDropKana };
  Cut cut = Cut::kWhole;
  std::u16string dropKana;           // katakana cut from the end (kDropKana)
  std::vector<char16_t> variants;    // one word per variant of the last syllable
  bool noDigit = false;              // entries written with digits are lost
};

struct PosMapRow {
  std::string tag;  // "POS,sub1,sub2,sub3,ctype"
  bool map = false; // false: excluded on purpose
  std::vector<int> regNumbers;
  PosData pos;
  StemRule stem;
  bool hasAnl = false;
  uint8_t anl[7] = {};  // expected analysis bytes 12-18
  std::string note;
  int line = 0;         // line in the source, for messages
};

class PosMap {
 public:
  // Parses the text of the table; `name` names it in messages. Every
  // malformed field, and a combination listed twice, is an error.
  bool Parse(std::string_view text, const std::string& name, std::string* error);
  bool Load(const std::string& path, std::string* error);

  // The row of a combination and its index, or null / -1.
  const PosMapRow* Find(const std::string& tag) const;
  int IndexOf(const std::string& tag) const;

  const std::vector<PosMapRow>& rows() const { return rows_; }

 private:
  std::vector<PosMapRow> rows_;
  std::unordered_map<std::string, int> index_;
};

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_POS_MAP_H
