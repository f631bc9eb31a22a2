#include "tools/mkdic/merge.h"

#include <algorithm>
#include <tuple>

namespace mkdic {
namespace {

// The noun family as sets of uses: a code stands for the uses it covers.
enum NounUse : unsigned { kUseNoun = 1, kUseSahen = 2, kUseKeido = 4, kUseAdverb = 8 };

struct FamilyCode {
  int8_t code;
  unsigned uses;
};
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

void OrConnection(const PosData& b, PosData* merged) {
  if (b.hasConnection) {
    merged->hasConnection = true;
    merged->connection |= b.connection;
  }
}

}  // namespace

MergeKind MergePos(const PosData& a, const PosData& b, PosData* merged) {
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
          if (kind == MergeKind::kNone) continue;
          word.pos = merged;
          if (std::find(word.sources.begin(), word.sources.end(), c.source) == word.sources.end()) {
            word.sources.push_back(c.source);
          }
          break;
        }
        switch (kind) {
          case MergeKind::kNone: {
            DicWord word;
            word.notation = c.notation;
            word.pos = c.pos;
            word.cost = c.cost;
            word.order = c.order;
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
    std::sort(record.words.begin(), record.words.end(), [](const DicWord& x, const DicWord& y) {
      return std::tie(x.cost, x.order, x.notation) < std::tie(y.cost, y.order, y.notation);
    });
    model->records.push_back(std::move(record));
  }
}

}  // namespace mkdic
