// Usage: how often people write each word, from word-frequency data, and
// what the builder makes of it: the order of the words of a reading and
// their cost bytes.
//
// Two sources give a word's usage probability:
//   - libkkc-data's language model, trained on encyclopaedic prose: the
//     unigram probability of the word's reading and notation (general
//     Japanese);
//   - the corpus counts of tools/data (help, documentation and interface
//     text of Debian packages): the word's count in its class over all
//     counted tokens; a noun the word table lacks takes its count as a
//     compound.
// The usage probability mixes the two, P = model·P_model + corpus·P_corpus
// (UsageWeights). The model does not tell classes apart, so where a
// reading has several words of one notation, the model's probability goes
// to one of them (the one the corpus counts most, else a suffix of one
// character, whose unit the model mostly saw ending a compound, else the
// first word that is no proper noun). Where that word and another of the
// notation are both nouns or adverbs (a noun and its adverbial use), the
// other takes it too, unless the notation is in hiragana; where that word
// is a predicate's stem and the other a noun (歌 of 歌う and the noun 歌),
// the noun takes the part of the unit the model follows with a particle;
// where both are predicates of other conjugation rows (直す and 直る), the
// other takes the part its own row's endings follow;
// a predicate's stem in hiragana that took its unit takes only the part its
// own endings follow where that part is small (the unit しか is mostly the
// particle, not しかる's stem);
// a predicate the model mostly finds after another's continuative form
// takes only the share of its other uses (the unit やすい is mostly the
// ending of 読みやすい, which the grammar reads without the word);
// and a notation of one hiragana takes none at all, since the model's unit
// of such a notation is mostly a particle or an inflection.
#ifndef QUIB_TOOLS_MKDIC_USAGE_H
#define QUIB_TOOLS_MKDIC_USAGE_H

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/mkdic/corpus_tables.h"
#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/kkc_model.h"

namespace mkdic {

// The corpus is of one genre (software help and documentation) and the
// model of general prose: on the development set's tuning half the corpus
// weighs most, on general writing the model, and 0.65 : 0.35 kept nearly
// all of both (tools/accuracy, the closing measurements in docs/dictionary.md).
struct UsageWeights {
  double model = 0.65;
  double corpus = 0.35;
  // The least share of a one-character unit of the model that the noun of
  // the same notation gets when a suffix took the unit (it gets more where
  // the model writes the unit alone more often: UsageData::FreeShare).
  double suffixNounShare = 0.25;
  // The share of a notation's probability that each of its other nouns
  // and adverbs (another use of the same kanji or katakana notation) gets
  // beside the noun or adverb that took it.
  double homonymShare = 1.0;
};

// The class a corpus table counts a word of this mapping-table row in
// ("POS,sub1,sub2,sub3,ctype"): 名詞, 接尾, 接頭詞, 副詞, 連体詞, 接続詞,
// 感動詞, 形容詞, or 動詞 with its conjugation type; "" for a row the corpus
// does not count.
std::string CorpusClassOfTag(const std::string& tag);

class UsageData {
 public:
  // A unit of the language model; `reading` in hiragana. Units whose
  // reading is not kana are ignored (false).
  bool AddModelUnit(const std::string& reading, const std::string& notation, double log10Prob);
  // The corpus tables; rows whose reading is not kana are ignored. Answers
  // the rows taken.
  size_t SetCorpus(const CorpusCounts& counts);

  bool empty() const { return model_.empty() && corpusTokens_ == 0; }
  size_t modelUnits() const { return model_.size(); }

  // The model's pairs of units, for the words it has no unit of
  // (ChainProbability); not owned, null for none.
  void SetPairModel(const KkcBigramModel* pairs) { pairs_ = pairs; }

