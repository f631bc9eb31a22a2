#include "tools/mkdic/spelling.h"

#include <vector>

namespace mkdic {
namespace {

constexpr char16_t kChoon = u'ー';

// Katakana as hiragana (ヴ as ゔ); anything else as it is.
char16_t Hiragana(char16_t c) { return c >= u'ァ' && c <= u'ヴ' ? c - 0x60 : c; }

bool IsKana(char16_t c) {
  c = Hiragana(c);
  return (c >= u'ぁ' && c <= u'ゔ') || c == kChoon;
}

// A kana as the names' spellings may write it: full size, ぢ and づ as じ
// and ず.
char16_t Plain(char16_t c) {
  switch (c = Hiragana(c)) {
    case u'ぁ': return u'あ';
    case u'ぃ': return u'い';
    case u'ぅ': return u'う';
    case u'ぇ': return u'え';
    case u'ぉ': return u'お';
    case u'っ': return u'つ';
    case u'ゃ': return u'や';
    case u'ゅ': return u'ゆ';
    case u'ょ': return u'よ';
    case u'ゎ': return u'わ';
    case u'ぢ': return u'じ';
    case u'づ': return u'ず';
    default: return c;
  }
}

// Punctuation and symbols, which may stand for nothing of the reading.
bool IsSymbol(char16_t c) {
  if (c < 0x80) return !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
  if (c >= 0x3000 && c <= 0x303F) return c != u'々' && c != u'〆' && c != u'〇';
  if (c >= 0xFF01 && c <= 0xFF65) {
    return !((c >= u'０' && c <= u'９') || (c >= u'Ａ' && c <= u'Ｚ') || (c >= u'ａ' && c <= u'ｚ'));
  }
  return c == u'・' || (c >= 0x2010 && c <= 0x206F) || c == 0x2212 || c == 0x301C;
}

bool IsKanji(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0xF900 && c <= 0xFAFF) || c == u'々' || c == u'〆' || c == u'〇' || c == u'ヶ' ||
         c == u'ヵ';
}

// Whether the character at i reads as kana of its own: ケ beside a kanji
// is the counter ヶ (関ケ原, 三ケ日), which reads か, が or こ.
bool ReadsAsKana(std::u16string_view s, size_t i) {
  if (!IsKana(s[i])) return false;
  if (s[i] != u'ケ') return true;
  return !((i > 0 && IsKanji(s[i - 1])) || (i + 1 < s.size() && IsKanji(s[i + 1])));
}

}  // namespace

bool NotationSpellsReading(std::u16string_view notation, std::u16string_view reading) {
  const size_t n = notation.size(), m = reading.size();
  // can[i][j]: notation from i spells the reading from j.
  std::vector<char> can((n + 1) * (m + 1), 0);
  auto at = [&](size_t i, size_t j) -> char& { return can[i * (m + 1) + j]; };
  at(n, m) = 1;
  for (size_t i = n; i-- > 0;) {
    const char16_t c = notation[i];
    for (size_t j = m + 1; j-- > 0;) {
      bool ok = false;
      if (ReadsAsKana(notation, i)) {
        ok = j < m && Plain(c) == Plain(reading[j]) && at(i + 1, j + 1);
      } else if (IsSymbol(c)) {
        for (size_t k = j; k <= m && !ok; ++k) ok = at(i + 1, k);
      } else {
        // A run of kanji, letters or digits stands for one kana or more:
        // its first character for one at least, the others for any.
        const bool inRun = i > 0 && !ReadsAsKana(notation, i - 1) && !IsSymbol(notation[i - 1]);
        for (size_t k = inRun ? j : j + 1; k <= m && !ok; ++k) ok = at(i + 1, k);
      }
      at(i, j) = ok ? 1 : 0;
    }
  }
  return at(0, 0) != 0;
}

}  // namespace mkdic
