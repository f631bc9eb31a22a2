#include "modules/api/reading_code.h"

#include <cstdint>

namespace quibhost {
namespace {

constexpr char16_t kFirstKatakana = 0x30A1;  // ァ
constexpr char16_t kLastKatakana = 0x30FA;   // ヺ
constexpr char16_t kFirstHiragana = 0x3041;  // ぁ
constexpr char16_t kLastHiragana = 0x3094;   // ゔ
constexpr char16_t kProlongedMark = 0x30FC;  // ー
constexpr char16_t kHiraganaToKatakana = 0x60;

constexpr unsigned char kProlongedByte = 0xB0;

// One entry per katakana U+30A1-U+30FA: low byte the reading-code letter,
// high byte the mark that follows it (0xDE, 0xDF) or 0.
constexpr uint16_t kKatakanaCodes[kLastKatakana - kFirstKatakana + 1] = {
    0x00A7 /* ァ */, 0x00B1 /* ア */, 0x00A8 /* ィ */, 0x00B2 /* イ */, 0x00A9 /* ゥ */, 0x00B3 /* ウ */,
    0x00AA /* ェ */, 0x00B4 /* エ */, 0x00AB /* ォ */, 0x00B5 /* オ */, 0x00B6 /* カ */, 0xDEB6 /* ガ */,
    0x00B7 /* キ */, 0xDEB7 /* ギ */, 0x00B8 /* ク */, 0xDEB8 /* グ */, 0x00B9 /* ケ */, 0xDEB9 /* ゲ */,
    0x00BA /* コ */, 0xDEBA /* ゴ */, 0x00BB /* サ */, 0xDEBB /* ザ */, 0x00BC /* シ */, 0xDEBC /* ジ */,
    0x00BD /* ス */, 0xDEBD /* ズ */, 0x00BE /* セ */, 0xDEBE /* ゼ */, 0x00BF /* ソ */, 0xDEBF /* ゾ */,
    0x00C0 /* タ */, 0xDEC0 /* ダ */, 0x00C1 /* チ */, 0xDEC1 /* ヂ */, 0x00AF /* ッ */, 0x00C2 /* ツ */,
    0xDEC2 /* ヅ */, 0x00C3 /* テ */, 0xDEC3 /* デ */, 0x00C4 /* ト */, 0xDEC4 /* ド */, 0x00C5 /* ナ */,
    0x00C6 /* ニ */, 0x00C7 /* ヌ */, 0x00C8 /* ネ */, 0x00C9 /* ノ */, 0x00CA /* ハ */, 0xDECA /* バ */,
    0xDFCA /* パ */, 0x00CB /* ヒ */, 0xDECB /* ビ */, 0xDFCB /* ピ */, 0x00CC /* フ */, 0xDECC /* ブ */,
    0xDFCC /* プ */, 0x00CD /* ヘ */, 0xDECD /* ベ */, 0xDFCD /* ペ */, 0x00CE /* ホ */, 0xDECE /* ボ */,
    0xDFCE /* ポ */, 0x00CF /* マ */, 0x00D0 /* ミ */, 0x00D1 /* ム */, 0x00D2 /* メ */, 0x00D3 /* モ */,
    0x00AC /* ャ */, 0x00D4 /* ヤ */, 0x00AD /* ュ */, 0x00D5 /* ユ */, 0x00AE /* ョ */, 0x00D6 /* ヨ */,
    0x00D7 /* ラ */, 0x00D8 /* リ */, 0x00D9 /* ル */, 0x00DA /* レ */, 0x00DB /* ロ */, 0x00E4 /* ヮ */,
    0x00DC /* ワ */, 0x00E0 /* ヰ */, 0x00E1 /* ヱ */, 0x00A6 /* ヲ */, 0x00DD /* ン */, 0xDEB3 /* ヴ */,
    0x00E2 /* ヵ */, 0x00E3 /* ヶ */, 0xDEDC /* ヷ */, 0xDEB2 /* ヸ */, 0xDEB4 /* ヹ */, 0xDEA6 /* ヺ */,
};

}  // namespace

char16_t FoldToKatakana(char16_t c) {
  if (c >= kFirstHiragana && c <= kLastHiragana) return c + kHiraganaToKatakana;
  return c;
}

bool KanaToReadingCode(std::u16string_view kana, std::string* out) {
  std::string code;
  code.reserve(kana.size() * 2);
  for (char16_t c : kana) {
    c = FoldToKatakana(c);
    if (c == kProlongedMark) {
      code.push_back(static_cast<char>(kProlongedByte));
      continue;
    }
    if (c < kFirstKatakana || c > kLastKatakana) return false;
    uint16_t entry = kKatakanaCodes[c - kFirstKatakana];
    code.push_back(static_cast<char>(entry & 0xFF));
    if (entry >> 8) code.push_back(static_cast<char>(entry >> 8));
  }
  out->append(code);
  return true;
}

std::u16string ReadingCodeToText(std::string_view reading) {
  static constexpr char16_t kExtension[] = u"ヰヱヵヶヮ";
  std::u16string text;
  for (char ch : reading) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b >= 0xA1 && b <= 0xDF) {
      text += static_cast<char16_t>(0xFF61 + (b - 0xA1));
    } else if (b >= 0xE0 && b <= 0xE4) {
      text += kExtension[b - 0xE0];
    } else if (b >= 0x20 && b < 0x7F) {
      text += static_cast<char16_t>(b);
    } else {
      text += u'\uFFFD';
    }
  }
  return text;
}

bool ReadingCodeToKana(std::string_view reading, std::u16string* out) {
  std::u16string kana;
  for (size_t i = 0; i < reading.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(reading[i]);
    if (b >= 0x20 && b < 0x7F) {
      kana += static_cast<char16_t>(b);
      continue;
    }
    if (b == kProlongedByte) {
      kana += kProlongedMark;
      continue;
    }
    if (b >= 0xA1 && b <= 0xA5) {
      // The full stop, the brackets, the comma and the middle dot.
      kana += u"。「」、・"[b - 0xA1];
      continue;
    }
    const unsigned char mark =
        i + 1 < reading.size() ? static_cast<unsigned char>(reading[i + 1]) : 0;
    char16_t found = 0;
    for (char16_t c = kFirstKatakana; c <= kLastKatakana && !found; ++c) {
      const uint16_t entry = kKatakanaCodes[c - kFirstKatakana];
      if ((entry & 0xFF) == b && (entry >> 8) == (mark == 0xDE || mark == 0xDF ? mark : 0)) found = c;
    }
    if (!found) return false;
    if (mark == 0xDE || mark == 0xDF) ++i;
    kana += found <= kLastHiragana + kHiraganaToKatakana
                ? static_cast<char16_t>(found - kHiraganaToKatakana)
                : found;
  }
  out->append(kana);
  return true;
}

}  // namespace quibhost
