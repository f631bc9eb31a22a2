// The comment texts of the composition's clauses: the two parts of a
// clause's text, the buffer and display budgets, dropping committed
// clauses, the display texts of records, and which kinds the settings
// switch on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/kousei_mode.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/cmnt_record.h"
#include "ce/soto/key_session.h"

namespace {

using quibtest::Data;

// Gives each test a key session holding the clauses 雨, が and 降る, numbered 0 to 2, and the comment
// manager of that session. The manager works on the session's current clauses, so the tests that
// lay out other clauses and then add texts call initCmnt(0) again first.
class CmntStringTest : public quibtest::KeySession {
 protected:
  void SetUp() override {
    KeySession::SetUp();
    ce_->PreKakuFlg = 0;
    Clauses({{u"ｱﾒ", u"雨"}, {u"ｶﾞ", u"が"}, {u"ﾌﾙ", u"降る"}});
    cmnt_ = Data(session_).m_pCmntManager;
    ASSERT_NE(nullptr, cmnt_);
    cmnt_->initCmnt(0);
  }
  // Joins nothing itself: the manager already holds both parts of clause k as one run, and the
  // length comes from getCmntStrLen. A null text reads as empty, so a clause without a comment
  // compares equal to u"".
  std::u16string Text(short k) const {
    const WCHAR* text = cmnt_->getCmntStr(k);
    return text == nullptr ? u"" : std::u16string(text, cmnt_->getCmntStrLen(k));
  }
  // The pointer lives only as long as the argument. A temporary lasts to the end of the full
  // expression, so W(std::u16string(...)) works inside a call but must not be stored.
  static const WCHAR* W(const std::u16string& s) { return s.c_str(); }
  void GuideLine() { Data(session_).m_proofCmntPos = 1; }

