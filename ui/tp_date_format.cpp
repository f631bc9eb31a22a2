/*
 * Turns a SYSTEMTIME into date and time texts of numbered kinds, and Shift-JIS text into its
 * full-width form. DateText and TimeText choose the pattern for a kind, Format fills it in as
 * UTF-8, and Utf16 converts the result, which Zen widens if asked. The public date and time
 * functions check their pointers and hand that text to ToSjis or CopyUnits, so the 8-bit and
 * 16-bit answers come from the same code. Era dates go through getWareki, whose era number indexes
 * the era tables. Nothing is kept between calls.
 */
#include "ui/tp_date_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "ce/qbtime_calendar.h"
#include "platform/ucs_width.h"
#include "platform/winnls.h"

namespace {

// The texts are put together in UTF-8 and handed out in UTF-16 or
// Shift-JIS.
const char* const kDlmt1 = ".";
const char* const kDlmt2 = "/";
const char* const kDlmt3 = ",";
const char* const kDlmt4 = ".";
const char* const kDlmt5 = "-";
const char* const kYearJ = "年";
const char* const kMonthJ = "月";
const char* const kDayJ = "日";
// Indexed by the era number that getWareki gives, as kEraName is, so both tables must keep the
// calendar's order.
const char* const kEraLetter[qbtime::kGengouCount] = {"M", "T", "S", "H", "R"};
const char* const kEraName[qbtime::kGengouCount] = {"明治", "大正", "昭和", "平成", "令和"};
const char* const kWeekdayJ[7] = {"(日)", "(月)", "(火)", "(水)", "(木)", "(金)", "(土)"};
const char* const kWeekdayE[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
const char* const kMonthE[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kWaDigit[10] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
// Indexed by the decimal place minus one; the units place has no sign.
const char* const kWaKeta[3] = {"十", "百", "千"};
const char* const kWa1 = "元";
const char* const kHourW = ":";
const char* const kTimeMarkerW[2] = {"AM", "PM"};
const char* const kHourJ = "時";
const char* const kMinuteJ = "分";
const char* const kTimeMarkerJ[2] = {"午前", "午後"};

// The result is cut at 127 bytes of UTF-8, in which a kanji takes three, so a much longer pattern
// needs a larger buffer.
std::string Format(const char* pattern, ...) {
  char text[128];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

std::u16string Utf16(const std::string& text) {
  // One unit per UTF-8 byte plus the terminator is enough, since no UTF-8 sequence gives more
  // units than it has bytes.
  std::u16string out(text.size() + 1, u'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, reinterpret_cast<LPWSTR>(&out[0]),
                                    static_cast<int>(out.size()));
  // With -1 as its length the text is converted with its terminator, so n counts one unit too
  // many; a failed conversion answers 0 and gives the empty text.
  out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
  return out;
}

// UTF-16 into a Shift-JIS buffer of `size` bytes; a text that does not fit
// is left empty.
void ToSjis(const std::u16string& text, char* out, int size) {
  out[0] = 0;
  const int n = WideCharToMultiByte(CP_SJIS, 0, reinterpret_cast<LPCWSTR>(text.c_str()), -1, out, size,
                                    nullptr, nullptr);
  // A conversion that runs out of room may already have written some bytes, so the start is
  // cleared again.
  if (n <= 0) out[0] = 0;
}

// Unlike ToSjis, this cuts a text that does not fit: with 60 units, at most 59 are copied and then
// terminated. `units` must be at least 1.
void CopyUnits(const std::u16string& text, WCHAR* out, int units) {
  const size_t n = text.size() < static_cast<size_t>(units) ? text.size() : static_cast<size_t>(units - 1);
  std::memcpy(out, text.data(), n * sizeof(WCHAR));
  out[n] = 0;
}

// Maps one unit to one unit, so a text keeps its length. The switch comes first because it holds
// the exceptions: the backslash and U+FF70, for instance, would otherwise be caught by the range
// tests below.
WCHAR ZenUnit(WCHAR c) {
  switch (c) {
    case u' ': return u'\u3000';
    case u'"': return u'\u201D';
    case u'\'': return u'\u2019';
    case u'\\': return u'\uFFE5';
    case u'~': return u'\uFFE3';
    case u'\uFF61': return u'。';
    case u'\uFF62': return u'「';
    case u'\uFF63': return u'」';
    case u'\uFF64': return u'、';
    case u'\uFF65': return u'・';
    case u'\uFF70': return u'ー';
    case u'\uFF9E': return u'\u309B';
    case u'\uFF9F': return u'\u309C';
    default: break;
  }
  // The full-width forms stand in the same order as ASCII, 0xFEE0 higher: A at 0x41 becomes
  // 0xFF21.
  if (c >= 0x21 && c <= 0x7F) return static_cast<WCHAR>(c + 0xFEE0);
  if (c >= 0xFF66 && c <= 0xFF9D) return UCSHanToUCSZen(c, 0, 0);
  return c;
}

std::u16string Zen(std::u16string text) {
  for (auto& c : text) c = ZenUnit(c);
  return text;
}

// Walks the decimal digits from the left. 1203 gives 一二〇三 digit by digit and 千二百三 by position,
// where zeros are skipped and a 1 is written only in the units place, so 10 reads 十.
std::string KanjiNumber(int n, bool positional, bool eraYear) {
  if (n < 1 || n > 9999) return {};
  // Month 1 and day 1 come with eraYear false and so read 一, not 元.
  if (positional && eraYear && n == 1) return kWa1;
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[i] - '0';
    const size_t place = digits.size() - 1 - i;
    if (!positional) {
      out += kWaDigit[d];
    } else if (d != 0) {
      if (d != 1 || place == 0) out += kWaDigit[d];
      if (place > 0) out += kWaKeta[place - 1];
    }
  }
  return out;
}

std::string KanjiDate(const SYSTEMTIME& date, bool positional, bool weekday) {
  int era = -1;
  const int year = getWareki(date, &era);
  // There is no era name to index here. DateText still counts the empty text as success for kinds
  // 12 and 13, unlike kinds 10 and 11.
  if (era < 0) return {};
  return std::string(kEraName[era]) + KanjiNumber(year, positional, true) + kYearJ +
         KanjiNumber(date.wMonth, positional, false) + kMonthJ + KanjiNumber(date.wDay, positional, false) +
         kDayJ + (weekday ? kWeekdayJ[date.wDayOfWeek % 7] : "");
}

// The date of a kind in UTF-16; false where the kind fails.
bool DateText(int kind, const SYSTEMTIME& d, bool weekday, bool fullWidth, std::u16string* out) {
  if (kind < 0 || kind >= kTpDateKinds) return false;
  const int Y = d.wYear, YY = d.wYear % 100, M = d.wMonth, D = d.wDay;
  const char* W = weekday ? kWeekdayJ[d.wDayOfWeek % 7] : "";
  // Adding 11 before the remainder turns month 1 into index 0 and month 12 into 11, and keeps a
  // month of 0 inside the table as well.
  const char* monthName = kMonthE[(M + 11) % 12];
  const char* dayName = kWeekdayE[d.wDayOfWeek % 7];
  int era = -1;
  const int eraYear = getWareki(d, &era);
  std::string text;
  switch (kind) {
    case 0: text = Format("%02i%s%1i%s%1i%s", YY, kDlmt1, M, kDlmt1, D, W); break;
    case 1: text = Format("%02i%s%1i%s%1i%s", YY, kDlmt2, M, kDlmt2, D, W); break;
    case 2: text = Format("%02i%s%02i%s%02i%s", YY, kDlmt2, M, kDlmt2, D, W); break;
    case 3: text = Format("%1i%s%1i%s%1i%s", Y, kDlmt2, M, kDlmt2, D, W); break;
    case 4: text = Format("%1i%s%02i%s%02i%s", Y, kDlmt2, M, kDlmt2, D, W); break;
    case 5: text = Format("%1i%s%1i%s%1i%s%s", Y, kYearJ, M, kMonthJ, D, kDayJ, W); break;
    case 6: text = Format("%1i%s%1i%s%02i%s", M, kDlmt2, D, kDlmt2, YY, W); break;
    case 7: text = Format("%1i%s%1i%s%1i%s", M, kDlmt2, D, kDlmt2, Y, W); break;
    case 8:
      // The English kinds put the weekday's name in front, so W, the kanji form, is left out of
      // their patterns.
      text = weekday ? Format("%s%s %s %1i%s %1i", dayName, kDlmt3, monthName, D, kDlmt3, Y)
                     : Format("%s %1i%s %1i", monthName, D, kDlmt3, Y);
      break;
    case 9:
      text = weekday ? Format("%s%s %1i %s%s %1i", dayName, kDlmt3, D, monthName, kDlmt3, Y)
                     : Format("%1i %s%s %1i", D, monthName, kDlmt3, Y);
      break;
    case 10:
      if (era < 0) return false;
      // 1989-01-07 gives S64.1.7, and the next day gives H1.1.8.
      text = Format("%s%1i%s%1i%s%1i%s", kEraLetter[era], eraYear, kDlmt4, M, kDlmt4, D, W);
      break;
    case 11:
      if (era < 0) return false;
      text = Format("%s%1i%s%1i%s%1i%s%s", kEraName[era], eraYear, kYearJ, M, kMonthJ, D, kDayJ, W);
      break;
    case 12: text = KanjiDate(d, false, weekday); break;
    case 13: text = KanjiDate(d, true, weekday); break;
    case 14: text = Format("%1i%s%1i%s%s", M, kMonthJ, D, kDayJ, W); break;
    case 15: text = Format("%02i%s%02i%s%02i%s", YY, kDlmt1, M, kDlmt1, D, W); break;
    case 16: text = Format("%04i%s%1i%s%1i%s", Y, kDlmt1, M, kDlmt1, D, W); break;
    case 17: text = Format("%04i%s%02i%s%02i%s", Y, kDlmt1, M, kDlmt1, D, W); break;
    case 18: text = Format("%04i%s%02i%s%02i%s", Y, kDlmt5, M, kDlmt5, D, W); break;
    default: return false;
  }
  *out = fullWidth ? Zen(Utf16(text)) : Utf16(text);
  return true;
}

std::u16string TimeText(int kind, const SYSTEMTIME& t, bool fullWidth) {
  const int h = t.wHour, m = t.wMinute;
  // Also the index into the marker tables. Hours from 12 on lose 12, so 12:05 reads 0:05 PM in
  // kind 2 and 午後0時05分 in kind 5.
  const bool pm = h >= 12;
  std::string text;
  switch (kind) {
    case 0: text = Format("%1i%s%02i", h, kHourW, m); break;
    case 1: text = Format("%02i%s%02i", h, kHourW, m); break;
    case 2: text = Format("%1i%s%02i %s", pm ? h - 12 : h, kHourW, m, kTimeMarkerW[pm]); break;
    case 3: text = Format("%1i%s%02i%s", h, kHourJ, m, kMinuteJ); break;
    case 4: text = Format("%02i%s%02i%s", h, kHourJ, m, kMinuteJ); break;
    case 5: text = Format("%s%i%s%02i%s", kTimeMarkerJ[pm], pm ? h - 12 : h, kHourJ, m, kMinuteJ); break;
    default: return {};
  }
  return fullWidth ? Zen(Utf16(text)) : Utf16(text);
}

}  // namespace

int getWareki(const SYSTEMTIME& date, int* era) {
  const qbtime::Time_tag day = {date.wYear, date.wMonth, date.wDay, 0, 0, 0, 0};
  // Stays -1 unless the calendar finds an era; callers test for this before they index a table.
  int found = -1;
  int year = date.wYear;
  // The calendar writes the era from Meiji's first day on, also where it
  // answers 0 (Meiji 1 to 5, before the Gregorian calendar).
  GetGengou(day, found, year);
  if (era) *era = found;
  return found < 0 ? date.wYear : year;
}

void GetKanjiNumber(int n, int positional, int eraYear, char* out) {
  if (!out) return;
  // The longest numeral, 九千九百九十九, has 7 characters of 2 bytes; with the terminator that is 15 of
  // the 16 bytes.
  ToSjis(Utf16(KanjiNumber(n, positional != 0, eraYear != 0)), out, kTpKanjiNumberBytes);
}

void GetKanjiDate(const SYSTEMTIME* date, int positional, int weekday, char* out) {
  if (!out) return;
  out[0] = 0;
  if (date) ToSjis(Utf16(KanjiDate(*date, positional != 0, weekday != 0)), out, kTpDateBytes);
}

int GetDateString(int kind, const SYSTEMTIME* date, int weekday, int fullWidth, char* out) {
  std::u16string text;
  if (!date || !out || !DateText(kind, *date, weekday != 0, fullWidth != 0, &text)) return 0;
  ToSjis(text, out, kTpDateBytes);
  return 1;
}

int GetDateStringW(int kind, const SYSTEMTIME* date, int weekday, int fullWidth, WCHAR* out) {
  if (!out) return 0;
  std::u16string text;
  // A null date ends the test before it is dereferenced.
  const bool made = date && DateText(kind, *date, weekday != 0, fullWidth != 0, &text);
  CopyUnits(made ? text : std::u16string(), out, kTpDateUnits);
  return made ? 1 : 0;
}

void GetTimeString(int kind, const SYSTEMTIME* time, int fullWidth, char* out) {
  if (!out) return;
  out[0] = 0;
  if (time) ToSjis(TimeText(kind, *time, fullWidth != 0), out, kTpTimeBytes);
}

void GetTimeStringW(int kind, const SYSTEMTIME* time, int fullWidth, WCHAR* out) {
  if (!out) return;
  CopyUnits(time ? TimeText(kind, *time, fullWidth != 0) : std::u16string(), out, kTpTimeUnits);
}

void SkConvHan2ZenT(const char* text, char* out) {
  if (!out) return;
  // out is emptied before text is read, so the two must not be the same buffer.
  out[0] = 0;
  if (!text) return;
  // The first call only measures, counting the terminator; the second fills a string of that size,
  // from which the terminator is then dropped.
  const int n = MultiByteToWideChar(CP_SJIS, 0, text, -1, nullptr, 0);
  if (n <= 0) return;
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_SJIS, 0, text, -1, reinterpret_cast<LPWSTR>(&wide[0]), n);
  wide.resize(static_cast<size_t>(n - 1));
  // A single-byte character widens to two bytes and a double-byte one keeps its two, so twice the
  // length plus a terminator is enough: AB needs 5 bytes.
  ToSjis(Zen(wide), out, static_cast<int>(2 * std::strlen(text) + 1));
}
