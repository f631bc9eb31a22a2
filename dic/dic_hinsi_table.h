// The fixed part-of-speech tables behind a word's part-of-speech data.
//
// A word stores an internal part-of-speech code (signed) and, for some
// codes, a sub-code; the analyser works with a 19-byte analysis form whose
// bytes 13-16 are a pattern of part-of-speech bits, and word registration
// with the numbers 1 to 70. DicHinTbl ties the three together.
#ifndef QUIB_DIC_DIC_HINSI_TABLE_H
#define QUIB_DIC_DIC_HINSI_TABLE_H

#include "common/win_type.h"

struct tagDICHINTBL {
  signed char chCode;  // internal code
  BYTE bySubCode;      // sub-code, 0 when the row takes none
  BYTE byNumber;       // part-of-speech number 1-70
  BYTE abyPattern[4];  // analysis bytes 13-16
  BYTE byCompare;      // pattern bytes compared when the analysis form is read
};

// 88 rows and a row of zeros; the suffix rows (code 100) come last.
constexpr int kDicHinTblRows = 88;
extern const tagDICHINTBL DicHinTbl[kDicHinTblRows + 1];

// One row per value of a suffix sub-code's high nibble: the further
// part-of-speech numbers the suffix stands for.
struct tagDICHINTBLSETUBI {
  BYTE byNibble;
  WORD wCount;
  BYTE abyNumbers[4];
};
extern const tagDICHINTBLSETUBI DicHinTblSetubi[16];

// The kinds of a proper noun (code 2): a sub-code bit and its number,
// ended by a zero mask.
struct tagDICHINTBLKOYU {
  BYTE byMask;
  BYTE byNumber;
};
extern const tagDICHINTBLKOYU DicHinTblKoyu[8];

// Analysis bytes 17 and 18 of each conjugation row of the godan,
// kami-ichidan and shimo-ichidan verbs.
constexpr int kConjugationRows = 16;
extern const BYTE byGodanTbl[kConjugationRows][2];
extern const BYTE byKaminidanTbl[kConjugationRows][2];
extern const BYTE bySimonidanTbl[kConjugationRows][2];

// Internal codes the part-of-speech data treats specially.
constexpr signed char kHinsiNoun = 1;
constexpr signed char kHinsiProperNoun = 2;
constexpr signed char kHinsiNounAdverb = 17;  // noun (1) and adverb (14) in one word
constexpr signed char kHinsiSuffix = 100;
constexpr signed char kHinsiGodan = -128;
constexpr signed char kHinsiKaminidan = -16;
constexpr signed char kHinsiSimonidan = -15;

// Connection bytes the system dictionary stores for nouns: 0x20 on every
// noun-family word (the analyser lets a noun take a particle only with
// it), 0xFF on a proper noun (standing for all of its kinds). Pattern byte
// 13 tells the noun family: noun, noun that takes する, numeral, suffix,
// counter; prefixes (0x02, 0x01) are not of it.
constexpr BYTE kNounConnection = 0x20;
constexpr BYTE kProperNounConnection = 0xFF;
constexpr BYTE kNounFamilyPattern13 = 0x80 | 0x40 | 0x20 | 0x08 | 0x04;

// The part-of-speech number answered when the data holds none that
// matches.
constexpr int kHinsiNoFallback = 9;

#endif  // QUIB_DIC_DIC_HINSI_TABLE_H
