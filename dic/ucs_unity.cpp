/*
 * Rewrites text unit by unit between half and full width, and builds one attribute word per unit
 * for conversion and for registration. Characters are judged by the helpers UCSZorHUnity,
 * UCSToAscii and AddCodeAttributes; the code here handles limits, neighbouring units and special
 * cases. The first registration function patches the conversion result, while the second classes
 * the units itself. No state is kept between calls.
 */
#include "dic/ucs_unity.h"

#include <cstring>

#include "common/text_units.h"
#include "dic/dic_check.h"
#include "dic/dic_lib_unix.h"
#include "platform/char_kind.h"
#include "platform/ucs_code_attr.h"
#include "platform/ucs_width.h"

using quibtext::IsHighSurrogate;

namespace {

// The range ends with the half-width sound marks U+FF9E and U+FF9F, so a long vowel after ｶﾞ still
// counts as following a katakana.
bool IsHalfKatakanaUnit(WCHAR c) { return c >= 0xFF66 && c <= 0xFF9F; }

int Union(const WORD* attrs, int count) {
  int all = 0;
  for (int i = 0; i < count; ++i) all |= attrs[i];
  return all;
}

// The class byte of registration: the kana without a half-width form of
// their own get bits of their own instead of their kana class.
WORD RegisterClass(WCHAR c) {
  switch (c) {
    case u'ゐ':
    case u'ゑ':
      return kAttrSmallWiWe;
    case u'ヰ':
    case u'ヱ':
    case u'ヵ':
    case u'ヶ':
      return kAttrKatakanaNoHalf;
    default:
      return static_cast<WORD>((UCSToAscii(c, kSymTildeWave) >> 16) & 0xFF);
  }
}

}  // namespace

// The result is built in a local buffer and copied at the end, so dst may be src itself.
int UCSZorHUnityString(const WCHAR* src, short n, WCHAR* dst, short* count, short max, WORD symbols,
                       DWORD mode, const unsigned char* toHalfSymbols,
                       const unsigned char* toFullSymbols) {
  if (max < 0) max = 0;
  int limit = max;
  if (max > kUnityMaxUnits) {
    // A surrogate pair is never split at the limit.
    limit = n > kUnityMaxUnits - 1 && IsHighSurrogate(src[kUnityMaxUnits - 1]) ? kUnityMaxUnits - 1
                                                                               : kUnityMaxUnits;
  }
  // The limit, and the mark of a kana made half width at the last place.
  WCHAR work[kUnityMaxUnits + 1];
  int out = 0;
  int result = 0;
  for (int i = 0; i < n; ++i) {
    // Tested once per source unit, so a kana with its mark can end one unit past the limit; work
    // has one spare place for that.
    if (out >= limit) {
      result = -1;
      break;
    }
    WCHAR next = i + 1 < n ? src[i + 1] : 0;
    DWORD r = UCSZorHUnity(src[i], next, symbols, mode, toHalfSymbols, toFullSymbols);
    WCHAR ch = static_cast<WCHAR>(r);
    if (r & kUnityMadeHalf) {
      // ー is made half width only to lengthen a half-width katakana.
      if (ch == kHalfLongVowel && !(out > 0 && IsHalfKatakanaUnit(work[out - 1]))) {
        // The unit goes out as it came and does not count as a change.
        work[out++] = src[i];
        continue;
      }
      work[out++] = ch;
      if (r & kUnityAddVoiced) {
        work[out++] = kHalfVoiced;
      } else if (r & kUnityAddSemiVoiced) {
        work[out++] = kHalfSemiVoiced;
      }
      result = 1;
      continue;
    }
    work[out++] = ch;
    if (r > 0xFFFF) {
      result = 1;
      // The sound mark was merged into the full-width kana, so its source unit is skipped.
      if ((r & kUnityMadeFull) && (r & kUnityMarkConsumed)) ++i;
    }
  }
  // With max 1, a kana split into base and mark gives two units; only the base is kept and the
  // answer is -1.
  if (out > max) {
    out = max;
    result = -1;
  }
  if (out > 0) memcpy(dst, work, static_cast<size_t>(out) * sizeof(WCHAR));
  *count = static_cast<short>(out);
  return result;
}

int GetUCSStringAttrForConvert(int mode, const WCHAR* s, short n, WORD* attrs, WORD symbols) {
  if (!s || !attrs || n <= 0) return 0;
  int count = n < kUnityMaxUnits ? n : kUnityMaxUnits;
  if (count == kUnityMaxUnits && IsHighSurrogate(s[kUnityMaxUnits - 1])) count = kUnityMaxUnits - 1;
  // Cleared first because the class byte is ORed in below; in mode 0 the caller's old bits would
  // otherwise remain.
  for (int i = 0; i < count; ++i) attrs[i] = 0;
  if (mode != 0) AddCodeAttributes(s, quibtext::UnitLength(s, count), attrs);
  if (mode != 1) {
    for (int i = 0; i < count; ++i) {
      attrs[i] = static_cast<WORD>(attrs[i] | ((UCSToAscii(s[i], symbols) >> 16) & 0xFF));
    }
  }
  return Union(attrs, count);
}

int GetUCSStringAttrForRegister(int mode, const WCHAR* s, short n, WORD* attrs) {
  int all = GetUCSStringAttrForConvert(mode, s, n, attrs, kSymTildeWave);
  if (mode == 1 || !s || !attrs) return all;
  // Must repeat the count used by the call above, or words it never set would be changed.
  int count = n < kUnityMaxUnits ? n : kUnityMaxUnits;
  if (count == kUnityMaxUnits && IsHighSurrogate(s[kUnityMaxUnits - 1])) count = kUnityMaxUnits - 1;
  for (int i = 0; i < count; ++i) {
    if (s[i] == u'‘' || s[i] == u'※' || s[i] == u'￣') {
      attrs[i] |= 0x88;
      all |= 0x88;
    }
  }
  return all;
}

int GetUCSStringAttrForRegister2(int mode, const WCHAR* s, short n, WORD* attrs) {
  if (!s || !attrs || n <= 0) return 0;
  int count = n < kUnityMaxUnits ? n : kUnityMaxUnits;
  for (int i = 0; i < count; ++i) attrs[i] = 0;
  if (mode != 0) AddCodeAttributes(s, quibtext::UnitLength(s, count), attrs);
  if (mode != 1) {
    for (int i = 0; i < count; ++i) attrs[i] = static_cast<WORD>(attrs[i] | RegisterClass(s[i]));
    // These count as full-width symbols for registration whatever the option
    // bits, over every unit given.
    for (int i = 0; i < n; ++i) {
      // The first loop cleared at most 100 words, and the union below reads all n.
      if (i >= count) attrs[i] = 0;
      if (s[i] == u'‘' || s[i] == u'※' || s[i] == u'￣') attrs[i] |= 0x88;
    }
    return Union(attrs, n);
  }
  return Union(attrs, count);
}
