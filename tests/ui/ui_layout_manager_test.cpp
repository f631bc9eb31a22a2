// The layout manager's trees (built once per window id, with exactly the
// panels each window needs) and the layout registry's lists over an
// in-memory registry.
#include "ui/ui_layout_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/win/win_layer_api.h"
#include "platform/winreg.h"
#include "support/hosted_test.h"
#include "support/memory_settings.h"
#include "ui/ui_button.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_layout_reg.h"
#include "ui/ui_tab.h"

namespace {

// The panels the tree was built with: not those that buttons, split
// buttons and tab panels make inside themselves.
int Count(CUIPanel* p) {
  // The panel itself counts as 1, so a leaf gives 1 and a compound panel gives 1 plus the sum over
  // its children.
  int n = 1;
  auto* compound = dynamic_cast<CUICompoundPanel*>(p);
  // Tab panels are compound too, but they are counted as a single panel and not entered, since
  // their children are made by the panel itself.
  if (!compound || p->GetUIType() == UITYPE_TABPANEL) return n;
  auto* button = dynamic_cast<CUIButton*>(p);
  for (int i = 0; i < compound->GetPanelCount(); ++i) {
    CUIPanel* child = compound->GetPanel(i);
    // A text or image id of 0 marks the child that the button made for itself, and that child is
    // skipped. With another id the child is counted like any other panel.
    if (button && ((button->GetTextID() == 0 && child == button->getText(0)) ||
                   (button->GetImageID() == 0 && child == button->getImage(0)))) {
      continue;
    }
    n += Count(child);
  }
  return n;
}

class UILayoutManagerTrees : public quibtest::HostedTest {
 protected:
  void SetUp() override { quibwin::testing::ForceMode(true); }
};

TEST_F(UILayoutManagerTrees, OneTreePerWindowIdWithItsPanels) {
  CUILayoutManager manager;
  // The first request also runs the start-up that fills the default style sheet.
  CUIWindowPanel* horz = manager.GetWindowPanel(1);
  ASSERT_NE(nullptr, horz);
  EXPECT_EQ(1, manager.IsInitialized());
  EXPECT_EQ(80, manager.GetDefaultStyle().GetStyleCount()) << "the start-up ran once";
  EXPECT_EQ(horz, manager.GetWindowPanel(1));
  EXPECT_EQ(80, manager.GetDefaultStyle().GetStyleCount());
  // The tree refers to the manager's own sheet by address, so the manager has to outlive the use
  // of its trees.
  EXPECT_EQ(&manager.GetDefaultStyle(), horz->GetStyleManager());
  CUIWindowPanel* vert = manager.GetWindowPanel(2);
  EXPECT_NE(horz, vert);
  EXPECT_EQ(nullptr, manager.GetWindowPanel(3));
  EXPECT_EQ(2u, manager.GetTreeCount()) << "nothing cached for an unknown id";

  const struct {
    DWORD id;
    int panels;
  } trees[] = {{1, 30}, {2, 31}, {25, 28}, {26, 13}, {27, 13}, {32, 7}, {33, 7}, {35, 11}};
  // Ids 1 and 2 come from the trees made above, the other six are built here; both ways must give
  // the same kind of result.
  for (const auto& t : trees) {
    CUIWindowPanel* tree = manager.GetWindowPanel(t.id);
    ASSERT_NE(nullptr, tree) << t.id;
    EXPECT_EQ(t.id, tree->GetID());
    EXPECT_EQ(t.panels, Count(tree)) << t.id;
  }
  CUIWindowPanel* all = manager.GetWindowPanel(25);
  // The arguments are type, class id and id, and kUIAny leaves a criterion open. This looks for id
  // 3 alone, the next line for class 35 alone.
  EXPECT_EQ(nullptr, all->GetSpecificPanel(kUIAny, kUIAny, 3)) << "no fixed-position button";
  EXPECT_EQ(nullptr, all->GetSpecificPanel(kUIAny, 35, kUIAny)) << "no top bars";
  EXPECT_NE(nullptr, all->GetSpecificPanel(UITYPE_CANDPANEL, kUIAny, 6));
  auto* tabs = dynamic_cast<CUITabPanel*>(manager.GetWindowPanel(35)->GetSpecificPanel(UITYPE_TABPANEL, kUIAny, 37));
  ASSERT_NE(nullptr, tabs);
  EXPECT_EQ(5, tabs->GetTabCount());

  // The trees leave the manager here, so horz, vert and all are not used below.
  manager.Clear();
  EXPECT_EQ(0u, manager.GetTreeCount());
  EXPECT_EQ(0, manager.IsInitialized());
}

TEST(UILayoutManager, AttributeValues) {
  char out[16];
  // One string holds the awkward cases: blanks around the equals sign and inside the quotes, an
  // equals sign within a value, two names that differ only in case, and an empty value.
  const char* text = "title = \" My layout \" file=\"a=b.lay\" Title=\"x\" empty=\"\"";
  EXPECT_TRUE(CUILayoutManager::getAttrValue(text, "title", out, sizeof out));
  EXPECT_STREQ("My layout", out);
  EXPECT_TRUE(CUILayoutManager::getAttrValue(text, "file", out, sizeof out));
  EXPECT_STREQ("a=b.lay", out);
  EXPECT_TRUE(CUILayoutManager::getAttrValue(text, "Title", out, sizeof out));
  EXPECT_STREQ("x", out) << "names keep their case";
  // An empty value is reported just like a missing name, so a caller cannot tell the two apart.
  EXPECT_FALSE(CUILayoutManager::getAttrValue(text, "empty", out, sizeof out));
  EXPECT_FALSE(CUILayoutManager::getAttrValue(text, "missing", out, sizeof out));
}

const char kKey[] = "Software\\Morvane\\QUIB\\20.0\\Design";

tagUILAYOUTINFO Info(const char* title, const char* file, HKEY root) {
  tagUILAYOUTINFO info{};
  std::strcpy(info.szTitle, title);
  std::strcpy(info.szFile, file);
  info.hRoot = root;
  return info;
}

// table_ is a copy of the in-memory registry's function table, so a test can replace one function
// without touching the registry itself.
class UILayoutRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = *registry_.table();
    // The store is given the address of table_, so an entry replaced later in a test takes effect
    // without setting the store again.
    SetRegistryStore(&table_);
  }
  void TearDown() override { SetRegistryStore(nullptr); }
  quibtest::MemoryRegistry registry_;
  tagWINREG_FUNCTBL table_{};
};

