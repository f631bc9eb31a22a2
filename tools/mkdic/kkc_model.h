// Reader of libkkc-data's language model (Debian package libkkc-data): the
// unigram probability of every unit the model knows.
//
// A unit is a word as the model's corpus was cut: "reading/notation", the
// reading in hiragana, verbs and adjectives cut at the stem as the system
// dictionary stores them (か/書 + い/い, たべ/食べ, たか/高). The model folder
// holds, among others:
//   data.1gram.index  a marisa trie of the unit keys; a key's id in the trie
//                     is its unit number;
//   data.1gram        6 bytes per unit number: the unit's log probability
//                     (uint16, little-endian), its back-off weight (uint16)
//                     and two unused bytes.
//   data.2gram        12-byte records: the unit, the unit before it (uint32
//                     each), the log probability of the pair and its back-off
//                     weight (uint16 each), sorted by their first 8 bytes
//                     compared as bytes;
//   data.3gram        10-byte records: the unit, the number of the data.2gram
//                     record of the two units before it (uint32 each) and the
//                     log probability (uint16).
// A stored value v stands for the log10 probability v * (-8 / 65535). A pair
// missing from data.2gram backs off: log P(w|p) = back-off(p) + log P(w).
#ifndef QUIB_TOOLS_MKDIC_KKC_MODEL_H
#define QUIB_TOOLS_MKDIC_KKC_MODEL_H

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marisa {
class Trie;
}

namespace mkdic {

struct KkcUnit {
  std::string reading;   // hiragana, UTF-8
  std::string notation;  // UTF-8
  double log10Prob = 0;
};

using KkcUnitSink = std::function<void(const KkcUnit&)>;

// The log10 probability a stored cost stands for.
double KkcLog10Prob(uint16_t stored);

// The model's files: little-endian fields, a whole file read, the unit
// index; a failure names the file and the package that installs it.
uint16_t KkcU16(const unsigned char* p);
uint32_t KkcU32(const unsigned char* p);
bool ReadKkcFile(const std::string& path, std::vector<unsigned char>* data, std::string* error);
bool LoadKkcTrie(const std::string& path, marisa::Trie* trie, std::string* error);

// Feeds every unit of the model in `dir` (sorted3 layout) to `sink`; keys
// that SplitKkcKey refuses (the sentence start) are skipped, and the
// sentence end "</s>" comes as the reading "<", which is no kana. A missing or damaged file
// ends the read with a message naming it.
bool ReadKkcUnigrams(const std::string& dir, const KkcUnitSink& sink, std::string* error);

// Three units of the model's trigrams: a word, a particle and a word, with
// how much the first word raises the third's probability after the
// particle: log10 P(third | first particle) - log10 P(third | particle).
struct KkcTriple {
  KkcUnit first;
  std::string particle;  // the particle unit's reading
  KkcUnit third;
  double lift = 0;
  double log10Prob = 0;          // log10 P(third | first particle)
  double particleLog10Prob = 0;  // log10 P(particle | first)
  // A reading the model writes as a verb's stem and one kana of its ending
  // (い/行 + き/き for いき), not as a unit of its own: it competes with the
  // units of that reading in its context but names no word of it.
  bool stemAndKana = false;
};

using KkcTripleSink = std::function<void(const KkcTriple&)>;

// Feeds every trigram of the model in `dir` whose middle unit is one of
// `particles` (units "X/X", X in hiragana) and whose lift is at least
// `minLift` to `sink`. The sentence marks (<s>, </s>) and units that
// SplitKkcKey refuses are never first or third. A missing or damaged file
// ends the read with a message naming it.
bool ReadKkcParticleTriples(const std::string& dir, const std::vector<std::string>& particles,
                            double minLift, const KkcTripleSink& sink, std::string* error);

 // The model's units with their unigram and bigram probabilities, for
// asking how likely a word is after another.
class KkcBigramModel {
 public:
  bool Load(const std::string& dir, std::string* error);
  // The unit of a key "reading/notation" (hiragana), or of a reading code
  // and a notation; -1 when the model has none.
  int64_t UnitOfKey(const std::string& key) const;
  int64_t Unit(const std::string& readingCode, const std::u16string& notation) const;
  // log10 P(unit | previous): the pair's own probability when the model
  // has the pair (seen), else backed off to the unit's unigram.
  double Bigram(int64_t previous, int64_t unit, bool* seen) const;
  // log10 of the back-off weight of the pair "previous, unit" for a word
  // after both: 0 where the model has no such pair.
  double PairBackOff(int64_t previous, int64_t unit) const;
  // log10 P(unit) alone; -99 for no unit.
  double Unigram(int64_t unit) const;
  // The number of units; a unit is a number below it.
  size_t UnitCount() const { return keys_.size(); }
  // Every unit the model has a pair "it, unit" of, with log10 P(unit | it).
  void ForEachBefore(int64_t unit,
                     const std::function<void(uint32_t previous, double log10Prob)>& f) const;
  // The key "reading/notation" of a unit, or empty.
  const std::string& KeyOf(uint32_t unit) const;

  // Reads the trigrams of data.3gram in `dir` (the model Load read) whose
  // first unit has one of the keys `firstKeys`, for HasTrigram. A missing
  // or damaged file ends the read with a message naming it.
  bool LoadTrigramsAfter(const std::string& dir, const std::vector<std::string>& firstKeys,
                         std::string* error);
  // The model has the three units in a row among the trigrams read.
  bool HasTrigram(int64_t first, int64_t second, int64_t third) const;

 private:
  // The record of the pair "previous, unit", or null.
  const unsigned char* PairRecord(int64_t previous, int64_t unit) const;
  std::vector<unsigned char> uni_, bi_;
  std::vector<std::string> keys_;  // by unit number
  std::unordered_map<std::string, uint32_t> byKey_;   // "reading/notation"
  std::unordered_map<std::string, uint32_t> byCode_;  // code \t notation
  std::set<std::array<uint32_t, 3>> trigrams_;
};

// Splits a key "reading/notation" at its first '/'; false for a key that
// has none or an empty side.
bool SplitKkcKey(std::string_view key, std::string* reading, std::string* notation);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_KKC_MODEL_H
