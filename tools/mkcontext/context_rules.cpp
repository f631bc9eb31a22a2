#include "tools/mkcontext/context_rules.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/text_file.h"
#include "tools/mkdic/utf8.h"

namespace mkcontext {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One block: its length, its record count and the records, each behind its
// length byte.
void PutBlock(Bytes& out, const std::vector<Bytes>& records) {
  size_t bytes = 4;
  for (const Bytes& r : records) bytes += 1 + r.size();
  Put32(out, static_cast<uint32_t>(bytes));
  Put32(out, static_cast<uint32_t>(records.size()));
  for (const Bytes& r : records) {
    out.push_back(static_cast<uint8_t>(r.size()));
    out.insert(out.end(), r.begin(), r.end());
  }
}

constexpr uint8_t kPermitBoth = 3;  // a full stop or a comma may follow

// Rule ids carry kind 1 in bits 12 to 14; the rule's number fills the
// other bits.
uint32_t RuleId(size_t i) {
  return 0x1000u | static_cast<uint32_t>(i & 0xFFF) | static_cast<uint32_t>((i >> 12) << 16);
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

// Reading code from kana: hiragana or katakana, or half-width katakana as
// the code writes it.
std::string CodeOf(std::string_view kana) {
  std::string code = mkdic::ReadingCodeOf(std::string(kana));
  if (!code.empty()) return code;
  std::u16string units;
  if (!mkdic::Utf8ToUtf16(kana, &units)) return "";
  for (char16_t u : units) {
    if (u < 0xFF61 || u > 0xFF9F) return "";
    code += static_cast<char>(u - 0xFF61 + 0xA1);
  }
  return code;
}

// The user part-of-speech number of a word of this mapping row, for the
// classes the rules change: common nouns and nouns that take する.
int NounNumber(const std::string& tag) {
  if (tag.rfind("名詞,一般,", 0) == 0) return 1;
  if (tag.rfind("名詞,サ変接続,", 0) == 0) return 9;
  return 0;
}

bool AllHiragana(const std::u16string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(),
                                   [](char16_t c) { return c >= u'\u3041' && c <= u'\u3096'; });
}

bool HoldsKanji(const std::u16string& s) {
  return std::any_of(s.begin(), s.end(),
                     [](char16_t c) { return (c >= u'\u4E00' && c <= u'\u9FFF') || c == u'々'; });
}

bool TagBegins(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<uint8_t> WriteRuleBlock(std::vector<Rule> rules) {
  std::stable_sort(rules.begin(), rules.end(),
                   [](const Rule& a, const Rule& b) { return a.reading < b.reading; });
  std::vector<Bytes> blocks[5];
  for (size_t i = 0; i < rules.size(); ++i) {
    const Rule& r = rules[i];
    const bool beforeNoun = r.condition.kind == RuleCondition::kBeforeNoun;
    // The whole clause reading (target 1), matched exactly or as its
    // beginning; or the stem (target 2), exactly and with no punctuation.
    Bytes premise = r.stem ? Bytes{0x1F, 2, 1, 0, static_cast<uint8_t>(r.reading.size())}
                           : Bytes{0x1F, 1, static_cast<uint8_t>(r.prefix ? 2 : 1),
                                   beforeNoun ? uint8_t{0} : kPermitBoth,
                                   static_cast<uint8_t>(r.reading.size())};
    premise.insert(premise.end(), r.reading.begin(), r.reading.end());
    blocks[0].push_back(premise);
    Bytes sub = {0x1F, static_cast<uint8_t>(r.reading.size())};
    sub.insert(sub.end(), r.reading.begin(), r.reading.end());
    sub.push_back(static_cast<uint8_t>(2 * r.notation.size()));
    for (char16_t u : r.notation) {
      sub.push_back(static_cast<uint8_t>(u & 0xFF));
      sub.push_back(static_cast<uint8_t>(u >> 8));
    }
    sub.push_back(r.pos);
    blocks[1].push_back(sub);
    // On the clause before (target 2), which must hold (mode 1).
    if (r.condition.kind == RuleCondition::kAncillaryEnds) {
      const std::string& y = r.condition.reading;
      Bytes c = {0x07, 1, 2, 2, 0x1F, 3, 3, kPermitBoth, static_cast<uint8_t>(y.size())};
      c.insert(c.end(), y.begin(), y.end());
      blocks[2].push_back(c);
    } else if (r.condition.kind == RuleCondition::kAncillaryIs) {
      // The ancillary reading (3), exactly (1), punctuation after it allowed.
      const std::string& y = r.condition.reading;
      Bytes c = {0x07, 1, 2, 2, 0x1F, 3, 1, kPermitBoth, static_cast<uint8_t>(y.size())};
      c.insert(c.end(), y.begin(), y.end());
      blocks[2].push_back(c);
    } else if (r.condition.kind == RuleCondition::kClauseIs) {
      // The whole reading (1), exactly (1), with nothing after it.
      const std::string& y = r.condition.reading;
      Bytes c = {0x07, 1, 2, 2, 0x1F, 1, 1, 0, static_cast<uint8_t>(y.size())};
      c.insert(c.end(), y.begin(), y.end());
      blocks[2].push_back(c);
    } else if (beforeNoun) {
      // The clause after it (target 6) a noun or sahen noun (test 1:17)
      // or a sahen noun with する (test 1:36, 再|ログインして), and the
      // clause before it (target 2) no adnominal (test 1:24, mode 2: must
      // not hold; met where there is none).
      const size_t noun = blocks[2].size();
      blocks[2].push_back({0x07, 1, 6, 4, 0x03, 1, 17});
      blocks[2].push_back({0x07, 1, 6, 4, 0x03, 1, 36});
      Bytes either = {0x07, 1, 6, 5, 0x03, 2};
      Put32(either, static_cast<uint32_t>(noun));
      Put32(either, static_cast<uint32_t>(noun + 1));
      blocks[2].push_back(either);
      blocks[2].push_back({0x07, 2, 2, 4, 0x03, 1, 24});
    } else {
      blocks[2].push_back({0x07, 1, 2, 4, 0x03, r.condition.group, r.condition.item});
    }
    Bytes set = {0x07, 1, static_cast<uint8_t>(beforeNoun ? 2 : 1)};
    Put32(set, static_cast<uint32_t>(blocks[2].size() - (beforeNoun ? 2 : 1)));
    if (beforeNoun) Put32(set, static_cast<uint32_t>(blocks[2].size() - 1));
    blocks[3].push_back(set);
    Bytes rule = {0x1F};
    Put32(rule, RuleId(i));
    Put32(rule, static_cast<uint32_t>(i));
    Put32(rule, static_cast<uint32_t>(i));
    rule.push_back(1);
    Put32(rule, static_cast<uint32_t>(i));
    blocks[4].push_back(rule);
  }
  Bytes body;
  uint32_t offsets[5];
  const uint32_t start = 8 + 9 + 4 * 5;
  for (int b = 0; b < 5; ++b) {
    offsets[b] = start + static_cast<uint32_t>(body.size());
    PutBlock(body, blocks[b]);
  }
  Bytes out = {8, 0, 0, 0, 1, 0, 0, 0};
  Put32(out, 9 + 4 * 5);
  Put32(out, 1);
  out.push_back(0x1F);
  for (uint32_t o : offsets) Put32(out, o);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

bool ParseRuleText(const std::string& text, std::vector<Rule>* rules, std::string* error) {
  return mkdic::ForEachTextLine(text, [&](std::string_view line, int number) {
    if (line[0] == '#') return true;
    const auto f = Fields(line);
    auto fail = [&](const std::string& why) {
      *error = "rule line " + std::to_string(number) + ": " + why;
      return false;
    };
    // A sixth field may say why the rule was made.
    if (f.size() != 5 && !(f.size() == 6 && !f[5].empty() && f[5][0] == '#'))
      return fail("five tab-separated fields expected");
    Rule r;
    r.reading = CodeOf(f[0]);
    if (r.reading.empty() || r.reading.size() > 255) return fail("the reading is no kana");
    if (!mkdic::Utf8ToUtf16(f[1], &r.notation) || r.notation.empty() || r.notation.size() > 100)
      return fail("the notation is not 1 to 100 units of UTF-8");
    const int pos = std::atoi(std::string(f[2]).c_str());
    if (pos < 1 || pos > 70) return fail("the part of speech is not 1 to 70");
    r.pos = static_cast<uint8_t>(pos);
    if (f[3] != "exact" && f[3] != "prefix" && f[3] != "stem")
      return fail("the match is exact, prefix or stem");
    r.prefix = f[3] == "prefix";
    r.stem = f[3] == "stem";
    const std::string cond(f[4]);
    unsigned group = 0, item = 0;
    if (cond.rfind("ends:", 0) == 0) {
      r.condition.reading = CodeOf(cond.substr(5));
      if (r.condition.reading.empty()) return fail("the ancillary reading is no kana");
    } else if (cond.rfind("anc:", 0) == 0) {
      r.condition.kind = RuleCondition::kAncillaryIs;
      r.condition.reading = CodeOf(cond.substr(4));
      if (r.condition.reading.empty()) return fail("the ancillary reading is no kana");
    } else if (cond.rfind("is:", 0) == 0) {
      r.condition.kind = RuleCondition::kClauseIs;
      r.condition.reading = CodeOf(cond.substr(3));
      if (r.condition.reading.empty()) return fail("the clause reading is no kana");
    } else if (cond == "before-noun") {
      r.condition.kind = RuleCondition::kBeforeNoun;
    } else if (std::sscanf(cond.c_str(), "special:%u:%u", &group, &item) == 2 && group >= 1 &&
               group <= 8 && item <= 255) {
      r.condition.kind = RuleCondition::kSpecial;
      r.condition.group = static_cast<uint8_t>(group);
      r.condition.item = static_cast<uint8_t>(item);
    } else {
      return fail(
          "the condition is ends:<kana>, is:<kana>, anc:<kana>, special:<group>:<item> or "
          "before-noun");
    }
    rules->push_back(r);
    return true;
  });
}

std::string FormatRuleText(const std::vector<Rule>& rules) {
  std::string out;
  for (const Rule& r : rules) {
    out += mkdic::ReadingCodeToDisplay(r.reading) + '\t' + mkdic::Utf16ToUtf8(r.notation) + '\t' +
           std::to_string(r.pos) + '\t' + (r.stem ? "stem" : r.prefix ? "prefix" : "exact") + '\t';
    if (r.condition.kind == RuleCondition::kAncillaryEnds) {
      out += "ends:" + mkdic::ReadingCodeToDisplay(r.condition.reading);
    } else if (r.condition.kind == RuleCondition::kClauseIs) {
      out += "is:" + mkdic::ReadingCodeToDisplay(r.condition.reading);
    } else if (r.condition.kind == RuleCondition::kAncillaryIs) {
      out += "anc:" + mkdic::ReadingCodeToDisplay(r.condition.reading);
    } else if (r.condition.kind == RuleCondition::kBeforeNoun) {
      out += "before-noun";
    } else {
      out += "special:" + std::to_string(r.condition.group) + ":" +
             std::to_string(r.condition.item);
    }
    char figures[64];
    std::snprintf(figures, sizeof figures, "\t# %.2f %.2f", r.log10Prob, r.margin);
    out += figures;
    out += '\n';
  }
  return out;
}

std::vector<Rule> GenerateRules(const mkdic::DicModel& model, const mkdic::KkcBigramModel& kkc,
                                const RuleOptions& options, RuleReport* report) {
  *report = RuleReport();
  std::vector<Rule> rules;
  std::vector<std::pair<std::string, int64_t>> particles;
  for (const std::string& p : options.particles) {
    const int64_t unit = kkc.UnitOfKey(p + "/" + p);
    const std::string code = mkdic::ReadingCodeOf(p);
    if (unit >= 0 && !code.empty()) particles.push_back({code, unit});
  }
  for (size_t at = 0; at < model.records.size(); ++at) {
    const mkdic::DicRecord& record = model.records[at];
    if (record.words.size() < 2) continue;
    // The rule may take a clause whose reading goes on after the word (its
    // particles) only where no longer reading of the dictionary begins
    // with the word's: there the clause could hold a longer word, which
    // the rule would cut. The records are sorted, so such a reading comes
    // next.
    const bool longer = at + 1 < model.records.size() &&
                        model.records[at + 1].reading.compare(0, record.reading.size(),
                                                              record.reading) == 0;
    const mkdic::DicWord& first = record.words[0];
    auto number = [&](const mkdic::DicWord& w) {
      return w.sources.empty() || w.sources[0] >= model.tags.size()
                 ? 0
                 : NounNumber(model.tags[w.sources[0]]);
    };
    if (number(first) == 0) continue;
    const int64_t firstUnit = kkc.Unit(record.reading, first.notation);
    if (firstUnit < 0) continue;
    ++report->readings;
    for (const auto& [code, particle] : particles) {
      const Rule* best = nullptr;
      Rule candidate;
      for (size_t k = 1; k < record.words.size(); ++k) {
        const mkdic::DicWord& w = record.words[k];
        const int pos = number(w);
        if (pos == 0 || w.notation == first.notation) continue;
        // The model does not tell classes apart: where the reading has the
        // notation also as a word of another class (寝 the verb stem, ら the
        // suffix), the pair's probability speaks for that word as much.
        const bool shared = std::any_of(record.words.begin(), record.words.end(),
                                        [&](const mkdic::DicWord& o) {
                                          return o.notation == w.notation && number(o) == 0;
                                        });
        if (shared) continue;
        const int64_t unit = kkc.Unit(record.reading, w.notation);
        bool seen = false;
        if (unit < 0) continue;
        const double p = kkc.Bigram(particle, unit, &seen);
        const double margin = p - kkc.Bigram(particle, firstUnit, nullptr);
        // Only a pair the model saw speaks for the word.
        if (!seen || p < options.floor || margin < options.margin) continue;
        if (best != nullptr && margin <= best->margin) continue;
        candidate = Rule{record.reading, w.notation, static_cast<uint8_t>(pos), !longer,
                         RuleCondition{RuleCondition::kAncillaryEnds, code, 0, 0}, p, margin};
        best = &candidate;
      }
      if (best != nullptr) rules.push_back(*best);
    }
  }
  report->rules = rules.size();
  return rules;
}

std::vector<Rule> PredicateStemRules(const mkdic::DicModel& model, const mkdic::KkcBigramModel& kkc,
                                     const RuleOptions& options,
                                     const std::function<int(const std::string&)>& number) {
  // The case particles: after は or も the clause before is as often a
  // topic as the predicate's argument.
  //
  // After を, に, で, と and へ the argument is mostly what tells a verb's
  // homophones apart (時間を測る, 解決を図る; に 仕える over 使える at a
  // smaller margin), so the particle alone must favour a stem clearly.
  // After the subject's が the particle's favourite is mostly the verb of
  // a thing's doing (効く, 降る, 絶える over 聞く, 振る, 耐える): a person
  // does the other, and the pairs of the person nouns the model saw
  // choose it there, so that a small margin serves.
  struct Particle {
    std::string code;
    int64_t unit;
    double margin;
  };
  std::vector<Particle> particles;
  for (const char* p : {"を", "に", "が", "で", "と", "へ"}) {
    const int64_t unit = kkc.UnitOfKey(std::string(p) + "/" + p);
    const std::string code = mkdic::ReadingCodeOf(p);
    const double margin =
        std::string_view(p) == "が" ? options.subjectMargin : options.predicateMargin;
    if (unit >= 0 && !code.empty()) particles.push_back({code, unit, margin});
  }
  std::vector<Rule> rules;
  for (const mkdic::DicRecord& record : model.records) {
    if (record.words.size() < 2) continue;
    // Each word's class: a predicate's user part of speech, or 0.
    std::vector<int> cls(record.words.size(), 0);
    std::vector<int> any(record.words.size(), 0);
    for (size_t k = 0; k < record.words.size(); ++k) {
      const mkdic::DicWord& w = record.words[k];
      if (w.sources.empty() || w.sources[0] >= model.tags.size()) continue;
      const std::string& tag = model.tags[w.sources[0]];
      any[k] = number(tag);
      if (tag.rfind("動詞,自立,", 0) == 0 || tag.rfind("形容詞,自立,", 0) == 0) cls[k] = any[k];
    }
    for (size_t f = 0; f < record.words.size(); ++f) {
      if (cls[f] == 0) continue;
      // The first word of its class only: the others are its rivals.
      bool earlier = false;
      for (size_t k = 0; k < f; ++k) earlier = earlier || cls[k] == cls[f];
      if (earlier || !HoldsKanji(record.words[f].notation)) continue;
      const int64_t firstUnit = kkc.Unit(record.reading, record.words[f].notation);
      if (firstUnit < 0) continue;
      for (const auto& [code, particle, least] : particles) {
        Rule best;
        bool found = false;
        for (size_t k = f + 1; k < record.words.size(); ++k) {
          const mkdic::DicWord& w = record.words[k];
          if (cls[k] != cls[f] || w.notation == record.words[f].notation || !HoldsKanji(w.notation))
            continue;
          bool shared = false;
          for (size_t o = 0; o < record.words.size(); ++o)
            shared = shared || (record.words[o].notation == w.notation && any[o] != cls[k]);
          if (shared) continue;
          const int64_t unit = kkc.Unit(record.reading, w.notation);
          if (unit < 0) continue;
          bool seen = false;
          const double p = kkc.Bigram(particle, unit, &seen);
          const double margin = p - kkc.Bigram(particle, firstUnit, nullptr);
          if (!seen || p < options.floor || margin < least) continue;
          if (found && margin <= best.margin) continue;
          best = Rule{record.reading, w.notation, static_cast<uint8_t>(cls[k]), false,
                      RuleCondition{RuleCondition::kAncillaryIs, code, 0, 0}, p, margin, true};
          found = true;
        }
        if (found) rules.push_back(best);
      }
    }
  }
  return rules;
}

std::vector<Rule> PrefixRules(const mkdic::DicModel& model, const mkdic::KkcBigramModel& kkc,
                              const std::function<int(const std::string&)>& number) {
  auto tagOf = [&](const mkdic::DicWord& w) -> const std::string* {
    if (w.sources.empty() || w.sources[0] >= model.tags.size()) return nullptr;
    return &model.tags[w.sources[0]];
  };
  std::vector<Rule> rules;
  for (const mkdic::DicRecord& record : model.records) {
    if (record.words.size() < 2) continue;
    const mkdic::DicWord& first = record.words[0];
    const std::string* firstTag = tagOf(first);
    if (firstTag == nullptr || firstTag->rfind("名詞,", 0) != 0 ||
        firstTag->rfind("名詞,接尾,", 0) == 0 || !HoldsKanji(first.notation))
      continue;
    const int64_t firstUnit = kkc.Unit(record.reading, first.notation);
    if (firstUnit < 0) continue;
    for (size_t k = 1; k < record.words.size(); ++k) {
      const mkdic::DicWord& w = record.words[k];
      const std::string* tag = tagOf(w);
      if (tag == nullptr || tag->rfind("接頭詞,名詞接続,", 0) != 0 || !HoldsKanji(w.notation) ||
          w.notation == first.notation)
        continue;
      // The reading's first prefix decides: the lookup shows it.
      const int64_t unit = kkc.Unit(record.reading, w.notation);
      const int pos = number(*tag);
      if (unit >= 0 && pos >= 1 && pos <= 70 && kkc.Unigram(unit) >= kkc.Unigram(firstUnit)) {
        Rule r;
        r.reading = record.reading;
        r.notation = w.notation;
        r.pos = static_cast<uint8_t>(pos);
        r.condition.kind = RuleCondition::kBeforeNoun;
        r.log10Prob = kkc.Unigram(unit);
        r.margin = kkc.Unigram(unit) - kkc.Unigram(firstUnit);
        rules.push_back(r);
      }
      break;
    }
  }
  return rules;
}

std::vector<Rule> KanaUseRules(const mkdic::DicModel& model,
                               const std::vector<LexiconEntry>& lexicon,
                               const std::function<int(const std::string&)>& number) {
  std::vector<std::u16string> quoting, adverbs;
  std::map<std::u16string, std::vector<std::string>> verbs;  // plain form: its rows
  for (const LexiconEntry& e : lexicon) {
    if (TagBegins(e.tag, "助詞,格助詞,引用,")) quoting.push_back(e.surface);
    if (!AllHiragana(e.surface)) continue;
    if (TagBegins(e.tag, "副詞,")) adverbs.push_back(e.surface);
    if (TagBegins(e.tag, "動詞,自立,") && e.form == "基本形") verbs[e.surface].push_back(e.tag);
  }
  auto among = [](const std::vector<std::u16string>& list, const std::u16string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  std::vector<Rule> rules;
  for (const LexiconEntry& e : lexicon) {
    const bool particle = TagBegins(e.tag, "助詞,格助詞,連語,");
    if (!(particle || TagBegins(e.tag, "連体詞,")) || !AllHiragana(e.surface)) continue;
    for (size_t cut = 1; cut + 1 < e.surface.size(); ++cut) {
      const std::u16string head = e.surface.substr(0, cut), tail = e.surface.substr(cut);
      if (!(particle ? among(quoting, head) : among(adverbs, head))) continue;
      const auto verb = verbs.find(tail);
      if (verb == verbs.end()) continue;
      // The stem the dictionary stores: the plain form less its ending.
      const std::u16string stem = tail.substr(0, tail.size() - 1);
      const std::string reading = mkdic::ReadingCodeOf(mkdic::Utf16ToUtf8(stem));
      const mkdic::DicRecord* record = reading.empty() ? nullptr : model.Find(reading);
      if (record == nullptr) continue;
      for (const std::string& tag : verb->second) {
        auto of = [&](const mkdic::DicWord& w) {
          return !w.sources.empty() && w.sources[0] < model.tags.size() &&
                 model.tags[w.sources[0]] == tag;
        };
        const bool kana = std::any_of(record->words.begin(), record->words.end(),
                                      [&](const mkdic::DicWord& w) {
                                        return of(w) && w.notation == stem;
                                      });
        const bool kanji = std::any_of(record->words.begin(), record->words.end(),
                                       [&](const mkdic::DicWord& w) {
                                         return of(w) && HoldsKanji(w.notation);
                                       });
        const int pos = number(tag);
        if (!kana || !kanji || pos < 1 || pos > 70) continue;
        Rule r;
        r.reading = reading;
        r.notation = stem;
        r.pos = static_cast<uint8_t>(pos);
        r.stem = true;
        r.condition.kind = particle ? RuleCondition::kAncillaryEnds : RuleCondition::kClauseIs;
        r.condition.reading = mkdic::ReadingCodeOf(mkdic::Utf16ToUtf8(head));
        if (r.condition.reading.empty()) continue;
        const bool again = std::any_of(rules.begin(), rules.end(), [&](const Rule& o) {
          return o.reading == r.reading && o.notation == r.notation && o.pos == r.pos &&
                 o.condition.kind == r.condition.kind &&
                 o.condition.reading == r.condition.reading;
        });
        if (!again) rules.push_back(r);
      }
    }
  }
  return rules;
}

}  // namespace mkcontext
