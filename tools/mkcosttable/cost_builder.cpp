#include "tools/mkcosttable/cost_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "ce/naka/connection_cost_table.h"
#include "tools/mkdic/charset.h"
#include "tools/mkdic/ipadic_reader.h"
#include "tools/mkdic/reading_code.h"

namespace mkcost {

namespace {

struct SectionSpec {
  const char* name;
  int count;
  int lo;
  int hi;
  int perLeft;   // cheapest keys kept first for each left side
  int perRight;  // and for each right side
};

// Counts and value ranges the table must have, and how many of their
// cheapest keys the classes keep before the rest go to the likeliest joins.
constexpr SectionSpec kSpecs[kSectionCount] = {
    {"part of speech to class", 932, 0, 22, 0, 2},
    {"class to part of speech", 1744, 14, 37, 3, 0},
    {"part of speech pairs", 352, 18, 37, 2, 0},
    {"class pairs", 2196, 0, 20, 2, 1},
};
constexpr int kClassPairs = 337;
constexpr int kClassCostMax = 16;
constexpr int kClassLimit = 230;  // class numbers 0-229
constexpr int kCodeCount = 24;    // codes 1-24 have keys; 25 has only its word cost
// Class 0 is never followed by a part of speech, class 229 never by another
// class (the bounds of the two sections).
constexpr int kNoPosAfterClass = 0;
constexpr int kNoClassAfterClass = 229;
// A word cost of ipadic weighs its word by exp(-cost / kCostScale).
constexpr double kCostScale = 800.0;

bool ReadFile(const std::string& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

// Particles, auxiliaries and the dependent words that an ancillary part
// holds (tag: POS,sub1,sub2,sub3,conjugation type).
bool IsAncillaryTag(const std::string& tag) {
  size_t c1 = tag.find(',');
  std::string pos = tag.substr(0, c1);
  std::string sub1 =
      c1 == std::string::npos ? "" : tag.substr(c1 + 1, tag.find(',', c1 + 1) - c1 - 1);
  if (pos == "助詞" || pos == "助動詞") return true;
  if (pos == "動詞" || pos == "形容詞") return sub1 == "接尾" || sub1 == "非自立";
  if (pos == "名詞") return sub1 == "非自立" || sub1 == "特殊";
  return false;
}

// Particles written in katakana (デ, ノ, ヘ, ヲ, ワ) are spellings of the
// hiragana ones with ids of their own; they would only add near-copies of
// the real classes.
bool IsKatakanaOnly(const std::u16string& surface) {
  for (char16_t c : surface) {
    if ((c < u'\u30A1' || c > u'\u30FA') && c != u'\u30FC') return false;
  }
  return !surface.empty();
}

// A beginning of an ending list matches a reading when the reading starts
// with it and does not go on with a voicing mark (ｶ does not begin ｶﾞ).
bool BeginsWith(const Reading& reading, const Reading& beginning) {
  if (reading.compare(0, beginning.size(), beginning) != 0) return false;
  if (reading.size() == beginning.size()) return true;
  auto next = static_cast<unsigned char>(reading[beginning.size()]);
  return next != 0xDE && next != 0xDF;
}

// A side of a connection: the context ids a part of speech or a class
// stands for, with their weights, and the mean matrix row and column.
struct Side {
  std::vector<std::pair<int, double>> members;
  double total = 0;
  std::vector<double> row;  // mean cost from this side to each left id
  std::vector<double> col;  // mean cost from each right id to this side

  void Add(int id, double w) {
    members.emplace_back(id, w);
    total += w;
  }
  void Average(const Lexicon& lex) {
    row.assign(lex.idCount, 0.0);
    col.assign(lex.idCount, 0.0);
    for (auto [id, w] : members) {
      for (int j = 0; j < lex.idCount; ++j) {
        row[j] += w * lex.Cost(id, j);
        col[j] += w * lex.Cost(j, id);
      }
    }
    for (int j = 0; j < lex.idCount; ++j) {
      row[j] /= total;
      col[j] /= total;
    }
  }
};

// Mean connection cost from side a to side b.
double MeanCost(const Side& a, const Side& b) {
  double sum = 0;
  for (auto [id, w] : b.members) sum += w * a.row[id];
  return sum / b.total;
}

// A part of speech has two uses: the head of a clause (its independent
// words) and a subsidiary word inside an ancillary part (ipadic's dependent
// verbs, adjectives and nouns, such as the しまう of てしまう). A key
// joining it to a class serves both, so it costs what the cheaper use
// costs.
struct CodeSides {
  Side head;
  Side dependent;
};

double KeyCost(const Side& a, const Side& b) { return MeanCost(a, b); }
double KeyCost(const CodeSides& a, const Side& b) {
  double m = MeanCost(a.head, b);
  if (!a.dependent.members.empty()) m = std::min(m, MeanCost(a.dependent, b));
  return m;
}
double KeyCost(const Side& a, const CodeSides& b) {
  double m = MeanCost(a, b.head);
  if (!b.dependent.members.empty()) m = std::min(m, MeanCost(a, b.dependent));
  return m;
}
// Two parts of speech meet only as clause heads: a subsidiary word never
// follows a word without an ancillary word between them.
double KeyCost(const CodeSides& a, const CodeSides& b) { return MeanCost(a.head, b.head); }
double Weight(const Side& s) { return s.total; }
double Weight(const CodeSides& s) { return s.head.total + s.dependent.total; }

struct Pair {
  int reading = 0;
  int ipadicId = 0;
  int cost = 0;  // ipadic word cost
  int pinNumber = -1;
  int pinCost = 0;
};

struct Class {
  std::vector<int> ids;
  std::set<int> readings;
  int number = -1;
  bool alive = true;
  Side side;
};

struct Key {
  double m = 0;
  int a = 0;
  int b = 0;
  // How likely the join is met: its cost and how common its two sides are
  // (lower is likelier), as -log of exp(-m / 800) * weight(a) * weight(b).
  double rarity = 0;
  bool operator<(const Key& o) const { return std::tie(m, a, b) < std::tie(o.m, o.a, o.b); }
};

// Spreads values over [lo, hi] by rank, linearly between anchors: the
// lowest rank at lo, the highest at hi, and between them the longest run of
// pinned values that keeps rising with rank. Pins off that run are only
// written over their own keys afterwards, so that one pin cannot flatten a
// whole section.
std::vector<int> ScaleByRank(int n, int lo, int hi, const std::vector<std::pair<int, int>>& pins) {
  std::vector<std::pair<int, int>> inner;  // (rank, value)
  for (auto pin : pins) {
    // A pin at either end of the range says "free" or "dearest", not where
    // the scale passes: it would flatten everything on one side of it.
    if (pin.first > 0 && pin.first < n - 1 && pin.second > lo && pin.second < hi) {
      inner.push_back(pin);
    }
  }
  // Pins of one value anchor once, at their middle rank: anchoring each
  // would flatten the stretch between them.
  std::map<int, std::vector<int>> ranksOf;
  for (auto [rank, value] : inner) ranksOf[value].push_back(rank);
  inner.clear();
  for (auto& [value, ranks] : ranksOf) {
    std::sort(ranks.begin(), ranks.end());
    inner.emplace_back(ranks[ranks.size() / 2], value);
  }
  std::sort(inner.begin(), inner.end());
  size_t k = inner.size();
  std::vector<int> len(k, 1), prev(k, -1);
  for (size_t i = 0; i < k; ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (inner[j].second < inner[i].second && len[j] + 1 > len[i]) {
        len[i] = len[j] + 1;
        prev[i] = static_cast<int>(j);
      }
    }
  }
  std::vector<std::pair<int, int>> anchors;
  if (k > 0) {
    int best = static_cast<int>(std::max_element(len.begin(), len.end()) - len.begin());
    for (int i = best; i >= 0; i = prev[i]) anchors.push_back(inner[i]);
    std::reverse(anchors.begin(), anchors.end());
  }
  anchors.insert(anchors.begin(), {0, lo});
  anchors.push_back({n - 1, hi});
  std::vector<int> values(n, lo);
  for (size_t i = 0; i + 1 < anchors.size(); ++i) {
    auto [r0, v0] = anchors[i];
    auto [r1, v1] = anchors[i + 1];
    for (int r = r0; r <= r1; ++r) {
      double t = r1 == r0 ? 0.0 : static_cast<double>(r - r0) / (r1 - r0);
      values[r] = static_cast<int>(std::floor(v0 + (v1 - v0) * t + 0.5));
    }
  }
  return values;
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

}  // namespace

bool LoadIpadic(const std::string& dir, Lexicon* lex, std::string* error) {
  std::string left, right, utf8;
  if (!ReadFile(dir + "/left-id.def", &left, error) ||
      !ReadFile(dir + "/right-id.def", &right, error)) {
    return false;
  }
  // One class number serves both sides of a connection, which is sound
  // only because ipadic's two id lists are one.
  if (left != right) {
    *error = "left-id.def and right-id.def differ";
    return false;
  }
  if (!mkdic::ConvertCharset("EUC-JP", "UTF-8", left, &utf8, error)) return false;
  std::istringstream ids(utf8);
  std::string line;
  while (std::getline(ids, line)) {
    size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    int id = std::atoi(line.substr(0, space).c_str());
    if (id != static_cast<int>(lex->features.size())) {
      *error = "left-id.def: ids out of order at " + line;
      return false;
    }
    lex->features.push_back(line.substr(space + 1));
  }
  lex->idCount = static_cast<int>(lex->features.size());
  lex->weight.assign(lex->idCount, 0.0);
  lex->minCost.assign(lex->idCount, INT32_MAX);

  bool bad = false;
  auto sink = [&](const mkdic::IpadicEntry& e) {
    if (e.leftId != e.rightId || e.leftId < 0 || e.leftId >= lex->idCount) {
      bad = true;
      return;
    }
    lex->weight[e.leftId] += std::exp(-e.cost / kCostScale);
    lex->minCost[e.leftId] = std::min(lex->minCost[e.leftId], e.cost);
    if (!IsAncillaryTag(e.tag) || IsKatakanaOnly(e.surface)) return;
    std::string reading;
    if (!mkdic::KanaToReadingCode(e.reading, &reading)) return;
    auto [it, fresh] = lex->ancillary[reading].emplace(e.leftId, e.cost);
    if (!fresh) it->second = std::min(it->second, e.cost);
  };
  if (!mkdic::ReadIpadicDir(dir, sink, error)) return false;
  if (bad) {
    *error = "a lexicon entry has different or unknown context ids";
    return false;
  }

  std::string matrix;
  if (!ReadFile(dir + "/matrix.def", &matrix, error)) return false;
  const char* p = matrix.c_str();
  char* end = nullptr;
  long rows = std::strtol(p, &end, 10);
  long cols = std::strtol(end, &end, 10);
  if (rows != lex->idCount || cols != lex->idCount) {
    *error = "matrix.def does not have the size of left-id.def";
    return false;
  }
  lex->matrix.assign(static_cast<size_t>(rows) * cols, 0);
  size_t filled = 0;
  while (true) {
    p = end;
    long r = std::strtol(p, &end, 10);
    if (end == p) break;
    long l = std::strtol(end, &end, 10);
    long c = std::strtol(end, &end, 10);
    if (r < 0 || r >= rows || l < 0 || l >= cols || c < INT16_MIN || c > INT16_MAX) {
      *error = "matrix.def: bad line";
      return false;
    }
    lex->matrix[static_cast<size_t>(r) * cols + l] = static_cast<int16_t>(c);
    ++filled;
  }
  if (filled != lex->matrix.size()) {
    *error = "matrix.def: " + std::to_string(filled) + " costs, expected " +
             std::to_string(lex->matrix.size());
    return false;
  }
  return true;
}

bool BuildCostTable(const FixedRows& rows, const Choices& choices, const Lexicon& lex,
                    CostTable* table, std::string* report, std::string* error) {
  std::ostringstream log;
  std::map<Reading, int> idOf;
  for (size_t i = 0; i < rows.readings.size(); ++i)
    idOf.emplace(rows.readings[i], static_cast<int>(i));
  auto known = [&](const Reading& r, const char* what) {
    if (idOf.count(r)) return true;
    *error = std::string(what) + " names " + ReadingToText(r) + ", which is no ancillary reading";
    return false;
  };
  for (const auto& [r, t] : choices.aliases) {
    if (!known(r, "an alias")) return false;
  }
  for (const auto& [r, id] : choices.synthetic) {
    if (!known(r, "a synthetic class") || id < 0 || id >= lex.idCount) return false;
  }
  for (const ClassPin& pin : choices.classPins) {
    if (!known(pin.reading, "a class pin")) return false;
    if (pin.ipadicId < 0 || pin.ipadicId >= lex.idCount || pin.number < 0 ||
        pin.number >= kClassLimit || pin.cost < 0 || pin.cost > kClassCostMax) {
      *error = "class pin of " + ReadingToText(pin.reading) + " out of bounds";
      return false;
    }
  }

  // 1. Pairs of a reading and an ipadic context id.
  const int readingCount = static_cast<int>(rows.readings.size());
  std::vector<Pair> pairs;
  std::vector<bool> pinnedReading(readingCount, false);
  for (int k = 0; k < readingCount; ++k) {
    const Reading& r = rows.readings[k];
    size_t before = pairs.size();
    for (const ClassPin& pin : choices.classPins) {
      if (pin.reading != r) continue;
      pairs.push_back({k, pin.ipadicId, lex.minCost[pin.ipadicId], pin.number, pin.cost});
      pinnedReading[k] = true;
    }
    if (pinnedReading[k]) continue;
    auto synthetic = choices.synthetic.find(r);
    if (synthetic != choices.synthetic.end()) {
      pairs.push_back({k, synthetic->second, lex.minCost[synthetic->second]});
      continue;
    }
    auto alias = choices.aliases.find(r);
    const Reading& target = alias == choices.aliases.end() ? r : alias->second;
    auto found = lex.ancillary.find(target);
    if (found != lex.ancillary.end()) {
      for (auto [id, cost] : found->second) pairs.push_back({k, id, cost});
    }
    if (pairs.size() == before) {
      *error = "no ipadic ancillary word reads " + ReadingToText(target) + " (reading " +
               ReadingToText(r) + "): give it an alias or a synthetic class";
      return false;
    }
  }
  log << "Ancillary-word classes\n  " << pairs.size() << " pairs of a reading and an ipadic id\n";
  if (static_cast<int>(pairs.size()) < kClassPairs) {
    *error = "only " + std::to_string(pairs.size()) + " pairs, the table needs " +
             std::to_string(kClassPairs);
    return false;
  }

  // 2. Cut to the table's count: the rarest pair of a reading that has
  // several goes first.
  std::vector<int> perReading(readingCount, 0);
  for (const Pair& p : pairs) ++perReading[p.reading];
  std::vector<size_t> order(pairs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    return std::make_tuple(-pairs[x].cost, -pairs[x].reading, -pairs[x].ipadicId) <
           std::make_tuple(-pairs[y].cost, -pairs[y].reading, -pairs[y].ipadicId);
  });
  std::vector<bool> dropped(pairs.size(), false);
  size_t kept = pairs.size();
  for (size_t i : order) {
    if (kept == static_cast<size_t>(kClassPairs)) break;
    const Pair& p = pairs[i];
    if (pinnedReading[p.reading] || perReading[p.reading] < 2) continue;
    dropped[i] = true;
    --perReading[p.reading];
    --kept;
    log << "  drop " << ReadingToText(rows.readings[p.reading]) << " / ipadic " << p.ipadicId
        << " (" << lex.features[p.ipadicId] << ", cost " << p.cost << ")\n";
  }
  if (kept != static_cast<size_t>(kClassPairs)) {
    *error = "cannot cut the pairs down to " + std::to_string(kClassPairs);
    return false;
  }
  std::vector<Pair> keptPairs;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (!dropped[i]) keptPairs.push_back(pairs[i]);
  }
  pairs.swap(keptPairs);

