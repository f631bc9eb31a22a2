#include "tools/mkdic/usage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "modules/api/reading_code.h"
#include "tools/mkdic/merge.h"
#include "tools/mkdic/native_units.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// Below this share of a unit followed by a predicate's endings, the unit is
// mostly another word's.
constexpr double kStemShareOfOtherUnit = 0.1;
// From this share of a predicate's uses after another's continuative form,
// the predicate is mostly a bound ending (ShareAfter).
constexpr double kMostlyBound = 0.5;

std::vector<std::string> Fields(const std::string& tag) {
  std::vector<std::string> f;
  size_t start = 0;
  for (;;) {
    size_t comma = tag.find(',', start);
    f.push_back(tag.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) return f;
    start = comma + 1;
  }
}

bool IsNounClass(const std::string& cls) { return cls == "名詞"; }

// A notation of one hiragana: in the model's units mostly a particle or an
// inflection (書い's い, 書か's か), whatever word of the dictionary shares it.
bool IsInflectionUnit(const std::u16string& notation) {
  return notation.size() == 1 && notation[0] >= u'ぁ' && notation[0] <= u'ゖ';
}

bool IsHiragana(const std::u16string& notation) {
  return std::all_of(notation.begin(), notation.end(),
                     [](char16_t c) { return (c >= u'ぁ' && c <= u'ゖ') || c == u'ー'; });
}

// Katakana of the letters hiragana also has, without the long-vowel mark,
// the small vowels and ヴ, which only loanwords' readings have.
bool IsNativeKatakanaSpelling(const std::u16string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) {
    return c >= u'ァ' && c <= u'ヶ' && c != u'ァ' && c != u'ィ' && c != u'ゥ' && c != u'ェ' &&
           c != u'ォ' && c != u'ヴ';
  });
}

// Kanji whose rarest one is in at least this many attested words are read
// by everybody (DicWord::familiarity).
constexpr int32_t kReadableKanjiWords = 10;

// The common nouns, the nouns that take な or する, and the adverbs.
bool IsNominal(const DicWord& w) {
  switch (w.pos.code) {
    case pos_code::kNoun:
    case pos_code::kSahenNoun:
    case pos_code::kKeidoNoun:
    case pos_code::kSahenKeidoNoun:
    case pos_code::kAdverb:
    case pos_code::kNounAdverb:
      return true;
    default:
      return false;
  }
}

// Whether one of the word's sources has one of `classes` as its part of
// speech (the tag's first field).
bool HasSourceClass(const DicWord& w, const std::vector<std::string>& tags,
                    std::initializer_list<std::string_view> classes) {
  for (uint16_t source : w.sources) {
    if (source >= tags.size()) continue;
    const std::string_view tag = tags[source];
    const std::string_view cls = tag.substr(0, tag.find(','));
    if (std::find(classes.begin(), classes.end(), cls) != classes.end()) return true;
  }
  return false;
}

// An adverb, a conjunction, an interjection or an adnominal: words the
// model's corpus cut into the units they grew from (どう + も, こう + して,
// あら + ゆる), whatever else their notation serves as.
bool IsSetPhrase(const DicWord& w, const std::vector<std::string>& tags) {
  return HasSourceClass(w, tags, {"副詞", "接続詞", "感動詞", "連体詞", "フィラー"});
}

bool IsAdverbOrConjunction(const DicWord& w, const std::vector<std::string>& tags) {
  return HasSourceClass(w, tags, {"副詞", "接続詞"});
}

// The model's units of the endings that follow the stem of a predicate of
// this class and conjugation row ("ら/ら", "り/り", ... for 動詞 and
// 五段・ラ行); empty for no predicate.
std::vector<std::string> RowEndingKeys(const std::string& pos, const std::string& row) {
  static const std::pair<const char*, std::vector<const char*>> kRows[] = {
      {"五段・カ行", {"か", "き", "く", "け", "こ", "い", "っ"}},
      {"五段・ガ行", {"が", "ぎ", "ぐ", "げ", "ご", "い"}},
      {"五段・サ行", {"さ", "し", "す", "せ", "そ"}},
      {"五段・タ行", {"た", "ち", "つ", "て", "と", "っ"}},
      {"五段・ナ行", {"な", "に", "ぬ", "ね", "の", "ん"}},
      {"五段・バ行", {"ば", "び", "ぶ", "べ", "ぼ", "ん"}},
      {"五段・マ行", {"ま", "み", "む", "め", "も", "ん"}},
      {"五段・ラ行", {"ら", "り", "る", "れ", "ろ", "っ"}},
      // ござる, くださる, なさる: their continuative and imperative end in い
      // (ございます, ください); the last row that matches counts.
      {"五段・ラ行特殊", {"ら", "り", "る", "れ", "ろ", "っ", "い"}},
      {"五段・ワ行", {"わ", "い", "う", "え", "お", "っ"}},
      {"一段", {"る", "た", "て", "な", "ま", "よう", "れ", "ず", "られ", "させ"}},
  };
  static const std::vector<const char*> kAdjective = {"い", "く", "かっ", "けれ", "さ", "かろ"};
  const std::vector<const char*>* endings = nullptr;
  if (pos == "形容詞") endings = &kAdjective;
  for (const auto& [prefix, kana] : kRows) {
    if (pos == "動詞" && row.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) {
      endings = &kana;
    }
  }
  std::vector<std::string> keys;
  if (endings != nullptr) {
    for (const char* k : *endings) keys.push_back(std::string(k) + '/' + k);
  }
  return keys;
}

// The ending units of the first of the word's rows that is a predicate's.
std::vector<std::string> PredicateEndingKeys(const DicWord& w,
                                             const std::vector<std::string>& tags) {
  for (uint16_t source : w.sources) {
    if (source >= tags.size()) continue;
    const std::vector<std::string> f = Fields(tags[source]);
    if (f.size() < 5) continue;
    std::vector<std::string> keys = RowEndingKeys(f[0], f[4]);
    if (!keys.empty()) return keys;
  }
  return {};
}

// The stem of a verb of one kanji + する (関 of 関する, 接 of 接する).
bool IsOneKanjiSuruStem(const DicWord& w, const std::vector<std::string>& tags) {
  if (w.notation.size() != 1 || IsHiragana(w.notation) ||
      (w.notation[0] >= u'ァ' && w.notation[0] <= u'ヶ')) {
    return false;
  }
  for (uint16_t source : w.sources) {
    if (source >= tags.size()) continue;
    const std::vector<std::string> f = Fields(tags[source]);
    if (f.size() >= 5 && f[0] == "動詞" && f[4] == "サ変・−スル") return true;
  }
  return false;
}

// The part of a stem's unit that a predicate beside the word that took the
// unit gets, or a negative value where the rule does not apply. Transitive
// and intransitive verbs and an adjective and its verb often share a stem
// (直 of 直す and 直る, 太 of 太い and 太る, 楽し of 楽しい and 楽しむ); the
// model has one unit for it, and the word of the other conjugation row
// would otherwise rank with the words nobody writes. The endings that
// follow the unit tell the rows apart, so each takes the part its own row's
// endings follow.
double OtherRowStemShare(const UsageData& usage, const std::string& reading, const DicWord& w,
                         const DicWord& taker, const std::vector<std::string>& tags) {
  if (w.pos.code >= 0 || taker.pos.code >= 0 || IsHiragana(w.notation)) return -1;
  const std::vector<std::string> own = PredicateEndingKeys(w, tags);
  if (own.empty() || own == PredicateEndingKeys(taker, tags)) return -1;
  return usage.EndingFollowing(reading, w.notation, own);
}

}  // namespace

