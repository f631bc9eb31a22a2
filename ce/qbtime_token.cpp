/*
 * Cuts a date or time text from left to right into typed tokens. At each position the loop tries
 * the word table first, then a run of Arabic digits and then, if asked, a kanji numeral; it stops
 * where none of them fits and keeps the tokens found so far. Table words are compared through one
 * folding function, while the tokens keep the text as typed, except that kanji numerals are
 * rewritten in ASCII digits. An optional last pass drops spaces and turns the first-year mark
 * after an era into a number. The constant table is the only data shared between calls.
 */
#include "ce/qbtime_token.h"

#include "ce/qbtime_calendar.h"
#include "platform/kana_tables.h"

// clang-format off
const TimeWord g_TimeWords[kTimeWordCount + 1] = {
    // 0-5: relative days
    {u"一昨日", u"ｵﾄﾂｲ", kTokenRelativeDay, 0, -2},
    {u"昨日", u"ｷﾉｳ", kTokenRelativeDay, 0, -1},
    {u"今日", u"ｷｮｳ", kTokenRelativeDay, 0, 0},
    {u"日付", u"ﾋﾂﾞｹ", kTokenRelativeDay, 0, 0},
    {u"明日", u"ｱｼﾀ", kTokenRelativeDay, 0, 1},
    {u"明後日", u"ｱｻｯﾃ", kTokenRelativeDay, 0, 2},
    // 6-7: the present moment
    {u"時刻", u"ｼﾞｺｸ", kTokenPresent, 0, 0},
    {u"日時", u"ﾆﾁｼﾞ", kTokenPresent, 0, 0},
    // 8-12: relative years
    {u"今年", u"ｺﾄｼ", kTokenRelativeYear, 0, 0},
    {u"去年", u"ｷｮﾈﾝ", kTokenRelativeYear, 0, -1},
    {u"一昨年", u"ｵﾄﾄｼ", kTokenRelativeYear, 0, -2},
    {u"来年", u"ﾗｲﾈﾝ", kTokenRelativeYear, 0, 1},
    {u"再来年", u"ｻﾗｲﾈﾝ", kTokenRelativeYear, 0, 2},
    // 13-17: relative months
    {u"今月", u"ｺﾝｹﾞﾂ", kTokenRelativeMonth, 0, 0},
    {u"先月", u"ｾﾝｹﾞﾂ", kTokenRelativeMonth, 0, -1},
    {u"先々月", u"ｾﾝｾﾝｹﾞﾂ", kTokenRelativeMonth, 0, -2},
    {u"来月", u"ﾗｲｹﾞﾂ", kTokenRelativeMonth, 0, 1},
    {u"再来月", u"ｻﾗｲｹﾞﾂ", kTokenRelativeMonth, 0, 2},
    // 18-19
    {u"今", u"ｲﾏ", kTokenPresent, 0, 0},
    {u"カレンダー", u"ｶﾚﾝﾀﾞｰ", kTokenRelativeDay, 0, 0},
    // 20-26: weekdays, long Japanese form
    {u"日曜日", u"ﾆﾁﾖｳﾋﾞ", kTokenWeekday, 0x210, 0},
    {u"月曜日", u"ｹﾞﾂﾖｳﾋﾞ", kTokenWeekday, 0x210, 1},
    {u"火曜日", u"ｶﾖｳﾋﾞ", kTokenWeekday, 0x210, 2},
    {u"水曜日", u"ｽｲﾖｳﾋﾞ", kTokenWeekday, 0x210, 3},
    {u"木曜日", u"ﾓｸﾖｳﾋﾞ", kTokenWeekday, 0x210, 4},
    {u"金曜日", u"ｷﾝﾖｳﾋﾞ", kTokenWeekday, 0x210, 5},
    {u"土曜日", u"ﾄﾞﾖｳﾋﾞ", kTokenWeekday, 0x210, 6},
    // 27-33: weekdays without 日
    {u"日曜", u"ﾆﾁﾖｳ", kTokenWeekday, 0x10, 0},
    {u"月曜", u"ｹﾞﾂﾖｳ", kTokenWeekday, 0x10, 1},
    {u"火曜", u"ｶﾖｳ", kTokenWeekday, 0x10, 2},
    {u"水曜", u"ｽｲﾖｳ", kTokenWeekday, 0x10, 3},
    {u"木曜", u"ﾓｸﾖｳ", kTokenWeekday, 0x10, 4},
    {u"金曜", u"ｷﾝﾖｳ", kTokenWeekday, 0x10, 5},
    {u"土曜", u"ﾄﾞﾖｳ", kTokenWeekday, 0x10, 6},
    // 34-40: bracketed weekdays (ASCII brackets)
    {u"(日)", u"(ﾆﾁ)", kTokenWeekday, 0x110, 0},
    {u"(月)", u"(ｹﾞﾂ)", kTokenWeekday, 0x110, 1},
    {u"(火)", u"(ｶ)", kTokenWeekday, 0x110, 2},
    {u"(水)", u"(ｽｲ)", kTokenWeekday, 0x110, 3},
    {u"(木)", u"(ﾓｸ)", kTokenWeekday, 0x110, 4},
    {u"(金)", u"(ｷﾝ)", kTokenWeekday, 0x110, 5},
    {u"(土)", u"(ﾄﾞ)", kTokenWeekday, 0x110, 6},
    // 41-54: English weekdays
    {u"Sunday", u"Sunday", kTokenWeekday, 0x220, 0},
    {u"Monday", u"Monday", kTokenWeekday, 0x220, 1},
    {u"Tuesday", u"Tuesday", kTokenWeekday, 0x220, 2},
    {u"Wednesday", u"Wednesday", kTokenWeekday, 0x220, 3},
    {u"Thursday", u"Thursday", kTokenWeekday, 0x220, 4},
    {u"Friday", u"Friday", kTokenWeekday, 0x220, 5},
    {u"Saturday", u"Saturday", kTokenWeekday, 0x220, 6},
    {u"Sun", u"Sun", kTokenWeekday, 0x120, 0},
    {u"Mon", u"Mon", kTokenWeekday, 0x120, 1},
    {u"Tue", u"Tue", kTokenWeekday, 0x120, 2},
    {u"Wed", u"Wed", kTokenWeekday, 0x120, 3},
    {u"Thu", u"Thu", kTokenWeekday, 0x120, 4},
    {u"Fri", u"Fri", kTokenWeekday, 0x120, 5},
    {u"Sat", u"Sat", kTokenWeekday, 0x120, 6},
    // 55-66: English months
    {u"January", u"January", kTokenMonthName, 0x20, 0},
    {u"February", u"February", kTokenMonthName, 0x20, 1},
    {u"March", u"March", kTokenMonthName, 0x20, 2},
    {u"April", u"April", kTokenMonthName, 0x20, 3},
    {u"May", u"May", kTokenMonthName, 0x20, 4},
    {u"June", u"June", kTokenMonthName, 0x20, 5},
    {u"July", u"July", kTokenMonthName, 0x20, 6},
    {u"August", u"August", kTokenMonthName, 0x20, 7},
    {u"September", u"September", kTokenMonthName, 0x20, 8},
    {u"October", u"October", kTokenMonthName, 0x20, 9},
    {u"November", u"November", kTokenMonthName, 0x20, 10},
    {u"December", u"December", kTokenMonthName, 0x20, 11},
    // 67-70: era names
    {u"明治", u"ﾒｲｼﾞ", kTokenEra, 0x10, qbtime::Meiji},
    {u"大正", u"ﾀｲｼｮｳ", kTokenEra, 0x10, qbtime::Taisho},
    {u"昭和", u"ｼｮｳﾜ", kTokenEra, 0x10, qbtime::Showa},
    {u"平成", u"ﾍｲｾｲ", kTokenEra, 0x10, qbtime::Heisei},
    // 71-75
    {u"午前", u"ｺﾞｾﾞﾝ", kTokenAmPm, 0x10, 0},
    {u"午後", u"ｺﾞｺﾞ", kTokenAmPm, 0x10, 1},
    {u"AM", u"AM", kTokenAmPm, 0x20, 0},
    {u"PM", u"PM", kTokenAmPm, 0x20, 1},
    {u"元", u"ｶﾞﾝ", kTokenGan, 0x10, 1},
    // 76-79: ordinal suffixes
    {u"st", u"st", kTokenOrdinal, 0x20, 0},
    {u"nd", u"nd", kTokenOrdinal, 0x20, 1},
    {u"rd", u"rd", kTokenOrdinal, 0x20, 2},
    {u"th", u"th", kTokenOrdinal, 0x20, 3},
    // 80-91: separators and units
    {u" ", u" ", kTokenSeparator, 0, kSepSpace},
    {u"/", u"/", kTokenSeparator, 0, kSepSlash},
    {u"-", u"-", kTokenSeparator, 0, kSepHyphen},
    {u":", u":", kTokenSeparator, 0, kSepColon},
    {u",", u",", kTokenSeparator, 0, kSepComma},
    {u".", u".", kTokenSeparator, 0, kSepDot},
    {u"年", u"ﾈﾝ", kTokenSeparator, 0x10, kSepYear},
    {u"月", u"ｶﾞﾂ", kTokenSeparator, 0x10, kSepMonth},
    {u"日", u"ﾆﾁ", kTokenSeparator, 0x10, kSepDay},
    {u"時", u"ｼﾞ", kTokenSeparator, 0x10, kSepHour},
    {u"分", u"ﾌﾝ", kTokenSeparator, 0x10, kSepMinute},
    {u"秒", u"ﾋﾞｮｳ", kTokenSeparator, 0x10, kSepSecond},
    // 92-95: era letters
    {u"M", u"M", kTokenEra, 0x110, qbtime::Meiji},
    {u"T", u"T", kTokenEra, 0x110, qbtime::Taisho},
    {u"S", u"S", kTokenEra, 0x110, qbtime::Showa},
    {u"H", u"H", kTokenEra, 0x110, qbtime::Heisei},
    // 96-97: Reiwa, after the rows whose numbers callers know
    {u"令和", u"ﾚｲﾜ", kTokenEra, 0x10, qbtime::Reiwa},
    {u"R", u"R", kTokenEra, 0x110, qbtime::Reiwa},
    {u"", u"", 0, 0, 0},
};
// clang-format on

