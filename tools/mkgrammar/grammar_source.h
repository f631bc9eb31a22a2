// The text source of the analyser's grammar-table sets, as read by
// mkgrammar: one set per `set` line, each with its row keys, inflection
// entries, ancillary words and connection facts. The format is described at
// the top of tools/data/grammar/standard.txt.
#ifndef QUIB_TOOLS_MKGRAMMAR_GRAMMAR_SOURCE_H
#define QUIB_TOOLS_MKGRAMMAR_GRAMMAR_SOURCE_H

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mkgrammar {

// Bytes of an inflection entry and class bytes of an ancillary entry.
using InflBytes = std::array<uint8_t, 6>;
using ClassBytes = std::array<uint8_t, 5>;  // F0 to F4; the end and final class are per word

// Where a statement stands in its file, for messages.
struct Where {
  std::string file;
  int line = 0;
  std::string Text() const { return file + ":" + std::to_string(line); }
};

struct InflEntry {
  std::string key;  // reading code
  InflBytes bytes{};
  bool restrict = false;  // row mask on a class that is not godan or nidan, on purpose
  std::string note;
  Where where;
};

struct Word {
  int number = -1;
  std::string name;
  std::vector<std::string> keys;
  std::vector<std::string> profiles;  // the profile name of each entry; "-" for class bytes all 0
  std::vector<ClassBytes> entries;    // their bytes, once the set is built (all 0: the word only
                                      // follows other ancillary words)
  uint8_t end = 0;  // end class (class byte 5)
  uint8_t fin = 0;  // final class (class byte 6)
  std::string note;
  Where where;
};

// "follow A B > C D" (or deny): every word of `from` may (may not) be
// followed by every word of `to`. Names may be @GROUP.
struct Fact {
  std::vector<std::string> from, to;
  bool deny = false;
  Where where;
};

// "punct comma_case after=case,adnom": the punctuation words that every word
// able to end a phrase with one of these end classes may be followed by.
// An empty `ends` list stands for every end class no other rule names.
struct PunctRule {
  std::vector<std::string> words;
  std::vector<uint8_t> ends;
  Where where;
};

// Changes to an inherited key list: the list itself, or additions and removals.
struct KeyList {
  std::vector<std::string> keys;
  std::vector<std::string> added, removed;
  bool given = false;
};

struct SetSource {
  std::string id;        // "H"
  std::string name;      // descriptor name, "HyoujunFuzoTable"
  std::string prefix;    // "H_"
  std::string inherit;   // id of the set whose contents this one starts from
  std::string keysFrom;  // id of the set whose key lists "+" and "-" change (default: inherit)
  int inflRows = -1, ancRows = -1;
  int style = 0;         // the style word that selects the set
  bool partial = false;  // rows without entries are allowed (contents still to come)
  bool abstract = false;  // only a base for other sets: not written out, no row counts
  KeyList inflKeys, ancKeys;
  std::vector<InflEntry> infl;
  std::map<std::string, ClassBytes> profiles;
  std::vector<Word> words;
  std::map<std::string, std::vector<std::string>> orders;  // key -> word names, first-fit order
  std::map<std::string, std::vector<std::string>> groups;
  std::vector<Fact> facts;
  std::vector<std::string> allowSplit;  // composite keys whose split parse is wanted
  std::vector<PunctRule> punct;
  Where where;
};

// Reads the sets of one or more files. Appends messages to `errors` (one
// per fault, with file and line) and answers false when there is any.
bool ReadSources(const std::vector<std::string>& paths, std::vector<SetSource>* sets,
                 std::vector<std::string>* errors);

// The same from text in memory (`name` stands for the file in messages).
bool ReadSourceText(const std::string& text, const std::string& name, std::vector<SetSource>* sets,
                    std::vector<std::string>* errors);

// Reading code of a quoted key's text: half-width katakana U+FF61-U+FF9F as
// bytes 0xA1-0xDF, printable ASCII as itself, \xHH as byte HH. Empty on a
// character outside these.
std::string KeyToCode(const std::string& utf8);

// The key as people read it: reading codes as half-width katakana, other
// bytes as \xHH.
std::string CodeToText(const std::string& code);

// Names of the symbolic forms, for the report: "ren'you+conclusive" style
// names of a form code, a class family and a row mask.
std::string FormName(uint8_t form);
std::string EndName(uint8_t end);

}  // namespace mkgrammar

#endif  // QUIB_TOOLS_MKGRAMMAR_GRAMMAR_SOURCE_H
