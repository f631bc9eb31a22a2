// The tips beside the composition: the information tip and when it is
// kept away, the explanation and association tips and their texts, where an
// information tip is anchored, and the delayed delivery of a long result.
#include "ui/info_tips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "ce/explain_view.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/eng_shared_block.h"
#include "support/hosted_test.h"
#include "ui/ime_ui_wnd.h"
#include "ui/increment_tip.h"
#include "ui/info_tip.h"
#include "ui/spell_tool_tip.h"
#include "ui/text_pal_send.h"
#include "ui/tip_place.h"
#include "ui/ui_extra.h"
#include "ui/ui_timer.h"

namespace {

// The UI window, the application window and the candidate windows made by the tests share this
// procedure. It leaves their messages to the default handling, so the tips act on ordinary
// windows.
LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// W is a cast without a copy and relies on WCHAR having 16 bits here; its result lives as long as
// the text passed in. U copies up to the first zero unit, so it needs a terminated text and a
// pointer that is not null.
const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
std::u16string U(const WCHAR* text) { return reinterpret_cast<const char16_t*>(text); }

// Gives a test its own shared block, an input context whose private part is a _tagQUIBINFO record,
// and two windows. The UI window holds the context in its window long. The tips live in globals,
// so TearDown has to close them and put the flags back for the test that follows.
class InfoTipsTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    // lpShared is global. TearDown puts the old pointer back while shared_ still exists, so it
    // does not point at freed memory between tests.
    savedShared_ = lpShared;
    shared_ = std::make_unique<tag_SharedData>();
    // The settings start at zero, which is also the input position setting the anchor tests begin
    // with.
    std::memset(shared_.get(), 0, sizeof(tag_SharedData));
    lpShared = shared_.get();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Plain;
    wc.cbWndExtra = 16;  // the UI window's context and block
    wc.lpszClassName = "QuibInfoTipsUI";
    RegisterClassExA(&wc);
    ui_ = Make(RECT{0, 0, 1, 1});
    // The anchor numbers in the tests are built on this origin, 100 across and 200 down. A popup
    // without a frame has its client area start at the same point.
    application_ = Make(RECT{100, 200, 500, 400});
    ShowWindow(application_, SW_SHOWNOACTIVATE);
    context_ = ImmCreateContext();
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hWnd = application_;
    // The resized block may come back under another handle, so the result is stored again. Info
    // casts this block to _tagQUIBINFO and needs the full size.
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    ImmUnlockIMC(context_);
    // The link is cleared again in TearDown before the context is destroyed, so the window does
    // not hold a dead handle.
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
    // A flag left at 1 would keep the information tip from opening, whatever the record holds.
    bHideInfoTip = 0;
  }
  void TearDown() override {
    DestroyInfoTip(0);
    DestroyExplainTip();
    DestroyAssociateInfo();
    g_dwAssociateCode = 0;
    bHideInfoTip = 0;
    // A delivery started by the long result test is still waiting for its timer. The timer goes
    // while its window exists, and the waiting text is cleared so that it does not reach another
    // test.
    if (nTextPalTimerID) KillTimer(ui_, nTextPalTimerID);
    nTextPalTimerID = 0;
    ClearTextPaletteDelivery();
    SetWindowLongA(ui_, kUIWndLongContext, 0);
    ImmDestroyContext(context_);
    DestroyWindow(application_);
    DestroyWindow(ui_);
    // A class cannot be unregistered while one of its windows exists, so this follows the two
    // DestroyWindow calls.
    UnregisterClassA("QuibInfoTipsUI", nullptr);
    lpShared = savedShared_;
  }
  // Takes corners, while CreateWindowEx wants a size: {100, 200, 500, 400} becomes 400 wide and
  // 200 high at (100, 200). The window starts hidden, and the caller shows and destroys it.
  static HWND Make(const RECT& r) {
    return CreateWindowExA(0, "QuibInfoTipsUI", "", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, nullptr, nullptr);
  }
  // Runs the change on the record while both the context and its private part are locked. The
  // pointer must not be kept after the change returns, because the locks are released in reverse
  // order right after it.
  void Info(const std::function<void(_tagQUIBINFO*)>& change) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    change(static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate)));
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  }
  // The field is a byte offset into the settings copy inside the shared block. It is not checked
  // against the block's size, and the memcpy avoids any demand on alignment.
  void Setting(size_t field, DWORD value) {
    std::memcpy(reinterpret_cast<char*>(lpShared) + prof_setting::kProfCopy + field, &value, sizeof value);
  }
  // Leaves a correction text in the record for SetCtxInfoTipData to find. With bByway 0 and no
  // list, the tip is built from the text and not from side candidates.
  void PendingText(const char16_t* text) {
    Info([text](_tagQUIBINFO* info) {
      // As the controller leaves a correction text for the tip.
      info->bProof = 1;
      info->bByway = 0;
      info->pBywayList = nullptr;
      // The copy below brings no terminator, so these zeros end the text. The text must therefore
      // be shorter than wzCorrect.
      std::memset(info->wzCorrect, 0, sizeof info->wzCorrect);
      std::memcpy(info->wzCorrect, text, std::char_traits<char16_t>::length(text) * sizeof(WCHAR));
      info->nCorrectTime = 60;
    });
  }
  // The pointer is tested first, so a tip that was not created counts as not shown and nothing is
  // read through null.
  static bool Shown(CToolTip* tip) { return tip && tip->IsWindow() && IsWindowVisible(tip->m_hWnd); }

  HWND ui_ = nullptr;
  HWND application_ = nullptr;
  HIMC context_ = nullptr;
  // Starts zeroed, which means no candidate window. Tests that need one fill in hWndCand and
  // bCandShow and clear them again.
  _tagUIEXTRA block_{};
  tag_SharedData* savedShared_ = nullptr;
  std::unique_ptr<tag_SharedData> shared_;
};

