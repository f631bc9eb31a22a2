// Words the lexicon lacks that people write: the builder adds them as
// common nouns.
//   - loanwords: katakana words whose reading is their own spelling, of at
//     least kMinLoanwordLength characters, from juman-dic's dictionaries,
//     Canna's dictionaries and libkkc-data's model (パーミッション,
//     サプリメント);
//   - compounds: runs of nouns that the corpus saw at least
//     kMinCompoundCount times (設定ファイル, 演算子);
//   - kanji words: words of libkkc-data's model written in kanji, or in
//     kanji with kana that begin and end with a kanji or katakana (飼い猫,
//     カツ丼), of at least kMinKanjiWordLength characters and
//     kMinKanjiWordLog10Prob (富裕層, 観測船): the model
//     was trained on text cut into words, so its units are words people
//     write, with a probability the usage cost comes from; rarer units
//     only where skkdic lists them too (ConfirmRareKanjiWord);
//   - skkdic's words: entries of skkdic without annotation written in
//     kanji, or kanji with katakana or with a verb's ending in hiragana,
//     with at least kMinSkkWordKanji kanji and kMinSkkWordReading kana of
//     reading, not after the honorific 御 (設定値, パン工場, 文字化け): a
//     dictionary made for typing lists the compounds people type as one
//     word, though no usage is known for them, so they take the rarest
//     cost.
// A word the lexicon has already, in any class, is not added again.
#ifndef QUIB_TOOLS_MKDIC_VOCABULARY_H
#define QUIB_TOOLS_MKDIC_VOCABULARY_H

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mkdic {

constexpr size_t kMinLoanwordLength = 3;
constexpr unsigned kMinCompoundCount = 3;
// A single kanji is left to the lexicon: read alone it is a homophone of
// many words and a piece of many more.
constexpr size_t kMinKanjiWordLength = 2;
// and the model's rarest units are mostly names and misread pieces.
constexpr double kMinKanjiWordLog10Prob = -5.5;
// A single kanji is the lexicon's (as above). Readings of two or three kana
// converted no better on the development set's tuning half and the everyday
// set than four and more, and made the dictionary larger.
constexpr size_t kMinSkkWordKanji = 2;
constexpr size_t kMinSkkWordReading = 4;
// The most hiragana of one run that a word of skkdic may write beside its
// kanji: a verb's ending (痛み止め, 働き盛り).
constexpr size_t kMaxSkkOkuriganaRun = 2;
// Readings of added words stay short enough to be typed as one word.
constexpr size_t kMaxNewWordReading = 24;

struct NewWord {
  std::u16string reading;   // katakana
  std::u16string notation;
  std::string origin;       // the first source that gave it
};

class Vocabulary {
 public:
  // A word of a source; kept when it is a loanword as above. `reading` is
  // kana (hiragana or katakana), both UTF-8.
  bool AddLoanword(const std::string& reading, const std::string& notation,
                   const std::string& origin);
  // A noun run of the corpus; kept when seen often enough and written in
  // kanji and kana only.
  bool AddCompound(const std::string& reading, const std::string& notation, uint64_t count,
                   const std::string& origin);

  // A unit of the model; kept when it is a kanji word as above.
  bool AddKanjiWord(const std::string& reading, const std::string& notation,
                    const std::string& origin);
  // A unit of the model rarer than kMinKanjiWordLog10Prob: noted when it
  // is a kanji word by shape, to be kept only when another source lists
  // it too (ConfirmRareKanjiWord). Among the rare units the names and the
  // misread pieces outnumber the words; a dictionary for typing that lists
  // the same reading and notation tells the words (半ズボン, シュウ酸, タメ口)
  // apart. Readings of kMinSkkWordReading kana or more, as for skkdic's
  // words.
  bool NoteRareKanjiWord(const std::string& reading, const std::string& notation);
  // Keeps a noted rare unit of that reading (hiragana) and notation.
  bool ConfirmRareKanjiWord(const std::string& reading, const std::string& notation,
                            const std::string& origin);

  // An entry of skkdic, reading in hiragana; kept when it is a word as
  // above.
  bool AddSkkWord(const std::string& reading, const std::string& notation,
                  const std::string& origin);

  // The words in the order of their reading and notation.
  std::vector<NewWord> Words() const;

 private:
  bool Add(const std::u16string& reading, const std::u16string& notation,
           const std::string& origin);
  std::map<std::pair<std::u16string, std::u16string>, std::string> words_;
  std::set<std::pair<std::u16string, std::u16string>> rareKanjiWords_;
};

// The notation is katakana and the long-vowel mark only.
bool IsKatakanaWord(const std::u16string& s);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_VOCABULARY_H
