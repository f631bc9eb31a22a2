// The usage-example window beside the candidates on the off-screen window
// layer, with text extents fixed by the test (10 pixels a character, 12
// high) so that rows and pages are known: the items it makes of examples
// and substitutes, its pages and scroll bar, cutting lines into rows,
// the mouse on its frame and items, the show delays and the copy texts.
#include "ui/homonym_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/monitor_testing.h"
#include "platform/core/win/shape_testing.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/ui_window_fixture.h"
#include "support/offscreen_canvas.h"
#include "ui/cand_accessor.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_scroll_panel.h"

namespace {

// The cast relies on WCHAR and char16_t both being 16 bits wide. Nothing is copied, so the string
// passed in must outlive every use of the result.
const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
// Copies up to the terminator. Null and an empty string both come back empty, so tests that care
// about null compare the raw pointer instead.
std::u16string U(const WCHAR* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// A candidate list as the accessor answers it.
struct FakeCand {
  // The defaults let a test write only what matters: {u"甲", 1, 1} is a plain candidate with an id
  // and sub-id, a fourth value of 1 marks a substitute, and a fifth gives the comment.
  FakeCand(std::u16string t, int i = 0, int s = 0, int subst = 0, std::u16string c = {})
      : text(std::move(t)), id(i), sub(s), substitute(subst), comment(std::move(c)) {}
  std::u16string text;
  int id, sub, substitute;
  std::u16string comment;
};

// Answers from plain public fields that a test may change between calls. The index methods don't
// check their argument, so k must stay below cands.size().
class FakeListAccessor : public CCandAccessor {
 public:
  // Returns the new depth, so the first lock answers 1. A null context answers 0 and takes no
  // lock, and Unlock stops at zero, so an extra unlock cannot make the count negative.
  int Lock(INPUTCONTEXT* context) override { return context ? ++locks : 0; }
  int Unlock() override {
    if (locks) --locks;
    return 1;
  }
  int GetCount() override { return static_cast<int>(cands.size()); }
  int GetSelectIndex() override { return selected; }
  int GetPageStartIndex() override { return 0; }
  // The page stays at start 0 and size 9 even when a test fills in 40 candidates; the pages tested
  // here are the window's own, not the candidate list's.
  int GetPageSize() override { return 9; }
  int GetSortState() override { return sort; }
  const void* GetBusyuSortData() override { return nullptr; }
  int IsVisible() override { return 1; }
  int GetYoureiID(int k) override { return cands[static_cast<size_t>(k)].id; }
  int GetYoureiSubID(int k) override { return cands[static_cast<size_t>(k)].sub; }
  int GetCandState() override { return 0; }
  int IsSubstitute(int k) override { return cands[static_cast<size_t>(k)].substitute; }
  // Only records the index, in call order; selected is left alone, so a test can tell a pick from
  // any other change of selection.
  void SelectCand(HIMC, int k) override { picked.push_back(k); }
  CDrmIF* GetDrmIF() override { return nullptr; }
  // The pointer goes into the candidate's own string and dies when cands is cleared or reassigned.
  const WCHAR* GetCandStrW(int k) override { return W(cands[static_cast<size_t>(k)].text.c_str()); }
  // A candidate without a comment answers null, not an empty string, so the window meets the "no
  // comment" case as a null pointer.
  const WCHAR* GetCommentStrW(int k) override {
    return cands[static_cast<size_t>(k)].comment.empty() ? nullptr : W(cands[static_cast<size_t>(k)].comment.c_str());
  }

  std::vector<FakeCand> cands;
  int selected = 0, sort = 0, locks = 0;
  std::vector<int> picked;
};

// Text extents the test knows: 10 pixels a unit (a surrogate pair is one
// unit), 12 high; what is written is kept.
class FixedHomonym : public CHomonymWnd {
 public:
  int UICmnt_GetTextExtentPoint32W(HUCSDC, const WCHAR* text, int length, SIZE* size, const WORD*) override {
    int units = 0;
    for (int i = 0; i < length; ++i) {
      // Skipping the low half makes a pair count once: 𠮷𠮷𠮷 is six WCHARs but three units, 30
      // pixels wide. Without this, the expected row widths would be wrong for such text.
      if (!(text[i] >= 0xDC00 && text[i] <= 0xDFFF)) ++units;
    }
    *size = length > 0 ? SIZE{10 * units, 12} : SIZE{0, 0};
    return 1;
  }
  int UICmnt_TextOutW(HUCSDC, int, int, const WCHAR* text, int length, const WORD*) override {
    // One entry per call, in drawing order, with the position dropped. The length is passed on
    // explicitly because a row may be a piece of a longer string with no terminator of its own.
    written.emplace_back(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length));
    return 1;
  }
  std::vector<std::u16string> written;
};

// Comments made the way the engine makes them.
struct Comments {
  // The comment is owned through a unique_ptr and listed as a raw pointer. Each one sits on the
  // heap, so the pointers in list stay good when owned grows.
  CYoureiComment* Add(SHORT id, SHORT sub, const char16_t* heading, std::vector<const char16_t*> lines) {
    owned.push_back(std::make_unique<CYoureiComment>(id, sub));
    CYoureiComment* c = owned.back().get();
    c->SetMidashiStr(W(heading));
    for (const char16_t* line : lines) c->AddYoureiStr(W(line), 0);
    list.push_back(c);
    return c;
  }
  std::vector<std::unique_ptr<CYoureiComment>> owned;
  std::vector<CYoureiComment*> list;
};

class HomonymWindowTest : public quibtest::CandidateSideTest {
 protected:
  void SetUp() override {
    // The base must run first, since context_ is used below; if it fails, the macro returns here
    // instead of letting the rest work on a missing context.
    ASSERT_NO_FATAL_FAILURE(CandidateSideTest::SetUp());
    auto* sizes = reinterpret_cast<tag_WindowSizeState*>(lpShared_Common->YoureiCmnt);
    // All four stored sizes start at -1, so no test begins with a width or height that another one
    // stored.
    sizes->HorzSize[0] = sizes->HorzSize[1] = sizes->VertSize[0] = sizes->VertSize[1] = -1;
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    // The private block must be large enough for _tagQUIBINFO before it is cast to it. Resizing
    // may give back a different handle, so the result is stored again.
    input->hPrivate = ImmReSizeIMCC(input->hPrivate, sizeof(_tagQUIBINFO));
    auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
    // The comment marks: opening 16 bytes, closing 32 bytes into the record.
    std::u16string marks(24, u'\0');
    // A char16_t is two bytes, so index 8 is byte 16 and index 16 is byte 32. The zeros that
    // follow end each mark as a one-character string.
    marks[8] = u'【';
    marks[16] = u'】';
    marks_ = marks;
    // The record keeps a bare pointer, so the buffer lives in a member of the fixture; assigning
    // marks_ again during a test could leave the pointer dangling.
    info->pCommentMark = marks_.data();
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context_);
  }
  void TearDown() override {
    // The window goes first, while the candidate window and the context that the base class set up
    // still exist.
    window_.reset();
    CandidateSideTest::TearDown();
  }
  // The window made as the candidate window makes it, 350 x 300 first.
  FixedHomonym& Make(int vertical = 0) {
    window_ = std::make_unique<FixedHomonym>();
    // The accessor, the owner windows and the direction are all set before Create, so they are in
    // place for anything the window does while it is being created.
    window_->SetCandAccessor(&accessor_);
    window_->SetCandWnd(cand_);
    window_->m_hSvrWnd = ui_;
    window_->m_bVertical = vertical;
    window_->Create(nullptr, cand_, cszUICommentClassName, 0x88800000, nullptr, 0, 0);
    EXPECT_TRUE(window_->IsWindow());
    // The qualified name calls the base class's move directly, skipping any override in the
    // derived classes, so the starting rectangle is exactly the one given.
    window_->CUIWnd::MoveWindow(400, 100, 350, 300, FALSE);
    return *window_;
  }
  // The window over one candidate with an example of one line.
  FixedHomonym& MakeWithOneExample() {
    accessor_.cands = {{u"甲", 1, 1}};
    // The pair (1, 1) matches the candidate's id and sub-id; that match is what gives the window
    // its single item.
    oneExample_.Add(1, 1, u"一", {u"用例"});
    FixedHomonym& w = Make();
    w.UpdateHomonym(&oneExample_.list, 0);
    return w;
  }
  // The contents drawn on a canvas; what was written.
  std::vector<std::u16string> Draw() {
    // Clearing first means the result holds this drawing only. The mouse tests also call it for
    // its effect on the window: they read m_vItemPos after a drawing.
    window_->written.clear();
    quibtest::Canvas canvas(800, 800);
    window_->drawCommentStrings(window_->m_hWnd, canvas.dc);
    return window_->written;
  }
  RECT Rect() {
    RECT r{};
    window_->GetWindowRect(&r);
    return r;
  }
  // A press reaches the window as WM_SETCURSOR, with hit-test code 1 (HTCLIENT) in the low word
  // and the button message in the high word. That message carries no position, so the cursor has
  // to be placed first.
  void Press(POINT at, UINT message) {
    SetCursorPos(at.x, at.y);
    SendMessageA(window_->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_->m_hWnd), MAKELPARAM(1, message));
  }
  // The handler is called directly with zero arguments, so the point can only come from the
  // cursor, in screen coordinates.
  void Drag(POINT to) {
    SetCursorPos(to.x, to.y);
    window_->OnMouseMove(0, 0);
  }
  void Release(POINT at) {
    SetCursorPos(at.x, at.y);
    window_->OnLButtonUp(0, 0);
  }

  std::u16string marks_;
  FakeListAccessor accessor_;
  Comments oneExample_;
  // Declared last, so it would be destroyed before the accessor and the examples it was given
  // pointers to, even without the reset in TearDown.
  std::unique_ptr<FixedHomonym> window_;
};

