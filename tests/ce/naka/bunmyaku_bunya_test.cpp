// The field memory of committed text: the scopes and rings of a commit,
// the capped and the wrapping counters, the choice of the current field,
// the id histories, the learning-order marks and the host's score block.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::Bytes;
using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::WordData;

using Score = std::array<BYTE, 64>;

// A field entry's flags: normal and parallel, weight w (bits 0x10 and 0x20).
BYTE Weight(int w) { return static_cast<BYTE>(0x03 | (w & 1 ? 0x10 : 0) | (w & 2 ? 0x20 : 0)); }

// A noun of the given fields, each (field, weight).
Clause Noun(std::u16string reading, std::vector<std::pair<BYTE, int>> fields) {
  // All the words are written 語 since these tests look at the fields alone. Several entries in one
  // word are allowed, even of the same field.
  WordData d;
  for (const auto& [f, w] : fields) d.Field(f, Weight(w));
  return Clause(reading, u"語", -1, -1, {{13, ctxtest::kNoun13}}, d.Encode());
}

class BunyaTest : public ContextTest {
 protected:
  // The counters are plain arrays of 19 bytes, one for each field from 1 to 19; they are widened
  // to int so that a failed comparison prints numbers.
  std::vector<int> Row(const BYTE* counters) { return std::vector<int>(counters, counters + 19); }
  // Field numbers start at 1 and array indexes at 0: Fields({{3, 2}}) has its 2 at index 2.
  static std::vector<int> Fields(std::vector<std::pair<int, int>> set) {
    std::vector<int> out(19, 0);
    for (const auto& [f, n] : set) out[f - 1] = n;
    return out;
  }
  // The current field after the totals were set by hand.
  void Choose(std::vector<std::pair<int, int>> wide, std::vector<std::pair<int, int>> narrow,
              BYTE prev = 0) {
    BUN_BUNYA_DATA& m = M();
    // The whole memory is cleared first, rings and open scope included, so that the choice rests
    // on the totals and the previous field given here.
    std::memset(&m, 0, sizeof m);
    for (const auto& [f, n] : wide) m.abyWideTotal[f - 1] = static_cast<BYTE>(n);
    for (const auto& [f, n] : narrow) m.abyNarrowTotal[f - 1] = static_cast<BYTE>(n);
    m.byNmlBunya = prev;
    B().BunSetSetNmlBunyaNo();
  }
  Score Get() {
    Score s{};
    // The filler 0xEE makes a byte that BunGetScore leaves unwritten stand out; the round-trip
    // test relies on it when it expects zeros up to byte 63.
    s.fill(0xEE);
    B().BunGetScore(s.data());
    return s;
  }
};

TEST_F(BunyaTest, AFullStopClosesTheScopeBeforeItsClauseIsCounted) {
  // The first clause gives field 3 a 2. The full stop closes that scope, then its own clause adds
  // 3 to field 5 and the last clause adds 1, which makes the 4 of the open scope. The narrow ring
  // takes one slot per clause, so three clauses leave its index at 3.
  Commit({Noun(u"ｱ", {{3, 2}}), Noun(u"ｲ.", {{5, 3}}), Noun(u"ｳ", {{5, 1}})});
  BUN_BUNYA_DATA& m = M();
  EXPECT_EQ(Fields({{3, 2}}), Row(m.abyWideRing[0])) << "the scope closed held the clause before";
  EXPECT_EQ(Fields({{5, 4}}), Row(m.abyWideOpen)) << "the full stop's clause opened the next";
  EXPECT_EQ(1, m.sWideIdx);
  EXPECT_EQ(2, m.sWideParNum);
  EXPECT_EQ(3, m.sNarrowIdx);
  EXPECT_EQ(Fields({{5, 3}}), Row(m.abyNarrowRing[1]));
  EXPECT_EQ(Fields({{3, 2}, {5, 4}}), Row(m.abyWideTotal));
  EXPECT_EQ(Fields({{3, 2}, {5, 4}}), Row(m.abyNarrowTotal));
}

