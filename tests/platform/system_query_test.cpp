/*
 * Tests the queries about the system, the keyboard, the preload list and a few registry settings.
 * The version queries read two fields of the block behind lpShared_Common, so the first test
 * points that global at a block of its own and clears it afterwards. The registry queries run on
 * the settings fixture, and some answers are kept after the first read, which makes the order of
 * the steps matter.
 */
#include "platform/core/system_query.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/core/shared_data.h"
#include "support/settings_fixture.h"

namespace {

TEST(SystemQuery, TestsReadTheCommonBlocksKindAndVersion) {
  auto common = std::make_unique<tag_Shared_CommonData>();
  std::memset(common.get(), 0, sizeof *common);
  struct Case {
    DWORD kind;
    DWORD version;
    // Some tests look at the kind, some at the version, some at both. Kind 2 with 0x501 counts as
    // XP or later by version alone, but not as 2K or later, which also needs the NT bit. NT4
    // follows the kind and holds for 0x500 and 0x600 alike.
    int nt351, nt4, win2k, win2kOrLater, ver2k, ver98, xp, vista;
  } cases[] = {
      {0x80010000u, 0x351, 1, 0, 0, 0, 0, 0, 0, 0}, {0x80020000u, 0x500, 0, 1, 1, 1, 1, 1, 0, 0},
      {0x80020000u, 0x600, 0, 1, 0, 1, 1, 1, 1, 1}, {2, 0x40A, 0, 0, 0, 0, 0, 1, 0, 0},
      {2, 0x501, 0, 0, 0, 0, 1, 1, 1, 0},
  };
  lpShared_Common = common.get();
  for (const Case& c : cases) {
    common->dwOsKind = c.kind;
    common->dwOsVersion = c.version;
    EXPECT_EQ(c.nt351, IsRunOnNT351()) << std::hex << c.kind << " " << c.version;
    EXPECT_EQ(c.nt4, IsRunOnNT4()) << std::hex << c.kind << " " << c.version;
    EXPECT_EQ(c.win2k, IsRunOn2K()) << std::hex << c.kind << " " << c.version;
    EXPECT_EQ(c.win2kOrLater, IsRunOn2KorLater()) << std::hex << c.kind << " " << c.version;
    EXPECT_EQ(c.ver2k, IsRunOnVer2KorLater()) << std::hex << c.kind << " " << c.version;
    EXPECT_EQ(c.ver98, IsRunOnVer98orLater()) << std::hex << c.kind << " " << c.version;
    EXPECT_EQ(c.xp, IsRunOnXPorLater()) << std::hex << c.kind << " " << c.version;
    EXPECT_EQ(c.vista, IsRunOnVista()) << std::hex << c.kind << " " << c.version;
    // The top bit of the kind is the whole answer: 0x80010000 shifted by 31 gives 1, and 2 gives
    // 0.
    EXPECT_EQ(static_cast<int>(c.kind >> 31), IsRunOnNT0());
  }
  // Cleared while the block still exists; the next checks also need the null pointer to show that
  // these queries then answer 0.
  lpShared_Common = nullptr;
  EXPECT_EQ(0, IsRunOnNT0());
  EXPECT_EQ(0, IsRunOnXPorLater());
  EXPECT_EQ(1, IsRunOnVistaorLater()) << "on every system, also without a block";
}

TEST(SystemQuery, KeyboardKinds) {
  for (int kind : {0, 4, 13, 15, 0x500, 0x501, 0xD01, 0xD04, 0xD05, 0xD07}) {
    EXPECT_TRUE(IsKnownKeyboardType(kind)) << std::hex << kind;
  }
  // These are neighbours of accepted kinds, such as 0x502 after 0x501 and 0xD06 between 0xD05 and
  // 0xD07, so a plain range check would not pass.
  for (int kind : {5, 12, 16, 0x502, 0xD06, -1}) EXPECT_FALSE(IsKnownKeyboardType(kind)) << kind;
  EXPECT_EQ(2, GetJapaneseKeyboardType()) << "the layer's 106-key keyboard";
}

TEST(SystemQuery, ALayoutMovesToTheFrontOfThePreloadList) {
  EXPECT_EQ((std::vector<DWORD>{3, 1, 2, 4}), PreloadWithFirst({1, 2, 3, 4}, 3))
      << "moved, and the list keeps its length";
  EXPECT_EQ((std::vector<DWORD>{9, 1, 2}), PreloadWithFirst({1, 2}, 9))
      << "a new layout goes in front of every entry; none is lost";
  EXPECT_EQ((std::vector<DWORD>{5}), PreloadWithFirst({}, 5));
  // The list is full and 500 is not in it, so putting it in front would make 101 entries; the
  // result is cut back to 100.
  std::vector<DWORD> full(100);
  for (DWORD i = 0; i < 100; ++i) full[i] = i + 1;
  EXPECT_EQ(100u, PreloadWithFirst(full, 500).size()) << "at most 100 entries";
}

class SystemQuerySettings : public quibtest::SettingsTest {};

TEST_F(SystemQuerySettings, RegistryQueries) {
  EXPECT_EQ(0, SetDefaultIME(reinterpret_cast<HKL>(0x04110411)));
  EXPECT_EQ(0, IsQUIBSyncEnalbed());
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProductKey, "QuibSync", 1);
  EXPECT_EQ(1, IsQUIBSyncEnalbed());
  EXPECT_EQ(1, CheckQuibSyncEnabled());
  // The value changes only after the first CheckQuibSyncEnabled call, so an answer of 1 proves
  // that the registry was not read again.
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProductKey, "QuibSync", 0);
  EXPECT_EQ(1, CheckQuibSyncEnabled()) << "the answer is kept";

  char address[64] = {};
  reg().SetString(HKEY_LOCAL_MACHINE, "Software\\Morvane\\Common\\HomePageURL", "Quib",
                  "https://example.com/");
  // The result is the length of the text without its terminator, as with the 4 for the folder
  // below.
  EXPECT_EQ(20, GetQuibHomePageAddress(address, sizeof address, nullptr));
  EXPECT_STREQ("https://example.com/", address);

  EXPECT_EQ(0, GetMVProofSetupInfoFromRegistry());
  // The key alone counts as set up; no value is stored in it.
  reg().CreateKey(HKEY_LOCAL_MACHINE, "Software\\Morvane\\MVProof\\ActiveVersion");
  EXPECT_EQ(1, GetMVProofSetupInfoFromRegistry());
  char folder[16] = {};
  reg().SetString(HKEY_LOCAL_MACHINE, "Software\\Morvane\\MVProof\\SETUP\\Folder", "MVProofAdin",
                  "C:\\P");
  EXPECT_EQ(4, GetMVProofPath("MVProofAdin", folder, sizeof folder));

  EXPECT_EQ(0, IsSendingChar());
  SetSendingChar(1);
  EXPECT_EQ(1, IsSendingChar());
  // The flag is global state and is put back to 0 for later tests.
  SetSendingChar(0);
}

// Each step adds one thing, and only the last succeeds. Success is reported as 2, so callers
// should not compare with 1.
TEST_F(SystemQuerySettings, TheVoiceInputExtensionIsSetUpByANonZeroNumber) {
  const char* key = "Software\\Morvane\\QUIB\\20.0\\Extension";
  EXPECT_EQ(0, GetExtensionSetupInfoFromRegistry()) << "no key";
  reg().CreateKey(HKEY_LOCAL_MACHINE, key);
  EXPECT_EQ(0, GetExtensionSetupInfoFromRegistry()) << "no value";
  reg().SetString(HKEY_LOCAL_MACHINE, key, "VoiceInput", "1");
  EXPECT_EQ(0, GetExtensionSetupInfoFromRegistry()) << "a text";
  reg().SetDword(HKEY_LOCAL_MACHINE, key, "VoiceInput", 0);
  EXPECT_EQ(0, GetExtensionSetupInfoFromRegistry());
  // The number replaces the value under the same name, so the earlier text and 0 no longer play a
  // part.
  reg().SetDword(HKEY_LOCAL_MACHINE, key, "VoiceInput", 1);
  EXPECT_EQ(2, GetExtensionSetupInfoFromRegistry());
}

}  // namespace
