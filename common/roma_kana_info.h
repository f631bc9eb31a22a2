// tag_RomaKanaInfo: the romaji-kana rule table (9,192 bytes).
//
// A memory image kept in the session data block, where the host reads and
// writes it, and filled by the settings decoder from the customisation
// text; its numbers are little-endian (the native order of our targets).
//
//   offset   size  field
//        0      4  number of rules, 0 to 550
//        4      4  flags (kRKFlag...)
//        8    384  96 first-character buckets, one per character 0x20-0x7F:
//                  high 16 bits the index of the first rule whose romaji
//                  begins with that character, low 16 bits their number
//      392  2,200  550 rule records
//    2,592  6,600  text pool of 3,300 UTF-16 units: each rule's romaji
//                  followed directly by its kana, rules in record order
//
// Rules are kept in ascending order of their text (romaji then kana),
// compared unit by unit. Romaji units are printable ASCII or one of the
// markers below; kana units are half-width katakana U+FF61-U+FF9F, or the
// units 16 to 20 for the reading code's extension codes 0xE0-0xE4.
#ifndef QUIB_COMMON_ROMA_KANA_INFO_H
#define QUIB_COMMON_ROMA_KANA_INFO_H

#include <cstddef>

#include "common/win_type.h"

constexpr DWORD kRKMaxRules = 550;
constexpr DWORD kRKPoolUnits = 3300;
constexpr DWORD kRKBuckets = 96;  // characters 0x20 to 0x7F
constexpr DWORD kRKMaxRoma = 4;
constexpr DWORD kRKMaxKana = 6;

// Table flags.
constexpr DWORD kRKFlagFillDefault = 0x1;        // fill with the default rules when empty
constexpr DWORD kRKFlagCaseless = 0x2;           // romaji stored and compared in lower case
constexpr DWORD kRKFlagFormerKana = 0x01000000;  // kana hold extension codes (units 16-20)

// Marker units inside a rule's romaji.
constexpr WCHAR kRKMarked = 29;  // the next character was typed with the mark flag
constexpr WCHAR kRKNasal = 30;   // the first character before one no rule continues
constexpr WCHAR kRKDouble = 31;  // the first character doubled

// Kana units 16 to 20 stand for the reading code's extension codes.
constexpr WCHAR kRKFormerKanaFirst = 16;
constexpr BYTE kFormerKanaCodeFirst = 0xE0;
constexpr DWORD kFormerKanaCount = 5;

// One rule record.
struct tag_RomaKanaRule {
  WORD wOffset;    // offset of the rule's text in the pool, in UTF-16 units
  BYTE byRomaLen;  // 1 to 4
  BYTE byKanaLen;  // 1 to 6
};

struct tag_RomaKanaInfo {
  DWORD dwNumber;
  DWORD dwFlags;
  DWORD dwIndex[kRKBuckets];
  tag_RomaKanaRule Rule[kRKMaxRules];
  WCHAR wcText[kRKPoolUnits];
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the rule table is a little-endian image");
static_assert(sizeof(tag_RomaKanaRule) == 4, "rule record is 4 bytes");
static_assert(sizeof(tag_RomaKanaInfo) == 9192, "rule table is 9,192 bytes");
static_assert(offsetof(tag_RomaKanaInfo, dwIndex) == 8, "bucket offset");
static_assert(offsetof(tag_RomaKanaInfo, Rule) == 392, "rule record offset");
static_assert(offsetof(tag_RomaKanaInfo, wcText) == 2592, "text pool offset");

// The built-in default table: 245 rules, flags kRKFlagCaseless. Generated at
// build time from tools/data/roma_kana_default.txt.
extern const tag_RomaKanaInfo stRKDefault;

#endif  // QUIB_COMMON_ROMA_KANA_INFO_H