  // The sources' probabilities of one word of a record (reading code).
  double ModelProbability(const std::string& reading, const DicWord& word) const;
  // The model has a unit of the reading (code) and notation, or the corpus
  // counted it as a compound.
  bool Attests(const std::string& reading, const std::u16string& notation) const;
  // The model's probability of a word it has no unit of, read as a chain
  // of its units (一曲 as 一 + 曲, the first unit's probability times each
  // next one's after the one before it): the model cut the compound where
  // its corpus had it cut, so the compound is as common as the chain.
  // Every unit must hold a character other than hiragana: a chain through
  // a particle or an ending (花 + や, 持 + ち + 帰) is a phrase, no word.
  // With `phrase`, for a word that is itself a set phrase (an adverb,
  // conjunction, interjection or adnominal: どうも as どう + も, こうして as
  // こう + して), units in hiragana join the chain too, but only through
  // pairs the model has seen and from a first unit of more than one
  // hiragana, so that no backed-off run of particles, nor a particle
  // before a word (は + よう), spells it.
  // 0 without the pair model or where no chain of two units or more
  // spells the word.
  double ChainProbability(const std::string& reading, const DicWord& word,
                          bool phrase = false) const;
  double CorpusProbability(const std::string& reading, const DicWord& word,
                           const std::vector<std::string>& tags) const;
  // How often the model follows the unit of this reading and notation with
  // a particle a noun takes (が, を, は, の, に, ...): the sum of those pairs'
  // probabilities it has seen. A predicate's stem never takes one, so where
  // a noun and a verb or adjective stem share the unit (歌 of 歌う, 値 of
  // 値する), this is the least share of it that is the noun's. 0 without
  // the pair model or the unit.
  double ParticleFollowing(const std::string& reading, const std::u16string& notation) const;
  // How often the model follows the unit with an ending of する (す, し, さ,
  // せ, する, すれ): the sum of those pairs' probabilities it has seen. A
  // one-kanji stem of such a verb (関 of 関する, 冠 of 冠する) shares its
  // unit with a noun or the end of compounds (王冠) in the model, so this
  // is the share of it that is the verb's. 0 without the pair model or the
  // unit.
  double SuruEndingFollowing(const std::string& reading, const std::u16string& notation) const;
  // How often the model follows the unit with one of `endingKeys`
  // ("reading/notation" of units: the endings of a predicate's conjugation
  // row): the sum of those pairs' probabilities it has seen. A predicate's
  // stem in hiragana shares its unit with particles and endings of the
  // same kana (しか of しかる), so this is the share of it that is the
  // predicate's. 0 without the pair model or the unit.
  double EndingFollowing(const std::string& reading, const std::u16string& notation,
                         const std::vector<std::string>& endingKeys) const;
  // The share of the model's uses of the unit that follow one of
  // `formsBefore` (unit numbers: a predicate's continuative form), of all
  // the uses after a unit the model has a pair of: the pairs' probabilities
  // P(previous) P(unit | previous), summed. A predicate that mostly follows
  // another's continuative (the やすい of 読みやすい, the にくい of 見にくい)
  // is mostly that bound use, which the grammar reads as an ending. 0
  // without the pair model or the unit.
  double ShareAfter(const std::string& reading, const std::u16string& notation,
                    const std::set<int64_t>& formsBefore) const;
  // The units of the continuative forms of predicates: the endings of
  // that form of the godan rows and of する (書 + き, 使 + い, し), the
  // stems of the one-row verbs and adjectives of `model`, whose
  // continuative and whose bound uses (多 + すぎる) take no ending unit, and
  // the one-row stems of the passive and causative endings (読ま + れ).
  std::set<int64_t> ContinuativeUnits(const DicModel& model) const;
  // The share of the model's uses of the unit, of all the uses after a unit
  // the model has a pair of, that follow the sentence start or a unit with
  // no kanji, katakana, letter or digit (a particle, an ending, a mark): a
  // unit of one kanji that a suffix shares with a noun (方, 川) ends a
  // compound after a noun or a number, and stands alone as the noun after
  // those (した方が, 山の川). 0 without the pair model or the unit.
  double FreeShare(const std::string& reading, const std::u16string& notation) const;

 private:
  static std::string Key(const std::string& reading, const std::u16string& notation);
  // The sum of the seen pairs' probabilities of the unit followed by each
  // unit of `nextKeys` ("reading/notation"), at most 1.
  double FollowingShare(const std::string& reading, const std::u16string& notation,
                        const std::vector<std::string>& nextKeys) const;

