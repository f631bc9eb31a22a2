/*
 * Reads a language model of word units from its files and answers how probable a unit is alone or
 * after others. A trie maps a unit's key to its number, and that number indexes the unigram
 * records; the pair records are found by binary search, and a trigram record names its first two
 * units by the number of a pair record. Two free functions stream units or particle triples to a
 * sink, while KkcBigramModel keeps the data for repeated queries. Its Load must succeed before
 * LoadTrigramsAfter, which needs the pair records and keys in memory.
 */
#include "tools/mkdic/kkc_model.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

#include <marisa.h>

#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

constexpr size_t kUnigramRecordBytes = 6;
constexpr size_t kBigramRecordBytes = 12;
constexpr size_t kTrigramRecordBytes = 10;
constexpr const char kPackage[] = " (the Debian package libkkc-data installs it)";

}  // namespace

// Joining the bytes by shifts gives the same value on any host byte order and needs no alignment,
// which matters as 10-byte records put their numbers at offsets not divisible by four. Bytes 34 12
// (hex) give 0x1234.
uint16_t KkcU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t KkcU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadKkcFile(const std::string& path, std::vector<unsigned char>* data, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    *error = "cannot read " + path + kPackage;
    return false;
  }
  // Replaces what the vector held. An empty file is no error here; the callers compare the size
  // with what they need.
  data->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = "cannot read " + path + kPackage;
    return false;
  }
  return true;
}

bool LoadKkcTrie(const std::string& path, marisa::Trie* trie, std::string* error) {
  // marisa reports a missing or damaged index by an exception; it is turned into a message here so
  // that callers deal with one kind of failure.
  try {
    trie->load(path.c_str());
  } catch (const std::exception& e) {
    *error = "cannot read " + path + kPackage + ": " + e.what();
    return false;
  }
  return true;
}

// Larger stored values mean rarer: 0 gives 0 (probability 1) and 65535 gives -8. No stored value
// comes near the -99 that the queries answer for no unit.
double KkcLog10Prob(uint16_t stored) { return stored * (-8.0 / 65535.0); }

bool SplitKkcKey(std::string_view key, std::string* reading, std::string* notation) {
  size_t slash = key.find('/');
  // The first slash splits, so "a/b/c" gives "a" and "b/c". "<s>" ends in an empty-handed search
  // only for its slash and is refused, while "</s>" passes as "<" and "s>". On refusal both
  // outputs keep their old values.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == key.size()) return false;
  *reading = std::string(key.substr(0, slash));
  *notation = std::string(key.substr(slash + 1));
  return true;
}

bool ReadKkcUnigrams(const std::string& dir, const KkcUnitSink& sink, std::string* error) {
  const std::string indexPath = dir + "/data.1gram.index";
  const std::string dataPath = dir + "/data.1gram";
  marisa::Trie trie;
  std::vector<unsigned char> data;
  if (!LoadKkcTrie(indexPath, &trie, error) || !ReadKkcFile(dataPath, &data, error)) return false;
  // Needs whole records and at least one per key; surplus records are accepted. Since the trie
  // numbers its keys from 0 without gaps, this check keeps the record access below within the
  // data.
  if (data.size() % kUnigramRecordBytes != 0 ||
      data.size() / kUnigramRecordBytes < trie.num_keys()) {
    *error = dataPath + ": " + std::to_string(data.size()) + " bytes do not hold the " +
             std::to_string(trie.num_keys()) + " units of " + indexPath;
    return false;
  }
  marisa::Agent agent;
  // An empty query is a prefix of every key, so the repeated predictive_search calls step through
  // the whole trie, with the agent keeping the place.
  agent.set_query("");
  KkcUnit unit;
  while (trie.predictive_search(agent)) {
    std::string_view key(agent.key().ptr(), agent.key().length());
    if (!SplitKkcKey(key, &unit.reading, &unit.notation)) continue;
    // The record is found by the key's id, not by its turn in the search.
    const unsigned char* record = &data[agent.key().id() * kUnigramRecordBytes];
    unit.log10Prob = KkcLog10Prob(KkcU16(record));
    // The same unit object is filled again for the next key, so a sink must copy what it keeps.
    sink(unit);
  }
  return true;
}

