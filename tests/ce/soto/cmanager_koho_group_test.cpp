// Candidate groups of a shown list: the group test unsorted and sorted,
// the jumps between groups, the range the packet reports, the test whether
// the first two candidates read alike, and the usage-example switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/koho_group_list.h"
#include "key_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr short kWndShown = static_cast<short>(0x8011);
constexpr DWORD kVariant = 0x8000000;

class KohoGroupTest : public quibtest::KeySession {
 protected:
  // One candidate: its notation, ancillary reading length, and its variant
  // kind (0 none; 4 width, 5 and 6 scripts).
  struct Row {
    std::u16string text;
    BYTE fuzo;
    int variant;
  };
  void List(const std::vector<Row>& rows, WORD current = 0) {
    std::vector<std::u16string> texts;
    for (const Row& r : rows) texts.push_back(r.text);
    Clauses({{u"ｷｼｬ", u"記者"}});
    Candidates(texts, current);
    for (size_t i = 0; i < rows.size(); ++i) {
      HTBL& e = ce_->KohoTable[i];
      e.FuzoYomiLen = rows[i].fuzo;
      if (rows[i].variant != 0) {
        e.TangoNo = kVariant;
        e.HinsiInfo[7] = static_cast<BYTE>(rows[i].variant);
      }
    }
    Data(session_).m_editState = kEditCandidateList;
    Data(session_).m_wndRequest = kWndShown;
  }
  short Next(short from) { return Peer::GetNextHinKoho(session_, from, 1); }
  short Prev(short from) { return Peer::GetNextHinKoho(session_, from, 0); }
  static DWORD Range(short next, short prev) {
    return static_cast<WORD>(next) | static_cast<DWORD>(static_cast<WORD>(prev)) << 16;
  }
};

// An unsorted list of the clause ｷｼｬ: two words with no ending, two with a
// two-byte ending, then the variant forms of the reading. Candidate 1 is
// marked as a variant but does not stand in the trailing run.
TEST_F(KohoGroupTest, UnsortedGroupsFollowTheEndingAndTheTrailingVariants) {
  List({{u"記者", 0, 0},
        {u"汽車", 0, 5},
        {u"貴社", 2, 0},
        {u"帰社", 2, 0},
        {u"きしゃ", 0, 5},
        {u"キシャ", 0, 6},
        {u"ｷｼｬ", 0, 4},
        {u"kisha", 0, 4}});
  // Groups {0, 1}, {2, 3}, {4, 5}, {6}, {7}.
  const struct {
    short from, next, prev;
  } cases[] = {{0, 2, 7}, {1, 2, 7}, {2, 4, 0}, {3, 4, 0}, {4, 6, 2}, {6, 7, 4}, {7, 0, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.next, Next(c.from)) << "forward from " << c.from;
    EXPECT_EQ(c.prev, Prev(c.from)) << "back from " << c.from;
  }
  EXPECT_EQ(0, Peer::isSameKohoGroup(session_, 3, 4)) << "a variant never joins an ordinary word";
  EXPECT_EQ(0, Peer::isSameKohoGroup(session_, 6, 7)) << "ASCII apart from non-ASCII";

  // Unsorted, no range is reported, and it stays so; the jumps still work.
  EXPECT_EQ(Range(-1, -1), Peer::GetKohoGroupRange(session_));
  EXPECT_EQ(-1, Data(session_).m_kohoGroupNext);
  EXPECT_EQ(-1, Data(session_).m_kohoGroupPrev);
  EXPECT_EQ(1, Peer::JmpNextHinKoho(session_, 1));
  EXPECT_EQ(2, Data(session_).m_kohoCurrent);
}

TEST_F(KohoGroupTest, ThePartOfSpeechFlagSplitsGroupsOfOneEnding) {
  const struct {
    const char* what;
    BYTE flagA, byteA, flagB, byteB;
    int same;
  } cases[] = {
      {"neither flagged", 0x00, 1, 0x00, 2, 1},
      {"both flagged, second bytes equal", 0x10, 3, 0x10, 3, 1},
      {"both flagged, second bytes differ", 0x10, 3, 0x10, 4, 0},
      {"one flagged", 0x10, 3, 0x00, 3, 0},
  };
  for (const auto& c : cases) {
    List({{u"記者", 0, 0}, {u"汽車", 0, 0}});
    ce_->KohoTable[0].HinsiInfo[1] = c.flagA;
    ce_->KohoTable[0].HinsiInfo[2] = c.byteA;
    ce_->KohoTable[1].HinsiInfo[1] = c.flagB;
    ce_->KohoTable[1].HinsiInfo[2] = c.byteB;
    EXPECT_EQ(c.same, Peer::isSameKohoGroup(session_, 0, 1)) << c.what;
  }
}

