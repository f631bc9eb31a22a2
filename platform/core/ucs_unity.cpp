/*
 * Converts the width of UTF-16 strings and classifies their characters, one attribute word per
 * unit. The conversion asks UCSZorHUnity about each character, collects the result in a local
 * buffer and copies it out only when it fitted, so a caller gets either the whole result or the
 * source. The attribute functions build on each other: the registration form runs the conversion
 * form and then adds its own symbol bits.
 */
#include "platform/core/ucs_unity.h"

#include <cstring>

#include "platform/char_kind.h"
#include "platform/core/mv_sjis.h"
#include "platform/itaiji.h"
#include "platform/ucs_code_attr.h"
#include "platform/ucs_width.h"

namespace {

constexpr WCHAR kLongVowel = u'ー';

// The range also holds the half-width ー and the two sound marks, so ー after a half-width カ with
// its voiced mark still counts as lengthening a katakana.
bool IsHalfKatakana(WCHAR c) { return c >= 0xFF66 && c <= 0xFF9F; }



// The code-page bits, then the print-standard bit of mode 1.
void AddCoreAttributes(const WCHAR* s, int len, WORD* attrs) {
  AddCodeAttributes(s, len, attrs);
  // A surrogate pair is looked up in the variant table as one character.
  for (int i = 0; i < len;) {
    int units = i + 1 < len && IsSurrogatePair(s[i], s[i + 1]) ? 2 : 1;
    if (HasNonPrintStandard(s + i, static_cast<short>(units))) {
      for (int k = 0; k < units; ++k) attrs[i + k] |= kAttrNonPrintStandard;
    }
    i += units;
  }
}

}  // namespace

int UCSZorHUnityString(const WCHAR* src, short n, WCHAR* dst, short* count, short max, WORD symbols,
                       DWORD mode, const unsigned char* toHalfSymbols,
                       const unsigned char* toFullSymbols) {
  int limit = max < kUnityMaxUnits ? max : kUnityMaxUnits;
  WCHAR work[kUnityMaxUnits];
  int out = 0;
  int result = 0;
  bool overflow = false;
  auto put = [&](WCHAR c) {
    if (out >= limit) {
      overflow = true;
      return false;
    }
    work[out++] = c;
    return true;
  };

  for (int i = 0; i < n; ++i) {
    WCHAR next = i + 1 < n ? src[i + 1] : 0;
    DWORD r = UCSZorHUnity(src[i], next, symbols, mode, toHalfSymbols, toFullSymbols);
    // ー stays full width unless it lengthens a half-width katakana.
    if (src[i] == kLongVowel && (r & 0xFFFF) == kHalfLongVowel &&
        !(out > 0 && IsHalfKatakana(work[out - 1]))) {
      r = src[i];
    }
    if (!put(static_cast<WCHAR>(r))) break;
    // The flags sit above the low 16 bits, which hold the character; a value without flags means
    // the character is unchanged.
    if (r <= 0xFFFF) continue;
    result = 1;
    // The sound mark was merged into the full-width kana, so the unit holding it is skipped.
    if ((r & kUnityMadeFull) && (r & kUnityMarkConsumed)) ++i;
    if (r & kUnityMadeHalf) {
      // One voiced kana becomes two units, the kana and its mark; if only the kana fits, the whole
      // conversion counts as overflowed.
      if ((r & kUnityAddVoiced) && !put(kHalfVoiced)) break;
      if ((r & kUnityAddSemiVoiced) && !put(kHalfSemiVoiced)) break;
    }
  }

  // The second test catches a negative max with an empty source, where nothing was put and no
  // overflow was noted.
  if (overflow || out > max) {
    // The caller's target holds max units; the source is not copied past it.
    int copy = n < max ? n : max;
    if (copy < 0) copy = 0;
    memmove(dst, src, static_cast<size_t>(copy) * sizeof(WCHAR));
    *count = static_cast<short>(copy);
    return -1;
  }
  memcpy(dst, work, static_cast<size_t>(out) * sizeof(WCHAR));
  *count = static_cast<short>(out);
  return result;
}

int GetUCSStringAttrForConvert(int mode, const WCHAR* s, short n, WORD* attrs, WORD symbols) {
  int count = n < kUnityMaxUnits ? n : kUnityMaxUnits;
  if (!s || !attrs || count <= 0) return 0;
  for (int i = 0; i < count; ++i) attrs[i] = 0;
  if (mode != 0) {
    // The conversion stops at a NUL; units after it get no code bits.
    int len = 0;
    while (len < count && s[len]) ++len;
    AddCoreAttributes(s, len, attrs);
  }
  if (mode != 1) {
    for (int i = 0; i < count; ++i) {
      // The class is taken from bits 16 to 23: an answer of 0x880000 adds 0x88.
      attrs[i] |= static_cast<WORD>((UCSToAscii(s[i], symbols) >> 16) & 0xFF);
    }
  }
  int all = 0;
  for (int i = 0; i < count; ++i) all |= attrs[i];
  return all;
}

int GetUCSStringAttrForRegister(int mode, const WCHAR* s, short n, WORD* attrs) {
  int all = GetUCSStringAttrForConvert(mode, s, n, attrs, kSymTildeWave);
  if (mode == 1 || !s || !attrs) return all;
  int count = n < kUnityMaxUnits ? n : kUnityMaxUnits;
  for (int i = 0; i < count; ++i) {
    if (s[i] == u'‘' || s[i] == u'※' || s[i] == u'￣') {
      attrs[i] |= 0x88;
      all |= 0x88;
    }
  }
  return all;
}