// Key names come in the 8-bit code page, which the host converts.
class KeyTipText : public quibtest::HostedTest {};

// Without a key the explanation text is a fixed sentence, even when a heading is given. With a
// key, a missing or empty heading falls back to the default one.
TEST_F(KeyTipText, ExplanationAndAssociationTexts) {
  EXPECT_EQ(u"解説表示 : キー割付なし", ExplainTipText(nullptr, ""));
  EXPECT_EQ(u"解説表示 : キー割付なし", ExplainTipText(W(u"意味"), "")) << "no key: the heading is not used";
  EXPECT_EQ(u"解説表示 : F9", ExplainTipText(W(u""), "F9"));
  EXPECT_EQ(u"意味 : F9", ExplainTipText(W(u"意味"), "F9"));

  // In the expected texts code 1 says that there are candidates and code 2 that there are none.
  // The key appears for code 1 alone: the third row passes F8 and its text leaves it out. An empty
  // word drops the brackets, and the key then comes first.
  const struct {
    const char16_t* word;
    DWORD code;
    const char* key;
    const char16_t* text;
  } cases[] = {
      {u"車", 1, "", u"【車】の連想変換候補があります"},
      {u"車", 1, "F8", u"【車】の連想変換 : F8"},
      {u"車", 2, "F8", u"【車】の連想変換候補はありません"},
      {u"", 2, "", u"連想変換候補はありません"},
      {u"", 1, "", u"連想変換候補があります"},
      {u"", 1, "F8", u"F8 ：連想変換候補"},
      // 21 characters: the first 20 and an ellipsis; 20 stay whole.
      {u"あいうえおかきくけこさしすせそたちつてとな", 1, "",
       u"【あいうえおかきくけこさしすせそたちつてと…】の連想変換候補があります"},
      {u"あいうえおかきくけこさしすせそたちつてと", 2, "", u"【あいうえおかきくけこさしすせそたちつてと】の連想変換候補はありません"},
      // A pair is one character and never cut.
      {u"𠀋あいうえおかきくけこさしすせそたちつて𠀋", 2, "",
       u"【𠀋あいうえおかきくけこさしすせそたちつて…】の連想変換候補はありません"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, AssociateTipText(W(c.word), c.code, c.key)) << c.code;
}

// Opens the association tip once with a long word and checks the cut text, then breaks the
// conditions for the tip one at a time.
TEST_F(InfoTipsTest, TheAssociationTipFollowsTheConvertedWord) {
  Info([](_tagQUIBINFO* info) {
    info->dwOldInputStatus = 2;
    // Copies the 21 units without a terminator and so counts on the record being zero behind them.
    // At 21 characters the word is one over the limit, and the tip shows 20 and an ellipsis.
    std::memcpy(info->wzAssociateWord, u"あいうえおかきくけこさしすせそたちつてとな", 21 * sizeof(WCHAR));
  });
  g_dwAssociateCode = 1;
  SetAssociateInfo(ui_, &block_, context_);
  ASSERT_NE(nullptr, g_pAssociateInfoTip);
  EXPECT_EQ(u"【あいうえおかきくけこさしすせそたちつてと…】の連想変換候補があります", U(g_pAssociateInfoTip->m_wszStr));
  EXPECT_TRUE(g_pAssociateInfoTip->IsWindow());

  // Anything but a word just converted, a word and a code to tell removes it.
  const struct {
    // The tip needs old status 2, status 0, a code other than 0 and a word. A row breaks one of
    // these and keeps the other three, so a failure points at one condition.
    DWORD oldStatus, status, code;
    bool word;
  } gone[] = {{3, 0, 1, true}, {2, 5, 1, true}, {2, 0, 0, true}, {2, 0, 1, false}};
  for (const auto& c : gone) {
    // The tip is opened again first, so the null pointer below shows that it was removed and not
    // that it had never opened.
    g_dwAssociateCode = 1;
    SetAssociateInfo(ui_, &block_, context_);
    ASSERT_NE(nullptr, g_pAssociateInfoTip);
    Info([&c](_tagQUIBINFO* info) {
      info->dwOldInputStatus = c.oldStatus;
      info->dwInputStatus = c.status;
      if (!c.word) info->wzAssociateWord[0] = 0;
    });
    g_dwAssociateCode = c.code;
    SetAssociateInfo(ui_, &block_, context_);
    EXPECT_EQ(nullptr, g_pAssociateInfoTip) << c.oldStatus << " " << c.status << " " << c.code;
    // Brings back the state that lets the next turn open its tip. Only the first unit is written,
    // which is enough because the loop checks no text.
    Info([](_tagQUIBINFO* info) {
      info->dwOldInputStatus = 2;
      info->dwInputStatus = 0;
      info->wzAssociateWord[0] = u'車';
    });
  }
}

// Beside an open candidate window the association and explanation tips
// stand under the list, left-aligned with it, and above it where the work
// area ends below it: never over its rows.
TEST_F(InfoTipsTest, TipsBesideTheCandidatesLeaveTheListUncovered) {
  // The second list is placed from the real work area, so the case holds on any screen size. With
  // a bottom of 1040 the list runs from 840 to 1040 and leaves no room below.
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  Info([](_tagQUIBINFO* info) {
    // One record serves both tips: the old status and the word are for the association tip,
    // bHasExplain is for the explanation tip.
    info->dwOldInputStatus = 2;
    info->bHasExplain = 1;
    std::memcpy(info->wzAssociateWord, u"京", sizeof(WCHAR));
  });
  const struct {
    const char* where;
    RECT list;
    bool below;
  } cases[] = {{"room below", RECT{200, 100, 330, 300}, true},
               {"at the work area's bottom", RECT{200, work.bottom - 200, 330, work.bottom}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    HWND list = Make(c.list);
    ShowWindow(list, SW_SHOWNOACTIVATE);
    block_.hWndCand = list;
    block_.bCandShow = 1;
    // Turn 0 opens the association tip and turn 1 the explanation tip, and both go through the
    // same geometry checks. Both are closed at the end of a turn.
    for (int explain = 0; explain < 2; ++explain) {
      g_dwAssociateCode = 1;
      if (explain) {
        SetExplainTip(ui_, &block_, context_);
      } else {
        SetAssociateInfo(ui_, &block_, context_);
      }
      CSpellToolTip* tip = explain ? g_pExplainTip : g_pAssociateInfoTip;
      ASSERT_NE(nullptr, tip);
      ASSERT_TRUE(tip->IsWindow());
      RECT shown{}, overlap{};
      GetWindowRect(tip->m_hWnd, &shown);
      // IntersectRect reports an overlap only when it has an area. Two rectangles sharing an edge
      // pass, which matters because the checks below want the tip to touch the list.
      EXPECT_FALSE(IntersectRect(&overlap, &shown, &c.list))
          << shown.left << "," << shown.top << " " << shown.right << "," << shown.bottom;
      EXPECT_EQ(c.list.left, shown.left);
      // In the first case the tip's top must equal the list's bottom, 300. In the second the tip's
      // bottom must equal the list's top.
      EXPECT_EQ(c.below ? c.list.bottom : c.list.top, c.below ? shown.top : shown.bottom);
      DestroyAssociateInfo();
      DestroyExplainTip();
    }
    // The list window is destroyed next, and the block must not keep its handle.
    block_.hWndCand = nullptr;
    block_.bCandShow = 0;
    DestroyWindow(list);
  }
}

// The tip needs an explanation in the record and a closed explanation window. The three calls go
// from neither condition prepared, through an open window, to both conditions met.
TEST_F(InfoTipsTest, TheExplanationTipNamesItsKey) {
  SetExplainTip(ui_, &block_, context_);
  EXPECT_EQ(nullptr, g_pExplainTip) << "no explanation";
  Info([](_tagQUIBINFO* info) {
    info->bHasExplain = 1;
    info->bExplainWnd = 1;
  });
  SetExplainTip(ui_, &block_, context_);
  EXPECT_EQ(nullptr, g_pExplainTip) << "the explanation window is open";
  Info([](_tagQUIBINFO* info) { info->bExplainWnd = 0; });
  SetExplainTip(ui_, &block_, context_);
  ASSERT_NE(nullptr, g_pExplainTip);
  EXPECT_EQ(u"解説表示 : キー割付なし", U(g_pExplainTip->m_wszStr)) << "no engine context: no key";
  EXPECT_TRUE(Shown(g_pExplainTip));
  DestroyExplainTip();
  EXPECT_EQ(nullptr, g_pExplainTip);
}

TEST_F(InfoTipsTest, AClosedTipKeepsNewInformationAwayUntilActivation) {
  PendingText(u"候補です");
  SetCtxInfoTipData(ui_, &block_, context_, 0);
  ASSERT_NE(nullptr, g_pInfoTip);
  EXPECT_EQ(u"候補です", U(g_pInfoTip->m_Lines[0].pwszText));
  EXPECT_TRUE(Shown(g_pInfoTip));

  // Closing a shown tip on deactivation keeps the next one away.
  DestroyInfoTip(1);
  EXPECT_EQ(nullptr, g_pInfoTip);
  EXPECT_EQ(1, bHideInfoTip);
  // The record still holds the text, so it is the flag alone that keeps the tip away here. That is
  // why the same call opens it again once the flag is cleared.
  SetCtxInfoTipData(ui_, &block_, context_, 0);
  EXPECT_EQ(nullptr, g_pInfoTip);
  bHideInfoTip = 0;  // what activation does
  SetCtxInfoTipData(ui_, &block_, context_, 0);
  ASSERT_NE(nullptr, g_pInfoTip);
  EXPECT_TRUE(Shown(g_pInfoTip));

  // Without a record, or with an empty text, the tip goes; closing no tip
  // hides nothing.
  Info([](_tagQUIBINFO* info) { info->bProof = 0; });
  SetCtxInfoTipData(ui_, &block_, context_, 0);
  EXPECT_EQ(nullptr, g_pInfoTip);
  DestroyInfoTip(1);
  EXPECT_EQ(0, bHideInfoTip);
  // Sets bProof again, so this time it is the empty text and not a missing record that leaves no
  // tip.
  PendingText(u"");
  SetCtxInfoTipData(ui_, &block_, context_, 0);
  EXPECT_EQ(nullptr, g_pInfoTip);
}

TEST_F(InfoTipsTest, ATipOpensAtTheCaretAndMovesOnlyBackwards) {
  // The caret below which the tip opens: its bottom-left corner, 3 pixels
  // out.
  CreateCaret(application_, nullptr, 2, 16);
  // Caret positions are relative to the application window's client area, while the tip's
  // rectangle is in screen coordinates.
  SetCaretPos(40, 30);
  PendingText(u"候補");
  SetCtxInfoTipData(ui_, &block_, context_, 0);
  ASSERT_TRUE(Shown(g_pInfoTip));
  RECT r{};
  GetWindowRect(g_pInfoTip->m_hWnd, &r);
  // Across it is 100 + 40 - 3 = 137. Down it is 200 + 30 + 16 + 3 = 249, where 16 is the caret's
  // height.
  EXPECT_EQ(100 + 40 - 3, r.left);
  EXPECT_EQ(200 + 30 + 16 + 3, r.top);

  // Typing on moves the caret right: a shown tip stays where it stands.
  SetCaretPos(80, 30);
  // A tip opened afresh at this caret would stand at 100 + 80 - 3 = 177, but the shown one keeps
  // 137.
  UpdateInfoTipPos(ui_, &block_, context_, 0);
  GetWindowRect(g_pInfoTip->m_hWnd, &r);
  EXPECT_EQ(137, r.left);
  // Back before it: the tip follows.
  SetCaretPos(10, 30);
  // The new place, 100 + 10 - 3 = 107, lies left of 137, so this time the tip is moved.
  UpdateInfoTipPos(ui_, &block_, context_, 0);
  GetWindowRect(g_pInfoTip->m_hWnd, &r);
  EXPECT_EQ(107, r.left);
  DestroyCaret();
}

// The kind of the candidates decides the class of the tip. Changing from one kind to the other
// must replace the tip object, not refill it.
TEST_F(InfoTipsTest, IncrementalCandidatesReplaceAPredictionTip) {
  CBywayCandidateMgr predictions;
  predictions.Add(W(u"今日は"), BYWAY_PREDICT, 0, 0, nullptr, 0, 0, 0);
  predictions.Add(W(u"今日も"), BYWAY_PREDICT, 0, 0, nullptr, 0, 0, 0);
  // As the controller leaves side candidates for the tip.
  Info([&predictions](_tagQUIBINFO* info) {
    // With bByway set the tip takes its lines from the list. The record holds a plain pointer, so
    // the list must outlive its use there.
    info->bProof = 1;
    info->bByway = 1;
    info->pBywayList = &predictions;
  });
  SetCtxInfoTipData(ui_, &block_, context_, 0);
  ASSERT_NE(nullptr, g_pInfoTip);
  EXPECT_EQ(kInfoTipPrediction, g_pInfoTip->m_nTipKind);
  EXPECT_EQ(2u, g_pInfoTip->m_nLineCount);

  CBywayCandidateMgr incremental;
  incremental.Add(W(u"今日"), BYWAY_INCREMENTAL, 0, 0, nullptr, 0, 0, 0);
  Info([&incremental](_tagQUIBINFO* info) { info->pBywayList = &incremental; });
  SetCtxInfoTipData(ui_, &block_, context_, 0);
  ASSERT_NE(nullptr, dynamic_cast<CIncrementTip*>(g_pInfoTip)) << "the prediction tip went";
  EXPECT_EQ(kInfoTipIncremental, g_pInfoTip->m_nTipKind);
  EXPECT_TRUE(Shown(g_pInfoTip));
  // Back to predictions: a multi-line tip again.
  Info([&predictions](_tagQUIBINFO* info) { info->pBywayList = &predictions; });
  SetCtxInfoTipData(ui_, &block_, context_, 0);
  // A dynamic_cast of null gives null too, so the next check would also pass without a tip. This
  // one has to come first.
  ASSERT_NE(nullptr, g_pInfoTip);
  EXPECT_EQ(nullptr, dynamic_cast<CIncrementTip*>(g_pInfoTip));
  // Both lists are locals of this test, while TearDown runs after they are gone. The tip is closed
  // and the pointer cleared while they still exist.
  DestroyInfoTip(0);
  Info([](_tagQUIBINFO* info) { info->pBywayList = nullptr; });
}

// The result tells where the point came from: 1 for the application's caret, 0 for the fallback to
// the context window.
TEST_F(InfoTipsTest, TheAnchorFollowsTheInputPositionSetting) {
  CreateCaret(application_, nullptr, 2, 16);
  SetCaretPos(40, 30);
  POINT at{};
  // 0: the application's caret; other takes the top corner.
  EXPECT_EQ(1, GetInfoTipDispPos(ui_, &block_, context_, &at, 0));
  EXPECT_EQ(137, at.x);
  EXPECT_EQ(249, at.y);
  EXPECT_EQ(1, GetInfoTipDispPos(ui_, &block_, context_, &at, 1));
  // The top corner leaves out the caret's height and goes 3 pixels up: 200 + 30 - 3 = 227.
  EXPECT_EQ(227, at.y);
  // 2 (compatibility): no composition window and no thread caret: the
  // context window's bottom-left corner.
  Setting(424, 2);
  EXPECT_EQ(0, GetInfoTipDispPos(ui_, &block_, context_, &at, 0));
  // The left and bottom of the application's rectangle {100, 200, 500, 400}, without the 3 pixel
  // margin used at the caret.
  EXPECT_EQ(100, at.x);
  EXPECT_EQ(400, at.y);
  DestroyCaret();
}

// The text comes from the global result and not from the record. The record only says, by status 3
// and bTransInfoTip, that the tip may show it.
TEST_F(InfoTipsTest, TheExtraTranslationShowsWhileConverting) {
  g_strExtraTransResult = CDualString(std::u16string(u"a translation"));
  Info([](_tagQUIBINFO* info) {
    info->dwInputStatus = 3;
    info->bTransInfoTip = 1;
  });
  SetTransInfoTipData(ui_, &block_, context_);
  ASSERT_NE(nullptr, g_pInfoTip);
  EXPECT_EQ(u"a translation", U(g_pInfoTip->m_Lines[0].pwszText));
  EXPECT_EQ(60, g_pInfoTip->m_nDispLength);
  // The candidate list without its window, or another status: the tip goes
  // and the result with it.
  Info([](_tagQUIBINFO* info) { info->dwInputStatus = 4; });
  // The block has no candidate window shown, so status 4 does not keep the tip.
  SetTransInfoTipData(ui_, &block_, context_);
  EXPECT_EQ(nullptr, g_pInfoTip);
  EXPECT_TRUE(g_strExtraTransResult.GetStringW().empty());
}

// The engine's report: the result is taken only from a block of the
// engine's size and version, and shown when the engine asks for the tip.
TEST_F(InfoTipsTest, TheTranslationReportTakesTheEnginesBlock) {
  struct Case {
    const char* name;
    // The values are text, result flag, request for the tip, size and version, in that order.
    // Those left out take defaults that make an acceptable block, as the first case shows.
    quibtest::EngBlock block;
    std::u16string result;
  };
  // Fills the room to its last unit and leaves no place for a terminator. A reader that looked for
  // a zero would run on into the 0xFF bytes behind the block, so it has to stop by count.
  const std::u16string full(kEngResultUnits, u'訳');
  const Case cases[] = {
      {"a result", {u"翻訳"}, u"翻訳"},
      {"no result flag: empty", {u"翻訳", 0}, u""},
      {"a text filling its room ends there", {full}, full},
      {"another size: the previous result stays", {u"翻訳", 1, 0, kEngSharedBytes - 1}, u"前"},
      {"another version: the same", {u"翻訳", 1, 0, kEngSharedBytes, 2}, u"前"},
  };
  // Past the block, bytes that are no terminator.
  std::vector<BYTE> shared(kEngSharedBytes + 64, 0xFF);
  g_lpEngShared = shared.data();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    quibtest::FillEngBlock(shared, c.block);
    // A known earlier result tells a refused block, which leaves it alone, from a block without a
    // result, which empties it.
    g_strExtraTransResult = CDualString(std::u16string(u"前"));
    // The result is taken even without a context; the context matters for showing the tip.
    uiTransReport(nullptr, ui_);
    EXPECT_EQ(c.result, g_strExtraTransResult.GetStringW());
  }
  // With no block the report must change nothing. The pointer also has to be dropped before the
  // local buffer goes.
  g_lpEngShared = nullptr;
  g_strExtraTransResult = CDualString(std::u16string(u"前"));
  uiTransReport(context_, ui_);
  EXPECT_EQ(u"前", g_strExtraTransResult.GetStringW()) << "no block: nothing read";
  EXPECT_EQ(nullptr, g_pInfoTip);
}

TEST_F(InfoTipsTest, TheTranslationReportShowsTheTipWhenAsked) {
  // The report is handed just a context and a window, so the UI block has to be reachable through
  // the window.
  SetWindowLongA(ui_, kUIWndLongExtra, reinterpret_cast<LONG_PTR>(&block_));
  Info([](_tagQUIBINFO* info) {
    info->dwInputStatus = 3;
    info->bTransInfoTip = 1;
  });
  std::vector<BYTE> shared = quibtest::EngSharedBlock({u"翻訳"});
  g_lpEngShared = shared.data();
  uiTransReport(context_, ui_);
  EXPECT_EQ(nullptr, g_pInfoTip) << "the engine did not ask for the tip";
  // The request is now set and the context is missing. The call after this one has both, and that
  // one opens the tip.
  quibtest::FillEngBlock(shared, {u"翻訳", 1, 1});
  uiTransReport(nullptr, ui_);
  EXPECT_EQ(nullptr, g_pInfoTip) << "no context";
  uiTransReport(context_, ui_);
  ASSERT_NE(nullptr, g_pInfoTip);
  EXPECT_EQ(u"翻訳", U(g_pInfoTip->m_Lines[0].pwszText));
  g_lpEngShared = nullptr;
  SetWindowLongA(ui_, kUIWndLongExtra, 0);
}

// A result is not sent at once: it is put in a buffer with the target window, and a timer is
// started. The buffer holds 2048 units, so 3000 are cut to 2047 and a terminator.
TEST_F(InfoTipsTest, ALongResultWaitsForTheTimerTerminated) {
  const std::u16string text(3000, u'長');
  DecLongResultString(ui_, application_, text);
  const TextPaletteSendState& state = TpSendState();
  EXPECT_EQ(std::u16string(2047, u'長'), U(state.wzTpSendBuf));
  EXPECT_EQ(0, state.wzTpSendBuf[2047]);
  EXPECT_EQ(application_, g_hTpFocusCtxWnd);
  EXPECT_EQ(static_cast<UINT_PTR>(kUITimerTextPalette), nTextPalTimerID);

  // A shorter one replaces it whole.
  DecLongResultString(ui_, application_, u"短い");
  EXPECT_EQ(u"短い", U(state.wzTpSendBuf));

  g_strExtraTransResult = CDualString(std::u16string(u"translated"));
  DecExtraTransResultString(ui_, context_);
  EXPECT_EQ(u"translated", U(state.wzTpSendBuf));
  // No tip is open in this test, so the result is forgotten even when there is nothing to close.
  DestroyInfoTip(0);
  EXPECT_TRUE(g_strExtraTransResult.GetStringW().empty()) << "closing the information tip forgets the result";
}

}  // namespace
