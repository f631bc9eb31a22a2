// The composition windows over the off-screen window layer: the layout of
// the display composition into line windows from the application's form
// and into the default window below it, their painting, the candidate
// point they hand the context, the mouse escapes and the composition menu.
// Extents come from the layer's own measuring in the composition font, so
// the cases are built from measured widths.
#include "ui/comp_str_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/custom_data.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "support/hosted_test.h"
#include "support/offscreen_canvas.h"
#include "support/signed_context.h"
#include "ui/comp_menu.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_color.h"
#include "ui/ui_extra.h"

namespace {

int g_compositionFull = 0;

LRESULT ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IME_COMPOSITIONFULL) ++g_compositionFull;
  return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<std::pair<UINT, DWORD>> g_escapes;

LRESULT RecordEscape(HIMC, UINT escape, LPVOID data) {
  g_escapes.emplace_back(escape, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(data)));
  return 1;
}

class CompStrWindows : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    ASSERT_EQ(1, UIInit());
    WNDCLASSEXA app{};
    app.cbSize = sizeof app;
    app.lpfnWndProc = ApplicationProc;
    app.lpszClassName = "CompTestApplication";
    RegisterClassExA(&app);
    context_ = ImmCreateContext();
    ASSERT_NE(nullptr, context_);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    quibtest::SignPrivateBlock(input);
    ImmUnlockIMCC(input->hPrivate);
    input->lfFont.A.lfHeight = -16;
    // The application's window at (50, 60), 200 x 100, without a frame.
    app_ = CreateWindowExA(0, "CompTestApplication", "", WS_POPUP | WS_VISIBLE, 50, 60, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
    input->hWnd = app_;
    ImmUnlockIMC(context_);
    ui_ = CreateWindowExA(0, "QUIB20UI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, ui_);
    SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
    block_ = UIExtraOf(ui_);
    g_compositionFull = 0;
    g_escapes.clear();
    comp_str_testing::ResetMouse();
  }
  void TearDown() override {
    ImmSetImeEscape(nullptr);
    if (ui_ && IsWindow(ui_)) DestroyWindow(ui_);
    DestroyWindow(app_);
    ImmDestroyContext(context_);
    UnregisterClassA("CompTestApplication", nullptr);
    UIDeInit();
  }

  // The display composition: text, one attribute a unit, the input mark.
  void Compose(const std::u16string& text, std::vector<BYTE> attributes = {}, bool mark = false, DWORD cursor = 0,
               DWORD delta = 0) {
    attributes.resize(text.size(), 0);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->hCompStr = ImmReSizeIMCC(input->hCompStr, sizeof(QuibCompStrBlock));
    auto* b = static_cast<QuibCompStrBlock*>(ImmLockIMCC(input->hCompStr));
    std::memset(b, 0, sizeof *b);
    b->header.dwSize = sizeof *b;
    b->header.dwCompStrLen = static_cast<DWORD>(text.size());
    b->header.dwPrivateOffset = offsetof(QuibCompStrBlock, wide);
    b->header.dwPrivateSize = sizeof b->wide;
    COMPOSITIONSTRING& w = b->wide.header;
    w.dwSize = sizeof b->wide;
    w.dwCompStrOffset = offsetof(QuibWideCompStr, wzCompStr);
    w.dwCompStrLen = static_cast<DWORD>(text.size() * sizeof(WCHAR));
    w.dwCompAttrOffset = offsetof(QuibWideCompStr, abCompAttr);
    w.dwCompAttrLen = static_cast<DWORD>(attributes.size());
    w.dwCursorPos = cursor;
    w.dwDeltaStart = delta;
    w.dwPrivateOffset = offsetof(QuibWideCompStr, clauses);
    w.dwPrivateSize = sizeof b->wide.clauses;
    if (!text.empty()) {
      std::memcpy(b->wide.wzCompStr, text.data(), text.size() * sizeof(WCHAR));
      std::memcpy(b->wide.abCompAttr, attributes.data(), attributes.size());
    }
    b->wide.clauses.dwFontNameSize = mark ? 1 : 0;
    ImmUnlockIMCC(input->hCompStr);
    ImmUnlockIMC(context_);
  }
  // The application's composition form (client coordinates).
  void Form(DWORD style, POINT at, RECT area = RECT{0, 0, 200, 100}) {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    input->cfCompForm.dwStyle = style;
    input->cfCompForm.ptCurrentPos = at;
    input->cfCompForm.rcArea = area;
    ImmUnlockIMC(context_);
  }
  // Starts the composition as the framework does and lays it out.
  void Start() {
    SendMessageA(ui_, WM_IME_STARTCOMPOSITION, 0, 0);
    ASSERT_TRUE(IsWindow(block_->aCompLine[0].hWnd));
  }
  // The extent of a text in the font a composition window draws with, as
  // the composition measures it.
  SIZE Extent(HWND window, const std::u16string& text) {
    HDC dc = GetDC(window);
    HUCSDC ucs = UCSCreateDCU(dc);
    HANDLE old = UCSSelectFont(ucs, reinterpret_cast<HANDLE>(GetWindowLongA(window, kCompLongFont)));
    SIZE size{};
    UIComp_GetTextExtentPoint32W(ucs, text.data(), static_cast<int>(text.size()), &size);
    UCSSelectFont(ucs, old);
    UCSDeleteDCU(ucs);
    ReleaseDC(window, dc);
    return size;
  }
  SIZE LineExtent(const std::u16string& text) { return Extent(block_->aCompLine[0].hWnd, text); }
  int Units(int line) { return static_cast<int>(GetWindowLongA(block_->aCompLine[line].hWnd, kCompLongCount)); }
  int First(int line) { return static_cast<int>(GetWindowLongA(block_->aCompLine[line].hWnd, kCompLongFirst)); }
  bool Shown(int line) {
    HWND w = block_->aCompLine[line].hWnd;
    return w && IsWindow(w) && IsWindowVisible(w) && block_->aCompLine[line].bShow == 1;
  }
  CANDIDATEFORM CandidateForm() {
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    const CANDIDATEFORM form = input->cfCandForm[0];
    ImmUnlockIMC(context_);
    return form;
  }

  HIMC context_ = nullptr;
  HWND app_ = nullptr;
  HWND ui_ = nullptr;
  _tagUIEXTRA* block_ = nullptr;
};

