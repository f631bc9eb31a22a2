// The module list's three lists over fixture folders of data-file headers:
// which files get a row and what it shows, the copy text, and the dialog
// that shows them with its tabs and context menu.
#include "ui/module_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clipboard.h"
#include "platform/core/dual_string.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/dialog_template.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/folder_list.h"
#include "platform/win_menu.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "support/test_files.h"
#include "ui/data_header_fixture.h"
#include "ui/module_list_dlg.h"
#include "ui/my_tab_ctrl.h"
#include "ui/ui_bitmap.h"

namespace {

// The lists keep their text in the 8-bit code page, so the expected Japanese headings and labels
// are converted to it before they are compared.
std::string Sjis(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }

// The values that differ between the data files of these tests. WriteDataFile fills in the rest,
// with one date for them all.
struct Fixture {
  const char* id;
  int version;
  int lot;
  bool carried;  // header byte 32 set: no extra word is read
  int extra;     // bytes 812-813 of the file
};

// A data file: its 768-byte header and the bytes up to the extra word.
void WriteDataFile(const std::string& path, const Fixture& f) {
  // Starts from a header that passes as valid for the id and then changes single fields, so a
  // refusal in a test comes from the field it changed.
  CQBDataCommonHeader header = quibtest::UsableHeader(f.id);
  header.SetVersion(static_cast<DWORD>(f.version));
  header.SetLotNo(static_cast<DWORD>(f.lot));
  header.SetDate(2015, 3, 7);
  BYTE image[CQBDataCommonHeader::kSize];
  header.GetData(image);
  // Set in the finished image, after the header object has written its bytes.
  if (f.carried) image[32] = 1;
  std::string bytes(reinterpret_cast<const char*>(image), sizeof image);
  // The header ends at byte 768, and the extra word lies beyond it. Zeros fill the gap and carry
  // the file past byte 813.
  bytes.resize(832, '\0');
  // High byte first: 0x0102 puts 0x01 at 812 and 0x02 at 813.
  bytes[812] = static_cast<char>(f.extra >> 8);
  bytes[813] = static_cast<char>(f.extra & 0xFF);
  quibtest::WriteText(path, bytes);
}

// Points both shared globals at blocks owned by the test and gives the UI a file manager. Tests
// put folders and dictionary paths into the blocks, and the lists are then built from them.
class ModuleListTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    keptShared_ = lpShared;
    keptCommon_ = lpShared_Common;
    lpShared = shared_.get();
    lpShared_Common = common_.get();
    SetUIFileManager(mng(), 0);
  }
  void TearDown() override {
    // The manager and both pointers are globals, so they are put back here and the next test does
    // not find those of this one.
    SetUIFileManager(nullptr, 0);
    lpShared = keptShared_;
    lpShared_Common = keptCommon_;
  }
  // The field must have SHARED_PATH_SIZE bytes. Clearing it removes the rest of a longer old path,
  // and copying one byte less than the size keeps a terminator when the text is too long.
  static void Put(char* field, const std::string& text) {
    std::memset(field, 0, SHARED_PATH_SIZE);
    std::strncpy(field, text.c_str(), SHARED_PATH_SIZE - 1);
  }
  // Writes the current dictionary set as a WORD at its byte offset in the shared block. The index
  // counts from 0, so 9 is the set shown as 10.
  void DicSet(int index) {
    const WORD word = static_cast<WORD>(index);
    std::memcpy(reinterpret_cast<BYTE*>(lpShared) + prof_setting::kOpenParm + 562, &word, sizeof word);
  }
  // Copies the three columns of a list into strings, which can then be searched and compared
  // without the list. Column 0 is the label or title, and the values follow it.
  static std::vector<std::vector<std::string>> Rows(const CDispModuleList& list) {
    std::vector<std::vector<std::string>> rows;
    for (size_t r = 0; r < list.Count(); ++r) {
      const tag_DISPMODULESET& item = list.Item(r);
      rows.push_back({item.text[0], item.text[1], item.text[2]});
    }
    return rows;
  }
  // Finds the first row with this text in column 0, or gives null. The pointer leads into the
  // caller's rows and is good only while they stay unchanged.
  static const std::vector<std::string>* Row(const std::vector<std::vector<std::string>>& rows,
                                             const std::string& first) {
    for (const auto& row : rows) {
      if (row[0] == first) return &row;
    }
    return nullptr;
  }

  std::unique_ptr<tag_SharedData> shared_ = std::make_unique<tag_SharedData>();
  std::unique_ptr<tag_Shared_CommonData> common_ = std::make_unique<tag_Shared_CommonData>();
  tag_SharedData* keptShared_ = nullptr;
  tag_Shared_CommonData* keptCommon_ = nullptr;
  quibtest::TempDir dir_;
};

