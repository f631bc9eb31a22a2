// FUZO_TABLE: one set of the built-in ancillary-word grammar tables, by
// which the analyser parses inflection endings and chains of ancillary
// words (particles, auxiliary verbs and their inflections). There is one
// set per writing style; the style word of the engine chooses it
// (FuzoTableForStyle).
//
// A set's contents are generated at build time from its text source (the
// generator of the grammar tables); the standard set's tables are named
// with the prefix H_, the others with K_, KS_, HT_, KY_, CH_, CS_, KT_ and
// BN_:
//
//   H_Rows   every row, one after another (an unsigned char array).
//        A row is its key, one or more reading codes (never a
//        code 0x00 or 0x80-0x8F), then one byte 0x80 + n with n (at most
//        kFuzoRowEntries) the number of entries, then the n entries:
//        - an inflection row (K): entries of 6 bytes. Bytes 0-2 are class
//          masks tested against a stem row's part-of-speech bytes 14-16;
//          an accepted ending's 6 bytes become part-of-speech bytes 14-19
//          of the inflected row, and byte 5 (its form) also its end class.
//        - an ancillary-word row (F): entries of 9 bytes, the word's
//          number as 16-bit little-endian, then its 7 connection-class
//          bytes (FUZODATA).
//   H_RowAt[118 + 324]   where each row starts in H_Rows, inflection rows
//        first; each kind in
//        key order: keys compare byte by byte as unsigned values with the
//        terminator counting as 0, so a key sorts before every longer key
//        that begins with it (FuzoKeyCompare). No key twice. Offsets rather
//        than pointers leave the tables nothing to relocate at load.
//   H_FuzoTblIndex[kFuzoIndexCount]   the first-byte index of the
//        ancillary rows: entry c - 0x20 is the first row whose key's first
//        byte is c or greater, capped at the number of rows less one.
//   H_FzHead, H_FzTail, H_FzBase   (int32_t, one per ancillary-word
//        number 0 ... N-1) and H_FzValue (the bit array): the connection
//        matrix. The words that may follow word p are the q with
//        head[p] <= q <= tail[p] whose bit base[p] + q - head[p] is set
//        (bit k is in byte k / 8 under the mask 0x80 >> (k % 8)); a word
//        that nothing may follow has head 1 and tail 0.
//   HyoujunFuzoTable   the descriptor below, pointing at them.
//
// tools/mkgrammar writes all nine sets into one generated file of the core
// library from the texts of tools/data/grammar/.
#ifndef QUIB_CE_NAKA_FUZO_TABLE_H
#define QUIB_CE_NAKA_FUZO_TABLE_H

#include <cstdint>

#include "ce/naka/fuzo_data.h"
#include "common/win_type.h"

constexpr int kFuzoIndexCount = 224;  // first bytes 0x20 to 0xFF
constexpr int kFuzoIndexFirst = 0x20;
constexpr int kFuzoRowEntries = 10;        // entries a lookup can return from one row
constexpr int kKatuEntryLen = 6;           // bytes of an inflection entry
constexpr int kFuzoEntryLen = 9;           // bytes of an ancillary-word entry
constexpr BYTE kFuzoRowTerminator = 0x80;  // 0x80 + n ends a key

struct FUZO_TABLE {
  WORD nKatuRows;                      // inflection rows
  WORD nFuzoRows;                      // ancillary-word rows
  const unsigned char* pRows;          // every row (H_Rows)
  const uint32_t* pKatuAt;             // inflection rows in key order (H_RowAt)
  const uint32_t* pFuzoAt;             // ancillary-word rows in key order (H_RowAt + 118)
  const WORD* pFuzoIndex;              // kFuzoIndexCount entries (H_FuzoTblIndex)
  const int32_t* pFzHead;              // per word number (H_FzHead)
  const int32_t* pFzTail;              // (H_FzTail)
  const int32_t* pFzBase;              // (H_FzBase)
  const unsigned char* pFzValue;       // the bit array (H_FzValue)
  // Word numbers the matrix arrays cover (N): a number at or above it has
  // no followers.
  WORD nFuzoNoCount;

  const unsigned char* KatuRow(int i) const { return pRows + pKatuAt[i]; }
  const unsigned char* FuzoRow(int i) const { return pRows + pFuzoAt[i]; }
};

// The nine sets and the style words that choose them.
extern const FUZO_TABLE HyoujunFuzoTable;    // standard: any other style
extern const FUZO_TABLE KougoFuzoTable;      // colloquial 0x1000
extern const FUZO_TABLE HougenKS_FuzoTable;  // regional 0x1010
extern const FUZO_TABLE HougenHT_FuzoTable;  // regional 0x1080
extern const FUZO_TABLE HougenKY_FuzoTable;  // regional 0x1004
extern const FUZO_TABLE HougenCH_FuzoTable;  // regional 0x1020
extern const FUZO_TABLE HougenCS_FuzoTable;  // regional 0x1008
extern const FUZO_TABLE HougenKT_FuzoTable;  // regional 0x1040
extern const FUZO_TABLE BungoFuzoTable;      // literary 0x2000

// The set of a style word; the standard set when the first analysis-mode
// word is 1 or the style is none of the eight others.
const FUZO_TABLE* FuzoTableForStyle(short henMode, short style);

// Key order of the rows: -1, 0 or 1 as a sorts before, with or after b.
// Both keys end at their terminator byte (0x80-0x8F) or at a 0 byte.
int FuzoKeyCompare(const unsigned char* a, const unsigned char* b);
// The number of entries of a row (the low nibble of its terminator), and
// its first entry.
int FuzoRowEntryCount(const unsigned char* row);
const unsigned char* FuzoRowEntries(const unsigned char* row);

// 1 when ancillary word q may follow word p by the set's matrix.
int FuzoMayFollow(const FUZO_TABLE& set, int p, int q);

#endif  // QUIB_CE_NAKA_FUZO_TABLE_H
