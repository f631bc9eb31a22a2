#include "ce/qbtime_format.h"

#include <string>

namespace {

using qbtime::Time_tag;
using qbtime::TimeEx_tag;

// clang-format off
const WCHAR* const kDatePatterns[qbtime::kDateFormatCount] = {
    u"yy.M.d", u"yy/M/d", u"yy/MM/dd", u"yyyy/M/d", u"yyyy/MM/dd", u"yyyy年M月d日",
    u"M/d/yy", u"M/d/yyyy", u"MMMM d,yyyy", u"d MMMM, yyyy", u"gy.M.d", u"gy.M.d",
    u"gy.M.d", u"gy.M.d", u"M月d日", u"yy.MM.dd", u"yyyy.M.d", u"yyyy.MM.dd",
    u"yyyy-MM-dd", u"yyyy年M月d日", u"M月d日", u"d MMMM, yyyy", u"M/d", u"MM/dd",
    u"yyyyMMdd", u"yyMMdd", u"yyyy年MM月dd日",
};
const WCHAR* const kWeekdayPatterns[qbtime::kWeekdayFormatCount] = {
    u"EEE", u"EEEE", u"EEE", u"EEEE",
};
const WCHAR* const kTimePatterns[qbtime::kTimeFormatCount] = {
    u"H:mm", u"HH:mm", u"h:mm a", u"H時mm分", u"HH時mm分", u"ah時mm分", u"h時m分", u"ah時m分",
};

const WCHAR* const kWeekdayTexts[qbtime::kWeekdayFormatCount][7] = {
    {u"(日)", u"(月)", u"(火)", u"(水)", u"(木)", u"(金)", u"(土)"},
    {u"日曜日", u"月曜日", u"火曜日", u"水曜日", u"木曜日", u"金曜日", u"土曜日"},
    {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"},
    {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
};
const WCHAR* const kMonthNames[12] = {
    u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August",
    u"September", u"October", u"November", u"December",
};
// clang-format on

// By qbtime::Gengou.
const WCHAR* const kEraLetters[qbtime::kGengouCount] = {u"M", u"T", u"S", u"H", u"R"};
const WCHAR* const kEraNames[qbtime::kGengouCount] = {u"明治", u"大正", u"昭和", u"平成", u"令和"};

// How one number of a date is written.
enum Style {
  kW1,           // decimal, at least one digit
  kW2,           // decimal, at least two digits
  kYY,           // the year modulo 100, two digits
  kKanjiDigits,  // kanji digits without units (二〇〇六)
  kKanjiUnits,   // kanji with units (十八)
  kMonthName,    // English month name
  kOrdinal,      // day with st, nd, rd or th
};

// One part of a date: which field (its mask bit), the separator written in
// front of it when text precedes it, its style and a unit written behind it.
struct DatePart {
  int32_t bit;  // 0 ends the layout
  const WCHAR* separator;
  Style style;
  const WCHAR* unit;
};

constexpr int32_t Y = qbtime::kMaskYear;
constexpr int32_t M = qbtime::kMaskMonth;
constexpr int32_t D = qbtime::kMaskDay;

// The parts of each non-era date format, in the order they are written.
// clang-format off
const DatePart kDateLayouts[qbtime::kDateFormatCount][3] = {
    /*  0 */ {{Y, u"", kYY, u""}, {M, u".", kW1, u""}, {D, u".", kW1, u""}},
    /*  1 */ {{Y, u"", kYY, u""}, {M, u"/", kW1, u""}, {D, u"/", kW1, u""}},
    /*  2 */ {{Y, u"", kYY, u""}, {M, u"/", kW2, u""}, {D, u"/", kW2, u""}},
    /*  3 */ {{Y, u"", kW1, u""}, {M, u"/", kW1, u""}, {D, u"/", kW1, u""}},
    /*  4 */ {{Y, u"", kW1, u""}, {M, u"/", kW2, u""}, {D, u"/", kW2, u""}},
    /*  5 */ {{Y, u"", kW1, u"年"}, {M, u"", kW1, u"月"}, {D, u"", kW1, u"日"}},
    /*  6 */ {{M, u"", kW1, u""}, {D, u"/", kW1, u""}, {Y, u"/", kYY, u""}},
    /*  7 */ {{M, u"", kW1, u""}, {D, u"/", kW1, u""}, {Y, u"/", kW1, u""}},
    /*  8 */ {{M, u"", kMonthName, u""}, {D, u" ", kW1, u""}, {Y, u", ", kW1, u""}},
    /*  9 */ {{D, u"", kW1, u""}, {M, u" ", kMonthName, u""}, {Y, u", ", kW1, u""}},
    /* 10-13: era formats, written by AppendEraDate */ {}, {}, {}, {},
    /* 14 */ {{M, u"", kW1, u"月"}, {D, u"", kW1, u"日"}},
    /* 15 */ {{Y, u"", kYY, u""}, {M, u".", kW2, u""}, {D, u".", kW2, u""}},
    /* 16 */ {{Y, u"", kW1, u""}, {M, u".", kW1, u""}, {D, u".", kW1, u""}},
    /* 17 */ {{Y, u"", kW1, u""}, {M, u".", kW2, u""}, {D, u".", kW2, u""}},
    /* 18 */ {{Y, u"", kW1, u""}, {M, u"-", kW2, u""}, {D, u"-", kW2, u""}},
    /* 19 */ {{Y, u"", kKanjiDigits, u"年"}, {M, u"", kKanjiUnits, u"月"}, {D, u"", kKanjiUnits, u"日"}},
    /* 20 */ {{M, u"", kKanjiUnits, u"月"}, {D, u"", kKanjiUnits, u"日"}},
    /* 21 */ {{D, u"", kOrdinal, u""}, {M, u" ", kMonthName, u""}, {Y, u", ", kW1, u""}},
    /* 22 */ {{M, u"", kW1, u""}, {D, u"/", kW1, u""}},
    /* 23 */ {{M, u"", kW2, u""}, {D, u"/", kW2, u""}},
    /* 24 */ {{Y, u"", kW1, u""}, {M, u"", kW2, u""}, {D, u"", kW2, u""}},
    /* 25 */ {{Y, u"", kYY, u""}, {M, u"", kW2, u""}, {D, u"", kW2, u""}},
    /* 26 */ {{Y, u"", kW1, u"年"}, {M, u"", kW2, u"月"}, {D, u"", kW2, u"日"}},
};
// clang-format on

bool IsEraFormat(int format) {
  return format >= qbtime::kDateEraLetter && format <= qbtime::kDateEraKanjiUnits;
}

// The three parts of a format code, as signed bytes.
struct Formats {
  int date;
  int weekday;
  int time;
};

Formats SplitCode(DWORD code) {
  return {static_cast<int8_t>(code >> 16 & 0xFF), static_cast<int8_t>(code >> 8 & 0xFF),
          static_cast<int8_t>(code & 0xFF)};
}

bool InRange(const Formats& f) {
  return f.date >= -1 && f.date < qbtime::kDateFormatCount && f.weekday >= -1 &&
         f.weekday < qbtime::kWeekdayFormatCount && f.time >= -1 &&
         f.time < qbtime::kTimeFormatCount;
}

// Decimal digits with a leading "-" for a negative value, padded on the left
// with "0" to at least `width` characters (the sign counts).
void AppendDecimal(std::u16string& out, int value, size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), u'0');
  for (char c : digits) out += static_cast<WCHAR>(c);
}

// Kanji numerals: with units (1989 千九百八十九, 12 十二, 101 百一) or digit by
// digit (2006 二〇〇六, 18 一八); at most the four lowest digits. The first-year
// flag writes 1 as 元. "〇" is put in front up to minWidth characters (-1:
// none). False for a negative value.
bool AppendKanjiNumber(std::u16string& out, int value, int minWidth, bool units, bool firstYear) {
  static constexpr WCHAR kDigits[] = u"〇一二三四五六七八九";
  static constexpr WCHAR kPlaces[] = u" 十百千";
  if (value < 0) return false;
  std::u16string text;
  if (firstYear && value == 1) {
    text = u"元";
  } else if (value == 0) {
    text = u"〇";
  } else {
    int rest = value;
    for (int place = 0; place < 4 && rest != 0; ++place, rest /= 10) {
      const int d = rest % 10;
      std::u16string piece;
      if (!units) {
        piece = kDigits[d];
      } else if (d != 0) {
        if (place == 0 || d != 1) piece = kDigits[d];
        if (place > 0) piece += kPlaces[place];
      }
      text.insert(0, piece);
    }
  }
  if (minWidth != -1 && text.size() < static_cast<size_t>(minWidth)) {
    text.insert(0, static_cast<size_t>(minWidth) - text.size(), u'〇');
  }
  out += text;
  return true;
}

const WCHAR* OrdinalSuffix(int day) {
  const int last = day % 10;
  const bool teen = day % 100 >= 11 && day % 100 <= 13;
  if (teen) return u"th";
  return last == 1 ? u"st" : last == 2 ? u"nd" : last == 3 ? u"rd" : u"th";
}

bool AppendStyled(std::u16string& out, int value, Style style) {
  switch (style) {
    case kW1:
      AppendDecimal(out, value, 1);
      return true;
    case kW2:
      AppendDecimal(out, value, 2);
      return true;
    case kYY:
      AppendDecimal(out, value % 100, 2);
      return true;
    case kKanjiDigits:
      return AppendKanjiNumber(out, value, -1, false, false);
    case kKanjiUnits:
      return AppendKanjiNumber(out, value, -1, true, false);
    case kMonthName:
      if (value < 1 || value > 12) return false;
      out += kMonthNames[value - 1];
      return true;
    case kOrdinal:
      AppendDecimal(out, value, 1);
      out += OrdinalSuffix(value);
      return true;
  }
  return false;
}

int FieldOf(const Time_tag& date, int32_t bit) {
  return bit == Y ? date.year : bit == M ? date.month : date.day;
}

// A non-era date format: the parts whose mask bits are set, a separator only
// between parts, so missing parts leave no stray separators.
bool AppendPlainDate(std::u16string& out, const Time_tag& date, int format, int32_t mask) {
  for (const DatePart& part : kDateLayouts[format]) {
    if (part.bit == 0 || !(mask & part.bit)) continue;
    if (!out.empty()) out += part.separator;
    if (!AppendStyled(out, FieldOf(date, part.bit), part.style)) return false;
    out += part.unit;
  }
  return true;
}

// An era date; the year field of date holds the era year.
bool AppendEraDate(std::u16string& out, int era, const Time_tag& date, int format, int32_t mask) {
  if (era < 0 || era >= qbtime::kGengouCount) return false;
  if (format == qbtime::kDateEraLetter) {
    // Era year 1 is written 1 here (H1.1.8).
    if (mask & Y) {
      out += kEraLetters[era];
      AppendDecimal(out, date.year, 1);
    }
    if (mask & M) {
      if (!out.empty()) out += u".";
      AppendDecimal(out, date.month, 1);
    }
    if (mask & D) {
      if (!out.empty()) out += u".";
      AppendDecimal(out, date.day, 1);
    }
    return true;
  }
  if (!IsEraFormat(format)) return false;
  const bool kanji = format != qbtime::kDateEraName;
  const bool units = format == qbtime::kDateEraKanjiUnits;
  // One number and its unit; the era year 1 is written 元.
  auto number = [&](int value, bool firstYear, const WCHAR* unit) {
    if (kanji) {
      if (!AppendKanjiNumber(out, value, -1, units, firstYear)) return false;
    } else if (firstYear && value == 1) {
      out += u"元";
    } else {
      AppendDecimal(out, value, 1);
    }
    out += unit;
    return true;
  };
  if (mask & Y) {
    out += kEraNames[era];
    if (!number(date.year, true, u"年")) return false;
  }
  if ((mask & M) && !number(date.month, false, u"月")) return false;
  if ((mask & D) && !number(date.day, false, u"日")) return false;
  return true;
}

// The era texts of a date. A month or a year that an era change cuts gives
// the text of its last day's era and, when it differs, of its first day's.
bool AppendEraDates(std::vector<std::u16string>& texts, const Time_tag& date, int format,
                    int32_t mask) {
  struct Probe {
    int month;
    int day;
  };
  Probe probes[2];
  int count = 0;
  if (mask & D) {
    probes[count++] = {date.month, date.day};
  } else if (mask & M) {
    // The month's real last day: an era that begins on the first of a month
    // (Reiwa, 2019-05-01) must not be met by a day beyond the month's end.
    probes[count++] = {date.month, DaysInMonth(date.year, date.month)};
    probes[count++] = {date.month, 1};
  } else if (mask & Y) {
    probes[count++] = {12, 31};
    probes[count++] = {1, 1};
  }
  int firstEra = -1;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    Time_tag copy = date;
    copy.month = probes[i].month;
    copy.day = probes[i].day;
    int era = 0;
    int eraYear = 0;
    if (!GetGengou(copy, era, eraYear)) {
      if (mask & D) return false;
      continue;
    }
    if (i == 0) firstEra = era;
    if (i > 0 && era == firstEra) continue;
    // The text shows the record's own month and day, with the era year.
    Time_tag shown = date;
    shown.year = eraYear;
    std::u16string text;
    if (!AppendEraDate(text, era, shown, format, mask)) return false;
    texts.push_back(std::move(text));
    any = true;
  }
  return any;
}

