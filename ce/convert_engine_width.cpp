// CConvertEngine: display text of readings, full-width/half-width
// unification under the session's settings, case conversion, the kana
// filter of literary mode and the character-code and print-standard checks
// of candidates. The converters and classifiers underneath are the
// platform's string helpers.
#include <cstring>

#include "ce/convert_engine.h"
#include "common/hinsi_view.h"
#include "platform/core/ucs_unity.h"
#include "platform/itaiji.h"
#include "platform/ucs_width.h"

namespace {

// Bytes of the ZnhnHykType word, one per character group.
constexpr int kGroupShift[] = {0, 8, 16};

// Work limit of the UTF-16 routines (units, without the terminator).
constexpr int kWorkUnits = 100;

// The ASCII symbols and the kana punctuation: what full-width unification
// makes full width and half-width unification half width.
constexpr unsigned char kAllSymbols[] = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\xA1\xA2\xA3\xA4\xA5";
static_assert(sizeof kAllSymbols - 1 <= CConvertEngine::kKigoMax, "symbol list limit");

// Appends the symbols of `add` to `list` (length *len) while the joined
// list stays below 40 symbols.
void AppendKigo(unsigned char* list, int* len, const unsigned char* add) {
  // The last slot is kept for the terminating zero. Once the list holds kKigoMax - 1 symbols the
  // rest of `add` is dropped silently, so what is appended first takes precedence.
  for (int i = 0; add[i] != 0 && *len < CConvertEngine::kKigoMax - 1; ++i) list[(*len)++] = add[i];
  list[*len] = 0;
}

bool KigoHas(const unsigned char* list, unsigned char c) {
  // The bound also ends the search in a list that fills its kKigoMax places without a terminating
  // zero.
  for (int i = 0; i < CConvertEngine::kKigoMax && list[i] != 0; ++i) {
    if (list[i] == c) return true;
  }
  return false;
}

bool IsHiragana(WCHAR c) { return c >= 0x3041 && c <= 0x3093; }
bool IsKatakana(WCHAR c) { return c >= 0x30A1 && c <= 0x30F6; }
bool IsHankakuKana(WCHAR c) { return c >= 0xFF61 && c <= 0xFF9F; }

// Case classes of UCSToAscii.
enum CaseClass { kOther, kCapital, kSmall, kDigit, kSymbol };

CaseClass ClassOf(WCHAR c) {
  // A result above 0xFFFF carries class bits in bits 16 to 23. For example 0x420041 gives class
  // 0x42: 0x02 marks a letter and 0x40 a capital one, so the answer is kCapital.
  const DWORD r = UCSToAscii(c, 0);
  if (r <= 0xFFFF) return kOther;
  const DWORD cls = (r >> 16) & 0xFF;
  if (cls & 0x02) return (cls & 0x40) ? kCapital : kSmall;
  if (cls & 0x04) return kDigit;
  if (cls & 0x08) return kSymbol;
  return kOther;
}

// ASCII and full-width letters lie 0x20 apart between the cases.
WCHAR ToSmall(WCHAR c) { return static_cast<WCHAR>(c + 0x20); }
WCHAR ToCapital(WCHAR c) { return static_cast<WCHAR>(c - 0x20); }

bool IsLongVowelMark(WCHAR c) { return c == 0x30FC || c == 0xFF70; }

}  // namespace

int CConvertEngine::HanCvts_w(const unsigned char* reading, int n, WCHAR* out) const {
  // With a negative count set to 0, the terminator below still lands at out[0]. The caller must
  // provide n + 1 units.
  if (n < 0) n = 0;
  for (int i = 0; i < n; ++i) out[i] = HANCVT_w(reading[i]);
  out[n] = 0;
  return n;
}

int CConvertEngine::hkcvt_w(int hiragana, const unsigned char* reading, int n, WCHAR* out) const {
  // Writes a terminating zero behind the units it returns.
  return SingleByteToWideCharWithCpatchRule(reinterpret_cast<const char*>(reading), n, out,
                                            hiragana, ZenkakuCodeRule);
}

