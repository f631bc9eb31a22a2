/*
 * Checks the registry lists of settings profiles and the profile files they name. The main fixture
 * works on an in-memory backend, so a test can write raw list values, call the functions and read
 * the raw values back. The user list is a run of numbered values such as Name0 and File0, with
 * Number as the count and Active as the index in use. Stored names are turned into full paths
 * through the product folder, so the folder values have to be in place before a path is resolved.
 * A second fixture has no backend and fixes the results callers get then.
 */
#include "platform/prof_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/folder.h"
#include "platform/winreg.h"
#include "support/hosted_test.h"
#include "support/memory_settings.h"

namespace {

const char kAppData[] = "C:\\Users\\u\\AppData";
const char kLocal[] = "C:\\Users\\u\\Local";
// This is kAppData plus the product's subfolder and ends in a backslash, so a test can append a
// bare file name to get the full path it expects.
const std::string kFolder = "C:\\Users\\u\\AppData\\Morvane\\Quib20\\";

// The folders come from folder mode 2: the product key names them.
class ProfileRegistryTest : public quibtest::HostedTest {
 protected:
  // The two folder values go in before a test body runs, because the expected paths are built on
  // them. The backend is a member and already exists when this body starts.
  ProfileRegistryTest() {
    SetGetFolderMode(2);
    reg().SetString(HKEY_CURRENT_USER, kQuibProductKey, "ImageAppDataFolder", kAppData);
    reg().SetString(HKEY_CURRENT_USER, kQuibProductKey, "ImageLocalDataFolder", kLocal);
  }

  quibtest::MemoryRegistry& reg() { return backend_.registry; }

  // A user list of (name, stored file) entries.
  void PutList(const std::vector<std::pair<std::string, std::string>>& entries, DWORD active) {
    // Overwrites just the indexes it is given. A shorter list put over a longer one leaves the old
    // higher values in the key, and they count as gone because Number is lower.
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string n = std::to_string(i);
      reg().SetString(HKEY_CURRENT_USER, kQuibProfileKey, "Name" + n, entries[i].first);
      reg().SetString(HKEY_CURRENT_USER, kQuibProfileKey, "File" + n, entries[i].second);
    }
    reg().SetDword(HKEY_CURRENT_USER, kQuibProfileKey, "Number",
                   static_cast<DWORD>(entries.size()));
    // The index is stored without a check against the count, which lets a test start from a list
    // whose active entry does not exist.
    reg().SetDword(HKEY_CURRENT_USER, kQuibProfileKey, "Active", active);
  }
  std::string User(const std::string& name) {
    return reg().String(HKEY_CURRENT_USER, kQuibProfileKey, name);
  }
  long UserNumber(const std::string& name) {
    return reg().Dword(HKEY_CURRENT_USER, kQuibProfileKey, name);
  }

  quibtest::SettingsBackend backend_;
};

TEST_F(ProfileRegistryTest, AnActiveIndexPastTheListIsReset) {
  // Two entries allow the indexes 0 and 1, so 5 points at nothing. Asking for the active profile
  // falls back to entry 0 and also repairs the stored index.
  PutList({{"a", "a.aen"}, {"b", "b.aen"}}, 5);
  char path[PROFILE_PATH_SIZE] = {};
  EXPECT_EQ(1, GetProfile(static_cast<unsigned long>(PROFILE_ACTIVE), path, sizeof path));
  EXPECT_EQ(kFolder + "a.aen", path);
  EXPECT_EQ(0, UserNumber("Active")) << "written back";
  EXPECT_EQ(1, GetProfile(1, path, sizeof path));
  EXPECT_EQ(kFolder + "b.aen", path);
  // The result is still 1 when the path does not fit, so a caller has to look at the text too. The
  // buffer held the path of b.aen before this call, which shows that the call emptied it.
  EXPECT_EQ(1, GetProfile(1, path, 10)) << "a path that does not fit is not copied";
  EXPECT_STREQ("", path);
}

