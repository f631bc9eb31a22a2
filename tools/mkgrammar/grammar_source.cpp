/*
 * Turns the text sources of grammar sets into SetSource records. ReadSources loads each path and
 * hands its text to ReadSourceText, which cuts it into statements and passes them one by one to
 * ParseStatement, where the first word picks the parser. Every statement but `set` fills the last
 * record of the shared vector, so a `set` line has to come first in each file. Faults are appended
 * to one error list and reading goes on, so a false result can come with partly filled sets. Names
 * of profiles, groups and words are stored as written, not looked up. KeyToCode and CodeToText,
 * with FormName and EndName, convert between source spelling and stored bytes.
 */
#include "tools/mkgrammar/grammar_source.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mkgrammar {
namespace {

struct Token {
  std::string text;
  // Keeps a key apart from syntax: a quoted "+", "=" or "a=b" is never taken for a sign, a mark or
  // an option.
  bool quoted = false;
};

struct Statement {
  std::vector<Token> tokens;
  // Comments on continuation lines are dropped, so a note meant for an entry has to stand on the
  // line that opens it.
  std::string note;  // the comment of its first line
  // The statement parsers report this line even when the token at fault stood on a continuation
  // line.
  Where where;
};

// Splits the text into statements: a line that starts with a blank continues
// the statement before it; '#' outside quotes starts a comment.
bool SplitStatements(const std::string& text, const std::string& name, std::vector<Statement>* out,
                     std::vector<std::string>* errors) {
  std::istringstream in(text);
  std::string line;
  bool ok = true;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    // Files are read in binary mode, so a CRLF line still carries its CR here; left in, it would
    // become part of the last token.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const Where where{name, lineNo};
    std::vector<Token> tokens;
    std::string note;
    size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (c == ' ' || c == '\t') {
        ++i;
      } else if (c == '#') {
        note = line.substr(i + 1);
        while (!note.empty() && note.front() == ' ') note.erase(0, 1);
        break;
      } else if (c == '"') {
        // There is no escape for a quote inside quotes: the next one closes the token. A key that
        // holds that character has to spell it \x22, which KeyToCode decodes later.
        const size_t close = line.find('"', i + 1);
        if (close == std::string::npos) {
          errors->push_back(where.Text() + ": unclosed quote");
          ok = false;
          // Leaves only this line's scan. Tokens found before the open quote are still used, so
          // later faults are reported in the same run.
          break;
        }
        tokens.push_back({line.substr(i + 1, close - i - 1), true});
        i = close + 1;
      } else {
        // A bare token also ends at a quote or '#', with no blank needed: ab"cd" gives ab and then
        // the quoted cd. '=' does not end it, which keeps NAME=VALUE in one piece.
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '#' && line[j] != '"') ++j;
        tokens.push_back({line.substr(i, j - i), false});
        i = j;
      }
    }
    // Blank and comment-only lines do not end a statement, so an indented line after them still
    // continues the one above. Past this point the line is known not to be empty, which line[0]
    // below relies on.
    if (tokens.empty()) continue;
    const bool continues = line[0] == ' ' || line[0] == '\t';
    if (continues) {
      if (out->empty()) {
        errors->push_back(where.Text() + ": a continuation line with nothing to continue");
        ok = false;
        continue;
      }
      // Joined tokens look just like those of the first line, so the parsers need not know about
      // line breaks.
      for (Token& t : tokens) out->back().tokens.push_back(std::move(t));
    } else {
      out->push_back({std::move(tokens), note, where});
    }
  }
  return ok;
}

