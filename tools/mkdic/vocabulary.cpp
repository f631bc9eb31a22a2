#include "tools/mkdic/vocabulary.h"

#include <algorithm>
#include <string_view>

#include "tools/mkdic/merge.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

bool IsKana(char16_t c) {
  return (c >= u'ぁ' && c <= u'ゖ') || (c >= u'ァ' && c <= u'ヺ') || c == u'ー';
}

// A unit that begins or ends in hiragana is a piece of a phrase or a
// predicate's stem (し直, 仕方な, 消し), and one that ends in a long-vowel
// mark a word stretched in speech (駅ー): a noun of kanji and kana begins
// and ends with a kanji or a katakana letter.
bool KanjiOrKatakanaAtBothEnds(const std::u16string& s) {
  auto edge = [](char16_t c) { return IsKanji(c) || (c >= u'ァ' && c <= u'ヺ'); };
  return !s.empty() && edge(s.front()) && edge(s.back());
}

bool IsHiraganaLetter(char16_t c) { return c >= u'ぁ' && c <= u'ゖ'; }

// The kana a continuative of a verb ends in: the i row (割り, 払い) and,
// for a verb of one row, the e row (揚げ, 止め).
bool IsContinuativeKana(char16_t c) {
  return std::u16string_view(u"いきしちにひみりぎじぢびぴえけせてねへめれげぜでべぺ").find(c) !=
         std::u16string_view::npos;
}

std::u16string Katakana(const std::u16string& kana) {
  std::u16string out;
  for (char16_t c : kana) out += FoldToKatakana(c);
  return out;
}

// A unit of the model that is a word written in kanji, or in kanji with
// kana between kanji or katakana, as AddKanjiWord takes; its reading and
// notation as UTF-16.
bool KanjiWordShape(const std::string& reading, const std::string& notation,
                    std::u16string* r, std::u16string* n) {
  if (!Utf8ToUtf16(reading, r) || !Utf8ToUtf16(notation, n)) return false;
  return n->size() >= kMinKanjiWordLength && std::any_of(n->begin(), n->end(), IsKanji) &&
         std::all_of(n->begin(), n->end(), [](char16_t c) { return IsKanji(c) || IsKana(c); }) &&
         KanjiOrKatakanaAtBothEnds(*n) && r->size() >= n->size() &&
         std::all_of(r->begin(), r->end(), IsKana);
}

}  // namespace

bool IsKatakanaWord(const std::u16string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) {
    return (c >= u'ァ' && c <= u'ヺ') || c == u'ー';
  });
}

bool Vocabulary::Add(const std::u16string& reading, const std::u16string& notation,
                     const std::string& origin) {
  std::string code;
  if (reading.empty() || reading.size() > kMaxNewWordReading ||
      !std::all_of(reading.begin(), reading.end(), IsKana) || !KanaToReadingCode(reading, &code) ||
      CheckReadingFaults(code) != 0) {
    return false;
  }
  words_.emplace(std::make_pair(Katakana(reading), notation), origin);
  return true;
}

bool Vocabulary::AddLoanword(const std::string& reading, const std::string& notation,
                             const std::string& origin) {
  std::u16string r, n;
  if (!Utf8ToUtf16(reading, &r) || !Utf8ToUtf16(notation, &n)) return false;
  if (n.size() < kMinLoanwordLength || !IsKatakanaWord(n) || Katakana(r) != n) return false;
  return Add(r, n, origin);
}

bool Vocabulary::AddCompound(const std::string& reading, const std::string& notation,
                             uint64_t count, const std::string& origin) {
  std::u16string r, n;
  if (count < kMinCompoundCount || !Utf8ToUtf16(reading, &r) || !Utf8ToUtf16(notation, &n)) {
    return false;
  }
  if (n.empty() || !std::all_of(n.begin(), n.end(), [](char16_t c) {
        return IsKana(c) || IsKanji(c);
      })) {
    return false;
  }
  return Add(r, n, origin);
}