// The reader must give 1 and filled fields for a file with a valid header, and 0 both for a file
// without one and for a file that does not exist.
TEST_F(ModuleListTest, AContentFilesPropertiesComeFromItsHeader) {
  const struct {
    const char* what;
    Fixture file;
    const char* version;
    DWORD extra;
  } cases[] = {
      {"the extra word read big-endian", {"DIC", 20, 1, false, 0x0102}, "20", 0x0102},
      {"a carried byte: no extra word", {"DIC", 20, 1, true, 0x0102}, "20", 0},
      {"version byte 160 shows as 0", {"DIC", 160, 1, false, 0}, "00", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same file is overwritten on every turn, so the cases do not add up in the folder.
    const std::string path = dir_.File("a.dic");
    WriteDataFile(path, c.file);
    tag_CONTENTPROF prof;
    ASSERT_EQ(1, GetQuibContentProperty(&prof, path.c_str()));
    EXPECT_STREQ("DIC", prof.szFileID);
    EXPECT_STREQ("QUIB", prof.szFileDetail);
    EXPECT_STREQ("tp", prof.szTitle);
    EXPECT_STREQ(c.version, prof.szVersion);
    EXPECT_STREQ("01", prof.szLot);
    // Written as the year 2015, month 3 and day 7; the text keeps two digits of each.
    EXPECT_STREQ("15.03.07", prof.szDate);
    EXPECT_EQ(c.extra, prof.dwExtra);
  }
  tag_CONTENTPROF prof;
  // 900 bytes are more than the header and the extra word take up, so the file is refused for its
  // content and not for its length.
  quibtest::WriteText(dir_.File("plain.dic"), std::string(900, 'x'));
  EXPECT_EQ(0, GetQuibContentProperty(&prof, dir_.File("plain.dic").c_str())) << "no header";
  EXPECT_EQ(0, GetQuibContentProperty(&prof, dir_.File("missing.dic").c_str()));
}

// A file gets a row when the kind found from its header agrees with its extension. Most of the
// files here miss this in one way, and three are left over: the one named by the settings, the
// version 160 file and SYMBOLS.dsy.
TEST_F(ModuleListTest, TheContentListKeepsFilesWhoseKindMatchesTheirExtension) {
  WriteDataFile(dir_.File("WORDS.DAR"), {"DIC", 20, 1, false, 0});        // kind 2
  WriteDataFile(dir_.File("EXTRA.DAR"), {"DIC", 20, 1, false, 5});        // an extra word: no kind
  WriteDataFile(dir_.File("SYMBOLS.DIC"), {"DSY", 20, 1, false, 0});      // kind 3 but ".DIC"
  WriteDataFile(dir_.File("SYMBOLS.dsy"), {"DSY", 20, 2, false, 0});      // kind 3, any case
  // The header is as good as that of WORDS.DAR, but there is no extension for the kind to match.
  WriteDataFile(dir_.File("NOEXTENSION"), {"DIC", 20, 1, false, 0});
  WriteDataFile(dir_.File("OTHER.DRT"), {"XYZ", 20, 1, false, 0});        // an unknown id
  WriteDataFile(dir_.File("OLD.DES"), {"DES", 160, 1, false, 0});         // version 160
  quibtest::WriteText(dir_.File("BROKEN.DIC"), std::string(900, '\0'));  // no header
  Put(lpShared_Common->szUserFolder, dir_.path());
  // Named by the settings in another case than the folder lists it.
  Put(lpShared->DicSet[3].szSysDic[1], dir_.File("words.dar"));
  // On a file system that tells case apart, the folder now holds words.dar and WORDS.DAR. The list
  // must still give them one row.
  WriteDataFile(dir_.File("words.dar"), {"DIC", 20, 1, false, 0});

  CDispModuleList list;
  getQuibModuleContents(list);
  EXPECT_STREQ(Sjis(u"タイトル").c_str(), list.Title());
  EXPECT_EQ(2, list.GetSubTitleNum());
  std::vector<std::string> paths;
  for (const auto& row : Rows(list)) paths.push_back(row[1]);
  // The file from the settings must come first, so it stays out of the sort. The others come in
  // whatever order the folder gives them.
  std::sort(paths.begin() + 1, paths.end());
  const std::vector<std::string> expected = {dir_.File("words.dar"), dir_.File("OLD.DES"), dir_.File("SYMBOLS.dsy")};
  EXPECT_EQ(expected, paths) << "the settings' spelling first, the folder's other case dropped";
  const auto rows = Rows(list);
  // The third column joins version, lot and date with dots: 20, 01 and 15.03.07.
  EXPECT_EQ("20.01.15.03.07", rows[0][2]);
  EXPECT_EQ("tp", rows[0][0]);
  for (const auto& row : rows) {
    if (row[1] == dir_.File("OLD.DES")) {
      EXPECT_EQ("00.01.15.03.07", row[2]);
    }
  }
}

// The list works from known file names in the install folder. A name gets a row when its file is
// there and a version can be told for it.
TEST_F(ModuleListTest, TheProgramListShowsOnlyFilesFoundWithAReadableVersion) {
  Put(lpShared_Common->szInstallFolder, dir_.path());
  // Version 15 and lot 7 differ, so the expected "7.0" can only come from the lot.
  WriteDataFile(dir_.File("quib20_small.dic"), {"DIC", 15, 7, false, 0});
  quibtest::WriteText(dir_.File("quib20.dic"), std::string(900, '\0'));  // no valid header
  // The content is plain text and holds no version, so the one shown for a program cannot have
  // been read from the file.
  quibtest::WriteText(dir_.File("QUIB20MC.DLL"), "module");
  CDispModuleList list;
  GetQuibMudlues(list);
  EXPECT_STREQ(Sjis(u"ファイル名").c_str(), list.Title());
  EXPECT_EQ(1, list.GetSubTitleNum());
  const auto rows = Rows(list);
  // Row gives null for a missing row, and the next line reads through the pointer. The ASSERT
  // stops the test before that.
  ASSERT_NE(nullptr, Row(rows, "quib20_small.dic"));
  EXPECT_EQ("7.0", (*Row(rows, "quib20_small.dic"))[1]) << "a content file shows its lot";
  ASSERT_NE(nullptr, Row(rows, "QUIB20MC.DLL"));
  EXPECT_EQ(QUIB_VERSION, (*Row(rows, "QUIB20MC.DLL"))[1]) << "a program shows the build's version";
  EXPECT_EQ(nullptr, Row(rows, "quib20.dic"));
  EXPECT_EQ(nullptr, Row(rows, "quib20_places.dic")) << "not there";
}

TEST_F(ModuleListTest, TheEnvironmentListShowsTheCurrentSetsDictionaries) {
  // The number in a path tells its place: set times ten plus slot. "/d/99" is slot 9 of set 9, so
  // a path taken from the wrong set would show.
  for (int set = 0; set < SHARED_DICSET_COUNT; ++set) {
    for (int n = 0; n < 10; ++n) Put(lpShared->DicSet[set].szSysDic[n], "/d/" + std::to_string(set * 10 + n));
  }
  // A gap in the middle of set 9, used below to check that the slots after it keep their own
  // numbers.
  Put(lpShared->DicSet[9].szSysDic[4], "");
  Put(lpShared->DicSet[9].szUserDic, "/u/user9.dic");
  const std::string setLabel = Sjis(u"基本辞書セット番号"), userLabel = Sjis(u"ユーザー辞書");
  // The number shown is the index plus one, so 9 gives "10". Index 10 lies past the last set
  // checked here: it shows "0", and the list ends there.
  const struct {
    int index;
    const char* number;
    const char* user;  // null: no dictionary rows
  } cases[] = {
      {9, "10", "/u/user9.dic"},
      {0, "1", nullptr},  // an empty user dictionary
      {10, "0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    DicSet(c.index);
    CDispModuleList list;
    getEnviromentList(list);
    const auto rows = Rows(list);
    ASSERT_NE(nullptr, Row(rows, setLabel));
    EXPECT_EQ(c.number, (*Row(rows, setLabel))[1]);
    ASSERT_NE(nullptr, Row(rows, "FolderMode"));
    // Past index 9 the set's number is the last row, so the checks on the user dictionary below do
    // not apply.
    if (c.index > 9) {
      EXPECT_EQ(nullptr, Row(rows, userLabel));
      EXPECT_EQ(setLabel, rows.back()[0]) << "nothing after the set's number";
      continue;
    }
    ASSERT_NE(nullptr, Row(rows, userLabel));
    // Set 0 has no user dictionary path. Its row is still there and says that none is set.
    EXPECT_EQ(c.user ? std::string(c.user) : Sjis(u"未設定"), (*Row(rows, userLabel))[1]);
  }
  DicSet(9);
  CDispModuleList list;
  getEnviromentList(list);
  const auto rows = Rows(list);
  std::vector<std::string> labels, values;
  // Turned on after the row has been looked at, so the user dictionary's own row is left out and
  // only the rows behind it are collected.
  bool after = false;
  for (const auto& row : rows) {
    if (after) {
      labels.push_back(row[0]);
      values.push_back(row[1]);
    }
    if (row[0] == userLabel) after = true;
  }
  std::vector<std::string> expected;
  // Slots 0 to 8 are labelled 1 to 9, and slot 9 is labelled 0. Slot 4 is empty, so label 5 is
  // missing and the later labels do not move up.
  for (int n : {1, 2, 3, 4, 6, 7, 8, 9, 0}) expected.push_back(Sjis(u"システム辞書") + std::to_string(n));
  EXPECT_EQ(expected, labels) << "an empty path has no row; the tenth is number 0";
  // The last row is slot 9 of set 9, the one labelled 0.
  EXPECT_EQ("/d/99", values.back());
}

// The copy text needs a title. Without one it is empty even when the list has an item, and then
// nothing goes to the clipboard.
TEST_F(ModuleListTest, TheCopyEndsEveryLineWithCrLfAndJoinsColumnsWithTabs) {
  CDispModuleList list;
  EXPECT_EQ("", ModuleListText(list)) << "no title";
  // The sub-headings are filled in and the title is empty, so it is the title that decides. The
  // same values serve as an item further down.
  tag_MODULEITEMIF untitled{"", {"a", "b"}};
  list.SetTitleColumn(&untitled);
  list.AppendItem(&untitled);
  EXPECT_EQ("", ModuleListText(list));
  EXPECT_EQ(0, list.GetSubTitleNum());
  EXPECT_EQ(0, toClipboard(nullptr, list));

  tag_MODULEITEMIF headings{"name", {"value", nullptr}};
  // Drops the untitled headings and the item from above, so the text below comes from the new rows
  // alone.
  list.Reset();
  list.SetTitleColumn(&headings);
  for (tag_MODULEITEMIF row : {tag_MODULEITEMIF{"a", {"1", nullptr}}, tag_MODULEITEMIF{"", {"2", "3"}},
                               tag_MODULEITEMIF{"b", {"", "4"}}, tag_MODULEITEMIF{"c", {nullptr, nullptr}}}) {
    list.AppendItem(&row);
  }
  // A row with an empty first column becomes an empty line, and its 2 and 3 are lost. An empty or
  // null column is skipped together with its tab, so "b", "", "4" gives "b", a tab and "4".
  EXPECT_EQ("name\tvalue\r\na\t1\r\n\r\nb\t4\r\nc\r\n", ModuleListText(list));
}

// Links are followed: the one to a file is listed, and the one to a folder is left out like the
// folder itself.
TEST(FolderList, ListsTheFilesOfAFolderOnly) {
  quibtest::TempDir dir;
  quibtest::WriteText(dir.File("a"), "x");
  quibtest::WriteText(dir.File("b"), "x");
  std::filesystem::create_directory(dir.File("sub"));
  std::filesystem::create_symlink(dir.File("sub"), dir.File("to-sub"));
  std::filesystem::create_symlink(dir.File("a"), dir.File("to-a"));
  std::vector<std::string> names;
  ASSERT_TRUE(ListFolderFiles(dir.path().c_str(), 100, &names));
  // A folder gives its entries in no fixed order, so they are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"a", "b", "to-a"}), names);
  ASSERT_TRUE(ListFolderFiles(dir.path().c_str(), 2, &names));
  // The limit counts entries and not files. If the folder or the link to it is among the two
  // looked at, fewer than two names come back, so the exact number cannot be checked.
  EXPECT_LE(names.size(), 2u) << "only so many entries are looked at";
  // The vector still holds names from the call before. A call that fails must empty it.
  EXPECT_FALSE(ListFolderFiles(dir.File("none").c_str(), 100, &names));
  EXPECT_TRUE(names.empty());
}

// The dialog over an owner that acts when it waits; the dialog itself is
// taken over while its context menu waits, to pick the rows by keys.
std::function<void(HWND)> g_act;
// The keys for a waiting menu, taken from the front. Tests also look at what is left to tell
// whether a menu opened.
std::vector<UINT> g_menuKeys;
// The dialog's own procedure, kept when ActingOwner replaces it. MenuKeys passes on to it whatever
// it does not handle.
WNDPROC g_dialogProc = nullptr;

// A menu runs its own loop and sends WM_ENTERIDLE when it has nothing to do. One key is pressed
// per such message, and when the keys run out Escape closes the menu, so the test does not hang in
// it.
LRESULT MenuKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && wParam != quibwin::kIdleDialog) {
    const UINT key = g_menuKeys.empty() ? VK_ESCAPE : g_menuKeys.front();
    if (!g_menuKeys.empty()) g_menuKeys.erase(g_menuKeys.begin());
    quibwin::testing::Key(key, 0);
    return 0;
  }
  return CallWindowProcA(g_dialogProc, window, message, wParam, lParam);
}