std::string CorpusClassOfTag(const std::string& tag) {
  std::vector<std::string> f = Fields(tag);
  if (f.size() < 5) return "";
  const std::string& pos = f[0];
  if (pos == "名詞") return f[1] == "接尾" ? "接尾" : "名詞";
  if (pos == "接頭詞" || pos == "副詞" || pos == "連体詞" || pos == "接続詞" || pos == "形容詞") {
    return pos;
  }
  if (pos == "感動詞" || pos == "フィラー") return "感動詞";
  if (pos == "動詞") return "動詞," + f[4];
  return "";
}

std::string UsageData::Key(const std::string& reading, const std::u16string& notation) {
  return reading + '\t' + Utf16ToUtf8(notation);
}

bool UsageData::AddModelUnit(const std::string& reading, const std::string& notation,
                             double log10Prob) {
  std::string code = ReadingCodeOf(reading);
  if (code.empty()) return false;
  double& p = model_[code + '\t' + notation];
  p = std::max(p, std::pow(10.0, log10Prob));
  return true;
}

size_t UsageData::SetCorpus(const CorpusCounts& counts) {
  corpusWords_.clear();
  compounds_.clear();
  corpusTokens_ = counts.tokens;
  size_t taken = 0;
  for (const CorpusWord& w : counts.words) {
    std::string code = ReadingCodeOf(w.reading);
    if (code.empty()) continue;
    corpusWords_[w.wordClass + '\t' + code + '\t' + w.notation] += w.count;
    ++taken;
  }
  for (const CorpusCompound& c : counts.compounds) {
    std::string code = ReadingCodeOf(c.reading);
    if (code.empty()) continue;
    compounds_[code + '\t' + c.notation] += c.count;
    ++taken;
  }
  return taken;
}

bool UsageData::Attests(const std::string& reading, const std::u16string& notation) const {
  const std::string key = Key(reading, notation);
  return model_.count(key) != 0 || compounds_.count(key) != 0;
}

double UsageData::ModelProbability(const std::string& reading, const DicWord& word) const {
  auto it = model_.find(Key(reading, word.notation));
  return it == model_.end() ? 0 : it->second;
}

double UsageData::ChainProbability(const std::string& reading, const DicWord& word,
                                   bool phrase) const {
  // A unit of the model is a short word: a reading of a few kana, a
  // notation of a few characters.
  constexpr size_t kUnitReadingMax = 12;  // reading-code bytes
  constexpr size_t kUnitNotationMax = 4;
  const std::u16string& notation = word.notation;
  const size_t r = reading.size(), n = notation.size();
  if (pairs_ == nullptr || r < 2 || n < 2 || r > 32 || n > 16) return 0;
  const auto hiragana = [](char16_t c) { return c >= u'ぁ' && c <= u'ゖ'; };
  // The best chain to each pair of positions (reading, notation), one a
  // last unit: its log10 probability.
  struct Chain {
    int64_t unit;
    double log10Prob;
  };
  std::vector<std::vector<Chain>> at((r + 1) * (n + 1));
  const auto cell = [n](size_t i, size_t j) { return i * (n + 1) + j; };
  at[cell(0, 0)].push_back({-1, 0});
  for (size_t i = 0; i < r; ++i) {
    for (size_t j = 0; j < n; ++j) {
      const std::vector<Chain> from = at[cell(i, j)];
      if (from.empty()) continue;
      for (size_t j2 = j + 1; j2 <= n && j2 - j <= kUnitNotationMax; ++j2) {
        const std::u16string part = notation.substr(j, j2 - j);
        // A part in hiragana is mostly a particle or an ending the word
        // does not have; the honorific prefix that starts it is part of it
        // (お + へんじ/返事, お + さがし/探し).
        if (!phrase && std::all_of(part.begin(), part.end(), hiragana) &&
            !(j == 0 && (part == u"お" || part == u"ご")))
          continue;
        // A set phrase may end in a particle (どう + も, とも + に) but
        // starts with a word: a chain from a particle or an ending (は +
        // よう) is a phrase across a clause's edge.
        if (phrase && j == 0 && IsInflectionUnit(part)) continue;
        for (size_t i2 = i + 1; i2 <= r && i2 - i <= kUnitReadingMax; ++i2) {
          if (i == 0 && j == 0 && i2 == r && j2 == n) continue;  // the word itself
          const std::string partReading = reading.substr(i, i2 - i);
          const int64_t unit = pairs_->Unit(partReading, part);
          if (unit < 0) continue;
          std::vector<Chain>& to = at[cell(i2, j2)];
          for (const Chain& c : from) {
            double p;
            if (c.unit < 0) {
              auto it = model_.find(partReading + '\t' + Utf16ToUtf8(part));
              if (it == model_.end() || !(it->second > 0)) continue;
              p = std::log10(it->second);
            } else {
              bool seen = false;
              p = c.log10Prob + pairs_->Bigram(c.unit, unit, &seen);
              if (phrase && !seen) continue;
            }
            auto same = std::find_if(to.begin(), to.end(),
                                     [unit](const Chain& t) { return t.unit == unit; });
            if (same == to.end()) {
              to.push_back({unit, p});
            } else if (p > same->log10Prob) {
              same->log10Prob = p;
            }
          }
        }
      }
    }
  }
  const std::vector<Chain>& whole = at[cell(r, n)];
  if (whole.empty()) return 0;
  double best = whole.front().log10Prob;
  for (const Chain& c : whole) best = std::max(best, c.log10Prob);
  return std::pow(10.0, best);
}

double UsageData::FollowingShare(const std::string& reading, const std::u16string& notation,
                                 const std::vector<std::string>& nextKeys) const {
  if (pairs_ == nullptr) return 0;
  const int64_t unit = pairs_->Unit(reading, notation);
  if (unit < 0) return 0;
  double sum = 0;
  for (const std::string& key : nextKeys) {
    const int64_t next = pairs_->UnitOfKey(key);
    if (next < 0) continue;
    bool seen = false;
    const double p = pairs_->Bigram(unit, next, &seen);
    if (seen) sum += std::pow(10.0, p);
  }
  return std::min(sum, 1.0);
}

double UsageData::ParticleFollowing(const std::string& reading,
                                    const std::u16string& notation) const {
  return FollowingShare(reading, notation,
                        {"が/が", "を/を", "は/は", "の/の", "に/に", "で/で", "と/と", "も/も",
                         "へ/へ", "や/や"});
}

double UsageData::SuruEndingFollowing(const std::string& reading,
                                      const std::u16string& notation) const {
  return FollowingShare(reading, notation,
                        {"す/す", "し/し", "さ/さ", "せ/せ", "する/する", "すれ/すれ"});
}

double UsageData::EndingFollowing(const std::string& reading, const std::u16string& notation,
                                  const std::vector<std::string>& endingKeys) const {
  return FollowingShare(reading, notation, endingKeys);
}

namespace {

// The share of a unit's uses (each unit before it, by its own probability
// times the bigram) that come after a unit `counts` accepts; 0 where the
// model lacks the unit or anything before it.
template <typename Accept>
double ShareOfUsesAfter(const KkcBigramModel* pairs, const std::string& reading,
                        const std::u16string& notation, Accept counts) {
  if (pairs == nullptr) return 0;
  const int64_t unit = pairs->Unit(reading, notation);
  if (unit < 0) return 0;
  double share = 0, all = 0;
  pairs->ForEachBefore(unit, [&](uint32_t previous, double log10Prob) {
    const double uses = std::pow(10.0, pairs->Unigram(previous) + log10Prob);
    all += uses;
    if (counts(previous)) share += uses;
  });
  return all > 0 ? share / all : 0;
}

// A unit after which a one-kanji unit is no compound's end: the sentence
// start (a key SplitKkcKey refuses), or a notation of hiragana and marks.
bool IsFreeBefore(const std::string& key) {
  std::string reading, notation;
  if (!SplitKkcKey(key, &reading, &notation)) return true;
  std::u16string text;
  if (!Utf8ToUtf16(notation, &text)) return false;
  return std::all_of(text.begin(), text.end(), [](char16_t c) {
    const bool hiragana = (c >= u'ぁ' && c <= u'ゖ') || c == u'ー';
    const bool mark = (c >= u'\u3000' && c <= u'\u303F') || (c < 0x80 && !std::isalnum(static_cast<unsigned char>(c)));
    return hiragana || mark;
  });
}

}  // namespace