TEST(HomonymSubstitute, TheTextNamesTheReplacedCandidateAndTheLineOfItsComment) {
  const struct {
    const char16_t* comment;
    int line;
    const char16_t* expected;  // null: none
  } cases[] = {
      {u"一行目\n二行目\n三行目", 1, u"候補【二行目】の置換候補"},
      {u"一行目\n二行目", 0, u"候補【一行目】の置換候補"},
      {u"一行目\n二行目", 2, nullptr},  // the comment has fewer lines
      {u"一行目\n\n三行目", 1, nullptr},  // an empty line
      {u"", 0, nullptr},
  };
  for (const auto& c : cases) {
    // The text is a new array that the caller owns, hence the array form of unique_ptr.
    std::unique_ptr<WCHAR[]> text(CHomonymWnd::createSubstCmnt(W(u"候補"), W(c.comment), c.line, W(u"【"), W(u"】")));
    if (!c.expected) {
      EXPECT_EQ(nullptr, text.get()) << c.line;
    } else {
      EXPECT_EQ(std::u16string(c.expected), U(text.get()));
    }
  }
  EXPECT_EQ(nullptr, CHomonymWnd::createSubstCmnt(W(u"候補"), W(u"注"), 0, nullptr, W(u"】")));
}

TEST_F(HomonymWindowTest, ItemsFollowTheCandidatesWithOneItemForAPairOfIdsAndTheSubstitutesComment) {
  // Candidates 1 and 2 share an example; candidate 4 stands in for
  // candidate 3 (id 3) with line 2 of its comment (sub-id 2).
  accessor_.cands = {{u"会う", 1, 1},
                     {u"合う", 1, 1},
                     {u"遭う", 2, 1, 0, u"出会う\n災難に遭う"},
                     {u"逢う", 3, 2, 1}};
  // A substitute's id is a candidate's position counted from 1, and its sub-id a line counted from
  // 1. So 逢う with (3, 2) points at 遭う and the second line of its comment, although 遭う itself has
  // example id 2.
  Comments examples;
  examples.Add(1, 1, u"会う・合う", {u"人に会う"});
  examples.Add(2, 1, u"遭う", {u"事故に遭う"});
  FixedHomonym& w = Make();
  w.UpdateHomonym(&examples.list, 0);
  ASSERT_EQ(1u, w.SubstCount());
  // Two examples and one substitute make three items from four candidates, with the substitute
  // after the examples.
  EXPECT_EQ(3, w.UICmnt_GetDataCount());
  EXPECT_EQ(1, w.UICmnt_GetDataID(0));
  EXPECT_EQ(2, w.UICmnt_GetDataID(1)) << "candidate 2 repeats candidate 1's pair: no item of its own";
  EXPECT_EQ(3, w.UICmnt_GetDataID(2));
  EXPECT_EQ(std::u16string(u"逢う"), U(w.UICmnt_GetTitleString(2))) << "the substitute's own string heads it";
  EXPECT_EQ(std::u16string(u"遭う【災難に遭う】の置換候補"), U(w.UICmnt_GetCommentString(2, 0)));
  // The arguments are item, id, sub-id and the substitute flag. The flag keeps a substitute's (3,
  // 2) apart from a usage example that might carry the same pair.
  EXPECT_TRUE(w.UICmnt_CompareData(2, 3, 2, 1));
  EXPECT_FALSE(w.UICmnt_CompareData(2, 3, 2, 0)) << "a substitute is not a usage example";
  EXPECT_EQ(-1, w.UICmnt_GetDataID(3)) << "no item";
  EXPECT_EQ(0, w.UICmnt_GetTitleLen(3));
}

