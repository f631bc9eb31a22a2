/*
 * Judges readings, notations and single characters by code ranges, and converts kana and Latin
 * characters between widths. CheckText runs CheckKey and then CheckWord; CheckKey gathers fault
 * bits from the strict or the eased reading rule, as a global flag selects, and reduces them to
 * one last error. The character tests keep no state. HyokiZenHanChk alone writes the shared block
 * KKB, whose marks remain from one call to the next.
 */
#include "dic/dic_check.h"

#include <cstring>
#include <new>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/ucs_unity.h"
#include "platform/cm_wcs.h"
#include "platform/kana_tables.h"
#include "platform/ucs_width.h"

BYTE KKB[kKkbSize] = {};

namespace {

// Punctuation that a reading may not hold: ! " ( ) , . ? [ ] { | } and the
// half-width ｡ ｢ ｣ ､.
const unsigned char kForbiddenReadingChars[] = "!\"(),.?[]{|}\xA1\xA2\xA3\xA4";

int ReadingLength(const unsigned char* s) {
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

}  // namespace

int CheckStartReading(unsigned char c) { return (c == 0xB0 || c == 0xDE || c == 0xDF) ? 0 : 1; }

int CheckAvailableReading(unsigned char c) {
  if (c >= 0xE0 && c <= 0xE4) return 1;
  // This also turns away 0, which strchr below would otherwise find as the terminator of its list.
  if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c >= 0xE5) return 0;
  return strchr(reinterpret_cast<const char*>(kForbiddenReadingChars), c) != nullptr ? 0 : 1;
}

int CheckReading(const unsigned char* s) {
  int faults = 0;
  // An empty reading passes here, because its first byte is 0 and CheckStartReading refuses only
  // three mark codes.
  if (!CheckStartReading(s[0])) faults |= READING_BAD_FIRST_CHAR;
  int n = ReadingLength(s);
  for (int i = 0; i < n; ++i) {
    if (!CheckAvailableReading(s[i])) {
      faults |= READING_BAD_CHAR;
      break;
    }
  }
  if (n > kMaxYomiLen) faults |= READING_TOO_LONG;
  return faults;
}

// Leaves out the first-character test and the punctuation list, so a reading may begin with ｰ or
// hold a byte such as 0xFF.
int CheckReading2(const unsigned char* s) {
  int faults = 0;
  int n = ReadingLength(s);
  for (int i = 0; i < n; ++i) {
    if (s[i] <= 0x20) {
      faults |= READING_BAD_CHAR;
      break;
    }
  }
  if (n > kMaxYomiLen) faults |= READING_TOO_LONG;
  return faults;
}

