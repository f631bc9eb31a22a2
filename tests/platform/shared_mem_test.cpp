/*
 * Exercises the start-up of the two shared blocks, the one behind lpShared and the common one
 * behind lpShared_Common. Some tests clear both pointers and let MapSharedMem create, fill and
 * publish the blocks, with UnmapSharedMem as its counterpart. Others zero the fixture's own blocks
 * and call SetUpSharedBlocks directly, then compare fields and raw offsets with what the profiles,
 * folders and registry supplied. The start-up values read straight from the registry are checked
 * on their own.
 */
#include "platform/core/shared_mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/shared_name.h"
#include "support/settings_fixture.h"

namespace {

class SharedMemTest : public quibtest::SettingsTest {};

TEST_F(SharedMemTest, StartUpValuesAndTheirDefaults) {
  EXPECT_EQ(0x0101, GetMVVersion("C:\\Quib\\quibx3core.so"));
  EXPECT_EQ(20000u, LoadTimeOutCountFromReg());
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProductKey, "TimeOutCount", 9000);
  EXPECT_EQ(9000u, LoadTimeOutCountFromReg());
  EXPECT_EQ(0u, LoadReloadProfileModeFromReg());
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "ReloadProfile", 1);
  EXPECT_EQ(1u, LoadReloadProfileModeFromReg());
  // Only 1 turns the mode on here; 2 is not treated as "non-zero" and reads as 0.
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "ReloadProfile", 2);
  EXPECT_EQ(0u, LoadReloadProfileModeFromReg());
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "LILObjectMode", 1);
  // Loads the mode that IsLILObjectMode reports. The registry's 1 alone is not enough, as the
  // system version has a say too.
  GetLILObjectMode();
  EXPECT_EQ(0, IsLILObjectMode()) << "no system version after 0x5FF is known here";
}

TEST_F(SharedMemTest, WithoutNamedMappingsTheProcessSetsUpBlocksOfItsOwn) {
  // Both pointers are cleared so that the blocks found afterwards must come from MapSharedMem and
  // not from the fixture.
  lpShared = nullptr;
  lpShared_Common = nullptr;
  ASSERT_EQ(1, MapSharedMem());
  ASSERT_NE(nullptr, lpShared);
  ASSERT_NE(nullptr, lpShared_Common);
  EXPECT_EQ(1u, lpShared->dwSetUp) << "set up as the first process of the desktop";
  EXPECT_STREQ("/opt/quibx3/share/systemdic", lpShared_Common->szInstallFolder);
  UnmapSharedMem();
  EXPECT_EQ(nullptr, lpShared) << "released with the process's detach";
  EXPECT_EQ(nullptr, lpShared_Common);
}

// The program the set-up hands on, as the shell would keep it.
std::string g_namedEngine;
// Counts the calls, so that a test can tell "not called" from "called with an empty path".
int g_namings = 0;
void NameEngine(const char* path) {
  g_namedEngine = path;
  ++g_namings;
}

// The set-up names the extra translation engine's program only when the
// settings give one.
TEST_F(SharedMemTest, TheSetUpNamesTheExtraEnginesProgramWhenTheSettingsGiveOne) {
  const char kExtra[] = "Software\\Morvane\\QUIB\\20.0\\ExtraTransEngine";
  SetExtraEngineNamer(NameEngine);
  // A failing ASSERT leaves the test early. The destructor still removes the hook then, so later
  // set-ups do not call into this test's function.
  struct Unhook {
    ~Unhook() { SetExtraEngineNamer(nullptr); }
  } unhook;
  g_namings = 0;
  lpShared = nullptr;
  lpShared_Common = nullptr;
  ASSERT_EQ(1, MapSharedMem());
  EXPECT_EQ(0, g_namings) << "no engine set up";
  // The blocks must be released here, because the engine is named during set-up and the second
  // MapSharedMem has to run that again with the new settings.
  UnmapSharedMem();

  reg().SetDword(HKEY_CURRENT_USER, kExtra, "CheckLibraryExist", 1);
  reg().SetString(HKEY_LOCAL_MACHINE, kExtra, "Title", "Engine");
  reg().SetString(HKEY_LOCAL_MACHINE, kExtra, "FileName", "5,D:\\e\\eng.dll");
  ASSERT_EQ(1, MapSharedMem());
  EXPECT_EQ(1, g_namings);
  // The hook receives the path without the leading "5," of the FileName value.
  EXPECT_EQ("D:\\e\\eng.dll", g_namedEngine);
  EXPECT_STREQ("D:\\e\\eng.dll", reinterpret_cast<const char*>(lpShared_Common) + 37300) << "kept in the common block";
  UnmapSharedMem();
}

