// Reader of the corpus tables that tools/corpus/count_corpus.py writes
// under tools/data/: word counts by class, reading and notation, and the
// noun compounds seen often enough.
//
//   corpus_words.tsv      "# tokens<TAB>N" in the header (the word tokens
//                         counted), then CLASS, READING, NOTATION, COUNT
//   corpus_compounds.tsv  READING, NOTATION, COUNT
//   corpus_pairs.tsv      KIND, PARTICLE, then CLASS, READING, NOTATION of
//                         each word, COUNT (tools/mkdic/pairs.h)
//
// Readings are hiragana, everything UTF-8; '#' starts a comment line.
#ifndef QUIB_TOOLS_MKDIC_CORPUS_TABLES_H
#define QUIB_TOOLS_MKDIC_CORPUS_TABLES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mkdic {

struct CorpusWord {
  std::string wordClass;  // 名詞, 接尾, 動詞,五段・カ行イ音便, ...
  std::string reading;
  std::string notation;
  uint64_t count = 0;
};

struct CorpusCompound {
  std::string reading;
  std::string notation;
  uint64_t count = 0;
};

struct CorpusCounts {
  uint64_t tokens = 0;  // the word tokens the counts are out of
  std::vector<CorpusWord> words;
  std::vector<CorpusCompound> compounds;
};

// Parse the texts of the two tables; `name` names a text in messages. A
// row without its fields, a count that is not a positive number, or a
// word table without its token total is an error naming the line.
bool ParseCorpusWords(std::string_view text, const std::string& name, CorpusCounts* counts,
                      std::string* error);
bool ParseCorpusCompounds(std::string_view text, const std::string& name, CorpusCounts* counts,
                          std::string* error);
bool ReadCorpusTables(const std::string& wordsPath, const std::string& compoundsPath,
                      CorpusCounts* counts, std::string* error);

struct PairWord {
  std::string wordClass;  // as the corpus word table names classes
  std::string reading;    // hiragana
  std::string notation;
};

struct CorpusPair {
  // kNounCompound: two nouns side by side, a compound (出力 形式); made from
  // the model's bigrams, never read from the table. kAdverbPredicate: an
  // adverb directly before a predicate (とても 暑い), from the bigrams too.
  enum class Kind { kNounPredicate, kPredicateNoun, kNounNoun, kNounCompound, kAdverbPredicate };
  Kind kind = Kind::kNounPredicate;
  std::string particle;  // NP only, and な for NN of an adjectival noun
  PairWord first, second;
  uint64_t count = 0;
  // How often the two occur together, where that is not `count`: the
  // model's rows count by their lift, which says how strongly the first
  // word calls the second but not how often, and a list over its cap keeps
  // its most frequent partners. 0 for the table's rows, whose count is one.
  double frequency = 0;
};

// Parse the pair table's text; `name` names it in messages. A row without its
// fields, an unknown kind, an NP row whose particle is not one the lists
// can hold, or a count that is not a positive number is an error naming
// the line.
bool ParseCorpusPairs(std::string_view text, const std::string& name,
                      std::vector<CorpusPair>* pairs, std::string* error);
bool ReadCorpusPairs(const std::string& path, std::vector<CorpusPair>* pairs,
                     std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_CORPUS_TABLES_H