// The order is the reverse of the full stop's: the twelfth clause is counted first and the scope
// closed afterwards, so slot 0 holds 12 and the thirteenth clause opens the next scope alone.
TEST_F(BunyaTest, TheTwelfthClauseClosesItsScopeAfterBeingCounted) {
  std::vector<Clause> clauses;
  for (int i = 0; i < 13; ++i) clauses.push_back(Noun(u"ｱ", {{7, 1}}));
  Commit(clauses);
  BUN_BUNYA_DATA& m = M();
  EXPECT_EQ(Fields({{7, 12}}), Row(m.abyWideRing[0]));
  EXPECT_EQ(Fields({{7, 1}}), Row(m.abyWideOpen));
  EXPECT_EQ(1, m.sWideParNum);
  EXPECT_EQ(1, m.sWideIdx);
  EXPECT_EQ(13, m.sNarrowIdx);
}

// The narrow ring has 15 slots. The sixteenth clause overwrites the first, so the total is 14
// clauses of weight 1 plus one of weight 3, which is 17, and the index stands at 1 again.
TEST_F(BunyaTest, TheNarrowRingTurnsOverAfterFifteenClauses) {
  std::vector<Clause> clauses;
  for (int i = 0; i < 16; ++i) clauses.push_back(Noun(u"ｱ", {{2, i == 15 ? 3 : 1}}));
  Commit(clauses);
  BUN_BUNYA_DATA& m = M();
  EXPECT_EQ(1, m.sNarrowIdx);
  EXPECT_EQ(Fields({{2, 3}}), Row(m.abyNarrowRing[0])) << "the sixteenth clause took slot 0";
  EXPECT_EQ(Fields({{2, 17}}), Row(m.abyNarrowTotal));
}

TEST_F(BunyaTest, WideCountersStopAt254AndNarrowTotalsWrap) {
  const struct {
    // An addition that would pass 254 is dropped whole, not cut to fit: 253 + 2 stays 253, while
    // 253 + 1 and 252 + 2 both reach 254.
    int start, weight, want;
  } cases[] = {{253, 2, 253}, {253, 1, 254}, {252, 2, 254}, {0, 3, 3}};
  for (const auto& c : cases) {
    Clauses({Noun(u"ｱ", {{4, c.weight}})});
    BUN_BUNYA_DATA& m = M();
    std::memset(&m, 0, sizeof m);
    m.abyWideOpen[3] = static_cast<BYTE>(c.start);
    m.abyNarrowRing[0][3] = 0;
    // No commit runs here, so the count of clauses being confirmed is set by hand before the
    // counting step is called directly.
    B().m_nParNumConfirming = 1;
    // The per-clause counter: an entry of the same field twice.
    ASSERT_EQ(1, B().SetBunyaDataMain());
    EXPECT_EQ(c.want, m.abyWideOpen[3]) << c.start << " + " << c.weight;
  }
  // Both entries of the same field count, so the clause's narrow slot gets 2 + 2 = 4.
  Clauses({Noun(u"ｱ", {{4, 2}, {4, 2}})});
  BUN_BUNYA_DATA& m = M();
  std::memset(&m, 0, sizeof m);
  B().m_nParNumConfirming = 1;
  ASSERT_EQ(1, B().SetBunyaDataMain());
  EXPECT_EQ(4, m.abyNarrowRing[0][3]);

  // Wide totals over the ring keep to 254; narrow totals are 8-bit sums.
  std::memset(&m, 0, sizeof m);
  for (int j = 0; j < 15; ++j) {
    m.abyWideRing[j][0] = 100;
    m.abyNarrowRing[j][0] = 100;
  }
  // The slot at the current index is replaced by the open scope in the sum. Two of the hundreds
  // fit beside its 1, and a third would give 301, so the wide total stops at 201. The narrow total
  // takes all 15 slots: 1500 modulo 256 is 220.
  m.sWideIdx = 3;
  m.abyWideOpen[0] = 1;  // stands in for slot 3
  B().BunSetSumTotalBunyaData();
  EXPECT_EQ(201, m.abyWideTotal[0]) << "100 + 100 + 1, the rest refused";
  EXPECT_EQ((15 * 100) % 256, m.abyNarrowTotal[0]);
}

