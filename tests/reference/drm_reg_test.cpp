/*
 * Writes dictionary lists and orders into a registry kept under a temporary folder, lets CDrmReg
 * read or rewrite them, and compares the outcome with the entries put in. The fixture supplies the
 * registry function table through a global and the small helpers that create files, keys and
 * values. Registry calls and CDrmReg are given the same folder, which is how one sees what the
 * other stored. Dictionary files have to exist before a list is read or an entry added, because
 * entries without a file are dropped. Where a bare name should resolve to the installation's
 * folder, a file manager with a redirected stat stands in for that folder.
 */
#include "reference/drm_reg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ce/soto/if_eng_unix.h"
#include "platform/winreg.h"
#include "support/hosted_test.h"

namespace {

// The helpers write below these keys and CDrmReg looks there by itself, so the texts must match
// its own paths exactly.
const char kOwnKey[] = "Software\\Morvane\\QUIB\\DRT\\1.0";
const char kSearchAppKey[] = "Software\\Morvane\\RirAruziv\\2.0\\USER\\Dictionary";
const char kAutoSwitchKey[] = "Software\\Morvane\\RirAruziv\\2.0\\USER\\AutoSwitch";
// The reference folder of the installation.
const char kDrtFolder[] = "/opt/quibx3/share/systemdic/";

// The host's file manager with the installation's reference folder moved
// into a folder of the test: what the lists look up there is found there.
class MovedFolderManager : public NSIO_MNG {
 public:
  // The operations are copied from the inner manager first and one slot is replaced in the copy,
  // so the inner manager's own table is left as it was.
  MovedFolderManager(NSIO_MNG* inner, std::string to) : inner_(inner), to_(std::move(to)) {
    ops_ = *inner->ops;
    ops_.slot[NSIO_OP_STAT] = reinterpret_cast<void*>(&Stat);
    // This points into the object itself. It has to outlive each CDrmReg that was given it, and a
    // copy of it would still point at the first object's table.
    ops = &ops_;
  }

 private:
  // Sits in a plain function slot, so it is static and gets its object back from the manager
  // argument. The cast holds because this slot is set only in the table of a MovedFolderManager.
  static int Stat(NSIO_MNG* m, NSIO_FLAG flag, const char* path, struct stat* st) {
    auto* self = static_cast<MovedFolderManager*>(m);
    std::string moved = path;
    const std::string from = kDrtFolder;
    // Swaps the prefix and leaves other paths alone: the reference folder's "words.dic" is looked
    // up as to_ + "/words.dic". The caller's path is not changed, so the entries keep the
    // installation's path.
    if (moved.compare(0, from.size(), from) == 0)
      moved = self->to_ + "/" + moved.substr(from.size());
    // Goes to the inner manager, whose table still has its own stat; the redirection is therefore
    // applied once.
    return nsio::Stat(self->inner_, flag, moved.c_str(), st);
  }

  NSIO_OPS ops_;
  NSIO_MNG* inner_;
  std::string to_;
};

// Reference dictionaries registered in the host's registry of a user
// folder, with files that exist.
class DrmRegTest : public quibtest::HostedTest {
 protected:
  // CDrmReg takes no function table as an argument, so it is set globally for each test. The
  // destructor clears it again, as host_ goes away with the fixture.
  DrmRegTest() { g_pWinRegFuncTbl = host_.RegTable(); }
  ~DrmRegTest() override { g_pWinRegFuncTbl = nullptr; }

