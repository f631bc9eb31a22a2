// Dialogs, timers, texts and numbers of the window classes; the message
// box; the drawing context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clickpalette/ae_dep.h"
#include "clickpalette/mf_ctrl.h"
#include "clickpalette/mf_gdi.h"
#include "clickpalette/mf_mfc.h"
#include "clickpalette/mf_win32.h"
#include "clickpalette/wd_widget.h"
#include "gui_env.h"

namespace {

using guitest::Later;

// The tests below that need items build this hidden window. The label's text is two characters of
// three bytes each, which the truncation check counts on, and id 13 occurs twice because the
// lookup of a repeated id is checked too.
const AetRow kPlainWindow[] = {
    AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden),
    AetRow(2, kKindVBox),
    AetRow(3, kKindEntry, 10),
    AetRow(3, kKindLabel, 11).Text("\xE3\x81\x82\xE3\x81\x84").Flags(kAetLiteral),
    AetRow(3, kKindCombo, 12),
    AetRow(3, kKindEntry, 13),
    AetRow(3, kKindEntry, 13),
    AetFooter(),
};

// A dialog that logs its timer messages and notes one particular command, so that a test can see
// which messages reached it and how often.
class Timed : public CDialog {
 public:
  LRESULT XVWindowProc(UINT message, WPARAM first, LPARAM second) override {
    if (message == WM_TIMER) {
      ticks.push_back(static_cast<int>(first));
      // The handler stops its own timer while handling its message, so ticks ends with three
      // entries unless a stopped timer still fires.
      if (ticks.size() == 3) KillTimer(static_cast<UINT>(first));
      return 0;
    }
    if (message == WM_COMMAND && first == 999) posted = true;
    return CDialog::XWindowProc(message, first, second);
  }
  std::vector<int> ticks;
  bool posted = false;
};

TEST(Dialogs, ModalLoopsNestAndReturnTheirResults) {
  guitest::App();
  Timed outer, inner;
  int innerResult = 0;
  // DoModal blocks until EndDialog, so what happens inside the loop has to be queued before it
  // starts.
  Later([&] {
    ASSERT_EQ(1, Aedp_MakeWindow(kPlainWindow, &inner, nullptr));
    // Queued before inner.DoModal for the same reason; it runs two loops deep, where both links
    // between the dialogs exist.
    Later([&] {
      EXPECT_EQ(&outer, inner.m_pOwner) << "chained onto the dialog below";
      EXPECT_EQ(&inner, outer.m_pModalChild);
      EXPECT_EQ(&inner, XAfxInnermostDialog());
      inner.EndDialog(5);
    });
    // Returns 5 once the callback above has ended inner; only then is outer ended with 7, so the
    // loops unwind from the inside out.
    innerResult = inner.DoModal();
    EXPECT_EQ(nullptr, outer.m_pModalChild);
    outer.EndDialog(7);
  });
  ASSERT_EQ(1, Aedp_MakeWindow(kPlainWindow, &outer, nullptr));
  EXPECT_EQ(7, outer.DoModal());
  EXPECT_EQ(5, innerResult);
  EXPECT_FALSE(outer.IsLive());
  outer.EndDialog(3);  // not live: nothing
  EXPECT_EQ(7, outer.m_nModalResult);
}

TEST(Dialogs, TimersAndMessages) {
  Timed d;
  ASSERT_EQ(1, Aedp_MakeWindow(kPlainWindow, &d, nullptr));
  EXPECT_EQ(4u, d.SetTimer(4, 5, nullptr));
  EXPECT_EQ(4u, d.SetTimer(4, 5, nullptr)) << "same id and interval: the running one";
  EXPECT_EQ(4u, d.SetTimer(4, 6, nullptr)) << "another interval replaces it";
  int records = 0;
  // Three SetTimer calls for one id must leave one record: the second reuses it and the third
  // takes its place.
  for (AET_TIMER* t = d.m_pTimers; t; t = t->next) ++records;
  EXPECT_EQ(1, records);
  // Three ticks at 6 ms need about 18 ms; the late end leaves time for a fourth one to show up if
  // KillTimer did not hold.
  Later([&] { d.EndDialog(1); }, 200);
  d.DoModal();
  EXPECT_EQ((std::vector<int>{4, 4, 4}), d.ticks) << "killed from its own handler after the third";
  EXPECT_EQ(0, d.KillTimer(4)) << "already stopped";

  // p has no window and no loop runs here, so only a direct delivery can set the flag.
  Timed p;
  p.PostMessage(WM_COMMAND, 999, 0);
  EXPECT_TRUE(p.posted) << "delivered before PostMessage returns";
}