// Loads all three tables, notes which units are the wanted particles, then goes through the
// trigrams once. The cheap number tests come first, and keys are split into strings just for
// triples that reach the lift.
bool ReadKkcParticleTriples(const std::string& dir, const std::vector<std::string>& particles,
                            double minLift, const KkcTripleSink& sink, std::string* error) {
  const std::string indexPath = dir + "/data.1gram.index";
  const std::string uniPath = dir + "/data.1gram";
  const std::string biPath = dir + "/data.2gram";
  const std::string triPath = dir + "/data.3gram";
  marisa::Trie trie;
  std::vector<unsigned char> uni, bi, tri;
  if (!LoadKkcTrie(indexPath, &trie, error) || !ReadKkcFile(uniPath, &uni, error) ||
      !ReadKkcFile(biPath, &bi, error) || !ReadKkcFile(triPath, &tri, error)) {
    return false;
  }
  const size_t units = trie.num_keys();
  if (uni.size() % kUnigramRecordBytes != 0 || uni.size() / kUnigramRecordBytes < units) {
    *error = uniPath + ": " + std::to_string(uni.size()) + " bytes do not hold the " +
             std::to_string(units) + " units of " + indexPath;
    return false;
  }
  if (bi.size() % kBigramRecordBytes != 0) {
    *error = biPath + ": " + std::to_string(bi.size()) + " bytes are no whole records";
    return false;
  }
  if (tri.size() % kTrigramRecordBytes != 0) {
    *error = triPath + ": " + std::to_string(tri.size()) + " bytes are no whole records";
    return false;
  }
  // Every unit's key by its number; the particles' numbers.
  std::vector<std::string> keys(units);
  marisa::Agent agent;
  agent.set_query("");
  while (trie.predictive_search(agent)) {
    keys[agent.key().id()] = std::string(agent.key().ptr(), agent.key().length());
  }
  // Indexed by unit number: the particle's reading, or empty for a unit that is not a wanted
  // particle.
  std::vector<std::string> particleOf(units);
  for (const std::string& p : particles) {
    // The particle に is looked up as the unit "に/に"; a particle the model lacks is dropped without
    // an error.
    const std::string key = p + "/" + p;
    agent.set_query(key.c_str(), key.size());
    if (trie.lookup(agent)) particleOf[agent.key().id()] = p;
  }
  const size_t bigrams = bi.size() / kBigramRecordBytes;
  auto uniProb = [&](uint32_t u) { return KkcLog10Prob(KkcU16(&uni[u * kUnigramRecordBytes])); };
  auto uniBackOff = [&](uint32_t u) {
    return KkcLog10Prob(KkcU16(&uni[u * kUnigramRecordBytes + 2]));
  };
  // log10 P(w | p), from the bigram record or backed off. The records are
  // sorted by their first 8 bytes (w, then p, little-endian) as bytes.
  auto biProb = [&](uint32_t p, uint32_t w) {
    unsigned char want[8];
    for (int i = 0; i < 4; ++i) {
      // The wanted key is laid out as in the file, least significant byte first, and compared as
      // bytes. That is not number order: 256 (00 01 00 00) sorts before 1 (01 00 00 00), so a
      // search comparing the numbers would miss records.
      want[i] = static_cast<unsigned char>(w >> (8 * i));
      want[4 + i] = static_cast<unsigned char>(p >> (8 * i));
    }
    size_t lo = 0, hi = bigrams;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      const int c = std::memcmp(&bi[mid * kBigramRecordBytes], want, 8);
      if (c == 0) return KkcLog10Prob(KkcU16(&bi[mid * kBigramRecordBytes + 8]));
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    // No such pair: the weight of p and the probability of w are logs, so adding them multiplies.
    return uniBackOff(p) + uniProb(w);
  };
  KkcTriple triple;
  for (size_t t = 0; t < tri.size(); t += kTrigramRecordBytes) {
    const uint32_t third = KkcU32(&tri[t]);
    const uint32_t pair = KkcU32(&tri[t + 4]);
    // The numbers come from the file, so they are checked before they index the pair records or
    // the unit tables.
    if (pair >= bigrams || third >= units) continue;
    const unsigned char* record = &bi[pair * kBigramRecordBytes];
    // A pair record holds the later unit first, so the particle is in bytes 0 to 3 and the word
    // before it in bytes 4 to 7.
    const uint32_t middle = KkcU32(record), first = KkcU32(record + 4);
    if (middle >= units || first >= units || particleOf[middle].empty()) continue;
    if (!particleOf[first].empty() || !particleOf[third].empty()) continue;
    // SplitKkcKey would let "</s>" through, so the sentence marks are dropped by their leading
    // "<".
    if (keys[first].compare(0, 1, "<") == 0 || keys[third].compare(0, 1, "<") == 0) continue;
    const double conditional = KkcLog10Prob(KkcU16(&tri[t + 8]));
    // With -1.5 after both units and -2.5 after the particle alone the lift is 1: the first word
    // makes the third ten times as likely.
    const double lift = conditional - biProb(middle, third);
    if (lift < minLift) continue;
    if (!SplitKkcKey(keys[first], &triple.first.reading, &triple.first.notation) ||
        !SplitKkcKey(keys[third], &triple.third.reading, &triple.third.notation)) {
      continue;
    }
    triple.first.log10Prob = uniProb(first);
    triple.third.log10Prob = uniProb(third);
    triple.particle = particleOf[middle];
    triple.lift = lift;
    triple.log10Prob = conditional;
    triple.particleLog10Prob = KkcLog10Prob(KkcU16(record + 8));
    sink(triple);
  }
  return true;
}