TEST_F(KohoGroupTest, SortedGroupsShareTheKeyCharacterAndReportTheirRange) {
  List({{u"a1", 0, 0}, {u"b1", 2, 0}, {u"a2", 1, 0}, {u"c1", 0, 0}, {u"b2", 0, 0},
        {u"c2", 0, 0}});
  Peer::Run(session_, 141);  // code sort: a1 a2 b1 b2 c1 c2
  ASSERT_EQ(0, Data(session_).m_kohoCurrent);
  EXPECT_EQ(1, Peer::isSameKohoGroup(session_, 0, 1)) << "the ending does not count once sorted";
  // The cursor's group is {0, 1}: the range is 2 and, wrapping, 5.
  EXPECT_EQ(Range(2, 5), Peer::GetKohoGroupRange(session_));
  Data(session_).m_kohoCurrent = 1;
  EXPECT_EQ(Range(2, 5), Peer::GetKohoGroupRange(session_)) << "inside the stored range";
  Data(session_).m_kohoCurrent = 3;
  EXPECT_EQ(Range(4, 1), Peer::GetKohoGroupRange(session_));
  // Jumps: back from the first group to the first candidate of the last,
  // forward from the last group round to 0.
  Data(session_).m_kohoCurrent = 1;
  EXPECT_EQ(1, Peer::JmpNextHinKoho(session_, 0));
  EXPECT_EQ(4, Data(session_).m_kohoCurrent);
  EXPECT_LE(Data(session_).m_kohoPageTop, 4);
  EXPECT_GT(Data(session_).m_kohoPageEnd, 4) << "the page holds the cursor";
  EXPECT_EQ(1, Peer::JmpNextHinKoho(session_, 1));
  EXPECT_EQ(0, Data(session_).m_kohoCurrent);
  EXPECT_EQ(0, Data(session_).m_kohoPageTop);

  // The tail sort groups by the last unit.
  List({{u"xa", 0, 0}, {u"ya", 0, 0}, {u"zb", 0, 0}});
  Peer::Run(session_, 143);
  EXPECT_EQ(1, Peer::isSameKohoGroup(session_, 0, 1));
  EXPECT_EQ(0, Peer::isSameKohoGroup(session_, 1, 2));
}

TEST_F(KohoGroupTest, AListOfOneGroupReportsNoRange) {
  List({{u"a1", 0, 0}, {u"a2", 0, 0}, {u"a3", 0, 0}});
  Peer::Run(session_, 142);
  EXPECT_EQ(Range(-1, -1), Peer::GetKohoGroupRange(session_));
  EXPECT_EQ(0, Peer::JmpNextHinKoho(session_, 1)) << "no other group to jump to";
  // A sort marks the range for recomputation again.
  Peer::Run(session_, 142);
  EXPECT_EQ(-1, Data(session_).m_kohoGroupNext);
  EXPECT_EQ(0, Data(session_).m_kohoGroupPrev);
}

TEST_F(KohoGroupTest, TheFirstTwoCandidatesReadAlikeWithTheKanaTheyLeave) {
  const struct {
    const char* what;
    std::u16string first, second;
    BYTE secondTail;
    int alike;
  } cases[] = {
      {"the second covers ｷ and leaves ｼｬ", u"きしゃ", u"き", 2, 1},
      {"the same reading in katakana", u"きしゃ", u"キシャ", 0, 0},
      {"longer", u"きしゃ", u"きし", 2, 0},
  };
  for (const auto& c : cases) {
    List({{c.first, 0, 0}, {c.second, c.secondTail, 0}});
    EXPECT_EQ(c.alike, Peer::SetJyflg2menu(session_)) << c.what;
  }
}

TEST_F(KohoGroupTest, UsageExampleStatesFollowTheirTable) {
  List({{u"記者", 0, 0}, {u"汽車", 0, 0}});
  auto& d = Data(session_);
  // From each state: after on, after off.
  const short on[] = {1, 2, 1, 1, 2}, off[] = {0, 3, 4, 3, 4};
  for (short s = 0; s <= 4; ++s) {
    d.m_youreiDspFlg = s;
    d.m_candContentsChanged = 0;
    Peer::Run(session_, 94);
    EXPECT_EQ(on[s], d.m_youreiDspFlg) << "on from " << s;
    EXPECT_EQ(1, d.m_youreiReq);
    EXPECT_EQ(1, d.m_candContentsChanged) << "the open list is sent again";
    d.m_youreiDspFlg = s;
    Peer::Run(session_, 95);
    EXPECT_EQ(off[s], d.m_youreiDspFlg) << "off from " << s;
    EXPECT_EQ(2, d.m_youreiReq);
  }
  d.m_youreiDspFlg = 0;
  Peer::Run(session_, 94);
  Peer::Run(session_, 94);
  EXPECT_EQ(2, d.m_youreiDspFlg) << "on twice: 0, 1, 2";
}

TEST_F(KohoGroupTest, TheNamedGroupsOfAssociationCandidates) {
  CKohoGroupList& groups = *Data(session_).m_pKohoGroupList;
  Peer::addKohoGropuList(session_, u"動物", 0);
  Peer::addKohoGropuList(session_, u"", 3);  // no heading: no group
  Peer::addKohoGropuList(session_, u"植物", 4);
  ASSERT_EQ(2, groups.GetDataNum());
  CKohoGroup* group = nullptr;
  ASSERT_EQ(1, groups.GetData(1, &group));
  EXPECT_EQ(4u, group->m_dwFirst);
  Peer::clearKohoGroupList(session_);
  EXPECT_EQ(0, groups.GetDataNum());
}

}  // namespace