double UsageData::ShareAfter(const std::string& reading, const std::u16string& notation,
                             const std::set<int64_t>& formsBefore) const {
  return ShareOfUsesAfter(pairs_, reading, notation,
                          [&](uint32_t previous) { return formsBefore.count(previous) != 0; });
}

double UsageData::FreeShare(const std::string& reading, const std::u16string& notation) const {
  return ShareOfUsesAfter(pairs_, reading, notation, [this](uint32_t previous) {
    return IsFreeBefore(pairs_->KeyOf(previous));
  });
}

std::set<int64_t> UsageData::ContinuativeUnits(const DicModel& model) const {
  std::set<int64_t> units;
  if (pairs_ == nullptr) return units;
  // に is left out: before a predicate it is mostly the particle.
  for (const char* kana : {"い", "き", "ぎ", "し", "ち", "ひ", "び", "み", "り", "れ", "られ",
                           "せ", "させ"}) {
    const int64_t unit = pairs_->UnitOfKey(std::string(kana) + '/' + kana);
    if (unit >= 0) units.insert(unit);
  }
  for (const DicRecord& record : model.records) {
    for (const DicWord& w : record.words) {
      // A stem in hiragana shares its unit with particles (で of 出る is
      // mostly the particle), which would make any word after them bound.
      if (w.pos.code >= 0 || IsHiragana(w.notation)) continue;
      bool bare = false;
      for (uint16_t source : w.sources) {
        if (source >= model.tags.size()) continue;
        const std::vector<std::string> f = Fields(model.tags[source]);
        bare |= f.size() >= 5 && (f[0] == "形容詞" || (f[0] == "動詞" && f[4] == "一段"));
      }
      if (!bare) continue;
      const int64_t unit = pairs_->Unit(record.reading, w.notation);
      if (unit >= 0) units.insert(unit);
    }
  }
  return units;
}

double UsageData::CorpusProbability(const std::string& reading, const DicWord& word,
                                    const std::vector<std::string>& tags) const {
  if (corpusTokens_ == 0) return 0;
  const std::string key = Key(reading, word.notation);
  uint64_t count = 0;
  bool noun = false;
  std::set<std::string> classes;
  for (uint16_t source : word.sources) {
    if (source < tags.size()) classes.insert(CorpusClassOfTag(tags[source]));
  }
  for (const std::string& cls : classes) {
    if (cls.empty()) continue;
    noun |= IsNounClass(cls);
    auto it = corpusWords_.find(cls + '\t' + key);
    if (it != corpusWords_.end()) count = std::max(count, it->second);
  }
  if (count == 0 && noun) {
    auto it = compounds_.find(key);
    if (it != compounds_.end()) count = it->second;
  }
  return static_cast<double>(count) / static_cast<double>(corpusTokens_);
}