// Accepts two hex digits with or without 0x, as in 4A or 0x4A. The length test comes first because
// strtoul alone would also take 4 or 0004A. *out is written only on success.
bool ParseHexByte(const std::string& s, uint8_t* out) {
  if (s.size() != 2 && !(s.size() == 4 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(s.c_str(), &end, 16);
  if (*end != '\0' || v > 0xFF) return false;
  *out = static_cast<uint8_t>(v);
  return true;
}

// Base 0 lets the prefix choose the radix: 16 and 0x10 both give 16, but 010 is octal and gives 8.
// Results are limited to 0-65535 and *out is left alone on failure.
bool ParseInt(const std::string& s, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 0);
  if (*end != '\0' || v < 0 || v > 0xFFFF) return false;
  *out = static_cast<int>(v);
  return true;
}

// One source name and the bits it sets in InflEntry::bytes. Classes use bytes 0-2 and rows bytes
// 3-4, so the two tables never write to the same byte; byte 5 holds the form.
struct Named {
  const char* name;
  int index;  // byte of the entry (inflection classes and rows)
  uint8_t bits;
};

// Class families: byte 0 = part-of-speech byte 14, 1 = 15, 2 = 16.
constexpr Named kClasses[] = {
    {"adjn", 0, 0x02},  {"taru", 0, 0x01},   {"godan", 1, 0x80},  {"ichidan", 1, 0x40},
    {"sahen", 1, 0x20}, {"zahen", 1, 0x10},  {"suru", 1, 0x08},   {"kahen", 1, 0x04},
    {"adj", 1, 0x02},   {"adju", 1, 0x01},   {"nidan", 2, 0xC0},  {"kami", 2, 0x80},
    {"shimo", 2, 0x40}, {"waonbin", 2, 0x20}, {"nahen", 2, 0x10}, {"rahen", 2, 0x08},
    {"adji", 2, 0x02},  {"adje", 2, 0x01},
};

// Conjugation rows: byte 3 = part-of-speech byte 17, 4 = 18.
constexpr Named kRows[] = {
    {"wa", 3, 0x80},  {"ka", 3, 0x40},  {"ga", 3, 0x20},  {"sa", 3, 0x10},
    {"ta", 3, 0x08},  {"na", 3, 0x04},  {"ba", 3, 0x02},  {"ma", 3, 0x01},
    {"ra", 4, 0x80},  {"ha", 4, 0x40},  {"wa2", 4, 0x20}, {"ka2", 4, 0x10},
    {"ra2", 4, 0x08}, {"za", 4, 0x04},  {"da", 4, 0x02},  {"ya", 4, 0x01},
};

// Shared by kForms and kEnds. Some values have a meaning in both, such as 0x01, which is bare as a
// form and term as an end class, so the caller must know which kind of byte it holds.
struct NamedCode {
  const char* name;
  uint8_t code;
};

// Form codes; a form is one of these or several plain ones joined by '+'.
constexpr NamedCode kForms[] = {
    {"mizen", 0x80},  {"renyou", 0x40}, {"shushi", 0x20}, {"rentai", 0x10},
    {"katei", 0x08},  {"meirei", 0x04}, {"bare", 0x01},
    // the variant bit 0x02 only ever comes in these pairs
    {"euph", 0x42},   // unvoiced euphonic (書い, 行っ: takes た, て)
    {"euph-v", 0x82},  // voiced euphonic (泳い, 読ん: takes だ, で)
    {"vol", 0x22},    // o-row volitional (書こ + う)
    {"contr", 0x0A},  // contracted hypothetical of the colloquial styles (くりゃ)
};

// End classes of words that do not conjugate: bit 0x01 and a function bit.
constexpr NamedCode kEnds[] = {
    {"case", 0x81}, {"adnom", 0x41}, {"conj", 0x21}, {"adverbial", 0x11},
    {"coord", 0x09}, {"topic", 0x05}, {"term", 0x01},
};

// "a,b,c" (or "a+b") into its parts; an empty text gives one empty part.
std::vector<std::string> SplitList(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t i = 0;
  for (;;) {
    const size_t j = s.find(sep, i);
    // Neighbouring separators give empty parts: "a,,b" becomes a, an empty text and b. No table
    // has an empty name, so a stray comma or plus makes the parsers refuse the list.
    parts.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) return parts;
    i = j + 1;
  }
}