TEST_F(CompStrWindows, LinesTakeWhatFitsFromTheFormsPoint) {
  const std::u16string text = u"あいうえお";
  Compose(text);
  Form(CFS_POINT, POINT{10, 10});
  Start();
  const int whole = LineExtent(text).cx;
  const int four = LineExtent(u"あいうえ").cx;
  const int height = LineExtent(text).cy;
  ASSERT_GT(whole, four);
  ASSERT_LT(whole, 200);

  // An exact fit takes one line window.
  Form(CFS_POINT, POINT{200 - whole, 10});
  ASSERT_EQ(1, MoveCompWindow(block_, context_, 0, 0));
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(5, Units(0));
  EXPECT_EQ(250, block_->aCompLine[0].rc.right);
  EXPECT_TRUE(block_->aCompLine[1].hWnd == nullptr || !Shown(1));
  RECT at{};
  GetWindowRect(block_->aCompLine[0].hWnd, &at);
  EXPECT_EQ(250 - whole, at.left);
  EXPECT_EQ(70, at.top);

  // One pixel less: the last character starts the next line at the area's
  // left edge.
  Form(CFS_POINT, POINT{200 - whole + 1, 10});
  MoveCompWindow(block_, context_, 0, 0);
  EXPECT_EQ(4, Units(0));
  EXPECT_EQ(250 - whole + 1 + four, block_->aCompLine[0].rc.right);
  ASSERT_TRUE(Shown(1));
  EXPECT_EQ(4, First(1));
  EXPECT_EQ(1, Units(1));
  EXPECT_EQ(50, block_->aCompLine[1].rc.left);
  EXPECT_EQ(70 + height, block_->aCompLine[1].rc.top);

  // A surrogate pair at the split moves whole.
  const std::u16string pair = u"あいう\U0002000B";
  Compose(pair);
  const int three = LineExtent(u"あいう").cx;
  Form(CFS_POINT, POINT{200 - (LineExtent(pair).cx - 1), 10});
  MoveCompWindow(block_, context_, 0, 0);
  EXPECT_EQ(3, Units(0));
  EXPECT_EQ(3, First(1));
  EXPECT_EQ(2, Units(1));
  EXPECT_GE(LineExtent(pair).cx - 1, three);

  // At the right edge a point form still takes one character; a rectangle
  // form leaves the first line out and its window shows the next line.
  Compose(text);
  Form(CFS_POINT, POINT{200, 10});
  MoveCompWindow(block_, context_, 0, 0);
  EXPECT_EQ(1, Units(0));
  EXPECT_EQ(250, block_->aCompLine[0].rc.left);
  Form(CFS_RECT, POINT{200, 10}, RECT{0, 0, 200, 100});
  MoveCompWindow(block_, context_, 0, 0);
  EXPECT_EQ(0, First(0));
  EXPECT_EQ(5, Units(0));
  EXPECT_EQ(50, block_->aCompLine[0].rc.left);
  EXPECT_EQ(70 + height, block_->aCompLine[0].rc.top);
  EXPECT_TRUE(block_->aCompLine[1].hWnd == nullptr || !Shown(1));
  EXPECT_FALSE(IsWindowVisible(block_->hWndDefComp)) << "the default window stays hidden";

  // An empty composition hides every window.
  Compose(u"");
  MoveCompWindow(block_, context_, 0, 0);
  EXPECT_FALSE(Shown(0));
}