TEST_F(HomonymWindowTest, SubstitutesAreRebuiltForAnotherVectorOrOrderAndKeptOtherwise) {
  accessor_.cands = {{u"甲", 0, 0, 0, u"注一"}, {u"乙", 1, 1, 1}};
  Comments examples, others;
  examples.Add(5, 1, u"例", {u"用例"});
  // Same content as examples, so the only thing that can trigger the rebuild further down is the
  // vector's identity.
  others.Add(5, 1, u"例", {u"用例"});
  FixedHomonym& w = Make();
  w.UpdateHomonym(&examples.list, 0);
  const CYoureiComment* first = w.getYoureiCmntAt(0, 2);
  ASSERT_NE(nullptr, first);
  w.UpdateHomonym(&examples.list, 0);
  EXPECT_EQ(first, w.getYoureiCmntAt(0, 2)) << "same vector, same order: kept";
  w.UpdateHomonym(&others.list, 0);
  const CYoureiComment* second = w.getYoureiCmntAt(0, 2);
  EXPECT_NE(first, second) << "another vector";
  // The vector stays the same here, so only the changed sort state can cause the rebuild. It
  // matters because a substitute refers to its candidate by position, which sorting can change.
  accessor_.sort = 1;
  w.UpdateHomonym(&others.list, 0);
  EXPECT_NE(second, w.getYoureiCmntAt(0, 2)) << "the list sorted otherwise";
}