TEST_F(BunyaTest, TheCurrentFieldOfTheWideAndTheNarrowWindow) {
  // The rows sit on the thresholds: a wide total counts from 10, a narrow one from 5, and a wide
  // choice below 20 gives way to a narrow one. From 20 on the narrow rival needs a lead of 5 over
  // the wide field's own narrow total: 7 against 2 wins, 7 against 3 and 6 against 2 do not.
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> wide, narrow;
    BYTE prev;
    int current;
    std::vector<int> list;
  } cases[] = {
      {"nothing", {}, {}, 0, 0, {}},
      {"equal wide totals above 9: the higher field", {{4, 12}, {9, 12}}, {}, 0, 9, {4, 9}},
      {"a wide total of 9 is not listed", {{4, 9}}, {}, 0, 0, {}},
      {"a narrow total of 4 takes no part", {}, {{6, 4}}, 0, 0, {}},
      {"a narrow total of 5 does", {}, {{6, 5}}, 0, 6, {}},
      {"wide 19 yields to a narrow 5, the list cleared", {{2, 19}}, {{6, 5}}, 0, 6, {}},
      {"wide 20 with a narrow total of its own stays", {{2, 20}}, {{2, 3}, {6, 7}}, 0, 2, {2}},
      {"wide 20 whose narrow total is 2 yields to a narrow 7", {{2, 20}}, {{2, 2}, {6, 7}}, 0, 6, {}},
      {"wide 20 and a narrow 6 against a narrow 2", {{2, 20}}, {{2, 2}, {6, 6}}, 0, 2, {2}},
      {"the narrow choice of the wide field", {{2, 25}}, {{2, 5}}, 0, 2, {}},
      {"the previous field yields to a later one", {}, {{3, 9}, {8, 5}}, 3, 8, {}},
      {"a later field passes a first only when greater", {}, {{3, 6}, {8, 6}}, 0, 3, {}},
      {"greater wins", {}, {{3, 6}, {8, 7}}, 0, 8, {}},
  };
  for (const auto& c : cases) {
    Choose(c.wide, c.narrow, c.prev);
    const BUN_BUNYA_DATA& m = *B().m_pBunyaData;
    EXPECT_EQ(c.current, m.byNmlBunya) << c.what;
    std::vector<int> list(m.abyBunyaList, m.abyBunyaList + 19);
    // The list names the wide fields in ascending order and is filled with zeros to 19 places. It
    // is empty whenever the narrow window makes the choice, even if that picks the same field.
    std::vector<int> want = c.list;
    want.resize(19, 0);
    EXPECT_EQ(want, list) << c.what;
  }
}

TEST_F(BunyaTest, MoveToFrontHistories) {
  const struct {
    const char* what;
    std::vector<WORD> before;
    WORD value;
    std::vector<WORD> after;
  } cases[] = {
      {"empty", {}, 7, {7}},
      {"already first", {7, 8}, 7, {7, 8}},
      {"entry 3 of a full history moves up without a loss", {1, 2, 3, 4, 5}, 4, {4, 1, 2, 3, 5}},
      {"new into a full history drops the oldest", {1, 2, 3, 4, 5}, 9, {9, 1, 2, 3, 4}},
      {"new into room", {1, 2}, 9, {9, 1, 2}},
  };
  for (const auto& c : cases) {
    WORD values[5] = {};
    BYTE cs[5] = {}, ds[5] = {};
    for (size_t i = 0; i < c.before.size(); ++i) {
      values[i] = c.before[i];
      // The two companion arrays get values derived from the entry, so that after the move each
      // byte can be traced to the entry it belonged to.
      cs[i] = static_cast<BYTE>(c.before[i] + 100);
      ds[i] = static_cast<BYTE>(c.before[i] + 200);
    }
    short count = static_cast<short>(c.before.size());
    // The count is read and written back: it grows for a new value while there is room and stays
    // at the capacity of 5 otherwise.
    CBunmyaku::BunSetStockRirekiData(5, &count, c.value, values, 0x11, cs, 0x22, ds);
    // The count is asserted first because the next line uses it as the length of a range in a
    // five-element array.
    ASSERT_EQ(c.after.size(), static_cast<size_t>(count)) << c.what;
    EXPECT_EQ(c.after, std::vector<WORD>(values, values + count)) << c.what;
    // The front entry takes the new companion bytes even when the value was already first: 7
    // starts with 107 and 207 and ends with 0x11 and 0x22.
    EXPECT_EQ(0x11, cs[0]) << c.what;
    EXPECT_EQ(0x22, ds[0]) << c.what;
    for (short i = 1; i < count; ++i) {
      EXPECT_EQ(c.after[i] + 100, cs[i]) << c.what << " " << i;
      EXPECT_EQ(c.after[i] + 200, ds[i]) << c.what << " " << i;
    }
  }
}

