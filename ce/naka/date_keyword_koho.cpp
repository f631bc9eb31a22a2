/*
 * Turns a date keyword into candidate texts, each with a comment, a format code and the time it
 * shows. The keyword's first digit picks a kind; MakeDateKeywordKoho() then works out one time
 * from the clock, or two for a weekday, and runs each through the engine's format codes. A code
 * packs a date, a weekday and a time part into separate bytes, and the parts a kind does not show
 * are blanked before formatting. AddResult() formats and converts the text, and repeats are
 * dropped on the way into the result list.
 */
#include "ce/naka/date_keyword_koho.h"

#include <cstdint>

#include "ce/convert_engine.h"
#include "ce/qbtime_format.h"
#include "platform/cm_functable.h"
#include "platform/cm_wcs.h"

namespace {

using qbtime::Time_tag;
using qbtime::TimeEx_tag;

// Keyword kinds (the keyword's first digit).
enum : int { kDateExpr = 1, kTimeNow = 2, kDateTimeNow = 3, kYear = 4, kMonth = 5, kWeekday = 6 };

constexpr DWORD kNoPart = 0xFF;
constexpr int64_t kDay = 86400;
constexpr int kTextUnits = 100;

// For example, 0x0001FF02 has date part 1, no weekday (0xFF) and time part 2.
DWORD DatePart(DWORD code) { return (code >> 16) & 0xFF; }
DWORD WeekdayPart(DWORD code) { return (code >> 8) & 0xFF; }
DWORD TimePart(DWORD code) { return code & 0xFF; }

struct Pair {
  std::u16string cmnt;
  TimeEx_tag time;
};

const char16_t* const kWeekdayNames[7] = {u"日曜", u"月曜", u"火曜", u"水曜",
                                          u"木曜", u"金曜", u"土曜"};

TimeEx_tag With(const Time_tag& t, int32_t mask) {
  TimeEx_tag out{};
  static_cast<Time_tag&>(out) = t;
  out.mask = mask;
  return out;
}

// The weekday is not compared, but the mask is: the same moment under two masks counts as two
// times.
bool SameTime(const TimeEx_tag& a, const TimeEx_tag& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.mask == b.mask;
}

// The same text may stand twice if its comments differ.
void AppendUnlessPresent(std::vector<DateKohoWork_tag>& out, const std::u16string& text,
                         const std::u16string& cmnt, DWORD format, const TimeEx_tag& time) {
  for (const DateKohoWork_tag& r : out) {
    if (r.hyoki == text && r.cmnt == cmnt) return;
  }
  out.push_back({text, cmnt, format, time});
}

void AddResult(const CConvertEngine* ce, const TimeEx_tag& time, DWORD format,
               const std::u16string& cmnt, std::vector<DateKohoWork_tag>& out) {
  // Different codes can become equal once the caller blanks a part, so a repeated code and time is
  // dropped before any formatting is done.
  for (const DateKohoWork_tag& r : out) {
    if (r.format == format && SameTime(r.time, time)) return;
  }
  std::vector<std::u16string> texts;
  if (!qbtime::FormatTime(time, format, texts) || texts.empty() || texts[0].empty()) return;
  const std::u16string& first = texts[0];
  WCHAR buf[kTextUnits + 8];
  short n = 0;
  std::u16string text = first;
  // A negative result means the conversion failed, and the plain text is then kept.
  if (ce->ZnhnHykMode != 0 &&
      ce->UCSZenOrHanUnityString(first.c_str(), static_cast<short>(first.size()), buf, &n,
                                 kTextUnits, 0) >= 0)
    text.assign(buf, n);
  AppendUnlessPresent(out, text, cmnt, format, time);
  // This second form starts from the unconverted text; if it comes out the same as the first, the
  // append drops it.
  if (ce->ZenDateKoho == 1 && ce->UCSZenUnityString(first.c_str(), static_cast<short>(first.size()),
                                                    buf, &n, kTextUnits, 0) >= 0)
    AppendUnlessPresent(out, std::u16string(buf, n), cmnt, format, time);
}

// The comment of a date moved from today by a number of seconds.
const char16_t* DayComment(int64_t seconds) {
  // Only exact whole days match: 172800 seconds is 2 * 86400, the day after tomorrow, while a
  // shift of an hour or of three days gets the general comment.
  if (seconds == 0) return u"今日の日付";
  if (seconds == kDay) return u"明日の日付";
  if (seconds == 2 * kDay) return u"明後日の日付";
  if (seconds == -kDay) return u"昨日の日付";
  if (seconds == -2 * kDay) return u"一昨日の日付";
  return u"日付候補";
}

// A decimal number read by the host's wide-string parser (0 without a
// host table or without digits).
long Number(const WCHAR* text) {
  if (cmft_FuncTablep == nullptr) return 0;
  auto wcstol = cmft::Entry<CMFT_WcstolFn>(CMFT_WCSTOL);
  return wcstol != nullptr ? wcstol(text, nullptr, 10) : 0;
}

// The signed count of kinds 4 and 5 (an optional sign, then a number);
// negative when the sign was "-".
int ReadSigned(const WCHAR* p, bool* minus) {
  *minus = false;
  // The sign goes to *minus and the number is returned without it: "-2" gives 2 and true. A second
  // sign reaches the parser, so "--2" gives -2, which the caller refuses.
  if (*p == u'+' || *p == u'-') *minus = *p++ == u'-';
  return static_cast<int>(Number(p));
}

}  // namespace

