// Building windows from widget tables, and what the built widgets deliver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clickpalette/ae_dep.h"
#include "clickpalette/mf_ctrl.h"
#include "clickpalette/mf_mfc.h"
#include "clickpalette/mf_win32.h"
#include "clickpalette/wd_widget.h"
#include "gui_env.h"

namespace {

using guitest::Pump;

// One recorded window message. The record is filled for WM_NOTIFY alone and stays empty otherwise.
struct Message {
  UINT message;
  WPARAM first;
  LPARAM second;
  std::vector<int32_t> record;
};

// A dialog that notes every message it gets.
class Recorder : public CDialog {
 public:
  // Notes the message and then passes it on, so the dialog still behaves normally and, for
  // instance, a cancel still ends it.
  LRESULT XVWindowProc(UINT message, WPARAM first, LPARAM second) override {
    Message m{message, first, second, {}};
    if (message == WM_NOTIFY) {
      // For WM_NOTIFY the second parameter is the address of a record. Its five integers are
      // copied at once, because the address need not stay valid after the call.
      const int32_t* r = reinterpret_cast<const int32_t*>(second);
      m.record.assign(r, r + 5);
    }
    got.push_back(m);
    return CDialog::XWindowProc(message, first, second);
  }
  std::vector<Message> got;
};

TEST(WindowBuild, AWindowRowAndItsFooterMakeATitledIconedCentredWindow) {
  guitest::App();
  const AetRow table[] = {
      AetRow(1, kKindWindow).Text("title").P(1, 0).Size(200, 100),
      AetFooter(0, 0, nullptr, 1),
  };
  Recorder dialog;
  ASSERT_EQ(1, Aedp_MakeWindow(table, &dialog, nullptr));
  GtkWidget* w = dialog.m_pWidget;
  ASSERT_TRUE(w && GTK_IS_WINDOW(w));
  EXPECT_STREQ("title", gtk_window_get_title(GTK_WINDOW(w)));
  EXPECT_NE(nullptr, gtk_window_get_icon(GTK_WINDOW(w)));
  EXPECT_TRUE(GTK_WIDGET_VISIBLE(w));
  int x, y;
  gtk_window_get_position(GTK_WINDOW(w), &x, &y);
  // Centred on a 1024 by 768 screen: (1024 - 200) / 2 = 412 and (768 - 100) / 2 = 334. A test
  // display of another size gives other numbers.
  EXPECT_EQ(412, x);
  EXPECT_EQ(334, y);
  gtk_widget_destroy(w);
}

// Builds a small window for each kind and checks that the row yields the right GTK type and that
// its item id leads to the widget. A new kind needs a row here with a parent that can hold it.
TEST(WindowBuild, EveryKindBuildsFromARow) {
  // Each kind as a row in a suitable parent, with item id 500.
  const struct {
    int kind;
    int parentKind;
    GType (*type)();
  } kinds[] = {
      {kKindVBox, kKindVBox, gtk_vbox_get_type},
      {kKindHBox, kKindVBox, gtk_hbox_get_type},
      {kKindVButtonBox, kKindVBox, gtk_vbutton_box_get_type},
      {kKindHButtonBox, kKindVBox, gtk_hbutton_box_get_type},
      {kKindTable, kKindVBox, gtk_table_get_type},
      {kKindNote, kKindVBox, gtk_notebook_get_type},
      {kKindPage, kKindVBox, gtk_event_box_get_type},
      {kKindSelect, kKindVBox, gtk_hbox_get_type},
      {kKindFrame, kKindVBox, gtk_frame_get_type},
      {kKindMenu, kKindMenuItem, gtk_menu_get_type},  // under a menu button
      {kKindMenuItem, kKindMenu, gtk_menu_item_get_type},
      {kKindImageMenuItem, kKindMenu, gtk_image_menu_item_get_type},
      {kKindCheckMenuItem, kKindMenu, gtk_check_menu_item_get_type},
      {kKindRadioMenuItem, kKindMenu, gtk_radio_menu_item_get_type},
      {kKindTearoffMenuItem, kKindMenu, gtk_tearoff_menu_item_get_type},
      {kKindSeparatorMenuItem, kKindMenu, gtk_separator_menu_item_get_type},
      {kKindEvent, kKindVBox, gtk_event_box_get_type},
      {kKindSpacer, kKindVBox, gtk_label_get_type},
      {kKindHSeparator, kKindVBox, gtk_hseparator_get_type},
      {kKindVSeparator, kKindVBox, gtk_vseparator_get_type},
      {kKindLabel, kKindVBox, gtk_label_get_type},
      {kKindEntry, kKindVBox, gtk_entry_get_type},
      {kKindPixmap, kKindVBox, gtk_image_get_type},
      {kKindButton, kKindVBox, gtk_button_get_type},
      {kKindMenuButton, kKindVBox, gtk_button_get_type},
      {kKindToggle, kKindVBox, gtk_toggle_button_get_type},
      {kKindCheck, kKindVBox, gtk_check_button_get_type},
      {kKindRadio, kKindVBox, gtk_radio_button_get_type},
      {kKindCombo, kKindVBox, gtk_combo_get_type},
      {kKindOption, kKindVBox, gtk_option_menu_get_type},
      {kKindMoveBox, kKindVBox, gtk_event_box_get_type},
  };
  for (const auto& k : kinds) {
    Recorder dialog;
    // The first column of a row is its depth: the window is 1, its child 2, the row under test 3.
    // The window stays hidden, so nothing flashes up for each kind.
    std::vector<AetRow> table = {AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden)};
    AetRow row = AetRow(3, k.kind, 500).Text("_x").P(0, 1);
    // As a parent, kKindMenuItem is just a marker for "directly under a menu button"; no menu item
    // is built for it. For kKindMenu a real menu is put in between, which moves the tested row one
    // level down to 4.
    if (k.parentKind == kKindMenu || k.parentKind == kKindMenuItem) {
      // Menus live under a menu button, menu items in a menu.
      table.push_back(AetRow(2, kKindMenuButton).Text("m"));
      if (k.parentKind == kKindMenu) {
        table.push_back(AetRow(3, kKindMenu).M(18));
        row.level = 4;
      } else {
        row.M(18);
      }
    } else {
      table.push_back(AetRow(2, k.parentKind));
    }
    table.push_back(row);
    // The footer ends the table, so it must be the last row added.
    table.push_back(AetFooter());
    ASSERT_EQ(1, Aedp_MakeWindow(table.data(), &dialog, nullptr)) << k.kind;
    CWnd* item = dialog.GetDlgItem(500);
    ASSERT_TRUE(item && item->m_pWidget) << "kind " << k.kind;
    // The check also accepts derived types, so it proves that the widget can be used as the kind's
    // type, not that the type is exactly the same.
    EXPECT_TRUE(G_TYPE_CHECK_INSTANCE_TYPE(item->m_pWidget, k.type())) << "kind " << k.kind;
    // The link must work both ways: from the item id to the object, and from the GTK widget back
    // to that same object.
    EXPECT_EQ(item, CWnd::FromHandle(item->m_pWidget)) << "kind " << k.kind;
    gtk_widget_destroy(dialog.m_pWidget);
  }
  // The window kind itself, the 32nd.
  EXPECT_NE(nullptr, Aewd_FindClass(kKindWindow));
}

