/*
 * Collects nouns from lexicon entries and turns them into ranked dictionary words. Add filters one
 * entry at a time and merges repeats into words_, keeping the lowest cost; Finish, called after
 * the last Add, sorts each reading's notations by cost, attaches the order keys and empties
 * words_. The counts in report_ keep running across both, but words and readings are set only by
 * Finish.
 */
#include "tools/mkdic/predict_words.h"

#include <algorithm>

#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

constexpr size_t kMaxReading = 32;
constexpr size_t kMaxNotation = 100;

// Noun kinds that stand as words of their own; numbers, suffixes, pronouns
// and dependent nouns complete nothing.
bool IsKeptNoun(const std::string& tag) {
  if (tag.compare(0, 7, "名詞,") != 0) return false;
  // The closing comma makes each prefix match a whole field, not just the start of a longer one.
  for (const char* left : {"名詞,数,", "名詞,接尾,", "名詞,非自立,", "名詞,代名詞,", "名詞,特殊,"}) {
    if (tag.compare(0, std::char_traits<char>::length(left), left) == 0) return false;
  }
  return true;
}

// Kana of a reading code: voiced marks belong to the kana before them.
size_t KanaCount(const std::string& reading) {
  size_t n = 0;
  for (unsigned char b : reading) {
    if (b != 0xDE && b != 0xDF) ++n;
  }
  return n;
}

}  // namespace

uint32_t PredictOrderKey(int cost) {
  // Costs from -16384 to 49151 map onto 0 to 0xFFFF and others stick at the ends. A cost of 0
  // gives 0x44000. The base has its low 16 bits clear, so the OR acts as an addition and lower
  // costs get lower keys.
  return kPredictKeyBase | static_cast<uint32_t>(std::clamp(cost + 0x4000, 0, 0xFFFF));
}

void PredictWords::Add(const IpadicEntry& entry) {
  ++report_.entries;
  // The tests run in a fixed order and each returns, so an entry is counted under the first reason
  // that drops it.
  if (!entry.IsLemma() || !IsKeptNoun(entry.tag)) {
    ++report_.notAWord;
    return;
  }
  std::string reading;
  if (!KanaToReadingCode(entry.reading, &reading) || reading.size() > kMaxReading ||
      entry.surface.empty() || entry.surface.size() > kMaxNotation) {
    ++report_.unreadable;
    return;
  }
  // Counted in kana, not bytes: a voiced kana takes two bytes but is still one kana and too short.
  if (KanaCount(reading) < 2) {
    ++report_.shortReading;
    return;
  }
  if (!beginnings_.empty() &&
      std::none_of(beginnings_.begin(), beginnings_.end(), [&](const std::string& b) {
        return reading.compare(0, b.size(), b) == 0;
      })) {
    ++report_.outsideList;
    return;
  }
  auto& notations = words_[reading];
  auto it = notations.find(entry.surface);
  if (it == notations.end()) {
    notations.emplace(entry.surface, entry.cost);
  } else {
    it->second = std::min(it->second, entry.cost);
  }
}

std::vector<FwdWord> PredictWords::Finish() {
  std::vector<FwdWord> out;
  report_.readings = words_.size();
  for (const auto& [reading, notations] : words_) {
    std::vector<std::pair<int, std::u16string>> ranked;
    for (const auto& [notation, cost] : notations) ranked.emplace_back(cost, notation);
    // Equal costs keep the map's notation order, so the output does not depend on the order of the
    // Add calls.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [cost, notation] : ranked) {
      FwdWord w;
      w.reading = reading;
      w.notation = notation;
      w.hinsi = 1;
      FwdComment key;
      key.text = u"\x7F\x7F" u"3;";
      // The key is written as decimal digits, which are ASCII and widen to char16_t unchanged.
      for (char c : std::to_string(PredictOrderKey(cost))) key.text += static_cast<char16_t>(c);
      w.comments.push_back(key);
      out.push_back(std::move(w));
    }
  }
  report_.words = out.size();
  words_.clear();
  return out;
}

}  // namespace mkdic
