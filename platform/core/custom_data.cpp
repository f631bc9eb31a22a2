/*
 * Turns customisation texts into tables of key assignments, romaji rules and colours, supplies
 * default colours, and loads the date formats of the profile into shared memory. The hexadecimal
 * decoders share one field reader that moves a cursor through the text, so fields must be read in
 * exactly the order they were written. Their loops are bounded by the table sizes as well as by
 * the end of the text. The date formats take another path: profile texts are parsed into packed
 * numbers, stripped of duplicates, and then stored with their count last.
 */
#include "platform/core/custom_data.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/core/prof_item.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"

namespace {

unsigned HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 0;
}

bool AtEnd(const char* cursor) { return cursor == nullptr || *cursor == 0; }

// A colour of the text: a system-colour index (6 digits) when the mode
// says so, else red, green and blue (2 digits each).
DWORD ReadColour(const char** p, bool system, DWORD* index) {
  // Both branches consume 6 digits, so the fields that follow stay aligned whichever source the
  // colour has. The index is written only for a system colour.
  if (system) {
    *index = GetNextIntFromHexStr(p, 6);
    // The colour is looked up at decoding time, so a later change of the system colours does not
    // reach the decoded value.
    return GetSysColor(static_cast<int>(*index));
  }
  // The mask matters at the end of the text, where the reader answers 0xFFFF: the missing
  // component becomes 0xFF and cannot spill into its neighbours. "FF8000" gives 0x000080FF.
  const DWORD red = GetNextIntFromHexStr(p, 2) & 0xFF;
  const DWORD green = GetNextIntFromHexStr(p, 2) & 0xFF;
  const DWORD blue = GetNextIntFromHexStr(p, 2) & 0xFF;
  return red | green << 8 | blue << 16;
}

constexpr DWORD kEmptyColourEntry = 15;

struct DefaultColour {
  DWORD fore;
  DWORD back;
};

// Foreground and background of the 40 entries, 0x00BBGGRR.
constexpr DefaultColour kDefaultColours[COLOR_ENTRY_COUNT] = {
    {0xFFFFFF, 0xFF0000}, {0xFFFF00, 0x000000}, {0xFFFFFF, 0xFF0000}, {0xFF0000, 0xFFFFFF},
    {0xFFFFFF, 0xFF0000}, {0xFF0000, 0xFFFFFF}, {0xFFFFFF, 0x0000FF}, {0x0000FF, 0xFFFFFF},
    {0x0000FF, 0xFFFFFF}, {0xFFFF00, 0x0000FF}, {0xFFFFFF, 0x0000FF}, {0x000000, 0x000000},
    {0x000000, 0x000000}, {0x000000, 0x000000}, {0x000000, 0x000000}, {0x000000, 0x000000},
    {0x808080, 0x808080}, {0x808080, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0xFFFFFF, 0x808080},
    {0x808080, 0xFFFFFF}, {0x808080, 0xFF0000}, {0xFFFFFF, 0x0000FF}, {0x000000, 0x000000},
    {0x000000, 0x000000}, {0x000000, 0x000000}, {0x000000, 0x000000}, {0x000000, 0x000000},
    {0x000000, 0x000000}, {0x000000, 0x000000}, {0x000000, 0x000000}, {0x808080, 0xFFFF00},
    {0xC0C0C0, 0xC0C0C0}, {0x000000, 0x000000}, {0x000000, 0x000000}, {0x000000, 0x000000},
    {0x000000, 0x000000}, {0x000000, 0x000000}, {0x000000, 0x000000}, {0x000000, 0x000000},
};
// The one entry whose colours come from the system by default: the
// foreground of entry 32 from system colour 15, the background from 0.
constexpr int kSystemColourEntry = 32;

// A number of a date format: empty (255) or decimal digits up to bound.
bool ParseDateNumber(const char* begin, const char* end, int bound, int* value) {
  // 255 lies above each bound the caller uses (26, 3 and 7), so an empty number cannot be confused
  // with a written one.
  if (begin == end) {
    *value = 255;
    return true;
  }
  int number = 0;
  for (const char* p = begin; p < end; ++p) {
    if (*p < '0' || *p > '9') return false;
    number = number * 10 + (*p - '0');
    // Testing after each digit also keeps a long digit string from overflowing. With bound 26,
    // "27" passes at 2 and fails at 27.
    if (number > bound) return false;
  }
  *value = number;
  return true;
}