// Tries a hex byte first, then an end name if `ends` is set, then form names. "mizen+renyou" gives
// 0x80 | 0x40 = 0xC0. End names cannot be joined, because the '+' loop looks only in kForms. *out
// changes only when the whole text is valid.
bool ParseForm(const std::string& s, uint8_t* out, bool ends) {
  // Any four-character text beginning with 0 is settled here, so no name in the tables may have
  // that shape.
  if (s.size() == 4 && s[0] == '0') return ParseHexByte(s, out);
  if (ends) {
    for (const NamedCode& e : kEnds)
      if (s == e.name) return *out = e.code, true;
  }
  uint8_t v = 0;
  for (const std::string& part : SplitList(s, '+')) {
    bool found = false;
    for (const NamedCode& f : kForms) {
      if (part == f.name) {
        // a paired code stands alone
        if ((f.code & 0x02) && s != part) return false;
        // Joining a paired code would lose its identity: euph with shushi would be 0x42 | 0x20 =
        // 0x62, the same byte as vol with renyou. Hence the refusal above.
        v |= f.code;
        found = true;
      }
    }
    if (!found) return false;
  }
  *out = v;
  return true;
}

// Returns nothing; callers write `return Fail(...), false`, where the comma operator reports the
// fault and yields false in one statement.
void Fail(std::vector<std::string>* errors, const Where& where, const std::string& what) {
  errors->push_back(where.Text() + ": " + what);
}

bool TakeKey(const Token& t, std::string* key, const Where& where, std::vector<std::string>* errors) {
  if (!t.quoted) return Fail(errors, where, "expected a quoted key, found " + t.text), false;
  *key = KeyToCode(t.text);
  // KeyToCode answers both a malformed and an empty key with an empty string, so "" is refused
  // here too and a key that passes has at least one byte.
  if (key->empty()) return Fail(errors, where, "bad key \"" + t.text + "\""), false;
  return true;
}

// "NAME=VALUE" tokens of a statement from index `from`.
std::map<std::string, std::string> Options(const std::vector<Token>& tokens, size_t from,
                                           std::vector<std::string>* bare) {
  // The split is at the first '=', so a value may contain more of them. A repeated name keeps its
  // last value. Quoted tokens and those starting with '=' go to `bare`. Callers walk the map in
  // name order, not in the order written, which decides the fault they report first.
  std::map<std::string, std::string> m;
  for (size_t i = from; i < tokens.size(); ++i) {
    const size_t eq = tokens[i].text.find('=');
    if (!tokens[i].quoted && eq != std::string::npos && eq > 0)
      m[tokens[i].text.substr(0, eq)] = tokens[i].text.substr(eq + 1);
    else if (bare)
      bare->push_back(tokens[i].text);
  }
  return m;
}

bool ParseSet(const Statement& s, SetSource* set, std::vector<std::string>* errors) {
  const auto& t = s.tokens;
  if (t.size() < 3) return Fail(errors, s.where, "set needs an id and a descriptor name"), false;
  set->id = t[1].text;
  set->name = t[2].text;
  set->where = s.where;
  std::vector<std::string> flags;
  const auto opt = Options(t, 3, &flags);
  for (const std::string& f : flags) {
    // An abstract set is marked partial as well, and the check at the end excuses it from prefix=,
    // inflrows= and ancrows=.
    if (f == "partial") set->partial = true;
    else if (f == "abstract") set->abstract = set->partial = true;
    else return Fail(errors, s.where, "unknown set flag " + f), false;
  }
  // The numeric options parse inside their conditions: if the number is bad, the chain falls
  // through to the last branch and is reported like an unknown option.
  for (const auto& [k, v] : opt) {
    if (k == "prefix") set->prefix = v;
    else if (k == "inherit") set->inherit = v;
    else if (k == "keys") set->keysFrom = v;
    else if (k == "inflrows" && ParseInt(v, &set->inflRows)) continue;
    else if (k == "ancrows" && ParseInt(v, &set->ancRows)) continue;
    else if (k == "style" && ParseInt(v, &set->style)) continue;
    else return Fail(errors, s.where, "bad set option " + k + "=" + v), false;
  }
  // ParseInt never stores a negative number, so a count below 0 means that the option was not
  // given. An explicit 0 is accepted.
  if (!set->abstract && (set->prefix.empty() || set->inflRows < 0 || set->ancRows < 0))
    return Fail(errors, s.where, "set needs prefix=, inflrows= and ancrows="), false;
  return true;
}

