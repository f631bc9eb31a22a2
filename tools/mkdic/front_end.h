// The builder's front end: lexicon entries in, the dictionary model out.
// Each entry is classified by the mapping table; lemmas of mapped
// combinations are cut into stems, their readings converted and checked,
// and the stems merged and ordered into records.
#ifndef QUIB_TOOLS_MKDIC_FRONT_END_H
#define QUIB_TOOLS_MKDIC_FRONT_END_H

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tools/mkcontext/context_data.h"
#include "tools/mkdic/build_report.h"
#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/ipadic_reader.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/merge.h"
#include "tools/mkdic/pos_map.h"
#include "tools/mkdic/substitutes.h"
#include "tools/mkdic/usage.h"
#include "tools/mkdic/vocabulary.h"

namespace mkdic {

class FrontEnd {
 public:
  // `contextCosts`: the mean connection cost into each left id;
  // `endingCosts`: the mean cost out of each right id into a clause ending;
  // either empty adds nothing to the word costs. `map` must outlive the
  // front end.
  FrontEnd(const PosMap* map, std::vector<int> contextCosts, std::vector<int> endingCosts = {});

  void Add(const IpadicEntry& entry);

  // Adds the words the lexicon lacks as common nouns (the lexicon's
  // commonest ids and median cost of its common nouns), each counted in
  // the report under its origin. A word the lexicon has in any class is
  // left out, and so is a katakana unit of the model (`model`, may be
  // null) that the model rather writes in hiragana units. Call after every
  // lexicon entry.
  void AddNewWords(const std::vector<NewWord>& words, const KkcBigramModel* model = nullptr);

  // Adds the lemmas of a lexicon supplement (entries with the lexicon's
  // ids and classes) that the lexicon lacks in every class, of two
  // characters or more beginning with a kanji or katakana and holding a
  // kanji, where
  // `attested` (reading code, notation) holds for one of their stems: most of such a lexicon's own words are spelling
  // variants and kana spellings nobody types, which would only stand
  // before the words people mean. Each takes its class's commonest
  // lexicon cost, as a word the lexicon's corpus lacked. Call after every
  // lexicon entry and before AddNewWords, so that a word of the model
  // keeps the supplement's class rather than becoming a common noun.
  void AddSupplementWords(
      const std::vector<IpadicEntry>& entries,
      const std::function<bool(const std::string&, const std::u16string&)>& attested);

  // Adds the compounds of a noun of the lexicon written in two kanji or
  // more, or in two katakana letters or more (パン屋, グローバル化), and a
  // suffix of one kanji whose one-kana reading a particle after nouns has
  // (化 and か, 都 and と), where the model writes the suffix after the noun
  // more often than the hiragana unit of that sound (国産化, not 機械化):
  // without the compound the analyser reads the noun with the particle,
  // one clause shorter than noun and suffix. A suffix that takes する gives
  // nouns that take it. Call after every lexicon entry and after the
  // katakana words are added.
  void AddSuffixCompounds(const KkcBigramModel& model);

  // Gives the class of nouns that take する to the katakana common nouns of
  // the lexicon that the model writes before する or its stem (する, した,
  // して; し, す, さ) much more often than that unit comes at all
  // (インストールして, ソートする), and to the plain and adjectival nouns
  // of kanji it writes so before し, する, した or して (寝坊した), at no
  // lower cost than the noun's own:
  // without it the analyser cannot join する to the word in one clause and
  // reads it as a word of its own (インストール仕手, 寝坊 + 下). Call after
  // every lexicon entry. A katakana noun of `listedSuru` (another
  // lexicon's verbal nouns) takes する whatever the model says.
  void AddSuruLoanwords(const KkcBigramModel& model, const std::set<std::u16string>& listedSuru);

