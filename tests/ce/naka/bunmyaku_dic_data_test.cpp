// The context records of a word's dictionary data: the homonym marks, the
// field readers and their code ranges, the id ranges, a predicate record
// that does not fit, the parallel list of a word and the match of a word's
// fields against the running pass's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::Bytes;
using ctxtest::WordData;

BUN_DATA Data(const Bytes& b) { return BUN_DATA(static_cast<short>(b.size()), b.data()); }

using HomoTest = int (*)(const BUN_DATA&);

// Every mark is put to all eight tests, 64 checks in all, and only its own may answer 1. This
// catches a reader that looks at a neighbouring bit or at the wrong mark byte.
TEST(BunDicHomo, EachMarkIsReadByItsOwnTest) {
  const struct {
    const char* name;
    HomoTest test;
    std::vector<BYTE> marks;  // the encoder sets the continuation bits
  } cases[] = {
      {"43", CBunmyaku::HAS_HOMO1_43, {0x01}},       {"22", CBunmyaku::HAS_HOMO1_22, {0x02}},
      {"21", CBunmyaku::HAS_HOMO1_21, {0x04}},       {"ENUM", CBunmyaku::HAS_HOMO1_ENUM, {0x08}},
      {"SHGN", CBunmyaku::HAS_HOMO1_SHGN, {0x10}},   {"SHGP", CBunmyaku::HAS_HOMO1_SHGP, {0x20}},
      {"YOGEN", CBunmyaku::HAS_HOMO1_YOGEN, {0x40}}, {"SYNC", CBunmyaku::HAS_HOMO2_SYNC, {0, 0x01}},
  };
  for (const auto& c : cases) {
    const BUN_DATA marked = WordData().Homo(c.marks).Cost(5).Data();
    for (const auto& other : cases) {
      EXPECT_EQ(&other == &c ? 1 : 0, other.test(marked)) << c.name << " read as " << other.name;
    }
  }
  // A mark byte's continuation bit says that another follows: with two bytes the first has it and
  // the second does not, with three both have it.
  const BUN_DATA two = WordData().Homo({0x01, 0x01}).Data();
  EXPECT_EQ(1, CBunmyaku::HAS_HOMO1_NEXT(two));
  EXPECT_EQ(0, CBunmyaku::HAS_HOMO2_NEXT(two));
  EXPECT_EQ(1, CBunmyaku::HAS_HOMO2_NEXT(WordData().Homo({0x01, 0x00, 0x00}).Data()));
}

TEST(BunDicHomo, TwoHeaderBytesAloneHoldNothing) {
  const BUN_DATA bare = Data({0x80, 0x00});
  for (HomoTest test : {CBunmyaku::HAS_HOMO1_43, CBunmyaku::HAS_HOMO1_22, CBunmyaku::HAS_HOMO1_21,
                        CBunmyaku::HAS_HOMO1_ENUM, CBunmyaku::HAS_HOMO1_SHGN,
                        CBunmyaku::HAS_HOMO1_SHGP, CBunmyaku::HAS_HOMO1_YOGEN,
                        CBunmyaku::HAS_HOMO1_NEXT, CBunmyaku::HAS_HOMO2_SYNC,
                        CBunmyaku::HAS_HOMO2_NEXT}) {
    EXPECT_EQ(0, test(bare));
  }
  // The outputs start at 9 so that a 0 must have been written by the reader. Absent data is no
  // error: the readers answer 1 and give 0, and the weight pointer may be null.
  BYTE cost = 9;
  short pos = 0;
  EXPECT_EQ(1, CBunmyaku::BunDicGetCost(bare, &cost, &pos));
  EXPECT_EQ(0, cost);
  BYTE field = 9, flags = 9;
  EXPECT_EQ(1, CBunmyaku::BunDicGetNml(bare, &field, &flags, nullptr, &pos));
  EXPECT_EQ(0, field);
}

