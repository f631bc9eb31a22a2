/*
 * Runs the settings queries against a registry held in memory. Each test stores values under the
 * user's or the machine's key, calls a query and compares the answer, mostly to show which key
 * wins and what an invalid or absent value gives. Some getters answer from state that a loader
 * filled, so the order is store, load with ProfRegGetValueOnce or ProfRegGetMiscValue, then ask. A
 * second SettingsBackend built inside a test takes over the queries, which gives that test an
 * empty registry halfway through. The last fixture has no backend and pins the defaults.
 */
#include "platform/core/reg_option.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/shared_data.h"
#include "platform/folder.h"
#include "platform/prof_registry.h"
#include "platform/winreg.h"
#include "support/hosted_test.h"
#include "support/memory_settings.h"

namespace {

const char kExtra[] = "Software\\Morvane\\QUIB\\20.0\\ExtraTransEngine";
const char kDisabled[] = "Software\\Morvane\\QUIB\\20.0\\DisabledFunc";

// backend_ is a member, and the test framework builds a new fixture object for each test, so no
// stored value passes from one test to the next.
class RegOptionTest : public quibtest::HostedTest {
 protected:
  quibtest::MemoryRegistry& reg() { return backend_.registry; }
  quibtest::SettingsBackend backend_;
};

// Case one traced: the user's 5 is out of range, so the search goes on to the machine's 0 and the
// answer is 0, not the default 1.
TEST_F(RegOptionTest, TheUsersValueCountsOnlyWhenValid) {
  struct Case {
    const char* name;
    long user;  // -1: none
    long machine;
    int expected;
  } cases[] = {
      {"an out-of-range user value gives way to the machine's", 5, 0, 0},
      {"a valid user value wins", 0, 1, 0},
      {"without either the default", -1, -1, 1},
      {"the machine's alone", -1, 0, 0},
  };
  for (const Case& c : cases) {
    // A new backend each round keeps the cases apart. The third case expects the default 1, but
    // the user's 0 left over from the second would make it 0.
    quibtest::SettingsBackend fresh;
    if (c.user >= 0) {
      fresh.registry.SetDword(HKEY_CURRENT_USER, kQuibProductKey, "HIDEPREVSTATUS", c.user);
    }
    if (c.machine >= 0) {
      fresh.registry.SetDword(HKEY_LOCAL_MACHINE, kQuibProductKey, "HIDEPREVSTATUS", c.machine);
    }
    // The load has to follow the writes and come before the getter, so that the answer reflects
    // this round's values.
    ProfRegGetValueOnce();
    EXPECT_EQ(c.expected, PR_GetHidePrevStatusMode()) << c.name;
  }
}

// 2 is accepted while 3 is rejected, and with nothing under the machine's key the rejected value
// gives the default 1.
TEST_F(RegOptionTest, TheToolBarValueKeepsItsRange) {
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "TBENABLE", 2);
  ProfRegGetValueOnce();
  EXPECT_EQ(2, PR_GetTBEnableValue());
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "TBENABLE", 3);
  ProfRegGetValueOnce();
  EXPECT_EQ(1, PR_GetTBEnableValue()) << "the default";
  // The user's invalid 3 is still stored, so the 0 read below shows that the search passes over it
  // to the machine's key.
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProductKey, "TBENABLE", 0);
  ProfRegGetValueOnce();
  EXPECT_EQ(0, PR_GetTBEnableValue()) << "the machine's value";
  EXPECT_FALSE(g_RegOnceItem[1].found);

  // The tray and language bar modes come from the other loader. It returns 1 here and 0 when no
  // backend exists; the language bar mode has no stored value and so reads 0.
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "TrayMode", 1);
  EXPECT_EQ(1, ProfRegGetMiscValue());
  EXPECT_EQ(1, PR_GetTrayMode());
  EXPECT_EQ(0, PR_GetLangBarUIMode());
}

