// The byte format of a word's co-occurrence data, as the dictionary
// engine writes it into the caller's buffer: the stored part (two flag
// bytes, then one block per flag bit: 2-byte keys and counted lists) and
// the user part (a flag byte, then the learned pair list and the learned
// class table). 16-bit values inside are big-endian.
//
// The data comes from dictionary files and is not trusted: the walkers
// answer false for a part whose blocks, counts or lengths run past the
// part or break the format's limits, and the analyser then keeps no
// co-occurrence data for that word.
#ifndef QUIB_CE_NAKA_CAT_DATA_H
#define QUIB_CE_NAKA_CAT_DATA_H

#include "ce/naka/cat_loc.h"
#include "common/win_type.h"

namespace catdata {

constexpr int kGakYomiMax = 32;    // reading codes of a learned word
constexpr int kGakHyokiMax = 200;  // notation bytes of a learned word

// The variable-length count at p, of which `avail` bytes may be read:
// below 128 one byte; otherwise two, the first with bit 7 set carrying the
// low 7 bits and the second the rest. Its size in bytes, 0 when it does
// not fit.
int ReadCount(const BYTE* p, int avail, int* value);

// Walk a stored or a user part of `len` bytes at `data`; with `loc`, every
// block found is recorded at base + its position. An empty part is sound.
bool WalkStored(const BYTE* data, int len, WORD base, CAT_LOC* loc);
bool WalkUser(const BYTE* data, int len, WORD base, CAT_LOC* loc);

}  // namespace catdata

#endif  // QUIB_CE_NAKA_CAT_DATA_H