// Keeps the unigram and pair bytes as they are in the files and copies the keys out of the trie,
// which is gone when this returns. The size checks are those of the functions above.
bool KkcBigramModel::Load(const std::string& dir, std::string* error) {
  const std::string indexPath = dir + "/data.1gram.index";
  const std::string uniPath = dir + "/data.1gram";
  const std::string biPath = dir + "/data.2gram";
  marisa::Trie trie;
  if (!LoadKkcTrie(indexPath, &trie, error) || !ReadKkcFile(uniPath, &uni_, error) ||
      !ReadKkcFile(biPath, &bi_, error)) {
    return false;
  }
  if (uni_.size() % kUnigramRecordBytes != 0 || uni_.size() / kUnigramRecordBytes < trie.num_keys()) {
    *error = uniPath + ": " + std::to_string(uni_.size()) + " bytes do not hold the " +
             std::to_string(trie.num_keys()) + " units of " + indexPath;
    return false;
  }
  if (bi_.size() % kBigramRecordBytes != 0) {
    *error = biPath + ": " + std::to_string(bi_.size()) + " bytes are no whole records";
    return false;
  }
  marisa::Agent agent;
  agent.set_query("");
  std::string reading, notation;
  keys_.assign(trie.num_keys(), std::string());
  while (trie.predictive_search(agent)) {
    const std::string key(agent.key().ptr(), agent.key().length());
    const uint32_t id = static_cast<uint32_t>(agent.key().id());
    // Entered before the split, so that a key SplitKkcKey refuses, such as "<s>", can still be
    // found by UnitOfKey.
    byKey_[key] = id;
    if (id < keys_.size()) keys_[id] = key;
    if (!SplitKkcKey(key, &reading, &notation)) continue;
    const std::string code = ReadingCodeOf(reading);
    // A reading without a code is left out here and reachable by its key alone. If two keys give
    // the same code and notation, emplace keeps the one met first.
    if (!code.empty()) byCode_.emplace(code + '\t' + notation, id);
  }
  return true;
}

// The -1 for an unknown key can be handed straight on: Bigram and Unigram answer -99 for it,
// PairBackOff 0 and HasTrigram false.
int64_t KkcBigramModel::UnitOfKey(const std::string& key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? -1 : static_cast<int64_t>(it->second);
}

// The lookup text has to be built just as Load builds it: code, tab, notation in UTF-8.
int64_t KkcBigramModel::Unit(const std::string& readingCode, const std::u16string& notation) const {
  auto it = byCode_.find(readingCode + '\t' + Utf16ToUtf8(notation));
  return it == byCode_.end() ? -1 : static_cast<int64_t>(it->second);
}

double KkcBigramModel::PairBackOff(int64_t previous, int64_t unit) const {
  const unsigned char* record = PairRecord(previous, unit);
  // The weight is the record's last field. Without a record, 0 is the log of a weight of 1, which
  // changes nothing when added.
  return record == nullptr ? 0 : KkcLog10Prob(KkcU16(record + 10));
}

const unsigned char* KkcBigramModel::PairRecord(int64_t previous, int64_t unit) const {
  const size_t units = uni_.size() / kUnigramRecordBytes;
  // Rejecting negative and too large numbers first matters because the key below keeps just the
  // low 32 bits; -1 would otherwise be searched as 0xFFFFFFFF.
  if (previous < 0 || unit < 0 || static_cast<size_t>(previous) >= units ||
      static_cast<size_t>(unit) >= units)
    return nullptr;
  // The records are sorted by their first 8 bytes (the unit, then the one
  // before it, little-endian) compared as bytes.
  unsigned char want[8];
  for (int i = 0; i < 4; ++i) {
    want[i] = static_cast<unsigned char>(unit >> (8 * i));
    want[4 + i] = static_cast<unsigned char>(previous >> (8 * i));
  }
  size_t lo = 0, hi = bi_.size() / kBigramRecordBytes;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const int c = std::memcmp(&bi_[mid * kBigramRecordBytes], want, 8);
    // Points into the loaded pair data, so it holds until that data is replaced.
    if (c == 0) return &bi_[mid * kBigramRecordBytes];
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return nullptr;
}