  // Creates a one-byte file and returns its full path. The content does not matter to these tests,
  // just that the file exists.
  std::string File(const std::string& name) {
    const std::string path = dir_.path() + "/" + name;
    std::ofstream(path) << "x";
    return path;
  }
  // Opens the current user's root for the test's folder, creates the path below it, and closes the
  // root again. The caller owns the returned key and must pass it to Close.
  HKEY Key(const std::string& path) {
    HKEY root = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, "", 0, KEY_READ | KEY_WRITE, &root,
                  const_cast<char*>(dir_.path().c_str()), mng(), table());
    HKEY key = nullptr;
    RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr,
                   mng(), table());
    RegCloseKey(root, mng(), table());
    return key;
  }
  void Text(HKEY key, const std::string& name, const std::string& value) {
    // The size counts the terminating zero, as REG_SZ data is expected to include it.
    RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1), mng(), table());
  }
  void Number(HKEY key, const std::string& name, DWORD value) {
    RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4, mng(),
                  table());
  }
  void Close(HKEY key) { RegCloseKey(key, mng(), table()); }
  tagWINREG_FUNCTBL* table() { return host_.RegTable(); }
  // Does what Key does for a hive of the caller's choice, which the tests need to reach the
  // machine's part of the store.
  HKEY KeyIn(HKEY hive, const std::string& path) {
    HKEY root = nullptr;
    RegOpenKeyExA(hive, "", 0, KEY_READ | KEY_WRITE, &root, const_cast<char*>(dir_.path().c_str()),
                  mng(), table());
    HKEY key = nullptr;
    RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr,
                   mng(), table());
    RegCloseKey(root, mng(), table());
    return key;
  }
  // A value as the store holds it, "(none)" when it does not.
  std::string Stored(HKEY hive, const std::string& path, const std::string& name) {
    // KeyIn creates a key that is missing, so asking for a value may leave an empty key behind.
    // The value itself still reads as "(none)".
    HKEY key = KeyIn(hive, path);
    char text[DRM_PATH_SIZE] = {};
    DWORD type = 0;
    // One byte less than the zeroed buffer, so the text stays terminated even if the stored data
    // has no zero at its end.
    DWORD size = sizeof text - 1;
    const LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &type,
                                     reinterpret_cast<BYTE*>(text), &size, mng(), table());
    Close(key);
    if (rc != ERROR_SUCCESS) return "(none)";
    // Numbers are given in decimal, so a stored 0xFFFFFFFF reads as "4294967295".
    if (type == REG_DWORD) return std::to_string(*reinterpret_cast<const DWORD*>(text));
    return text;
  }

  quibtest::TempDir dir_;
};

// Five entries are registered and two survive: the third repeats a.dic in capitals, the fourth has
// no file and the fifth has no title. No English order is written, so that order is built from the
// registered dictionaries. The Japanese order lists b.dic and gets nothing more, because a.dic is
// English only.
TEST_F(DrmRegTest, TheRegisteredDictionariesAndTheirOrders) {
  HKEY own = Key(kOwnKey);
  const std::string a = File("a.dic");
  const std::string b = File("b.dic");
  const std::string c = File("c.dic");
  Number(own, "Count", 5);
  Text(own, "File0", a);
  Text(own, "Title0", "A");
  Number(own, "Type0", 0);
  Text(own, "File1", b);
  Text(own, "Title1", "B");
  // The file is really created, so that its entry can be dropped for repeating a.dic and not for a
  // missing file.
  File("A.DIC");
  Text(own, "File2", dir_.path() + "/A.DIC");
  Text(own, "Title2", "same file, other case");
  Text(own, "File3", dir_.path() + "/missing.dic");
  Text(own, "Title3", "no file");
  Text(own, "File4", c);
  Close(own);
  HKEY japanese = Key(std::string(kOwnKey) + "\\Japanese");
  Number(japanese, "Count", 1);
  Text(japanese, "File0", b);
  Number(japanese, "Enable0", 0);
  Close(japanese);

  CDrmReg reg(dir_.path().c_str(), mng(), 0, DRM_LIST_OWN);
  ASSERT_EQ(1, reg.ReadOrder());
  ASSERT_EQ(2, reg.GetDrmDicCount())
      << "one per file, A.DIC being a.dic; none without a file or a title";
  EXPECT_EQ(a, reg.GetDrmDic(0)->szFile);
  EXPECT_EQ(1, reg.GetDrmDic(0)->bEnglish);
  EXPECT_EQ(0, reg.GetDrmDic(0)->bJapanese) << "type 0 is English only";
  ASSERT_EQ(2, reg.GetOrderInfoCount(1));
  ASSERT_EQ(1, reg.GetOrderInfoCount(0));
  EXPECT_EQ(b, reg.GetOrderInfo(0, 0)->szFile);
  EXPECT_EQ(0, reg.GetOrderInfo(0, 0)->bEnabled) << "the user's choice";
  EXPECT_EQ(nullptr, reg.GetOrderInfo(0, 1));
  EXPECT_EQ(1, reg.GetOrderInfo(1, 1)->bEnabled);
}