  // Adds the compounds of the honorific prefix ご or お (written in kana or
  // as 御) and a common, sahen or adjectival noun of the lexicon written in
  // kanji, of the noun's class (ご指定ください, お元気です): the
  // ones skkdic's text `skk` (UTF-8) lists, in its spelling and with the
  // kana prefix, and those whose pair with the prefix the model has where
  // the prefix makes the noun more likely than it is alone (お手紙). The
  // analyser joins no prefix of that kind to its noun, so without the
  // compound it cuts the prefix off the clause or reads it into the word
  // before (ごしていください). A noun that takes する gives a compound that
  // takes it (ご指定ください, ご指定します). Call after every lexicon entry.
  void AddPrefixCompounds(const KkcBigramModel* model, std::string_view skk);

  // Adds the honorific お or ご and the continuative of a godan or ichidan
  // verb of the lexicon (お探し, お越し, お借り) as a noun that takes する
  // (お待ちします, お探しです, お越しください, お読みになる): the ones
  // skkdic's text `skk` lists, whole or cut before the last kana (おまt
  // /お待/), and those the model has after the prefix, as one unit made
  // likelier by it or as a godan verb's stem and ending in a row. The
  // analyser joins no prefix to a verb, so without the compound it reads
  // the prefix into a word of its own (押さ餓死 for おさがし). Call after
  // every lexicon entry.
  void AddHonorificContinuatives(const KkcBigramModel* model, std::string_view skk);

  // Adds the continuative of a godan verb of the lexicon, in the verb's
  // spelling, as a common noun (終わり, 振り返り, 立ち食い) where
  // the model has it as one unit before a case or topic particle (終わりの,
  // 終わりを) and the lexicon has no word of that reading and spelling:
  // the model keeps a verb's inflections apart from its stem, so the whole
  // unit before a particle is the noun. Without it the analyser can read
  // the continuative only as the verb, which takes no particle, and offers
  // another spelling's noun or a homophone (尾張を for おわりを). (An
  // ichidan verb's continuative is its stem, which the dictionary has as a
  // word of the verb already.) Call after every lexicon entry.
  void AddContinuativeNouns(const KkcBigramModel& model);

  // Adds the readings skkdic's numeral entries give a counter of the
  // lexicon (名詞,接尾,助数詞) that the lexicon lacks for it (#か /#0日/: 日
  // read か, as in 3日), with the lexicon entry's ids and cost. Call after
  // every lexicon entry.
  void AddCounterReadings(const std::vector<mkcontext::SkkCounterReading>& readings);

  // Adds the counters in kana that skkdic's numeral entries write after a
  // number as they are read (#つ /#0つ/: 3つ), where the lexicon has no
  // counter of that reading (it has つ only inside 一つ, 二つ; 円 read えん
  // stands for #0えん), with the commonest ids and the median cost of its
  // counters. Call after every lexicon entry.
  void AddKanaCounters(std::string_view skk);

  // Adds the days of a month that have names of their own (三日 みっか, the
  // names the date readings use) as adverbial nouns, as the lexicon has 七日
  // なのか (its commonest ids and median cost of the class), where the
  // lexicon has the name in no class but a proper noun's (its 三日 みっか is
  // a place name). Call after every lexicon entry.
  void AddDayNames();

  // Adds each substitute of the engine's replacement rows that the
  // lexicon lacks under a row that stands for its number (named in the
  // report); false with the row's key when no mapping row does. Call
  // after every lexicon entry.
  bool AddSubstitutes(const std::vector<Substitute>& subs, std::string* error);

  // Merges and orders everything added. The report is complete after it.
  void Finish(DicModel* model);

  const BuildReport& report() const { return report_; }

