/*
 * Finds the cheapest split of a reading into known units by dynamic programming over byte
 * positions. Price cuts the stretch into spans and adds up their costs; within a span, PriceSpan
 * carries a short list of states from each position to those its units reach. Find looks the units
 * up, OpeningPrice or Step prices them, and Keep prunes the lists. Both tables are searched by
 * halving, so their sort order must hold.
 */
#include "ce/naka/ancillary_price.h"

#include <algorithm>
#include <cstring>

#include "ce/naka/yomi_kana.h"

namespace ancprice {
namespace {

constexpr int kMaxSpan = 64;      // longer stretches are priced in pieces of this size
constexpr int kMaxStates = 12;    // the cheapest readings kept at each place
constexpr int kNoUnit = -1;       // a reading that ends with an uncovered syllable
constexpr int kUncovered = 500;   // tenths: a syllable no unit reads
constexpr int kMaxUnitBytes = 16;

// The last unit is kept because the price of the next one depends on it. Costs are in tenths.
struct State {
  int unit;
  int cost;
};

bool IsMarkOrChoon(unsigned char c) { return yomi::IsVoicingMark(c) || c == yomi::kChoon; }

// The unit whose code is y[p, p + n), or -1.
int Find(const unsigned char* y, int n) {
  size_t lo = 0, hi = kUnitCount;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const Unit& u = kUnits[mid];
    const int common = std::min<int>(u.length, n);
    int c = std::memcmp(Code(u), y, static_cast<size_t>(common));
    // When the shared bytes agree, the shorter code sorts first, so a unit that is only a prefix
    // of the key sends the search upward.
    if (c == 0) c = u.length < n ? -1 : (u.length > n ? 1 : 0);
    if (c == 0) return static_cast<int>(mid);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return -1;
}

int Step(int before, int unit) {
  if (before == kNoUnit) return kUnits[unit].alone;
  const Pair* end = kPairs + kPairCount;
  const Pair key{static_cast<uint16_t>(before), static_cast<uint16_t>(unit), 0};
  const Pair* it = std::lower_bound(kPairs, end, key, [](const Pair& a, const Pair& b) {
    return a.before != b.before ? a.before < b.before : a.unit < b.unit;
  });
  // Without a known pair, the price is the back-off plus the unigram: 12 and 40 give 52.
  if (it != end && it->before == before && it->unit == unit) return it->price;
  return kUnits[before].backOff + kUnits[unit].alone;
}

// Later prices depend only on the last unit, so of two readings ending in the same unit the dearer
// can be dropped.
void Keep(State* states, int* count, State s) {
  for (int i = 0; i < *count; ++i) {
    if (states[i].unit == s.unit) {
      states[i].cost = std::min(states[i].cost, s.cost);
      return;
    }
  }
  if (*count < kMaxStates) {
    states[(*count)++] = s;
    return;
  }
  State* worst = std::max_element(states, states + *count,
                                  [](const State& a, const State& b) { return a.cost < b.cost; });
  if (s.cost < worst->cost) *worst = s;
}

int OpeningPrice(const Unit& u, Opening opening) {
  switch (opening) {
    case Opening::kAfterWord:
      return u.first;
    case Opening::kSentenceStart:
      return u.start;
    case Opening::kAnywhere:
      break;
  }
  return u.alone;
}

int PriceSpan(const unsigned char* y, int n, Opening opening) {
  // Never cleared between calls; counts tells which states are valid.
  static thread_local State states[kMaxSpan + 1][kMaxStates];
  int counts[kMaxSpan + 1] = {};
  for (int p = 0; p < n; ++p) {
    const bool start = p == 0;
    if (!start && counts[p] == 0) continue;
    const int here = start ? 1 : counts[p];
    for (int s = 0; s < here; ++s) {
      const int before = start ? kNoUnit : states[p][s].unit;
      const int cost = start ? 0 : states[p][s].cost;
      bool any = false;
      for (int len = 1; len <= kMaxUnitBytes && p + len <= n; ++len) {
        // A unit may not end just before a voicing or long-vowel mark, which would split a
        // syllable.
        if (p + len < n && IsMarkOrChoon(y[p + len])) continue;
        const int u = Find(y + p, len);
        if (u < 0) continue;
        any = true;
        const int price = start ? OpeningPrice(kUnits[u], opening) : Step(before, u);
        Keep(states[p + len], &counts[p + len], {u, cost + price});
      }
      // This step lets every reached position lead on, so position n always gets a state.
      if (!any) {
        // An uncovered syllable with its marks; what follows it is priced
        // as the model sees it anywhere.
        int q = p + 1;
        while (q < n && IsMarkOrChoon(y[q])) ++q;
        Keep(states[q], &counts[q], {kNoUnit, cost + kUncovered});
      }
    }
  }
  int best = 0;
  for (int s = 0; s < counts[n]; ++s) {
    if (s == 0 || states[n][s].cost < best) best = states[n][s].cost;
  }
  return best;
}

}  // namespace

int Price(const unsigned char* y, int from, int to, Opening opening) {
  if (y == nullptr || to <= from) return 0;
  int total = 0;
  // A stretch of 100 is priced as 64 and 36, with no pair price across the cut.
  for (int p = from; p < to; p += kMaxSpan) {
    total += PriceSpan(y + p, std::min(kMaxSpan, to - p), p == from ? opening : Opening::kAnywhere);
  }
  // Rounds tenths to steps: 94 gives 9, 95 gives 10.
  return (total + 5) / 10;
}

}  // namespace ancprice
