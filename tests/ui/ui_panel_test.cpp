// The panel tree: hit tests, searches, inherited values, unit conversion,
// client rectangles, states and restyling, detaching, painting with
// borders; the box layout in rows and columns; the image panel.
#include "ui/ui_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/offscreen_canvas.h"
#include "support/test_files.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_image.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_layout_wnd.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A panel that counts its restylings and mouse-over notices.
class Counted : public CUIPanel {
 public:
  // Counts the call and still applies the style, so painting in these tests shows real colours.
  int SetStyle(const CUIStyle* style) override {
    ++styled;
    return CUIPanel::SetStyle(style);
  }
  int OnMouseOver(int entering) override {
    overs.push_back(entering);
    return 0;
  }
  int styled = 0;
  std::vector<int> overs;
};

// GetRect is not const, hence the cast.
RECT Rect(const CUIPanel* p) {
  RECT r{};
  const_cast<CUIPanel*>(p)->GetRect(&r);
  return r;
}

// The rectangle's size serves as the size the panel asks for in a layout; its position is replaced
// there. Returning p lets the call be nested in AddPanel.
CUIPanel* Sized(CUIPanel* p, int width, int height, int margin) {
  const RECT r{0, 0, width, height};
  p->SetRect(&r);
  CUIMargin m;
  m.SetAll(margin, CUIValue::UIMT_PIXEL);
  p->SetMargin(m);
  return p;
}

// An off-screen 64 x 32 bitmap to paint on.
class Canvas : public quibtest::Canvas {
 public:
  Canvas() : quibtest::Canvas(64, 32) {}
};

class UIPanels : public quibtest::HostedTest {
 protected:
  void SetUp() override { quibwin::testing::ForceMode(true); }
};

TEST_F(UIPanels, HitTestsAndSearches) {
  CUICompoundPanel root;
  const RECT all{0, 0, 100, 100};
  root.Create(&all, nullptr, 7);
  auto* a = new CUICompoundPanel;
  auto* b = new CUICompoundPanel;
  auto* a1 = new CUIPanel;
  auto* b1 = new CUIPanel;
  // The two halves overlap from x 40 to 59, so a point at x 50 lies in both and one at 70 only in
  // the right one.
  const RECT left{0, 0, 60, 100}, right{40, 0, 100, 100};
  a->Create(&left, nullptr, 3);
  b->Create(&right, nullptr, 5);
  a1->Create(&left, nullptr, 0);
  b1->Create(&right, nullptr, 0);
  // Children are searched in the order they were added, which decides who wins in the overlap.
  // They are allocated with new and never deleted here, because the tree owns them.
  root.AddPanel(a);
  root.AddPanel(b);
  a->AddPanel(a1);
  b->AddPanel(b1);
  EXPECT_EQ(&root, a->GetParent());

  EXPECT_EQ(a1, root.FindPanel(POINT{50, 50})) << "the earlier of two overlapping children";
  EXPECT_EQ(b1, root.FindPanel(POINT{70, 50}));
  a1->Fusion(1);
  EXPECT_EQ(a, root.FindPanel(POINT{10, 50})) << "a fused child passes the point to its parent";
  a->Show(0);
  EXPECT_EQ(b1, root.FindPanel(POINT{50, 50})) << "nothing of a hidden panel is hit";
  // x 10 is outside b, and a is hidden, so only the root is left to take the point.
  EXPECT_EQ(&root, root.FindPanel(POINT{10, 50}));
  // With 1 the parents count as well: a1 was not hidden itself, but its parent was.
  EXPECT_FALSE(a1->IsVisible(1));
  EXPECT_TRUE(b1->IsVisible(1));
  // The right edge is exclusive, so x 100 is already outside a panel that ends at 100.
  EXPECT_EQ(nullptr, root.FindPanel(POINT{100, 50}));

  // Ids: 0 takes the parent's, the initial "none" stays.
  EXPECT_EQ(5u, b1->GetID());
  EXPECT_EQ(kUIAny, CUIPanel().GetID());
  CUIPanel orphan;
  orphan.SetID(0);
  EXPECT_EQ(0u, orphan.GetID());
  // A search with all three criteria open finds nothing instead of the first panel.
  EXPECT_EQ(nullptr, root.GetSpecificPanel(kUIAny, kUIAny, kUIAny));
  EXPECT_EQ(b, root.GetSpecificPanel(kUIAny, kUIAny, 5)) << "pre-order: the parent first";
  // b1 has id 5 only through its parent. Asking for a plain panel passes over the compound b and
  // reaches it.
  EXPECT_EQ(b1, root.GetSpecificPanel(UITYPE_PANEL, kUIAny, 5));
  b1->SetClassID(36);
  EXPECT_EQ(b1, root.GetSpecificPanel(kUIAny, 36, kUIAny));
  EXPECT_EQ(nullptr, root.GetSpecificPanel(UITYPE_BUTTON, kUIAny, kUIAny));
  EXPECT_EQ(nullptr, root.GetPanel(2));
  EXPECT_EQ(nullptr, root.GetPanel(-1));
}