TEST(WindowBuild, AFailedRowIsLeftOutWithItsSubtree) {
  // Two rows fail, for different reasons. Row 10 takes the deeper row 11 with it; row 12 is alone.
  // Row 13 is back at level 3 and must still reach the box, so skipping ends at the next row that
  // is not deeper.
  const AetRow table[] = {
      AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden),
      AetRow(2, kKindVBox),
      AetRow(3, kKindLabel, 10).M(99),   // no such placement
      AetRow(4, kKindLabel, 11),          // its subtree
      AetRow(3, 77, 12),                  // no such kind
      AetRow(3, kKindLabel, 13).Text("kept"),
      AetFooter(),
  };
  Recorder dialog;
  // The window as a whole still counts as built although rows in it failed.
  ASSERT_EQ(1, Aedp_MakeWindow(table, &dialog, nullptr));
  EXPECT_EQ(nullptr, dialog.GetDlgItem(10));
  EXPECT_EQ(nullptr, dialog.GetDlgItem(11));
  EXPECT_EQ(nullptr, dialog.GetDlgItem(12));
  ASSERT_NE(nullptr, dialog.GetDlgItem(13));
  gtk_widget_destroy(dialog.m_pWidget);
}

TEST(WindowBuild, BoxPlacementAndSizes) {
  // The spacer and the button both give packing values in M, but just the spacer's are used: its 3
  // arrives as padding, while the button's 9 is ignored and 0 stands.
  const AetRow table[] = {
      AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden),
      AetRow(2, kKindHBox, 1),
      AetRow(3, kKindSpacer, 2).P(0, 8).P(1, 0).M(0, 1, 1, 3),
      AetRow(3, kKindButton, 3).Text("b").M(0, 0, 0, 9),
      AetRow(3, kKindLabel, 4).Text("both").Chars(3, 1).Size(40, 20),
      AetRow(3, kKindLabel, 5).Text("same").Chars(-2, -2),
      AetFooter(),
  };
  Recorder dialog;
  ASSERT_EQ(1, Aedp_MakeWindow(table, &dialog, nullptr));
  GtkBox* box = GTK_BOX(dialog.GetDlgItem(1)->m_pWidget);
  gboolean expand, fill;
  guint padding;
  GtkPackType pack;
  // GTK stores the packing in the box and not in the child, so the box is asked about each child.
  gtk_box_query_child_packing(box, dialog.GetDlgItem(2)->m_pWidget, &expand, &fill, &padding, &pack);
  EXPECT_TRUE(expand && fill) << "a spacer uses its own values";
  EXPECT_EQ(3u, padding);
  gtk_box_query_child_packing(box, dialog.GetDlgItem(3)->m_pWidget, &expand, &fill, &padding, &pack);
  EXPECT_EQ(0u, padding) << "any other child takes the box defaults";
  EXPECT_TRUE(expand);
  int w, h;
  gtk_widget_get_size_request(dialog.GetDlgItem(4)->m_pWidget, &w, &h);
  EXPECT_EQ(40, w) << "pixels win over characters";
  // -2 means "not given" in the tables, while GTK uses -1 for an unset size. The conversion leaves
  // -2 alone, and the request read back from GTK shows -1.
  Aewd_ConvertUSize(dialog.GetDlgItem(5)->m_pWidget, -2, -2, &w, &h);
  EXPECT_EQ(-2, w) << "a dimension not given stays -2";
  EXPECT_EQ(-2, h);
  gtk_widget_get_size_request(dialog.GetDlgItem(5)->m_pWidget, &w, &h);
  EXPECT_EQ(-1, w) << "and GTK leaves the size unset";
  gtk_widget_destroy(dialog.m_pWidget);
}