bool FormatDate(const Time_tag& date, int format, int32_t mask,
                std::vector<std::u16string>& texts) {
  texts.clear();
  if (format == qbtime::kDateNone) return true;
  if (IsEraFormat(format)) return AppendEraDates(texts, date, format, mask);
  std::u16string text;
  if (!AppendPlainDate(text, date, format, mask)) return false;
  texts.push_back(std::move(text));
  return true;
}

bool FormatDayOfWeek(const Time_tag& date, int format, std::u16string& text) {
  text.clear();
  if (format == qbtime::kWeekdayNone) return true;
  if (format < 0 || format >= qbtime::kWeekdayFormatCount) return false;
  if (date.weekday < 0 || date.weekday > 6) return false;
  text = kWeekdayTexts[format][date.weekday];
  return true;
}

bool FormatClockTime(const Time_tag& time, int format, int32_t mask, std::u16string& text) {
  text.clear();
  if (format == qbtime::kTimeNone) return true;
  if (format < 0 || format >= qbtime::kTimeFormatCount || !(mask & qbtime::kMaskHour)) return false;
  const int h = time.hour;
  const int m = time.minute;
  const bool minute = (mask & qbtime::kMaskMinute) != 0;
  const WCHAR* const gozenGogo = h <= 11 ? u"午前" : u"午後";
  switch (format) {
    case qbtime::kTimeHColonMM:
    case qbtime::kTimeHHColonMM:
      AppendDecimal(text, h, format == qbtime::kTimeHColonMM ? 1 : 2);
      if (minute) {
        text += u":";
        AppendDecimal(text, m, 2);
      }
      break;
    case qbtime::kTimeAmPm:
      // 12:30 is 0:30 PM.
      AppendDecimal(text, h % 12, 1);
      if (minute) {
        text += u":";
        AppendDecimal(text, m, 2);
      }
      text += h <= 11 ? u" AM" : u" PM";
      break;
    case qbtime::kTimeKanjiUnits:
    case qbtime::kTimeKanjiUnitsPadded:
    case qbtime::kTimeGozenGogo:
      if (format == qbtime::kTimeGozenGogo) text += gozenGogo;
      AppendDecimal(text, format == qbtime::kTimeGozenGogo ? h % 12 : h,
                    format == qbtime::kTimeKanjiUnitsPadded ? 2 : 1);
      text += u"時";
      if (minute) {
        AppendDecimal(text, m, 2);
        text += u"分";
      }
      break;
    case qbtime::kTimeKanjiNumerals:
    case qbtime::kTimeGozenGogoKanji:
      if (format == qbtime::kTimeGozenGogoKanji) text += gozenGogo;
      if (!AppendKanjiNumber(text, format == qbtime::kTimeGozenGogoKanji ? h % 12 : h, -1, true,
                             false)) {
        return false;
      }
      text += u"時";
      if (minute) {
        if (!AppendKanjiNumber(text, m, -1, true, false)) return false;
        text += u"分";
      }
      break;
  }
  return true;
}

}  // namespace