TEST_F(HomonymWindowTest, TheWindowKeepsItsOwnCopyOfTheExamples) {
  accessor_.cands = {{u"甲", 1, 1}};
  // Held on the heap so that it can be freed in the middle of the test while the window lives on.
  auto examples = std::make_unique<Comments>();
  examples->Add(1, 1, u"見出し", {u"用例の行"});
  FixedHomonym& w = Make();
  w.UpdateHomonym(&examples->list, 0);
  examples.reset();  // the engine freed its comments
  EXPECT_EQ(std::u16string(u"用例の行"), U(w.UICmnt_GetCommentString(0, 0)));
}

TEST_F(HomonymWindowTest, TheCopyHasNoHeadingAndEndsEveryLineWithCrLf) {
  accessor_.cands = {{u"甲", 1, 1}, {u"乙", 2, 1}};
  Comments examples;
  examples.Add(1, 1, u"見出し一", {u"行一", u"行二"});
  examples.Add(2, 1, u"見出し二", {u"行三"});
  FixedHomonym& w = Make();
  w.UpdateHomonym(&examples.list, 0);
  // Makes the first example current by id, sub-id and substitute flag. The copy of the current
  // item then has two lines, the copy of all items three, and neither contains a heading.
  w.SetCurrentID(1, 1, 0);
  std::unique_ptr<WCHAR[]> current(w.UICmnt_GetCurrentCommentData());
  EXPECT_EQ(std::u16string(u"行一\r\n行二\r\n"), U(current.get()));
  std::unique_ptr<WCHAR[]> all(w.UICmnt_GetAllCommentData());
  EXPECT_EQ(std::u16string(u"行一\r\n行二\r\n行三\r\n"), U(all.get()));
  w.SetCurrentID(9, 9, 0);
  // No item has the pair (9, 9), so the result is null and there is no array to free.
  EXPECT_EQ(nullptr, w.UICmnt_GetCurrentCommentData());
  EXPECT_EQ(0, w.CopyDataToClipboard()) << "nothing current: nothing copied";
}

