/*
 * Converts kana to reading code, checks finished codes and turns them back into text. The
 * conversion itself is handed to quibhost; ReadingCodeOf puts UTF-8 decoding in front of it. The
 * checks and the display work byte by byte, through unsigned char, because a plain char may be
 * signed and kana codes would then compare as negative.
 */
#include "tools/mkdic/reading_code.h"

#include <cstdint>
#include <cstdio>

#include "modules/api/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;
constexpr unsigned char kProlongedByte = 0xB0;

// Characters a reading may not hold even though they have a code: the
// ASCII punctuation the key syntax uses and the half-width ｡｢｣､.
bool IsForbiddenReadingByte(unsigned char c) {
  switch (c) {
    case '!': case '"': case '(': case ')': case ',': case '.': case '?':
    case '[': case ']': case '{': case '|': case '}':
    case 0xA1: case 0xA2: case 0xA3: case 0xA4:
      return true;
    default:
      return false;
  }
}

// Lets through 0xA5-0xE4 and, of 0x21-0x7E, what the forbidden list does not name.
bool IsAvailableReadingByte(unsigned char c) {
  if (c >= 0xE0 && c <= 0xE4) return true;
  if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c >= 0xE5) return false;
  return !IsForbiddenReadingByte(c);
}

}  // namespace

char16_t FoldToKatakana(char16_t c) { return quibhost::FoldToKatakana(c); }

bool KanaToReadingCode(std::u16string_view kana, std::string* out) {
  return quibhost::KanaToReadingCode(kana, out);
}

// Faults add up: a reading of 33 bytes that begins with ｰ gives 2 + 4 = 6. An empty reading gives
// 0, so callers that need a reading must test for that themselves.
int CheckReadingFaults(std::string_view reading) {
  int faults = 0;
  if (!reading.empty()) {
    unsigned char first = static_cast<unsigned char>(reading[0]);
    if (first == kProlongedByte || first == kVoicedMark || first == kSemiVoicedMark) {
      faults |= 2;
    }
  }
  for (char c : reading) {
    if (!IsAvailableReadingByte(static_cast<unsigned char>(c))) {
      faults |= 1;
      break;
    }
  }
  if (reading.size() > kMaxReadingBytes) faults |= 4;
  return faults;
}

std::string ReadingCodeToDisplay(std::string_view reading) {
  static constexpr char16_t kExtensionKana[] = {u'ヰ', u'ヱ', u'ヵ', u'ヶ', u'ヮ'};
  std::u16string text;
  std::string out;
  for (char ch : reading) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0xA1 && c <= 0xDF) {
      // Both ranges run in the same order, so an offset is enough: 0xB1 becomes 0xFF71, ｱ.
      text.push_back(static_cast<char16_t>(0xFF61 + (c - 0xA1)));
    } else if (c >= 0xE0 && c <= 0xE4) {
      text.push_back(kExtensionKana[c - 0xE0]);
    } else if (c >= 0x21 && c <= 0x7E) {
      text.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      // The escape is four characters, and the terminating null is left out.
      text.append(hex, hex + 4);
    }
  }
  return Utf16ToUtf8(text);
}

std::string ReadingCodeOf(const std::string& kana) {
  std::u16string text;
  std::string code;
  if (!Utf8ToUtf16(kana, &text) || !KanaToReadingCode(text, &code)) return "";
  return code;
}

}  // namespace mkdic