TEST(Dialogs, TextsAndNumbersOfItems) {
  Timed d;
  ASSERT_EQ(1, Aedp_MakeWindow(kPlainWindow, &d, nullptr));
  // Leading blanks are accepted, trailing letters refuse the whole text, and an empty text counts
  // as a valid 0. A negative number comes back in the unsigned result, -7 as 4294967289.
  const struct {
    const char* text;
    UINT value;
    BOOL ok;
  } numbers[] = {{" 42", 42, 1}, {"42a", 0, 0}, {"", 0, 1}, {"-7", static_cast<UINT>(-7), 1}};
  for (const auto& n : numbers) {
    d.SetDlgItemText(10, n.text);
    BOOL ok = -1;
    EXPECT_EQ(n.value, d.GetDlgItemInt(10, &ok, TRUE)) << n.text;
    EXPECT_EQ(n.ok, ok) << n.text;
  }
  d.SetDlgItemText(12, "9");
  EXPECT_EQ(9u, d.GetDlgItemInt(12)) << "a combo box's entry";
  // FALSE writes the value as unsigned: all 32 bits set gives the ten digits 4294967295, not -1.
  d.SetDlgItemInt(10, 0xFFFFFFFFu, FALSE);
  char buffer[16];
  EXPECT_EQ(10, d.GetDlgItemText(10, buffer, sizeof buffer));
  EXPECT_STREQ("4294967295", buffer);

  // Room for three bytes and the NUL, which the first character of the six-byte label fills
  // exactly.
  char small[4];
  EXPECT_EQ(6, d.GetDlgItemText(11, small, sizeof small)) << "the whole text's length";
  EXPECT_STREQ("\xE3\x81\x82", small) << "whole characters only";
  // The buffer still holds that character, so the empty string shows that an unknown id clears it.
  EXPECT_EQ(0, d.GetDlgItemText(404, small, sizeof small));
  EXPECT_STREQ("", small);
  d.SetDlgItemText(10, "a\tb");
  WCHAR wide[8];
  EXPECT_EQ(3, d.GetDlgItemTextW(10, wide, 8));
  EXPECT_EQ(std::u16string(u"a b"), wide) << "control characters become blanks";
  // The entry holds UTF-8: U+5B57 splits into the bits 0101, 101101 and 010111, which give E5, AD
  // and 97.
  d.SetDlgItemTextW(10, u"\u5B57");
  EXPECT_STREQ("\xE5\xAD\x97", gtk_entry_get_text(GTK_ENTRY(d.GetDlgItem(10)->m_pWidget)));

  CWnd* last = d.GetDlgItem(13);
  d.SetDlgItemText(13, "last");
  // The list is a new one in the order of the rows, so its last element is the second entry with
  // id 13. The list has to be freed, the widgets in it do not.
  GList* children = gtk_container_get_children(GTK_CONTAINER(last->m_pWidget->parent));
  EXPECT_EQ(last->m_pWidget, g_list_last(children)->data) << "the item registered last is found";
  g_list_free(children);
  gtk_widget_destroy(d.m_pWidget);
}