void ApplyUsage(const UsageData& usage, const UsageWeights& weights, DicModel* model,
                UsageReport* report) {
  *report = UsageReport();
  const std::set<int64_t> continuatives = usage.ContinuativeUnits(*model);
  for (DicRecord& record : model->records) {
    const size_t n = record.words.size();
    std::vector<double> fromCorpus(n);
    for (size_t i = 0; i < n; ++i) {
      fromCorpus[i] = usage.CorpusProbability(record.reading, record.words[i], model->tags);
    }
    // The model does not tell classes apart: the probability of a notation
    // goes to one word of it, the one the corpus counts most, else the
    // first that is no proper noun, else the first.
    std::map<std::u16string, size_t> taker;
    for (size_t i = 0; i < n; ++i) {
      auto [it, fresh] = taker.emplace(record.words[i].notation, i);
      if (fresh) continue;
      const size_t j = it->second;
      // Without corpus counts to tell: a suffix of one character first
      // (the model's one-kanji units are mostly the ends of compounds: 市,
      // 教), then any word that is no proper noun.
      auto rank = [&](size_t k) {
        const DicWord& w = record.words[k];
        if (w.pos.code == pos_code::kSuffix && w.notation.size() == 1) return 0;
        return w.pos.code == pos_code::kProperNoun ? 2 : 1;
      };
      if (fromCorpus[i] > fromCorpus[j] || (fromCorpus[i] == fromCorpus[j] && rank(i) < rank(j))) {
        it->second = i;
      }
    }
    // The probability of each notation, as its taker reads it.
    std::map<std::u16string, double> ofNotation;
    for (const auto& [notation, t] : taker) {
      const DicWord& w = record.words[t];
      if (IsInflectionUnit(notation)) continue;
      double p = usage.ModelProbability(record.reading, w);
      // A name the model does not know as a whole stays unattested: the
      // names without usage leave the main dictionary.
      if (p == 0 && w.pos.code != pos_code::kProperNoun) {
        p = usage.ChainProbability(record.reading, w, IsSetPhrase(w, model->tags));
      }
      ofNotation[notation] = p;
    }
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
      DicWord& w = record.words[i];
      double fromModel = 0;
      const size_t t = taker[w.notation];
      auto found = ofNotation.find(w.notation);
      const double ofItsNotation = found == ofNotation.end() ? 0 : found->second;
      const double kanaStemShare =
          t == i && w.pos.code < 0 && IsHiragana(w.notation)
              ? usage.EndingFollowing(record.reading, w.notation,
                                      PredicateEndingKeys(w, model->tags))
              : 1.0;
      if (IsOneKanjiSuruStem(w, model->tags)) {
        // The model's unit of one kanji is mostly a noun's or the end of
        // compounds' (冠 of 王冠), whichever word took it here, or else
        // left to a noun beside the verb: the verb takes the part of it
        // that an ending of する follows, so that a kanji seen alone for
        // other uses does not outrank the verb people write (関する
        // against 冠する), and a verb whose unit a noun took keeps a share.
        fromModel = usage.SuruEndingFollowing(record.reading, w.notation) * ofItsNotation;
      } else if (kanaStemShare < kStemShareOfOtherUnit) {
        // A predicate's stem in hiragana shares its kana with particles
        // and endings (しか of しかる): where the model follows the unit with
        // the predicate's own endings seldom, the unit is mostly another
        // word's use of the same kana, and the stem takes only that part.
        fromModel = kanaStemShare * ofItsNotation;
      } else if (t == i) {
        fromModel = ofItsNotation;
      } else if (w.pos.code < 0 && IsNominal(record.words[t]) && !IsHiragana(w.notation)) {
        // The stem of a verb or an adjective that a noun of the same
        // notation took the unit from (遅れ of 遅れる beside the noun 遅れ, 安
        // of 安い beside the noun 安) is the same written word in the
        // predicate's use: it takes the part of the unit that its endings
        // follow, where it would otherwise rank with the words nobody writes
        // and lose to its own kana spelling (やすければ) or to a rarer verb of
        // the reading (送れ of 送れる, which has a unit of its own).
        fromModel = usage.EndingFollowing(record.reading, w.notation,
                                          PredicateEndingKeys(w, model->tags)) *
                    ofItsNotation;
      } else if (const double share =
                     OtherRowStemShare(usage, record.reading, w, record.words[t], model->tags);
                 share >= 0) {
        fromModel = share * ofItsNotation;
      } else if (record.words[t].pos.code == pos_code::kSuffix && w.pos.code == pos_code::kNoun) {
        // The noun a one-character suffix took the unit from (川, 駅, 車 beside
        // the suffixes of 小川, 新駅, 電車) is written alone as well: a share
        // of the unit keeps it among the words people use.
        // The noun takes at least the share of the unit's uses that stand
        // alone (after a particle, an ending or the sentence start).
        fromModel = std::max(weights.suffixNounShare,
                             usage.FreeShare(record.reading, w.notation)) *
                    ofItsNotation;
      } else if (IsNominal(w) && IsNominal(record.words[t]) && !IsHiragana(w.notation)) {
        // A noun, a noun that takes な or する and an adverb of one notation
        // in kanji or katakana are one written word put to several uses (自由
        // as a noun and as an adverbial noun): each is as much in use as the
        // notation, where otherwise all but the taker would rank with the
        // words nobody writes. Not so a verb stem, an affix or a conjunction
        // beside them: the model's unit is mostly the use of one of them (又
        // is the conjunction of 又は; the adverb is mostly written また). And
        // not a notation in hiragana, whose unit is mostly a particle or an
        // ending (なら), not the noun that shares its kana.
        fromModel = weights.homonymShare * ofItsNotation;
      } else if (IsNominal(w) && record.words[t].pos.code < 0 && !IsHiragana(w.notation)) {
        // A noun whose notation is also a predicate's stem (歌 beside 歌う,
        // 値 beside 値する) shares the model's unit with it, and the corpus,
        // counting the predicate more, gave the unit to the stem: the noun
        // takes the part of the unit that particles follow, which the stem
        // never has, so that its kana spelling does not outrank it.
        fromModel = usage.ParticleFollowing(record.reading, w.notation) * ofItsNotation;
      } else if (w.notation.size() >= 2 && IsHiragana(w.notation) &&
                 IsAdverbOrConjunction(w, model->tags) &&
                 IsAdverbOrConjunction(record.words[t], model->tags)) {
        // An adverb and a conjunction of one kana notation (また, なお, さて)
        // are one word put to two uses, as a noun and an adverb in kanji
        // are: each keeps the notation's usage, where the one the corpus
        // counts less would rank with the words nobody writes and lose to
        // any kanji word of its reading. Not so an interjection beside
        // them: its unit is mostly the interjection's (いや).
        fromModel = weights.homonymShare * ofItsNotation;
      }
      double corpus = fromCorpus[i];
      if (w.pos.code < 0) {
        // A predicate the model mostly finds after another's continuative
        // (やすい, にくい) is mostly an auxiliary-like ending there, which
        // the grammar reads without the word: the word itself, as a clause
        // of its own, takes only the rest, so that it does not stand before
        // the predicate people mean by its reading alone (安い). The corpus
        // counts both uses under one class alike.
        const double bound = usage.ShareAfter(record.reading, w.notation, continuatives);
        if (bound >= kMostlyBound) {
          fromModel *= 1 - bound;
          corpus *= 1 - bound;
          ++report->boundPredicates;
        }
      }
      w.usage = weights.model * fromModel + weights.corpus * corpus;
      w.modelUsage = fromModel;
      if (fromModel > 0) ++report->wordsFromModel;
      if (fromCorpus[i] > 0) ++report->wordsFromCorpus;
      if (w.usage > 0) {
        ++report->wordsWithUsage;
        any = true;
      }
    }
    if (!any) continue;
    std::vector<DicWord> before = record.words;
    std::stable_sort(record.words.begin(), record.words.end(),
                     [](const DicWord& a, const DicWord& b) {
                       if ((a.usage > 0) != (b.usage > 0)) return a.usage > 0;
                       return a.usage > b.usage;
                     });
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i].notation != record.words[i].notation ||
          before[i].pos != record.words[i].pos) {
        ++report->recordsReordered;
        break;
      }
    }
  }
  SetUsageCostBytes(model);
  // A cost byte is a step of usage (a factor of about 1.4; byte 1 holds
  // every word used once in ten thousand or more, a range of several
  // decades), and the analyser weighs the words of one step alike: within
  // it the order alone decides. The corpus is of one genre, and a noun its
  // documentation text counts often (記 of 上記, 下記; 低減, 不審) would stay
  // ahead of the noun of its step that general prose uses more (気; 提言,
  // 不振): within each byte, the nouns the model knows take the places of
  // the nouns in the model's order, the mixed usage breaking its ties. The
  // other words keep their places: the model gives no share to a kana
  // notation or to most words beside the one that took its unit.
  for (DicRecord& record : model->records) {
    std::vector<DicWord>& words = record.words;
    for (size_t begin = 0, end = 0; begin < words.size(); begin = end) {
      std::vector<size_t> slots;
      for (end = begin; end < words.size() && words[end].costByte == words[begin].costByte;
           ++end) {
        if (IsNominal(words[end]) && words[end].pos.code != pos_code::kAdverb &&
            words[end].pos.code != pos_code::kNounAdverb && words[end].modelUsage > 0) {
          slots.push_back(end);
        }
      }
      if (slots.size() < 2) continue;
      std::vector<DicWord> nouns;
      for (size_t i : slots) nouns.push_back(std::move(words[i]));
      std::stable_sort(nouns.begin(), nouns.end(), [](const DicWord& a, const DicWord& b) {
        return a.modelUsage > b.modelUsage;
      });
      for (size_t k = 0; k < slots.size(); ++k) words[slots[k]] = std::move(nouns[k]);
    }
  }
  // A katakana spelling of a native reading stays behind the usual
  // spelling (an attested word in kanji or hiragana, no name) unless the
  // usage puts it a cost step ahead: the sort above undoes OrderWords'
  // order for any difference of usage, however small. Among the words of
  // the rarest byte, which the usage hardly tells apart, a spelling in
  // kanji that people read is usual with or without a usage (大枚 before
  // タイマイ, 閑古鳥 before カンコドリ; not 鶺鴒).
  const auto usual = [](const DicWord& w) {
    if (w.pos.code == pos_code::kProperNoun || IsNativeKatakanaSpelling(w.notation)) return false;
    return w.usage > 0 || (w.costByte >= kCostSteps && w.familiarity >= kReadableKanjiWords &&
                           std::any_of(w.notation.begin(), w.notation.end(), IsKanji));
  };
  for (DicRecord& record : model->records) {
    std::vector<DicWord>& words = record.words;
    for (size_t i = 0; i < words.size(); ++i) {
      if (!IsNativeKatakanaSpelling(words[i].notation) ||
          words[i].pos.code == pos_code::kProperNoun) {
        continue;
      }
      size_t j = i + 1;
      while (j < words.size() && words[j].costByte == words[i].costByte && !usual(words[j])) {
        ++j;
      }
      if (j < words.size() && words[j].costByte == words[i].costByte) {
        std::rotate(words.begin() + i, words.begin() + i + 1, words.begin() + j + 1);
        --i;  // the word now at i is looked at too
      }
    }
  }
  // So does a katakana spelling with a long-vowel mark (ウーン, ヘー) behind
  // the same letters in hiragana of its class: the stretched interjections
  // and sound words are written in hiragana.
  for (DicRecord& record : model->records) {
    std::vector<DicWord>& words = record.words;
    for (size_t i = 0; i < words.size(); ++i) {
      const std::u16string& k = words[i].notation;
      if (words[i].pos.code == pos_code::kProperNoun ||
          k.find(u'ー') == std::u16string::npos ||
          !std::all_of(k.begin(), k.end(),
                       [](char16_t c) { return (c >= u'ァ' && c <= u'ヶ') || c == u'ー'; })) {
        continue;
      }
      std::u16string hiragana = k;
      for (char16_t& c : hiragana) {
        if (c != u'ー') c = static_cast<char16_t>(c - (u'ア' - u'あ'));
      }
      for (size_t j = i + 1; j < words.size() && words[j].costByte == words[i].costByte; ++j) {
        if (words[j].notation == hiragana && words[j].pos.code == words[i].pos.code) {
          std::rotate(words.begin() + i, words.begin() + i + 1, words.begin() + j + 1);
          --i;
          break;
        }
      }
    }
  }
  // A predicate's stem of one hiragana (と of とる) has no usage of the
  // model, which gives a notation of one hiragana none (there it is mostly
  // a particle or an ending): its usage is the corpus's count alone, and
  // MeCab counts among it the grammaticalised uses that our grammar reads
  // as endings (the とっ of にとって). Where that count puts it less than
  // two cost steps ahead of a stem of its own row in kanji that the model
  // attests, nothing tells the spellings apart, and the spelling both
  // sources attest goes first. A lead of more stands (ない before 無い).
  const double kanaStemLead = std::pow(10.0, 2 / kCostStepsPerDecade);
  for (DicRecord& record : model->records) {
    std::vector<DicWord>& words = record.words;
    for (size_t i = 0; i < words.size(); ++i) {
      const DicWord& kana = words[i];
      if (kana.pos.code >= 0 || !IsInflectionUnit(kana.notation) || kana.modelUsage > 0 ||
          kana.sources.empty()) {
        continue;
      }
      for (size_t j = i + 1; j < words.size() && words[j].costByte == kana.costByte; ++j) {
        const DicWord& kanji = words[j];
        if (kanji.pos.code == kana.pos.code && kanji.modelUsage > 0 &&
            !kanji.sources.empty() && kanji.sources[0] == kana.sources[0] &&
            std::any_of(kanji.notation.begin(), kanji.notation.end(), IsKanji) &&
            kana.usage < kanaStemLead * kanji.usage) {
          std::rotate(words.begin() + i, words.begin() + i + 1, words.begin() + j + 1);
          break;
        }
      }
    }
  }
}

