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
// A stored value v stands for the log10 probability v * (-8 / 65535).
#ifndef QUIB_TOOLS_MKDIC_KKC_MODEL_H
#define QUIB_TOOLS_MKDIC_KKC_MODEL_H

#include <functional>
#include <string>
#include <string_view>

namespace mkdic {

struct KkcUnit {
  std::string reading;   // hiragana, UTF-8
  std::string notation;  // UTF-8
  double log10Prob = 0;
};

using KkcUnitSink = std::function<void(const KkcUnit&)>;

// The log10 probability a stored cost stands for.
double KkcLog10Prob(uint16_t stored);

// Feeds every unit of the model in `dir` (sorted3 layout) to `sink`; keys
// that SplitKkcKey refuses (the sentence start) are skipped, and the
// sentence end "</s>" comes as the reading "<", which is no kana. A missing or damaged file
// ends the read with a message naming it.
bool ReadKkcUnigrams(const std::string& dir, const KkcUnitSink& sink, std::string* error);

// Splits a key "reading/notation" at its first '/'; false for a key that
// has none or an empty side.
bool SplitKkcKey(std::string_view key, std::string* reading, std::string* notation);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_KKC_MODEL_H
