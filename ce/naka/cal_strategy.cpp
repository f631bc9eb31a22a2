/*
 * Loads a block of connection costs into lookup maps and prices a path of word labels with them. A
 * label is either a reading id followed by a class, or a colon marker followed by a part-of-speech
 * code. The constructor reads the readings first, because the ids it gives them are what the later
 * sections and the candidate map refer to. cost_analyzer then looks up each label and, through
 * ConnectionKey, each neighbouring pair; a pair or label without an entry makes the path
 * impossible.
 */
#include "ce/naka/cal_strategy.h"

#include "ce/naka/connection_cost_table.h"

namespace ccc {

namespace {

constexpr size_t kCodeCount = 25;  // part-of-speech codes 1-25

// Reads the little-endian words of one section of the block, never past the
// start of the next section.
class SectionReader {
 public:
  SectionReader(const unsigned char* block, size_t offset, size_t end)
      : m_block(block), m_pos(offset), m_end(end) {}
  // Answers false at the end of the section's room.
  bool Read(short* value) {
    // A single byte left over is not a word, and *value is then left as it was.
    if (m_pos + 2 > m_end) return false;
    *value = static_cast<short>(m_block[m_pos] | (m_block[m_pos + 1] << 8));
    m_pos += 2;
    return true;
  }
  // The next n words as reading units.
  bool ReadUnits(int n, CostKey* units) {
    // A length of 0 or less gives an empty reading and counts as success; on failure the units
    // read so far remain.
    units->clear();
    for (int i = 0; i < n; ++i) {
      short unit = 0;
      if (!Read(&unit)) return false;
      units->push_back(static_cast<char16_t>(unit));
    }
    return true;
  }