namespace {

// Tested only where a token starts, so a word or number that begins at unit 255 may still run past
// the limit.
constexpr int kMaxTokenizedUnits = 256;
// Keeps a number at 99999999 or less, which fits an int. It binds Arabic runs and kanji written
// digit by digit, but not the positional kanji form.
constexpr int kMaxNumberDigits = 8;

WCHAR KanaToHalfWidth(WCHAR hiragana) {
  // The entry carries the half-width base letter; the sound marks are left
  // out on purpose, so が matches か. Kana without a half-width form come back
  // as the hiragana itself.
  return static_cast<WCHAR>(HiraganaHalfEntry(hiragana) & 0xFFFF);
}

// Folded, then ASCII capitals to small letters.
WCHAR ComparisonKey(WCHAR c) {
  // The width fold has to come before the case fold: Ｍ first becomes M, and only then m.
  const WCHAR folded = ToHalfWidthChar(c);
  return folded >= u'A' && folded <= u'Z' ? static_cast<WCHAR>(folded + 0x20) : folded;
}

bool SameChar(WCHAR a, WCHAR b) { return a == b || ComparisonKey(a) == ComparisonKey(b); }

bool IsArabicDigit(WCHAR c) { return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19); }

// Holds only for units that IsArabicDigit accepts; 5 and ５ (U+FF15) both give 5.
int ArabicDigitValue(WCHAR c) { return c >= 0xFF10 ? c - 0xFF10 : c - u'0'; }

