#include "reference/drm_reg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ce/soto/if_eng_unix.h"
#include "platform/winreg.h"
#include "support/hosted_test.h"

namespace {

const char kOwnKey[] = "Software\\Morvane\\QUIB\\DRT\\1.0";

// Reference dictionaries registered in the host's registry of a user
// folder, with files that exist.
class DrmRegTest : public quibtest::HostedTest {
 protected:
  DrmRegTest() { g_pWinRegFuncTbl = host_.RegTable(); }
  ~DrmRegTest() override { g_pWinRegFuncTbl = nullptr; }

  std::string File(const std::string& name) {
    const std::string path = dir_.path() + "/" + name;
    std::ofstream(path) << "x";
    return path;
  }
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
    RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1), mng(), table());
  }
  void Number(HKEY key, const std::string& name, DWORD value) {
    RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4, mng(),
                  table());
  }
  void Close(HKEY key) { RegCloseKey(key, mng(), table()); }
  tagWINREG_FUNCTBL* table() { return host_.RegTable(); }

  quibtest::TempDir dir_;
};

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
  ASSERT_EQ(2, reg.GetDrmDicCount()) << "one per file; none without a file or a title";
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

TEST_F(DrmRegTest, WithoutTheHostsRegistryNothingIsRegistered) {
  g_pWinRegFuncTbl = nullptr;
  CDrmReg reg(nullptr, nullptr, 2, DRM_LIST_OWN | DRM_LIST_SEARCH_APP);
  EXPECT_EQ(0, reg.ReadOrder());
  EXPECT_EQ(0, reg.GetOrderInfoCount(0));
  EXPECT_EQ(nullptr, reg.GetOrderInfo(1, 0));
}

}  // namespace