// Fourteen dictionaries are registered and the order names twelve, which leaves two to be
// appended. The limit of ten applies to the appended ones: index 11, the last listed, stays
// enabled, while index 12, the first appended, is disabled because ten are already in use.
TEST_F(DrmRegTest, AnOrderEnablesAtMostTenDictionariesItDoesNotList) {
  HKEY own = Key(kOwnKey);
  HKEY order = Key(std::string(kOwnKey) + "\\English");
  Number(own, "Count", 14);
  Number(order, "Count", 12);
  for (int i = 0; i < 14; ++i) {
    const std::string n = std::to_string(i);
    Text(own, "File" + n, File("d" + n + ".dic"));
    Text(own, "Title" + n, "D" + n);
    if (i < 12) {
      Text(order, "File" + n, dir_.path() + "/d" + n + ".dic");
      Number(order, "Enable" + n, 1);
    }
  }
  Close(own);
  Close(order);
  CDrmReg reg(dir_.path().c_str(), mng(), 0, DRM_LIST_OWN);
  ASSERT_EQ(1, reg.ReadOrder());
  ASSERT_EQ(14, reg.GetOrderInfoCount(1));
  EXPECT_EQ(1, reg.GetOrderInfo(1, 11)->bEnabled) << "the listed twelve stay enabled";
  EXPECT_EQ(0, reg.GetOrderInfo(1, 12)->bEnabled) << "appended after ten: disabled";
}

TEST_F(DrmRegTest, ABareFileNameLiesInTheReferenceFolder) {
  const std::string moved = dir_.path() + "/drt";
  ASSERT_EQ(0, mkdir(moved.c_str(), 0700));
  std::ofstream(moved + "/words.dic") << "x";
  HKEY own = Key(kOwnKey);
  Number(own, "Count", 2);
  Text(own, "File0", "words.dic");
  Text(own, "Title0", "Words");
  Text(own, "File1", "absent.dic");
  Text(own, "Title1", "Absent");
  Close(own);
  // Declared before the CDrmReg that uses it, so it is destroyed after it.
  MovedFolderManager files(mng(), moved);
  CDrmReg reg(dir_.path().c_str(), &files, 0, DRM_LIST_OWN);
  // The return value is the number of dictionaries read. "absent.dic" is looked up in the same
  // folder, not found there, and left out.
  ASSERT_EQ(1, reg.ReadDrmDic());
  EXPECT_EQ(std::string(kDrtFolder) + "words.dic", reg.GetDrmDic(0)->szFile);
  // Compares pointers: the lookup by bare name must lead to the very entry that is stored under
  // its full path.
  EXPECT_EQ(reg.GetDrmDic(0), reg.GetDrmDic("words.dic")) << "found by its bare name too";
  char folder[DRM_PATH_SIZE];
  reg.GetDrmFolder(folder);
  EXPECT_STREQ(kDrtFolder, folder) << "one separator";
}