  std::unordered_map<std::string, double> model_;          // key -> probability
  std::unordered_map<std::string, uint64_t> corpusWords_;  // class \t key -> count
  std::unordered_map<std::string, uint64_t> compounds_;    // key -> count
  uint64_t corpusTokens_ = 0;
  const KkcBigramModel* pairs_ = nullptr;
};

struct UsageReport {
  size_t wordsWithUsage = 0;
  size_t wordsFromModel = 0;
  size_t wordsFromCorpus = 0;
  size_t recordsReordered = 0;
  size_t loweredSwallowers = 0;  // see LowerParticleSwallowers
  size_t loweredPronounAdverbs = 0;  // see LowerKanaPronounAdverbs
  size_t loweredPredicateSwallowers = 0;  // see Lower{Predicate,NegativeForm,TeTaForm}Swallowers
  size_t loweredKatakanaTwins = 0;  // see LowerKanaTwinsInKatakana
  size_t loweredKatakanaChains = 0;  // see LowerKatakanaInNativeUnits
  size_t loweredKatakanaForms = 0;  // see LowerKatakanaFormSwallowers
  size_t boundPredicates = 0;  // predicates mostly used after a continuative
};

// Sets every word's usage probability, orders the words of each record by
// it (words the data does not know keep their order behind those it
// knows) and gives every word its cost byte (UsageCostByte). Within a cost
// byte some orders are set apart from the usage: the nouns by the model,
// a katakana spelling behind the usual one, and a predicate's stem of one
// hiragana behind its row's stem in kanji where the corpus alone puts it
// less than two steps ahead.
void ApplyUsage(const UsageData& usage, const UsageWeights& weights, DicModel* model,
                UsageReport* report);

// The cost byte of a usage probability, 1 to 20: 1 for a word used once in
// ten thousand words or more, one step more for every seventh of a decade
// less (a factor of about 1.4), 20 for a word without usage. A scale of the
// probability itself, not of the words' ranks: most words of the lexicon
// are rare, so ranks put a name or single kanji the model saw once or
// twice in the middle steps (the bounds of steps 12 to 19 were one value)
// and gave the commonest twentieth, down to words used once in forty
// thousand, the one step 1. The scale keeps the model's rarest units
// (about 10^-6) at 13 or 14, far above the words people use. Its top is
// where the clause costs need it: a word used a few times in a hundred
// thousand (a city) must stay below 5, the cost of the ancillary run that
// reads its syllables (奈良 + には against なら + に + は).
constexpr double kCostByteOneUsage = 1e-4;
constexpr double kCostStepsPerDecade = 7;
constexpr uint8_t kCostSteps = 20;
uint8_t UsageCostByte(double usage);

// The cost bytes alone, from the usage the words carry.
void SetUsageCostBytes(DicModel* model);

// Lowers (level group 00 80: the analyser takes it only where no other word
// fits) every noun, proper nouns included, whose reading is another noun's
// reading followed by a particle (かれ + は: 枯葉 against 彼は; なか + の:
// 中野 against 中の) when that other noun is used `ratio` times as often or
// more. The analyser prefers the longer word of a clause, so a rare noun
// would otherwise swallow the particle of a common one. On the development set's tuning half this took top-1 up by about a
// point, alike for ratios from 3 to 30. With `kkc`, a word the model
// writes as a word of its own where the particle competes stays: the
// noun's suffix of the particle's sound (中華屋, 花屋), its pair with the
// noun likelier than the particle's, or a unit of its own likelier than
// the noun and the particle. Answers the words lowered.
constexpr double kSwallowerRatio = 10;
size_t LowerParticleSwallowers(double ratio, const KkcBigramModel* kkc, DicModel* model);

// A verbal noun lowered as above still reads the whole clause with する
// after it (起臥 + する against 気 + が + する), which the analyser takes
// before any two clauses. Where the model finds the common noun, the
// particle and する in a row `decades` decades likelier than the verbal
// noun with する, the verbal noun keeps its noun class but no longer
// takes する. `suru` holds log10 P(する's form | noun particle) for the
// model's trigrams, keyed "reading/notation" TAB particle, all in hiragana
// (IsSuruFormUnit tells which units are forms of する). Answers the words
// changed.
using SuruAfterParticle = std::unordered_map<std::string, double>;
bool IsSuruFormUnit(const KkcUnit& unit);
constexpr double kSuruSwallowerDecades = 1;
size_t DropSuruOfParticleSwallowers(const KkcBigramModel& kkc, const SuruAfterParticle& suru,
                                    double decades, DicModel* model);

// Of the verbal nouns of one reading the analyser reads the first that
// takes する into a clause with する, though the model may write another
// with する far more (毀損する against 既存する, whose noun is common but
// hardly ever put to する). Each verbal noun of two kanji or more that the model knows
// and that stands before the one it finds likeliest with する (its
// probability times the share of its uses that a form of する follows) by
// `decades` decades or more keeps its noun class but no longer takes する.
// Answers the words changed.
constexpr double kSuruHomophoneDecades = 1;
size_t DropSuruUnderLikelierHomophones(const KkcBigramModel& kkc, double decades,
                                       DicModel* model);

// The analyser reads a noun with する through the verbal noun of the
// reading that is likeliest with する, not through the first in the order
// of the nouns' use alone (a noun common alone may hardly ever be put to
// する: 回転 against 開店 + する). Each verbal noun with a usage gets its
// する cost byte (DicWord::suruCostByte): its usage times the share of its
// model unit's uses that a form of する follows (a pair the model lacks
// backed off; a noun the model does not know takes the median share of
// those it knows), on the cost bytes' scale of seven steps a decade but
// counted from a probability of 1 (SuruCostByte), so that the commonest
// verbal nouns are told apart too. Answers the words given one.
size_t SetSuruCostBytes(const KkcBigramModel& kkc, DicModel* model);
uint8_t SuruCostByte(double usage);

// The case and binding particles of one kana that follow a noun (は, が, を,
// に, の, で, と, も, へ, や), as reading codes.
const std::vector<std::string>& OneKanaParticleCodes();
// What follows each of those particles that begins `code`, where it reads
// two kana or more (a voicing mark is no kana of its own): a rest of one
// kana is too short to tell (箔 against は + 区, 下手 against へ + 田).
std::vector<std::string> RestsAfterLeadingParticle(const std::string& code);

// The same for a noun whose reading is a particle followed by another
// noun's reading (は + いか: 配下 against は + 以下), the particle ending the
// clause before it.
size_t LowerLeadingParticleSwallowers(double ratio, DicModel* model);

// Lowers an adverb written in hiragana whose reading is a pronoun's and a
// particle of one kana or か (なにか: 何 + か), where libkkc-data's model
// writes that pronoun in kanji before the particle at least `decades`
// decades more often than in kana (its unigram and its bigram with the
// particle): the lexicon has such an adverb only in
// kana, and as the longer word of its clause it took the pronoun's place
// (なにか|あります against 何か|あります). Where the model writes the
// pronoun in kana there (なん + と, なん + で) the adverb stays. Answers the
// words lowered. A third of a decade: the model's unigram and bigram put 何
// before か 2.8 times as often as なに (0.44), なん before と and で less
// often than the kana unit.
constexpr double kPronounAdverbDecades = 1.0 / 3;
size_t LowerKanaPronounAdverbs(const KkcBigramModel& kkc, double decades, DicModel* model);

// The same for a noun or proper noun whose reading is the plain form of a
// verb or adjective (ミル against 見る, アル against ある, ナイ against 無い): the
// stem plus the ending its conjugation row ends with (る, う, く, い...).
// The noun is lowered when that predicate is used `ratio` times as often
// or more. Answers the words lowered.
size_t LowerPredicateSwallowers(double ratio, DicModel* model);

// The same for a noun, a name among them, whose reading is the negative
// form of a verb or adjective: its stem, the kana its conjugation row puts
// before ない, and ない (a place 岩内 against 言わ + ない). The
// noun is lowered when the predicates of that form, their usage summed, are
// used `ratio` times as often or more. Answers the words lowered.
size_t LowerNegativeFormSwallowers(double ratio, DicModel* model);

// The same for a noun, a name among them, whose reading is the て or た
// form of a verb or adjective: its stem, the kana its conjugation row puts
// before て or た, and て or た (一手 against 行っ + て, 三田 against 見 + た).
// The predicates of that form count together. These forms are read after
// the commonest verbs of all (する, いる, 言う), so the noun goes down only
// where they are used a hundred times as often: a common noun (下 against
// し + た) stays. Answers the words lowered.
constexpr double kTeTaSwallowerRatio = 100;
size_t LowerTeTaFormSwallowers(double ratio, DicModel* model);

// Lowers every noun or name spelt in katakana that could be a native word's
// spelling (as LowerKanaTwinsInKatakana) whose reading is a form a predicate
// is typed alone in (plain, with the nominal ん, negative, て or た, polite
// with ます, an adjective's く: ネル against 寝る, ゴザイマス against ござい +
// ます, カルク against 軽く) when the predicates of that form, their usage
// summed, are used `ratio` times as often or more. Such a katakana word is
// mostly a loanword of the same sound or a native word spelt so for effect,
// and as one noun it takes the clause from the form people type. Answers
// the words lowered.
constexpr double kKatakanaFormSwallowerRatio = 1;
size_t LowerKatakanaFormSwallowers(double ratio, DicModel* model);

// Lowers every noun or name spelt in katakana that could be a native word's
// spelling (no long-vowel mark, small vowel or ヴ) when the model uses the
// same reading in hiragana more often than the katakana spelling, whatever
// word the hiragana is (その against the name ソノ, あり against アリ). The
// analyser prefers a noun and its particle as one clause, so without this a
// rare katakana spelling takes the place of a determiner or a predicate's
// form. Answers the words lowered.
size_t LowerKanaTwinsInKatakana(const UsageData& usage, DicModel* model);

// Lowers every noun, name or adverb spelt in katakana that could be a
// native word's spelling (as LowerKanaTwinsInKatakana) whose reading
// libkkc-data's model writes more readily as a chain of native units
// (hiragana or kanji, tools/mkdic/native_units.h) than as the word's own
// unit: ナイト against ない + と, ツノ against つ + の, ウサギ against 兎. The
// katakana spelling of such a reading is a loanword of the sound of a few
// common words, or a native word written so in lists of species, and as
// one noun it took the clause from the words people type. A word the model
// lacks is left as it is: nothing weighs it against the chain. Answers the
// words lowered.
size_t LowerKatakanaInNativeUnits(const KkcBigramModel& kkc, DicModel* model);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_USAGE_H
