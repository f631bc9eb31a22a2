// The candidate shift: the chosen route's A answer becomes the current
// clause, the chosen B answers the routes' A answers with their
// candidates, an alternative that duplicates the chosen clause is dropped,
// and the rules that pick an alternative candidate for the next clause.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/analysis_reading_fixture.h"
#include "ce/naka/cat_tng.h"

namespace {

using quibtest::Yomi;

class SepSftTest : public quibtest::AnalysisReadingFixture {
 protected:
  SepSftTest() {
    for (SHORT& row : analysis_.m_nAnsRow) row = -1;
  }
  static void Record(KHSUB& k, int len, int stem, WORD rowNo) {
    k = KHSUB{};
    k.byState = KHSTATE_CLOSED;
    k.realln = static_cast<BYTE>(len);
    k.byStemEnd = k.byGobiEnd = static_cast<BYTE>(stem);
    k.wRowNo = rowNo;
  }
};

TEST_F(SepSftTest, TheChosenPathMovesOnByOneClause) {
  // A answer ﾜﾀｼﾊ (0-4), route 0's B answers from 4; slot 1 chosen with no
  // alternative.
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ");
  Record(analysis_.m_aAnsA[0], 4, 3, 7);
  analysis_.m_aTangoA[0].wzHyoki[0] = u'私';
  analysis_.m_nKnblst[0] = 4;
  analysis_.m_nKnblst[1] = 4;
  Record(analysis_.m_aAnsB[1], 5, 5, 20);
  analysis_.m_aTangoB[1].wzHyoki[0] = u'学';
  // Candidates of slot 1's B answer: row numbers 20, 21, 20 again, 22, 23, 24.
  const WORD rows[] = {20, 21, 20, 22, 23, 24};
  for (int k = 0; k < 6; ++k) Record(analysis_.m_aKohoB[1][k], 5, 5 - k % 2, rows[k]);
  analysis_.m_aAnsB[5].byState = KHSTATE_CLOSED;  // route 1 held something before
  analysis_.m_aAnsA[1].realln = 3;
  analysis_.m_nSelSlot[0] = 1;
  analysis_.m_nSelSlot[1] = -1;
  analysis_.m_nKnbNext = 9;
  analysis_.m_nSettogoOut = 0;

  analysis_.SepSftMain();
  EXPECT_EQ(4, analysis_.m_AnsCur.realln) << "the A answer is the current clause";
  EXPECT_EQ(u'私', analysis_.m_TangoCur.wzHyoki[0]);
  EXPECT_EQ(4, engine_.m_nSepAPos) << "the A answers start where slot 1's B answer started";
  EXPECT_EQ(5, analysis_.m_aAnsA[0].realln) << "slot 1's B answer is route 0's A answer";
  EXPECT_EQ(u'学', analysis_.m_aTangoA[0].wzHyoki[0]);
  EXPECT_EQ(0, analysis_.m_aAnsA[1].byState) << "no alternative: route 1 stays empty";
  EXPECT_EQ(9, analysis_.m_nKnblst[0]) << "route 0 goes on after its A answer";
  EXPECT_EQ(4, analysis_.m_nKnblst[1]);
  std::set<WORD> seen;
  int count = 0;
  for (const KHSUB& k : analysis_.m_aKohoA[0]) {
    if (k.byState == 0) continue;
    ++count;
    EXPECT_TRUE(seen.insert(k.wRowNo).second) << "row " << k.wRowNo << " twice";
  }
  EXPECT_EQ(4, count) << "at most four candidates";
  EXPECT_EQ(20, analysis_.m_aKohoA[0][0].wRowNo) << "the answer's own candidate first";
  EXPECT_EQ(0, analysis_.m_nSettogoOut);
  EXPECT_EQ(0, analysis_.m_nParaStep);
}

TEST_F(SepSftTest, AnAlternativeThatCutsTheSameClauseIsDropped) {
  // Both routes' A answers ﾜﾀｼﾊ; slot 0's B answer is 5 codes, slot 4's,
  // the alternative, b codes from the same place.
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ");
  const auto shift = [this](int b) {
    Record(analysis_.m_aAnsA[0], 4, 4, 1);
    Record(analysis_.m_aAnsA[1], 4, 4, 2);
    engine_.m_nSepAPos = 0;
    analysis_.m_nKnblst[0] = analysis_.m_nKnblst[1] = 4;
    Record(analysis_.m_aAnsB[0], 5, 5, 3);
    Record(analysis_.m_aAnsB[4], b, b, 4);
    analysis_.m_nSelSlot[0] = 0;
    analysis_.m_nSelSlot[1] = 4;
    analysis_.m_nKnbNext = 9;
    analysis_.SepSftMain();
  };
  shift(5);
  EXPECT_EQ(-1, analysis_.m_nSelSlot[1]);
  EXPECT_EQ(0, analysis_.m_aAnsA[1].byState);
  // One of another length is kept as route 1's A answer.
  shift(3);
  EXPECT_EQ(4, analysis_.m_nSelSlot[1]);
  EXPECT_EQ(3, analysis_.m_aAnsA[1].realln);
  EXPECT_EQ(4 + 3, analysis_.m_nKnblst[1]);
}

TEST_F(SepSftTest, TheDemonstrativeAlternativeIsNeverFollowedByTheParticlesToKaMa) {
  // Row ﾎﾝﾄ... of a noun; candidates of slot 0's B answer with their words
  // ending before ﾄ and before ﾉ.
  Reading(u"ﾎﾝﾄｳﾉ");
  analysis_.m_nKnblst[0] = 0;
  KHSUB row;
  Record(row, 5, 5, 1);
  row.abyHinsi[13] = 0x80;
  Record(analysis_.m_aKohoB[0][0], 4, 2, 2);  // ﾎﾝ, then ﾄ
  analysis_.m_aKohoB[0][0].abyHinsi[13] = 0x80;
  Record(analysis_.m_aKohoB[0][1], 5, 4, 3);  // ﾎﾝﾄｳ, then ﾉ
  analysis_.m_aKohoB[0][1].abyHinsi[13] = 0x80;
  const KHSUB* found = analysis_.SepSftAgn2SelectKohoB(0, &row);
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(3, found->wRowNo);
  row.bySettouCode = 5;
  EXPECT_EQ(nullptr, analysis_.SepSftAgn2SelectKohoB(0, &row)) << "a row with a prefix";
}

TEST_F(SepSftTest, TheCandidateThatCarriesACoOccurrenceWord) {
  Record(analysis_.m_aKohoB[2][0], 3, 3, 10);
  Record(analysis_.m_aKohoB[2][1], 3, 2, 11);
  analysis_.m_aKohoB[2][1].abyHinsi[13] = 0x40;
  KHSUB held;
  Record(held, 3, 2, 11);
  analysis_.m_aCatTng.abyInUse[0] = 1;
  CCatTng& tng = analysis_.m_aCatTng.aSlot[0];
  tng.pKhsub = &held;
  analysis_.m_aCatB[5].nKind = 1;
  analysis_.m_aCatB[5].pTng = &tng;
  EXPECT_EQ(&analysis_.m_aKohoB[2][1], analysis_.SepSftGetCatKoho(ANS_B, 2, 5))
      << "the same row number";
  held.wRowNo = 99;
  held.abyHinsi[15] = 0x20;
  EXPECT_EQ(&analysis_.m_aKohoB[2][1], analysis_.SepSftGetCatKoho(ANS_B, 2, 5))
      << "a noun reading of a サ-irregular word with the same stem";
  held.byStemEnd = 3;
  EXPECT_EQ(nullptr, analysis_.SepSftGetCatKoho(ANS_B, 2, 5));
  EXPECT_EQ(nullptr, analysis_.SepSftGetCatKoho(ANS_B, 2, 6)) << "slot 6 has no result";
}

}  // namespace