// The first row whose notation matches at text, within `left` units; -1 for
// none.
int MatchWord(const WCHAR* text, int left) {
  // Longer words must stand above their own beginnings: Monday is row 42, Mon row 49 and the era
  // letter M row 92. In another order "Monday" would be cut after its first letters and the rest
  // would match nothing.
  for (int row = 0; g_TimeWords[row].notation[0] != 0; ++row) {
    const WCHAR* word = g_TimeWords[row].notation;
    int i = 0;
    while (word[i] != 0 && i < left && text[i] != 0 && SameChar(word[i], text[i])) ++i;
    // Only a word compared to its very end counts. "Mond" runs out inside Monday, so the search
    // goes on and finds Mon.
    if (word[i] == 0) return row;
  }
  // Row 0 is a real row (一昨日), so no match needs a value of its own.
  return -1;
}

// The kanji-numeral token at text, within `left` units; false when the text
// holds no kanji numeral there.
bool ReadKanjiNumber(const WCHAR* text, int left, TokenInfo& token) {
  struct Item {
    bool unit;
    int value;  // digit value or multiplier
  };
  std::vector<Item> items;
  bool anyUnit = false;
  // The whole run is collected before anything is added up, because one unit anywhere changes how
  // every digit is read: 二〇 is read digit by digit, 二十 as a sum.
  for (int pos = 0; pos < left && text[pos] != 0;) {
    int value = 0;
    int length = 0;
    if (MatchKanjiDigit(text + pos, left - pos, value, length)) {
      items.push_back({false, value});
    } else if (MatchKanjiUnit(text + pos, left - pos, value, length)) {
      items.push_back({true, value});
      anyUnit = true;
    } else {
      break;
    }
    pos += length;
  }
  // The token has not been touched yet at this point, so a caller can still use it for something
  // else.
  if (items.empty()) return false;

  const int count = static_cast<int>(items.size());
  int total = 0;
  int valid = 1;
  // 千九百八十九 gives the terms 1000, 900 and 80 and a last 9, together 1989.
  if (anyUnit) {
    // Positional form: the terms must not grow (千九百八十九, but not 二十三百).
    for (int i = 0; i < count && valid;) {
      int term = 0;
      // A unit without a digit before it counts once: 十 is 10, and 千 is 1000.
      if (items[i].unit) {
        term = items[i].value;
        ++i;
      } else if (items[i].value == 0) {
        // 〇 has no place beside units, so 二十〇 is invalid and does not become 20.
        valid = 0;
        break;
      } else if (i + 1 < count && items[i + 1].unit) {
        term = items[i].value * items[i + 1].value;
        i += 2;
      } else if (i + 1 < count) {
        valid = 0;  // two digits in a row
        break;
      } else {
        // Only the last item gets here. Units have already brought the total to at least 10, so a
        // single digit needs no growth check.
        total += items[i].value;
        ++i;
        continue;
      }
      // The term is compared with the sum so far, and the first term is exempt because the sum is
      // still 0. In 二十三百 the second term, 300, meets a sum of 20 and is refused.
      if (total != 0 && term > total) {
        valid = 0;
        break;
      }
      total += term;
    }
    token.text = std::u16string();
    for (char c : std::to_string(total)) token.text += static_cast<WCHAR>(c);
  } else {
    // Digit by digit (二〇〇六): the digits are kept, leading zeros included.
    token.text.clear();
    for (int i = 0; i < count; ++i) {
      // Tested before the ninth digit is added, so total cannot overflow here.
      if (i == kMaxNumberDigits) {
        valid = 0;
        break;
      }
      total = total * 10 + items[i].value;
      token.text += static_cast<WCHAR>(u'0' + items[i].value);
    }
  }
  token.kind = kTokenNumber;
  token.flags = kWordKanjiNumeral;
  token.value = total;
  // Each item is exactly one unit of text, so count serves as both digits and length. For 千九百八十九
  // both are 6, although text is "1989".
  token.digits = count;
  token.length = count;
  token.valid = valid;
  token.row = 0;
  // True means only that a numeral stands here; it may still have broken a rule, so the caller
  // must check valid as well.
  return true;
}

}  // namespace