  // Borrowed from the session, so the fixture doesn't delete it.
  CCmntManager* cmnt_ = nullptr;
};

TEST_F(CmntStringTest, TheProofReadingPartComesFirstAndEachPartClearsAlone) {
  EXPECT_EQ(1, cmnt_->addKouseiCmntStr(0, u"A"));
  // Adding the same text again also returns 1, so 1 means the text is there, not that the comment
  // grew.
  EXPECT_EQ(1, cmnt_->addKouseiCmntStr(0, u"A")) << "once is enough";
  EXPECT_EQ(u"A", Text(0));
  EXPECT_EQ(1, cmnt_->addWordCmntStr(0, u"B"));
  EXPECT_EQ(1, cmnt_->addWordCmntStr(0, u"B"));
  EXPECT_EQ(u"A\nB", Text(0));
  // "A\nB" is three units, split as 2 + 1. The word part therefore starts right at B.
  EXPECT_EQ(2, cmnt_->getKouseiCmntStrLen(0)) << "the line feed belongs to the first part";
  EXPECT_EQ(u"B", std::u16string(cmnt_->getWordCmntStr(0), cmnt_->getWordCmntStrLen(0)));

  // The line feed exists only between two parts. Clearing either one has to remove it too, which
  // is why the first part's length falls from 2 back to 1.
  cmnt_->clearWordCmntStr(0);
  EXPECT_EQ(u"A", Text(0));
  EXPECT_EQ(1, cmnt_->getKouseiCmntStrLen(0));

  cmnt_->addWordCmntStr(0, u"B");
  cmnt_->clearKouseiCmntStr(0);
  EXPECT_EQ(u"B", Text(0));
  EXPECT_EQ(0, cmnt_->getKouseiCmntStrLen(0));

  // The newest proof-reading comment goes first; a later clause's text is
  // not touched.
  cmnt_->addWordCmntStr(2, u"W");
  cmnt_->addKouseiCmntStr(0, u"P1");
  cmnt_->addKouseiCmntStr(0, u"P2");
  EXPECT_EQ(u"P2\nP1\nB", Text(0));
  EXPECT_EQ(u"W", Text(2));
  // Clause 1 never got a text and stays empty between two clauses that have one.
  EXPECT_EQ(u"", Text(1));
}

TEST_F(CmntStringTest, TheBufferAndTheDisplayBudgetClipOrRefuse) {
  // 199 units in the buffer (in the guide line, where the composition's
  // budget lets that much through): five more do not fit, since the
  // clipped count 1 is no gap worth opening.
  GuideLine();
  Clauses({{u"ｱ", u"あ"}, {u"ｲ", u"い"}});
  cmnt_->initCmnt(0);
  ASSERT_EQ(1, cmnt_->addWordCmntStr(0, W(std::u16string(100, u'x'))));
  ASSERT_EQ(1, cmnt_->addWordCmntStr(1, W(std::u16string(99, u'y'))));
  ASSERT_EQ(199, cmnt_->getCmntStrLen(0) + cmnt_->getCmntStrLen(1));
  EXPECT_EQ(0, cmnt_->insertCmntBuf(1, 199, 5));
  // Four letters need five units here, because clause 1 already has a word part and the line feed
  // must go between. The text is refused whole, so the length stays 99.
  EXPECT_EQ(0, cmnt_->addKouseiCmntStr(1, u"abcd"));
  EXPECT_EQ(99, cmnt_->getCmntStrLen(1));

  // Inline, a composition of 90 characters leaves 8 for a comment and its
  // two marks.
  Data(session_).m_proofCmntPos = 0;
  Clauses({{u"ｱ", std::u16string(90, u'字')}});
  cmnt_->initCmnt(0);
  // A clipped text still returns 1: 90 characters, two marks and 8 of the 20 units make 100. The
  // next call returns 0 because no room is left at all.
  ASSERT_EQ(1, cmnt_->addWordCmntStr(0, W(std::u16string(20, u'c'))));
  EXPECT_EQ(std::u16string(8, u'c'), Text(0));
  EXPECT_EQ(0, cmnt_->addWordCmntStr(0, u"more")) << "the budget is full";
}

TEST_F(CmntStringTest, CommittedClausesTakeTheirTextsAlong) {
  cmnt_->addWordCmntStr(0, u"a");
  cmnt_->addKouseiCmntStr(1, u"p");
  cmnt_->addWordCmntStr(1, u"b");
  cmnt_->addWordCmntStr(2, u"c");
  // Drops the text of clause 0 and moves the others down one place. The split into parts moves
  // along: "p" and its line feed still count 2 at the new index.
  cmnt_->moveCmntLeft(1);
  EXPECT_EQ(u"p\nb", Text(0));
  EXPECT_EQ(2, cmnt_->getKouseiCmntStrLen(0));
  EXPECT_EQ(u"c", Text(1));
  EXPECT_EQ(u"", Text(2)) << "nothing is left behind the last";
  // The count covers all three clauses, so no text remains to move down.
  cmnt_->moveCmntLeft(3);
  EXPECT_EQ(u"", Text(0));
}

using Record = quibtest::CmntRecord;

TEST_F(CmntStringTest, DisplayTextsOfRecords) {
  // The prefix and substs columns are the last two arguments of MakeCmntStr, and made is its
  // result. Records can't be copied, since their related pointers refer to their own strings. Each
  // is therefore built in place in the table, and the loop below takes the rows by reference.
  const struct {
    const char* what;
    Record record;
    int prefix, substs;
    std::u16string text;
    int made;
  } cases[] = {
      {"a user comment", Record(255, u"abc"), 0, 0, u"abc", 1},
      {"with its substitution list, repeats left out", Record(254, u"abc", {u"A", u"B", u"A"}),
       0, 1, u"abc→A，B", 1},
      {"an automatic substitution", Record(255, u"abc", {u"A"}), 1, 0, u"置換：abc", 1},
      {"one without a text of its own", Record(255, u"", {u"A"}), 1, 0, u"置換候補有り", 1},
      {"a trademark", Record(4, u"", {u"コーラ飲料"}), 0, 1, u"商標名→コーラ飲料", 1},
      {"proof-reading data has no text", Record(5, u"誤用"), 0, 0, u"", 0},
      {"nor has a usage example", Record(7, u"例", {u"x"}), 0, 0, u"", 0},
  };
  for (const auto& c : cases) {
    // The leading question mark shows whether the buffer was written. The rows that expect an
    // empty text would pass on an untouched buffer if it began with zero.
    WCHAR out[102] = {u'?'};
    EXPECT_EQ(c.made, cmnt_->MakeCmntStr(c.record.get, out, c.prefix, c.substs)) << c.what;
    EXPECT_EQ(c.text, std::u16string(out)) << c.what;
  }
  // Substitutions of more than 100 units are left out; the list is cut at
  // 100 units.
  Record longOne(255, std::u16string(98, u'x'), {std::u16string(101, u'L'), u"BC"});
  // 98 units, the arrow and B make exactly 100, so C is cut. The 101-unit substitution leaves no
  // separator behind either.
  WCHAR out[102] = {};
  cmnt_->MakeCmntStr(longOne.get, out, 0, 1);
  EXPECT_EQ(std::u16string(98, u'x') + u"→B", std::u16string(out));
}

TEST_F(CmntStringTest, WhichKindsTheSettingsSwitchOn) {
  CKouseiMode& modes = *ce_->KouseiMode;
  modes.SetOrgMode(CKouseiMode::KOUSEI_MODE, 0);  // every proof-reading kind off
  ce_->WordCommentMode = 0;
  // These kinds pass with both settings off, so they depend on neither.
  for (WORD kind : {WORD{17}, WORD{132}, WORD{200}, WORD{253}}) {
    EXPECT_EQ(1, bIsValidCmnt(Record(kind, u"x").get, ce_, -1)) << kind;
  }
  for (WORD kind : {WORD{1}, WORD{4}, WORD{5}, WORD{14}, WORD{254}, WORD{255}}) {
    EXPECT_EQ(0, bIsValidCmnt(Record(kind, u"x").get, ce_, -1)) << kind;
  }
  EXPECT_EQ(0, bIsValidCmnt(Record(7, u"x").get, ce_, -1)) << "an example without lines";
  // One related line is enough to make kind 7 valid while the settings are still off. Its text
  // alone was not.
  EXPECT_EQ(1, bIsValidCmnt(Record(7, u"x", {u"l"}).get, ce_, -1));
  ce_->WordCommentMode = 1;
  EXPECT_EQ(1, bIsValidCmnt(Record(255, u"x").get, ce_, -1));
}

TEST_F(CmntStringTest, ATrademarkTheNextClauseSpellsOutIsHidden) {
  // Without this switch the 0 expected below could come from the kind being off rather than from
  // the neighbouring clause.
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_SYOUHYOU, 1);
  Clauses({{u"ｺｰﾗ", u"コーラ"}, {u"ｲﾝﾘｮｳ", u"飲料水"}});
  // Clause 0 is コーラ, which leaves 飲料 of the substitution. The next clause only has to begin with
  // that, as 飲料水 does.
  const Record cola(4, u"", {u"コーラ飲料"});
  EXPECT_EQ(0, bIsValidCmnt(cola.get, ce_, 0)) << "飲料 follows";
  EXPECT_EQ(1, bIsValidCmnt(cola.get, ce_, 1)) << "the last clause";
  EXPECT_EQ(1, bIsValidCmnt(cola.get, ce_, -1)) << "no clause";
  EXPECT_EQ(1, bIsValidCmnt(Record(4, u"", {u"コーラ"}).get, ce_, 0)) << "another substitution";
}

