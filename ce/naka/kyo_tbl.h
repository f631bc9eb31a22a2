// KYO_TBL: one row of a co-occurrence table: one word that a candidate's
// reading span can be, with the offsets of its data in the table's data
// area. A table is at most 63 rows and a row whose byRowState is 0xFF.
#ifndef QUIB_CE_NAKA_KYO_TBL_H
#define QUIB_CE_NAKA_KYO_TBL_H

#include "ce/naka/koho_common.h"

struct KYO_TBL {
  DWORD dwWordInfo;            // word handle of the row's word
  WORD wSysStart;              // stored part
  WORD wUsrStart;              // user part (= end of the stored part)
  WORD wImiStart;              // semantic-code block (= end of the co-occurrence data)
  WORD wDataStart;             // word-data block (= end of the semantic-code block)
  WORD wHyokiStart;            // notation
  SHORT nHyokiLen;             // notation length in UTF-16 units
  BYTE abyHin[kAnsHinVecLen];  // part-of-speech vector of the word
  BYTE byHyokiKind;            // notation-kind byte of the lookup result
  BYTE byImiLen;               // semantic-code bytes the dictionary reported, at most 12
  BYTE byDataLen;              // length of the word-data block
  BYTE byRowState;             // 1 has data or codes, 0 neither, 0xFF ends the table
  BYTE byExt;                  // extension row: 0x40 may be a pair's first word, 0x80 its second,
                               // 0x20 tested by the predicate check; 0xFF a dictionary row
  SHORT nLinkRow;              // -1 on a dictionary row; else the row it extends
  WORD wYomiLen;               // extension row: the extension word's reading length
  WORD wYomiStart;             // and its offset
  DWORD dwExtWordInfo;         // extension row: the extension word's handle
  SHORT nExtHyokiLen;          // its notation length
  WORD wExtHyokiStart;         // its notation's offset
  BYTE abyExtHin[kAnsHinVecLen];  // its information bytes
  BYTE byFirst;   // 1 on the first row of a candidate lookup (and its extension rows)
  BYTE byHasImi;  // 1 when the row has a semantic-code block
};

constexpr int kKyoTblRowsMax = 63;
constexpr BYTE kKyoRowEnd = 0xFF;
constexpr BYTE kKyoDicRow = 0xFF;  // byExt of a dictionary row (both roles)

// The meaning record of a co-occurrence lookup offers 36 bytes for the
// semantic codes; its buffer has room for the semantic-code block made in
// place from them: the count byte and up to six pronoun pairs more.
constexpr int kCatImiCap = 36;
constexpr int kCatImiRoom = kCatImiCap + 1 + 12;
constexpr int kCatWordDataCap = 64;  // the word-data buffer of a lookup

#endif  // QUIB_CE_NAKA_KYO_TBL_H
