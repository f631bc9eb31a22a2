// The session's store of association candidates: merging finds of one
// word, their explanations, insertion, and moving from group to group over
// the rows of the candidate table.
#include "ce/associate_data_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The cast changes only the type of the pointer and copies nothing. The literals passed here live
// for the whole run, so the pointers stay valid.
const WCHAR* W(const char16_t* s) { return reinterpret_cast<const WCHAR*>(s); }
const unsigned char* Y(const char* s) { return reinterpret_cast<const unsigned char*>(s); }
// A null pointer reads as an empty string, so a field without text can be compared like any other.
std::u16string S(const WCHAR* s) {
  return s == nullptr ? u"" : std::u16string(reinterpret_cast<const char16_t*>(s));
}

// The question mark stands for an index the store refuses, which keeps it apart from an entry with
// an empty notation. S copies the text while `d` still exists.
std::u16string At(const CAssociateDataMgr& store, unsigned long i) {
  CAssociateData d;
  return store.GetData(i, d) ? S(d.pHyoki) : u"?";
}

// Position -1 appends. In the tests below 1 means a new candidate, while 0 covers both a merge
// into an existing one and a refused notation; the count or the fields tell which it was.
int Add(CAssociateDataMgr& store, const char16_t* notation, LONG stem, DWORD group = 1,
        const char16_t* explanation = nullptr, long position = -1) {
  return store.Add(position, W(notation), nullptr, 1, stem, nullptr, group,
                   explanation == nullptr ? nullptr : W(explanation), 0);
}

TEST(AssociateStore, FindsOfOneWordMergeIntoOneCandidate) {
  CAssociateDataMgr store;
  EXPECT_EQ(1, Add(store, u"車", 1, 0));
  EXPECT_EQ(0, Add(store, u"車", 1, 7)) << "the same notation";
  EXPECT_EQ(1, Add(store, u"走った", 1));
  EXPECT_EQ(0, Add(store, u"走る", 1)) << "another inflection of the stem 走";
  EXPECT_EQ(1, Add(store, u"走者", 2)) << "another stem length is another word";
  // Neither a null nor an empty notation becomes a candidate, so three remain: 車, 走った and 走者.
  EXPECT_EQ(0, store.Add(-1, nullptr, nullptr, 1, 1, nullptr, 0, nullptr, 0));
  EXPECT_EQ(0, Add(store, u"", 0));
  ASSERT_EQ(3u, store.GetDataNum());
  CAssociateData first;
  ASSERT_EQ(1, store.GetData(0, first));
  EXPECT_EQ(7u, first.dwGroupId) << "a merge gives a candidate without a group the new one";
  // The merge kept the notation that came first, not 走る.
  EXPECT_EQ(u"走った", At(store, 1));
  CAssociateData none;
  EXPECT_EQ(0, store.GetData(3, none));
}

// Two stems of length 0 are trivially equal. If that counted as a match, あ would swallow い and
// other words without a stem.
TEST(AssociateStore, AWordWithoutAStemMergesOnlyBySameNotation) {
  CAssociateDataMgr store;
  EXPECT_EQ(1, Add(store, u"あ", 0));
  EXPECT_EQ(1, Add(store, u"い", 0));
  EXPECT_EQ(2u, store.GetDataNum());
}

