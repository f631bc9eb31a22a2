// Text, button and owner-draw panels: the ellipsis and alignment of a text
// drawn off screen against the text layer's own drawing, the button's
// states and clicks over event sequences, the split button's parts and
// notifications, and the owner-draw notification.
#include "ui/ui_button.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/cm_wcs.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/offscreen_canvas.h"
#include "ui/ucs_text.h"

namespace {

// Keeps the panel notifications a panel sends to its window.
template <typename Panel>
class Noted : public Panel {
 public:
  // Each WM_NOTIFY leaves one entry in notes and two in words, so note i belongs with words[2 * i]
  // and words[2 * i + 1]. A message of another kind is answered with 0 and leaves no trace.
  LRESULT SendMessageA(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* record = reinterpret_cast<const UIPANELNOTIFY*>(lParam);
      EXPECT_EQ(wParam, record->hdr.idFrom);
      notes.push_back(std::to_string(record->hdr.code) + ":" + std::to_string(wParam));
      words.push_back(record->lParam1);
      words.push_back(record->lParam2);
    }
    return 0;
  }
  // Each entry is the code and the panel id joined by a colon: code 100 from panel 7 reads
  // "100:7".
  std::vector<std::string> notes;
  std::vector<LPARAM> words;
};

// A 120 x 40 off-screen picture.
class Canvas : public quibtest::Canvas {
 public:
  Canvas() : quibtest::Canvas(kW, kH) {}
  static constexpr int kW = 120, kH = 40;
};

class UITextPanels : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    UcsSetUseTxiLib(0);
  }
  // The text layer's own extent and drawing of `text` in the font a text
  // panel of 12 pixels without a face makes.
  SIZE Extent(const std::u16string& text, int vertical = 0) {
    Canvas c;
    HUCSDC t = UCSCreateDCU(c.dc);
    HANDLE font = CUIPanel::CreateFixedFontIndirect(t, 12, vertical, nullptr);
    HANDLE old = UCSSelectFont(t, font);
    SIZE e{};
    UCSGetTextExtentPoint32W(t, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &e);
    // The former font goes back in before the new one is deleted, as a GDI font must not be
    // deleted while a device context holds it.
    UCSSelectFont(t, old);
    UCSDeleteFont(t, font);
    UCSDeleteDCU(t);
    return e;
  }
  std::vector<COLORREF> Drawn(const std::u16string& text, int x, int y) {
    Canvas c;
    HUCSDC t = UCSCreateDCU(c.dc);
    HANDLE font = CUIPanel::CreateFixedFontIndirect(t, 12, 0, nullptr);
    HANDLE old = UCSSelectFont(t, font);
    UCSSetTextColor(t, RGB(0, 0, 0));
    UCSSetBkMode(t, TRANSPARENT);
    UCSTextOutW(t, x, y, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()));
    UCSSelectFont(t, old);
    UCSDeleteFont(t, font);
    UCSDeleteDCU(t);
    return c.Pixels();
  }
  // Paints into a canvas of the same size as the one in Drawn, so that the two pixel lists have
  // equal length and compare position by position.
  std::vector<COLORREF> Painted(CUIText& panel) {
    Canvas c;
    panel.OnPaint(c.dc);
    return c.Pixels();
  }
  // Sets the same size and colour as Drawn uses, black at 12 pixels, and puts the panel at the
  // origin; the pixels then differ only where the panel places or shortens the text differently.
  // The height is 20 for every panel, which the check of the vertical centring relies on.
  void Make(CUIText& panel, const std::u16string& caption, int width, DWORD align) {
    panel.SetFontSize(CUIValue(12, CUIValue::UIMT_PIXEL));
    panel.SetColor(CUIColor(static_cast<unsigned long>(RGB(0, 0, 0)), 0));
    panel.SetCaption(reinterpret_cast<const WCHAR*>(caption.c_str()), 0);
    panel.SetTextAlign(align);
    const RECT r{0, 0, width, 20};
    panel.SetRect(&r);
  }
};