uint8_t UsageCostByte(double usage) {
  if (!(usage > 0)) return kCostSteps;
  const double step = std::floor((std::log10(kCostByteOneUsage) - std::log10(usage)) *
                                 kCostStepsPerDecade);
  if (step <= 0) return 1;
  if (step >= kCostSteps - 1) return kCostSteps;
  return static_cast<uint8_t>(step + 1);
}

void SetUsageCostBytes(DicModel* model) {
  for (DicRecord& r : model->records) {
    for (DicWord& w : r.words) w.costByte = UsageCostByte(w.usage);
  }
}

namespace {

// Nouns, the words that take a particle: the noun family and proper nouns.
bool TakesParticles(const DicWord& w) {
  switch (w.pos.code) {
    case pos_code::kNoun:
    case pos_code::kProperNoun:
    case pos_code::kSahenNoun:
    case pos_code::kKeidoNoun:
    case pos_code::kSahenKeidoNoun:
    case pos_code::kNounAdverb:
      return true;
    default:
      return false;
  }
}

// The ending of a predicate's plain form by its conjugation row ("動詞,
// 自立,*,*,五段・カ行イ音便" ends in く); "" for a row whose plain form is
// not its stem and one kana.
std::u16string PlainEnding(const std::string& tag) {
  std::vector<std::string> f = Fields(tag);
  if (f.size() < 5) return u"";
  if (f[0] == "形容詞") return u"い";
  if (f[0] != "動詞" || f[1] != "自立") return u"";
  const std::string& row = f[4];
  if (row.compare(0, 6, "一段") == 0) return u"る";
  static const std::pair<const char*, const char16_t*> kRows[] = {
      {"五段・カ行", u"く"}, {"五段・ガ行", u"ぐ"}, {"五段・サ行", u"す"}, {"五段・タ行", u"つ"},
      {"五段・ナ行", u"ぬ"}, {"五段・バ行", u"ぶ"}, {"五段・マ行", u"む"}, {"五段・ラ行", u"る"},
      {"五段・ワ行", u"う"}};
  for (const auto& [prefix, ending] : kRows) {
    if (row.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) return ending;
  }
  return u"";
}

// The kana between a predicate's stem and the auxiliary ない of its negative
// form, by its conjugation row (書 + か + ない, 見 + ない, 高 + く + ない); the
// row of する keeps し as its stem (し + ない). False for a row without one.
bool NegativeEnding(const std::string& tag, std::u16string* ending) {
  std::vector<std::string> f = Fields(tag);
  if (f.size() < 5) return false;
  if (f[0] == "形容詞") {
    *ending = u"く";
    return true;
  }
  if (f[0] != "動詞" || f[1] != "自立") return false;
  const std::string& row = f[4];
  if (row.compare(0, 6, "一段") == 0 || row == "サ変・スル") {
    *ending = u"";
    return true;
  }
  static const std::pair<const char*, const char16_t*> kRows[] = {
      {"五段・カ行", u"か"}, {"五段・ガ行", u"が"}, {"五段・サ行", u"さ"}, {"五段・タ行", u"た"},
      {"五段・ナ行", u"な"}, {"五段・バ行", u"ば"}, {"五段・マ行", u"ま"}, {"五段・ラ行", u"ら"},
      {"五段・ワ行", u"わ"}};
  for (const auto& [prefix, kana] : kRows) {
    if (row.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) {
      *ending = kana;
      return true;
    }
  }
  return false;
}

// The kana between a predicate's stem and its conjunctive て or past た, by
// its conjugation row, each form a pair of kana runs (書 + いて, 書 + いた;
// 読 + んで, 読 + んだ; 高 + くて, 高 + かった); the row of する keeps し as
// its stem. Empty for a row without them here (来る, whose stem changes).
std::vector<std::u16string> TeTaEndings(const std::string& tag) {
  std::vector<std::string> f = Fields(tag);
  if (f.size() < 5) return {};
  if (f[0] == "形容詞") return {u"くて", u"かった"};
  if (f[0] != "動詞" || f[1] != "自立") return {};
  const std::string& row = f[4];
  if (row.compare(0, 6, "一段") == 0 || row == "サ変・スル") return {u"て", u"た"};
  static const std::pair<const char*, std::vector<std::u16string>> kRows[] = {
      {"五段・カ行イ音便", {u"いて", u"いた"}}, {"五段・カ行促音便", {u"って", u"った"}},
      {"五段・ガ行", {u"いで", u"いだ"}},       {"五段・サ行", {u"して", u"した"}},
      {"五段・タ行", {u"って", u"った"}},       {"五段・ラ行", {u"って", u"った"}},
      {"五段・ワ行ウ音便", {u"うて", u"うた"}}, {"五段・ワ行", {u"って", u"った"}},
      {"五段・ナ行", {u"んで", u"んだ"}},       {"五段・バ行", {u"んで", u"んだ"}},
      {"五段・マ行", {u"んで", u"んだ"}}};
  for (const auto& [prefix, endings] : kRows) {
    if (row.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) return endings;
  }
  return {};
}

// The kana a predicate of a conjugation row puts after its stem for the
// polite form (書 + きます, 見 + ます, ござ + います), and for an adjective
// its continuative (軽 + く), the forms people type alone besides the plain,
// negative and て or た forms. Empty for a row without them here.
std::vector<std::u16string> PoliteEndings(const std::string& tag) {
  std::vector<std::string> f = Fields(tag);
  if (f.size() < 5) return {};
  if (f[0] == "形容詞") return {u"く"};
  if (f[0] != "動詞" || f[1] != "自立") return {};
  const std::string& row = f[4];
  if (row.compare(0, 6, "一段") == 0 || row == "サ変・スル") return {u"ます"};
  // ラ行特殊 (ござる, なさる, くださる) before ラ行: its polite stem ends in い.
  static const std::pair<const char*, const char16_t*> kRows[] = {
      {"五段・カ行", u"きます"}, {"五段・ガ行", u"ぎます"}, {"五段・サ行", u"します"},
      {"五段・タ行", u"ちます"}, {"五段・ナ行", u"にます"}, {"五段・バ行", u"びます"},
      {"五段・マ行", u"みます"}, {"五段・ラ行特殊", u"います"}, {"五段・ラ行", u"ります"},
      {"五段・ワ行", u"います"}};
  for (const auto& [prefix, ending] : kRows) {
    if (row.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) return {ending};
  }
  return {};
}

// Lowers each word that takes particles and whose reading is a key of
// `predicates` when the usage there is `ratio` times the word's or more.
// Answers the words lowered.
size_t LowerUnderPredicates(const std::unordered_map<std::string, double>& predicates,
                            double ratio, DicModel* model) {
  size_t lowered = 0;
  for (DicRecord& record : model->records) {
    auto it = predicates.find(record.reading);
    if (it == predicates.end()) continue;
    for (DicWord& w : record.words) {
      if (TakesParticles(w) && !w.pos.levelDown && w.usage * ratio <= it->second) {
        w.pos.levelDown = true;
        ++lowered;
      }
    }
  }
  return lowered;
}

// The usage of all the predicates of each form's reading together: the
// form is typed alike whichever of them is meant (居る, いる, 射る for
// いない; 行く and 言う for いって), and a verb's usage, spread over its
// notations, tells less than a noun's, taken whole from its one.
// `endings(tag)` gives the kana a predicate of that tag's row puts after
// its stem to make the form.
template <typename Endings>
std::unordered_map<std::string, double> SummedFormUsage(const DicModel& model, Endings endings) {
  std::unordered_map<std::string, double> predicates;
  for (const DicRecord& record : model.records) {
    for (const DicWord& w : record.words) {
      if (w.usage <= 0) continue;
      std::set<std::string> forms;
      for (uint16_t source : w.sources) {
        if (source >= model.tags.size()) continue;
        for (const std::u16string& ending : endings(model.tags[source])) {
          std::string code;
          if (KanaToReadingCode(ending, &code)) forms.insert(record.reading + code);
        }
      }
      for (const std::string& form : forms) predicates[form] += w.usage;
    }
  }
  return predicates;
}

}  // namespace