TEST_F(UIPanels, ValuesInPixelsAndInheritedSizes) {
  CUICompoundPanel parent;
  auto* child = new CUIPanel;
  parent.AddPanel(child);
  parent.SetFontSize(CUIValue(12, CUIValue::UIMT_PIXEL));
  // EM values are percentages of the parent's size: 150 of 12 px gives 18.
  child->SetFontSize(CUIValue(150, CUIValue::UIMT_EM));
  EXPECT_EQ(18, child->GetFontPixelSize());
  EXPECT_EQ(9, child->calcValueToPixel(CUIValue(50, CUIValue::UIMT_EM))) << "em of the panel's own size";
  // With a zoom of 200 percent the panel's 18 px count as 36, and half an em is 18 again.
  child->SetFontRatio(200);
  EXPECT_EQ(18, child->calcValueToPixel(CUIValue(50, CUIValue::UIMT_EM))) << "em follows the zoom";
  // At the root there is no parent size to take a percentage of, so the size counts as unset. The
  // child's percentage then has no base either and ends as 0 px.
  parent.SetFontSize(CUIValue(100, CUIValue::UIMT_EM));
  EXPECT_TRUE(parent.GetFontSize().NoSet()) << "em at the root";
  EXPECT_TRUE(child->GetFontSize().NoSet());
  EXPECT_EQ(0, child->GetFontPixelSize());

  // Setting the shared resolution to 0 makes the next point conversion read it from the screen
  // again.
  CUIPanel::s_nLogPixelsY = 0;
  // Point values are in tenths: 100 is 10 pt, and 10 * 96 / 72 = 13.3 becomes 13.
  EXPECT_EQ(13, parent.calcValueToPixel(CUIValue(100, CUIValue::UIMT_POINT))) << "10 pt at 96 dpi";
  EXPECT_EQ(96, CUIPanel::s_nLogPixelsY);
  EXPECT_EQ(0, parent.calcValueToPixel(CUIValue()));

  // Colour and face come from the parent when unset.
  const CUIColor red(0x0000FFul, 0);
  // The child has no colour of its own, so its getter walks up to the parent. The value is a
  // COLORREF with red in the low byte.
  parent.SetColor(red);
  unsigned long c = 0;
  EXPECT_TRUE(child->GetColor().GetFixedColor(c));
  EXPECT_EQ(0xFFul, c);
  parent.SetFont("Face");
  EXPECT_STREQ("Face", child->GetFont());
  EXPECT_EQ(nullptr, CUIPanel().GetFont());

  // Padding larger than the panel: an empty client area at the right and
  // bottom edge; negative coordinates become 0.
  CUIPanel p;
  // The panel is 10 wide and 6 high. With 8 px of padding the left edge would be 18 and the right
  // edge 12, so both become 12; in height 18 and 8 both become 8.
  const RECT r{10, 10, 20, 16};
  p.SetRect(&r);
  CUIMargin pad;
  pad.SetAll(8, CUIValue::UIMT_PIXEL);
  p.SetPadding(pad);
  RECT client{};
  p.GetClientRect(&client, 0);
  EXPECT_EQ((RECT{12, 8, 12, 8}).left, client.left);
  EXPECT_EQ(12, client.right);
  EXPECT_EQ(8, client.top);
  EXPECT_EQ(8, client.bottom);
  // With 1 the padding is left out and the panel's own edges come back.
  p.GetClientRect(&client, 1);
  EXPECT_EQ(10, client.left);
  EXPECT_EQ(20, client.right);
  const RECT negative{-5, -5, 4, 4};
  p.calcPanelRectToClientRect(&negative, &client, 1);
  EXPECT_EQ(0, client.left);
  EXPECT_EQ(0, client.top);
  const RECT empty{30, 30, 30, 40};
  RECT panel{};
  // The reverse way adds padding only where there is an extent: the width is 0 and stays at 30,
  // while the height 30 to 40 grows to 22 to 48.
  p.calcClientRectToPanelRect(&empty, &panel);
  EXPECT_EQ(30, panel.left);
  EXPECT_EQ(30, panel.right) << "no padding around an empty width";
  EXPECT_EQ(22, panel.top);
  EXPECT_EQ(48, panel.bottom);

}