 private:
  void Lose(const IpadicEntry& entry, LossReason reason);
  // Cuts a lemma of a mapped row into its stems and keeps them; false when
  // it was lost (counted in the report).
  bool AddLemma(const IpadicEntry& entry, int rowIndex);
  // AddLemma for a word the lexicon lacks: ordered after every word so
  // far, counted under `origin` and marked as added. False when it was lost.
  bool AddNewLemma(IpadicEntry entry, int rowIndex, const std::string& origin);
  // "reading code\tkanji" of each word of one kanji that the lexicon has in
  // the same class in kana as well (毎 and ごと, 達 and たち).
  std::unordered_set<std::string> KanjiWithKanaTwins() const;
  // Sets each candidate's `seen` from its lexicon cost.
  void MarkUnattested();
  // Sets each candidate's `familiarity` from the attested candidates.
  void RateFamiliarity();

  const PosMap* map_;
  std::vector<int> contextCosts_;
  std::vector<int> endingCosts_;
  std::vector<Candidate> candidates_;
  std::vector<int32_t> lexiconCosts_;  // each candidate's own lexicon cost
  std::vector<bool> added_;            // the candidate is a word the lexicon lacked
  // Left id, right id and cost of every common noun of the lexicon, the
  // pattern of the words added.
  std::vector<std::array<int, 3>> commonNouns_;
  // The same of the adverbial nouns, the pattern of the day names.
  std::vector<std::array<int, 3>> adverbialNouns_;
  // The same of the nouns that take する, the pattern of such compounds.
  std::vector<std::array<int, 3>> suruNouns_;
  // The same of the adjectival nouns.
  std::vector<std::array<int, 3>> adjectivalNouns_;
  // The godan and ichidan verbs of the lexicon: the lemma's notation and
  // reading (katakana) and whether it is godan.
  struct VerbLemma {
    std::u16string notation, reading;
    bool godan = false;
  };
  std::vector<VerbLemma> verbs_;
  // The lexicon's suffixes of one kanji read as one kana.
  std::vector<IpadicEntry> oneKanaSuffixes_;
  // The readings of the particles of one kana that follow nouns.
  std::set<std::u16string> nounParticles_;
  // The first lexicon entry of each counter's notation.
  std::map<std::u16string, IpadicEntry> counters_;
  uint32_t lastOrder_ = 0;
  BuildReport report_;
};

struct FrontEndOptions {
  std::string ipadicDir = kDefaultIpadicDir;
  std::string mapPath;  // the mapping table's text source

