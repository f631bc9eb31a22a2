/*
 * Checks the settings and start-up decisions that are read from the registry, and the conversions
 * of readings. The fixture supplies the registry, the files and the shared settings, so a test
 * writes a value, calls the function and sees the new value take effect. Some results and inputs
 * are globals, such as g_nMultiDicEnable, g_szProcessFileName and the dictionary order reader.
 * Tests that set the last two put them back at their end.
 */
#include "platform/core/user_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/yomi_code.h"
#include "support/settings_fixture.h"

namespace {

const char kFolderKey[] = "Software\\Morvane\\Common\\SETUP\\Folder";

class UserSetupTest : public quibtest::SettingsTest {};

TEST_F(UserSetupTest, TheSystemDictionaryFolderNeedsRoomForIt) {
  char out[64] = {};
  // The folder has 28 characters, so 29 bytes are the least that hold it with its terminator. With
  // that much room the name asked for does not matter; with less, the name is looked up in the
  // registry.
  EXPECT_EQ(27, GetMVPath("anything", out, 29));
  EXPECT_STREQ("/opt/quibx3/share/systemdic/", out);
  reg().SetString(HKEY_LOCAL_MACHINE, kFolderKey, "QUIB20", "C:\\Q");
  EXPECT_EQ(4, GetMVPath("QUIB20", out, 28)) << "28 bytes ask the registry";
  EXPECT_STREQ("C:\\Q", out);
  EXPECT_EQ(0, GetMVPath("other", out, 28));
  EXPECT_EQ(27, GetMVPath("QUIB20", out, 260));
}

TEST_F(UserSetupTest, CommonSettingsPreferTheUserOnlyWhenFlagged) {
  reg().SetString(HKEY_LOCAL_MACHINE, kFolderKey, "X", "machine");
  reg().SetString(HKEY_CURRENT_USER, kFolderKey, "X", "user");
  char out[32] = {};
  EXPECT_EQ(7, GetMVCommon("SETUP\\Folder", "X", out, sizeof out));
  EXPECT_STREQ("machine", out);
  // The flag is read from the machine's part of the registry and makes the user's value win over
  // the machine's.
  reg().SetDword(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Common\\UserCstFlag", "Flag", 1);
  EXPECT_EQ(4, GetMVCommon("SETUP\\Folder", "X", out, sizeof out));
  EXPECT_STREQ("user", out);
  // The wrong type gives 0 instead of falling back to the machine's string, which is still there.
  reg().SetDword(HKEY_CURRENT_USER, kFolderKey, "X", 5);
  EXPECT_EQ(0, GetMVCommon("SETUP\\Folder", "X", out, sizeof out))
      << "the user's key opens: its value decides, and a number is no string";
}

// g_nMultiDicEnable is built from two bits: 1 for an English dictionary, known from Count or from
// the reader's list, and 2 for the installed package. Count alone gives 1, both give 3, and the
// package alone gives 2.
TEST_F(UserSetupTest, ReferenceDictionaryStatus) {
  EXPECT_EQ(0, GetWickettSetupStatusFromReg());
  reg().SetDword(HKEY_CURRENT_USER, "Software\\Morvane\\QUIB\\DRT\\1.0", "Count", 2);
  EXPECT_EQ(1, GetWickettSetupStatusFromReg());
  EXPECT_EQ(1, g_nMultiDicEnable);
  reg().SetString(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Common\\Setup\\FileGroupSelection",
                  "11007", "1");
  GetWickettSetupStatusFromReg();
  EXPECT_EQ(3, g_nMultiDicEnable);

  char paths[3][MV_PATH_SIZE];
  // Nonzero at first, so that the 0 found later proves the call cleared the flags.
  int flags[3] = {7, 7, 7};
  EXPECT_EQ(0, GetDefaultQuibMultiDic(1, 3, paths, flags, 3))
      << "without the dictionary reference's reader nothing is registered";
  EXPECT_EQ(0, flags[0]);
  EXPECT_STREQ("", paths[2]);
  // The reader fills at most count entries and returns how many it wrote. It answers for kind 1
  // only, which lets the call with kind 0 show that old paths are cleared.
  SetDrmOrderReader([](int kind, int, char(*out)[MV_PATH_SIZE], int* enabled, int count) {
    if (kind != 1 || count < 1) return 0;
    std::strcpy(out[0], "/dic/en.dic");
    enabled[0] = 1;
    return 1;
  });
  EXPECT_EQ(1, GetDefaultQuibMultiDic(1, 3, paths, flags, 3));
  EXPECT_STREQ("/dic/en.dic", paths[0]);
  EXPECT_EQ(1, flags[0]);
  EXPECT_EQ(0, GetDefaultQuibMultiDic(0, 3, paths, flags, 3));
  EXPECT_STREQ("", paths[0]) << "cleared before the reader is asked";

  // Without the count in the registry the reference's own list decides.
  reg().SetDword(HKEY_CURRENT_USER, "Software\\Morvane\\QUIB\\DRT\\1.0", "Count", 0);
  GetWickettSetupStatusFromReg();
  EXPECT_EQ(3, g_nMultiDicEnable) << "an English dictionary in the reference's list";
  // Removing the reader takes bit 1 away, and it also keeps this global hook from reaching later
  // tests.
  SetDrmOrderReader(nullptr);
  GetWickettSetupStatusFromReg();
  EXPECT_EQ(2, g_nMultiDicEnable) << "only the package";
}

// TAPIMODE comes from the user's settings and TABTIPMODE from the machine's. A missing or
// out-of-range TAPIMODE falls back to 1, as 4 does here, while 0 is a valid TABTIPMODE.
TEST_F(UserSetupTest, OptionsOfSpecialProcesses) {
  EXPECT_EQ(1u, LoadTapiModeFromReg());
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "TAPIMODE", 3);
  EXPECT_EQ(3u, LoadTapiModeFromReg());
  reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "TAPIMODE", 4);
  EXPECT_EQ(1u, LoadTapiModeFromReg());
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProductKey, "TABTIPMODE", 0);
  EXPECT_EQ(0u, LoadTabtipModeFromReg());

  // For TAPISRV.EXE mode 2 refuses, mode 3 loads, and mode 1 depends on the system version: 0x400
  // loads and 0x40A does not. Another program loads even with mode 2.
  struct Case {
    const char* name;
    DWORD mode;
    DWORD version;
    int loads;
  } cases[] = {
      {"TAPISRV.EXE", 2, 0x400, 0}, {"TAPISRV.EXE", 1, 0x400, 1}, {"TAPISRV.EXE", 1, 0x40A, 0},
      {"tapisrv.exe", 3, 0x600, 1}, {"OTHER.EXE", 2, 0x400, 1},
  };
  for (const Case& c : cases) {
    std::strcpy(g_szProcessFileName, c.name);
    reg().SetDword(HKEY_CURRENT_USER, kQuibProductKey, "TAPIMODE", c.mode);
    common_->dwOsVersion = c.version;
    EXPECT_EQ(c.loads, CheckApps()) << c.name << " mode " << c.mode << " version " << c.version;
  }
  std::strcpy(g_szProcessFileName, "TABTIP.EXE");
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProductKey, "TABTIPMODE", 1);
  common_->dwOsVersion = 0x501;
  EXPECT_EQ(1, CheckApps());
  EXPECT_EQ(1, fIsNoPltDisp);
  // The process name is global; left set, it would steer CheckApps in later tests.
  g_szProcessFileName[0] = 0;
}