TEST_F(HomonymWindowTest, OnePageKeepsTheScrollBarHiddenAndTheFirstOverflowShowsIt) {
  accessor_.cands = {{u"甲", 1, 1}, {u"乙", 2, 1}};
  Comments examples;
  examples.Add(1, 1, u"一", {u"短い用例"});
  examples.Add(2, 1, u"二", {u"短い用例"});
  FixedHomonym& w = Make();
  w.UpdateHomonym(&examples.list, 0);
  // The first update lays out on the 350 x 300 window and may resize it; the second starts from
  // the resulting size, and the checks below must hold for that settled state.
  w.UpdateHomonym(&examples.list, 0);  // laid out on its own size
  EXPECT_EQ(1, w.GetPageCount());
  EXPECT_FALSE(w.isScrollBarVisible());
  EXPECT_EQ(2, w.GetPageRows()) << "one page: the unit is the item count";
  // Text is 12 pixels high with 2 more per row. Each of the two items has a title and one line, so
  // four rows take 56 pixels plus the margins.
  const int oneRow = 12 + 2;
  int L = 0, T = 0, R = 0, B = 0, l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(w.getWindowMainMargin(&L, &T, &R, &B));
  ASSERT_TRUE(w.getMainContentsMargin(&l, &t, &r, &b));
  EXPECT_EQ(T + B + t + b + 4 * oneRow, Rect().bottom - Rect().top) << "as tall as its rows";

  Comments many;
  // Forty items of three rows come to 120 rows, or 1680 pixels at 14 each, far more than the small
  // list before it.
  for (SHORT id = 1; id <= 40; ++id) many.Add(id, 1, u"見出し", {u"用例の行", u"二行目"});
  accessor_.cands.clear();
  for (int id = 1; id <= 40; ++id) accessor_.cands.push_back({u"候補", id, 1});
  w.UpdateHomonym(&many.list, 0);
  EXPECT_GT(w.GetPageCount(), 1);
  EXPECT_TRUE(w.isScrollBarVisible()) << "the overflow shows the bar";
  // The pass ran again over the narrower contents: the last page's end is
  // the count, another page's one past the next page's first item.
  const int last = w.GetPageCount() - 1;
  EXPECT_EQ(40u, LOWORD(w.UICmnt_GetPageEnd(last)));
  // If page 1 started at item 9, page 0 would end at 10. The item number is in the low word, so
  // LOWORD is needed on both sides.
  EXPECT_EQ(LOWORD(w.UICmnt_GetPageStart(1)) + 1, LOWORD(w.UICmnt_GetPageEnd(0)));
  EXPECT_EQ(0u, w.UICmnt_GetPageStart(0));
}

