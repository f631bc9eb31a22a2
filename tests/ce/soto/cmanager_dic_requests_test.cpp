// The dictionary requests of a session over the built dictionary engine:
// what the session does around the engine's commands (marks for the next
// key, refusals, answers when the engine cannot be reached). Registration
// and the sets themselves are tested through the development host
// (tests/system/dictionary_requests_system_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "platform/core/quib_dic.h"
#include "platform/mv_osdepend.h"
#include "support/host_fixture.h"
#include "quib_test_paths.h"

namespace {

using quibtest::Data;
using quibtest::kQuery;
using quibtest::kRefused;

// A session over the built dictionary engine (no dictionary folders are
// configured: the engine's properties answer, no file is opened).
class DicRequestTest : public quibtest::KeySession {
 protected:
  DicRequestTest() {
    quibtest::HostFixture::ResetPathCaches();
    host_.config().Set("ModulePath", "ServerModules", std::string(QUIB_TEST_LIB_DIR) + "/");
  }
  ~DicRequestTest() override { quibtest::HostFixture::ResetPathCaches(); }
};

TEST(DicRequestNames, ThePostalCodeDictionaryIsKnownByItsFileName) {
  const struct {
    const char* path;
    bool postal;
  } cases[] = {
      {"QUIBY7.DIC", true},
      {"/usr/share/dic/quiby7.dic", true},
      {"C:\\dic\\Quiby7.Dic", true},
      {"xquiby7.dic", false},
      {"/dic/quiby7.dic.old", false},
      {"quiby7", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.postal, CManagerTestPeer::IsPostalDicName(c.path)) << c.path;
  }
}

TEST(DicRequestNames, LetterCaseOfAReadingIsSwapped) {
  unsigned char reading[] = {'a', 'B', '1', 0xB1, 'z', 0};
  EXPECT_EQ(3, CManagerTestPeer::CheckEijiYomiXor(reading));
  EXPECT_EQ((std::vector<unsigned char>{'A', 'b', '1', 0xB1, 'Z'}),
            std::vector<unsigned char>(reading, reading + 5));
}

TEST_F(DicRequestTest, ClosingMarksWhatTheNextKeyReads) {
  const struct {
    short state;
    bool composing;
  } cases[] = {{1, false}, {2, true}, {3, false}};
  for (const auto& c : cases) {
    Data(session_).m_inputState = c.state;
    Data(session_).m_sepaInitReq = 0;
    Data(session_).m_gakuFlushPending = 0;
    Data(session_).m_dicChangePending = 0;
    Data(session_).m_dicClosed = 0;
    EXPECT_EQ(0, Send(QUIBCE_REQ_DIC_CLOSE, 5).wArg[0]) << c.state;
    EXPECT_EQ(1u, Data(session_).m_dicClosed) << c.state;
    EXPECT_EQ(1, Data(session_).m_dicChangePending) << c.state;
    EXPECT_EQ(c.composing ? 1 : 0, Data(session_).m_sepaInitReq) << c.state;
    EXPECT_EQ(c.composing ? 1 : 0, Data(session_).m_gakuFlushPending) << c.state;
  }
  // The next key takes the engine's sets and drops the marks.
  Data(session_).m_inputState = 1;
  tagCMNPAC r = {};
  r.dwParam = 3;
  ASSERT_TRUE(Data(session_).m_pQuibDic->CallDicCmn(DICCMN_SET_DEFAULT_DIC, &r));
  ce_->ActDicFileNo = 4;
  Key(QUIBCE_KEY_FUNCTION | 244);
  EXPECT_EQ(0, Data(session_).m_dicChangePending);
  EXPECT_EQ(3, ce_->SysDicFileNo) << "the engine's default set";
  EXPECT_EQ(3, ce_->ActDicFileNo) << "and its active one";
}

TEST_F(DicRequestTest, WithoutTheEngineNothingIsReportedAsDone) {
  // A session whose dictionary engine is gone answers every dictionary
  // request as failed: registration has no error code of the engine to
  // give, and still answers no success.
  CQuibDic* dic = Data(session_).m_pQuibDic;
  Data(session_).m_pQuibDic = nullptr;
  unsigned char reading[] = {0xB6, 0};
  WCHAR notation[] = u"可";
  QUIBCEPACKET p = {};
  p.pArg[0] = reading;
  p.pArg[1] = notation;
  p.wArg[3] = 1;
  QUIBcmmu(QUIBCE_REQ_TAN_TOROKU, session_, &p);
  EXPECT_EQ(kRefused, p.wArg[0]) << "registration";
  p.wArg[0] = 0;
  QUIBcmmu(QUIBCE_REQ_TAN_DELETE, session_, &p);
  EXPECT_EQ(kRefused, p.wArg[0]) << "deletion";
  const unsigned short modes[] = {QUIBCE_REQ_SET_GAKU_MODE,       QUIBCE_REQ_SET_OKURI_MODE,
                                  QUIBCE_REQ_SET_DIC_SHARED_MODE, QUIBCE_REQ_SET_EIJI_REG_TYPE,
                                  QUIBCE_REQ_SET_SYS_DFILE_NO,    QUIBCE_REQ_CHECK_DIC_SHARED,
                                  QUIBCE_REQ_CHECK_DIC_SET_VALID};
  for (unsigned short code : modes) {
    EXPECT_EQ(kRefused, Send(code, 1).wArg[0]) << code;
  }
  EXPECT_EQ(kRefused, Send(QUIBCE_REQ_SET_OKURI_MODE, kQuery).wArg[0]);
  EXPECT_EQ(0, Send(QUIBCE_REQ_GET_ACT_DFILE_NO).wArg[0]) << "no set: 0";
  Data(session_).m_pQuibDic = dic;
}

TEST_F(DicRequestTest, OnMemoryUseWaitsForTheAssociationEngine) {
  // The association module of the build's folder was bound at kanji-on;
  // here it is unbound again.
  cmanager::SessionData& d = Data(session_);
  ASSERT_NE(nullptr, d.m_pDsyEngine);
  QbFreeLibrary(d.m_hDsyModule);
  d.m_hDsyModule = nullptr;
  d.m_pDsyEngine = nullptr;
  d.m_pDsyContext = nullptr;
  // No association engine is bound: the value is kept for it.
  EXPECT_NE(kRefused, Send(QUIBCE_REQ_SET_ON_MEMORY_DIC, 1).wArg[0]);
  EXPECT_EQ(1u, d.m_dsyOnMemoryPending);
  // Naming the association dictionaries needs the engine, which a folder
  // without the module cannot give.
  quibtest::TempDir empty;
  host_.config().Set("ModulePath", "ServerModules", empty.path() + "/");
  quibtest::HostFixture::ResetPathCaches();
  EXPECT_EQ(kRefused, Send(QUIBCE_REQ_SET_ASSOCIATE_DIC_FILENAME, 0).wArg[0]);
  // With the module there, the request binds it first.
  host_.config().Set("ModulePath", "ServerModules", std::string(QUIB_TEST_LIB_DIR) + "/");
  quibtest::HostFixture::ResetPathCaches();
  EXPECT_NE(kRefused, Send(QUIBCE_REQ_SET_ASSOCIATE_DIC_FILENAME, 0).wArg[0]);
  EXPECT_NE(nullptr, d.m_pDsyEngine);
}

TEST_F(DicRequestTest, AbbreviationRecordNeedsASelectorAndARecord) {
  QUIBOPENABBREV record = {};
  QUIBCEPACKET p = {};
  p.wArg[1] = 0;
  p.pArg[0] = &record;
  QUIBcmmu(QUIBCE_REQ_SET_ABBREV_FILENAME_EX, session_, &p);
  EXPECT_EQ(kRefused, p.wArg[0]) << "selector 0";
  p = {};
  p.wArg[1] = 1;
  p.pArg[0] = reinterpret_cast<void*>(~uintptr_t{0});
  QUIBcmmu(QUIBCE_REQ_SET_ABBREV_FILENAME_EX, session_, &p);
  EXPECT_EQ(kRefused, p.wArg[0]) << "no record";
}

TEST_F(DicRequestTest, ThreadProbeTurnsBackgroundAnalysisOff) {
  Data(session_).m_useThreadMode = 1;
  fEnableThread = 0;
  EXPECT_EQ(0, Send(QUIBCE_REQ_PROCESS16_REPORT).wArg[0]);
  EXPECT_EQ(0u, Data(session_).m_useThreadMode);
  fEnableThread = 1;
  Data(session_).m_useThreadMode = 1;
  Send(QUIBCE_REQ_PROCESS16_REPORT);
  EXPECT_EQ(1u, Data(session_).m_useThreadMode);
  Data(session_).m_useThreadMode = 0;
}

}  // namespace
