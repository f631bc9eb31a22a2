#include "tools/mkdic/pairs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "tools/mkdic/merge.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/semantic_codes.h"
#include "tools/mkdic/usage.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// Calls f(key, tag) for every tag of every word of `model`, the key its
// reading code, a tab and its notation.
template <typename F>
void ForEachWordTag(const DicModel& model, F f) {
  for (const DicRecord& record : model.records) {
    for (const DicWord& word : record.words) {
      const std::string key = record.reading + '\t' + Utf16ToUtf8(word.notation);
      for (uint16_t source : word.sources) {
        if (source < model.tags.size()) f(key, model.tags[source]);
      }
    }
  }
}

// Blocks of the stored part by their bit in the 16-bit flag word (the
// first block is the top bit).
constexpr uint16_t kNounKeyBit = 0x8000;        // block 0
constexpr uint16_t kNounListBit = 0x4000;       // block 1
constexpr uint16_t kNounKey2Bit = 0x2000;       // block 2
constexpr uint16_t kNounList2Bit = 0x1000;      // block 3
constexpr uint16_t kPredicateKeyBit = 0x0080;   // block 8
constexpr uint16_t kPredicateListBit = 0x0040;  // block 9

// A predicate list entry's byte 1: the predicate modifies the noun; the
// noun stands directly before the predicate.
constexpr uint8_t kAttributive = 0x04;
constexpr uint8_t kDirect = 0x08;
// A noun list entry's condition: the key is the first word's, the two are
// joined by a particle, and only by の.
constexpr uint8_t kNounNoCondition = 0x60;
// A noun list entry's condition: the key is the first word's, and the two
// are joined by a particle or an ending (静か な 町).
constexpr uint8_t kNounJoinedCondition = 0x40;
// The bit of kNounNoCondition that narrows the particle to の.
constexpr uint8_t kNounOnlyNo = 0x20;
// A noun list entry's condition for a compound: the key is the first
// word's, and the two stand side by side.
constexpr uint8_t kNounCompoundCondition = 0x80;

// The largest count the stored part's short count holds.
constexpr size_t kMaxShortCount = 32767;

struct WordRef {
  size_t record;
  size_t word;
  bool operator<(const WordRef& o) const {
    return record != o.record ? record < o.record : word < o.word;
  }
};

// An entry of a word's list before it is written: the partner's key, the
// condition bytes ORed over every row of the pair, the pair's count and
// how often the two occur together, which ranks the entry in a list over
// its cap.
struct Entry {
  uint16_t key = 0;
  uint8_t cond[3] = {};
  uint64_t count = 0;
  double frequency = 0;
};

struct WordData {
  int nounKey = -1;
  int predicateKey = -1;
  std::map<uint16_t, Entry> nounList;
  std::map<uint16_t, Entry> predicateList;
  // The second noun key and list: the time nouns' shared key, and its
  // entry in the nouns they modify.
  int nounKey2 = -1;
  std::vector<Entry> nounList2;
};

// The dictionary's words by the corpus's (class, reading, notation).
class WordIndex {
 public:
  explicit WordIndex(const DicModel& model) {
    for (size_t r = 0; r < model.records.size(); ++r) {
      const DicRecord& record = model.records[r];
      std::set<std::u16string> notations;
      for (size_t w = 0; w < record.words.size(); ++w) {
        const DicWord& word = record.words[w];
        notations.insert(word.notation);
        std::set<std::string> classes;
        for (uint16_t source : word.sources) {
          if (source < model.tags.size()) classes.insert(CorpusClassOfTag(model.tags[source]));
        }
        for (const std::string& cls : classes) {
          if (!cls.empty()) index_[Key(cls, record.reading, word.notation)].push_back({r, w});
        }
      }
      if (notations.size() > 1) homophones_.insert(r);
    }
  }

  const std::vector<WordRef>* Find(const PairWord& w) const {
    std::string code = ReadingCodeOf(w.reading);
    std::u16string notation;
    if (code.empty() || !Utf8ToUtf16(w.notation, &notation)) return nullptr;
    auto it = index_.find(Key(w.wordClass, code, notation));
    return it == index_.end() ? nullptr : &it->second;
  }

  // The reading of the word holds other notations too.
  bool HasHomophone(const std::vector<WordRef>& refs) const {
    for (const WordRef& ref : refs) {
      if (homophones_.count(ref.record)) return true;
    }
    return false;
  }

 private:
  static std::string Key(const std::string& cls, const std::string& reading,
                         const std::u16string& notation) {
    return cls + '\t' + reading + '\t' + Utf16ToUtf8(notation);
  }

  std::unordered_map<std::string, std::vector<WordRef>> index_;
  std::set<size_t> homophones_;
};

// Whether a noun list entry's condition lets any particle join the two.
bool AnyParticle(uint8_t cond) {
  return (cond & kNounJoinedCondition) && !(cond & kNounOnlyNo);
}

void AddEntry(std::map<uint16_t, Entry>* list, uint16_t key, const uint8_t* cond,
              uint64_t count, double frequency, bool noun) {
  Entry& e = (*list)[key];
  e.key = key;
  // A noun entry's "only by の" narrows what a particle may be: a row that
  // lets any particle through lifts it.
  const bool any = noun && (AnyParticle(e.cond[0]) || AnyParticle(cond[0]));
  for (int i = 0; i < 3; ++i) e.cond[i] |= cond[i];
  if (any) e.cond[0] &= static_cast<uint8_t>(~kNounOnlyNo);
  e.count += count;
  e.frequency += frequency;
}

// The list's entries, most frequent first, at most `cap`; the rest counted
// as capped.
std::vector<Entry> Kept(const std::map<uint16_t, Entry>& list, size_t cap, size_t* capped) {
  std::vector<Entry> entries;
  for (const auto& kv : list) entries.push_back(kv.second);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.frequency > b.frequency; });
  if (entries.size() > cap) {
    *capped += entries.size() - cap;
    entries.resize(cap);
  }
  // In key order, so that the stored part does not depend on the counts'
  // ties.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

void PutKey(std::vector<uint8_t>* out, int key) {
  out->push_back(static_cast<uint8_t>(key >> 8));
  out->push_back(static_cast<uint8_t>(key));
}

void PutCount(std::vector<uint8_t>* out, size_t n) {
  if (n < 128) {
    out->push_back(static_cast<uint8_t>(n));
  } else {
    out->push_back(static_cast<uint8_t>((n & 0x7F) | 0x80));
    out->push_back(static_cast<uint8_t>(n >> 7));
  }
}

void PutList(std::vector<uint8_t>* out, const std::vector<Entry>& entries, int condBytes) {
  PutCount(out, std::min(entries.size(), kMaxShortCount));
  for (size_t i = 0; i < entries.size() && i < kMaxShortCount; ++i) {
    PutKey(out, entries[i].key);
    for (int c = 0; c < condBytes; ++c) out->push_back(entries[i].cond[c]);
  }
}

