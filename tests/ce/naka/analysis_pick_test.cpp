// The picker of a slot's answer over rows the test writes by hand and a
// small dictionary made by the test: the longest rows first, the shorter
// ones only after every longest one failed, the dictionary hit kept for a
// second pick, and the lookup filter a row asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis_dic_fixture.h"

namespace {

using quibtest::Yomi;

class AnalysisPickTest : public quibtest::AnalysisDicFixture {
 protected:
  void SetUp() override {
    AnalysisDicFixture::SetUp();
    analysis_.NakaInit();
    ASSERT_EQ(1, analysis_.NakaNewMemory());
    engine_.m_nSepKind = 1;
  }
  // Slot 1 of route 0 over the reading, without rows.
  void Slot(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 1, 0);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nParaStep = 1;
    analysis_.ParaInit(0);
    analysis_.m_nKohoFirst = 0;
    analysis_.m_nKohoEnd = kKhTblSlotRows;
    analysis_.ParaKinshiSet(0);  // the masks a phrase of the slot starts with
    next_ = 0;
  }
  // A complete row of kind `kind` over `len` codes whose word is the first
  // `stem` codes, with bytes 13 to 16 of its vector.
  short Row(int len, int stem, BYTE kind, BYTE h13, BYTE h14 = 0, BYTE h15 = 0, BYTE h16 = 0) {
    KHTBL& row = analysis_.m_pKhTbl[next_];
    row.byState = KHSTATE_COMPLETE;
    row.byKind = kind;
    row.realln = static_cast<BYTE>(len);
    row.byStemEnd = row.byGobiEnd = static_cast<BYTE>(stem);
    row.byParseEnd = static_cast<BYTE>(len);
    row.abyHinsi[13] = h13;
    row.abyHinsi[14] = h14;
    row.abyHinsi[15] = h15;
    row.abyHinsi[16] = h16;
    return next_++;
  }
  // A noun row whose ancillary word (a particle) ends the row: the state it
  // leaves is the noun connection 0x31.
  short NounWithParticle(int len, int stem) {
    const short r = Row(len, stem, 0x80, 0x80);
    KHTBL& row = analysis_.m_pKhTbl[r];
    row.byFuzoCnt = 1;
    row.abyFuzoEnd[0] = static_cast<BYTE>(len);
    row.abyHinsi[17] = 0x31;
    return r;
  }
  short Pick(short limit = 100) { return analysis_.PickHyoki(limit, analysis_.ParaKinshiSet(0)); }
  std::u16string Hit() const { return std::u16string(analysis_.m_wzHyoki, analysis_.m_nHyokiLen); }

  std::string yomi_;
  std::vector<unsigned char> attr_;
  short next_ = 0;
};

TEST_F(AnalysisPickTest, TheShorterRowsAreTriedOnlyAfterEveryLongestOneFailed) {
  struct Case {
    const char* name;
    bool longWordExists;
    short callKind;
    int expected;  // 0, 1: the five-code rows; 2: the three-code row; -1 none
  } cases[] = {
      {"no five-code word: the three-code row answers", false, 1, 2},
      {"a clause of fixed length never falls back", false, 3, -1},
      {"a five-code word: its row answers", true, 1, 0},  // registers it: keep last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.longWordExists) Register(u"ﾃｽﾄﾔﾏ", u"試験山");
    engine_.m_nSepKind = c.callKind;
    Slot(u"ﾃｽﾄﾔﾏ");
    const short rows[] = {Row(5, 5, 0x80, 0x80), Row(5, 5, 0x80, 0x40), Row(3, 3, 0x80, 0x80)};
    const short bare = Row(5, 5, 0x80, 0);  // no part of speech: never listed
    const short chosen = Pick();
    EXPECT_EQ(c.expected < 0 ? -1 : rows[c.expected], chosen);
    if (c.expected == 0) {
      EXPECT_EQ(u"試験山", Hit());
      ASSERT_EQ(2, analysis_.m_nKohoListCnt) << "both five-code rows, not the bare one";
      for (int i = 0; i < 2; ++i) EXPECT_NE(bare, analysis_.m_byKohoList[i]);
      EXPECT_EQ(3, analysis_.m_pKhTbl[rows[2]].realln) << "the shorter row is left alone";
    }
    if (c.expected == 2) {
      EXPECT_EQ(u"試験", Hit());
      EXPECT_EQ(0, analysis_.m_pKhTbl[rows[0]].realln) << "a failed row without ancillary "
                                                          "words is cleared on the way down";
      EXPECT_EQ(0, analysis_.m_pKhTbl[rows[1]].realln);
    }
  }
}