TEST_F(ProfileRegistryTest, FilesAreStoredRelativeToTheProductFolder) {
  // The third argument of SetFile and GetFile switches the folder handling: SetFile with 1 cuts
  // the product folder off, GetFile with 1 puts it back, and 0 passes the text through as it is.
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibProfileKey);
  ASSERT_TRUE(list.IsOpen());
  char out[PROFILE_PATH_SIZE];
  struct Case {
    const char* name;
    std::string path;
    const char* stored;
    std::string resolved;
  } cases[] = {
      {"inside the folder only the name is kept", kFolder + "mine.aen", "mine.aen",
       kFolder + "mine.aen"},
      {"the folder compares ignoring case", "c:\\users\\U\\appdata\\morvane\\quib20\\x.aen",
       "x.aen", kFolder + "x.aen"},
      {"a path on another drive is found again as itself", "D:\\p\\other.aen", "D:\\p\\other.aen",
       "D:\\p\\other.aen"},
      {"a network path likewise", "\\\\srv\\p\\n.aen", "\\\\srv\\p\\n.aen", "\\\\srv\\p\\n.aen"},
  };
  // The cases share index 3, so each one overwrites the value of the case before it.
  for (const Case& c : cases) {
    ASSERT_EQ(1, list.SetFile(3, c.path.c_str(), 1)) << c.name;
    EXPECT_EQ(c.stored, User("File3")) << c.name;
    ASSERT_EQ(1, list.GetFile(3, out, 0)) << c.name;
    EXPECT_STREQ(c.stored, out) << c.name;
    // Resolving uses the folder as the registry spells it. The path typed in other letter case is
    // stored as x.aen and comes back under kFolder, so its original spelling is lost.
    ASSERT_EQ(1, list.GetFile(3, out, 1)) << c.name;
    EXPECT_EQ(c.resolved, out) << c.name;
  }
  EXPECT_EQ(0, list.GetFile(4, out, 1)) << "no value";
  list.SetFile(5, (kFolder + "y.aen").c_str(), 0);
  EXPECT_EQ(kFolder + "y.aen", User("File5")) << "stored unchanged without relative";
}

TEST_F(ProfileRegistryTest, SearchingComparesFullPathsIgnoringCase) {
  // The first entry is stored as a bare name and has to be expanded before the comparison. That is
  // why the full path in capitals finds index 0, while the very text that is stored finds nothing.
  PutList({{"a", "quib20w.aen"}, {"b", "D:\\x.aen"}}, 0);
  EXPECT_EQ(0, SearchProfile("C:\\USERS\\U\\APPDATA\\MORVANE\\QUIB20\\QUIB20W.AEN"));
  EXPECT_EQ(1, SearchProfile("d:\\X.aen"));
  EXPECT_EQ(-1, SearchProfile("quib20w.aen")) << "a bare name is no full path";
}

TEST_F(ProfileRegistryTest, DeletingMovesTheLastEntryIntoTheFreedIndex) {
  // The list stays without gaps. Deleting index 1 of three copies entry 2 into it, removes Name2
  // and File2 and lowers Number from 3 to 2. Active was 2, the entry that moved, so it has to
  // become 1 to go on naming c.aen.
  PutList({{"a", "a.aen"}, {"b", "b.aen"}, {"c", "c.aen"}}, 2);
  EXPECT_EQ(1, DeleteProfileFromList((kFolder + "b.aen").c_str()));
  EXPECT_EQ(2, UserNumber("Number"));
  EXPECT_EQ("c", User("Name1"));
  EXPECT_EQ("c.aen", User("File1"));
  EXPECT_FALSE(reg().HasValue(HKEY_CURRENT_USER, kQuibProfileKey, "File2"));
  EXPECT_FALSE(reg().HasValue(HKEY_CURRENT_USER, kQuibProfileKey, "Name2"));
  EXPECT_EQ(1, UserNumber("Active")) << "the moved active entry keeps being active";

  // Now c.aen is itself the last entry, at index 1, so there is nothing to move. It was also the
  // active one, and Active goes back to 0.
  EXPECT_EQ(1, DeleteProfileFromList((kFolder + "c.aen").c_str()));
  EXPECT_EQ(1, UserNumber("Number"));
  EXPECT_EQ(0, UserNumber("Active")) << "the deleted active entry gives way to entry 0";
}

TEST_F(ProfileRegistryTest, EntryZeroTheOnlyEntryAndUnlistedPathsStay) {
  PutList({{"a", "a.aen"}, {"b", "b.aen"}}, 0);
  // Comparing the write count is stricter than comparing values: a refused deletion must not even
  // write the same data again.
  const int before = reg().writes();
  EXPECT_EQ(0, DeleteProfileFromList((kFolder + "a.aen").c_str()));
  EXPECT_EQ(0, DeleteProfileFromList((kFolder + "zz.aen").c_str()));
  EXPECT_EQ(before, reg().writes());
  EXPECT_EQ(2, UserNumber("Number"));

  PutList({{"a", "a.aen"}}, 0);
  // File1 is in the key, but Number is 1, so it lies outside the list and the deletion is refused.
  reg().SetString(HKEY_CURRENT_USER, kQuibProfileKey, "File1", "b.aen");
  EXPECT_EQ(0, DeleteProfileFromList((kFolder + "b.aen").c_str())) << "a list of one entry";
}