WCHAR ToHalfWidthChar(WCHAR c) {
  if (c <= 0x7F || (c >= 0xFF60 && c <= 0xFF9F)) return c;
  if (c >= 0x3041 && c <= 0x3094) return KanaToHalfWidth(c);
  // Katakana lie 0x60 above the matching hiragana: カ U+30AB becomes か U+304B and shares its table
  // entry.
  if (c >= 0x30A1 && c <= 0x30F4) return KanaToHalfWidth(static_cast<WCHAR>(c - 0x60));
  // These full-width forms of the double quote, apostrophe and backslash must be caught before the
  // range below, which would turn them into ASCII. Those three ASCII units are reached from
  // U+201D, U+2019 and U+FFE5 instead.
  if (c == 0xFF02 || c == 0xFF07 || c == 0xFF3C) return c;
  if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<WCHAR>(c - 0xFEE0);
  switch (c) {
    case 0x3000:
      return u' ';
    case 0x3001:
      return 0xFF64;
    case 0x3002:
      return 0xFF61;
    case 0x300C:
      return 0xFF62;
    case 0x300D:
      return 0xFF63;
    case 0x309B:
      return 0xFF9E;
    case 0x309C:
      return 0xFF9F;
    case 0x30FB:
      return 0xFF65;
    case 0x30FC:
      return 0xFF70;
    case 0x2019:
      return u'\'';
    case 0x201D:
      return u'"';
    case 0xFFE3:
      return u'~';
    case 0xFFE5:
      return u'\\';
    default:
      return c;
  }
}

void AppendReadingCode(const WCHAR* halfWidth, std::string& out) {
  for (; *halfWidth != 0; ++halfWidth) {
    // ﾈ is U+FF88 and becomes 0xC8. Any other unit is cut to its low byte, so apart from this
    // katakana range the input must be ASCII.
    const WCHAR c = *halfWidth;
    // Half-width katakana U+FF61-U+FF9F are the reading-code bytes 0xA1-0xDF.
    out += static_cast<char>(c >= 0xFF61 && c <= 0xFF9F ? c - 0xFEC0 : c);
  }
}

