#include "ce/qbtime_scan.h"

#include <vector>

#include "ce/qbtime_token.h"
#include "platform/cm_wcs.h"

namespace qbtime {

namespace {

constexpr int kLastYear = 2099;  // the last year of a written date
constexpr int kMaxEraYear = 999;

bool InYearRange(int year) { return year >= kFirstGregorianYear && year <= kLastYear; }

// The pattern of a date written with "/", "-" or "." (of kScanSlashDate,
// kScanHyphenDate, kScanDotDate, or the short-year ones); 0 for any other
// separator.
int SeparatorPattern(int separator, bool shortYear) {
  switch (separator) {
    case kSepSlash:
      return shortYear ? kScanShortYearSlash : kScanSlashDate;
    case kSepHyphen:
      return shortYear ? kScanShortYearHyphen : kScanHyphenDate;
    case kSepDot:
      return shortYear ? kScanShortYearDot : kScanDotDate;
    default:
      return 0;
  }
}

// The token list and the record that the patterns fill in.
class Scan {
 public:
  Scan(const std::vector<TokenInfo>& tokens, TimeEx_tag& time, ScanTimeInfo_tag& info,
       int& consumed)
      : t_(tokens),
        n_(static_cast<int>(tokens.size())),
        time_(time),
        info_(info),
        consumed_(consumed) {
    GetTime(now_);
  }

  // Tries the patterns in order; the first whose shape fits decides, even
  // when its date turns out to be invalid. True when one matched.
  bool Match();

  const Time_tag& now() const { return now_; }

 private:
  bool Is(int k, int kind) const { return k < n_ && t_[k].kind == kind; }
  bool Number(int k) const { return Is(k, kTokenNumber); }
  bool Number(int k, int digits) const { return Number(k) && t_[k].digits == digits; }
  bool Sep(int k, int value) const { return Is(k, kTokenSeparator) && t_[k].value == value; }
  int V(int k) const { return t_[k].value; }

  void Set(int pattern, int32_t mask, int last) {
    info_.pattern = pattern;
    time_.mask = mask;
    consumed_ = t_[last].start + t_[last].length;
  }
  void SetDate(const Time_tag& date) {
    time_.year = date.year;
    time_.month = date.month;
    time_.day = date.day;
    time_.weekday = date.weekday;
  }
  void SetNow() { static_cast<Time_tag&>(time_) = now_; }
  // Today moved by `days`; the time of day stays 0.
  void SetToday(int days) {
    Time_tag date{};
    DaysToDate(GetTotalDays(now_.year, now_.month, now_.day) + days, date);
    SetDate(date);
  }

  bool RelativeWord();
  bool Clock();
  bool Era();
  bool FourDigits();
  bool ShortYearDate();
  bool MonthDay();

