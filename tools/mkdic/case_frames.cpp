#include "tools/mkdic/case_frames.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "tools/mkdic/merge.h"
#include "tools/mkdic/pairs.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/usage.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// The frame block's bit in the stored part's flag word (its last block).
constexpr uint8_t kFrameBit = 0x01;
// The predicate class list's bit in the flag word's second byte (block 11).
constexpr uint8_t kClassListBit = 0x10;
// A frame holds for a predicate whatever follows its stem.
constexpr uint8_t kEveryKind = 0xFC;
constexpr uint8_t kOwnWordMustMatch = 64;
constexpr uint8_t kCasesOfAUnit = 2;

// Case particles only: は and も mark a topic, not a case of the predicate.
bool IsCaseParticle(const std::string& particle) {
  return PairParticleCondition(particle, 0) != 0;
}

std::string Key(const std::string& readingCode, const std::string& notation) {
  return readingCode + '\t' + notation;
}

struct PredicateRef {
  size_t record;
  size_t word;
};

// The nouns each case of one predicate was seen with, and how many of them
// carry each code.
struct CaseEvidence {
  std::set<std::string> nouns;
  std::map<uint16_t, size_t> codes;
};

// The nouns' codes and the homophone predicates by (reading code,
// notation): the two sides the triples are matched against.
struct WordIndex {
  std::unordered_map<std::string, std::vector<uint16_t>> nounCodes;
  std::unordered_map<std::string, std::vector<PredicateRef>> predicates;
};

// The kana of the godan row a verb's tag names (五段・ラ行: らりるれろ),
// with っ and ん of its te-forms; empty for any other tag.
std::u16string GodanRowKana(const std::string& tag) {
  static const std::pair<const char*, const char16_t*> kRows[] = {
      {"カ行", u"かきくけこ"}, {"ガ行", u"がぎぐげご"}, {"サ行", u"さしすせそ"},
      {"タ行", u"たちつてと"}, {"ナ行", u"なにぬねの"}, {"バ行", u"ばびぶべぼ"},
      {"マ行", u"まみむめも"}, {"ラ行", u"らりるれろ"}, {"ワ行", u"わいうえお"}};
  if (CorpusClassOfTag(tag).compare(0, 6, "動詞") != 0) return u"";
  for (const auto& [row, kana] : kRows) {
    if (tag.find(std::string("五段・") + row) != std::string::npos)
      return std::u16string(kana) + u"っん";
  }
  return u"";
}

// A godan verb among `refs` whose stem an adjective among them shares, and
// after whose stem the model writes no kana of the verb's row: the model's
// unit of that stem is the adjective's (重 い, never 重 っ).
bool AdjectiveOnlyStem(const DicModel& model, const std::vector<PredicateRef>& refs,
                       const PredicateRef& ref, const KkcBigramModel& bigrams) {
  const auto tagsOf = [&](const PredicateRef& r) {
    std::vector<std::string> tags;
    for (uint16_t source : model.records[r.record].words[r.word].sources) {
      if (source < model.tags.size()) tags.push_back(model.tags[source]);
    }
    return tags;
  };
  std::u16string kana;
  for (const std::string& tag : tagsOf(ref)) kana += GodanRowKana(tag);
  if (kana.empty()) return false;
  const bool adjective = std::any_of(refs.begin(), refs.end(), [&](const PredicateRef& r) {
    const std::vector<std::string> tags = tagsOf(r);
    return std::any_of(tags.begin(), tags.end(),
                       [](const std::string& t) { return CorpusClassOfTag(t) == "形容詞"; });
  });
  if (!adjective) return false;
  const DicRecord& record = model.records[ref.record];
  const int64_t stem = bigrams.Unit(record.reading, record.words[ref.word].notation);
  if (stem < 0) return false;
  for (char16_t k : kana) {
    const std::string s = Utf16ToUtf8(std::u16string(1, k));
    const int64_t ending = bigrams.UnitOfKey(s + "/" + s);
    bool seen = false;
    if (ending >= 0) bigrams.Bigram(stem, ending, &seen);
    if (seen) return false;
  }
  return true;
}

WordIndex IndexWords(const DicModel& model) {
  WordIndex index;
  for (size_t r = 0; r < model.records.size(); ++r) {
    const DicRecord& record = model.records[r];
    std::set<std::u16string> notations;
    for (const DicWord& word : record.words) notations.insert(word.notation);
    const bool homophones = notations.size() > 1;
    for (size_t w = 0; w < record.words.size(); ++w) {
      const DicWord& word = record.words[w];
      const std::string key = Key(record.reading, Utf16ToUtf8(word.notation));
      bool noun = false, predicate = false;
      for (uint16_t source : word.sources) {
        if (source >= model.tags.size()) continue;
        const std::string& tag = model.tags[source];
        const std::string cls = CorpusClassOfTag(tag);
        if (cls == "名詞") {
          noun = true;
          if (tag.find("サ変接続") != std::string::npos) predicate = true;
        } else if (cls == "形容詞" || cls.compare(0, 6, "動詞") == 0) {
          predicate = true;
        }
      }
      if (noun && !word.imi.empty()) {
        std::vector<uint16_t>& codes = index.nounCodes[key];
        for (uint16_t c : word.imi) {
          if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
        }
      }
      if (predicate && homophones) index.predicates[key].push_back({r, w});
    }
  }
  return index;
}

