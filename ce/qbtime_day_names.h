// The days of a month that have names of their own (3日 is ﾐｯｶ, not
// ｻﾝﾆﾁ), in half-width katakana. The date readings read a day with them,
// and the dictionary build makes each one a word (三日 under みっか), so
// that what a date is read as converts back to it.
#ifndef QUIB_CE_QBTIME_DAY_NAMES_H
#define QUIB_CE_QBTIME_DAY_NAMES_H

namespace qbtime {

struct DayName {
  int day;
  const char16_t* reading;
};

inline constexpr DayName kDayNames[] = {
    {1, u"ﾂｲﾀﾁ"},     {2, u"ﾌﾂｶ"},  {3, u"ﾐｯｶ"},       {4, u"ﾖｯｶ"},  {5, u"ｲﾂｶ"},
    {6, u"ﾑｲｶ"},      {7, u"ﾅﾉｶ"},  {8, u"ﾖｳｶ"},       {9, u"ｺｺﾉｶ"}, {10, u"ﾄｳｶ"},
    {14, u"ｼﾞｭｳﾖｯｶ"}, {20, u"ﾊﾂｶ"}, {24, u"ﾆｼﾞｭｳﾖｯｶ"},
};

}  // namespace qbtime

#endif  // QUIB_CE_QBTIME_DAY_NAMES_H
