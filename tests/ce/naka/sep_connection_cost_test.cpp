// The connection-cost bridge: the part-of-speech codes of a clause, the
// code sequence of a path, the cost the calculator answers for it (kept
// apart from its errors), and the list of the grammar's ancillary readings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/analysis_reading_fixture.h"
#include "ce/naka/fuzo_table.h"

namespace {

using quibtest::Yomi;

// The tests fill the analysis records by hand and call one step of the connection cost at a time,
// so no dictionary search or segmentation run comes between input and result. Check hands
// checkHinshi a single clause, while Path prepares the two neighbouring answers that
// getConnectionCost reads from slot 0. The sequence and grammar tests look at the number lists
// themselves. Positions and lengths count one-byte kana codes, in which a voiced mark is a code of
// its own: ﾎﾝｶﾞ has four.
class SepConnectionCostTest : public quibtest::AnalysisReadingFixture {
 protected:
  struct Codes {
    std::vector<short> codes;
    // fuzoStart goes in as E and comes back where the ancillary words begin; the other two start
    // at 0.
    int fuzoStart, fromWordEnd, extraCost;
  };
  // checkHinshi on a clause of the reading with stem end J and extension
  // end E; v[15], v[16] and byte 19 of the record as given.
  Codes Check(const std::u16string& kana, int j, int e, BYTE v13, BYTE v14, BYTE v15, BYTE i19) {
    const std::string y = Yomi(kana);
    KHSUB c{};
    c.byState = KHSTATE_CLOSED;
    c.realln = static_cast<BYTE>(y.size());
    c.byStemEnd = static_cast<BYTE>(j);
    c.byGobiEnd = static_cast<BYTE>(e);
    // Only vector bytes 13, 14, 15 and 19 vary between the cases; the rest of the vector stays 0
    // from the initialisation of the record.
    c.abyHinsi[13] = v13;
    c.abyHinsi[14] = v14;
    c.abyHinsi[15] = v15;
    c.abyHinsi[19] = i19;
    Codes out{{}, e, 0, 0};
    const int n = analysis_.checkHinshi(c.abyHinsi, out.codes, &c,
                                        reinterpret_cast<const unsigned char*>(y.data()),
                                        c.abyHinsi, out.fuzoStart, out.fromWordEnd, out.extraCost);
    // The list starts empty, so its size after the call must equal the returned count.
    EXPECT_EQ(static_cast<int>(out.codes.size()), n) << "the count of codes appended";
    return out;
  }
  // Slot 0 of route 0: a B answer and a row answer over the reading.
  void Path(const std::u16string& b, int bStem, BYTE b13, const std::u16string& row, int rowStem,
            BYTE row13) {
    // The analysis keeps a bare pointer to the reading, so the bytes live in a member that
    // outlasts this helper. A local string would be gone before getConnectionCost runs.
    yomi_ = Yomi(b + row);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nKnblst[0] = 0;
    KHSUB& a = analysis_.m_aAnsB[0];
    a = KHSUB{};
    a.byState = KHSTATE_CLOSED;
    a.realln = static_cast<BYTE>(Yomi(b).size());
    // Stem end and inflection end are equal, so neither answer has an inflection; whatever follows
    // the stem is ancillary. For ﾎﾝｶﾞ with stem 2 that is ｶﾞ.
    a.byStemEnd = a.byGobiEnd = static_cast<BYTE>(bStem);
    a.abyHinsi[13] = b13;
    KHTBL& r = analysis_.m_pKhTbl[0];
    r = KHTBL{};
    r.byState = KHSTATE_COMPLETE;
    r.realln = static_cast<BYTE>(Yomi(row).size());
    r.byStemEnd = r.byGobiEnd = static_cast<BYTE>(rowStem);
    // Row index -1 stands for no row answer. An empty row text thus leaves the path with the B
    // answer alone.
    analysis_.m_nAnsRow[0] = static_cast<SHORT>(row.empty() ? -1 : 0);
    // The vector of a row answer is kept per slot, apart from its table row, so clearing the row
    // does not clear it. It is written on every call.
    analysis_.m_aHinVecRow[0][13] = row13;
  }
};

TEST_F(SepConnectionCostTest, PartOfSpeechCodesOfAClause) {
  // The start of the ancillary words moves past the kana that the ending takes. In ﾍﾞﾝｷｮｳｽﾙ the
  // word ends at 6 and ｽ is the code at 6, so the start becomes 7. In ｶｶｻｾﾙ all three codes of ｻｾﾙ
  // are taken, 2 to 5, but in ｶｶｻｾﾃ only ｻｾ, 2 to 4. ｶｽﾞﾙ keeps its start at 1 and costs nothing
  // extra, because the voiced mark after ｽ rules the ending out.
  const struct {
    const char* name;
    std::u16string reading;
    int j, e;
    BYTE v13, v14, v15, i19;
    std::vector<short> codes;
    int fuzoStart, extraCost;
  } cases[] = {
      {"a noun", u"ﾎﾝｶﾞ", 2, 2, 0x80, 0, 0, 0, {14}, 2, 0},
      {"an adverb", u"ﾕｯｸﾘ", 4, 4, 0, 0x80, 0, 0, {1, 14}, 4, 0},
      {"サ-irregular with ｽ after the word", u"ﾍﾞﾝｷｮｳｽﾙ", 6, 6, 0, 0, 0x80, 0x80, {11, 12}, 7, 3},
      {"サ-irregular ｲﾜ with J 1 and E 2 costs 5", u"ｲﾜｽﾙ", 1, 2, 0, 0, 0x80, 0x80, {11, 12}, 3, 5},
      {"サ-irregular ｼ, then the continuative of byte 19", u"ﾍﾞﾝｷｮｳｼﾃ", 6, 6, 0, 0, 0x80, 0x82,
       {13, 13}, 7, 3},
      {"ｽﾞ after the word is no サ-irregular ending", u"ｶｽﾞﾙ", 1, 1, 0, 0, 0x80, 0x80, {10}, 1, 0},
      {"ｻｾﾙ after a verb", u"ｶｶｻｾﾙ", 2, 2, 0, 0, 0x40, 0x80, {11, 12}, 5, 3},
      {"ｻｾ followed by another kana", u"ｶｶｻｾﾃ", 2, 2, 0, 0, 0x40, 0x80, {13}, 4, 3},
      {"ﾖｳ after a verb stem", u"ﾀﾍﾞﾖｳ", 3, 3, 0, 0, 0x08, 0, {10}, 4, 0},
      {"a conclusive verb form", u"ｶｸ", 1, 2, 0, 0, 0x40, 0x20, {11}, 2, 0},
      {"an adjective followed by ｳ", u"ﾀｶｳｺﾞｻﾞｲﾏｽ", 2, 2, 0, 0, 0x01, 0x01, {20}, 3, 0},
      {"an adjective stem", u"ﾀｶｻ", 2, 2, 0, 0, 0x01, 0x01, {18}, 2, 0},
      {"an attributive adjective with ｷ costs 2", u"ﾀｶｷ", 2, 3, 0, 0, 0x01, 0x10, {19}, 3, 2},
      {"an adjectival noun", u"ｼｽﾞｶ", 3, 3, 0, 0x02, 0, 0, {22, 14}, 3, 0},
      {"ﾄﾞｺﾛｶ moves the ancillary start", u"ﾄﾞｺﾛｶﾓ", 4, 4, 0x80, 0, 0, 0, {14}, 5, 0},
  };
  for (const auto& c : cases) {
    const Codes got = Check(c.reading, c.j, c.e, c.v13, c.v14, c.v15, c.i19);
    EXPECT_EQ(c.codes, got.codes) << c.name;
    EXPECT_EQ(c.fuzoStart, got.fuzoStart) << c.name;
    EXPECT_EQ(c.extraCost, got.extraCost) << c.name;
  }
  // E is 4 here and J is 3, so the word has an ending; the table above does not compare
  // fromWordEnd.
  EXPECT_EQ(1, Check(u"ｼｽﾞｶﾅ", 3, 4, 0, 0x02, 0, 0).fromWordEnd)
      << "an adjectival noun with an ending passes it as ancillary words";
}

TEST_F(SepConnectionCostTest, TheCodeSequenceOfAPath) {
  const std::string y = Yomi(u"ﾎﾝ｡");
  KHSUB c{};
  c.byState = KHSTATE_CLOSED;
  // The length is one more than the stem end, which leaves exactly one code, the full stop, as the
  // clause's tail.
  c.realln = 3;
  c.byStemEnd = c.byGobiEnd = 2;
  c.abyHinsi[13] = 0x80;
  const auto* r = reinterpret_cast<const unsigned char*>(y.data());
  std::vector<short> notLast, last;
  analysis_.addHinshiInfoInVector(notLast, &c, r, c.abyHinsi, 0);
  // The last argument is the only difference between the two calls: 1 marks the clause that closes
  // the path. Both lists start with 0, 0, 1, 14, where 14 is the code a noun gets in the test
  // above, and they part only at the tail.
  analysis_.addHinshiInfoInVector(last, &c, r, c.abyHinsi, 1);
  EXPECT_EQ((std::vector<short>{0, 0, 1, 14, 1, 1, 0xA1}), notLast)
      << "a full stop inside a path is an ancillary word";
  EXPECT_EQ((std::vector<short>{0, 0, 1, 14, 255, 255}), last)
      << "the path's closing full stop is not";
}

TEST_F(SepConnectionCostTest, TheCostOfAPathAndItsErrors) {
  Path(u"ﾎﾝｶﾞ", 2, 0x80, u"ﾎﾝ", 2, 0x80);
  bool available = false;
  EXPECT_EQ(27, analysis_.getConnectionCost(ANS_B, ANS_ROW, 0, 2, 1, &available))
      << "noun ｶﾞ noun";
  EXPECT_TRUE(available);
  EXPECT_EQ(-1, analysis_.getConnectionCost(ANS_B, ANS_ROW, 0, 3, 1, &available))
      << "no third clause to count";
  EXPECT_FALSE(available);

  Path(u"ﾎﾝｶﾞ", 2, 0, u"ﾎﾝ", 2, 0x80);  // a word without any part of speech
  // Errors come back as negative numbers, so the flag has to tell a cost from an error. The test
  // fixes the sign, not the particular number.
  const int error = analysis_.getConnectionCost(ANS_B, ANS_ROW, 0, 2, 1, &available);
  EXPECT_LT(error, 0);
  EXPECT_FALSE(available) << "an error of the calculator is no cost";

  // Two clauses are asked for, but the empty row text sets the row index to -1, so the path has
  // only one.
  Path(u"ﾎﾝｶﾞ", 2, 0x80, u"", 0, 0);
  EXPECT_EQ(-1, analysis_.getConnectionCost(ANS_B, ANS_ROW, 0, 2, 1, &available));
}

TEST_F(SepConnectionCostTest, TheAncillaryReadingsOfTheGrammar) {
  // A row without a reading (10 bytes), then one of "ｶﾞ".
  static const unsigned char rows[] = {0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0xB6, 0xDE, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The offsets say where each row starts. With 0 twice both rows are the one without a reading;
  // with 0 and 10 the second is the row whose bytes 0xB6 0xDE stand before its 0x81.
  static const uint32_t emptyRows[] = {0, 0};
  static const uint32_t rowAt[] = {0, 10};
  FUZO_TABLE table{};
  table.nFuzoRows = 2;
  table.pRows = rows;
  table.pFuzoAt = emptyRows;
  analysis_.m_pFuzoTbl = &table;
  std::vector<short> out;
  EXPECT_EQ(0, analysis_.readFuzokugoInfoOfQUIB(out));
  EXPECT_EQ((std::vector<short>{255, 255}), out) << "rows without a reading are left out";
  table.pFuzoAt = rowAt;
  out.clear();
  EXPECT_EQ(1, analysis_.readFuzokugoInfoOfQUIB(out));
  // A reading is stored as its length and then its codes, here 2, 0xB6, 0xDE, and the pair 255,
  // 255 closes the list. The return value counts the readings, not the numbers stored.
  EXPECT_EQ((std::vector<short>{2, 0xB6, 0xDE, 255, 255}), out);

  analysis_.m_pFuzoTbl = &HyoujunFuzoTable;
  out.clear();
  EXPECT_GT(analysis_.readFuzokugoInfoOfQUIB(out), 100) << "the standard set's particles";
}

}  // namespace