// The dialog tells its owner when it waits for input, and that is the moment the test's steps run.
// They are run inside the dialog's own loop, so they have to end the dialog themselves.
LRESULT ActingOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && wParam == quibwin::kIdleDialog && g_act) {
    HWND dialog = reinterpret_cast<HWND>(lParam);
    // Taken out and cleared before it runs, because the dialog or a menu may fall idle again
    // during the steps and must not start them a second time. A moved-from function may still hold
    // something, hence the explicit null.
    auto act = std::move(g_act);
    g_act = nullptr;
    g_dialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuKeys)));
    act(dialog);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Adds an owner window to the shared blocks of the base fixture. OpenModuleListDlg does not return
// until the dialog ends, so a test sets g_act first and opens the dialog after that.
class ModuleListDialogTest : public ModuleListTest {
 protected:
  void SetUp() override {
    ModuleListTest::SetUp();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ActingOwner;
    wc.lpszClassName = "QuibModuleListOwner";
    RegisterClassExA(&wc);
    owner_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    // The menu test changes this global, so its value is kept here and put back in TearDown.
    keptKanaLock_ = g_bExKanalockCtrl;
  }
  void TearDown() override {
    // Steps left from a dialog that did not run refer to locals of a finished test, so they must
    // not stay for the next one.
    g_act = nullptr;
    g_menuKeys.clear();
    g_bExKanalockCtrl = keptKanaLock_;
    DestroyWindow(owner_);
    UnregisterClassA("QuibModuleListOwner", nullptr);
    ModuleListTest::TearDown();
  }
  // Opens the context menu over the list as a right click does.
  static int RightClick(HWND dialog) {
    // The window that was clicked goes in the first parameter and the point is packed into the
    // second, as in WM_CONTEXTMENU. The result is the chosen command, or 0 when no menu opened.
    HWND view = GetDlgItem(dialog, kModuleListView);
    return contextMenu(dialog, reinterpret_cast<WPARAM>(view), MAKELPARAM(40, 40));
  }
  // Gives the row's index in the list now shown, or -1. The index changes with the tab, so it is
  // looked up just before use.
  static int RowOf(const std::string& label) {
    const CDispModuleList& list = ShownModuleList();
    for (size_t r = 0; r < list.Count(); ++r) {
      if (label == list.Item(r).text[0]) return static_cast<int>(r);
    }
    return -1;
  }

