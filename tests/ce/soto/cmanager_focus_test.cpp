// Focus moves between the clauses of a converted composition: the focus
// keys at the ends with and without wrapping, the input limit of a move to
// the right, and what a move does to the analyser's positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

class FocusTest : public quibtest::KeySession {
 protected:
  // Three clauses of two characters each, the focus on `focus`.
  void Three(short focus) {
    Clauses({{u"ｷｮｳ", u"今日"}, {u"ﾊﾚ", u"晴れ"}, {u"ﾀﾞ", u"だよ"}}, focus);
    ce_->HenMode = 0;
  }
  // The key of focus command n: 54 next, 55 previous, 56 last, 57 first.
  QUIBCEPACKET FocusKey(short n) {
    const WORD keys[] = {QUIBCE_KEY_SHIFT | QUIBCE_KEY_RIGHT, QUIBCE_KEY_SHIFT | QUIBCE_KEY_LEFT,
                         QUIBCE_KEY_CTRL | QUIBCE_KEY_RIGHT, QUIBCE_KEY_CTRL | QUIBCE_KEY_LEFT};
    const QUIBCEPACKET packet = Key(keys[n - 54]);
    EXPECT_EQ(n, Data(session_).m_fno);
    return packet;
  }
};

TEST_F(FocusTest, TheFocusKeysAtTheEnds) {
  const struct {
    const char* what;
    short loop, focus, fno, expected;
  } cases[] = {
      {"next in the middle", 0, 1, 54, 2},
      {"next on the last clause stays", 0, 2, 54, 2},
      {"next on the last clause wraps to the first", 1, 2, 54, 0},
      {"previous on the first clause stays", 0, 0, 55, 0},
      {"previous on the first clause wraps to the last", 1, 0, 55, 2},
      {"last", 0, 0, 56, 2},
      {"first", 0, 2, 57, 0},
  };
  for (const auto& c : cases) {
    Three(c.focus);
    Data(session_).m_bunMoveLoop = c.loop;
    FocusKey(c.fno);
    EXPECT_EQ(c.expected, ce_->PreBunsetuNum) << c.what;
    EXPECT_EQ(kEditConverted, Data(session_).m_editState) << c.what;
  }
  // A single clause has nowhere to wrap to.
  Clauses({{u"ｷｮｳ", u"今日"}});
  Data(session_).m_bunMoveLoop = 1;
  FocusKey(54);
  EXPECT_EQ(0, ce_->PreBunsetuNum);
}

TEST_F(FocusTest, AMoveRightPastTheInputLimitBeeps) {
  Three(0);
  auto& d = Data(session_);
  d.m_errBeepSw = 1;
  d.m_inpMaxLen = 6;  // the notation up to the end of 晴れ is 8 bytes
  EXPECT_EQ(1, FocusKey(54).wUIRequest & 1) << "a beep";
  EXPECT_EQ(0, ce_->PreBunsetuNum) << "refused";
  d.m_inpMaxLen = 8;
  EXPECT_EQ(0, FocusKey(54).wUIRequest & 1);
  EXPECT_EQ(1, ce_->PreBunsetuNum);
}

TEST_F(FocusTest, ALeftMoveRestartsTheAnalysisAtTheEndARightMoveShiftsIt) {
  Three(1);
  // The analyser stood inside the last clause.
  ce_->Knblst = ce_->Knyest = 3;
  FocusKey(54);
  EXPECT_EQ(2, ce_->PreBunsetuNum);
  EXPECT_EQ(1, ce_->Knblst) << "shifted by the two reading bytes of ﾊﾚ";
  EXPECT_EQ(1, ce_->Knyest);
  FocusKey(57);
  EXPECT_EQ(0, ce_->PreBunsetuNum);
  EXPECT_EQ(7, ce_->Knblst) << "the end of the composition from the new focus";
  EXPECT_EQ(7, ce_->Knyest);
}

}  // namespace