// A word of the predicate's own row written without a kanji comes before
// it in the reading's order (できる before 出来る, ない before 無い): people
// write that verb in kana, and a class chooses between the kanji of a
// reading, not a kanji over the kana the usage puts first.
bool KanaSpellingFirst(const DicModel& model, const PredicateRef& ref) {
  const DicRecord& record = model.records[ref.record];
  const DicWord& word = record.words[ref.word];
  for (size_t w = 0; w < ref.word; ++w) {
    const DicWord& before = record.words[w];
    if (std::any_of(before.notation.begin(), before.notation.end(), IsKanji)) continue;
    for (uint16_t source : before.sources) {
      if (std::find(word.sources.begin(), word.sources.end(), source) != word.sources.end())
        return true;
    }
  }
  return false;
}

}  // namespace

std::vector<uint8_t> CaseFrameSection(const CaseFrameCase& first, const CaseFrameCase& second) {
  std::vector<uint8_t> out = {1, kEveryKind, kCasesOfAUnit};
  for (const CaseFrameCase* c : {&first, &second}) {
    out.push_back(kOwnWordMustMatch);
    const size_t n = std::min<size_t>(c->codes.size(), 255);
    out.push_back(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
      out.push_back(static_cast<uint8_t>(c->codes[i] >> 8));
      out.push_back(static_cast<uint8_t>(c->codes[i]));
    }
    out.push_back(PairParticleCondition(c->particle, 0));
    out.push_back(PairParticleCondition(c->particle, 1));
    out.push_back(0);
  }
  return out;
}

void ApplyCaseFrames(const std::vector<KkcTriple>& triples, const CaseFrameOptions& options,
                     DicModel* model, CaseFrameReport* report) {
  *report = CaseFrameReport();
  const WordIndex index = IndexWords(*model);
  const auto& nounCodes = index.nounCodes;
  const auto& predicates = index.predicates;
  // The evidence of each predicate's cases.
  std::map<std::string, std::map<std::string, CaseEvidence>> evidence;
  for (const KkcTriple& t : triples) {
    if (!IsCaseParticle(t.particle)) continue;
    const std::string p = Key(ReadingCodeOf(t.third.reading), t.third.notation);
    if (predicates.find(p) == predicates.end()) continue;
    const std::string n = Key(ReadingCodeOf(t.first.reading), t.first.notation);
    const auto codes = nounCodes.find(n);
    std::map<std::string, CaseEvidence>& cases = evidence[p];
    if (codes == nounCodes.end()) continue;
    CaseEvidence& e = cases[t.particle];
    if (!e.nouns.insert(n).second) continue;
    for (uint16_t c : codes->second) ++e.codes[c];
  }
  report->predicates = evidence.size();
  for (const auto& [key, cases] : evidence) {
    // The two cases seen with the most nouns; ties in the particles' bit
    // order (が, を, に...), so that the build does not depend on the
    // model's order.
    std::vector<const std::pair<const std::string, CaseEvidence>*> ranked;
    for (const auto& kv : cases) ranked.push_back(&kv);
    std::sort(ranked.begin(), ranked.end(), [](const auto* a, const auto* b) {
      if (a->second.nouns.size() != b->second.nouns.size())
        return a->second.nouns.size() > b->second.nouns.size();
      return PairParticleCondition(a->first, 0) > PairParticleCondition(b->first, 0);
    });
    if (ranked.size() < 2 || ranked[1]->second.nouns.size() < options.minNouns) {
      ++report->tooFew;
      continue;
    }
    CaseFrameCase frame[2];
    for (int i = 0; i < 2; ++i) {
      frame[i].particle = ranked[i]->first;
      std::vector<std::pair<uint16_t, size_t>> codes(ranked[i]->second.codes.begin(),
                                                     ranked[i]->second.codes.end());
      std::stable_sort(codes.begin(), codes.end(),
                       [](const auto& a, const auto& b) { return a.second > b.second; });
      if (codes.size() > options.maxCodes) codes.resize(options.maxCodes);
      for (const auto& c : codes) frame[i].codes.push_back(c.first);
    }
    const std::vector<uint8_t> section = CaseFrameSection(frame[0], frame[1]);
    for (const PredicateRef& ref : predicates.at(key)) {
      std::vector<uint8_t>& cat = model->records[ref.record].words[ref.word].cat;
      // The frame block is the part's last: its bytes follow every other
      // block, and its flag is the word's lowest bit.
      if (cat.empty()) cat = {0, 0};
      cat[1] |= kFrameBit;
      cat.insert(cat.end(), section.begin(), section.end());
      ++report->units;
    }
  }
}