  HWND owner_ = nullptr;
  INT keptKanaLock_ = 0;
};

TEST_F(ModuleListDialogTest, TheTabsShowTheirListsAndTheMenuCopiesAndChangesSettings) {
  const std::string kanaLock = Sjis(u"過剰なカナロック制御");
  g_act = [&](HWND dialog) {
    // An ASSERT in here leaves only these steps and not the test around them.
    ASSERT_NE(nullptr, GetDlgItem(dialog, kModuleListTabs));
    ASSERT_NE(nullptr, GetDlgItem(dialog, kModuleListView));
    EXPECT_STREQ(Sjis(u"ファイル名").c_str(), ShownModuleList().Title()) << "the program list first";
    const struct {
      int tab;
      const char16_t* title;
    } tabs[] = {{kModuleTabContents, u"タイトル"}, {kModuleTabEnvironment, u"項目"}};
    for (const auto& t : tabs) {
      // Sent and not posted, so the new list is in place when the call returns. The environment
      // tab comes last and stays shown, which the kana-lock row further down needs.
      SendMessageA(dialog, kMsgTabChanged, static_cast<WPARAM>(t.tab), 0);
      EXPECT_STREQ(Sjis(t.title).c_str(), ShownModuleList().Title());
    }
    // The copy: the first row of the menu.
    g_menuKeys = {VK_DOWN, VK_RETURN};
    // Down marks the first row of the menu and Return picks it. MenuKeys hands over the two keys
    // while the menu waits inside this call.
    EXPECT_EQ(static_cast<int>(kModuleMenuCopy), RightClick(dialog));
    std::unique_ptr<WCHAR[]> copied(GetClipboardText(false));
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(ModuleListText(ShownModuleList()), CDualString(copied.get()).GetStringA());
    // A right click on the list opens the same menu.
    SetDataToClipboard(dialog, reinterpret_cast<const WCHAR*>(u"before"));
    RECT view{};
    GetWindowRect(GetDlgItem(dialog, kModuleListView), &view);
    g_menuKeys = {VK_DOWN, VK_RETURN};
    quibwin::testing::Pointer(1, 3, view.left + 20, view.top + 5);
    quibwin::testing::Pointer(2, 3, view.left + 20, view.top + 5);
    // The click is still waiting in the queue. Handing the messages out here opens the menu, which
    // takes its two keys before the loop goes on.
    for (MSG msg; PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&msg);
    EXPECT_TRUE(g_menuKeys.empty()) << "the menu took the keys";
    // The clipboard held "before" until the click, so a match now comes from this copy and not
    // from the earlier one.
    copied.reset(GetClipboardText(false));
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(ModuleListText(ShownModuleList()), CDualString(copied.get()).GetStringA());
    // The kana-lock row's sub-menu: OFF, ON.
    g_bExKanalockCtrl = 0;
    // The sub-menu works on the selected row, so the row has to be selected before the menu opens.
    SelectModuleRow(dialog, RowOf(kanaLock));
    ASSERT_EQ(RowOf(kanaLock), SelectedModuleRow());
    // Two Downs reach the second row, Right opens its sub-menu on OFF, and one more Down moves to
    // ON. Return then gives the first choice plus one.
    g_menuKeys = {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN};
    EXPECT_EQ(static_cast<int>(kModuleMenuFirstChoice) + 1, RightClick(dialog));
    EXPECT_EQ(1, g_bExKanalockCtrl);
    // Ends the dialog, so that OpenModuleListDlg returns 1 below. Cancel gives 0, as the next test
    // shows.
    SendMessageA(GetDlgItem(dialog, IDOK), quibwin::kButtonClick, 0, 0);
  };
  EXPECT_EQ(1, OpenModuleListDlg(nullptr, owner_));
  EXPECT_EQ(0u, ShownModuleList().Count()) << "ending the dialog empties the list";
  EXPECT_FALSE(ShownModuleList().IsValid());
}

