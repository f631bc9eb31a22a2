// Associate conversion: when a check runs, which keys the lookup tries,
// merging clauses, and the composition that function number 107 saves and
// gives back. The stand-in association engine knows no word here, so the
// lookups are followed through the keys they searched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assoc_session.h"
#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

using P = CManagerTestPeer;
using quibtest::Data;
using quibtest::VirtualKey;

class AssociateTest : public quibtest::AssocSession {
 protected:
  // The key lengths the lookups were asked with, in order. A lookup that
  // finds nothing searches twice (the second time with variant kanji in
  // their standard forms), so every second search starts a lookup.
  std::vector<int> Keys() const {
    std::vector<int> keys;
    const std::vector<std::u16string> searched = Searched();
    for (size_t i = 0; i < searched.size(); i += 2) {
      keys.push_back(static_cast<int>(searched[i].size()));
    }
    return keys;
  }
  void ClearKeys() { control_->searches = 0; }
  std::u16string Notation() const {
    return std::u16string(reinterpret_cast<const char16_t*>(ce_->MentionString),
                          (ce_->PreMentionLen + ce_->CurMentionLen) / 2);
  }
  const std::vector<Clause> three_ = {
      {u"ｱ", u"亜"}, {u"ｲｲ", u"胃胃"}, {u"ｳｳｳ", u"宇宇宇"}};
};

TEST_F(AssociateTest, Request297RunsACheckOnlyWhenOneIsDue) {
  Clauses(three_);
  // Nothing due: no lookup, nothing available.
  Data(session_).m_assocAvailable = 1;
  ClearKeys();
  P::AssociateConvCheck(session_, 1);
  EXPECT_EQ(0u, Data(session_).m_assocAvailable);
  EXPECT_TRUE(Keys().empty());
  // A conversion marks the check and asks the host for request 297.
  Data(session_).m_delayedRequest = 0;
  P::AssociateConvRequest(session_);
  EXPECT_EQ(1u, Data(session_).m_delayedRequest);
  EXPECT_EQ(1u, Data(session_).m_assocCheckDue);
  EXPECT_EQ(3u, Data(session_).m_assocCheck);
  ClearKeys();
  P::AssociateConvCheck(session_, 1);
  EXPECT_FALSE(Keys().empty()) << "the lookup ran";
  EXPECT_EQ(0u, Data(session_).m_assocCheckDue);
  EXPECT_EQ(3u, Data(session_).m_assocCheck) << "none found";
  EXPECT_EQ(0u, Data(session_).m_assocAvailable);
  // With the check switch off no check is marked.
  ce_->AssociateConvCheckMode = 0;
  Data(session_).m_delayedRequest = 0;
  P::AssociateConvRequest(session_);
  EXPECT_EQ(0u, Data(session_).m_delayedRequest);
}

TEST_F(AssociateTest, KeysOfThreeTwoAndOneClausesAreTriedInThatOrder) {
  Clauses(three_);
  ClearKeys();
  int span = 0;
  EXPECT_EQ(2, P::GetAssociate(session_, 0, &span)) << "none";
  // Each span is tried with its whole notation and then up to the end of
  // the last clause's independent part (the same here: no endings).
  EXPECT_EQ((std::vector<int>{6, 6, 3, 3, 1, 1}), Keys());
  EXPECT_EQ(1, span);
  EXPECT_EQ(u"亜", std::u16string(Data(session_).m_pAssocKey)) << "the current clause";
  // From the last clause only one span exists.
  Clauses(three_, 2);
  ClearKeys();
  P::GetAssociate(session_, 0, &span);
  EXPECT_EQ((std::vector<int>{3, 3}), Keys());
}

TEST_F(AssociateTest, ATrailingCommaOrFullStopIsNoPartOfTheKey) {
  const struct {
    const char* what;
    std::u16string reading, notation;
    int ancillary;
    int key;
  } cases[] = {
      {"half-width comma", u"ｱｲ､", u"愛、", 1, 1},
      {"half-width full stop", u"ｱｲ｡", u"愛。", 1, 1},
      {"no ancillary part", u"ｱｲ､", u"愛、", 0, 2},
      {"another ending", u"ｱｲﾉ", u"愛の", 1, 2},
  };
  for (const auto& c : cases) {
    Clauses({{c.reading, c.notation}});
    ce_->WordInfo[0].FuzoYomiLen = static_cast<BYTE>(c.ancillary);
    ClearKeys();
    int span = 0;
    P::GetAssociate(session_, 0, &span);
    ASSERT_FALSE(Keys().empty()) << c.what;
    EXPECT_EQ(c.key, Keys()[0]) << c.what;
  }
}

