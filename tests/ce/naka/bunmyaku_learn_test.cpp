// The context learning: which cancel lists a chosen word's reading goes
// on, and how a list makes room for a new reading once its bytes are used
// up (the oldest entries from the cursor go, the reading is stored once).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::WordData;

// A reading of n bytes made of one repeated code.
std::string Reading(int n, char code) { return std::string(n, code); }

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.c_str()); }

// A list holding the readings, oldest first, with the cursor at `cursor`.
BUN_CANCEL_PACK Pack(const std::vector<std::string>& readings, short cursor = 0) {
  BUN_CANCEL_PACK p;
  for (const std::string& r : readings) CBunmyaku::BunLrnBunya(U(r), p);
  p.nCancelCursor = cursor;
  return p;
}

std::vector<int> Offsets(const BUN_CANCEL_PACK& p) {
  return std::vector<int>(p.anCancelPos, p.anCancelPos + p.nCancelNum + 1);
}

std::string Stored(const BUN_CANCEL_PACK& p, int i) {
  return std::string(reinterpret_cast<const char*>(p.aucCancelYomi) + p.anCancelPos[i],
                     p.anCancelPos[i + 1] - p.anCancelPos[i]);
}

TEST(CancelList, ReadingsAreAddedOnceAndTheOldestMakeRoom) {
  // Five readings of 39 bytes use 195 of the 199.
  const std::vector<std::string> five = {Reading(39, 'a'), Reading(39, 'b'), Reading(39, 'c'),
                                         Reading(39, 'd'), Reading(39, 'e')};
  BUN_CANCEL_PACK p = Pack(five);
  EXPECT_EQ((std::vector<int>{0, 39, 78, 117, 156, 195}), Offsets(p));
  CBunmyaku::BunLrnBunya(U(five[2]), p);
  EXPECT_EQ(5, p.nCancelNum) << "the same reading is one entry";

  // The cursor on entry 3: entries 3 and 4 go, the new reading is last.
  p = Pack(five, 3);
  CBunmyaku::BunLrnBunya(U(Reading(60, 'x')), p);
  EXPECT_EQ((std::vector<int>{0, 39, 78, 117, 177}), Offsets(p));
  EXPECT_EQ(Reading(60, 'x'), Stored(p, 3));
  EXPECT_EQ(Reading(39, 'c'), Stored(p, 2));
  EXPECT_EQ(0, p.nCancelCursor) << "the replaced entries were the last";

  // The cursor at 0: the oldest from the start go, the cursor points after
  // the new reading.
  p = Pack(five);
  CBunmyaku::BunLrnBunya(U(Reading(60, 'x')), p);
  EXPECT_EQ((std::vector<int>{0, 60, 99, 138, 177}), Offsets(p));
  EXPECT_EQ(Reading(60, 'x'), Stored(p, 0));
  EXPECT_EQ(Reading(39, 'c'), Stored(p, 1));
  EXPECT_EQ(1, p.nCancelCursor);

  // A reading learned then goes before the cursor, the older ones after it.
  CBunmyaku::BunLrnBunya(U(Reading(10, 'y')), p);
  EXPECT_EQ(5, p.nCancelNum);
  EXPECT_EQ(Reading(10, 'y'), Stored(p, 1));
  EXPECT_EQ(Reading(39, 'c'), Stored(p, 2));
  EXPECT_EQ(2, p.nCancelCursor);
  EXPECT_EQ(187, p.anCancelPos[5]);
}

TEST(CancelList, AReadingThatCanNeverFitOrAFullListChangesNothing) {
  BUN_CANCEL_PACK p = Pack({Reading(10, 'a')});
  const BUN_CANCEL_PACK before = p;
  CBunmyaku::BunLrnBunya(U(Reading(200, 'z')), p);
  EXPECT_EQ(0, std::memcmp(&before, &p, sizeof p)) << "200 bytes";
  CBunmyaku::BunLrnBunya(U(Reading(199, 'z')), p);
  EXPECT_EQ(1, p.nCancelNum) << "199 bytes take the whole list";
  EXPECT_EQ(Reading(199, 'z'), Stored(p, 0));

  std::vector<std::string> hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back(std::string(1, static_cast<char>(0x21 + i)));
  p = Pack(hundred);
  ASSERT_EQ(100, p.nCancelNum);
  CBunmyaku::BunLrnBunya(U("zz"), p);
  EXPECT_EQ(100, p.nCancelNum);
  EXPECT_EQ(100, p.anCancelPos[100]);
}