TEST_F(ModuleListDialogTest, TheMenuOfAnEmptyListDoesNotOpen) {
  g_act = [&](HWND dialog) {
    // Replaces the list the dialog built with one that has headings and no rows.
    ShownModuleList().Reset();
    tag_MODULEITEMIF headings{"name", {nullptr, nullptr}};
    ShownModuleList().SetTitleColumn(&headings);
    g_menuKeys = {VK_DOWN, VK_RETURN};
    EXPECT_EQ(0, RightClick(dialog));
    // An open menu would have taken keys from the queue. Both are still there, so none opened.
    EXPECT_EQ(2u, g_menuKeys.size()) << "no menu waited for a key";
    // With a row in the list, the call below can be refused only for the window that was clicked.
    tag_MODULEITEMIF row{"a", {"1", nullptr}};
    ShownModuleList().AppendItem(&row);
    EXPECT_EQ(0, contextMenu(dialog, reinterpret_cast<WPARAM>(dialog), 0)) << "only over the list";
    EXPECT_EQ(2u, g_menuKeys.size());
    SendMessageA(GetDlgItem(dialog, IDCANCEL), quibwin::kButtonClick, 0, 0);
  };
  EXPECT_EQ(0, OpenModuleListDlg(nullptr, owner_));
}

}  // namespace