// Builds the same dialog under both button layouts, with the setting supplied by a temporary
// configuration section.
TEST(WindowBuild, FooterFocusDefaultAndButtonOrder) {
  for (int layout : {0, 1}) {
    std::string value = std::to_string(layout);
    // The section is linked in front of the loaded ones, so its ButtonLayout is found first and
    // the rest of the configuration stays reachable behind it.
    CmcnfSection ui = {guitest::App().m_Config.sections, const_cast<char*>("Common/UI"), nullptr};
    CmcnfItem item = {nullptr, const_cast<char*>("ButtonLayout"), const_cast<char*>(value.c_str())};
    ui.items = &item;
    CmcnfStore saved = guitest::App().m_Config;
    guitest::App().m_Config.sections = &ui;
    const AetRow table[] = {
        AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden),
        AetRow(2, kKindVBox),
        AetRow(3, kKindEntry, 20),
        AetRow(3, kKindHButtonBox),
        AetRow(4, kKindButton, IDOK).Text("OK"),
        AetRow(4, kKindButton, IDCANCEL).Text("Cancel"),
        AetRow(4, kKindButton, IDHELP).Text("Help"),
        AetFooter(20, IDCANCEL),
    };
    Recorder dialog;
    ASSERT_EQ(1, Aedp_MakeWindow(table, &dialog, nullptr));
    // Put back right after building, because ui, item and value are locals of this loop pass and
    // the application must not keep pointers to them. It also means the layout has to be read
    // during the build.
    guitest::App().m_Config = saved;
    GtkWidget* box = dialog.GetDlgItem(IDOK)->m_pWidget->parent;
    // GTK returns a new list whose cells belong to the caller, so the list is freed but the
    // buttons in it are not.
    GList* children = gtk_container_get_children(GTK_CONTAINER(box));
    std::vector<std::string> order;
    for (GList* l = children; l; l = l->next) order.push_back(gtk_button_get_label(GTK_BUTTON(l->data)));
    g_list_free(children);
    if (layout == 1) {
      // Layout 1 reverses the order of the rows, and 0 keeps it.
      EXPECT_EQ((std::vector<std::string>{"Help", "Cancel", "OK"}), order);
    } else {
      EXPECT_EQ((std::vector<std::string>{"OK", "Cancel", "Help"}), order);
    }
    // The footer's first number is the item that gets the focus and its second is the default
    // button, here Cancel and not OK.
    EXPECT_TRUE(GTK_WIDGET_HAS_DEFAULT(dialog.GetDlgItem(IDCANCEL)->m_pWidget));
    EXPECT_EQ(dialog.GetDlgItem(20)->m_pWidget, gtk_window_get_focus(GTK_WINDOW(dialog.m_pWidget)));
    gtk_widget_destroy(dialog.m_pWidget);
  }
}

