// Co-occurrence data of the system dictionary, from the pair table that
// tools/corpus/count_corpus.py writes (tools/data/corpus_pairs.tsv):
//
//   KIND PARTICLE CLASS READING NOTATION CLASS READING NOTATION COUNT
//
// KIND NP: a noun, the particle, a predicate (橋 を 渡る); VN: a predicate
// modifying a noun (書いた 本); NN: a noun, の, a noun (言語 の 仕様). Words
// are as the corpus word table counts them (class, hiragana stem reading,
// stem notation); '#' starts a comment line.
//
// The builder stores a pair as the analyser's relation matchers read it, in
// the stored (system) part of each word's co-occurrence data:
//   - every predicate of a pair gets a predicate key (block 8) and every
//     noun (or adverb) it pairs with a predicate list (block 9) of 5-byte
//     entries: the key and three condition bytes, byte 0 the case
//     particles (が 0x80, を 0x40, に 0x20, へ 0x10, と 0x08, で 0x04, より
//     0x02, から 0x01), byte 1 は 0x40, も 0x20, まで 0x10 (the analyser's
//     bit of the adverbial particles), 0x08 for the noun (or
//     adverb) directly before the predicate,
//     0x04 for a predicate that modifies the noun in its attributive form,
//     and 0x01 for a pair seen often enough
//     (kCorrectionMinCount) that the correction of a confirmed clause may
//     rely on it: the correction proposes another word of a committed
//     clause only through such a pair;
//   - the first noun of an NN pair gets a noun key (block 0) and the second
//     a noun list (block 1) of 3-byte entries: the key and 0x60 (the first
//     word's key, the two joined by a particle, and that particle only の);
//     two nouns of a compound the same with 0x80 (the first word's key, the
//     two side by side), which the matcher reads when the first clause is
//     the bare noun and the second follows it; two nouns joined by な or
//     another particle (静か な 町, 地震 と 津波) with 0x40, any particle,
//     as the clauses cannot tell the particle apart.
// Keys are 2-byte numbers the builder hands out, one per word that needs
// one. Only pairs of which a word has a homophone in the dictionary are
// stored: the others choose nothing. A list keeps its most frequent
// entries up to a cap, so that a word's data stays within what one lookup
// of the analyser takes: at the caps a word's stored part is at most 842
// bytes, of the 4,096 one side's lookup holds for all the words of its
// reading, and leaves room for what learning adds (a word's data grows to
// 2,048 bytes).
#ifndef QUIB_TOOLS_MKDIC_PAIRS_H
#define QUIB_TOOLS_MKDIC_PAIRS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdic/corpus_tables.h"
#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/kkc_model.h"

