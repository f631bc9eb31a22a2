// Reconversion as a host asks for it over CommunicateSession, on the small
// system dictionary: the text's reading is converted anew and the notation
// the host hands back comes first among the candidates, also when the
// dictionary ranks it lower.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ce/soto/cmanager.h"
#include "ce/soto/manager_peer.h"
#include "host/convert_session.h"
#include "host/dic_tool.h"
#include "host/host_test_util.h"
#include "system/host_on_own_folders.h"
#include "host/quibhost.h"
#include "host/reading_code.h"

namespace {

using quibhost_test::TempDir;

class ReconversionSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quibhost_test::HostOnOwnFolders(dir_, &host_);
    if (HasFatalFailure()) return;
    std::string error;
    quibhost::DicTool tool(host_);
    ASSERT_TRUE(tool.Start(&error)) << error;
    ASSERT_TRUE(tool.MakeUserDic(User(), &error)) << error;
    session_.reset(new quibhost::ConvertSession(host_));
    ASSERT_TRUE(session_->Open({{System()}, User()}, &error)) << error;
  }
  std::string System() { return dir_.File("systemdic/quib20_small.dic"); }
  std::string User() { return dir_.File("users/user.dic"); }

  // The first candidate of a plain conversion of the reading.
  std::u16string Converted(const std::string& kana) {
    quibhost::Conversion out;
    std::string error;
    std::vector<std::string> notes;
    EXPECT_TRUE(session_->ConvertLine(kana, 1, &out, &error, &notes)) << error;
    return out.text;
  }

  TempDir dir_;
  quibhost::Host host_;
  std::unique_ptr<quibhost::ConvertSession> session_;
};

TEST_F(ReconversionSystemTest, TheHostsNotationComesFirstThoughTheDictionaryRanksItLower) {
  std::string reading;
  ASSERT_TRUE(quibhost::KanaToReadingCode(u"きしゃ", &reading));
  std::u16string notation = u"汽車";
  // The dictionary's own order puts another word of the reading first.
  ASSERT_NE(u"汽車", Converted("きしゃ"));
  std::vector<std::u16string> list;
  QUIBCEPACKET p = {};
  p.wArg[1] = static_cast<WORD>(reading.size());
  p.wArg[2] = static_cast<WORD>(notation.size());
  p.pArg[0] = &reading[0];
  p.pArg[1] = &notation[0];
  ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_RE_CONVERT_STRING, &p));
  EXPECT_EQ(0, p.wArg[0]);
  ASSERT_NE(nullptr, p.pCompText);
  EXPECT_EQ(u"汽車", std::u16string(reinterpret_cast<const char16_t*>(p.pCompText), p.wCompLen));
  int current = -1;
  ASSERT_TRUE(session_->CandidateList(&list, &current));
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(u"汽車", list[0]);
  EXPECT_NE(u"汽車", list[1]);
  ASSERT_NE(nullptr, p.pManager);
  EXPECT_EQ(1, CManagerTestPeer::Data(static_cast<CManager*>(p.pManager)).m_reCnvMatch);
}

}  // namespace
