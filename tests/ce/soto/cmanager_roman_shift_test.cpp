// The alphabet shift: Shift letters typed in a kana mode switch the input
// to letters, capitals and digits are counted, and a lower-case letter
// after two of them at the end of the reading gives the kana mode back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "edit_session.h"

namespace {

using quibtest::Data;

constexpr WORD kShift = 0x400, kCaps = 0x4000;
constexpr BYTE kHira = 1, kHalfAlnum = 12, kFullAlnum = 4;

class RomanShiftTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    Data(session_).m_romanShiftAutoEijiMode = 1;
    ASSERT_EQ(kHira, ce_->InputAttr & 0x0F) << "hiragana input to start with";
  }
  // One typed character: its key with the key-state bits, and what the
  // shift is after it.
  struct Step {
    WORD key;
    int on, counted;
    BYTE mode;
  };
  void Walk(const char* what, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      Key(s.key);
      EXPECT_EQ(s.on, Data(session_).m_romanShiftOn) << what << ", step " << i;
      EXPECT_EQ(s.counted, Data(session_).m_romanShiftCnt) << what << ", step " << i;
      EXPECT_EQ(s.mode, ce_->InputAttr & 0x0F) << what << ", step " << i;
    }
  }
};

TEST_F(RomanShiftTest, ShiftCapitalsAreTypedAsLettersUntilALowerCaseLetterEndsTheWord) {
  Walk("J I S a", {{'J' | kShift, 1, 1, kHalfAlnum},
                   {'I' | kShift, 1, 2, kHalfAlnum},
                   {'S' | kShift, 1, 3, kHalfAlnum},
                   {'a', 0, 0, kHira}});
  EXPECT_EQ("JIS\xB1", Reading()) << "JISあ";
  EXPECT_EQ(0, Data(session_).m_romanShiftLock);
}

TEST_F(RomanShiftTest, WhatStartsCountsAndEndsTheShift) {
  Walk("a Shift lower-case letter starts it uncounted", {{'j' | kShift, 1, 0, kHalfAlnum}});
  Key(QUIBCE_KEY_ESC);
  Data(session_).m_romanShiftOn = 0;
  Data(session_).m_romanShiftLock = 0;
  ce_->InputAttr = kHira;
  Walk("Caps Lock makes a lower-case code a capital; digits count",
       {{'j' | kShift | kCaps, 1, 1, kHalfAlnum},
        {'1', 1, 2, kHalfAlnum},
        {'x', 0, 0, kHira}});
}

TEST_F(RomanShiftTest, ALowerCaseLetterAfterOneCapitalOrInsideTheReadingKeepsTheLetters) {
  Walk("one capital", {{'N' | kShift, 1, 1, kHalfAlnum}, {'o', 1, 0, kHalfAlnum}});
  Walk("counting starts again at the next capital",
       {{'H' | kShift, 1, 1, kHalfAlnum}, {'K' | kShift, 1, 2, kHalfAlnum}});
  Data(session_).m_yomiCsr = 1;
  Walk("the cursor inside the reading", {{'a', 1, 0, kHalfAlnum}});
}

TEST_F(RomanShiftTest, NoShiftOutsideAKanaModeOrWithoutItsSetting) {
  ce_->InputAttr = kHalfAlnum;
  Walk("letters input already", {{'J' | kShift, 0, 0, kHalfAlnum}});
  Key(QUIBCE_KEY_ESC);
  ce_->InputAttr = kHira;
  Data(session_).m_romanShiftAutoEijiMode = 0;
  Walk("the setting off", {{'J' | kShift, 0, 0, kHira}});
  Key(QUIBCE_KEY_ESC);
  Data(session_).m_romanShiftAutoEijiMode = 1;
  Data(session_).m_romanShiftHan = 1;
  Walk("the full-width setting", {{'J' | kShift, 1, 1, kFullAlnum}});
}

TEST_F(RomanShiftTest, TheAttributeOfALetterTypedInTheShift) {
  const struct {
    BYTE fixed;
    unsigned char attr;
    int shifted;
  } cases[] = {{0, 0x2C, 1}, {0, 0x3C, 0}, {0, 0x01, 0}, {4, 0x34, 1}, {4, 0x24, 0}};
  for (const auto& c : cases) {
    Data(session_).m_fixedMode = c.fixed;
    EXPECT_EQ(c.shifted, quibtest::Peer::IsRomanShiftAttribute(session_, c.attr))
        << "fixed " << int(c.fixed) << " attr " << int(c.attr);
  }
  Data(session_).m_fixedMode = 0;
}

}  // namespace
