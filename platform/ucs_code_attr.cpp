#include "platform/ucs_code_attr.h"

#include "common/text_units.h"
#include "platform/char_kind.h"

// Defined by each library (see the header).
DWORD SJIStoUCS2(const unsigned char* sjis, DWORD length, WCHAR* out, DWORD outMax);
DWORD UCS2toSJIS(const WCHAR* ucs, DWORD length, unsigned char* out, DWORD outMax);

namespace {

bool IsVendorSjis(unsigned code) { return (code >= 0x8540 && code <= 0x889E) || code >= 0xEB40; }

// ASCII letters and digits, the kana and the long-vowel mark: each is one
// Shift-JIS character outside the vendor rows and comes back as itself.
bool RoundTripsPlainly(WCHAR c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
         (c >= 0x3041 && c <= 0x3093) || (c >= 0x30A1 && c <= 0x30F6) || c == 0x30FC;
}

}  // namespace

void AddCodeAttributes(const WCHAR* s, int len, WORD* attrs) {
  if (len > kUnityMaxUnits) len = kUnityMaxUnits;
  // A text of such characters alone gains no bit: the round trip through
  // the converters (whose first use loads their modules) is left out.
  int trivial = 0;
  while (trivial < len && RoundTripsPlainly(s[trivial])) ++trivial;
  if (trivial == len) return;
  WCHAR plain[kUnityMaxUnits + 1];
  for (int i = 0; i < len; ++i) plain[i] = quibtext::IsSurrogate(s[i]) ? u'?' : s[i];
  plain[len] = 0;
  unsigned char sjis[2 * kUnityMaxUnits + 1];
  DWORD sjisLen = UCS2toSJIS(plain, static_cast<DWORD>(len), sjis, 2 * kUnityMaxUnits);
  sjis[sjisLen] = 0;
  WCHAR back[kUnityMaxUnits];
  DWORD backLen = SJIStoUCS2(sjis, sjisLen, back, kUnityMaxUnits);

  DWORD p = 0;  // position in sjis
  for (int i = 0; i < len; ++i) {
    WORD flags = 0;
    if (p < sjisLen) {
      bool dbcs = MbyteKorH(sjis[p]) && p + 1 < sjisLen;
      unsigned code = dbcs ? (sjis[p] << 8 | sjis[p + 1]) : sjis[p];
      if (dbcs && IsVendorSjis(code)) flags |= kAttrVendorSjis;
      p += dbcs ? 2 : 1;
    }
    bool survived =
        !quibtext::IsSurrogate(s[i]) && static_cast<DWORD>(i) < backLen && back[i] == s[i];
    if (!survived) flags |= kAttrNoRoundTrip;
    if (s[i] >= 0xE000 && s[i] <= 0xE757) flags |= kAttrUserDefined;
    attrs[i] = static_cast<WORD>(attrs[i] | flags);
  }
}