// Three forms: plain keys state the whole list and may come once, while + and - collect additions
// and removals and may be repeated. The verb alone counts as a plain list with no keys. A bad key
// is reported and skipped, so the rest are still checked.
bool ParseKeyList(const Statement& s, KeyList* list, std::vector<std::string>* errors) {
  size_t i = 1;
  std::vector<std::string>* into = &list->keys;
  if (i < s.tokens.size() && !s.tokens[i].quoted) {
    if (s.tokens[i].text == "+") into = &list->added;
    else if (s.tokens[i].text == "-") into = &list->removed;
    else return Fail(errors, s.where, "expected + or - or keys"), false;
    ++i;
  } else {
    if (list->given) return Fail(errors, s.where, "the key list is given twice"), false;
    list->given = true;
  }
  bool ok = true;
  for (; i < s.tokens.size(); ++i) {
    std::string key;
    if (TakeKey(s.tokens[i], &key, s.where, errors)) into->push_back(key);
    else ok = false;
  }
  return ok;
}

// Builds the six bytes of one entry, either from names or from `raw`. For example, `godan
// rows=ka,ga form=renyou` sets byte 1 to 0x80, adds 0x40 | 0x20 = 0x60 to byte 3 and sets byte 5
// to 0x40. The entry joins the set only when every part is valid.
bool ParseInfl(const Statement& s, SetSource* set, std::vector<std::string>* errors) {
  const auto& t = s.tokens;
  InflEntry e;
  e.where = s.where;
  e.note = s.note;
  if (t.size() < 3 || !TakeKey(t[1], &e.key, s.where, errors)) return false;
  if (t[2].text == "raw") {
    // Nine tokens are the verb, the key, `raw` and six bytes. They are stored as given, without
    // the class and form= that a named entry must have.
    if (t.size() != 9) return Fail(errors, s.where, "raw needs six bytes"), false;
    for (int k = 0; k < 6; ++k)
      if (!ParseHexByte(t[3 + k].text, &e.bytes[k])) return Fail(errors, s.where, "bad byte " + t[3 + k].text), false;
    set->infl.push_back(e);
    return true;
  }
  bool classFound = false;
  for (const Named& c : kClasses) {
    if (t[2].text == c.name) {
      e.bytes[c.index] = c.bits;
      classFound = true;
    }
  }
  if (!classFound) return Fail(errors, s.where, "unknown class " + t[2].text), false;
  std::vector<std::string> flags;
  const auto opt = Options(t, 3, &flags);
  for (const std::string& f : flags) {
    if (f == "restrict") e.restrict = true;
    else return Fail(errors, s.where, "unknown word " + f), false;
  }
  bool formFound = false;
  for (const auto& [k, v] : opt) {
    if (k == "form") {
      // End names are switched off: an inflection entry takes forms only.
      if (!ParseForm(v, &e.bytes[5], false)) return Fail(errors, s.where, "bad form " + v), false;
      formFound = true;
    } else if (k == "rows") {
      for (const std::string& row : SplitList(v, ',')) {
        bool found = false;
        for (const Named& r : kRows)
          if (row == r.name) e.bytes[r.index] |= r.bits, found = true;
        if (!found) return Fail(errors, s.where, "unknown row " + row), false;
      }
    } else {
      return Fail(errors, s.where, "unknown option " + k), false;
    }
  }
  if (!formFound) return Fail(errors, s.where, "an entry needs form="), false;
  set->infl.push_back(e);
  return true;
}

