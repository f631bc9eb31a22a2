#include "tools/mkdic/front_end.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/stem.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

constexpr size_t kMaxNotationUnits = 100;
constexpr size_t kLossExamples = 5;

bool IsValidNotation(const std::u16string& s) {
  return !s.empty() && s.size() <= kMaxNotationUnits &&
         std::none_of(s.begin(), s.end(), [](char16_t c) { return c < 0x20; });
}

LossReason ReasonOfStemFault(StemFault fault) {
  switch (fault) {
    case StemFault::kEndingMismatch: return LossReason::kStemEnding;
    case StemFault::kEmptyStem: return LossReason::kEmptyStem;
    case StemFault::kDigitNotation: return LossReason::kDigitNotation;
    case StemFault::kVariantMismatch:
    case StemFault::kNone: break;
  }
  return LossReason::kStemVariant;
}

// The reading code of a stem, or the reason it cannot be a key.
bool StemReading(const std::u16string& kana, std::string* code, LossReason* reason) {
  code->clear();
  if (!KanaToReadingCode(kana, code)) {
    *reason = LossReason::kReadingNotKana;
    return false;
  }
  if (code->empty()) {
    *reason = LossReason::kReadingEmpty;
    return false;
  }
  int faults = CheckReadingFaults(*code);
  if (faults & 4) {
    *reason = LossReason::kReadingTooLong;
    return false;
  }
  if (faults & 2) {
    *reason = LossReason::kReadingBadStart;
    return false;
  }
  if (faults & 1) {
    *reason = LossReason::kReadingNotKana;
    return false;
  }
  return true;
}

}  // namespace

FrontEnd::FrontEnd(const PosMap* map, std::vector<int> contextCosts, std::vector<int> endingCosts)
    : map_(map), contextCosts_(std::move(contextCosts)), endingCosts_(std::move(endingCosts)) {}

void FrontEnd::Lose(const IpadicEntry& entry, LossReason reason) {
  ++report_.lostLemmas;
  ++report_.lossByReason[reason];
  ++report_.lostByTag[{entry.tag, LossReasonName(reason)}];
  std::vector<std::string>& examples = report_.lossExamples[reason];
  if (examples.size() < kLossExamples) {
    examples.push_back(Utf16ToUtf8(entry.surface) + "/" + Utf16ToUtf8(entry.reading));
  }
}

void FrontEnd::Add(const IpadicEntry& entry) {
  ++report_.csvRows;
  bool lemma = entry.IsLemma();
  if (lemma) ++report_.lemmas;
  int rowIndex = map_->IndexOf(entry.tag);
  if (rowIndex < 0) {
    ++report_.unmappedRows;
    if (lemma) {
      ++report_.unmappedLemmas;
      ++report_.unmappedByTag[entry.tag];
    }
    return;
  }
  const PosMapRow& row = map_->rows()[rowIndex];
  if (!row.map) {
    ++report_.excludedRows;
    if (lemma) {
      ++report_.excludedLemmas;
      ++report_.excludedByTag[entry.tag];
    }
    return;
  }
  if (!lemma) {
    ++report_.foldedRows;
    return;
  }

  if (!IsValidNotation(entry.surface)) return Lose(entry, LossReason::kNotationInvalid);
  int32_t context = 0;
  if (!contextCosts_.empty()) {
    if (entry.leftId < 0 || static_cast<size_t>(entry.leftId) >= contextCosts_.size()) {
      return Lose(entry, LossReason::kLeftIdOutOfRange);
    }
    context = contextCosts_[entry.leftId];
  }
  if (!endingCosts_.empty() && entry.rightId >= 0 &&
      static_cast<size_t>(entry.rightId) < endingCosts_.size()) {
    // A quarter of it: the ending is a guess about the next word, the
    // lexicon cost and the mean into the word are about the word itself.
    // On the tuning half of the development set a quarter did best (a half
    // and the whole lost 0.6 and 1.5 points of top-1).
    context += endingCosts_[entry.rightId] / 4;
  }
  std::vector<Stem> stems;
  StemFault fault = MakeStems(row.stem, entry.surface, entry.reading, &stems);
  if (fault != StemFault::kNone) return Lose(entry, ReasonOfStemFault(fault));

  // All stems of a lemma or none: a カ変 verb is only usable with each of
  // its syllables.
  std::vector<Candidate> made;
  for (const Stem& stem : stems) {
    Candidate c;
    LossReason reason;
    if (!StemReading(stem.reading, &c.reading, &reason)) return Lose(entry, reason);
    c.notation = stem.notation;
    c.pos = row.pos;
    c.cost = entry.cost + context;
    c.order = entry.order;
    c.source = static_cast<uint16_t>(rowIndex);
    made.push_back(std::move(c));
  }
  ++report_.mappedLemmas;
  for (Candidate& c : made) {
    candidates_.push_back(std::move(c));
    lexiconCosts_.push_back(entry.cost);
  }
}