// The list holds thirty entries at most. The 28 of its own list come first, so two of the
// application's four still fit, as indexes 28 and 29.
TEST_F(DrmRegTest, TheSearchApplicationsListFillsUpToThirtyAndSwitchesLanguages) {
  HKEY own = Key(kOwnKey);
  Number(own, "Count", 28);
  for (int i = 0; i < 28; ++i) {
    Text(own, "File" + std::to_string(i), File("own" + std::to_string(i) + ".dic"));
    Text(own, "Title" + std::to_string(i), "Own" + std::to_string(i));
  }
  Close(own);
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    HKEY sub = Key(std::string(kSearchAppKey) + "\\Dictionary" + n);
    // The two files differ in the last letter of the stem and in the extension. What they share,
    // "app0" for the first pair, becomes the entry's file name.
    Text(sub, "DicPath", File("app" + n + "D.DIC"));
    Text(sub, "IdxPath", File("app" + n + "I.IDX"));
    Text(sub, "Name", "App" + n);
    Close(sub);
  }
  CDrmReg reg(dir_.path().c_str(), mng(), 0, DRM_LIST_OWN | DRM_LIST_SEARCH_APP);
  ASSERT_EQ(30, reg.ReadDrmDic()) << "subkeys 0 and 1 only";
  EXPECT_EQ(dir_.path() + "/app0", reg.GetDrmDic(28)->szFile) << "the stem of its files";
  EXPECT_EQ(dir_.path() + "/app1I.IDX", reg.GetDrmDic(29)->szIndex);

  // Titles listed for one language, in a list of the application alone:
  // English takes the Japanese flag away, Japanese the English one, or
  // gives both back to a title English had taken.
  HKEY english = Key(std::string(kAutoSwitchKey) + "\\English");
  Number(english, "Count", 2);
  Text(english, "Name0", "App2");
  Text(english, "Name1", "App3");
  Close(english);
  HKEY japanese = Key(std::string(kAutoSwitchKey) + "\\Japanese");
  Number(japanese, "Count", 2);
  Text(japanese, "Name0", "App1");
  Text(japanese, "Name1", "App3");
  Close(japanese);
  // Drops the own list from the selection, and the next read starts over, giving the application's
  // four and not more on top of the earlier thirty.
  reg.SetMultiDicEnabled(DRM_LIST_SEARCH_APP);
  ASSERT_EQ(4, reg.ReadDrmDic());
  // App0 is in neither list and keeps both flags. App1 is named by Japanese alone and loses
  // English; App2 is named by English alone and loses Japanese. App3 is in both: the English pass
  // takes Japanese away, then the Japanese pass restores both. The result for App3 therefore
  // depends on English being handled first.
  const struct {
    int index;
    int english;
    int japanese;
  } flags[] = {{0, 1, 1}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}};
  for (const auto& f : flags) {
    EXPECT_EQ(f.english, reg.GetDrmDic(f.index)->bEnglish) << "App" << f.index;
    EXPECT_EQ(f.japanese, reg.GetDrmDic(f.index)->bJapanese) << "App" << f.index;
  }
}

// What the reading side makes of the registry, entry by entry, to compare
// a list written with the list read back.
std::string Describe(const tagDRMDIC* e) {
  // One text holds the entry's fields, so a failed comparison prints both sides whole. The flags
  // stand as three digits, English, Japanese, enabled: "101" is an enabled entry for English
  // alone.
  return std::string(e->szFile) + "|" + e->szIndex + "|" + e->szTitle + "|" +
         std::to_string(e->bEnglish) + std::to_string(e->bJapanese) + std::to_string(e->bEnabled) +
         "|" + std::to_string(e->dwHive);
}

tagDRMDIC Entry(const std::string& file, const char* title, int english, int japanese, HKEY hive) {
  // Zeroed first, so the index name is empty and unset fields compare equal after a round trip.
  tagDRMDIC e = {};
  std::snprintf(e.szFile, sizeof e.szFile, "%s", file.c_str());
  std::snprintf(e.szTitle, sizeof e.szTitle, "%s", title);
  e.bEnglish = english;
  e.bJapanese = japanese;
  e.bEnabled = 1;
  // The handle goes through an integer of pointer width before it is cut to the 32 bits of dwHive.
  // The comparisons with entries read back rely on both sides being cut alike.
  e.dwHive = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(hive));
  return e;
}

