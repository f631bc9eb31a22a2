// The enumeration pass: the neighbour conditions of the id ranges, the
// undecided ids collected from the other clauses, the history group that
// decides, the search, and the history the commits fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"
#include "common/htbl.h"

namespace {

using ctxtest::Bytes;
using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::WordData;

// Byte 13 with 0x80 is the same pattern that Entry(0x80) gives the noun in the neighbour cases
// below.
const Pos kNoun = {{13, 0x80}};
constexpr BYTE kEnumMark = 0x08;
constexpr BYTE kStockCheck = 0x03;

// A noun of the series `ids` (stocked, checked), marked as having
// homophones of a series.
WordData Member(std::vector<WORD> ids) {
  // The homophone mark goes in even when ids is empty, so Member({}) is a marked word that offers
  // no id. The "before" column of the group cases relies on that.
  WordData d;
  d.Homo({kEnumMark});
  for (WORD id : ids) d.Enum(id, kStockCheck);
  return d.Cost(5);
}

// Builds a bare table entry without an engine. It is cleared first, so the three values passed in
// are the only ones that set a case apart.
HTBL2 Entry(BYTE b13, BYTE fuzo = 0, BYTE settogo = 0) {
  HTBL2 w;
  w.clear();
  w.HinsiInfo[13] = b13;
  w.FuzoYomiLen = fuzo;
  w.Settogo = settogo;
  return w;
}

TEST(EnumNeighbours, EachRangeOfIdsHasItsCondition) {
  // A counter is recognised in two ways: by bit 0x04 of byte 13, or by a Settogo of 16 while byte
  // 13 is zero. A FuzoYomiLen of 1 stands for one attached particle.
  const HTBL2 noun = Entry(0x80), numeral = Entry(0x20), counter = Entry(0x04),
              counterByClass = Entry(0, 0, 16), nounWithParticle = Entry(0x80, 1),
              numeralWithParticle = Entry(0x20, 1);
  // A null prev or next means the clause is the first or the last. The 0x04 in flags switches the
  // numeral condition on: id 1100 after a plain noun fails with 0x04 and passes with 0x01. For
  // 768-1023 a following word is accepted only when the current clause carries a particle.
  const struct {
    const char* what;
    WORD id;
    const HTBL2 *prev, *cur, *next;
    BYTE flags;
    int want;
  } cases[] = {
      {"1-767 alone", 5, nullptr, &noun, nullptr, 0, 1},
      {"1-767 among others", 767, &numeral, &noun, &noun, 0x01, 1},
      {"1536-1791 alone", 1600, nullptr, &noun, nullptr, 0, 1},
      {"1536-1791 after a clause", 1600, &noun, &noun, nullptr, 0, 0},
      {"1536-1791 before a clause", 1791, nullptr, &noun, &noun, 0, 0},
      {"1536-1791 with a particle", 1600, nullptr, &nounWithParticle, nullptr, 0, 0},
      {"counter after a numeral", 1100, &numeral, &counter, nullptr, 0x04, 1},
      {"counter by its class", 1279, &numeral, &counterByClass, &noun, 0x04, 1},
      {"counter after a noun", 1100, &noun, &counter, nullptr, 0x04, 0},
      {"counter at the start", 1100, nullptr, &counter, nullptr, 0x04, 0},
      {"counter after a numeral with a particle", 1100, &numeralWithParticle, &counter, nullptr, 0x04, 0},
      {"no counter after a numeral", 1024, &numeral, &noun, nullptr, 0x04, 0},
      {"1024-1279 without 0x04", 1100, &noun, &noun, nullptr, 0x01, 1},
      {"768-1023 at the end", 800, &noun, &noun, nullptr, 0, 1},
      {"768-1023 before a word", 800, &noun, &noun, &noun, 0, 0},
      {"768-1023 with a particle before a word", 1023, nullptr, &nounWithParticle, &noun, 0, 1},
      {"0", 0, nullptr, &noun, nullptr, 0, 0},
      {"1792", 1792, nullptr, &noun, nullptr, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.want, CBunmyaku::EnumMatchBunnoKobetu(c.id, c.prev, c.cur, c.next, c.flags)) << c.what;
}

class EnumTest : public ContextTest {
 protected:
  // Writes the count and just that many ids, so older ids stay behind the count. An empty vector
  // empties the group by its count alone.
  void Group(int g, std::vector<WORD> ids) {
    BUN_BUNYA_DATA& m = M();
    m.asEnumRirekiNum[g] = static_cast<short>(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) m.ausEnumRireki[g][i] = ids[i];
  }
  // Reads up to the count, so leftovers of an earlier, longer group never show.
  std::vector<WORD> GroupIds(int g) {
    BUN_BUNYA_DATA& m = M();
    return std::vector<WORD>(m.ausEnumRireki[g], m.ausEnumRireki[g] + m.asEnumRirekiNum[g]);
  }
};

TEST_F(EnumTest, TheClauseThatReachesTheFiftiethUndecidedIdIsDroppedWhole) {
  // Ten ids a clause: the clauses before the current one give 40, the
  // first clause would give the fiftieth.
  std::vector<Clause> clauses;
  // Clause c carries 100*(c+1) to 100*(c+1)+9, so an id tells its clause: 209 is the last id of
  // clause 1.
  for (int c = 0; c < 7; ++c) {
    std::vector<WORD> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(static_cast<WORD>(100 * (c + 1) + i));
    clauses.push_back(Clause(u"ｱ", u"亜", -1, -1, kNoun, Member(ids).Encode()));
  }
  Clauses(clauses);
  // With clause 5 current, the walk goes 4, 3, 2, 1 and collects 40 ids. Clause 0 would bring the
  // total to 50.
  Focus(5);
  B().EnumCollectMikakuteiInfo();
  // The work table holds two parallel halves: ids in 0-49 and, 50 entries further on, the index of
  // the clause each id came from.
  const WORD* work = B().m_anEnumWork;
  EXPECT_EQ(500, work[0]) << "the clause just before comes first";
  EXPECT_EQ(4, work[50]);
  EXPECT_EQ(209, work[39]);
  EXPECT_EQ(1, work[89]);
  // None of the ids 100-109 may remain, not even the nine that would fit. The id half is what
  // proves it, since a zero in the clause half could also mean clause 0.
  for (int k = 40; k < 50; ++k) {
    EXPECT_EQ(0, work[k]) << k;
    EXPECT_EQ(0, work[50 + k]) << k;
  }
  for (int k = 0; k < 50; ++k) EXPECT_NE(6, work[50 + k]) << "nothing after the current clause";
}

TEST_F(EnumTest, TheNewestGroupThatHoldsIdsDecidesAlone) {
  // The expected results are 16 for a match that keeps the word, 128 when the deciding ids do not
  // include 7, and 2 when there are no ids to compare with.
  const struct {
    const char* what;
    std::vector<WORD> g0, g1, g2;
    std::vector<WORD> before;  // the series of the clause before, undecided
    short want;
  } cases[] = {
      {"group 1 holds the id", {}, {7}, {9}, {}, 16},
      {"group 1 holds another id: group 2 is not read", {}, {9}, {7}, {}, 128},
      {"group 1 holds another id: the undecided ones are not read", {}, {9}, {}, {7}, 128},
      {"all groups empty: the undecided ids", {}, {}, {}, {7}, 16},
      {"group 0 decides first", {7}, {9}, {}, {}, 16},
      {"nothing to follow", {}, {}, {}, {}, 2},
  };
  for (const auto& c : cases) {
    Clauses({Clause(u"ｲ", u"伊", -1, -1, kNoun, Member(c.before).Encode()),
             Clause(u"ｱｷ", u"秋", -1, -1, kNoun, Member({7}).Encode())});
    // All three groups are set in each round, the empty ones too, so no count is carried over from
    // the case before.
    Group(0, c.g0);
    Group(1, c.g1);
    Group(2, c.g2);
    Focus(1);
    EXPECT_EQ(c.want, B().EnumMain()) << c.what;
    // The id recorded on a match is 0xA0000 plus the series id, so 7 gives 0xA0007. The other
    // results leave the clause without ids.
    EXPECT_EQ(c.want == 16 ? std::vector<DWORD>{0xA0007} : std::vector<DWORD>{}, Ids(1)) << c.what;
  }
}

TEST_F(EnumTest, TheFirstCandidateOfARecentSeriesIsExchangedIn) {
  // 空き has the lower cost but no series, so the search must pass over it and take 秋, whose series
  // 7 is in the history.
  Word(u"ｱｷ", u"空き", kNoun, WordData().Cost(2).Encode());
  Word(u"ｱｷ", u"秋", kNoun, Member({7}).Encode());
  Install();
  Clauses({Clause(u"ｱｷ", u"飽き", -1, -1, kNoun, Member({3}).Encode())});
  Group(2, {7});
  Focus(0);
  EXPECT_EQ(512, B().EnumMain());
  EXPECT_EQ(u"秋", Notation());
  // An exchange records two ids in this order: the exchange mark, then the series that caused it.
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0xA0007}), Ids(0));
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
}