  // 3. One class per ipadic id.
  std::vector<Class> classes;
  std::map<int, int> classOfId;
  for (const Pair& p : pairs) {
    auto [it, fresh] = classOfId.emplace(p.ipadicId, static_cast<int>(classes.size()));
    if (fresh) {
      classes.emplace_back();
      classes.back().ids.push_back(p.ipadicId);
    }
    Class& c = classes[it->second];
    c.readings.insert(p.reading);
    if (p.pinNumber >= 0) {
      if (c.number >= 0 && c.number != p.pinNumber) {
        *error = "ipadic id " + std::to_string(p.ipadicId) + " is pinned to two classes";
        return false;
      }
      c.number = p.pinNumber;
    }
  }
  for (Class& c : classes) {
    for (int id : c.ids) c.side.Add(id, std::max(lex.weight[id], 1e-12));
    c.side.Average(lex);
  }
  log << "  " << classes.size() << " classes before merging\n";

  // 4. Merge the closest classes until the numbers suffice. Two pinned
  // classes stay apart, classes 0 and 229 take nobody in, and two classes of
  // one reading stay apart (a reading has each class once).
  auto distance = [&](const Class& x, const Class& y) {
    double d = 0;
    for (int j = 0; j < lex.idCount; ++j)
      d += std::fabs(x.side.row[j] - y.side.row[j]) + std::fabs(x.side.col[j] - y.side.col[j]);
    return d;
  };
  auto mergeable = [&](const Class& x, const Class& y) {
    if (x.number >= 0 && y.number >= 0) return false;
    for (int n : {x.number, y.number}) {
      if (n == kNoPosAfterClass || n == kNoClassAfterClass) return false;
    }
    for (int r : x.readings) {
      if (y.readings.count(r)) return false;
    }
    return true;
  };
  const size_t n = classes.size();
  std::vector<std::vector<double>> dist(n, std::vector<double>(n, 0.0));
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) dist[i][j] = dist[j][i] = distance(classes[i], classes[j]);
  }
  size_t alive = n;
  while (alive > static_cast<size_t>(kClassLimit)) {
    double best = HUGE_VAL;
    size_t bi = 0, bj = 0;
    for (size_t i = 0; i < n; ++i) {
      if (!classes[i].alive) continue;
      for (size_t j = i + 1; j < n; ++j) {
        if (classes[j].alive && dist[i][j] < best && mergeable(classes[i], classes[j])) {
          best = dist[i][j];
          bi = i;
          bj = j;
        }
      }
    }
    if (best == HUGE_VAL) {
      *error = "classes cannot be merged down to " + std::to_string(kClassLimit);
      return false;
    }
    Class& into = classes[bi];
    Class& from = classes[bj];
    log << "  merge ipadic";
    for (int id : from.ids) log << " " << id;
    log << " into";
    for (int id : into.ids) log << " " << id;
    log << " (distance " << Num(best) << ")\n";
    for (int id : from.ids) {
      into.ids.push_back(id);
      classOfId[id] = static_cast<int>(bi);
    }
    into.readings.insert(from.readings.begin(), from.readings.end());
    if (into.number < 0) into.number = from.number;
    for (auto m : from.side.members) into.side.Add(m.first, m.second);
    into.side.Average(lex);
    from.alive = false;
    --alive;
    for (size_t j = 0; j < n; ++j) {
      if (classes[j].alive && j != bi) dist[bi][j] = dist[j][bi] = distance(into, classes[j]);
    }
  }

  // 5. Numbers: the pinned ones, then the rest in order of first use.
  std::set<int> used;
  for (const Class& c : classes) {
    if (c.alive && c.number >= 0) used.insert(c.number);
  }
  int next = 0;
  for (const Pair& p : pairs) {
    Class& c = classes[classOfId[p.ipadicId]];
    if (c.number >= 0) continue;
    while (used.count(next)) ++next;
    if (next >= kClassLimit) {
      *error = "more classes than numbers";
      return false;
    }
    c.number = next;
    used.insert(next);
  }
  std::map<int, const Class*> byNumber;
  for (const Class& c : classes) {
    if (c.alive) byNumber[c.number] = &c;
  }
  log << "  " << byNumber.size() << " classes:\n";
  for (const auto& [number, c] : byNumber) {
    log << "    " << number << ":";
    for (int r : c->readings) log << " " << ReadingToText(rows.readings[r]);
    log << "  (ipadic";
    for (int id : c->ids) log << " " << id;
    log << ")\n";
  }

  // 6. Word costs by rank of the ipadic cost: the commonest third costs 0,
  // the rest rise to 16 for the rarest.
  std::vector<size_t> byCost(pairs.size());
  for (size_t i = 0; i < byCost.size(); ++i) byCost[i] = i;
  std::stable_sort(byCost.begin(), byCost.end(),
                   [&](size_t x, size_t y) { return pairs[x].cost < pairs[y].cost; });
  std::vector<int> wordCost(pairs.size(), 0);
  for (size_t rank = 0; rank < byCost.size(); ++rank) {
    double f = static_cast<double>(rank) / (byCost.size() - 1);
    double v = f < 1.0 / 3 ? 0.0 : kClassCostMax * (f - 1.0 / 3) * 1.5;
    wordCost[byCost[rank]] = std::min(kClassCostMax, static_cast<int>(std::floor(v + 0.5)));
  }
  table->classes.clear();
  std::set<std::pair<int, int>> seenPair;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    int number = classes[classOfId[p.ipadicId]].number;
    if (!seenPair.emplace(p.reading, number).second) {
      *error = "reading " + ReadingToText(rows.readings[p.reading]) + " has class " +
               std::to_string(number) + " twice";
      return false;
    }
    table->classes.push_back({p.pinNumber >= 0 ? p.pinCost : wordCost[i], p.reading, number});
  }
  std::sort(table->classes.begin(), table->classes.end(), [](const Triple& x, const Triple& y) {
    return std::tie(x.a, x.b) < std::tie(y.a, y.b);
  });

  // 7. The sides of the cost sections.
  std::vector<CodeSides> codes(kCodeCount + 1);
  for (int id = 0; id < lex.idCount; ++id) {
    if (lex.weight[id] <= 0) continue;
    std::set<std::pair<int, bool>> added;
    for (const PosPattern& p : choices.pos) {
      if (p.code <= kCodeCount && !added.count({p.code, p.dependent}) &&
          FeatureMatches(p.fields, lex.features[id])) {
        (p.dependent ? codes[p.code].dependent : codes[p.code].head).Add(id, lex.weight[id]);
        added.insert({p.code, p.dependent});
      }
    }
  }
  log << "\nParts of speech (ipadic ids as a clause head / as a subsidiary word)\n";
  for (int c = 1; c <= kCodeCount; ++c) {
    if (codes[c].head.members.empty()) {
      *error = "part-of-speech code " + std::to_string(c) + " matches no ipadic id";
      return false;
    }
    codes[c].head.Average(lex);
    if (!codes[c].dependent.members.empty()) codes[c].dependent.Average(lex);
    log << "  " << c << " " << rows.names[c - 1] << ": " << codes[c].head.members.size() << " / "
        << codes[c].dependent.members.size() << "\n";
  }
  auto formAllows = [&](int code, const Class& c) {
    auto forms = choices.forms.find(code);
    if (forms == choices.forms.end()) return true;
    for (int list : forms->second) {
      auto beginnings = choices.formLists.find(list);
      if (beginnings == choices.formLists.end()) continue;
      for (const Reading& e : beginnings->second) {
        for (int r : c.readings) {
          if (BeginsWith(rows.readings[r], e)) return true;
        }
      }
    }
    return false;
  };

  // 8. Each section: every key its bounds allow, cheapest first; the pins
  // and then the cheapest up to the count; values by rank.
  for (int s = 0; s < kSectionCount; ++s) {
    const SectionSpec& spec = kSpecs[s];
    std::vector<Key> keys;
    auto consider = [&](int a, int b, const auto& x, const auto& y) {
      if (choices.forbidden.count({s, a, b})) return;
      double m = KeyCost(x, y);
      keys.push_back({m, a, b, m / kCostScale - std::log(Weight(x)) - std::log(Weight(y))});
    };
    for (int a = 1; a <= kCodeCount; ++a) {
      if (s == kPosClass) {
        for (const auto& [number, c] : byNumber) {
          if (formAllows(a, *c)) consider(a, number, codes[a], c->side);
        }
      } else if (s == kPosPos) {
        for (int b = 1; b <= kCodeCount; ++b) consider(a, b, codes[a], codes[b]);
      }
    }
    for (const auto& [number, c] : byNumber) {
      if (s == kClassPos && number != kNoPosAfterClass) {
        for (int b = 1; b <= kCodeCount; ++b) consider(number, b, c->side, codes[b]);
      } else if (s == kClassClass && number != kNoClassAfterClass) {
        for (const auto& [other, d] : byNumber) {
          if (other != kNoClassAfterClass) consider(number, other, c->side, d->side);
        }
      }
    }
    std::sort(keys.begin(), keys.end());
    std::map<std::pair<int, int>, int> pinned;
    for (const CostPin& pin : choices.costPins) {
      if (pin.section == s) pinned[{pin.a, pin.b}] = pin.value;
    }
    std::vector<Key> chosen;
    std::set<std::pair<int, int>> taken;
    for (const auto& [ab, value] : pinned) {
      // A structured binding cannot be captured before C++20: name the pair.
      const std::pair<int, int>& pair = ab;
      auto it = std::find_if(keys.begin(), keys.end(),
                             [&](const Key& k) { return k.a == pair.first && k.b == pair.second; });
      if (it == keys.end() || value < spec.lo || value > spec.hi) {
        *error = std::string(spec.name) + ": the pinned key (" + std::to_string(ab.first) + ", " +
                 std::to_string(ab.second) + ") is outside the section's bounds";
        return false;
      }
      chosen.push_back(*it);
      taken.insert(ab);
    }
    // Codes every class must reach (a noun clause can follow any clause).
    for (const auto& [section, code] : choices.reach) {
      if (section != s) continue;
      for (const Key& k : keys) {
        if (static_cast<int>(chosen.size()) == spec.count) break;
        if ((s == kClassPos ? k.b : k.a) == code && taken.insert({k.a, k.b}).second)
          chosen.push_back(k);
      }
    }
    // Every class (the part of speech before it, or the words after it)
    // keeps its own cheapest keys, so that no class is left without a way
    // in or out just because all its joins are dear in ipadic; the rest go
    // to the joins most often met.
    std::vector<Key> byRarity = keys;
    std::stable_sort(byRarity.begin(), byRarity.end(),
                     [](const Key& x, const Key& y) { return x.rarity < y.rarity; });
    std::map<int, int> perLeft, perRight;
    for (const Key& k : byRarity) {
      if (static_cast<int>(chosen.size()) == spec.count) break;
      bool left = perLeft[k.a] < spec.perLeft, right = perRight[k.b] < spec.perRight;
      if ((!left && !right) || taken.count({k.a, k.b})) continue;
      if (left) ++perLeft[k.a];
      if (right) ++perRight[k.b];
      taken.insert({k.a, k.b});
      chosen.push_back(k);
    }
    for (const Key& k : byRarity) {
      if (static_cast<int>(chosen.size()) == spec.count) break;
      if (taken.insert({k.a, k.b}).second) chosen.push_back(k);
    }
    if (static_cast<int>(chosen.size()) != spec.count) {
      *error =
          std::string(spec.name) + ": only " + std::to_string(chosen.size()) + " keys possible";
      return false;
    }
    std::sort(chosen.begin(), chosen.end());
    std::vector<std::pair<int, int>> pinRanks;
    for (int r = 0; r < spec.count; ++r) {
      auto it = pinned.find({chosen[r].a, chosen[r].b});
      if (it != pinned.end()) pinRanks.emplace_back(r, it->second);
    }
    std::vector<int> values = ScaleByRank(spec.count, spec.lo, spec.hi, pinRanks);
    std::map<std::pair<int, int>, int> valueOf;
    for (int r = 0; r < spec.count; ++r) valueOf[{chosen[r].a, chosen[r].b}] = values[r];
    if (s == kPosPos) {
      // ipadic has one base form for the conclusive and the attributive:
      // the attributive joins a following word more cheaply.
      for (auto [conclusive, attributive] : choices.splits) {
        for (int b = 1; b <= kCodeCount; ++b) {
          auto x = valueOf.find({conclusive, b});
          auto y = valueOf.find({attributive, b});
          if (x == valueOf.end() || y == valueOf.end()) continue;
          int base = (x->second + y->second + 1) / 2;
          x->second = std::clamp(base + 2, spec.lo, spec.hi);
          y->second = std::clamp(base - 2, spec.lo, spec.hi);
        }
      }
    }
    for (const auto& [ab, value] : pinned) valueOf[ab] = value;
    auto& out = table->sections[s];
    out.clear();
    for (const auto& [ab, value] : valueOf) out.push_back({value, ab.first, ab.second});
    log << "\n"
        << spec.name << ": " << keys.size() << " possible keys, " << spec.count
        << " kept (mean ipadic cost " << Num(chosen.front().m) << " to " << Num(chosen.back().m)
        << "), values " << spec.lo << " to " << spec.hi << "; pins in rank order:";
    for (auto [rank, value] : pinRanks) log << " " << rank << "=" << value;
    log << "\n";
  }
  log << "\nChoices\n";
  for (const std::string& line : choices.lines) log << "  " << line << "\n";
  *report += log.str();
  return true;
}