TEST_F(CompStrWindows, PassingTheBottomTellsTheApplicationOncePerLayout) {
  Compose(u"あいうえおかきくけこさしすせそたちつてと");
  Form(CFS_POINT, POINT{150, 10});
  Start();
  const int height = LineExtent(u"あ").cy;
  // The second line passes the bottom.
  Form(CFS_POINT, POINT{150, 100 - height - 1});
  MoveCompWindow(block_, context_, 0, 0);
  EXPECT_EQ(1, g_compositionFull);
  EXPECT_TRUE(Shown(1)) << "a second overflow in the same layout is accepted";
  MoveCompWindow(block_, context_, 0, 0);
  EXPECT_EQ(2, g_compositionFull);
}

TEST_F(CompStrWindows, TheDefaultWindowBelowTheApplication) {
  Compose(u"あいう", {}, true);
  Form(CFS_DEFAULT, POINT{0, 0});
  Start();
  SendMessageA(ui_, WM_IME_COMPOSITION, 0, GCS_COMPSTR);
  HWND window = block_->hWndDefComp;
  ASSERT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(1, block_->bDefCompShow);
  EXPECT_FALSE(Shown(0));
  RECT outer{}, client{}, work{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(50, outer.left);
  EXPECT_EQ(161, outer.top);
  const int unit = 2 * SysCharWidth;
  const int nonClient = (outer.right - outer.left) - client.right;
  const int chars = std::min(25, static_cast<int>((work.right - work.left - nonClient) / unit));
  EXPECT_EQ(chars * unit, client.right) << "at most 25 full-width characters a line";
  // The text with its input mark fits one line: one line and one more.
  const int width = Extent(window, u"あいう_").cx;
  EXPECT_EQ((width / client.right + 1) * htWin1, client.bottom);

  // Drawn on the background of colour record 0, the text inked; the
  // candidate point goes below the first character while there is no
  // candidate window.
  COLORDATA colours[40];
  LoadDefaultColorData(colours, nullptr);
  quibtest::Canvas canvas(client.right, client.bottom);
  PaintCompString(window, canvas.dc, context_, 0);
  EXPECT_EQ(colours[0].crBack, canvas.At(client.right - 2, client.bottom - 2));
  int inked = 0;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < htWin1; ++y) inked += canvas.At(x, y) != colours[0].crBack;
  }
  EXPECT_GT(inked, 0);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const CANDIDATEFORM form = CandidateForm();
  EXPECT_EQ(static_cast<DWORD>(CFS_CANDIDATEPOS), form.dwStyle);
  EXPECT_EQ(origin.x - 50, form.ptCurrentPos.x);
  EXPECT_EQ(origin.y - 60 + Extent(window, u"あ").cy, form.ptCurrentPos.y);

  // The focused clause (the engine's colour 2, after a clause of colour 1)
  // takes the candidate point below its first character.
  Compose(u"あいう", {1, 2, 2});
  PaintCompString(window, canvas.dc, context_, 0);
  EXPECT_EQ(origin.x - 50 + Extent(window, u"あ").cx, CandidateForm().ptCurrentPos.x);

  SendMessageA(ui_, WM_IME_ENDCOMPOSITION, 0, 0);
  EXPECT_EQ(nullptr, block_->hWndDefComp);
}

