// CKohoCommon: the leading 40 bytes that a candidate row (KHTBL) and an
// answer or candidate record of segmentation (KHSUB) share, one byte each.
//
// The analyser writes rows and answers by byte number as often as by name,
// so the fields are all single bytes in a fixed order and Bytes() gives the
// record as a byte array (byte n of a row is Bytes()[n]). Bytes 20 to 39
// are the 20-byte part-of-speech vector that an answer carries: bytes 0 to
// 16 of it are the independent word's vector, 17 to 19 the inflection
// state after the last ancillary word.
//
// Other parts of the system name some of these bytes differently (the
// session layer: AnsKind, Route, KohoYomiLen, Settogo, JosuLen, SettoLen,
// JiritsuEnd, EnchoEnd, FuzoCnt, AnsAttr, FuzoEnd); the names and meanings
// here stand. In particular byte 3's high nibble 0xF marks a word that
// follows a numeral, byte 4 is that numeral's length, byte 7 the end of
// the inflection ending and byte 9 the id of a particle-boundary
// restricter, and the ends in bytes 10 to 14 count from the phrase start.
#ifndef QUIB_CE_NAKA_KOHO_COMMON_H
#define QUIB_CE_NAKA_KOHO_COMMON_H

#include <cstddef>
#include <cstring>

#include "common/win_type.h"

// Sizes of the part-of-speech vectors the analyser keeps.
constexpr int kHinVecLen = 17;      // the independent word's vector
constexpr int kAnsHinVecLen = 20;   // with the three inflection-state bytes
constexpr int kFuzoHistoryLen = 5;  // ancillary words a row remembers
// The bit of an ancillary word's reading end in a row that says the word
// may not end a phrase (the copula's な that asks for の).
constexpr unsigned char kFuzoNoPhraseEnd = 0x40;

// Row and answer states (byte 0).
enum : BYTE {
  KHSTATE_FREE = 0,
  KHSTATE_STEM = 3,      // the stem is written, its inflection ending comes next
  KHSTATE_COMPLETE = 4,  // a complete word, ancillary words come next
  KHSTATE_CLOSED = 32,   // takes no further words; also a filled answer
};

// Word classes (byte 1).
enum : BYTE {
  KHKIND_STEM = 0x30,  // a stem row: its ending search starts at the stem's last syllable
};

struct CKohoCommon {
  BYTE byState;       // 0: KHSTATE_*; an answer slot is empty while 0
  BYTE byKind;        // 1: word class 0x20, 0x40 or 0x80; KHKIND_STEM
  BYTE realln;        // 2: reading covered, counted from the phrase start
  BYTE bySettouCode;  // 3: low nibble the prefix word (1-9); high nibble 0xF after a numeral
  BYTE bySuusiLen;    // 4: length of the numeral before the word (0 none)
  BYTE bySettouLen;   // 5: length of the prefix word; the word starts at byte 5 + byte 4
  BYTE byStemEnd;     // 6: end of the independent word (stem)
  BYTE byGobiEnd;     // 7: end of the inflection ending
  BYTE byFuzoCnt;     // 8: ancillary words of the row's parse
  BYTE byRestricter;  // 9: particle-boundary restricter (1-8) that refused a split, 0 none
  // 10-14: reading ends of the last five ancillary words, newest first
  // (low six bits the end; 0x40 the word may not end a phrase).
  BYTE abyFuzoEnd[kFuzoHistoryLen];
  // 15-19: their end classes (an inflected row holds its form in byte 15).
  BYTE abyFuzoClass[kFuzoHistoryLen];
  // 20-39: part-of-speech vector; 0-16 the word's, 17-19 the inflection state.
  BYTE abyHinsi[kAnsHinVecLen];

  BYTE* Bytes() { return reinterpret_cast<BYTE*>(this); }
  const BYTE* Bytes() const { return reinterpret_cast<const BYTE*>(this); }
};

static_assert(sizeof(CKohoCommon) == 40, "the shared leading bytes of rows and answers");
static_assert(offsetof(CKohoCommon, byFuzoCnt) - offsetof(CKohoCommon, realln) == 6, "bytes 2 to 7");

// Whether two records cut the reading alike: the same reading covered,
// prefix, numeral, word and ending ends (bytes 2 to 7).
inline bool SameCut(const CKohoCommon& a, const CKohoCommon& b) {
  return std::memcmp(&a.realln, &b.realln, 6) == 0;
}

#endif  // QUIB_CE_NAKA_KOHO_COMMON_H