// The '=' must have blanks around it, since the token count and position depend on it standing
// alone. A repeated name replaces the earlier profile of the set.
bool ParseProfile(const Statement& s, SetSource* set, std::vector<std::string>* errors) {
  const auto& t = s.tokens;
  if (t.size() != 8 || t[2].text != "=") return Fail(errors, s.where, "profile NAME = five bytes"), false;
  ClassBytes b{};
  for (int k = 0; k < 5; ++k)
    if (!ParseHexByte(t[3 + k].text, &b[k])) return Fail(errors, s.where, "bad byte " + t[3 + k].text), false;
  set->profiles[t[1].text] = b;
  return true;
}

bool ParseWord(const Statement& s, SetSource* set, std::vector<std::string>* errors) {
  const auto& t = s.tokens;
  Word w;
  w.where = s.where;
  w.note = s.note;
  if (t.size() < 4 || !ParseInt(t[1].text, &w.number)) return Fail(errors, s.where, "word NUMBER NAME KEYS..."), false;
  w.name = t[2].text;
  bool endFound = false;
  // After number and name the order is free: quoted tokens are keys, end= and fin= are options,
  // and anything else is kept as a profile name. A misspelt option therefore passes here as a
  // profile.
  for (size_t i = 3; i < t.size(); ++i) {
    const std::string& x = t[i].text;
    if (t[i].quoted) {
      std::string key;
      if (!TakeKey(t[i], &key, s.where, errors)) return false;
      w.keys.push_back(key);
    } else if (x.rfind("end=", 0) == 0) {
      // With end names allowed, both kinds fit: end=case gives 0x81 and end=renyou+rentai gives
      // 0x50.
      if (!ParseForm(x.substr(4), &w.end, true)) return Fail(errors, s.where, "bad end class " + x), false;
      endFound = true;
    } else if (x.rfind("fin=", 0) == 0) {
      int fin;
      // ParseInt allows up to 0xFFFF, so the limit has to be tested before the cast; otherwise
      // 0x100 would be stored as 0.
      if (!ParseInt(x.substr(4), &fin) || fin > 0xFF) return Fail(errors, s.where, "bad final class " + x), false;
      w.fin = static_cast<uint8_t>(fin);
    } else {
      // a profile, or "-" (class bytes all 0: only a follower of other
      // ancillary words); named here, resolved once the set's profiles,
      // inherited ones too, are known
      w.profiles.push_back(x);
    }
  }
  if (w.keys.empty()) return Fail(errors, s.where, "word " + w.name + " has no key"), false;
  if (w.profiles.empty()) return Fail(errors, s.where, "word " + w.name + " needs entries or -"), false;
  if (!endFound) return Fail(errors, s.where, "word " + w.name + " needs end="), false;
  set->words.push_back(w);
  return true;
}

// "NAME = members" (group, order) and "A B > C D" (follow, deny).
bool SplitAt(const Statement& s, const std::string& mark, size_t from, std::vector<std::string>* left,
             std::vector<std::string>* right, std::vector<std::string>* errors) {
  bool seen = false;
  for (size_t i = from; i < s.tokens.size(); ++i) {
    // Only the first unquoted mark divides the names. A second one lands in the right-hand list as
    // an ordinary name.
    if (!s.tokens[i].quoted && s.tokens[i].text == mark && !seen) {
      seen = true;
      continue;
    }
    (seen ? right : left)->push_back(s.tokens[i].text);
  }
  if (!seen || left->empty() || right->empty())
    return Fail(errors, s.where, "expected NAMES " + mark + " NAMES"), false;
  return true;
}