size_t LowerNegativeFormSwallowers(double ratio, DicModel* model) {
  const auto predicates = SummedFormUsage(*model, [](const std::string& tag) {
    std::u16string ending;
    return NegativeEnding(tag, &ending) ? std::vector<std::u16string>{ending + u"ない"}
                                        : std::vector<std::u16string>();
  });
  // A name counts as well: it reads the form only where nobody means the
  // name (岩内 against 言わ + ない).
  return LowerUnderPredicates(predicates, ratio, model);
}

size_t LowerPredicateSwallowers(double ratio, DicModel* model) {
  // The usage of the commonest predicate of each plain-form reading.
  std::unordered_map<std::string, double> predicates;
  std::string nominalN;
  KanaToReadingCode(u"ん", &nominalN);
  for (const DicRecord& record : model->records) {
    for (const DicWord& w : record.words) {
      if (w.usage <= 0) continue;
      for (uint16_t source : w.sources) {
        if (source >= model->tags.size()) continue;
        const std::u16string ending = PlainEnding(model->tags[source]);
        std::string code;
        if (ending.empty() || !KanaToReadingCode(ending, &code)) continue;
        double& p = predicates[record.reading + code];
        p = std::max(p, w.usage);
        // The plain form with the nominal ん of explanations (ないんで,
        // あるんです) reads as often.
        double& withN = predicates[record.reading + code + nominalN];
        withN = std::max(withN, w.usage);
      }
    }
  }
  return LowerUnderPredicates(predicates, ratio, model);
}

size_t LowerTeTaFormSwallowers(double ratio, DicModel* model) {
  const auto predicates = SummedFormUsage(*model, TeTaEndings);
  return LowerUnderPredicates(predicates, ratio, model);
}

const std::vector<std::string>& OneKanaParticleCodes() {
  static const std::vector<std::string> kCodes = [] {
    std::vector<std::string> codes;
    for (const char16_t* p : {u"は", u"が", u"を", u"に", u"の", u"で", u"と", u"も", u"へ", u"や"}) {
      std::string code;
      KanaToReadingCode(p, &code);
      codes.push_back(code);
    }
    return codes;
  }();
  return kCodes;
}

std::vector<std::string> RestsAfterLeadingParticle(const std::string& code) {
  std::vector<std::string> rests;
  for (const std::string& particle : OneKanaParticleCodes()) {
    if (code.size() <= particle.size() || code.compare(0, particle.size(), particle) != 0) continue;
    std::string tail = code.substr(particle.size());
    const auto marks = std::count_if(tail.begin(), tail.end(), [](char c) {
      return static_cast<unsigned char>(c) == 0xDE || static_cast<unsigned char>(c) == 0xDF;
    });
    if (tail.size() - static_cast<size_t>(marks) >= 2) rests.push_back(std::move(tail));
  }
  return rests;
}

namespace {

// Lowers the words of `record` that take particles and are used `ratio`
// times less than the commonest such word of `common` (a word the reading
// of `record` spells together with a particle). Names too: the data attests
// many a surname or place that shares its reading with a common noun and
// particle (中野 against 中 + の), and a rare one would take the particle
// just as a rare common noun does. A word `keep` answers true for stays.
// Returns how many it lowered.
size_t LowerUnderCommonestNoun(const DicRecord& common, double ratio, DicRecord* record,
                               const std::function<bool(const DicWord&)>& keep) {
  double usage = 0;
  for (const DicWord& w : common.words) {
    if (TakesParticles(w) && !w.pos.levelDown) usage = std::max(usage, w.usage);
  }
  if (usage <= 0) return 0;
  size_t lowered = 0;
  for (DicWord& w : record->words) {
    if (TakesParticles(w) && !w.pos.levelDown && w.usage * ratio <= usage && !keep(w)) {
      w.pos.levelDown = true;
      ++lowered;
    }
  }
  return lowered;
}

// Whether `word` (of the reading `shorter` + `particle`) is a noun of
// `shorter` followed by a suffix of one kanji that reads as the particle
// (中華 + 屋, 本 + 屋), and the model writes the two as a word more often
// than the noun followed by the particle: the word's own unit likelier
// than the noun and the particle (本屋), or the noun's pair with the
// suffix likelier than its pair with the particle (パン + 屋). Such a word
// is as common as the noun is used with the suffix, however rare against
// the noun alone: lowered, it lost the clause to the noun and the
// particle (本や for 本屋), where the analyser weighs the two readings by
// their costs once both stand.
bool ModelWritesSuffixWord(const KkcBigramModel& kkc, const DicModel& model,
                           const DicRecord& shorter, const std::string& particle,
                           const DicWord& word) {
  std::u16string kana;
  if (word.notation.size() < 2 || !IsKanji(word.notation.back()) ||
      !quibhost::ReadingCodeToKana(particle, &kana))
    return false;
  const DicRecord* affixes = model.Find(particle);
  if (affixes == nullptr ||
      std::none_of(affixes->words.begin(), affixes->words.end(), [&](const DicWord& w) {
        return w.pos.code == pos_code::kSuffix && w.notation.size() == 1 &&
               w.notation[0] == word.notation.back();
      }))
    return false;
  const std::string p = Utf16ToUtf8(kana);
  const int64_t particleUnit = kkc.UnitOfKey(p + "/" + p);
  if (particleUnit < 0) return false;
  const std::u16string head = word.notation.substr(0, word.notation.size() - 1);
  const int64_t suffixUnit =
      kkc.UnitOfKey(p + "/" + Utf16ToUtf8(std::u16string(1, word.notation.back())));
  // log10 P of the word as the model writes it, and of the likeliest noun
  // of the shorter reading followed by the particle.
  const int64_t whole = kkc.Unit(shorter.reading + particle, word.notation);
  double asWord = whole >= 0 ? kkc.Unigram(whole) : -99;
  double withParticle = -99;
  for (const DicWord& noun : shorter.words) {
    if (!TakesParticles(noun)) continue;
    const int64_t unit = kkc.Unit(shorter.reading, noun.notation);
    if (unit < 0) continue;
    withParticle =
        std::max(withParticle, kkc.Unigram(unit) + kkc.Bigram(unit, particleUnit, nullptr));
    if (noun.notation != head || suffixUnit < 0) continue;
    bool seen = false;
    const double withSuffix = kkc.Bigram(unit, suffixUnit, &seen);
    if (seen) asWord = std::max(asWord, kkc.Unigram(unit) + withSuffix);
  }
  return asWord > withParticle;
}

}  // namespace