bool Vocabulary::AddKanjiWord(const std::string& reading, const std::string& notation,
                              const std::string& origin) {
  std::u16string r, n;
  if (!KanjiWordShape(reading, notation, &r, &n)) return false;
  return Add(r, n, origin);
}

bool Vocabulary::NoteRareKanjiWord(const std::string& reading, const std::string& notation) {
  std::u16string r, n;
  // A short reading of a rare word is a piece of many phrases (庫内 in
  // 来ない, 知日 in 一日), as for skkdic's own words.
  if (!KanjiWordShape(reading, notation, &r, &n) || r.size() < kMinSkkWordReading) return false;
  rareKanjiWords_.emplace(Katakana(r), n);
  return true;
}

bool Vocabulary::ConfirmRareKanjiWord(const std::string& reading, const std::string& notation,
                                      const std::string& origin) {
  std::u16string r, n;
  if (rareKanjiWords_.empty() || !Utf8ToUtf16(reading, &r) || !Utf8ToUtf16(notation, &n) ||
      rareKanjiWords_.count({Katakana(r), n}) == 0) {
    return false;
  }
  return Add(r, n, origin);
}

bool Vocabulary::AddSkkWord(const std::string& reading, const std::string& notation,
                            const std::string& origin) {
  std::u16string r, n;
  if (!Utf8ToUtf16(reading, &r) || !Utf8ToUtf16(notation, &n)) return false;
  const size_t kanji = std::count_if(n.begin(), n.end(), IsKanji);
  // The honorific prefix's compounds are made in kana (ご指定, not 御指定)
  // where skkdic and the model name them; a notation that begins in
  // hiragana spells a word's first part in kana.
  if (n.empty() || n[0] == u'御' || IsHiraganaLetter(n[0])) return false;
  if (kanji < kMinSkkWordKanji || r.size() < kMinSkkWordReading ||
      !std::all_of(n.begin(), n.end(), [](char16_t c) {
        return IsKanji(c) || IsHiraganaLetter(c) || (c >= u'ァ' && c <= u'ヺ') || c == u'ー';
      }) ||
      !std::all_of(r.begin(), r.end(), IsHiraganaLetter)) {
    return false;
  }
  for (size_t i = 0; i < n.size();) {
    if (IsKanji(n[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    if (IsHiraganaLetter(n[i])) {
      // Hiragana beside the kanji is a verb's ending in a noun made of it
      // (文字化け, 痛み止め, 働き盛り): one or two kana, and at the end
      // those of a continuative (割り, 揚げ). A longer run is a word in kana
      // of a phrase (選りに選って), one kana between kanji alone a particle
      // (天保の改革), and another ending an adverb or a predicate's form
      // (隈なく, 明か).
      while (j < n.size() && IsHiraganaLetter(n[j])) ++j;
      const std::u16string run = n.substr(i, j - i);
      const bool particle =
          run.size() == 1 && std::u16string_view(u"のがにをとはもへやで").find(run[0]) !=
                                 std::u16string_view::npos;
      if (run.size() > kMaxSkkOkuriganaRun || (j < n.size() && particle) ||
          (j == n.size() && !IsContinuativeKana(run.back()))) {
        return false;
      }
    } else {
      // Katakana beside the kanji is a loanword (パン工場), not one letter
      // standing for a kana of the reading (三ッ峠, 一ヶ所).
      while (j < n.size() && !IsKanji(n[j]) && !IsHiraganaLetter(n[j])) ++j;
      if (j - i == 1) return false;
    }
    i = j;
  }
  return Add(r, n, origin);
}

std::vector<NewWord> Vocabulary::Words() const {
  std::vector<NewWord> out;
  out.reserve(words_.size());
  for (const auto& [key, origin] : words_) out.push_back({key.first, key.second, origin});
  return out;
}

}  // namespace mkdic
