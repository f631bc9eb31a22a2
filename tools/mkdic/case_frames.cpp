#include "tools/mkdic/case_frames.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "tools/mkdic/pairs.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/usage.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// The frame block's bit in the stored part's flag word (its last block).
constexpr uint8_t kFrameBit = 0x01;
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
  // The nouns' codes and the predicate words by (reading code, notation).
  std::unordered_map<std::string, std::vector<uint16_t>> nounCodes;
  std::unordered_map<std::string, std::vector<PredicateRef>> predicates;
  for (size_t r = 0; r < model->records.size(); ++r) {
    const DicRecord& record = model->records[r];
    std::set<std::u16string> notations;
    for (const DicWord& word : record.words) notations.insert(word.notation);
    const bool homophones = notations.size() > 1;
    for (size_t w = 0; w < record.words.size(); ++w) {
      const DicWord& word = record.words[w];
      const std::string key = Key(record.reading, Utf16ToUtf8(word.notation));
      bool noun = false, predicate = false;
      for (uint16_t source : word.sources) {
        if (source >= model->tags.size()) continue;
        const std::string& tag = model->tags[source];
        const std::string cls = CorpusClassOfTag(tag);
        if (cls == "名詞") {
          noun = true;
          if (tag.find("サ変接続") != std::string::npos) predicate = true;
        } else if (cls == "形容詞" || cls.compare(0, 6, "動詞") == 0) {
          predicate = true;
        }
      }
      if (noun && !word.imi.empty()) {
        std::vector<uint16_t>& codes = nounCodes[key];
        for (uint16_t c : word.imi) {
          if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
        }
      }
      if (predicate && homophones) predicates[key].push_back({r, w});
    }
  }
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
    for (const PredicateRef& ref : predicates[key]) {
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

}  // namespace mkdic
