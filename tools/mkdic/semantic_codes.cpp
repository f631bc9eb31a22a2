#include "tools/mkdic/semantic_codes.h"

#include <algorithm>
#include <unordered_map>

#include "tools/jumandic/juman_dic.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/usage.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// The orders below are the codes' values: append, never reorder, so that a
// code keeps its meaning from one build to the next.
constexpr std::string_view kCategories[] = {
    "人工物-その他", "人工物-食べ物", "人工物-衣類", "人工物-乗り物", "人工物-金銭",
    "自然物",       "場所-施設",     "場所-施設部位", "場所-自然",   "場所-機能",
    "場所-その他",   "組織・団体",   "抽象物",       "形・模様",     "色",
    "数量",         "時間",         "動物",         "動物-部位",   "植物",
    "植物-部位",
};
constexpr std::string_view kDomains[] = {
    "文化・芸術", "レクリエーション", "スポーツ",   "健康・医学", "家庭・暮らし", "料理・食事",
    "交通",       "教育・学習",       "科学・技術", "ビジネス",   "メディア",     "政治",
};

template <size_t N>
uint16_t CodeIn(const std::string_view (&table)[N], uint8_t cls, std::string_view value) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i] == value) return static_cast<uint16_t>(cls << 8 | (i + 1));
  }
  return 0;
}

void AddCode(std::vector<uint16_t>* codes, uint16_t code) {
  if (code == 0 || codes->size() >= kMaxSemanticCodes) return;
  if (std::find(codes->begin(), codes->end(), code) == codes->end()) codes->push_back(code);
}

// Hiragana, katakana and the long-vowel mark only.
bool IsKana(const std::string& utf8) {
  std::u16string s;
  if (!Utf8ToUtf16(utf8, &s) || s.empty()) return false;
  for (char16_t c : s) {
    if (!((c >= u'\u3041' && c <= u'\u3096') || (c >= u'\u30A1' && c <= u'\u30FA') || c == u'\u30FC'))
      return false;
  }
  return true;
}

bool IsNoun(const DicWord& word, const DicModel& model) {
  for (uint16_t source : word.sources) {
    if (source < model.tags.size() && CorpusClassOfTag(model.tags[source]) == "名詞") return true;
  }
  return false;
}

}  // namespace

uint16_t CategoryCode(std::string_view category) {
  if (category == "人") return kPersonCode;
  return CodeIn(kCategories, kCategoryClass, category);
}

uint16_t DomainCode(std::string_view domain) { return CodeIn(kDomains, kDomainClass, domain); }

SemanticWord SemanticWordOf(const jumandic::Entry& entry) {
  SemanticWord word;
  if (entry.pos != "名詞") return word;
  for (const std::string& c : entry.Categories()) AddCode(&word.codes, CategoryCode(c));
  // juman-dic writes no category for most place names (東京, 大阪), though
  // they are places as much as 駅 or 公園 are: without one the class lists
  // and case frames that place nouns agree on (に 行く, から 帰る) never
  // reach them.
  if (entry.subPos == "地名" && word.codes.empty()) AddCode(&word.codes, CategoryCode("場所-その他"));
  for (const std::string& d : entry.Domains()) AddCode(&word.codes, DomainCode(d));
  if (word.codes.empty()) return word;
  word.reading = entry.reading;
  // A kana spelling is shared by every homophone of the reading (はし for
  // 橋, 端 and 箸): it takes codes only from a word written in kana alone.
  const bool kanaOnly = std::all_of(entry.spellings.begin(), entry.spellings.end(),
                                    [](const jumandic::Spelling& s) { return IsKana(s.text); });
  for (const jumandic::Spelling& s : entry.spellings) {
    if (kanaOnly || !IsKana(s.text)) word.notations.push_back(s.text);
  }
  return word;
}

void ApplySemanticCodes(const std::vector<SemanticWord>& lexicon, DicModel* model,
                        SemanticReport* report) {
  *report = SemanticReport();
  // (reading code, notation) -> the codes of every lexicon word naming it.
  std::unordered_map<std::string, std::vector<uint16_t>> codes;
  for (const SemanticWord& w : lexicon) {
    if (w.codes.empty()) continue;
    const std::string reading = ReadingCodeOf(w.reading);
    if (reading.empty()) continue;
    ++report->lexiconWords;
    for (const std::string& n : w.notations) {
      std::vector<uint16_t>& to = codes[reading + '\t' + n];
      for (uint16_t c : w.codes) AddCode(&to, c);
    }
  }
  for (DicRecord& record : model->records) {
    for (DicWord& word : record.words) {
      const auto it = codes.find(record.reading + '\t' + Utf16ToUtf8(word.notation));
      if (it == codes.end() || !IsNoun(word, *model)) continue;
      word.imi = it->second;
      ++report->words;
    }
  }
}

}  // namespace mkdic
