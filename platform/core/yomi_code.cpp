#include "platform/core/yomi_code.h"

namespace {

// Full-width forms of the reading bytes 0xA1 to 0xE4, in byte order.
constexpr char16_t kFullWidth[] =
    u"。「」、・ヲァィゥェォャュョッー"  // 0xA1 - 0xB0
    u"アイウエオカキクケコサシスセソ"    // 0xB1 - 0xBF
    u"タチツテトナニヌネノハヒフヘホ"    // 0xC0 - 0xCE
    u"マミムメモヤユヨラリルレロワン"    // 0xCF - 0xDD
    u"゛゜"                              // 0xDE, 0xDF
    u"ヰヱヵヶヮ";                       // 0xE0 - 0xE4 (extension bytes)
static_assert(sizeof kFullWidth / sizeof kFullWidth[0] == 0xE4 - 0xA1 + 2,
              "one unit for each byte 0xA1 to 0xE4");

constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;
constexpr unsigned char kHalfU = 0xB3;  // ｳ
constexpr WCHAR kVu = 0x30F4;           // ヴ

bool TakesVoicedMark(unsigned char a) {
  return (a >= 0xB6 && a <= 0xC4) || (a >= 0xCA && a <= 0xCE);
}
bool TakesSemiVoicedMark(unsigned char a) { return a >= 0xCA && a <= 0xCE; }

}  // namespace

int YomiCodeToWideChar(const char* s, int length, WCHAR* out, int outMax, bool hiragana) {
  if (!s || length <= 0) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  int count = 0;
  for (int i = 0; i < length; ++i) {
    unsigned char a = p[i];
    unsigned char b = i + 1 < length ? p[i + 1] : 0;
    WCHAR unit;
    if (a == 0 || (a >= 0x20 && a <= 0x7E)) {
      unit = a;
    } else if (a >= 0xA1 && a <= 0xE4) {
      unit = kFullWidth[a - 0xA1];
      if (b == kVoicedMark && TakesVoicedMark(a)) {
        unit += 1;
        ++i;
      } else if (b == kVoicedMark && a == kHalfU && !hiragana) {
        unit = kVu;
        ++i;
      } else if (b == kSemiVoicedMark && TakesSemiVoicedMark(a)) {
        unit += 2;
        ++i;
      }
      if (hiragana && unit >= 0x30A1 && unit <= 0x30F4) unit -= 0x60;
    } else {
      unit = u'?';
    }
    ++count;
    if (out && count <= outMax) out[count - 1] = unit;
  }
  return count;
}

WCHAR YomiCodeAsciiToUcs(unsigned char b) {
  if (b >= 0x21 && b <= 0x7E) return b;
  if (b >= 0xA1 && b <= 0xDF) return static_cast<WCHAR>(b + 0xFEC0);
  if (b >= 0xE0 && b <= 0xE4) return kFullWidth[b - 0xA1];
  return u' ';
}
