// Lines of the kanjidic file, once converted to UTF-8:
//   CHAR JIS Uxxxx B75 G3 S16 F553 ... キョウ はし T1 ばせ {bridge}
// Fields starting with a letter are codes (B classical radical, C the other
// radical numbering, G school grade, S stroke count, the first one being
// the accepted count, F frequency rank, U the code point); katakana
// readings are on readings, hiragana ones kun readings; after "T1" come
// the name readings, after "T2" the radical's own name; meanings stand in
// braces. Lines starting with '#' are comments.
#ifndef QUIB_TOOLS_MKKANJIINFO_KANJIDIC_READER_H
#define QUIB_TOOLS_MKKANJIINFO_KANJIDIC_READER_H

#include <cstdint>
#include <string>
#include <vector>

namespace mkkanjiinfo {

struct KanjidicEntry {
  uint32_t code = 0;
  int classicalRadical = 0;  // B
  int otherRadical = 0;      // C, 0 when absent
  int strokes = 0;           // the first S
  int grade = 0;             // G, 0 when absent
  int frequency = 0;         // F, 0 when absent
  std::vector<std::string> on, kun, names, meanings;
};

// False for a comment or a line that is not an entry.
bool ParseKanjidicLine(const std::string& line, KanjidicEntry* entry);

// The whole file in EUC-JP; false with a message when it cannot be read or
// converted.
bool ReadKanjidicFile(const std::string& path, std::vector<KanjidicEntry>* entries,
                      std::string* error);

}  // namespace mkkanjiinfo

#endif  // QUIB_TOOLS_MKKANJIINFO_KANJIDIC_READER_H