namespace mkdic {

// A particle's bit in byte 0 or 1 of a predicate list entry; 0 for a
// particle the entries cannot name.
uint8_t PairParticleCondition(std::string_view particle, int byte);
bool IsPairParticle(std::string_view particle);

// Condition bytes 0 and 1 of the predicate list entry of a noun and a
// predicate seen with `particle`: the particle's bit and, for が and を,
// the ways text joins the same two words without them: は and も in
// their place (本は読んだ, 本も読んだ) and, as speech and casual writing
// drop them, nothing at all (本読んだ, 腹減った).
std::array<uint8_t, 2> PairConditionBytes(std::string_view particle);

constexpr size_t kPredicateListCap = 128;
// The count from which a predicate list entry is marked for the
// correction of confirmed text (byte 1, 0x01).
constexpr uint64_t kCorrectionMinCount = 10;
constexpr uint8_t kCorrectionGrade = 0x01;
constexpr size_t kNounListCap = 160;

// The model's pairs are counted as in a text of this many words, about the
// corpus's size, so that in a list over its cap they rank among the
// corpus's pairs by how often each occurs.
constexpr double kModelPairWords = 1e6;
// How often words of the model whose joint probability is 10^log10Prob
// (P(first) P(particle | first) P(third | first particle)) occur together
// in kModelPairWords words.
double ModelPairFrequency(double log10Prob);

struct PairReport {
  size_t rows = 0;         // rows of the table
  size_t stored = 0;       // pairs stored (a row's words both found, one a homophone)
  size_t unknownWord = 0;  // a word of the row is not in the dictionary
  size_t noHomophone = 0;  // neither word has a homophone
  size_t capped = 0;       // entries left out by a list's cap
  size_t correctionGrade = 0;  // predicate list entries marked for the correction
  size_t keys = 0;         // keys handed out
  size_t sharedKeys = 0;   // compounds given the key of their last part
  size_t spellingMates = 0;  // nouns given the pairs of another spelling of their word
  size_t timeNouns = 0;      // nouns given the time nouns' shared key
  size_t timeFollowers = 0;  // nouns listing it
  size_t words = 0;        // words with co-occurrence data
};

// Whether the model's unit (its reading) is the ending of a verb's
// attributive form after its stem (る, く, す, つ, う, ぐ, ぶ, む, ぬ).
bool IsKkcVerbEnding(std::string_view unit);

// The particle trigrams of the model in `dir` that the pairs are made of:
// a word, a case particle (が, を, に, へ, と, で, より, から, は, も, まで) and a
// word into `cases`, at least `minLift`; with `modifiers`, also a word, の,
// an adjective's い or a verb's attributive ending (る, く, す, ...) and a
// word into `modifierTriples`, at least `modifierMinLift`. The endings are read apart from the case
// particles: the model writes the stems of いる, 来る and する in kana as
// units that are also endings (家 に い る), and a unit read as a particle
// is never taken for a word.
bool ReadKkcPairTriples(const std::string& dir, double minLift, double modifierMinLift,
                        bool modifiers,
                        std::vector<KkcTriple>* cases, std::vector<KkcTriple>* modifierTriples,
                        std::string* error);

// A verb stem's reading that the model also writes as another verb's stem
// and one hiragana of its ending (いき/生き against い/行 + き/き) competes
// with that reading: for each first word and particle whose trigrams hold
// either, a triple marked `stemAndKana`, its third unit the likeliest such
// stem's notation and the kana (行き), its probability log10 P(stem | first
// particle), backed off as the model does where it lacks the trigram, plus
// log10 P(kana | stem) from `bigrams`, its lift none. The model's unit of a
// godan verb ends at the stem, so without them the rarer verb whose stem
// reads the stem and the kana stood alone in its reading and took the pairs
// and the class votes of nouns the model writes before 行く (仕事 に 生きる).
std::vector<KkcTriple> StemAndKanaTriples(const std::vector<KkcTriple>& triples,
                                          const DicModel& model, const KkcBigramModel& bigrams);

// The particle trigrams of libkkc-data's model (general prose) as pair rows
// of kind NP: the first unit must be a noun of the dictionary and the third
// a predicate (a verb or adjective stem, or a サ変 noun) under the same
// reading and notation, paired with each verb class of a stem written in
// kanji; and the modifier trigrams (a noun and の, an adjective's stem and
// い, a verb's stem and its attributive ending, then a noun) as NN and VN
// rows, the ending choosing the verb's class. Other triples are counted in
// `unknown` and left out. Of the predicate notations of one reading after
// the same noun and particle, only the one likeliest there becomes a row,
// and only if its lift reaches `minLift`: the likeliest is chosen among all
// of `triples`, so that a notation whose lift falls short still keeps a
// less likely one of its reading from being paired in its place. A row's
// count, which only ranks it within a list, is ten times the triple's
// lift, at least 1. With `particleNouns` only the other rows of the same
// triples are made: a noun, a particle of a predicate pair and a noun that
// is no predicate (地震 と 津波), as two nouns joined by that particle, by
// the same floor and choice of the likeliest notation. Where a case particle alone makes a kanji notation
// likelier than the one likeliest alone (に 行, not 言), a noun whose own
// trigrams leave that reading unpaired but make the notation the likeliest
// kanji one there is paired with it too, counted by the particle's margin.
std::vector<CorpusPair> PairsOfKkcTriples(const std::vector<KkcTriple>& triples,
                                          const DicModel& model, size_t* unknown,
                                          double minLift = -1e9, bool particleNouns = false);

// Pairs of two nouns side by side from the model's bigrams (kind
// kNounCompound): a bigram of two nouns of the dictionary (the first may
// be a prefix, the second a suffix), the first written with a kanji or katakana and the second
// with a kanji or as a loanword in katakana, where the first makes the second at least 10^minLift
// times as likely as it is alone. A compound cut into two clauses (出力|形式) then chooses the
// second's notation by the first. Of the second's notations under one
// reading after the same first noun only the likeliest is paired. A row's
// count is ten times the lift; `bigrams` counts the noun bigrams read.
std::vector<CorpusPair> PairsOfKkcNounBigrams(const KkcBigramModel& model, const DicModel& dic,
                                              double minLift, size_t* bigrams);

// Pairs of an adverb directly before a predicate from the model's bigrams
// (kind kAdverbPredicate): a bigram of an adverb of the dictionary and a
// predicate's stem written with a kanji (とても 暑, the model's cut of 暑い),
// where the adverb makes the stem at least 10^minLift times as likely as
// it is alone; a row for each predicate class of the stem. Of the stem's
// notations under one reading after the same adverb only the likeliest is
// paired. The adverb holds the predicate in its predicate list as a word
// standing directly before it. A row's count is ten times the lift;
// `bigrams` counts the adverb-predicate bigrams read.
std::vector<CorpusPair> PairsOfKkcAdverbBigrams(const KkcBigramModel& model, const DicModel& dic,
                                                double minLift, size_t* bigrams);

// Of the rows that pair one second word the same way (the same kind and
// particle) with homophones of one first noun written with a kanji (機会
// が ある, 機械 が ある), drops each row whose first noun the strongest
// outweighs `ratio` times or more, by how often the two occur together
// (the row's frequency, else its count). The selection takes the first
// candidate whose pair matches, in the reading's usage order, so a row
// kept for the weaker homophone chose it wherever it came first, against
// its own pair's evidence. Rows of comparable strength all stay: the usage
// order then chooses, as it would without them. `ratio` <= 1 drops none.
// Returns the number dropped.
size_t DropOutweighedHomophoneRows(std::vector<CorpusPair>* pairs, double ratio);

// The spellings of one noun as a lexicon writes them (子供, 子ども, こども),
// the reading in hiragana.
struct SpellingFamily {
  std::string reading;
  std::vector<std::string> spellings;  // UTF-8
};

// Gives the model's words their stored co-occurrence parts (DicWord::cat).
// A pair names one spelling of a noun, but it is evidence for the word,
// whichever way the text writes it: the nouns that `families` give as
// spellings of one word, under one reading, share one key and the same
// lists, so that the reading's usage order chooses among them as it does
// without the pair (子ども 遊ぶ holds for 子供 too). Only the spellings
// written with a kanji share: a kana one stands for every homophone of its
// reading (こと for 事, 琴 and 古都), and the selection meets the kana row
// first, so that sharing would turn the pairs' words into kana.
//
// `timeFollowers` are the nouns that time nouns modify through の (秋 の
// 空, 春 の 空): the common nouns whose semantic codes hold the category
// 時間 share one second noun key (block 2), and each follower lists it in
// its second noun list (block 3), joined by の, so that a time noun is
// chosen before it where no homophone has a pair of its own with it (あき
// の 空 as 秋, not 空き). A time noun is common when general prose writes
// it before の at least a tenth as often as the noun of its reading it
// writes there most, by `bigrams` (P(noun) P(の | noun): 昨日 beside 機能,
// which prose uses more, but less before の); without them, by the
// nouns' usage alone.
void ApplyPairs(const std::vector<CorpusPair>& pairs, DicModel* model, PairReport* report,
                const std::vector<SpellingFamily>& families = {},
                const std::vector<PairWord>& timeFollowers = {},
                const KkcBigramModel* bigrams = nullptr);

// The nouns of the dictionary that at least `minTimeNouns` distinct time
// nouns (nouns whose semantic codes hold the category 時間) of the model's
// trigrams of a noun, の and a noun (`triples` may hold others, which are
// skipped) make likelier after の, by a lift of `minLift` or more: the
// nouns a time noun modifies as a class (空 after 秋 and 春), whichever
// time noun stands before it. The time nouns counted are the common ones,
// as ApplyPairs tells them with the same `bigrams`.
std::vector<PairWord> TimeNounFollowers(const std::vector<KkcTriple>& triples,
                                        const DicModel& dic, double minLift,
                                        size_t minTimeNouns,
                                        const KkcBigramModel* bigrams = nullptr);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_PAIRS_H
