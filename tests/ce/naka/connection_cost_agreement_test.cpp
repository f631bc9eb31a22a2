// How often the built-in connection costs prefer the analysis MeCab
// prefers, over the phrase list of tests/ce/naka/data/cost_phrases.txt (its
// header says what the rows hold). The floors are the shares measured when
// the table's generator last changed; a change that lowers one fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ce/naka/cal_sub_viterbi_strategy.h"
#include "ce/naka/connection_cost_calculator.h"
#include "quib_test_paths.h"

namespace {

using ccc::CalStrategy;
using ccc::CostKey;

constexpr int kUnreached = CalStrategy::ccc_ERROR_OR_NO_INIT_VALUE;

struct Item {
  bool word = false;
  std::vector<short> codes;  // word: its part-of-speech codes
  CostKey reading;           // ancillary word
  int klass = -1;            // ancillary word: a fixed class, or -1
};

struct Row {
  char group = 0;
  std::string text;
  std::vector<Item> analyses[2];
  int verdict = 0;  // 0 A, 1 B
};

// Half-width katakana (UTF-8) to reading units.
CostKey Reading(const std::string& utf8) {
  CostKey units;
  for (size_t i = 0; i + 2 < utf8.size(); i += 3) {
    auto b1 = static_cast<unsigned char>(utf8[i + 1]);
    auto b2 = static_cast<unsigned char>(utf8[i + 2]);
    units.push_back(static_cast<char16_t>(b1 == 0xBD ? b2 : b2 + 0x40));
  }
  return units;
}

std::vector<Item> ParseAnalysis(const std::string& text) {
  std::vector<Item> items;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    Item item;
    if (token[0] == '+') {
      std::string reading = token.substr(1);
      size_t slash = reading.find('/');
      if (slash != std::string::npos) {
        item.klass = std::stoi(reading.substr(slash + 1));
        reading.resize(slash);
      }
      item.reading = Reading(reading);
    } else {
      item.word = true;
      std::istringstream codes(token.substr(0, token.find('=')));
      std::string code;
      while (std::getline(codes, code, ','))
        item.codes.push_back(static_cast<short>(std::stoi(code)));
    }
    items.push_back(item);
  }
  return items;
}

std::vector<Row> ReadRows() {
  std::ifstream in(std::string(QUIB_TEST_SOURCE_DIR) + "/tests/ce/naka/data/cost_phrases.txt");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) f.push_back(field);
    if (f.size() != 5 || (f[4] != "A" && f[4] != "B")) continue;
    Row row;
    row.group = f[0][0];
    row.text = f[1];
    row.analyses[0] = ParseAnalysis(f[2]);
    row.analyses[1] = ParseAnalysis(f[3]);
    row.verdict = f[4] == "A" ? 0 : 1;
    rows.push_back(row);
  }
  return rows;
}

// The cheapest path through exactly these words (and classes, where fixed).
int RestrictedCost(ccc::CalSub_viterbiStrategy& s, const std::vector<Item>& items) {
  ccc::Lattice lattice;
  for (const Item& item : items) {
    if (item.word) {
      ccc::Column column;
      for (short code : item.codes) {
        ccc::SingleCost node;
        node.path.push_back(CostKey{static_cast<char16_t>(CalStrategy::ccc_KIGO_COLON),
                                    static_cast<char16_t>(code)});
        column.push_back(node);
      }
      lattice.push_back(column);
      continue;
    }
    auto id = s.huzokugo_id_map.find(item.reading);
    if (id == s.huzokugo_id_map.end()) return kUnreached;
    ccc::Lattice columns;
    s.huzokugo_create_count = 0;
    s.supplement_analyzer(columns, {CostKey(1, static_cast<char16_t>(id->second))});
    ccc::Column column;
    for (const ccc::SingleCost& node : columns[0]) {
      const CostKey& label = node.path[0];
      bool isClass = label[0] != static_cast<char16_t>(CalStrategy::ccc_KIGO_COLON);
      if (item.klass < 0 || (isClass && label[1] == item.klass)) column.push_back(node);
    }
    if (column.empty()) return kUnreached;
    lattice.push_back(column);
  }
  int best = kUnreached, sum = 0;
  s.tango_analyzer(lattice, 0, best, sum, nullptr, nullptr);
  return best;
}

// Whole clauses, coded as the selection codes them.
int ClauseCost(ccc::ConnectionCostCalculator& calc, const std::vector<Item>& items) {
  std::vector<short> codes;
  CostKey ancillary;
  auto flush = [&] {
    if (ancillary.empty()) return;
    codes.push_back(1);
    codes.push_back(static_cast<short>(ancillary.size()));
    for (char16_t u : ancillary) codes.push_back(static_cast<short>(u));
    ancillary.clear();
  };
  for (const Item& item : items) {
    if (item.word) {
      flush();
      codes.insert(codes.end(), {0, 0, static_cast<short>(item.codes.size())});
      codes.insert(codes.end(), item.codes.begin(), item.codes.end());
    } else {
      ancillary += item.reading;
    }
  }
  flush();
  codes.insert(codes.end(), {255, 255});
  ccc::CostResult r = calc.getCalResult_connectionCost(codes);
  return r.ok() ? r.cost : kUnreached;
}

TEST(ConnectionCostAgreement, PrefersWhatMeCabPrefersInMostPhrasesOfEachGroup) {
  std::vector<Row> rows = ReadRows();
  ASSERT_GE(rows.size(), 250u);
  ccc::CalSub_viterbiStrategy strategy(nullptr);
  ccc::ConnectionCostCalculator calc(std::make_unique<ccc::CalSub_viterbiStrategy>(nullptr),
                                     ccc::ConnectionCostCalculator::DEBUG_INFO_CREATE_OFF);
  std::map<char, int> total, agree;
  std::ostringstream misses;
  for (const Row& row : rows) {
    int cost[2];
    for (int i = 0; i < 2; ++i) {
      cost[i] = row.group == 'c' ? ClauseCost(calc, row.analyses[i])
                                 : RestrictedCost(strategy, row.analyses[i]);
    }
    ++total[row.group];
    // A tie or two unreachable analyses is no agreement.
    int cheaper = cost[0] < cost[1] ? 0 : cost[1] < cost[0] ? 1 : -1;
    if (cheaper == row.verdict) {
      ++agree[row.group];
    } else {
      misses << "  " << row.group << " " << row.text << ": MeCab "
             << "AB"[row.verdict] << ", costs " << cost[0] << " / " << cost[1] << "\n";
    }
  }
  // Floors in percent: the shares measured with this table (a 110 of 125,
  // b 92 of 110, c 32 of 57). Clause boundaries weigh least: without the
  // words' own costs, which MeCab has and the table does not, [ﾜﾀｼﾊ][ｲｼｬﾆ]
  // costs one more than [ﾜﾀｼ][ﾊｲｼｬﾆ] by the fixed noun, ﾊ and noun-pair
  // costs alone.
  const std::map<char, int> floors = {{'a', 88}, {'b', 83}, {'c', 56}};
  for (const auto& [group, floor] : floors) {
    double share = 100.0 * agree[group] / total[group];
    std::cout << "group " << group << ": " << agree[group] << " of " << total[group] << " ("
              << share << "%)\n";
    EXPECT_GE(share, floor) << "group " << group;
  }
  std::cout << "disagreements:\n" << misses.str();
}

}  // namespace