TEST_F(SharedMemTest, NewBlocksAreFilledFromTheProfiles) {
  files().PutValidProfile(kProfile);
  // Code 65 appears twice among the ten, which makes the whole list invalid, not just the repeated
  // entry.
  files().Put(kProfile, "入力・変換", "候補選択キー値", "65,65,66,67,68,69,70,71,72,73");
  // Set 3 and system dictionary 1 count from one in the profile, so they land in
  // DicSet[2].szSysDic[0]. The bare file name gets the install folder in front.
  files().Put(kProfile, "辞書セット３", "システム辞書１", "ON,2,main.dic");
  std::memset(shared_.get(), 0, sizeof *shared_);
  std::memset(common_.get(), 0, sizeof *common_);
  SetUpSharedBlocks(kProfile, 0, true, false);

  EXPECT_STREQ("/opt/quibx3/share/systemdic", common_->szInstallFolder)
      << "cut at the length the folder query gives, no final separator";
  EXPECT_STREQ("C:\\Users\\u\\AppData\\Morvane\\Quib20", common_->szUserFolder);
  EXPECT_STREQ(common_->szUserFolder, shared_->szUserFolder);
  EXPECT_STRCASEEQ(kProfile, common_->szCommonProfile) << "the user's active profile";
  EXPECT_EQ(1u, common_->bCommonProfileValid);
  EXPECT_STREQ(kProfile, shared_->szProfile);
  EXPECT_EQ(1u, shared_->dwValid);
  std::string keys;
  // The keys are ten consecutive INTs, so the offset grows by 4 for each one.
  for (int i = 0; i < 10; ++i) keys += static_cast<char>(Shared<INT>(1280 + 500 + 4 * i));
  EXPECT_EQ("ZASDFGHJKL", keys) << "a repeated candidate key gives the home row";
  EXPECT_STREQ("/opt/quibx3/share/systemdic\\main.dic", shared_->DicSet[2].szSysDic[0]);
  EXPECT_STREQ("", shared_->DicSet[0].szSysDic[0]) << "a valid profile gets no default set";
  EXPECT_EQ(1u, common_->History.dwValid) << "fresh histories";
  EXPECT_EQ(-1, common_->n1860);
  EXPECT_EQ(1u, common_->dwPrivateSetting);
  EXPECT_EQ(1u, shared_->dwSetUp);
  EXPECT_EQ(1, Common<INT>(26500)) << "the common states were restored";
}

// An empty profile path leaves the block marked not valid. Set 0 then gets a default system
// dictionary and is switched on, which a valid profile does not cause.
TEST_F(SharedMemTest, WithoutAProfileTheBlocksTakeTheDefaults) {
  std::memset(shared_.get(), 0, sizeof *shared_);
  std::memset(common_.get(), 0, sizeof *common_);
  SetUpSharedBlocks("", 0, true, false);
  EXPECT_EQ(0u, shared_->dwValid);
  EXPECT_STREQ("/opt/quibx3/share/systemdic\\QUIB20.DIC", shared_->DicSet[0].szSysDic[0]);
  EXPECT_EQ(1u, SharedField<DWORD>(shared_->DicSet[0].Switch, 0));
}

TEST_F(SharedMemTest, PrivateCopiesStayWhenNothingIsMapped) {
  // With the flag at 0 the blocks are ordinary memory of the process, so the move must leave
  // lpShared where it is.
  fUseSharedMem = 0;
  MoveSharedToHeap();
  EXPECT_EQ(shared_.get(), lpShared) << "not mappings: nothing to move";
}

}  // namespace
