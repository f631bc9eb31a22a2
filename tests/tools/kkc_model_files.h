// A language model of a few units in libkkc-data's sorted3 layout, written
// by a test: the unit keys' trie, the unigram, bigram and trigram records.
#ifndef QUIB_TESTS_TOOLS_KKC_MODEL_FILES_H
#define QUIB_TESTS_TOOLS_KKC_MODEL_FILES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <marisa.h>

#include "support/test_files.h"

namespace kkctest {

inline uint16_t Stored(double log10Prob) {
  return static_cast<uint16_t>(std::lround(log10Prob * (-65535.0 / 8)));
}

inline void Put16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}
inline void Put32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

// A model of a few units in the sorted3 layout.
class KkcModelFiles {
 public:
  KkcModelFiles(const std::string& dir, std::vector<std::string> keys)
      : dir_(dir), keys_(std::move(keys)) {
    marisa::Keyset set;
    for (const std::string& k : keys_) set.push_back(k.c_str());
    trie_.build(set);
    trie_.save((dir + "/data.1gram.index").c_str());
  }

  uint32_t Id(const std::string& key) {
    marisa::Agent agent;
    agent.set_query(key.c_str());
    EXPECT_TRUE(trie_.lookup(agent)) << key;
    return static_cast<uint32_t>(agent.key().id());
  }
  void Unigram(const std::string& key, double p, double backOff) {
    uni_[Id(key)] = {Stored(p), Stored(backOff)};
  }
  // `backOff` weighs a word after both units where the trigram is missing.
  void Bigram(const std::string& prev, const std::string& unit, double p, double backOff = 0) {
    bi_.push_back({Id(unit), Id(prev), Stored(p), Stored(backOff)});
  }
  void Trigram(const std::string& first, const std::string& second, const std::string& third,
               double p) {
    tri_.push_back({{Id(first), Id(second), Id(third)}, Stored(p)});
  }

  // Writes the files: the bigrams sorted by their first 8 bytes as bytes,
  // and each trigram naming its first two units' bigram record.
  void Write() {
    std::string uni;
    for (uint32_t id = 0; id < trie_.num_keys(); ++id) {
      const auto it = uni_.find(id);
      Put16(&uni, it != uni_.end() ? it->second[0] : Stored(-6));
      Put16(&uni, it != uni_.end() ? it->second[1] : 0);
      Put16(&uni, 0);
    }
    quibtest::WriteText(dir_ + "/data.1gram", uni);
    std::vector<std::string> records;
    for (const BigramRow& b : bi_) {
      std::string r;
      Put32(&r, b.unit);
      Put32(&r, b.prev);
      Put16(&r, b.cost);
      Put16(&r, b.backOff);
      records.push_back(r);
    }
    std::sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
      return std::memcmp(a.data(), b.data(), 8) < 0;
    });
    std::string bi;
    for (const std::string& r : records) bi += r;
    quibtest::WriteText(dir_ + "/data.2gram", bi);
    std::string tri;
    for (const TrigramRow& t : tri_) {
      std::string want;
      Put32(&want, t.units[1]);
      Put32(&want, t.units[0]);
      const auto at = std::find_if(records.begin(), records.end(), [&](const std::string& r) {
        return std::memcmp(r.data(), want.data(), 8) == 0;
      });
      ASSERT_NE(records.end(), at) << "a trigram needs the bigram of its first two units";
      Put32(&tri, t.units[2]);
      Put32(&tri, static_cast<uint32_t>(at - records.begin()));
      Put16(&tri, t.cost);
    }
    quibtest::WriteText(dir_ + "/data.3gram", tri);
  }

 private:
  struct BigramRow {
    uint32_t unit, prev;
    uint16_t cost, backOff;
  };
  struct TrigramRow {
    std::array<uint32_t, 3> units;
    uint16_t cost;
  };
  std::string dir_;
  std::vector<std::string> keys_;
  marisa::Trie trie_;
  std::map<uint32_t, std::array<uint16_t, 2>> uni_;
  std::vector<BigramRow> bi_;
  std::vector<TrigramRow> tri_;
};

}  // namespace kkctest

#endif  // QUIB_TESTS_TOOLS_KKC_MODEL_FILES_H