TEST_F(UIPanels, ReferenceFontReplacesTheFace) {
  LOGFONTA lf{};
  // A negative height asks for a character size, and the real cell height depends on the font
  // found. That is why the test measures it instead of expecting 20.
  lf.lfHeight = -20;
  HFONT font = CreateFontIndirectA(&lf);
  Canvas canvas;
  HGDIOBJ old = SelectObject(canvas.dc, font);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tm));
  // The font is taken out of the device context again, since a selected font cannot be deleted.
  SelectObject(canvas.dc, old);
  ASSERT_GT(tm.tmHeight, 0);

  CUICompoundPanel parent;
  auto* child = new CUIPanel;
  parent.AddPanel(child);
  // Face and size of the parent are there to show the fallback once the reference font is removed.
  parent.SetFont("Face");
  parent.SetFontSize(CUIValue(9, CUIValue::UIMT_PIXEL));
  child->SetRefFont(font);
  EXPECT_EQ(nullptr, child->GetFont()) << "a reference font stops the face lookup";
  EXPECT_EQ(tm.tmHeight, child->GetFontPixelSize());
  child->SetFontRatio(200);
  // The stored size is divided by the zoom so that applying the zoom later gives the real height.
  // A height of 23 gives 11 here.
  EXPECT_EQ(tm.tmHeight * 100 / 200, child->GetFontSize().GetValue()) << "undone of the zoom";
  // Dividing and multiplying in whole numbers loses an odd pixel: 23 becomes 11 and then 22.
  EXPECT_EQ(tm.tmHeight / 2 * 2, child->calcValueToPixel(CUIValue(100, CUIValue::UIMT_EM)))
      << "em is the reference font's own height again";
  // The panel drops the font before DeleteObject below, and face and size are inherited again.
  child->SetRefFont(nullptr);
  EXPECT_STREQ("Face", child->GetFont());
  // The result is 9 although the zoom is still 200 percent, since GetFontPixelSize leaves the zoom
  // out.
  EXPECT_EQ(9, child->GetFontPixelSize());
  DeleteObject(font);
}

TEST_F(UIPanels, StatesRestyleAndDetachResets) {
  CUIStyleManager sheet;
  auto push = std::make_unique<CUIStyle>();
  push->AddSelector(CUISelector(kUIAny, kUIAny, kUIAny, UIPS_PUSH));
  // The push rule sets only the background and the normal rule only the text colour. The painted
  // check below depends on this difference.
  push->m_bkColor = CUIColor(0x00FF00ul, 0);
  sheet.AddStyle(std::move(push));
  auto normal = std::make_unique<CUIStyle>();
  normal->AddSelector(CUISelector(kUIAny, kUIAny, kUIAny, UIPS_NORMAL));
  normal->m_color = CUIColor(0x0000FFul, 0);
  sheet.AddStyle(std::move(normal));

  CUIWindowPanel root;
  root.SetStyleManager(&sheet);
  const RECT all{0, 0, 8, 8};
  root.SetRect(&all);
  auto* group = new CUICompoundPanel;
  auto* fused = new Counted;
  auto* own = new Counted;
  root.AddPanel(group);
  group->AddPanel(fused);
  group->AddPanel(own);
  // Only a fused child follows its parent's state. The other child is there as the counterexample.
  fused->Fusion(1);
  group->SetRect(&all);
  fused->SetRect(&all);

  group->SetPseudoID(UIPS_PUSH);
  EXPECT_EQ(UIPS_PUSH, fused->GetPseudoID()) << "a fused child takes its parent's state";
  EXPECT_EQ(UIPS_NORMAL, own->GetPseudoID());
  EXPECT_EQ(1, fused->styled);
  fused->SetPseudoID(UIPS_PUSH);
  EXPECT_EQ(1, fused->styled) << "the same state does not restyle";
  group->SetPseudoID(UIPS_NORMAL);
  EXPECT_EQ(2, fused->styled);
  Canvas canvas;
  // Restyling lays the matching rules over the current values and does not reset them first. The
  // normal rule names no background, so the green of the push rule remains.
  fused->OnPaint(canvas.dc);
  EXPECT_EQ(RGB(0, 255, 0), canvas.At(3, 3)) << "the push colour stays after the return to normal";

  root.SetFontRatio(150);
  EXPECT_EQ(150, own->GetFontRatio());
  // A window object without a real window behind it is enough here, since only the pointer handed
  // through the tree is checked.
  struct : CUILayoutWnd {
    void SetVertical(int) override {}
  } window;
  root.AttachLayoutWnd(&window);
  EXPECT_EQ(&window, fused->GetLayoutWnd());
  auto* late = new CUIPanel;
  group->AddPanel(late);
  EXPECT_EQ(&window, late->GetLayoutWnd()) << "a late child joins its parent's window";
  // Gives one panel a state other than normal, so the reset on detaching has something to undo;
  // the zoom of 150 set above serves the same purpose.
  own->SetPseudoID(UIPS_FOCUS);
  // Detaching happens while the window object still exists. That object is declared after root and
  // is therefore destroyed first.
  root.DetachLayoutWnd();
  const CUIPanel* tree[] = {&root, group, fused, own, late};
  for (const CUIPanel* c : tree) {
    CUIPanel* p = const_cast<CUIPanel*>(c);
    EXPECT_EQ(UIPS_NORMAL, p->GetPseudoID());
    EXPECT_EQ(100, p->GetFontRatio());
    EXPECT_EQ(nullptr, p->GetLayoutWnd());
  }
  EXPECT_EQ(0, CUIPanel().UpdateStyle(0)) << "no sheet without a window panel";

  // Without a window timer the mouse-over is announced again on the next
  // move.
  own->OnMouseMove(0, 0);
  own->OnMouseMove(0, 0);
  EXPECT_EQ((std::vector<int>{1, 1}), own->overs);
  EXPECT_EQ(1, own->OnTimer(100));
  // Timers belong to the layout window, so without one the request fails with 0.
  EXPECT_EQ(0, own->SetTimer(5, 10));
  EXPECT_EQ(0, own->RePaint());
}

