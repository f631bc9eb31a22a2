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

// The checks name readings through these.
using catyomi::CatYomi;
using catyomi::OneOf;
using catyomi::YomiLit;
using catyomi::operator""_y;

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

// Relation bits of a match (m_dwCatMatFlags) and of an entry's
// condition word: the particle found after the first word, or how the
// words relate.
constexpr DWORD kGa = 0x80000000, kWoBit = 0x40000000, kNiBit = 0x20000000, kHeBit = 0x10000000;
constexpr DWORD kToBit = 0x08000000, kDeBit = 0x04000000, kYori = 0x02000000, kKara = 0x01000000;
constexpr DWORD kNoBit = 0x00800000, kHaBit = 0x00400000, kMoBit = 0x00200000;
constexpr DWORD kAdverbial = 0x00100000;  // ﾏﾃﾞ, ｺｿ, ｼｶ and the other adverbial particles
constexpr DWORD kDirect = 0x00080000;     // directly before the second word
constexpr DWORD kRentai = 0x00040000;     // modifies the second word attributively
constexpr DWORD kOtherForm = 0x00020000;  // a predicate in another form
constexpr DWORD kBare = 0x00008000;       // a bare particle, or the same particle after both
constexpr DWORD kJoined = 0x00004000;     // joined by "･", "-" or "="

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