TEST_F(RegOptionTest, TheKernelObjectModeIsCached) {
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "LILObjectMode", 7);
  // The stored 7 is not handed through: the answer is 1, the same as without any registry.
  EXPECT_EQ(1, LoadKernelObjSecuModeFromReg());
  EXPECT_EQ(1, RegSetKernelObjSecuMode(0));
  // A new read would give 1, the machine's value, so the 0 expected next can only come from the
  // mode set just before.
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProductKey, "LILObjectMode", 1);
  EXPECT_EQ(0, LoadKernelObjSecuModeFromReg()) << "cached, not read again";
}

TEST_F(RegOptionTest, OptionsGoToTheMachineFirstUnlessUserOnly) {
  // The user's 9 is stored first to show that a machine-wide write also deletes it. If it stayed,
  // it would hide the new 4 from queries that try the user's key first.
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "X", 9);
  EXPECT_EQ(1, RegSetOptionValue("X", 4, 0));
  EXPECT_EQ(4, reg().Dword(HKEY_LOCAL_MACHINE, kQuibProductKey, "X"));
  EXPECT_FALSE(reg().HasValue(HKEY_CURRENT_USER, kQuibProductKey, "X"));
  // A last argument of 1 restricts the write to the user's key; the machine's key is not touched.
  EXPECT_EQ(1, RegSetOptionValue("Y", 5, 1));
  EXPECT_EQ(5, reg().Dword(HKEY_CURRENT_USER, kQuibProductKey, "Y"));
  EXPECT_FALSE(reg().HasValue(HKEY_LOCAL_MACHINE, kQuibProductKey, "Y"));

  // In protected mode the option write reports 0 and the tray mode setter silently stores nothing.
  SetMlUserCPPProtectedMode(1);
  EXPECT_EQ(0, RegSetOptionValue("Z", 1, 1));
  PR_SetTrayMode(1);
  EXPECT_FALSE(reg().HasValue(HKEY_CURRENT_USER, kQuibProductKey, "TrayMode"));
  // The mode must be off again before the next calls, or their values would not be stored.
  SetMlUserCPPProtectedMode(0);
  // The setter does not store its argument as given: 7 ends up as 1.
  PR_SetTrayMode(7);
  PR_SetTrayMessageDone();
  EXPECT_EQ(1, reg().Dword(HKEY_CURRENT_USER, kQuibProductKey, "TrayMode"));
  EXPECT_EQ(1, reg().Dword(HKEY_CURRENT_USER, kQuibProductKey, "TrayMessage"));
}

TEST_F(RegOptionTest, SingleValuesAndTheirDefaults) {
  EXPECT_EQ(1, GetHidePalletModeFromReg());
  EXPECT_EQ(1, GetAddWebPageMenuFromReg());
  EXPECT_EQ(0, GetShowHint0ModeFromReg());
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProductKey, "HIDEPALLET", 2);
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "ADDWEBPAGEMENU", 0);
  // The hint flag is a value named "0" in a subkey of its own, and the stored 3 is reported as 1.
  reg().SetDword(HKEY_CURRENT_USER, "Software\\Morvane\\QUIB\\20.0\\HintFlag", "0", 3);
  EXPECT_EQ(2, GetHidePalletModeFromReg());
  EXPECT_EQ(0, GetAddWebPageMenuFromReg());
  EXPECT_EQ(1, GetShowHint0ModeFromReg());
  // This differs from HIDEPREVSTATUS: the machine's valid 2 is still there, yet an out-of-range
  // user value ends the search and gives the default 1.
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "HIDEPALLET", 3);
  EXPECT_EQ(1, GetHidePalletModeFromReg()) << "the user's 3 is used, and is out of range";
  reg().SetString(HKEY_CURRENT_USER, kQuibProductKey, "HIDEPALLET", "0");
  EXPECT_EQ(2, GetHidePalletModeFromReg()) << "a text is no 32-bit value: the machine's";
}