TEST_F(ProfileRegistryTest, AMovedEntryWithoutANameLeavesNoStaleName) {
  PutList({{"a", "a.aen"}, {"b", "b.aen"}, {"c", "c.aen"}}, 0);
  // Takes away Name2 and leaves File2, so the last entry has a file and no name. When it moves to
  // index 1, the name b found there has to be removed as well, not just left without a
  // replacement.
  CProfileRegistry(HKEY_CURRENT_USER, kQuibProfileKey).DeleteInfo(2, "Name");
  EXPECT_EQ(1, DeleteProfileFromList((kFolder + "b.aen").c_str()));
  EXPECT_EQ("c.aen", User("File1"));
  EXPECT_FALSE(reg().HasValue(HKEY_CURRENT_USER, kQuibProfileKey, "Name1"))
      << "the deleted entry's name would label the moved file";
}

TEST_F(ProfileRegistryTest, AnEmptyListStartsFromTheDefaultsOrTheMachinePreset) {
  // Neither the user nor the machine has a list yet, so the eight built-in entries are written,
  // File0 to File7, with entry 0 active.
  EXPECT_EQ(1, SetupProfileList(0));
  EXPECT_EQ(8, UserNumber("Number"));
  EXPECT_EQ(0, UserNumber("Active"));
  EXPECT_EQ("標準設定", User("Name0"));
  EXPECT_EQ("Qb20mswd.aen", User("File7"));

  // A count of 0 is enough to make the list empty again, although the names and files of the
  // defaults are still in the key. This time the machine key offers two entries, and they are used
  // in place of the eight defaults.
  reg().SetDword(HKEY_CURRENT_USER, kQuibProfileKey, "Number", 0);
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProfileKey, "Number", 2);
  reg().SetDword(HKEY_LOCAL_MACHINE, kQuibProfileKey, "Active", 1);
  reg().SetString(HKEY_LOCAL_MACHINE, kQuibProfileKey, "Name0", std::string(40, 'n'));
  reg().SetString(HKEY_LOCAL_MACHINE, kQuibProfileKey, "File0", "p0.aen");
  reg().SetString(HKEY_LOCAL_MACHINE, kQuibProfileKey, "Name1", "second");
  reg().SetString(HKEY_LOCAL_MACHINE, kQuibProfileKey, "File1", "p1.aen");
  EXPECT_EQ(1, SetupProfileList(0));
  EXPECT_EQ(2, UserNumber("Number"));
  EXPECT_EQ(1, UserNumber("Active"));
  EXPECT_EQ(std::string(30, 'n'), User("Name0")) << "preset names are cut to 30 bytes";
  EXPECT_EQ("p1.aen", User("File1"));

  // The user list has two entries now. The call still answers 1, but it must not write, or a
  // user's own list would be replaced by the preset.
  const int before = reg().writes();
  EXPECT_EQ(1, SetupProfileList(0));
  EXPECT_EQ(before, reg().writes()) << "a list with entries is left alone";
}

TEST_F(ProfileRegistryTest, AddingActivatingAndNicknames) {
  PutList({{"", "a.aen"}}, 0);
  const std::string mine = kFolder + "mine.aen";
  // The path is not listed yet, so activating it adds it first: Number goes from 1 to 2, the new
  // entry gets index 1 and Active follows it. The product folder is cut off on this way in too.
  EXPECT_EQ(1, SetActiveProfile(mine.c_str()));
  EXPECT_EQ(2, UserNumber("Number"));
  EXPECT_EQ(1, UserNumber("Active"));
  EXPECT_EQ("mine.aen", User("File1"));
  EXPECT_EQ(0, AddProfileToList(mine.c_str())) << "listed already";

  char name[64] = {};
  EXPECT_EQ(0, GetProfileNickname(mine.c_str(), name, sizeof name)) << "no name yet";
  EXPECT_EQ(1, SetProfileNickname(mine.c_str(), "mail"));
  EXPECT_EQ(1, GetProfileNickname(mine.c_str(), name, sizeof name));
  EXPECT_STREQ("mail", name);
  reg().SetString(HKEY_CURRENT_USER, kQuibProfileKey, "Name0", "");
  // Entry 0 is left with a file and no Name0 value. The nickname then comes from a fallback, the
  // same title that the default list stores for entry 0.
  CProfileRegistry(HKEY_CURRENT_USER, kQuibProfileKey).DeleteInfo(0, "Name");
  EXPECT_EQ(1, GetProfileNickname((kFolder + "a.aen").c_str(), name, sizeof name));
  EXPECT_STREQ("標準設定", name) << "entry 0 without a name";
  // The title with its terminator needs more than four bytes, so the call gives 0 and no cut-off
  // text.
  EXPECT_EQ(0, GetProfileNickname((kFolder + "a.aen").c_str(), name, 4)) << "when it fits";

  char active[PROFILE_PATH_SIZE] = {};
  EXPECT_EQ(1, GetActiveProfile(active, sizeof active));
  EXPECT_EQ(mine, active);
  // A buffer that is too small gives 0 here, whereas GetProfile answers 1 with an empty text.
  EXPECT_EQ(0, GetActiveProfile(active, 8));
}

