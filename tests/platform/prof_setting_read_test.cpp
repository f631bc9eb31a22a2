/*
 * Checks how ReadProfileSetting turns the text of a profile into the fixed binary layout of the
 * shared block. A test puts section and key texts into in-memory files, calls the function and
 * compares values at byte offsets of the block. The profile leads on to further sources: a style
 * file it names, dictionary and data files, and registry entries of sibling components. Files,
 * folder strings and the global block pointers must be set before the call. The two smaller
 * fixtures leave out the profile or the whole backend, to fix the defaults that apply then.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_mem.h"
#include "support/settings_fixture.h"

namespace {

const char kInput[] = "入力・変換";
const char kStylePath[] = "D:\\styles\\blue.sty";

// Positions of the per-profile block that the tests look at.
enum : size_t {
  // These are byte offsets from the start of the shared block, so they have to change together
  // with its layout. The helpers of the fixture add a second offset to kProfCopy and kOp.
  kProfCopy = 1280,
  kStyleName = 2252,
  kStylePathAt = 2333,
  kImage1 = 2596,
  kImage2 = 2860,
  kOp = 3156,
  kFkeyFlag = 36584,
  kRomajiFlag = 44652,
  // Colour entries are 12 bytes apart: entry 0 is read at 53848 and entry 1 at 53860.
  kColours = 53848,
  kAbbrevUser = 55052,
  // Thirty paths of 260 bytes stand here, so the switches begin at 55312 + 30 * 260 = 63112.
  kAbbrevSystem = 55312,
  kAbbrevSwitch = 63112,
  // Ten paths of 260 bytes, followed directly by one value for each: 63248 + 10 * 260 = 65848.
  kLinkDic = 63248,
  kLinkValue = 65848,
  kSynDic = 86184,
  kSynSwitch = 88784,
  kAlpha1 = 88840,
  kAlpha2 = 89040,
  // Each text takes 33 bytes, 32 characters and a terminator, so the second one begins at 89240 +
  // 33.
  kAlphaText = 89240,
  kDateCount = 90892,
};

class ReadProfileSettingTest : public quibtest::SettingsTest {
 protected:
  // Gives the test a profile that passes the identity check and the two folders that bare file
  // names are resolved against. In the entries below the number before a file name picks the
  // folder: 1 is the user folder, 2 the install folder, and with 5 the path is taken as written.
  ReadProfileSettingTest() {
    files().PutValidProfile(kProfile);
    std::strcpy(shared_->szInstallFolder, "C:\\Quib");
    std::strcpy(shared_->szUserFolder, "C:\\User");
  }
  void Put(const char* section, const std::string& key, const std::string& text) {
    files().Put(kProfile, section, key, text);
  }
  INT ProfCopy(size_t offset) const { return Shared<INT>(kProfCopy + offset); }
  BYTE OpByte(size_t offset) const { return Shared<BYTE>(kOp + offset); }
  WORD OpWord(size_t offset) const { return Shared<WORD>(kOp + offset); }
  DWORD OpDword(size_t offset) const { return Shared<DWORD>(kOp + offset); }
  // Takes an offset from the start of the whole block, so callers add kProfCopy themselves where
  // they need it.
  std::string Text(size_t offset) const { return SharedText(offset); }
};

TEST_F(ReadProfileSettingTest, TheKeyboardTypeKeepsOnlyKnownKinds) {
  struct Case {
    const char* text;
    INT type;
  } cases[] = {{"1280", 1280}, {"-2", -2}, {"3335", 3335}, {"5", 2}, {"3334", 2}, {"", 0}};
  // The text 5 is unknown and leads to detection, which gives 2, but an empty text gives 0 and is
  // not detected.
  for (const Case& c : cases) {
    Put("その他", "キーボードタイプ", c.text);
    ReadProfileSetting();
    // An unknown kind reads as -1, "detect": the layer's keyboard is the
    // 106-key one, sub-type 2.
    EXPECT_EQ(c.type, ProfCopy(4)) << c.text;
    // The type is kept twice, as an INT in the profile copy and as a WORD in the template. The
    // cast matters for -2, which reads as 65534 in the WORD.
    EXPECT_EQ(static_cast<WORD>(c.type), OpWord(0)) << c.text;
  }
}

TEST_F(ReadProfileSettingTest, CandidateKeysMustBeTenDifferentCodes) {
  struct Case {
    const char* name;
    const char* text;
    const char* keys;
  } cases[] = {
      {"kept", "81,87,69,82,84,89,85,73,79,80", "QWERTYUIOP"},
      {"a repeated key", "90,90,83,68,70,71,72,74,75,76", "ZASDFGHJKL"},
      {"a key below 65", "81,87,69,82,84,89,85,73,79,48", "ZASDFGHJKL"},
      {"too few keys", "81,87,69", "ZASDFGHJKL"},
  };
  // The list is taken whole or not at all. One repeated key, one code under 65 such as 48, or a
  // list that is too short brings back all ten default keys, even if the rest was usable.
  for (const Case& c : cases) {
    Put(kInput, "候補選択キー値", c.text);
    ReadProfileSetting();
    std::string keys;
    // The codes are stored as ten INTs from offset 500 to 536 of the profile copy.
    for (int i = 0; i < 10; ++i) keys += static_cast<char>(ProfCopy(500 + 4 * i));
    EXPECT_EQ(c.keys, keys) << c.name;
  }
}

TEST_F(ReadProfileSettingTest, ProfileOptionsAndTheirFallbacks) {
  Put(kInput, "確定語保存", "する(全て)");
  Put(kInput, "候補表示拡大倍率", "99");
  // The text is longer than its 260-byte field. 259 characters and the terminator remain, so the
  // text cannot run into what follows.
  Put("その他", "確定文節の訂正無効アプリケーション", std::string(300, 'a'));
  Put(kInput, "未確定文字列表示フォント", "ＭＳ ゴシック");
  ReadProfileSetting();
  EXPECT_EQ(1, ProfCopy(0)) << "valid";
  EXPECT_EQ(3, ProfCopy(20));
  EXPECT_EQ(3u, shared_->dwHistorySaveMode) << "the same field, by its name";
  EXPECT_EQ(125, ProfCopy(48)) << "below its bounds: the default";
  EXPECT_EQ(15, ProfCopy(80)) << "no button count: fifteen buttons";
  EXPECT_EQ(256, ProfCopy(84));
  EXPECT_EQ(105, ProfCopy(84 + 4 * 14));
  // Fifteen buttons fill the indexes 0 to 14, the last one at 84 + 56 = 140. The place after them
  // has to stay 0.
  EXPECT_EQ(0, ProfCopy(84 + 4 * 15));
  EXPECT_EQ(std::string(259, 'a'), Text(kProfCopy + 568)) << "cut to its field";
  EXPECT_EQ("ＭＳ ゴシック", Text(kProfCopy + 832));
  EXPECT_EQ(nullptr, g_lpszDecCorrectAvoidApp) << "freed";
}

TEST_F(ReadProfileSettingTest, AProfileOfAnotherVersionGivesDefaults) {
  // One different digit in the version is enough to reject the profile. The saving mode set on the
  // next line would give 3, and the result of 2 shows that its text was not used.
  files().Put(kProfile, "環境", "Version", "12.05");
  Put(kInput, "確定語保存", "する(全て)");
  ReadProfileSetting();
  EXPECT_STREQ("", shared_->szProfile) << "its path is emptied";
  EXPECT_EQ(0, ProfCopy(0));
  EXPECT_EQ(2, ProfCopy(20));
}

TEST_F(ReadProfileSettingTest, TheOpenParameterTemplate) {
  Put(kInput, "漢字入力モード", "カナ漢");
  Put(kInput, "入力文字種", "半角英数");
  Put(kInput, "句読点モード", "1010");
  Put(kInput, "入力文字数", "300");
  Put(kInput, "変換タイプ", "関西");
  Put(kInput, "無効変換タイプ", "3,4");
  Put(kInput, "旧かな対応キー値", "1,2,3,4,5");
  Put("辞書・学習", "基本辞書セットNo", "0");
  Put(kInput, "コメント境界マーク", "[]");
  ReadProfileSetting();
  EXPECT_EQ(1, OpByte(32));
  EXPECT_EQ(12, OpByte(33));
  EXPECT_EQ(5, OpByte(35));
  EXPECT_EQ(300, OpWord(52));
  // Fields without a text keep all bits set, 255 in a byte and 65535 in a WORD, so that a given 0
  // can be told from no value.
  EXPECT_EQ(255, OpByte(36)) << "not given";
  EXPECT_EQ(65535, OpWord(64)) << "not given";
  EXPECT_EQ(3, OpWord(236)) << "the conversion type's code";
  EXPECT_EQ(9, OpWord(562)) << "\"0\" is set 9";
  EXPECT_EQ(1, OpWord(642)) << "a default of its own";
  EXPECT_EQ(0xFFFFFFFFu, OpDword(392)) << "no application profile, no suffix";
  // The template refers to its lists and texts by offset from the start of the block, which stays
  // valid wherever the block is mapped. The test follows 86156 to the first WORD of the list, and
  // 0xFFFFFFFF marks a reference to nothing.
  EXPECT_EQ(86156u, OpDword(424));
  EXPECT_EQ(3, Shared<WORD>(86156));
  // The profile lists two types, which fill the first two WORDs. The third, four bytes in, keeps
  // the filler.
  EXPECT_EQ(65535, Shared<WORD>(86156 + 2 * 2)) << "the list's default";
  EXPECT_EQ(86174u, OpDword(428));
  // Five WORDs were given, so the last one, 5, lies 4 * 2 = 8 bytes after the first.
  EXPECT_EQ(5, Shared<WORD>(86174 + 8));
  EXPECT_EQ(3992u, OpDword(400)) << "a mark text was read";
  EXPECT_EQ(4016u, OpDword(416)) << "the kept symbol lists always are";
  EXPECT_EQ(4094u, OpDword(412));
  EXPECT_EQ(4172u, OpDword(420));
  EXPECT_EQ(0xFFFFFFFFu, OpDword(408)) << "no index mark";
  EXPECT_EQ(20u, Shared<DWORD>(55024)) << "the spell-check options";

  // This text begins with a known type name but is longer. It gives 0, which also has to replace
  // the 3 of the read before.
  Put(kInput, "変換タイプ", "関西弁");
  // With an application profile in use the suffix is copied into the block and the template refers
  // to it, where the first read left 0xFFFFFFFF.
  shared_->nAppProfile = 1;
  std::strcpy(g_szSharedNameExt, "C:_PROFILE");
  ReadProfileSetting();
  EXPECT_EQ(0, OpWord(236)) << "no exact match";
  EXPECT_EQ(85896u, OpDword(392));
  EXPECT_EQ("C:_PROFILE", Text(85896));
}

TEST_F(ReadProfileSettingTest, DictionarySets) {
  // The digit of the section counts from 1, so set 2 is DicSet[1]. Dictionary entries run 1 to 9
  // and then 0, which puts entry 0 into the last slot, index 9.
  Put("辞書セット２", "辞書セット名称", "mine");
  Put("辞書セット２", "ユーザー辞書", "1,user.dic");
  Put("辞書セット２", "学習", "する");
  Put("辞書セット２", "取り込み単語学習", "しない");
  Put("辞書セット２", "システム辞書１", "on,2,main.dic");
  Put("辞書セット２", "システム辞書０", "OFF,5,D:\\x.dic");
  Put("辞書セット２", "システム辞書２", "ON,2");
  ReadProfileSetting();
  const tag_SharedDicSet& set = shared_->DicSet[1];
  EXPECT_STREQ("C:\\User\\user.dic", set.szUserDic);
  EXPECT_STREQ("C:\\Quib\\main.dic", set.szSysDic[0]);
  EXPECT_EQ(1u, SharedField<DWORD>(set.Switch, 0)) << "ON ignoring case";
  EXPECT_STREQ("", set.szSysDic[1]) << "an entry without a file";
  EXPECT_STREQ("D:\\x.dic", set.szSysDic[9]);
  // Switched off, the entry still keeps its path. The switches are DWORDs, so the one of slot 9 is
  // at 9 * 4 = 36.
  EXPECT_EQ(0u, SharedField<DWORD>(set.Switch, 36));
  EXPECT_EQ(1, set.bLearn[0]);
  // A learning option has three outcomes: 1 for on, 0 for off and 255 when the profile does not
  // mention it.
  EXPECT_EQ(255, set.bLearn[2]) << "not given";
  EXPECT_EQ(0, set.Reserved3072[2]) << "the background-learning byte";
  EXPECT_STREQ("", shared_->DicSet[0].szSysDic[0]) << "a valid profile gets no default set";
}

// Leaves the block to the test, which needs one without a profile path.
class ReadProfileSettingDefaults : public quibtest::HostedTest {};

TEST_F(ReadProfileSettingDefaults, WithoutAProfileTheFirstSetGetsTheSystemDictionary) {
  quibtest::SettingsBackend backend;
  auto shared = std::make_unique<tag_SharedData>();
  std::memset(shared.get(), 0, sizeof *shared);
  std::strcpy(shared->szInstallFolder, "C:\\Quib");
  // ReadProfileSetting takes no arguments and works on the block this global points to, so it has
  // to be set before the call.
  lpShared = shared.get();
  ReadProfileSetting();
  const tag_SharedDicSet& set = shared->DicSet[0];
  EXPECT_STREQ("C:\\Quib\\QUIB20.DIC", set.szSysDic[0]);
  EXPECT_EQ(1u, SharedField<DWORD>(set.Switch, 0));
  EXPECT_EQ(std::u16string(u"標準辞書セット"), std::u16string(set.wzTitle));
  // The block is freed when the test ends, so the global must not go on pointing to it.
  lpShared = nullptr;
}

TEST_F(ReadProfileSettingTest, SiblingComponentsNeedAllThreeValues) {
  // The number that ends the key decides the slot: 01 goes to slot 0, 02 to slot 1 and 10 to slot
  // 9.
  const char* keys[] = {"Software\\Morvane\\Zorvet\\01", "Software\\Morvane\\Zorvet\\02",
                        "Software\\Morvane\\Zorvet\\10"};
  for (const char* key : keys) {
    // Characters 24 and 25 are the two digits at the end of the key, which gives the names n01,
    // n02 and n10.
    reg().SetString(HKEY_LOCAL_MACHINE, key, "Name", std::string("n") + key[24] + key[25]);
    // All three keys first get an identifier of 50 characters. The first and the last are given a
    // short one below, while the second keeps the long one and has no ExecWithoutCompstr either,
    // so its slot stays empty.
    reg().SetString(HKEY_LOCAL_MACHINE, key, "ID", std::string(50, 'i'));
  }
  reg().SetString(HKEY_LOCAL_MACHINE, keys[0], "ID", "id1");
  reg().SetDword(HKEY_LOCAL_MACHINE, keys[0], "ExecWithoutCompstr", 7);
  reg().SetString(HKEY_LOCAL_MACHINE, keys[2], "ID", "id10");
  reg().SetDword(HKEY_LOCAL_MACHINE, keys[2], "ExecWithoutCompstr", 0);
  ReadProfileSetting();
  EXPECT_STREQ("n01", shared_->szZorvetName[0]);
  EXPECT_STREQ("id1", shared_->szZorvetId[0]);
  // The registry holds 7 and the template gets 1, so just zero or not zero is kept. The bytes
  // follow the slots, 112 for slot 0 and 121 for slot 9.
  EXPECT_EQ(1, OpByte(112));
  EXPECT_STREQ("", shared_->szZorvetName[1]) << "an identifier longer than its field";
  EXPECT_EQ(0, OpByte(113));
  EXPECT_STREQ("n10", shared_->szZorvetName[9]);
  EXPECT_EQ(0, OpByte(121)) << "present, and 0";
}

TEST_F(ReadProfileSettingTest, DataFilesAndEntryLists) {
  Put("省入力データ", "システムデータ１", "ON,2,a.dar");
  Put("省入力データ", "システムデータ３０", "on,4");
  Put("モード連動", "辞書１", "2,link.dic,1A");
  Put("モード連動", "辞書０", "2,last.dic");
  Put("連想変換辞書", "辞書１", "ON,2,syn.dic");
  Put("連想変換辞書", "辞書２", "ON,syn2.dic");
  Put("和英自動モード変更", "英字文字列１", "10,20," + std::string(40, 't'));
  Put("和英自動モード変更", "英字文字列２", "10,20");
  ReadProfileSetting();
  // The profile names no user data, so a default file name in the user folder is filled in.
  EXPECT_EQ("C:\\User\\QUIBAU.DAR", Text(kAbbrevUser)) << "the default user data";
  EXPECT_EQ("C:\\Quib\\a.dar", Text(kAbbrevSystem));
  EXPECT_EQ(1u, Shared<DWORD>(kAbbrevSwitch));
  EXPECT_EQ("", Text(kAbbrevSystem + 260 * 29));
  EXPECT_EQ(0u, Shared<DWORD>(kAbbrevSwitch + 4 * 29)) << "exactly ON";
  EXPECT_EQ("C:\\Quib\\link.dic", Text(kLinkDic));
  // The third text of the entry is read as hexadecimal: 1A gives 26.
  EXPECT_EQ(0x1Au, Shared<DWORD>(kLinkValue));
  EXPECT_EQ("C:\\Quib\\last.dic", Text(kLinkDic + 260 * 9));
  // The entry has no third text. Its value is 0, and the file is kept all the same.
  EXPECT_EQ(0u, Shared<DWORD>(kLinkValue + 36));
  EXPECT_EQ("C:\\Quib\\syn.dic", Text(kSynDic));
  EXPECT_EQ(1u, Shared<DWORD>(kSynSwitch));
  // The folder number is missing here, so syn2.dic stands where the number belongs and the entry
  // is dropped.
  EXPECT_EQ("", Text(kSynDic + 260)) << "the tokeniser gives two texts: no file";
  EXPECT_EQ(0x10u, Shared<DWORD>(kAlpha1));
  EXPECT_EQ(0x20u, Shared<DWORD>(kAlpha2));
  // The text of 40 characters is cut to 32, which leaves room for the terminator in its 33 bytes.
  EXPECT_EQ(std::string(32, 't'), Text(kAlphaText));
  EXPECT_EQ(0u, Shared<DWORD>(kAlpha1 + 4)) << "two of three texts give an empty entry";
  EXPECT_EQ("", Text(kAlphaText + 33));
  EXPECT_EQ(6u, Shared<DWORD>(kDateCount)) << "the default date formats";
}

TEST_F(ReadProfileSettingTest, StylePaletteAndCustomisation) {
  // The current style is found by name among the numbered entries, here the second, and that entry
  // gives the path. The background picture is looked up in the same way and is found in entry 3.
  Put("スタイル", "現在のスタイル", "Blue");
  Put("スタイル", "スタイル１", "Red,2,red.sty");
  Put("スタイル", "スタイル２", "Blue,5," + std::string(kStylePath));
  Put("背景パターン", "画像", "Sky");
  Put("背景パターン", "画像３", "Sky,1,sky1.bmp");
  // A style file has an identity of its own, and its customisation is not taken over without it.
  files().Put(kStylePath, "環境", "IDCode", "QUIBSTYLE2");
  files().Put(kStylePath, "環境", "Version", "12.00");
  files().Put(kStylePath, "カスタマイズ", "Ｍ式キーボード対応", "する");
  files().Put(kStylePath, "カスタマイズ", "表示色",
              "0112233"
              "0445566");
  // Sixteen groups of eight digits and five of four make a text of 128 + 20 = 148 characters.
  std::string keys;
  for (int g = 0; g < 16; ++g) keys += "00000000";
  keys += "00010002000300040005";
  files().Put(kStylePath, "カスタマイズ", "キー", keys);
  ReadProfileSetting();
  EXPECT_EQ("Blue", Text(kStyleName));
  EXPECT_EQ(kStylePath, Text(kStylePathAt));
  EXPECT_EQ("C:\\User\\sky1.bmp", Text(kImage1));
  EXPECT_EQ("C:\\User\\sky1.bmp", Text(kImage2)) << "no second image: the first again";
  EXPECT_EQ(1u, OpDword(20)) << "the style's keyboard flag reaches the block's template";
  EXPECT_EQ(1u, Shared<DWORD>(kFkeyFlag));
  EXPECT_EQ(0u, Shared<DWORD>(kRomajiFlag)) << "no romaji data";
  // The six digits after the first character are red, green and blue in hexadecimal. Windows keeps
  // red in the lowest byte, so 11 22 33 becomes 0x332211.
  EXPECT_EQ(0x332211u, Shared<DWORD>(kColours)) << "entry 0 from the style";
  EXPECT_EQ(0xFFFF00u, Shared<DWORD>(kColours + 12)) << "entry 1: none in the text, the default";
  // 54232 is colour entry 32, as 53848 + 32 * 12 shows. It has to reach the second place on every
  // read that changes the colours.
  EXPECT_EQ(Shared<DWORD>(54232), Shared<DWORD>(1624)) << "the palette colour copied";

  // Gives the style file the identifier of an ordinary profile. The second read must put the
  // defaults back over the key flag and the colours left by the first one.
  files().Put(kStylePath, "環境", "IDCode", "QUIB20");
  ReadProfileSetting();
  EXPECT_EQ(0u, Shared<DWORD>(kFkeyFlag)) << "not a style file";
  EXPECT_EQ(0xFFFFFFu, Shared<DWORD>(kColours)) << "the default";
  EXPECT_EQ(1u, OpDword(20)) << "read before the identity is tested";
}

// A stand-in of the user interface's colour reflection: it marks colour
// entries 0 and 1 of the block the settings are read into.
constexpr DWORD kReflected = 0x123456;
void MarkTwoColours() {
  // The function is called without arguments, so it finds the block through the global pointer, as
  // the reading code does.
  SetSharedField<DWORD>(lpShared, kColours, kReflected);
  SetSharedField<DWORD>(lpShared, kColours + 12, kReflected);
}

TEST_F(ReadProfileSettingTest, TheInterfaceReflectsColoursBetweenTheDefaultsAndTheStyle) {
  Put("スタイル", "現在のスタイル", "Blue");
  Put("スタイル", "スタイル１", "Blue,5," + std::string(kStylePath));
  files().Put(kStylePath, "環境", "IDCode", "QUIBSTYLE2");
  files().Put(kStylePath, "環境", "Version", "12.00");
  files().Put(kStylePath, "カスタマイズ", "表示色", "0112233");
  // Fixes the order of three writers to the same entries: the defaults, then this function, then
  // the style. The style names a colour for entry 0 and replaces the mark there. Entry 1 has none,
  // so its mark remains.
  SetSysPaletteReflector(MarkTwoColours);
  ReadProfileSetting();
  // The function stays registered until it is replaced, so it is removed before the second read,
  // which has to give the plain default again.
  SetSysPaletteReflector(nullptr);
  EXPECT_EQ(0x332211u, Shared<DWORD>(kColours)) << "the style's colour comes after the reflection";
  EXPECT_EQ(kReflected, Shared<DWORD>(kColours + 12)) << "the reflection comes after the defaults";
  ReadProfileSetting();
  EXPECT_EQ(0xFFFF00u, Shared<DWORD>(kColours + 12)) << "without an interface, the default";
}

// Supplies neither files nor blocks, so the test allocates both blocks itself.
class ReadProfileSettingWithoutBackend : public quibtest::HostedTest {};

TEST_F(ReadProfileSettingWithoutBackend, TheBlocksReceiveTheDocumentedDefaults) {
  auto shared = std::make_unique<tag_SharedData>();
  auto common = std::make_unique<tag_Shared_CommonData>();
  std::memset(shared.get(), 0, sizeof *shared);
  std::memset(common.get(), 0, sizeof *common);
  // A path is given although no file can be read behind it, so the empty text checked below shows
  // that the call cleared it.
  std::strcpy(shared->szProfile, "C:\\p\\quib20w.aen");
  lpShared = shared.get();
  lpShared_Common = common.get();
  ReadProfileSetting();
  // These three fill the common block, so lpShared_Common has to be set before they run.
  RestorePaletteStatus();
  RestoreDatePaletteState();
  RestoreNaviState();
  const BYTE* block = reinterpret_cast<const BYTE*>(shared.get());
  EXPECT_STREQ("", shared->szProfile) << "no identity can be read";
  EXPECT_EQ(0, SharedField<INT>(block, 1280));
  EXPECT_EQ(2, SharedField<INT>(block, 1280 + 20));
  EXPECT_EQ(15, SharedField<INT>(block, 1280 + 80));
  EXPECT_EQ(2, SharedField<INT>(block, 1280 + 4)) << "the detected 106-key keyboard";
  EXPECT_EQ('Z', SharedField<INT>(block, 1280 + 500));
  EXPECT_EQ(255, block[3156 + 32]);
  EXPECT_EQ(6u, SharedField<DWORD>(block, kDateCount));
  EXPECT_EQ(1u, SharedField<DWORD>(shared->DicSet[0].Switch, 0));
  EXPECT_EQ(1, SharedField<INT>(block, 85888)) << "the menu status";
  EXPECT_EQ(1, SharedField<INT>(common.get(), 26500)) << "the sending option";
  EXPECT_EQ(8, SharedField<INT>(common.get(), 26540 + 4)) << "the palette's button count";
  EXPECT_EQ(0x0004FFFF, SharedField<INT>(common.get(), 43880));
  EXPECT_EQ(1, SharedField<INT>(common.get(), 37096 + 40)) << "the first navigation section";
  // Both blocks are freed at the end of the test, so neither global may keep its address.
  lpShared = nullptr;
  lpShared_Common = nullptr;
}

}  // namespace
