/*
 * Turns a date or time into text in one of several numbered formats, with Japanese eras, kanji
 * numerals, weekdays and full-width characters where asked. The string functions build the text at
 * half width first, add the weekday to dates, and convert the whole to full width last. They clear
 * the output at the start and return 0 for an unknown format or, in the era formats, a date before
 * the first era.
 */
#include "clickpalette/ck_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "clickpalette/cm_wcs.h"
#include "clickpalette/cv_conv.h"

namespace {

// The long names, short names and start days share one index, so a new era needs an entry at the
// end of all three.
const char* const kEraLong[] = {"明治", "大正", "昭和", "平成", "令和"};
const char* const kEraShort[] = {"M", "T", "S", "H", "R"};
// The first day of each era, as year * 10000 + month * 100 + day.
const long kEraStart[] = {18681023, 19120730, 19261225, 19890108, 20190501};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                 "Saturday"};
const char* const kWeekdaysJa[] = {"(日)", "(月)", "(火)", "(水)", "(木)", "(金)", "(土)"};
const char* const kDigitKanji[] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kPlaceKanji[] = {"", "十", "百", "千"};

// The attribute lets the compiler check the arguments against the pattern. Text beyond 255 bytes
// is cut.
std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* pattern, ...) {
  char text[256];
  va_list args;
  va_start(args, pattern);
  vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

// Half-width katakana and punctuation U+FF61 to U+FF9F, full width.
const char16_t kKanaZen[] =
    u"\u3002\u300C\u300D\u3001\u30FB\u30F2\u30A1\u30A3\u30A5\u30A7\u30A9\u30E3\u30E5\u30E7\u30C3"
    u"\u30FC\u30A2\u30A4\u30A6\u30A8\u30AA\u30AB\u30AD\u30AF\u30B1\u30B3\u30B5\u30B7\u30B9\u30BB"
    u"\u30BD\u30BF\u30C1\u30C4\u30C6\u30C8\u30CA\u30CB\u30CC\u30CD\u30CE\u30CF\u30D2\u30D5\u30D8"
    u"\u30DB\u30DE\u30DF\u30E0\u30E1\u30E2\u30E4\u30E6\u30E8\u30E9\u30EA\u30EB\u30EC\u30ED\u30EF"
    u"\u30F3\u309B\u309C";

}  // namespace

// Searches from the newest era back to the first one that had begun by the date. 30 April 2019 is
// 20190430, below 20190501, so it gives era 3 and year 2019 - 1989 + 1 = 31; a day later gives era
// 4, year 1. Before the first era, era is -1 and the Western year is returned.
int getWareki(const QUIB_CK::_SYSTEMTIME& date, int* era) {
  const long day = date.wYear * 10000L + date.wMonth * 100L + date.wDay;
  int e = static_cast<int>(sizeof kEraStart / sizeof kEraStart[0]) - 1;
  while (e >= 0 && day < kEraStart[e]) --e;
  if (era) *era = e;
  return e < 0 ? date.wYear : date.wYear - static_cast<int>(kEraStart[e] / 10000) + 1;
}

// Without place words each digit is written by itself: 25 gives 二五. With them 25 gives 二十五 and 10
// gives 十. Numbers outside 1 to 9999 leave the output empty.
void GetKanjiNumber(int number, BOOL placeWords, BOOL firstYear, std::string* out) {
  out->clear();
  if (number < 1 || number > 9999) return;
  std::string digits = std::to_string(number);
  if (!placeWords) {
    for (char d : digits) *out += kDigitKanji[d - '0'];
    return;
  }
  if (firstYear && number == 1) {
    *out = "元";
    return;
  }
  for (size_t i = 0; i < digits.size(); ++i) {
    int d = digits[i] - '0';
    size_t place = digits.size() - 1 - i;
    // A zero adds neither digit nor place, and a 1 is written only in the units place, so 105
    // gives 百五.
    if (d == 0) continue;
    if (!(d == 1 && place > 0)) *out += kDigitKanji[d];
    *out += kPlaceKanji[place];
  }
}