TEST_F(AnalysisPickTest, AReadingThatBeginsWithAncillaryWordsIsAnsweredByItsSeedRow) {
  // The seed row of a clause continuing a committed one: no stem, the
  // ancillary words after it.
  for (short slot : {3, 1}) {
    SCOPED_TRACE(slot);
    Slot(u"ﾃﾞｽ");
    analysis_.m_nParaStep = slot;
    analysis_.m_bPickFallback = 0;
    const short first = static_cast<short>(kKhTblSlotRows * (slot - 1));
    analysis_.m_nKohoFirst = first;
    analysis_.m_nKohoEnd = static_cast<SHORT>(first + kKhTblSlotRows);
    next_ = first;
    const short seed = Row(3, 0, 0x80, 0x80);
    analysis_.m_pKhTbl[seed].byFuzoCnt = 1;
    analysis_.m_pKhTbl[seed].abyFuzoEnd[0] = 3;
    EXPECT_EQ(seed, analysis_.PickHyoki(100, analysis_.ParaKinshiSet(slot - 1)));
    EXPECT_EQ(0x80000000u, analysis_.m_dwWordInfo) << "no word";
    EXPECT_EQ(0, analysis_.m_nHyokiLen);
    EXPECT_EQ(0x80, analysis_.m_byAnsHit[13]);
    EXPECT_EQ(slot == 3 ? 1 : 0, analysis_.m_bPickFallback) << "raised for the third slot only";
  }
}

TEST_F(AnalysisPickTest, ASecondPickOfTheSlotReusesTheConfirmedWord) {
  int sentinel = 0;
  Slot(u"ﾃｽﾄ");
  const short r = Row(3, 3, 0x80, 0x80);
  analysis_.m_nKohoCur = r;
  ASSERT_EQ(1, analysis_.DicCheck(3));
  EXPECT_EQ(u"試験", Hit());
  // The slot's answer as phrase assembly keeps it; then the alternative
  // pick of the same slot.
  TANGO_INF& word = analysis_.m_aTangoKh[0];
  std::memcpy(word.wzHyoki, u"検査", 3 * sizeof(WCHAR));
  word.dwInfo = 77;
  analysis_.m_nAltPick = 0x101;
  analysis_.m_AnlPac.pData1 = &sentinel;
  ASSERT_EQ(1, analysis_.DicCheck(3));
  EXPECT_EQ(&sentinel, analysis_.m_AnlPac.pData1) << "no dictionary request";
  EXPECT_EQ(u"検査", Hit());
  EXPECT_EQ(77u, analysis_.m_dwWordInfo);
  // Another class is looked up again.
  ASSERT_EQ(1, analysis_.DicCheck(10));
  EXPECT_NE(&sentinel, analysis_.m_AnlPac.pData1);
  EXPECT_EQ(u"試験", Hit());
}

TEST_F(AnalysisPickTest, TheOrderListPutsTheLongestStemsFirst) {
  Slot(u"ｱｲｳｴｵｶ");
  const short a = Row(6, 3, 0x80, 0x80);        // key 3
  const short b = Row(6, 0, 0x80, 0x80);        // no stem: 100
  const short c = Row(6, 1, 0x20, 0, 0, 0x40);  // one code of an ichidan verb counts 2
  const short d = Row(6, 2, 0x20, 0, 0, 0x04);  // kahen: 2 + 5
  const short e = Row(6, 4, 0x80, 0x80);        // 4 less a prefix of 2
  analysis_.m_pKhTbl[e].bySettouLen = 2;
  unsigned char keys[kKhTblSlotRows] = {};
  analysis_.SortGokan(0, a, keys);
  for (short r : {b, c, d, e}) analysis_.SortGokan(1, r, keys);
  ASSERT_EQ(5, analysis_.m_nKohoListCnt);
  const short expected[] = {b, d, a, c, e};  // equal keys keep their order
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], analysis_.m_byKohoList[i]) << i;
  EXPECT_EQ(kNoRow, analysis_.m_byKohoList[5]);
}

