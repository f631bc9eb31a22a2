// Reader of the juman-dic lexicon (Debian package juman-dic): its word
// entries with their readings, spellings, conjugation types and the
// semantic information that the lexicon attaches to a word (representative
// spelling, categories, domains).
//
// The lexicon is a set of UTF-8 text files of S-expressions, one entry per
// top-level form, ';' starting a comment:
//
//   (名詞 (普通名詞 ((読み あいかぎ)(見出し語 合い鍵 合いかぎ (あいかぎ 1.6))
//                   (意味情報 "代表表記:合い鍵/あいかぎ カテゴリ:人工物-その他"))))
//   (形容詞 ((読み うざい)(見出し語 (うざい 1.1))(活用型 イ形容詞アウオ段)(意味情報 "...")))
//   (連語 ((接頭辞 (名詞接頭辞 ((見出し語 同)(読み どう)...))) (名詞 (...))))
//
// A part of speech with sub-classes wraps the fields in its sub-class; a
// spelling in parentheses carries a weight (the lexicon's dispreference
// for it, 1.0 for a plain spelling); a multi-word entry (連語) lists its
// words. This reader knows only that grammar: what a field means is the
// caller's business, so that the system dictionary's builder and the
// other builders read the same entries.
#ifndef QUIB_TOOLS_JUMANDIC_JUMAN_DIC_H
#define QUIB_TOOLS_JUMANDIC_JUMAN_DIC_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jumandic {

// Where Debian's juman-dic package installs the lexicon.
constexpr const char* kDefaultJumanDir = "/usr/share/juman";

struct Spelling {
  std::string text;     // UTF-8
  double weight = 1.0;  // above 1: a spelling the lexicon prefers less
};

struct Entry {
  std::string pos;     // 名詞, 動詞, 連語, ...
  std::string subPos;  // 普通名詞, サ変名詞, ...; empty when the class has none
  std::string reading;  // 読み, hiragana as the lexicon writes it
  std::vector<Spelling> spellings;  // 見出し語, in the lexicon's order
  std::string conjugation;          // 活用型; empty for a word that does not inflect
  std::string meaning;              // 意味情報, the whole text
  std::vector<Entry> parts;         // the words of a multi-word entry (連語)
  std::string file;                 // where the entry stands, for messages
  int line = 0;

  // The value of one "name:value" item of the semantic information (items
  // are separated by blanks), or "" when the entry has none. A bare item
  // ("連語") answers "" too; Has() tells it apart.
  std::string Feature(std::string_view name) const;
  bool Has(std::string_view name) const;
  // 代表表記, e.g. "合い鍵/あいかぎ".
  std::string Representative() const { return Feature("代表表記"); }
  // カテゴリ and ドメイン: several values are separated by ';' (now and then
  // by ':').
  std::vector<std::string> Categories() const;
  std::vector<std::string> Domains() const;
};

using EntrySink = std::function<void(const Entry&)>;

// Parses the text of one file. `name` names it in entries and messages. An
// unbalanced parenthesis, an unterminated string or a form that is not an
// entry ends the parse with a message naming the file and line.
bool ParseJumanText(std::string_view utf8, const std::string& name, const EntrySink& sink,
                    std::string* error);
bool ReadJumanFile(const std::string& path, const EntrySink& sink, std::string* error);

// The lexicon's files under `root`: the hand-made dictionaries (dic/*.dic)
// and the automatically acquired ones (autodic/*.dic), in name order, and
// the encyclopaedia titles (wikipediadic/*.dic) when asked for. False with
// a message when `root` holds no dictionary.
bool JumanDicFiles(const std::string& root, bool withWikipedia, std::vector<std::string>* files,
                   std::string* error);

}  // namespace jumandic

#endif  // QUIB_TOOLS_JUMANDIC_JUMAN_DIC_H
