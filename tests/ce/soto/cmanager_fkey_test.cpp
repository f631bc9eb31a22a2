// Function keys and key assignment: the default tables, the forward lookup
// by state, the reverse lookup, the enable bits and the character helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"
#include "platform/mv_resource.h"

namespace {

using quibtest::Data;

using quibtest::KeySession;
using quibtest::VirtualKey;

constexpr DWORD kBitOff = 0x100000;

class FkeyTest : public KeySession {
 protected:
  // Puts the session into a state: input state, edit state, window request.
  void In(short inputState, short editState = 0, short wnd = -1) {
    // The fields are written directly, without the transitions that lead to such a state, so
    // nothing else of the composition is prepared. With edit state 3 the window request decides:
    // with kWndCandidateList Enter gives 173, without it 29.
    Data(session_).m_inputState = inputState;
    Data(session_).m_editState = editState;
    Data(session_).m_wndRequest = wnd;
  }
};

TEST_F(FkeyTest, DefaultGroupsLieWhereTheTableSaysAndHold286Records) {
  // The ranges are half-open: group 0 holds rows 0 to 20 and group 1 starts at 21. The empty
  // groups take no rows, so group 14 starts at 260, where group 5 ends.
  const FKEYINDEX* index = Data(session_).m_pMapData->FKeyIndex;
  const struct {
    int group;
    WORD first, end;
  } groups[] = {{0, 0, 21},    {1, 21, 69},   {2, 69, 123},   {3, 123, 185},
                {4, 185, 225}, {5, 225, 260}, {14, 260, 271}, {15, 271, 286}};
  for (const auto& g : groups) {
    EXPECT_EQ(g.first, index[g.group].wFirst) << "group " << g.group;
    EXPECT_EQ(g.end, index[g.group].wEnd) << "group " << g.group;
  }
  for (int g = 6; g <= 13; ++g) EXPECT_EQ(0xFFFF, index[g].wFirst) << "empty group " << g;
  EXPECT_EQ(286, FKeyAssignCount(Data(session_).m_pMapData));
  // A record is four key words and one number word, 10 bytes, so 286 records make 2860.
  EXPECT_EQ(2860u, QbSizeofResource(nullptr, QbFindResource(nullptr, "", "FKEYASSIGNDATA")));

  // One mask per function number, with a bit for each state in which it may run. 0x1001C001
  // contains 0x1 and 0x4000, so 87 runs in kanji input and in half-width input.
  const DWORD* state = Data(session_).m_pMapData->FKeyState;
  for (int n : {87, 88, 90, 160, 161, 162, 163}) {
    EXPECT_EQ(0x1001C001u, state[n]) << n << " is an input-machine key";
  }
  for (int n = 145; n <= 154; ++n) EXPECT_EQ(0x2010403Fu, state[n]) << n;
  // Bit 0x1 is missing, which is why virtual key 29 gives -2 in input state 1 below. Bit 0x10 is
  // missing too, and in the candidate list Enter gives 173 instead.
  EXPECT_EQ(0x0002002Eu, state[29]);
  EXPECT_EQ(0x00240000u, state[241]);
  EXPECT_EQ(0u, state[255]);
}

TEST_F(FkeyTest, KeysMapToTheNumbersOfTheirState) {
  const struct {
    const char* what;
    short inputState, editState, wnd;
    WORD key;
    short fno;
  } cases[] = {
      {"reading input: Space converts", 2, 1, -1, QUIBCE_KEY_SPACE, 8},
      {"candidate list: Space is next candidate", 2, 7, quibtest::kWndCandidateList,
       QUIBCE_KEY_SPACE, 168},
      {"candidate list: Enter takes the candidate", 2, 3, quibtest::kWndCandidateList,
       QUIBCE_KEY_ENTER, 173},
      {"reading input: Enter commits", 2, 1, -1, QUIBCE_KEY_ENTER, 29},
      {"converted: Enter commits", 2, 2, -1, QUIBCE_KEY_ENTER, 29},
      {"clause focus: Enter commits", 2, 3, -1, QUIBCE_KEY_ENTER, 29},
      {"clause adjusted: Enter commits", 2, 8, -1, QUIBCE_KEY_ENTER, 29},
      {"symbol table: Enter", 6, 0, -1, QUIBCE_KEY_ENTER, 109},
      {"word deletion: Enter is yes through the table of every state", 7, 0, -1, QUIBCE_KEY_ENTER,
       241},
      {"word deletion: Esc is no", 7, 0, -1, QUIBCE_KEY_ESC, 240},
      {"Ctrl+letter is its control code", 2, 1, -1, QUIBCE_KEY_CTRL | 0x08,
       0},  // Ctrl+H: backspace
      {"a character", 1, 0, -1, 'a', -1},
      {"an unassigned function key", 1, 0, -1, 0x0127, -2},
      {"Space while kanji input is empty types a space", 1, 0, -1, QUIBCE_KEY_SPACE, -1},
      {"Space in clause focus without a number does nothing", 2, 3, -1,
       QUIBCE_KEY_SHIFT | QUIBCE_KEY_CTRL | QUIBCE_KEY_SPACE, -2},
      {"the redo keys of kanji input run after conversion", 2, 2, -1, QUIBCE_KEY_CTRL | 0x0128, 31},
      {"a virtual function key", 2, 1, -1, VirtualKey(29), 29},
      {"a virtual function key not valid in the state", 1, 0, -1, VirtualKey(29), -2},
      {"half-width input: Convert switches machines", 3, 0, -1, QUIBCE_KEY_CONVERT, 87},
  };
  for (const auto& c : cases) {
    // The whole state is set again for each row, so the rows do not depend on their order.
    In(c.inputState, c.editState, c.wnd);
    EXPECT_EQ(c.fno, session_->KeyToFno(c.key)) << c.what;
  }
}

TEST_F(FkeyTest, OffStateRunsOnlyItsFewNumbers) {
  In(0);
  EXPECT_EQ(89, session_->GetFkeyNo(QUIBCE_KEY_KANA, kBitOff));
  EXPECT_EQ(159, session_->GetFkeyNo(QUIBCE_KEY_SHIFT | QUIBCE_KEY_CONVERT, kBitOff));
  EXPECT_EQ(-2, session_->GetFkeyNo(QUIBCE_KEY_CTRL | 0x0128, kBitOff))
      << "redo is not for the off state";
  const WORD textPalette =
      QUIBCE_KEY_CTRL | QUIBCE_KEY_SHIFT | 0x012B;  // Ctrl+Shift+F11: number 190
  EXPECT_EQ(-2, session_->GetFkeyNo(textPalette, kBitOff));
  // This option alone opens number 190 to the off state; key and state bit are the same as in the
  // call before.
  Data(session_).m_tpMenuOffMode = 1;
  EXPECT_EQ(190, session_->GetFkeyNo(textPalette, kBitOff)) << "under the text-palette option";
}

TEST_F(FkeyTest, DisabledNumbersAndOutsideNumbersAnswerNoFunction) {
  In(2, 1);
  // The key stays in the assignment table; only the number is switched off, and FKval brings it
  // back without a new assignment.
  session_->FKinval(13);
  EXPECT_EQ(-2, session_->KeyToFno(quibtest::kKeyF7));
  session_->FKval(13);
  EXPECT_EQ(13, session_->KeyToFno(quibtest::kKeyF7));
  session_->FKinval(8);
  EXPECT_EQ(-1, session_->KeyToFno(QUIBCE_KEY_SPACE))
      << "a disabled Space types a space in reading input";
  EXPECT_EQ(-2, session_->GetFkeyNo(VirtualKey(0xFF), 0x2)) << "255 has no mask";
  EXPECT_EQ(0, session_->IsEnableStateFkeyno(256));
  EXPECT_EQ(0, session_->IsEnableStateFkeyno(0xFFFF));
}

TEST_F(FkeyTest, RowsFromTheHostAreClippedToTheTables) {
  // A group whose range runs past the 800 rows, and a record with a number
  // past the 256 masks, are read only as far as the tables go.
  SESSION_DATA_BLOCK* b = Data(session_).m_pMapData;
  // Only rows 790 to 799 exist of this range, and the loop fills all ten with Space, so a lookup
  // of Enter finds nothing and must stop at row 800.
  b->FKeyIndex[1] = {790, 0x7FFF};
  for (int r = 790; r < FKEY_ASSIGN_MAX; ++r)
    b->FKeyAssign[r] = {{QUIBCE_KEY_SPACE, 0xFFFF, 0xFFFF, 0xFFFF}, 0x4000};
  In(2, 1);
  EXPECT_EQ(-2, session_->KeyToFno(QUIBCE_KEY_ENTER)) << "Enter is no longer listed";
  unsigned short n = 0;
  // The row for Space does match, but its number would index far behind the masks, so the lookup
  // has to answer 0 before it reads one.
  EXPECT_EQ(0, session_->SrchFkeyFromIndex(QUIBCE_KEY_SPACE, 0x2, &n, 1))
      << "number 0x4000 has no mask";
  b->FKeyIndex[1] = {0xFFFF, 0xFFFF};
  EXPECT_EQ(0, session_->SrchFkeyFromIndex(QUIBCE_KEY_SPACE, 0x2, &n, 1)) << "an empty group";
  EXPECT_EQ(0, session_->SrchFkeyFromIndex(QUIBCE_KEY_SPACE, 0x2, &n, 16)) << "no such group";
}

TEST_F(FkeyTest, VerticalWritingTurnsTheCursorKeys) {
  In(2, 1);
  EXPECT_EQ(27, session_->KeyToFno(QUIBCE_KEY_DOWN)) << "Down commits up to the focus";
  // Down is now looked up as Right and gives 2 instead of 27. The engine's mode and the session's
  // option must both be on.
  ce_->VerticalMode = 1;
  EXPECT_EQ(2, session_->KeyToFno(QUIBCE_KEY_DOWN)) << "Down is Right in vertical writing";
  Data(session_).m_verticalKeyCorrect = 0;
  EXPECT_EQ(27, session_->KeyToFno(QUIBCE_KEY_DOWN)) << "only with the vertical-key option";
}

TEST_F(FkeyTest, ReverseLookupGivesTheKeysOfANumber) {
  In(2, 1);
  const WORD* keys = nullptr;
  ASSERT_EQ(1, session_->GetPAAJsFromFkeyno(29, &keys));
  // The keys are the four words of an assignment record, with 0xFFFF in the unused places.
  EXPECT_EQ(QUIBCE_KEY_ENTER, keys[0]);
  EXPECT_EQ(QUIBCE_KEY_CTRL | 0x0D, keys[1]) << "Ctrl+M";
  EXPECT_EQ(0xFFFF, keys[2]);
  // The bit given here, 0x200000, is that of word deletion; the session itself is still in reading
  // input.
  ASSERT_EQ(1, session_->GetPAAJsFromFkeynoI(241, 0x200000, &keys)) << "from the every-state table";
  EXPECT_EQ(QUIBCE_KEY_ENTER, keys[0]);
  EXPECT_EQ(0, session_->GetPAAJsFromFkeyno(173, &keys)) << "173 is not valid in reading input";
  EXPECT_EQ(0, session_->GetPAAJsFromFkeynoI(300, 0x2, &keys));
}

TEST_F(FkeyTest, StateBitsAndModeStateNumbers) {
  // Each state has two names: a bit for the masks and a running number. State 2 with edit state 0
  // counts as state 1, and a state without a bit, such as 10 or -3, gives 0 for both.
  const struct {
    short inputState, editState, wnd;
    unsigned long bit;
    short modeState;
  } cases[] = {
      {0, 0, -1, 0x100000, 0},  {1, 0, -1, 0x1, 1},
      {2, 0, -1, 0x1, 1},       {2, 1, -1, 0x2, 2},
      {2, 5, -1, 0x4, 3},       {2, 7, -1, 0x8, 4},
      {2, 8, -1, 0x20, 6},      {2, 3, quibtest::kWndCandidateList, 0x10, 5},
      {3, 0, -1, 0x4000, 7},    {6, 0, -1, 0x8000, 8},
      {7, 0, -1, 0x200000, 12}, {9, 0, -1, 0x40000, 11},
      {10, 0, -1, 0, 0},        {-3, 0, -1, 0, 0},
  };
  for (const auto& c : cases) {
    In(c.inputState, c.editState, c.wnd);
    EXPECT_EQ(c.bit, session_->GetFngStateBit()) << c.inputState << "/" << c.editState;
    EXPECT_EQ(c.modeState, session_->GetQbModeStateNo()) << c.inputState << "/" << c.editState;
  }
  // 0x80 is no state bit of the table above; the answer is the same value that marks an empty
  // group.
  EXPECT_EQ(0xFFFF, session_->GetFkeyIndex(0x80));
}

TEST_F(FkeyTest, CharacterHelpers) {
  // 0xDD is ﾝ and 0xD0 is ﾐ, which share their keys with Y and N on a Japanese keyboard, so the
  // answer works in kana input too.
  for (WORD k : {WORD{'y'}, WORD{'Y'}, WORD{0xDD}}) EXPECT_EQ(1, CManager::ChkYesNo(k)) << k;
  for (WORD k : {WORD{'n'}, WORD{'N'}, WORD{0xD0}}) EXPECT_EQ(0, CManager::ChkYesNo(k)) << k;
  EXPECT_EQ(-1, CManager::ChkYesNo('x'));
  EXPECT_EQ(1, CManager::chkdaku(0, 0xB3, 0xDE)) << "voiced U for a kana target";
  EXPECT_EQ(0, CManager::chkdaku(1, 0xB3, 0xDE));
  EXPECT_EQ(1, CManager::dakschk(0xCA, 0xDF)) << "ha with the semi-voiced mark";
  EXPECT_EQ(0, CManager::dakschk(0xB6, 0xDF)) << "ka takes no semi-voiced mark";
  EXPECT_EQ(2, CManager::IsMojiKey(QUIBCE_KEY_SHIFT | QUIBCE_KEY_SPACE));
  EXPECT_EQ(0, CManager::IsMojiKey(QUIBCE_KEY_CTRL | QUIBCE_KEY_SPACE));
  EXPECT_EQ(1, CManager::IsMojiKey(0x0230)) << "a keypad digit is a character";
  // 0x82 is a Shift-JIS lead byte. Changing the 0x61 behind it to 0x41 would make another
  // character, so the conversion must step over pairs. It works in place, hence the writable
  // array.
  unsigned char text[] = {'a', 0x82, 'a', 'b', 0};  // 0x82 0x61 is one double-byte character
  session_->ToUppers(text);
  EXPECT_EQ('A', text[0]);
  EXPECT_EQ('a', text[2]) << "the trail byte stays";
  EXPECT_EQ('B', text[3]);
}

}  // namespace