  const std::vector<TokenInfo>& t_;
  const int n_;
  TimeEx_tag& time_;
  ScanTimeInfo_tag& info_;
  int& consumed_;
  Time_tag now_{};
};

bool Scan::Match() {
  if (n_ == 1 && RelativeWord()) return true;
  if (Number(0, 8) && InYearRange(V(0) / 10000)) {
    time_.year = V(0) / 10000;
    time_.month = V(0) % 10000 / 100;
    time_.day = V(0) % 100;
    Set(kScanCompactDate, kMaskYear | kMaskMonth | kMaskDay, 0);
    return true;
  }
  if (Number(0, 6)) {
    const int yy = V(0) / 10000;
    time_.year = ConvertTo4DigitGregorian(yy);
    time_.month = V(0) / 100 - yy * 100;
    time_.day = V(0) % 100;
    Set(kScanCompactShortYear, kMaskYear | kMaskMonth | kMaskDay, 0);
    return true;
  }
  if (Clock()) return true;
  if (Number(0) && InYearRange(V(0)) && Sep(1, kSepYear)) {
    time_.year = V(0);
    Set(kScanKanjiUnits, kMaskYear, 1);
    if (Number(2) && Sep(3, kSepMonth)) {
      time_.month = V(2);
      Set(kScanKanjiUnits, kMaskYear | kMaskMonth, 3);
      if (Number(4) && Sep(5, kSepDay)) {
        time_.day = V(4);
        Set(kScanKanjiUnits, kMaskYear | kMaskMonth | kMaskDay, 5);
      }
    }
    return true;
  }
  if (Number(0) && Sep(1, kSepMonth)) {
    time_.month = V(0);
    Set(kScanKanjiUnits, kMaskMonth, 1);
    if (Number(2) && Sep(3, kSepDay)) {
      time_.day = V(2);
      Set(kScanKanjiUnits, kMaskMonth | kMaskDay, 3);
    }
    return true;
  }
  if (Is(0, kTokenEra) && Number(1) && V(1) >= 1 && V(1) <= kMaxEraYear) return Era();
  if (Number(0) && Sep(1, kSepDay)) {
    time_.day = V(0);
    Set(kScanKanjiUnits, kMaskDay, 1);
    return true;
  }
  if (Number(0, 4)) return FourDigits();
  if (Number(0, 2) && Is(1, kTokenSeparator) && Number(2) && Is(3, kTokenSeparator) &&
      V(3) == V(1) && Number(4)) {
    return ShortYearDate();
  }
  if (Number(0) && Is(1, kTokenSeparator) && Number(2)) return MonthDay();
  return false;
}

// A lone relative word, present-moment word or Japanese weekday name.
bool Scan::RelativeWord() {
  const TokenInfo& w = t_[0];
  const bool offset = w.value >= -2 && w.value <= 2;
  switch (w.kind) {
    case kTokenRelativeDay:
      if (!offset) return false;
      SetToday(w.value);
      Set(kScanRelativeDay, kMaskYear | kMaskMonth | kMaskDay, 0);
      return true;
    case kTokenRelativeYear:
      if (!offset) return false;
      SetNow();
      time_.year += w.value;
      Set(kScanRelativeYear, kMaskYear, 0);
      return true;
    case kTokenRelativeMonth:
      if (!offset) return false;
      SetNow();
      time_.month += w.value;
      if (time_.month > 12) {
        time_.month -= 12;
        ++time_.year;
      } else if (time_.month < 1) {
        time_.month += 12;
        --time_.year;
      }
      Set(kScanRelativeMonth, kMaskYear | kMaskMonth, 0);
      return true;
    case kTokenPresent:
      SetNow();
      Set(kScanPresent, kMaskDate, 0);
      return true;
    case kTokenWeekday:
      // 日曜日 and 日曜 only: the bracketed and English names alone are no
      // date. The day of the current Sunday-to-Saturday week.
      if ((w.flags & (kWordShort | kWordEnglish)) || w.value < 0 || w.value > 6) return false;
      SetToday(w.value - now_.weekday % 7);
      Set(kScanWeekday, kMaskDate, 0);
      return true;
    default:
      return false;
  }
}

// Hour and minute: 午後3時15分, 3時15分, 9:30 PM, 9:30.
bool Scan::Clock() {
  // 12-hour clock: 12 AM is hour 0 and 12 PM hour 12; other PM hours add 12.
  auto twelveHour = [](int hour, int afternoon) {
    if (hour == 12) return afternoon ? 12 : 0;
    return afternoon ? hour + 12 : hour;
  };
  if (Is(0, kTokenAmPm) && (t_[0].flags & kWordJapanese) && Number(1) && Sep(2, kSepHour) &&
      Number(3) && Sep(4, kSepMinute)) {
    // 午前 and 午後 keep the Japanese reading: 午後12時 is no time of day.
    time_.hour = V(1) + (V(0) == 1 ? 12 : 0);
    time_.minute = V(3);
    Set(kScanGozenGogoTime, kMaskHour | kMaskMinute, 4);
    return true;
  }
  if (Number(0) && Sep(1, kSepHour) && Number(2) && Sep(3, kSepMinute)) {
    time_.hour = V(0);
    time_.minute = V(2);
    Set(kScanKanjiTime, kMaskHour | kMaskMinute, 3);
    return true;
  }
  if (Number(0) && Sep(1, kSepColon) && Number(2)) {
    time_.minute = V(2);
    if (Is(3, kTokenAmPm) && (t_[3].flags & kWordEnglish)) {
      time_.hour = twelveHour(V(0), V(3));
      Set(kScanAmPmTime, kMaskHour | kMaskMinute, 3);
    } else {
      time_.hour = V(0);
      Set(kScanColonTime, kMaskHour | kMaskMinute, 2);
    }
    return true;
  }
  return false;
}

// An era name or letter and its year, then 年 with month 月 and day 日, or
// "." month and "." day.
bool Scan::Era() {
  const int era = V(0);
  if (era < 0 || era >= kGengouCount) return false;
  // The Gregorian calendar begins with Meiji 6.
  if (era == Meiji && V(1) <= 5) return false;
  const int year = kGengouStart[era].year + V(1) - 1;
  if (!InYearRange(year)) return false;
  const bool letter = (t_[0].flags & kWordShort) != 0;
  time_.year = year;
  Set(letter ? kScanEraLetter : kScanEraName, kMaskYear, 1);
  if (Sep(2, kSepYear)) {
    Set(letter ? kScanEraLetterUnits : kScanEraNameUnits, kMaskYear, 2);
    if (Number(3) && Sep(4, kSepMonth)) {
      time_.month = V(3);
      Set(info_.pattern, kMaskYear | kMaskMonth, 4);
      if (Number(5) && Sep(6, kSepDay)) {
        time_.day = V(5);
        Set(info_.pattern, kMaskYear | kMaskMonth | kMaskDay, 6);
      }
    }
  } else if (Sep(2, kSepDot) && Number(3)) {
    time_.month = V(3);
    Set(info_.pattern, kMaskYear | kMaskMonth, 3);
    if (Sep(4, kSepDot) && Number(5)) {
      time_.day = V(5);
      Set(info_.pattern, kMaskYear | kMaskMonth | kMaskDay, 5);
    }
  }
  info_.outOfEra = IsOutOfGengoRange(time_, static_cast<Gengou>(era));
  return true;
}

// Four digits: a year, alone or followed by a separator, month, the same
// separator and day; or month and day of this year (0503).
bool Scan::FourDigits() {
  const int v = V(0);
  if (v >= 101 && v <= 1231) {
    time_.year = now_.year;
    time_.month = v / 100;
    time_.day = v % 100;
    Set(kScanCompactDate, kMaskMonth | kMaskDay, 0);
    return true;
  }
  if (!InYearRange(v)) return false;
  time_.year = v;
  Set(kScanSlashDate, kMaskYear, 0);
  if (Is(1, kTokenSeparator) && Number(2)) {
    // Any separator other than "-" and "." counts as "/" here.
    const int separated = SeparatorPattern(V(1), false);
    const int pattern = separated != 0 ? separated : kScanSlashDate;
    time_.month = V(2);
    Set(pattern, kMaskYear | kMaskMonth, 2);
    if (Is(3, kTokenSeparator) && V(3) == V(1) && Number(4)) {
      time_.day = V(4);
      Set(pattern, kMaskYear | kMaskMonth | kMaskDay, 4);
    }
  }
  return true;
}

// Two-digit year, month and day with one separator twice.
bool Scan::ShortYearDate() {
  const int pattern = SeparatorPattern(V(1), true);
  if (pattern == 0) return false;
  time_.year = ConvertTo4DigitGregorian(V(0));
  time_.month = V(2);
  time_.day = V(4);
  Set(pattern, kMaskYear | kMaskMonth | kMaskDay, 4);
  return true;
}

// Month, separator and day: 5/3, 5.3, 5-3.
bool Scan::MonthDay() {
  const int pattern = SeparatorPattern(V(1), false);
  if (pattern == 0) return false;
  time_.month = V(0);
  time_.day = V(2);
  Set(pattern, kMaskMonth | kMaskDay, 2);
  return true;
}

}  // namespace

int ScanTime(const WCHAR* text, int length, TimeEx_tag& time, ScanTimeInfo_tag& info,
             int& consumed) {
  consumed = 0;
  info.pattern = 0;
  info.outOfEra = 0;
  if (text == nullptr || length < -1) return 0;
  if (length == -1) length = static_cast<int>(wcslen(text));
  std::vector<TokenInfo> tokens;
  TokenizeTimeString(text, length, kTokenizeCleanUp, tokens);
  if (tokens.empty()) return 0;
  time = TimeEx_tag{};

  Scan scan(tokens, time, info, consumed);
  const bool matched = scan.Match();

  // A year or month the expression left open is today's; the mask goes back
  // to what the expression gave once the record has been checked.
  const int32_t given = time.mask;
  const Time_tag& now = scan.now();
  bool filled = false;
  if (!(time.mask & kMaskYear) && time.year == 0) {
    time.year = now.year;
    time.mask |= kMaskYear;
    filled = true;
  }
  if (!(time.mask & kMaskMonth) && time.month == 0) {
    time.month = now.month;
    time.mask |= kMaskMonth;
    filled = true;
  }
  int result = 0;
  if (matched && IsValidTime(time)) {
    if ((time.mask & kMaskMonth) && (time.mask & kMaskDay)) {
      time.weekday = GetDayOfWeek(time.year, time.month, time.day);
      time.mask |= kMaskWeekday;
    }
    result = 1;
  }
  if (filled) time.mask = given;
  return result;
}

}  // namespace qbtime
