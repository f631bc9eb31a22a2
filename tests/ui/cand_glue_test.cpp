// The candidate-window glue: the side candidates in the information tip,
// the states asked of the candidate block and of the input method, the
// place of an extension's candidate menu, and the candidate window's life
// with the user-interface window.
#include "ui/cand_glue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/cand_block.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/info_tip.h"
#include "ui/ui_extra.h"

namespace {

// Changes the pointer type and converts nothing, so it relies on WCHAR being a 16-bit unit like
// char16_t.
const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
// Reads a line straight from the tip's array without a range check. A null text becomes an empty
// string, so a missing line and an empty one compare equal.
std::u16string Line(const CInfoTipMulti& tip, int i) {
  const WCHAR* t = tip.m_Lines[i].pwszText;
  return t ? std::u16string(reinterpret_cast<const char16_t*>(t)) : std::u16string();
}

// The private block is a zeroed byte buffer viewed as _tagQUIBINFO, in which SetUp fills in the
// comment marks and nothing else. marks_ is a member because the block keeps a pointer to it for
// the whole test.
class CandGlueTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    info_.assign(sizeof(_tagQUIBINFO), 0);
    // The comment marks: the opening one 16 bytes, the closing one 32
    // bytes into the record.
    std::memcpy(marks_ + 8, u"【", 2);
    // marks_ counts in 16-bit units, so + 16 is byte 32. Two bytes copy one character, and the
    // zero after it ends the mark.
    std::memcpy(marks_ + 16, u"】", 2);
    Info()->pCommentMark = marks_;
  }
  _tagQUIBINFO* Info() { return reinterpret_cast<_tagQUIBINFO*>(info_.data()); }

  std::vector<BYTE> info_;
  char16_t marks_[24] = {};
};

TEST_F(CandGlueTest, ALineIsTheNotationAndItsCommentBetweenTheMarks) {
  struct Case {
    const char16_t* text;
    const char16_t* comment;
    DWORD increment;
    int result;
    const char16_t* line;
  };
  // In the first row the comment's line break turns into a middle dot, and a space separates the
  // notation from the opening mark. The last row has a comment but no notation, which gives result
  // 0 and an empty line.
  const Case cases[] = {
      {u"京", u"みやこ\nきょう", 0, 1, u"京 【みやこ・きょう】"},
      {u"京", nullptr, 0, 1, u"京"},
      {u"京", u"みやこ", 1, 1, u"京"},  // incremental candidates carry no comments
      {u"", u"みやこ", 0, 0, u""},
  };
  for (const Case& c : cases) {
    Info()->bIncrement = c.increment;
    CBywayCandidateStr candidate(W(c.text), BYWAY_NORMAL, 0, 0, c.comment ? W(c.comment) : nullptr, 0, 0);
    // The string starts non-empty so that the last row proves it is cleared even when the result
    // is 0.
    std::u16string line = u"x";
    EXPECT_EQ(c.result, GetDispString(Info(), candidate, line));
    EXPECT_EQ(std::u16string(c.line), line);
  }
  CBywayCandidateStr bare(W(u"京"), BYWAY_NORMAL, 0, 0, W(u"みやこ"), 0, 0);
  std::u16string line;
  EXPECT_EQ(1, GetDispString(nullptr, bare, line));
  EXPECT_EQ(u"京", line) << "without a private block the notation alone";
}

