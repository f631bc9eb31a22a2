// The date and time expression parser: recognises a date or time written at
// the start of a text (今日, 来月, 水曜, 20060503, 2006/5/3, 06.05.03,
// 2006年5月3日, 平成18年5月3日, H18.5.3, 9:30 PM, 午後3時15分) and says how it
// was written, so that callers can offer the same date in other formats.
#ifndef QUIB_CE_QBTIME_SCAN_H
#define QUIB_CE_QBTIME_SCAN_H

#include <cstdint>

#include "ce/qbtime_calendar.h"
#include "common/win_type.h"

namespace qbtime {

// How the expression was written (ScanTimeInfo_tag::pattern); 0 for none.
enum : int32_t {
  kScanCompactDate = 1,       // 20060503, or 0503 as month and day
  kScanCompactShortYear = 2,  // 060503
  kScanSlashDate = 3,         // 2006, 2006/5/3, 5/3 (and other separators)
  kScanHyphenDate = 4,        // 2006-5-3, 5-3
  kScanDotDate = 5,           // 2006.5.3, 5.3
  kScanShortYearSlash = 6,    // 06/5/3
  kScanShortYearHyphen = 7,   // 06-5-3
  kScanShortYearDot = 8,      // 06.5.3
  kScanEraName = 9,           // 平成18.5.3
  kScanEraLetter = 10,        // H18.5.3
  kScanKanjiUnits = 11,       // 2006年5月3日, 5月3日, 3日
  kScanEraNameUnits = 12,     // 平成18年5月3日
  kScanEraLetterUnits = 13,   // H18年5月3日
  kScanColonTime = 14,        // 9:30
  kScanKanjiTime = 15,        // 9時30分
  kScanAmPmTime = 16,         // 9:30 PM
  kScanGozenGogoTime = 17,    // 午後9時30分
  kScanRelativeDay = 18,      // 一昨日 to 明後日, 日付, カレンダー
  kScanRelativeYear = 19,     // 一昨年 to 再来年
  kScanRelativeMonth = 20,    // 先々月 to 再来月
  kScanPresent = 21,          // 時刻, 日時, 今
  kScanWeekday = 22,          // 水曜日, 水曜
};

struct ScanTimeInfo_tag {
  int32_t pattern;
  // Era dates: 1 when the date reaches outside the named era (IsOutOfGengoRange).
  int32_t outOfEra;
};

// Parses the expression at the start of text (length units; -1 for the whole
// NUL-terminated text) into time. consumed is the units up to the end of the
// last token the expression used; the rest of the text may be something
// else. 1 when an expression was recognised and its record is valid.
//
// The mask of time says what the expression gave; a year or month it did
// not give is still filled in from today, and the weekday is computed when
// month and day are known. On 0, pattern and consumed keep what the deciding
// pattern set, and time may hold partial fields.
int ScanTime(const WCHAR* text, int length, TimeEx_tag& time, ScanTimeInfo_tag& info,
             int& consumed);

}  // namespace qbtime

#endif  // QUIB_CE_QBTIME_SCAN_H