// The display line shows each clause's comment behind it and the clause
// ends the packet gives count those characters, so that the clauses the
// host marks stay on their notation.
TEST_F(CmntStringTest, TheDisplayLineShowsCommentsAndTheClauseEndsCountThem) {
  cmnt_->addWordCmntStr(0, u"x\ny");
  const struct {
    const char* what;
    short position;
    std::u16string line;
    std::vector<DWORD> ends;
  } cases[] = {
      {"inline, between the marks", 0, u"雨≪x・y≫が降る", {0, 1, 7, 9}},
      {"in the guide line, the mark alone", 1, u"雨※が降る", {0, 1, 3, 5}},
  };
  for (const auto& c : cases) {
    // The comment is added once and both rows redraw it, so only the position makes the lines
    // differ.
    Data(session_).m_proofCmntPos = c.position;
    quibtest::Peer::SysDisp(session_);
    EXPECT_EQ(c.line, std::u16string(Data(session_).m_dspLine, Data(session_).m_dspLen)) << c.what;
    QUIBCEPACKET packet = {};
    quibtest::Peer::CompositionInfoSet(session_, &packet);
    EXPECT_EQ(c.ends, std::vector<DWORD>(Data(session_).m_compClause,
                                         Data(session_).m_compClause + 4))
        << c.what;
  }
}

TEST(CmntKindTest, RecordsSortIntoTheirClasses) {
  auto rec = [](WORD kind) {
    tagCMNTGET r{};
    r.wKind = kind;
    return r;
  };
  // A kind may belong to none of the three classes, hence at most 1 rather than exactly 1.
  for (WORD k = 0; k <= 255; ++k) {
    const tagCMNTGET r = rec(k);
    const int classes = bIsNormalCmnt(r) + bIsKouseiDataCmnt(r) + bIsYoureiCmnt(r);
    EXPECT_LE(classes, 1) << k;
  }
  EXPECT_EQ(1, bIsKouseiDataCmnt(rec(14)));
  EXPECT_EQ(0, bIsKouseiDataCmnt(rec(15)));
  EXPECT_EQ(1, bIsYoureiCmnt(rec(15)));
  EXPECT_EQ(1, bIsNormalCmnt(rec(4)));

  const std::u16string subst = u"S";
  tagCMNTGET user = rec(255);
  user.dwMark = 1;
  user.wRelatedCount = 1;
  user.apwzRelated[0] = subst.c_str();
  EXPECT_EQ(1, bIsAutoSubstCmnt(user));
  user.dwMark = 0;
  EXPECT_EQ(0, bIsAutoSubstCmnt(user)) << "not marked";
  // The mark is set again so that only the count of six can cause the refusal.
  user.dwMark = 1;
  user.wRelatedCount = 6;
  EXPECT_EQ(0, bIsAutoSubstCmnt(user)) << "six substitutions";
}

}  // namespace