TEST_F(UILayoutRegistry, ListsFromBothRootsAndTheActiveOne) {
  // The user's two layouts become indices 0 and 1 and the machine's single one index 2. Active
  // names a file, not an index, and here it is in another letter case.
  registry_.SetDword(HKEY_CURRENT_USER, kKey, "Count", 2);
  registry_.SetString(HKEY_CURRENT_USER, kKey, "File0", "/l/one.lay");
  registry_.SetString(HKEY_CURRENT_USER, kKey, "Title0", "One");
  registry_.SetString(HKEY_CURRENT_USER, kKey, "File1", "/l/two.lay");
  registry_.SetString(HKEY_CURRENT_USER, kKey, "Title1", "Two");
  registry_.SetString(HKEY_CURRENT_USER, kKey, "Active", "/L/MACHINE.lay");
  registry_.SetDword(HKEY_LOCAL_MACHINE, kKey, "Count", 1);
  registry_.SetString(HKEY_LOCAL_MACHINE, kKey, "File0", "/l/machine.lay");
  registry_.SetString(HKEY_LOCAL_MACHINE, kKey, "Title0", "Machine");
  CUILayoutReg reg;
  ASSERT_TRUE(reg.Read());
  EXPECT_EQ(3, reg.GetLayoutCount());
  tagUILAYOUTINFO info{};
  ASSERT_TRUE(reg.GetLayout(2, &info));
  EXPECT_STREQ("Machine", info.szTitle);
  EXPECT_EQ(HKEY_LOCAL_MACHINE, info.hRoot);
  EXPECT_FALSE(reg.GetLayout(3, &info));
  EXPECT_EQ(2, reg.GetActiveLayout(&info)) << "the active file, letter case aside";
  EXPECT_TRUE(reg.SetActiveLayout(5));
  EXPECT_EQ(2, reg.GetActiveLayout(&info)) << "an index out of range changes nothing";
  // A known file under the same root counts as success without a new entry, while the same file
  // under HKEY_USERS is refused below.
  const tagUILAYOUTINFO same = Info("Again", "/l/ONE.lay", HKEY_CURRENT_USER);
  EXPECT_TRUE(reg.AddLayout(&same));
  EXPECT_EQ(3, reg.GetLayoutCount()) << "the same file is not added twice";
  const tagUILAYOUTINFO other = Info("Other", "/l/one.lay", HKEY_USERS);
  EXPECT_FALSE(reg.AddLayout(&other));
  // Read must have closed each key it opened.
  EXPECT_EQ(0, registry_.OpenKeys());
}