TEST_F(BunyaTest, NumeralIdsOfCommittedWordsAreStockedNewestFirst) {
  auto num = [](std::u16string r, WORD id) {
    return Clause(r, u"回", -1, -1, {{13, 0x04}}, WordData().Num(id).Encode());
  };
  // The history goes from {5} to {9, 5}, and the second 5 moves to the front for {5, 9}. The ids
  // 255 and 0 leave no trace in between.
  Commit({num(u"ｶｲ", 5), num(u"ﾀﾞｲ", 255), num(u"ｶｲ", 0), num(u"ﾏｲ", 9), num(u"ｶｲ", 5)});
  BUN_BUNYA_DATA& m = M();
  EXPECT_EQ((std::vector<WORD>{5, 9}),
            std::vector<WORD>(m.ausNumRireki, m.ausNumRireki + m.sNumRirekiNum))
      << "255 and 0 are not stocked";
}

TEST_F(BunyaTest, TheOtherHistoriesShiftAtSentenceEndsAndEveryFifteenClauses) {
  // Verbs whose predicate ids show which group each commit went to.
  auto verb = [](std::u16string r, BYTE id) {
    return Clause(r, u"書く", 1, 1, {{15, 0x80}},
                  WordData().Homo({0x40}).Yogen({1, id}).Cost(1).Encode());
  };
  // Group 0 is the one being filled, and a shift moves each group to the next number. A group
  // lists its ids oldest first.
  auto group = [this](int g) {
    BUN_BUNYA_DATA& m = M();
    return std::vector<WORD>(m.ausYogenRireki[g], m.ausYogenRireki[g] + m.asYogenRirekiNum[g]);
  };
  Commit({verb(u"ｱｸ", 1), verb(u"ｲｸ｡", 2), verb(u"ｳｸ", 3)});
  EXPECT_EQ((std::vector<WORD>{1, 2}), group(1)) << "the sentence that ended";
  EXPECT_EQ(std::vector<WORD>{3}, group(0));
  EXPECT_EQ(1, M().sRirekiParNum) << "the clause after the full stop";
  std::vector<Clause> many(14, verb(u"ｴｸ", 4));
  Commit(many);
  EXPECT_EQ((std::vector<WORD>{1, 2}), group(2))
      << "the fourteenth clause here is the fifteenth since the shift";
  // One clause of id 3 and fourteen of id 4 make 15. Repeated ids are kept here, unlike in the
  // numeral history, where a repeated id only moves to the front.
  EXPECT_EQ(15u, group(1).size());
  EXPECT_TRUE(group(0).empty());
  EXPECT_EQ(0, M().sRirekiParNum);
}

TEST_F(BunyaTest, LearnedReplacementsMarkTheirClausesForTheLearningOrder) {
  Clauses({Clause(u"ｱ", u"亜", -1, -1, {}, {}, {0x0A000003}),
           Clause(u"ｲ", u"意", -1, -1, {}, {}, {0x00010003}),
           Clause(u"ｳ", u"宇", -1, -1, {}, {}, {0x0A000001})});
  // The marks start with a bit of their own to show that marking adds to it: 0x0002 becomes
  // 0x1102. The third clause's id has the same leading byte as the first's, so only the count of 2
  // keeps its mark unchanged.
  for (int i = 0; i < 3; ++i) engine_.bunGakuTbl[i] = 0x0002;
  M();
  B().BunSetGakuNarabi(2);
  EXPECT_EQ(0x1102, engine_.bunGakuTbl[0]);
  EXPECT_EQ(0x0002, engine_.bunGakuTbl[1]);
  EXPECT_EQ(0x0002, engine_.bunGakuTbl[2]) << "only the first n clauses";
}

