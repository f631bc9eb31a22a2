// Reader of the mecab-ipadic sources: the lexicon CSV files (EUC-JP) and
// the connection costs of matrix.def.
#ifndef QUIB_TOOLS_MKDIC_IPADIC_READER_H
#define QUIB_TOOLS_MKDIC_IPADIC_READER_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mkdic {

// Where Debian's mecab-ipadic package installs its sources.
constexpr const char* kDefaultIpadicDir = "/usr/share/mecab/dic/ipadic";

// One line of the lexicon: surface,left-id,right-id,cost,POS,sub1,sub2,
// sub3,conjugation type,conjugated form,base form,reading,pronunciation.
struct IpadicEntry {
  std::u16string surface;
  int leftId = 0;
  int rightId = 0;
  int cost = 0;
  std::string tag;   // "POS,sub1,sub2,sub3,conjugation type", UTF-8
  std::string form;  // conjugated form (基本形, 連用形, ...) or *
  std::u16string base;
  std::u16string reading;
  uint32_t order = 0;  // position in the lexicon: files in name order, then line

  bool IsConjugated() const;  // the conjugation type is not *
  // The entry stands for a lemma: uninflected, or the 基本形 row of a
  // conjugated word (its other forms fold into the lemma's stem).
  bool IsLemma() const;
};

// Parses one line (UTF-8, no line end). Answers false when the line does
// not have the 13 fields or a number field is not a number.
bool ParseIpadicLine(std::string_view line, IpadicEntry* entry);

using IpadicSink = std::function<void(const IpadicEntry&)>;

// Feeds every entry of one CSV text (already UTF-8) to `sink`, numbering
// them from *order on. `name` names the text in messages.
bool ReadIpadicCsvText(std::string_view utf8, const std::string& name, uint32_t* order,
                       const IpadicSink& sink, std::string* error);

// Reads every *.csv file of the lexicon folder, in name order, decoding
// EUC-JP. A file that cannot be read or decoded, or a malformed line, ends
// the read with a message naming the file and line.
bool ReadIpadicDir(const std::string& dir, const IpadicSink& sink, std::string* error);

// The connection cost into every left id, averaged over every right id
// that can stand before it (the sentence start included): what a word of
// that id pays for its context when nothing says which word comes before
// it. Each of the matrix.def lines "R L cost" counts. The text form is for
// tests.
bool ParseContextCosts(std::string_view text, std::vector<int>* costs, std::string* error);
bool ReadContextCosts(const std::string& path, std::vector<int>* costs, std::string* error);

// The connection cost out of every right id into the words that end a
// clause after it, averaged over `endingLeftIds`: what a word pays for the
// particle or copula that usually follows it. The mean into a word alone
// cannot tell a noun that takes particles cheaply from one that mostly
// takes する (天気 and 転記 both come after anything alike). A right id
// that meets no ending (or no ending ids at all) answers 0.
bool ParseEndingCosts(std::string_view text, const std::vector<int>& endingLeftIds,
                      std::vector<int>* costs, std::string* error);
// Both means from one read of matrix.def.
bool ReadConnectionCosts(const std::string& path, const std::vector<int>& endingLeftIds,
                         std::vector<int>* into, std::vector<int>* out, std::string* error);

// The entry is one of the words that end a clause after an independent
// word: a simple case particle, a binding particle, the attributive の, or
// the copula だ or です in its plain form.
bool IsClauseEnding(const IpadicEntry& entry);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_IPADIC_READER_H