// One CDrmReg writes the lists and a second one, starting empty, reads them, so what the second
// knows comes from the store. The entries cover a file inside the reference folder, both hives and
// the three language combinations.
TEST_F(DrmRegTest, ListsAndOrdersWrittenAreReadBackAsTheyWere) {
  const std::string moved = dir_.path() + "/drt";
  ASSERT_EQ(0, mkdir(moved.c_str(), 0700));
  std::ofstream(moved + "/inside.dic") << "x";
  MovedFolderManager files(mng(), moved);
  // Without this key CanWriteLocalMachineReg answers 0, as the test of adding shows, and the
  // machine's entries could not be stored.
  Close(KeyIn(HKEY_LOCAL_MACHINE, "Software\\Morvane"));  // the machine's may be written
  const tagDRMDIC written[] = {
      Entry(std::string(kDrtFolder) + "inside.dic", "Inside", 1, 1, HKEY_LOCAL_MACHINE),
      Entry(File("machine.dic"), "Machine", 0, 1, HKEY_LOCAL_MACHINE),
      Entry(File("user.dic"), "User", 1, 0, HKEY_CURRENT_USER),
      Entry(File("both.dic"), "Both", 1, 1, HKEY_CURRENT_USER),
  };
  {
    CDrmReg reg(dir_.path().c_str(), &files, 0, DRM_LIST_OWN);
    EXPECT_EQ(1, reg.CanWriteLocalMachineReg());
    for (const tagDRMDIC& e : written) ASSERT_EQ(1, reg.AddDrmDic(&e));
    // A changed copy goes into the Japanese order while the registered entry stays enabled. The
    // enabled state thus belongs to the order and has to come back from there.
    tagDRMDIC disabled = written[3];
    disabled.bEnabled = 0;
    ASSERT_EQ(1, reg.AddOrderInfo(0, &written[1]));
    ASSERT_EQ(1, reg.AddOrderInfo(0, &disabled));
    ASSERT_EQ(1, reg.AddOrderInfo(0, &written[0]));
    ASSERT_EQ(1, reg.AddOrderInfo(1, &written[2]));
    ASSERT_EQ(1, reg.AddOrderInfo(1, &written[0]));
    ASSERT_EQ(1, reg.AddOrderInfo(1, &written[3]));
    EXPECT_EQ(1, reg.WriteDrmDic(0));
    EXPECT_EQ(1, reg.WriteOrder());
  }
  // Each hive numbers its entries from 0. The machine's File0 and File1 are the first two of the
  // array, the user's File0 and File1 the last two, which is why the user's Count is 2 and not 4.
  EXPECT_EQ("inside.dic", Stored(HKEY_LOCAL_MACHINE, kOwnKey, "File0"))
      << "a file of the reference folder is kept by its name";
  EXPECT_EQ("4294967295", Stored(HKEY_LOCAL_MACHINE, kOwnKey, "Type0")) << "both languages";
  EXPECT_EQ("1", Stored(HKEY_LOCAL_MACHINE, kOwnKey, "Type1")) << "Japanese only";
  EXPECT_EQ("0", Stored(HKEY_CURRENT_USER, kOwnKey, "Type0")) << "English only";
  EXPECT_EQ("2", Stored(HKEY_CURRENT_USER, kOwnKey, "Count"));

  CDrmReg read(dir_.path().c_str(), &files, 0, DRM_LIST_OWN);
  ASSERT_EQ(1, read.ReadOrder());
  ASSERT_EQ(4, read.GetDrmDicCount());
  // The array names the machine's two entries before the user's two, and the list read back has
  // that order as well, so the indexes can be compared directly.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Describe(&written[i]), Describe(read.GetDrmDic(i))) << "dictionary " << i;
  }
  // The outer index is the english argument: the first row is the Japanese order, the second the
  // English one. The numbers are places in the written array, in the sequence of the AddOrderInfo
  // calls above.
  const std::vector<std::vector<int>> orders = {{1, 3, 0}, {2, 0, 3}};
  for (int english = 0; english < 2; ++english) {
    ASSERT_EQ(3, read.GetOrderInfoCount(english)) << "order " << english;
    for (int i = 0; i < 3; ++i) {
      tagDRMDIC expected = written[orders[english][i]];
      // Entry 1 of the Japanese order is the disabled copy of "Both"; the other five order entries
      // are enabled.
      expected.bEnabled = english == 0 && i == 1 ? 0 : 1;
      EXPECT_EQ(Describe(&expected), Describe(read.GetOrderInfo(english, i)))
          << "order " << english << " entry " << i;
    }
  }

  // A shorter list leaves none of the longer one's values behind; without
  // userOnly cleared the machine's list stays as it is.
  read.ClearDrmDic(0);
  // The user's list shrinks from two entries to one, so File1 and Title1 from the first writing
  // have to be deleted, not just left beyond the new Count.
  const tagDRMDIC only = Entry(File("user.dic"), "User", 1, 1, HKEY_CURRENT_USER);
  read.AddDrmDic(&only);
  EXPECT_EQ(1, read.WriteDrmDic(1));
  EXPECT_EQ("1", Stored(HKEY_CURRENT_USER, kOwnKey, "Count"));
  EXPECT_EQ("(none)", Stored(HKEY_CURRENT_USER, kOwnKey, "File1"));
  EXPECT_EQ("(none)", Stored(HKEY_CURRENT_USER, kOwnKey, "Title1"));
  // The argument 1 limits the writing to the user's hive. The machine's two entries were cleared
  // from memory but remain in the store.
  EXPECT_EQ("2", Stored(HKEY_LOCAL_MACHINE, kOwnKey, "Count"));
}

