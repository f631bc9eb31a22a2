// Decoders of the customisation texts: the function-key assignment, the
// display colours and the romaji-kana rules, written as long hexadecimal
// texts of fixed-width fields without separators (upper or lower case
// digits); and the date formats of the profile, texts of three numbers.
//
// The texts come from style files, profiles and the host, so they are
// outside input: a decoder never writes past the tables it fills.
#ifndef QUIB_PLATFORM_CORE_CUSTOM_DATA_H
#define QUIB_PLATFORM_CORE_CUSTOM_DATA_H

#include "common/fkey_assign.h"
#include "common/roma_kana_info.h"
#include "common/win_type.h"

enum { COLOR_ENTRY_COUNT = 40 };

// One display colour: foreground and background as 0x00BBGGRR, and whether
// the entry is drawn with a marker (0 or 1).
struct COLORDATA {
  DWORD crFore;
  DWORD crBack;
  DWORD bMarker;
};
// Where a colour comes from: mode value 2 takes the foreground from the
// system colour of its index, value 1 the background.
struct SYSCOLORDATA {
  DWORD dwMode;
  DWORD nFore;
  DWORD nBack;
};
static_assert(sizeof(COLORDATA) == 12 && sizeof(SYSCOLORDATA) == 12, "colour entries");

enum { SYSCOLOR_FORE = 2, SYSCOLOR_BACK = 1 };

// Reads the next field of `digits` characters (fewer at the end of the
// text) as a hexadecimal number and moves the cursor past it; 0xFFFF,
// without moving, for a null text or an empty rest. A character that is no
// hexadecimal digit counts as 0.
unsigned GetNextIntFromHexStr(const char** cursor, int digits);

// Text: 16 index entries of 4 + 4 digits, then assignment rows of 5 x 4
// digits until the text ends. Fills `index` (16 entries) and `data` (room
// for FKEY_ASSIGN_MAX rows) and answers the number of rows; 0 for a null
// text or one that ends before the 16 index entries are complete.
int DecodeFucKeyCustomData(const char* text, FKEYINDEX* index, FKEYASSIGNDATA* data);

// Text: the rule count and the flags (8 digits each), the 96 bucket words
// (8 digits each), n rules of 4 + 2 + 2 digits (pool offset, romaji length,
// kana length), then the pool characters (4 digits each) up to the end of
// the last rule. Answers the rule count; 0, with the table untouched, for a
// null text or table, or a text whose rules or pool would not fit the table.
int DecodeRomajiCustomData(const char* text, tag_RomaKanaInfo* table);

// Text per entry, for up to 40 entries: the mode (1 digit); the foreground,
// a system-colour index of 6 digits with mode value 2, else red, green and
// blue of 2 digits; the marker (1 digit); the background as the foreground,
// chosen by mode value 1. Mode 15 is an empty entry of 14 digits. Answers
// the entries decoded; 0 for a null text.
int DecodeColorCustomData(const char* text, COLORDATA* colours, SYSCOLORDATA* system);

// The 40 default colours and their sources.
void LoadDefaultColorData(COLORDATA* colours, SYSCOLORDATA* system);

// A date format: three numbers separated by "/", each of which may be
// empty (0..26, 0..3, 0..7); anything after a third "/" is ignored. 1 and
// the packed form (first number in bits 16..23, second in 8..15, third in
// 0..7, 255 for an empty one), or 0 with -1 for a text that is not one.
int ParseDateFormatSpec(const char* text, int* packed);

// Reads the date-format list of the profile in effect ("入力・変換",
// "表示する日付形式", up to 30 texts) into the per-profile block: the
// packed formats that parse, each once, else the six defaults.
void ReadProf_DateFormatList();

#endif  // QUIB_PLATFORM_CORE_CUSTOM_DATA_H