int CConvertEngine::ZenOrHanUnityReadAttr(int n, const unsigned char* reading,
                                          const unsigned char* attr, const unsigned char* flags,
                                          const unsigned char* roma, const short* romaAdjust,
                                          unsigned char* outAttr, int options) const {
  if (romaAdjust == nullptr || romaAdjust[0] == -1) roma = nullptr;
  int changed = 0;
  int offset = 0;
  for (int i = 0; i < n; ++i) {
    const unsigned char a = attr[i];
    // The attribute is copied before the tests, so an entry skipped by one of the `continue` lines
    // keeps its old value in outAttr.
    outAttr[i] = a;
    if ((a & 0x10) && !(options & 0x1)) continue;
    if (flags != nullptr && (flags[i] & 0x80)) continue;
    unsigned char ch = reading[i];
    if ((a & 0x04) && !(a & 0x30) && roma != nullptr) {
      // Offsets count from the first entry, because roma points at the keys of reading[0]. An
      // entry of -1 keeps the offset before it: adjustments 5, 7, -1 give offsets 0, 2, 2. The
      // character typed there then decides the group instead of the reading code.
      if (romaAdjust[i] != -1) offset = romaAdjust[i] - romaAdjust[0];
      if (offset >= 0 && offset <= CE_MAX_ROMA) ch = roma[offset];
    }
    // The value of d is also the bit to test in the group's byte of ZnhnHykType: bit 0x1 asks for
    // full to half width, bit 0x2 for half to full. A byte of 0x1 therefore changes full-width
    // entries and leaves half-width ones alone.
    const int d = (a & 0x08) ? 2 : 1;  // 1 full width now, 2 half width now
    const int cls = GetYomiCharKindA(ch);
    bool change = false;
    if (cls & 0x01) {
      // Attribute bit 0x01 is the hiragana form, and kana in that form are not narrowed or widened
      // here. The other groups ignore the bit.
      change = !(a & 0x01) && (((ZnhnHykType >> kGroupShift[0]) & d) != 0);
    } else if (cls & 0x02) {
      change = ((ZnhnHykType >> kGroupShift[1]) & d) != 0;
    } else if (cls & 0x04) {
      change = ((ZnhnHykType >> kGroupShift[2]) & d) != 0;
    } else if (cls & 0x08) {
      change = d == 1 ? KigoHas(ZnhnHanKigo, ch) : KigoHas(ZnhnZenKigo, ch);
    }
    if (!change) continue;
    if (d == 2) {
      outAttr[i] = a & ~0x08;
    } else {
      // An entry with bit 0x01 cannot just gain the half-width bit 0x08: bit 0x01 is cleared and
      // 0x02 set as well, so 0x11 becomes 0x1A. Without bit 0x01, 0x04 becomes 0x0C.
      outAttr[i] = (a & 0x01) ? ((a & 0xF4) | 0x0A) : (a | 0x08);
    }
    ++changed;
  }
  return changed;
}

int CConvertEngine::InhyMake_w(int mode, int n, const unsigned char* reading,
                               const unsigned char* attr, const unsigned char* flags,
                               const unsigned char* roma, const short* romaAdjust,
                               WCHAR* out) const {
  unsigned char unified[CE_MAX_KANA];
  if (ZnhnHykMode != 0 && ZnhnHykExtraflg[0] != 0 && mode == 0) {
    // The count is cut to the size of `unified`, which receives one attribute for each reading
    // byte.
    if (n > CE_MAX_KANA) n = CE_MAX_KANA;
    if (ZenOrHanUnityReadAttr(n, reading, attr, flags, roma, romaAdjust, unified, 0) > 0) {
      attr = unified;
    }
  }
  if (romaAdjust == nullptr || romaAdjust[0] == -1) roma = nullptr;
  int total = 0;
  out[0] = 0;
  for (int start = 0; start < n;) {
    // A run is a stretch of equal attribute bytes. The whole byte is compared, although only its
    // low five bits choose the conversion.
    const unsigned char a = attr[start];
    int end = start + 1;
    while (end < n && attr[end] == a) ++end;
    int f = a & 0x1F;
    // In a non-zero mode, a run without bit 0x10 is shown as full-width hiragana whatever its
    // attribute says.
    if (mode != 0 && !(a & 0x10)) f = 0x01;
    const unsigned char* source = reading + start;
    int length = end - start;
    // The typed keys are used only when both ends of the run have usable, non-decreasing
    // adjustments; otherwise the reading is shown. For the last run `end` equals n, so romaAdjust
    // needs n + 1 entries.
    if ((f & 0x04) && !(f & 0x10) && roma != nullptr && romaAdjust[start] >= 0 &&
        romaAdjust[end] >= romaAdjust[start]) {
      // Alphanumerics show the keys as typed.
      source = roma + (romaAdjust[start] - romaAdjust[0]);
      // The run's keys reach up to the next run's first key. With adjustments 3, 5, 8, the run of
      // entry 1 starts at roma + 2 and is 3 keys long.
      length = romaAdjust[end] - romaAdjust[start];
    }
    if (f & 0x08) {
      total += HanCvts_w(source, length, out + total);
    } else {
      // Hiragana is chosen when neither 0x02 nor 0x04 is set. The terminator written behind each
      // run is overwritten by the next run, so one remains at the end.
      total += hkcvt_w((f & 0x06) == 0 ? 1 : 0, source, length, out + total);
    }
    start = end;
  }
  return total;
}

