// Tests on a 20-byte part-of-speech vector (HinsiInfo) that the clause
// selection rules share. Bytes 13 to 16 hold the class bits; byte 0 the
// modori length and the feedback bits; bytes 1 and 2 the particle bits.
#ifndef QUIB_CE_NAKA_SEP_HINSI_H
#define QUIB_CE_NAKA_SEP_HINSI_H

namespace sep {

// A verb: byte 15 at least 4 or byte 16 at least 8.
inline bool IsVerb(const unsigned char* v) { return v[15] >= 4 || v[16] >= 8; }

// An adjective: byte 15 or byte 16 has a bit of 0x03.
inline bool IsAdjective(const unsigned char* v) { return ((v[15] | v[16]) & 0x03) != 0; }

// The predicate test: a verb, an adjective, or bit 0x02 of byte 14.
inline bool IsPredicate(const unsigned char* v) {
  return IsVerb(v) || IsAdjective(v) || (v[14] & 0x02) != 0;
}

// The nominal test: byte 13 non-zero, or byte 14 with bit 0x80 or 0x01.
inline bool IsNominal(const unsigned char* v) { return v[13] != 0 || (v[14] & 0x81) != 0; }

// The modori length: reading bytes by which the word may be cut back (0 none).
inline int ModoriLen(const unsigned char* v) { return v[0] & 0x07; }

// The wider groups of the cost rules: noun bits and predicate bits.
inline bool HasNounBits(const unsigned char* v) { return v[13] != 0 || (v[14] & 0xFD) != 0; }
inline bool HasPredicateBits(const unsigned char* v) {
  return v[15] != 0 || (v[16] & 0xFB) != 0 || (v[14] & 0x02) != 0;
}

}  // namespace sep

#endif  // QUIB_CE_NAKA_SEP_HINSI_H
