// The main window driven by a scripted aux daemon and input method: launch,
// negotiation, settings, window information, clicks and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aux_peer.h"
#include "clickpalette/ae_commu.h"
#include "clickpalette/ck_dialog.h"
#include "clickpalette/cv_conv.h"
#include "clickpalette/mf_ctrl.h"
#include "gui_env.h"

namespace {

using cptest::AuxPeer;
using cptest::ReceivedMessage;
using QUIB_CK::CKMAN_Dialog;

const int32_t kLaunch = static_cast<int32_t>(kAuxIdLaunch);

// The next message, skipping the save requests the palette sends after
// each change.
ReceivedMessage NextBut(AuxPeer& peer, uint32_t skipId) {
  ReceivedMessage m;
  // Gives up after 50 skipped messages. An empty message then stands for the failure, and the
  // caller's checks on its contents report it.
  for (int i = 0; i < 50; ++i) {
    if (!peer.Receive(&m)) return ReceivedMessage{};
    // A message with fewer than three integers has no id to compare, so it counts as a match and
    // is returned.
    if (m.ints.size() < 3 || static_cast<uint32_t>(m.ints[2]) != skipId) return m;
  }
  return ReceivedMessage{};
}

std::u16string U16(const char* utf8) {
  WCHAR* wide = nullptr;
  Cvcnv_Utf8ToUtf16(utf8, &wide, nullptr, nullptr);
  std::u16string s = wide ? wide : u"";
  // The converter allocates the result, so it is freed here once copied; a null result becomes an
  // empty string.
  free(wide);
  return s;
}

void Screenshot(GtkWidget* window, const std::string& name) {
  // Redraws what is still pending, otherwise the picture could show the window before its last
  // change.
  gdk_window_process_all_updates();
  GdkPixbuf* picture = gdk_pixbuf_get_from_drawable(nullptr, window->window, nullptr, 0, 0, 0, 0,
                                                    window->allocation.width, window->allocation.height);
  ASSERT_NE(nullptr, picture);
  std::string path = std::string(CLICKPALETTE_TEST_SCREENSHOTS) + "/" + name + ".png";
  EXPECT_TRUE(gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr)) << path;
  g_object_unref(picture);
}

