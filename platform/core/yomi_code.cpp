/*
 * Converts kana readings held one byte per sign into UTF-16 or code-page text, and checks or
 * normalizes composed text. YomiCodeToWideChar does the main conversion; convHan2ZenA runs it
 * twice, first to count the units and then to fill a buffer of that size. The remaining functions
 * work independently on single bytes or whole strings, and nothing here keeps state between calls.
 */
#include "platform/core/yomi_code.h"

#include <cstring>
#include <vector>

#include "platform/windows.h"
#include "platform/kana_tables.h"

namespace {

// Full-width forms of the reading bytes 0xA1 to 0xE4, in byte order.
constexpr char16_t kFullWidth[] =
    u"。「」、・ヲァィゥェォャュョッー"  // 0xA1 - 0xB0
    u"アイウエオカキクケコサシスセソ"    // 0xB1 - 0xBF
    u"タチツテトナニヌネノハヒフヘホ"    // 0xC0 - 0xCE
    u"マミムメモヤユヨラリルレロワン"    // 0xCF - 0xDD
    u"゛゜"                              // 0xDE, 0xDF
    u"ヰヱヵヶヮ";                       // 0xE0 - 0xE4 (extension bytes)
// The range holds 68 bytes and the literal adds a terminator, hence 67 + 2 = 69 units.
static_assert(sizeof kFullWidth / sizeof kFullWidth[0] == 0xE4 - 0xA1 + 2,
              "one unit for each byte 0xA1 to 0xE4");

constexpr WCHAR kVu = 0x30F4;           // ヴ

// These are the kana from カ to ト and from ハ to ホ, whose voiced form is the next UTF-16 unit.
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
    // Past the end the next byte reads as 0, so a final kana never looks for its mark outside the
    // string.
    unsigned char b = i + 1 < length ? p[i + 1] : 0;
    WCHAR unit;
    if (a == 0 || (a >= 0x20 && a <= 0x7E)) {
      unit = a;
    } else if (a >= 0xA1 && a <= 0xE4) {
      unit = kFullWidth[a - 0xA1];
      if (b == kDakuten && TakesVoicedMark(a)) {
        // 0xB6 0xDE gives カ (0x30AB) + 1 = ガ; the extra step of i consumes the mark.
        unit += 1;
        ++i;
      } else if (b == kDakuten && a == kHalfU) {
        // One character in hiragana too (ゔ), never う and a mark apart.
        unit = kVu;
        ++i;
      } else if (b == kHandakuten && TakesSemiVoicedMark(a)) {
        // 0xCA 0xDF gives ハ (0x30CF) + 2 = パ (0x30D1).
        unit += 2;
        ++i;
      }
      // Hiragana lie 0x60 below katakana: ア 0x30A2 becomes あ 0x3042. Punctuation, the long-vowel
      // mark, ヵ and ヶ fall outside the range and stay as they are.
      if (hiragana && unit >= 0x30A1 && unit <= 0x30F4) unit -= 0x60;
    } else {
      unit = u'?';
    }
    ++count;
    // Counting goes on when the buffer is full, so the result tells the caller how much room the
    // whole text needs.
    if (out && count <= outMax) out[count - 1] = unit;
  }
  return count;
}

WCHAR YomiCodeAsciiToUcs(unsigned char b) {
  if (b >= 0x21 && b <= 0x7E) return b;
  // Half-width forms keep the byte order: 0xB1 + 0xFEC0 = 0xFF71, ｱ.
  if (b >= 0xA1 && b <= 0xDF) return static_cast<WCHAR>(b + 0xFEC0);
  if (b >= 0xE0 && b <= 0xE4) return kFullWidth[b - 0xA1];
  return u' ';
}

int convHan2ZenA(char* out, int size, const char* reading) {
  if (!reading) return 0;
  const int length = static_cast<int>(std::strlen(reading));
  const int units = YomiCodeToWideChar(reading, length, nullptr, 0, true);
  // The extra unit keeps the buffer non-empty even for an empty reading.
  std::vector<WCHAR> wide(static_cast<size_t>(units) + 1, 0);
  YomiCodeToWideChar(reading, length, wide.data(), units, true);
  if (!out) return WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return 0;
  int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, out, size - 1, nullptr, nullptr);
  // With size 1 the conversion gets a zero-length buffer, which makes it report the length needed;
  // this check turns that count into an empty string.
  if (bytes < 0 || bytes > size - 1) bytes = 0;
  out[bytes] = 0;
  return bytes;
}

bool SmallKanaProhibition(WCHAR* text, int count) {
  struct Pair {
    WCHAR small;
    WCHAR large;
  };
  static const Pair kPairs[] = {
      {u'ぁ', u'あ'}, {u'ぃ', u'い'}, {u'ぅ', u'う'}, {u'ぇ', u'え'}, {u'ぉ', u'お'},
      {u'っ', u'つ'}, {u'ゃ', u'や'}, {u'ゅ', u'ゆ'}, {u'ょ', u'よ'}, {u'ゎ', u'わ'},
      {u'ァ', u'ア'}, {u'ィ', u'イ'}, {u'ゥ', u'ウ'}, {u'ェ', u'エ'}, {u'ォ', u'オ'},
      {u'ッ', u'ツ'}, {u'ャ', u'ヤ'}, {u'ュ', u'ユ'}, {u'ョ', u'ヨ'}, {u'ヮ', u'ワ'},
      {u'ヵ', u'カ'}, {u'ヶ', u'ケ'}, {u'ｧ', u'ｱ'},   {u'ｨ', u'ｲ'},   {u'ｩ', u'ｳ'},
      {u'ｪ', u'ｴ'},   {u'ｫ', u'ｵ'},   {u'ｬ', u'ﾔ'},   {u'ｭ', u'ﾕ'},   {u'ｮ', u'ﾖ'},
      {u'ｯ', u'ﾂ'},
  };
  if (!text) return false;
  bool replaced = false;
  for (int i = 0; i < count; ++i) {
    for (const Pair& pair : kPairs) {
      if (text[i] == pair.small) {
        // The replacement is one unit for one, so the text keeps its length and can be changed in
        // place.
        text[i] = pair.large;
        replaced = true;
        break;
      }
    }
  }
  return replaced;
}

int IsValidCompA(const char* text, int length) {
  if (!text) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < length; ++i) {
    const unsigned char b = p[i];
    // A trail byte may itself be 0x80, as in 0x83 0x80 (ム), so it is skipped before the
    // single-byte test can reject it.
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      ++i;  // the trail byte of a double-byte character
      continue;
    }
    if ((b >= 0x01 && b <= 0x1F) || b == 0x80 || b >= 0xFD) return 0;
  }
  return 1;
}
