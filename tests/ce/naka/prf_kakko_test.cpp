// Bracket alignment over a session's composition: the partner of a bracket
// clause takes the bracket that matches the clause's chosen notation, and
// gets its own notation back when the pair breaks.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/prf_fixture.h"

namespace {

using quibtest::PrfTest;

class KakkoAlignTest : public PrfTest {
 protected:
  void SetUp() override {
    PrfTest::SetUp();
    ce_->KakkoTransMode = 1;
  }
  // Gives clause k the notation the user picked.
  void Pick(short k, const char16_t* notation) {
    CBunsetu view(ce_, session_);
    ASSERT_EQ(1, view.ReplaceMentionString(k, reinterpret_cast<const WCHAR*>(notation)));
  }
  int AlignAt(short k, short limit) {
    CBunsetu view(ce_, session_, k);
    return analysis_->AlignKakko(view, limit);
  }
};

TEST_F(KakkoAlignTest, ThePartnerFollowsThePickAndComesBackWhenThePairBreaks) {
  Clauses({{u"｢", u"「"}, {u"ｱ", u"亜"}, {u"｣", u"」"}});
  ce_->WordInfo[2].TangoNo = 0x10;
  Pick(0, u"『");
  EXPECT_EQ(1, analysis_->PrfAlignKakko(0));
  EXPECT_EQ(u"』", Notation(2));
  EXPECT_EQ(0x08000000u, ce_->WordInfo[2].TangoNo);
  Pick(0, u"【");
  EXPECT_EQ(1, analysis_->PrfAlignKakko(0)) << "a second pick keeps the first backup";
  EXPECT_EQ(u"】", Notation(2));
  Pick(0, u"あ");
  EXPECT_EQ(0, analysis_->PrfAlignKakko(0));
  EXPECT_EQ(u"」", Notation(2)) << "the notation before the first alignment";
  EXPECT_EQ(0x10u, ce_->WordInfo[2].TangoNo) << "and its word record";
}

TEST_F(KakkoAlignTest, ThePartnerIsTheBracketAtTheSameDepth) {
  // ｢ [ ｢ ｱ ｣ ] ｣: another kind between them leaves the depth, a second
  // opening bracket of the same reading raises it.
  Clauses({{u"｢", u"「"}, {u"ｱ", u"["}, {u"｢", u"「"}, {u"ｱ", u"亜"}, {u"｣", u"」"}, {u"ｱ", u"]"},
           {u"｣", u"」"}});
  ce_->KanaString[1] = '[';  // the layout takes half-width kana only
  ce_->KanaString[5] = ']';
  Pick(0, u"『");
  EXPECT_EQ(1, analysis_->PrfAlignKakko(0));
  EXPECT_EQ(u"」", Notation(4));
  EXPECT_EQ(u"』", Notation(6));
  Pick(6, u"〕");
  EXPECT_EQ(1, AlignAt(6, 0)) << "a closing bracket looks back";
  EXPECT_EQ(u"〔", Notation(0));
}

TEST_F(KakkoAlignTest, APartnerBeforeTheLimitStays) {
  Clauses({{u"｢", u"「"}, {u"ｱ", u"亜"}, {u"｣", u"」"}});
  Pick(2, u"』");
  EXPECT_EQ(0, AlignAt(2, 1));
  EXPECT_EQ(u"「", Notation(0));
  EXPECT_EQ(1, AlignAt(2, 0));
  EXPECT_EQ(u"『", Notation(0));
}

TEST_F(KakkoAlignTest, AllClausesAlignedAfterAConversionStep) {
  Clauses({{u"｢", u"『"}, {u"ｱ", u"亜"}, {u"｣", u"」"}});
  EXPECT_EQ(1, analysis_->PrfAlignAllKakko(3));
  EXPECT_EQ(u"』", Notation(2));
  EXPECT_EQ(0, analysis_->m_nAlignKakkoLen) << "no backup is kept";
  ce_->KakkoTransMode = 0;
  Clauses({{u"｢", u"『"}, {u"ｱ", u"亜"}, {u"｣", u"」"}});
  EXPECT_EQ(0, analysis_->PrfAlignAllKakko(3)) << "bracket conversion off";
}

}  // namespace