TEST_F(AnalysisPickTest, PotentialEndingsThatTheFilterExcludes) {
  const struct {
    const char16_t* text;
    short style;
    int expected;
  } cases[] = {
      {u"ﾀｲ", 0, 1},     {u"ﾀ", 0, 0},        {u"ﾀｸ", 0, 1},       {u"ﾀｸﾅ", 0, 1},
      {u"ﾀｸﾗ", 0, 0},    {u"ﾃｵｸ", 0, 1},      {u"ﾃｵﾘ", 0, 0},      {u"ﾀｶﾞﾙ", 0, 1},
      {u"ﾀｶﾞﾈ", 0, 0},   {u"ﾅｶﾞﾗ", 0, 1},     {u"ﾘ", 0, 0},        {u"ﾘ", 0x1004, 1},
      {u"ﾘ", 0x1020, 1}, {u"ﾝｻｲ", 0x1008, 1}, {u"ﾝｻｲ", 0x1020, 0}, {u"ﾃﾊｲﾖ", 0x1004, 1},
  };
  for (const auto& c : cases) {
    engine_.ExpressionStyle = c.style;
    const std::string t = Yomi(c.text);
    EXPECT_EQ(c.expected, analysis_.IsKanouKinsi(static_cast<int>(t.size()),
                                                 reinterpret_cast<const unsigned char*>(t.c_str())))
        << t << " in style " << c.style;
  }
}

TEST_F(AnalysisPickTest, AProperNounBeforeAParticleNeedsOneOfItsKindsInItsConnectionByte) {
  // A proper noun's connection byte is the set of its kinds that take
  // ancillary words, 0xFF for all of them; a place name (kind 0x10) takes
  // the particle when its byte holds that kind.
  Slot(u"ﾄｳｷｮｳﾆ");
  const short withParticle = NounWithParticle(6, 5);
  analysis_.m_pKhTbl[withParticle].abyHinsi[12] = 0xFE;
  const unsigned char* y = analysis_.m_pYomi;
  const struct {
    const char* name;
    BYTE kinds, connection;
    short expected;
  } cases[] = {
      {"every kind connects", 0x10, 0xFF, 1},
      {"its own kind connects", 0x10, 0x10, 1},
      {"one of two kinds connects", 0x90, 0x80, 1},
      {"only another kind connects", 0x10, 0x80, -1},
      {"no kind connects", 0x10, 0x00, -1},
  };
  for (const auto& c : cases) {
    std::memset(analysis_.m_byWordInfo, 0, sizeof analysis_.m_byWordInfo);
    analysis_.m_byWordInfo[12] = c.kinds;
    analysis_.m_byWordInfo[13] = 0x80;
    analysis_.m_byWordInfo[17] = c.connection;
    ASSERT_EQ(1, analysis_.SetDicHin(1, &analysis_.m_pKhTbl[withParticle], 3, y)) << c.name;
    ASSERT_NE(0, analysis_.m_byKkrHin[12] & c.kinds) << c.name << ": the filter asks for names";
    EXPECT_EQ(c.expected, analysis_.HinMatch()) << c.name;
  }
}

TEST_F(AnalysisPickTest, ANounBeforeAParticleAsksTheWordForItsConnectionByte) {
  // A particle after a noun leaves the state 0x31 (noun connection); the
  // filter then asks for a noun whose connection byte has 0x20, as common
  // nouns of the system dictionary have.
  Slot(u"ﾔﾏﾃﾞ");
  const short withParticle = NounWithParticle(4, 2);
  const short bare = Row(2, 2, 0x80, 0x80);
  const unsigned char* y = analysis_.m_pYomi;
  for (BYTE connection : {0x00, 0x20}) {
    std::memset(analysis_.m_byWordInfo, 0, sizeof analysis_.m_byWordInfo);
    analysis_.m_byWordInfo[13] = 0x80;
    analysis_.m_byWordInfo[17] = connection;
    ASSERT_EQ(1, analysis_.SetDicHin(1, &analysis_.m_pKhTbl[withParticle], 3, y));
    EXPECT_EQ(connection ? 1 : -1, analysis_.HinMatch()) << "with the particle, " << +connection;
    ASSERT_EQ(1, analysis_.SetDicHin(1, &analysis_.m_pKhTbl[bare], 3, y));
    EXPECT_EQ(1, analysis_.HinMatch()) << "alone, " << +connection;
  }
  // A class the row's part of speech does not meet leaves nothing to find.
  EXPECT_EQ(0, analysis_.SetDicHin(1, &analysis_.m_pKhTbl[bare], 5, y));
}

