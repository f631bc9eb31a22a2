// The desktop and session exports, called on the linked objects where a
// test needs to see inside the desktop or the session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "common/ce_decdata.h"
#include "ce/correct_history.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/if_eng_unix.h"
#include "manager_peer.h"
#include "platform/core/decision_stock.h"
#include "ce/byway_candidate_mgr.h"
#include "support/hosted_test.h"

namespace {

using quibtest::Data;

// Drives the exported desktop and session functions on real objects and checks their effect
// directly in the desktop's shared block and in the session's data. The fixture opens one desktop
// per test, and each session made through it is destroyed before that desktop closes. Correction
// history moves both ways: a request carries the session's ring to the desktop, and an explicit
// update carries the desktop's ring to the session. The helpers here build one correction record
// and read the newest one back, so a test can follow a single notation from ring to ring.
CCorrectHistory::tag_Record Correction(const char* typed, const char* corrected,
                                       const std::u16string& notation) {
  CCorrectHistory::tag_Record r;
  r.strYomi = typed;
  r.strCorrectYomi = corrected;
  r.strHyoki = notation;
  r.nGokanLen = 1;
  return r;
}

// The newest record of a correction-history area, or an empty notation.
std::u16string Newest(BYTE* area) {
  CCorrectHistory ring;
  CCorrectHistory::tag_Record r;
  // A ring that is not accepted and a ring without records both end as an empty notation, so a
  // comparison with an empty string cannot tell them apart. 4096 is the ring size in bytes used
  // throughout these tests.
  if (!ring.SetData(area, 4096) || !ring.GetRecord(r)) return u"";
  return r.strHyoki;
}

class ExportsTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    desktop_ = OpenDesktop(nullptr, mng(), 3);
    ASSERT_NE(nullptr, desktop_);
    // Filling with 0xFF gives each pointer field the value of QuibOpNoPointer, the mark for a
    // pointer not given. dwSharedMap would be filled as well, so it is set to 0 afterwards.
    std::memset(&parm_, 0xFF, sizeof parm_);
    parm_.dwSharedMap = 0;
  }
  void TearDown() override {
    // Sessions go first because they were created with a pointer to the desktop; closing the
    // desktop before them would leave them attached to a closed one.
    for (void* s : sessions_) EXPECT_EQ(1, DestroySession(s));
    EXPECT_EQ(1, CloseDesktop(desktop_));
  }
  CManager* Session(DesktopData* desktop) {
    // CreateSession also writes into parm_, so its pointer fields describe the latest session
    // created with a desktop. A failed creation is not recorded, which keeps null out of the
    // cleanup loop.
    void* s = CreateSession(&parm_, desktop, nullptr, mng(), 0);
    if (s != nullptr) sessions_.push_back(s);
    return static_cast<CManager*>(s);
  }
  tag_Shared_CommonData* common() { return desktop_->pCommon; }

  DesktopData* desktop_ = nullptr;
  QUIBOPENPARM parm_;
  std::vector<void*> sessions_;
};

TEST_F(ExportsTest, DesktopStartsWithEmptyHistoriesAndTheirStores) {
  for (tag_DecData* block : {&common()->History, &common()->GakuHistory}) {
    // Valid with a count and write position of 0 means set up but empty, which differs from a
    // block that was never set up.
    EXPECT_EQ(1u, block->dwValid);
    EXPECT_EQ(0u, block->dwContext);
    EXPECT_EQ(0u, block->dwCount);
    EXPECT_EQ(12288u, block->dwRingSize);
    EXPECT_EQ(0u, block->dwWritePos);
  }
  EXPECT_NE(nullptr, desktop_->pHistory->pHistory);
  EXPECT_NE(nullptr, desktop_->pHistory->pGakuHistory);
  EXPECT_EQ(3u, desktop_->pShared->dwHistorySaveMode);
  EXPECT_EQ(nullptr, desktop_->pFolder->pFolder);
}

TEST_F(ExportsTest, SessionsShareTheDesktopsSettingsAndCorrectionHistory) {
  // Set before the session exists and read back through the session's engine, so a match shows
  // that the engine uses the desktop's settings.
  common()->dwZnhnLrnData = 0x00010002;
  CManager* session = Session(desktop_);
  ASSERT_NE(nullptr, session);
  EXPECT_EQ(VarAzCommonData(common()), parm_.pCommonData);
  EXPECT_EQ(common()->CorrectHistory, parm_.pCorrectHistory);
  EXPECT_EQ(0x00010002u, Data(session).m_pConvertEngine->GetVarAzCommonData()->ZnhnLrnData);

  QUIBOPENPARM own;
  std::memset(&own, 0xFF, sizeof own);
  own.dwSharedMap = 0;
  // The first session filled in the two pointers of parm_. It has to be reset to the 0xFF pattern,
  // or the checks after the session without a desktop would see the old values.
  parm_ = own;
  ASSERT_NE(nullptr, Session(nullptr));
  EXPECT_EQ(QuibOpNoPointer(), static_cast<void*>(parm_.pCommonData)) << "left as given";
  EXPECT_EQ(QuibOpNoPointer(), parm_.pCorrectHistory);
}

