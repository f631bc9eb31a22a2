/*
 * Renders a filled BuildReport as plain text and changes nothing in it. FormatReport appends one
 * block after another to a single string, most rows going through one helper that aligns label and
 * count. Blocks for optional inputs appear only when their flag or counts say the input was there,
 * so a missing block differs from a row of zeros. The closing tables rank the combinations that
 * were lost, unmapped or excluded, each cut to the caller's limit.
 */
#include "tools/mkdic/build_report.h"

#include <algorithm>
#include <cstdio>

#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

// A total of 0 means "no percentage", which also keeps an empty lexicon from dividing by zero.
// Value 1 of 8 prints 12.50 %. Labels are padded to 40 bytes and a longer one pushes its number to
// the right. snprintf cuts at the buffer's size, and the newline is the first thing a very long
// label would lose.
std::string Line(const char* label, size_t value, size_t of = 0) {
  char buf[160];
  if (of != 0) {
    std::snprintf(buf, sizeof buf, "  %-40s %9zu  (%.2f %%)\n", label, value,
                  100.0 * static_cast<double>(value) / static_cast<double>(of));
  } else {
    std::snprintf(buf, sizeof buf, "  %-40s %9zu\n", label, value);
  }
  return buf;
}

// Copies the map into a vector, which starts in key order, then sorts by falling count. The stable
// sort leaves equal counts in key order, so the same data gives the same report. With a:2, b:5,
// c:2 and a top of 2 the result is b, a. The cut comes after the sort, or it would keep the first
// keys rather than the commonest.
template <typename Key>
std::vector<std::pair<Key, size_t>> Commonest(const std::map<Key, size_t>& counts, size_t top) {
  std::vector<std::pair<Key, size_t>> v(counts.begin(), counts.end());
  std::stable_sort(v.begin(), v.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (v.size() > top) v.resize(top);
  return v;
}

}  // namespace

const char* LossReasonName(LossReason reason) {
  // There is no default case, so a compiler can warn when a new LossReason lacks its text. The "?"
  // after the switch catches a value outside the enumeration.
  switch (reason) {
    case LossReason::kReadingNotKana: return "reading is not kana";
    case LossReason::kReadingTooLong: return "reading over 32 bytes";
    case LossReason::kReadingBadStart: return "reading starts with a mark";
    case LossReason::kReadingEmpty: return "empty reading";
    case LossReason::kNotationInvalid: return "notation too long or with control characters";
    case LossReason::kNotationMisspelt: return "notation does not spell the reading";
    case LossReason::kStemEnding: return "inflecting kana not at the end of the notation";
    case LossReason::kEmptyStem: return "empty stem";
    case LossReason::kDigitNotation: return "numeral written in digits";
    case LossReason::kStemVariant: return "stem syllable not among the variants";
    case LossReason::kLeftIdOutOfRange: return "left id outside matrix.def";
  }
  return "?";
}

