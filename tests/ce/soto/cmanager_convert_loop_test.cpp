// The conversion loop over a scripted segmentation: clauses taken into the
// engine's clause tables, the limits of 100 clauses and 200 bytes of
// notation, the cap on segmentation calls, co-occurrence data, and a
// recovered conversion taken over within the limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/recover.h"
#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;
using quibtest::ScriptedClause;

// The tests load a reading into an editing session, run the conversion through the peer class and
// read the engine's clause tables directly. Scripted clauses give exact expected numbers, while
// the analyser's own segmentation is checked by relations between the tables. A stop table starts
// at 0 and holds one entry more than there are clauses, so clause k lies between entries k and k +
// 1. Stops count bytes, and a notation takes two bytes per UTF-16 unit.
class ConversionLoopTest : public quibtest::EditSession {};

TEST_F(ConversionLoopTest, ClausesFillTheClauseTables) {
  // The last argument gives the romaji offset where each reading byte starts, closed by the total.
  // The three keys k y o yield two bytes, so the second has no start of its own and gets -1.
  SetReading("\xB7\xAE\xB3\xCA", "kyouha", {0, -1, 3, 4, 6});
  Script({{3, u"今日"}, {1, u"は"}});
  Peer::Sorenari(session_);
  ASSERT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(u"今日は", Notation());
  // The first clause takes 3 of the 4 reading bytes and the second takes 1. Their notations of two
  // characters and one end at bytes 4 and 6.
  EXPECT_EQ((std::vector<short>{0, 3, 4}),
            std::vector<short>(ce_->pKanaStopTbl, ce_->pKanaStopTbl + 3));
  EXPECT_EQ((std::vector<short>{0, 4, 6}),
            std::vector<short>(ce_->pMentionStopTbl, ce_->pMentionStopTbl + 3));
  EXPECT_EQ(4, ce_->pWordInfo[0].WordHyoLen);
  EXPECT_EQ(0x80000001u, ce_->pWordInfo[0].TangoNo);
  EXPECT_EQ(0x80000002u, ce_->pWordInfo[1].TangoNo);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState) << "clauses shown";
  EXPECT_EQ(3, Data(session_).m_svfkactr) << "the first clause's reading, kept while it was alone";
  // Entry 3 of the adjustment table, where the three-byte clause ends, holds 4.
  EXPECT_EQ(4, Data(session_).m_svfkactrRm) << "and its romaji (k y o u)";
  EXPECT_EQ(4, ce_->CurKanaLen) << "the reading stays whole";
}

TEST_F(ConversionLoopTest, TheAnalyserFillsTheClauseTables) {
  // Typed with the analysis after each character on the session's thread,
  // then converted whole by the analyser's own segmentation.
  Data(session_).m_useThreadMode = 1;
  Type("watashihagakusei");
  Peer::Sorenari(session_);
  const int n = ce_->CurBunsetuNum;
  // The number of clauses is left to the analyser, so the checks below are invariants that hold
  // for whatever split it chooses.
  ASSERT_GT(n, 0);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_EQ(0, ce_->pKanaStopTbl[0]);
  EXPECT_EQ(ce_->CurKanaLen, ce_->pKanaStopTbl[n]) << "the clauses cover the reading";
  EXPECT_EQ(ce_->CurMentionLen, ce_->pMentionStopTbl[n]);
  // Strictly rising stops rule out an empty clause. The word's own notation may be shorter than
  // its clause but must not run past it.
  for (int k = 0; k < n; ++k) {
    EXPECT_LT(ce_->pKanaStopTbl[k], ce_->pKanaStopTbl[k + 1]) << "clause " << k;
    EXPECT_LT(ce_->pMentionStopTbl[k], ce_->pMentionStopTbl[k + 1]) << "clause " << k;
    EXPECT_LE(ce_->pWordInfo[k].WordHyoLen, ce_->pMentionStopTbl[k + 1] - ce_->pMentionStopTbl[k])
        << "clause " << k;
  }
}

TEST_F(ConversionLoopTest, ACounterKeepsItsNumeralClassAndNoClauseStartsAdjusted) {
  // に|だい: the numeral, then its counter with the counter class the
  // context passes look for; a stale adjuster status is not carried over.
  SetReading("\xC6\xC0\xDE\xB2", "nidai", {0, 2, -1, 4, 5});
  // The sixth value of each scripted clause is the class that must arrive unchanged in Settogo.
  Script({{1, u"二", 0, 0, false, 0x00, 5}, {3, u"台", 0, 0, false, 0xF0, 5}});
  Peer::Sorenari(session_);
  ASSERT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(0x00, ce_->pWordInfo[0].Settogo);
  EXPECT_EQ(0xF0, ce_->pWordInfo[1].Settogo);
  EXPECT_EQ(0, ce_->pWordInfo[0].CwaStatus);
  EXPECT_EQ(0, ce_->pWordInfo[1].CwaStatus);
}

