// Reader of a lexicon that extends mecab-ipadic with words of its own in
// the same classes: NAIST-jdic, as Debian's mecab-naist-jdic-eucjp installs
// it (one CSV file in EUC-JP, lines of mecab-ipadic's 13 fields and two of
// its own). Its connection ids are numbered differently, so each entry's
// ids are moved onto mecab-ipadic's by the class they stand for (the
// lines of left-id.def and right-id.def); an entry whose class mecab-ipadic
// lacks is left out.
#ifndef QUIB_TOOLS_MKDIC_LEXICON_SUPPLEMENT_H
#define QUIB_TOOLS_MKDIC_LEXICON_SUPPLEMENT_H

#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdic/ipadic_reader.h"

namespace mkdic {

constexpr const char* kDefaultSupplementDir = "/usr/share/mecab/dic/naist-jdic-eucjp";

// The class of each id of an id file ("ID POS,...,form,base" a line, UTF-8),
// indexed by id; an id without a line has "".
bool ParseIdClasses(std::string_view text, std::vector<std::string>* classes, std::string* error);

// Moves the supplement's ids of `entry` onto the lexicon's; false when the
// lexicon has no id of either class.
class IdTranslation {
 public:
  IdTranslation(const std::vector<std::string>& lexiconLeft,
                const std::vector<std::string>& lexiconRight,
                const std::vector<std::string>& supplementLeft,
                const std::vector<std::string>& supplementRight);
  bool Translate(IpadicEntry* entry) const;

 private:
  std::vector<int> left_, right_;  // supplement id -> lexicon id, -1 for none
};

// Feeds every entry of the supplement in `dir` whose ids translate onto the
// lexicon of `ipadicDir` to `sink`, in the file's order; `leftOut` counts
// the others and the symbols whose notation is quoted (","). A file that cannot be read, or a malformed line, ends
// the read with a message naming the file (and the line) and the package.
bool ReadLexiconSupplement(const std::string& dir, const std::string& ipadicDir,
                           const IpadicSink& sink, size_t* leftOut, std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_LEXICON_SUPPLEMENT_H