  // The frequency data and the sources of added words; an empty path is
  // not read. Without any of them the words keep the lexicon's order.
  std::string kkcModelDir;          // libkkc-data's model folder
  std::string corpusWordsPath;      // the corpus tables of tools/data
  std::string corpusCompoundsPath;
  std::string corpusPairsPath;      // the pair table: co-occurrence data
  // Co-occurrence data from the model's particle trigrams as well (with
  // kkcModelDir): those whose noun makes the predicate at least
  // 10^kkcPairsMinLift times as likely after the particle.
  bool kkcPairs = false;
  double kkcPairsMinLift = 0.2;
  // With kkcPairs, also the model's modifier pairs: a noun, の and a noun
  // (NN), and an adjective stem and い, or a verb stem and the ending of
  // its attributive form (る, く, す, ...), before a noun (VN), those whose
  // modifier makes the noun at least 10^kkcModifierMinLift times as likely:
  // by default any that the modifier makes no less likely, as a pair names
  // only the notation the model finds likeliest after the modifier (以前
  // の もの, 田舎 の 方), which a weak lift still tells.
  bool kkcModifierPairs = true;
  double kkcModifierMinLift = 0.0;
  // With kkcModifierPairs, also an adjectival noun, な and a noun (静か な
  // 町), by the same lift.
  bool kkcAdjectivalPairs = true;
  // With kkcPairs, also a noun, a case particle (or は, も, まで) and a noun
  // that is no predicate (地震 と 津波), whose first noun makes the second
  // at least 10^kkcParticleNounMinLift times as likely after the particle.
  bool kkcParticleNounPairs = true;
  double kkcParticleNounMinLift = 1.0;
  // With kkcPairs, also two nouns side by side from the model's bigrams
  // (PairsOfKkcNounBigrams): those whose first noun makes the second at
  // least 10^kkcCompoundMinLift times as likely.
  bool kkcCompoundPairs = true;
  double kkcCompoundMinLift = 1.0;
  // Of the pair rows that pair one word the same way with homophones of
  // one first noun, those the strongest outweighs this many times are
  // dropped (DropOutweighedHomophoneRows); 0 keeps them all.
  double pairHomophoneRatio = 2.0;
  // With kkcPairs, also an adverb directly before a predicate from the
  // model's bigrams (PairsOfKkcAdverbBigrams): those whose adverb makes the
  // predicate's stem at least 10^kkcAdverbMinLift times as likely.
  bool kkcAdverbPairs = true;
  double kkcAdverbMinLift = 0.5;
  // With kkcPairs, kkcModifierPairs and the semantic codes, the time
  // nouns' shared key in the nouns they modify as a class
  // (TimeNounFollowers: 秋 の 空), where at least timeNounMin time nouns
  // lift the noun after の.
  bool timeNounKey = true;
  size_t timeNounMin = 2;
  // Lower the common nouns that a predicate's plain form reads and that
  // are used a tenth as often or less (LowerPredicateSwallowers), and the
  // nouns and names that its negative form reads
  // (LowerNegativeFormSwallowers) or its て and た forms
  // (LowerTeTaFormSwallowers).
  bool lowerPredicateSwallowers = true;
  // Case frames of the predicates from the same trigrams (with kkcPairs
  // and the semantic codes; tools/mkdic/case_frames.h).
  bool caseFrames = true;
  size_t caseFrameMinNouns = 10;
  // Class lists of the predicates from the same trigrams (with kkcPairs
  // and the semantic codes; ApplyClassLists): they mend everyday
  // homophones no pair of the model names (友達に会いました).
  bool classLists = true;
  // With the pairs and jumanDir, a pair of one spelling of a common noun
  // counts for its other spellings (ApplyPairs' families).
  bool pairSpellings = true;
  std::string supplementDir;        // a lexicon supplement (lexicon_supplement.h)
  std::string jumanDir;             // juman-dic's lexicon
  // Semantic codes of juman-dic's nouns (its categories and domains) as
  // the words' meaning data (with jumanDir).
  bool semanticCodes = true;
  std::string cannaDumpDir;         // Canna's dictionaries dumped as text
  // SKK-JISYO.L (EUC-JP): the counters' readings of its numeral entries.
  std::string skkPath;
  // Add the day names of the date readings (FrontEnd::AddDayNames).
  bool dayNames = false;
  UsageWeights weights;
  double nameMinUsage = 0;          // see SplitNames
  // Add the substitutes of the engine's replacement rows the lexicon lacks
  // and fail when one is missing (FrontEnd::AddSubstitutes).
  bool replacementSubstitutes = false;
  // Counter codes from the model's "counter の noun" trigrams (with
  // kkcModelDir): a noun's lift for one counter kanji must exceed that of
  // every other kanji of its family by counterMargin (log10).
  bool counterCodes = false;
  double counterMargin = 0.5;
};

// The dictionaries of one build: the main system dictionary and, when the
// frequency data was read, the person-name and address dictionaries.
struct Dictionaries {
  DicModel main;
  DicModel names;
  DicModel places;
  // The field information of juman-dic's entries (with jumanDir), for the
  // context data (tools/mkcontext).
  std::vector<mkcontext::FieldSource> fields;
  // juman-dic's entries of several spellings (the families of spellings).
  std::vector<mkcontext::SyncSource> families;
};

// Reads the lexicon folder, the mapping table and the other sources, and
// builds the models. A source named in the options that cannot be read
// is an error naming it.
bool RunFrontEnd(const FrontEndOptions& options, Dictionaries* out, BuildReport* report,
                 std::string* error);
// The main dictionary alone.
bool RunFrontEnd(const FrontEndOptions& options, DicModel* model, BuildReport* report,
                 std::string* error);

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_FRONT_END_H