TEST_F(CompStrWindows, ALineWindowPaintsItsRunsAndPlacesTheCandidates) {
  Compose(u"あいう", {0, 1, 2});
  Form(CFS_POINT, POINT{10, 10});
  Start();
  MoveCompWindow(block_, context_, 0, 0);
  HWND line = block_->aCompLine[0].hWnd;
  const SIZE all = LineExtent(u"あいう");
  COLORDATA colours[40];
  LoadDefaultColorData(colours, nullptr);
  quibtest::Canvas canvas(all.cx, all.cy);
  PaintCompString(line, canvas.dc, context_, 0);
  const int first = LineExtent(u"あ").cx;
  // Each run on its attribute's background.
  EXPECT_EQ(colours[0].crBack, canvas.At(0, 0));
  EXPECT_EQ(colours[1].crBack, canvas.At(first, 0));
  const CANDIDATEFORM form = CandidateForm();
  EXPECT_EQ(static_cast<DWORD>(CFS_CANDIDATEPOS), form.dwStyle);
  EXPECT_EQ(10 + LineExtent(u"あい").cx, form.ptCurrentPos.x) << "below the focused clause, colour 2";
  EXPECT_EQ(10 + all.cy, form.ptCurrentPos.y);

  // A repaint from the second character leaves the first one alone.
  canvas.Clear();
  PaintCompString(line, canvas.dc, context_, 1);
  EXPECT_EQ(RGB(255, 255, 255), canvas.At(0, 0));
  EXPECT_EQ(colours[1].crBack, canvas.At(first, 0));
}

// The display composition comes from a block the engine side writes: any
// offset or length that leaves the block reads as no text (or, for the
// attributes and the input mark, as none of them), never past it.
TEST_F(CompStrWindows, OffsetsOutsideTheBlockReadAsNothing) {
  struct Case {
    const char* what;
    void (*spoil)(QuibCompStrBlock*);
    int units;  // what the first line then shows; 0: nothing read
  };
  const Case cases[] = {
      {"a sound block", [](QuibCompStrBlock*) {}, 4},
      {"private area past the block",
       [](QuibCompStrBlock* b) { b->header.dwPrivateOffset = sizeof(QuibCompStrBlock) - 8; }, 0},
      {"private area longer than the block",
       [](QuibCompStrBlock* b) { b->header.dwPrivateSize = sizeof(QuibCompStrBlock); }, 0},
      {"private area shorter than its header", [](QuibCompStrBlock* b) { b->header.dwPrivateSize = 8; }, 0},
      {"text offset past the area", [](QuibCompStrBlock* b) { b->wide.header.dwCompStrOffset = 0xFFFFFFF0u; }, 0},
      {"text longer than the area", [](QuibCompStrBlock* b) { b->wide.header.dwCompStrLen = 0x7FFFFFFEu; }, 0},
      {"attributes past the area: drawn as input",
       [](QuibCompStrBlock* b) { b->wide.header.dwCompAttrOffset = 0xFFFFFFF0u; }, 4},
      {"the mark's area past the block: no mark",
       [](QuibCompStrBlock* b) { b->wide.header.dwPrivateOffset = 0xFFFFFFF0u; }, 3},
  };
  Form(CFS_POINT, POINT{10, 10});
  Compose(u"あいう", {}, true);
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Compose(u"あいう", {1, 1, 1}, true);
    LPINPUTCONTEXT input = ImmLockIMC(context_);
    c.spoil(static_cast<QuibCompStrBlock*>(ImmLockIMCC(input->hCompStr)));
    ImmUnlockIMCC(input->hCompStr);
    ImmUnlockIMC(context_);
    // An unreadable block is not laid out at all.
    EXPECT_EQ(c.units > 0 ? 1 : 0, MoveCompWindow(block_, context_, 0, 0));
    if (c.units > 0) {
      EXPECT_EQ(c.units, Units(0));
    }
  }
}

