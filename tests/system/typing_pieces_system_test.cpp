// Every character a user types reaches the engine: a character typed over
// a shown conversion commits it and begins the next reading.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/convert_session.h"
#include "host/host_test_util.h"
#include "host/quibhost.h"

namespace {

using quibhost::KeyPress;
using quibhost_test::TempDir;
using quibhost_test::WriteText;

class TypingPiecesSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir(dir_.File("systemdic").c_str(), 0700);
    std::filesystem::copy_file(QUIB_TEST_SMALL_DIC, dir_.File("systemdic/quib20_small.dic"));
    WriteText(config_, std::string("[ModulePath]\nServerModules = ") + QUIB_TEST_LIB_DIR +
                           "/\nSystemdicDir = " + dir_.File("systemdic") + "/\n");
    std::string error;
    ASSERT_TRUE(host_.LoadConfig(config_, &error)) << error;
    ASSERT_TRUE(host_.LoadLibraries(&error)) << error;
    session_.reset(new quibhost::ConvertSession(host_));
    ASSERT_TRUE(session_->Open({{dir_.File("systemdic/quib20_small.dic")}, ""}, &error)) << error;
  }

  TempDir dir_;
  std::string config_ = dir_.File("quib.conf");
  quibhost::Host host_;
  std::unique_ptr<quibhost::ConvertSession> session_;
};

TEST_F(TypingPiecesSystemTest, ACharacterTypedOverAConversionBeginsTheNextReading) {
  for (const KeyPress& next : {KeyPress{QUIBCE_KEY_DIRECT_CHAR, u'か'}, KeyPress{'k', 0}}) {
    QUIBCEPACKET packet;
    for (char16_t c : std::u16string(u"かな")) {
      ASSERT_TRUE(session_->Key(KeyPress{QUIBCE_KEY_DIRECT_CHAR, c}, &packet));
    }
    ASSERT_TRUE(session_->Key(KeyPress{QUIBCE_KEY_SPACE, 0}, &packet));
    ASSERT_TRUE(session_->Key(next, &packet));
    EXPECT_EQ(QUIBCE_RES_COMMIT, packet.nResultKind) << "key 0x" << std::hex << next.code;
    EXPECT_GT(packet.wResultLen, 0);
    ASSERT_TRUE(packet.wDisplayValid);
    const std::u16string shown(reinterpret_cast<const char16_t*>(packet.pCompText), packet.wCompLen);
    EXPECT_EQ(next.code == 'k' ? u"ｋ" : u"か", shown) << "key 0x" << std::hex << next.code;
    ASSERT_TRUE(session_->Key(KeyPress{QUIBCE_KEY_ESC, 0}, &packet));
  }
}

}  // namespace
