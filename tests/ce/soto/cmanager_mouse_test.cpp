// The mouse on the composition: what an action runs in each edit state,
// positions outside the composition, the process-wide enable bits, and the
// clause boundary set by the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr BYTE kSelect = 0x01, kBoundary = 0x04;

class MouseTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->HenMode = 0;
  }
  void TearDown() override {
    // The enable bits are the process's: leave them as a session sets them.
    Peer::MouseMaskInit();
    EditSession::TearDown();
  }
  // 今日|晴れ|だよ, the focus on the first clause.
  void Converted() {
    TearDown();
    SetUp();
    Type("kyouharedayo");
    Script({{3, u"今日"}, {2, u"晴れ"}, {3, u"だよ"}});
    Key(QUIBCE_KEY_SPACE);
    ASSERT_EQ(kEditConverted, Data(session_).m_editState);
    Send(QUIBCE_REQ_REDISPLAY);
  }
  // A mouse request: the action at a 1-based character position.
  QUIBCEPACKET Mouse(BYTE action, short position, short flag = 0) {
    QUIBCEPACKET packet = {};
    packet.wKeyCode = QUIBCE_KEY_MOUSE;
    packet.byMouseAction = action;
    packet.nMousePos = position;
    packet.nMouseFlag = flag;
    EXPECT_EQ(1, QUIBcmmu(QUIBCE_REQ_KEY, session_, &packet));
    return packet;
  }
};

TEST_F(MouseTest, WhatAClickRunsInAConversion) {
  const struct {
    const char* what;
    BYTE action;
    short position;
    short focus, state;
  } cases[] = {
      {"on another clause the focus moves there", kSelect, 4, 1, 2},
      {"on the focused clause the fall-back runs, which has nothing for it", kSelect, 2, 0, 2},
      {"position 0 lies outside", kSelect, 0, 0, 2},
      {"a negative position lies outside", kSelect, -3, 0, 2},
      {"past the composition lies outside", kSelect, 7, 0, 2},
      {"the boundary action delimits the clause", kBoundary, 2, 0, 8},
  };
  for (const auto& c : cases) {
    Converted();
    Mouse(c.action, c.position);
    EXPECT_EQ(c.focus, ce_->PreBunsetuNum) << c.what;
    EXPECT_EQ(c.state, Data(session_).m_editState) << c.what;
  }
}

TEST_F(MouseTest, ClicksInTheReadingPlaceTheCursorUnlessSwitchedOff) {
  // Stepping into a reading typed in romaji takes its letters back, so the
  // cursor is read where the host is told to show it.
  Type("aiueo");
  Send(QUIBCE_REQ_REDISPLAY);
  EXPECT_EQ(2, Mouse(kSelect, 3).wCursorPos) << "before the third character";
  EXPECT_EQ(2, Mouse(kSelect, 2, 1).wCursorPos) << "the flag counts one character further right";
  Peer::FMinval(4097);
  EXPECT_EQ(0, Peer::FMVget(4097));
  EXPECT_EQ(2, Mouse(kSelect, 5).wCursorPos) << "switched off: nothing";
  Peer::FMval(4097);
  EXPECT_EQ(4, Mouse(kSelect, 5).wCursorPos);
  EXPECT_EQ(1, Mouse(kSelect, 2).wCursorPos) << "back to the left";
  // Nothing typed or lost on the way: the reading before the cursor, the
  // letters taken back and the reading after it.
  const std::string reading(reinterpret_cast<const char*>(ce_->KanaString), ce_->CurKanaLen);
  const size_t csr = static_cast<size_t>(Data(session_).m_yomiCsr);
  EXPECT_EQ("aiueo", reading.substr(0, csr) +
                std::string(reinterpret_cast<const char*>(Data(session_).m_ibuf), Data(session_).m_pendingRoma) +
                reading.substr(csr));
  // Events beyond the table are ignored.
  Peer::FMinval(4200);
  EXPECT_EQ(0, Peer::FMVget(4200));
}

TEST_F(MouseTest, TheMouseDelimiterNeverMovesBeforeTheFirstCharacter) {
  Converted();
  Mouse(kBoundary, 2);
  ASSERT_EQ(kEditKugiri, Data(session_).m_editState);
  Send(QUIBCE_REQ_REDISPLAY);
  // Positions are 1-based: a click on the fifth character (れ of
  // きょうはれだよ) puts the delimiter in front of it, behind ｷｮｳﾊ.
  Mouse(kBoundary, 5);
  EXPECT_EQ(4, Data(session_).m_yomiCsr) << "moved right to the clicked column";
  Send(QUIBCE_REQ_REDISPLAY);
  Mouse(kBoundary, 1);
  EXPECT_EQ(2, Data(session_).m_yomiCsr)
      << "behind the first unit (ｷｮ, typed k-y-o as one), not before it";
}

}  // namespace
