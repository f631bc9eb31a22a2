// The synchronised-word pass: a clause of a word family follows the
// spelling committed last, only with learning on, and stays a target.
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

const Pos kNoun = {{13, 0x80}};
constexpr BYTE kSyncMark = 0x01;  // in the second mark byte

// A member of family `id` spelled as entry `sub` of its family.
WordData Member(WORD id, BYTE sub, BYTE flags = 0) {
  // The group is fixed at 1 to agree with the group that History writes; family and entry number
  // are then what a test varies.
  return WordData().Homo({0, kSyncMark}).Sync(1, id, sub, flags).Cost(3);
}

// The helpers fill the learning switch and the history directly, so a test needs no earlier
// commit. History comes before Run, which focuses the first clause and starts the pass.
class SyncTest : public ContextTest {
 protected:
  void Learning(DWORD on) { Entry<FakeCatSetLearningFn>("FakeCat_SetLearning")(on); }
  void History(std::vector<std::pair<WORD, BYTE>> entries) {
    // BunInitPointer has to succeed first, since m_pBunyaData is used right after it.
    ASSERT_EQ(1, B().BunInitPointer());
    BUN_BUNYA_DATA& m = *B().m_pBunyaData;
    // The count limits how much of the three parallel arrays is valid, so a shorter history hides
    // entries left from an earlier case.
    m.sSyncRirekiNum = static_cast<short>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      m.ausSyncId[i] = entries[i].first;
      m.abySyncSub[i] = entries[i].second;
      m.abySyncGroup[i] = 1;
    }
  }
  short Run() {
    Focus(0);
    B().m_nPassKind = CBunmyaku::kPassDriver;  // as the driver's pre-pass runs it
    return B().SynchroLearnMain();
  }
};

TEST_F(SyncTest, APresentSpellingOfTheCommittedMemberIsKeptAndStaysATarget) {
  // 16 means the present spelling was confirmed, 2 that the pass did not apply. In the first row
  // the match is the second history entry, so the search must go past {9, 4}. The recorded id is
  // 0x90000 plus family 7.
  const struct {
    const char* what;
    DWORD learning;
    std::vector<std::pair<WORD, BYTE>> history;
    Bytes data;
    short want;
  } cases[] = {
      {"the committed spelling", 1, {{9, 4}, {7, 2}}, Member(7, 2).Encode(), 16},
      {"learning off", 0, {{7, 2}}, Member(7, 2).Encode(), 2},
      {"nothing committed", 1, {}, Member(7, 2).Encode(), 2},
      {"another family", 1, {{8, 2}}, Member(7, 2).Encode(), 2},
      {"no family mark", 1, {{7, 2}}, WordData().Homo({0x01}).Encode(), 2},
  };
  for (const auto& c : cases) {
    Clauses({Clause(u"ｺﾄﾞﾓ", u"子ども", -1, -1, kNoun, c.data)});
    Learning(c.learning);
    History(c.history);
    EXPECT_EQ(c.want, Run()) << c.what;
    EXPECT_EQ(c.want == 16 ? std::vector<DWORD>{0x90007} : std::vector<DWORD>{}, Ids(0)) << c.what;
    EXPECT_EQ(1, B().m_apParInfo[0]->nParKind) << c.what;
  }
}

TEST_F(SyncTest, AnotherSpellingOfTheFamilyIsExchangedForTheCommittedOne) {
  // The clause shows entry 1 while entry 2 was committed last, so the present word cannot be
  // confirmed and the dictionary has to supply 子ども.
  Word(u"ｺﾄﾞﾓ", u"子供", kNoun, Member(7, 1).Encode());
  Word(u"ｺﾄﾞﾓ", u"子ども", kNoun, Member(7, 2).Encode());
  Install();
  Clauses({Clause(u"ｺﾄﾞﾓ", u"子供", -1, -1, kNoun, Member(7, 1).Encode())});
  Learning(1);
  History({{7, 2}});
  EXPECT_EQ(512, Run());
  EXPECT_EQ(u"子ども", Notation());
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x90007}), Ids(0));
  EXPECT_EQ(1, B().m_apParInfo[0]->nParKind) << "the later passes may still work on it";
}

TEST_F(SyncTest, AnEntryForThePresentWordOnlyNeverMatchesACandidate) {
  // The flag 0x01 is what sets this candidate apart from the one exchanged in the test above; with
  // it the search ends in 128 and the clause keeps its spelling.
  Word(u"ｺﾄﾞﾓ", u"子ども", kNoun, Member(7, 2, 0x01).Encode());
  Install();
  Clauses({Clause(u"ｺﾄﾞﾓ", u"子供", -1, -1, kNoun, Member(7, 1).Encode())});
  Learning(1);
  History({{7, 2}});
  EXPECT_EQ(128, Run());
  EXPECT_EQ(u"子供", Notation());
  EXPECT_TRUE(Ids(0).empty());
}

}  // namespace