// An attribute byte past the 40 colour records draws as input (record 0),
// never with a colour read from past the table.
TEST_F(CompStrWindows, AnAttributeBeyondTheColourRecordsDrawsAsInput) {
  COLORDATA colours[40];
  LoadDefaultColorData(colours, nullptr);
  ASSERT_NE(colours[0].crBack, colours[1].crBack);
  Compose(u"あいう", {1, 40, 255});
  Form(CFS_POINT, POINT{10, 10});
  Start();
  MoveCompWindow(block_, context_, 0, 0);
  HWND line = block_->aCompLine[0].hWnd;
  const SIZE all = LineExtent(u"あいう");
  const int first = LineExtent(u"あ").cx, second = LineExtent(u"あい").cx;
  quibtest::Canvas canvas(all.cx, all.cy);
  PaintCompString(line, canvas.dc, context_, 0);
  EXPECT_EQ(colours[1].crBack, canvas.At(0, 0));
  EXPECT_EQ(colours[0].crBack, canvas.At(first, 0)) << "attribute 40";
  EXPECT_EQ(colours[0].crBack, canvas.At(second, 0)) << "attribute 255";
}

TEST_F(CompStrWindows, MouseActionsNameTheCharacterAndItsHalf) {
  Compose(u"あいう");
  Form(CFS_POINT, POINT{10, 10});
  Start();
  MoveCompWindow(block_, context_, 0, 0);
  HWND line = block_->aCompLine[0].hWnd;
  const int w1 = LineExtent(u"あ").cx;
  const int w3 = LineExtent(u"あいう").cx;
  const int h = LineExtent(u"あ").cy;
  const int left = 60, top = 70;
  struct Case {
    POINT at;
    int all;
    int found;
    int index;
    int half;
  } cases[] = {
      {{left + w1 + 1, top + 1}, 0, 1, 2, 0},
      {{left + 2 * w1 - 1, top + 1}, 0, 1, 2, 1},
      {{left + w3 + 20, top + 1}, 1, 1, 3, 1},  // right of the line's last character
      {{left + w3 + 20, top + 1}, 0, 0, 0, 0},
      {{left + 1, top - 5}, 1, 1, 1, 0},        // above the first line
      {{left + 1, top + h + 30}, 1, 1, 3, 1},   // below the last line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x * 1000 + c.at.y);
    int index = 0, half = 0;
    EXPECT_EQ(c.found, GetCompCharFromPoint(line, c.at, &index, &half, c.all));
    if (c.found) {
      EXPECT_EQ(c.index, index);
      EXPECT_EQ(c.half, half);
    }
  }

  ImmSetImeEscape(RecordEscape);
  const LPARAM onSecond = MAKELPARAM(w1 + 1, 1);
  SendMessageA(line, WM_MOUSEMOVE, 0, onSecond);
  SendMessageA(line, WM_MOUSEMOVE, 0, MAKELPARAM(w1 + 2, 2));
  ASSERT_EQ(1u, g_escapes.size()) << "the same half of the same character is told once";
  EXPECT_EQ(kEscCompMouseMove, g_escapes[0].first);
  EXPECT_EQ(2u, g_escapes[0].second);
  SendMessageA(line, WM_MOUSEMOVE, 0, MAKELPARAM(2 * w1 - 1, 1));
  ASSERT_EQ(2u, g_escapes.size());
  EXPECT_EQ(0x10002u, g_escapes[1].second);
  SendMessageA(line, WM_LBUTTONUP, MK_SHIFT, onSecond);
  ASSERT_EQ(3u, g_escapes.size());
  EXPECT_EQ(kEscCompLeftUp, g_escapes[2].first);
  EXPECT_EQ((static_cast<DWORD>(MK_SHIFT) << 24) | 2u, g_escapes[2].second);
  // Two presses at once make a double click.
  SendMessageA(line, WM_SETCURSOR, reinterpret_cast<WPARAM>(line), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  SendMessageA(line, WM_SETCURSOR, reinterpret_cast<WPARAM>(line), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  ASSERT_EQ(5u, g_escapes.size());
  EXPECT_EQ(kEscCompLeftDown, g_escapes[3].first);
  EXPECT_EQ(kEscCompDoubleClick, g_escapes[4].first);
  EXPECT_EQ(static_cast<DWORD>(MK_LBUTTON), g_escapes[3].second >> 24);
  ReleaseCapture();

  // Without a context nothing is sent.
  SetWindowLongA(ui_, kUIWndLongContext, 0);
  SendMessageA(line, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(5u, g_escapes.size());
  SetWindowLongA(ui_, kUIWndLongContext, reinterpret_cast<LONG_PTR>(context_));
}

TEST_F(CompStrWindows, TheCompositionFollowsItsFormAndItsContext) {
  Compose(u"あいう");
  Form(CFS_POINT, POINT{10, 10});
  Start();
  MoveCompWindow(block_, context_, 0, 0);
  ASSERT_TRUE(Shown(0));
  // The application moves its form: the line follows.
  Form(CFS_POINT, POINT{20, 30});
  SendMessageA(ui_, WM_IME_NOTIFY, IMN_SETCOMPOSITIONWINDOW, 0);
  EXPECT_EQ(70, block_->aCompLine[0].rc.left);
  EXPECT_EQ(90, block_->aCompLine[0].rc.top);
  // A new font is taken for the composition.
  SendMessageA(ui_, WM_IME_NOTIFY, IMN_SETCOMPOSITIONFONT, 0);
  const HANDLE after = reinterpret_cast<HANDLE>(GetWindowLongA(block_->aCompLine[0].hWnd, kCompLongFont));
  EXPECT_NE(nullptr, after);

  // The context comes back with its composition shown only when the
  // framework lets the input method show it.
  HideCompWindow(block_);
  SendMessageA(ui_, WM_IME_SETCONTEXT, 1, 0);
  EXPECT_FALSE(Shown(0));
  SendMessageA(ui_, WM_IME_SETCONTEXT, 1, ISC_SHOWUICOMPOSITIONWINDOW);
  EXPECT_TRUE(Shown(0));

  // The candidate position is answered while the candidate window lives.
  CANDIDATEFORM given{};
  given.dwStyle = CFS_CANDIDATEPOS;
  given.ptCurrentPos = POINT{7, 8};
  ASSERT_EQ(1, ImmSetCandidateWindow(context_, &given));
  CANDIDATEFORM asked{};
  EXPECT_EQ(1, SendMessageA(ui_, WM_IME_CONTROL, IMC_GETCANDIDATEPOS, reinterpret_cast<LPARAM>(&asked)));
  block_->hWndCand = app_;
  EXPECT_EQ(0, SendMessageA(ui_, WM_IME_CONTROL, IMC_GETCANDIDATEPOS, reinterpret_cast<LPARAM>(&asked)));
  EXPECT_EQ(7, asked.ptCurrentPos.x);
  block_->hWndCand = nullptr;
}

// The composition font of a context: its own font, the profile's face in
// its place when set (after a vertical face's "@", cut to the room there),
// and the wide form when the common block keeps that.
class CompFont : public quibtest::HostedTest {};

TEST_F(CompFont, TheProfilesFaceReplacesTheContextsFace) {
  std::vector<BYTE> shared(sizeof(tag_SharedData), 0);
  tag_Shared_CommonData common{};
  tag_SharedData* keptShared = lpShared;
  tag_Shared_CommonData* keptCommon = lpShared_Common;
  lpShared = reinterpret_cast<tag_SharedData*>(shared.data());
  lpShared_Common = &common;
  const std::string longFace(31, 'f');
  const struct {
    const char* contextFace;
    std::string profileFace;
    int wide;
    std::string expected;
  } cases[] = {
      {"Context", "", 0, "Context"},
      {"@Context", "", 0, "@Context"},
      {"Context", "Profile", 0, "Profile"},
      {"@Context", "Profile", 0, "@Profile"},
      {"Context", longFace, 0, longFace},
      {"@Context", longFace, 0, "@" + longFace.substr(0, 30)},
      {"Context", "", 1, "Wide"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    char* face = reinterpret_cast<char*>(shared.data()) + 1280 + 832;
    std::memset(face, 0, 32);
    std::memcpy(face, c.profileFace.data(), c.profileFace.size());
    common.bUnicode = c.wide;
    // The context keeps one form of its font, narrow or wide.
    INPUTCONTEXT input{};
    if (c.wide) {
      const char16_t wideFace[] = u"Wide";
      std::memcpy(input.lfFont.W.lfFaceName, wideFace, sizeof wideFace);
      input.lfFont.W.lfHeight = -16;
    } else {
      std::strcpy(input.lfFont.A.lfFaceName, c.contextFace);
      input.lfFont.A.lfHeight = -16;
    }
    const LOGFONTA font = ContextCompFont(&input);
    EXPECT_EQ(c.expected, std::string(font.lfFaceName));
    EXPECT_EQ(-16, font.lfHeight);
  }
  lpShared = keptShared;
  lpShared_Common = keptCommon;
}

TEST(CompMenu, RowsFollowTheDictionarySetsAndTheContext) {
  EXPECT_EQ(8, CompMenuTbl[0].nFunc);
  EXPECT_EQ(0x1200, CompMenuTbl[0].nCommand);
  EXPECT_EQ(nullptr, CompMenuTbl[10].pszText) << "separator";
  EXPECT_EQ(255u, CompMenuTbl[10].dwKindMask);
  EXPECT_EQ(17, CompMenuTbl[11].nFunc);
  EXPECT_EQ(0x909, CompMenuTbl[20].nCommand);
  EXPECT_EQ(-2, CompMenuTbl[40].nFunc) << "the end row";
  for (int n = 0; n < 10; ++n) bEnableDicSetTitle[n] = n == 2 ? 1 : 0;
  const int conjecture = dwPrevConjDispMode;
  dwPrevConjDispMode = -1;
  _tagQUIBINFO info{};
  setEnableCompMenuTbl(nullptr, &info);
  EXPECT_EQ(-2, CompMenuTbl[11].nState);
  EXPECT_EQ(-1, CompMenuTbl[13].nState);
  EXPECT_EQ(-2, CompMenuTbl[25].nState) << "no completion shown";
  EXPECT_EQ(-2, CompMenuTbl[9].nState) << "association needs the engine's consent";
  dwPrevConjDispMode = 0;
  setEnableCompMenuTbl(nullptr, nullptr);
  EXPECT_EQ(-1, CompMenuTbl[25].nState);
  dwPrevConjDispMode = conjecture;
  for (int& enabled : bEnableDicSetTitle) enabled = 0;
}

}  // namespace