// The button has two bindings for the same event, so one click gives two messages, in the order
// they were bound. The first uses the button's own id; the second names control 31 and carries 77
// as its extra value.
TEST(WindowBuild, ClicksReachOnlyALiveWindow) {
  const AetRow table[] = {
      AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden),
      AetRow(2, kKindButton, 30).Text("x").Bind(21, 30).Bind(21, 31, 0, 0, 77),
      AetFooter(),
  };
  Recorder dialog;
  ASSERT_EQ(1, Aedp_MakeWindow(table, &dialog, nullptr));
  GtkWidget* button = dialog.GetDlgItem(30)->m_pWidget;
  gtk_button_clicked(GTK_BUTTON(button));
  EXPECT_TRUE(dialog.got.empty()) << "not live before OnInitDialog and DoModal";
  dialog.XSetLive(1);
  gtk_button_clicked(GTK_BUTTON(button));
  ASSERT_EQ(2u, dialog.got.size());
  EXPECT_EQ(WM_COMMAND, dialog.got[0].message);
  EXPECT_EQ(30u, dialog.got[0].first);
  EXPECT_EQ(31u, dialog.got[1].first) << "a binding's own control id";
  EXPECT_EQ(77, dialog.got[1].second);
  // Taken out of the live state before it is destroyed, so that widgets being torn down send
  // nothing to the dialog.
  dialog.XSetLive(0);
  gtk_widget_destroy(dialog.m_pWidget);
}

TEST(WindowBuild, NotebookPagesAndRadioMenuItems) {
  // Runs once without and once with a notification bound to the notebook. Disabling the pages that
  // are not shown must work in both cases, since it does not depend on anyone listening.
  for (bool notify : {false, true}) {
    AetRow note = AetRow(2, kKindNote, 40);
    if (notify) note.Bind(61, 40);
    const AetRow table[] = {
        AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden),
        note,
        AetRow(3, kKindLabel, 41).Text("a").M(0, 0, reinterpret_cast<intptr_t>("tab a")),
        AetRow(3, kKindLabel, 42).Text("b").M(0, 0, reinterpret_cast<intptr_t>("tab b")),
        AetRow(3, kKindLabel, 43).Text("c"),
        AetFooter(),
    };
    Recorder dialog;
    ASSERT_EQ(1, Aedp_MakeWindow(table, &dialog, nullptr));
    dialog.XSetLive(1);
    CPropertySheet* sheet = static_cast<CPropertySheet*>(dialog.GetDlgItem(40));
    sheet->SetActivePage(2);
    EXPECT_FALSE(GTK_WIDGET_SENSITIVE(dialog.GetDlgItem(41)->m_pWidget));
    EXPECT_FALSE(GTK_WIDGET_SENSITIVE(dialog.GetDlgItem(42)->m_pWidget));
    EXPECT_TRUE(GTK_WIDGET_SENSITIVE(dialog.GetDlgItem(43)->m_pWidget)) << "notify " << notify;
    if (notify) {
      ASSERT_EQ(1u, dialog.got.size());
      EXPECT_EQ(WM_NOTIFY, dialog.got[0].message);
      // The record names the notebook, 40, in its second place and the new page, 2, in its last. A
      // single page change must give a single message.
      EXPECT_EQ((std::vector<int32_t>{0, 40, -742, 0, 2}), dialog.got[0].record);
      EXPECT_EQ(2, sheet->GetActiveIndex());
    } else {
      EXPECT_TRUE(dialog.got.empty());
    }
    dialog.XSetLive(0);
    gtk_widget_destroy(dialog.m_pWidget);
  }

  const AetRow menus[] = {
      AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden),
      AetRow(2, kKindMenuButton, 50).Text("menu"),
      AetRow(3, kKindMenu, 51),
      AetRow(4, kKindRadioMenuItem, 52).Text("one").Bind(71, 52),
      AetRow(4, kKindRadioMenuItem, 53).Text("two").Link(52).Bind(71, 53),
      AetRow(4, kKindMenuItem, 54).Text("plain"),
      AetFooter(),
  };
  Recorder dialog;
  ASSERT_EQ(1, Aedp_MakeWindow(menus, &dialog, nullptr));
  dialog.XSetLive(1);
  // Activating 53 also switches 52 off, and GTK signals both changes. Just the item that became
  // active may reach the dialog, or it would handle one choice twice.
  gtk_menu_item_activate(GTK_MENU_ITEM(dialog.GetDlgItem(53)->m_pWidget));
  ASSERT_EQ(1u, dialog.got.size()) << "one message, for the item that became active";
  EXPECT_EQ(53u, dialog.got[0].first);
  CMenu* menu = static_cast<CMenu*>(dialog.GetDlgItem(51));
  EXPECT_EQ(static_cast<UINT>(-1), menu->CheckMenuItem(54, MF_CHECKED)) << "not a check item";
  // Returns the state before the call, so 0 says the item was enabled until now; the next line
  // reads the new state.
  EXPECT_EQ(0u, menu->EnableMenuItem(54, MF_GRAYED));
  EXPECT_EQ(1u, menu->GetMenuState(54, 0)) << "unchecked and disabled";
  // 8 is MF_CHECKED: the radio item activated above is checked and still enabled.
  EXPECT_EQ(8u, menu->GetMenuState(53, 0));
  // Position 2 is the third item, 54. The literal flag keeps the underscore in the text instead of
  // turning it into a mnemonic mark.
  EXPECT_EQ(1, menu->XModifyMenu(2, MF_BYPOSITION | XMF_LITERAL, "_new"));
  EXPECT_STREQ("_new", gtk_label_get_text(GTK_LABEL(GTK_BIN(dialog.GetDlgItem(54)->m_pWidget)->child)));
  dialog.XSetLive(0);
  gtk_widget_destroy(dialog.m_pWidget);
}