TEST_F(EnumTest, CommitsFillGroupZeroUntilItIsFullAndSentencesShiftIt) {
  // The 。 lies outside the one-unit stem of the second clause and ends the sentence there. Ids 1
  // and 2 therefore move to group 1, and the third clause starts group 0 afresh.
  Commit({Clause(u"ｱ", u"亜", -1, -1, kNoun, Member({1}).Encode()),
          Clause(u"ｲ｡", u"伊。", 1, 1, kNoun, Member({2}).Encode()),
          Clause(u"ｳ", u"宇", -1, -1, kNoun, Member({3, 4}).Encode())});
  EXPECT_EQ((std::vector<WORD>{1, 2}), GroupIds(1)) << "the sentence that ended";
  EXPECT_EQ((std::vector<WORD>{3, 4}), GroupIds(0));
  EXPECT_TRUE(GroupIds(2).empty());

  // A full group takes no new id and pushes none out, unlike the confirmed list further down,
  // which drops its oldest.
  Group(0, std::vector<WORD>(50, 8));
  Commit({Clause(u"ｴ", u"江", -1, -1, kNoun, Member({5}).Encode())});
  EXPECT_EQ(std::vector<WORD>(50, 8), GroupIds(0));
}

// The confirmed-enumeration list, newest first, each id with the stamp of
// the clause that stocked it.
class EnumConfirmedTest : public EnumTest {
 protected:
  // Each pair is an id and its stamp. The history is cleared before the list is written, so
  // nothing of an earlier case lies behind the new entries.
  void List(std::vector<std::pair<WORD, WORD>> entries, WORD stamp) {
    BUN_BUNYA_DATA& m = M();
    B().EnumClearHistry();
    m.sEnumKakuteiNum = static_cast<short>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      m.ausEnumKakutei[i] = entries[i].first;
      m.ausEnumStamp[i] = entries[i].second;
    }
    B().m_nEnumStamp = stamp;
  }
  std::vector<std::pair<WORD, WORD>> Listed() {
    BUN_BUNYA_DATA& m = M();
    std::vector<std::pair<WORD, WORD>> out;
    for (int i = 0; i < m.sEnumKakuteiNum; ++i) out.push_back({m.ausEnumKakutei[i], m.ausEnumStamp[i]});
    return out;
  }
};

