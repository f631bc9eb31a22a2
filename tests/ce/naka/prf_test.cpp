// Proof-reading over a session's composition: the morpheme list of a
// clause and its class rules, the comments and the explanation view, the
// ra-nuki, sa-ire and passive checks with their corrections, the pass's
// order and what it leaves on offer, and the corrected texts offered as
// side candidates.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/kousei_mode.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/kousei_cmnt_data.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/prf_fixture.h"
#include "ce/soto/key_session.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/explain_view.h"

namespace {

using quibtest::Data;

using quibtest::PrfTest;
using quibtest::S;
using quibtest::W;

// ---- The morpheme list ------------------------------------------------------------

TEST_F(PrfTest, TheWordNumberGatesTheParseAndAWordWithoutAncillaryPartIsOneMorpheme) {
  // All cases lack an ancillary part, so the word number and, for 0x80000000, the first reading
  // unit decide the result: ｣ counts as one morpheme, ｱ with the same number fails. A parse that
  // fails returns 0.
  const struct {
    const char* what;
    std::u16string reading;
    DWORD no;
    short count;
  } cases[] = {
      {"a dictionary word", u"ｲﾇ", 0x10, 1},
      {"no word number", u"ｲﾇ", 0, 1},
      {"a closing mark of no word", u"｣", 0x80000000, 1},
      {"another first code of no word", u"ｱ", 0x80000000, 0},
      {"a marked joined word", u"ｲﾇ", 0x20000000, 1},
      {"an unmarked source word", u"ｲﾇ", 0x04000000, 0},
  };
  for (const auto& c : cases) {
    Clauses({{c.reading, u"犬"}});
    Word(0, 1, 0, 0, c.no);
    CBunsetu view(ce_, session_, 0);
    tag_KEITAISO list[tag_KEITAISO::kListSize] = {};
    EXPECT_EQ(c.count, analysis_->PrfParseFuzokugo(view, list)) << c.what;
    if (c.count == 1) {
      // The single morpheme spans the whole reading, since an end is counted in reading units.
      EXPECT_EQ(c.reading.size(), list[0].end) << c.what;
      EXPECT_EQ(0, list[1].end) << c.what << ": the caller's clearing ends the list";
    }
  }
  // A search that would start at 60 or beyond fails at once.
  CBunsetu view(ce_, session_, 0);
  KHTBL row;
  // The loop below works on this row, so it has to be filled from the clause before the call.
  analysis_->PrfSetKohoBuf(view, &row);
  tag_KEITAISO list[tag_KEITAISO::kListSize] = {};
  list[0].end = 60;
  // The search continues from the end of the record before it, here 60, and gives up without
  // adding a morpheme.
  EXPECT_EQ(0, analysis_->PrfFuzoLoop(&row, view, 0, list, -1));
}

TEST_F(PrfTest, TheClassRulesOfAParse) {
  // The rules rewrite the list in place. In ｱﾙﾉﾆ the records ending at 3 and 4 become one that
  // ends at 4 and keeps the class 0x01. In ｱﾗｽﾞ｡ the record of the stop is removed, and the one
  // before it changes from 0x40 to 0x20.
  const struct {
    const char* what;
    std::u16string reading;
    std::vector<tag_KEITAISO> parsed;
    std::vector<tag_KEITAISO> expected;
  } cases[] = {
      {"ｽﾞ before a full stop: the stop goes, the class 0x40 turns 0x20", u"ｱﾗｽﾞ｡",
       {{2, 0x00}, {4, 0x40}, {5, 0x01}},
       {{2, 0x00}, {4, 0x20}}},
      {"ﾉ and ﾆ after an attributive morpheme are one ﾉﾆ", u"ｱﾙﾉﾆ",
       {{2, 0x10}, {3, 0x03}, {4, 0x01}},
       {{2, 0x10}, {4, 0x01}}},
      {"a final ｶ of 0x01 ends as 0x03", u"ﾅﾆｶ", {{2, 0x00}, {3, 0x01}}, {{2, 0x00}, {3, 0x03}}},
      {"a final ﾝ of 0x80 ends as 0x03", u"ﾀﾞﾝ", {{2, 0x00}, {3, 0x80}}, {{2, 0x00}, {3, 0x03}}},
      {"ﾉ of 0x03 before a word", u"ｱﾉﾃﾞ", {{1, 0x00}, {2, 0x03}, {4, 0x20}},
       {{1, 0x00}, {2, 0x81}, {4, 0x20}}},
      {"one-word rule", u"ｲｷﾏｽ", {{2, 0x00}, {4, 0x03}}, {{2, 0x00}, {4, 0x20}}},
      {"two-word rule", u"ｿｳﾄｲｳｶ", {{2, 0x00}, {5, 0x00}, {6, 0x03}},
       {{2, 0x00}, {5, 0x20}, {6, 0x03}}},
  };
  for (const auto& c : cases) {
    // The rules compare the reading with the records, so the notation is a mere placeholder.
    Clauses({{c.reading, u"x"}});
    CBunsetu view(ce_, session_, 0);
    tag_KEITAISO list[tag_KEITAISO::kListSize] = {};
    for (size_t i = 0; i < c.parsed.size(); ++i) list[i] = c.parsed[i];
    analysis_->ModifyFuzoResult(view, list);
    // Runs one record past the expected ones and wants zeros there. A rule that removes a record
    // must also clear the slot it frees, or the list would seem to go on.
    for (size_t i = 0; i <= c.expected.size(); ++i) {
      const tag_KEITAISO want = i < c.expected.size() ? c.expected[i] : tag_KEITAISO{};
      EXPECT_EQ(want.end, list[i].end) << c.what << " record " << i;
      EXPECT_EQ(want.cls, list[i].cls) << c.what << " record " << i;
    }
  }
}

// ---- Comments and explanations ----------------------------------------------------

std::vector<std::u16string> Lines(const CExplainView& v) {
  // Collects the text of each line in display order, so that a test can compare a whole view at
  // once.
  std::vector<std::u16string> out;
  for (int i = 0; i < v.GetDataNum(); ++i) {
    CExplainViewLn ln;
    v.GetDataLn(i, &ln);
    out.push_back(S(ln.m_pText));
  }
  return out;
}

// first and second are the texts inserted into an explanation; what they mean depends on the kind.
// For PRF_EXPL_HOWTO, first is the explanation line and second the expression quoted in the
// heading.
tag_PRF_EXPLAININFO Record(LONG kind, std::u16string first = u"", std::u16string second = u"") {
  tag_PRF_EXPLAININFO r;
  r.kind = kind;
  r.first = std::move(first);
  r.second = std::move(second);
  return r;
}

TEST_F(PrfTest, EachExplanationKindShowsOnceAtItsLastRecord) {
  CExplainView view;
  analysis_->PrfSetExplanation(view, {Record(PRF_EXPL_RANUKI), Record(PRF_EXPL_SAIRE),
                                      Record(PRF_EXPL_RANUKI)});
  const std::vector<std::u16string> lines = Lines(view);
  // The ra-nuki group takes indexes 0 to 7, so the sa-ire heading is at 8 and the group ends at
  // 16. A second ra-nuki group would raise the count to 25. The assertion must stop the test,
  // since fixed indexes are read next.
  ASSERT_EQ(17u, lines.size()) << "a heading and 7 lines, a heading and 8 lines";
  EXPECT_EQ(u"ら抜き表現", lines[0]);
  EXPECT_EQ(u"(誤)見れる", lines[3]);
  EXPECT_EQ(u"さ入れ表現", lines[8]);
  EXPECT_EQ(u"解説表示", S(view.GetExplainToolTip())) << "neither heading names a text";
  CExplainViewLn heading;
  view.GetDataLn(0, &heading);
  // Heading lines are recognised by this kind value.
  EXPECT_EQ(static_cast<DWORD>(2), heading.m_dwKind);

  CExplainView howTo;
  // Two equal records give one heading and one line, not two of each.
  analysis_->PrfSetExplanation(howTo, {Record(PRF_EXPL_HOWTO, u"ペットの例", u"犬"),
                                       Record(PRF_EXPL_HOWTO, u"ペットの例", u"犬")});
  EXPECT_EQ((std::vector<std::u16string>{u"使い方を誤りやすい表現「犬」", u"ペットの例"}),
            Lines(howTo));
  // The tool tip names a text when a heading quotes one; without a quoted text it is the plain
  // 解説表示 checked above.
  EXPECT_EQ(u"【犬】の解説表示", S(howTo.GetExplainToolTip()));

  const std::u16string longText(40, u'長');
  CExplainView mixed;
  analysis_->PrfSetExplanation(mixed, {Record(PRF_EXPL_RANUKI), Record(PRF_EXPL_HOWTO, u"x", longText)});
  // The quoted text comes first in its own brackets and the heading without a text follows in ≪≫,
  // although its record was passed first.
  const std::u16string whole = u"【" + longText + u"】≪ら抜き表現≫の解説表示";
  EXPECT_EQ(whole.substr(0, 64), S(mixed.GetExplainToolTip()));
}

TEST_F(PrfTest, ARowTakesTheGroupsTextsAndEmphasisMarksItsCharacters) {
  CExplainView view;
  analysis_->PrfSetExplanation(view, {Record(PRF_EXPL_KENJOU_RARERU, u"「まいる」")});
  ASSERT_GE(view.GetDataNum(), 4);
  CExplainViewLn first, example;
  view.GetDataLn(1, &first);
  view.GetDataLn(3, &example);
  // An rfind limited to position 0 is a test for a prefix: the group's text must be inserted right
  // after 謙譲語.
  EXPECT_EQ(0, S(first.m_pText).rfind(u"謙譲語「まいる」は自分の側を", 0));
  const std::u16string text = u"(誤)教授が先にまいられました";
  ASSERT_EQ(text, S(example.m_pText));
  // Attributes are held per unit. The eight units of (誤)教授が先に are plain, and the emphasis runs
  // from ま to the end of the line.
  for (size_t i = 0; i < text.size(); ++i)
    EXPECT_EQ(i < 8 ? 0 : 1, example.m_pAttr[i]) << "unit " << i;
}

TEST_F(PrfTest, AConfirmedClauseTakesNoComment) {
  Clauses({{u"ｲ", u"意"}});
  // One committed clause of the sentence in front of the composition.
  ce_->PreKakuFlg = 1;
  // The committed part has its own buffers. Readings take one byte per unit and notations two, so
  // the stop tables of the same one-character clause end at 1 and at 2.
  ce_->KaiBunsetuCnt = 1;
  ce_->KAI_KanaString[0] = 0xB1;
  std::memcpy(ce_->KAI_MentionString, u"亜", 2);
  ce_->KAI_KanaStopTbl[0] = 0, ce_->KAI_KanaStopTbl[1] = 1;
  ce_->KAI_MentionStopTbl[0] = 0, ce_->KAI_MentionStopTbl[1] = 2;
  // Built without a clause index and after the committed clause is in place, so this view counts
  // the committed clause first and the composition starts at index 1.
  CBunsetu view(ce_, session_);
  ASSERT_EQ(1, view.GetKakuteiCount());
  // Index 0 is the committed clause: the call answers 0 and no comment appears anywhere.
  EXPECT_EQ(0, analysis_->PrfSetResult(view, 0, 0, W(u"受身表現")));
  EXPECT_EQ(u"", Comment(0));
  // Comments are stored by composition clause, so the committed count is taken off: index 1 of the
  // view becomes clause 0.
  EXPECT_EQ(1, analysis_->PrfSetResult(view, 1, 0, W(u"受身表現")));
  EXPECT_EQ(u"受身表現", Comment(0)) << "the composition's first clause";
  EXPECT_EQ(4, analysis_->PrfCheckCancelRepeatedNameChange(0));
}

// ---- Ra-nuki, sa-ire and passive ---------------------------------------------------

// 見れる: the potential verb whose stem 見れ drops the ら.
constexpr BYTE kIchidan = 0x40;

class RanukiTest : public PrfTest {
 protected:
  // The stem 見れ already contains れ, so only ﾙ is left as ancillary part. The word number is a
  // parameter because one of its bits forbids the correction.
  void Mireru(DWORD no = 0x10) {
    Clauses({{u"ﾐﾚﾙ", u"見れる"}});
    Word(0, 2, 1, 0, no, {{15, kIchidan}, {3, 0x01}});
  }
  // させれる after a godan-less verb (来: byte 15 0x04), and 読まさせる.
  void Saseru() {
    Clauses({{u"ｺｻｾﾚﾙ", u"来させれる"}});
    Word(0, 1, 4, 0, 0x10, {{15, 0x04}, {19, 0x80}});
  }
  void Yomasaseru() {
    Clauses({{u"ﾖﾏｻｾﾙ", u"読まさせる"}});
    Word(0, 1, 4, 1, 0x10, {{15, 0x80}, {19, 0x80}});
  }
  // Runs the check on whatever clause is laid out and returns its comment. Earlier comments are
  // cleared first, so the result belongs to this run and this mode. The explanation kind is
  // verified on each call, whichever wording is chosen.
  std::u16string Chk(int mode) {
    Mode(CKouseiMode::KOUSEI_RANUKI, mode);
    cmnt_->initCmnt(0);
    CBunsetu view(ce_, session_, 0);
    tag_PRF_EXPLAININFO e;
    analysis_->PrfChkRanuki(view, e);
    EXPECT_EQ(PRF_EXPL_RANUKI, e.kind);
    return Comment(0);
  }
};

TEST_F(RanukiTest, TheCommentNamesTheCorrectionOnlyWhenOneWillBeMade) {
  Mireru();
  EXPECT_EQ(u"ら抜き表現", Chk(1));
  CBunsetu view(ce_, session_, 0);
  // The comment depends on the mode, but the correction itself does not ask for mode 2. The
  // replacement record may be null when just the clause is to be rewritten.
  EXPECT_EQ(1, analysis_->PrfCorrectRanuki(view, nullptr)) << "still correctable in mode 1";
  EXPECT_EQ(u"見られる", Notation(0));

  // The correction above has changed the notation to 見られる, so the clause must be laid out again
  // before the next check.
  Mireru();
  EXPECT_EQ(u"ら抜き訂正", Chk(2));
  // Bit 0x01000000 of the word number blocks the correction. The comment then has to stay with 表現,
  // because 訂正 would announce a change that does not happen.
  Mireru(0x10 | 0x01000000);
  EXPECT_EQ(u"ら抜き表現", Chk(2)) << "the clause is marked not to be corrected";
  CBunsetu marked(ce_, session_, 0);
  EXPECT_EQ(0, analysis_->PrfCorrectRanuki1Dan(marked, nullptr));
  EXPECT_EQ(u"見れる", Notation(0));
}

TEST_F(RanukiTest, WhatIsRanukiAndSaire) {
  const struct {
    const char* what;
    std::u16string reading;
    int fuzo, encho;
    BYTE b15;
    bool ranuki, saire;
  } cases[] = {
      {"させれる", u"ｺｻｾﾚﾙ", 4, 0, 0x04, true, false},
      {"させれば", u"ｺｻｾﾚﾊﾞ", 5, 0, 0x04, false, false},
      {"せれる after a godan verb", u"ﾖﾏｾﾚﾙ", 3, 1, 0x80, true, false},
      {"読まさせる", u"ﾖﾏｻｾﾙ", 4, 1, 0x80, false, true},
      {"読ませる", u"ﾖﾏｾﾙ", 3, 1, 0x80, false, false},
  };
  for (const auto& c : cases) {
    // The notation is the same x in all cases, so the answers come from the reading and the word's
    // bits. That is how させれる and させれば are told apart: the conditional form is not reported.
    Clauses({{c.reading, u"x"}});
    Word(0, 1, c.fuzo, c.encho, 0x10, {{15, c.b15}, {19, 0x80}});
    CBunsetu view(ce_, session_, 0);
    EXPECT_EQ(c.ranuki, analysis_->PrfIsRanuki(view)) << c.what;
    EXPECT_EQ(c.saire, analysis_->PrfIsSaire(view)) << c.what;
  }
}

TEST_F(RanukiTest, EachCorrectionIsUndoneExactlyAndStylesBlockTheirs) {
  // A round trip per case: correct, compare, restore, compare. 見れる becomes 見られる by an inserted ら,
  // while 読まさせる loses its さ; restoring has to give back exactly the original. Byte 3 is set for
  // the one-step verb alone, as the causative forms are recognised by their ancillary part.
  const struct {
    const char* what;
    std::u16string reading, notation;
    int stem, fuzo, encho;
    BYTE b15, b3;
    std::u16string corrected;
    bool saire;
  } cases[] = {
      {"one-step verb", u"ﾐﾚﾙ", u"見れる", 2, 1, 0, kIchidan, 0x01, u"見られる", false},
      {"させれる", u"ｺｻｾﾚﾙ", u"来させれる", 1, 4, 0, 0x04, 0, u"来させられる", false},
      {"せれる", u"ﾖﾏｾﾚﾙ", u"読ませれる", 2, 3, 0, 0x80, 0, u"読ませられる", false},
      {"さ入れ", u"ﾖﾏｻｾﾙ", u"読まさせる", 1, 4, 1, 0x80, 0, u"読ませる", true},
  };
  for (const auto& c : cases) {
    Clauses({{c.reading, c.notation}});
    Word(0, c.stem, c.fuzo, c.encho, 0x10, {{15, c.b15}, {3, c.b3}, {19, 0x80}});
    std::vector<unsigned char> room(sizeof(tag_PRFREPLACE));
    auto& record = *reinterpret_cast<tag_PRFREPLACE*>(room.data());
    {
      CBunsetu view(ce_, session_, 0);
      const int done = c.saire ? analysis_->PrfCorrectSaire(view, &record)
                               : analysis_->PrfCorrectRanuki(view, &record);
      EXPECT_EQ(1, done) << c.what;
    }
    EXPECT_EQ(c.corrected, Notation(0)) << c.what;
    EXPECT_EQ(c.corrected, S(record.wzText)) << c.what;
    // The record describes the replacement against the original notation, so this length is that
    // of the text before the correction, while wzText already holds the corrected one.
    EXPECT_EQ(c.notation.size(), record.wReplaceLen) << c.what;
    {
      CBunsetu view(ce_, session_, 0);
      const int done = c.saire ? analysis_->PrfRestoreSaire(view) : analysis_->PrfRestoreRanuki(view);
      EXPECT_EQ(1, done) << c.what;
    }
    // The clause must be back in its original state here, because the style checks below try the
    // same correction twice more.
    EXPECT_EQ(c.notation, Notation(0)) << c.what << ": restored";
    // A regional style keeps ra-nuki, the literary style sa-ire.
    ce_->ExpressionStyle = static_cast<short>(c.saire ? 8192 : 4100);
    {
      CBunsetu view(ce_, session_, 0);
      EXPECT_EQ(0, c.saire ? analysis_->PrfCorrectSaire(view, nullptr)
                           : analysis_->PrfCorrectRanuki(view, nullptr))
          << c.what;
    }
    // The two style values are now exchanged: 4100 stops the ra-nuki correction and leaves sa-ire
    // alone, and 8192 does the reverse.
    ce_->ExpressionStyle = static_cast<short>(c.saire ? 4100 : 8192);
    {
      CBunsetu view(ce_, session_, 0);
      EXPECT_EQ(1, c.saire ? analysis_->PrfCorrectSaire(view, nullptr)
                           : analysis_->PrfCorrectRanuki(view, nullptr))
          << c.what << ": the other style does not block it";
    }
    // The style belongs to the engine and not to the clause, so without this reset it would still
    // apply to the first correction of the next case.
    ce_->ExpressionStyle = 0;
  }
}

// The inserted ら would pass a limit: the clause's 100 units of notation,
// or, with a second clause, the composition's 200 bytes, which only the
// clause view knows. Either way nothing is corrected, for both ra-less
// forms.
TEST_F(RanukiTest, ARewriteTheClauseRefusesIsNoCorrection) {
  // 1 + 98 + 1 units fill the clause's 100 exactly, so one inserted ら would make 101.
  const std::u16string full = u"見" + std::u16string(98, u'れ') + u"る";
  const struct {
    const char* what;
    std::u16string reading, notation;
    int stem, fuzo;
    BYTE b15, b3;
    size_t filler;  // units of a second clause behind it
  } cases[] = {
      {"one-row, the clause's limit", u"ﾐﾚﾙ", full, 99, 1, kIchidan, 0x01, 0},
      {"one-row, the composition's limit", u"ﾐﾚﾙ", u"見れる", 2, 1, kIchidan, 0x01, 97},
      {"causative, the composition's limit", u"ｺｻｾﾚﾙ", u"来させれる", 1, 4, 0x04, 0x00, 95},
  };
  for (const auto& c : cases) {
    std::vector<Clause> clauses = {{c.reading, c.notation}};
    // The filler brings the composition to exactly 100 units, which is 200 bytes: 3 + 97 for 見れる
    // and 5 + 95 for 来させれる. The first clause alone is far below its own limit.
    if (c.filler > 0) clauses.push_back({u"ｱ", std::u16string(c.filler, u'あ')});
    Clauses(clauses);
    Word(0, c.stem, c.fuzo, 0, 0x10, {{15, c.b15}, {3, c.b3}, {19, 0x80}});
    CBunsetu view(ce_, session_, 0);
    // Establishes that the form is recognised, so the 0 below comes from the refused rewrite and
    // not from a clause the check passes over.
    ASSERT_TRUE(analysis_->PrfIsRanuki(view)) << c.what;
    tag_PRFREPLACE record{};
    EXPECT_EQ(0, analysis_->PrfCorrectRanuki(view, &record)) << c.what;
    // The refusal must be complete: a partly shifted notation would be worse than the uncorrected
    // one.
    EXPECT_EQ(c.notation, Notation(0)) << c.what;
  }
}

TEST_F(RanukiTest, APassiveReruAfterAOneStepVerbIsItsOwnPotential) {
  Mode(CKouseiMode::KOUSEI_UKEMI, 1);
  // After a one-step stem a real passive needs ﾗﾚﾙ, so a bare ﾚﾙ there is the ra-less potential
  // and is left to the other check. A godan stem takes ﾚﾙ for its passive, and the same ending is
  // reported.
  const struct {
    const char* what;
    std::u16string reading;
    WORD split;
    BYTE b15;
    bool reported;
  } cases[] = {
      {"ﾚﾙ after a one-step verb", u"ﾐﾚﾙ", 1, kIchidan, false},
      {"ﾗﾚﾙ after it", u"ﾐﾗﾚﾙ", 1, kIchidan, true},
      {"ﾚﾙ after a godan verb", u"ﾖﾏﾚﾙ", 2, 0x80, true},
  };
  for (const auto& c : cases) {
    Clauses({{c.reading, u"x"}});
    Word(0, 1, static_cast<int>(c.reading.size()) - 1, 0, 0x10, {{15, c.b15}});
    cmnt_->initCmnt(0);
    CBunsetu view(ce_, session_, 0);
    // The first record ends with the verb and the second covers the auxiliary up to the end of the
    // reading; for ﾐﾗﾚﾙ they are 1 and 4.
    tag_KEITAISO list[tag_KEITAISO::kListSize] = {{c.split, 0x34},
                                                  {static_cast<WORD>(c.reading.size()), 0x20}};
    EXPECT_EQ(c.reported ? 1 : 0, analysis_->PrfChkUkemi(view, 2, list)) << c.what;
    EXPECT_EQ(c.reported ? u"受身表現" : u"", Comment(0)) << c.what;
  }
}

// ---- The pass ---------------------------------------------------------------------

class PassTest : public PrfTest {
 protected:
  // Three one-character clauses without an ancillary part, so a test sees the handling of the pass
  // rather than the result of a check.
  void Three() {
    Clauses({{u"ｱ", u"亜"}, {u"ｲ", u"意"}, {u"ｳ", u"宇"}});
    for (int k = 0; k < 3; ++k) Word(k, 1, 0);
  }
  // Each clause a private-use character, which the character check
  // comments wherever the pass reaches.
  void Private() {
    // Since the character check fires on each of these, the clauses that carry a comment show how
    // far a pass went.
    Clauses({{u"ｱ", u"\uE001"}, {u"ｲ", u"\uE002"}, {u"ｳ", u"\uE003"}});
    for (int k = 0; k < 3; ++k) Word(k, 1, 0);
    Mode(CKouseiMode::KOUSEI_ENVDEPCHAR, 2);
    Mode(CKouseiMode::KOUSEI_ENVDEPCHAR_KIND, 0x4);
  }
};

TEST_F(PassTest, APassFromTheLastClauseStopsWhenNothingIsPending) {
  Private();
  // The other checks are on too.
  for (auto k : {CKouseiMode::KOUSEI_JOSI, CKouseiMode::KOUSEI_SYUSYOKU, CKouseiMode::KOUSEI_HITEI,
                 CKouseiMode::KOUSEI_BROKEN, CKouseiMode::KOUSEI_KEIGO,
                 CKouseiMode::KOUSEI_KENJOUGO_KONDOU, CKouseiMode::KOUSEI_BUNTAI})
    Mode(k, 1);
  // The arguments are the mode and the clause to start from. In mode 2 the clauses from the last
  // one down to the start are checked, here just clause 2.
  EXPECT_EQ(1, analysis_->SepProofRead(2, 2, nullptr));
  EXPECT_EQ(u"環境依存文字", Comment(2));
  EXPECT_EQ(u"", Comment(1)) << "a pass from the last clause: nothing pending carries it further";
  EXPECT_EQ(u"", Comment(0));
}

TEST_F(PassTest, ModeTwoBeyondTheClausesClearsNothingAndRunsFromTheLast) {
  Private();
  cmnt_->initCmnt(0);
  // A comment planted before the pass. Whether it survives tells apart a clause that was left
  // alone from one that was cleared or checked anew.
  cmnt_->addKouseiCmntStr(1, W(u"前の指摘"));
  // Three clauses exist, so 5 is out of range and no clause lies between the start and the last
  // one.
  analysis_->SepProofRead(2, 5, nullptr);
  EXPECT_EQ(u"前の指摘", Comment(1)) << "nothing cleared";
  // Only the states below the start: none pending, so no clause is checked
  // from the last one down.
  EXPECT_EQ(u"", Comment(2));
  analysis_->SepProofRead(1, 0, nullptr);
  EXPECT_EQ(u"環境依存文字", Comment(1)) << "mode 1 clears every clause first";
}

TEST_F(PassTest, ModeTwoChecksFromTheLastClauseDownToTheStartOnly) {
  Private();
  cmnt_->initCmnt(0);
  cmnt_->addKouseiCmntStr(0, W(u"前の指摘"));
  // The range is clauses 2 and 1. Going on below the start needs something pending, such as an
  // expression that may begin in an earlier clause, and single characters leave nothing of the
  // kind.
  analysis_->SepProofRead(2, 1, nullptr);
  EXPECT_EQ(u"環境依存文字", Comment(2));
  EXPECT_EQ(u"環境依存文字", Comment(1));
  EXPECT_EQ(u"前の指摘", Comment(0))
      << "nothing pending: the clause before the start is not checked, and its comment stays";
}

// A launchable address is commented only on the first clause the pass
// was asked to check, not on the clauses after it nor before it.
TEST_F(PassTest, TheLaunchCommentGoesOnlyToTheFirstClauseOfTheRange) {
  Data(session_).m_execSubstMode = 1;
  Clauses({{u"ｱ", u"http://a"}, {u"ｲ", u"http://b"}, {u"ｳ", u"http://c"}});
  for (int k = 0; k < 3; ++k) Word(k, 8, 0, 0, 0x10 | 0x01000000);
  cmnt_->initCmnt(0);
  // The pass visits clauses 2 and 1, and both could be launched. Clause 2 stays without a comment
  // because the start of the range is clause 1.
  analysis_->SepProofRead(2, 1, nullptr);
  EXPECT_EQ(u"", Comment(0));
  EXPECT_EQ(u"起動", Comment(1));
  EXPECT_EQ(u"", Comment(2));
}

TEST_F(PassTest, ACommentOnlyPassClearsTheOfferedCorrections) {
  Three();
  Clauses({{u"ｱ", u"亜"}, {u"ﾖﾏﾚﾙ", u"読まれる"}});
  Word(0, 1, 0);
  Word(1, 1, 3, 1, 0x10, {{15, 0x80}});
  // Stands for a correction offered by an earlier pass; it no longer matches the clauses and has
  // to be gone afterwards.
  side_->Add(W(u"古い訂正"), 4, 0, 0, nullptr, 0, 0, 0);
  Mode(CKouseiMode::KOUSEI_UKEMI, 1);
  // The passive comment needs the morphemes a parse gives: the script of
  // the analyser's parse is the grammar itself, so the comment shows only
  // when the clause parses; either way nothing is offered.
  analysis_->SepProofRead(1, 0, nullptr);
  EXPECT_EQ(0, side_->GetDataNum());
}

TEST_F(PassTest, ModeNineClearsOnlyWhatIsOnOffer) {
  Three();
  EXPECT_EQ(1, analysis_->SepProofRead(9, 1, nullptr)) << "nothing on offer";
  side_->Add(W(u"訂正"), 4, 0, 0, nullptr, 0, 0, 0);
  // The answer is 1 although nothing is cleared, so the return value does not tell whether the
  // offers are gone; the count below does.
  EXPECT_EQ(1, analysis_->SepProofRead(9, 7, nullptr));
  EXPECT_EQ(1, side_->GetDataNum()) << "another clause value does nothing";
  EXPECT_EQ(1, analysis_->SepProofRead(9, 1, nullptr));
  EXPECT_EQ(0, side_->GetDataNum());
  // An unknown mode is refused with 0, unlike the calls above.
  EXPECT_EQ(0, analysis_->SepProofRead(10, 0, nullptr));
}

TEST_F(PassTest, ARaNukiClauseIsCommentedExplainedAndOffered) {
  Clauses({{u"ﾐﾚﾙ", u"見れる"}, {u"｡", u"。"}});
  Word(0, 2, 1, 0, 0x10, {{15, kIchidan}, {3, 0x01}});
  Word(1, 1, 0);
  Mode(CKouseiMode::KOUSEI_RANUKI, 1);
  EXPECT_EQ(1, analysis_->SepProofRead(1, 0, nullptr));
  EXPECT_EQ(u"ら抜き表現", Comment(0));
  using E = std::vector<std::pair<std::u16string, DWORD>>;
  // The offered text covers the whole composition: the corrected first clause with the untouched 。
  // behind it. A text of the corrected clause alone would lose the rest when chosen.
  EXPECT_EQ((E{{u"見られる。", 4}}), Side());
  EXPECT_EQ(u"見れる", Notation(0)) << "the offer leaves the clause as it was";
  // The pass creates the explanation view, and the next line dereferences it, so a null pointer
  // has to end the test here.
  ASSERT_NE(nullptr, Data(session_).m_pExplainData);
  EXPECT_EQ(u"解説表示", S(Data(session_).m_pExplainData->GetExplainToolTip()));
}

// ---- Offered corrections -----------------------------------------------------------

TEST_F(PassTest, TwoCorrectingClausesMakeOneTextWithBoth) {
  // Two ra-nuki clauses make one text with both corrections.
  Clauses({{u"ﾐﾚﾙ", u"見れる"}, {u"ｷﾚﾙ", u"着れる"}});
  Word(0, 2, 1, 0, 0x10, {{15, kIchidan}, {3, 0x01}});
  Word(1, 2, 1, 0, 0x10, {{15, kIchidan}, {3, 0x01}});
  Mode(CKouseiMode::KOUSEI_RANUKI, 1);
  // The offer is built directly, without a pass and its comments. The corrections are combined
  // into a single candidate instead of one for each clause.
  EXPECT_EQ(1, analysis_->UpdateProofCorrectString(1));
  using E = std::vector<std::pair<std::u16string, DWORD>>;
  EXPECT_EQ((E{{u"見られる着られる", 4}}), Side());
}

// A comment-data correction that answers a fixed replacement of its whole
// clause, and an alternative text when it has one.
class FixedCorrection : public CKouseiCmntData {
 public:
  // Lets a test decide the replacement itself, so that the expansion into candidates is checked
  // apart from any language rule. It passes as valid, reports a replacement and writes the given
  // texts into the record.
  FixedCorrection(const CAnalysis* analysis, short clause, WORD kind, std::u16string text,
                  DWORD flags, std::u16string alternative = u"")
      : CKouseiCmntData(analysis, clause, Record(kind)),
        text_(std::move(text)),
        flags_(flags),
        alternative_(std::move(alternative)) {}
  bool IsValidID() const override { return true; }
  int DoCheck(const CAnalysis*, const CConvertEngine*, const CBunsetu&) override {
    // The flag marks the correction as having a replacement; the answer 1 says that the check
    // applies.
    m_bReplaceAvail = 1;
    return 1;
  }
  int SetComment(const CAnalysis*, const CConvertEngine*, const CBunsetu&, tag_PRF_EXPLAININFO&,
                 int, const tag_KEITAISO*) override {
    // No comment is attached, as the tests with this class look at the offered candidates alone.
    return 0;
  }
  int getReplaceInfo(CAnalysis*, CConvertEngine*, const CBunsetu& clause, tag_PRFREPLACE& r,
                     int) override {
    // Copies the terminator too. Text and alternative must fit the buffers of the record, since no
    // length is checked here.
    std::memcpy(r.wzText, text_.c_str(), (text_.size() + 1) * sizeof(WCHAR));
    r.wTextLen = static_cast<WORD>(text_.size());
    // The clause gives its notation length in bytes and the record wants units, hence the division
    // by 2. The whole clause is replaced.
    r.wReplaceLen = static_cast<WORD>(clause.GetMentionLen() / 2);
    std::memcpy(r.wzAltText, alternative_.c_str(), (alternative_.size() + 1) * sizeof(WCHAR));
    // Flags are added with OR, so those the caller has already set in the record are kept.
    r.dwFlags |= flags_;
    return 1;
  }