int CConvertEngine::inhyget_w(int start, int n, WCHAR* out, int* outCount) const {
  // Positions count from the editable part of the reading (the working
  // pointers), as every caller of the editing code gives them.
  int units = 0;
  const unsigned char* kana = pKanaString != nullptr ? pKanaString : KanaString;
  const unsigned char* attr = pKanaAttribute != nullptr ? pKanaAttribute : KanaAttribute;
  const unsigned char* source = pKanaReadSource != nullptr ? pKanaReadSource : KanaReadSource;
  const unsigned char* roma = pRomaString != nullptr ? pRomaString : RomaString;
  const short* adjust = pRomaAdjust != nullptr ? pRomaAdjust : RomaAdjust;
  // `front` is how far the working pointer lies inside KanaString. The range check below needs it,
  // since `start` counts from the working pointer while CE_MAX_KANA limits the whole array.
  const int front = kana != nullptr && KanaString != nullptr ? static_cast<int>(kana - KanaString) : 0;
  if (kana != nullptr && start >= 0 && n >= 0 && front + start + n <= CE_MAX_KANA) {
    // An adjustment of -1 must not move the pointer before the key string. InhyMake_w sees the
    // same -1 as its first entry and then ignores the keys.
    const int romaStart = adjust[start] >= 0 ? adjust[start] : 0;
    units = InhyMake_w(KanaInputMode, n, kana + start, attr + start, source + start,
                       roma + romaStart, adjust + start, out);
  } else if (out != nullptr) {
    out[0] = 0;
  }
  if (outCount != nullptr) *outCount = units;
  return units;
}

int CConvertEngine::UCSZenOrHanUnityString(const WCHAR* text, short n, WCHAR* out, short* outLen,
                                           short capacity, int learn) const {
  DWORD flags = ZnhnHykType;
  unsigned char han[kKigoSize];
  unsigned char zen[kKigoSize];
  int hanLen = 0;
  int zenLen = 0;
  han[0] = zen[0] = 0;
  // The session's lists are copied to local buffers so that learned symbols can be added for this
  // call without changing the settings.
  AppendKigo(han, &hanLen, ZnhnHanKigo);
  AppendKigo(zen, &zenLen, ZnhnZenKigo);
  if (learn != 0) {
    flags = 0;
    for (int g : kGroupShift) {
      // Each group decides for itself: if its byte has kHykLearn set, its two direction bits come
      // from ZnhnLrnData, otherwise from ZnhnHykType. For the group at shift 8 the mask is 0x300.
      // Other bits of the word are not passed on.
      const DWORD source = ((ZnhnHykType >> g) & kHykLearn) ? ZnhnLrnData : ZnhnHykType;
      flags |= source & (0x3u << g);
    }
    AppendKigo(han, &hanLen, ZnhnLrnKigoLearned);
    AppendKigo(zen, &zenLen, ZnhnLrnKigoOther);
  }
  return UCSZorHUnityString(text, n, out, outLen, capacity, ZenkakuCodeRule, flags, han, zen);
}

int CConvertEngine::UCSZenUnityString(const WCHAR* text, short n, WCHAR* out, short* outLen,
                                      short capacity, DWORD flags) const {
  static constexpr unsigned char kNone[] = "";
  // The default 0x20202 sets the to-full-width bit 0x2 in each of the three group bytes.
  return UCSZorHUnityString(text, n, out, outLen, capacity, ZenkakuCodeRule,
                            flags != 0 ? flags : 0x20202, kNone, kAllSymbols);
}

