// The predicate pass: which clauses it leaves alone, the present word that
// already names a recent predicate id, the search whose first fitting
// candidate wins, and the predicate history the commits fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::Bytes;
using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::WordData;

// This mark goes in the first mark byte of the word data.
constexpr BYTE kYogenMark = 0x40;
// A godan verb of the row that the irregular-conjugation rules of き test.
const Pos kVerb = {{15, 0x80}, {17, 0x40}};

// A verb whose predicate record holds `ids`.
WordData Verb(std::vector<BYTE> ids) {
  // A record is a count byte followed by one byte for each id, so {9, 4} becomes 2, 9, 4. Tests
  // that need a false count write the record themselves.
  Bytes record = {static_cast<BYTE>(ids.size())};
  record.insert(record.end(), ids.begin(), ids.end());
  return WordData().Homo({kYogenMark}).Yogen(record).Cost(7);
}

// The predicate history is kept in numbered groups, each with its own count. History overwrites
// one group and leaves the others, and Group reads back the valid part of one.
class YogenTest : public ContextTest {
 protected:
  void History(int group, std::vector<WORD> ids) {
    BUN_BUNYA_DATA& m = M();
    m.asYogenRirekiNum[group] = static_cast<short>(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) m.ausYogenRireki[group][i] = ids[i];
  }
  std::vector<WORD> Group(int g) {
    BUN_BUNYA_DATA& m = M();
    return std::vector<WORD>(m.ausYogenRireki[g], m.ausYogenRireki[g] + m.asYogenRirekiNum[g]);
  }
};

TEST_F(YogenTest, TheClausesThePassLeavesAlone) {
  // 16 is a present word that names a recent id, 2 a clause left alone. Most rows keep the same
  // verb and id, so the reading or the clause before it decides: ｷﾃ is skipped after と, には and にも、
  // but not after が. The last row has 0x01 in byte 17 instead of 0x40, and then と no longer
  // matters.
  const struct {
    const char* what;
    std::vector<Clause> clauses;  // the last is the current clause
    short want;
  } cases[] = {
      {"a verb of a recent id", {Clause(u"ｶｸ", u"書く", 1, 1, kVerb, Verb({5}).Encode())}, 16},
      {"a noun", {Clause(u"ｶｸ", u"核", -1, -1, {{13, 0x80}}, Verb({5}).Encode())}, 2},
      {"no predicate mark", {Clause(u"ｶｸ", u"書く", 1, 1, kVerb, WordData().Yogen({1, 5}).Encode())}, 2},
      {"after an object", {Clause(u"ｼﾞｦ", u"字を", 2), Clause(u"ｶｸ", u"書く", 1, 1, kVerb, Verb({5}).Encode())}, 2},
      {"a reading of one byte", {Clause(u"ｶ", u"書", 1, 1, kVerb, Verb({5}).Encode())}, 2},
      {"ｷﾀ", {Clause(u"ｷﾀ", u"来た", 1, 1, kVerb, Verb({5}).Encode())}, 2},
      {"ｷﾀ and a full stop", {Clause(u"ｷﾀ｡", u"来た。", 1, 1, kVerb, Verb({5}).Encode())}, 2},
      {"ｷﾀﾗ is no ｷﾀ", {Clause(u"ｷﾀﾗ", u"来たら", 1, 1, kVerb, Verb({5}).Encode())}, 16},
      {"ｷ after と", {Clause(u"ﾄﾓﾄ", u"友と", 2), Clause(u"ｷﾃ", u"来て", 1, 1, kVerb, Verb({5}).Encode())}, 2},
      {"ｷ after には", {Clause(u"ﾄﾓﾆﾊ", u"友には", 2), Clause(u"ｷﾃ", u"来て", 1, 1, kVerb, Verb({5}).Encode())}, 2},
      {"ｷ after にも、", {Clause(u"ﾄﾓﾆﾓ､", u"友にも、", 2), Clause(u"ｷﾃ", u"来て", 1, 1, kVerb, Verb({5}).Encode())}, 2},
      {"ｷ after が", {Clause(u"ﾄﾓｶﾞ", u"友が", 2), Clause(u"ｷﾃ", u"来て", 1, 1, kVerb, Verb({5}).Encode())}, 16},
      {"ｷ after と but of another row", {Clause(u"ﾄﾓﾄ", u"友と", 2), Clause(u"ｷﾃ", u"着て", 1, 1, {{15, 0x80}, {17, 0x01}}, Verb({5}).Encode())}, 16},
  };
  for (const auto& c : cases) {
    Clauses(c.clauses);
    History(2, {5});
    // The clause under test is the last one, so its index is 0 or 1 depending on whether a clause
    // stands before it.
    const short at = static_cast<short>(c.clauses.size() - 1);
    Focus(at);
    EXPECT_EQ(c.want, B().YogenBunmyakuMain()) << c.what;
    if (c.want == 16) {
      // The id is 0xB0000 plus the predicate id 5, and kind 2 shows that the clause is no longer a
      // target.
      EXPECT_EQ(std::vector<DWORD>{0xB0005}, Ids(at)) << c.what;
      EXPECT_EQ(2, B().m_apParInfo[0]->nParKind) << c.what;
    }
  }
  // Nothing in the history: nothing to follow.
  Clauses({Clause(u"ｶｸ", u"書く", 1, 1, kVerb, Verb({5}).Encode())});
  // An empty list sets the count to 0; the 5 stored earlier is still in the array but must not be
  // found.
  History(2, {});
  Focus(0);
  EXPECT_EQ(2, B().YogenBunmyakuMain());
}