 private:
  const unsigned char* m_block;
  size_t m_pos;
  size_t m_end;
};

// Reads triples until three words of 255 (two for the class section).
template <typename Sink>
void ReadTriples(const unsigned char* block, size_t offset, size_t end, bool twoWordMark,
                 Sink sink) {
  SectionReader in(block, offset, end);
  short x = 0, y = 0, z = 0;
  while (in.Read(&x) && in.Read(&y)) {
    // Has to be tested before the third word is read, since the class section ends after two
    // marks. In the other sections 255, 255 with a different third word is an ordinary entry.
    if (x == kCostEndMark && y == kCostEndMark && twoWordMark) return;
    if (!in.Read(&z)) return;
    if (x == kCostEndMark && y == kCostEndMark && z == kCostEndMark) return;
    sink(x, y, z);
  }
}

CostKey Units(std::initializer_list<short> units) {
  CostKey key;
  for (short u : units) key.push_back(static_cast<char16_t>(u));
  return key;
}

}  // namespace

// A null table selects the built-in block.
CalStrategy::CalStrategy(const short* table) {
  const auto* block =
      table != nullptr ? reinterpret_cast<const unsigned char*>(table) : g_abyConnectionCostTable;
  kigo_slash = Units({ccc_KIGO_SLASH});
  kigo_colon = Units({ccc_KIGO_COLON});

  {
    SectionReader in(block, kCostOffsetReadings, kCostTableSize);
    short n = 0;
    CostKey reading;
    while (in.Read(&n) && n != kCostEndMark && in.ReadUnits(n, &reading)) {
      // The id is the map's size before insertion, so readings A, B, A, C get 0, 1, none and 2: a
      // repeated reading uses up no number.
      auto id = static_cast<short>(huzokugo_id_map.size());
      if (huzokugo_id_map.emplace(reading, id).second) huzokugo_yomi_map[id] = reading;
      if (n > huzokugo_max_length) huzokugo_max_length = n;
    }
  }
  ReadTriples(block, kCostOffsetClasses, kCostOffsetReadings, true, [&](short a, short b, short v) {
    cost_map.emplace(Units({a, b}), v);
  });
  // Part-of-speech labels cost nothing by themselves, but they need an entry, or cost_analyzer
  // would fail each path that holds one.
  for (size_t c = 1; c <= kCodeCount; ++c)
    cost_map.emplace(Units({ccc_KIGO_COLON, static_cast<short>(c)}), 0);
  // Connection sections store the cost first, unlike the class section, where it comes last. The
  // four key forms differ in where the colon marker stands, so class 3 and code 3 never share a
  // key.
  ReadTriples(block, kCostOffsetClassToClass, kCostOffsetClasses, false,
              [&](short v, short a, short b) {
                cost_map.emplace(Units({a, ccc_KIGO_SLASH, b}), v);
              });
  ReadTriples(block, kCostOffsetHinshiToHinshi, kCostOffsetClassToClass, false,
              [&](short v, short a, short b) {
                cost_map.emplace(Units({ccc_KIGO_COLON, a, ccc_KIGO_SLASH, ccc_KIGO_COLON, b}), v);
              });
  ReadTriples(block, kCostOffsetClassToHinshi, kCostOffsetHinshiToHinshi, false,
              [&](short v, short a, short b) {
                cost_map.emplace(Units({a, ccc_KIGO_SLASH, ccc_KIGO_COLON, b}), v);
              });
  ReadTriples(block, kCostOffsetHinshiToClass, kCostOffsetClassToHinshi, false,
              [&](short v, short a, short b) {
                cost_map.emplace(Units({ccc_KIGO_COLON, a, ccc_KIGO_SLASH, b}), v);
              });
  {
    SectionReader in(block, kCostOffsetSubsidiary, kCostOffsetHinshiToClass);
    short v = 0, p = 0, n = 0;
    CostKey reading;
    while (in.Read(&v) && in.Read(&p) && !(v == kCostEndMark && p == kCostEndMark) && in.Read(&n) &&
           in.ReadUnits(n, &reading)) {
      // A reading of the readings section keeps its id; another gets the
      // next one but no entry in huzokugo_yomi_map.
      auto found =
          huzokugo_id_map.emplace(reading, static_cast<short>(huzokugo_id_map.size())).first;
      // Filed under the reading's id: the cost, then the part-of-speech label the reading can
      // take.
      huzokugo_candidate_map.emplace(Units({found->second}),
                                     std::make_pair(int{v}, Units({ccc_KIGO_COLON, p})));
    }
  }
  // Second pass over the class section, now keyed by the reading id alone: the triple 4, 2, 30
  // files cost 30 and class 2 under id 4.
  ReadTriples(block, kCostOffsetClasses, kCostOffsetReadings, true, [&](short a, short b, short v) {
    huzokugo_candidate_map.emplace(Units({a}), std::make_pair(int{v}, Units({b})));
  });
  // The names sit at the very start of the block in rows of fixed width; a name that fills its row
  // has no terminator, so the width ends it.
  for (size_t row = 0; row < kCostNameRows; ++row) {
    const auto* name = reinterpret_cast<const char*>(block + row * kCostNameRowBytes);
    size_t len = 0;
    while (len < kCostNameRowBytes && name[len] != '\0') ++len;
    hinshi_names.emplace_back(name, len);
  }
  hinshi_names.emplace_back();
}

CalStrategy::~CalStrategy() = default;

// Drops the reading id, because connection costs depend on the class only. The labels {12, 3} and
// {colon, 7} give {3, slash, colon, 7}, the form in which the constructor stored them.
CostKey CalStrategy::ConnectionKey(const CostKey& left, const CostKey& right) const {
  auto side = [](const CostKey& label) {
    if (!label.empty() && label[0] == static_cast<char16_t>(ccc_KIGO_COLON)) return label;
    return label.size() > 1 ? label.substr(1, 1) : CostKey();
  };
  return side(left) + kigo_slash + side(right);
}

// Adds word costs and the costs between neighbours. Word costs 10 and 20 with a connection of 5
// and a prior of 3 return 38. A missing entry doesn't stop the loops, so the trace shows -1 at
// every gap. With connectOnly the word costs stay 0.
int CalStrategy::cost_analyzer(const Path& path, int prior, bool connectOnly, int bound,
                               std::vector<std::string>* lines) {
  int total = 0;
  bool failed = false;
  const size_t n = path.size();
  // The test for n avoids n - 1 wrapping round on an empty path.
  std::vector<int> wordCosts(n, 0), connectCosts(n > 0 ? n - 1 : 0, 0);
  if (!connectOnly) {
    for (size_t i = 0; i < n; ++i) {
      auto it = cost_map.find(path[i]);
      if (it == cost_map.end()) {
        failed = true;
        wordCosts[i] = -1;
      } else {
        total += it->second;
        wordCosts[i] = it->second;
      }
    }
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    auto it = cost_map.find(ConnectionKey(path[i], path[i + 1]));
    if (it == cost_map.end()) {
      failed = true;
      connectCosts[i] = -1;
    } else {
      total += it->second;
      connectCosts[i] = it->second;
    }
  }
  if (lines != nullptr && n > 0) {
    std::string line;
    for (size_t i = 0; i + 1 < n; ++i) {
      add_debug(line, path[i], wordCosts[i]);
      add_debug(line, CostKey(), connectCosts[i]);
    }
    add_debug(line, path[n - 1], wordCosts[n - 1]);
    if (failed) {
      line += "= -1";
    } else {
      line += "= " + std::to_string(total);
      if (prior > 0) line += " (+" + std::to_string(prior) + ")";
      if (prior < 0) line += " (" + std::to_string(prior) + ")";
    }
    // Lines that beat the bound go to the front, and equal, worse or failed ones to the end. The
    // prior is not part of this comparison, only of the value returned.
    if (!failed && (bound == ccc_ERROR_OR_NO_INIT_VALUE || total < bound)) {
      lines->insert(lines->begin(), line);
    } else {
      lines->push_back(line);
    }
  }
  return failed ? ccc_ERROR_OR_NO_INIT_VALUE : total + prior;
}

// An empty label stands for a connection and prints only its cost in square brackets.
void CalStrategy::add_debug(std::string& line, const CostKey& label, int cost) {
  const std::string value = std::to_string(cost);
  if (label.empty()) {
    line += "[" + value + "] ";
  } else if (label[0] == static_cast<char16_t>(ccc_KIGO_COLON)) {
    size_t code = label.size() > 1 ? label[1] : 0;
    if (code >= 1 && code <= hinshi_names.size()) line += hinshi_names[code - 1];
    line += "(" + value + ") ";
  } else {
    // An id that came only from the subsidiary section has no reading here, so the lookup yields
    // an empty one and just the class and cost are printed.
    const CostKey& reading = huzokugo_yomi_map[static_cast<short>(label[0])];
    for (char16_t unit : reading) line += static_cast<char>(unit & 0xFF);
    line += "<" + std::to_string(label.size() > 1 ? label[1] : 0) + ">(" + value + ") ";
  }
}

}  // namespace ccc
