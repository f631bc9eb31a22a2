// BusyuData: the readings that the radical jump (function number 6) opens
// the symbol table at.
//
// Each row is a reading (half-width katakana, one reading byte per unit)
// and a Shift-JIS code: the circled and Roman numerals, the user-defined
// characters, three symbol groups and the Greek letters; the 44 kana ｱ to
// ﾜ giving the first JIS level-1 kanji of that reading; and 274 radical
// names giving the first JIS level-2 kanji of that radical. Several names
// may share a code, and a name may appear twice: the first row wins.
#ifndef QUIB_CE_SOTO_BUSYU_DATA_H
#define QUIB_CE_SOTO_BUSYU_DATA_H

#include "common/win_type.h"

// The reading is an array, not a pointer, so that the table needs no
// relocation when the library loads.
constexpr int kBusyuReadingMax = 9;
struct BusyuRow {
  WCHAR reading[kBusyuReadingMax + 1];  // zero-ended
  WORD code;
};

extern const BusyuRow BusyuData[];
extern const int BusyuDataRows;

// Codes the radical jump treats apart.
constexpr WORD kBusyuCircledNumbers = 0x8740;
constexpr WORD kBusyuRomanNumerals = 0x8754;
constexpr WORD kBusyuUserCharacters = 0xF040;

#endif  // QUIB_CE_SOTO_BUSYU_DATA_H