TEST_F(ProfileRegistryTest, ProfilesAreCreatedOnlyWhenAsked) {
  PutList({{"a", "a.aen"}}, 0);
  quibtest::MemoryProfileStore& files = backend_.profiles;
  char path[PROFILE_PATH_SIZE] = {};
  // The second argument decides about the file: 0 just works out the path, 1 also creates the file
  // if it is missing. A path alone is therefore no sign that a profile exists, and IsValidProfile
  // gives 0 for it.
  EXPECT_EQ(1, GetUserProfile(path, 0));
  EXPECT_FALSE(files.Exists(path));
  EXPECT_EQ(0, IsValidProfile(path));
  EXPECT_EQ(1, GetUserProfile(path, 1));
  EXPECT_EQ("QUIB20", files.Text(path, "環境", "IDCode"));
  EXPECT_EQ("1.00", files.Text(path, "環境", "Revision"));
  // A new file has to pass the identity test at once. That test also wants a Version of 12.00,
  // which is a different key from the Revision read above.
  EXPECT_EQ(1, IsValidProfile(path));

  char local[PROFILE_PATH_SIZE] = {};
  // The local profile lies under the other folder value, ImageLocalDataFolder, and has a file name
  // of its own.
  EXPECT_EQ(1, GetLocalProfile(local, 0));
  EXPECT_STREQ("C:\\Users\\u\\Local\\Morvane\\Quib20\\quib20wl.aen", local);
  EXPECT_FALSE(files.Exists(local));
  EXPECT_EQ(1, GetLocalProfile(local, 1));
  EXPECT_EQ(1, IsValidProfile(local));

  // Forgets the changes made so far, so that an empty record afterwards proves that the second
  // request wrote nothing.
  files.ClearChanges();
  EXPECT_EQ(1, GetUserProfile(path, 1));
  EXPECT_TRUE(files.changes().empty()) << "an existing profile is not written again";
}

TEST_F(ProfileRegistryTest, TheIdentityNeedsQuibAndVersionTwelve) {
  quibtest::MemoryProfileStore& files = backend_.profiles;
  // The identifier has to begin with QUIB in capitals, and what follows is free. The version is
  // compared as text, so 12.0 fails although it is the same number as 12.00.
  struct Case {
    const char* id;
    const char* version;
    int valid;
  } cases[] = {
      {"QUIB20", "12.00", 1}, {"QUIBxyz", "12.00", 1}, {"quib20", "12.00", 0},
      {"QUIB20", "12.0", 0},  {"QUIB20", "12.05", 0},  {"", "12.00", 0},
  };
  for (const Case& c : cases) {
    files.Put("C:\\v.aen", "環境", "IDCode", c.id);
    files.Put("C:\\v.aen", "環境", "Version", c.version);
    EXPECT_EQ(c.valid, IsValidProfile("C:\\v.aen")) << c.id << " " << c.version;
  }
}

