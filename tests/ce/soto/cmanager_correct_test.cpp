// The session's side of learning typing errors: a conversion thrown away
// and the commit that corrects it store the word in the session's
// correction history, under the setting and the states that allow it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../reading_text.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/correct_history.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/session_data_block.h"
#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;
using quibtest::R;

class CorrectHistorySessionTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->UseCorrectHistory = 1;
    ce_->HenMode = 0;  // converted on request, not while typing
  }
  // kiasha converted and thrown away, then kaisha converted to 会社 and
  // committed.
  void CancelThenCommit() {
    SetReading(R(u"ｷｱｼｬ"), "kiasha", {0, 2, 3, -1, 6});
    Peer::CorrectHistory_SetCancelConvertString(session_);
    SetReading(R(u"ｶｲｼｬ"), "kaisha", {0, 2, 3, -1, 6});
    std::string reading = R(u"ｶｲｼｬ");
    std::u16string notation = u"会社";
    ASSERT_EQ(1, Peer::CnvFake(session_, static_cast<short>(reading.size()),
                               reinterpret_cast<unsigned char*>(&reading[0]),
                               static_cast<short>(2 * notation.size()), &notation[0], 0, nullptr,
                               nullptr));
    // The keys as they were typed (the fake conversion keeps only the
    // reading).
    std::memcpy(ce_->RomaString, "kaisha", 6);
    ce_->CurRomaLen = 6;
    const short adjust[] = {0, 2, 3, -1, 6};
    std::memcpy(ce_->RomaAdjust, adjust, sizeof adjust);
    HTBL2& w = ce_->WordInfo[0];
    w.WordHyoLen = 4;
    w.FuzoYomiLen = 0;
    w.EnchoLen = 0;
    w.TangoNo = 0;
    w.TangoAttr = 0x2A;
    Peer::SetCorrectedString(session_);
  }
  std::vector<CCorrectHistory::tag_Record> Records() {
    std::vector<CCorrectHistory::tag_Record> out;
    CCorrectHistory ring;
    if (!ring.SetData(Data(session_).m_pMapData->CorrectHistory, SESSION_CORRECT_SIZE)) return out;
    CCorrectHistory::tag_Record r;
    while (ring.GetRecord(r)) {
      out.push_back(r);
      if (!ring.SetCurrentPosition(CRing::Previous)) break;
    }
    return out;
  }
};

TEST_F(CorrectHistorySessionTest, ACorrectedCommitStoresTheTypingErrorForTheHost) {
  CancelThenCommit();
  const auto records = Records();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(R(u"ｷｱｼｬ"), records[0].strYomi);
  EXPECT_EQ(R(u"ｶｲｼｬ"), records[0].strCorrectYomi);
  EXPECT_EQ(u"会社", records[0].strHyoki);
  EXPECT_EQ(4, records[0].nGokanLen);
  EXPECT_EQ(0x2A, records[0].byHinsi);
  // The next answer hands the changed ring to the host.
  const QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
  ASSERT_NE(nullptr, p.pExtra);
  EXPECT_EQ(Data(session_).m_pMapData->CorrectHistory, p.pExtra->pCorrectHistory);
}

TEST_F(CorrectHistorySessionTest, NothingIsRecordedWhereTheSettingOrStateForbidsIt) {
  const struct {
    const char* what;
    BYTE setting;
    short henMode;
    BYTE fixedMode;
    DWORD valid;
  } cases[] = {
      {"the setting off", 0, 0, 0, 1},
      {"automatic conversion while typing", 1, 2, 0, 1},
      {"a commit in a fixed input mode", 1, 0, 1, 1},
      {"an area the host did not make valid", 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ce_->UseCorrectHistory = c.setting;
    ce_->HenMode = c.henMode;
    Data(session_).m_fixedMode = c.fixedMode;
    Data(session_).m_pMapData->dwCorrectValid = c.valid;
    CancelThenCommit();
    Data(session_).m_pMapData->dwCorrectValid = 1;
    EXPECT_TRUE(Records().empty()) << c.what;
  }
}

// No recovery by the correction history is built yet: after a conversion
// no correction candidate is offered, and a side list is left as it is.
TEST_F(CorrectHistorySessionTest, ACorrectionCandidateIsNotAddedToASideList) {
  CancelThenCommit();
  auto* list = Data(session_).m_pBywayCandidateMgr;
  ASSERT_NE(nullptr, list);
  list->Reset();
  list->Add(u"別", BYWAY_PREDICT, 0, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(0, Peer::UpdateCorrectHistoryString(session_));
  EXPECT_EQ(1, list->GetDataNum());
  // Taking a correction candidate makes its record the newest again.
  EXPECT_EQ(1, Peer::LearnCorrectHistory(session_, 0));
  EXPECT_EQ(0, Peer::LearnCorrectHistory(session_, -1));
}

}  // namespace