constexpr int kDateFormatSlots = 30;
// These are in the packed form of ParseDateFormatSpec: 0x0004FFFF is what "4//" gives, and
// 0x000B00FF is "11/0/".
constexpr int kDefaultDateFormats[] = {0x0004FFFF, 0x0004FF00, 0x0005FFFF,
                                       0x000B00FF, 0x00FFFF03, 0x00FFFF05};
constexpr size_t kDateFormatCount = 90892;  // per-profile block
constexpr size_t kDateFormatList = 90896;

}  // namespace

unsigned GetNextIntFromHexStr(const char** cursor, int digits) {
  // 0xFFFF is also what a field "FFFF" gives, so a caller that must tell the two apart has to test
  // for the end of the text first.
  if (cursor == nullptr || AtEnd(*cursor)) return 0xFFFF;
  unsigned value = 0;
  const char* p = *cursor;
  // An invalid character still uses up its place, which keeps later fields aligned. A short rest
  // is not padded: "1A2" read as 4 digits gives 0x1A2.
  for (int i = 0; i < digits && *p != 0; ++i, ++p) value = value << 4 | HexDigit(*p);
  *cursor = p;
  return value;
}

int DecodeFucKeyCustomData(const char* text, FKEYINDEX* index, FKEYASSIGNDATA* data) {
  if (text == nullptr || index == nullptr || data == nullptr) return 0;
  const char* p = text;
  for (int i = 0; i < FKEY_INDEX_COUNT; ++i) {
    // Returning here leaves the entries before i already written, so the caller should go by the
    // result and not by the array.
    if (AtEnd(p)) return 0;
    index[i].wFirst = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
    index[i].wEnd = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
  }
  int rows = 0;
  // A row cut off by the end of the text still counts, its missing fields reading as 0xFFFF; rows
  // beyond the maximum are ignored.
  while (!AtEnd(p) && rows < FKEY_ASSIGN_MAX) {
    FKEYASSIGNDATA& row = data[rows++];
    for (WORD& key : row.wKey) key = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
    row.wFno = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
  }
  return rows;
}

int DecodeRomajiCustomData(const char* text, tag_RomaKanaInfo* table) {
  if (text == nullptr || table == nullptr) return 0;
  // Everything is decoded into a separate table and copied over at the end, so each refusal below
  // can return without undoing anything.
  std::unique_ptr<tag_RomaKanaInfo> decoded(new (std::nothrow) tag_RomaKanaInfo());
  if (!decoded) return 0;
  const char* p = text;
  decoded->dwNumber = GetNextIntFromHexStr(&p, 8);
  decoded->dwFlags = GetNextIntFromHexStr(&p, 8);
  for (DWORD& bucket : decoded->dwIndex) bucket = GetNextIntFromHexStr(&p, 8);
  const DWORD n = decoded->dwNumber;
  // The count comes from the text and bounds the rule loop, so it must be checked before the first
  // rule is written.
  if (n > kRKMaxRules) return 0;
  for (DWORD i = 0; i < n; ++i) {
    tag_RomaKanaRule& rule = decoded->Rule[i];
    rule.wOffset = static_cast<WORD>(GetNextIntFromHexStr(&p, 4));
    rule.byRomaLen = static_cast<BYTE>(GetNextIntFromHexStr(&p, 2));
    rule.byKanaLen = static_cast<BYTE>(GetNextIntFromHexStr(&p, 2));
  }
  DWORD pool = 0;
  // The last rule alone decides the pool size: offset 10 with lengths 2 and 1 gives 13 characters.
  // This relies on no earlier rule reaching further.
  if (n > 0) {
    const tag_RomaKanaRule& last = decoded->Rule[n - 1];
    pool = DWORD{last.wOffset} + last.byRomaLen + last.byKanaLen;
  }
  if (pool > kRKPoolUnits) return 0;
  for (DWORD i = 0; i < pool; ++i)
    decoded->wcText[i] = static_cast<WCHAR>(GetNextIntFromHexStr(&p, 4));
  *table = *decoded;
  return static_cast<int>(n);
}

