// TANGO_INF: one word record of the analyser (the word of an answer, of a
// candidate or of a co-occurrence slot).
//
// Other parts of the system call these members TangoNo, TangoAttr,
// TangoFlag, TangoExt, BunData and TotalHinFlag; the names here stand. The
// summary flags of byTotalHin are written by SetTangoTotalHinInfo; their
// bit 0x40 means a bare word or a table hit.
#ifndef QUIB_CE_NAKA_TANGO_INF_H
#define QUIB_CE_NAKA_TANGO_INF_H

#include "common/bun_data.h"
#include "common/win_type.h"

// A notation of the analyser: at most 100 units and the terminator.
constexpr int kHyokiMax = 100;
constexpr int kHyokiUnits = kHyokiMax + 1;
constexpr int kImiMax = 12;  // meaning-code bytes a word keeps

// byTotalHin bits.
enum : BYTE {
  TOTALHIN_SETUBI = 0x01,   // suffix: attaches to the clause before
  TOTALHIN_SETTOU = 0x02,   // prefix
  TOTALHIN_HUKUSI = 0x04,   // adverb
  TOTALHIN_MEISI = 0x08,    // noun
  TOTALHIN_RENTAI = 0x10,   // attributive
  TOTALHIN_JOSI = 0x20,     // ends in a particle
  TOTALHIN_TABLE = 0x40,    // a bare word, or found in the prefix or adverb tables
  TOTALHIN_DEMERIT = 0x80,  // the segmentation that made the word is dispreferred
};

struct TANGO_INF {
  DWORD dwInfo;                // word-information word
  WCHAR wzHyoki[kHyokiUnits];  // notation, zero-terminated
  BYTE byHyokiKind;            // notation-kind byte
  LONG nImiCount;              // meaning codes in abyImi
  BYTE abyImi[kImiMax];
  BUN_DATA data;    // the word's dictionary data (copied by its own assignment)
  BYTE byTotalHin;  // TOTALHIN_* summary flags

  TANGO_INF();
  // Copies the notation with its terminator into out (kHyokiUnits units).
  void CopyHyokiTo(WCHAR* out) const;
  // Every member 0 and the data empty (its buffer stays).
  void clear();
};

#endif  // QUIB_CE_NAKA_TANGO_INF_H