bool ParseStatement(const Statement& s, std::vector<SetSource>* sets, std::vector<std::string>* errors) {
  const std::string& verb = s.tokens[0].text;
  if (verb == "set") {
    // The record is added before its line is parsed, so that after a faulty `set` line the
    // statements below go to this set and not into the one before it.
    sets->emplace_back();
    return ParseSet(s, &sets->back(), errors);
  }
  if (sets->empty()) return Fail(errors, s.where, verb + " before any set"), false;
  SetSource* set = &sets->back();
  if (verb == "inflkeys") return ParseKeyList(s, &set->inflKeys, errors);
  if (verb == "ankeys") return ParseKeyList(s, &set->ancKeys, errors);
  if (verb == "infl") return ParseInfl(s, set, errors);
  if (verb == "profile") return ParseProfile(s, set, errors);
  if (verb == "word") return ParseWord(s, set, errors);
  if (verb == "order") {
    if (s.tokens.size() < 4 || !s.tokens[1].quoted || s.tokens[2].text != "=")
      return Fail(errors, s.where, "order \"KEY\" = NAMES"), false;
    std::string key;
    if (!TakeKey(s.tokens[1], &key, s.where, errors)) return false;
    // A second `order` for the same key adds to its list, whereas a second `group` of the same
    // name replaces the first.
    for (size_t i = 3; i < s.tokens.size(); ++i) set->orders[key].push_back(s.tokens[i].text);
    return true;
  }
  if (verb == "group") {
    std::vector<std::string> name, members;
    if (!SplitAt(s, "=", 1, &name, &members, errors)) return false;
    if (name.size() != 1) return Fail(errors, s.where, "group NAME = MEMBERS"), false;
    set->groups[name[0]] = members;
    return true;
  }
  if (verb == "follow" || verb == "deny") {
    Fact f;
    f.deny = verb == "deny";
    f.where = s.where;
    if (!SplitAt(s, ">", 1, &f.from, &f.to, errors)) return false;
    // Facts stay in the order written, follow and deny mixed in one list and told apart by the
    // flag.
    set->facts.push_back(f);
    return true;
  }
  if (verb == "allow-split") {
    for (size_t i = 1; i < s.tokens.size(); ++i) {
      std::string key;
      if (!TakeKey(s.tokens[i], &key, s.where, errors)) return false;
      set->allowSplit.push_back(key);
    }
    return true;
  }
  if (verb == "punct") {
    PunctRule r;
    r.where = s.where;
    const auto opt = Options(s.tokens, 1, &r.words);
    const auto after = opt.find("after");
    // `after` must be the only option, so a misspelt extra one is refused instead of ignored.
    if (r.words.empty() || after == opt.end() || opt.size() != 1)
      return Fail(errors, s.where, "punct WORDS after=END,...|other"), false;
    // For `other` the list of ends stays empty. Any other value adds at least one code or fails,
    // so an empty list can stand for `other` without doubt.
    if (after->second != "other") {
      for (const std::string& end : SplitList(after->second, ',')) {
        uint8_t code;
        if (!ParseForm(end, &code, true)) return Fail(errors, s.where, "bad end class " + end), false;
        r.ends.push_back(code);
      }
    }
    set->punct.push_back(r);
    return true;
  }
  return Fail(errors, s.where, "unknown statement " + verb), false;
}

}  // namespace