TEST_F(AnalysisPickTest, AWordWithoutADependencyNumberIsNotPickedByWhatALookupLeft) {
  // The word information still holds a noun from an earlier lookup (of
  // another clause, or of the conversion before). The word of the row has
  // no dependency number in its record (byte 10 bit 0x01), so the test
  // without a dependency class has nothing to go by, whatever was left.
  for (BYTE left : {0x00, 0x80}) {
    SCOPED_TRACE(+left);
    Slot(u"ﾃｽﾄ");
    const short r = Row(3, 3, 0x80, 0x80);
    analysis_.m_pKhTbl[r].abyHinsi[10] = 0xFF;
    analysis_.m_byKohoList[0] = static_cast<BYTE>(r);
    analysis_.m_nKohoListCnt = 1;
    std::memcpy(analysis_.m_byUnionHin, analysis_.m_pKhTbl[r].abyHinsi, kHinVecLen);
    std::memset(analysis_.m_byWordInfo, 0, sizeof analysis_.m_byWordInfo);
    analysis_.m_byWordInfo[13] = left;
    EXPECT_EQ(-1, analysis_.RealTestKakariNo(0));
  }
}

TEST_F(AnalysisPickTest, ASlotMayTakeRowsThatTheClausesBeforeLeaveRoomFor) {
  Slot(u"ｱｲｳｴｵｶｷｸｹｺ");
  analysis_.m_aAnsB[0].realln = 5;  // the route's first clause
  analysis_.m_aAnsB[1].realln = 2;  // the clause before slot 2's phrase
  const struct {
    const char* name;
    short slot, length, restart;
    LONG altPick;
    short expected;
  } cases[] = {
      {"no length", 1, 0, 0, 0, 0},
      {"the route's first slot", 0, 3, 0, 0, 1},
      {"the first clause already covers it, and no short word", 1, 3, 0, 0, 0},
      {"beyond the first clause", 1, 4, 0, 0, 1},
      {"a route inside a committed clause", 1, 3, 2, 0, 1},
  };
  for (const auto& c : cases) {
    engine_.m_nFuzoPreLen = c.restart;
    analysis_.m_nAltPick = c.altPick;
    EXPECT_EQ(c.expected, analysis_.IsPickUraHyoki(c.slot, c.length)) << c.name;
  }
}

// The copula's attributive な after a noun ends a clause before more
// reading only as the attributive of a word put to adjectival use
// (利用可能な|位置); a noun that stands as an adverb takes no such な, so
// its word fails the row (以外な|結果 gives way to 意外な). At the reading's
// end, or before の that the な asks for (a row of its own), it stands.
TEST_F(AnalysisPickTest, ANounThatStandsAsAnAdverbTakesNoCopulaNaBeforeMoreReading) {
  constexpr BYTE kNoun = 0x80, kAdverb = 0x80, kAdjectivalNoun = 0x02;
  constexpr BYTE kNoPhraseEnd = 0x40, kAttributive = 0x10, kConclusive = 0x20;
  const struct {
    const char* name;
    std::u16string reading;
    BYTE h13, h14;  // the confirmed word's classes
    BYTE end;       // the flags of the な's end
    BYTE endClass;
    bool fails;
  } cases[] = {
      {"a noun that stands as an adverb, before a noun", u"ｲｶﾞｲﾅｹｯｶ", kNoun, kAdverb,
       kNoPhraseEnd, kAttributive, true},
      {"at the reading's end", u"ｲｶﾞｲﾅ", kNoun, kAdverb, kNoPhraseEnd, kAttributive, false},
      {"a plain noun put to adjectival use", u"ｲｶﾞｲﾅｹｯｶ", kNoun, 0, kNoPhraseEnd,
       kAttributive, false},
      {"an adjectival noun", u"ｲｶﾞｲﾅｹｯｶ", kNoun, kAdjectivalNoun, kNoPhraseEnd, kAttributive,
       false},
      {"a word that may end a phrase", u"ｲｶﾞｲﾅｹｯｶ", kNoun, kAdverb, 0, kAttributive, false},
      {"another end class", u"ｲｶﾞｲﾅｹｯｶ", kNoun, kAdverb, kNoPhraseEnd, kConclusive, false},
  };
  for (const auto& c : cases) {
    Slot(c.reading);
    KHTBL& row = analysis_.m_pKhTbl[NounWithParticle(5, 4)];
    row.abyFuzoEnd[0] = static_cast<BYTE>(5 | c.end);
    row.abyFuzoClass[0] = c.endClass;
    std::memset(analysis_.m_byWordInfo, 0, sizeof analysis_.m_byWordInfo);
    analysis_.m_byWordInfo[13] = c.h13;
    analysis_.m_byWordInfo[14] = c.h14;
    EXPECT_EQ(c.fails, analysis_.AdverbNounBeforeCopulaNa(row)) << c.name;
  }
}

