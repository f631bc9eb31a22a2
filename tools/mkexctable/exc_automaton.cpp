/*
 * Parses rule lines and compiles a list of rules into the byte table of an Aho-Corasick automaton.
 * ParseExcRule checks the syntax of one line, and BuildExceptTable checks the values again, since
 * it takes rules from any caller. It then grows a trie, walks it breadth first to number the
 * states and link their fallbacks, and writes head, levels, states and rules in that order. The
 * table's successor ranges depend on that numbering, so the walk must come before the writing.
 */
#include "tools/mkexctable/exc_automaton.h"

#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "dic/exception_table.h"

namespace mkexc {

namespace {

bool Refuse(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what;
  return false;
}

bool IsFedCode(uint8_t c) {
  return c == kExcCodeOther || (c >= kExcCodeKanaFirst && c <= kExcCodeKanaLast);
}

// One half-width katakana (U+FF61 to U+FF9F, three bytes in UTF-8) at
// text[*i] as its reading code; -1 for anything else.
int KatakanaCode(const std::string& text, size_t* i) {
  // On -1 `*i` has not moved; on success it stands behind the character.
  if (*i + 3 > text.size()) return -1;
  const auto b0 = static_cast<uint8_t>(text[*i]);
  const auto b1 = static_cast<uint8_t>(text[*i + 1]);
  const auto b2 = static_cast<uint8_t>(text[*i + 2]);
  if (b0 != 0xEF || (b1 != 0xBD && b1 != 0xBE) || (b2 & 0xC0) != 0x80) return -1;
  int cp = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
  // The lead bytes alone admit U+FF40 to U+FFBF, so the range is still checked. For example,
  // U+FF82 becomes 0xC2.
  if (cp < 0xFF61 || cp > 0xFF9F) return -1;
  *i += 3;
  return cp - 0xFF61 + 0xA1;
}

struct Node {
  // The sorted order of the map fixes the order in which successors are numbered.
  std::map<uint8_t, Node*> next;  // by transition character (shifted code)
  uint8_t character = 0;          // the transition character that leads here
  int depth = 0;
  int rule = 0;  // own rule number, 0 none
  int number = 0;
  Node* fallback = nullptr;
  int carried = 0;  // the rule the state carries
};

// High byte first; bits above the sixteenth are lost, hence the limits on rules and states in
// BuildExceptTable.
void Put16(std::vector<uint8_t>& out, size_t at, unsigned value) {
  out[at] = static_cast<uint8_t>(value >> 8);
  out[at + 1] = static_cast<uint8_t>(value);
}

}  // namespace

bool ParseExcRule(const std::string& line, ExcRule* rule, std::string* error) {
  std::istringstream fields(line);
  std::string reading, modes, flag, rest;
  fields >> reading >> modes;
  if (reading.empty() || modes.empty()) return Refuse(error, "a rule needs a reading and modes");
  if (fields >> flag) {
    if (flag != "start") return Refuse(error, "unknown flag \"" + flag + "\"");
    if (fields >> rest) return Refuse(error, "text after the flag: " + rest);
  }
  // Filled apart, so that `rule` stays untouched when the line is refused.
  ExcRule out;
  out.startsClause = !flag.empty();
  size_t segment = 0;
  for (size_t i = 0; i < reading.size();) {
    if (reading[i] == '/') {
      if (out.steps.size() == 2) return Refuse(error, "more than two clause lengths");
      // A zero length passes only for a slash at the very start: "/ﾋ/" gives the lengths 0 and 1,
      // but "ﾋ//" is refused.
      if (segment == 0 && !(out.steps.empty() && i == 0)) {
        return Refuse(error, "an empty clause inside the reading");
      }
      // Codes after the last slash stay in the reading but count in no clause length.
      out.steps.push_back(static_cast<uint8_t>(segment));
      segment = 0;
      ++i;
    } else if (reading[i] == '_') {
      out.codes.push_back(static_cast<char>(kExcCodeOther));
      ++segment;
      ++i;
    } else {
      int code = KatakanaCode(reading, &i);
      if (code < 0) return Refuse(error, "not a half-width katakana in \"" + reading + "\"");
      out.codes.push_back(static_cast<char>(code));
      ++segment;
    }
  }
  // One or two digits after "0x" keep the value within a byte and std::stoul from throwing; which
  // bits are allowed is left to BuildExceptTable.
  if (modes.size() < 3 || modes.compare(0, 2, "0x") != 0 ||
      modes.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos ||
      modes.size() > 4) {
    return Refuse(error, "modes must be hexadecimal (0x01 to 0x3F)");
  }
  out.modes = static_cast<uint8_t>(std::stoul(modes.substr(2), nullptr, 16));
  *rule = out;
  return true;
}

bool BuildExceptTable(const std::vector<ExcRule>& rules, std::vector<uint8_t>* table,
                      std::string* error) {
  if (rules.empty()) return Refuse(error, "no rules");
  if (rules.size() > 0xFFFF) return Refuse(error, "more than 65,535 rules");
  std::set<std::string> seen;
  for (size_t n = 0; n < rules.size(); ++n) {
    const ExcRule& r = rules[n];
    const std::string which = "rule " + std::to_string(n + 1) + ": ";
    if (r.codes.empty()) return Refuse(error, which + "empty reading");
    if (r.codes.size() > kMaxRuleCodes) return Refuse(error, which + "longer than 64 codes");
    for (char c : r.codes) {
      if (!IsFedCode(static_cast<uint8_t>(c))) {
        return Refuse(error, which + "a code the analyser never feeds");
      }
    }
    // A trie node holds one rule number, so a second rule with the same reading would displace the
    // first.
    if (!seen.insert(r.codes).second) return Refuse(error, which + "repeats a reading");
    if (r.steps.empty() || r.steps.size() > 2) {
      return Refuse(error, which + "needs one or two clause lengths");
    }
    if (r.steps[0] == 0 && r.steps.size() != 2) {
      return Refuse(error, which + "a first length of 0 needs a second one");
    }
    if (r.steps.size() == 2 && r.steps[1] == 0)
      return Refuse(error, which + "a second length of 0");
    if (r.modes == 0 || (r.modes & ~EXCRULE_MODES) != 0) {
      return Refuse(error, which + "modes outside bits 0 to 5, or none");
    }
  }

  // The trie.
  std::vector<std::unique_ptr<Node>> nodes;
  // The vector owns the nodes through pointers, so their addresses hold while it grows.
  nodes.push_back(std::make_unique<Node>());
  Node* root = nodes[0].get();
  for (size_t n = 0; n < rules.size(); ++n) {
    Node* at = root;
    for (char c : rules[n].codes) {
      auto shifted = static_cast<uint8_t>(static_cast<uint8_t>(c) + kExcTableCharOffset);
      // operator[] puts a null pointer in a missing slot, and the reference lets the new node be
      // stored there.
      Node*& child = at->next[shifted];
      if (child == nullptr) {
        nodes.push_back(std::make_unique<Node>());
        child = nodes.back().get();
        child->depth = at->depth + 1;
        child->character = shifted;
      }
      at = child;
    }
    at->rule = static_cast<int>(n + 1);
  }
  if (nodes.size() >= kExcStateLimit) return Refuse(error, "more than 32,767 states");

  // Breadth first: numbers, fallbacks and carried rules.
  std::vector<Node*> order{root};
  // The root falls back to itself, which ends the search for a fallback below.
  root->fallback = root;
  // `order` grows during the loop, so it is walked by index, and that index is the state's number.
  for (size_t k = 0; k < order.size(); ++k) {
    Node* u = order[k];
    u->number = static_cast<int>(k);
    for (auto& [c, child] : u->next) {
      // Follows the parent's fallbacks to the nearest state that also has a successor on `c`. They
      // are shallower, so they are linked already.
      Node* f = u->fallback;
      while (f != root && f->next.count(c) == 0) f = f->fallback;
      auto it = f->next.find(c);
      // Without the test for the root, a state of depth 1 would find itself and become its own
      // fallback.
      child->fallback = (u != root && it != f->next.end()) ? it->second : root;
      // With the readings ｱｲｳ and ｲ as rules 1 and 2, the state ｱｲ has no rule of its own and
      // carries rule 2 from ｲ.
      child->carried = child->rule != 0 ? child->rule : child->fallback->carried;
      order.push_back(child);
    }
  }
  // The last state of a breadth-first walk is among the deepest; the root counts as a level too.
  int levels = order.back()->depth + 1;
  if (levels > 255) return Refuse(error, "deeper than 254 codes");

  size_t states = order.size();
  size_t stateAt = kExcTableHeadSize + kExcLevelSize * static_cast<size_t>(levels);
  size_t ruleAt = stateAt + kExcStateSize * states;
  std::vector<uint8_t> out(ruleAt + kExcRuleSize * rules.size(), 0);
  out[0] = kExcTableFormat;
  out[1] = kExcLevelSize;
  out[2] = static_cast<uint8_t>(levels);
  out[3] = kExcStateSize;
  Put16(out, 4, static_cast<unsigned>(states));
  out[6] = kExcRuleSize;
  Put16(out, 7, static_cast<unsigned>(rules.size()));
  for (const Node* u : order) {
    // Later states of a depth overwrite earlier ones, so the entry ends as the highest number on
    // that level: a root with two successors gives 0, then 2.
    Put16(out, kExcTableHeadSize + kExcLevelSize * u->depth, static_cast<unsigned>(u->number));
  }
  for (size_t k = 0; k < states; ++k) {
    const Node* u = order[k];
    uint8_t* rec = &out[stateAt + kExcStateSize * k];
    rec[0] = u->character;
    rec[1] = static_cast<uint8_t>(u->next.size());
    size_t at = stateAt + kExcStateSize * k;
    // Successors were queued together, so the first number and the count in rec[1] describe them
    // all. 0 can mean none because the root is nobody's successor.
    Put16(out, at + 2,
          u->next.empty() ? 0 : static_cast<unsigned>(u->next.begin()->second->number));
    Put16(out, at + 4, static_cast<unsigned>(u->fallback->number));
    Put16(out, at + 6, static_cast<unsigned>(u->carried));
  }
  // Rules keep their list order: number n in a state means record n - 1.
  for (size_t n = 0; n < rules.size(); ++n) {
    const ExcRule& r = rules[n];
    uint8_t* rec = &out[ruleAt + kExcRuleSize * n];
    rec[0] = static_cast<uint8_t>((r.startsClause ? EXCRULE_STARTS_CLAUSE : 0) | r.modes);
    rec[1] = r.steps[0];
    // A 0 here marks a rule with one length, as a second length of 0 was refused above.
    rec[2] = r.steps.size() == 2 ? r.steps[1] : 0;
    rec[3] = static_cast<uint8_t>(r.codes.size());
  }
  *table = std::move(out);
  return true;
}

}  // namespace mkexc