TEST_F(EnumConfirmedTest, AClauseStocksItsIdsUnderOneStampAndAFullListDropsItsOldestClauseWhole) {
  Clauses({Clause(u"ｱ", u"亜", -1, -1, kNoun, Member({1, 2}).Encode()),
           Clause(u"ｲ", u"伊", -1, -1, kNoun, Member({3}).Encode())});
  List({}, 0);
  B().m_nParNumConfirming = 2;
  B().EnumSetRireki(0);
  B().EnumSetRireki(1);
  // Ids go in at the front one by one, so 1, 2 of the first clause read back as 2, 1. The stamp
  // moves on once per clause, not per id, and ends at 2.
  EXPECT_EQ((std::vector<std::pair<WORD, WORD>>{{3, 1}, {2, 0}, {1, 0}}), Listed());
  EXPECT_EQ(2, B().m_nEnumStamp);

  // 50 entries, the last three of the oldest clause (stamp 4): a new id
  // pushes one out and the other two go with it.
  std::vector<std::pair<WORD, WORD>> full;
  for (int i = 0; i < 47; ++i) full.push_back({static_cast<WORD>(100 + i), 9});
  for (int i = 0; i < 3; ++i) full.push_back({static_cast<WORD>(200 + i), 4});
  List(full, 10);
  B().EnumStockRirekiDataBnst(7);
  // Id 7 pushes out 202, and 200 and 201 share its stamp 4, so 48 entries are left: the new one
  // and the 47 with stamp 9.
  std::vector<std::pair<WORD, WORD>> want = {{7, 10}};
  want.insert(want.end(), full.begin(), full.begin() + 47);
  EXPECT_EQ(want, Listed());
  // The slots that fell free are zeroed, not just left behind the count.
  EXPECT_EQ(0, M().ausEnumKakutei[49]);
  EXPECT_EQ(0, M().ausEnumStamp[48]);

  // A full list of one clause's ids keeps the id just stocked.
  List(std::vector<std::pair<WORD, WORD>>(50, {5, 3}), 3);
  // The new id has the same stamp 3 as the clause being dropped, so removal by stamp alone would
  // take it as well.
  B().EnumStockRirekiDataBnst(6);
  EXPECT_EQ((std::vector<std::pair<WORD, WORD>>{{6, 3}}), Listed());
}