int CConvertEngine::UCSHanUnityString(const WCHAR* text, short n, WCHAR* out, short* outLen,
                                      short capacity, DWORD flags) const {
  static constexpr unsigned char kNone[] = "";
  // The default 0x10101 sets the to-half-width bit 0x1 in each of the three group bytes.
  return UCSZorHUnityString(text, n, out, outLen, capacity, ZenkakuCodeRule,
                            flags != 0 ? flags : 0x10101, kAllSymbols, kNone);
}

int CConvertEngine::GetUCSStringAttribute(int kind, const WCHAR* text, short n, WORD* out) const {
  return GetUCSStringAttrForConvert(kind, text, n, out, ZenkakuCodeRule);
}

int CConvertEngine::UCSCapitalCvtString(int type, const WCHAR* text, int n, WCHAR* out) {
  if (n <= 0) return 0;
  // memmove allows `text` and `out` to overlap. The copy comes before the type check, so an
  // unknown type still delivers the text unchanged. No terminator is added.
  if (out != text) std::memmove(out, text, sizeof(WCHAR) * n);
  if (type < 0 || type > 6) return 0;
  int changed = 0;
  bool alnumSeen = false;
  WCHAR last = 0;  // the character before, as it was
  for (int i = 0; i < n; ++i) {
    const WCHAR c = out[i];  // not yet changed, also when out is text
    const CaseClass cls = ClassOf(c);
    const WCHAR before = last;
    last = c;
    if (cls != kCapital && cls != kSmall) {
      // A digit counts as the start of the text for types 5 and 6. Under type 5 "3rd" therefore
      // keeps its small r, while " abc" becomes " Abc".
      if (cls == kDigit) alnumSeen = true;
      continue;
    }
    // Whether this letter starts a word (and so is written capital).
    bool head = false;
    switch (type) {
      case 1:
        // Type 1 looks at the position alone, so a letter behind a leading space is not
        // capitalised.
        head = i == 0;
        break;
      case 2:
        head = i == 0 || ClassOf(before) == kSymbol || IsLongVowelMark(before);
        break;
      case 5:
        head = !alnumSeen;
        break;
      case 6:
        // Type 6 starts a word at the first letter if no digit precedes it, and behind a space or
        // a character of class kOther. Other symbols do not start one, unlike in type 2.
        head = !alnumSeen ||
               (i > 0 && (ClassOf(before) == kOther || before == u' ' || before == 0x3000));
        break;
      default:
        break;
    }
    alnumSeen = true;
    WCHAR to = c;
    if (type == 0) {
      to = cls == kCapital ? ToSmall(c) : ToCapital(c);
    } else if (type == 3) {
      if (cls == kCapital) to = ToSmall(c);
    } else if (type == 4) {
      if (cls == kSmall) to = ToCapital(c);
    } else if (head) {
      if (cls == kSmall) to = ToCapital(c);
    } else if (cls == kCapital) {
      // Types 1, 2, 5 and 6 also write the letters inside a word small: "aBC" becomes "Abc" under
      // type 1.
      to = ToSmall(c);
    }
    if (to != c) {
      out[i] = to;
      ++changed;
    }
  }
  return changed > 0 ? 1 : 0;
}

int CConvertEngine::ReadToStringW(WORD kind, const unsigned char* reading, int n,
                                  WCHAR* out) const {
  int units = (kind & 0xFF) == 4 ? HanCvts_w(reading, n, out) : hkcvt_w(kind & 1, reading, n, out);
  // Bits 8 to 10 hold the case type plus one, with 0 for no case conversion. A kind of 0x0402
  // gives full-width katakana form and then type 3, all small letters.
  const int c = (kind >> 8) & 0x7;
  if (c >= 1 && c <= 7) UCSCapitalCvtString(c - 1, out, units, out);
  return units;
}