// Returns the number of candidates. `out` is cleared first, so it is empty whenever a bad keyword
// makes this return 0.
int MakeDateKeywordKoho(const CConvertEngine* engine, const WCHAR* keyword,
                        std::vector<DateKohoWork_tag>& out) {
  out.clear();
  if (engine == nullptr || keyword == nullptr || keyword[0] == 0) return 0;
  int kind = 0;
  const WCHAR* p = keyword;
  if (MV_iswdigit(*p)) {
    // Full-width digits are taken as well: 0xFF13 - 0xFF10 = 3. Without a leading digit the kind
    // stays 0 and the switch returns 0.
    kind = *p >= 0xFF10 ? *p - 0xFF10 : *p - u'0';
    ++p;
  }
  Time_tag now{};
  // The clock is read once, so all candidates of one call agree even across midnight.
  qbtime::GetTime(now);
  if (*p == u',' && (kind == kDateExpr || kind == kYear || kind == kMonth || kind == kWeekday)) ++p;

  std::vector<Pair> pairs;
  switch (kind) {
    case kDateExpr: {
      Time_tag moved{};
      int64_t from = 0, to = 0;
      if (!qbtime::AdjustTime(now, p, moved)) return 0;
      qbtime::ConvertToTimet(now, from);
      qbtime::ConvertToTimet(moved, to);
      pairs.push_back({DayComment(to - from), With(moved, qbtime::kMaskAll)});
      break;
    }
    case kTimeNow:
      pairs.push_back({u"現在時刻", With(now, qbtime::kMaskAll)});
      break;
    case kDateTimeNow:
      pairs.push_back({u"現在日時", With(now, qbtime::kMaskAll)});
      break;
    case kYear:
    case kMonth: {
      bool minus = false;
      const int n = ReadSigned(p, &minus);
      // `n` indexes the three-entry tables below. A missing number reads as 0 and means this year
      // or month.
      if (n < 0 || n > 2) return 0;
      static const char16_t* const kYears[2][3] = {{u"今年", u"来年", u"再来年"},
                                                   {u"今年", u"去年", u"一昨年"}};
      static const char16_t* const kMonths[2][3] = {{u"今月", u"来月", u"再来月"},
                                                    {u"今月", u"先月", u"先々月"}};
      Time_tag t = now;
      const int shift = minus ? -n : n;
      if (kind == kYear) {
        t.year += shift;
        pairs.push_back({kYears[minus][n], With(t, qbtime::kMaskYear)});
      } else {
        // Only the month is shown: the year stays.
        t.month += shift;
        // The shift is at most 2, so one correction is enough: 11 + 2 = 13 becomes 1, and 1 - 2 =
        // -1 becomes 11.
        if (t.month < 1) t.month += 12;
        if (t.month > 12) t.month -= 12;
        pairs.push_back({kMonths[minus][n], With(t, qbtime::kMaskMonth)});
      }
      break;
    }
    case kWeekday: {
      const long n = Number(p);
      if (n < 0 || n > 6) return 0;
      const int today = qbtime::GetTotalDays(now.year, now.month, now.day);
      // Weeks run from Sunday (0): on a Wednesday (3), Friday (5) is today + 5 - 3, two days
      // ahead.
      const int target = static_cast<int>(today + n - now.weekday);
      const std::u16string name = kWeekdayNames[n];
      Time_tag t = now;
      qbtime::DaysToDate(target, t);
      pairs.push_back({u"今週の" + name, With(t, qbtime::kMaskDate)});
      // The second date lies on the other side of today: on a Wednesday, Friday also gives last
      // week's, five days back, and Monday next week's, five days ahead. Today's own weekday gives
      // next week's.
      const bool later = target > today;
      qbtime::DaysToDate(later ? target - 7 : target + 7, t);
      pairs.push_back({(later ? u"先週の" : u"来週の") + name, With(t, qbtime::kMaskDate)});
      break;
    }
    default:
      return 0;
  }

  S_VARAZ_DATEFORMATLIST list{};
  engine->GetDateFormatList(&list);
  const int count =
      list.Count <= VARAZ_DATEFORMAT_MAX ? static_cast<int>(list.Count) : VARAZ_DATEFORMAT_MAX;
  std::vector<DWORD> formats;
  qbtime::MakeDateFormatList(list.Format, count, engine->m_nDateFormatAlt, formats);

  // Pairs are the outer loop, so all forms of this week's date come before those of the other
  // week.
  for (const Pair& pair : pairs) {
    for (const DWORD c : formats) {
      const bool date = DatePart(c) != kNoPart;
      const bool weekday = WeekdayPart(c) != kNoPart;
      const bool time = TimePart(c) != kNoPart;
      if (kind == kTimeNow) {
        // Codes with a weekday and a time but no date are passed over. From the rest only the time
        // is kept: 0x00010203 becomes 0x00FFFF03.
        if ((date && time) || (time && !date && !weekday))
          AddResult(engine, pair.time, 0x00FFFF00 | TimePart(c), pair.cmnt, out);
      } else if (kind == kDateTimeNow) {
        if (date && time) AddResult(engine, pair.time, c, pair.cmnt, out);
      } else if (date) {
        // The time part is blanked: 0x00010203 and 0x00010204 both become 0x000102FF, and
        // AddResult() drops the second.
        AddResult(engine, pair.time, (c & 0x00FFFF00) | kNoPart, pair.cmnt, out);
      }
    }
  }
  return static_cast<int>(out.size());
}