TEST_F(ConversionLoopTest, AHundredAndOneClausesKeepAHundred) {
  SetPlainReading(150);
  // The 101st clause breaks both limits at once: it would be clause 101 and bring the notation to
  // 202 bytes.
  Script(std::vector<ScriptedClause>(101, {1, u"亜"}));
  Peer::Sorenari(session_);
  EXPECT_EQ(100, ce_->CurBunsetuNum);
  EXPECT_EQ(200, ce_->CurMentionLen);
  // Reading, romaji and caret must shrink together, here from 150 to 100, to agree with the
  // clauses kept.
  EXPECT_EQ(100, ce_->CurKanaLen) << "the rest of the reading is dropped";
  EXPECT_EQ(100, ce_->CurRomaLen);
  EXPECT_EQ(100, Data(session_).m_yomiCsr);
}

TEST_F(ConversionLoopTest, ANotationPastTwoHundredBytesIsCutAtACharacter) {
  const std::u16string surrogate = u"\U00020BB7";  // 𠮷, two units
  const struct {
    const char* what;
    std::u16string notation;
    // In the second case 99 units and a pair make 202 bytes. A cut at 200 would leave half of the
    // pair, so the cut moves back to 198.
    short bytes;
  } cases[] = {
      {"202 bytes are cut at 200", std::u16string(101, u'亜'), 200},
      {"a surrogate pair across the cut goes whole", std::u16string(99, u'亜') + surrogate, 198},
  };
  for (const auto& c : cases) {
    SetPlainReading(10);
    Script({{10, c.notation}});
    Peer::Sorenari(session_);
    ASSERT_EQ(1, ce_->CurBunsetuNum) << c.what;
    EXPECT_EQ(c.bytes, ce_->CurMentionLen) << c.what;
    EXPECT_EQ(c.bytes, ce_->pMentionStopTbl[1]) << c.what;
    EXPECT_EQ(c.bytes, ce_->pWordInfo[0].WordHyoLen) << c.what;
    EXPECT_EQ(0x84000000u, ce_->pWordInfo[0].TangoNo) << c.what << ": a plain clause";
    EXPECT_EQ(c.notation.substr(0, c.bytes / 2), Notation()) << c.what;
  }
}

TEST_F(ConversionLoopTest, TheLoopStopsAfterAHundredCalls) {
  SetPlainReading(5);
  int calls = 0;
  // The step answers 0 and leaves the tables alone, so nothing but the cap can end this loop.
  Data(session_).m_segmentStep = [&] {
    ++calls;
    return short{0};
  };
  Peer::LoopStc(session_, 0);
  EXPECT_EQ(100, calls);
  EXPECT_EQ(5, ce_->CurKanaLen) << "nothing segmented, nothing cut";
}

TEST_F(ConversionLoopTest, ClausesOfAnotherDictionarySetHaveNoCooccurrenceData) {
  // Set 0 matches SysDicFileNo and set 3 does not, which is the one difference between the two
  // passes.
  for (short active : {0, 3}) {
    SetPlainReading(4);
    ce_->SysDicFileNo = 0;
    ce_->ActDicFileNo = active;
    catKind_ = 1;
    Script({{4, u"仕事"}});
    Peer::Sorenari(session_);
    ASSERT_EQ(1, ce_->CurBunsetuNum);
    if (active == 0) {
      EXPECT_EQ(1, ce_->CatStatetbl[0]);
      EXPECT_EQ(0, ce_->CatOwnptbl[0]);
      // Offsets are in bytes of the notation buffer: 仕事 fills bytes 0 to 3, so the partner を
      // starts at 4 and is 2 long.
      EXPECT_EQ(4, ce_->CatOthptbl[0]);
      EXPECT_EQ(2, ce_->CatOthLentbl[0]);
      EXPECT_EQ(u"仕事を", std::u16string(reinterpret_cast<char16_t*>(ce_->CatValbuf), 3));
    } else {
      EXPECT_EQ(0, ce_->CatStatetbl[0]) << "set " << active;
      EXPECT_EQ(0, ce_->CatOwnLentbl[0]);
    }
  }
}

TEST_F(ConversionLoopTest, ARecoveredConversionIsCutToTheRoomLeft) {
  SetPlainReading(100);
  ce_->PreBunsetuNum = 10;  // ten clauses fixed in front
  auto result = std::make_unique<REC_CHG>();
  result->RecBunCnt = 100;
  result->RecHyokiLen = 200;
  for (int k = 0; k <= 100; ++k) {
    result->RecKanaStop[k] = static_cast<short>(k);
    result->RecMentionStop[k] = static_cast<short>(2 * k);
  }
  CRecover recover;
  // The unique_ptr gives up the result here and will no longer free it.
  recover.pRecChg = result.release();
  CAnalysis* analysis = Data(session_).m_pAnalysis;
  ASSERT_NE(nullptr, analysis);
  CRecover* own = analysis->m_pRecover;
  analysis->m_pRecover = &recover;
  Peer::XxstcChg(session_);
  // The analyser's own object must be put back before this test ends, or the analyser would keep a
  // pointer to a local that is gone.
  analysis->m_pRecover = own;
  recover.RecDeleteMemory();
  // Ten clauses in front leave room for 90 of the 100 recovered ones, and the recovered notation
  // stop at 90 is 180.
  EXPECT_EQ(90, ce_->CurBunsetuNum) << "100 clauses with the ten in front";
  EXPECT_EQ(180, ce_->CurMentionLen);
  EXPECT_EQ(1, Data(session_).m_recoverFlg);
  ce_->PreBunsetuNum = 0;
}

}  // namespace
