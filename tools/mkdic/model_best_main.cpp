// kkcbest: the notation libkkc-data's language model finds most likely for
// each reading, as the frequency check compares the engine's first answer
// with it (tools/frequency-check).
//
//   kkcbest [--model DIR] < readings > answers
//
// Each line of input is one reading in hiragana. Each line of output is the
// reading, the model's notation of the whole reading, the log10 probability
// of that path, how many decades it lies above the best path that writes
// the reading otherwise (99 when no other path reads it) and the path's
// units joined by ' ', tab-separated. A reading no path of units reads
// comes out with an empty notation.
//
// The path is the best of bigrams over the model's units from the sentence
// start to its end, as a reading typed alone stands between them. A beam of
// the likeliest units ending at each position keeps the search small: the
// model holds hundreds of units of one kana.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/mkdic/kkc_model.h"

namespace {

constexpr size_t kBeam = 40;
constexpr size_t kLongestUnit = 12;  // kana

// The reading's characters, each as its UTF-8 bytes.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

struct State {
  double score = -std::numeric_limits<double>::infinity();
  size_t from = 0;        // the position the unit begins at
  int64_t previous = -1;  // the unit before it
};

struct Answer {
  std::string notation, units;
  double score = 0, margin = 99;
};

class BestPath {
 public:
  explicit BestPath(const mkdic::KkcBigramModel& model) : model_(model) {
    std::string reading, notation;
    for (size_t u = 0; u < model.UnitCount(); ++u) {
      if (mkdic::SplitKkcKey(model.KeyOf(static_cast<uint32_t>(u)), &reading, &notation))
        byReading_[reading].push_back(static_cast<uint32_t>(u));
    }
    start_ = model.UnitOfKey("<s>");
    end_ = model.UnitOfKey("</s>");
  }

  Answer Find(const std::string& reading) const {
    const std::vector<std::string> chars = Characters(reading);
    const size_t n = chars.size();
    std::vector<std::unordered_map<int64_t, State>> at(n + 1);
    at[0][start_].score = 0;
    for (size_t pos = 0; pos < n; ++pos) {
      Prune(&at[pos]);
      if (at[pos].empty()) continue;
      std::string span;
      for (size_t len = 1; len <= kLongestUnit && pos + len <= n; ++len) {
        span += chars[pos + len - 1];
        auto units = byReading_.find(span);
        if (units == byReading_.end()) continue;
        for (uint32_t w : units->second) {
          for (const auto& [u, state] : at[pos]) {
            const double s = state.score + Score(u, w);
            State& next = at[pos + len][w];
            if (s > next.score) next = {s, pos, u};
          }
        }
      }
    }
    // The best end state of each notation: the best and the runner-up
    // that writes the reading otherwise.
    std::map<std::string, std::pair<double, int64_t>> byNotation;
    for (const auto& [u, state] : at[n]) {
      const double s = state.score + (end_ >= 0 ? Score(u, end_) : 0);
      int64_t unit = u;
      size_t pos = n;
      std::string notation;
      while (pos > 0) {
        const State& st = at[pos].at(unit);
        notation = NotationOf(unit) + notation;
        pos = st.from;
        unit = st.previous;
      }
      auto it = byNotation.find(notation);
      if (it == byNotation.end() || s > it->second.first) byNotation[notation] = {s, u};
    }
    Answer best;
    double second = -std::numeric_limits<double>::infinity();
    int64_t bestUnit = -1;
    best.score = -std::numeric_limits<double>::infinity();
    for (const auto& [notation, scored] : byNotation) {
      if (scored.first > best.score) {
        second = best.score;
        best.score = scored.first;
        best.notation = notation;
        bestUnit = scored.second;
      } else if (scored.first > second) {
        second = scored.first;
      }
    }
    if (bestUnit < 0) return Answer{};
    if (second > -std::numeric_limits<double>::infinity()) best.margin = best.score - second;
    int64_t unit = bestUnit;
    for (size_t pos = n; pos > 0;) {
      const State& st = at[pos].at(unit);
      best.units = model_.KeyOf(static_cast<uint32_t>(unit)) + (best.units.empty() ? "" : " ") +
                   best.units;
      pos = st.from;
      unit = st.previous;
    }
    return best;
  }

 private:
  double Score(int64_t previous, int64_t unit) const {
    if (previous < 0) return model_.Unigram(unit);
    return model_.Bigram(previous, unit, nullptr);
  }

  std::string NotationOf(int64_t unit) const {
    std::string reading, notation;
    mkdic::SplitKkcKey(model_.KeyOf(static_cast<uint32_t>(unit)), &reading, &notation);
    return notation;
  }

  static void Prune(std::unordered_map<int64_t, State>* states) {
    if (states->size() <= kBeam) return;
    std::vector<std::pair<double, int64_t>> order;
    for (const auto& [u, s] : *states) order.emplace_back(s.score, u);
    std::nth_element(order.begin(), order.begin() + kBeam, order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = kBeam; i < order.size(); ++i) states->erase(order[i].second);
  }

  const mkdic::KkcBigramModel& model_;
  std::unordered_map<std::string, std::vector<uint32_t>> byReading_;
  int64_t start_ = -1, end_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  std::string dir = MKDIC_DEFAULT_KKC_MODEL;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--model" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: kkcbest [--model DIR] < readings\n");
      return 2;
    }
  }
  mkdic::KkcBigramModel model;
  std::string error;
  if (!model.Load(dir, &error)) {
    std::fprintf(stderr, "kkcbest: %s\n", error.c_str());
    return 1;
  }
  const BestPath search(model);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    const Answer a = search.Find(line);
    std::printf("%s\t%s\t%.3f\t%.3f\t%s\n", line.c_str(), a.notation.c_str(), a.score, a.margin,
                a.units.c_str());
  }
  return 0;
}