// The names are compared without regard to case, and the second table is narrower than a general
// list of tools: a program has to be named in it.
TEST_F(UserSetupTest, ProgramTables) {
  EXPECT_EQ(1, IsQuibTools("quib20tp.exe"));
  EXPECT_EQ(0, IsQuibTools("QUIB20XX.EXE"));
  EXPECT_EQ(1, IsNoTpSendStrQuibTools("QUIB20CP.EXE"));
  EXPECT_EQ(0, IsNoTpSendStrQuibTools("QUIB20MN.EXE"));
  EXPECT_EQ(0, IsMvFerndocApp(nullptr));
  EXPECT_EQ(0, IsMorvApplication("C:\\x.exe")) << "no version resource here";
}

TEST_F(UserSetupTest, TheActiveProfileOrTheFolderSetUp) {
  files().PutValidProfile(kProfile);
  char out[PROFILE_PATH_SIZE] = {};
  // Starts at 9 so that the 0 below must have been written by the call.
  unsigned isApplication = 9;
  EXPECT_EQ(1, GetActiveProfileEx(out, sizeof out, &isApplication, 1));
  EXPECT_EQ(0u, isApplication) << "no program name can be had here";
  EXPECT_STRCASEEQ(kProfile, out) << "the active profile of the list the set-up made";

  EXPECT_EQ(1, SetupUserFolder());
  EXPECT_EQ(8, reg().Dword(HKEY_CURRENT_USER, kQuibProfileKey, "Number"));
}

TEST(ReadingConversions, SmallKanaAndEightBitTexts) {
  // The text is changed in place and the return value tells whether anything changed. Small kana
  // of all three forms grow, but the full-width letter ａ is not kana and stays.
  std::u16string text = u"ぁっァヶｮａ";
  EXPECT_TRUE(SmallKanaProhibition(&text[0], static_cast<int>(text.size())));
  EXPECT_EQ(u"あつアケﾖａ", text);
  std::u16string large = u"あア";
  EXPECT_FALSE(SmallKanaProhibition(&large[0], 2));
  EXPECT_EQ(u"あア", large);

  // A lead byte such as 0x82 takes the next byte with it unchecked, so 0x82 0x01 is valid although
  // a lone 0x01 is not. In 0x82 0xA0 0x0A the pair is complete, and 0x0A is refused as a control
  // character. 0xB1 and 0xB2 are single-byte kana.
  struct Case {
    const char* text;
    int length;
    int valid;
  } cases[] = {
      {"abc", 3, 1},      {"a\x01", 2, 0},        {"\x80", 1, 0},     {"\xFD", 1, 0},
      {"\x82\x01", 2, 1}, {"\x82\xA0\x0A", 3, 0}, {"\xB1\xB2", 2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.valid, IsValidCompA(c.text, c.length)) << c.text;

  WCHAR wide[4] = {};
  // Three bytes give two characters, because the mark 0xDE joins 0xB6; the last argument 1 asks
  // for hiragana.
  EXPECT_EQ(2, YomiCodeToWideChar("\xB6\xDE\xCA", 3, wide, 4, 1));
  EXPECT_EQ(u'が', wide[0]);
  EXPECT_EQ(0, convHan2ZenA(nullptr, 0, "\xB6")) << "the code page converts nothing here";
  // Starts as "x" so that the empty string afterwards proves the target was cleared even though
  // nothing was converted.
  char out[8] = "x";
  EXPECT_EQ(0, convHan2ZenA(out, sizeof out, "\xB6"));
  EXPECT_STREQ("", out);
}

}  // namespace
