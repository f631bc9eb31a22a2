// What the builder's front end did with the lexicon: counts of entries,
// what was left out and why, and the shape of the result.
#ifndef QUIB_TOOLS_MKDIC_BUILD_REPORT_H
#define QUIB_TOOLS_MKDIC_BUILD_REPORT_H

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkdic/case_frames.h"
#include "tools/mkdic/merge.h"
#include "tools/mkdic/names.h"
#include "tools/mkdic/pairs.h"
#include "tools/mkcontext/counter_codes.h"
#include "tools/mkdic/semantic_codes.h"
#include "tools/mkdic/usage.h"

namespace mkdic {

// Why a lemma of a mapped combination gave no word.
enum class LossReason {
  kReadingNotKana,
  kReadingTooLong,
  kReadingBadStart,
  kReadingEmpty,
  kNotationInvalid,
  kNotationMisspelt,
  kStemEnding,
  kEmptyStem,
  kDigitNotation,
  kStemVariant,
  kLeftIdOutOfRange,
};
const char* LossReasonName(LossReason reason);

struct BuildReport {
  size_t csvRows = 0;        // every line of the lexicon
  size_t lemmas = 0;         // uninflected entries and 基本形 rows
  size_t mappedLemmas = 0;   // lemmas that gave at least one word
  size_t excludedLemmas = 0; // left out on purpose by the mapping table
  size_t lostLemmas = 0;     // of a mapped combination, lost for data reasons
  size_t unmappedLemmas = 0; // of a combination the mapping table lacks
  size_t foldedRows = 0;     // inflected rows of mapped combinations, folded into stems
  size_t excludedRows = 0;   // all rows (lemmas and inflected) of excluded combinations
  size_t unmappedRows = 0;

  // (combination, reason) -> lemmas, for the three kinds of leaving out.
  std::map<std::pair<std::string, std::string>, size_t> lostByTag;
  std::map<std::string, size_t> excludedByTag;
  std::map<std::string, size_t> unmappedByTag;
  std::map<LossReason, size_t> lossByReason;
  std::map<LossReason, std::vector<std::string>> lossExamples;  // a few "notation/reading"

  size_t wordsBeforeMerge = 0;
  MergeStats merge;
  size_t words = 0;
  size_t records = 0;
  size_t largestRecordWords = 0;
  std::string largestRecordReading;  // reading code
  size_t raLessPotentials = 0;       // marked by MarkRaLessPotentials

  // The frequency data and what it did.
  size_t modelUnits = 0;       // units of the language model taken
  size_t corpusRows = 0;       // rows of the corpus tables taken
  std::map<std::string, size_t> newWordsByOrigin;  // words added, by source
  size_t newWordsKnown = 0;    // offered words the lexicon had already
  size_t supplementLeftOut = 0;  // supplement entries of a class the lexicon lacks, quoted symbols
  size_t newWordsInNativeUnits = 0;  // model katakana units it writes in hiragana or kanji
  // Substitutes of the engine's replacement rows added: reading, notation,
  // row and the replacement row's key.
  std::vector<std::string> substitutesAdded;
  UsageReport usage;
  NameSplitReport names;
  size_t nameWords = 0;        // in the person-name dictionary
  size_t placeWords = 0;       // in the address dictionary
  // The co-occurrence pairs and what became of them.
  bool pairsRead = false;
  size_t kkcTriples = 0;  // the model's particle trigrams taken
  size_t kkcPairs = 0;    // of them, pair rows whose words the dictionary holds
  size_t kkcParticleNounPairs = 0;  // of them, rows of two nouns joined by a particle
  size_t kkcNounBigrams = 0;   // the model's bigrams of two nouns read
  size_t kkcCompoundPairs = 0;  // of them, pair rows of a compound
  size_t outweighedHomophoneRows = 0;  // pair rows dropped for a stronger homophone's
  size_t kkcAdverbBigrams = 0;  // the model's bigrams of an adverb and a predicate read
  size_t kkcAdverbPairs = 0;    // of them, pair rows of an adverb and a predicate
  PairReport pairs;
  // The case frames written beside the pairs.
  bool caseFramesMade = false;
  size_t caseFrameMinNouns = 0;
  CaseFrameReport caseFrames;
  // The predicates' class lists written beside them.
  bool classListsMade = false;
  ClassListReport classLists;
  // The semantic codes of juman-dic's nouns.
  bool semanticRead = false;
  SemanticReport semantic;
  // The counter codes given from the model (nouns per code) and the margin.
  bool counterCodesRead = false;
  double counterMargin = 0;
  mkcontext::CounterCodeReport counterCodes;
};

// The report as text for people, ending with the `top` commonest tags of
// each kind of leaving out.
std::string FormatReport(const BuildReport& report, size_t top);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_BUILD_REPORT_H
