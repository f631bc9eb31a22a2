// The analyser's work memory and the error events of its dictionary
// requests.
#include "ce/naka/analysis.h"

#include <gtest/gtest.h>

#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/kyo_buf.h"
#include "ce/naka/kyo_tbl.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/manager_peer.h"

namespace {

// Exercises the analyser's work memory through allocation, release and renewed allocation, and the
// reporting of the dictionary error held in m_AnlPac.dwError. NakaMsg turns that error into a
// pending event of the manager's session, while NakaGakMsg writes a message text and kind there.
// The tests set the error by hand, call one of the two and read the session back.
class AnalysisTest : public ::testing::Test {
 protected:
  AnalysisTest() : engine_(nullptr), analysis_(&engine_, &manager_, nullptr, nullptr) {}

  // Both stand before analysis_, which is built with their addresses, so they are constructed
  // before it and destroyed after it.
  CConvertEngine engine_;
  CManager manager_;
  CAnalysis analysis_;
};

bool AllZero(const void* p, size_t n) {
  const BYTE* b = static_cast<const BYTE*>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] != 0) return false;
  }
  return true;
}

TEST_F(AnalysisTest, WorkMemoryIsAllocatedOnceAndComesBackClearedAfterDelete) {
  EXPECT_EQ(1, analysis_.NakaDeleteMemory()) << "nothing allocated yet";
  EXPECT_EQ(nullptr, analysis_.m_pKhTbl);

  ASSERT_EQ(1, analysis_.NakaNewMemory());
  KHTBL* rows = analysis_.m_pKhTbl;
  void* buffers = analysis_.m_pCatWork;
  ASSERT_NE(nullptr, rows);
  ASSERT_NE(nullptr, buffers);
  EXPECT_EQ(buffers, static_cast<void*>(analysis_.m_pKyoTbl)) << "points at the first buffer";
  ASSERT_EQ(1, analysis_.NakaNewMemory());
  EXPECT_EQ(rows, analysis_.m_pKhTbl) << "a second call allocates nothing";
  EXPECT_EQ(buffers, analysis_.m_pCatWork);

  // Used buffers, then freed and allocated again: zero-filled.
  analysis_.m_pCatBufL[100] = 0x5A;
  // Marks left in each buffer make the zero checks below meaningful: memory handed back unchanged
  // would still show them.
  analysis_.m_pCatBufS[4095] = 0x5A;
  analysis_.m_pKyoBuf[191].byRowState = 1;
  analysis_.m_pKyoWork[0].dwWordInfo = 7;
  analysis_.m_pKyoTbl[11].nLock = 2;
  EXPECT_EQ(1, analysis_.NakaDeleteMemory());
  EXPECT_EQ(nullptr, analysis_.m_pKhTbl);
  EXPECT_EQ(nullptr, analysis_.m_pCatWork);
  EXPECT_EQ(nullptr, analysis_.m_pCatBufL);

  ASSERT_EQ(1, analysis_.NakaNewMemory());
  EXPECT_TRUE(AllZero(analysis_.m_pCatBufL, kCatBufLSize));
  EXPECT_TRUE(AllZero(analysis_.m_pCatBufS, kCatBufSSize));
  EXPECT_TRUE(AllZero(analysis_.m_pKyoBuf, sizeof(KYO_TBL) * kKyoBufRows));
  EXPECT_TRUE(AllZero(analysis_.m_pKyoWork, sizeof(KYO_TBL) * kKyoWorkRows));
  EXPECT_TRUE(AllZero(analysis_.m_pKyoTbl, sizeof(KYO_BUF) * kKyoBufCount));
}

TEST_F(AnalysisTest, DictionaryErrorsBecomeSegmentationErrorEvents) {
  // The flag decides for errors 1, 5 and 8 only: error 1 gives event 3 with flag 1 and nothing
  // with flag 0. Event 0 in a row means that none is posted.
  const struct {
    DWORD error;
    int flag;
    short event;
  } cases[] = {
      {0, 0, 2},   {6, 0, 2},   {7, 1, 2},   {1, 1, 3},   {5, 1, 3},  {8, 1, 3},  {1, 0, 0},
      {5, 0, 0},   {8, 0, 0},   {2, 0, 10},  {3, 0, 1},   {16, 0, 4}, {17, 1, 4}, {19, 0, 17},
      {20, 0, 17}, {21, 0, 17}, {24, 0, 19}, {25, 0, 11}, {4, 1, 0},  {9, 0, 0},  {26, 1, 0},
  };
  cmanager::SessionData& session = quibtest::Data(&manager_);
  for (const auto& c : cases) {
    analysis_.m_AnlPac.dwError = c.error;
    EXPECT_EQ(c.error, analysis_.GetDicLastError());
    // Cleared for each row, because an event still pending would block the next one and turn the
    // answer into 0.
    session.m_pendingMsg = 0;
    EXPECT_EQ(c.event != 0 ? 1 : 0, analysis_.NakaMsg(c.flag));
    EXPECT_EQ(c.event, session.m_pendingMsg) << "error " << c.error << " with flag " << c.flag;
  }
  // A pending event is not replaced.
  session.m_pendingMsg = 17;
  analysis_.m_AnlPac.dwError = 2;
  EXPECT_EQ(0, analysis_.NakaMsg(0));
  EXPECT_EQ(17, session.m_pendingMsg);
}

TEST_F(AnalysisTest, LearningErrorsAreShownAtOnce) {
  // Fewer errors count here than in NakaMsg: 3 and 16 post an event there but show nothing here.
  const struct {
    DWORD error;
    short event;
  } cases[] = {{2, 10}, {25, 11}, {3, 0}, {0, 0}, {16, 0}};
  cmanager::SessionData& session = quibtest::Data(&manager_);
  session.m_errMesSw = 1;
  const std::u16string texts[] = {u"", u"  書き込み禁止エラー", u"  ドライブの準備ができていません"};
  for (const auto& c : cases) {
    analysis_.m_AnlPac.dwError = c.error;
    session.m_errShown = 0;
    session.m_errLen = 0;
    session.m_errKind = 0;
    EXPECT_EQ(c.event != 0 ? 1 : 0, analysis_.NakaGakMsg()) << "error " << c.error;
    const std::u16string& text = texts[c.event == 10 ? 1 : c.event == 11 ? 2 : 0];
    // Only the beginning is compared. For a silent error the expected text is empty, so the kind
    // staying 0 is what proves that nothing was shown.
    EXPECT_EQ(text, std::u16string(session.m_errText, session.m_errLen).substr(0, text.size()))
        << "error " << c.error;
    EXPECT_EQ(c.event != 0 ? 2 : 0, session.m_errKind) << "error " << c.error;
  }
}

TEST(AnalysisWithoutManager, ErrorsAreNotReported) {
  CConvertEngine engine(nullptr);
  CAnalysis analysis(&engine, nullptr, nullptr, nullptr);
  // Error 2 gives an event and a message when there is a manager, so both zeros below come from
  // its absence.
  analysis.m_AnlPac.dwError = 2;
  EXPECT_EQ(0, analysis.NakaMsg(1));
  EXPECT_EQ(0, analysis.NakaGakMsg());
}

}  // namespace