TEST_F(AssociateTest, ClausesThatAreNeverLookedUp) {
  // A reading typed in a fixed input mode: not applicable.
  Clauses(three_);
  ce_->KanaAttribute[0] |= 0x10;
  ClearKeys();
  int span = 0;
  EXPECT_EQ(0, P::GetAssociate(session_, 0, &span));
  EXPECT_TRUE(Keys().empty());
  // A clause whose word carries association data: none.
  Clauses(three_, 2);
  ce_->WordInfo[2].AssocIdx = 1;
  EXPECT_EQ(2, P::GetAssociate(session_, 0, &span));
  // The switch off, or no composition: not applicable.
  Clauses(three_);
  ce_->AssociateConvMode = 0;
  EXPECT_EQ(0, P::GetAssociate(session_, 0, &span));
  ce_->AssociateConvMode = 1;
  Compose(0);
  EXPECT_EQ(0, P::GetAssociate(session_, 0, &span));
}

TEST_F(AssociateTest, MergingClausesMovesTheLaterOnesUp) {
  Clauses({{u"ｱ", u"亜"}, {u"ｲｲ", u"胃胃"}, {u"ｳｳｳ", u"宇宇宇"}, {u"ｴ", u"絵"}});
  ce_->CatStatetbl[3] = 7;
  ce_->WordInfo[3].TangoNo = 44;
  // Nothing for a count of 1 or a span past the last clause.
  P::ConnectComposition(session_, 0, 1);
  P::ConnectComposition(session_, 2, 3);
  EXPECT_EQ(4, ce_->CurBunsetuNum);
  EXPECT_EQ(1, ce_->KanaStopTbl[1]);

  P::ConnectComposition(session_, 0, 3);
  EXPECT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(6, ce_->KanaStopTbl[1]) << "the merged clause ends after ｳｳｳ";
  EXPECT_EQ(7, ce_->KanaStopTbl[2]);
  EXPECT_EQ(12, ce_->MentionStopTbl[1]);
  EXPECT_EQ(0, ce_->KanaStopTbl[3]);
  EXPECT_EQ(0x84000000u, ce_->WordInfo[0].TangoNo);
  EXPECT_EQ(12, ce_->WordInfo[0].WordHyoLen) << "the notations of all three";
  EXPECT_TRUE(ce_->WordInfo[0].HinsiInfo[9] & 0x08) << "the association mark";
  EXPECT_EQ(44u, ce_->WordInfo[1].TangoNo) << "絵 moved up";
  EXPECT_EQ(7, ce_->CatStatetbl[1]);
  EXPECT_EQ(0, ce_->CatStatetbl[3]);
  EXPECT_EQ(u"亜胃胃宇宇宇絵", Notation()) << "the notation itself stays";
}

TEST_F(AssociateTest, FunctionNumber107AgainGivesTheSavedCompositionBack) {
  Clauses(three_);
  P::SaveComposition(session_);
  // What the association candidates made of the composition.
  P::ConnectComposition(session_, 0, 3);
  std::memcpy(ce_->MentionString, u"連想", 4);
  ce_->KanaAttribute[0] = 9;
  Data(session_).m_assocShown = 1;
  Data(session_).m_editState = kEditCandidateList;

  Key(VirtualKey(107));
  EXPECT_EQ(0, Data(session_).m_assocShown);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_EQ(3, ce_->CurBunsetuNum);
  EXPECT_EQ(1, ce_->KanaStopTbl[1]);
  EXPECT_EQ(0u, ce_->WordInfo[0].TangoNo);
  EXPECT_EQ(u"亜胃胃宇宇宇", Notation());
  EXPECT_EQ(9, ce_->KanaAttribute[0]) << "reading attributes are not part of it";
  // The snapshot was used up: pressed again, a new lookup runs (finding
  // none) and nothing is restored.
  std::memcpy(ce_->MentionString, u"連想", 4);
  Key(VirtualKey(107));
  EXPECT_EQ(0, Data(session_).m_assocShown);
  EXPECT_EQ(u'連', Notation()[0]);
  EXPECT_FALSE(Keys().empty());
}

}  // namespace