// An explanation here is a heading in 《》, a backslash with n, and a body led by ■. The answer is
// no sign of a change: an empty addition gives 1 and leaves the text as it was. In the third case
// the body is known already, but under another heading, so it is added again together with the new
// heading.
TEST(AssociateStore, MergedExplanationsGainOnlyTheirNewParts) {
  const std::u16string sep(1, kAssocPartSeparator);
  const struct {
    const char* what;
    const char16_t* added;
    int answer;
    std::u16string after;
  } cases[] = {
      {"heading and body there already", u"《辞書》\\n■乗り物", 0, u"《辞書》\\n■乗り物"},
      {"the same heading, a new body: the body alone", u"《辞書》\\n■交通", 1,
       u"《辞書》\\n■乗り物" + sep + u"■交通"},
      {"a new heading: marked as a new heading", u"《別》\\n■乗り物", 1,
       u"《辞書》\\n■乗り物" + sep + u"\u3000\\n《別》\\n■乗り物"},
      {"no explanation", u"", 1, u"《辞書》\\n■乗り物"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, since AppendData changes the object in place.
    CAssociateData d(W(u"車"), Y("\xB8\xDB\xCF"), 1, 1, W(u"車"), 1, W(u"《辞書》\\n■乗り物"), 0);
    EXPECT_EQ(c.answer, d.AppendData(nullptr, 0, W(c.added), 0));
    EXPECT_EQ(c.after, S(d.pWide));
  }
  // Starts without reading, group or explanation, so the append supplies all three. The 3 passed
  // below is the group id, as the check of dwGroupId shows, not the length of the reading, which
  // also happens to be three bytes.
  CAssociateData bare(W(u"車"), nullptr, 1, 1, nullptr, 0, nullptr, 0);
  EXPECT_EQ(1, bare.AppendData(Y("\xB8\xDB\xCF"), 3, W(u"《辞書》\\n■乗り物"), 0x40000000));
  EXPECT_EQ(u"《辞書》\\n■乗り物", S(bare.pWide)) << "a first explanation as it comes";
  EXPECT_STREQ("\xB8\xDB\xCF", reinterpret_cast<const char*>(bare.pYomi));
  EXPECT_EQ(3u, bare.dwGroupId);
  EXPECT_EQ(0x40000000u, bare.dwFlags);
}

TEST(AssociateStore, InsertsAndReplacesByPosition) {
  CAssociateDataMgr store;
  Add(store, u"a", 1);
  Add(store, u"b", 1);
  Add(store, u"c", 1, 1, nullptr, 0);
  EXPECT_EQ(u"c", At(store, 0)) << "inserted before row 0";
  CAssociateData d(W(u"d"), nullptr, 1, 1, nullptr, 2, nullptr, 0);
  // SetData and AddData answer with the row the entry lands in, so the 0 from AddData below is a
  // success. The store goes from c a b to c a b d, c d b d and d c d b d, which also shows that
  // neither call merges equal notations.
  EXPECT_EQ(3, store.SetData(5, d)) << "outside the store: appended";
  EXPECT_EQ(1, store.SetData(1, d));
  EXPECT_EQ(u"d", At(store, 1));
  EXPECT_EQ(0, store.AddData(0, d));
  EXPECT_EQ(5u, store.GetDataNum());
  // Here 0 does mean refused, for an empty text, and 1 means stored.
  EXPECT_EQ(0, store.AddSupConcept(W(u""), 0));
  EXPECT_EQ(1, store.AddSupConcept(W(u"乗り物"), 2));
  CSupConceptData s;
  ASSERT_EQ(1, store.GetScptData(0, s));
  EXPECT_EQ(u"乗り物", S(s.pHyoki));
  EXPECT_EQ(2u, s.dwPos);
  EXPECT_EQ(0, store.GetScptData(1, s));
  // Empties both lists, the candidates and the entries made by AddSupConcept.
  store.Clear();
  EXPECT_EQ(0u, store.GetDataNum());
  EXPECT_EQ(0, store.GetScptData(0, s));
}

// A store of groups A A B C (ids 1 1 2 3) listed in rows 0 to 3.
class AssociateGroups : public ::testing::Test {
 protected:
  // A stem length of 2 covers the whole notation, so a1 and a2 stay two candidates; with 1 they
  // would share the stem a and merge.
  void SetUp() override {
    Add(store_, u"a1", 2, 1);
    Add(store_, u"a2", 2, 1);
    Add(store_, u"b1", 2, 2);
    Add(store_, u"c1", 2, 3);
  }
  CAssociateDataMgr store_;
};

TEST_F(AssociateGroups, NextGroupGoesForwardAndWraps) {
  const std::vector<short> rows = {0, 1, 2, 3};
  // The scan looks for a row with another group id, so it passes a2, of the same group, and stops
  // at b1.
  EXPECT_EQ(2, store_.GetNextIndex(0, rows.data(), 4));
  EXPECT_EQ(3, store_.GetNextIndex(2, rows.data(), 4));
  EXPECT_EQ(0, store_.GetNextIndex(3, rows.data(), 4)) << "wraps to row 0";
  const std::vector<short> cut = {0, 1, 2, -1, 3};
  // c1 stands behind the -1 and is not reached; the search goes on from the top and finds group 1
  // in row 0.
  EXPECT_EQ(0, store_.GetNextIndex(2, cut.data(), 5)) << "a row of -1 ends the forward scan";
  CAssociateDataMgr ungrouped;
  Add(ungrouped, u"x", 1, 0);
  Add(ungrouped, u"y", 1, 4);
  const std::vector<short> two = {0, 1};
  // A candidate with group id 0 belongs to no group, so there is none to move on from, although y
  // has a different id.
  EXPECT_EQ(-1, ungrouped.GetNextIndex(0, two.data(), 2)) << "group id 0";
  EXPECT_EQ(-1, store_.GetNextIndex(0, rows.data(), 0)) << "no rows";
}

TEST_F(AssociateGroups, PreviousGroupGoesToItsFirstCandidate) {
  // The first argument is a row and the answer a store index. In this list both are the same
  // number; the lists below, where the order differs, tell them apart.
  const std::vector<short> rows = {0, 1, 2, 3};
  EXPECT_EQ(0, store_.GetPrevIndex(2, rows.data(), 4)) << "from B: the first of A";
  EXPECT_EQ(2, store_.GetPrevIndex(3, rows.data(), 4));
  EXPECT_EQ(0, store_.GetPrevIndex(1, rows.data(), 4)) << "within the first group: no find, 0";
  EXPECT_EQ(3, store_.GetPrevIndex(0, rows.data(), 4)) << "from store index 0: from the end";
  const std::vector<short> shown = {2, 3, 0, 1};
  // Row 2 shows store index 0, so the scan starts at row 3, meets a2 of the same group and stops
  // at row 2. b1 and c1 in rows 0 and 1 are not looked at.
  EXPECT_EQ(-1, store_.GetPrevIndex(2, shown.data(), 4))
      << "store index 0 scans from the end down to its own row only, where its group stands";
  const std::vector<short> cut = {2, 0, 3, -1};
  EXPECT_EQ(-1, store_.GetPrevIndex(1, cut.data(), 4)) << "a row of -1 in that scan: none";
}

TEST_F(AssociateGroups, PreviousGroupNeverReadsPastAShortList) {
  // Two rows shown of four candidates: the scan from the end starts at the
  // last row the list has (the sanitizer build catches a read past it).
  const std::vector<short> rows = {0, 2};
  // The answer is store index 2, which stands in row 1.
  EXPECT_EQ(2, store_.GetPrevIndex(0, rows.data(), 2));
  const std::vector<short> one = {0};
  // The only row is the starting one, so no other group can be found.
  EXPECT_EQ(-1, store_.GetPrevIndex(0, one.data(), 1));
}

}  // namespace