size_t LowerParticleSwallowers(double ratio, const KkcBigramModel* kkc, DicModel* model) {
  size_t lowered = 0;
  for (DicRecord& record : model->records) {
    for (const std::string& particle : OneKanaParticleCodes()) {
      const std::string& r = record.reading;
      if (r.size() <= particle.size() ||
          r.compare(r.size() - particle.size(), particle.size(), particle) != 0) {
        continue;
      }
      const DicRecord* shorter = model->Find(r.substr(0, r.size() - particle.size()));
      if (shorter == nullptr) continue;
      lowered += LowerUnderCommonestNoun(*shorter, ratio, &record, [&](const DicWord& w) {
        return kkc != nullptr && ModelWritesSuffixWord(*kkc, *model, *shorter, particle, w);
      });
    }
  }
  return lowered;
}

bool IsSuruFormUnit(const KkcUnit& unit) {
  static const std::set<std::string> kForms = {"し", "す", "さ", "する", "した", "して"};
  return unit.reading == unit.notation && kForms.count(unit.reading) != 0;
}

namespace {

// A reading of the dictionary that is a shorter reading of it and one of
// the particles after it, with what the model knows of the particle.
struct ParticleEnd {
  std::string head;  // the shorter reading, in reading code
  const DicRecord* shorter;
  std::u16string headKana;
  std::string particle;  // in kana, UTF-8
  int64_t particleUnit;
};

// Calls `fn` for each record whose reading ends in one of `particles`
// after a reading the dictionary holds and the model writes the particle.
template <typename Fn>
void ForEachParticleEnd(const KkcBigramModel& kkc, const std::vector<std::string>& particles,
                        DicModel* model, Fn fn) {
  for (DicRecord& record : model->records) {
    const std::string& r = record.reading;
    for (const std::string& particle : particles) {
      if (r.size() <= particle.size() ||
          r.compare(r.size() - particle.size(), particle.size(), particle) != 0) {
        continue;
      }
      ParticleEnd end;
      end.head = r.substr(0, r.size() - particle.size());
      end.shorter = model->Find(end.head);
      std::u16string particleKana;
      if (end.shorter == nullptr || !quibhost::ReadingCodeToKana(end.head, &end.headKana) ||
          !quibhost::ReadingCodeToKana(particle, &particleKana)) {
        continue;
      }
      end.particle = Utf16ToUtf8(particleKana);
      end.particleUnit = kkc.UnitOfKey(end.particle + "/" + end.particle);
      if (end.particleUnit < 0) continue;
      fn(record, end);
    }
  }
}

}  // namespace

size_t DropSuruOfParticleSwallowers(const KkcBigramModel& kkc, const SuruAfterParticle& suru,
                                    double decades, DicModel* model) {
  // The units of する's forms, for the verbal noun's own pair with する.
  std::vector<int64_t> stems;
  for (const char* key : {"し/し", "す/す", "さ/さ", "する/する", "した/した", "して/して"}) {
    const int64_t unit = kkc.UnitOfKey(key);
    if (unit >= 0) stems.push_back(unit);
  }
  size_t changed = 0;
  const std::vector<std::string> particles = OneKanaParticleCodes();
  ForEachParticleEnd(kkc, particles, model, [&](DicRecord& record, const ParticleEnd& end) {
    const std::string& r = record.reading;
    const std::string& head = end.head;
    const DicRecord* shorter = end.shorter;
    const std::u16string& headKana = end.headKana;
    const std::string& p = end.particle;
    const int64_t particleUnit = end.particleUnit;
    // The likeliest noun of the shorter reading that the model writes
    // with the particle and then する: a trigram of its own, not the
    // particle's pair with する that any noun would share (と + する).
    double spelt = -99;
    for (const DicWord& n : shorter->words) {
      if (!TakesParticles(n) || n.pos.levelDown) continue;
      const std::string notation = Utf16ToUtf8(n.notation);
      auto it = suru.find(Utf16ToUtf8(headKana) + "/" + notation + "\t" + p);
      const int64_t unit = kkc.Unit(head, n.notation);
      if (it == suru.end() || unit < 0) continue;
      bool seen = false;
      spelt = std::max(spelt, kkc.Unigram(unit) + kkc.Bigram(unit, particleUnit, &seen) +
                                  it->second);
    }
    if (spelt <= -99) return;
    for (DicWord& w : record.words) {
      if (!w.pos.levelDown) continue;
      if (w.pos.code != pos_code::kSahenNoun && w.pos.code != pos_code::kSahenKeidoNoun) continue;
      // The verbal noun with the likeliest form of する after it; one the
      // model does not know at all is rarer than anything it does.
      const int64_t unit = kkc.Unit(r, w.notation);
      double own = -99;
      for (const int64_t stem : stems) {
        if (unit < 0) break;
        bool seen = false;
        own = std::max(own, kkc.Unigram(unit) + kkc.Bigram(unit, stem, &seen));
      }
      if (spelt < own + decades) continue;
      w.pos.code = w.pos.code == pos_code::kSahenNoun ? pos_code::kNoun : pos_code::kKeidoNoun;
      ++changed;
    }
  });
  return changed;
}

namespace {

// The model's units of the forms of する that follow a verbal noun.
std::vector<int64_t> SuruFormUnits(const KkcBigramModel& kkc) {
  std::vector<int64_t> forms;
  for (const char* key : {"す/す", "し/し", "さ/さ", "せ/せ", "する/する", "すれ/すれ"}) {
    const int64_t unit = kkc.UnitOfKey(key);
    if (unit >= 0) forms.push_back(unit);
  }
  return forms;
}

// The share of a unit's uses that a form of する follows, a pair the model
// lacks backed off as the model reads it (a noun mostly seen in compounds,
// 潜水 of 潜水艦, has no pair with する of its own); 0 for no unit.
double SuruShare(const KkcBigramModel& kkc, const std::vector<int64_t>& forms, int64_t unit) {
  if (unit < 0) return 0;
  double share = 0;
  for (const int64_t form : forms) {
    bool seen = false;
    share += std::pow(10.0, kkc.Bigram(unit, form, &seen));
  }
  return std::min(share, 1.0);
}

bool IsVerbalNoun(const DicWord& w) {
  return w.pos.code == pos_code::kSahenNoun || w.pos.code == pos_code::kSahenKeidoNoun;
}

}  // namespace

uint8_t SuruCostByte(double usage) {
  if (!(usage > 0)) return 0;
  const double step = std::floor(-std::log10(std::min(usage, 1.0)) * kCostStepsPerDecade);
  return static_cast<uint8_t>(std::clamp(step + 1, 1.0, 255.0));
}

size_t SetSuruCostBytes(const KkcBigramModel& kkc, DicModel* model) {
  const std::vector<int64_t> forms = SuruFormUnits(kkc);
  // The shares of the verbal nouns the model knows; their median stands
  // for the nouns it does not know.
  std::vector<double> known;
  for (const DicRecord& record : model->records) {
    for (const DicWord& w : record.words) {
      if (!IsVerbalNoun(w) || !(w.usage > 0)) continue;
      const double share = SuruShare(kkc, forms, kkc.Unit(record.reading, w.notation));
      if (share > 0) known.push_back(share);
    }
  }
  double median = 0;
  if (!known.empty()) {
    std::nth_element(known.begin(), known.begin() + known.size() / 2, known.end());
    median = known[known.size() / 2];
  }
  size_t given = 0;
  for (DicRecord& record : model->records) {
    for (DicWord& w : record.words) {
      w.suruCostByte = 0;
      if (!IsVerbalNoun(w) || !(w.usage > 0)) continue;
      const double share = SuruShare(kkc, forms, kkc.Unit(record.reading, w.notation));
      w.suruCostByte = SuruCostByte(w.usage * (share > 0 ? share : median));
      if (w.suruCostByte != 0) ++given;
    }
  }
  return given;
}