// Gives one byte per character, or an empty string as soon as anything is malformed. A backslash
// always opens \xNN, so a literal one is written \x5C; a space is not accepted bare and needs
// \x20.
std::string KeyToCode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    if (c == '\\') {
      uint8_t b;
      if (i + 3 >= s.size() || s[i + 1] != 'x' || !ParseHexByte(s.substr(i + 2, 2), &b)) return {};
      out.push_back(static_cast<char>(b));
      i += 4;
    } else if (c >= 0x21 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (c == 0xEF && i + 2 < s.size()) {
      // U+FF61-U+FF9F: EF BD A1-BF, EF BE 80-9F
      const unsigned char c1 = s[i + 1], c2 = s[i + 2];
      // Rebuilds the code point from its three UTF-8 bytes: EF BD B1 gives 0xF000 | 0xF40 | 0x31 =
      // 0xFF71, stored as 0xFF71 - 0xFF61 + 0xA1 = 0xB1. The range test keeps results within
      // 0xA1-0xDF.
      unsigned cp = 0xF000u | ((c1 & 0x3Fu) << 6) | (c2 & 0x3Fu);
      if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80 || cp < 0xFF61 || cp > 0xFF9F) return {};
      out.push_back(static_cast<char>(cp - 0xFF61 + 0xA1));
      i += 3;
    } else {
      return {};
    }
  }
  return out;
}

// Inverse of KeyToCode: feeding it the result gives the same bytes back. For 0xB1 the code point
// is 0xFF71, written as EF BD B1. The backslash is escaped like an unprintable byte, because
// KeyToCode would read a bare one as the start of an escape.
std::string CodeToText(const std::string& code) {
  std::string out;
  for (unsigned char c : code) {
    if (c >= 0xA1 && c <= 0xDF) {
      const unsigned cp = 0xFF61 + (c - 0xA1);
      out.push_back(static_cast<char>(0xEF));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (c >= 0x21 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Paired codes are looked up whole and first, then the plain bits are joined in table order: 0x42
// is euph, 0xC0 is mizen+renyou. ParseForm reads each result back to the same byte.
std::string FormName(uint8_t form) {
  for (const NamedCode& f : kForms)
    if (f.code == form && (form & 0x02)) return f.name;
  std::string out;
  for (const NamedCode& f : kForms) {
    if (!(f.code & 0x02) && (form & f.code)) {
      if (!out.empty()) out += "+";
      out += f.name;
    }
  }
  const uint8_t known = 0x80 | 0x40 | 0x20 | 0x10 | 0x08 | 0x04 | 0x01;
  // Zero has no name, and bit 0x02 outside its pairs cannot be spelled by names: 0x43 would come
  // out as renyou+bare and lose a bit. Both cases are printed in hex.
  if (out.empty() || (form & ~known)) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", form);
    return buf;
  }
  return out;
}

// End names go first because the bytes overlap with forms: 0x81 is case here but mizen+bare in
// FormName. Use it for end bytes only.
std::string EndName(uint8_t end) {
  for (const NamedCode& e : kEnds)
    if (e.code == end) return e.name;
  return FormName(end);
}

bool ReadSourceText(const std::string& text, const std::string& name, std::vector<SetSource>* sets,
                    std::vector<std::string>* errors) {
  std::vector<Statement> statements;
  // Statements are parsed even if splitting found faults, so one run reports as much as it can.
  bool ok = SplitStatements(text, name, &statements, errors);
  // Statements of a file belong to the set its last `set` line opened; a
  // file that opens no set continues none.
  const size_t before = sets->size();
  for (const Statement& s : statements) {
    // `sets` may already hold sets of earlier files. ParseStatement tests only for an empty
    // vector, so without this check a stray statement would change the last set of another file.
    if (s.tokens[0].text != "set" && sets->size() == before) {
      Fail(errors, s.where, s.tokens[0].text + " before any set");
      ok = false;
      continue;
    }
    if (!ParseStatement(s, sets, errors)) ok = false;
  }
  return ok;
}

// Appends to `sets` in path order. A path that cannot be opened is reported and the others are
// still read.
bool ReadSources(const std::vector<std::string>& paths, std::vector<SetSource>* sets,
                 std::vector<std::string>* errors) {
  bool ok = true;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      errors->push_back(path + ": cannot be read");
      ok = false;
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ReadSourceText(text.str(), path, sets, errors)) ok = false;
  }
  return ok;
}

}  // namespace mkgrammar