namespace qbtime {

int FormatTime(const TimeEx_tag& time, DWORD code, std::vector<std::u16string>& texts) {
  const Formats f = SplitCode(code);
  if (!InRange(f) || !IsValidTime(time)) return 0;
  Time_tag copy = time;
  const int32_t mask = time.mask;
  if (mask & kMaskDate) {
    if (!FormatDate(copy, f.date, mask, texts)) return 0;
    copy.weekday = GetDayOfWeek(copy.year, copy.month, copy.day);
  }
  if (texts.empty()) texts.emplace_back();

  std::u16string weekday;
  // A record whose year and month are not a calendar month (a day given
  // alone, with year and month 0) has no weekday to show.
  const bool calendarMonth =
      copy.year >= 1 && copy.year <= 9999 && copy.month >= 1 && copy.month <= 12;
  if ((mask & kMaskDay) && calendarMonth && !FormatDayOfWeek(copy, f.weekday, weekday)) return 0;
  std::u16string clock;
  if ((mask & ~kMaskDate) && !FormatClockTime(copy, f.time, mask, clock)) return 0;

  const bool english = GetDateFormatLanguage(f.date) == kFormatEnglish;
  for (std::u16string& text : texts) {
    if (!weekday.empty()) {
      if (english) {
        text.insert(0, text.empty() ? weekday : weekday + u", ");
      } else {
        if (!text.empty() && f.weekday != kWeekdayBracketed) text += u" ";
        text += weekday;
      }
    }
    if (!clock.empty()) {
      if (!text.empty()) text += u" ";
      text += clock;
    }
  }
  return 1;
}

int GetFormatPattern(DWORD code, std::u16string& text) {
  const Formats f = SplitCode(code);
  if (!InRange(f)) return 0;
  auto pattern = [](const WCHAR* p) { return std::u16string(p ? p : u""); };
  const std::u16string date = pattern(GetDateFormatPattern(f.date));
  const std::u16string weekday = pattern(GetDayOfWeekFormatPattern(f.weekday));
  const std::u16string time = pattern(GetTimeFormatPattern(f.time));
  if (GetDateFormatLanguage(f.date) == kFormatEnglish) {
    text = weekday;
    if (!weekday.empty()) text += u", ";
    text += date;
  } else {
    text = date;
    if (!date.empty() && !weekday.empty()) text += u" " + weekday;
  }
  if (!time.empty()) {
    if (!text.empty()) text += u" ";
    text += time;
  }
  return 1;
}

int IsValidFormat(DWORD code) {
  const Formats f = SplitCode(code);
  if (!InRange(f)) return 0;
  if (f.date == kDateNone && f.time == kTimeNone) return 0;
  const int language = GetDateFormatLanguage(f.date);
  if (language != kFormatNeutral) {
    const int w = GetDayOfWeekFormatLanguage(f.weekday);
    const int t = GetTimeFormatLanguage(f.time);
    if (w != kFormatNeutral && w != language) return 0;
    if (t != kFormatNeutral && t != language) return 0;
  }
  return 1;
}

void MakeDateFormatList(const DWORD* codes, int count, int variants, std::vector<DWORD>& list) {
  if (codes == nullptr || count < 1) return;
  for (int i = 0; i < count; ++i) {
    const DWORD code = codes[i];
    list.push_back(code);
    if (!variants) continue;
    Formats f = SplitCode(code);
    if (f.date == kDateKanjiUnits) f.date = kDateKanjiNumerals;
    if (f.date == kDateEraName) f.date = kDateEraKanjiUnits;
    if (f.date == kDateMonthDayUnits) f.date = kDateMonthDayKanji;
    if (f.time == kTimeKanjiUnits) f.time = kTimeKanjiNumerals;
    if (f.time == kTimeGozenGogo) f.time = kTimeGozenGogoKanji;
    const DWORD variant = MakeFormatCode(f.date, f.weekday, f.time);
    if (variant != code) list.push_back(variant);
  }
}

}  // namespace qbtime