TEST(BunDicField, FieldReadersKeepTheirCodeRanges) {
  using Reader = int (*)(const BUN_DATA&, BYTE*);
  // The lambdas bring three readers with different parameter lists to one signature, so that each
  // code runs through all of them.
  const Reader nml = [](const BUN_DATA& d, BYTE* f) {
    BYTE flags = 0, weight = 0;
    short pos = 0;
    return CBunmyaku::BunDicGetNml(d, f, &flags, &weight, &pos);
  };
  const Reader prl = [](const BUN_DATA& d, BYTE* f) {
    BYTE flags = 0;
    short pos = 0;
    return CBunmyaku::BunDicGetPrl(d, f, &flags, &pos);
  };
  const Reader both = [](const BUN_DATA& d, BYTE* f) {
    BYTE flags = 0;
    short pos = 0;
    return CBunmyaku::BunDicGetNmlPrl(d, f, &flags, nullptr, &pos);
  };
  const struct {
    BYTE code;
    BYTE nml, prl, both;
  } cases[] = {
      {1, 1, 1, 1}, {19, 19, 19, 19}, {20, 0, 0, 0}, {47, 0, 0, 0},
      {48, 0, 48, 48}, {72, 0, 72, 72}, {73, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The flags 0x03 make the entry both normal and parallel, so only the code can decide: the
    // normal reader takes 1 to 19, the other two also 48 to 72. A code out of range reads as 0
    // while the reader still answers 1.
    const BUN_DATA d = WordData().Field(c.code, 0x03).Data();
    BYTE f = 0xFF;
    EXPECT_EQ(1, nml(d, &f));
    EXPECT_EQ(c.nml, f) << "normal reader, code " << int(c.code);
    EXPECT_EQ(1, prl(d, &f));
    EXPECT_EQ(c.prl, f) << "parallel reader, code " << int(c.code);
    EXPECT_EQ(1, both(d, &f));
    EXPECT_EQ(c.both, f) << "combined reader, code " << int(c.code);
  }
  // The groups are flagged, the context flag of byte 1 is not: nothing is
  // read.
  const BUN_DATA off = WordData().Field(3, 0x01).NoContextFlag().Data();
  BYTE f = 0xFF;
  EXPECT_EQ(1, nml(off, &f));
  EXPECT_EQ(0, f);
  // The weight of an entry, and its flags masked.
  BYTE flags = 0, weight = 0;
  short pos = 0;
  // The entry's flags are 0x35. Bits 0x10 and 0x20 give the weight 3, 0x01 stays in the flags, and
  // 0x04 is masked off.
  ASSERT_EQ(1, CBunmyaku::BunDicGetNml(WordData().Field(3, 0x31 | 0x04).Data(), &f, &flags,
                                       &weight, &pos));
  EXPECT_EQ(3, weight);
  EXPECT_EQ(0x01, flags);
}

// A verbal noun's する cost byte follows its cost byte where header byte 1
// says so (0x04), behind the context groups as without them; the cost byte
// reads as before.
TEST(BunDicField, TheSuruCostByteFollowsTheCostByte) {
  // In the longest row the two header bytes are followed by the field entry 3, 0x01, then the cost
  // 9 and the する cost 31. If that entry is cut short, the place of the cost bytes is unknown and
  // both read 0; if only the last byte is missing, the cost is still read.
  const struct {
    const char* name;
    Bytes data;
    int answer;  // of the する cost reader
    BYTE suru;
    BYTE cost;
  } cases[] = {
      {"cost and する cost", {0x80, 0x06, 9, 31}, 1, 31, 9},
      {"the cost alone", {0x80, 0x02, 9}, 1, 0, 9},
      {"behind a field entry", {0x84, 0x07, 3, 0x01, 9, 31}, 1, 31, 9},
      {"flagged without a cost byte", {0x80, 0x04, 31}, 1, 0, 0},
      {"flagged, but the data ends", {0x80, 0x06, 9}, 0, 0, 9},
      {"flagged, but a group does not fit", {0x84, 0x07, 3}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BUN_DATA d = Data(c.data);
    BYTE suru = 0xFF, cost = 0xFF;
    EXPECT_EQ(c.answer, CBunmyaku::BunDicGetSuruCost(d, &suru));
    EXPECT_EQ(c.suru, suru);
    short pos = 0;
    // The answer of the cost reader is left aside, as the table's answer column is for the する
    // reader; only the value is compared.
    CBunmyaku::BunDicGetCost(d, &cost, &pos);
    EXPECT_EQ(c.cost, cost);
  }
}

TEST(BunDicField, IdsOutsideTheirRangesReadAsZero) {
  const BUN_DATA d = WordData().Num(1024).Enum(1792).Data();
  WORD id = 7;
  BYTE flags = 0;
  short pos = 0;
  EXPECT_EQ(1, CBunmyaku::BunDicGetNum(d, &id, &flags, &pos));
  EXPECT_EQ(0, id);
  // The position is passed in and out and the readers move it, so each new read starts from 0
  // again.
  pos = 0;
  EXPECT_EQ(1, CBunmyaku::BunDicGetEnum(d, &id, &flags, &pos));
  EXPECT_EQ(0, id);
  // These are the highest ids accepted, 1023 and 1791; one more of either reads as 0, and the
  // reader still answers 1.
  const BUN_DATA in = WordData().Num(1023).Enum(1791).Data();
  pos = 0;
  CBunmyaku::BunDicGetNum(in, &id, &flags, &pos);
  EXPECT_EQ(1023, id);
  pos = 0;
  CBunmyaku::BunDicGetEnum(in, &id, &flags, &pos);
  EXPECT_EQ(1791, id);
}

TEST(BunDicField, APredicateRecordThatDoesNotFit) {
  // A count of 5 with three bytes behind it (the cost byte the third):
  // the cost cannot be found.
  const BUN_DATA d = WordData().Yogen({0x05, 1, 2}).Cost(9).Data();
  short pos = 0;
  ASSERT_EQ(1, CBunmyaku::BunDicGetDataStartPos(d, BUND_YOGEN, &pos));
  const short at = pos;
  EXPECT_EQ(0, CBunmyaku::BunDicGetYogen(d, &pos));
  // After the failure the position has moved past the count byte only, not past the five bytes the
  // count claims.
  EXPECT_EQ(at + 1, pos);
  BYTE cost = 9;
  pos = 0;
  EXPECT_EQ(0, CBunmyaku::BunDicGetCost(d, &cost, &pos));
  EXPECT_EQ(0, cost);
}

class BunDicListTest : public ::testing::Test {
 protected:
  // Both constructor arguments are null: the methods tested here work on the word's data and the
  // object's own lists, so no engine or analyser is set up.
  CBunmyaku b_{nullptr, nullptr};
};

TEST_F(BunDicListTest, AWordKeepsFiveParallelFields) {
  WordData w;
  for (BYTE code : {48, 49, 50, 51, 52, 53, 54}) w.Field(code, 0x02);
  // Seven fields go in and the first five stay, in the order of the word. The list is compared as
  // a zero-terminated string, codes 48 to 52 being bytes 0x30 to 0x34.
  EXPECT_EQ(1, b_.BunDicGetAllPrlBunya(w.Data(), 1));
  EXPECT_EQ(std::string("\x30\x31\x32\x33\x34"),
            std::string(reinterpret_cast<const char*>(b_.m_szPrlBunya)));
  // With `only`, a normal-only field is left out.
  EXPECT_EQ(1, b_.BunDicGetAllPrlBunya(WordData().Field(3, 0x01).Field(5, 0x02).Data(), 1));
  // The list holds 5 alone: each call starts it afresh, and nothing of the five fields before is
  // left.
  EXPECT_EQ(std::string("\x05"), std::string(reinterpret_cast<const char*>(b_.m_szPrlBunya)));
  EXPECT_EQ(0, b_.BunDicGetAllPrlBunya(WordData().Field(3, 0x01).Data(), 1));
  EXPECT_EQ(1, b_.BunDicGetAllPrlBunya(WordData().Field(3, 0x01).Data(), 0));
}

TEST_F(BunDicListTest, AFieldMatchFollowsThePassKind) {
  // Fields 3 and 7 are listed for the normal pass, and 7 alone for the parallel one. An entry of
  // the wrong kind is stepped over, but code 48 reads as 0 in the normal reader and so ends the
  // search, although a matching 7 follows.
  b_.m_szBunya[0] = 3;
  b_.m_szBunya[1] = 7;
  b_.m_szPrlBunya[0] = 7;
  const struct {
    const char* what;
    WordData word;
    WORD pass;
    int match;
    BYTE field;
  } cases[] = {
      {"a parallel-only entry is passed over", WordData().Field(3, 0x02).Field(7, 0x01), 1, 1, 7},
      {"a parallel-only code ends the search", WordData().Field(48, 0x01).Field(7, 0x01), 1, 0, 0},
      {"no listed field", WordData().Field(4, 0x01).Field(5, 0x01), 1, 0, 0},
      {"the parallel pass takes the parallel entry", WordData().Field(3, 0x01).Field(7, 0x02), 2,
       1, 7},
      {"any other pass matches nothing", WordData().Field(3, 0x03), 0x20, 0, 0},
  };
  for (const auto& c : cases) {
    b_.m_nPassKind = c.pass;
    // Cleared for each case, or a field matched by the case before could pass for a result of this
    // one.
    b_.m_byMatchBunya = 0;
    EXPECT_EQ(c.match, b_.BunDicMatchBunya(c.word.Data())) << c.what;
    EXPECT_EQ(c.field, b_.m_byMatchBunya) << c.what;
  }
}

}  // namespace