TEST_F(HomonymWindowTest, PagingStopsAtBothEndsAndTheThumbMovesByWholePages) {
  Comments many;
  for (SHORT id = 1; id <= 40; ++id) many.Add(id, 1, u"見出し", {u"用例の行"});
  for (int id = 1; id <= 40; ++id) accessor_.cands.push_back({u"候補", id, 1});
  FixedHomonym& w = Make();
  w.UpdateHomonym(&many.list, 0);
  ASSERT_GT(w.GetPageCount(), 2);
  const int rows = w.GetPageRows();
  ASSERT_GT(rows, 0);
  w.OnVScroll(MAKELONG(SB_PAGEUP, 0), 0);
  EXPECT_EQ(0, w.GetCurPage()) << "up on the first page";
  w.OnVScroll(MAKELONG(SB_PAGEDOWN, 0), 0);
  EXPECT_EQ(1, w.GetCurPage());
  // With 8 rows to a page the thumb goes to 12, past page 1's start at 8 but short of page 2's at
  // 16, so the page must not change.
  w.OnVScroll(MAKELONG(SB_THUMBTRACK, rows + rows / 2), 0);
  EXPECT_EQ(1, w.GetCurPage()) << "a thumb track of less than a page";
  // Fifty steps are more than forty items can fill pages, so the loop is sure to run into the end
  // and push against it.
  for (int i = 0; i < 50; ++i) w.OnVScroll(MAKELONG(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(w.GetPageCount() - 1, w.GetCurPage()) << "down on the last page";
  // Forced to zero to reach the guard. The window is on its last page, where a line up would
  // otherwise move back, so the unchanged page shows that nothing scrolled.
  w.m_nPageRows = 0;
  EXPECT_EQ(0, w.OnVScroll(MAKELONG(SB_LINEUP, 0), 0)) << "no rows per page: nothing scrolls";
  EXPECT_EQ(w.GetPageCount() - 1, w.GetCurPage());
}

TEST_F(HomonymWindowTest, RowsKeepBracketsWithTheirTextAndSurrogatePairsWhole) {
  accessor_.cands = {{u"甲", 1, 1}};
  // 20 characters fit a row of this window (contents minus the lead).
  FixedHomonym& w = Make();
  // A one-character example is laid out first because the width of the contents is read from the
  // window after an update.
  Comments probe;
  probe.Add(1, 1, u"見", {u"あ"});
  w.UpdateHomonym(&probe.list, 0);
  RECT contents{};
  ASSERT_TRUE(w.getContentsRect(&contents));
  // The lead takes 17 pixels and a character 10, so contents 217 pixels wide would hold (217 - 17)
  // / 10 = 20 characters.
  const int perRow = ((contents.right - contents.left) - (10 + 7)) / 10;
  ASSERT_GT(perRow, 5);
  auto filler = [](int n) { return std::u16string(static_cast<size_t>(n), u'あ'); };
  // The filler puts the critical character exactly at the cut. In the last case perRow - 1
  // characters plus one pair fill a row, while a cut after perRow WCHARs would fall between the
  // two halves of that pair.
  const struct {
    std::u16string line;
    const char* what;
  } cases[] = {
      {filler(perRow - 1) + u"「かぎ」", "an opening bracket moves to the next row"},
      {filler(perRow) + u"。です", "a full stop stays with the text before it"},
      {filler(perRow - 1) + u"え」です", "a closing bracket stays with the text before it"},
      {filler(perRow - 1) + u"𠮷𠮷𠮷", "a surrogate pair is one unit"},
  };
  for (const auto& c : cases) {
    Comments examples;
    examples.Add(1, 1, u"見出し", {c.line.c_str()});
    w.UpdateHomonym(&examples.list, 0);
    const std::vector<std::u16string> out = Draw();
    ASSERT_GE(out.size(), 3u) << c.what << ": the title and two rows";
    std::u16string joined;
    // Entry 0 is the title, so rows start at 1. All the checks run on every row of every case, and
    // the empty check must come before front() and back().
    for (size_t k = 1; k < out.size(); ++k) {
      const std::u16string& row = out[k];
      ASSERT_FALSE(row.empty());
      EXPECT_NE(u'「', row.back()) << c.what;
      EXPECT_NE(u'。', row.front()) << c.what;
      EXPECT_NE(u'」', row.front()) << c.what;
      EXPECT_FALSE(row.front() >= 0xDC00 && row.front() <= 0xDFFF) << c.what;
      joined += row;
    }
    // Joining the rows must give the line back exactly, which catches a cut that drops or repeats
    // a character around a moved bracket.
    EXPECT_EQ(c.line, joined) << c.what << ": nothing lost";
  }
}

TEST_F(HomonymWindowTest, ATitleTooLongForItsStripEndsInDots) {
  accessor_.cands = {{u"甲", 1, 1}};
  FixedHomonym& w = Make();
  Comments probe;
  probe.Add(1, 1, u"見", {u"あ"});
  w.UpdateHomonym(&probe.list, 0);
  RECT contents{};
  ASSERT_TRUE(w.getContentsRect(&contents));
  // The title strip loses 6 pixels: contents 206 wide would fit 20 characters, and the title is
  // made 25 long so that it must be shortened.
  const int fits = (contents.right - contents.left - 6) / 10;
  const std::u16string longTitle(static_cast<size_t>(fits + 5), u'題');
  Comments examples;
  examples.Add(1, 1, longTitle.c_str(), {u"用例"});
  w.UpdateHomonym(&examples.list, 0);
  const std::vector<std::u16string> out = Draw();
  ASSERT_FALSE(out.empty());
  const std::u16string& title = out[0];
  ASSERT_GE(title.size(), 3u);
  EXPECT_EQ(u"･･･", title.substr(title.size() - 3));
  // The dots count towards the width too; the shortened title with its 6 pixels must still fit the
  // contents.
  EXPECT_LE(10 * static_cast<int>(title.size()) + 6, contents.right - contents.left);
  EXPECT_EQ(std::u16string(u"用例"), out[1]);
}

TEST_F(HomonymWindowTest, APointOnAnItemsStartBelongsToTheItemBeforeIt) {
  accessor_.cands = {{u"甲", 1, 1}, {u"乙", 2, 1}, {u"丙", 3, 1}};
  Comments examples;
  examples.Add(1, 1, u"一", {u"用例"});
  examples.Add(2, 1, u"二", {u"用例"});
  examples.Add(3, 1, u"三", {u"用例"});
  FixedHomonym& w = Make();
  w.UpdateHomonym(&examples.list, 0);
  // Item positions are read only after a drawing.
  Draw();
  ASSERT_EQ(3u, w.m_vItemPos.size());
  RECT contents{};
  w.getContentsRect(&contents);
  const LONG x = contents.left + 10;
  EXPECT_EQ(-1, w.getListNoFromPt(w.m_hWnd, POINT{x, w.m_vItemPos[0]})) << "nothing before the first item";
  EXPECT_EQ(0, w.getListNoFromPt(w.m_hWnd, POINT{x, w.m_vItemPos[0] + 1}));
  EXPECT_EQ(0, w.getListNoFromPt(w.m_hWnd, POINT{x, w.m_vItemPos[1]})) << "on item 1's start";
  EXPECT_EQ(1, w.getListNoFromPt(w.m_hWnd, POINT{x, w.m_vItemPos[1] + 1}));
  // An item of one title and one line is 28 pixels high, so 20 below its start is still inside the
  // last item.
  EXPECT_EQ(2, w.getListNoFromPt(w.m_hWnd, POINT{x, w.m_vItemPos[2] + 20}));
  // The height alone would give item 1; the point is refused because it lies right of the
  // contents.
  EXPECT_EQ(-1, w.getListNoFromPt(w.m_hWnd, POINT{contents.right + 5, w.m_vItemPos[1] + 1})) << "outside";
}

TEST_F(HomonymWindowTest, AReleaseOverThePressedItemSelectsItsCandidateAndOverAnotherNothing) {
  accessor_.cands = {{u"甲", 1, 1}, {u"乙", 2, 1}};
  Comments examples;
  examples.Add(1, 1, u"一", {u"用例"});
  examples.Add(2, 1, u"二", {u"用例"});
  FixedHomonym& w = Make();
  w.UpdateHomonym(&examples.list, 0);
  w.ShowWindow(SW_SHOWNOACTIVATE);
  Draw();
  ASSERT_EQ(2u, w.m_vItemPos.size());
  RECT contents{};
  w.getContentsRect(&contents);
  auto at = [&](int item) {
    // Three pixels below the start, because the start itself still counts as the item before. The
    // point is then turned into screen coordinates, which the cursor helpers expect.
    POINT p{contents.left + 20, w.m_vItemPos[static_cast<size_t>(item)] + 3};
    w.ClientToScreen(&p);
    return p;
  };
  Press(at(0), WM_LBUTTONDOWN);
  EXPECT_EQ(0, w.GetPressedPart());
  Release(at(1));
  EXPECT_TRUE(accessor_.picked.empty()) << "released over another item";
  Press(at(1), WM_LBUTTONDOWN);
  Release(at(1));
  // Exactly one pick, by candidate index, from the second press; the first press and its release
  // elsewhere left nothing behind.
  EXPECT_EQ(std::vector<int>{1}, accessor_.picked);
  EXPECT_EQ(-1, w.GetPressedPart());
}

// The outline drawn at the press goes with the first move of a caption
// drag, and the release leaves no outline on the screen.
TEST_F(HomonymWindowTest, ACaptionDragMovesAnOutlineAndThenTheWindow) {
  FixedHomonym& w = MakeWithOneExample();
  w.ShowWindow(SW_SHOWNOACTIVATE);
  RECT caption{};
  w.getRectCaptionArea(w.m_hWnd, &caption);
  POINT grab{caption.left + 5, (caption.top + caption.bottom) / 2};
  w.ClientToScreen(&grab);
  const RECT before = Rect();
  Press(grab, WM_LBUTTONDOWN);
  ASSERT_EQ(CMNTHIT_CAPTION, w.GetPressedPart());
  RECT outline = quibtest::DragOutline();
  EXPECT_TRUE(EqualRect(&before, &outline)) << "drawn at the press";
  Drag(POINT{grab.x + 30, grab.y + 20});
  // The outline must move by the cursor's own offset, (30, 20), and not jump so that its corner
  // meets the cursor.
  RECT expected = before;
  OffsetRect(&expected, 30, 20);
  outline = quibtest::DragOutline();
  EXPECT_TRUE(EqualRect(&expected, &outline)) << "moved with the cursor, alone";
  Release(POINT{grab.x + 30, grab.y + 20});
  EXPECT_TRUE(quibwin::testing::DragBands().empty()) << "the release takes the outline away";
  EXPECT_EQ(expected.left, Rect().left);
  EXPECT_EQ(expected.top, Rect().top);
}

TEST_F(HomonymWindowTest, ResizingStopsAtTwoHundredAlongAndFiveRowsAcross) {
  FixedHomonym& w = MakeWithOneExample();
  // The update may have resized the window to fit its one example, so a known size is set again to
  // leave room for shrinking.
  w.CUIWnd::MoveWindow(400, 100, 350, 300, FALSE);
  w.ShowWindow(SW_SHOWNOACTIVATE);
  int L = 0, T = 0, R = 0, B = 0;
  ASSERT_TRUE(w.getWindowMainMargin(&L, &T, &R, &B));
  const RECT before = Rect();
  // The bottom-right corner, pulled far up and left.
  Press(POINT{before.right - 1, before.bottom - 1}, WM_LBUTTONDOWN);
  ASSERT_NE(32512, w.GetCursorID()) << "a frame cursor";
  Drag(POINT{before.right - 40, before.bottom - 40});
  Drag(POINT{before.left + 5, before.top + 5});
  // The limit of 200 applies to the contents, so the window's margins are added to it; across, the
  // limit is five rows plus margins.
  EXPECT_EQ(L + R + 200, w.m_rcDrag.right - w.m_rcDrag.left);
  EXPECT_EQ(T + B + 5 * w.GetRowHeight(), w.m_rcDrag.bottom - w.m_rcDrag.top);
  const RECT outline = w.m_rcDrag;
  // One pixel further each way, too little to count as a move, so the outline saved just above
  // must stay.
  Drag(POINT{before.left + 6, before.top + 6});
  EXPECT_EQ(outline.right, w.m_rcDrag.right) << "within two pixels: ignored";
  const RECT shown = quibtest::DragOutline();
  EXPECT_TRUE(EqualRect(&outline, &shown)) << "the outline alone, the one drawn at the press gone";
  Release(POINT{before.left + 6, before.top + 6});
  EXPECT_TRUE(quibwin::testing::DragBands().empty()) << "the release takes the outline away";
  EXPECT_EQ(before.left, Rect().left) << "the left edge stays";
  EXPECT_EQ(L + R + 200, Rect().right - Rect().left);
  const INT* remembered = w.GetWindowSize();
  // What is stored is the contents' extent, 200, without the margins that the window's own width
  // includes.
  EXPECT_EQ(200, remembered[0]) << "the size is remembered for the next opening";
}

TEST_F(HomonymWindowTest, AShowIsDelayedAndNothingHappensWhileVisible) {
  FixedHomonym& w = MakeWithOneExample();
  // Argument 0 starts the long delay and 1 the short one, each with its own timer field; the
  // nonzero result tells that a timer was started.
  EXPECT_NE(0u, w.Show(0));
  EXPECT_NE(0u, w.m_nLongDelayTimer);
  EXPECT_NE(0u, w.Show(1));
  EXPECT_NE(0u, w.m_nShortDelayTimer);
  w.QuitUICmnt();
  EXPECT_EQ(0u, w.m_nLongDelayTimer);
  w.ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_EQ(0u, w.Show(0)) << "already visible";
  EXPECT_EQ(0u, w.m_nLongDelayTimer);
  // A short delay that ends with the mouse away from the candidates shows
  // nothing more; the window stays as it is.
  w.ShowWindow(SW_HIDE);
  w.Show(1);
  SetCursorPos(900, 700);
  // The handler is called directly, so the test doesn't wait for the delay. It must clear the
  // timer field even when it decides not to show the window.
  w.OnTimer(CUICmntWnd::kShortDelayTimer, 0);
  EXPECT_EQ(0u, w.m_nShortDelayTimer);
  EXPECT_FALSE(w.IsWindowVisible());
}

}  // namespace
