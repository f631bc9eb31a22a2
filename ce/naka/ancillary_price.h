// The price of a clause's ancillary words (particles, auxiliaries,
// inflection endings) on the scale of the words' cost bytes: seven steps
// for every decade of their probability, as a word's cost byte takes for
// its usage. The tables come from libkkc-data's language model at build
// time (tools/mkanccost): each unit's probability after a word, alone, and
// after another unit for the pairs the model knows.
#ifndef QUIB_CE_NAKA_ANCILLARY_PRICE_H
#define QUIB_CE_NAKA_ANCILLARY_PRICE_H

#include <cstddef>
#include <cstdint>

namespace ancprice {

// Prices in tenths of a step.
// A unit's reading code is kUnitCodes[codeAt, codeAt + length): offsets,
// not pointers, keep the table free of load-time relocations.
struct Unit {
  uint32_t codeAt;
  uint8_t length;
  int16_t first;    // after a word
  int16_t start;    // opening a sentence
  int16_t alone;    // unigram
  int16_t backOff;  // when it comes before a unit it has no pair with
};

struct Pair {
  uint16_t before, unit;
  int16_t price;
};

// Generated; units sorted by code (bytes compared unsigned), pairs by
// (before, unit).
extern const char kUnitCodes[];
extern const Unit kUnits[];
extern const size_t kUnitCount;

inline const char* Code(const Unit& u) { return kUnitCodes + u.codeAt; }
extern const Pair kPairs[];
extern const size_t kPairCount;

// Steps of the cost bytes and of the prices for a decade of probability:
// the least difference the conversion reads as one word or path being
// clearly likelier than another.
constexpr int kStepsPerDecade = 7;

// The price of a probability of one in ten thousand, which the words' cost
// bytes count as 1: a price p stands for the cost byte p - 27.
constexpr int kCostByteOnePrice = 4 * kStepsPerDecade;

// Where the first unit stands.
enum class Opening { kAfterWord, kSentenceStart, kAnywhere };

// The price in steps of the cheapest reading of y[from, to) as a run of
// units, the first standing where `opening` says. A syllable no unit
// covers costs as much as the rarest units together with the ones beside
// it.
int Price(const unsigned char* y, int from, int to, Opening opening);

}  // namespace ancprice

#endif  // QUIB_CE_NAKA_ANCILLARY_PRICE_H