// Writes fail for one layout's file.
LONG (*g_realSet)(HKEY, const char*, DWORD, DWORD, const BYTE*, DWORD, NSIO_MNG*) = nullptr;
LONG RefuseBad(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size, NSIO_MNG* mng) {
  // The type is tested first because only REG_SZ data may be compared as text. A nonzero result is
  // a failure, and since the test uses the file name as the title as well, both strings of that
  // layout are refused.
  if (type == REG_SZ && std::strcmp(reinterpret_cast<const char*>(data), "/l/bad.lay") == 0) return 5;
  return g_realSet(key, name, reserved, type, data, size, mng);
}

TEST_F(UILayoutRegistry, AnUnwritableLayoutIsLeftOut) {
  // A longer old list, File0 to File3, is laid down first so that leftovers of it would show after
  // writing.
  registry_.SetDword(HKEY_CURRENT_USER, kKey, "Count", 4);
  for (int n = 0; n < 4; ++n) registry_.SetString(HKEY_CURRENT_USER, kKey, "File" + std::to_string(n), "/old");
  registry_.CreateKey(HKEY_LOCAL_MACHINE, kKey);
  // The real function must be saved before the entry is replaced, because RefuseBad passes the
  // other writes on to it.
  g_realSet = table_.set_value;
  table_.set_value = RefuseBad;
  CUILayoutReg reg;
  for (const char* file : {"/l/first.lay", "/l/bad.lay", "/l/third.lay"}) {
    const tagUILAYOUTINFO info = Info(file, file, HKEY_CURRENT_USER);
    // Adding does not touch the failing file yet; the refusal comes only in Write.
    ASSERT_TRUE(reg.AddLayout(&info));
  }
  // One refused layout does not make the whole write fail. The third layout moves up to File1, so
  // the numbering has no gap and Count is 2.
  EXPECT_TRUE(reg.Write());
  EXPECT_EQ(2, registry_.Dword(HKEY_CURRENT_USER, kKey, "Count"));
  EXPECT_EQ("/l/first.lay", registry_.String(HKEY_CURRENT_USER, kKey, "File0"));
  EXPECT_EQ("/l/third.lay", registry_.String(HKEY_CURRENT_USER, kKey, "File1"));
  EXPECT_FALSE(registry_.HasValue(HKEY_CURRENT_USER, kKey, "File3")) << "the old list is gone";
}

// No store is set here, unlike in the fixture: reading still succeeds, with an empty list.
TEST(UILayoutRegistryAbsent, WithoutARegistryNothingIsListed) {
  CUILayoutReg reg;
  EXPECT_TRUE(reg.Read());
  EXPECT_EQ(0, reg.GetLayoutCount());
  tagUILAYOUTINFO info{};
  EXPECT_EQ(0, reg.GetActiveLayout(&info));
  EXPECT_FALSE(reg.SetActiveLayout(0));
}

}  // namespace
