#include "tools/mkdic/stem.h"

#include <algorithm>

#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

constexpr char16_t kHiraganaToKatakana = 0x60;

bool IsHiragana(char16_t c) { return c >= 0x3041 && c <= 0x3094; }

bool HasDigit(std::u16string_view s) {
  return std::any_of(s.begin(), s.end(), [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
  });
}

// `text` ends with the katakana `kana`, comparing hiragana as katakana.
bool EndsWithKana(std::u16string_view text, std::u16string_view kana) {
  if (text.size() < kana.size()) return false;
  size_t offset = text.size() - kana.size();
  for (size_t i = 0; i < kana.size(); ++i) {
    if (FoldToKatakana(text[offset + i]) != kana[i]) return false;
  }
  return true;
}

// `notation` ends with the katakana `kana` written in hiragana. The engine
// writes an inflection ending in hiragana after the stem, so a notation
// whose inflecting kana are katakana (イイ) cannot be written back: its
// stem would come out as イい.
bool EndsWithHiragana(std::u16string_view notation, std::u16string_view kana) {
  if (!EndsWithKana(notation, kana)) return false;
  return std::all_of(notation.end() - kana.size(), notation.end(), IsHiragana);
}

}  // namespace

const char* StemFaultName(StemFault fault) {
  switch (fault) {
    case StemFault::kNone: return "none";
    case StemFault::kEndingMismatch: return "inflecting kana not at the end of the notation";
    case StemFault::kEmptyStem: return "empty stem";
    case StemFault::kDigitNotation: return "numeral written in digits";
    case StemFault::kVariantMismatch: return "stem syllable not among the variants";
  }
  return "?";
}

StemFault MakeStems(const StemRule& rule, std::u16string_view notation,
                    std::u16string_view reading, std::vector<Stem>* out) {
  out->clear();
  if (rule.noDigit && HasDigit(notation)) return StemFault::kDigitNotation;
  std::u16string kata(reading);
  for (char16_t& c : kata) c = FoldToKatakana(c);
  Stem stem{std::u16string(notation), kata};

  size_t cut = 0;
  switch (rule.cut) {
    case StemRule::Cut::kWhole:
      break;
    case StemRule::Cut::kDropLast:
      if (kata.empty() || notation.empty()) return StemFault::kEmptyStem;
      if (!EndsWithHiragana(notation, std::u16string_view(kata).substr(kata.size() - 1))) {
        return StemFault::kEndingMismatch;
      }
      cut = 1;
      break;
    case StemRule::Cut::kDropKana:
      if (!EndsWithKana(kata, rule.dropKana) || !EndsWithHiragana(notation, rule.dropKana)) {
        return StemFault::kEndingMismatch;
      }
      cut = rule.dropKana.size();
      break;
  }
  stem.notation.resize(stem.notation.size() - cut);
  stem.reading.resize(stem.reading.size() - cut);
  if (stem.notation.empty() || stem.reading.empty()) return StemFault::kEmptyStem;

  if (rule.variants.empty()) {
    out->push_back(std::move(stem));
    return StemFault::kNone;
  }
  // The stem ends in the syllable that changes (く of 来る, す of する):
  // one stem per form of it. A kana notation changes with it; a kanji
  // notation (来) stays.
  char16_t last = stem.reading.back();
  if (std::find(rule.variants.begin(), rule.variants.end(), last) == rule.variants.end()) {
    return StemFault::kVariantMismatch;
  }
  char16_t lastNotation = stem.notation.back();
  bool kanaNotation = FoldToKatakana(lastNotation) == last;
  for (char16_t v : rule.variants) {
    Stem s = stem;
    s.reading.back() = v;
    if (kanaNotation) {
      s.notation.back() = IsHiragana(lastNotation) ? static_cast<char16_t>(v - kHiraganaToKatakana) : v;
    }
    out->push_back(std::move(s));
  }
  return StemFault::kNone;
}

}  // namespace mkdic
