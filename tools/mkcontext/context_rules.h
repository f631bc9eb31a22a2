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
#include <string>
#include <vector>

namespace mkdic {
struct DicModel;
class KkcBigramModel;
}  // namespace mkdic

namespace mkcontext {

// What a rule asks of the clause before the one it changes.
struct RuleCondition {
  enum Kind { kAncillaryEnds, kSpecial };
  Kind kind = kAncillaryEnds;
  std::string reading;  // kAncillaryEnds: reading code the ancillary reading ends with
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
};

// The rule block: premises sorted by reading (unsigned bytes), rule i using
// premise i, substitute i and condition set i; kind-1 ids.
std::vector<uint8_t> WriteRuleBlock(std::vector<Rule> rules);

// The text form, one rule a line (tab-separated):
//   reading(kana)  notation  pos  exact|prefix  ends:<kana>|special:<group>:<item>
// and, written by the generator, a sixth field "# <log10 P> <margin>". '#'
// starts a comment line.
bool ParseRuleText(const std::string& text, std::vector<Rule>* rules, std::string* error);
std::string FormatRuleText(const std::vector<Rule>& rules);

// Generation from the model.
struct RuleOptions {
  // A rule needs log10 P(word | particle) - log10 P(first | particle) of at
  // least `margin` and log10 P(word | particle) of at least `floor`.
  double margin = 1.0;
  double floor = -3.5;
  std::vector<std::string> particles = {"の", "を", "に", "が", "は", "で", "と", "も"};
};

struct RuleReport {
  size_t readings = 0;  // readings with homophones looked at
  size_t rules = 0;
};

std::vector<Rule> GenerateRules(const mkdic::DicModel& model, const mkdic::KkcBigramModel& kkc,
                                const RuleOptions& options, RuleReport* report);

}  // namespace mkcontext

#endif  // QUIB_TOOLS_MKCONTEXT_CONTEXT_RULES_H