TEST_F(ExportsTest, DesktopKeepsTheRingTheSessionHandsBack) {
  CManager* session = Session(desktop_);
  ASSERT_NE(nullptr, session);
  BYTE* sessionRing = Data(session).m_pMapData->CorrectHistory;
  {
    CCorrectHistory ring;
    ASSERT_EQ(1, ring.SetData(sessionRing, 4096));
    // In JIS X 0201, 0xB6 is half-width KA and 0xDE the voiced sound mark, so the record corrects
    // KA to GA, the reading of its notation. It is added to the session's ring alone; the desktop
    // does not have it yet.
    ASSERT_EQ(1, ring.AddRecord(Correction("\xB6", "\xB6\xDE", u"蛾")));
  }
  QUIBCEPACKET packet = {};
  QUIBCEEXTRA foreign = {};
  std::vector<BYTE> other(4096, 0x5A);
  foreign.pCorrectHistory = other.data();
  packet.pExtra = &foreign;
  // The request itself still succeeds with a foreign ring; just the copy to the desktop is left
  // out, which the unset changed mark shows.
  ASSERT_EQ(1, CommunicateSession(QUIBCE_REQ_FUNCTION_KEY_INFO, session, &packet, desktop_));
  EXPECT_EQ(0u, common()->bCorrectChanged) << "a record that is not the session's is ignored";

  // Now the packet refers to the session's own extra block and ring, so the same request copies
  // all 4096 bytes and sets both marks.
  Data(session).m_Extra.pCorrectHistory = sessionRing;
  packet.pExtra = &Data(session).m_Extra;
  ASSERT_EQ(1, CommunicateSession(QUIBCE_REQ_FUNCTION_KEY_INFO, session, &packet, desktop_));
  EXPECT_EQ(0, std::memcmp(common()->CorrectHistory, sessionRing, 4096));
  EXPECT_EQ(1u, common()->bCorrectChanged);
  EXPECT_EQ(1u, common()->bCorrectPresent);
  EXPECT_EQ(0, CommunicateSession(QUIBCE_REQ_FUNCTION_KEY_INFO, session, nullptr, desktop_))
      << "no packet";
}

TEST_F(ExportsTest, UpdateAndClearCorrectHistory) {
  CManager* session = Session(desktop_);
  ASSERT_NE(nullptr, session);
  {
    CCorrectHistory ring;
    ASSERT_EQ(1, ring.Initialize(common()->CorrectHistory, 4096));
    ASSERT_EQ(1, ring.AddRecord(Correction("\xBA", "\xBA\xDE", u"碁")));
  }
  BYTE* sessionRing = Data(session).m_pMapData->CorrectHistory;
  EXPECT_EQ(u"", Newest(sessionRing));
  // The record was put straight into the desktop's ring, not brought by a request, so the present
  // mark has to be set by hand. The update copies nothing without it, as the second update after
  // the clear shows.
  common()->bCorrectPresent = 1;
  UpdateCorrectHistory(desktop_, session);
  EXPECT_EQ(u"碁", Newest(sessionRing));
  EXPECT_EQ(1u, Data(session).m_pMapData->dwCorrectValid);

  // Clearing drops the present mark and empties the session's ring but leaves the desktop's bytes
  // alone, so the old record is still there yet no longer handed out.
  ClearCorrectHistory(desktop_, session);
  EXPECT_EQ(0u, common()->bCorrectPresent);
  EXPECT_EQ(u"", Newest(sessionRing)) << "the session's history is emptied";
  UpdateCorrectHistory(desktop_, session);
  EXPECT_EQ(u"", Newest(sessionRing)) << "still empty until a request brings one back";
  EXPECT_EQ(u"碁", Newest(common()->CorrectHistory)) << "the desktop's stays";
}

