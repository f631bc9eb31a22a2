// Clause costs: the word cost from the word's data with its reading
// corrections, the ancillary-word cost by the longest readings of the cost
// table, the dependency cost between neighbouring clauses, the word end and
// the demerit mark; and the reader of the cost byte in a word's data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/analysis_reading_fixture.h"
#include "ce/naka/bunmyaku.h"

namespace {

using quibtest::Yomi;

// The top bit of a header byte says that another header byte follows. In the second byte 0x02
// announces a cost and 0x01 the context groups. With {0x85, 0x03, ...} three group bytes are
// skipped before the cost 9; with {0x85, 0x02, 4} the first byte flags the same groups, but
// without 0x01 they take no room and the cost follows at once.
TEST(BunDicGetCost, TheCostByteBehindTheContextGroups) {
  const struct {
    const char* name;
    std::vector<unsigned char> data;
    int result;
    BYTE cost;
  } cases[] = {
      {"no data", {}, 1, 0},
      {"two bytes 0x80, 0x00: no cost", {0x80, 0x00}, 1, 0},
      {"a cost right after the header", {0x80, 0x02, 7}, 1, 7},
      {"the cost behind a homonym mark and a field entry", {0x85, 0x03, 0x01, 3, 0x01, 9}, 1, 9},
      {"groups flagged without the context flag take no room", {0x85, 0x02, 4}, 1, 4},
      {"a predicate record that does not fit", {0xC0, 0x03, 0x05, 1, 2, 3}, 0, 0},
      {"a cost flagged but past the end", {0x80, 0x02}, 0, 0},
      {"a header that never ends", {0x80, 0x82}, 0, 0},
  };
  for (const auto& c : cases) {
    BUN_DATA data(static_cast<short>(c.data.size()), c.data.data());
    // The preset 0xFF differs from every expected cost, so the check also proves that 0 is written
    // when there is no cost or the data is cut short.
    BYTE cost = 0xFF;
    short pos = 0;
    EXPECT_EQ(c.result, CBunmyaku::BunDicGetCost(data, &cost, &pos)) << c.name;
    EXPECT_EQ(c.cost, cost) << c.name;
    EXPECT_EQ(0, pos) << c.name << ": the cursor stays";
  }
}

class SepSelCostTest : public quibtest::AnalysisReadingFixture {
 protected:
  // B answer of slot 0 (set 2) over the whole reading.
  KHSUB& Clause(const std::u16string& kana, int stem, int gobi) {
    // m_pYomi points into this member, so the bytes must stay in the fixture; a local string would
    // be gone once the helper returns.
    yomi_ = Yomi(kana);
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
    analysis_.m_nKnblst[0] = 0;
    KHSUB& b = analysis_.m_aAnsB[0];
    // Resetting the answer keeps the part-of-speech bits of one case from leaking into the next.
    // For the same reason callers have to set abyHinsi after this call.
    b = KHSUB{};
    b.byState = KHSTATE_CLOSED;
    // The clause covers the whole reading: the stem up to stem, the ending up to gobi, and
    // whatever is left counts as ancillary words.
    b.realln = static_cast<BYTE>(yomi_.size());
    b.byStemEnd = static_cast<BYTE>(stem);
    b.byGobiEnd = static_cast<BYTE>(gobi);
    return b;
  }
  void WordCost(BYTE cost) {
    // The shortest data that carries a cost: two header bytes, the second with the cost flag 0x02,
    // then the cost itself.
    const unsigned char data[] = {0x80, 0x02, cost};
    analysis_.m_aTangoB[0].data.SetData(3, data);
  }
};

// The cost is a sum over the bytes behind the ending, plus a part for the kind of word or ending.
// ﾎﾝﾉﾃﾞﾓ splits into ﾉﾃﾞ and ﾓ for 6 + 3 = 9, and ｱｲｼﾚ gives 2 for the ending ｼ and 4 for ﾚ, 6 in
// all. Bytes that no entry covers still cost something, as ﾅ does with 3.
TEST_F(SepSelCostTest, AncillaryWordCost) {
  const struct {
    const char* name;
    std::u16string reading;
    int stem, gobi;
    BYTE h14, h15, h19;
    short expected;
  } cases[] = {
      {"ﾉﾃﾞ (6) and ﾓ (3): the longer reading first", u"ﾎﾝﾉﾃﾞﾓ", 2, 2, 0, 0, 0, 9},
      {"ｶﾞ at the end", u"ﾎﾝｶﾞ", 2, 2, 0, 0, 0, 1},
      {"ｸﾞﾗｲ: ｸ with its mark 3, ﾗ 3, ｲ 8", u"ﾎﾝｸﾞﾗｲ", 2, 2, 0, 0, 0, 14},
      {"ﾃ inside ﾃﾞ is never ﾃ: ﾃﾞ (2) then ﾓ (3)", u"ﾎﾝﾃﾞﾓ", 2, 2, 0, 0, 0, 5},
      {"no ancillary words", u"ﾎﾝ", 2, 2, 0, 0, 0, 0},
      {"a demonstrative adds 2", u"ｺﾉﾊ", 2, 2, 0, 0, 0, 3},
      {"サ-irregular ending ｻ is 3", u"ｱｲｻ", 2, 3, 0, 0x20, 0, 3},
      {"another サ-irregular ending is 2, ﾚ adds 4", u"ｱｲｼﾚ", 2, 3, 0, 0x20, 0, 6},
      {"an adjectival noun's ending, then ﾅ is unknown (3)", u"ｼｽﾞｶﾅ", 3, 4, 0x01, 0, 0, 5},
      {"ｼ after a verb of the 0x80 class", u"ｶｲｼﾃ", 1, 2, 0, 0x80, 0x80, 2 + 4 + 4},
      {"but not ｽﾞ", u"ｶｲｽﾞﾂ", 1, 2, 0, 0x80, 0x80, 0 + 4},
      {"an adjective without ending starts at 2", u"ﾀｶ", 2, 2, 0, 0x02, 0, 2},
  };
  for (const auto& c : cases) {
    KHSUB& b = Clause(c.reading, c.stem, c.gobi);
    b.abyHinsi[14] = c.h14;
    b.abyHinsi[15] = c.h15;
    b.abyHinsi[19] = c.h19;
    EXPECT_EQ(c.expected, analysis_.SepSelGetCostFuzo(ANS_B, 0)) << c.name;
  }
}

// The corrections are added to the cost in the word's data: ﾄｸﾍﾞﾂｼ gives 10 + 3 = 13 and ｺﾊﾞｼﾗ 10
// - 2 = 8. They depend on where the word ends, not just on the reading: ｶｾﾀﾞﾉ is corrected with a
// stem of 4, but not with 3, which would leave the voicing mark outside the word.
TEST_F(SepSelCostTest, WordCostFromTheWordsDataWithReadingCorrections) {
  const struct {
    const char* name;
    std::u16string reading;
    int stem;
    BYTE cost, h13, h15;
    short expected;
  } cases[] = {
      {"the data's cost", u"ﾎﾝ", 2, 10, 0, 0, 10},
      {"no cost: 0, and no correction applies", u"ﾄｸﾍﾞﾂｼﾃ", 6, 0, 0, 0, 0},
      {"ﾄｸﾍﾞﾂｼ adds 3", u"ﾄｸﾍﾞﾂｼﾃ", 6, 10, 0, 0, 13},
      {"ｶｾﾀﾞ as the four-byte word of a longer clause adds 5", u"ｶｾﾀﾞﾉ", 4, 10, 0, 0, 15},
      {"not for a three-byte word ｶｾﾀ", u"ｶｾﾀﾞﾉ", 3, 10, 0, 0, 10},
      {"ﾀｶ of a noun adds 3", u"ﾀｶﾉ", 2, 10, 0x80, 0, 13},
      {"ｺﾊﾞｼﾗ takes 2 off", u"ｺﾊﾞｼﾗﾆ", 5, 10, 0, 0, 8},
      {"ｲｲﾀ of a verb adds 3", u"ｲｲﾀｲ", 3, 10, 0, 0x40, 13},
  };
  for (const auto& c : cases) {
    // The stem's end is passed for the ending's end too, so these words have no ending.
    KHSUB& b = Clause(c.reading, c.stem, c.stem);
    b.abyHinsi[13] = c.h13;
    b.abyHinsi[15] = c.h15;
    WordCost(c.cost);
    EXPECT_EQ(c.expected, analysis_.SepSelGetCost(ANS_B, 0)) << c.name;
  }
}

// A negative result favours the pair. An adnominal directly before a noun gives -2, with a
// particle between them -1, and the value 4 in byte 19 of the front clause raises either by 2, to
// 0 and 1.
TEST_F(SepSelCostTest, DependencyCostOfAClauseOnTheNext) {
  // A: B answer of slot 0 (ｱﾉ or the given reading); B: its row answer.
  const auto pair = [this](const std::u16string& a, int stemA, BYTE kakari, BYTE totalA,
                           BYTE totalB, BYTE hB13, BYTE hB15, BYTE hA19) {
    KHSUB& f = Clause(a + u"ﾎﾝ", stemA, stemA);
    // Clause stretched the answer over the whole reading including ﾎﾝ; cutting it back to the
    // front part leaves those two bytes to the row answer behind it.
    f.realln = static_cast<BYTE>(Yomi(a).size());
    f.byKakari = kakari;
    f.abyHinsi[19] = hA19;
    analysis_.m_aTangoB[0].byTotalHin = totalA;
    analysis_.m_nAnsRow[0] = 0;
    KHTBL& b = analysis_.m_pKhTbl[0];
    // The row is cleared for each pair, since every call sets only some of its fields and would
    // otherwise see the bits of the pair before.
    b = KHTBL{};
    b.byState = KHSTATE_COMPLETE;
    b.realln = 2;
    b.byStemEnd = b.byGobiEnd = 2;
    b.abyHinsi[13] = hB13;
    b.abyHinsi[15] = hB15;
    analysis_.m_aTangoKh[0].byTotalHin = totalB;
    return analysis_.SepSelGetCostKkr(ANS_B, ANS_ROW, 0);
  };
  EXPECT_EQ(-2, pair(u"ｱﾉ", 2, 0, TOTALHIN_RENTAI, TOTALHIN_MEISI, 0, 0, 0))
      << "an adnominal before a noun";
  EXPECT_EQ(-1, pair(u"ｱﾉﾊ", 2, 0, TOTALHIN_RENTAI, 0, 0x80, 0, 0)) << "with ancillary words";
  EXPECT_EQ(0, pair(u"ｱﾉ", 2, 0, TOTALHIN_RENTAI, TOTALHIN_MEISI, 0, 0, 4)) << "hF[19] = 4";
  EXPECT_EQ(1, pair(u"ｱﾉﾊ", 2, 0, TOTALHIN_RENTAI, 0, 0x80, 0, 4));
  EXPECT_EQ(-2, pair(u"ﾕｯｸﾘﾄ", 4, 0, TOTALHIN_HUKUSI, 0, 0, 0x40, 0))
      << "an adverb ending in ﾄ before a predicate";
  EXPECT_EQ(-1, pair(u"ﾕｯｸﾘﾄ", 4, 0, TOTALHIN_HUKUSI, 0, 0x80, 0, 0)) << "before a noun";
  EXPECT_EQ(-1, pair(u"ｶｲﾃ", 2, 2, 0, 0, 0, 0x40, 0)) << "dependency code 2 on a predicate";
  EXPECT_EQ(-1, pair(u"ｶｲｼｬ", 3, 7, 0, 0, 0x80, 0, 0)) << "code 7";
  EXPECT_EQ(0, pair(u"ｶｲｼｬ", 3, 5, 0, 0, 0x80, 0, 0)) << "code 5 on a noun";
  analysis_.m_nAnsRow[0] = -1;
  EXPECT_EQ(0, analysis_.SepSelGetCostKkr(ANS_B, ANS_ROW, 0)) << "no clause after";
}

TEST_F(SepSelCostTest, WordEndAndDemerit) {
  KHSUB& b = Clause(u"50%ﾉ", 2, 2);
  yomi_ = "ab" + Yomi(u"50%ﾉ");
  // Assigning the longer string may move its buffer, so the pointer and the length that Clause
  // stored have to be set again.
  analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
  analysis_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  // The clause now starts behind "ab". The word end is counted from the start of the whole
  // reading, so the numeral's end is 2 + 3, with the '%' beyond the stem of 2 included.
  analysis_.m_nKnblst[0] = 2;
  b.abyHinsi[13] = 0x20;  // a numeral
  EXPECT_EQ(2 + 3, analysis_.SepSelGetJiPos(ANS_B, 0)) << "the word ends after the '%'";
  b.abyHinsi[13] = 0x80;
  EXPECT_EQ(2 + 2, analysis_.SepSelGetJiPos(ANS_B, 0)) << "not for another noun";

  // This is the same answer as b, cleared again, and Clause also moves the start back to 0, so the
  // positions below have no offset.
  KHSUB& v = Clause(u"ｲｯﾃｷﾀ", 4, 5);
  v.abyHinsi[15] = 0x04;
  EXPECT_EQ(2, analysis_.SepSelGetJiPos(ANS_B, 0)) << "ｲｯﾃ ends its word at 2";
  v.abyHinsi[15] = 0x08;
  EXPECT_EQ(5, analysis_.SepSelGetJiPos(ANS_B, 0)) << "otherwise at the ending's end";
  // Bit 0x08 of byte 15 is still set, so the adjectival noun's bit takes precedence and moves the
  // end from 5 back to the stem's 4.
  v.abyHinsi[14] = 0x01;
  EXPECT_EQ(4, analysis_.SepSelGetJiPos(ANS_B, 0)) << "an adjectival noun at its stem";

  EXPECT_EQ(0, analysis_.SepSelIsKkrGenten(ANS_B, 0));
  analysis_.m_aTangoB[0].byTotalHin = TOTALHIN_DEMERIT;
  // The mark comes back as the bit 0x80 and not as 1, so a caller must not compare it with 1.
  EXPECT_EQ(0x80, analysis_.SepSelIsKkrGenten(ANS_B, 0));
}

}  // namespace
