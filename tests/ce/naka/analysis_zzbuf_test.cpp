// The candidate writer: duplicates refused or merged into the entry
// listed, links of sub-candidates kept when entries move, comments
// attached once and cut at 100 units, and the alphabet variants of a
// candidate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/koho_list_fixture.h"

namespace {

using quibtest::kDerivedWord;
using quibtest::kDicWord;
using quibtest::kSubWord;
using quibtest::kVariant;
using Strings = std::vector<std::u16string>;

class AnalysisZzbufTest : public quibtest::KohoListFixture {};

TEST_F(AnalysisZzbufTest, AnIdenticalNotationIsNotWrittenTwice) {
  Add(u"角", 2);
  Add(u"核", 2);
  const short used = engine_.KohoBufUsed;
  EXPECT_EQ(0, Add(u"核", 2)) << "a refused candidate is no error";
  EXPECT_EQ((Strings{u"角", u"核"}), Texts());
  EXPECT_EQ(used, engine_.KohoBufUsed) << "nothing appended to the text buffer";
}

TEST_F(AnalysisZzbufTest, TheSameTextSplitDifferentlyIsListedOnceAsFirstWritten) {
  // ﾄｷﾆ: whichever of the word 時に, the word 時 with に behind it, or the
  // kana alone comes first stays; the others show the same text and are
  // refused, however the reading is split.
  struct Case {
    const char* name;
    std::u16string first;
    short firstLen;
    std::u16string second;
    short secondLen;
  };
  const Case cases[] = {
      {"one word first, then the word with its tail", u"時に", 3, u"時", 2},
      {"the word with its tail first, then one word", u"時", 2, u"時に", 3},
      {"the tail alone first, then a kana word", u"", 0, u"ときに", 3},
  };
  for (const Case& c : cases) {
    engine_.KohoCount = 0;
    engine_.KohoBufUsed = 0;
    Reading(u"ﾄｷﾆ");
    Add(c.first, c.firstLen);
    const HTBL listed = Entry(0);
    const short used = engine_.KohoBufUsed;
    EXPECT_EQ(0, Add(c.second, c.secondLen)) << c.name << ": a refused candidate is no error";
    ASSERT_EQ(1, Count()) << c.name;
    EXPECT_EQ(listed.WordHyoLen, Entry(0).WordHyoLen) << c.name << ": the first split stays";
    EXPECT_EQ(0, Entry(0).RowFlag) << c.name << ": no ending marked for a twin not listed";
    EXPECT_EQ(used, engine_.KohoBufUsed) << c.name;
  }
  // Another text of the same reading is still written.
  EXPECT_EQ(0, Add(u"時似", 3));
  EXPECT_EQ((Strings{u"ときに", u"時似"}), Texts());
}

TEST_F(AnalysisZzbufTest, ADictionaryWordRefillsTheDerivedCandidateOfTheSameText) {
  Reading(u"ﾃｽﾄ");
  Add(u"試験", 3);
  Word(u"テスト", kDerivedWord);
  analysis_.m_byWordInfo[7] = 3;
  analysis_.m_byHyokiKind = 9;
  ASSERT_EQ(0, Write(3));
  ASSERT_EQ(2, Count());

  Word(u"テスト", 7);  // a dictionary word: its running number only
  analysis_.m_byWordInfo[13] = 0x80;
  analysis_.m_byWordInfo[5] = 0x11;
  analysis_.m_byHyokiKind = 0x2A;
  EXPECT_EQ(0, Write(3));
  ASSERT_EQ(2, Count()) << "no second entry";
  const HTBL& e = Entry(1);
  EXPECT_EQ(7u, e.TangoNo);
  EXPECT_EQ(0x80, e.HinsiInfo[13]);
  EXPECT_EQ(0x11, e.HinsiInfo[5]);
  EXPECT_EQ(0, e.HinsiInfo[7]) << "the derived kind is gone";
  EXPECT_EQ(0x2A, e.TangoAttr);
  EXPECT_EQ(0x80000000u, e.KohoInfo) << "now a plain dictionary word";
}

TEST_F(AnalysisZzbufTest, AnEntryInsertedBeforeASubCandidateKeepsItsLink) {
  Add(u"角", 2);
  Add(u"核", 2);
  // A substitute of 核 right behind it, linked to it (1-based).
  short main = 1, sub = -1;
  Word(u"格");
  ASSERT_EQ(0, analysis_.ZzbufWriteSub(2, 1, 1, &main, nullptr, &sub));
  ASSERT_EQ(2, sub);
  engine_.KohoTable[2].GroupTop = 2;
  ASSERT_TRUE(Entry(2).TangoNo & kSubWord);

  // A learned word goes in front of 核 and its substitute.
  ASSERT_EQ(0, Add(u"閣", 2, kDicWord, 50));
  EXPECT_EQ((Strings{u"角", u"閣", u"核", u"格"}), Texts());
  EXPECT_EQ(3, Entry(3).GroupTop) << "the substitute still names 核";
  EXPECT_EQ(0, Entry(1).GroupTop);
}

TEST_F(AnalysisZzbufTest, ACommentIsAttachedOnceAndAllCommentsStopAtOneHundredUnits) {
  Add(u"角", 2);
  Add(u"核", 2);
  Add(u"格", 2);
  const std::u16string a(40, u'a'), b(30, u'b'), c(20, u'c'), d(30, u'd');
  ASSERT_EQ(1, analysis_.AddCmnt2Koho(1, a.c_str()));
  ASSERT_EQ(1, analysis_.AddCmnt2Koho(1, a.c_str()));
  EXPECT_EQ(a, Comment(1)) << "the same line is stored once";
  analysis_.AddCmnt2Koho(1, b.c_str());
  analysis_.AddCmnt2Koho(1, c.c_str());
  ASSERT_EQ(92, Entry(1).KohoYomiTextLen);
  EXPECT_EQ(1, analysis_.AddCmnt2Koho(1, d.c_str()));
  EXPECT_EQ(100, Entry(1).KohoYomiTextLen) << "separators count";
  EXPECT_EQ(a + u'\n' + b + u'\n' + c + u'\n' + std::u16string(7, u'd'), Comment(1));
  EXPECT_EQ(1, analysis_.AddCmnt2Koho(1, u"e")) << "a full comment takes nothing more";
  EXPECT_EQ(100, Entry(1).KohoYomiTextLen);
  // The texts written behind it moved with their entries.
  EXPECT_EQ((Strings{u"角", u"核", u"格"}), Texts());
}

TEST_F(AnalysisZzbufTest, MovingAnEntryToItsOwnPlaceChangesNothing) {
  Add(u"角", 2);
  Add(u"核", 2);
  EXPECT_EQ(0, analysis_.moveKoho(1, 1));
  EXPECT_EQ(1, analysis_.moveKoho(1, 0));
  EXPECT_EQ((Strings{u"核", u"角"}), Texts());
}

TEST_F(AnalysisZzbufTest, AFullWidthCapitalOfAnAlphabetReadingGetsItsCaseVariants) {
  engine_.EijiCaseExpand = 1;
  Reading(u"a", 0x20);  // typed in alphabet mode
  Word(u"Ａ");
  ASSERT_EQ(0, analysis_.ZzbufWrite(1, 0, 0, nullptr, nullptr, nullptr));
  // The reading itself in full width (the notation has no ASCII letter),
  // which is also kind 3; kinds 4, 1 and 2 leave Ａ as it is.
  EXPECT_EQ((Strings{u"Ａ", u"ａ"}), Texts());
  EXPECT_EQ(kVariant, Entry(1).Priority) << "a case variant stays behind its base";
  EXPECT_EQ(u"Ａ", std::u16string(analysis_.m_wzHyoki, analysis_.m_nHyokiLen))
      << "the current word is left as it was written";

  // An ASCII notation gives the reading in ASCII, and the capitalisations.
  engine_.KohoCount = 0;
  engine_.KohoBufUsed = 0;
  Reading(u"ab", 0x20);
  Word(u"Ab");
  ASSERT_EQ(0, analysis_.ZzbufWrite(2, 0, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ((Strings{u"Ab", u"ab", u"AB"}), Texts());
}

}  // namespace
