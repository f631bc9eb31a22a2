// What the co-occurrence checks read of a candidate or answer record K
// (its bytes as a CKohoCommon): L its reading length (byte 2), S the end
// of its stem (byte 6), E the end of its inflection ending (byte 7), V its
// part-of-speech vector (bytes 20 to 39, so V13 is byte 33), and the
// predicate tests of that vector; and where a clause's reading is.
#ifndef QUIB_CE_NAKA_CAT_CHK_H
#define QUIB_CE_NAKA_CAT_CHK_H

#include "ce/naka/analysis.h"
#include "ce/naka/cat_yomi.h"

namespace catchk {

using catyomi::CatYomi;

// Records are read as bytes: a row answer's candidates are candidate rows,
// which a KHSUB pointer may name though a row is not aligned as a KHSUB.
inline const BYTE* Rec(const void* k) { return static_cast<const BYTE*>(k); }
inline int L(const void* k) { return k != nullptr ? Rec(k)[2] : 0; }
inline int S(const void* k) { return k != nullptr ? Rec(k)[6] : 0; }
inline int E(const void* k) { return k != nullptr ? Rec(k)[7] : 0; }
inline BYTE B(const void* k, int n) { return k != nullptr ? Rec(k)[n] : 0; }
inline BYTE V(const void* k, int n) { return k != nullptr ? Rec(k)[20 + n] : 0; }
inline const BYTE* Vec(const void* k) { return k != nullptr ? Rec(k) + 20 : nullptr; }

// Vector tests: predicate-like (a verb-like word), predicate (also an
// adjective or adjectival noun), wide predicate (also byte 14 bit 0x02).
inline bool PredLike(const BYTE* v) { return v != nullptr && (v[15] >= 4 || v[16] >= 8); }
inline bool Pred(const BYTE* v) {
  return v != nullptr && (PredLike(v) || (v[15] & 0x03) || (v[16] & 0x03));
}
inline bool WidePred(const BYTE* v) { return v != nullptr && (Pred(v) || (v[14] & 0x02)); }

// The reading of clause `index` of answer set `set`, with the codes that
// may be read around it: a clause of the segmented reading may look up to
// its end and back to its start; the pre-confirmed clause and the
// re-analyser's two clauses are read up to their own end.
CatYomi ClauseYomi(CAnalysis& a, short set, short index);
// A reading `p` that lies in the segmented reading, with `front` codes in
// front of it at most (its owner's contract).
CatYomi ReadingAt(CAnalysis& a, const unsigned char* p, int front);

}  // namespace catchk

#endif  // QUIB_CE_NAKA_CAT_CHK_H