TEST_F(YogenTest, ARecordOfMoreIdsThanItsBytesIsNeitherTestedNorStocked) {
  const Bytes cut = WordData().Homo({kYogenMark}).Yogen({3, 5, 6}).Encode();  // 3 ids, 2 bytes
  const Bytes unstocked = WordData().Homo({kYogenMark}).Yogen({0x82, 5, 6}).Cost(1).Encode();
  BUN_DATA d(static_cast<short>(cut.size()), cut.data());
  // The answer is 0 although 5 is among the bytes present: a count of 3 over 2 bytes discards the
  // whole record.
  EXPECT_EQ(0, CBunmyaku::YogenChkRirekiNo(5, d, nullptr));
  BUN_DATA u(static_cast<short>(unstocked.size()), unstocked.data());
  // In 0x82 the low part is the count 2 and 0x80 is a mark, so the second id, 6, is still found.
  // The commit below shows that such a record is not stocked.
  EXPECT_EQ(1, CBunmyaku::YogenChkRirekiNo(6, u, nullptr)) << "a record marked 0x80 is tested";
  Commit({Clause(u"ｶｸ", u"書く", 1, 1, kVerb, cut), Clause(u"ﾖﾑ", u"読む", 1, 1, kVerb, unstocked),
          Clause(u"ｷｸ", u"聞く", 1, 1, kVerb, Verb({9, 4}).Encode())});
  // Commits fill group 0, and the ids keep the order they have in the record.
  EXPECT_EQ((std::vector<WORD>{9, 4}), Group(0)) << "only the plain record is stocked";
}

TEST_F(YogenTest, AFullGroupStocksNothingMore) {
  M();
  // 100 entries fill the group, and the committed id 9 differs from the stored 3, so overwriting
  // any entry would show.
  History(0, std::vector<WORD>(100, 3));
  Commit({Clause(u"ｶｸ", u"書く", 1, 1, kVerb, Verb({9}).Encode())});
  EXPECT_EQ(std::vector<WORD>(100, 3), Group(0));
}

TEST_F(YogenTest, TheFirstCandidateThatNamesARecentIdIsExchangedIn) {
  // The order of these two words matters, because the search takes the first one that fits.
  Word(u"ｶ", u"掛", kVerb, Verb({7}).Encode());
  Word(u"ｶ", u"描", kVerb, Verb({3}).Encode());
  Install();
  // The present word names id 9, which neither group holds, so the pass goes on to the dictionary
  // search.
  Clauses({Clause(u"ｶｸ", u"書く", 1, 1, kVerb, Verb({9}).Encode())});
  History(0, {3});
  History(2, {7});
  Focus(0);
  EXPECT_EQ(512, B().YogenBunmyakuMain()) << "掛 comes first though 描 names the newer group";
  EXPECT_EQ(u"掛く", Notation());
  // The exchange mark comes first, then 0xB0000 plus the id 7 of the chosen candidate.
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0xB0007}), Ids(0));
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
}

TEST_F(YogenTest, NoCandidateOfARecentIdLeavesTheClauseAndItsTableUnfilled) {
  Word(u"ｶ", u"掛", kVerb, Verb({7}).Encode());
  Install();
  Clauses({Clause(u"ｶｸ", u"書く", 1, 1, kVerb, Verb({9}).Encode())});
  // The history is not empty but holds neither 9 nor 7, so the search runs and finds nothing,
  // which gives 128 rather than 2.
  History(1, {4});
  Focus(0);
  EXPECT_EQ(128, B().YogenBunmyakuMain());
  EXPECT_EQ(u"書く", Notation());
  EXPECT_TRUE(Ids(0).empty());
  EXPECT_EQ(0, B().m_apParInfo[0]->wStockFlags);
  EXPECT_EQ(0, B().m_apParInfo[0]->nJikohoNum);
}

}  // namespace
