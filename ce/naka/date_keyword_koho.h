// Date keyword candidates: a dictionary word whose comment (kind 132) is a
// date keyword ("1,,,+1" tomorrow, "2" the time now, "6,0" Sunday of this
// week, ...) offers the dates or times it names in every format the user
// has chosen, each with a comment that says what it is.
#ifndef QUIB_CE_NAKA_DATE_KEYWORD_KOHO_H
#define QUIB_CE_NAKA_DATE_KEYWORD_KOHO_H

#include <string>
#include <vector>

#include "ce/qbtime_calendar.h"
#include "common/win_type.h"

class CConvertEngine;

struct DateKohoWork_tag {
  std::u16string hyoki;     // the formatted date or time
  std::u16string cmnt;      // what it is ("明日の日付", "現在時刻", ...)
  DWORD format;             // the format code it was made with
  qbtime::TimeEx_tag time;  // the time it shows
};

// Clears out and fills it with the texts the keyword names; their number,
// 0 when the engine or the keyword is missing or the keyword means nothing.
// "Now" is qbtime's clock.
int MakeDateKeywordKoho(const CConvertEngine* engine, const WCHAR* keyword,
                        std::vector<DateKohoWork_tag>& out);

#endif  // QUIB_CE_NAKA_DATE_KEYWORD_KOHO_H
