// The character pages inside the main window: labels by width and kana
// type, hidden groups, clicks that commit whole labels.
#include <gtest/gtest.h>

#include "aux_peer.h"
#include "clickpalette/ae_commu.h"
#include "clickpalette/ck_dialog.h"
#include "clickpalette/mf_ctrl.h"
#include "gui_env.h"

namespace {

using cptest::AuxPeer;
using cptest::ReceivedMessage;
using QUIB_CK::CKMAN_Dialog;

// Runs the main window without its modal loop. peer_ is a member, so it exists before SetUp starts
// the communication. OnInitDialog and XSetLive stand in for DoModal, because controls deliver
// nothing until the window is live. TearDown ends the live state before shutting the communication
// down.
class CharPages : public testing::Test {
 protected:
  void SetUp() override {
    guitest::App();
    ASSERT_EQ(1, Aedp_CommuInitialize(7, 0x11006, 1));
    main_.OnInitDialog();
    main_.XSetLive(1);
  }
  void TearDown() override {
    main_.XSetLive(0);
    AedpP_Shutdown();
  }
  std::string Label(CWnd& page, int id) {
    char text[32];
    page.GetDlgItemText(id, text, sizeof text);
    return text;
  }
  // The text committed by a click on the button, or "" when none.
  std::u16string Click(CWnd& page, int id) {
    gtk_button_clicked(GTK_BUTTON(page.GetDlgItem(id)->m_pWidget));
    // A marker commit follows, so that "nothing" is seen without waiting.
    QUIB_CK::CommitString("|");
    ReceivedMessage m;
    // "?" marks a failure: nothing arrived, not even the marker, or a message came without
    // strings. It cannot be mistaken for the empty result.
    if (!peer_.Receive(&m) || m.strs.empty()) return u"?";
    if (m.strs[0] == u"|") return u"";
    ReceivedMessage marker;
    // A real commit arrives before the marker, so the marker has to be taken out here or the next
    // Click would read it as its own result.
    peer_.Receive(&marker);
    return m.strs[0];
  }
  AuxPeer peer_;
  CKMAN_Dialog main_;
};

TEST_F(CharPages, KanaByTypeAndWidthCommitWholeLabels) {
  // Widths are indexed by tab and layouts by page number, and the two differ: layout page 3
  // belongs to tab 1, and page 0 to tab 0.
  main_.m_nWidths[1] = QUIB_CK::kHalfWidth;
  main_.MakeLayoutPage(3);  // katakana, horizontal
  main_.UpdateLayoutPage(3, FALSE);
  EXPECT_EQ("ｶﾞ", Label(main_.m_KanaH2, 1117 + 50));
  // Half-width GA is a KA followed by a separate voiced mark, each three bytes in UTF-8. Cutting
  // the label after one character would commit the wrong kana.
  EXPECT_EQ(u"\uFF76\uFF9E", Click(main_.m_KanaH2, 1117 + 50)) << "two characters, six bytes, whole";
  EXPECT_FALSE(GTK_WIDGET_SENSITIVE(main_.m_KanaH2.GetDlgItem(1117 + 36)->m_pWidget));
  // gtk_button_clicked emits its signal even on an insensitive button, so this does not rest on
  // GTK blocking the click.
  EXPECT_EQ(u"", Click(main_.m_KanaH2, 1117 + 36)) << "an empty entry commits nothing";

  main_.m_nWidths[0] = QUIB_CK::kHalfWidth;
  main_.MakeLayoutPage(0);  // hiragana, vertical
  main_.UpdateLayoutPage(0, FALSE);
  EXPECT_EQ("｢", Label(main_.m_KanaV1, 1022));
  EXPECT_EQ("お", Label(main_.m_KanaV1, 1116));
  main_.m_nWidths[0] = QUIB_CK::kFullWidth;
  // The page is already built; updating it again is enough to give the existing buttons their new
  // labels.
  main_.UpdateLayoutPage(0, FALSE);
  EXPECT_EQ("「", Label(main_.m_KanaV1, 1022)) << "relabelled for the new width";
}

TEST_F(CharPages, FaceMarksEnclosedGroupsAndGreek) {
  main_.MakeLayoutPage(10);
  main_.UpdateLayoutPage(10, FALSE);
  EXPECT_EQ(u"(^^)/~~~", Click(main_.m_Face, 1655 + 14)) << "eight bytes commit whole";

  // The value is a mask of hidden groups: 5 is binary 101, so bits 0 and 2 hide their groups, and
  // bit 1, the Roman numerals, stays clear.
  main_.m_Enclosed.InitConfInfo(5);
  main_.MakeLayoutPage(8);
  main_.UpdateLayoutPage(8, FALSE);
  auto visible = [&](int id) { return main_.m_Enclosed.GetDlgItem(id)->IsWindowVisible() != 0; };
  EXPECT_FALSE(visible(1512)) << "circled numbers hidden (bit 0)";
  EXPECT_TRUE(visible(1532)) << "Roman numerals stay";
  EXPECT_FALSE(visible(1552)) << "unit symbols hidden (bit 2)";
  EXPECT_TRUE(visible(1577));

  // On the Greek tab the width buttons change only the stored width.
  main_.MakeLayoutPage(7);
  main_.UpdateLayoutPage(7, FALSE);
  // The width buttons act on the current tab, so the tab is set first for the change to land in
  // m_nWidths[5].
  main_.m_nTab = 5;
  std::string before = Label(main_.m_Greek, 1462);
  main_.CheckDlgButton(1763, 1);
  EXPECT_EQ(QUIB_CK::kHalfWidth, main_.m_nWidths[5]);
  EXPECT_EQ(before, Label(main_.m_Greek, 1462));
  EXPECT_EQ("α", before);
}

TEST_F(CharPages, NumberOrderRelabelsTheNumerals) {
  // m_nTab counts from 0, so 2 is the third tab.
  main_.m_nTab = 2;
  main_.MakeLayoutPage(4);
  main_.UpdateLayoutPage(4, FALSE);
  EXPECT_EQ("1", Label(main_.m_Eisu, 1277)) << "tab 3 starts half width";
  main_.SendMessage(WM_COMMAND, 2004, 0);  // numbers descending
  EXPECT_EQ("7", Label(main_.m_Eisu, 1277));
  EXPECT_EQ(u" ", [&] {
    main_.SendMessage(WM_COMMAND, 1749, 0);  // the space button, half width here
    ReceivedMessage m;
    // Other messages may be queued ahead of the space, so this reads on until ints[2] carries the
    // commit id. The size is tested first because a message may have fewer than three integers.
    while (peer_.Receive(&m) && (m.ints.size() < 3 || static_cast<uint32_t>(m.ints[2]) != kAuxIdCommitText)) {
    }
    return m.strs.empty() ? std::u16string(u"?") : m.strs[0];
  }());
}

TEST_F(CharPages, DatePageNumeralsAndFormatMenus) {
  // The fields are year, month, weekday, day, hour, minute, second and milliseconds: Saturday, 5
  // January 2008, 14:05. The page reads this through m_pClock instead of the real clock, so the
  // expected texts stay fixed.
  static const QUIB_CK::_SYSTEMTIME kDay = {2008, 1, 6, 5, 14, 5, 0, 0};
  QUIB_CK::CDateDlg& date = main_.m_Date;
  date.m_pClock = &kDay;
  main_.MakeLayoutPage(9);
  main_.UpdateLayoutPage(9, FALSE);
  auto shown = [&](int id) { return date.GetDlgItem(id)->IsWindowVisible() != 0; };
  date.SetNumType(QUIB_CK::kKanjiNumerals, TRUE);
  EXPECT_TRUE(shown(1639));
  EXPECT_EQ("一", Label(date, 1635));
  date.SetNumType(QUIB_CK::kArabicNumerals, TRUE);
  // The last button of four groups goes away with Arabic numerals and is shown with kanji ones.
  for (int id : {1639, 1644, 1649, 1654}) EXPECT_FALSE(shown(id)) << id;
  EXPECT_EQ("1", Label(date, 1635)) << "tab 8 starts half width";

  // The settings' format waits until the menu opens; the menu then shows
  // today in every format.
  date.InitDateFmt(12);
  date.InitDateWeek(1);
  EXPECT_EQ(12, date.GetDateFormat());
  // Sent by hand, since no menu really pops up in the test. Before this the format comes from the
  // stored setting, afterwards from the checked item, and both must give 12.
  date.SendMessage(WM_INITMENUPOPUP, 1758, 0);
  EXPECT_EQ(12, date.GetDateFormat()) << "now the checked radio item";
  EXPECT_EQ(1, date.IsAppendWeek());
  CMenu* menu = dynamic_cast<CMenu*>(date.GetDlgItem(1758));
  GtkWidget* item = menu->XItemWidget(12, MF_BYPOSITION);
  EXPECT_STREQ("Saturday, January 5, 2008", gtk_label_get_text(GTK_LABEL(GTK_BIN(item)->child)));
  // The weekday flag is on, yet the weekday appears once, because this format already names it.
  EXPECT_EQ(u"Saturday, January 5, 2008", Click(date, 1753)) << "the date button commits it";
  date.SendMessage(WM_INITMENUPOPUP, 1759, 0);
  EXPECT_EQ(u"14:05", Click(date, 1754)) << "time format 0 by default";
}

}  // namespace
