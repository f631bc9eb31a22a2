// Commit and the decision buffers: what a commit reports, the clauses an
// unconverted reading is committed as, where the sentence of the KAI
// buffers ends, the limits that empty it, partial commits of the reading
// and the ancillary-word check before a commit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/yomi_text.h"
#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;
using quibtest::Yomi;

class CommitTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->HenMode = 0;
  }

  // The DEC buffers as a commit of these clauses (reading, notation and
  // word flags each) leaves them.
  struct Clause {
    std::u16string reading, notation;
    DWORD tangoNo;
  };
  void Decided(const std::vector<Clause>& clauses) {
    short y = 0, h = 0, k = 0;
    ce_->DEC_KanaStopTbl[0] = ce_->DEC_MentionStopTbl[0] = 0;
    for (const Clause& c : clauses) {
      const std::string r = Yomi(c.reading);
      std::memcpy(ce_->DEC_KanaString + y, r.data(), r.size());
      std::memcpy(ce_->DEC_MentionString + h, c.notation.data(), 2 * c.notation.size());
      y = static_cast<short>(y + r.size());
      h = static_cast<short>(h + 2 * c.notation.size());
      ce_->DEC_WordInfo[k].clear();
      ce_->DEC_WordInfo[k].TangoNo = c.tangoNo;
      ce_->DEC_CatStatetbl[k] = 0;
      ++k;
      ce_->DEC_KanaStopTbl[k] = y;
      ce_->DEC_MentionStopTbl[k] = h;
    }
    ce_->DecBunsetuCnt = k;
    ce_->DecYomiLen = y;
    ce_->DecHyokiLen = h;
  }
  // A sentence of one clause of `bytes` notation bytes in the KAI buffers.
  void Sentence(short bytes) {
    ce_->KaiBunsetuCnt = 1;
    ce_->KaiYomiLen = 2;
    ce_->KaiHyokiLen = bytes;
    ce_->KAI_KanaStopTbl[0] = 0;
    ce_->KAI_KanaStopTbl[1] = 2;
    ce_->KAI_MentionStopTbl[0] = 0;
    ce_->KAI_MentionStopTbl[1] = bytes;
    ce_->KAI_CatStatetbl[0] = 0;
  }
};

TEST_F(CommitTest, ACommitReportsTheTextTheReadingAndTheClauses) {
  Type("kanjiwo");
  Script({{4, u"漢字"}, {1, u"を"}});
  Key(QUIBCE_KEY_SPACE);
  ASSERT_EQ(2, ce_->CurBunsetuNum);
  const QUIBCEPACKET p = Key(QUIBCE_KEY_ENTER);
  EXPECT_EQ(2, p.nResultKind);
  EXPECT_EQ(u"漢字を", ResultText(p));
  EXPECT_EQ(5, p.wResultReadLen) << "ｶﾝｼﾞｦ";
  EXPECT_EQ(0, std::memcmp(p.pResultReading, "\xB6\xDD\xBC\xDE\xA6", 5));
  ASSERT_EQ(2, p.wResultClauseCount);
  EXPECT_EQ(2u, p.pResultClause[1]);
  EXPECT_EQ(3u, p.pResultClause[2]);
  EXPECT_EQ(4u, p.pResultReadingClause[1]);
  EXPECT_EQ(5u, p.pResultReadingClause[2]);
  EXPECT_EQ(0, ce_->CurKanaLen) << "nothing is left to convert";
  EXPECT_EQ(kEditEmpty, Data(session_).m_editState);
  // The sentence goes on: the last clause is the pre-commit clause.
  EXPECT_EQ(2, ce_->KaiBunsetuCnt);
  // This session has no dictionary: its learning fails, and the flash that
  // follows gives the clauses plain word information (0x84000000), whose
  // 0x4000000 marks the pre-commit clause as one of another kind.
  EXPECT_EQ(2, ce_->PreKakuFlg);
  EXPECT_EQ(0x84000000u, ce_->KAI_WordInfo[1].TangoNo);
  EXPECT_EQ(1, ce_->m_PreKaku[0].byYomiLen);
  EXPECT_EQ(0xA6, ce_->m_PreKaku[0].abyYomi[0]);
}

TEST_F(CommitTest, AnUnconvertedReadingIsCommittedOneClausePerRunOfLikeInput) {
  // ｱｲ typed as kana, AB in a fixed alphanumeric mode.
  SetReading("\xB1\xB2" "AB", "aiAB", {0, 1, 2, 3, 4});
  ce_->pKanaAttribute[2] = ce_->pKanaAttribute[3] = 0x14;
  const QUIBCEPACKET p = Key(QUIBCE_KEY_ENTER);
  EXPECT_EQ(u"あいＡＢ", ResultText(p)) << "each run as it was typed";
  ASSERT_EQ(2, ce_->DecBunsetuCnt);
  EXPECT_EQ(4, ce_->DEC_MentionStopTbl[1]);
  EXPECT_EQ(2, ce_->DEC_KanaStopTbl[1]);
  EXPECT_EQ(0x84000000u, ce_->DEC_WordInfo[0].TangoNo) << "plain clauses";
  EXPECT_EQ(9, ce_->DEC_WordInfo[0].TangoAttr);
  EXPECT_EQ(0x14, p.pResultClauseKind[1]) << "the kind is the run's attribute";
}