int CheckKey(const unsigned char* s) {
  if (s == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  int faults = g_bEaseYomiLimitation ? CheckReading2(s) : CheckReading(s);
  if (faults == 0) return 1;
  // One error is reported for several faults, length first. The reading 0xDE '!' gives 2 | 1 = 3
  // under the strict rule and is reported as a bad character, not as a bad first one.
  if (faults & READING_TOO_LONG) {
    dSetLastError(DICERR_YOMI_TOO_LONG);
  } else if (faults & READING_BAD_CHAR) {
    dSetLastError(DICERR_YOMI_BAD_CHAR);
  } else {
    dSetLastError(DICERR_YOMI_BAD_FIRST_CHAR);
  }
  return 0;
}

int CheckWord(const WCHAR* s) {
  if (s == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  int n = 0;
  while (s[n] != 0) {
    // A nonzero unit at index 100 is the 101st, so the scan stops there and reads no further into
    // a long string. Length is settled before control characters are looked for.
    if (n == kMaxHyokiLen) {
      dSetLastError(DICERR_HYOKI_TOO_LONG);
      return 0;
    }
    ++n;
  }
  for (int i = 0; i < n; ++i) {
    if (s[i] < 0x20) {
      dSetLastError(DICERR_HYOKI_CONTROL_CHAR);
      return 0;
    }
  }
  return 1;
}

int ConvertAsciiStrToUcs2Zen(WCHAR* out, const unsigned char* reading, int kind) {
  int o = 0;
  for (int i = 0; reading[i] != 0; ++i) {
    unsigned char next = reading[i + 1];
    if (next != 0 && isSonant(reading[i], next, kind)) {
      // The kana goes in the low byte and its mark in the high byte: 0xB6 followed by 0xDE becomes
      // 0xDEB6. The extra step of i then passes over the mark.
      out[o++] = KCONVE_w(static_cast<WORD>(next << 8 | reading[i]), static_cast<WORD>(kind), 0);
      ++i;
    } else {
      out[o++] = KCONVE_w(reading[i], static_cast<WORD>(kind), 0);
    }
  }
  out[o] = 0;
  return 0;
}

DWORD UcsZenToUcsHan(WCHAR c) {
  if (c <= 0x7F || (c >= 0xFF60 && c <= 0xFF9F)) return c | kZenHanAlreadyHalf;
  if (c == 0x3000) return 0x20;
  // The two ranges run in parallel: 0xFF21 - 0xFEE0 = 0x41. The range ends before ～ (0xFF5E),
  // which depends on a rule bit and comes back unchanged at the end.
  if (c >= 0xFF01 && c <= 0xFF5D) return c - 0xFEE0u;
  switch (c) {
    case u'”':
      return 0x22;
    case u'’':
      return 0x27;
    case u'￥':
      return 0x5C;
    case u'￣':
      return 0x7E;
    case u'、':
      return 0xFF64;
    case u'。':
      return 0xFF61;
    case u'「':
      return 0xFF62;
    case u'」':
      return 0xFF63;
    case u'゛':
      return 0xFF9E;
    case u'゜':
      return 0xFF9F;
    case u'・':
      return 0xFF65;
    case u'ー':
      return 0xFF70;
    // Voiced forms of ワ and ヲ are their half-width letter and ﾞ; ヸ and ヹ
    // have no half-width form of their own.
    case u'ヷ':
      return 0xFF9C | kZenHanVoiced;
    case u'ヺ':
      return 0xFF66 | kZenHanVoiced;
    default:
      break;
  }
  if (c >= 0x30A1 && c <= 0x30F4) {
    // The half-width letter of the sound, as its hiragana has it; ヮ ヰ ヱ
    // answer their hiragana.
    return HiraganaHalfEntry(static_cast<WCHAR>(c - 0x60));
  }
  // These two answer 0, unlike characters outside the table, which are returned as they are.
  if (c == u'ヵ' || c == u'ヶ') return 0;
  return c;
}

int IsKatakana(WCHAR c) {
  return (c == 0x309A || c == 0x309B || (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC) ? 1 : 0;
}

int IsNumeric(WCHAR c) { return (c >= 0xFF10 && c <= 0xFF19) ? 1 : 0; }

int IsAlphabet(WCHAR c) {
  return ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A)) ? 1 : 0;
}

int IsSymbol(WCHAR c) {
  switch (c) {
    case 0x2018:
    case 0x201D:
    case 0x203B:
    case 0x3000:
    case 0x3001:
    case 0x3002:
    case 0x300C:
    case 0x300D:
    case 0x30FB:
    case 0xFFE3:
    case 0xFFE5:
      return 1;
    default:
      break;
  }
  return ((c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
          (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF5E))
             ? 1
             : 0;
}

int IsZenRuleCode(WCHAR c, DWORD rules) {
  switch (c) {
    case u'‘':
      return (rules & 0x2) ? 1 : 0;
    case u'※':
      return (rules & 0x4) ? 1 : 0;
    case u'～':
      return (rules & 0x1) ? 1 : 0;
    default:
      return 0;
  }
}

// Takes no rule bits, so a caller that must respect them asks IsZenRuleCode first.
int GetZenRuleCode(WCHAR c) {
  switch (c) {
    case u'‘':
      return 0x60;
    case u'※':
      return 0x2A;
    case u'～':
      return 0x7E;
    default:
      return 0;
  }
}

int IsHanKatakana(WCHAR c) { return (c >= 0xFF66 && c <= 0xFF9F) ? 1 : 0; }

int CheckProlong(WCHAR c, WCHAR prev) {
  if (!IsHanKatakana(c)) return 0;
  if (c == 0xFF9E) return IsHanKatakana(prev);
  return 1;
}

int HyokiZenHanChk(const WCHAR* notation, unsigned char* /*flags*/) {
  if (notation == nullptr) return 0;
  size_t len = wcslen(notation);
  // The count is passed on as a short, so it is capped at the largest positive value.
  if (len > 0x7FFF) len = 0x7FFF;
  short n = static_cast<short>(len);
  WORD local[kUnityMaxUnits];
  WORD* attrs = n <= kUnityMaxUnits ? local : new (std::nothrow) WORD[n];
  if (attrs == nullptr) return 0;
  int a = GetUCSStringAttrForRegister2(2, notation, n, attrs);
  if (attrs != local) delete[] attrs;

  if (a & kAttrVendorSjis) {
    // A first byte of 0 means that no mark has been written yet; the copy of 5 bytes includes the
    // terminator.
    if (KKB[kKkbExtCharMark] == 0) {
      memcpy(KKB + kKkbExtCharMark, "0010", 5);
    } else if (KKB[kKkbExtCharMark + 2] == '0') {
      KKB[kKkbExtCharMark + 2] = '1';
    }
  }
  return (a & (kClassKatakana | kClassLetter | kClassDigit | kClassSymbol)) ? 1 : 0;
}

bool CheckText(const tagTANGO* word) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr) {
    FailWith(DICERR_BAD_ARGUMENT);
    return false;
  }
  // The notation is not examined after a bad reading, so the last error stays that of the reading.
  return CheckKey(word->pYomi) && CheckWord(word->pwzHyoki);
}
