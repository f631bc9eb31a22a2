/*
 * Turns a flat list of candidates into a model's records, one for each reading. The candidates are
 * sorted so that those which may merge lie side by side; each is tried on the words already made
 * of its notation, and every finished record has its words put in candidate order. The remaining
 * passes run on the filled model: one marks names, the other derives cost bytes, which needs the
 * costs of all words at once because they are ranks within the whole model.
 */
#include "tools/mkdic/merge.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace mkdic {
namespace {

// The noun family as sets of uses: a code stands for the uses it covers.
enum NounUse : unsigned { kUseNoun = 1, kUseSahen = 2, kUseKeido = 4, kUseAdverb = 8 };

struct FamilyCode {
  int8_t code;
  unsigned uses;
};
// Two codes merge only when the union of their uses has a row here: sahen (1|2) and keido (1|4)
// give 7, which has one, while sahen and adverb give 11, which has none. The sets differ from row
// to row, so the lookup by uses has one answer.
constexpr FamilyCode kNounFamily[] = {
    {pos_code::kNoun, kUseNoun},
    {pos_code::kSahenNoun, kUseNoun | kUseSahen},
    {pos_code::kKeidoNoun, kUseNoun | kUseKeido},
    {pos_code::kSahenKeidoNoun, kUseNoun | kUseSahen | kUseKeido},
    {pos_code::kAdverb, kUseAdverb},
    {pos_code::kNounAdverb, kUseNoun | kUseAdverb},
};

unsigned UsesOf(int8_t code) {
  for (const FamilyCode& f : kNounFamily) {
    if (f.code == code) return f.uses;
  }
  return 0;
}

int8_t CodeOfUses(unsigned uses) {
  for (const FamilyCode& f : kNounFamily) {
    if (f.uses == uses) return f.code;
  }
  return 0;
}

// A notation wholly in katakana whose reading could be a native or
// Sino-Japanese word's: no long-vowel mark and no small vowel or ヴ, which
// only loanwords' readings have (ページ, ウィンドウ).
bool IsNativeInKatakana(const std::u16string& s) {
  // The range ends at ヺ, which shuts out ー behind it. Small ャ, ュ, ョ and ッ pass, since native
  // readings have them. The empty string needs its own test because all_of is true for it.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) {
    return c >= u'ァ' && c <= u'ヺ' && c != u'ァ' && c != u'ィ' && c != u'ゥ' && c != u'ェ' &&
           c != u'ォ' && c != u'ヴ';
  });
}

bool HasKanjiOrHiragana(const std::u16string& s) {
  return std::any_of(s.begin(), s.end(),
                     [](char16_t c) { return (c >= u'ぁ' && c <= u'ゖ') || IsKanji(c); });
}

// The word that a katakana spelling of the reading gives way to.
bool IsUsualSpelling(const DicWord& w) {
  return w.seen && w.pos.code != pos_code::kProperNoun && HasKanjiOrHiragana(w.notation);
}

void OrConnection(const PosData& b, PosData* merged) {
  if (b.hasConnection) {
    merged->hasConnection = true;
    merged->connection |= b.connection;
  }
}

}  // namespace

bool IsKanji(char16_t c) {
  // 々 is U+3005, outside both ranges, hence its own test.
  return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || c == u'々';
}

// `merged` must not be the same object as `b`: it is overwritten with `a` before the connection
// bits of `b` are read.
MergeKind MergePos(const PosData& a, const PosData& b, PosData* merged) {
  // Tested before the kinds below, so that two equal proper nouns count as a duplicate and not as
  // joined kinds.
  if (a.code == b.code && a.hasSubCode == b.hasSubCode && a.subCode == b.subCode) {
    *merged = a;
    OrConnection(b, merged);
    return MergeKind::kDuplicate;
  }
  if (a.code == b.code &&
      (a.code == pos_code::kProperNoun || a.code == pos_code::kSuffix)) {
    *merged = a;
    merged->hasSubCode = a.hasSubCode || b.hasSubCode;
    merged->subCode = a.subCode | b.subCode;
    OrConnection(b, merged);
    return a.code == pos_code::kProperNoun ? MergeKind::kProperKinds : MergeKind::kSuffixKinds;
  }
  unsigned ua = UsesOf(a.code);
  unsigned ub = UsesOf(b.code);
  // Only the code is widened here; the sub-code and the other fields stay those of `a`.
  if (ua != 0 && ub != 0) {
    int8_t code = CodeOfUses(ua | ub);
    if (code != 0) {
      *merged = a;
      merged->code = code;
      OrConnection(b, merged);
      return MergeKind::kNounFamily;
    }
  }
  return MergeKind::kNone;
}