TEST(WindowBuild, DigitAndHexFiltersKeepOnlyTheirCharacters) {
  const AetRow table[] = {
      AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden),
      AetRow(2, kKindVBox),
      AetRow(3, kKindEntry, 60).Flags(0x100000),
      AetRow(3, kKindEntry, 61).Flags(0x200000),
      AetFooter(),
  };
  Recorder dialog;
  ASSERT_EQ(1, Aedp_MakeWindow(table, &dialog, nullptr));
  // The beep counter runs for the whole process, so the test compares it with its value from
  // before.
  int beeps = AewdP_BeepCount();
  GtkEditable* digits = GTK_EDITABLE(dialog.GetDlgItem(60)->m_pWidget);
  int position = 0;
  // The letter is dropped and the rest goes in as one text. The position moves by the three
  // characters kept, not by the four offered, which leaves the cursor right behind them.
  gtk_editable_insert_text(digits, "12a3", -1, &position);
  EXPECT_STREQ("123", gtk_entry_get_text(GTK_ENTRY(digits)));
  EXPECT_EQ(3, position);
  EXPECT_EQ(beeps + 1, AewdP_BeepCount()) << "one beep for the call";
  position = 0;
  // A minus sign passes the hex filter as well. The kana is three bytes in UTF-8 and must go as a
  // whole, since a leftover byte would make the entry's text invalid.
  gtk_editable_insert_text(GTK_EDITABLE(dialog.GetDlgItem(61)->m_pWidget), "-1F\xE3\x81\x82", -1, &position);
  EXPECT_STREQ("-1F", gtk_entry_get_text(GTK_ENTRY(dialog.GetDlgItem(61)->m_pWidget)));
  gtk_widget_destroy(dialog.m_pWidget);
}

// A close request from the window manager is treated as a press of Cancel, so a dialog that has
// disabled Cancel cannot be closed that way either.
TEST(WindowBuild, ClosingWhileCancelIsDisabledDoesNothing) {
  const AetRow table[] = {
      AetRow(1, kKindWindow).P(1, 0).Flags(kAetHidden),
      AetRow(2, kKindButton, IDCANCEL).Text("Cancel").Flags(kAetInsensitive),
      AetFooter(),
  };
  Recorder dialog;
  ASSERT_EQ(1, Aedp_MakeWindow(table, &dialog, nullptr));
  dialog.XSetLive(1);
  guitest::CloseFromWindowManager(dialog.m_pWidget);
  // The dialog must stay live and keep its widget: GTK would otherwise destroy a window whose
  // close request nobody handled.
  EXPECT_TRUE(dialog.IsLive());
  EXPECT_NE(nullptr, dialog.m_pWidget);
  dialog.EnableWindow(1);
  gtk_widget_set_sensitive(dialog.GetDlgItem(IDCANCEL)->m_pWidget, TRUE);
  guitest::CloseFromWindowManager(dialog.m_pWidget);
  EXPECT_FALSE(dialog.IsLive()) << "OnCancel ended it";
  // The result is the same as if the button itself had been clicked, so code after DoModal need
  // not tell the two apart.
  EXPECT_EQ(IDCANCEL, dialog.m_nModalResult);
}

}  // namespace