 private:
  // Static because it is called while the base class is still being constructed, before the
  // members of this class exist.
  static tagCMNTGET Record(WORD kind) {
    tagCMNTGET r{};
    r.wKind = kind;
    return r;
  }
  std::u16string text_;
  DWORD flags_;
  std::u16string alternative_;
};

// The choice groups of a correction (opened by 0x01, split by 0x02, closed
// by 0x03) expand into one text per combination, at most 8; an alternative
// that replaces nothing is offered on its own, after the texts.
TEST_F(PassTest, ReplacementsWithChoiceGroupsAndAlternatives) {
  const std::u16string o(1, PRF_GROUP_OPEN), b(1, PRF_GROUP_SEPARATOR), c(1, PRF_GROUP_CLOSE);
  // One group with two choices; four of them in a row would give 16 combinations, twice the limit
  // of 8.
  const std::u16string pair = o + u"甲" + b + u"乙" + c;
  using E = std::vector<std::pair<std::u16string, DWORD>>;
  // In the limit case the last three groups use up 2 x 2 x 2 = 8 variants, so the first one stays
  // at 甲. An alternative is offered without the 意 of the second clause. Its type is 0x204 beside a
  // text and 0x200 when it stands alone.
  const struct {
    const char* what;
    WORD kind;
    std::u16string text;
    DWORD flags;
    std::u16string alternative;
    E side;
  } cases[] = {
      {"one group of three", 12, u"a" + o + u"甲" + b + u"乙" + b + u"丙" + c, PRF_REP_TEXT, u"",
       {{u"a甲意", 4}, {u"a乙意", 4}, {u"a丙意", 4}}},
      // The last group opens first: with 8 variants made, the first group
      // keeps its first choice.
      {"four groups of two stop at 8", 12, pair + pair + pair + pair, PRF_REP_TEXT, u"",
       {{u"甲甲甲甲意", 4}, {u"甲甲甲乙意", 4}, {u"甲甲乙甲意", 4}, {u"甲甲乙乙意", 4},
        {u"甲乙甲甲意", 4}, {u"甲乙甲乙意", 4}, {u"甲乙乙甲意", 4}, {u"甲乙乙乙意", 4}}},
      {"a correction with an alternative", 12, u"阿", PRF_REP_TEXT | PRF_REP_ALT, u"吾",
       {{u"阿意", 4}, {u"吾", 0x204}}},
      {"only a homophone: no text, one alternative", 14, u"", PRF_REP_ALT, u"吾",
       {{u"吾", 0x200}}},
  };
  for (const auto& k : cases) {
    Clauses({{u"ｱ", u"亜"}, {u"ｲ", u"意"}});
    Word(0, 1, 0);
    Word(1, 1, 0);
    // Offers and corrections of the case before would otherwise mix with those of this one.
    side_->Reset();
    CKouseiCmntDataList& list = cmnt_->KouseiCmntDataList();
    list.init();
    list.append(new FixedCorrection(analysis_, 0, k.kind, k.text, k.flags, k.alternative));
    EXPECT_EQ(1, analysis_->UpdateProofCorrectString(1)) << k.what;
    EXPECT_EQ(k.side, Side()) << k.what;
    // Empties the list again, so that no fixed correction is left for the next case or for the
    // fixture's clean-up.
    list.init();
  }
}

// Chosen, a correction that replaces more than the composition brings the
// committed clauses it covers back into the composition, but only when it
// ends on a committed clause's boundary.
TEST_F(PassTest, AReachBackMovesCommittedClausesIntoTheComposition) {
  // reach counts notation units backwards from the start of the composition. 1 covers 宇 and 3
  // covers 亜亜宇, both of which end on a boundary. 2 would cut 亜亜 in half, so nothing is moved and
  // the composition keeps 意.
  const struct {
    WORD reach;
    int moved;
    std::u16string notation;
    short kept;
  } cases[] = {
      {1, 1, u"宇意", 1},
      {3, 3, u"亜亜宇意", 0},
      {2, 0, u"意", 2},
  };
  // The committed reading with the new clause's ｲ: the moved clauses'
  // reading is its tail.
  static const char kKana[] = "\xB1\xB1\xB3\xB2";
  for (const auto& c : cases) {
    Clauses({{u"ｲ", u"意"}});
    Word(0, 1, 0);
    // Two committed clauses in front: 亜亜 (ｱｱ) and 宇 (ｳ).
    ce_->PreKakuFlg = 1;
    ce_->KaiBunsetuCnt = 2;
    std::memcpy(ce_->KAI_KanaString, "\xB1\xB1\xB3", 3);
    std::memcpy(ce_->KAI_MentionString, u"亜亜宇", 6);
    // The reading stops count units, 0, 2 and 3, and the notation stops count bytes, 0, 4 and 6.
    // The boundary test depends on these tables.
    ce_->KAI_KanaStopTbl[0] = 0, ce_->KAI_KanaStopTbl[1] = 2, ce_->KAI_KanaStopTbl[2] = 3;
    ce_->KAI_MentionStopTbl[0] = 0, ce_->KAI_MentionStopTbl[1] = 4, ce_->KAI_MentionStopTbl[2] = 6;
    ce_->KAI_WordInfo[1].clear();
    // Length in bytes: the second committed word is the single character 宇.
    ce_->KAI_WordInfo[1].WordHyoLen = 2;
    side_->Reset();
    side_->Add(W(u"訂正"), 4, c.reach, 0, nullptr, 0, 0, 0);
    // The reach is returned when the clauses were moved, and 0 when the boundary did not fit.
    EXPECT_EQ(c.moved == 0 ? 0 : c.reach, analysis_->ProofCorrectMain()) << c.reach;
    EXPECT_EQ(c.notation, std::u16string(reinterpret_cast<const char16_t*>(ce_->MentionString),
                                         c.notation.size()))
        << c.reach;
    EXPECT_EQ(c.kept, ce_->KaiBunsetuCnt) << c.reach << ": what is committed still";
    EXPECT_EQ(2 - c.kept, ce_->PreBunsetuNum) << c.reach << ": the moved clauses come first";
    EXPECT_EQ(c.moved, ce_->PreKanaLen) << c.reach << ": with their reading";
    // The expected reading is the tail of kKana: with one unit moved it starts at index 2 and is
    // ｳｲ, with none moved it is just ｲ.
    EXPECT_EQ(0, std::memcmp(ce_->KanaString, kKana + (3 - c.moved), c.moved + 1))
        << c.reach;
  }
}

// The context correction of the first clause joins the clauses' other
// corrections in one text, whose type says it holds one (6).
TEST_F(PassTest, AContextCorrectionJoinsTheTextAndItsType) {
  Clauses({{u"ｱ", u"亜"}, {u"ﾐﾚﾙ", u"見れる"}});
  Word(0, 1, 0);
  Word(1, 2, 1, 0, 0x10, {{15, kIchidan}, {3, 0x01}});
  Mode(CKouseiMode::KOUSEI_RANUKI, 1);
  Mode(CKouseiMode::KOUSEI_DEC_CORRECT, 1);
  std::vector<int> asked;
  // Replaces the context correction by a script that notes whether it was given a record. A call
  // without one is a mere question and is answered with 1; a call with one receives a replacement
  // of the first unit by 阿.
  analysis_->m_pAgnCat->kouseiScript = [&](tag_PRFREPLACE* r) {
    asked.push_back(r != nullptr);
    if (r == nullptr) return 1;
    // Four bytes are the one character and its terminator.
    std::memcpy(r->wzText, u"阿", 4);
    r->wTextLen = 1;
    r->wReplaceLen = 1;
    return 1;
  };
  EXPECT_EQ(1, analysis_->UpdateProofCorrectString(1));
  // The script refers to the local vector asked, so it has to be removed before that vector goes
  // out of scope.
  analysis_->m_pAgnCat->kouseiScript = nullptr;
  using E = std::vector<std::pair<std::u16string, DWORD>>;
  // Both corrections are in one text: 阿 from the script for clause 0 and 見られる from the ra-nuki
  // check for clause 1. Without the context correction the type would be 4.
  EXPECT_EQ((E{{u"阿見られる", 6}}), Side());
  EXPECT_EQ(std::vector<int>{1}, asked) << "asked for the first clause only";
}

TEST_F(PassTest, ATipChosenFromFewOffersMovesToTheFrontOfTheOrder) {
  // With four offers and the cursor on 2, kind 2 moves to the front and the others keep their
  // order: 2, 0, 1, 3. Five offers, no offers or a cursor past the last of the four kinds leave
  // the order as it was.
  const struct {
    int offered, cursor;
    std::vector<LONG> order;
  } cases[] = {
      {4, 2, {2, 0, 1, 3}},
      {4, 0, {0, 1, 2, 3}},
      {5, 2, {0, 1, 2, 3}},
      {0, 2, {0, 1, 2, 3}},
      {4, 4, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    // Order and kinds are reset for each case, since learning changes the order in place. Kind i
    // is put at offer i, so the cursor value is also the kind expected in front.
    for (int i = 0; i < 4; ++i) analysis_->m_nPostalOrder[i] = i, analysis_->m_nKouseiRepKind[i] = i;
    // The cursor comes first and the number of offers second, the reverse of their order in the
    // table.
    analysis_->LearnKouseiRepOrder(c.cursor, c.offered);
    EXPECT_EQ(c.order, std::vector<LONG>(analysis_->m_nPostalOrder, analysis_->m_nPostalOrder + 4))
        << c.offered << " offered, cursor " << c.cursor;
  }
  // The third argument is a reach of 0, so there is no committed clause to bring back and the call
  // merely ends the offer.
  side_->Add(W(u"a"), 0x20, 0, 0, nullptr, 0, 0, 0);
  analysis_->m_bKouseiRep = 1;
  EXPECT_EQ(0, analysis_->ProofCorrectMain()) << "no reach-back";
  EXPECT_EQ(0, analysis_->m_bKouseiRep) << "the offer is over";
}

}  // namespace