std::vector<uint8_t> ClassListBlock(const std::vector<ClassListEntry>& entries) {
  // A count below 128 is one byte; no list comes near that.
  const size_t n = std::min<size_t>(entries.size(), 127);
  std::vector<uint8_t> out = {static_cast<uint8_t>(n)};
  for (size_t i = 0; i < n; ++i) {
    const ClassListEntry& e = entries[i];
    out.push_back(static_cast<uint8_t>(e.code >> 8));
    out.push_back(static_cast<uint8_t>(e.code));
    // The particle itself: a class is too broad evidence for the noun
    // standing bare before the predicate, or with は or も, which the
    // pairs of a word allow for が and を.
    out.push_back(PairParticleCondition(e.particle, 0));
    out.push_back(0);
    out.push_back(0);
  }
  return out;
}

void ApplyClassLists(const std::vector<KkcTriple>& triples, const ClassListOptions& options,
                     DicModel* model, ClassListReport* report, const KkcBigramModel* bigrams) {
  *report = ClassListReport();
  const WordIndex index = IndexWords(*model);
  // The notation each noun makes likeliest after each particle, per
  // predicate reading: (noun, particle, reading) -> (notation, log10 P).
  std::map<std::tuple<std::string, std::string, std::string>, std::pair<std::string, double>> best;
  for (const KkcTriple& t : triples) {
    if (!IsCaseParticle(t.particle)) continue;
    std::u16string notation;
    if (!Utf8ToUtf16(t.third.notation, &notation) ||
        std::none_of(notation.begin(), notation.end(), IsKanji)) continue;
    const std::string noun = Key(ReadingCodeOf(t.first.reading), t.first.notation);
    if (index.nounCodes.find(noun) == index.nounCodes.end()) continue;
    const std::string reading = ReadingCodeOf(t.third.reading);
    // A stem and kana of another verb's reading competes, and wins no list.
    if (!t.stemAndKana &&
        index.predicates.find(Key(reading, t.third.notation)) == index.predicates.end())
      continue;
    auto [it, added] = best.try_emplace({noun, t.particle, reading}, t.third.notation, t.log10Prob);
    std::pair<std::string, double>& b = it->second;
    // Ties go to the smaller notation, so that the build does not depend
    // on the model's order.
    if (!added && (t.log10Prob > b.second ||
                   (t.log10Prob == b.second && t.third.notation < b.first))) {
      b = {t.third.notation, t.log10Prob};
    }
  }
  // The votes of each code's nouns: (code, particle, reading) -> notation -> nouns.
  std::map<std::tuple<uint16_t, std::string, std::string>, std::map<std::string, size_t>> votes;
  for (const auto& [context, choice] : best) {
    const auto& [noun, particle, reading] = context;
    for (uint16_t code : index.nounCodes.at(noun)) ++votes[{code, particle, reading}][choice.first];
  }
  struct Voted {
    size_t votes;
    ClassListEntry entry;
  };
  std::map<std::string, std::vector<Voted>> lists;  // by predicate (reading code, notation)
  for (const auto& [context, tally] : votes) {
    const auto& [code, particle, reading] = context;
    const std::string* top = nullptr;
    size_t first = 0, second = 0;
    for (const auto& [notation, n] : tally) {
      if (n > first) {
        second = first;
        first = n;
        top = &notation;
      } else if (n > second) {
        second = n;
      }
    }
    if (top == nullptr || first < options.minNouns ||
        static_cast<double>(first) < options.margin * static_cast<double>(second)) {
      continue;
    }
    if (index.predicates.find(Key(reading, *top)) == index.predicates.end()) continue;
    lists[Key(reading, *top)].push_back({first, {code, particle}});
  }
  for (auto& [key, entries] : lists) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Voted& a, const Voted& b) { return a.votes > b.votes; });
    if (entries.size() > options.maxEntries) {
      report->capped += entries.size() - options.maxEntries;
      entries.resize(options.maxEntries);
    }
    std::vector<ClassListEntry> kept;
    for (const Voted& v : entries) kept.push_back(v.entry);
    const std::vector<uint8_t> block = ClassListBlock(kept);
    const std::vector<PredicateRef>& refs = index.predicates.at(key);
    for (const PredicateRef& ref : refs) {
      if (KanaSpellingFirst(*model, ref)) {
        ++report->kanaFirst;
        continue;
      }
      if (bigrams != nullptr && AdjectiveOnlyStem(*model, refs, ref, *bigrams)) {
        ++report->adjectiveStems;
        continue;
      }
      std::vector<uint8_t>& cat = model->records[ref.record].words[ref.word].cat;
      if (cat.empty()) cat = {0, 0};
      // The blocks follow their flags' order: the list goes after the
      // pair data's and before any block of a lower flag.
      if (cat[1] & (kClassListBit - 1)) continue;
      cat[1] |= kClassListBit;
      cat.insert(cat.end(), block.begin(), block.end());
      ++report->lists;
      report->entries += kept.size();
    }
  }
}

}  // namespace mkdic