TEST_F(ProfileRegistryTest, ApplicationProfiles) {
  EXPECT_EQ(0, IsEnableAppProf());
  EXPECT_EQ(1, SetAppProfile("Notepad", (kFolder + "np.aen").c_str(), 0));
  EXPECT_EQ(1, SetAppProfile("calc", "D:\\calc.aen", 0));
  // Application names are compared ignoring case, so this replaces the file of entry 0 and adds no
  // third entry. The order is then Notepad at 0 and calc at 1.
  EXPECT_EQ(1, SetAppProfile("NOTEPAD", (kFolder + "np2.aen").c_str(), 0)) << "updated";
  EXPECT_EQ(2u, GetAppProfNum());
  EXPECT_EQ(1, IsEnableAppProf());

  char path[PROFILE_PATH_SIZE] = {};
  EXPECT_EQ(1, GetAppProfile("notepad", path, sizeof path, nullptr));
  EXPECT_EQ(kFolder + "np2.aen", path);
  EXPECT_EQ(0, GetAppProfile("notepad", path, 5, nullptr)) << "does not fit";
  EXPECT_EQ(0, GetAppProfile("word", path, sizeof path, nullptr));
  EXPECT_EQ(1, GetAppProfileFile(1, path));
  EXPECT_STREQ("D:\\calc.aen", path);

  // Extra information is stored under its name plus the application's index. calc has index 1, so
  // the value is Mode1, and word has no entry to attach it to.
  EXPECT_EQ(1, SetApplicationInfo("calc", "Mode", "x"));
  EXPECT_EQ(0, SetApplicationInfo("word", "Mode", "x"));
  char info[16] = {};
  EXPECT_EQ(1, GetApplicationInfo("CALC", "Mode", info, sizeof info));
  EXPECT_STREQ("x", info);
  EXPECT_EQ("x", reg().String(HKEY_CURRENT_USER, kQuibAppProfKey, "Mode1"));
}

TEST_F(ProfileRegistryTest, AReadOnlyListRefusesWrites) {
  // The key is made beforehand so that the read-only open below finds one.
  reg().CreateKey(HKEY_CURRENT_USER, kQuibAppProfKey);
  {
    CProfileRegistry list(HKEY_CURRENT_USER, kQuibAppProfKey, 1);
    ASSERT_TRUE(list.IsOpen());
    // The refused write leaves the count at 0. With no Active value the index reads as -1, which
    // cannot be mistaken for entry 0.
    EXPECT_EQ(0, list.SetCount(3));
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_EQ(-1, list.GetActive());
  }
  {
    // With 0 as the third argument the constructor creates the key but does not keep it open, so
    // this object cannot be used to read or write the list. The two-argument form used in the
    // other tests stays open.
    CProfileRegistry made(HKEY_CURRENT_USER, "Software\\New", 0);
    EXPECT_FALSE(made.IsOpen()) << "makes sure the key exists and keeps it closed";
  }
  EXPECT_TRUE(reg().HasKey(HKEY_CURRENT_USER, "Software\\New"));
  // Both objects have left their scopes by now, so a key still open here would mean that one of
  // them did not close it.
  EXPECT_EQ(0u, reg().OpenKeys());

  SetEnvConverted(1);
  EXPECT_EQ(1, IsEnvConverted());
}

// Has no SettingsBackend member, so the calls find neither a registry nor profile files behind
// them.
class ProfileRegistryWithoutBackend : public quibtest::HostedTest {};

TEST_F(ProfileRegistryWithoutBackend, EveryListIsEmptyAndTheFallbacksHold) {
  // Starts with a text so that the empty string checked below must have been written by the call.
  char path[PROFILE_PATH_SIZE] = "x";
  EXPECT_EQ(0, SetupProfileList(1));
  // The active profile answers 1 with an empty path, while index 0 answers 0. Callers have to test
  // the text before they use it as a file name.
  EXPECT_EQ(1, GetProfile(static_cast<unsigned long>(PROFILE_ACTIVE), path, sizeof path));
  EXPECT_STREQ("", path) << "no user folder for the default profile either";
  EXPECT_EQ(0, GetProfile(0, path, sizeof path));
  EXPECT_EQ(0u, GetProfileNum());
  EXPECT_EQ(-1, SearchProfile("C:\\x.aen"));
  EXPECT_EQ(0, AddProfileToList("C:\\x.aen"));
  EXPECT_EQ(0, GetUserProfile(path, 1));
  EXPECT_EQ(0, GetLocalProfile(path, 1));
  EXPECT_EQ(0, IsUserProfileEnabledEx());
  EXPECT_EQ(0, IsEnvConverted());
  EXPECT_EQ(0, IsEnableAppProf());
  EXPECT_EQ(0, SetAppProfile("a", "b", 0));
  EXPECT_EQ(0, GetAppProfile("a", path, sizeof path, nullptr));
  EXPECT_EQ(0, GetDefaultProfile(path, sizeof path));
  EXPECT_EQ(1, SetPrivateSetting(0, path));
  CProfileRegistry list(HKEY_CURRENT_USER, kQuibProfileKey);
  EXPECT_FALSE(list.IsOpen());
  EXPECT_EQ(-1, list.GetActive());
}

}  // namespace
