// The palette window base: the colour settings it decodes, the screen edge a
// point lies towards, the palette position kept against a corner of the
// work area, the docked rectangles, translucency, docking without a
// task-bar manager that answers, and the background window handing on only
// what its owner wants of the mouse.
#include "ui/palette_wnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/tray_manager_window.h"
#include "ui/tray_icon.h"
#include "ui/ui_placement.h"

namespace {

// Drives the palette window base and its background window directly and reads the results from
// return values, public fields, window styles and recorded messages. A stub subclass keeps a list
// of the messages its window procedure receives. The fixture points the two global shared-block
// pointers at zero-filled buffers of its own, so tests switch features on by writing into those
// buffers before calling the palette. The earlier pointers go back at the end, because the globals
// outlive a test.
class BasePalette : public CUIPalWnd {
 public:
  // Answers 0 and passes nothing to the base class, so the tests see which messages arrive without
  // the base's own handling of them.
  BOOL WinProc(UINT message, WPARAM, LPARAM) override {
    seen.push_back(message);
    return 0;
  }
  std::vector<UINT> seen;
};

// The palette over its own per-profile and common blocks: a system on which
// translucency exists (NT family, 5.0).
class PaletteWindowBase : public quibtest::HostedTest {
 protected:
  // The buffers are members of the fixture, so the global pointers set here are valid only while
  // it lives. TearDown has to put the kept ones back.
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    keptShared_ = lpShared;
    keptCommon_ = lpShared_Common;
    lpShared = reinterpret_cast<tag_SharedData*>(shared_.data());
    lpShared_Common = reinterpret_cast<tag_Shared_CommonData*>(common_.data());
    lpShared_Common->dwOsKind = 0x80000000u;
    lpShared_Common->dwOsVersion = 0x500;
  }
  void TearDown() override {
    lpShared = keptShared_;
    lpShared_Common = keptCommon_;
  }
  // Writes a setting where the profile's settings record lies in the block.
  void Set(size_t offset, int value) { SetSharedField<INT>(lpShared, prof_setting::kProfCopy + offset, value); }
  static bool Layered(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

  // A setting that a test does not write reads as 0. GoogleTest builds a new fixture for each
  // test, so nothing written here carries over.
  std::vector<BYTE> shared_ = std::vector<BYTE>(sizeof(tag_SharedData), 0);
  std::vector<BYTE> common_ = std::vector<BYTE>(sizeof(tag_Shared_CommonData), 0);
  tag_SharedData* keptShared_ = nullptr;
  tag_Shared_CommonData* keptCommon_ = nullptr;
};

TEST_F(PaletteWindowBase, ColourSettings) {
  // The low part of 0x1000012 is 0x12, which is 18, the same index given to GetSysColor. A value
  // with a zero top byte, as on the next line, is taken as the colour itself.
  EXPECT_EQ(GetSysColor(18), CUIPalWnd::conv_quibcoldata(0x1000012)) << "the button-text system colour";
  EXPECT_EQ(0x0000FFu, CUIPalWnd::conv_quibcoldata(0x0000FF)) << "pure red";
  EXPECT_EQ(0x2000000u, CUIPalWnd::conv_quibcoldata(0x2000000)) << "neither shade: as it is";
  const COLORREF face = GetSysColor(15);
  EXPECT_NE(face, CUIPalWnd::conv_quibcoldata(0x2000001)) << "the face darkened";
  EXPECT_NE(CUIPalWnd::conv_quibcoldata(0x2000001), CUIPalWnd::conv_quibcoldata(0x2000002));
}

TEST_F(PaletteWindowBase, TheEdgeAPointLiesTowards) {
  const SIZE area{200, 100};
  struct Case {
    POINT point;
    int edge;
  };
  // The edges are 0 left, 1 top, 2 right and 3 bottom. Distances count in proportion to the area:
  // (99, 0) touches the top and is 99/200 from the left, so it gives 1, while a tie as at (0, 0)
  // goes to the side edge.
  const Case cases[] = {
      {{100, 10}, 1},  {{100, 90}, 3}, {{10, 50}, 0},  {{190, 50}, 2},
      {{0, 0}, 0},     {{200, 0}, 2},  {{0, 100}, 0},  {{200, 100}, 2},  // the diagonals: the side edges
      {{99, 0}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.edge, CUIPalWnd::getAppBarEdge(&c.point, &area)) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(-1, CUIPalWnd::getAppBarEdge(nullptr, &area));
}

TEST_F(PaletteWindowBase, APositionKeptAgainstACornerComesBack) {
  RECT work{};
  GetWorkAreaFromPoint(&work, POINT{0, 0});
  const POINT points[] = {{work.left + 10, work.top + 20}, {work.right - 30, work.top + 5},
                          {work.left + 3, work.bottom - 40}, {work.right - 1, work.bottom - 1}};
  // The corners run 0 left top, 1 right top, 2 left bottom, 3 right bottom, in the order of the
  // points above. Both conversions change the point in place, so the way back needs the corner the
  // first one wrote.
  const int corners[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    POINT p = points[i];
    int corner = -1;
    CUIPalWnd::convPalettePosRelative(p, &corner);
    EXPECT_EQ(corners[i], corner) << i;
    CUIPalWnd::convPalettePosAbsolute(p, corner);
    EXPECT_EQ(points[i].x, p.x) << i;
    EXPECT_EQ(points[i].y, p.y) << i;
  }
  POINT unset{kPalettePosUnset, kPalettePosUnset};
  // 7 is no corner, so finding it again proves that an unset position leaves the caller's corner
  // alone.
  int corner = 7;
  CUIPalWnd::convPalettePosRelative(unset, &corner);
  CUIPalWnd::convPalettePosAbsolute(unset, 3);
  EXPECT_EQ(kPalettePosUnset, unset.x);
  EXPECT_EQ(kPalettePosUnset, unset.y);
  EXPECT_EQ(7, corner) << "not written";
}

TEST_F(PaletteWindowBase, DockedRectanglesAndCommands) {
  BasePalette palette;
  const RECT bottom{0, 700, 1024, 723};
  const RECT other{1, 2, 3, 4};
  palette.CallUIWndProc(8, 3, reinterpret_cast<LPARAM>(&bottom), 0);
  // Index 5 comes after the bottom edge was stored on purpose: had it been treated as the bottom
  // edge too, the top read back below would be 2 and not 700.
  palette.setAppBarRect(&other, 5);
  RECT out{};
  palette.CallUIWndProc(9, 7, reinterpret_cast<LPARAM>(&out), 0);
  EXPECT_EQ(700, out.top) << "any index above 3 is the bottom edge";
  // Index 4 is the rectangle the palette returns to when it floats again, kept apart from the four
  // docked ones.
  palette.setAppBarRect(&other, 4);
  EXPECT_EQ(3, palette.m_rcRestore.right);
  for (const RECT& r : palette.m_rcAppBar) EXPECT_NE(2, r.top) << "index 5 stores nothing";
  UINT edge = 9;
  EXPECT_EQ(0, palette.CallUIWndProc(6, 0, reinterpret_cast<LPARAM>(&edge), 0));
  EXPECT_EQ(9u, edge) << "not docked: the edge is not written";
  EXPECT_EQ(0, palette.CallUIWndProc(19, 1, 0, 0)) << "no back layer";
  EXPECT_EQ(0, palette.CallUIWndProc(23, 0, 0, 0));
}

TEST_F(PaletteWindowBase, DockingWithATrayManagerThatGivesNoBarAndWithoutOne) {
  BasePalette palette;
  const RECT at{100, 100, 200, 123};
  ASSERT_NE(nullptr, palette.Create(nullptr, nullptr, nullptr, WS_POPUP, &at, 0, 0));
  EXPECT_EQ(0, palette.setAppBar(1, 0, 23, 3)) << "docking not enabled";
  EXPECT_EQ(0, palette.m_bAppBar);

  lpShared_Common->bToolBar = 1;
  {
    // A tray manager that answers 0 to every request.
    quibtest::TrayManagerWindow refusing;
    refusing.Serve();
    EXPECT_EQ(0, palette.setAppBar(1, 0, 23, 3)) << "the tray manager found no room";
    EXPECT_EQ(1, palette.m_bAppBar) << "the docked flag stays";
    // The floating place is remembered even though docking was refused, so undocking can still
    // bring the palette back.
    EXPECT_EQ(100, palette.m_rcRestore.left);
    EXPECT_EQ(1, palette.setAppBar(0, 0, 23, 3));
    EXPECT_EQ(0, palette.m_bAppBar);
    // Choosing an edge while the palette floats answers 0 and does not dock it.
    EXPECT_EQ(0, palette.setAppBarEdge(0, 3, 23));
    EXPECT_EQ(0, palette.m_bAppBar);
  }
  tray_testing::Reset();

  // No tray manager: the palette lies along the edge, reserving nothing.
  RECT work{};
  // Read before docking, as the expected place is derived from it: the full width of the work area
  // and its lowest 23 pixels.
  GetWorkArea2(&work);
  EXPECT_EQ(1, palette.setAppBar(1, 0, 23, 3));
  EXPECT_EQ(1, palette.m_bAppBar);
  RECT r{};
  palette.GetWindowRect(&r);
  EXPECT_EQ(work.bottom - 23, r.top);
  EXPECT_EQ(work.left, r.left);
  EXPECT_EQ(work.right, r.right);
  GetWorkArea2(&work);
  EXPECT_EQ(r.bottom, work.bottom) << "the work area stays as it was";
  EXPECT_EQ(1, palette.setAppBar(0, 0, 23, 3));
  EXPECT_EQ(0, palette.m_bAppBar);
  EXPECT_EQ(100, palette.m_rcWindow.left) << "back to where it floated";
}

TEST_F(PaletteWindowBase, TranslucencyAwayFromTheCursorAndNeverForASeeThroughBackground) {
  BasePalette palette;
  const RECT at{300, 300, 400, 323};
  ASSERT_NE(nullptr, palette.Create(nullptr, nullptr, nullptr, WS_POPUP, &at, 0, 0));
  POINT cursor{};
  GetCursorPos(&cursor);
  // The results below hold only with the cursor outside the palette, so the test stops here if it
  // happens to lie over it.
  ASSERT_FALSE(palette.PtInRect(cursor));
  Set(484, 1);    // translucent
  Set(488, 100);  // alpha
  EXPECT_EQ(100, palette.SetLayered());
  EXPECT_TRUE(Layered(palette.m_hWnd));

  Set(392, 2);  // skeleton background
  EXPECT_EQ(0, palette.SetLayered());
  EXPECT_FALSE(Layered(palette.m_hWnd)) << "made opaque";
  EXPECT_EQ(0, palette.m_nAlpha);

  // The background goes back to 0 first, so that the 0 answered next can come only from the
  // translucency setting.
  Set(392, 0);
  Set(484, 0);
  EXPECT_EQ(0, palette.SetLayered()) << "not translucent";
  EXPECT_FALSE(Layered(palette.m_hWnd));
}

TEST_F(PaletteWindowBase, TheBackgroundWindowHandsOnTheReleaseButNotThePress) {
  BasePalette owner;
  ASSERT_NE(nullptr, owner.Create(nullptr, nullptr, nullptr, WS_POPUP, nullptr, 0, 0));
  // Declared after its owner and therefore destroyed before it, so the owner pointer set below
  // does not outlive the owner.
  CUIBkWnd back;
  EXPECT_EQ(0, back.WinProc(WM_SETCURSOR, 0, 0)) << "no owner";
  EXPECT_EQ(1, back.WinProc(WM_NCPAINT, 0, 0));
  back.m_pOwner = &owner;
  // Creating the window may already have recorded messages; only those handed on by the background
  // window are to count.
  owner.seen.clear();
  EXPECT_EQ(0, back.WinProc(WM_LBUTTONDOWN, 0, 0));
  EXPECT_EQ(0, back.WinProc(WM_LBUTTONUP, 0, 0));
  // The answer is 1 although the owner's procedure returned 0, so the background window does not
  // simply pass the owner's result back.
  EXPECT_EQ(1, back.WinProc(WM_SETCURSOR, 0, 0));
  EXPECT_EQ((std::vector<UINT>{WM_LBUTTONUP, WM_SETCURSOR}), owner.seen);
  EXPECT_EQ(0, back.CallUIWndProc(1, 1, 0, 0));
  EXPECT_EQ(1, back.m_bVertical);
}

}  // namespace