TEST(Controls, ComboBoxStringsAndRedraw) {
  Timed d;
  ASSERT_EQ(1, Aedp_MakeWindow(kPlainWindow, &d, nullptr));
  CComboBox* combo = static_cast<CComboBox*>(d.GetDlgItem(12));
  GtkList* list = GTK_LIST(GTK_COMBO(combo->m_pWidget)->list);
  combo->SetRedraw(0);
  combo->AddString("a");
  combo->AddString("b");
  EXPECT_EQ(0u, g_list_length(list->children)) << "no list while redrawing is off";
  combo->SetRedraw(1);
  EXPECT_EQ(2u, g_list_length(list->children));
  EXPECT_EQ(2, combo->GetCount());
  // Valid indexes run from 0 to 1 here, so 2 is the first one out of range.
  EXPECT_EQ(-1, combo->GetItemData(combo->GetCount()));
  EXPECT_EQ(0, combo->SetItemData(1, 42));
  EXPECT_EQ(42, combo->GetItemData(1));
  combo->LimitText(0);
  EXPECT_EQ(65535, gtk_entry_get_max_length(GTK_ENTRY(GTK_COMBO(combo->m_pWidget)->entry)));
  combo->ResetContent();
  EXPECT_EQ(0, combo->GetCount());
  gtk_widget_destroy(d.m_pWidget);
}

// Presses the button whose label is text in the open message box, or closes
// the box from the window manager when text is null.
void AnswerBox(const char* text, std::string* focused, std::vector<std::string>* labels) {
  // The pointers are copied into the callback, so the caller's string and vector must live until
  // the box is answered. The delay lets the box open first, as MessageBox is called only after
  // this function returns.
  Later([=] {
    CDialog* box = XAfxInnermostDialog();
    ASSERT_NE(nullptr, box);
    CWnd* holder = box->GetDlgItem(104);
    GList* children = gtk_container_get_children(GTK_CONTAINER(holder->m_pWidget));
    GtkWidget* target = nullptr;
    // The window's focus widget, not the widget's focus flag: the flag waits
    // for the display server to make the window active, which may come after
    // this check.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(box->m_pWidget));
    for (GList* l = children; l; l = l->next) {
      const char* label = gtk_button_get_label(GTK_BUTTON(l->data));
      labels->push_back(label);
      if (text && label == std::string(text)) target = GTK_WIDGET(l->data);
      if (GTK_WIDGET(l->data) == focus) *focused = label;
    }
    g_list_free(children);
    if (text) {
      gtk_button_clicked(GTK_BUTTON(target));
    } else {
      guitest::CloseFromWindowManager(box->m_pWidget);
    }
  }, 50);
}

TEST(MessageBox, ButtonsFocusAndResults) {
  guitest::App();
  std::string focused;
  std::vector<std::string> labels;
  AnswerBox("OK", &focused, &labels);
  EXPECT_EQ(IDOK, MessageBox(nullptr, "text", "caption", 0x30));
  EXPECT_EQ(std::vector<std::string>{"OK"}, labels);

  labels.clear();
  AnswerBox(nullptr, &focused, &labels);
  EXPECT_EQ(IDCANCEL, MessageBox(nullptr, "text", nullptr, 0x30)) << "closed: Cancel";

  labels.clear();
  AnswerBox(nullptr, &focused, &labels);
  EXPECT_EQ(IDNO, MessageBox(nullptr, "question", "q", 0x124)) << "a Yes/No box closed says No";
  EXPECT_EQ((std::vector<std::string>{"はい(_Y)", "いいえ(_N)"}), labels);
  EXPECT_EQ("いいえ(_N)", focused) << "the second button is the default";

  labels.clear();
  AnswerBox("再試行(_R)", &focused, &labels);
  EXPECT_EQ(IDRETRY, MessageBox(nullptr, nullptr, "x", 0x2));
  EXPECT_EQ((std::vector<std::string>{"中止(_A)", "再試行(_R)", "無視(_I)"}), labels);
}

