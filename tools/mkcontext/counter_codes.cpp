#include "tools/mkcontext/counter_codes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace mkcontext {

const CounterKanji kCounterKanji[] = {
    {"代", "だい", 0x8001},   {"台", "だい", 0x8002},   {"題", "だい", 0x8003},
    {"巻", "かん", 0x8011},   {"缶", "かん", 0x8012},   {"貫", "かん", 0x8013},
    {"丈", "じょう", 0x8021}, {"乗", "じょう", 0x8022}, {"条", "じょう", 0x8023},
    {"畳", "じょう", 0x8024}, {"錠", "じょう", 0x8025}, {"帖", "じょう", 0x8026},
    {"弾", "だん", 0x8031},   {"段", "だん", 0x8032},   {"基", "き", 0x8051},
    {"期", "き", 0x8053},     {"機", "き", 0x8054},     {"季", "き", 0x8055},
    {"騎", "き", 0x8056},     {"校", "こう", 0x8061},   {"港", "こう", 0x8062},
    {"行", "こう", 0x8063},   {"項", "こう", 0x8064},   {"局", "きょく", 0x8071},
    {"曲", "きょく", 0x8072},
};
const size_t kCounterKanjiCount = sizeof kCounterKanji / sizeof kCounterKanji[0];

namespace {

const CounterKanji* CounterOf(const mkdic::KkcUnit& unit) {
  for (const CounterKanji& k : kCounterKanji) {
    if (unit.notation == k.notation && unit.reading == k.reading) return &k;
  }
  return nullptr;
}

}  // namespace

std::vector<mkdic::SemanticWord> CounterCodeWords(const std::vector<mkdic::KkcTriple>& triples,
                                                  const CounterCodeOptions& options,
                                                  CounterCodeReport* report) {
  // noun (reading, notation) → family reading → kanji → lift
  using Noun = std::pair<std::string, std::string>;
  std::map<Noun, std::map<std::string, std::map<uint16_t, double>>> evidence;
  for (const mkdic::KkcTriple& t : triples) {
    if (t.particle != kCounterParticle) continue;
    const CounterKanji* k = CounterOf(t.first);
    if (k == nullptr || CounterOf(t.third) != nullptr) continue;
    auto& lifts = evidence[{t.third.reading, t.third.notation}][k->reading];
    const auto [it, added] = lifts.emplace(k->code, t.lift);
    if (!added) it->second = std::max(it->second, t.lift);
  }
  std::vector<mkdic::SemanticWord> out;
  for (const auto& [noun, families] : evidence) {
    mkdic::SemanticWord w;
    w.reading = noun.first;
    w.notations = {noun.second};
    double strongest = -std::numeric_limits<double>::infinity();
    for (const auto& [family, lifts] : families) {
      for (const auto& [code, lift] : lifts) strongest = std::max(strongest, lift);
    }
    for (const auto& [family, lifts] : families) {
      uint16_t best = 0;
      double top = 0, second = -std::numeric_limits<double>::infinity();
      for (const auto& [code, lift] : lifts) {
        if (best == 0 || lift > top) {
          second = best == 0 ? second : top;
          best = code;
          top = lift;
        } else {
          second = std::max(second, lift);
        }
      }
      if (top < options.minLift || top - second < options.margin) continue;
      // A noun that another counter raises far more is that counter's
      // (第二弾の放送): the weaker one only follows it after any numbered
      // thing, and would rewrite a counter wherever the noun stands.
      if (strongest - top >= options.margin) continue;
      w.codes.push_back(best);
      if (report != nullptr) ++report->nouns[best];
    }
    if (!w.codes.empty()) out.push_back(std::move(w));
  }
  return out;
}

}  // namespace mkcontext