bool WriteCostBlock(const FixedRows& rows, const CostTable& table, std::vector<uint8_t>* block,
                    std::string* error) {
  using namespace ccc;
  block->assign(kCostTableSize, 0);
  if (rows.names.size() != kCostNameRows) {
    *error = "the table needs 24 names";
    return false;
  }
  for (size_t i = 0; i < kCostNameRows; ++i) {
    const std::string& name = rows.names[i];
    if (name.size() >= kCostNameRowBytes) {
      *error = "name " + name + " is too long";
      return false;
    }
    std::copy(name.begin(), name.end(), block->begin() + i * kCostNameRowBytes);
  }
  size_t pos = 0, limit = 0;
  bool fits = true;
  auto start = [&](size_t offset, size_t next) {
    pos = offset;
    limit = next;
  };
  auto word = [&](int v) {
    if (pos + 2 > limit) {
      fits = false;
      return;
    }
    (*block)[pos] = static_cast<uint8_t>(v & 0xFF);
    (*block)[pos + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    pos += 2;
  };
  start(kCostOffsetSubsidiary, kCostOffsetHinshiToClass);
  for (const SubsidiaryWord& s : rows.subsidiary) {
    word(s.cost);
    word(s.code);
    word(static_cast<int>(s.reading.size()));
    for (char c : s.reading) word(static_cast<unsigned char>(c));
  }
  // The reader stops at cost and code 255; the third word keeps the record
  // shape.
  word(kCostEndMark);
  word(kCostEndMark);
  word(0);
  const size_t offsets[kSectionCount] = {kCostOffsetHinshiToClass, kCostOffsetClassToHinshi,
                                         kCostOffsetHinshiToHinshi, kCostOffsetClassToClass};
  const size_t ends[kSectionCount] = {kCostOffsetClassToHinshi, kCostOffsetHinshiToHinshi,
                                      kCostOffsetClassToClass, kCostOffsetClasses};
  for (int s = 0; s < kSectionCount; ++s) {
    start(offsets[s], ends[s]);
    for (const Triple& t : table.sections[s]) {
      word(t.v);
      word(t.a);
      word(t.b);
    }
    for (int i = 0; i < 3; ++i) word(kCostEndMark);
  }
  start(kCostOffsetClasses, kCostOffsetReadings);
  for (const Triple& t : table.classes) {
    word(t.a);
    word(t.b);
    word(t.v);
  }
  word(kCostEndMark);
  word(kCostEndMark);
  start(kCostOffsetReadings, kCostTableSize);
  for (const Reading& r : rows.readings) {
    word(static_cast<int>(r.size()));
    for (char c : r) word(static_cast<unsigned char>(c));
  }
  word(kCostEndMark);
  if (!fits || pos != kCostTableSize) {
    *error = fits ? "the readings do not end the block at its last byte"
                  : "a section runs into the next one";
    return false;
  }
  return true;
}

}  // namespace mkcost
