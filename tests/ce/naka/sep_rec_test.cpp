// Re-segmentation of a corrected reading into the recovery's record, over
// the built dictionary engine with a small dictionary made by the test: the
// clauses stored, the context of the clause before the recovery start, the
// record's limits, and that the composition and the engine's marks stay as
// they were.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ce/naka/analysis_dic_fixture.h"
#include "ce/naka/recover.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/manager_peer.h"

namespace {

using quibtest::Yomi;

// Runs the re-segmentation on a composition laid out by hand in the engine's tables and reads the
// clauses it stores in the record chg_. The stop tables of engine and record share one layout:
// entry 0 is the start and entry i + 1 the end of clause i, in codes for the kana and in bytes for
// the notation. Reading lays out the composition, and Out fakes one written clause for the tests
// that call the storing steps directly.
class SepRecTest : public quibtest::SegmentationFixture {
 protected:
  void SetUp() override {
    SegmentationFixture::SetUp();
    Register(u"ﾜﾀｼ", u"私");
    Register(u"ｶﾞｸｾｲ", u"学生");
    // The pointers lead to the engine's own arrays, so what Reading puts into the arrays is also
    // what is seen through the pointers.
    engine_.pKanaStopTbl = engine_.KanaStopTbl;
    engine_.pMentionStopTbl = engine_.MentionStopTbl;
    engine_.pMentionString = engine_.MentionString;
    engine_.pWordInfo = engine_.WordInfo;
    rec_.pRecChg = chg_.get();
  }
  // The record belongs to the test, not to the recovery object.
  void TearDown() override { rec_.pRecChg = nullptr; }
  // The reading to re-segment; its first clause (of `first` codes, shown
  // as `notation`) is already in the composition.
  void Reading(const std::u16string& kana, short first = 0, const std::u16string& notation = u"") {
    Compose(kana, 0);
    engine_.KanaStopTbl[0] = engine_.MentionStopTbl[0] = 0;
    // With the default of 0 the first clause is empty, which suits a run that starts at the
    // beginning of the reading.
    engine_.KanaStopTbl[1] = first;
    engine_.MentionStopTbl[1] = static_cast<short>(notation.size() * 2);
    // No terminator is copied; the end of the text is known from MentionStopTbl alone.
    std::memcpy(engine_.MentionString, notation.data(), notation.size() * 2);
    engine_.WordInfo[0].clear();
    engine_.WordInfo[0].WordHyoLen = static_cast<BYTE>(notation.size() * 2);
  }
  std::u16string Stored() const {
    return std::u16string(reinterpret_cast<const char16_t*>(chg_->RecHyoki),
                          chg_->RecHyokiLen / 2);
  }
  // The clause segmentation wrote out, with an optional co-occurrence pair
  // of len1 + len2 bytes.
  void Out(short hyokiLen, BYTE catKind = 0, BYTE len1 = 0, BYTE len2 = 0) {
    // A length in bytes: 4 makes two units.
    engine_.OutHyokiLen = hyokiLen;
    for (int i = 0; i < hyokiLen / 2; ++i) engine_.OutHyoki[i] = u'字';
    engine_.OutCatKind = catKind;
    engine_.OutKyokiFlag = 3;
    engine_.OutKyokiLen1 = len1;
    engine_.OutKyokiLen2 = len2;
    // Both texts are filled well past len1 and len2, so the storing step has to go by the lengths.
    // The two different characters show which text landed where.
    for (int i = 0; i < 100; ++i) {
      engine_.OutKyokiHyoki1[i] = u'甲';
      engine_.OutKyokiHyoki2[i] = u'乙';
    }
  }