TEST_F(CommitTest, TheSentenceEndsAtAFullStopButNotAtADecimalPoint) {
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    short sentence;  // clauses in the KAI buffers after the commit
  } cases[] = {
      {"a full stop after kana", {{u"ｱﾒ｡", u"雨。", 0x100}}, 0},
      {"a full stop after a digit is a decimal point", {{u"3.", u"3.", 0x100}}, 2},
      {"a question mark", {{u"ﾅﾆ?", u"何?", 0x100}}, 0},
      {"a stop inside an after-conversion word ends the sentence there",
       {{u"ｱ｡ｲ", u"あ。い", 0x4000000}, {u"ｳ", u"う", 0x100}}, 1},
      {"no stop", {{u"ｱﾒ", u"雨", 0x100}}, 2},
  };
  for (const auto& c : cases) {
    Sentence(4);
    Decided(c.clauses);
    Peer::Set_KAIDecisionBuf(session_, 1);
    EXPECT_EQ(c.sentence, ce_->KaiBunsetuCnt) << c.what;
  }
  // Without a pre-commit clause the sentence starts afresh.
  Sentence(4);
  Decided({{u"ｱﾒ", u"雨", 0x100}});
  Peer::Set_KAIDecisionBuf(session_, 0);
  EXPECT_EQ(1, ce_->KaiBunsetuCnt);
}

TEST_F(CommitTest, ASentenceThatWouldPassItsLimitsStartsAgainWithTheNewClauses) {
  Sentence(190);
  Decided({{u"ｱﾒ", u"雨雨雨雨雨雨", 0x100}});
  Peer::Set_KAIDecisionBuf(session_, 1);
  EXPECT_EQ(1, ce_->KaiBunsetuCnt) << "190 + 12 notation bytes do not fit";
  EXPECT_EQ(12, ce_->KaiHyokiLen);
  EXPECT_EQ(0, std::memcmp(ce_->KAI_MentionString, u"雨雨雨雨雨雨", 12));

  Sentence(188);
  Decided({{u"ｱﾒ", u"雨雨雨雨雨雨", 0x100}});
  Peer::Set_KAIDecisionBuf(session_, 1);
  EXPECT_EQ(2, ce_->KaiBunsetuCnt) << "200 bytes fit";
  EXPECT_EQ(200, ce_->KaiHyokiLen);
  EXPECT_EQ(200, ce_->KAI_MentionStopTbl[2]);
}

TEST_F(CommitTest, APartialCommitOfTheReadingReportsAtMostSixtyBytes) {
  SetPlainReading(70);
  Peer::Bubun(session_, 70);
  EXPECT_EQ(70, ce_->DecYomiLen);
  EXPECT_EQ(60, Data(session_).m_resultYomiLen) << "the reading reported is cut";
  EXPECT_EQ(60, ce_->DEC_KanaStopTbl[1]);
  EXPECT_EQ(std::string(70, '\xB1'), std::string(reinterpret_cast<const char*>(ce_->DEC_KanaString), 70))
      << "the decision copy holds the whole reading its length names";
  EXPECT_EQ(140, ce_->DecHyokiLen) << "the notation is whole";
  EXPECT_EQ(0, Data(session_).m_undoCmd);
  EXPECT_EQ(0, ce_->KaiBunsetuCnt) << "the sentence ends";

  // A kana and its voiced mark go together.
  SetReading("\xB6\xDE\xB7", "gaki", {0, -1, 2, 4});
  Peer::KakuteiOne(session_);
  EXPECT_EQ(2, ce_->DecYomiLen);
  EXPECT_EQ(0, std::memcmp(ce_->DEC_MentionString, u"が", 2));
  EXPECT_EQ("\xB7", Reading());
  EXPECT_EQ((std::vector<short>{0, 2}), RomaOffsets()) << "re-based on what is left";
}

TEST_F(CommitTest, AFixedReadingWithAKanaTailBecomesOneClauseOnlyWhenTheTailIsKana) {
  const struct {
    const char* what;
    std::string reading;
    std::vector<BYTE> attr;
  } cases[] = {
      {"only fixed characters", "AB", {0x14, 0x14}},
      {"a letter among the kana", "A\xB1x\xB2", {0x14, 1, 1, 1}},
      {"a fixed character among the kana", "A\xB1" "B", {0x14, 1, 0x14}},
      {"the first character not fixed", "\xB1" "A", {1, 0x14}},
  };
  for (const auto& c : cases) {
    std::vector<short> offsets;
    for (size_t i = 0; i <= c.reading.size(); ++i) offsets.push_back(static_cast<short>(i));
    SetReading(c.reading, c.reading, offsets);
    for (size_t i = 0; i < c.attr.size(); ++i) ce_->pKanaAttribute[i] = c.attr[i];
    EXPECT_EQ(0, Peer::KoteiFuzokugo(session_, 0x10)) << c.what;
    EXPECT_EQ(0, ce_->CurBunsetuNum) << c.what;
  }
}

TEST_F(CommitTest, ThePreCommitClauseCarriesItsDependencyCodeToTheSelection) {
  const struct {
    const char* what;
    DWORD tangoNo;
    BYTE kakari;
    BYTE expected;
  } cases[] = {
      {"a plain word: its code", 0x100, 2, 2},
      {"an after-conversion word is no pre-commit clause to join", 0x4000000, 2, 0},
  };
  for (const auto& c : cases) {
    Sentence(4);
    ce_->KAI_WordInfo[0].clear();
    ce_->KAI_WordInfo[0].TangoNo = c.tangoNo;
    ce_->KAI_WordInfo[0].Kakari = c.kakari;
    Peer::PreKakuSet(session_);
    EXPECT_EQ(c.expected, ce_->PreKakuKakari) << c.what;
  }
}

}  // namespace