std::vector<uint8_t> Encode(const WordData& d, PairReport* report) {
  std::vector<Entry> nouns = Kept(d.nounList, kNounListCap, &report->capped);
  std::vector<Entry> predicates = Kept(d.predicateList, kPredicateListCap, &report->capped);
  for (Entry& e : predicates) {
    if (e.count >= kCorrectionMinCount) {
      e.cond[1] |= kCorrectionGrade;
      ++report->correctionGrade;
    }
  }
  uint16_t flags = 0;
  if (d.nounKey >= 0) flags |= kNounKeyBit;
  if (!nouns.empty()) flags |= kNounListBit;
  if (d.nounKey2 >= 0) flags |= kNounKey2Bit;
  if (!d.nounList2.empty()) flags |= kNounList2Bit;
  if (d.predicateKey >= 0) flags |= kPredicateKeyBit;
  if (!predicates.empty()) flags |= kPredicateListBit;
  std::vector<uint8_t> out;
  if (flags == 0) return out;
  PutKey(&out, flags);
  if (d.nounKey >= 0) PutKey(&out, d.nounKey);
  if (!nouns.empty()) PutList(&out, nouns, 1);
  if (d.nounKey2 >= 0) PutKey(&out, d.nounKey2);
  if (!d.nounList2.empty()) PutList(&out, d.nounList2, 1);
  if (d.predicateKey >= 0) PutKey(&out, d.predicateKey);
  if (!predicates.empty()) PutList(&out, predicates, 3);
  return out;
}

// A compound noun is headed by its last part (競争力 by 力, 小学校 by
// 学校): the words that follow the part follow the compound too (競争力 の
// 向上, 健康保険 料). A noun without a key of its own takes the key of its
// longest tail that has one, so that the pairs listing the tail reach the
// compound without a list entry of their own. Only the key a second noun
// lists is shared: the compound holds no list. Where a homophone has a key
// of its own, none of the reading takes a tail's: the tail's pairs would
// choose a compound over a homophone with pairs of its own on the tail's
// evidence alone (好学 over 工学 before the pairs of 学). A name is no
// compound headed by its last part (高橋).
void ShareTailKeys(const DicModel& model, std::map<WordRef, WordData>* data,
                   PairReport* report) {
  std::unordered_map<std::string, int> keyOf;  // reading code \t notation -> key
  for (const auto& [ref, d] : *data) {
    if (d.nounKey < 0) continue;
    const DicRecord& record = model.records[ref.record];
    keyOf.emplace(record.reading + '\t' + Utf16ToUtf8(record.words[ref.word].notation), d.nounKey);
  }
  const auto written = [](const std::u16string& n) {
    return std::all_of(n.begin(), n.end(), [](char16_t c) {
      return IsKanji(c) || (c >= u'ァ' && c <= u'ヶ') || c == u'ー';
    });
  };
  for (size_t r = 0; r < model.records.size(); ++r) {
    const DicRecord& record = model.records[r];
    bool ownKey = false;
    for (size_t w = 0; w < record.words.size(); ++w) {
      const auto it = data->find({r, w});
      if (it != data->end() && it->second.nounKey >= 0) ownKey = true;
    }
    if (ownKey) continue;
    for (size_t w = 0; w < record.words.size(); ++w) {
      const DicWord& word = record.words[w];
      if (word.notation.size() < 2 || !written(word.notation)) continue;
      bool noun = false;
      for (uint16_t source : word.sources) {
        if (source < model.tags.size() && CorpusClassOfTag(model.tags[source]) == "名詞" &&
            model.tags[source].find("固有名詞") == std::string::npos)
          noun = true;
      }
      if (!noun) continue;
      auto found = data->find({r, w});
      if (found != data->end() && found->second.nounKey >= 0) continue;
      // The tail's reading is a tail of the compound's; a tail of the code
      // never begins with a voicing mark, so 度 (ど) is no tail of と.
      for (size_t cut = 1; cut < word.notation.size(); ++cut) {
        const std::u16string tail = word.notation.substr(cut);
        if (!std::any_of(tail.begin(), tail.end(), IsKanji)) break;
        int key = -1;
        for (size_t rc = 1; rc < record.reading.size() && key < 0; ++rc) {
          const unsigned char c = static_cast<unsigned char>(record.reading[rc]);
          if (c == 0xDE || c == 0xDF) continue;
          const auto it = keyOf.find(record.reading.substr(rc) + '\t' + Utf16ToUtf8(tail));
          if (it != keyOf.end()) key = it->second;
        }
        if (key < 0) continue;
        (*data)[{r, w}].nounKey = key;
        ++report->sharedKeys;
        break;
      }
    }
  }
}

// Whether one of the word's classes is the corpus's noun.
bool IsNoun(const DicModel& model, const DicWord& word) {
  return std::any_of(word.sources.begin(), word.sources.end(), [&](uint16_t source) {
    return source < model.tags.size() && CorpusClassOfTag(model.tags[source]) == "名詞";
  });
}

// The nouns of the dictionary that are spellings of one word, by the
// families: each word that has mates maps to all of its group, itself
// included, in the record's order. Only spellings written with a kanji
// join: a kana spelling stands for every homophone of its reading (こと
// for 事, 琴 and 古都), and the selection meets its row before those of the
// dictionary's words, so that the kanji spelling's pairs would make it the
// kana one.
std::map<WordRef, std::vector<WordRef>> SpellingGroups(const DicModel& model,
                                                       const std::vector<SpellingFamily>& families) {
  std::map<WordRef, std::vector<WordRef>> groups;
  if (families.empty()) return groups;
  std::unordered_map<std::string, size_t> recordOf;
  for (size_t r = 0; r < model.records.size(); ++r) recordOf.emplace(model.records[r].reading, r);
  std::map<WordRef, WordRef> parent;
  const std::function<WordRef(const WordRef&)> root = [&](const WordRef& x) {
    auto it = parent.find(x);
    if (it == parent.end()) return x;
    const WordRef top = root(it->second);
    it->second = top;
    return top;
  };
  const auto join = [&](const WordRef& a, const WordRef& b) {
    const WordRef x = root(a), y = root(b);
    if (x < y) parent[y] = x;
    else if (y < x) parent[x] = y;
  };
  for (const SpellingFamily& family : families) {
    const std::string code = ReadingCodeOf(family.reading);
    const auto record = code.empty() ? recordOf.end() : recordOf.find(code);
    if (record == recordOf.end()) continue;
    const DicRecord& words = model.records[record->second];
    std::vector<WordRef> written;
    for (const std::string& spelling : family.spellings) {
      std::u16string notation;
      if (!Utf8ToUtf16(spelling, &notation) ||
          std::none_of(notation.begin(), notation.end(), IsKanji))
        continue;
      for (size_t w = 0; w < words.words.size(); ++w) {
        if (words.words[w].notation == notation && IsNoun(model, words.words[w]))
          written.push_back({record->second, w});
      }
    }
    for (size_t i = 1; i < written.size(); ++i) join(written[0], written[i]);
  }
  std::map<WordRef, std::vector<WordRef>> members;
  for (const auto& kv : parent) members[root(kv.first)].push_back(kv.first);
  for (auto& [top, list] : members) {
    list.push_back(top);
    std::sort(list.begin(), list.end());
    for (const WordRef& m : list) groups[m] = list;
  }
  return groups;
}

}  // namespace

double ModelPairFrequency(double log10Prob) {
  return kModelPairWords * std::pow(10.0, log10Prob);
}