TEST_F(RegOptionTest, DisabledFunctions) {
  std::vector<BYTE> bytes = {3, 255, 254, 9};
  reg().SetDword(HKEY_LOCAL_MACHINE, kDisabled, "count", 4);
  // With Type 1 each byte of funcNo is one function number. The second half of the test stores no
  // Type, and its bytes are read in pairs.
  reg().SetDword(HKEY_LOCAL_MACHINE, kDisabled, "Type", 1);
  reg().SetBinary(HKEY_LOCAL_MACHINE, kDisabled, "funcNo", bytes);
  std::vector<int> flags(512, 0);
  // The numbers index the caller's array, so number 3 sets flags[3]; entries that are not named
  // keep the 0 they started with.
  EXPECT_EQ(1, GetDisabledFuncListFromReg(flags.data(), 512));
  EXPECT_EQ(1, flags[3]);
  EXPECT_EQ(1, flags[254]);
  EXPECT_EQ(0, flags[255]) << "byte lists stop at 255 functions";

  // Big-endian 16-bit numbers in the user's key; the count is larger than
  // the value, which names two.
  quibtest::SettingsBackend fresh;
  fresh.registry.SetDword(HKEY_CURRENT_USER, kDisabled, "count", 40);
  // The pairs are 0x0105, which is 261, and 0x0007; both lie inside the 300 entries passed.
  fresh.registry.SetBinary(HKEY_CURRENT_USER, kDisabled, "funcNo", {0x01, 0x05, 0x00, 0x07});
  std::vector<int> words(300, 0);
  EXPECT_EQ(1, GetDisabledFuncListFromReg(words.data(), 300));
  EXPECT_EQ(1, words[0x105]);
  EXPECT_EQ(1, words[7]);
  // Exactly two flags set proves that the count of 40 did not make the reader run past the four
  // bytes stored.
  EXPECT_EQ(2, std::count(words.begin(), words.end(), 1));

  quibtest::SettingsBackend none;
  EXPECT_EQ(0, GetDisabledFuncListFromReg(words.data(), 300));
}

TEST_F(RegOptionTest, ExtraTranslationEngine) {
  char path[PROFILE_PATH_SIZE] = "";
  char title[81] = "";
  unsigned long priority = 7;
  // The priority is set to 1 even though the call fails, so the caller's 7 does not survive.
  EXPECT_EQ(0, getExtraTransProf(path, title, &priority));
  EXPECT_EQ(1u, priority);

  // The entries are looked up one by one: the switch comes from the user's key while title, file
  // name and priority come from the machine's.
  reg().SetDword(HKEY_CURRENT_USER, kExtra, "CheckLibraryExist", 1);
  reg().SetString(HKEY_LOCAL_MACHINE, kExtra, "Title", "Engine");
  // The number and comma in front are not part of the path; only the text after the comma is
  // handed back.
  reg().SetString(HKEY_LOCAL_MACHINE, kExtra, "FileName", "5,D:\\e\\eng.dll");
  reg().SetDword(HKEY_LOCAL_MACHINE, kExtra, "Priority", 0);
  EXPECT_EQ(1, getExtraTransProf(path, title, &priority));
  EXPECT_STREQ("D:\\e\\eng.dll", path);
  EXPECT_STREQ("Engine", title);
  EXPECT_EQ(0u, priority);

  std::strcpy(path, "kept");
  std::strcpy(title, "kept too");
  reg().SetDword(HKEY_LOCAL_MACHINE, kExtra, "Priority", 1);
  EXPECT_EQ(1, getExtraTransProf(path, title, &priority));
  EXPECT_STREQ("kept", path) << "a path given is left as it is";
  EXPECT_STREQ("kept too", title);
  EXPECT_EQ(1u, priority);

  quibtest::SettingsBackend fresh;
  // Two characters precede the path of the key that must exist. The hex escape ends at the x,
  // which is no hex digit.
  fresh.registry.SetString(HKEY_LOCAL_MACHINE, kExtra, "Check", "\x01xSoftware\\Engine");
  fresh.registry.SetString(HKEY_LOCAL_MACHINE, kExtra, "Title", "E");
  // Only the path is emptied. The title still holds old text but is replaced by "E", so it is the
  // path that decides whether the strings are filled.
  path[0] = 0;
  EXPECT_EQ(0, getExtraTransProf(path, title, &priority)) << "the checked key is missing";
  fresh.registry.CreateKey(HKEY_CURRENT_USER, "Software\\Engine");
  EXPECT_EQ(0, getExtraTransProf(path, title, &priority)) << "usable, but no file name";
  EXPECT_STREQ("E", title);
}