int CConvertEngine::FilterKanaString(WCHAR* text, int n, int* outLen, int unify) const {
  const int m = GetCurrentKanaFilterMode();
  if (m == 0 || text == nullptr || n <= 0) {
    if (outLen != nullptr) *outLen = n;
    return 0;
  }
  if (n > kWorkUnits) n = kWorkUnits;
  WCHAR buf[kWorkUnits + 1];
  int len = 0;
  int result = 0;
  for (int i = 0; i < n; ++i) {
    WCHAR c = text[i];
    // Whatever is not hiragana is handled under bit 0x04. The same bits report in `result` which
    // class had a small kana replaced.
    const int bit = IsHiragana(c) ? 0x02 : 0x04;
    if ((m & 0x06) && (m & bit)) {
      int mapped = 0;
      c = UCSSmallKanaProhibition(c, &mapped);
      if (mapped) result |= bit;
    }
    if (m & 0x01) {
      short used = 0;
      const WCHAR next = i + 1 < n ? text[i + 1] : 0;
      const WCHAR k = UCSHiraToKana(c, next, &used);
      if (k != c) result |= 0x01;
      c = k;
      // When the conversion used two units, the following one is already part of `c` and must be
      // skipped.
      if (used == 2) ++i;
    }
    buf[len++] = c;
  }
  buf[len] = 0;
  if (result == 0) {
    if (outLen != nullptr) *outLen = n;
    return 0;
  }
  // Only the kana group's to-half-width bit matters here, since the filter has just produced kana
  // that may have to follow that setting.
  if (unify != 0 && ZnhnHykMode != 0 && (ZnhnHykType & 0x1)) {
    WCHAR unified[kWorkUnits + 1];
    short unifiedLen = 0;
    if (UCSZenOrHanUnityString(buf, static_cast<short>(len), unified, &unifiedLen, kWorkUnits, 0) >=
        0) {
      std::memcpy(buf, unified, sizeof(WCHAR) * unifiedLen);
      len = unifiedLen;
      buf[len] = 0;
    }
  }
  // Half-width unification can lengthen the text, because a voiced kana takes two units there. The
  // caller's buffer must have room for the result and its terminator, up to 101 units.
  std::memcpy(text, buf, sizeof(WCHAR) * (len + 1));
  if (outLen != nullptr) *outLen = len;
  bool kana = false;
  bool hankaku = false;
  for (int i = 0; i < len; ++i) {
    kana = kana || IsHiragana(buf[i]) || IsKatakana(buf[i]);
    hankaku = hankaku || IsHankakuKana(buf[i]);
  }
  // Bit 0x80 reports text whose kana are all half width. The long vowel mark 0x30FC lies outside
  // IsKatakana and does not prevent it.
  if (!kana && hankaku) result |= 0x80;
  return result;
}

int CConvertEngine::ChkCharCode(const WCHAR* notation, DWORD /*tangoNo*/, const BYTE* hinsi,
                                DWORD kind) const {
  if (notation == nullptr) return 0;
  // A word counts as a user word through its origin bits or through bit 0x2 of `kind`, so the test
  // also works without a `hinsi` record.
  const bool userWord =
      (hinsi != nullptr && (HinsiView(hinsi).Origin() & (hinbit::kAutoKinds | 0x10))) || (kind & 0x2);
  if (GetKouseiEnvDepCharModeUser() == 0 && userWord) return 0;
  short n = 0;
  while (n < kWorkUnits && notation[n] != 0) ++n;
  WORD attrs[kWorkUnits];
  GetUCSStringAttribute(1, notation, n, attrs);
  for (short i = 0; i < n; ++i) {
    if (isNonStandardCode(notation[i], attrs[i])) return 1;
  }
  return 0;
}

int CConvertEngine::IsStopKohoByNonPrintStd(const WCHAR* notation, short n, DWORD kind,
                                            const BYTE* hinsi) const {
  if (notation == nullptr || GetKouseiPrintStandardMode() != 2) return 0;
  if (hinsi != nullptr && HinsiView(hinsi).ProperKind() > 1) return 0;
  const bool userWord =
      (hinsi != nullptr && (HinsiView(hinsi).Origin() & (hinbit::kAutoKinds | 0x10))) || (kind & 0x2);
  // User words are held back only if their own setting is 1 in addition to the general mode 2.
  if (userWord && GetKouseiPrintStandardUserMode() != 1) return 0;
  return HasNonPrintStandard(notation, n) ? 1 : 0;
}