TEST_F(CandGlueTest, TheTipIsRefilledOnlyWhenItsLinesChange) {
  CInfoTipMulti tip;
  CBywayCandidateMgr list;
  EXPECT_EQ(0, AddBywayData(Info(), &list, &tip)) << "an empty list";
  tip.AddStr(W(u"前"), 0);
  EXPECT_EQ(0, AddBywayData(Info(), &list, &tip));
  EXPECT_EQ(u"前", Line(tip, 0)) << "the tip is left as it was";

  // Both lines are new to the tip, so it is refilled and the call answers 1. Two ordinary
  // candidates also bring function number 198.
  list.Add(W(u"今日"), BYWAY_NORMAL, 0, 0, W(u"きょう"), 0, 0, 0);
  list.Add(W(u"京"), BYWAY_NORMAL, 0, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(1, AddBywayData(Info(), &list, &tip));
  EXPECT_EQ(2u, tip.m_nLineCount);
  EXPECT_EQ(u"今日 【きょう】", Line(tip, 0));
  EXPECT_EQ(u"京", Line(tip, 1));
  EXPECT_EQ(1, tip.m_bSelectable);
  EXPECT_EQ(198, tip.m_nFooterFuncNo1);
  tip.m_nFooterFuncNo1 = -1;
  tip.m_bSelectable = 7;  // a clear would reset it
  EXPECT_EQ(0, AddBywayData(Info(), &list, &tip)) << "the same list and cursor";
  // The flag is set to 1 again although the call reports no change and keeps the lines.
  EXPECT_EQ(1, tip.m_bSelectable);
  EXPECT_EQ(u"今日 【きょう】", Line(tip, 0));
  // The texts stay the same here. Moving the cursor from 0 to 1 is enough to count as a change.
  list.SetCursorPos(1);
  EXPECT_EQ(1, AddBywayData(Info(), &list, &tip)) << "another cursor";
  EXPECT_EQ(1u, tip.m_nCursor);

  CInfoTipMulti single;
  CBywayCandidateMgr one;
  one.Add(W(u"京"), BYWAY_NORMAL, 0, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(1, AddBywayData(Info(), &one, &single));
  EXPECT_EQ(-1, single.m_nFooterFuncNo1) << "one ordinary candidate: no function line";
  CBywayCandidateMgr predicted;
  // A single predicted candidate gets function number 158, where a single ordinary one gets none
  // (-1). The tip is reused, and its changed text makes it refill.
  predicted.Add(W(u"京都"), BYWAY_PREDICT, 0, 0, nullptr, 0, 0, 0);
  AddBywayData(Info(), &predicted, &single);
  EXPECT_EQ(158, single.m_nFooterFuncNo1);
}

TEST_F(CandGlueTest, TheListsStatesAreZeroWithoutCandidates) {
  HIMC context = ImmCreateContext();
  EXPECT_EQ(0, IsAllCandMode(context)) << "no candidate block";
  quibtest::CandBlock empty;
  // The states are set although the block has no candidates, so the zeros below come from the
  // empty list and not from empty fields.
  empty.ext.dwWideList = 1;
  empty.ext.dwSecondKind = 2;
  empty.WriteTo(context);
  EXPECT_EQ(0, IsAllCandMode(context));
  EXPECT_EQ(0, GetCandSortState(context));
  // The copy keeps both states and adds candidates, so these alone turn the answers into 1 and 2.
  quibtest::CandBlock list = empty;
  list.Texts({u"a", u"b"}).WriteTo(context);
  EXPECT_EQ(1, IsAllCandMode(context));
  EXPECT_EQ(2, GetCandSortState(context));
  // This value is not zero either, yet it must not count as the wide list, so a plain test for
  // non-zero would be wrong.
  list.ext.dwWideList = 0xFFFFFFFFu;  // never opened
  list.WriteTo(context);
  EXPECT_EQ(0, IsAllCandMode(context));
  ImmDestroyContext(context);
}

TEST_F(CandGlueTest, TheEnlargedDisplayIsTheInputMethodsAnswer) {
  HIMC context = ImmCreateContext();
  // Static because the handler below is a lambda without captures, which can reach no local of the
  // test. It is cleared since a static outlives one run of the test.
  static std::vector<std::pair<UINT, LONG_PTR>> escapes;
  escapes.clear();
  ImmSetImeEscape(nullptr);
  EXPECT_EQ(0, IsCandExpandState(context)) << "no answer: not enlarged";
  // The two kinds of escape use the data word differently. 0x832 passes the address of an int to
  // be filled, and the others are recorded with the word as a plain value.
  ImmSetImeEscape([](HIMC, UINT escape, LPVOID data) -> LRESULT {
    if (escape == 0x832) {
      *static_cast<int*>(data) = 1;
    } else {
      escapes.emplace_back(escape, reinterpret_cast<LONG_PTR>(data));
    }
    return 1;
  });
  EXPECT_EQ(1, IsCandExpandState(context));
  _tagUIEXTRA block{};
  block.hIMC = context;
  // The handler reports state 1, so the change asks for the opposite, and 0 is what goes out with
  // escape 0x833.
  ChgCandFontSize(&block);
  ASSERT_EQ(1u, escapes.size());
  EXPECT_EQ(0x833u, escapes[0].first);
  EXPECT_EQ(0, escapes[0].second) << "the state itself goes as the data word";
  // Takes the handler away again so that it does not answer a later test.
  ImmSetImeEscape(nullptr);
  ImmDestroyContext(context);
}

TEST_F(CandGlueTest, AnExtensionsMenuOpensBesideTheCursorOrWhereItIsTold) {
  SetCursorPos(200, 100);
  POINT at{};
  int alignment = -1;
  RECT clear{1, 1, 1, 1};
  EXPECT_EQ(0, CandMenuPlace(0, nullptr, &at, &alignment, &clear));
  EXPECT_EQ(204, at.x) << "4 pixels right of the cursor";
  EXPECT_EQ(100, at.y);
  EXPECT_EQ(0, alignment);
  // The first two words are the point and the third the alignment. The rectangle starts at word 4,
  // so its right side is word 6, here 50.
  const LONG words[8] = {30, 40, 2, 0, 10, 20, 50, 60};
  EXPECT_EQ(1, CandMenuPlace(1, words, &at, &alignment, &clear));
  EXPECT_EQ(30, at.x);
  EXPECT_EQ(40, at.y);
  EXPECT_EQ(2, alignment);
  EXPECT_EQ(50, clear.right);
}

TEST_F(CandGlueTest, TheSpreadsheetExtensionIsOnlyLookedForInTheModuleFolder) {
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0);
  // lpShared is a global. It is kept here and put back at the end, because the buffer that
  // replaces it dies with the test.
  tag_SharedData* kept = lpShared;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  EXPECT_EQ(0, init_ExifModule()) << "no module folder";
  std::strcpy(lpShared->szInstallFolder, "relative/folder");
  EXPECT_EQ(0, init_ExifModule()) << "never a path the search path would complete";
  std::strcpy(lpShared->szInstallFolder, "/nonexistent/folder");
  EXPECT_EQ(0, init_ExifModule());
  // A failed search must not be remembered as a loaded module, so the second call answers 0 as
  // well.
  EXPECT_EQ(0, init_ExifModule()) << "looked for again";
  CBywayCandidateMgr list;
  list.Add(W(u"京"), BYWAY_NORMAL, 0, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(0, DispExternalView(&list));
  lpShared = kept;
}

TEST_F(CandGlueTest, TheCandidateWindowLivesWithTheUserInterfaceWindow) {
  ASSERT_EQ(1, UIInit());
  HIMC context = ImmCreateContext();
  HWND ui = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  _tagUIEXTRA* block = UIExtraOf(ui);
  block->hIMC = context;
  CreateCandWindow(ui, block, context);
  ASSERT_NE(nullptr, block->pCandWnd);
  HWND cand = block->hWndCand;
  EXPECT_TRUE(IsWindow(cand));
  // A non-negative index is a byte offset into the window's extra bytes, and the owner is stored
  // at 8.
  EXPECT_EQ(ui, reinterpret_cast<HWND>(GetWindowLongA(cand, 8))) << "its owner names the interface window";
  CreateCandWindow(ui, block, context);
  EXPECT_EQ(cand, block->hWndCand) << "made once";
  EXPECT_EQ(0, getListNoFromPt(cand, POINT{0, 0}));
  // cand is a copy of the handle, so the check after this needs nothing from the block of the
  // destroyed window.
  DestroyWindow(ui);
  EXPECT_FALSE(IsWindow(cand));
  ImmDestroyContext(context);
  UIDeInit();
}

}  // namespace