uint8_t PairParticleCondition(std::string_view particle, int byte) {
  static const std::pair<std::string_view, uint16_t> kParticles[] = {
      {"が", 0x8000}, {"を", 0x4000}, {"に", 0x2000}, {"へ", 0x1000}, {"と", 0x0800},
      {"で", 0x0400}, {"より", 0x0200}, {"から", 0x0100}, {"は", 0x0040}, {"も", 0x0020},
      {"まで", 0x0010},
  };
  for (const auto& p : kParticles) {
    if (p.first == particle) return static_cast<uint8_t>(byte == 0 ? p.second >> 8 : p.second);
  }
  return 0;
}

std::array<uint8_t, 2> PairConditionBytes(std::string_view particle) {
  std::array<uint8_t, 2> cond = {PairParticleCondition(particle, 0),
                                 PairParticleCondition(particle, 1)};
  if (particle == "が" || particle == "を") {
    cond[1] |= PairParticleCondition("は", 1) | PairParticleCondition("も", 1) | kDirect;
  }
  return cond;
}

bool IsPairParticle(std::string_view particle) {
  return PairParticleCondition(particle, 0) != 0 || PairParticleCondition(particle, 1) != 0;
}

namespace {

// The conjugation row whose attributive (and final) form ends in `ending`,
// as ipadic names it after "五段・" (ラ for る, which ichidan verbs share);
// empty for a unit that ends no verb.
std::string_view GodanRowOfEnding(std::string_view ending) {
  static const std::pair<std::string_view, std::string_view> kRows[] = {
      {"る", "ラ"}, {"く", "カ"}, {"す", "サ"}, {"つ", "タ"}, {"う", "ワ"},
      {"ぐ", "ガ"}, {"ぶ", "バ"}, {"む", "マ"}, {"ぬ", "ナ"},
  };
  for (const auto& r : kRows) {
    if (r.first == ending) return r.second;
  }
  return {};
}

// Whether a verb of class `cls` ("動詞,<conjugation type>") ends its
// attributive form in `ending` after its stem.
bool VerbEndsIn(const std::string& cls, std::string_view ending) {
  const std::string_view row = GodanRowOfEnding(ending);
  if (row.empty() || cls.compare(0, 6, "動詞") != 0) return false;
  const std::string type = cls.size() > 7 ? cls.substr(7) : std::string();
  if (ending == "る" && type.compare(0, 6, "一段") == 0) return true;
  const std::string godan = std::string("五段・") + std::string(row);
  return type.compare(0, godan.size(), godan) == 0;
}

}  // namespace

bool IsKkcVerbEnding(std::string_view unit) { return !GodanRowOfEnding(unit).empty(); }

namespace {

// The kana stem of a form of する that the model keeps as one unit, or "".
std::string SuruStemOfForm(const KkcUnit& unit) {
  if (unit.reading != unit.notation) return "";
  if (unit.reading == "する" || unit.reading == "すれ") return "す";
  if (unit.reading == "した" || unit.reading == "して") return "し";
  return "";
}

}  // namespace

bool ReadKkcPairTriples(const std::string& dir, double minLift, double modifierMinLift,
                        bool modifiers,
                        std::vector<KkcTriple>* cases, std::vector<KkcTriple>* modifierTriples,
                        std::string* error) {
  const std::vector<std::string> caseParticles = {"が", "を", "に", "へ", "と",
                                                  "で", "より", "から", "は", "も", "まで"};
  // の, an adjective's い and the endings of a verb's attributive form.
  const std::vector<std::string> endings = {"の", "い", "る", "く", "す", "つ",
                                            "う", "ぐ", "ぶ", "む", "ぬ"};
  const auto isEnding = [&](const KkcUnit& u) {
    return u.notation == u.reading && std::find(endings.begin(), endings.end(), u.reading) !=
                                          endings.end();
  };
  // Before a case particle such a unit is no noun. After one, い, く and す
  // are the kana stems of いる, 来る and する (子供 が い る, 家 に く る,
  // 大事 に す る), but で す is the copula and と い the quotation's 言う
  // (と い う); the other endings there are mostly parts of compound
  // particles (に つ い て, と の).
  const auto isStem = [](const KkcTriple& t) {
    if (t.third.reading == "く") return true;
    if (t.third.reading == "す") return t.particle != "で";
    if (t.third.reading == "い") return t.particle != "と";
    return false;
  };
  if (!ReadKkcParticleTriples(
          dir, caseParticles, minLift,
          [&](const KkcTriple& t) {
            if (isEnding(t.first) || (isEnding(t.third) && !isStem(t))) return;
            cases->push_back(t);
            // The model keeps some forms of する whole (気 が する, 気 が
            // した), where the dictionary has the stem and its endings: such
            // a triple pairs the stem, as its kana stems do.
            const std::string stem = SuruStemOfForm(t.third);
            if (!stem.empty()) {
              cases->back().third.reading = stem;
              cases->back().third.notation = stem;
            }
          },
          error)) {
    return false;
  }
  if (!modifiers) return true;
  // The case particles are listed too, so that none is taken for the noun
  // after an ending.
  std::vector<std::string> particles = caseParticles;
  const size_t caseCount = particles.size();
  particles.insert(particles.end(), endings.begin(), endings.end());
  return ReadKkcParticleTriples(
      dir, particles, modifierMinLift,
      [&](const KkcTriple& t) {
        if (std::find(particles.begin() + caseCount, particles.end(), t.particle) !=
            particles.end()) {
          modifierTriples->push_back(t);
        }
      },
      error);
}