TEST_F(UIPanels, CaptionsAndPaintingWithBorders) {
  CUIPanel p;
  const WCHAR kText[] = u"候補";
  p.SetCaption(kText, 1);
  EXPECT_TRUE(p.IsSameCaption(kText));
  EXPECT_TRUE(p.IsSameCaption("\x8C\xF3\x95\xE2")) << "the same text in the system code page";
  EXPECT_EQ(0, p.SetCaption("", 0)) << "a text that converts to nothing changes nothing";
  EXPECT_TRUE(p.IsSameCaption(kText));
  // A null pointer clears the caption, while the empty narrow text above was ignored. The cast
  // picks the wide overload.
  p.SetCaption(static_cast<const WCHAR*>(nullptr), 1);
  EXPECT_EQ(nullptr, p.GetCaption());
  EXPECT_TRUE(p.IsSameCaption(static_cast<const WCHAR*>(nullptr)));
  EXPECT_FALSE(p.IsSameCaption(kText));

  Canvas canvas;
  const RECT r{2, 2, 12, 12};
  p.SetRect(&r);
  p.SetBkColor(RGB(0, 0, 255));
  // Outer and inner borders use different sides, so the pixels can tell them apart.
  p.SetBorderStyle(UIBORDER_LEFT | UIBORDER_BOTTOM);
  p.SetBorderColor(CUIColor(static_cast<unsigned long>(RGB(255, 0, 0)), 0));
  p.SetInnerBorderStyle(UIBORDER_TOP);
  p.SetInnerBorderColor(CUIColor(static_cast<unsigned long>(RGB(0, 255, 0)), 0));
  EXPECT_EQ(0, p.SetBorderColor(CUIColor())) << "an unset colour changes nothing";
  // The 9s show which sides are written: left and bottom become 1, and a side without a border
  // keeps what the caller put there.
  RECT size{9, 9, 9, 9};
  p.GetBorderSize(&size);
  EXPECT_EQ(1, size.left);
  EXPECT_EQ(9, size.top);
  EXPECT_EQ(1, size.bottom);
  ASSERT_EQ(1, p.OnPaint(canvas.dc));
  EXPECT_EQ(RGB(255, 0, 0), canvas.At(2, 5)) << "left border";
  // The rectangle ends at 12 exclusively, so its last row is y 11.
  EXPECT_EQ(RGB(255, 0, 0), canvas.At(6, 11)) << "bottom border";
  EXPECT_EQ(RGB(0, 0, 255), canvas.At(6, 2)) << "no top border";
  // The inner border lies one pixel inside the panel: 2 + 1 = 3, although there is no outer top
  // border.
  EXPECT_EQ(RGB(0, 255, 0), canvas.At(6, 3)) << "the inner top border, one pixel in";
  EXPECT_EQ(RGB(0, 0, 255), canvas.At(6, 6));
  EXPECT_EQ(kWhite, canvas.At(12, 6));
  canvas.Clear();
  p.Show(0);
  EXPECT_EQ(0, p.OnPaint(canvas.dc));
  EXPECT_EQ(kWhite, canvas.At(6, 6));
}