TEST(Drawing, OriginBrushColourAndFonts) {
  Timed d;
  ASSERT_EQ(1, Aedp_MakeWindow(kPlainWindow, &d, nullptr));
  HDC dc = d.XGetDC();
  HGDIOBJ bitmap = CreateCompatibleBitmap(dc, 20, 20);
  ASSERT_NE(nullptr, bitmap);
  SelectObject(dc, bitmap);
  HGDIOBJ white = CreateSolidBrush(0xFFFFFF);
  RECT all{0, 0, 20, 20};
  FillRect(dc, &all, white);
  // Logical point (10, 10) now falls on pixel (0, 0), so the rectangle from 10 to 20 covers pixels
  // 0 to 9 in both directions.
  SetWindowOrgEx(dc, 10, 10, nullptr);
  HGDIOBJ red = CreateSolidBrush(0x0000FF);
  RECT r{10, 10, 20, 20};
  FillRect(dc, &r, red);
  GdkPixbuf* pixels = gdk_pixbuf_get_from_drawable(nullptr, static_cast<GdkPixmap*>(bitmap->handle),
                                                   gdk_colormap_get_system(), 0, 0, 0, 0, 20, 20);
  ASSERT_NE(nullptr, pixels);
  // Packs a pixel as red, green, blue from the top byte down, the reverse of the brush colour's
  // order. Rows are rowstride bytes apart, which may exceed width times channels.
  auto at = [&](int x, int y) {
    const guchar* p = gdk_pixbuf_get_pixels(pixels) + y * gdk_pixbuf_get_rowstride(pixels) +
                      x * gdk_pixbuf_get_n_channels(pixels);
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  EXPECT_EQ(0xFF0000, at(0, 0)) << "0x0000FF is pure red, drawn at the origin";
  EXPECT_EQ(0xFF0000, at(9, 9));
  EXPECT_EQ(0xFFFFFF, at(10, 10));
  g_object_unref(pixels);
  EXPECT_EQ(96, GetDeviceCaps(dc, 88));
  EXPECT_EQ(-1, GetDeviceCaps(dc, 7));

  const int styleSize = pango_font_description_get_size(d.m_pWidget->style->font_desc);
  // Heights 20 and -20 both give 14 points, while 0 and 1 fall back to the style's size. Weight 0
  // becomes 400 and 600 becomes 700; 400 and 900 pass unchanged.
  const struct {
    int height, weight;
    int size;  // Pango units
    int wantWeight;
  } fonts[] = {
      {-20, 400, 14 * PANGO_SCALE, 400},
      {20, 600, 14 * PANGO_SCALE, 700},
      {1, 0, styleSize, 400},
      {0, 900, styleSize, 900},
  };
  for (const auto& f : fonts) {
    LOGFONTW lf = {};
    lf.lfHeight = f.height;
    lf.lfWeight = f.weight;
    HGDIOBJ font = XCreateFontIndirect(dc, &lf);
    ASSERT_NE(nullptr, font);
    auto* desc = static_cast<PangoFontDescription*>(font->handle);
    EXPECT_EQ(f.size, pango_font_description_get_size(desc)) << f.height;
    EXPECT_EQ(f.wantWeight, pango_font_description_get_weight(desc)) << f.weight;
    DeleteObject(font);
  }
  SIZE size{};
  EXPECT_EQ(1, GetTextExtentPoint32W(dc, u"abc", 2, &size));
  EXPECT_GT(size.cx, 0);
  EXPECT_EQ(1, TextOutW(dc, 10, 10, u"ab", 2));
  DeleteObject(red);
  DeleteObject(white);
  DeleteObject(bitmap);
  gtk_widget_destroy(d.m_pWidget);
}

TEST(Centring, ADialogLargerThanTheScreenGoesToTheCorner) {
  const AetRow table[] = {
      AetRow(1, kKindWindow).P(1, 0).Size(2000, 1000).Flags(kAetHidden),
      AetFooter(),
  };
  Timed d;
  ASSERT_EQ(1, Aedp_MakeWindow(table, &d, nullptr));
  // On a screen 1000 pixels wide, plain centring of a width of 2000 would give x = (1000 - 2000) /
  // 2 = -500; the position has to stop at 0 instead.
  Aedp_SetCenterPosition(&d);
  int x = -1, y = -1;
  gtk_window_get_position(GTK_WINDOW(d.m_pWidget), &x, &y);
  EXPECT_EQ(0, x);
  EXPECT_EQ(0, y);
  gtk_widget_destroy(d.m_pWidget);
}

}  // namespace