// One unit always gives one unit, which lets SkConvHan2Zen work in place. Flag bit 0 turns
// conversion off; option bits 0, 1 and 2 choose another form for the tilde, grave accent and
// asterisk.
WCHAR UCSHanToUCSZen(WCHAR unit, unsigned flags, unsigned options) {
  if (flags & 1) return unit;
  // These characters have to be picked out before the range test, because the fixed offset would
  // send them elsewhere: a space plus 0xFEE0 is not U+3000. For the rest it works, as in 'A', 0x41
  // to 0xFF21.
  switch (unit) {
    case 0x20: return 0x3000;
    case 0x22: return 0x201D;
    case 0x27: return 0x2019;
    case 0x5C: return 0xFFE5;
    case 0x7E: return (options & 1) ? 0xFF5E : 0xFFE3;
    case 0x60: return (options & 2) ? 0x2018 : 0xFF40;
    case 0x2A: return (options & 4) ? 0x203B : 0xFF0A;
    default: break;
  }
  if (unit >= 0x21 && unit <= 0x7F) return static_cast<WCHAR>(unit + 0xFEE0);
  if (unit >= 0xFF61 && unit <= 0xFF9F) return kKanaZen[unit - 0xFF61];
  return unit;
}

namespace QUIB_CK {

_SYSTEMTIME LocalNow() {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  // struct tm counts years from 1900 and months from 0, hence the additions. The weekday comes
  // before the day in this structure.
  return _SYSTEMTIME{static_cast<uint16_t>(t.tm_year + 1900), static_cast<uint16_t>(t.tm_mon + 1),
                     static_cast<uint16_t>(t.tm_wday), static_cast<uint16_t>(t.tm_mday),
                     static_cast<uint16_t>(t.tm_hour), static_cast<uint16_t>(t.tm_min),
                     static_cast<uint16_t>(t.tm_sec), 0};
}

// The target needs room for the source's length plus the terminator and may be the source itself.
// A null source gives an empty target.
void SkConvHan2Zen(const WCHAR* source, WCHAR* target) {
  size_t i = 0;
  for (; source && source[i]; ++i) target[i] = UCSHanToUCSZen(source[i], 0, 1);
  target[i] = 0;
}

// Source and target may be the same string, as in the calls below, since the target is assigned
// only after the source has been converted. If a conversion fails, the target keeps its old text.
void SkConvHan2ZenT(const std::string& source, std::string* target) {
  if (source.empty()) return;
  WCHAR* wide = nullptr;
  if (!Cvcnv_Utf8ToUtf16(source.c_str(), &wide, nullptr, nullptr)) return;
  SkConvHan2Zen(wide, wide);
  char* narrow = nullptr;
  if (Cvcnv_Utf16ToUtf8(wide, &narrow, nullptr, nullptr)) *target = narrow;
  free(narrow);
  free(wide);
}

// Only the year is passed as a possible first year: 1 May 2019 gives 令和元年五月一日 with place words and
// 令和一年五月一日 without.
int GetKanjiDate(const _SYSTEMTIME& t, BOOL placeWords, BOOL weekday, std::string* out) {
  out->clear();
  int era;
  int year = getWareki(t, &era);
  if (era < 0) return 0;
  std::string y, m, d;
  GetKanjiNumber(year, placeWords, TRUE, &y);
  GetKanjiNumber(t.wMonth, placeWords, FALSE, &m);
  GetKanjiNumber(t.wDay, placeWords, FALSE, &d);
  *out = Format("%s%s%s%s%s%s%s%s", kEraLong[era], y.c_str(), "年", m.c_str(), "月", d.c_str(), "日",
                weekday ? kWeekdaysJa[t.wDayOfWeek % 7] : "");
  return 1;
}

int GetDateString(int format, const _SYSTEMTIME& t, BOOL weekday, BOOL fullWidth, std::string* out) {
  out->clear();
  const int Y = t.wYear, YY = t.wYear % 100, M = t.wMonth, D = t.wDay;
  const char* week = weekday ? kWeekdaysJa[t.wDayOfWeek % 7] : "";
  // Adding 11 maps months 1 to 12 onto indexes 0 to 11 and keeps a month of 0 inside the table.
  const char* month = kMonths[(M + 11) % 12];
  std::string text;
  int era;
  int eraYear = getWareki(t, &era);
  switch (format) {
    case 0: text = Format("%02i%s%1i%s%1i", YY, ".", M, ".", D); break;
    case 1: text = Format("%02i%s%02i%s%02i", YY, ".", M, ".", D); break;
    case 2: text = Format("%1i%s%1i%s%1i", Y, ".", M, ".", D); break;
    case 3: text = Format("%1i%s%02i%s%02i", Y, ".", M, ".", D); break;
    case 4: text = Format("%1i%s%02i%s%02i", Y, "-", M, "-", D); break;
    case 5: text = Format("%02i%s%1i%s%1i", YY, "/", M, "/", D); break;
    case 6: text = Format("%02i%s%02i%s%02i", YY, "/", M, "/", D); break;
    case 7: text = Format("%1i%s%1i%s%1i", Y, "/", M, "/", D); break;
    case 8: text = Format("%1i%s%02i%s%02i", Y, "/", M, "/", D); break;
    case 9: text = Format("%1i%s%1i%s%1i%s", Y, "年", M, "月", D, "日"); break;
    case 10: text = Format("%1i%s%1i%s%02i", M, "/", D, "/", YY); break;
    case 11: text = Format("%1i%s%1i%s%1i", M, "/", D, "/", Y); break;
    case 12: text = Format("%s %1i%s %1i", month, D, ",", Y); break;
    case 13: text = Format("%1i %s%s %1i", D, month, ",", Y); break;
    case 14:
      if (era < 0) return 0;
      text = Format("%s%1i%s%1i%s%1i", kEraShort[era], eraYear, ".", M, ".", D);
      break;
    case 15:
      if (era < 0) return 0;
      text = Format("%s%1i%s%1i%s%1i%s", kEraLong[era], eraYear, "年", M, "月", D, "日");
      break;
    case 16:
    case 17:
      // The weekday is refused here because it is appended below for this format too, and would
      // otherwise appear twice.
      if (!GetKanjiDate(t, format == 17, FALSE, &text)) return 0;
      break;
    case 18: text = Format("%1i%s%1i%s", M, "月", D, "日"); break;
    default: return 0;
  }
  // The two English formats put the weekday's English name in front; the others append the
  // Japanese one in brackets, which full-width conversion widens too.
  if (format == 12 || format == 13) {
    if (weekday) text = std::string(kWeekdays[t.wDayOfWeek % 7]) + ", " + text;
  } else {
    text += week;
  }
  if (fullWidth) SkConvHan2ZenT(text, &text);
  *out = text;
  return 1;
}

int GetTimeString(int format, const _SYSTEMTIME& t, BOOL fullWidth, std::string* out) {
  out->clear();
  const int h = t.wHour, m = t.wMinute;
  // Used by the two formats that name the half of the day: 15:07 gives "3:07 PM" in format 2 and
  // 午後3時07分 in format 5.
  const int h12 = h >= 12 ? h - 12 : h;
  std::string text;
  switch (format) {
    case 0: text = Format("%1i%s%02i", h, ":", m); break;
    case 1: text = Format("%02i%s%02i", h, ":", m); break;
    case 2: text = Format("%1i%s%02i %s", h12, ":", m, h >= 12 ? "PM" : "AM"); break;
    case 3: text = Format("%1i%s%02i%s", h, "時", m, "分"); break;
    case 4: text = Format("%02i%s%02i%s", h, "時", m, "分"); break;
    case 5: text = Format("%s%i%s%02i%s", h >= 12 ? "午後" : "午前", h12, "時", m, "分"); break;
    default: return 0;
  }
  if (fullWidth) SkConvHan2ZenT(text, &text);
  *out = text;
  return 1;
}

}  // namespace QUIB_CK
