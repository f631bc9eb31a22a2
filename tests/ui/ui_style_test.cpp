// The style sheet: selectors matched against panels, the value converters,
// sheets loaded from style files (cascade by sheet order, registered
// names), and the built-in sheet applied to panels.
#include "ui/ui_style.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/test_files.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_draw.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_panel.h"

namespace {

// A panel of any type that also notes what the rules give the kinds that
// take more than a plain panel (buttons and images).
class Probe : public CUIPanel {
 public:
  // Writing the type straight into m_nUIType lets one class play a button or a text panel, so type
  // selectors see whichever type the test asks for.
  explicit Probe(DWORD type) { m_nUIType = type; }
  // This runs once for each rule applied to the panel. A field holding -1 or kUIAny was not set by
  // the rule, so the value noted from an earlier rule stays, which mirrors how rules layer on a
  // real panel.
  int SetStyle(const CUIStyle* style) override {
    ++applied;
    if (style->m_nResource != -1) resource = style->m_nResource;
    if (style->m_nSelectInvert != -1) selectInvert = style->m_nSelectInvert;
    if (style->m_dwTextAlign != kUIAny) align = style->m_dwTextAlign;
    return CUIPanel::SetStyle(style);
  }
  // A state set without restyling.
  void State(DWORD state) { m_nPseudoID = state; }
  // Adds up over every UpdateStyle and is never reset, so an exact count is meaningful only on a
  // probe styled once.
  int applied = 0;
  int resource = -1;
  int selectInvert = -1;
  DWORD align = kUIAny;
};

CUIColor Named(int n) { return CUIColor(static_cast<QBCOL>(n)); }
bool IsNamed(const CUIColor& c, int n) {
  QBCOL q = QBCOL_NONE;
  return c.GetQuibColor(q) && q == n;
}
// Checks the unit as well as the number, so an unset length or one in points fails even when the
// number agrees.
bool IsPx(const CUIValue& v, int n) { return v.GetType() == CUIValue::UIMT_PIXEL && v.GetValue() == n; }

TEST(UISelector, MatchesByTypeClassIdAndState) {
  CUIStyleManager sheet;
  Probe button(UITYPE_BUTTON), text(UITYPE_TEXT);
  // Each call parses into a fresh selector, so no part of an earlier text lingers. The state is
  // set before matching because pseudo-classes are compared with the panel's current state.
  auto matches = [&](const char* selectorText, Probe& panel, DWORD state) {
    CUISelector s;
    sheet.convStrToSelector(selectorText, s);
    panel.State(state);
    return s.IsMatch(&panel);
  };
  const struct {
    const char* selector;
    bool button, focusedButton, focusedText;
  } cases[] = {
      {"Button:focus", false, true, false},
      {"Button", true, true, false},
      {":focus", false, true, true},
      {"Nothing:focus", false, true, true},  // an unknown type leaves the type open
      {" Button : focus ", false, true, false},
      {":nothing", false, false, false},     // names nothing: matches nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.button, matches(c.selector, button, UIPS_NORMAL)) << c.selector;
    EXPECT_EQ(c.focusedButton, matches(c.selector, button, UIPS_FOCUS)) << c.selector;
    EXPECT_EQ(c.focusedText, matches(c.selector, text, UIPS_FOCUS)) << c.selector;
  }
  // 36 and 5 are the numbers the sheet's own tables hold for TopBarButton and CloseButton. Panels
  // carry numbers, and the names are turned into them when the selector is parsed.
  button.SetClassID(36);
  button.SetID(5);
  EXPECT_TRUE(matches(".TopBarButton#CloseButton", button, UIPS_NORMAL));
  EXPECT_TRUE(matches("#CloseButton.TopBarButton", button, UIPS_NORMAL)) << "parts in any order";
  EXPECT_FALSE(matches(".TopBar#CloseButton", button, UIPS_NORMAL));
  // A selector with no part set matches nothing; it is not a wildcard.
  EXPECT_FALSE(CUISelector().IsMatch(&button));

  CUIStyle rule;
  sheet.AddSelectors(rule, "Button, .TopBar");
  EXPECT_EQ(2, rule.GetSelectorCount());
  EXPECT_EQ(UITYPE_BUTTON, rule.GetSelector(0)->m_nType);
  EXPECT_EQ(35u, rule.GetSelector(1)->m_nClassID);
  EXPECT_EQ(nullptr, rule.GetSelector(2));
  // Empty parts between commas are skipped and do not become selectors, so two commas still give
  // two selectors and a list of blanks gives none.
  CUIStyle twoCommas;
  sheet.AddSelectors(twoCommas, "Button,,Text");
  EXPECT_EQ(2, twoCommas.GetSelectorCount());
  CUIStyle none;
  sheet.AddSelectors(none, " , ,");
  EXPECT_EQ(0, none.GetSelectorCount());
  EXPECT_FALSE(none.IsMatchStyle(&button));
  EXPECT_FALSE(rule.IsMatchStyle(nullptr));
}

TEST(UIStyleConverters, ValuesOfEveryKind) {
  // Lengths.
  const struct {
    const char* text;
    CUIValue::UIMEASURETYPE unit;
    // Lengths are whole numbers in a unit of their own: tenths of a point (9pt is 90), hundredths
    // of an em (1.5em is 150) and plain pixels. 0.29em guards the rounding: in double arithmetic
    // 0.29 * 100 falls just below 29, and cutting it off would give 28.
    int value;
  } lengths[] = {{"9pt", CUIValue::UIMT_POINT, 90},  {"1.5em", CUIValue::UIMT_EM, 150},
                 {"0.29em", CUIValue::UIMT_EM, 29}, {"3px", CUIValue::UIMT_PIXEL, 3},
                 {" 2 px ", CUIValue::UIMT_PIXEL, 2}, {"12", CUIValue::UIMT_NOSET, 0},
                 {"px", CUIValue::UIMT_NOSET, 0},   {"-1px", CUIValue::UIMT_PIXEL, -1}};
  for (const auto& c : lengths) {
    const CUIValue v = CUIStyleManager::convStrToValue(c.text);
    EXPECT_EQ(c.unit, v.GetType()) << c.text;
    if (c.unit != CUIValue::UIMT_NOSET) {
      EXPECT_EQ(c.value, v.GetValue()) << c.text;
    }
  }

  // Box lengths, sides as in CSS.
  CUIMargin m;
  ASSERT_TRUE(CUIStyleManager::convStrToMargin("1px 2px 3px", m));
  EXPECT_TRUE(IsPx(m.top, 1) && IsPx(m.left, 2) && IsPx(m.right, 2) && IsPx(m.bottom, 3));
  // The same box is reused on purpose. The word "5" has no unit, so left and right become unset
  // and lose the 2px of the call before.
  ASSERT_TRUE(CUIStyleManager::convStrToMargin("4px 5", m));
  EXPECT_TRUE(IsPx(m.top, 4) && IsPx(m.bottom, 4) && m.left.NoSet() && m.right.NoSet());
  EXPECT_FALSE(CUIStyleManager::convStrToMargin("  ", m));
  EXPECT_TRUE(IsPx(m.top, 4)) << "no word leaves the box as it was";

  // Sides.
  const struct {
    const char* text;
    // The sides are bits: left 1, top 2, right 4, bottom 8. "solid none" sets top and bottom, 2 +
    // 8 = 10; "none solid" sets left and right, 1 + 4 = 5. Words after the fourth are ignored, and
    // a text without words gives -1, which differs from 0 for no sides.
    int sides;
  } borders[] = {{"solid none", 10},         {"none", 0},    {"solid solid solid solid solid", 15},
                 {"SOLID", 15},              {"", -1},       {"none solid", 5},
                 {"solid none none", 2},     {"none none none solid", 1}};
  for (const auto& c : borders) EXPECT_EQ(c.sides, CUIStyleManager::convStrToBorderStyle(c.text)) << c.text;

  // Colours: "#" is 0x00BBGGRR.
  unsigned long fixed = 0;
  EXPECT_TRUE(CUIStyleManager::convStrToColor("rgb(255,0,0)").GetFixedColor(fixed));
  EXPECT_EQ(0x0000FFul, fixed);
  // 259 is 0x103, so its low byte 3 becomes the blue part, and the three components pack as
  // 0x030201 with red lowest.
  EXPECT_TRUE(CUIStyleManager::convStrToColor("RGB( 1 , 2 ,259 )").GetFixedColor(fixed));
  EXPECT_EQ(0x030201ul, fixed) << "components keep their low 8 bits";
  EXPECT_TRUE(CUIStyleManager::convStrToColor("#FF").GetFixedColor(fixed));
  EXPECT_EQ(0x0000FFul, fixed);
  // The hex digits are taken as the number itself, so "#FF0000" is blue here, while a web style
  // sheet would read it as red.
  EXPECT_TRUE(CUIStyleManager::convStrToColor("#FF0000").GetFixedColor(fixed));
  EXPECT_EQ(0xFF0000ul, fixed);
  int index = 0, modifier = 0;
  EXPECT_TRUE(CUIStyleManager::convStrToColor("syscolor(Color_HighLight, 50)").GetSysColor(index, modifier));
  EXPECT_EQ(13, index);
  EXPECT_EQ(50, modifier);
  EXPECT_TRUE(CUIStyleManager::convStrToColor("transparent").IsTransparent());
  // A missing bracket, an empty component, a missing modifier, a bare colour name and an empty
  // text each give an unset colour, which is different from black.
  for (const char* bad : {"rgb(255,0,0", "rgb(255,,0)", "syscolor(Color_HighLight)", "red", ""}) {
    EXPECT_TRUE(CUIStyleManager::convStrToColor(bad).NoSet()) << bad;
  }

  // Alignment names combine; an unknown one leaves the field.
  DWORD align = kUIAny;
  // Both calls write into the same field, so 18 holds bottom and right together. A refused word
  // returns false and leaves that 18 alone.
  EXPECT_TRUE(CUIStyleManager::convStrToTextAlign("bottom", 1, align));
  EXPECT_TRUE(CUIStyleManager::convStrToTextAlign("right", 0, align));
  EXPECT_EQ(18u, align);
  EXPECT_FALSE(CUIStyleManager::convStrToTextAlign("middle", 0, align));
  EXPECT_EQ(18u, align);

  EXPECT_TRUE(CUIStyleManager::convStrToTrueFalse("TRUE"));
  EXPECT_FALSE(CUIStyleManager::convStrToTrueFalse("yes"));
  EXPECT_EQ(-12, CUIStyleManager::convStrToInt(" -12"));
  EXPECT_EQ(0, CUIStyleManager::convStrToInt("x"));
}

TEST(UIStyleConverters, FilePathsJoinTheStyleFilesFolder) {
  CUIStyleManager sheet;
  // Takes the path of the style file, not of its folder; my.css is dropped and the rest becomes
  // the base for relative names. An absolute name ignores that base.
  sheet.SetStylePath("/home/u/styles/my.css");
  char out[kUIMaxPath];
  ASSERT_TRUE(sheet.convStrToFilePath("url( \" pic.bmp \" )", out));
  EXPECT_STREQ("/home/u/styles/pic.bmp", out);
  ASSERT_TRUE(sheet.convStrToFilePath("URL(\"/abs/pic.bmp\")", out));
  EXPECT_STREQ("/abs/pic.bmp", out);
  for (const char* bad : {"url(pic.bmp)", "url(\"\")", "pic.bmp", "url(\"pic.bmp\"", "url(\"a\") x"}) {
    EXPECT_FALSE(sheet.convStrToFilePath(bad, out)) << bad;
  }
  // A result that would not fit is refused, never cut to another name.
  const std::string name(kUIMaxPath - 10, 'n');
  // The folder "/home/u/styles/" is 15 characters, so the joined path would be kUIMaxPath + 5
  // long. With an empty style path the same name stands alone and fits.
  EXPECT_FALSE(sheet.convStrToFilePath(("url(\"" + name + "\")").c_str(), out));
  sheet.SetStylePath("");
  EXPECT_TRUE(sheet.convStrToFilePath(("url(\"" + name + "\")").c_str(), out));
}

class UIStyleFiles : public quibtest::HostedTest {
 protected:
  void SetUp() override { SetUIFileManager(mng(), 0); }
  // The file manager is set globally, so it is taken back here and does not outlast the fixture
  // that supplied it.
  void TearDown() override { SetUIFileManager(nullptr, 0); }
  // Each call overwrites the same style.css and replaces the rules of the sheet. The result is
  // false when the text holds no rule.
  bool Load(const std::string& text) {
    const std::string path = dir_.File("style.css");
    quibtest::WriteText(path, text);
    return sheet_.LoadStyleFile(path.c_str());
  }
  quibtest::TempDir dir_;
  CUIStyleManager sheet_;
};

TEST_F(UIStyleFiles, SheetOrderDecides) {
  CUIWindowPanel root;
  root.SetStyleManager(&sheet_);
  auto* close = new Probe(UITYPE_BUTTON);
  close->SetID(5);
  root.AddPanel(close);
  // Both rules match the button. The one with the id comes second and wins here; once the two are
  // swapped the plain Button rule wins, where CSS specificity would still prefer the id.
  ASSERT_TRUE(Load("Button { color: #01; }\nButton#CloseButton { color: #02; }"));
  ASSERT_EQ(1, close->UpdateStyle(0));
  unsigned long c = 0;
  ASSERT_TRUE(close->GetColor().GetFixedColor(c));
  EXPECT_EQ(2ul, c);
  ASSERT_TRUE(Load("Button#CloseButton { color: #02; }\nButton { color: #01; }"));
  // Loading a sheet does not restyle panels; the button keeps its old colour until this call.
  close->UpdateStyle(0);
  ASSERT_TRUE(close->GetColor().GetFixedColor(c));
  EXPECT_EQ(1ul, c) << "the later rule wins, however few fields it names";

  // Padding and margin come whole from each rule that sets them; a rule
  // changes only what it sets.
  ASSERT_TRUE(Load("Button { padding: 1px 2px 3px; color: #05; } Button { padding: 4px 5; }"
                   "#CloseButton { background-image: url(\"bk.bmp\"); }"));
  close->UpdateStyle(0);
  CUIMargin pad;
  close->GetPadding(&pad);
  // The second padding replaces the first as a whole, so left and right end unset and do not keep
  // 2px. The colour of the first rule survives because no later rule names one.
  EXPECT_TRUE(IsPx(pad.top, 4) && IsPx(pad.bottom, 4) && pad.left.NoSet() && pad.right.NoSet());
  ASSERT_TRUE(close->GetColor().GetFixedColor(c));
  EXPECT_EQ(5ul, c);
  ASSERT_EQ(3, sheet_.GetStyleCount());
  EXPECT_EQ(dir_.File("bk.bmp"), sheet_.GetStyle(2)->m_strBkImage);

  // A missing file changes nothing.
  EXPECT_FALSE(sheet_.LoadStyleFile(dir_.File("missing.css").c_str()));
  EXPECT_EQ(3, sheet_.GetStyleCount());
  // Unlike a missing file, a file that was read but holds no rule empties the sheet, although both
  // calls return false.
  EXPECT_FALSE(Load("/* no rules */"));
  EXPECT_EQ(0, sheet_.GetStyleCount());
  EXPECT_EQ(0, close->UpdateStyle(0)) << "no rule matched";
}

TEST_F(UIStyleFiles, NamesOutsideTheTablesKeepTheirNumbers) {
  const std::string text = ".Mine { color: #1; } .Yours, #Theirs { color: #2; } .TopBar { color: #3; }";
  ASSERT_TRUE(Load(text));
  // Names are looked up without regard to case, and new ones are numbered from 100 in the order
  // they are met.
  EXPECT_EQ(100u, sheet_.GetClassID("mine"));
  EXPECT_EQ(101u, sheet_.GetClassID("Yours"));
  EXPECT_EQ(100u, sheet_.GetID("Theirs")) << "ids are numbered apart";
  EXPECT_EQ(35u, sheet_.GetClassID("TopBar"));
  // Asking for a name does not register it; an unknown one answers kUIAny.
  EXPECT_EQ(kUIAny, sheet_.GetClassID("Unknown"));
  // Clear drops the rules but keeps the registered names. That is why Other gets 102 although it
  // now comes first in the text: panels already carrying 100 or 101 must keep matching the same
  // names.
  sheet_.Clear();
  ASSERT_TRUE(Load(".Other { color: #1; }" + text));
  EXPECT_EQ(100u, sheet_.GetClassID("Mine"));
  EXPECT_EQ(101u, sheet_.GetClassID("Yours"));
  EXPECT_EQ(102u, sheet_.GetClassID("Other"));
  EXPECT_EQ(102u, sheet_.GetStyle(0)->GetSelector(0)->m_nClassID);
}

// The built-in sheet on a tree: a window panel holding the sheet, and
// probes below it painted off screen.
class UIDefaultSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    sheet_.InitDefaultStyle();
    root_.SetStyleManager(&sheet_);
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context because a new memory context holds a monochrome
    // bitmap, and one compatible with it would lose the colours the tests read back.
    bitmap_ = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
  }
  void TearDown() override {
    // The bitmap has to leave the context before it is deleted, since GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // The order matters: the panel reaches the sheet through root_, and rules are chosen by class,
  // id and state, so all of these must be in place before UpdateStyle.
  Probe* Add(DWORD type, DWORD classId, DWORD id, DWORD state) {
    auto* p = new Probe(type);
    p->SetClassID(classId);
    p->SetID(id);
    const RECT r{0, 0, 20, 20};
    p->SetRect(&r);
    root_.AddPanel(p);
    p->State(state);
    p->UpdateStyle(0);
    return p;
  }
  // The panel's paint on white, at (x, y).
  COLORREF Painted(CUIPanel* p, int x, int y) {
    const RECT all{0, 0, 20, 20};
    // White shows through wherever the panel paints nothing, which is how a missing background is
    // recognised.
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    p->OnPaint(dc_);
    return GetPixel(dc_, x, y);
  }
  // A vertical gradation of the two named colours over the panel, at (x, y).
  COLORREF Gradation(int from, int to, int x, int y) {
    const RECT all{0, 0, 20, 20};
    // The expected pixel comes from the same drawing routine, so the tests hold whatever real
    // colours the names stand for. This and Painted cover the whole bitmap, so either may run
    // first within one comparison.
    DrawGradation(dc_, Named(from).GetColor(), Named(to).GetColor(), 1, &all);
    return GetPixel(dc_, x, y);
  }
  CUIStyleManager sheet_;
  CUIWindowPanel root_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(UIDefaultSheet, CloseButtonInNormalAndFocusStates) {
  ASSERT_EQ(80, sheet_.GetStyleCount());
  Probe* b = Add(UITYPE_BUTTON, kUIAny, 5, UIPS_NORMAL);
  CUIMargin pad, margin;
  b->GetPadding(&pad);
  b->GetMargin(&margin);
  EXPECT_TRUE(IsPx(pad.left, 2) && IsPx(pad.top, 2) && IsPx(pad.right, 2) && IsPx(pad.bottom, 2));
  EXPECT_TRUE(IsPx(margin.left, 1) && margin.top.NoSet() && margin.right.NoSet() && margin.bottom.NoSet());
  EXPECT_EQ(0u, b->GetBorderStyle());
  EXPECT_EQ(0u, b->GetInnerBorderStyle());
  EXPECT_TRUE(IsNamed(b->GetColor(), 20));
  EXPECT_EQ(1, b->resource);
  // Rows 0, 19 and 7 check both ends and an inner step, so swapped colours or a gradation of the
  // wrong height would show.
  EXPECT_EQ(Gradation(9, 10, 10, 0), Painted(b, 10, 0));
  EXPECT_EQ(Gradation(9, 10, 10, 19), Painted(b, 10, 19));
  EXPECT_EQ(Gradation(9, 10, 10, 7), Painted(b, 10, 7));

  b->State(UIPS_FOCUS);
  b->UpdateStyle(0);
  EXPECT_EQ(15u, b->GetBorderStyle());
  EXPECT_TRUE(IsNamed(b->GetBorderColor(), 17));
  EXPECT_EQ(0u, b->GetInnerBorderStyle());
  EXPECT_TRUE(IsNamed(b->GetColor(), 21));
  EXPECT_EQ(Named(17).GetColor(), Painted(b, 10, 0)) << "the border band";
  EXPECT_EQ(Named(17).GetColor(), Painted(b, 0, 10));
  // Row 7 agrees with a gradation spread over all 20 rows; had it started inside the border, the
  // steps would be shifted.
  EXPECT_EQ(Gradation(11, 12, 10, 7), Painted(b, 10, 7)) << "the gradation runs under the border";
  b->GetPadding(&pad);
  EXPECT_TRUE(IsPx(pad.left, 2));
  EXPECT_EQ(1, b->resource);
}

TEST_F(UIDefaultSheet, TopBarButtonSelectedAndSortText) {
  Probe* b = Add(UITYPE_BUTTON, 36, kUIAny, UIPS_SELECT);
  EXPECT_EQ(4, b->applied) << "rules 2, 4, 22 and 24";
  EXPECT_TRUE(IsNamed(b->GetColor(), 28));
  EXPECT_EQ(Named(25).GetColor(), Painted(b, 10, 10)) << "the solid colour replaced the gradation";
  EXPECT_EQ(Named(25).GetColor(), Painted(b, 0, 0));
  EXPECT_EQ(0u, b->GetBorderStyle());
  EXPECT_EQ(0u, b->GetInnerBorderStyle());
  CUIMargin pad;
  b->GetPadding(&pad);
  EXPECT_EQ(CUIValue::UIMT_EM, pad.bottom.GetType());
  // 25 hundredths, so a quarter of an em.
  EXPECT_EQ(25, pad.left.GetValue());
  const CUIValue size = b->GetFontSize();
  EXPECT_EQ(CUIValue::UIMT_POINT, size.GetType());
  EXPECT_EQ(90, size.GetValue());
  // The probe starts at -1, so 0 proves that a rule set this field.
  EXPECT_EQ(0, b->selectInvert);

  Probe* text = Add(UITYPE_TEXT, kUIAny, 23, UIPS_NORMAL);
  EXPECT_EQ(1, text->applied);
  EXPECT_EQ(80, text->GetFontSize().GetValue());
  EXPECT_EQ(CUIValue::UIMT_POINT, text->GetFontSize().GetType());
  EXPECT_TRUE(text->GetColor().NoSet() || IsNamed(text->GetColor(), 0)) << "only the font size";
  EXPECT_EQ(Painted(text, 5, 5), RGB(255, 255, 255)) << "no background of its own";
  CUIMargin margin;
  text->GetPadding(&pad);
  text->GetMargin(&margin);
  EXPECT_TRUE(pad.NoSet() && margin.NoSet());

  Probe* count = Add(UITYPE_TEXT, kUIAny, 12, UIPS_NORMAL);
  EXPECT_EQ(10u, count->align);
}

TEST_F(UIDefaultSheet, AppendsWithoutClearingAndRegistersNoName) {
  sheet_.InitDefaultStyle();
  EXPECT_EQ(160, sheet_.GetStyleCount());
  for (int i = 0; i < sheet_.GetStyleCount(); ++i) EXPECT_GT(sheet_.GetStyle(i)->GetSelectorCount(), 0) << i;
  EXPECT_EQ(8, sheet_.GetStyle(45)->GetSelectorCount());
  // 100 is the first free number, so getting it shows that loading the sheet, even twice,
  // registered nothing.
  EXPECT_EQ(100u, sheet_.RegClassName("Mine")) << "every name of the sheet is in its table";
  EXPECT_EQ(100u, sheet_.RegIDName("Mine"));
  Probe* b = Add(UITYPE_BUTTON, 36, kUIAny, UIPS_SELECT);
  // The four matching rules now exist twice, so 8 are applied. The second copy repeats them in the
  // same order, and the final colour does not change.
  EXPECT_EQ(8, b->applied);
  EXPECT_TRUE(IsNamed(b->GetColor(), 28));
}

}  // namespace