TEST_F(DrmRegTest, AddingChecksTheFilesAndReplacesTheSameFile) {
  CDrmReg reg(dir_.path().c_str(), mng(), 0, DRM_LIST_OWN);
  EXPECT_EQ(0, reg.CanWriteLocalMachineReg()) << "no machine key to write";
  const tagDRMDIC missing = Entry(dir_.path() + "/none.dic", "None", 1, 1, HKEY_CURRENT_USER);
  EXPECT_EQ(0, reg.AddDrmDic(&missing));
  const tagDRMDIC first = Entry(File("a.dic"), "First", 1, 1, HKEY_CURRENT_USER);
  // The second file exists too, under its own name, so the add passes the file check and then
  // replaces the first entry whole, title and flags included.
  tagDRMDIC second = Entry(File("A.DIC"), "Second", 1, 0, HKEY_CURRENT_USER);
  EXPECT_EQ(1, reg.AddDrmDic(&first));
  EXPECT_EQ(1, reg.AddDrmDic(&second));
  ASSERT_EQ(1, reg.GetDrmDicCount()) << "the same file, ASCII case aside";
  EXPECT_STREQ("Second", reg.GetDrmDic(0)->szTitle);
  // Starts at 1 because the replaced entry already takes one place; after the loop the list is
  // exactly full.
  for (int i = 1; i < DRM_MAX_DICS; ++i) {
    second = Entry(File("d" + std::to_string(i) + ".dic"), "D", 1, 1, HKEY_CURRENT_USER);
    ASSERT_EQ(1, reg.AddDrmDic(&second));
  }
  second = Entry(File("more.dic"), "More", 1, 1, HKEY_CURRENT_USER);
  EXPECT_EQ(0, reg.AddDrmDic(&second)) << "thirty at most";
}

// Count claims 4294967295 entries while just one has values. Reading must stop early with that
// one. Writing meets the same damaged Count, as it is still in the store, and must clear up
// without stepping through the whole range before it stores 1.
TEST_F(DrmRegTest, ADamagedCountIsNotWalkedToItsEnd) {
  HKEY own = Key(kOwnKey);
  Number(own, "Count", 0xFFFFFFFFu);
  Text(own, "File0", File("a.dic"));
  Text(own, "Title0", "A");
  Close(own);
  CDrmReg reg(dir_.path().c_str(), mng(), 0, DRM_LIST_OWN);
  ASSERT_EQ(1, reg.ReadDrmDic());
  reg.GetDrmDic(0)->dwHive = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(HKEY_CURRENT_USER));
  EXPECT_EQ(1, reg.WriteDrmDic(1));
  EXPECT_EQ("1", Stored(HKEY_CURRENT_USER, kOwnKey, "Count"));
}

// With no function table the object can be made even from a null folder and a null file manager.
// Reading fails with 0, and the orders then answer as empty lists.
TEST_F(DrmRegTest, WithoutTheHostsRegistryNothingIsRegistered) {
  g_pWinRegFuncTbl = nullptr;
  CDrmReg reg(nullptr, nullptr, 2, DRM_LIST_OWN | DRM_LIST_SEARCH_APP);
  EXPECT_EQ(0, reg.ReadOrder());
  EXPECT_EQ(0, reg.GetOrderInfoCount(0));
  EXPECT_EQ(nullptr, reg.GetOrderInfo(1, 0));
}

}  // namespace