class ContextLearnTest : public ContextTest {
 protected:
  BUN_LEARN_DATA& L() {
    EXPECT_EQ(1, B().BunInitPointer());
    return *B().m_pBunLearn;
  }
  // Learns clause 0 as the analyser does, with `len` bytes of its reading.
  void Learn(BYTE len) {
    HTBL2& w = engine_.WordInfo[0];
    const short n = static_cast<short>(engine_.KanaStopTbl[1]);
    B().BunLearn(&w, len, engine_.pKanaString, n, nullptr);
  }
  static std::vector<std::string> Entries(const BUN_CANCEL_PACK& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.nCancelNum; ++i) out.push_back(Stored(p, i));
    return out;
  }
};

TEST_F(ContextLearnTest, TheReadingGoesOnTheListsOfThePassesThatChoseAgainstTheUser) {
  const std::string kiji = ctxtest::Yomi(u"ｷｼﾞ");
  const struct {
    const char* what;
    std::vector<DWORD> ids;
    WordData data;
    std::vector<int> packs;
  } cases[] = {
      {"field and a series the word is not of", {0x10003, 0xA0007}, WordData().Enum(5, 0x03), {0, 1}},
      {"a series the word is of", {0xA0005}, WordData().Enum(5, 0x03), {}},
      {"parallel and numeral", {0x20040, 0x30002}, WordData(), {0}},
      {"a predicate id the word lacks", {0xB0009}, WordData().Yogen({1, 4}).Cost(1), {2}},
      {"a predicate id the word has", {0xB0004}, WordData().Yogen({1, 4}).Cost(1), {}},
      {"no context id", {0x40001}, WordData(), {}},
  };
  for (const auto& c : cases) {
    Clauses({Clause(u"ｷｼﾞｶﾞ", u"記事が", 3, 2, {{13, 0x80}}, c.data.Encode(), c.ids)});
    BUN_LEARN_DATA& l = L();
    l = BUN_LEARN_DATA();
    Learn(3);
    for (int k = 0; k < 3; ++k) {
      const bool in = std::find(c.packs.begin(), c.packs.end(), k) != c.packs.end();
      EXPECT_EQ(in ? std::vector<std::string>{kiji} : std::vector<std::string>{}, Entries(l.pack[k]))
          << c.what << ", list " << k;
    }
  }
}

TEST_F(ContextLearnTest, ALengthPastTheClauseReadingIsCutToIt) {
  Clauses({Clause(u"ｷｼﾞ", u"記事", -1, -1, {{13, 0x80}}, {}, {0x10003}),
           Clause(u"ｶﾞ", u"が")});
  BUN_LEARN_DATA& l = L();
  B().BunLearn(&engine_.WordInfo[0], 200, engine_.pKanaString, 3, nullptr);
  EXPECT_EQ(std::vector<std::string>{ctxtest::Yomi(u"ｷｼﾞ")}, Entries(l.pack[0]));
}

TEST_F(ContextLearnTest, ALearnedReadingIsCancelledForItsPassAlone) {
  Clauses({Clause(u"ｷｼﾞ", u"記事", -1, -1, {{13, 0x80}}, {}, {0x10003})});
  L();
  Learn(3);
  Focus(0);
  const WORD flags = B().m_apParInfo[0]->wParFlags;
  EXPECT_EQ(0, flags & 0x0100) << "the field passes leave it";
  EXPECT_NE(0, flags & 0x0008) << "the enumeration pass does not";
  EXPECT_NE(0, flags & 0x0010) << "the predicate pass does not";
}

}  // namespace