  // Declared before rec_, and so destroyed after it.
  std::unique_ptr<REC_CHG> chg_ = std::make_unique<REC_CHG>();
  CRecover rec_;
};

// Kana ends count the voicing mark as a code: ﾜﾀｼ 3, ｶﾞｸｾｲ 5 and ﾔﾏ 2 give 3, 8 and 10. Notation
// ends count bytes: 私, 学生 and 山 give 2, 6 and 8.
TEST_F(SepRecTest, TheCorrectedReadingsClausesFillTheRecord) {
  const struct {
    const char16_t* kana;
    std::vector<short> ends;
    std::u16string notation;
    std::vector<short> mentionStops;
  } cases[] = {
      {u"ﾜﾀｼｶﾞｸｾｲﾔﾏ", {3, 8, 10}, u"私学生山", {2, 6, 8}},
      {u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ", {4, 12}, u"私は学生です", {4, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Yomi(c.kana));
    *chg_ = REC_CHG{};
    Reading(c.kana);
    rec_.RecStartBun = rec_.RecStartPos = 0;
    EXPECT_EQ(1, analysis_.SepRecNewYomi(rec_));
    ASSERT_EQ(static_cast<short>(c.ends.size()), chg_->RecBunCnt);
    EXPECT_EQ(c.notation, Stored());
    for (size_t i = 0; i < c.ends.size(); ++i) {
      EXPECT_EQ(c.ends[i], chg_->RecKanaStop[i + 1]) << i;
      EXPECT_EQ(c.mentionStops[i], chg_->RecMentionStop[i + 1]) << i;
      EXPECT_EQ(0, chg_->RecCatKind[i]) << i;
    }
    EXPECT_EQ(1, chg_->RecWideSet);
  }
}

TEST_F(SepRecTest, RecoveryBehindAClauseStartsAfterItAndCarriesItsContext) {
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ", 4, u"私は");
  engine_.WordInfo[0].Kakari = 5;
  engine_.WordInfo[0].Route = 0x40;
  engine_.PreKakuFlg = 1;
  const struct {
    short bun, pos;
    short preKari, preKaku;
    BYTE kakari, route;
  } cases[] = {
      {0, 0, 0, 1, 0, 0},     // the first clause: no pre-commit clause, no context
      {1, 4, 1, 0, 5, 0x40},  // behind clause 0: it is the provisional pre-commit clause
  };
  // The flags are set anew for each case, because SepRecNewYomiFirst changes them: behind a clause
  // it clears PreKakuFlg and sets PreKariFlg.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bun);
    engine_.PreKariFlg = 0;
    engine_.PreKakuFlg = 1;
    rec_.RecStartBun = c.bun;
    rec_.RecStartPos = c.pos;
    analysis_.SepRecNewYomiFirst(rec_);
    EXPECT_EQ(c.preKari, engine_.PreKariFlg);
    EXPECT_EQ(c.preKaku, engine_.PreKakuFlg);
    // The clauses before the start count as present in the record, so storing goes on at index bun
    // and at the byte where the notation of the clause before ends.
    EXPECT_EQ(c.bun, chg_->RecBunCnt);
    EXPECT_EQ(engine_.MentionStopTbl[c.bun], chg_->RecHyokiLen);
    // The context sits in the answer at the start of the route, which the first new clause is
    // joined to. For clause 0 it has to be zero, even though WordInfo[0] holds values.
    const KHSUB& b = analysis_.m_aAnsB[analysis_.m_nRouteSlot[0]];
    EXPECT_EQ(c.kakari, b.byKakari);
    EXPECT_EQ(c.route, b.byKind);
  }

  // The whole run behind clause 0 stores only what follows it.
  *chg_ = REC_CHG{};
  rec_.RecStartBun = 1;
  rec_.RecStartPos = 4;
  EXPECT_EQ(1, analysis_.SepRecNewYomi(rec_));
  // Clause 0 is included in the count, so the one clause stored has index 1 and its ends are in
  // entry 2.
  ASSERT_EQ(2, chg_->RecBunCnt);
  EXPECT_EQ(12, chg_->RecKanaStop[2]);
  EXPECT_EQ(4 + 8, chg_->RecMentionStop[2]);
  // The offset is in bytes and skips the 4 that belong to 私は.
  EXPECT_EQ(u"学生です", std::u16string(reinterpret_cast<const char16_t*>(chg_->RecHyoki + 4), 4));
}

TEST_F(SepRecTest, OnlyAClauseOfAtMostSixtyCodesBecomesThePreCommitClause) {
  const struct {
    short codes;
    DWORD tangoNo;
    short expected;
  } cases[] = {
      {4, 0, 1},
      {60, 0, 1},
      {61, 0, 0},
      {4, 0x2000000, 2},  // another dictionary's word
  };
  // As long as the longest case, so that each clause length lies within the reading.
  const std::u16string kana(61, u'ｱ');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codes);
    Reading(kana, c.codes, u"私は");
    engine_.WordInfo[0].TangoNo = c.tangoNo;
    engine_.WordInfo[0].FuzoYomiLen = 1;
    // A value that none of the cases expects, so the flag must have been written, also when the
    // clause is refused.
    engine_.PreKariFlg = 7;
    engine_.m_PreKaku[1] = PRE_KAKU{};
    // The argument is the clause where recovery starts; the clause taken over is the one before
    // it, here clause 0.
    analysis_.SepRecSetPreKari(1);
    EXPECT_EQ(c.expected, engine_.PreKariFlg);
    const PRE_KAKU& p = engine_.m_PreKaku[1];
    if (c.expected == 0) {
      EXPECT_EQ(0, p.byYomiLen) << "nothing is taken from a long clause";
      continue;
    }
    // The reading's length is in codes, while byHyokiLen below is in bytes: 4 for the two units of
    // 私は.
    EXPECT_EQ(c.codes, p.byYomiLen);
    EXPECT_EQ(0, std::memcmp(p.abyYomi, engine_.KanaString, c.codes));
    EXPECT_EQ(4, p.byHyokiLen);
    EXPECT_EQ(1, p.byFuzoLen);
    EXPECT_EQ(c.tangoNo, p.dwInfo);
    EXPECT_EQ(u"私は", std::u16string(reinterpret_cast<const char16_t*>(p.wzHyoki)));
  }
}