TEST_F(EnumConfirmedTest, OldEntriesGoAndTheStampsStartAgainFromTheOldestLeft) {
  // In the first case 40 - 8 = 32 stays and 40 - 7 = 33 goes. The oldest stamp left, 8, is then
  // subtracted from the entries and from the current stamp, giving 32, 0 and 32. Distances are
  // kept while the numbers stay small enough for a WORD.
  const struct {
    const char* what;
    std::vector<std::pair<WORD, WORD>> list;
    WORD stamp;
    std::vector<std::pair<WORD, WORD>> want;
    WORD wantStamp;
  } cases[] = {
      {"32 behind stays, 33 goes", {{1, 40}, {2, 8}, {3, 7}}, 40, {{1, 32}, {2, 0}}, 32},
      {"nothing left", {{1, 2}}, 40, {}, 0},
      {"renumbered from the oldest left", {{1, 65500}, {2, 65470}}, 65500, {{1, 30}, {2, 0}}, 30},
      {"an entry ahead of the stamp clears the list", {{1, 100}}, 50, {}, 0},
  };
  for (const auto& c : cases) {
    List(c.list, c.stamp);
    B().EnumChkConfirmedNum();
    EXPECT_EQ(c.want, Listed()) << c.what;
    EXPECT_EQ(c.wantStamp, B().m_nEnumStamp) << c.what;
  }
}

TEST_F(EnumConfirmedTest, AConfirmedIdMatchesWhileItsClauseIsRecent) {
  // Matching is one step stricter than the clean-up above: an entry 32 behind stays listed but no
  // longer matches. Starting at k = 0, id 7 is found behind 9 when both have stamp 5, but not when
  // its stamp is 4.
  const struct {
    const char* what;
    std::vector<std::pair<WORD, WORD>> list;
    WORD stamp;
    short k;
    int want;
  } cases[] = {
      {"the id of a recent clause", {{9, 5}, {7, 5}}, 10, 0, 1},
      {"31 behind still matches", {{7, 0}}, 31, 0, 1},
      {"32 behind no longer", {{7, 0}}, 32, 0, 0},
      {"another clause's id is not tried", {{9, 5}, {7, 4}}, 10, 0, 0},
      {"past the list", {{7, 5}}, 10, 1, 0},
  };
  Clauses({Clause(u"ｱｷ", u"秋", -1, -1, kNoun, Member({7}).Encode())});
  for (const auto& c : cases) {
    Focus(0);
    List(c.list, c.stamp);
    EXPECT_EQ(c.want, B().EnumMatchBunnoKakutei(B().m_apParInfo[0]->pWordInfo->BunData, c.k)) << c.what;
  }
}

}  // namespace