const WCHAR* GetDateFormatPattern(int format) {
  return format >= 0 && format < qbtime::kDateFormatCount ? kDatePatterns[format] : nullptr;
}

const WCHAR* GetDayOfWeekFormatPattern(int format) {
  return format >= 0 && format < qbtime::kWeekdayFormatCount ? kWeekdayPatterns[format] : nullptr;
}

const WCHAR* GetTimeFormatPattern(int format) {
  return format >= 0 && format < qbtime::kTimeFormatCount ? kTimePatterns[format] : nullptr;
}

int GetDateFormatLanguage(int format) {
  switch (format) {
    case 5:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 19:
    case 20:
    case 26:
      return qbtime::kFormatJapanese;
    case 6:
    case 7:
    case 8:
    case 9:
    case 21:
      return qbtime::kFormatEnglish;
    default:
      return qbtime::kFormatNeutral;
  }
}

int GetDayOfWeekFormatLanguage(int format) {
  if (format == 0 || format == 1) return qbtime::kFormatJapanese;
  if (format == 2 || format == 3) return qbtime::kFormatEnglish;
  return qbtime::kFormatNeutral;
}

int GetTimeFormatLanguage(int format) {
  if (format == 2) return qbtime::kFormatEnglish;
  if (format >= 3 && format <= 7) return qbtime::kFormatJapanese;
  return qbtime::kFormatNeutral;
}