std::string FormatReport(const BuildReport& r, size_t top) {
  std::string s = "lexicon\n";
  s += Line("CSV rows read", r.csvRows);
  s += Line("lemma entries", r.lemmas);
  // These four shares are of the lemma entries. The row counts further down include inflected
  // forms, so they are given without a percentage of the lemmas.
  s += Line("mapped", r.mappedLemmas, r.lemmas);
  s += Line("excluded by policy", r.excludedLemmas, r.lemmas);
  s += Line("lost for data reasons", r.lostLemmas, r.lemmas);
  s += Line("unmapped (combination not in the table)", r.unmappedLemmas, r.lemmas);
  s += Line("inflected rows folded into stems", r.foldedRows);
  s += Line("rows of excluded combinations", r.excludedRows);
  s += Line("rows of unmapped combinations", r.unmappedRows);
  s += "words\n";
  s += Line("before merging", r.wordsBeforeMerge);
  s += Line("duplicates collapsed", r.merge.duplicates);
  s += Line("proper-noun kinds ORed", r.merge.properKinds);
  s += Line("suffix kinds ORed", r.merge.suffixKinds);
  s += Line("noun-family merges", r.merge.nounFamily);
  s += Line("after merging", r.words);
  s += Line("ra-less potentials marked", r.raLessPotentials);
  s += Line("records (readings)", r.records);
  s += Line("words in the largest record", r.largestRecordWords);
  // The record's reading is held in the reading code, not as displayable text, so it is converted
  // before printing. An empty reading means no largest record was noted, and the line is dropped.
  if (!r.largestRecordReading.empty()) {
    s += "    largest record: " + ReadingCodeToDisplay(r.largestRecordReading) + "\n";
  }
  if (!r.substitutesAdded.empty()) {
    s += Line("replacement substitutes added", r.substitutesAdded.size());
    for (const std::string& w : r.substitutesAdded) s += "    " + w + "\n";
  }
  // Any one of the three sources opens the whole block, so a run with corpus tables but no model
  // still lists its model rows, as zeros.
  if (r.modelUnits != 0 || r.corpusRows != 0 || !r.newWordsByOrigin.empty()) {
    s += "frequency data\n";
    s += Line("language-model units", r.modelUnits);
    s += Line("corpus table rows", r.corpusRows);
    // The joined label is a temporary that lives until the end of the full expression. Line copies
    // it into its own buffer before then, so passing c_str() is valid here. The origins come out
    // in the map's key order.
    for (const auto& [origin, n] : r.newWordsByOrigin) s += Line(("words added from " + origin).c_str(), n);
    s += Line("offered words the lexicon had", r.newWordsKnown);
    s += Line("supplement entries left out (classes, symbols)", r.supplementLeftOut);
    s += Line("model katakana units left to native units", r.newWordsInNativeUnits);
    // The base changes within this block: words with a probability are measured against all merged
    // words, reordered records against all records.
    s += Line("words with a usage probability", r.usage.wordsWithUsage, r.words);
    s += Line("  from the language model", r.usage.wordsFromModel);
    s += Line("  from the corpus", r.usage.wordsFromCorpus);
    s += Line("records whose order changed", r.usage.recordsReordered, r.records);
    s += Line("predicates mostly bound after a continuative", r.usage.boundPredicates);
    s += Line("nouns lowered behind a noun and particle", r.usage.loweredSwallowers);
    s += Line("kana adverbs lowered behind a pronoun and particle", r.usage.loweredPronounAdverbs);
    s += Line("nouns lowered under a predicate's plain or negative form",
              r.usage.loweredPredicateSwallowers);
    s += Line("katakana nouns lowered under their kana", r.usage.loweredKatakanaTwins);
    s += Line("katakana words lowered under native units", r.usage.loweredKatakanaChains);
    s += Line("katakana nouns lowered under a predicate's form", r.usage.loweredKatakanaForms);
    s += Line("names moved to the person-name dictionary", r.names.toNames);
    s += Line("names moved to the address dictionary", r.names.toPlaces);
    s += Line("attested names kept in the main dictionary", r.names.keptMain);
  }
  if (r.semanticRead) {
    s += "semantic codes\n";
    s += Line("lexicon nouns with codes", r.semantic.lexiconWords);
    s += Line("words given codes", r.semantic.words);
    // Nested in the semantic block, so counter codes are listed only when semantic codes were read
    // too.
    if (r.counterCodesRead) {
      char margin[64];
      std::snprintf(margin, sizeof margin, "    counter codes of the model's nouns (margin %.2f)\n",
                    r.counterMargin);
      s += margin;
      for (const auto& [code, n] : r.counterCodes.nouns) {
        char name[32];
        // Codes are printed in hexadecimal with at least four digits, so 0x12 shows as "code
        // 0012". The leading blanks of the name set these rows below their heading.
        std::snprintf(name, sizeof name, "  code %04X", code);
        s += Line(name, n);
      }
    }
  }
  if (r.pairsRead) {
    s += "co-occurrence pairs\n";
    s += Line("pair table rows", r.pairs.rows);
    // The trigram count alone decides whether the model's rows are shown, including the compound
    // and adverb rows that come from bigrams. Pair tables used without the model's trigrams skip
    // them all.
    if (r.kkcTriples > 0) {
      s += Line("of them from the model's trigrams", r.kkcPairs);
      s += Line("model trigrams read", r.kkcTriples);
      s += Line("noun rows joined by a particle", r.kkcParticleNounPairs);
      s += Line("compound rows from the model's bigrams", r.kkcCompoundPairs);
      s += Line("model noun bigrams read", r.kkcNounBigrams);
      s += Line("adverb rows from the model's bigrams", r.kkcAdverbPairs);
      s += Line("model adverb bigrams read", r.kkcAdverbBigrams);
    }
    s += Line("rows a homophone's outweighs", r.outweighedHomophoneRows);
    s += Line("rows stored", r.pairs.stored);
    s += Line("rows with a word the dictionary lacks", r.pairs.unknownWord);
    s += Line("rows of which no word has a homophone", r.pairs.noHomophone);
    s += Line("list entries over a list's cap", r.pairs.capped);
    s += Line("entries marked for the correction", r.pairs.correctionGrade);
    s += Line("keys", r.pairs.keys);
    s += Line("compounds sharing their last part's key", r.pairs.sharedKeys);
    s += Line("nouns given the pairs of another spelling", r.pairs.spellingMates);
    s += Line("time nouns sharing their class's key", r.pairs.timeNouns);
    s += Line("nouns listing the time nouns' key", r.pairs.timeFollowers);
    s += Line("words with co-occurrence data", r.pairs.words);
  }
  if (r.caseFramesMade) {
    char title[96];
    // The threshold is a setting of the run, so it is written into the heading: the counts below
    // cannot be compared between runs without it.
    std::snprintf(title, sizeof title, "case frames (cases of at least %zu nouns with codes)\n",
                  r.caseFrameMinNouns);
    s += title;
    s += Line("predicates the trigrams name", r.caseFrames.predicates);
    s += Line("of them without two such cases", r.caseFrames.tooFew);
    s += Line("units written", r.caseFrames.units);
  }
  // A separate flag from the case frames, so either block can appear without the other.
  if (r.classListsMade) {
    s += "predicate class lists (a code's nouns choosing a notation after a particle)\n";
    s += Line("entries written", r.classLists.entries);
    s += Line("predicate words with a list", r.classLists.lists);
    s += Line("entries over a list's cap", r.classLists.capped);
    s += Line("predicate words after their kana spelling, left without", r.classLists.kanaFirst);
    s += Line("verbs whose stem the model writes as an adjective's only, left without",
              r.classLists.adjectiveStems);
  }
  if (!r.lossByReason.empty()) {
    s += "lost for data reasons\n";
    // Reasons follow the order of the LossReason enumerators, not their frequency, because the map
    // is keyed by the enumerator.
    for (const auto& [reason, n] : r.lossByReason) {
      s += Line(LossReasonName(reason), n);
      // Looked up with find because the report is const, which rules out operator[], and a reason
      // may have a count without any examples.
      auto ex = r.lossExamples.find(reason);
      if (ex != r.lossExamples.end()) {
        std::string list;
        // The separator goes in front of every example but the first, so two give "x, y" with no
        // trailing comma.
        for (const std::string& e : ex->second) list += (list.empty() ? "" : ", ") + e;
        s += "    e.g. " + list + "\n";
      }
    }
    s += "commonest combinations with losses\n";
    // The key is a combination together with its reason, so a combination lost for two reasons is
    // ranked as two separate lines. `top` limits these lines, not the number of combinations.
    for (const auto& [key, n] : Commonest(r.lostByTag, top)) {
      s += "  " + std::to_string(n) + "\t" + key.first + "\t(" + key.second + ")\n";
    }
  }
  if (!r.unmappedByTag.empty()) {
    s += "commonest unmapped combinations\n";
    // Each line puts the count first and a tab before the combination, so the text stays easy to
    // cut into columns whatever the width of the number.
    for (const auto& [tag, n] : Commonest(r.unmappedByTag, top)) {
      s += "  " + std::to_string(n) + "\t" + tag + "\n";
    }
  }
  if (!r.excludedByTag.empty()) {
    s += "commonest excluded combinations (lemmas)\n";
    for (const auto& [tag, n] : Commonest(r.excludedByTag, top)) {
      s += "  " + std::to_string(n) + "\t" + tag + "\n";
    }
  }
  return s;
}

}  // namespace mkdic
