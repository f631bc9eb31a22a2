/*
 * Checks how a dictionary lemma, given as a notation and a reading, is cut to the stems that are
 * stored. Each table row pairs a rule with a lemma and runs through MakeStems. The first table
 * compares the stems that come out, the second the fault that refuses the lemma.
 */
#include "tools/mkdic/stem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mkdic/utf8.h"

namespace mkdic {
namespace {

// The defaults leave a rule that only cuts, so a row spells out just the parts it tests.
StemRule Rule(StemRule::Cut cut, std::u16string drop = u"", std::vector<char16_t> vary = {},
              bool noDigit = false) {
  StemRule r;
  r.cut = cut;
  r.dropKana = drop;
  r.variants = vary;
  r.noDigit = noDigit;
  return r;
}

// "notation/reading" of each stem, for readable comparisons.
std::string Show(const std::vector<Stem>& stems) {
  // Joining the stems into one string lets a single comparison check their number, their order and
  // both spellings.
  std::string s;
  for (const Stem& st : stems) {
    if (!s.empty()) s += " ";
    s += Utf16ToUtf8(st.notation) + "/" + Utf16ToUtf8(st.reading);
  }
  return s;
}

TEST(Stem, CutsTheInflectingKana) {
  using Cut = StemRule::Cut;
  // The dropped ending is given in katakana and taken off both sides: スル turns 察する/サッスル into 察/サッ.
  // With variants, the last kana of the cut reading is replaced by each in the order listed, so
  // 来る/クル is cut to 来/ク and also gives 来/コ and 来/キ. A notation whose stem ends in that kana
  // changes with it, as やってく becomes やってこ.
  struct Case {
    const char* name;
    StemRule rule;
    std::u16string notation, reading;
    std::string stems;
  } cases[] = {
      {"noun stays whole", Rule(Cut::kWhole), u"学校", u"ガッコウ", "学校/ガッコウ"},
      {"godan drops its last kana", Rule(Cut::kDropLast), u"書く", u"カク", "書/カ"},
      {"行く keeps 行", Rule(Cut::kDropLast), u"行く", u"イク", "行/イ"},
      {"問う", Rule(Cut::kDropLast), u"問う", u"トウ", "問/ト"},
      {"くださる keeps four kana", Rule(Cut::kDropLast), u"くださる", u"クダサル", "くださ/クダサ"},
      {"ichidan drops る", Rule(Cut::kDropKana, u"ル"), u"食べる", u"タベル", "食べ/タベ"},
      {"adjective drops い", Rule(Cut::kDropKana, u"イ"), u"高い", u"タカイ", "高/タカ"},
      {"いい keeps い", Rule(Cut::kDropKana, u"イ"), u"いい", u"イイ", "い/イ"},
      {"サ変 drops する", Rule(Cut::kDropKana, u"スル"), u"察する", u"サッスル", "察/サッ"},
      {"ザ変 drops ずる", Rule(Cut::kDropKana, u"ズル"), u"信ずる", u"シンズル", "信/シン"},
      {"a hiragana reading folds to katakana", Rule(Cut::kWhole), u"薫", u"かほる", "薫/カホル"},
      {"a katakana notation matches its reading", Rule(Cut::kDropLast), u"ググる", u"ググル",
       "ググ/ググ"},
      {"カ変 with a kanji stem keeps 来 for every syllable",
       Rule(Cut::kDropKana, u"ル", {u'ク', u'コ', u'キ'}), u"来る", u"クル", "来/ク 来/コ 来/キ"},
      {"カ変 in kana changes the notation too",
       Rule(Cut::kDropKana, u"ル", {u'ク', u'コ', u'キ'}), u"やってくる", u"ヤッテクル",
       "やってく/ヤッテク やってこ/ヤッテコ やってき/ヤッテキ"},
      {"する gives four stems", Rule(Cut::kDropKana, u"ル", {u'ス', u'シ', u'セ', u'サ'}),
       u"する", u"スル", "す/ス し/シ せ/セ さ/サ"},
      {"kanji numerals pass the digit rule", Rule(Cut::kWhole, u"", {}, true), u"百", u"ヒャク",
       "百/ヒャク"},
  };
  for (const Case& c : cases) {
    std::vector<Stem> stems;
    EXPECT_EQ(StemFault::kNone, MakeStems(c.rule, c.notation, c.reading, &stems)) << c.name;
    EXPECT_EQ(c.stems, Show(stems)) << c.name;
  }
}

TEST(Stem, RefusesLemmasTheRuleDoesNotFit) {
  using Cut = StemRule::Cut;
  // Each row breaks one condition. 見る/ミル loses its ル properly, but the ミ left over is none of ク,
  // コ, キ. The digit row is the counterpart of 百 in the table above, which passes under the same
  // rule.
  struct Case {
    const char* name;
    StemRule rule;
    std::u16string notation, reading;
    StemFault fault;
  } cases[] = {
      {"no い at the end", Rule(Cut::kDropKana, u"イ"), u"ええ", u"エエ", StemFault::kEndingMismatch},
      {"notation ends in ー where the reading has イ", Rule(Cut::kDropKana, u"イ"), u"かっこいー",
       u"カッコイイ", StemFault::kEndingMismatch},
      {"notation without the inflecting kana", Rule(Cut::kDropLast), u"書", u"カク",
       StemFault::kEndingMismatch},
      // The ending is written back in hiragana: イイ would come out as イい.
      {"inflecting kana in katakana", Rule(Cut::kDropKana, u"イ"), u"イイ", u"イイ",
       StemFault::kEndingMismatch},
      {"last kana in katakana", Rule(Cut::kDropLast), u"ダブル", u"ダブル",
       StemFault::kEndingMismatch},
      {"nothing left", Rule(Cut::kDropKana, u"ル"), u"る", u"ル", StemFault::kEmptyStem},
      {"full-width digit", Rule(Cut::kWhole, u"", {}, true), u"５", u"ゴ",
       StemFault::kDigitNotation},
      {"stem syllable outside the variants", Rule(Cut::kDropKana, u"ル", {u'ク', u'コ', u'キ'}),
       u"見る", u"ミル", StemFault::kVariantMismatch},
  };
  for (const Case& c : cases) {
    std::vector<Stem> stems;
    EXPECT_EQ(c.fault, MakeStems(c.rule, c.notation, c.reading, &stems)) << c.name;
    // A refusal must add no stem, so a caller can't pick up a half-made list along with the fault.
    EXPECT_TRUE(stems.empty()) << c.name;
  }
}

}  // namespace
}  // namespace mkdic