std::vector<KkcTriple> StemAndKanaTriples(const std::vector<KkcTriple>& triples,
                                          const DicModel& model, const KkcBigramModel& bigrams) {
  // Every verb's stem, and the kana of the godan rows of each godan stem
  // (行: かきくけこ), by reading code \t notation: such a stem's unit ends
  // where its row's kana begin.
  static const std::pair<const char*, const char16_t*> kRows[] = {
      {"カ行", u"かきくけこ"}, {"ガ行", u"がぎぐげご"}, {"サ行", u"さしすせそ"},
      {"タ行", u"たちつてと"}, {"ナ行", u"なにぬねの"}, {"バ行", u"ばびぶべぼ"},
      {"マ行", u"まみむめも"}, {"ラ行", u"らりるれろ"}, {"ワ行", u"わいうえお"}};
  std::set<std::string> verbStems;
  std::unordered_map<std::string, std::u16string> godanKana;
  ForEachWordTag(model, [&](const std::string& key, const std::string& tag) {
    if (CorpusClassOfTag(tag).compare(0, 6, "動詞") != 0) return;
    verbStems.insert(key);
    for (const auto& [row, kana] : kRows) {
      if (tag.find(std::string("五段・") + row) != std::string::npos) godanKana[key] += kana;
    }
  });
  const auto isVerbStem = [&](const KkcUnit& u) {
    return u.notation != u.reading &&
           verbStems.count(ReadingCodeOf(u.reading) + '\t' + u.notation) != 0;
  };
  const auto context = [](const KkcTriple& t) {
    return t.first.reading + '/' + t.first.notation + '\t' + t.particle;
  };
  // The verbs' stems the triples name, by reading, and log10 P(third |
  // first particle) where the model has the trigram.
  std::unordered_map<std::string, std::set<std::string>> stems;
  std::unordered_map<std::string, double> trigram;
  for (const KkcTriple& t : triples) {
    trigram[context(t) + '\t' + t.third.reading + '/' + t.third.notation] = t.log10Prob;
    if (godanKana.count(ReadingCodeOf(t.third.reading) + '\t' + t.third.notation) != 0)
      stems[t.third.reading].insert(t.third.notation);
  }
  // The contexts to weigh: where the model has a trigram of a reading of
  // a verb's stem (理想 に 生き), or of a stem whose reading and one kana
  // spell such a reading (仕事 に 行 for いき), which would otherwise leave
  // the noun no say in that reading's choice.
  const auto split = [](const std::string& r, std::string* stem, std::string* kana) {
    std::u16string u;
    if (!Utf8ToUtf16(r, &u) || u.size() < 2 || u.back() < u'ぁ' || u.back() > u'ゖ') return false;
    *kana = Utf16ToUtf8(u.substr(u.size() - 1));
    *stem = Utf16ToUtf8(u.substr(0, u.size() - 1));
    return true;
  };
  std::unordered_map<std::string, std::vector<std::string>> longer;  // stem reading -> readings
  {
    std::set<std::string> readings;
    for (const KkcTriple& t : triples) {
      if (isVerbStem(t.third)) readings.insert(t.third.reading);
    }
    std::string stem, kana;
    for (const std::string& r : readings) {
      if (split(r, &stem, &kana) && stems.count(stem) != 0) longer[stem].push_back(r);
    }
  }
  std::set<std::pair<std::string, std::string>> weigh;  // (context, reading)
  std::unordered_map<std::string, const KkcTriple*> contextTriple;
  for (const KkcTriple& t : triples) {
    if (t.stemAndKana || !isVerbStem(t.third)) continue;
    contextTriple.emplace(context(t), &t);
    std::string stem, kana;
    if (split(t.third.reading, &stem, &kana) && stems.count(stem) != 0)
      weigh.emplace(context(t), t.third.reading);
    const auto more = longer.find(t.third.reading);
    if (more == longer.end()) continue;
    for (const std::string& r : more->second) weigh.emplace(context(t), r);
  }
  std::vector<KkcTriple> out;
  for (const auto& [ctx, reading] : weigh) {
    const KkcTriple& t = *contextTriple.at(ctx);
    std::string stemReading, kana;
    split(reading, &stemReading, &kana);
    const int64_t first = bigrams.UnitOfKey(t.first.reading + "/" + t.first.notation);
    const int64_t particle = bigrams.UnitOfKey(t.particle + "/" + t.particle);
    const int64_t ending = bigrams.UnitOfKey(kana + "/" + kana);
    if (first < 0 || particle < 0 || ending < 0) continue;
    // The likeliest of the stems that read the kana before the last.
    KkcTriple s = t;
    s.log10Prob = -1e9;
    std::u16string k;
    Utf8ToUtf16(kana, &k);
    for (const std::string& notation : stems.at(stemReading)) {
      const int64_t stem = bigrams.UnitOfKey(stemReading + "/" + notation);
      if (stem < 0 ||
          godanKana.at(ReadingCodeOf(stemReading) + '\t' + notation).find(k) == std::u16string::npos)
        continue;
      // The stem after the word and the particle, backed off as the model
      // does where it has no such trigram.
      const auto seen = trigram.find(ctx + '\t' + stemReading + '/' + notation);
      const double stemProb = seen != trigram.end()
                                  ? seen->second
                                  : bigrams.PairBackOff(first, particle) +
                                        bigrams.Bigram(particle, stem, nullptr);
      const double next = bigrams.Bigram(stem, ending, nullptr);
      if (stemProb + next <= s.log10Prob) continue;
      s.third.reading = reading;
      s.third.notation = notation + kana;
      s.third.log10Prob = bigrams.Unigram(stem) + next;
      s.log10Prob = stemProb + next;
    }
    if (s.log10Prob <= -1e9) continue;
    s.lift = -1e9;
    s.stemAndKana = true;
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<CorpusPair> PairsOfKkcTriples(const std::vector<KkcTriple>& triples,
                                          const DicModel& model, size_t* unknown,
                                          double minLift, bool particleNouns) {
  // The nouns' and the predicates' classes of each (reading, notation). A
  // stem may be the stem of several verbs (渡 of 渡る and 渡す): each class
  // is kept, so that the pair reaches the verb the clause holds.
  std::unordered_map<std::string, std::vector<std::string>> nouns, predicates, adjectivals,
      suffixes;
  const auto add = [](std::vector<std::string>* classes, const std::string& cls) {
    if (std::find(classes->begin(), classes->end(), cls) == classes->end())
      classes->push_back(cls);
  };
  ForEachWordTag(model, [&](const std::string& key, const std::string& tag) {
    const std::string cls = CorpusClassOfTag(tag);
    if (cls == "接尾") add(&suffixes[key], cls);
    if (cls == "名詞") {
      add(&nouns[key], cls);
      if (tag.find("サ変接続") != std::string::npos) add(&predicates[key], cls);
      if (tag.find("形容動詞語幹") != std::string::npos) add(&adjectivals[key], cls);
    } else if (cls == "形容詞" || cls.compare(0, 6, "動詞") == 0) {
      add(&predicates[key], cls);
    }
  });
  // Of the predicate's notations under one reading after the same noun and
  // particle (橋 を 渡 and わた in kana), the pair names the one the model
  // makes likeliest there: the matcher records the first of them that the
  // reading's usage order lists, which need not be the one people write
  // after that noun.
  std::unordered_map<std::string, double> best;
  const auto context = [](const KkcTriple& t) {
    return t.first.reading + '\t' + t.first.notation + '\t' + t.particle + '\t' + t.third.reading;
  };
  for (const KkcTriple& t : triples) {
    auto [it, fresh] = best.emplace(context(t), t.log10Prob);
    if (!fresh) it->second = std::max(it->second, t.log10Prob);
  }
  std::vector<CorpusPair> pairs;
  const auto find = [](const std::unordered_map<std::string, std::vector<std::string>>& classes,
                       const std::string& key) -> const std::vector<std::string>* {
    const auto it = classes.find(key);
    return it == classes.end() ? nullptr : &it->second;
  };
  // The particle's own choice, for the nouns whose trigrams leave a
  // reading unpaired: of a predicate reading's notations written with a
  // kanji, the one the model makes likeliest right after the particle
  // alone (に 行 against に 言), where it is not the likeliest alone, which
  // the reading's usage order already puts first. A noun gets it when its
  // own trigrams make it the likeliest kanji notation there but below the
  // lift floor (上 に 行), and when it has no pair of its own for the
  // reading: none of a kanji notation, none of the same verb in kana
  // (風邪 を ひ). A kana stem of another verb (い of いる after に) has no
  // say; a reading likelier in kana after the particle (が あ) is left to
  // the usage order.
  struct Choice {
    std::string notation;
    double log10Prob = -1e9;
  };
  // The particle's own choice is read after the case particles alone: は
  // and も mark a topic, and まで only where something ends.
  const auto isCaseParticle = [](const std::string& particle) {
    return PairParticleCondition(particle, 0) != 0;
  };
  const auto kanji = [](const KkcUnit& u) { return u.notation != u.reading; };
  std::unordered_map<std::string, Choice> afterParticle, alone, kanjiBest;
  const auto offer = [](std::unordered_map<std::string, Choice>* m, const std::string& key,
                        const std::string& notation, double p) {
    Choice& c = (*m)[key];
    if (p > c.log10Prob) c = {notation, p};
  };
  std::unordered_map<std::string, double> particleProb;  // log10 P(notation | particle)
  std::set<std::string> paired;  // contexts with a kanji notation's pair of their own
  // The class a context's own pair of a kana notation goes to: the same
  // verb in kana (風邪 を ひ) is the noun's own choice too.
  std::unordered_map<std::string, std::string> kanaPaired;
  std::unordered_map<std::string, double> kanaAfterParticle;
  for (const KkcTriple& t : triples) {
    if (isCaseParticle(t.particle) && !kanji(t.third))
      kanaAfterParticle[t.particle + '\t' + t.third.reading] = t.log10Prob - t.lift;
    if (isCaseParticle(t.particle) && !kanji(t.third) && t.lift >= minLift &&
        t.log10Prob >= best[context(t)]) {
      const std::vector<std::string>* b =
          find(predicates, ReadingCodeOf(t.third.reading) + '\t' + t.third.notation);
      if (b != nullptr) kanaPaired[context(t)] = b->front();
    }
    if (!isCaseParticle(t.particle) || !kanji(t.third)) continue;
    if (predicates.count(ReadingCodeOf(t.third.reading) + '\t' + t.third.notation) == 0) continue;
    offer(&afterParticle, t.particle + '\t' + t.third.reading, t.third.notation,
          t.log10Prob - t.lift);
    particleProb[t.particle + '\t' + t.third.reading + '\t' + t.third.notation] =
        t.log10Prob - t.lift;
    offer(&alone, t.third.reading, t.third.notation, t.third.log10Prob);
    offer(&kanjiBest, context(t), t.third.notation, t.log10Prob);
    if (t.lift >= minLift && t.log10Prob >= best[context(t)]) paired.insert(context(t));
  }
  const auto fallback = [&](const KkcTriple& t) {
    if (!isCaseParticle(t.particle) || !kanji(t.third) || paired.count(context(t))) return false;
    const Choice& p = afterParticle[t.particle + '\t' + t.third.reading];
    const auto kanaP = kanaAfterParticle.find(t.particle + '\t' + t.third.reading);
    if (kanaP != kanaAfterParticle.end() && kanaP->second >= p.log10Prob) return false;
    const auto kana = kanaPaired.find(context(t));
    if (kana != kanaPaired.end()) {
      const std::vector<std::string>* b =
          find(predicates, ReadingCodeOf(t.third.reading) + '\t' + t.third.notation);
      if (b != nullptr && std::find(b->begin(), b->end(), kana->second) != b->end()) return false;
    }
    return p.notation == t.third.notation && alone[t.third.reading].notation != p.notation &&
           kanjiBest[context(t)].notation == p.notation;
  };
  for (const KkcTriple& t : triples) {
    const bool own = t.lift >= minLift && t.log10Prob >= best[context(t)];
    if (particleNouns) {
      // Two nouns joined by a case particle, は, も or まで (地震 と 津波,
      // 根 も 葉): the second holds the first's key as joined by a
      // particle, which the matcher reads for any particle.
      if (!own || !IsPairParticle(t.particle)) continue;
      // Both written with kanji or katakana alone: a kana spelling stands
      // for every homophone of its reading, and its row comes first.
      const auto written = [](const std::string& notation) {
        std::u16string n;
        return Utf8ToUtf16(notation, &n) && !n.empty() &&
               std::all_of(n.begin(), n.end(), [](char16_t c) {
                 return IsKanji(c) || (c >= u'ァ' && c <= u'ヶ') || c == u'ー';
               });
      };
      if (!written(t.first.notation) || !written(t.third.notation)) continue;
      const std::string firstKey = ReadingCodeOf(t.first.reading) + '\t' + t.first.notation;
      const std::string thirdKey = ReadingCodeOf(t.third.reading) + '\t' + t.third.notation;
      const std::vector<std::string>* a = find(nouns, firstKey);
      const std::vector<std::string>* b = find(nouns, thirdKey);
      if (a == nullptr || b == nullptr || find(predicates, thirdKey) != nullptr) continue;
      CorpusPair p;
      p.kind = CorpusPair::Kind::kNounNoun;
      p.particle = t.particle;
      p.first = {a->front(), t.first.reading, t.first.notation};
      p.second = {b->front(), t.third.reading, t.third.notation};
      p.count = std::max<uint64_t>(1, static_cast<uint64_t>(t.lift * 10));
      p.frequency = ModelPairFrequency(t.first.log10Prob + t.particleLog10Prob + t.log10Prob);
      pairs.push_back(std::move(p));
      continue;
    }
    const bool particleChoice = !own && fallback(t);
    if (!own && !particleChoice) continue;
    const std::string firstKey = ReadingCodeOf(t.first.reading) + '\t' + t.first.notation;
    const std::string thirdKey = ReadingCodeOf(t.third.reading) + '\t' + t.third.notation;
    // The particle's choice ranks in a capped list by how far the particle
    // alone prefers it to the reading's likeliest notation.
    double rank = t.lift;
    if (particleChoice) {
      const std::string reading = t.particle + '\t' + t.third.reading;
      rank = afterParticle[reading].log10Prob -
             particleProb[reading + '\t' + alone[t.third.reading].notation];
    }
    const uint64_t count = std::max<uint64_t>(1, static_cast<uint64_t>(rank * 10));
    const double frequency =
        ModelPairFrequency(t.first.log10Prob + t.particleLog10Prob + t.log10Prob);
    const size_t before = pairs.size();
    const auto emit = [&](CorpusPair::Kind kind, const std::string& particle,
                          const std::string& firstClass, const std::string& secondClass) {
      CorpusPair p;
      p.kind = kind;
      p.particle = particle;
      p.first = {firstClass, t.first.reading, t.first.notation};
      p.second = {secondClass, t.third.reading, t.third.notation};
      p.count = count;
      p.frequency = frequency;
      pairs.push_back(std::move(p));
    };
    const bool verbEnding = IsKkcVerbEnding(t.particle);
    if (t.particle == "な") {
      // An adjectival noun's attributive form before a noun (静か な 町):
      // two nouns, the first the adjectival one, joined by な.
      const std::vector<std::string>* a = find(adjectivals, firstKey);
      const std::vector<std::string>* b = find(nouns, thirdKey);
      if (a != nullptr && b != nullptr)
        emit(CorpusPair::Kind::kNounNoun, t.particle, a->front(), b->front());
    } else if (t.particle == "の" || t.particle == "い" || verbEnding) {
      // A modifier before a noun: a noun and の (言語 の 仕様), an
      // adjective's stem and い (高 い 山), a verb's stem and the ending of
      // its attributive form (渡 る 橋, 書 く 人). The ending names the
      // verb's row: 渡 す 橋 pairs 渡す, not 渡る.
      // A stem in kana (お before く) is mostly an auxiliary verb (しておく)
      // or any verb of its reading: of the endings only る pairs it, as before.
      const bool kanaStem = t.first.notation == t.first.reading;
      const std::vector<std::string>* a = find(t.particle == "の" ? nouns : predicates, firstKey);
      // The model cuts a compound before its suffix (競争 力 の 向上): the
      // suffix stands for the compounds it ends.
      if (a == nullptr && t.particle == "の") a = find(suffixes, firstKey);
      const std::vector<std::string>* b = find(nouns, thirdKey);
      if (verbEnding && kanaStem && t.particle != "る") a = nullptr;
      if (a != nullptr && b != nullptr) {
        for (const std::string& cls : *a) {
          const bool fits = t.particle == "の"   ? cls == "名詞" || cls == "接尾"
                            : t.particle == "い" ? cls == "形容詞"
                                                 : VerbEndsIn(cls, t.particle);
          if (!fits) continue;
          emit(t.particle == "の" ? CorpusPair::Kind::kNounNoun : CorpusPair::Kind::kPredicateNoun,
               "", cls, b->front());
        }
      }
    } else if (IsPairParticle(t.particle)) {
      // The model cuts the predicate at its stem, so the triple cannot tell
      // which verb of the stem follows. A stem written with a kanji is one
      // verb or its transitive twin (渡 of 渡る and 渡す): the pair goes to
      // each. A stem in kana (か) stands for any verb of its reading (買う,
      // 書く, 貸す), so it keeps to one verb class; but the model cuts ない
      // and いい at な and い as it cuts なる and いる, so after the
      // particles of a subject (が, は, も) it pairs the adjective of its
      // reading too (機会 が な of 機会がない). After に the stem is mostly
      // the verb's (仲 に な of 仲になる), and 中にない keeps its noun.
      const std::vector<std::string>* a = find(nouns, firstKey);
      const std::vector<std::string>* b = find(predicates, thirdKey);
      if (a != nullptr && b != nullptr) {
        const bool kanaStem = t.third.notation == t.third.reading;
        const bool subject = t.particle == "が" || t.particle == "は" || t.particle == "も";
        for (size_t c = 0; c < b->size(); ++c) {
          if (kanaStem && c > 0 && ((*b)[c] != "形容詞" || !subject)) continue;
          emit(CorpusPair::Kind::kNounPredicate, t.particle, a->front(), (*b)[c]);
        }
      }
    }
    if (pairs.size() == before) ++*unknown;
  }
  return pairs;
}

namespace {

// Of the notations of one second reading after one first unit, only the one
// the model finds likeliest there is paired: the rows of each candidate are
// offered with its probability, and the likeliest's rows are kept.
class LikeliestNotation {
 public:
  // One row of `kind` for each class of `classes`, counted by the lift;
  // `frequency` is the bigram's.
  void Offer(uint32_t previous, double log10Prob, CorpusPair::Kind kind, const PairWord& first,
             const std::set<std::string>& classes, const std::string& reading,
             const std::string& notation, double lift, double frequency) {
    std::vector<CorpusPair> rows;
    for (const std::string& cls : classes) {
      CorpusPair p;
      p.kind = kind;
      p.first = first;
      p.second = {cls, reading, notation};
      p.count = std::max<uint64_t>(1, static_cast<uint64_t>(lift * 10));
      p.frequency = frequency;
      rows.push_back(std::move(p));
    }
    auto [it, fresh] = best_.try_emplace({previous, reading}, log10Prob, rows);
    if (!fresh && log10Prob > it->second.first) it->second = {log10Prob, std::move(rows)};
  }

  std::vector<CorpusPair> Take() {
    std::vector<CorpusPair> pairs;
    for (auto& kv : best_) {
      for (CorpusPair& p : kv.second.second) pairs.push_back(std::move(p));
    }
    best_.clear();
    return pairs;
  }

 private:
  // (first unit, second reading) -> the likeliest notation's rows.
  std::map<std::pair<uint32_t, std::string>, std::pair<double, std::vector<CorpusPair>>> best_;
};

}  // namespace

std::vector<CorpusPair> PairsOfKkcNounBigrams(const KkcBigramModel& model, const DicModel& dic,
                                              double minLift, size_t* bigrams) {
  *bigrams = 0;
  // The dictionary's nouns as the model's units: any can come first, one
  // written with a kanji, or a loanword in katakana, second; a prefix can come first too (再 起動, 非
  // 公開) and a suffix second (最大 長, 絵画 展), as a clause may hold
  // either on its own. A suffix comes first as well (市 内 観光): the model
  // cuts compounds before it, and the compounds it ends take its key.
  std::map<int64_t, std::string> firsts;
  std::map<int64_t, std::set<std::string>> seconds;
  for (const DicRecord& record : dic.records) {
    for (const DicWord& word : record.words) {
      std::set<std::string> classes;
      for (uint16_t source : word.sources) {
        if (source >= dic.tags.size()) continue;
        const std::string cls = CorpusClassOfTag(dic.tags[source]);
        if (cls == "名詞" || cls == "接尾" || cls == "接頭詞") classes.insert(cls);
      }
      const int64_t unit = classes.empty() ? -1 : model.Unit(record.reading, word.notation);
      if (unit < 0) continue;
      if (classes.count("名詞")) firsts[unit] = "名詞";
      else if (classes.count("接頭詞")) firsts[unit] = "接頭詞";
      else if (classes.count("接尾")) firsts[unit] = "接尾";
      classes.erase("接頭詞");
      if (classes.empty()) continue;
      // A loanword second too (戦闘 シーン against 先頭): the pair then
      // chooses the first.
      const bool katakana = std::all_of(word.notation.begin(), word.notation.end(), [](char16_t c) {
        return (c >= u'ァ' && c <= u'ヶ') || c == u'ー';
      });
      if (katakana || std::any_of(word.notation.begin(), word.notation.end(), IsKanji))
        seconds[unit].insert(classes.begin(), classes.end());
    }
  }
  const auto firstFits = [](const std::u16string& n) {
    return !n.empty() && std::all_of(n.begin(), n.end(), [](char16_t c) {
      return IsKanji(c) || (c >= u'ァ' && c <= u'ヶ') || c == u'ー';
    });
  };
  LikeliestNotation best;
  for (const auto& second : seconds) {
    const int64_t unit = second.first;
    const std::set<std::string>& classes = second.second;
    const std::string& key = model.KeyOf(static_cast<uint32_t>(unit));
    const double alone = model.Unigram(unit);
    std::string reading, notation;
    if (!SplitKkcKey(key, &reading, &notation)) continue;
    model.ForEachBefore(unit, [&](uint32_t previous, double log10Prob) {
      if (firsts.count(previous) == 0) return;
      const std::string& prevKey = model.KeyOf(previous);
      std::string r1, n1;
      std::u16string wide;
      if (!SplitKkcKey(prevKey, &r1, &n1) || !Utf8ToUtf16(n1, &wide) || !firstFits(wide)) return;
      ++*bigrams;
      const double lift = log10Prob - alone;
      if (lift < minLift) return;
      best.Offer(previous, log10Prob, CorpusPair::Kind::kNounCompound, {firsts.at(previous), r1, n1},
                 classes, reading, notation, lift,
                 ModelPairFrequency(model.Unigram(previous) + log10Prob));
    });
  }
  return best.Take();
}

namespace {

// How often general prose writes a noun of the record right before の, as
// log10 P(noun) P(の | noun) in the model (the bigram backed off where the
// model has none); without the model or where it lacks the noun, its usage
// alone. The time nouns' key is evidence only before の, where a time noun
// is far commoner than its usage alone says (昨日 beside 機能).
double UsageBeforeNo(const DicRecord& record, const DicWord& word, const KkcBigramModel* bigrams) {
  if (word.modelUsage <= 0) return -99;
  const int64_t unit = bigrams != nullptr ? bigrams->Unit(record.reading, word.notation) : -1;
  const int64_t no = bigrams != nullptr ? bigrams->UnitOfKey("の/の") : -1;
  if (unit < 0 || no < 0) return std::log10(word.modelUsage);
  bool seen = false;
  return bigrams->Unigram(unit) + bigrams->Bigram(unit, no, &seen);
}

// A noun whose semantic codes hold the category 時間 and that general
// prose writes before の at least a tenth as often as the noun of its
// reading it writes there most: a rare time noun (庚申 beside 更新, 巳
// beside 身) is no evidence against its homophones.
bool IsCommonTimeNoun(const DicModel& model, const DicRecord& record, size_t w,
                      const KkcBigramModel* bigrams) {
  static const uint16_t time = CategoryCode("時間");
  const DicWord& word = record.words[w];
  if (!IsNoun(model, word) || std::find(word.imi.begin(), word.imi.end(), time) == word.imi.end() ||
      word.modelUsage <= 0)
    return false;
  double most = 0, mostBeforeNo = -99;
  for (const DicWord& other : record.words) {
    if (!IsNoun(model, other)) continue;
    most = std::max(most, other.modelUsage);
    mostBeforeNo = std::max(mostBeforeNo, UsageBeforeNo(record, other, bigrams));
  }
  return word.modelUsage * 10 >= most || UsageBeforeNo(record, word, bigrams) + 1 >= mostBeforeNo;
}

}  // namespace

std::vector<PairWord> TimeNounFollowers(const std::vector<KkcTriple>& triples,
                                        const DicModel& dic, double minLift,
                                        size_t minTimeNouns, const KkcBigramModel* bigrams) {
  std::set<std::string> timeNouns, nouns;  // reading code \t notation
  for (const DicRecord& record : dic.records) {
    for (size_t w = 0; w < record.words.size(); ++w) {
      if (!IsNoun(dic, record.words[w])) continue;
      const std::string key = record.reading + '\t' + Utf16ToUtf8(record.words[w].notation);
      nouns.insert(key);
      if (IsCommonTimeNoun(dic, record, w, bigrams)) timeNouns.insert(key);
    }
  }
  // second noun -> the time nouns seen before it
  std::map<std::string, std::set<std::string>> before;
  std::map<std::string, PairWord> words;
  for (const KkcTriple& t : triples) {
    if (t.particle != "の" || t.lift < minLift) continue;
    const std::string first = ReadingCodeOf(t.first.reading) + '\t' + t.first.notation;
    const std::string second = ReadingCodeOf(t.third.reading) + '\t' + t.third.notation;
    if (timeNouns.count(first) == 0 || nouns.count(second) == 0) continue;
    before[second].insert(first);
    words.emplace(second, PairWord{"名詞", t.third.reading, t.third.notation});
  }
  std::vector<PairWord> out;
  for (const auto& [second, firsts] : before) {
    if (firsts.size() >= minTimeNouns) out.push_back(words.at(second));
  }
  return out;
}

std::vector<CorpusPair> PairsOfKkcAdverbBigrams(const KkcBigramModel& model, const DicModel& dic,
                                                double minLift, size_t* bigrams) {
  *bigrams = 0;
  // The dictionary's adverbs and predicates as the model's units. The
  // model cuts a predicate at its stem (とても 暑 い), so the second unit is
  // the stem the dictionary stores; a stem written with a kanji is paired
  // with each predicate class it has (渡 of 渡る and 渡す). One in kana
  // stands for any predicate of its reading and is paired with none, but
  // it competes, in the dictionary or not: where people write the
  // predicate in kana after the adverb (よく わか る), no kanji notation of
  // it is paired. Of an adverb's notations only the one the model uses
  // most is paired (たくさん, not 沢山): a pair chooses both words.
  std::map<std::string, std::pair<double, int64_t>> adverbOfReading;
  std::map<int64_t, std::set<std::string>> predicates;
  for (const DicRecord& record : dic.records) {
    for (const DicWord& word : record.words) {
      std::set<std::string> classes;
      bool adverb = false;
      for (uint16_t source : word.sources) {
        if (source >= dic.tags.size()) continue;
        const std::string cls = CorpusClassOfTag(dic.tags[source]);
        if (cls == "副詞") adverb = true;
        if (cls == "形容詞" || cls.compare(0, 6, "動詞") == 0) classes.insert(cls);
      }
      if (!adverb && classes.empty()) continue;
      const int64_t unit = model.Unit(record.reading, word.notation);
      if (unit < 0) continue;
      if (adverb) {
        auto [it, fresh] = adverbOfReading.try_emplace(record.reading, model.Unigram(unit), unit);
        if (!fresh && model.Unigram(unit) > it->second.first) it->second = {model.Unigram(unit), unit};
      }
      if (classes.empty()) continue;
      std::set<std::string>& kept = predicates[unit];
      if (std::any_of(word.notation.begin(), word.notation.end(), IsKanji))
        kept.insert(classes.begin(), classes.end());
    }
  }
  std::set<int64_t> adverbs;
  for (const auto& kv : adverbOfReading) adverbs.insert(kv.second.second);
  // The kana spellings of the kanji stems, as competitors.
  std::vector<int64_t> kana;
  for (const auto& [unit, classes] : predicates) {
    std::string reading, notation;
    if (classes.empty() || !SplitKkcKey(model.KeyOf(static_cast<uint32_t>(unit)), &reading, &notation))
      continue;
    const int64_t k = model.UnitOfKey(reading + '/' + reading);
    if (k >= 0) kana.push_back(k);
  }
  for (int64_t k : kana) predicates.try_emplace(k);
  LikeliestNotation best;
  for (const auto& entry : predicates) {
    const int64_t unit = entry.first;
    const std::set<std::string>& classes = entry.second;
    std::string reading, notation;
    if (!SplitKkcKey(model.KeyOf(static_cast<uint32_t>(unit)), &reading, &notation)) continue;
    const double alone = model.Unigram(unit);
    model.ForEachBefore(unit, [&](uint32_t previous, double log10Prob) {
      if (adverbs.count(previous) == 0) return;
      std::string r1, n1;
      if (!SplitKkcKey(model.KeyOf(previous), &r1, &n1)) return;
      ++*bigrams;
      // A notation the adverb lifts too little still competes, so that
      // it keeps a less likely one of its reading from being paired.
      const double lift = log10Prob - alone;
      best.Offer(previous, log10Prob, CorpusPair::Kind::kAdverbPredicate, {"副詞", r1, n1},
                 lift < minLift ? std::set<std::string>() : classes, reading, notation, lift,
                 ModelPairFrequency(model.Unigram(previous) + log10Prob));
    });
  }
  return best.Take();
}

size_t DropOutweighedHomophoneRows(std::vector<CorpusPair>* pairs, double ratio) {
  if (pairs == nullptr || ratio <= 1.0) return 0;
  const auto strength = [](const CorpusPair& p) {
    return p.frequency > 0 ? p.frequency : static_cast<double>(p.count);
  };
  const auto competes = [](const CorpusPair& p) {
    if (p.kind != CorpusPair::Kind::kNounPredicate && p.kind != CorpusPair::Kind::kNounNoun &&
        p.kind != CorpusPair::Kind::kNounCompound)
      return false;
    std::u16string wide;
    return Utf8ToUtf16(p.first.notation, &wide) && std::any_of(wide.begin(), wide.end(), IsKanji);
  };
  // (kind, particle, second word, first reading) -> first notation -> strength.
  using Group = std::tuple<int, std::string, std::string, std::string, std::string, std::string>;
  const auto groupOf = [](const CorpusPair& p) {
    return Group(static_cast<int>(p.kind), p.particle, p.second.wordClass, p.second.reading,
                 p.second.notation, p.first.reading);
  };
  std::map<Group, std::map<std::string, double>> groups;
  for (const CorpusPair& p : *pairs) {
    if (!competes(p)) continue;
    double& s = groups[groupOf(p)][p.first.notation];
    s = std::max(s, strength(p));
  }
  std::map<Group, double> strongest;
  for (const auto& [group, firsts] : groups) {
    if (firsts.size() < 2) continue;
    double best = 0;
    for (const auto& kv : firsts) best = std::max(best, kv.second);
    strongest[group] = best;
  }
  const size_t before = pairs->size();
  pairs->erase(std::remove_if(pairs->begin(), pairs->end(),
                              [&](const CorpusPair& p) {
                                if (!competes(p)) return false;
                                const auto it = strongest.find(groupOf(p));
                                if (it == strongest.end()) return false;
                                return groups[it->first][p.first.notation] * ratio <= it->second;
                              }),
               pairs->end());
  return before - pairs->size();
}

void ApplyPairs(const std::vector<CorpusPair>& pairs, DicModel* model, PairReport* report,
                const std::vector<SpellingFamily>& families,
                const std::vector<PairWord>& timeFollowers, const KkcBigramModel* bigrams) {
  *report = PairReport();
  report->rows = pairs.size();
  WordIndex index(*model);
  const std::map<WordRef, std::vector<WordRef>> groups = SpellingGroups(*model, families);
  std::map<WordRef, WordData> data;
  std::set<WordRef> mates;  // words given pairs through another spelling
  int nextKey = 1;
  bool keysLeft = true;
  // One key per dictionary word that needs one, handed out in table order;
  // the spellings of one word share the first's.
  auto key = [&](const WordRef& ref, int WordData::*field) {
    const auto group = groups.find(ref);
    int& k = data[group == groups.end() ? ref : group->second.front()].*field;
    if (k < 0 && nextKey <= 0xFFFF) {
      k = nextKey++;
      ++report->keys;
    }
    keysLeft = nextKey <= 0xFFFF;
    if (group != groups.end()) {
      for (const WordRef& m : group->second) data[m].*field = k;
    }
    return k;
  };
  // The words of a pair's side with the other spellings of the nouns
  // among them.
  const auto withMates = [&](const PairWord& word, const std::vector<WordRef>& refs) {
    std::vector<WordRef> out = refs;
    if (word.wordClass != "名詞") return out;
    for (const WordRef& ref : refs) {
      const auto group = groups.find(ref);
      if (group == groups.end()) continue;
      for (const WordRef& m : group->second) {
        if (std::none_of(out.begin(), out.end(),
                         [&](const WordRef& o) { return !(o < m) && !(m < o); })) {
          out.push_back(m);
          mates.insert(m);
        }
      }
    }
    return out;
  };
  for (const CorpusPair& p : pairs) {
    const std::vector<WordRef>* foundA = index.Find(p.first);
    const std::vector<WordRef>* foundB = index.Find(p.second);
    if (foundA == nullptr || foundB == nullptr) {
      ++report->unknownWord;
      continue;
    }
    if (!index.HasHomophone(*foundA) && !index.HasHomophone(*foundB)) {
      ++report->noHomophone;
      continue;
    }
    const std::vector<WordRef> sideA = withMates(p.first, *foundA);
    const std::vector<WordRef> sideB = withMates(p.second, *foundB);
    const std::vector<WordRef>* a = &sideA;
    const std::vector<WordRef>* b = &sideB;
    if (!keysLeft) continue;
    ++report->stored;
    // The word that holds the list and the word whose key goes into it:
    // the noun (or the adverb) holds the predicate's key; of two nouns,
    // the second holds the first's.
    const bool nouns =
        p.kind == CorpusPair::Kind::kNounNoun || p.kind == CorpusPair::Kind::kNounCompound;
    const bool nounFirst = p.kind == CorpusPair::Kind::kNounPredicate;
    const bool adverb = p.kind == CorpusPair::Kind::kAdverbPredicate;
    const std::vector<WordRef>& holders = nounFirst || adverb ? *a : *b;
    const std::vector<WordRef>& keyed = nounFirst || adverb ? *b : *a;
    uint8_t cond[3] = {};
    if (nounFirst) {
      const std::array<uint8_t, 2> bytes = PairConditionBytes(p.particle);
      cond[0] = bytes[0];
      cond[1] = bytes[1];
    } else if (adverb) {
      // Nothing between the two: the matcher's "directly before".
      cond[1] = kDirect;
    } else if (p.kind == CorpusPair::Kind::kNounCompound) {
      cond[0] = kNounCompoundCondition;
    } else if (nouns) {
      // Joined by の, unless the row names な or another particle.
      const bool joined = p.particle == "な" || IsPairParticle(p.particle);
      cond[0] = joined ? kNounJoinedCondition : kNounNoCondition;
    } else {
      cond[1] = kAttributive;
    }
    std::set<int> values;  // the spellings of one word share a key: its entry goes in once
    for (const WordRef& k : keyed) {
      const int value = key(k, nouns ? &WordData::nounKey : &WordData::predicateKey);
      if (value < 0 || !values.insert(value).second) continue;
      for (const WordRef& h : holders) {
        WordData& d = data[h];
        AddEntry(nouns ? &d.nounList : &d.predicateList, static_cast<uint16_t>(value), cond,
                 p.count, p.frequency > 0 ? p.frequency : static_cast<double>(p.count), nouns);
      }
    }
  }
  report->spellingMates = mates.size();
  if (!timeFollowers.empty() && nextKey <= 0xFFFF) {
    const int timeKey = nextKey++;
    ++report->keys;
    for (size_t r = 0; r < model->records.size(); ++r) {
      const DicRecord& record = model->records[r];
      for (size_t w = 0; w < record.words.size(); ++w) {
        if (!IsCommonTimeNoun(*model, record, w, bigrams)) continue;
        data[{r, w}].nounKey2 = timeKey;
        ++report->timeNouns;
      }
    }
    for (const PairWord& follower : timeFollowers) {
      const std::vector<WordRef>* refs = index.Find(follower);
      if (refs == nullptr) continue;
      for (const WordRef& ref : *refs) {
        Entry e;
        e.key = static_cast<uint16_t>(timeKey);
        e.cond[0] = kNounNoCondition;
        std::vector<Entry>& list = data[ref].nounList2;
        if (list.empty()) {
          list.push_back(e);
          ++report->timeFollowers;
        }
      }
    }
  }
  ShareTailKeys(*model, &data, report);
  for (const auto& [ref, d] : data) {
    std::vector<uint8_t> stored = Encode(d, report);
    if (stored.empty()) continue;
    model->records[ref.record].words[ref.word].cat = std::move(stored);
    ++report->words;
  }
}

}  // namespace mkdic