TEST_F(UIPanels, RowsAndColumnsOfTheWorkedExample) {
  for (DWORD type : {0u, 1u}) {
    SCOPED_TRACE(type ? "column" : "row");
    CUILayoutPanel box(type);
    auto* a = Sized(new CUIPanel, 50, 50, 2);
    auto* b = Sized(new CUIPanel, 10, 10, 2);
    auto* c = Sized(new CUIPanel, 10, 10, 2);
    b->SetFlex(1);
    c->SetFlex(2);
    box.AddPanel(a);
    box.AddPanel(b);
    box.AddPanel(c);
    const RECT all = type ? RECT{0, 0, 40, 200} : RECT{0, 0, 200, 40};
    box.SetRect(&all);
    // In the row 200 less four margins of 2 and the widths 50, 10 and 10 leaves 122. Shares of 1
    // and 2 add 40 and 82, so b is 50 and c 92 wide. In the column the margin after c is not taken
    // off: 124 are left, giving 41 and 83, and c ends at 200.
    const int expected[2][3][2] = {{{2, 52}, {54, 104}, {106, 198}}, {{2, 52}, {54, 105}, {107, 200}}};
    const CUIPanel* panels[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      const RECT r = Rect(panels[i]);
      EXPECT_EQ(expected[type][i][0], type ? r.top : r.left) << i;
      EXPECT_EQ(expected[type][i][1], type ? r.bottom : r.right) << i;
      // Across the line each child fills the 40 px less its margins, 2 to 38, whatever size it
      // asked for.
      EXPECT_EQ(2, type ? r.left : r.top) << "across the line less the margins";
      EXPECT_EQ(38, type ? r.right : r.bottom);
    }
  }
}

