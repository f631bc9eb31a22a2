/*
 * Checks the shell's dialogs, clipboard helpers, queries and library entry with no property or
 * registration module installed and no window to show. The fixture lends a test a zeroed shared
 * block through the global lpShared; the tests that run DllMain clear that pointer first, so that
 * the attach makes blocks of its own. One test puts a fake registration module into the built-in
 * module table, and the fake looks at the dialog's open flag and asks for a second dialog from
 * inside the call. The module table and the hooks belong to the process, so the test that touches
 * them resets them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/builtin_module.h"
#include "platform/core/clipboard.h"
#include "platform/core/shared_data.h"
#include "platform/core/shared_mem.h"
#include "platform/core/user_setup.h"
#include "shell/dll_main.h"
#include "shell/helper_links.h"
#include "shell/ime_query.h"
#include "shell/kana_key.h"
#include "shell/quib_dialog.h"
#include "support/hosted_test.h"
#include "support/memory_settings.h"
#include "platform/windows.h"

namespace {

// The IME shell's services over the emulation, which shows, starts and
// sends nothing on this platform.
class ShellServicesTest : public quibtest::HostedTest {
 protected:
  // shared_ owns the block and lpShared only borrows it. The install folder has no closing
  // backslash; the registration test lists its fake module directly under this folder.
  ShellServicesTest() : shared_(new tag_SharedData()) {
    std::memset(shared_.get(), 0, sizeof *shared_);
    std::strcpy(shared_->szInstallFolder, "C:\\Quib");
    lpShared = shared_.get();
  }
  // The body runs before shared_ frees the block, so lpShared is never left pointing at freed
  // memory.
  ~ShellServicesTest() override { lpShared = nullptr; }
  std::unique_ptr<tag_SharedData> shared_;
};

TEST_F(ShellServicesTest, DialogsDoNothingHereAndTheClipboardWorks) {
  // Any value but zero serves here: the dialog that does not open must leave the caller's page as
  // it was, and the 7 below plays the same part.
  unsigned long page = 3;
  EXPECT_EQ(0, PropertyDialog(nullptr, 0, nullptr, &page)) << "no property module";
  EXPECT_EQ(3u, page);
  unsigned long result = 7;
  EXPECT_EQ(0, RegWordDialog(nullptr, nullptr, u"字", "ｼﾞ", 1, &result, 0, 0));
  EXPECT_EQ(7u, result);
  EXPECT_EQ(0, RegWordWithReading(nullptr, nullptr, "ｼﾞ", &result, 0));
  EXPECT_EQ(0, RegSelectedWord(nullptr, nullptr))
      << "the clipboard opens at once: straight to the dialog, which shows nothing here";
  // Must come before SetDataToClipboard, after which there is text to return.
  EXPECT_EQ(nullptr, GetClipboardData());
  EXPECT_EQ(nullptr, GetSelectionString(nullptr, 1));
  EXPECT_EQ(1, SetDataToClipboard(nullptr, u"x")) << "the clipboard works without a display too";
  WCHAR* text = GetClipboardData();
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(std::u16string(u"x"), std::u16string(text));
  // The caller owns the returned array.
  delete[] text;
}

// The registration module as the dialog sees the system while it runs:
// the open flag set, and a second request refused.
int g_flagInDialog = -1;
// Both records start at -1, which neither expected value equals, so a fake that was never called
// fails the test.
int g_nestedResult = -1;
int FakeQuickRegWord(HWND window, HIMC context, const WCHAR*, const char*, int, int, int, unsigned long* result,
                     int, int) {
  g_flagInDialog = fRegWordDlgOpened;
  // If the open flag did not refuse this request, it would lead back into this same function
  // without end.
  g_nestedResult = RegWordDialog(window, context, u"字", nullptr, 0, nullptr, -1, 0);
  *result = 5;
  return 9;
}
FARPROC FakeRegisterLookup(const char* name) {
  return std::strcmp(name, "QuickRegWord") == 0 ? reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeQuickRegWord)) : nullptr;
}

TEST_F(ShellServicesTest, TheRegistrationFlagIsSetOnlyWhileTheDialogRuns) {
  const auto* system = reinterpret_cast<const BuiltinModule*>(GetModuleHandle("user32.dll"));
  ASSERT_NE(nullptr, system);
  // The new table replaces the old one whole, so the two system entries are repeated before the
  // fake. The handle of user32.dll is read as a pointer to the first of them.
  const BuiltinModule modules[] = {system[0], system[1], {"C:\\Quib\\QUIB20RG.DLL", FakeRegisterLookup}};
  SetBuiltinModules(modules, 3);
  EXPECT_EQ(0, fRegWordDlgOpened);
  unsigned long result = 0;
  EXPECT_EQ(9, RegWordDialog(nullptr, nullptr, u"字", "ｼﾞ", 1, &result, 0, 0));
  EXPECT_EQ(5u, result);
  EXPECT_EQ(1, g_flagInDialog) << "open while the module runs";
  EXPECT_EQ(0, g_nestedResult) << "a second request while it is open is refused";
  EXPECT_EQ(0, fRegWordDlgOpened) << "closed when the module returns";
  SetBuiltinModules(system, 2);
}

TEST_F(ShellServicesTest, QueriesAndTheAddInAnswerWhatThePlatformAllows) {
  EXPECT_EQ(1, IsDefIME()) << "no layout can be had: taken as the default";
  EXPECT_EQ(0, IsMVProofEnableState(nullptr)) << "no input context can be opened here";
  EXPECT_EQ(0, ExecMVProofAddIn(nullptr, nullptr));
  EXPECT_NE(0u, SendKanaKeyTimer(nullptr, 1)) << "a thread timer";
  SendKanaKey(1);
}

TEST_F(ShellServicesTest, WithoutNamedMappingsTheLibraryStartsOnBlocksOfItsOwn) {
  // The fixture's block stays with shared_; with lpShared null, the pointer found after the attach
  // is the library's own.
  lpShared = nullptr;
  ASSERT_EQ(1, DllMain(nullptr, 1, nullptr));
  ASSERT_NE(nullptr, lpShared);
  ASSERT_NE(nullptr, lpShared_Common);
  EXPECT_NE(0u, lpShared->dwSetUp) << "set up as the first process";
  EXPECT_EQ(1, lpShared_Common->bUnicode);
  EXPECT_EQ(1, DllMain(nullptr, 0, nullptr));
  EXPECT_EQ(nullptr, lpShared) << "the blocks go with the detach";
  // Reason 3 is a thread detach; it must succeed even though the process detach has already taken
  // the blocks away.
  EXPECT_EQ(1, DllMain(nullptr, 3, nullptr));
  SetDrmOrderReader(nullptr);
}

// The extra translation engine the settings name at start is the one the
// shell later tries to start.
TEST_F(ShellServicesTest, TheLibrarysStartNamesTheExtraEngineToTheShell) {
  const char kExtra[] = "Software\\Morvane\\QUIB\\20.0\\ExtraTransEngine";
  quibtest::SettingsBackend settings;
  settings.registry.SetDword(HKEY_CURRENT_USER, kExtra, "CheckLibraryExist", 1);
  settings.registry.SetString(HKEY_LOCAL_MACHINE, kExtra, "Title", "Engine");
  settings.registry.SetString(HKEY_LOCAL_MACHINE, kExtra, "FileName", "5,D:\\e\\eng.dll");
  // The attempt count is kept for the process, so it is cleared for the 1 expected below to be
  // this test's own.
  ResetTransEngForTest();
  lpShared = nullptr;
  ASSERT_EQ(1, DllMain(nullptr, 1, nullptr));
  // A result of 0 would also come with no program named, so the attempt count is what proves that
  // the name arrived.
  EXPECT_EQ(0, CreateTransEngProcess()) << "nothing starts here";
  EXPECT_EQ(1, TransEngStartAttemptsForTest()) << "but a program was named";
  EXPECT_EQ(1, DllMain(nullptr, 0, nullptr));
  ResetTransEngForTest();
  SetDrmOrderReader(nullptr);
  SetExtraEngineNamer(nullptr);
}

}  // namespace