void FrontEnd::MarkUnattested() {
  // The lexicon gives every word its corpus never had the cost of the
  // word's class, give or take a few points, so within a class that cost is
  // by far the commonest. A cost that few words share is a coincidence of
  // counted words.
  constexpr size_t kFewestUnattested = 10;
  constexpr int32_t kClassCostSpread = 3;
  std::map<uint16_t, std::map<int32_t, size_t>> counts;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    ++counts[candidates_[i].source][lexiconCosts_[i]];
  }
  std::map<uint16_t, int32_t> unattested;
  for (const auto& [source, byCost] : counts) {
    auto commonest = std::max_element(byCost.begin(), byCost.end(), [](const auto& a, const auto& b) {
      return a.second < b.second;
    });
    if (commonest->second >= kFewestUnattested) unattested[source] = commonest->first;
  }
  for (size_t i = 0; i < candidates_.size(); ++i) {
    auto it = unattested.find(candidates_[i].source);
    candidates_[i].seen =
        it == unattested.end() || std::abs(it->second - lexiconCosts_[i]) > kClassCostSpread;
  }
}

void FrontEnd::RateFamiliarity() {
  std::map<char16_t, int32_t> words;  // attested words per kanji
  for (const Candidate& c : candidates_) {
    if (!c.seen) continue;
    std::set<char16_t> kanji;
    for (char16_t ch : c.notation) {
      if (IsKanji(ch)) kanji.insert(ch);
    }
    for (char16_t ch : kanji) ++words[ch];
  }
  for (Candidate& c : candidates_) {
    int32_t least = -1;
    for (char16_t ch : c.notation) {
      if (!IsKanji(ch)) continue;
      auto it = words.find(ch);
      int32_t n = it == words.end() ? 0 : it->second;
      if (least < 0 || n < least) least = n;
    }
    c.familiarity = least < 0 ? 0 : least;
  }
}

void FrontEnd::Finish(DicModel* model) {
  report_.wordsBeforeMerge = candidates_.size();
  MarkUnattested();
  RateFamiliarity();
  MergeAndOrder(std::move(candidates_), model, &report_.merge);
  LowerUnattestedNames(model);
  SetCostBytes(model);
  candidates_.clear();
  lexiconCosts_.clear();
  model->tags.clear();
  for (const PosMapRow& row : map_->rows()) model->tags.push_back(row.tag);
  report_.records = model->records.size();
  report_.words = 0;
  report_.largestRecordWords = 0;
  for (const DicRecord& r : model->records) {
    report_.words += r.words.size();
    if (r.words.size() > report_.largestRecordWords) {
      report_.largestRecordWords = r.words.size();
      report_.largestRecordReading = r.reading;
    }
  }
}

bool RunFrontEnd(const FrontEndOptions& options, DicModel* model, BuildReport* report,
                 std::string* error) {
  PosMap map;
  if (!map.Load(options.mapPath, error)) return false;
  // A first pass finds the clause endings, whose left ids the cost out of
  // each word is averaged over.
  std::vector<int> endings;
  if (!ReadIpadicDir(
          options.ipadicDir,
          [&](const IpadicEntry& e) {
            if (IsClauseEnding(e)) endings.push_back(e.leftId);
          },
          error)) {
    return false;
  }
  std::vector<int> context, ending;
  if (!ReadConnectionCosts(options.ipadicDir + "/matrix.def", endings, &context, &ending, error)) {
    return false;
  }
  FrontEnd frontEnd(&map, std::move(context), std::move(ending));
  if (!ReadIpadicDir(options.ipadicDir, [&](const IpadicEntry& e) { frontEnd.Add(e); }, error)) {
    return false;
  }
  frontEnd.Finish(model);
  *report = frontEnd.report();
  return true;
}

}  // namespace mkdic
