// Lines of the edict dictionary file, once converted to UTF-8:
//   HEADWORD [READING] /(pos) (1) gloss/gloss/(pos) (2) gloss/(P)/
// The reading is absent when the headword is kana; (P) marks a common
// entry. The first line of the file is its header, which names the
// copyright holder.
#ifndef QUIB_TOOLS_MKREFDIC_EDICT_READER_H
#define QUIB_TOOLS_MKREFDIC_EDICT_READER_H

#include <iconv.h>

#include <functional>
#include <string>
#include <vector>

namespace mkrefdic {

struct EdictEntry {
  std::string headword;
  std::string reading;              // empty for a kana headword
  std::vector<std::string> glosses;  // as written, "(P)" taken out
  bool common = false;
};

// False for a line that is not an entry (no "/" field, empty headword).
bool ParseEdictLine(const std::string& line, EdictEntry* entry);

// The "Copyright ..." field of the header line, or empty.
std::string EdictCopyright(const std::string& header);

// A gloss as a key: remarks in parentheses and braces taken out, spaces
// folded; the second form drops a leading "to " (verbs). Empty when
// nothing is left.
std::string GlossKey(const std::string& gloss);
std::string WithoutTo(const std::string& key);

// `in` through the converter `cd` into `out`; false when it does not
// convert.
bool Recode(iconv_t cd, const std::string& in, std::string* out);

// Every line of an EUC-JP file, in UTF-8, to `line` (its number from 1);
// false with a message when the file cannot be read or a line converted.
bool ReadEucJpLines(const std::string& path,
                    const std::function<void(int number, const std::string& line)>& line,
                    std::string* error);

// The whole file in EUC-JP, converted line by line; false with a message
// when it cannot be read or converted.
bool ReadEdictFile(const std::string& path, std::string* header, std::vector<EdictEntry>* entries,
                   std::string* error);

}  // namespace mkrefdic

#endif  // QUIB_TOOLS_MKREFDIC_EDICT_READER_H
