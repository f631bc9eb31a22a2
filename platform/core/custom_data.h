// Decoders of the customisation texts: the function-key assignment and the
// romaji-kana rules, written as long hexadecimal texts of fixed-width fields
// without separators (upper or lower case digits).
//
// The texts come from style files and from the host, so they are outside
// input: a decoder never writes past the tables it fills.
#ifndef QUIB_PLATFORM_CORE_CUSTOM_DATA_H
#define QUIB_PLATFORM_CORE_CUSTOM_DATA_H

#include "ce/header/fkey_assign.h"
#include "ce/header/roma_kana_info.h"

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

#endif  // QUIB_PLATFORM_CORE_CUSTOM_DATA_H