void MergeAndOrder(std::vector<Candidate> candidates, DicModel* model, MergeStats* stats) {
  *stats = MergeStats();
  model->records.clear();
  // Same reading and notation together, cheapest first: the first word of
  // a merge keeps its cost and position.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
    return std::tie(x.reading, x.notation, x.cost, x.order) <
           std::tie(y.reading, y.notation, y.cost, y.order);
  });
  size_t i = 0;
  while (i < candidates.size()) {
    DicRecord record;
    record.reading = candidates[i].reading;
    while (i < candidates.size() && candidates[i].reading == record.reading) {
      // Merging looks no further back than this index, so words of other notations in the record
      // are never compared.
      size_t firstOfNotation = record.words.size();
      const std::u16string& notation = candidates[i].notation;
      for (; i < candidates.size() && candidates[i].reading == record.reading &&
             candidates[i].notation == notation;
           ++i) {
        const Candidate& c = candidates[i];
        MergeKind kind = MergeKind::kNone;
        for (size_t w = firstOfNotation; w < record.words.size(); ++w) {
          DicWord& word = record.words[w];
          PosData merged;
          kind = MergePos(word.pos, c.pos, &merged);
          // After the loop kind is kNone only if no word took the candidate. A noun at cost 100
          // followed by an adverb at 120 becomes one noun-adverb at cost 100.
          if (kind == MergeKind::kNone) continue;
          word.pos = merged;
          word.seen = word.seen || c.seen;
          if (std::find(word.sources.begin(), word.sources.end(), c.source) == word.sources.end()) {
            word.sources.push_back(c.source);
          }
          break;
        }
        switch (kind) {
          // Cost, order and familiarity are set only here; a candidate merged later adds its part
          // of speech, seen flag and source, but not its cost.
          case MergeKind::kNone: {
            DicWord word;
            word.notation = c.notation;
            word.pos = c.pos;
            word.cost = c.cost;
            word.order = c.order;
            word.seen = c.seen;
            word.familiarity = c.familiarity;
            word.sources.push_back(c.source);
            record.words.push_back(std::move(word));
            break;
          }
          case MergeKind::kDuplicate: ++stats->duplicates; break;
          case MergeKind::kProperKinds: ++stats->properKinds; break;
          case MergeKind::kSuffixKinds: ++stats->suffixKinds; break;
          case MergeKind::kNounFamily: ++stats->nounFamily; break;
        }
      }
    }
    OrderWords(&record.words);
    model->records.push_back(std::move(record));
  }
}

void OrderWords(std::vector<DicWord>* words) {
  std::sort(words->begin(), words->end(), [](const DicWord& x, const DicWord& y) {
    return std::make_tuple(x.cost, -x.familiarity, x.order, std::cref(x.notation)) <
           std::make_tuple(y.cost, -y.familiarity, y.order, std::cref(y.notation));
  });
  // Only the words up to and including the usual spelling are rearranged: ヤマ at 10 before 山 at 20
  // becomes 山, ヤマ. Without a usual spelling the cost order stands.
  auto usual = std::find_if(words->begin(), words->end(), IsUsualSpelling);
  if (usual == words->end()) return;
  // The katakana words before it move behind it, keeping their order.
  std::stable_partition(words->begin(), usual + 1,
                        [](const DicWord& w) { return !IsNativeInKatakana(w.notation); });
}

void LowerUnattestedNames(DicModel* model) {
  for (DicRecord& r : model->records) {
    for (DicWord& w : r.words) {
      if (w.pos.code == pos_code::kProperNoun && !w.seen) w.pos.levelDown = true;
    }
  }
}

void SetCostBytes(DicModel* model) {
  constexpr size_t kSteps = 20;
  std::vector<int32_t> costs;
  for (const DicRecord& r : model->records) {
    for (const DicWord& w : r.words) costs.push_back(w.cost);
  }
  // With no words, size() - 1 below would wrap around.
  if (costs.empty()) return;
  std::sort(costs.begin(), costs.end());
  // bounds[k] is the dearest cost of step k + 1.
  std::vector<int32_t> bounds(kSteps);
  // For 101 costs, bounds[0] is costs[5] and bounds[19] is costs[100]. The last bound is the
  // dearest cost of all, so the search below always finds a step and the byte stays within 1 to
  // 20.
  for (size_t k = 0; k < kSteps; ++k) bounds[k] = costs[(costs.size() - 1) * (k + 1) / kSteps];
  for (DicRecord& r : model->records) {
    for (DicWord& w : r.words) {
      // lower_bound takes the first step whose bound is not below the cost, so words of equal cost
      // share a byte even when they fill several steps.
      size_t step = std::lower_bound(bounds.begin(), bounds.end(), w.cost) - bounds.begin();
      w.costByte = static_cast<uint8_t>(step + 1);
    }
  }
}

}  // namespace mkdic
