// The segmentation entry and kernel over the engine's composition buffers,
// the built dictionary engine with a small dictionary made by the test,
// and the standard grammar set: whole runs, the pass bits of a finished
// run, fine segmentation's committed clause in front of the reading, and
// the kernel's reuse of slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis_dic_fixture.h"

namespace {

using quibtest::Yomi;

constexpr int kCallLimit = 100;  // calls of the conversion loop

// The tests work at two levels. Some compose a reading and call sepamain until its result has
// 0x20, collecting a clause whenever 0x02 is set. The others take the engine's reading into the
// analysis, set lengths, slots and rows by hand, and call a single kernel step. Engine and
// analysis share the composition buffers, so what a test writes into the engine after Compose is
// what the next call sees.
class SepMainTest : public quibtest::SegmentationFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, as the two words are added to the dictionary it prepares.
    SegmentationFixture::SetUp();
    Register(u"ﾜﾀｼ", u"私");
    Register(u"ｶﾞｸｾｲ", u"学生");
  }
  struct Clause {
    short end;
    std::u16string notation;
  };
  // The conversion loop: calls until the reading is done.
  std::vector<Clause> Run(int* calls, short* first) {
    std::vector<Clause> out;
    *calls = 0;
    for (;;) {
      const short r = analysis_.sepamain();
      if (*calls == 0) *first = r;
      ++*calls;
      // The clause is collected before the end bit is looked at, so a call that sets both 0x02 and
      // 0x20 still delivers its last clause. The notation length counts bytes, hence the division
      // by 2 for UTF-16 units.
      if (r & 0x02) {
        EXPECT_GT(engine_.OutHyokiLen, 0) << "a clause has a notation";
        out.push_back({engine_.Knblst,
                       std::u16string(engine_.OutHyoki, engine_.OutHyokiLen / 2)});
      }
      // The limit keeps a run that never reports its end from hanging the test. Such a run leaves
      // the call count at 100, which a caller can check.
      if ((r & 0x20) || *calls >= kCallLimit) break;
    }
    return out;
  }
  // The last committed clause of the sentence: its reading, word and kind.
  void Committed(const std::u16string& kana, const std::u16string& notation, DWORD tangoNo,
                 BYTE cls) {
    const std::string y = Yomi(kana);
    // The clause is recorded twice, in the sentence buffers with their stop table and word
    // information, and in the pre-confirmed record with its flag. The two must describe the same
    // clause.
    engine_.KaiBunsetuCnt = 1;
    engine_.KAI_KanaStopTbl[0] = 0;
    // Entries 0 and 1 of the stop table bound the only clause, from 0 to the length of its
    // reading.
    engine_.KAI_KanaStopTbl[1] = static_cast<short>(y.size());
    std::memcpy(engine_.KAI_KanaString, y.data(), y.size());
    engine_.KaiYomiLen = static_cast<short>(y.size());
    std::memcpy(engine_.KAI_MentionString, notation.data(), notation.size() * 2);
    engine_.KaiHyokiLen = static_cast<short>(notation.size() * 2);
    engine_.KAI_WordInfo[0].clear();
    engine_.KAI_WordInfo[0].TangoNo = tangoNo;
    engine_.KAI_WordInfo[0].HinsiInfo[7] = cls;
    PRE_KAKU& rec = engine_.m_PreKaku[0];
    rec = PRE_KAKU{};
    // A reading that reaches the maximum is recorded with length 0, and the copy below then moves
    // nothing, so the record's fixed buffer can't overflow. The sentence buffer still gets the
    // whole reading.
    rec.byYomiLen = static_cast<BYTE>(y.size() < kPreKakuYomiMax ? y.size() : 0);
    std::memcpy(rec.abyYomi, y.data(), rec.byYomiLen);
    rec.byHyokiLen = static_cast<BYTE>(notation.size() * 2);
    std::memcpy(rec.wzHyoki, notation.data(), notation.size() * 2);
    engine_.PreKakuFlg = 1;
  }
};

TEST_F(SepMainTest, AnEmptyReadingIsDoneAtOnce) {
  Compose(u"", 1);
  // The mask covers the end bit and the clause bit: the call must report the end and no clause.
  EXPECT_EQ(0x20, analysis_.sepamain() & 0x22);
}

