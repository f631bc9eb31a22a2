/*
 * Checks the way back from the shared blocks to the profile files. The restore functions fill the
 * blocks from three files, a test changes a value and raises the flag that belongs to it, and
 * SaveQuibStatus writes the flagged states and clears their flags. Its argument names the moment:
 * 0 at unload, 1 when destroyed, 2 at shutdown. The in-memory files record the changes, so the
 * tests can show what was written and also what was left alone. A value changed without its flag
 * is not saved.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/windows.h"
#include "support/settings_fixture.h"

namespace {

const char kInput[] = "入力・変換";

// Restoring the window states and saving them back.
class SettingsSaveTest : public quibtest::SettingsTest {
 protected:
  // The three files get a valid identity, since saving depends on the version found in the
  // profile.
  SettingsSaveTest() {
    files().PutValidProfile(kProfile);
    files().PutValidProfile(kCommon);
    files().PutValidProfile(kLocal);
  }

  // Everything a process start reads.
  void RestoreAll() {
    ReadProfileSetting();
    RestoreVarAzCommonData();
    RestorePaletteStatus();
    RestoreCandStatus();
    RestoreGuideStatus();
    RestoreCommentStatus();
    RestoreSoftkeyStatus();
    RestoreTegakiStatus();
    RestoreNaviState();
    RestoreYoureiCmntStatus();
    RestoreBusyuWndStatus();
    RestoreExplainWndStatus();
    RestoreIncreWndStatus();
    RestoreTpPltStatus();
    RestoreDatePaletteState();
  }

  // The (file, section) pairs written since the last clear, keys included.
  std::set<std::string> Written() {
    // A set drops repeats and the order of writing, so the tests compare which places were touched
    // and not how often.
    std::set<std::string> out;
    for (const auto& change : files().changes()) {
      // A section written as a whole is recorded with an empty key, which is why some expected
      // entries end in a bar.
      out.insert(change.file + "|" + change.section + "|" + change.key);
    }
    return out;
  }

  // Writes straight into the block and raises no flag. A test has to set the flag as well if it
  // wants the value saved.
  void SetCommon(size_t offset, INT value) { SetSharedField<INT>(common_.get(), offset, value); }
  void SetShared(size_t offset, INT value) { SetSharedField<INT>(shared_.get(), offset, value); }
};

TEST_F(SettingsSaveTest, ReadingThenSavingAnUnchangedModelWritesNothing) {
  // Values other than the defaults are put in place first, so a save that wrote without need would
  // show up in the record.
  files().Put(kProfile, kInput, "QUIBメニュー表示", "目的から探す");
  files().Put(kLocal, "候補ウィンドウ", "横書きウィンドウ位置", "5,6");
  files().Put(kCommon, "日付入力パレット", "日付形式", "3/1/");
  RestoreAll();
  files().ClearChanges();
  const int registryWrites = reg().writes();
  for (int when : {0, 1, 2}) EXPECT_EQ(0, SaveQuibStatus(when));
  EXPECT_TRUE(files().changes().empty());
  EXPECT_EQ(registryWrites, reg().writes());
  EXPECT_EQ(1, fProfileExist);
}

TEST_F(SettingsSaveTest, ChangingOneStateWritesOnlyIt) {
  RestoreAll();
  files().ClearChanges();
  SetShared(85888, 3);  // menu status
  // The flag lies next to the value it belongs to: 85888 holds the menu status and 85892 says that
  // it changed.
  SetShared(85892, 1);
  SaveQuibStatus(0);
  EXPECT_EQ((std::set<std::string>{std::string(kProfile) + "|" + kInput + "|QUIBメニュー表示"}),
            Written());
  EXPECT_EQ("入力モードメニュー", files().Text(kProfile, kInput, "QUIBメニュー表示"));
  EXPECT_EQ(0, Shared<INT>(85892)) << "the flag is cleared";

  files().ClearChanges();
  SetCommon(26684 + 16, 70);  // the candidate window's horizontal position
  // Raises the flag at 26708 for the candidate window. With 0, as used further down, the same call
  // leaves it alone.
  CheckCandStateChanged(1);
  SaveQuibStatus(0);
  EXPECT_EQ((std::set<std::string>{std::string(kCommon) + "|候補ウィンドウ|",
                                   std::string(kLocal) + "|候補ウィンドウ|"}),
            Written())
      << "the candidate window's section, in the two files that hold its keys";
  // Both coordinates share one text. No vertical position was read, so it is still the lowest INT
  // value, and it is written out beside the new 70.
  EXPECT_EQ("70,-2147483648", files().Text(kLocal, "候補ウィンドウ", "横書きウィンドウ位置"));
  EXPECT_EQ(0, Common<INT>(26708));

  files().ClearChanges();
  CheckCandStateChanged(0);
  SaveQuibStatus(0);
  EXPECT_TRUE(files().changes().empty()) << "a 0 argument marks nothing";
}

TEST_F(SettingsSaveTest, StatesRoundTripThroughTheirFiles) {
  files().Put(kLocal, "ナビ", "ウィンドウ位置", "1,2");
  files().Put(kCommon, "ナビ", "セクション", "0,0,0,0,0,0");
  files().Put(kCommon, "手書き文字認識", "候補一覧フォント名", "Pen Font");
  RestoreAll();
  EXPECT_EQ(1, Common<INT>(37096));
  // The sections are INTs from offset 40 of this state, so + 8 is the third one. Six zeros would
  // leave nothing to show, and the default order 1, 2, 3, 4 takes their place.
  EXPECT_EQ(3, Common<INT>(37096 + 40 + 8)) << "all sections 0: the first four are 1 to 4";
  EXPECT_STREQ("Pen Font", reinterpret_cast<const char*>(common_.get()) + 27416);

  // Change a few states, save, and restore them into a fresh block.
  SetCommon(37096 + 4, 9);
  // Sets a value and then, at 37232, the flag of its state. The flags at 27452 and 26848 do the
  // same for the changes that follow.
  SetCommon(37232, 1);
  std::strcpy(reinterpret_cast<char*>(common_.get()) + 27416, "Other");
  SetCommon(27364 + 32, 33);  // the ink colour
  SetCommon(27452, 1);
  SetCommon(26752 + 16, 4);  // the click palette's tab count
  SetCommon(26848, 1);
  SaveQuibStatus(0);
  // Clearing the block proves that the values checked below come from the files. It also wipes the
  // path of the common profile, which has to be put back before anything can be restored.
  std::memset(common_.get(), 0, sizeof *common_);
  std::strcpy(common_->szCommonProfile, kCommon);
  RestoreNaviState();
  RestoreTegakiStatus();
  RestoreSoftkeyStatus();
  EXPECT_EQ(9, Common<INT>(37096 + 4));
  EXPECT_STREQ("Other", reinterpret_cast<const char*>(common_.get()) + 27416);
  EXPECT_EQ(0, Common<INT>(27364 + 32)) << "33 is out of 0..15: the default";
  EXPECT_EQ(4, Common<INT>(26752 + 16));
}

TEST_F(SettingsSaveTest, ThePaletteIsSavedByItsFlagsAndTheMoment) {
  RestoreAll();
  struct Case {
    const char* name;
    int when;
    INT blockFlag;
    int processFlag;
    bool saved;
  } cases[] = {
      {"at unload with the block's flag", 0, 2, 0, true},
      {"at unload with the process's flag", 0, 0, 1, true},
      {"at shutdown the block's flag must be 1", 2, 2, 0, false},
      {"at shutdown the process's flag is not looked at", 2, 0, 1, false},
      {"at shutdown with 1", 2, 1, 0, true},
      {"when destroyed", 1, 1, 0, true},
  };
  for (const Case& c : cases) {
    files().ClearChanges();
    // This flag is raised in every round and tells the outcome: it is 0 after a save and still 1
    // when the palette was skipped.
    SetCommon(26640, 1);
    SetShared(2216, c.blockFlag);
    g_bPltStausChenged = c.processFlag;
    SaveQuibStatus(c.when);
    EXPECT_EQ(c.saved, files().Has(kCommon, "ＱＵＩＢパレット２", "パレットサイズ")) << c.name;
    EXPECT_EQ(c.saved ? 0 : 1, Common<INT>(26640)) << c.name;
    // A null value deletes the key, so the next case cannot pass on what this one wrote.
    WritePrivateProfileString("ＱＵＩＢパレット２", "パレットサイズ", nullptr, kCommon);
  }
}

TEST_F(SettingsSaveTest, OnlyAProfileOfThisVersionIsSaved) {
  RestoreAll();
  struct Case {
    const char* version;
    int exists;
  } cases[] = {{"12.05", 1}, {"12.00", 1}, {"12.1", 0}, {"11.00", 0}};
  for (const Case& c : cases) {
    files().Put(kProfile, "環境", "Version", c.version);
    files().ClearChanges();
    // A successful save clears the flag, so it is raised again for each version.
    SetShared(85892, 1);
    SaveQuibStatus(0);
    EXPECT_EQ(c.exists, fProfileExist) << c.version;
    EXPECT_EQ(c.exists == 1, !files().changes().empty()) << c.version;
  }
  // The two checks differ: saving accepts 12.05, but reading rejects it and empties the path.
  files().Put(kProfile, "環境", "Version", "12.05");
  ReadProfileSetting();
  EXPECT_STREQ("", shared_->szProfile) << "reading wants 12.00 exactly";
}

TEST_F(SettingsSaveTest, TheDatePaletteFormats) {
  struct Case {
    const char* date;  // null: missing
    const char* time;
    INT packedDate;
    INT packedTime;
  } cases[] = {
      {"3/1/", "//5", 0x000301FF, 0x00FFFF05},
      {"3/1/7", "//", 0x000301FF, -1},
      {nullptr, nullptr, 0x0004FFFF, 0x00FFFF00},
      {"x", "1/1/7", -1, 0x00FFFF07},
  };
  // A format is packed into one INT, a byte for each of its three parts, with FF for a missing
  // one: 3/1/ becomes 03 01 FF. The date ignores its third part and the time keeps nothing else,
  // so 3/1/7 gives 0x000301FF and 1/1/7 gives 0x00FFFF07. If no part remains, the whole value is
  // -1.
  for (const Case& c : cases) {
    // A null text deletes the key, which makes the case of a missing format. It gives defaults,
    // unlike an unusable text such as x, which gives -1.
    WritePrivateProfileString("日付入力パレット", "日付形式", c.date, kCommon);
    WritePrivateProfileString("日付入力パレット", "時刻形式", c.time, kCommon);
    RestoreDatePaletteState();
    EXPECT_EQ(c.packedDate, Common<INT>(43880)) << (c.date ? c.date : "none");
    EXPECT_EQ(c.packedTime, Common<INT>(43888)) << (c.time ? c.time : "none");
  }
  // The way back: 0A 02 FF is written as 10/2/ in decimal, with nothing after the last slash for
  // the missing part.
  SetCommon(43880, 0x000A02FF);
  SetCommon(43888, 0x00FFFF03);
  SetCommon(43896, 1);
  SaveQuibStatus(0);
  EXPECT_EQ("10/2/", files().Text(kCommon, "日付入力パレット", "日付形式"));
  EXPECT_EQ("//3", files().Text(kCommon, "日付入力パレット", "時刻形式"));
  EXPECT_EQ(0, Common<INT>(43896));
  RestoreDatePaletteState();
  EXPECT_EQ(0x000A02FF, Common<INT>(43880));
  EXPECT_EQ(0x00FFFF03, Common<INT>(43888));
}

TEST_F(SettingsSaveTest, TheLearnedSymbolsKeepTheirBlanksAndTheirField) {
  files().Put(kCommon, "入力・変換２", "半角記号学習文字", "ab");
  RestoreVarAzCommonData();
  const BYTE* text = reinterpret_cast<const BYTE*>(common_.get()) + 27512;
  EXPECT_EQ(std::string("ab"), reinterpret_cast<const char*>(text));
  // The rest of the 42 bytes has to be zero, so that nothing from an earlier, longer text stays
  // behind the terminator.
  for (int i = 2; i < 42; ++i) EXPECT_EQ(0, text[i]) << "byte " << i << " after a short text";

  // Copies four bytes, the three characters and the terminator. The blanks need the quotes seen in
  // the file, because reading a profile text strips blanks at its ends and takes one pair of
  // quotes off.
  std::memcpy(reinterpret_cast<BYTE*>(common_.get()) + 27512, " x ", 4);
  // Saved as six digits with a leading zero, so 0x10101 becomes 010101.
  SetCommon(27508, 0x10101);
  SetCommon(28584, 1);
  SaveQuibStatus(0);
  EXPECT_EQ("\" x \"", files().Text(kCommon, "入力・変換２", "半角記号学習文字"));
  EXPECT_EQ("010101", files().Text(kCommon, "入力・変換２", "半角全角学習"));
  RestoreVarAzCommonData();
  EXPECT_EQ(std::string(" x "), reinterpret_cast<const char*>(text)) << "the blanks survive";

  // Leaves no terminator within the 42 bytes, so there is no proper end to the text, and an empty
  // one is saved.
  std::memset(reinterpret_cast<BYTE*>(common_.get()) + 27512, 'y', 44);
  SetCommon(28584, 1);
  SaveQuibStatus(0);
  EXPECT_EQ("", files().Text(kCommon, "入力・変換２", "半角記号学習文字")) << "too long: empty";
}

TEST_F(SettingsSaveTest, TheCursorModeWritesItsTwoKeysOnly) {
  RestoreAll();
  files().ClearChanges();
  SetShared(1280 + 364, 0);
  SetShared(1280 + 400, 0);
  // Raises the flag for the two values above. They belong to the profile's own copy, which is why
  // both keys go to the profile and not to the common file.
  SetShared(2164, 1);
  SaveQuibStatus(2);
  EXPECT_EQ(
      (std::set<std::string>{std::string(kProfile) + "|" + kInput + "|カーソル位置モード表示",
                             std::string(kProfile) + "|" + kInput + "|カーソル位置モード表示詳細"}),
      Written());
  EXPECT_EQ("しない", files().Text(kProfile, kInput, "カーソル位置モード表示"));
  EXPECT_EQ(0, Shared<INT>(2164));
}

TEST_F(SettingsSaveTest, TheKanaLockRecordAndTheDefaultImeConfirmation) {
  // No setting is stored yet, so the argument becomes the value. It is written to the profile at
  // once, without a call of SaveQuibStatus.
  RestoreExKanalockCtrl(1);
  EXPECT_EQ(1, g_bExKanalockCtrl);
  EXPECT_EQ("する", files().Text(kProfile, kInput, "過剰なカナロック制御"));
  SetCommon(1308, 1);
  SetCommon(1312, 1);
  SaveQuibStatus(1);
  EXPECT_EQ("する", files().Text(kCommon, kInput, "ＱＵＩＢを標準で使用する確認"));
  EXPECT_EQ(0, Common<INT>(1312));
  RestoreDispDefIMEMode();
  EXPECT_EQ(1, Common<INT>(1308));
}

TEST_F(SettingsSaveTest, AdditionalDocumentsAndTheReferenceSwitch) {
  // The first document is given relative to the user folder, so the folder has to be known before
  // the paths are read.
  std::strcpy(shared_->szUserFolder, "C:\\User");
  files().Put(kProfile, "お気に入り文書", "追加文書１", "1,doc.tpf");
  files().Put(kProfile, "お気に入り文書", "追加文書０", "5,D:\\last.tpf");
  files().Put(kProfile, "辞書引き", "検索", "しない");
  // The array starts without values, so the call has to set the unused places to null, as the
  // check of paths[1] shows.
  char* paths[10];
  ReadTxExtDataFromAen(paths);
  ASSERT_NE(nullptr, paths[0]);
  EXPECT_STREQ("C:\\User\\doc.tpf", paths[0]);
  EXPECT_EQ(nullptr, paths[1]);
  ASSERT_NE(nullptr, paths[9]);
  EXPECT_STREQ("D:\\last.tpf", paths[9]);
  // The caller owns the returned strings and frees them with delete[], which does nothing for a
  // null entry.
  for (char* path : paths) delete[] path;
  // Starts from 7, a value that is neither on nor off, so the 0 below must come from the profile.
  SetShared(70020, 7);
  RestoreDrmSearchEnable();
  EXPECT_EQ(0, Shared<INT>(70020));
}

}  // namespace
