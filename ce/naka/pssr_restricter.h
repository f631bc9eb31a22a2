// pssr::Restricter: the rules of one particle of the particle-boundary
// restricter. When phrase analysis weighs a longer word against a shorter
// word followed by a particle over the same reading, each restricter judges
// the split at its particle (ka, da, te, to, ni, no, mo or yori) from the
// reading around the boundary and the words before it.
//
// A Target holds positions in the restricter's work copy of the reading;
// the copy ends in zero codes, so a rule may look a few codes past the end
// of the reading and sees 0 there.
#ifndef QUIB_CE_NAKA_PSSR_RESTRICTER_H
#define QUIB_CE_NAKA_PSSR_RESTRICTER_H

#include <memory>

#include "common/win_type.h"

namespace pssr {

struct Target {
  // The word two before the tested word: its stem, the start of its
  // inflection ending and its boundary; null when there is none.
  const BYTE* prepreStem;
  const BYTE* prepreInflected;
  const BYTE* prepreBound;
  // The word before the tested word, the same three; null when none.
  const BYTE* preStem;
  const BYTE* preInflected;
  const BYTE* preBound;
  const BYTE* stem;              // start of the tested word
  const BYTE* shorterInflected;  // end of the shorter analysis's stem
  const BYTE* shorterBound;      // its boundary: the particle starts here
  const BYTE* longerInflected;   // end of the longer analysis's stem
  const BYTE* longerBound;
  const BYTE* rest;  // end of the reading the two analyses cover
};

// Restricter ids, in the order the restricter builds them; 0 is none.
enum : BYTE {
  kIdNone = 0,
  kIdKa = 1,
  kIdDa = 2,
  kIdTe = 3,
  kIdTo = 4,
  kIdNi = 5,
  kIdNo = 6,
  kIdMo = 7,
  kIdYori = 8,
};
constexpr int kRestricterCount = 8;

class Restricter {
 public:
  explicit Restricter(BYTE id) : m_id(id) {}
  virtual ~Restricter() = default;
  Restricter(const Restricter&) = delete;
  Restricter& operator=(const Restricter&) = delete;

  // True when the split at the target's particle is to be refused. A
  // target without its positions, or whose particle is not this
  // restricter's, is never restrictable.
  virtual bool isRestrictable(const Target* t) const = 0;
  // When the split is restrictable, writes the id to *statp and answers
  // true; otherwise answers false and leaves *statp.
  bool restrict(const Target* t, UCHAR* statp) const;
  BYTE id() const { return m_id; }

 private:
  BYTE m_id;
};

// The restricter of the particle with the given id (kIdKa to kIdYori),
// carrying `id`; null for another particle id.
std::unique_ptr<Restricter> NewRestricter(BYTE particle, BYTE id);

// A broken precondition of the restricter (a caller's fault, never the
// reading's): logged with the source and the failed expression and
// counted; the restricter then answers as if no rule applied, since a
// conversion must not end the process that hosts it.
void ReportMisuse(const char* source, const char* expression);
// Misuses reported since the process started.
int MisuseCount();

}  // namespace pssr

#endif  // QUIB_CE_NAKA_PSSR_RESTRICTER_H
