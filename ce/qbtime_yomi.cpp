#include "ce/qbtime_yomi.h"

#include "ce/qbtime_calendar.h"
#include "ce/qbtime_day_names.h"
#include "ce/qbtime_token.h"
#include "platform/cm_wcs.h"

namespace {

// The ways of reading numbers, in the order the readings are made.
enum YomiMode {
  kDigitsAsTyped = 0,  // 2006ﾈﾝ
  kWholeNumbers = 1,   // ﾆｾﾝﾛｸﾈﾝ
  kCounters = 2,       // ﾐｯｶ, ｼｶﾞﾂ, ｸｼﾞ
};

const WCHAR* const g_DigitYomi[10] = {u"ﾚｲ", u"ｲﾁ", u"ﾆ",  u"ｻﾝ", u"ﾖﾝ",
                                      u"ｺﾞ", u"ﾛｸ", u"ﾅﾅ", u"ﾊﾁ", u"ｷｭｳ"};

// The units digit before a counter (mode 2): 4 before 年 is ﾖ, before 月 ｼ;
// 7 and 9 before 月, 日 and 時 are ｼﾁ and ｸ. Null: the plain reading.
const WCHAR* CounterDigit(int digit, int counter) {
  switch (counter) {
    case kSepYear:
      return digit == 4 ? u"ﾖ" : nullptr;
    case kSepMonth:
      return digit == 4 ? u"ｼ" : digit == 7 ? u"ｼﾁ" : digit == 9 ? u"ｸ" : nullptr;
    case kSepDay:
      return digit == 7 ? u"ｼﾁ" : digit == 9 ? u"ｸ" : nullptr;
    case kSepHour:
      return digit == 4 ? u"ﾖ" : digit == 7 ? u"ｼﾁ" : digit == 9 ? u"ｸ" : nullptr;
    default:
      return nullptr;
  }
}

// The piece in front of a place word (thousands, hundreds, tens): nothing
// for 1, ﾚｲ for a leading 0 when reading whole numbers, the sound-changed
// ﾛｯ and ﾊｯ where the place asks for them, else the digit.
const WCHAR* PlaceDigit(int digit, int place, bool leading, int mode) {
  if (digit == 1) return u"";
  if (digit == 0) return leading && mode == kWholeNumbers ? u"ﾚｲ" : u"";
  if (digit == 6 && place == 3) return u"ﾛｯ";
  if (digit == 8 && place >= 3) return u"ﾊｯ";
  return g_DigitYomi[digit];
}

const WCHAR* PlaceWord(int digit, int place) {
  if (digit == 0) return u"";
  switch (place) {
    case 4:
      return digit == 3 ? u"ｾﾞﾝ" : u"ｾﾝ";
    case 3:
      return digit == 3 ? u"ﾋﾞｬｸ" : digit == 6 || digit == 8 ? u"ﾋﾟｬｸ" : u"ﾋｬｸ";
    default:
      return u"ｼﾞｭｳ";
  }
}

void AppendFolded(const std::u16string& text, std::string& reading) {
  for (WCHAR c : text) {
    const WCHAR unit[2] = {ToHalfWidthChar(c), 0};
    AppendReadingCode(unit, reading);
  }
}

// The reading of number token k; step is the tokens it used (2 when a day
// name took the 日 after it).
bool AppendNumberYomi(size_t k, const std::vector<TokenInfo>& tokens, int mode,
                      std::string& reading, int& step) {
  step = 1;
  const TokenInfo& token = tokens[k];
  if (token.kind != kTokenNumber) return false;
  if (mode == kDigitsAsTyped) {
    AppendFolded(token.text, reading);
    return true;
  }
  // Whole numbers are read up to four ASCII digits (kanji numerals carry
  // their value in ASCII digits).
  const std::u16string& text = token.text;
  if (text.empty() || text.size() > 4) return false;
  for (WCHAR c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  int counter = -1;
  if (mode == kCounters && k + 1 < tokens.size() && tokens[k + 1].kind == kTokenSeparator) {
    counter = tokens[k + 1].value;
    if (counter == kSepDay) {
      for (const qbtime::DayName& name : qbtime::kDayNames) {
        if (name.day == token.value) {
          AppendReadingCode(name.reading, reading);
          step = 2;
          return true;
        }
      }
    }
  }
  bool leading = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const int digit = text[i] - u'0';
    const int place = static_cast<int>(text.size() - i);
    leading = leading && digit == 0;
    if (place > 1) {
      AppendReadingCode(PlaceDigit(digit, place, leading, mode), reading);
      AppendReadingCode(PlaceWord(digit, place), reading);
    } else if (digit == 0) {
      if (leading) AppendReadingCode(g_DigitYomi[0], reading);
    } else {
      const WCHAR* special = CounterDigit(digit, counter);
      AppendReadingCode(special ? special : g_DigitYomi[digit], reading);
    }
  }
  return true;
}

// The piece of a word token: its row's reading, for the words that have one.
bool WordHasReading(const TokenInfo& token) {
  const bool english = (token.flags & kWordEnglish) != 0;
  const bool japanese = (token.flags & kWordJapanese) != 0;
  switch (token.kind) {
    case kTokenWeekday:
      // 日曜 (neither long nor short) has none.
      return (english || japanese) && (token.flags & (kWordLong | kWordShort)) != 0;
    case kTokenMonthName:
    case kTokenOrdinal:
      return english;
    case kTokenEra:
      return token.value >= 0 && token.value < qbtime::kGengouCount;
    case kTokenAmPm:
      return english || japanese;
    case kTokenGan:
    case kTokenSeparator:
      return true;
    default:
      return false;  // the relative and present-moment words
  }
}

// One reading of the tokens; false when a token has no reading this way.
bool MakeYomiString(const std::vector<TokenInfo>& tokens, int mode,
                    std::vector<std::string>& readings) {
  std::string reading;
  for (size_t k = 0; k < tokens.size();) {
    const TokenInfo& token = tokens[k];
    if (token.kind == kTokenNumber) {
      int step = 1;
      if (!AppendNumberYomi(k, tokens, mode, reading, step)) return false;
      k += step;
      continue;
    }
    if (!WordHasReading(token)) return false;
    AppendReadingCode(g_TimeWords[token.row].reading, reading);
    ++k;
  }
  readings.push_back(std::move(reading));
  return true;
}

}  // namespace

namespace qbtime {

int ConvertTimeToYomi(const WCHAR* text, int length, std::vector<std::string>& readings) {
  if (text == nullptr) return 0;
  readings.clear();
  if (length == -1) length = static_cast<int>(wcslen(text));
  std::vector<TokenInfo> tokens;
  TokenizeTimeString(text, length, kTokenizeKanjiNumerals, tokens);
  if (tokens.empty()) return 0;
  for (int mode : {kDigitsAsTyped, kWholeNumbers, kCounters})
    MakeYomiString(tokens, mode, readings);
  return readings.empty() ? 0 : 1;
}

}  // namespace qbtime