TEST_F(AnalysisPickTest, AContinuativeWithNiTakesNoSuruOrNaruAfterIt) {
  // The word confirmed for a row that reads a one-kana stem, に and the
  // words after it: a verb's continuative fails where する or なる follows
  // the に in the clause (来にする is 気にする), and stands where the に is
  // the purpose's alone or other particles follow it.
  constexpr BYTE kNoun = 0x80, kKahen = 0x04;
  const struct {
    const char* name;
    std::u16string reading;
    std::vector<int> ends;  // each ancillary word's end, first word first
    BYTE h13, h15;          // the confirmed word's classes
    int prefix;
    bool fails;
  } cases[] = {
      {"する", u"ｷﾆｽﾙ", {2, 4}, 0, kKahen, 0, true},
      {"し + ない", u"ｷﾆｼﾅｲ", {2, 3, 5}, 0, kKahen, 0, true},
      {"なっ + た", u"ｷﾆﾅｯﾀ", {2, 4, 5}, 0, kKahen, 0, true},
      {"しても", u"ｷﾆｼﾃﾓ", {2, 5}, 0, kKahen, 0, true},
      {"a noun's に", u"ｷﾆｽﾙ", {2, 4}, kNoun, 0, 0, false},
      {"the purpose's に alone", u"ｷﾆ", {2}, 0, kKahen, 0, false},
      {"に and も", u"ｷﾆﾓ", {2, 3}, 0, kKahen, 0, false},
      {"に and しか", u"ｷﾆｼｶ", {2, 4}, 0, kKahen, 0, false},
      {"に and さえ", u"ｷﾆｻｴ", {2, 4}, 0, kKahen, 0, false},
      {"the honorific after a prefix", u"ｵｷﾆﾅﾙ", {3, 5}, 0, kKahen, 1, false},
      // More words than the row's history keeps: the reading tells.
      {"a long run", u"ｷﾆｼﾃﾙﾉﾊ", {2, 3, 4, 5, 6, 7}, 0, kKahen, 0, true},
      {"a long run with しか", u"ｷﾆｼｶﾅｲﾉﾃﾞﾊ", {2, 4, 6, 7, 9, 10}, 0, kKahen, 0, false},
  };
  for (const auto& c : cases) {
    Slot(c.reading);
    const short r = Row(c.ends.back(), 1 + c.prefix, 0x80, c.h13, 0, c.h15);
    KHTBL& row = analysis_.m_pKhTbl[r];
    row.bySettouLen = static_cast<BYTE>(c.prefix);
    const size_t n = c.ends.size();
    row.byFuzoCnt = static_cast<BYTE>(n);
    for (size_t i = 0; i < n && i < kFuzoHistoryLen; ++i)  // the last words, last first
      row.abyFuzoEnd[i] = static_cast<BYTE>(c.ends[n - 1 - i]);
    std::memset(analysis_.m_byWordInfo, 0, sizeof analysis_.m_byWordInfo);
    analysis_.m_byWordInfo[13] = c.h13;
    analysis_.m_byWordInfo[15] = c.h15;
    EXPECT_EQ(c.fails, analysis_.ContinuativeNiBeforeSuruNaru(row)) << c.name;
  }
}

}  // namespace