TEST_F(UIPanels, MarginsScaleTypesAndSharing) {
  const struct {
    // The label is also compared in the loop below, where it selects special margins and a special
    // width. Changing it there or here alone would silently alter the case.
    const char* what;
    std::vector<int> widths, flex, scale, hidden;
    int margin;
    std::vector<int> lefts, rights;
  } cases[] = {
      {"margins collapse to the larger", {10, 10}, {0, 0}, {0, 0}, {0, 0}, 0, {0, 15}, {10, 25}},
      {"a hidden child takes no space", {10, 10, 10}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 2, {2, 0, 14}, {12, 0, 24}},
      {"flex 1, 1, 1 share 10 px", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, 0, {0, 3, 6}, {3, 6, 10}},
      {"square", {5}, {0}, {1}, {0}, 2, {2}, {18}},
      {"too wide: flexible ones shrink to 0", {8, 8}, {1, 0}, {0, 0}, {0, 0}, 0, {0, 0}, {0, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CUILayoutPanel row(0);
    // The shrinking case, the one with two children and a flexible first child, gets 6 px. The
    // others get 10, which fixed children may overrun: in the first case the second child ends at
    // 25.
    const int width = c.widths.size() == 2 && c.flex[0] ? 6 : 10;
    std::vector<CUIPanel*> kids;
    for (size_t i = 0; i < c.widths.size(); ++i) {
      CUIPanel* p = Sized(new CUIPanel, c.widths[i], 20, c.margin);
      p->SetFlex(c.flex[i]);
      p->SetScaleType(c.scale[i]);
      p->Show(!c.hidden[i]);
      row.AddPanel(p);
      kids.push_back(p);
    }
    if (std::string(c.what) == "margins collapse to the larger") {
      // A right margin of 5 meets a left margin of 3. The larger one counts alone, so the second
      // child starts at 10 + 5 = 15.
      CUIMargin m;
      m.right.Set(5, CUIValue::UIMT_PIXEL);
      kids[0]->SetMargin(m);
      m = CUIMargin();
      m.left.Set(3, CUIValue::UIMT_PIXEL);
      kids[1]->SetMargin(m);
    }
    // The square case needs room to the right: its height 20 less two margins of 2 gives 16, which
    // becomes the width, so the child spans 2 to 18.
    const RECT all{0, 0, std::string(c.what) == "square" ? 40 : width, 20};
    row.SetRect(&all);
    for (size_t i = 0; i < kids.size(); ++i) {
      // A hidden child is not placed, so its zeros in the table are only fillers.
      if (c.hidden[i]) continue;
      EXPECT_EQ(c.lefts[i], Rect(kids[i]).left) << i;
      EXPECT_EQ(c.rights[i], Rect(kids[i]).right) << i;
    }
  }

  // Proportional children: 10 x 17 in a cross space of 34 gets 20; one
  // without a cross size keeps its width, in the minimum size and in the
  // layout.
  CUILayoutPanel row(0);
  CUIPanel* kept = Sized(new CUIPanel, 10, 17, 0);
  CUIPanel* flat = Sized(new CUIPanel, 7, 0, 0);
  // Scale type 2 keeps the child's proportions: 10 * 34 / 17 = 20 wide in a height of 34.
  kept->SetScaleType(2);
  flat->SetScaleType(2);
  row.AddPanel(kept);
  row.AddPanel(flat);
  SIZE min{};
  row.GetMinimumClientSize(&min);
  EXPECT_EQ(17, min.cy);
  // At the minimum height of 17 the proportional child has its own width of 10, and the flat one
  // adds its 7.
  EXPECT_EQ(10 + 7, min.cx);
  CUILayoutPanel row2(0);
  CUIPanel* flat2 = Sized(new CUIPanel, 7, 0, 0);
  flat2->SetScaleType(2);
  row2.AddPanel(flat2);
  row2.AddPanel(Sized(new CUIPanel, 5, 0, 0));
  const RECT none{0, 0, 100, 0};
  row2.SetRect(&none);
  // With neither a height of its own nor a height to fill there is no ratio to work out, so the
  // width of 7 must stand.
  EXPECT_EQ(7, Rect(flat2).right) << "no cross space either";
  const RECT all{0, 0, 100, 34};
  row.SetRect(&all);
  EXPECT_EQ(20, Rect(kept).right);
  // The flat child follows directly after the scaled one, 20 + 7 = 27.
  EXPECT_EQ(27, Rect(flat).right);
}

TEST_F(UIPanels, MinimumSizesFittingAndGrowing) {
  CUILayoutPanel empty(0);
  // Starting from 1 shows that a layout without children really writes zeros.
  SIZE min{1, 1};
  empty.GetMinimumClientSize(&min);
  EXPECT_EQ(0, min.cx);
  EXPECT_EQ(0, min.cy);

  CUILayoutPanel column(1);
  CUIPanel* a = Sized(new CUIPanel, 30, 10, 2);
  CUIPanel* b = Sized(new CUIPanel, 20, 10, 4);
  CUIPanel* square = Sized(new CUIPanel, 5, 12, 0);
  square->SetScaleType(1);
  column.AddPanel(a);
  column.AddPanel(b);
  column.AddPanel(square);
  column.GetMinimumClientSize(&min);
  // 30 plus two margins of 2 is 34, more than 20 plus two margins of 4, which is 28.
  EXPECT_EQ(34, min.cx) << "the widest child and its margins";
  // Between a and b the larger margin of 4 counts once, and b's 4 also stands before the square
  // child, which has none. The square child becomes as high as the column is wide, giving 64 in
  // all.
  EXPECT_EQ(2 + 10 + 4 + 10 + 4 + 34, min.cy) << "the square child's height raised to the width";

  // Growing: only where the client area is smaller than its content.
  CUILayoutPanel grown(1);
  grown.AddPanel(Sized(new CUIPanel, 30, 10, 0));
  CUIMargin pad;
  pad.SetAll(1, CUIValue::UIMT_PIXEL);
  grown.SetPadding(pad);
  const RECT big{0, 0, 100, 100};
  grown.SetRect(&big);
  grown.AdjustRect();
  EXPECT_EQ(100, Rect(&grown).right) << "never shrinks";
  EXPECT_EQ(100, Rect(&grown).bottom);
  const RECT small{5, 5, 10, 10};
  grown.SetRect(&small);
  grown.AdjustRect();
  // The client area is 3 x 3 after padding, yet the width stays although the child is 30 wide. In
  // a column only the height grows.
  EXPECT_EQ(10, Rect(&grown).right);
  EXPECT_EQ(5 + 1 + 10 + 1, Rect(&grown).bottom);

  // Fitting sizes every panel bottom-up to its default rectangle.
  CUILayoutPanel row(0);
  CUIPanel* c = new CUIPanel;
  const RECT def{0, 0, 15, 6};
  c->Create(&def, nullptr, 1);
  row.AddPanel(c);
  const RECT zero{3, 3, 3, 3};
  row.SetRect(&zero);
  // The row starts with no size at all and takes the child's default size of 15 x 6. Its upper
  // left corner stays at (3, 3).
  row.FitToClient(1);
  EXPECT_EQ(3 + 15, Rect(&row).right);
  EXPECT_EQ(3 + 6, Rect(&row).bottom);
  EXPECT_EQ(3, Rect(c).left);
}

TEST_F(UIPanels, WindowPanelPaintsTheTreeOffScreen) {
  CUIWindowPanel root;
  EXPECT_EQ(UITYPE_WINDOW, root.GetUIType());
  EXPECT_EQ(1u, root.GetLayoutType());
  auto* a = Sized(new CUIPanel, 10, 10, 0);
  auto* b = Sized(new CUIPanel, 10, 10, 0);
  a->SetBkColor(RGB(255, 0, 0));
  b->SetBkColor(RGB(0, 0, 255));
  // A window panel stacks its children as a column, so b stretches from y 10 down to 30.
  b->SetFlex(1);
  root.AddPanel(a);
  root.AddPanel(b);
  const RECT all{0, 0, 20, 30};
  root.SetRect(&all);
  a->Show(1);
  Canvas canvas;
  // The canvas is painted in a colour that no panel uses, so a pixel still grey is proof that
  // nothing was drawn there.
  HBRUSH grey = CreateSolidBrush(RGB(9, 9, 9));
  const RECT whole{0, 0, 64, 32};
  FillRect(canvas.dc, &whole, grey);
  DeleteObject(grey);
  ASSERT_EQ(1, root.OnPaint(canvas.dc));
  EXPECT_EQ(RGB(255, 0, 0), canvas.At(5, 5));
  EXPECT_EQ(RGB(0, 0, 255), canvas.At(5, 29)) << "the flexible child fills the rest";
  EXPECT_EQ(RGB(9, 9, 9), canvas.At(21, 5)) << "nothing outside the window panel";
  EXPECT_EQ(0, root.RePaint()) << "not attached";
}

// A 24-bit BMP of w x h whose left half is `left` and right half `right`.
std::string Bmp(int w, int h, COLORREF left, COLORREF right) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 10 needs 30 bytes and takes 32, a
  // width of 40 needs 120 and takes just that.
  const int row = (w * 3 + 3) / 4 * 4;
  // 54 bytes are the file header of 14 and the info header of 40; fields not written below stay 0.
  std::string s(54 + static_cast<size_t>(row * h), '\0');
  // Writes a number with its lowest byte first, as the BMP headers require.
  auto put = [&s](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  s[0] = 'B', s[1] = 'M';
  put(2, static_cast<uint32_t>(s.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // All rows are alike, so it does not matter that a BMP stores the bottom row first.
      const COLORREF c = x < w / 2 ? left : right;
      const size_t at = 54 + static_cast<size_t>(y * row + x * 3);
      // Pixels are stored as blue, green, red.
      s[at] = static_cast<char>(GetBValue(c));
      s[at + 1] = static_cast<char>(GetGValue(c));
      s[at + 2] = static_cast<char>(GetRValue(c));
    }
  }
  return s;
}

TEST_F(UIPanels, ImagePanelScalesCentresAndMasks) {
  // Images are read through this file manager. It is taken away again at the end of the test, as
  // the setting is global.
  SetUIFileManager(mng(), 0);
  quibtest::TempDir dir;
  const std::string plain = dir.File("plain.bmp"), masked = dir.File("masked.bmp");
  quibtest::WriteText(plain, Bmp(40, 40, RGB(255, 0, 0), RGB(255, 0, 0)));
  // For a masked image the bitmap holds two halves of 40 x 40: the mask on the left, black here,
  // and the picture on the right.
  quibtest::WriteText(masked, Bmp(80, 40, RGB(0, 0, 0), RGB(0, 0, 255)));
  Canvas canvas;
  for (const auto& [path, mask, colour] :
       {std::tuple{plain, 0, RGB(255, 0, 0)}, std::tuple{masked, 1, RGB(0, 0, 255)}}) {
    SCOPED_TRACE(path);
    canvas.Clear();
    CUIImage image;
    EXPECT_EQ(0, image.SetImage("", 0, 0));
    ASSERT_EQ(1, image.SetImage(path.c_str(), mask, 0));
    // The panel is 10 wide and 20 high, so the 40 x 40 picture shrinks to 10 x 10. The 10 px left
    // over are split evenly, which puts it at y 7 to 16.
    const RECT r{4, 2, 14, 22};
    image.SetRect(&r);
    ASSERT_EQ(1, image.OnPaint(canvas.dc));
    EXPECT_EQ(kWhite, canvas.At(8, 6)) << "5 px from the top";
    EXPECT_EQ(colour, canvas.At(4, 7));
    EXPECT_EQ(colour, canvas.At(13, 16));
    EXPECT_EQ(kWhite, canvas.At(8, 17));
    EXPECT_EQ(kWhite, canvas.At(14, 10));
    SIZE min{};
    image.GetMinimumClientSize(&min);
    // The minimum size is the unscaled picture, although it was just painted at 10 x 10.
    EXPECT_EQ(40, min.cx) << "with the mask flag the picture is half the bitmap";
    EXPECT_EQ(40, min.cy);
  }

  // A rule with both a picture number and an image file ends with the file.
  CUIStyle rule;
  rule.m_nPict = 3;
  rule.m_strImage = plain;
  CUIImage styled;
  styled.SetStyle(&rule);
  EXPECT_EQ(CUIImage::UIIMAGE_FILE, styled.GetImageKind());
  CUIImage missing;
  missing.SetImage(dir.File("none.bmp").c_str(), 0, 0);
  const RECT def{0, 0, 6, 7};
  // When the file cannot be read there is no picture to measure, and the default rectangle gives
  // the minimum size instead.
  missing.SetDefRect(&def);
  SIZE min{};
  missing.GetMinimumClientSize(&min);
  EXPECT_EQ(6, min.cx);
  EXPECT_EQ(7, min.cy);
  SetUIFileManager(nullptr, 0);
}

TEST_F(UIPanels, ImagePanelPicturesAndResourceImages) {
  Canvas canvas;
  CUIImage mark;
  const RECT r{0, 0, 20, 12};
  mark.SetRect(&r);
  mark.SetColor(CUIColor(static_cast<unsigned long>(RGB(0, 128, 0)), 0));
  mark.SetResPict(10, 0);  // the homonym mark, pointing down
  mark.OnPaint(canvas.dc);
  // The 12-pixel square at x 4: the triangle from (6, 4) and (14, 4) down
  // to (10, 8).
  for (const POINT p : {POINT{6, 4}, POINT{14, 4}, POINT{10, 5}, POINT{10, 8}}) {
    // Each row is one pixel narrower on both sides: 6 to 14 at y 4, 7 to 13 at y 5, down to the
    // single pixel 10 at y 8.
    EXPECT_EQ(RGB(0, 128, 0), canvas.At(p.x, p.y)) << p.x << "," << p.y;
  }
  for (const POINT p : {POINT{5, 4}, POINT{15, 4}, POINT{10, 3}, POINT{10, 9}, POINT{7, 6}}) {
    // These points lie just outside each side; (7, 6) tests the slope, since the row at y 6 covers
    // only 8 to 12.
    EXPECT_EQ(kWhite, canvas.At(p.x, p.y)) << p.x << "," << p.y;
  }

  canvas.Clear();
  CUIColor none;
  none.SetTransparent();
  mark.SetColor(none);
  mark.OnPaint(canvas.dc);
  EXPECT_EQ(kWhite, canvas.At(10, 5)) << "a transparent colour draws nothing";
  EXPECT_EQ(kWhite, canvas.At(10, 4));

  canvas.Clear();
  CUIImage close;
  close.SetRect(&r);
  close.SetResImage(1, 0);
  EXPECT_EQ(1, close.OnPaint(canvas.dc));
  int inked = 0;
  for (int y = 0; y < 12; ++y) {
    // Any pixel that is not white counts, so the check does not depend on the exact shape of the
    // bitmap.
    for (int x = 0; x < 20; ++x) inked += canvas.At(x, y) != kWhite;
  }
  EXPECT_GT(inked, 0) << "the close bitmap";
  close.SetResImage(42, 0);
  // A number without an image makes painting report 0, whereas setting it is not checked.
  EXPECT_EQ(0, close.OnPaint(canvas.dc));
}

}  // namespace
