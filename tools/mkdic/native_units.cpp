/*
 * Weighs a katakana word's own unit in the bigram model against the best way to spell its sound
 * with hiragana and kanji units. The index built first maps each reading to unit numbers, which
 * mean something only in the model they came from, so pass that same model along with it. The
 * chain search looks up pieces of the word in the index, and the final test compares its score
 * with the word's unigram.
 */
#include "tools/mkdic/native_units.h"

#include <algorithm>
#include <utility>

#include "tools/mkdic/merge.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {

NativeUnits NativeUnitsByReading(const KkcBigramModel& model) {
  const auto hiragana = [](char16_t c) { return c >= u'ぁ' && c <= u'ゖ'; };
  NativeUnits units;
  for (size_t u = 0; u < model.UnitCount(); ++u) {
    std::string reading, notation;
    if (!SplitKkcKey(model.KeyOf(static_cast<uint32_t>(u)), &reading, &notation)) continue;
    std::u16string r, n;
    if (!Utf8ToUtf16(reading, &r) || !Utf8ToUtf16(notation, &n)) continue;
    if (!std::all_of(r.begin(), r.end(), hiragana)) continue;
    if (!std::all_of(n.begin(), n.end(), [&](char16_t c) { return hiragana(c) || IsKanji(c); })) {
      continue;
    }
    units[r].push_back(static_cast<int64_t>(u));
  }
  return units;
}

double NativeChainLog10(const KkcBigramModel& model, const NativeUnits& native,
                        const std::u16string& notation, size_t minUnits) {
  // Parts of at most this many letters: the model's units of kana are short.
  constexpr size_t kMaxPart = 8;
  for (char16_t c : notation) {
    if (c == u'ァ' || c == u'ィ' || c == u'ゥ' || c == u'ェ' || c == u'ォ' || c == u'ヴ') {
      return -99;
    }
  }
  const size_t n = notation.size();
  // The best chain to each letter boundary, by its last unit.
  std::vector<std::vector<std::pair<int64_t, double>>> at(n + 1);
  // Unit -1 marks the start, where no unit precedes, so the first real unit is scored by its
  // unigram.
  at[0].push_back({-1, 0});
  // Steps only go from i to a larger j, so at[i] is complete when read and does not grow while
  // iterated.
  for (size_t i = 0; i < n; ++i) {
    for (const auto& [previous, log10Prob] : at[i]) {
      for (size_t j = i + 1; j <= n && j - i <= kMaxPart; ++j) {
        if (i == 0 && j == n && minUnits > 1) continue;
        std::u16string hiragana = notation.substr(i, j - i);
        for (char16_t& c : hiragana) {
          // The katakana block lies 0x60 above hiragana: ノ (U+30CE) becomes の (U+306E). A ー stays
          // as it is and matches no reading.
          if (c >= u'ァ' && c <= u'ヶ') c = static_cast<char16_t>(c - 0x60);
        }
        const auto units = native.find(hiragana);
        if (units == native.end()) continue;
        for (const int64_t unit : units->second) {
          const double p = log10Prob + (previous < 0 ? model.Unigram(unit)
                                                     : model.Bigram(previous, unit, nullptr));
          auto& to = at[j];
          // The next bigram depends only on the last unit, so one best score per last unit is
          // enough.
          auto same = std::find_if(to.begin(), to.end(),
                                   [unit](const auto& t) { return t.first == unit; });
          if (same == to.end()) {
            to.push_back({unit, p});
          } else if (p > same->second) {
            same->second = p;
          }
        }
      }
    }
  }
  double best = -99;
  for (const auto& chain : at[n]) best = std::max(best, chain.second);
  return best;
}

bool SpeltInNativeUnits(const KkcBigramModel& model, const NativeUnits& native,
                        const std::u16string& notation) {
  std::string code;
  if (!KanaToReadingCode(notation, &code)) return false;
  const double own = model.Unigram(model.Unit(code, notation));
  if (own <= -99) return false;
  // own is above -99 here, so a word no chain reads gives false, as does a tie.
  return NativeChainLog10(model, native, notation) > own;
}

}  // namespace mkdic