int DecodeColorCustomData(const char* text, COLORDATA* colours, SYSCOLORDATA* system) {
  if (text == nullptr || colours == nullptr || system == nullptr) return 0;
  const char* p = text;
  int entries = 0;
  while (!AtEnd(p) && entries < COLOR_ENTRY_COUNT) {
    COLORDATA& colour = colours[entries];
    SYSCOLORDATA& source = system[entries];
    ++entries;
    // The mode is a bit set, so 3 takes both colours from the system. An entry is 1 + 6 + 1 + 6 =
    // 14 digits.
    const DWORD mode = GetNextIntFromHexStr(&p, 1);
    if (mode == kEmptyColourEntry) {
      // Skips 13 digits which, with the mode, make up the same 14 as a full entry, so the next one
      // starts in the right place.
      GetNextIntFromHexStr(&p, 6);
      GetNextIntFromHexStr(&p, 7);
      colour = COLORDATA{};
      source = SYSCOLORDATA{};
      continue;
    }
    source.dwMode = mode;
    colour.crFore = ReadColour(&p, (mode & SYSCOLOR_FORE) != 0, &source.nFore);
    colour.bMarker = GetNextIntFromHexStr(&p, 1) != 0 ? 1 : 0;
    colour.crBack = ReadColour(&p, (mode & SYSCOLOR_BACK) != 0, &source.nBack);
  }
  return entries;
}

void LoadDefaultColorData(COLORDATA* colours, SYSCOLORDATA* system) {
  for (int i = 0; i < COLOR_ENTRY_COUNT; ++i) {
    if (colours) colours[i] = COLORDATA{kDefaultColours[i].fore, kDefaultColours[i].back, 0};
    if (system) system[i] = SYSCOLORDATA{};
  }
  // Must follow the loop, which clears this entry too. The colour table keeps its fixed value for
  // the entry; only the source says where the foreground comes from.
  if (system) system[kSystemColourEntry] = SYSCOLORDATA{SYSCOLOR_FORE, 15, 0};
}

int ParseDateFormatSpec(const char* text, int* packed) {
  // Set before any test, so every failing return leaves -1 behind.
  if (packed) *packed = -1;
  if (!text || !packed) return 0;
  const char* first = text;
  const char* slash1 = std::strchr(first, '/');
  if (!slash1) return 0;
  const char* second = slash1 + 1;
  const char* slash2 = std::strchr(second, '/');
  if (!slash2) return 0;
  const char* third = slash2 + 1;
  const char* end = std::strchr(third, '/');
  if (!end) end = third + std::strlen(third);
  int a = 0, b = 0, c = 0;
  if (!ParseDateNumber(first, slash1, 26, &a) || !ParseDateNumber(second, slash2, 3, &b) ||
      !ParseDateNumber(third, end, 7, &c)) {
    return 0;
  }
  // A text such as "//" names no part of a date at all and is refused.
  if (a == 255 && b == 255 && c == 255) return 0;
  *packed = c | b << 8 | a << 16;
  return 1;
}

void ReadProf_DateFormatList() {
  if (!lpShared) return;
  char* texts[kDateFormatSlots] = {};
  tag_ProfItem item{};
  item.target = texts;
  item.width = sizeof texts;
  item.file = PROF_FILE_PROFILE;
  item.section = "入力・変換";
  item.key = "表示する日付形式";
  item.type = PROF_TEXT_LIST;

  // The count goes to 0 first and is stored last, so code that goes by the count sees an empty
  // list, not a half-written one, in between.
  SetSharedField<DWORD>(lpShared, kDateFormatCount, 0);
  for (int i = 0; i < kDateFormatSlots; ++i) {
    SetSharedField<INT>(lpShared, kDateFormatList + 4 * i, -1);
  }
  ReadProfItem(&item);
  int formats[kDateFormatSlots];
  int count = 0;
  for (char* text : texts) {
    int packed = -1;
    if (text && ParseDateFormatSpec(text, &packed)) {
      bool known = false;
      // Compares packed values rather than texts, so "4//" and "04//" count as one format. The
      // first occurrence keeps its place in the order.
      for (int i = 0; i < count && !known; ++i) known = formats[i] == packed;
      if (!known) formats[count++] = packed;
    }
  }
  FreeProfTexts(texts, kDateFormatSlots);
  // Also reached when texts were present but none parsed. The six defaults fit the 30 slots.
  if (count == 0) {
    for (int format : kDefaultDateFormats) formats[count++] = format;
  }
  for (int i = 0; i < count; ++i)
    SetSharedField<INT>(lpShared, kDateFormatList + 4 * i, formats[i]);
  SetSharedField<DWORD>(lpShared, kDateFormatCount, static_cast<DWORD>(count));
}
