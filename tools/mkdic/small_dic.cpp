/*
 * Cuts a smaller model out of a full one by choosing readings and copying their records whole. The
 * list functions turn kana lines into reading code, the form the records use, so that the two can
 * be compared. SelectSmallDic ranks the words, collects readings from its three sources in one
 * set, then filters the records by it.
 */
#include "tools/mkdic/small_dic.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/text_file.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// The pointers lead into the full model, which must not change while the ranking is in use.
struct RankedWord {
  int32_t cost;
  uint32_t order;
  const std::string* reading;
  const DicWord* word;
};

}  // namespace

bool ParseSmallDicList(std::string_view text, const std::string& name,
                       std::vector<std::string>* readings, std::string* error) {
  readings->clear();
  return ForEachTextLine(text, [&](std::string_view line, int number) {
    if (line[0] == '#') return true;
    std::string_view kana = line.substr(0, line.find('\t'));
    std::u16string wide;
    std::string code;
    // An empty code needs its own test, since CheckReadingFaults finds no fault in it.
    if (!Utf8ToUtf16(kana, &wide) || !KanaToReadingCode(wide, &code) || code.empty() ||
        CheckReadingFaults(code) != 0) {
      *error = name + ":" + std::to_string(number) + ": not a kana reading";
      return false;
    }
    readings->push_back(code);
    return true;
  });
}

bool LoadSmallDicList(const std::string& path, std::vector<std::string>* readings,
                      std::string* error) {
  std::string text;
  return ReadFile(path, &text, error) && ParseSmallDicList(text, path, readings, error);
}

DicModel SelectSmallDic(const DicModel& full, const std::vector<std::string>& readings,
                        const SmallDicRule& rule) {
  std::vector<RankedWord> ranked;
  for (const DicRecord& r : full.records) {
    for (const DicWord& w : r.words) ranked.push_back({w.cost, w.order, &r.reading, &w});
  }
  std::sort(ranked.begin(), ranked.end(), [](const RankedWord& a, const RankedWord& b) {
    return std::tie(a.cost, a.order, *a.reading, a.word->notation) <
           std::tie(b.cost, b.order, *b.reading, b.word->notation);
  });

  std::set<std::string> chosen(readings.begin(), readings.end());
  // This counts words, not readings: two cheap words of one reading use two places but add one
  // record.
  for (size_t i = 0; i < ranked.size() && i < rule.overall; ++i) chosen.insert(*ranked[i].reading);
  // The extra last slot gathers words with no source or one beyond the tags; with 3 tags it is
  // slot 3.
  std::vector<size_t> perSource(full.tags.size() + 1, 0);
  for (const RankedWord& rw : ranked) {
    size_t source = rw.word->sources.empty() ? full.tags.size() : rw.word->sources[0];
    if (source >= perSource.size()) source = full.tags.size();
    if (perSource[source] < rule.perClass) {
      ++perSource[source];
      chosen.insert(*rw.reading);
    }
  }

  DicModel small;
  // Sources are indexes into the tags, so the tags are copied whole to keep them valid.
  small.tags = full.tags;
  // Walking the full model keeps its record order, and a listed reading it lacks adds nothing.
  for (const DicRecord& r : full.records) {
    if (chosen.count(r.reading)) small.records.push_back(r);
  }
  return small;
}

}  // namespace mkdic