TEST_F(SepMainTest, ARunOutputsOneClauseACallAfterAFirstCallThatOutputsNothing) {
  const std::string reading = Yomi(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ");
  Compose(u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ", 1);
  int calls = 0;
  short first = 0;
  const auto clauses = Run(&calls, &first);
  EXPECT_EQ(0, first & 0x02) << "the first call decides, and outputs nothing";
  EXPECT_LT(calls, kCallLimit) << "the run ends with 0x20";
  // An assertion that stops the test, because back() on an empty list is undefined.
  ASSERT_FALSE(clauses.empty());
  EXPECT_EQ(static_cast<short>(reading.size()), clauses.back().end)
      << "the clauses cover the reading";
  // Strictly greater ends mean that no clause is empty or repeats the one before it.
  for (size_t i = 1; i < clauses.size(); ++i)
    EXPECT_GT(clauses[i].end, clauses[i - 1].end) << "each clause moves on";
}

TEST_F(SepMainTest, DictionaryWordsBecomeTheirClauses) {
  // 私 and 学生 are registered by number: a registered noun takes its
  // particle or copula into its clause, the ancillary word left in kana.
  const struct {
    // An end position counts reading codes, not characters of the notation: 私は ends at 4 after
    // ﾜﾀｼﾊ, and 学生です at 12, since its reading adds eight codes with two voiced marks among them.
    const char16_t* kana;
    std::vector<Clause> clauses;
  } cases[] = {
      {u"ﾜﾀｼｶﾞｸｾｲﾔﾏ", {{3, u"私"}, {8, u"学生"}, {10, u"山"}}},
      {u"ﾜﾀｼﾊｶﾞｸｾｲﾃﾞｽ", {{4, u"私は"}, {12, u"学生です"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Yomi(c.kana));
    Compose(c.kana, 1);
    int calls = 0;
    short first = 0;
    const auto clauses = Run(&calls, &first);
    // The sizes must match before the loop, which indexes both lists by the same number.
    ASSERT_EQ(c.clauses.size(), clauses.size());
    for (size_t i = 0; i < clauses.size(); ++i) {
      EXPECT_EQ(c.clauses[i].end, clauses[i].end) << i;
      EXPECT_EQ(c.clauses[i].notation, clauses[i].notation) << i;
    }
  }
}

TEST_F(SepMainTest, AFinishedRunAsksForThePassesItsSettingsWant) {
  // The expected values are sums of bits: 0x20 for the end, 0x40 for a recovery pass, 0x80 for
  // context replacement and 0x08 for context analysis. Recovery is asked for by mode 1 or by the
  // English words setting, but not by mode 2. Replacement needs both of its settings, so 1 and 1
  // give 0x20 + 0x80 = 0xA0, while 1 and 0 give plain 0x20.
  const struct {
    const char* name;
    short kind;
    BYTE autoRecover;
    DWORD englishWords;
    BYTE repAgain, catMode;
    short bunmyaku, henMode;
    short expected;
  } cases[] = {
      {"nothing asked", 1, 0, 0, 0, 0, 0, 0, 0x20},
      {"automatic reading recovery", 1, 1, 0, 0, 0, 0, 0, 0x60},
      {"English words typed in romaji", 1, 0, 1, 0, 0, 0, 0, 0x60},
      {"another recovery mode", 1, 2, 0, 0, 0, 0, 0, 0x20},
      {"context replacement with co-occurrence", 1, 0, 0, 1, 1, 0, 0, 0xA0},
      {"context replacement without co-occurrence", 1, 0, 0, 1, 0, 0, 0, 0x20},
      {"context analysis", 1, 0, 0, 0, 0, 1, 2, 0x28},
      {"conversion mode 1 gets neither", 1, 0, 0, 1, 1, 1, 1, 0x20},
      {"only the clause loop of a conversion", 0, 1, 5, 1, 1, 1, 0, 0x20},
  };
  for (const auto& c : cases) {
    // An empty reading ends in the first call, so the result shows only what the settings add.
    // They are written after Compose, and each case sets every one of them, so nothing carries
    // over from the case before.
    Compose(u"", c.kind);
    engine_.InputSupportMode = c.autoRecover;
    engine_.RomaRecoverAuto = c.englishWords;
    engine_.m_byRepAgain = c.repAgain;
    engine_.m_byCatMode = c.catMode;
    engine_.BunmyakuTransMode = c.bunmyaku;
    engine_.HenMode = c.henMode;
    EXPECT_EQ(c.expected, analysis_.sepamain()) << c.name;
  }
}

TEST_F(SepMainTest, TheSingleCandidateRunKeepsTheRouteStarts) {
  Compose(u"ﾜﾀｼﾊ", 2);
  // Values other than 0 are set after Compose, so a run of kind 2 that reset or moved the route
  // starts would show.
  engine_.Knblst = 2;
  engine_.Knyest = 4;
  analysis_.sepamain();
  EXPECT_EQ(2, engine_.Knblst);
  EXPECT_EQ(4, engine_.Knyest);
}

TEST_F(SepMainTest, ACommittedClauseOfFiftyNineCodesIsPutInFrontAndOneOfSixtyIsNot) {
  // The two lengths lie on either side of the limit: 59 codes in front of a reading of one make 60
  // and are accepted; 60 are refused.
  for (int n : {59, 60}) {
    Compose(u"ﾈ", 1);
    Committed(std::u16string(n, u'ﾀ'), u"x", 0x400000, 0);  // a joined clause
    analysis_.TakeEngineReading();
    analysis_.m_nYomiLen = 1;
    const short put = analysis_.SepFuzoFirst(1);
    if (n == 59) {
      EXPECT_EQ(1, put);
      EXPECT_EQ(59, engine_.m_nFuzoPreLen);
      EXPECT_EQ(60, analysis_.m_nYomiLen);
      // The reading pointer moves back by 59, so the committed codes stand directly before the
      // typed ones and both can be read as one string. Restore has to undo both the pointer and
      // the length.
      EXPECT_EQ(engine_.KanaString - 59, analysis_.m_pYomi);
      EXPECT_EQ(0xC0, analysis_.m_pYomi[0]) << "ﾀ";
      EXPECT_EQ(0, analysis_.m_pYomiMark[0]) << "a boundary may fall anywhere in it";
      analysis_.SepFuzoFirstRestore();
      EXPECT_EQ(1, analysis_.m_nYomiLen);
      EXPECT_EQ(engine_.KanaString, analysis_.m_pYomi);
    } else {
      EXPECT_EQ(0, put);
      EXPECT_EQ(0, engine_.m_nFuzoPreLen);
      EXPECT_EQ(engine_.KanaString, analysis_.m_pYomi);
    }
  }
  // A length left from a call that put the clause in front is no restart
  // position once the clause no longer fits, and taking nothing away
  // changes nothing.
  Compose(std::u16string(150, u'ﾈ'), 1);
  Committed(std::u16string(50, u'ﾀ'), u"x", 0x400000, 0);
  analysis_.TakeEngineReading();
  analysis_.m_nYomiLen = 150;
  // The leftover length is planted by hand. The refusing call must set it to 0, or later steps
  // would take 50 as a position in the reading.
  engine_.m_nFuzoPreLen = 50;
  EXPECT_EQ(0, analysis_.SepFuzoFirst(1));
  EXPECT_EQ(0, engine_.m_nFuzoPreLen);
  // It is planted again for the restore. The clause is not in front now, so subtracting it would
  // wrongly shorten the reading to 100; the length must stay 150.
  engine_.m_nFuzoPreLen = 50;
  analysis_.SepFuzoFirstRestore();
  EXPECT_EQ(150, analysis_.m_nYomiLen);
  EXPECT_EQ(1, engine_.PreKakuFlg) << "the pre-confirmed clause stays";
}

TEST_F(SepMainTest, WhichCommittedClausesARestartJoins) {
  // Several cases differ from a neighbour in one respect. After ｺﾞｺﾞ of class 4, ﾊ joins but ﾆｼﾞ
  // does not. After ﾎﾝ of class 0, ｦ joins but ﾈ does not, and ｦ no longer joins once the
  // conversion mode is 1.
  const struct {
    const char* name;
    std::u16string committed, notation;
    BYTE cls;
    std::u16string reading;
    short henMode;
    short expected;
  } cases[] = {
      {"ﾆ after 午後 continues the time, not the word", u"ｺﾞｺﾞ", u"午後", 4, u"ﾆｼﾞ", 0, 0},
      {"a particle after a noun of class 4", u"ｺﾞｺﾞ", u"午後", 4, u"ﾊ", 0, 1},
      {"nothing after a full stop", u"ｿｳﾀﾞ｡", u"そうだ。", 4, u"ﾈ", 0, 0},
      {"ｦ after any word", u"ﾎﾝ", u"本", 0, u"ｦ", 0, 1},
      {"another kana after a word of no such class", u"ﾎﾝ", u"本", 0, u"ﾈ", 0, 0},
      {"never in the compound-word mode", u"ﾎﾝ", u"本", 0, u"ｦ", 1, 0},
      {"a reading that begins with a small kana", u"ﾎﾝ", u"本", 4, u"ｧ", 0, 0},
  };
  for (const auto& c : cases) {
    Compose(c.reading, 1);
    engine_.HenMode = c.henMode;
    Committed(c.committed, c.notation, 0, c.cls);
    // The engine's reading is taken over only after the committed clause and the mode are in
    // place; the length is then set by hand.
    analysis_.TakeEngineReading();
    analysis_.m_nYomiLen = static_cast<SHORT>(Yomi(c.reading).size());
    EXPECT_EQ(c.expected, analysis_.SepIsKomagireMode(1)) << c.name;
  }
}

TEST_F(SepMainTest, RouteOneReusesThePhraseOfRouteZeroAtTheSamePlace) {
  Compose(u"ﾜﾀｼﾊｶﾞｸｾｲ", 1);
  analysis_.TakeEngineReading();
  analysis_.m_nYomiLen = 9;
  // Slot 1: B answer ﾜﾀｼ from 0, row answer row 40 after it; slot 5: route
  // 1 starts at 3, no B answer, so its phrase starts at 3 too.
  analysis_.m_nKnblst[0] = 0;
  // Both slots reach the same place: route 0 starts at 0 and its B answer is 3 long, and route 1
  // starts at 3 with no B answer.
  analysis_.m_nKnblst[1] = 3;
  analysis_.m_aAnsB[1].realln = 3;
  analysis_.m_nAnsRow[1] = 40;
  analysis_.m_pKhTbl[40].byState = KHSTATE_COMPLETE;
  analysis_.m_pKhTbl[40].realln = 1;
  analysis_.m_byKohoRow[1][0] = 40;
  analysis_.m_byKohoRow[1][1] = 33;
  analysis_.m_aHinVecRow[1][13] = 0x80;
  EXPECT_EQ(1, analysis_.SepMainChkOverlap(5));
  // Slot 5 is four slots after slot 1, so row 40 becomes 40 + 128 = 168 and candidate row 33
  // becomes 161. Each index has to move together with the rows it names, or slot 5 would point
  // into the rows of slot 1.
  EXPECT_EQ(40 + 4 * 32, analysis_.m_nAnsRow[5]) << "rows moved by 32 per slot";
  EXPECT_EQ(33 + 4 * 32, analysis_.m_byKohoRow[5][1]);
  EXPECT_EQ(kNoRow, analysis_.m_byKohoRow[5][2]) << "an empty entry stays empty";
  EXPECT_EQ(1, analysis_.m_pKhTbl[40 + 128].realln) << "the rows were copied";
  EXPECT_EQ(0x80, analysis_.m_aHinVecRow[5][13]);
  // Route 1 now starts at 4 while the phrase of slot 1 still starts at 3, so there is nothing to
  // reuse.
  analysis_.m_nKnblst[1] = 4;
  EXPECT_EQ(0, analysis_.SepMainChkOverlap(5)) << "another place";
  EXPECT_EQ(0, analysis_.SepMainChkOverlap(2)) << "only route 1 reuses";
}

TEST_F(SepMainTest, TheThirdTrialCopiesTheSlotThatOfferedALongerPhrase) {
  Compose(u"ﾜﾀｼﾊｶﾞｸｾｲ", 1);
  analysis_.TakeEngineReading();
  analysis_.m_nYomiLen = 9;
  analysis_.m_nParaStep = 3;  // slot 2 was analysed last
  analysis_.m_aAnsB[1].byState = KHSTATE_CLOSED;
  analysis_.m_aAnsB[1].realln = 2;
  analysis_.m_aTangoB[1].wzHyoki[0] = u'和';
  analysis_.m_nAnsRow[1] = 40;
  analysis_.m_pKhTbl[40].byState = KHSTATE_COMPLETE;
  analysis_.m_pKhTbl[40].realln = 2;
  // Slot 1 is marked as having met a longer phrase; this length and the flag below make it the
  // slot to copy.
  analysis_.m_nUraLen[1] = 4;
  analysis_.m_nUraFlag[1] = 1;
  EXPECT_EQ(1, analysis_.SepMainMakeUra3());
  // Slot 3 receives the clause with its word, and the longer length moves along: slot 3 has 4 and
  // slot 1 is back to 0, so the same offer is not taken twice. The source slot is noted, and the
  // step count goes from 3 to 4.
  EXPECT_EQ(2, analysis_.m_aAnsB[3].realln);
  EXPECT_EQ(u'和', analysis_.m_aTangoB[3].wzHyoki[0]);
  EXPECT_EQ(4, analysis_.m_nUraLen[3]);
  EXPECT_EQ(0, analysis_.m_nUraLen[1]);
  EXPECT_EQ(1, analysis_.m_nUraSrc[0]);
  EXPECT_EQ(4, analysis_.m_nParaStep);
  EXPECT_EQ(2, analysis_.m_nParaOfs) << "the phrase after the copied clause";
  // No slot offers a longer phrase: no third trial.
  analysis_.m_nParaStep = 3;
  // The copied clause is cleared and the step count put back, so this second call starts without
  // the result of the first.
  analysis_.m_aAnsB[3] = KHSUB{};
  analysis_.m_nUraLen[1] = 0;
  EXPECT_EQ(0, analysis_.SepMainMakeUra3());
}

}  // namespace
