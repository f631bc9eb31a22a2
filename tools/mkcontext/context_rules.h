// The replacement rules of the system dictionary: a rule shows another
// word of a clause's reading when the clause before it ends with a given
// particle (or is of a given class). mkdic stores them as the dictionary's
// rule block (table 8), which the context analyser reads.
//
// The rules are generated from libkkc-data's language model: where, after
// a particle, the model favours a homophone other than the dictionary's
// first word of the reading by a margin, one rule says so. A text form of
// the rules (one rule a line) is what mkdic reads for the small
// dictionary and the tests, and what it writes for review.
#ifndef QUIB_TOOLS_MKCONTEXT_CONTEXT_RULES_H
#define QUIB_TOOLS_MKCONTEXT_CONTEXT_RULES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mkdic {
struct DicModel;
class KkcBigramModel;
}  // namespace mkdic

namespace mkcontext {

// What a rule asks of the clause before the one it changes.
struct RuleCondition {
  enum Kind { kAncillaryEnds, kSpecial, kClauseIs, kAncillaryIs, kBeforeNoun };
  Kind kind = kAncillaryEnds;
  // kAncillaryEnds: reading code the ancillary reading ends with;
  // kClauseIs: the clause's whole reading (a word with no ancillary part);
  // kAncillaryIs: the whole ancillary reading (a word and that particle
  // alone, not a predicate's ずに);
  // kBeforeNoun: no reading; the changed clause is the rule's reading
  // alone, with no punctuation, the clause after it a noun and the clause
  // before it no adnominal (PrefixRules).
  std::string reading;
  uint8_t group = 0, item = 0;  // kSpecial: the numbered test
};

struct Rule {
  std::string reading;     // reading code of the premise and the word
  std::u16string notation; // the word shown instead
  uint8_t pos = 1;         // its user part-of-speech number
  bool prefix = false;     // the clause reading begins with the reading (else: is it)
  RuleCondition condition;
  // Why the generator made it (not stored): log10 P(word | particle) and
  // the margin over the dictionary's first word.
  double log10Prob = 0, margin = 0;
  // The reading is the stem of the clause's word, a predicate's stem of the
  // substitute's class, and only the stem is exchanged (prefix is ignored).
  bool stem = false;
};

// The rule block: premises sorted by reading (unsigned bytes), rule i using
// premise i, substitute i and condition set i; kind-1 ids.
std::vector<uint8_t> WriteRuleBlock(std::vector<Rule> rules);

// The text form, one rule a line (tab-separated):
//   reading(kana)  notation  pos  exact|prefix|stem
//   ends:<kana>|is:<kana>|anc:<kana>|special:<group>:<item>|before-noun
// and, written by the generator, a sixth field "# <log10 P> <margin>". '#'
// starts a comment line.
bool ParseRuleText(const std::string& text, std::vector<Rule>* rules, std::string* error);
std::string FormatRuleText(const std::vector<Rule>& rules);

// Generation from the model.
struct RuleOptions {
  // A rule needs log10 P(word | particle) - log10 P(first | particle) of at
  // least `margin` and log10 P(word | particle) of at least `floor`. The
  // margin is what makes a rule safe; the floor only keeps out pairs the
  // model saw too rarely to trust. Most nouns that a particle decides (の
  // 動向 over 同校, が 堪能 over 胆嚢) lie between 10^-4.5 and 10^-3.5
  // after it, so a floor of -3.5 left nearly all of them to the usage order.
  // A margin of 0.8 still chose only nouns the particle asks for (が 先行
  // over 専攻, に 支障 over 師匠); at 0.75 it also took 自己 for 事故 and
  // 軌道 for 起動.
  double margin = 0.8;
  double floor = -4.5;
  // The margin of a predicate's stem (PredicateStemRules), and after the
  // subject's が, which asks less (see there).
  double predicateMargin = 1.0;
  double subjectMargin = 0.15;
  std::vector<std::string> particles = {"の", "を", "に", "が", "は", "で", "と", "も"};
};

struct RuleReport {
  size_t readings = 0;  // readings with homophones looked at
  size_t rules = 0;
  size_t kanaUseRules = 0;  // of them, from the lexicon's kana compounds (KanaUseRules)
  size_t predicateRules = 0;  // of them, for predicates' stems (PredicateStemRules)
};

std::vector<Rule> GenerateRules(const mkdic::DicModel& model, const mkdic::KkcBigramModel& kkc,
                                const RuleOptions& options, RuleReport* report);

// Rules for a predicate's stem from the same model: where, right after a
// case particle, the model favours another kanji notation of a stem than
// the dictionary's first of the same conjugation class by `predicateMargin` (を 図
// over 測, に 住 over 済), a rule shows that stem after a clause whose
// ancillary reading is that particle alone (差別化を|図る; not a
// predicate's 立てずに|済む). The clause before a predicate
// that ends with a case particle is mostly its argument, and the stem's
// notation follows the kind of argument: a noun of its own (電話 を 切) is
// the co-occurrence data's, this is what the particle alone tells, for
// the nouns those pairs do not know. `number` gives a tag's user
// part-of-speech number (0: none); a notation that the reading also
// holds in another class is left out, as for the nouns.
std::vector<Rule> PredicateStemRules(const mkdic::DicModel& model, const mkdic::KkcBigramModel& kkc,
                                     const RuleOptions& options,
                                     const std::function<int(const std::string&)>& number);

// Rules for a prefix before a noun: where a reading's first word is a
// noun written with a kanji and the first prefix of its reading (a
// prefix of nouns, written with a kanji) is at least as likely in the
// model alone, a rule shows the prefix for a clause that is the reading
// alone right before a noun (再|ログイン, not 際). A prefix stands before
// a noun nearly always and the noun seldom does, so the prefix is the
// likelier there by far; the model's unit of the prefix is that use. A
// clause after an adnominal keeps the noun (その|際).
std::vector<Rule> PrefixRules(const mkdic::DicModel& model, const mkdic::KkcBigramModel& kkc,
                              const std::function<int(const std::string&)>& number);

// Rules from the lexicon's kana compounds. The lexicon writes a verb in
// kana inside a compound where the verb serves a bound use: the quotation
// (という: the quoting particle と and いう) and the adnominals of a
// demonstrative adverb (そういう, こういう). Where the dictionary has that
// verb under one stem both in kana and in kanji, a rule shows the kana stem
// after a clause whose ancillary reading ends with the quoting particle
// (赤と|いった), or after a clause that is the adverb alone (そう|いうのは);
// elsewhere the verb keeps its usage order (彼に|言う).
//
// Of `lexicon` only these entries count: compounds in hiragana of the
// classes 助詞,格助詞,連語 and 連体詞, the quoting particles (助詞,格助詞,引用),
// adverbs in hiragana and verbs' plain forms in hiragana; `number` gives a
// mapping row's user part-of-speech number (0: none).
struct LexiconEntry {
  std::u16string surface;
  std::string tag;  // "POS,sub1,sub2,sub3,ctype"
  std::string form; // the conjugated form (基本形, ...) or *
};
std::vector<Rule> KanaUseRules(const mkdic::DicModel& model,
                               const std::vector<LexiconEntry>& lexicon,
                               const std::function<int(const std::string&)>& number);

}  // namespace mkcontext

#endif  // QUIB_TOOLS_MKCONTEXT_CONTEXT_RULES_H