// The year is picked by the number after the last dot: 9 gives 2000, 14 still gives 2007, and 7
// gives 0.
TEST_F(RegOptionTest, OfficeVersions) {
  struct Case {
    const char* text;
    int year;
  } cases[] = {
      {"Word.Application.9", 2000}, {"Word.Application.14", 2007}, {"Word.Application.7", 0},
      {"Word.Application.6", 1995}, {"Word.Application.10", 2002}, {"Word.Application.11", 2003},
  };
  for (const Case& c : cases) {
    reg().SetString(HKEY_CLASSES_ROOT, "Word.Application\\CurVer", "", c.text);
    EXPECT_EQ(c.year, GetMSOfficeApplicationVersion("Word.Application\\CurVer")) << c.text;
  }
  auto common = std::make_unique<tag_Shared_CommonData>();
  std::memset(common.get(), 0, sizeof *common);
  // The query below also writes the year of each application into the common block, so a zeroed
  // block must be in place first.
  lpShared_Common = common.get();
  reg().SetString(HKEY_CLASSES_ROOT, "Word.Application\\CurVer", "", "Word.Application.8");
  reg().SetString(HKEY_CLASSES_ROOT, "PowerPoint.Application\\CurVer", "",
                  "PowerPoint.Application.12");
  EXPECT_EQ(2007, GetMSOfficeAppVersion());
  EXPECT_EQ(1997, SharedField<WORD>(common.get(), 39732));
  // Only two applications are registered, so this slot stays 0, while the returned year is the
  // newer of 1997 and 2007.
  EXPECT_EQ(0, SharedField<WORD>(common.get(), 39734));
  EXPECT_EQ(2007, SharedField<WORD>(common.get(), 39738));
  // The block is freed when the test ends, so the global pointer must not outlive it.
  lpShared_Common = nullptr;
}

// Derives from the hosted fixture directly and sets no backend, so the queries have no registry to
// read.
class RegOptionWithoutBackend : public quibtest::HostedTest {};

TEST_F(RegOptionWithoutBackend, EveryValueIsItsDefault) {
  EXPECT_EQ(0, ProfRegGetMiscValue());
  ProfRegGetValueOnce();
  EXPECT_EQ(1, PR_GetHidePrevStatusMode());
  EXPECT_EQ(1, PR_GetTBEnableValue());
  EXPECT_EQ(0, PR_GetDisableSetupFodler());
  EXPECT_EQ(0, PR_GetTrayMode());
  EXPECT_EQ(0, PR_GetDispTrayMeeseMode());
  EXPECT_EQ(1, LoadKernelObjSecuModeFromReg());
  EXPECT_EQ(0, RegSetOptionValue("X", 1, 0));
  EXPECT_EQ(1, GetHidePalletModeFromReg());
  EXPECT_EQ(1, GetAddWebPageMenuFromReg());
  EXPECT_EQ(0, GetShowHint0ModeFromReg());
  int flags[4] = {};
  EXPECT_EQ(0, GetDisabledFuncListFromReg(flags, 4));
  char path[PROFILE_PATH_SIZE] = "";
  char title[81] = "";
  // A null priority pointer is accepted.
  EXPECT_EQ(0, getExtraTransProf(path, title, nullptr));
  EXPECT_EQ(0, GetMSOfficeAppVersion());
}

}  // namespace
