// Reader of Canna's dictionaries (Debian packages canna and canna-shion) in
// the text form that Canna's own dumper writes (tools/mkdic/dump_canna.sh
// runs it at build time, since the installed dictionaries are binary):
//
//   ましん #T35 マシン 麻疹 #JN 真進
//
// one reading a line, then each class mark followed by the words of that
// class, in the dictionary's candidate order. The dumps are EUC-JP.
#ifndef QUIB_TOOLS_MKDIC_CANNA_READER_H
#define QUIB_TOOLS_MKDIC_CANNA_READER_H

#include <functional>
#include <string>
#include <string_view>

namespace mkdic {

struct CannaWord {
  std::string reading;    // hiragana, UTF-8
  std::string wordClass;  // the class mark without '#'
  std::string notation;   // UTF-8
};

using CannaSink = std::function<void(const CannaWord&)>;

// Feeds the words of one dump (already UTF-8) to `sink`. A word before any
// class mark is an error naming the line.
bool ParseCannaText(std::string_view utf8, const std::string& name, const CannaSink& sink,
                    std::string* error);

// Reads every *.txt dump in `dir` (EUC-JP), in name order. A folder without
// dumps, or a dump that cannot be read or decoded, is an error naming it.
bool ReadCannaDumps(const std::string& dir, const CannaSink& sink, std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_CANNA_READER_H