TEST_F(ExportsTest, SideCandidatesThroughTheirExports) {
  CManager* session = Session(desktop_);
  ASSERT_NE(nullptr, session);
  CBywayCandidateMgr* list = Data(session).m_pBywayCandidateMgr;
  ASSERT_NE(nullptr, list);
  void* handle = list;
  EXPECT_EQ(0, GetBywayCandidate_DataNum(handle));
  WCHAR* text = nullptr;
  int type = 0;
  // Index -1 stands for the candidate under the cursor, so it fails on an empty list. After the
  // two additions the cursor is at 0 and the same index gives the first one.
  EXPECT_EQ(0, GetBywayCandidate_StrAndType(handle, -1, &text, &type)) << "no current one";
  ASSERT_EQ(1, list->Add(u"予測", BYWAY_PREDICT | BYWAY_DATE, 0, 0, nullptr, 0, 0, 0));
  ASSERT_EQ(1, list->Add(u"訂正", BYWAY_CORRECT_HISTORY, 0, 0, u"注", 0, 0, 0));
  EXPECT_EQ(2, GetBywayCandidate_DataNum(handle));
  EXPECT_EQ(0, GetBywayCandidate_Cursor(handle));

  ASSERT_EQ(1, GetBywayCandidate_StrAndType(handle, -1, &text, &type));
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(std::u16string(u"予測"), std::u16string(text));
  EXPECT_EQ(BYWAY_PREDICT | BYWAY_DATE, static_cast<DWORD>(type));
  // The text is handed out as an allocated copy that the caller must release with free.
  std::free(text);

  // Entry 0 has no comment, yet the call succeeds and leaves the pointer alone. The sentinel makes
  // that visible; a caller must not free the pointer in this case.
  WCHAR sentinel[] = u"x";
  WCHAR* comment = sentinel;
  EXPECT_EQ(1, GetBywayCandidate_CommentStr(handle, 0, &comment));
  EXPECT_EQ(sentinel, comment) << "no comment leaves the out-pointer";
  EXPECT_EQ(1, GetBywayCandidate_CommentStr(handle, 1, &comment));
  EXPECT_EQ(std::u16string(u"注"), std::u16string(comment));
  std::free(comment);
  EXPECT_EQ(0, GetBywayCandidate_CommentStr(handle, 2, &comment));

  // With two entries the valid positions are 0 and 1, so 2 is refused.
  EXPECT_EQ(0, SetBywayCandidate_CursorPos(handle, 2));
  EXPECT_EQ(1, SetBywayCandidate_CursorPos(handle, 1));
  EXPECT_EQ(1, GetBywayCandidate_Cursor(handle));

  const struct {
    const char* name;
    int (*fn)(void*);
    int expected;
  } types[] = {
      {"None", IsInTypeBywayCandidate_None, 0},
      {"Normal", IsInTypeBywayCandidate_Normal, 0},
      {"CorrectHistory", IsInTypeBywayCandidate_CorrectHistory, 1},
      {"Predict", IsInTypeBywayCandidate_Predict, 1},
      {"Date", IsInTypeBywayCandidate_Date, 1},
      {"Incremental", IsInTypeBywayCandidate_Incremental, 0},
      {"UserDefined", IsInTypeBywayCandidate_UserDefined, 0},
  };
  // The cursor is on entry 1, a correction, but Predict and Date from entry 0 are still reported:
  // these checks cover the whole list, not just the current candidate.
  for (const auto& t : types) EXPECT_EQ(t.expected, t.fn(handle)) << t.name;
  EXPECT_EQ(1, IsInTypeBywayCandidate(handle, 0x1010));

  CBywayCandidateMgr stranger;
  stranger.Add(u"他", BYWAY_NORMAL, 0, 0, nullptr, 0, 0, 0);
  // The list does hold one entry, so 0 here means that the handle was not recognised, not that the
  // list is empty.
  EXPECT_EQ(0, GetBywayCandidate_DataNum(&stranger)) << "a list of no session";
}

