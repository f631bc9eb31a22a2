// English words typed in romaji: the converter turns a word's letters into
// kana where they make a syllable and leaves the rest as letters, so that
// the word's last letter may join the syllable typed after it (test + ha
// gives ﾃsﾃｬ). The recovery finds the word in the dictionaries by its
// reading of kana and letters, keeps it as letters and converts the keys
// after it again. The words are a user dictionary's: no system dictionary
// holds readings with letters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/convert_session.h"
#include "host/dic_tool.h"
#include "host/keys_report.h"
#include "host/quibhost.h"
#include "modules/api/reading_code.h"
#include "system/host_on_own_folders.h"

namespace {

using quibhost::KeyPress;
using quibhost_test::TempDir;

constexpr DWORD kNoun = 1;  // registration number of 名詞

class EnglishWordRecoverySystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quibhost_test::HostWithEmptyUserDic(dir_, &host_, [this](quibhost::DicTool& tool) {
      std::string error;
      ASSERT_TRUE(tool.OpenSet(User(), {System()}, &error)) << error;
      // Readings as the converter leaves the words' letters: ﾃst, pc.
      const struct {
        std::string reading;
        const char16_t* word;
      } words[] = {
          {Kana(u"テ") + "st", u"test"},
          {"pc", u"PC"},
          {Kana(u"ハナシ"), u"話"},
      };
      for (const auto& w : words) ASSERT_TRUE(tool.Register(w.reading, w.word, kNoun, &error)) << error;
      ASSERT_TRUE(tool.Close(&error)) << error;
    });
    if (HasFatalFailure()) return;
    session_.reset(new quibhost::ConvertSession(host_));
    std::string error;
    ASSERT_TRUE(session_->Open({{System()}, User()}, &error)) << error;
  }

  static std::string Kana(const std::u16string& kana) {
    std::string code;
    EXPECT_TRUE(quibhost::KanaToReadingCode(kana, &code));
    return code;
  }
  std::string System() { return dir_.File("systemdic/quib20_small.dic"); }
  std::string User() { return dir_.File("users/user.dic"); }

  // Types the letters, converts and answers the reading the conversion
  // stands on (shown byte for byte) and the composition; leaves the
  // composition cancelled.
  void Convert(const std::string& letters, std::string* reading, std::u16string* shown) {
    QUIBCEPACKET packet;
    for (char c : letters) ASSERT_TRUE(session_->Key(KeyPress{static_cast<WORD>(c), 0}, &packet));
    ASSERT_TRUE(session_->Key(KeyPress{QUIBCE_KEY_SPACE, 0}, &packet));
    *reading = quibhost::ShownReading(packet);
    shown->assign(reinterpret_cast<const char16_t*>(packet.pCompText), packet.wDisplayValid ? packet.wCompLen : 0);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(session_->Key(KeyPress{QUIBCE_KEY_ESC, 0}, &packet));
  }
  void SwitchEnglishWords(WORD mode) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = mode;
    ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_RM_RCV_MODE, &packet));
  }

  TempDir dir_;
  quibhost::Host host_;
  std::unique_ptr<quibhost::ConvertSession> session_;
};

TEST_F(EnglishWordRecoverySystemTest, AWordOfTheDictionariesIsKeptAsLettersAndTheRestConvertedAgain) {
  const struct {
    const char* typed;
    const char* reading;  // the reading the conversion stands on
    const char16_t* head;  // how the composition begins
    const char* why;
  } cases[] = {
      {"testha", "ﾃstﾊ", u"test", "the t of test had joined ha"},
      {"pcha", "pcﾊ", u"PC", "a word of two letters with fewer than three characters after it"},
      {"pchanashi", "pcﾊﾅｼ", u"PC", "two letters before a dictionary word of three characters"},
      {"pchanai", "pﾁｬﾅｲ", u"", "two letters before three characters of no such word: kept as typed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::string reading;
    std::u16string shown;
    Convert(c.typed, &reading, &shown);
    EXPECT_EQ(c.reading, reading) << c.typed;
    EXPECT_EQ(0u, shown.find(c.head)) << c.typed << ": " << quibhost::Utf16ToUtf8(shown);
  }
}

TEST_F(EnglishWordRecoverySystemTest, WithTheSwitchOffTheLettersStayAsTyped) {
  SwitchEnglishWords(1);
  std::string reading;
  std::u16string shown;
  Convert("testha", &reading, &shown);
  EXPECT_EQ("ﾃsﾃｬ", reading);
  EXPECT_EQ(std::u16string::npos, shown.find(u"test")) << quibhost::Utf16ToUtf8(shown);
  SwitchEnglishWords(2);
  Convert("testha", &reading, &shown);
  EXPECT_EQ("ﾃstﾊ", reading) << "switched on again";
}

}  // namespace