int MatchKanjiDigit(const WCHAR* text, int left, int& value, int& length) {
  // The index of a character is its value, so the order is fixed. The loop's bound of 10 also
  // keeps the array's closing NUL from matching a NUL in the text.
  static constexpr WCHAR kDigits[] = u"〇一二三四五六七八九";
  value = 0;
  length = 0;
  if (left < 1) return 0;
  for (int d = 0; d < 10; ++d) {
    if (text[0] == kDigits[d]) {
      value = d;
      length = 1;
      return 1;
    }
  }
  // value is 0 here just as it is for 〇, so only the return value tells the two apart.
  return 0;
}

int MatchKanjiUnit(const WCHAR* text, int left, int& multiplier, int& length) {
  // Larger units such as 万 are absent and therefore end a kanji run.
  static constexpr struct {
    WCHAR unit;
    int multiplier;
  } kUnits[] = {{u'十', 10}, {u'百', 100}, {u'千', 1000}};
  multiplier = 0;
  length = 0;
  if (left < 1) return 0;
  for (const auto& u : kUnits) {
    if (text[0] == u.unit) {
      multiplier = u.multiplier;
      length = 1;
      return 1;
    }
  }
  return 0;
}

int TokenizeTimeString(const WCHAR* text, int length, int flags, std::vector<TokenInfo>& out) {
  std::vector<TokenInfo> tokens;
  for (int pos = 0;
       text != nullptr && pos < length && pos < kMaxTokenizedUnits && text[pos] != 0;) {
    const int left = length - pos;
    TokenInfo token{};
    token.start = pos;
    // Words go before numerals so that 一昨日 becomes one relative day and not the number 1 followed
    // by 昨日.
    const int row = MatchWord(text + pos, left);
    if (row >= 0) {
      const TimeWord& word = g_TimeWords[row];
      token.kind = word.kind;
      token.flags = word.flags;
      token.value = word.value;
      token.valid = 1;
      token.row = row;
      // Matching pairs the units one to one, so the length of the table's notation is also the
      // length of the typed text.
      token.length = static_cast<int32_t>(std::char_traits<WCHAR>::length(word.notation));
      token.text.assign(text + pos, token.length);
    } else if (IsArabicDigit(text[pos])) {
      int run = 0;
      int value = 0;
      // A NUL is no digit, so the run also ends at the end of the text.
      while (run < left && IsArabicDigit(text[pos + run])) {
        if (run < kMaxNumberDigits) value = value * 10 + ArabicDigitValue(text[pos + run]);
        ++run;
      }
      // A run of nine or more digits is not shortened to eight: cutting stops before it, and the
      // earlier tokens stay.
      if (run > kMaxNumberDigits) break;
      token.kind = kTokenNumber;
      token.value = value;
      token.digits = run;
      token.length = run;
      token.valid = 1;
      token.text.assign(text + pos, run);
    } else if (!(flags & kTokenizeKanjiNumerals) || !ReadKanjiNumber(text + pos, left, token) ||
               !token.valid) {
      // Reached when kanji numerals were not asked for, when none stands here, or when the one
      // here is invalid, such as 二十三百.
      break;
    }
    pos += token.length;
    tokens.push_back(std::move(token));
  }
  if (flags & kTokenizeCleanUp) {
    // The separate local list matters here, because PreProcessTokenList must not read from the
    // vector it appends to.
    PreProcessTokenList(tokens, out);
  } else {
    out = std::move(tokens);
  }
  return 1;
}

// in and out must be different vectors: the loop holds a reference into in and reads its size
// while out grows.
int PreProcessTokenList(const std::vector<TokenInfo>& in, std::vector<TokenInfo>& out) {
  for (size_t i = 0; i < in.size(); ++i) {
    const TokenInfo& token = in[i];
    if (token.kind == kTokenSeparator && token.value == kSepSpace) continue;
    out.push_back(token);
    // The neighbour is looked up in the uncleaned list, so 元 must follow the era directly; with a
    // space between them it stays a kTokenGan.
    if (token.kind == kTokenEra && i + 1 < in.size() && in[i + 1].kind == kTokenGan) {
      // 平成元年 is read as 平成1年.
      TokenInfo one = in[i + 1];
      // Only these fields change. start, length, row and text still describe 元, so the number must
      // be taken from value and not from text.
      one.kind = kTokenNumber;
      one.flags = 0;
      one.value = 1;
      one.digits = 1;
      one.valid = 1;
      out.push_back(std::move(one));
      // Steps over 元, which has already gone out as the number.
      ++i;
    }
  }
  return 1;
}