size_t DropSuruUnderLikelierHomophones(const KkcBigramModel& kkc, double decades,
                                       DicModel* model) {
  const std::vector<int64_t> forms = SuruFormUnits(kkc);
  // log10 of the noun's probability with a form of する after it.
  const auto withSuru = [&](const std::string& reading, const DicWord& w) {
    const int64_t unit = kkc.Unit(reading, w.notation);
    if (unit < 0) return -99.0;
    const double share = SuruShare(kkc, forms, unit);
    return share > 0 ? kkc.Unigram(unit) + std::log10(share) : -99.0;
  };
  // Two kanji or more: the model's unit of one kanji is mostly the end of
  // compounds (選 of 改選), and what follows it there says little of the
  // word alone.
  const auto verbal = [](const DicWord& w) {
    return (w.pos.code == pos_code::kSahenNoun || w.pos.code == pos_code::kSahenKeidoNoun) &&
           !w.pos.levelDown && w.notation.size() >= 2 &&
           std::all_of(w.notation.begin(), w.notation.end(), IsKanji);
  };
  size_t changed = 0;
  for (DicRecord& record : model->records) {
    std::vector<double> likelihood(record.words.size(), -99);
    size_t best = record.words.size();
    for (size_t i = 0; i < record.words.size(); ++i) {
      if (!verbal(record.words[i])) continue;
      likelihood[i] = withSuru(record.reading, record.words[i]);
      if (likelihood[i] > -99 && (best == record.words.size() || likelihood[i] > likelihood[best]))
        best = i;
    }
    // No noun of the reading is known with する: nothing to weigh against.
    if (best == record.words.size()) continue;
    for (size_t i = 0; i < best; ++i) {
      DicWord& w = record.words[i];
      // A noun the model does not know is left as it is: nothing tells how
      // often it takes する.
      if (!verbal(w) || kkc.Unit(record.reading, w.notation) < 0) continue;
      if (likelihood[i] + decades > likelihood[best]) continue;
      w.pos.code = w.pos.code == pos_code::kSahenNoun ? pos_code::kNoun : pos_code::kKeidoNoun;
      ++changed;
    }
  }
  return changed;
}

size_t LowerLeadingParticleSwallowers(double ratio, DicModel* model) {
  size_t lowered = 0;
  for (DicRecord& record : model->records) {
    for (const std::string& tail : RestsAfterLeadingParticle(record.reading)) {
      const DicRecord* rest = model->Find(tail);
      if (rest == nullptr) continue;
      lowered += LowerUnderCommonestNoun(*rest, ratio, &record, [](const DicWord&) { return false; });
    }
  }
  return lowered;
}

size_t LowerKanaPronounAdverbs(const KkcBigramModel& kkc, double decades, DicModel* model) {
  std::vector<std::string> particles = OneKanaParticleCodes();
  std::string ka;
  KanaToReadingCode(u"か", &ka);
  particles.push_back(ka);
  size_t lowered = 0;
  ForEachParticleEnd(kkc, particles, model, [&](DicRecord& record, const ParticleEnd& end) {
    const std::string& head = end.head;
    const DicRecord* shorter = end.shorter;
    const std::u16string& headKana = end.headKana;
    const int64_t particleUnit = end.particleUnit;
    auto spelt = [&](const std::u16string& notation) {
      const int64_t unit = kkc.Unit(head, notation);
      return unit < 0 ? -99.0 : kkc.Unigram(unit) + kkc.Bigram(unit, particleUnit, nullptr);
    };
    double kanji = -99;
    for (const DicWord& w : shorter->words) {
      const bool pronoun = !w.sources.empty() && w.sources[0] < model->tags.size() &&
                           model->tags[w.sources[0]].rfind("名詞,代名詞,", 0) == 0;
      if (pronoun && !w.pos.levelDown && !IsHiragana(w.notation))
        kanji = std::max(kanji, spelt(w.notation));
    }
    if (kanji <= -99 || kanji - spelt(headKana) < decades) return;
    for (DicWord& w : record.words) {
      if (w.pos.code != pos_code::kAdverb || w.pos.levelDown || !IsHiragana(w.notation)) continue;
      w.pos.levelDown = true;
      ++lowered;
    }
  });
  return lowered;
}

size_t LowerKatakanaFormSwallowers(double ratio, DicModel* model) {
  // Every form a predicate is typed alone in, each reading's predicates
  // summed as the other form rules do.
  std::unordered_map<std::string, double> forms;
  for (const auto& endings : {
           std::function<std::vector<std::u16string>(const std::string&)>(
               [](const std::string& tag) {
                 const std::u16string plain = PlainEnding(tag);
                 if (plain.empty()) return std::vector<std::u16string>();
                 return std::vector<std::u16string>{plain, plain + u"ん"};
               }),
           std::function<std::vector<std::u16string>(const std::string&)>(
               [](const std::string& tag) {
                 std::u16string ending;
                 return NegativeEnding(tag, &ending) ? std::vector<std::u16string>{ending + u"ない"}
                                                     : std::vector<std::u16string>();
               }),
           std::function<std::vector<std::u16string>(const std::string&)>(TeTaEndings),
           std::function<std::vector<std::u16string>(const std::string&)>(PoliteEndings)}) {
    for (const auto& [form, p] : SummedFormUsage(*model, endings)) forms[form] += p;
  }
  size_t lowered = 0;
  for (DicRecord& record : model->records) {
    auto it = forms.find(record.reading);
    if (it == forms.end()) continue;
    for (DicWord& w : record.words) {
      if (TakesParticles(w) && !w.pos.levelDown && IsNativeKatakanaSpelling(w.notation) &&
          w.usage * ratio <= it->second) {
        w.pos.levelDown = true;
        ++lowered;
      }
    }
  }
  return lowered;
}

size_t LowerKanaTwinsInKatakana(const UsageData& usage, DicModel* model) {
  size_t lowered = 0;
  for (DicRecord& record : model->records) {
    for (DicWord& w : record.words) {
      if (!TakesParticles(w) || w.pos.levelDown || !IsNativeKatakanaSpelling(w.notation)) {
        continue;
      }
      DicWord hiragana = w;
      for (char16_t& c : hiragana.notation) c = static_cast<char16_t>(c - (u'ア' - u'あ'));
      if (usage.ModelProbability(record.reading, hiragana) >
          usage.ModelProbability(record.reading, w)) {
        w.pos.levelDown = true;
        ++lowered;
      }
    }
  }
  return lowered;
}

size_t LowerKatakanaInNativeUnits(const KkcBigramModel& kkc, DicModel* model) {
  const NativeUnits native = NativeUnitsByReading(kkc);
  size_t lowered = 0;
  for (DicRecord& record : model->records) {
    for (DicWord& w : record.words) {
      if (!(TakesParticles(w) || w.pos.code == pos_code::kAdverb) || w.pos.levelDown ||
          !IsNativeKatakanaSpelling(w.notation)) {
        continue;
      }
      const int64_t unit = kkc.Unit(record.reading, w.notation);
      if (unit < 0) continue;
      // A chain of one unit is a homophone of the word: the usage orders the two.
      if (NativeChainLog10(kkc, native, w.notation, 2) > kkc.Unigram(unit)) {
        w.pos.levelDown = true;
        ++lowered;
      }
    }
  }
  return lowered;
}

}  // namespace mkdic