TEST_F(ExportsTest, StoresRecordOnlyWhileTheSaveModeIsOn) {
  const std::u16string text = u"漢字";
  auto newest = [&](bool learning) {
    tag_DecData* copy = learning ? GetGakuHistory(desktop_) : GetHistory(desktop_);
    EXPECT_NE(nullptr, copy);
    // Reports the write position, not a record: 0 stands for an empty ring and a larger value for
    // something stored. GetHistory and GetGakuHistory return an allocated copy, which is freed
    // here.
    const DWORD pos = copy != nullptr ? copy->dwWritePos : 0;
    std::free(copy);
    return pos;
  };
  // The fixture opens the desktop with mode 3, so saving has to be switched off explicitly.
  ASSERT_EQ(1, SetHistorySaveMode(desktop_, 0));
  StoreHistoryWithoutYomi(desktop_, this, text.data(), 2);
  StoreGakuHistory(desktop_, this, nullptr);
  ResetGakuHistory(desktop_);
  EXPECT_EQ(0u, newest(false)) << "mode 0 records nothing";
  EXPECT_EQ(0u, common()->bHistoryChanged);

  ASSERT_EQ(1, SetHistorySaveMode(desktop_, 1));
  StoreHistoryWithoutYomi(desktop_, this, text.data(), 2);
  EXPECT_LT(0u, newest(false));
  EXPECT_EQ(1u, common()->bHistoryChanged);
  StoreHistoryWithoutYomi(desktop_, this, text.data(), -1);  // refused, nothing read

  ClearHistory(desktop_);
  EXPECT_EQ(0u, newest(false)) << "ClearHistory empties the history";
}

// The automatic-history list a session hands out with a commit: each entry
// goes into the learning history as a packet's result, while saving is on.
TEST_F(ExportsTest, AutomaticHistoryEntriesGoIntoTheLearningHistory) {
  // Keeps the strings and tables together with the record, because the record holds just raw
  // pointers to them. An entry must not be copied or moved once it is filled in, or its pointers
  // would still lead to the old place.
  struct Entry {
    std::string reading;
    std::u16string text;
    DWORD readingStops[2];
    DWORD textStops[2];
    HTBL2 words[2] = {};
    tag_CE_DECDATA record;
  };
  // The stop tables hold clause boundaries: one clause spans 0 to 4 in the four-byte reading and 0
  // to 2 in the two-character text.
  Entry entries[2] = {{"\xB6\xDD\xBC\xDE", u"漢字", {0, 4}, {0, 2}, {}, {}},
                      {"\xB6\xDD\xBC\xDE", u"感じ", {0, 4}, {0, 2}, {}, {}}};
  std::vector<tag_CE_DECDATA*> list;
  // The loop variable must be a reference; with a copy, the record would point into an object that
  // is gone after the iteration.
  for (Entry& e : entries) {
    e.words[0].WordHyoLen = 4;
    e.record.CEKanaString = reinterpret_cast<unsigned char*>(&e.reading[0]);
    e.record.CEMentionString = reinterpret_cast<WCHAR*>(&e.text[0]);
    e.record.CEBunsetuCnt = 1;
    e.record.CEKanaStopTbl = e.readingStops;
    e.record.CEMentionStopTbl = e.textStops;
    e.record.CEWordInfoTbl = e.words;
    list.push_back(&e.record);
  }
  QUIBCEEXTRA extra = {};
  QUIBCEPACKET packet = {};
  packet.pExtra = &extra;
  // Starts at 1 so that the clearing can be seen: it stays 1 while saving is off and becomes 0
  // once the list is stored.
  packet.wPreCommitOrg = 1;
  auto records = [&] {
    tag_DecData* copy = GetGakuHistory(desktop_);
    EXPECT_NE(nullptr, copy);
    const DWORD count = copy != nullptr ? copy->dwCount : 0;
    std::free(copy);
    return count;
  };

  // Nothing to store, or nowhere to store it: nothing happens.
  StoreAutoHistory(desktop_, this, nullptr);
  StoreAutoHistory(desktop_, this, &packet);  // no list
  std::vector<tag_CE_DECDATA*> empty;
  extra.pAutoHistory = &empty;
  StoreAutoHistory(desktop_, this, &packet);
  extra.pAutoHistory = &list;
  StoreAutoHistory(nullptr, this, &packet);
  ASSERT_EQ(1, SetHistorySaveMode(desktop_, 0));
  StoreAutoHistory(desktop_, this, &packet);
  EXPECT_EQ(0u, records());
  EXPECT_EQ(0u, common()->bHistoryChanged) << "saving off leaves the changed mark";
  EXPECT_EQ(1, packet.wPreCommitOrg);

  ASSERT_EQ(1, SetHistorySaveMode(desktop_, 3));
  StoreAutoHistory(desktop_, this, &packet);
  EXPECT_EQ(2u, records());
  EXPECT_EQ(1u, common()->bHistoryChanged);
  EXPECT_EQ(0, packet.wPreCommitOrg);
  // Each entry in turn becomes the packet's result. Going from entry 1 down to entry 0 leaves the
  // packet pointing at the text of entry 0.
  EXPECT_EQ(entries[0].record.CEMentionString, packet.pResultText) << "the last entry first";
}

}  // namespace