TEST_F(UITextPanels, EllipsisCutsWholeCharacters) {
  const struct {
    const char* what;
    // room is a text whose measured width becomes the panel's width, and shown is what must then
    // appear, so the cases need no pixel numbers.
    std::u16string caption, room, shown;
  } cases[] = {
      // ("…" is as wide as two letters in this font.)
      {"seven letters in room for three and the ellipsis", u"ABCDEFG", u"ABC…", u"ABC…"},
      {"a surrogate pair goes whole", u"AB\U00020BB7", u"AB…", u"AB…"},
      {"a text that fits is drawn whole", u"AB", u"AB", u"AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CUIText panel;
    Make(panel, c.caption, Extent(c.room).cx, UITA_TOP);
    EXPECT_EQ(Drawn(c.shown, 0, 0), Painted(panel));
  }
  CUIText narrow;
  // One pixel narrower than the ellipsis alone: OnPaint still returns 1 but draws nothing, so a
  // caller cannot tell from the result that the text is missing.
  Make(narrow, u"ABCDEFG", Extent(u"…").cx - 1, UITA_TOP);
  Canvas canvas;
  EXPECT_EQ(1, narrow.OnPaint(canvas.dc));
  EXPECT_TRUE(canvas.Blank()) << "no room even for the ellipsis";
}

TEST_F(UITextPanels, AlignmentAndVerticalSize) {
  const SIZE e = Extent(u"A");
  CUIText centred, both, right, middle;
  Make(centred, u"A", 100, UITA_CENTER | UITA_TOP);
  Make(both, u"A", 100, UITA_CENTER | UITA_RIGHT | UITA_TOP);
  Make(right, u"A", 100, UITA_RIGHT | UITA_TOP);
  Make(middle, u"A", 100, UITA_CENTER | UITA_VCENTER);
  // Half of the free space goes to the left of the text: an extent of 10 pixels in the 100-pixel
  // panel would start at (100 - 10) / 2 = 45.
  EXPECT_EQ(Drawn(u"A", (100 - e.cx) / 2, 0), Painted(centred));
  EXPECT_EQ(Painted(centred), Painted(both)) << "centre wins over right";
  EXPECT_EQ(Drawn(u"A", 100 - e.cx, 0), Painted(right));
  EXPECT_EQ(Drawn(u"A", (100 - e.cx) / 2, (20 - e.cy) / 2), Painted(middle)) << "the default, 9";
  EXPECT_EQ(9u, CUIText().GetTextAlign());

  CUIText empty;
  empty.SetFontSize(CUIValue(12, CUIValue::UIMT_PIXEL));
  SIZE line{};
  empty.GetMinimumClientSize(&line);
  EXPECT_EQ(0, line.cx);
  EXPECT_EQ(e.cy, line.cy) << "the height of a line";

  CUIText flat, standing;
  Make(flat, u"ABC", 100, 9);
  Make(standing, u"ABC", 100, 9);
  standing.SetTextVertical(1);
  SIZE f{}, s{};
  flat.GetMinimumClientSize(&f);
  standing.GetMinimumClientSize(&s);
  EXPECT_EQ(Extent(u"ABC").cx, f.cx);
  // Measured with the vertical font, where the layer reports the length of the run in cx; the
  // standing panel must therefore ask for cy as its width and cx as its height.
  const SIZE v = Extent(u"ABC", 1);
  EXPECT_EQ(v.cy, s.cx) << "width and height swapped";
  EXPECT_EQ(v.cx, s.cy);
}

// Button events: o1/o0 mouse over and out, d/u press and release, p1/p0
// latch, e0/e1 enable.
std::string Events(Noted<CUIButton>& b, const std::string& events) {
  std::string states;
  size_t i = 0;
  while (i < events.size()) {
    const char e = events[i++];
    if (e == ' ') continue;
    // The digit is optional and is consumed together with its letter; d and u carry none and get
    // 0.
    const int arg = (i < events.size() && (events[i] == '0' || events[i] == '1')) ? events[i++] - '0' : 0;
    switch (e) {
      case 'o':
        b.OnMouseOver(arg);
        break;
      case 'd':
        b.OnLButtonDown(0, 0);
        break;
      case 'u':
        b.OnLButtonUp(0, 0);
        break;
      case 'p':
        b.Push(arg, 0);
        break;
      case 'e':
        b.Enable(arg, 0);
        break;
      default:
        break;
    }
    // The state is read after each event, so the result has one digit per event: "o1 d u o0" gives
    // 2 under the mouse, 1 pressed, 2 after the release and 0 once the mouse has left.
    states += std::to_string(b.GetPseudoID());
  }
  return states;
}

TEST(UIButton, StatesAndClicks) {
  const struct {
    const char* what;
    const char* events;
    // The latched case reads 4 at the latch, 4 under the mouse, 1 while pressed, 4 after the
    // release, 4 after the mouse leaves and 0 when the latch is taken off.
    const char* states;
    size_t clicks;
  } cases[] = {
      {"a click", "o1 d u o0", "2120", 1},
      {"a disabled button shows 3 and never clicks", "e0 o1 d u o0", "33333", 0},
      {"press, leave, return, release: no click", "o1 d o0 o1 u", "21022", 0},
      {"a latched button under the mouse", "p1 o1 d u o0 p0", "441440", 1},
      {"released off the button: still a click", "o1 d u", "212", 1},
      {"enabled again under the mouse", "o1 e0 e1", "232", 0},
  };
  for (const auto& c : cases) {
    Noted<CUIButton> b;
    b.SetID(7);
    EXPECT_EQ(c.states, Events(b, c.events)) << c.what;
    // Counts all notifications, so a stray one of another code fails the case as well.
    EXPECT_EQ(c.clicks, b.notes.size()) << c.what;
    if (!b.notes.empty()) {
      EXPECT_EQ("100:7", b.notes[0]);
    }
  }
  Noted<CUIButton> b;
  // Leaves the button latched and disabled, so the two resets and the normal state afterwards can
  // only come from DetachLayoutWnd.
  Events(b, "p1 e0 o1 d");
  b.DetachLayoutWnd();
  EXPECT_EQ(0, b.IsPushed());
  EXPECT_EQ(1, b.IsEnable());
  EXPECT_EQ(UIPS_NORMAL, b.GetPseudoID());
}

TEST(UIButton, PartsAndStyle) {
  CUIButton b;
  EXPECT_EQ(15u, b.GetBorderStyle());
  EXPECT_EQ(0, b.GetPanelCount());
  EXPECT_EQ(0, b.SetImage("", 0, 0));
  EXPECT_EQ(0, b.GetPanelCount()) << "no part for nothing";
  CUIStyle rule;
  rule.m_nResource = 1;
  rule.m_nSelectInvert = 0;
  // The image part comes into being here, from the rule's resource number; the button had no parts
  // before.
  b.SetStyle(&rule);
  ASSERT_EQ(1, b.GetPanelCount());
  CUIImage* image = b.getImage(0);
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(CUIImage::UIIMAGE_RESOURCE, image->GetImageKind());
  EXPECT_TRUE(image->IsFusion());
  EXPECT_EQ(1, image->GetFlex());
  EXPECT_EQ(0, b.IsSelectInvert());

  // Parts named by id: found among the descendants, never made.
  CUIButton named;
  named.SetTextID(20);
  EXPECT_EQ(nullptr, named.getText(1));
  EXPECT_EQ(0, named.GetPanelCount());
  auto* row = new CUILayoutPanel(0);
  auto* text = new CUIText;
  text->SetID(20);
  // The text sits two levels below the button, so getText has to look past the button's direct
  // children.
  row->AddPanel(text);
  named.AddPanel(row);
  EXPECT_EQ(text, named.getText(1));
}

TEST(UIAddMenuButton, PartsAndNotifications) {
  quibwin::testing::ForceMode(true);
  auto make = []() {
    auto s = std::make_unique<Noted<CUIAddMenuButton>>();
    s->SetButtonID(38, 40);
    s->GetMainButton()->SetFlex(1);
    s->FitToClient(1);
    const RECT r{0, 0, 40, 17};
    s->SetRect(&r);
    return s;
  };
  {
    auto s = make();
    RECT arrow{};
    s->GetArrowButton()->GetRect(&arrow);
    EXPECT_EQ(30, arrow.left) << "the arrow keeps its proportions, 10 x 17";
    EXPECT_EQ(40, arrow.right);
    EXPECT_EQ(s.get(), s->FindPanel(POINT{5, 5})) << "the split button takes the events";
    EXPECT_EQ(s->GetArrowButton(), s->GetSpecificPanel(kUIAny, kUIAny, 40));
  }
  // The handlers are called with 0, 0, so the part under the mouse must come from the cursor. With
  // the arrow at 30 to 40, x = 5 lies on the main part and x = 35 on the arrow.
  auto at = [](int x) { SetCursorPos(x, 5); };
  const struct {
    const char* what;
    int latch, press, release;
    std::vector<std::string> notes;
  } cases[] = {
      {"press on the main part, release on the arrow", 0, 5, 35, {}},
      {"press and release on the arrow", 0, 35, 35, {"100:40"}},
      {"press and release on the main part", 0, 5, 5, {"100:38"}},
      {"a click on a latched button ends the latch", 1, 35, 35, {"100:38"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = make();
    if (c.latch) {
      ASSERT_EQ(1, s->Push(1, 0));
      // While the button is latched its arrow shows as disabled, and the press at 35 in the last
      // case is reported for the main button, 38, instead of 40.
      EXPECT_EQ(UIPS_PUSH, s->GetMainButton()->GetPseudoID());
      EXPECT_EQ(UIPS_DISABLE, s->GetArrowButton()->GetPseudoID());
    }
    at(c.press);
    s->OnMouseOver(1);
    s->OnLButtonDown(0, 0);
    at(c.release);
    s->OnLButtonUp(0, 0);
    EXPECT_EQ(c.notes, s->notes);
    EXPECT_EQ(0, s->IsPushed());
  }
  auto s = make();
  s->Enable(0, 0);
  EXPECT_EQ(0, s->Push(1, 0));
  at(5);
  s->OnMouseOver(1);
  s->OnLButtonDown(0, 0);
  s->OnLButtonUp(0, 0);
  EXPECT_TRUE(s->notes.empty());
  EXPECT_EQ(UIPS_DISABLE, s->GetMainButton()->GetPseudoID());
  EXPECT_EQ(UIPS_DISABLE, s->GetPseudoID());
}

TEST(UIOwnerDraw, PaintingIsTheWindowsJob) {
  Noted<CUIOwnerDrawPanel> p;
  p.SetID(34);
  p.Show(0);
  // A made-up handle is enough, as the test only compares it with the value that arrives in the
  // notification.
  HDC dc = reinterpret_cast<HDC>(0x1234);
  EXPECT_EQ(1, p.OnPaint(dc));
  ASSERT_EQ((std::vector<std::string>{"300:34"}), p.notes);
  EXPECT_EQ(reinterpret_cast<LPARAM>(dc), p.words[0]);
  RECT r{};
  p.GetRect(&r);
  // The second word is the address of a rectangle and not the rectangle itself, so the comparison
  // goes through the pointer.
  EXPECT_EQ(0, std::memcmp(&r, reinterpret_cast<const RECT*>(p.words[1]), sizeof r));
}

}  // namespace