TEST_F(BunyaTest, TheScoreBlockRoundTripsAndRefusesWhatItCannotRead) {
  Commit({Noun(u"ｱ", {{3, 3}}), Noun(u"ｲ", {{3, 3}, {11, 1}}), Noun(u"ｳ", {{19, 2}})});
  const Score got = Get();
  // The layout of the block: a two-byte signature, low byte first, a version, a byte that must say
  // both windows are present, then a count of 19 with the narrow totals from byte 5 and a second
  // count with the wide totals from byte 25. Field f lies at 5 + f - 1, so field 3, counted twice
  // with weight 3, shows 6 at byte 7.
  EXPECT_EQ(42, got[0]);
  EXPECT_EQ(0, got[1]);
  EXPECT_EQ(1, got[2]);
  EXPECT_EQ(3, got[3]);
  EXPECT_EQ(19, got[4]);
  EXPECT_EQ(6, got[5 + 2]);
  EXPECT_EQ(1, got[5 + 10]);
  EXPECT_EQ(2, got[5 + 18]);
  EXPECT_EQ(19, got[24]);
  EXPECT_EQ(6, got[25 + 2]);
  for (int i = 44; i < 64; ++i) EXPECT_EQ(0, got[i]) << i;

  // A block of the host's own: set, then read back byte for byte.
  Score mine = got;
  // Index 6 is field 7. Its totals of 200 and 30 outweigh those of the commit, so the field chosen
  // after the setting shows that the new totals were used.
  mine[5 + 6] = 200;
  mine[25 + 6] = 30;
  EXPECT_EQ(1, B().BunSetScore(mine.data()));
  EXPECT_EQ(mine, Get());
  EXPECT_EQ(7, M().byNmlBunya) << "the setting chose the field";
  EXPECT_EQ(0, M().sNumRirekiNum);

  const struct {
    const char* what;
    int at;
    BYTE value;
  } refused[] = {{"narrow only", 3, 1}, {"wide only", 3, 2}, {"neither", 3, 0},
                 {"signature", 0, 43}, {"signature high byte", 1, 1}, {"version", 2, 2},
                 {"narrow count", 4, 18}, {"wide count", 24, 20}};
  for (const auto& r : refused) {
    // A good block is set before each bad one; otherwise the totals would be empty already and the
    // clearing could not be seen.
    ASSERT_EQ(1, B().BunSetScore(got.data()));
    // An entry planted in the history tells a refusal that clears the field data from one that
    // wipes the whole memory.
    M().ausNumRireki[0] = 77;
    M().sNumRirekiNum = 1;
    Score bad = got;
    bad[r.at] = r.value;
    EXPECT_EQ(0, B().BunSetScore(bad.data())) << r.what;
    const BUN_BUNYA_DATA& m = M();
    EXPECT_EQ(Fields({}), Row(m.abyWideTotal)) << r.what << ": the field data are cleared";
    EXPECT_EQ(0, m.byNmlBunya) << r.what;
    EXPECT_EQ(77, m.ausNumRireki[0]) << r.what << ": the histories stay";
  }
}

TEST_F(BunyaTest, TheMemoryIsMadeOnFirstUseAndForgottenWithTheLearning) {
  // A score request before any pass makes the memory.
  Score empty = Get();
  EXPECT_EQ(42, empty[0]);
  ASSERT_NE(nullptr, B().m_pBunyaData);
  Commit({Noun(u"ｱ", {{3, 3}}), Noun(u"ｲ", {{3, 3}})});
  EXPECT_EQ(3, B().m_pBunyaData->byNmlBunya);
  B().BunDeleteLearnMemory();
  EXPECT_EQ(nullptr, B().m_pBunyaData);
  // The learning was deleted just before, so this request has to make the memory a second time;
  // field 3, which had reached 6, must read 0.
  const Score after = Get();
  EXPECT_EQ(0, after[5 + 2]) << "a new, empty memory";
}

}  // namespace
