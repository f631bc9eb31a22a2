// Re-reading a reading without retyping: kana typed on kana keys as the
// letters on the same keys and back (a small key-top table), kana typed as
// romaji as their letters and back, the room a re-reading may take, and a
// re-reading that changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr short kEachOther = 127, kKanaToLetter = 128, kLetterToKana = 129;

class ReReadTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->HenMode = 0;
  }
  // The reading together with what waits to enter it.
  std::string Typed() const { return Reading() + Pending(); }
  // A key-top table of four keys: a letter key, a digit key and the two
  // keys that carry a backslash (the yen key with ｰ, the other with ﾛ).
  void KeyTops() {
    SESSION_DATA_BLOCK* block = Data(session_).m_pMapData;
    ASSERT_NE(nullptr, block);
    std::memset(block->KeyTopCommon, 0xFF, sizeof block->KeyTopCommon);
    std::memset(block->KeyTopBoard, 0xFF, sizeof block->KeyTopBoard);
    const KEYTOPDATA rows[] = {{'a', 'A', 0xC1, 0xC1},
                               {'1', '!', 0xC7, 0xC7},
                               {'\\', '|', 0xB0, 0xB0},
                               {'\\', '_', 0xDB, 0xDB}};
    std::memcpy(block->KeyTopCommon, rows, sizeof rows);
    ce_->KanaInputMode = 1;
  }
  // One kana typed on a kana key, with its source bits.
  void KanaTyped(unsigned char kana, unsigned char source) {
    SetReading(std::string(1, static_cast<char>(kana)), std::string(1, static_cast<char>(kana)),
               {0, 1});
    ce_->pKanaReadSource[0] = source;
  }
};

TEST_F(ReReadTest, KanaKeysReadAsTheirLettersAndBack) {
  KeyTops();
  const struct {
    const char* what;
    unsigned char kana, source;
    char letter;
  } cases[] = {
      {"unshifted", 0xC1, 0x00, 'a'},
      {"a letter key shifted by one key-state bit", 0xC1, 0x02, 'A'},
      {"by the other bit", 0xC1, 0x01, 'A'},
      {"by both bits: not shifted", 0xC1, 0x03, 'a'},
      {"a digit key shifted", 0xC7, 0x02, '!'},
      {"a digit key with the first bit only: not shifted", 0xC7, 0x01, '1'},
      {"the kana of the second backslash key", 0xDB, 0x00, '\\'},
  };
  for (const auto& c : cases) {
    KanaTyped(c.kana, c.source);
    Peer::Run(session_, kKanaToLetter);
    EXPECT_EQ(std::string(1, c.letter), Reading()) << c.what;
    Peer::Run(session_, kLetterToKana);
    EXPECT_EQ(std::string(1, static_cast<char>(c.kana)), Reading()) << c.what << ": read back";
  }
  // A backslash typed on the yen key reads as the yen key's kana.
  KanaTyped('\\', 0x00);
  Peer::Run(session_, kLetterToKana);
  EXPECT_EQ("\xB0", Reading());
}

TEST_F(ReReadTest, RomajiTypedKanaReadAsTheirLettersAndBack) {
  Type("kanji");
  ASSERT_EQ("\xB6\xDD\xBC\xDE", Reading());
  Peer::Run(session_, kKanaToLetter);
  EXPECT_EQ("kanji", Typed());
  Peer::Run(session_, kLetterToKana);
  EXPECT_EQ("\xB6\xDD\xBC\xDE", Typed());
  // Each to the other form, twice.
  Peer::Run(session_, kEachOther);
  EXPECT_EQ("kanji", Typed());
  Peer::Run(session_, kEachOther);
  EXPECT_EQ("\xB6\xDD\xBC\xDE", Typed());
  EXPECT_EQ("kanji", Romaji()) << "the romaji stays what was typed";
}

TEST_F(ReReadTest, LettersNotTypedAsLettersStay) {
  // ｶ then the letter x typed in alphabet form (not marked as a letter
  // typed while romaji is typed): reading letters as kana leaves it.
  SetReading("\xB6x", "kax", {0, 2, 3});
  ce_->pKanaAttribute[1] = 0x04;
  Peer::Run(session_, kLetterToKana);
  EXPECT_EQ("\xB6x", Typed());
}

TEST_F(ReReadTest, AUnitThatDoesNotFitTheRoomStopsTheWalk) {
  // 101 kana of two letters each: as letters only 99 fit in 200 bytes; the
  // last two stay kana.
  std::vector<short> offsets;
  std::string roma;
  for (int i = 0; i <= 101; ++i) offsets.push_back(static_cast<short>(2 * i));
  for (int i = 0; i < 101; ++i) roma += "ka";
  SetReading(std::string(101, '\xB6'), roma, offsets);
  Data(session_).m_inpMaxLen = 1000;  // the display takes what the reading holds
  Peer::Run(session_, kKanaToLetter);
  std::string expected;
  for (int i = 0; i < 99; ++i) expected += "ka";
  expected += "\xB6\xB6";
  EXPECT_EQ(expected, Typed());
  EXPECT_LE(ce_->CurKanaLen, 200);
}

TEST_F(ReReadTest, NothingToReReadPutsPendingInputBack) {
  Type("kanj");
  ASSERT_EQ("j", Pending());
  Peer::Run(session_, kLetterToKana);  // kana only: nothing changes
  EXPECT_EQ("\xB6\xDD", Reading());
  EXPECT_EQ("j", Pending()) << "the pending letter is back";
}

}  // namespace