// Callers that do not care whether the pair exists may pass null for seen; otherwise it is false
// unless a pair record is found.
double KkcBigramModel::Bigram(int64_t previous, int64_t unit, bool* seen) const {
  if (seen != nullptr) *seen = false;
  const size_t units = uni_.size() / kUnigramRecordBytes;
  if (previous < 0 || unit < 0 || static_cast<size_t>(previous) >= units ||
      static_cast<size_t>(unit) >= units)
    return -99;
  if (const unsigned char* record = PairRecord(previous, unit)) {
    if (seen != nullptr) *seen = true;
    return KkcLog10Prob(KkcU16(record + 8));
  }
  // Backing off adds the previous unit's weight, at byte 2 of its record, to this unit's own
  // probability: -0.5 and -3 give -3.5.
  return KkcLog10Prob(KkcU16(&uni_[previous * kUnigramRecordBytes + 2])) +
         KkcLog10Prob(KkcU16(&uni_[unit * kUnigramRecordBytes]));
}

double KkcBigramModel::Unigram(int64_t unit) const {
  if (unit < 0 || static_cast<size_t>(unit) >= uni_.size() / kUnigramRecordBytes) return -99;
  return KkcLog10Prob(KkcU16(&uni_[unit * kUnigramRecordBytes]));
}

void KkcBigramModel::ForEachBefore(
    int64_t unit, const std::function<void(uint32_t previous, double log10Prob)>& f) const {
  // A number above 32 bits would lose its upper part in the key and match another unit's records.
  if (unit < 0 || static_cast<uint64_t>(unit) > UINT32_MAX) return;
  // The records of one unit lie together: they share their first 4 bytes.
  unsigned char want[4];
  for (int i = 0; i < 4; ++i) want[i] = static_cast<unsigned char>(unit >> (8 * i));
  const size_t records = bi_.size() / kBigramRecordBytes;
  // Finds the first record not below the wanted unit, without stopping at an equal one: for units
  // 5, 5, 7 and a search for 5 it lands on the first 5, and the scan then takes both.
  size_t lo = 0, hi = records;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (std::memcmp(&bi_[mid * kBigramRecordBytes], want, 4) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  for (size_t r = lo; r < records && std::memcmp(&bi_[r * kBigramRecordBytes], want, 4) == 0; ++r) {
    const unsigned char* record = &bi_[r * kBigramRecordBytes];
    // The previous units come in the byte order of the file, not in number order.
    f(KkcU32(record + 4), KkcLog10Prob(KkcU16(record + 8)));
  }
}

// Adds to the trigrams kept from earlier calls. Keys the model does not know are skipped, and if
// none is left the file is still read and checked but nothing is added.
bool KkcBigramModel::LoadTrigramsAfter(const std::string& dir,
                                       const std::vector<std::string>& firstKeys,
                                       std::string* error) {
  const std::string triPath = dir + "/data.3gram";
  std::vector<unsigned char> tri;
  if (!ReadKkcFile(triPath, &tri, error)) return false;
  if (tri.size() % kTrigramRecordBytes != 0) {
    *error = triPath + ": " + std::to_string(tri.size()) + " bytes are no whole records";
    return false;
  }
  std::set<uint32_t> firsts;
  for (const std::string& key : firstKeys) {
    const int64_t unit = UnitOfKey(key);
    if (unit >= 0) firsts.insert(static_cast<uint32_t>(unit));
  }
  const size_t bigrams = bi_.size() / kBigramRecordBytes;
  for (size_t t = 0; t < tri.size() && !firsts.empty(); t += kTrigramRecordBytes) {
    const uint32_t pair = KkcU32(&tri[t + 4]);
    // A trigram record names its first two units by pair record number, so the pair file must be
    // the one that belongs to this trigram file.
    if (pair >= bigrams) continue;
    const unsigned char* record = &bi_[pair * kBigramRecordBytes];
    const uint32_t first = KkcU32(record + 4);
    // The pair record holds the second unit before the first, so the order is turned round here to
    // first, second, third, as HasTrigram asks for it.
    if (firsts.count(first) != 0) trigrams_.insert({first, KkcU32(record), KkcU32(&tri[t])});
  }
  return true;
}

// Knows just the trigrams LoadTrigramsAfter has stored, so false may also mean that the first unit
// was not among its keys.
bool KkcBigramModel::HasTrigram(int64_t first, int64_t second, int64_t third) const {
  if (first < 0 || second < 0 || third < 0) return false;
  return trigrams_.count({static_cast<uint32_t>(first), static_cast<uint32_t>(second),
                          static_cast<uint32_t>(third)}) != 0;
}

const std::string& KkcBigramModel::KeyOf(uint32_t unit) const {
  // Static, so that the reference returned for an unknown unit stays valid after the call.
  static const std::string none;
  return unit < keys_.size() ? keys_[unit] : none;
}

}  // namespace mkdic