// A pair is dropped as a whole when 20 are already held or when its text would reach byte 200.
// From 189, lengths of 4 and 6 end at 199 and fit; from 190 they end at 200 and do not.
TEST_F(SepRecTest, ACoOccurrencePairIsKeptWhileThereIsRoom) {
  const struct {
    const char* name;
    int earlierPairs;
    int lastEnd;  // where the last earlier pair's second notation ends
    BYTE len1, len2;
    BYTE expected;
  } cases[] = {
      {"the 20th pair", 19, 40, 4, 6, 2},
      {"the 21st pair", 20, 40, 4, 6, 0},
      {"the text ends at 199", 1, 189, 4, 6, 2},
      {"the text reaches 200", 1, 190, 4, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *chg_ = REC_CHG{};
    for (int i = 0; i < c.earlierPairs; ++i) {
      // The empty clauses in between make the number of clauses differ from the number of pairs:
      // 20 pairs take 40 clauses, and the limit applies to the pairs.
      chg_->RecCatKind[2 * i] = 1;  // every other clause holds a pair
      // The end of the first text plus the length of the second gives lastEnd, the place where the
      // next pair's text has to begin.
      chg_->RecKyokiEnd1[2 * i] = static_cast<BYTE>(c.lastEnd - 2);
      chg_->RecKyokiLen2[2 * i] = 2;
    }
    const int n = 2 * c.earlierPairs;
    chg_->RecBunCnt = static_cast<short>(n);
    Out(2, 2, c.len1, c.len2);
    analysis_.SepRecStockCatInfo(chg_.get());
    EXPECT_EQ(c.expected, chg_->RecCatKind[n]);
    // The clause itself may still be stored; it just carries kind 0 and no lengths.
    if (c.expected == 0) {
      EXPECT_EQ(0, chg_->RecKyokiLen1[n]);
      EXPECT_EQ(0, chg_->RecKyokiStr[c.lastEnd]) << "a dropped pair writes no text";
      continue;
    }
    EXPECT_EQ(c.lastEnd, chg_->RecKyokiOff[n]);
    EXPECT_EQ(c.lastEnd + c.len1, chg_->RecKyokiEnd1[n]);
    EXPECT_EQ(c.len1, chg_->RecKyokiLen1[n]);
    EXPECT_EQ(c.len2, chg_->RecKyokiLen2[n]);
    EXPECT_EQ(3, chg_->RecKyokiFlag[n]);
    char16_t first = 0, second = 0;
    // Copied out because the offset can be odd, as 189 is, and a char16_t must not be read in
    // place there.
    std::memcpy(&first, chg_->RecKyokiStr + c.lastEnd, 2);
    std::memcpy(&second, chg_->RecKyokiStr + c.lastEnd + c.len1, 2);
    EXPECT_EQ(u'甲', first);
    EXPECT_EQ(u'乙', second);
  }
}

// Both limits are inclusive: 99 clauses and one more make 100, and 196 bytes and 4 more make 200.
// A refused clause leaves the count and the length as they were.
TEST_F(SepRecTest, AClausePastTheRecordsLimitsIsNotStored) {
  const struct {
    const char* name;
    short bunCnt, hyokiLen, outLen;
    short expected;
  } cases[] = {
      {"the 100th clause", 99, 10, 4, 1},
      {"the 101st clause", 100, 10, 4, 0},
      {"notation up to 200 bytes", 5, 196, 4, 1},
      {"notation past 200 bytes", 5, 198, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *chg_ = REC_CHG{};
    chg_->RecBunCnt = c.bunCnt;
    chg_->RecHyokiLen = c.hyokiLen;
    Out(c.outLen);
    EXPECT_EQ(c.expected, analysis_.SepRecStock(chg_.get()));
    EXPECT_EQ(c.bunCnt + c.expected, chg_->RecBunCnt);
    // expected is 1 or 0, so the length grows by outLen or not at all.
    EXPECT_EQ(c.hyokiLen + c.expected * c.outLen, chg_->RecHyokiLen);
    if (c.expected == 1) {
      EXPECT_EQ(chg_->RecHyokiLen, chg_->RecMentionStop[c.bunCnt + 1]);
    }
  }

  // In a whole run the clause that does not fit fails the answer, and the
  // run still ends.
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ", 4, u"私は");
  // Overstates the notation of clause 0, leaving 2 bytes of the 200. The 8 bytes of 学生です do not
  // fit, and the record keeps just what it started with.
  engine_.MentionStopTbl[1] = 198;
  *chg_ = REC_CHG{};
  rec_.RecStartBun = 1;
  rec_.RecStartPos = 4;
  EXPECT_EQ(0, analysis_.SepRecNewYomi(rec_));
  EXPECT_EQ(1, chg_->RecBunCnt);
  EXPECT_EQ(198, chg_->RecHyokiLen);
}

TEST_F(SepRecTest, TheEngineAndTheCompositionAreAsTheyWere) {
  // The session manager fills the stored clauses' word records, as in a
  // session (it would also file a composition entry of its own).
  CManager manager;
  // Engine and manager are linked in both directions, since the run needs the manager to fill the
  // word records.
  CManagerTestPeer::Data(&manager).m_pConvertEngine = &engine_;
  engine_.Manager = &manager;
  Reading(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ", 4, u"私は");
  // The values from here on differ from one another or from zero where possible, so that a field
  // merely reset by the run, or restored from the wrong place, shows up.
  engine_.HenMode = 2;
  engine_.PreKakuFlg = 1;
  engine_.PreKariFlg = 2;
  engine_.m_nFuzoPreLen = 3;
  engine_.m_nFuzoPreLen2 = 1;
  engine_.m_nSepKind = 0;
  engine_.Knblst = 2;
  engine_.Knyest = 3;
  // A start behind clause 0 makes that clause the pre-commit clause in this entry, so the pattern
  // survives only if the run puts the old contents back.
  std::memset(&engine_.m_PreKaku[1], 0x5A, sizeof(PRE_KAKU));
  const PRE_KAKU preKari = engine_.m_PreKaku[1];
  // Copies and not pointers, as the run may work in these same arrays before it restores them.
  std::vector<unsigned char> mention(engine_.MentionString, engine_.MentionString + 200);
  std::vector<short> kanaStops(engine_.KanaStopTbl, engine_.KanaStopTbl + 3);
  engine_.WordInfo[0].TangoNo = 0x777;
  engine_.WordInfo[0].Kakari = 5;
  for (int i = 0; i < 3; ++i) engine_.WideTbl[i].TangoNo = 0x1230 + i;
  rec_.RecStartBun = 1;
  rec_.RecStartPos = 4;
  EXPECT_EQ(1, analysis_.SepRecNewYomi(rec_));
  EXPECT_EQ(2, chg_->RecBunCnt);
  EXPECT_EQ(2, engine_.HenMode);
  EXPECT_EQ(1, engine_.PreKakuFlg);
  EXPECT_EQ(2, engine_.PreKariFlg);
  EXPECT_EQ(3, engine_.m_nFuzoPreLen);
  EXPECT_EQ(1, engine_.m_nFuzoPreLen2);
  EXPECT_EQ(0, engine_.m_nSepKind);
  EXPECT_EQ(2, engine_.Knblst);
  EXPECT_EQ(3, engine_.Knyest);
  EXPECT_EQ(0, std::memcmp(&preKari, &engine_.m_PreKaku[1], sizeof preKari));
  EXPECT_EQ(mention, std::vector<unsigned char>(engine_.MentionString, engine_.MentionString + 200));
  EXPECT_EQ(kanaStops, std::vector<short>(engine_.KanaStopTbl, engine_.KanaStopTbl + 3));
  EXPECT_EQ(0x777u, engine_.WordInfo[0].TangoNo);
  EXPECT_EQ(5, engine_.WordInfo[0].Kakari);
  // Set by Reading: the 4 bytes of 私は.
  EXPECT_EQ(4, engine_.WordInfo[0].WordHyoLen);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0x1230u + i, engine_.WideTbl[i].TangoNo) << i;
  // The stored clause has index 1, as clause 0 comes before the start.
  EXPECT_NE(0u, chg_->RecHtbl[1].TangoNo) << "the stored clause has its word record";
  // The manager is a local and is destroyed before the fixture's engine, so both links are cut
  // here while the two objects still exist.
  engine_.Manager = nullptr;
  CManagerTestPeer::Data(&manager).m_pConvertEngine = nullptr;
}

}  // namespace