// Plays one whole session in protocol order. Most steps are also checked for what must not have
// happened yet: no settings requests before the negotiate reply, and no window before the window
// information arrives.
TEST(PaletteDialog, LaunchSettingsWindowInformationClicksAndClosing) {
  guitest::App();
  AuxPeer peer;
  ASSERT_EQ(1, Aedp_CommuInitialize(7, 0x11006, 1));
  CKMAN_Dialog dialog;
  static const QUIB_CK::_SYSTEMTIME kDay = {2008, 1, 6, 5, 14, 5, 0, 0};
  dialog.m_Date.m_pClock = &kDay;
  // The script runs inside DoModal's loop below. It may capture the locals by reference because
  // DoModal does not return until the script ends the dialog.
  guitest::Later([&] {
    EXPECT_FALSE(dialog.IsWindowVisible()) << "hidden until launched";
    peer.Send(kJmOpAuxStart, 7, {}, {}, true);
    ReceivedMessage m;
    ASSERT_TRUE(peer.Receive(&m));
    ASSERT_EQ(static_cast<int32_t>(kAuxIdNegotiate), m.ints.at(2));

    // The launch (page 3: the alphanumerics tab) before the negotiate reply.
    peer.Send(kJmOpAuxDraw, 7, {5, 0, kLaunch, 1, 3}, {}, false, 0, 11, 22);
    AuxPeer::Pump();
    EXPECT_EQ(QUIB_CK::kAuxLaunched, dialog.m_nAuxState) << "no settings asked before the reply";
    peer.Send(kJmOpGetValuesReply, 7, {7, 2, static_cast<int32_t>(kAuxIdNegotiateReply), 2, 0, 1, 0},
              {u"quib", u"0"}, true);

    ReceivedMessage palette, input;
    // The reply releases two requests, first the palette's own settings and then the input
    // method's, and they are read in that order.
    ASSERT_TRUE(peer.Receive(&palette));
    ASSERT_TRUE(peer.Receive(&input));
    EXPECT_TRUE(palette.relayed && input.relayed);
    EXPECT_EQ((std::vector<int32_t>{5, 20, static_cast<int32_t>(kAuxIdGetUserInfo)}),
              std::vector<int32_t>(palette.ints.begin(), palette.ints.begin() + 3));
    // 18 setting names are asked for. They follow the group name in strs[1], so they fill strs[2]
    // to strs[19], which makes the 20 strings announced in ints[1].
    EXPECT_EQ(18, palette.ints.at(4));
    ASSERT_EQ(20u, palette.strs.size());
    EXPECT_EQ(U16("クリックパレット"), palette.strs[1]);
    EXPECT_EQ(U16("選択タブ"), palette.strs[2]);
    EXPECT_EQ(U16("ウィンドウサイズ"), palette.strs[19]);
    ASSERT_EQ(3u, input.strs.size());
    EXPECT_EQ(U16("入力・変換"), input.strs[1]);

    const int32_t info = static_cast<int32_t>(kAuxIdUserInfo);
    peer.Send(kJmOpGetValuesReply, 7, {4, 2, info, 3}, {u"", U16("入力・変換"),
              U16("ツールのバルーンヘルプ表示"), U16("する")}, true);
    // After the group name come pairs of setting and value. The saved tab is 5, on purpose
    // different from the launch page, so that the check on the notebook shows which one wins.
    peer.Send(kJmOpGetValuesReply, 7, {4, 10, info, 4},
              {u"", U16("クリックパレット"), U16("選択タブ"), u"5", U16("タブ８文字種"), U16("全角"),
               U16("日時シート日付フォーマット"), u"8", U16("日時シート曜日"), U16("あり")},
              true);
    // Applying the settings can itself send save requests, so those are skipped to reach the
    // window information request.
    ReceivedMessage windowInfo = NextBut(peer, kAuxIdSaveUserInfo);
    EXPECT_FALSE(windowInfo.relayed) << "the window information comes through the pipe";
    EXPECT_EQ((std::vector<int32_t>{4, 0, static_cast<int32_t>(kAuxIdGetWindowInfo)}),
              std::vector<int32_t>(windowInfo.ints.begin(), windowInfo.ints.begin() + 3));
    EXPECT_EQ(11, windowInfo.id[0]) << "the launch message's identifier pair";
    EXPECT_EQ(22, windowInfo.id[1]);
    EXPECT_FALSE(dialog.IsWindowVisible());

    // This answer is the last thing the palette waits for, and the window appears when it has been
    // handled.
    peer.Send(kJmOpGetValuesReply, 7, {4, 0, static_cast<int32_t>(kAuxIdWindowInfo), 5});
    AuxPeer::Pump();
    EXPECT_TRUE(dialog.IsWindowVisible());
    CPropertySheet* tabs = dynamic_cast<CPropertySheet*>(dialog.GetDlgItem(1001));
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(2, gtk_notebook_get_current_page(GTK_NOTEBOOK(tabs->m_pWidget))) << "the launch page wins";

    // A click on a character commits its label.
    gtk_button_clicked(GTK_BUTTON(dialog.m_Eisu.GetDlgItem(1212)->m_pWidget));
    ReceivedMessage commit = NextBut(peer, kAuxIdSaveUserInfo);
    EXPECT_EQ(kJmOpPipeSetValues, commit.code);
    // The commit is addressed to index 0, not to the palette's own index 7.
    EXPECT_EQ(0, commit.auxIndex);
    EXPECT_EQ((std::vector<int32_t>{4, 1, static_cast<int32_t>(kAuxIdCommitText)}),
              std::vector<int32_t>(commit.ints.begin(), commit.ints.begin() + 3));
    ASSERT_EQ(1u, commit.strs.size());
    EXPECT_EQ(u"A", commit.strs[0]) << "tab 3 is half width";

    // Each page, pictured; the date button commits today's date.
    static const char* const kNames[] = {"0_hiragana", "1_katakana", "2_alphanumerics", "3_symbols",
                                         "4_signs", "5_greek", "6_enclosed", "7_date", "8_faces"};
    for (int tab = 0; tab < QUIB_CK::kTabCount; ++tab) {
      tabs->SetActivePage(tab);
      // The page change has to be drawn before the picture is taken.
      AuxPeer::Pump();
      Screenshot(dialog.m_pWidget, kNames[tab]);
    }
    // The loop ended on the last page, 8, so the date page is selected again before its button is
    // clicked.
    tabs->SetActivePage(7);
    AuxPeer::Pump();
    gtk_button_clicked(GTK_BUTTON(dialog.m_Date.GetDlgItem(1753)->m_pWidget));
    ReceivedMessage date = NextBut(peer, kAuxIdSaveUserInfo);
    ASSERT_EQ(1u, date.strs.size());
    // The text combines the three settings sent above: format 8 gives 2008/01/05, the weekday
    // setting adds the bracketed day, and full width for tab 8 turns the digits and slashes into
    // their wide forms.
    EXPECT_EQ(U16("２００８／０１／０５（土）"), date.strs[0]) << "format 8, weekday, tab 8 full width";

    // Closing: the notice, then the save with the position.
    gtk_button_clicked(GTK_BUTTON(dialog.GetDlgItem(IDCANCEL)->m_pWidget));
    ReceivedMessage closing, save;
    ASSERT_TRUE(peer.Receive(&closing));
    EXPECT_EQ(static_cast<int32_t>(kAuxIdPaletteCloses), closing.ints.at(2));
    EXPECT_EQ(kJmOpSetValues, closing.code);
    // Read with Receive and not NextBut, because here the save request is the message wanted.
    ASSERT_TRUE(peer.Receive(&save));
    EXPECT_EQ(static_cast<int32_t>(kAuxIdSaveUserInfo), save.ints.at(2));
    bool position = false;
    // The setting names sit at even positions from 2 on, each followed by its value. The bound i +
    // 1 keeps to complete pairs.
    for (size_t i = 2; i + 1 < save.strs.size(); i += 2) position |= save.strs[i] == U16("ウィンドウ位置");
    EXPECT_TRUE(position) << "the window was visible, so its position is saved";
    EXPECT_FALSE(dialog.IsWindowVisible());
    // Cancel has hidden the window but the modal loop still runs; this call ends it so that
    // DoModal returns. The qualified name calls the base class version directly.
    dialog.CDialog::EndDialog(0);
  }, 10);
  dialog.DoModal();
  AedpP_Shutdown();
}

}  // namespace
