/*
 * Checks how a tag_ProfItem entry carries a setting between the text of a profile and the
 * program's global state. A test picks an entry by its key, puts text into the fixture's files,
 * calls ReadProfItem and looks at the global that the entry targets; for writing, it sets the
 * global and looks at the text in the file. The path is either passed by the caller or chosen from
 * the entry's own file field. WriteProfile does the same for a run of entries and replaces whole
 * sections.
 */
#include "platform/core/prof_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "support/settings_fixture.h"

namespace {

// The table's length is deduced from the array, and the first entry with the key wins, whatever
// its section. A missing key records a failure but still returns the first entry, so the reference
// stays valid and the test runs on.
template <size_t N>
const tag_ProfItem& Find(const tag_ProfItem (&table)[N], const char* key) {
  for (const tag_ProfItem& item : table) {
    if (std::strcmp(item.key, key) == 0) return item;
  }
  ADD_FAILURE() << "no item " << key;
  return table[0];
}

// OP is addressed by byte offset, so the word is copied out rather than read through a cast
// pointer, which could be misaligned.
WORD OpWord(int offset) {
  WORD value;
  std::memcpy(&value, &OP[offset], sizeof value);
  return value;
}

class ProfItemTest : public quibtest::SettingsTest {
 protected:
  // Reads the item from the profile in effect after setting its key.
  void ReadWith(const tag_ProfItem& item, const std::string& text) {
    files().Put(kProfile, item.section, item.key, text);
    ReadProfItem(&item, kProfile);
  }
  std::string Written(const tag_ProfItem& item) {
    files().ClearChanges();
    WriteProfItem(&item, kProfile);
    return files().Has(kProfile, item.section, item.key)
               ? files().Text(kProfile, item.section, item.key)
               : "<none>";
  }
};

TEST_F(ProfItemTest, IntegersKeepTheirBoundsAndTheMissingMark) {
  const tag_ProfItem& tabs = Find(g_ProfSoftkey, "タブ数");  // 1..9, default 9
  struct Case {
    const char* text;
    INT value;
  } cases[] = {{"3", 3}, {"0", 9}, {"10", 9}, {"2147483647", 9}, {"-1", 9}, {"x", 9}};
  for (const Case& c : cases) {
    // 0 is outside the bounds, so it can't be left over from a correct read. The text "0" then
    // gives 9, which shows that a value out of bounds takes the default and isn't moved to the
    // nearest bound, 1.
    SoftkeyState.nTabs = 0;
    ReadWith(tabs, c.text);
    EXPECT_EQ(c.value, SoftkeyState.nTabs) << c.text;
  }
  SoftkeyState.nTabs = 0;
  ReadProfItem(&tabs, "");
  EXPECT_EQ(9, SoftkeyState.nTabs) << "no path, the default";

  const tag_ProfItem& keyboard = g_ProfKeyboard[0];  // any value
  ReadWith(keyboard, "2147483647");
  EXPECT_EQ(-1, SharedField<INT>(Prof, PROF_KEYBOARD_TYPE))
      << "the missing mark, whatever the bounds";
  // -2 is kept as it is, so a negative number by itself is no mark of a missing value.
  ReadWith(keyboard, "-2");
  EXPECT_EQ(-2, SharedField<INT>(Prof, PROF_KEYBOARD_TYPE));
}

TEST_F(ProfItemTest, IntegerPlusOneCountsFromOne) {
  const tag_ProfItem& set = Find(g_ProfOption, "基本辞書セットNo");  // maximum 9, word field
  struct Case {
    const char* text;
    WORD value;
  } cases[] = {{"0", 9}, {"1", 0}, {"10", 9}, {"11", 65535}, {"", 9}};
  // The field holds the number less one: "1" gives 0 and "10" gives 9. "0" counts as ten and gives
  // 9 too. "11" would give 10, past the maximum, so the field gets -1, which reads as 65535 in an
  // unsigned word.
  for (const Case& c : cases) {
    ReadWith(set, c.text);
    EXPECT_EQ(c.value, OpWord(562)) << c.text;
  }
  ReadWith(set, "3");
  EXPECT_EQ("3", Written(set));
  // Both "0" and "10" read as 9, but a write always picks "0", so a profile that said "10" comes
  // back as "0".
  SetSharedField<WORD>(OP, 562, 9);
  EXPECT_EQ("0", Written(set));
  SetSharedField<WORD>(OP, 562, 0);
  EXPECT_EQ("1", Written(set));
}

TEST_F(ProfItemTest, FlagsNeedOneCharacterPerFlag) {
  const tag_ProfItem& marks = Find(g_ProfOption, "句読点モード");  // bits 4/8/1/2, default -1
  struct Case {
    const char* text;
    BYTE value;
  } cases[] = {{"1010", 5}, {"0101", 10}, {"0000", 0}, {"10", 255}, {"1x10", 255}, {"10101", 5}};
  // The characters map in order to the bits 4, 8, 1 and 2, so "1010" is 4 + 1 = 5 and "0101" is 8
  // + 2 = 10. Too few characters, or one that is neither 0 nor 1, give the default -1, which is
  // 255 in a byte. A fifth character is ignored.
  for (const Case& c : cases) {
    ReadWith(marks, c.text);
    EXPECT_EQ(c.value, OP[35]) << c.text;
  }
  OP[35] = 5;
  EXPECT_EQ("1010", Written(marks));
  OP[35] = 255;
  EXPECT_EQ("1111", Written(marks)) << "a byte of -1 has every flag";
}

TEST_F(ProfItemTest, ChoicesAreWordsAndAnUnknownValueWritesTheFirst) {
  const tag_ProfItem& order = Find(g_ProfSoftkey, "かな並び");  // 横 0, 縦 1, default 1
  ReadWith(order, "横");
  EXPECT_EQ(0, SoftkeyState.nKanaOrder);
  ReadWith(order, "縦 ");
  EXPECT_EQ(1, SoftkeyState.nKanaOrder) << "the profile call takes the blank off";
  // Set away from the default first, otherwise the 1 from the read before would hide a field that
  // was left alone.
  SoftkeyState.nKanaOrder = 0;
  ReadWith(order, "たて");
  EXPECT_EQ(1, SoftkeyState.nKanaOrder) << "no word matches: the default";

  const tag_ProfItem& size = Find(g_ProfTpPalette, "フォントサイズ");  // 大 中 小
  // Only 2 is the value of a word here; 3, 6 and -1 match no choice and fall back to the first
  // word, so a write still leaves a word that can be read.
  for (INT value : {2, 3, 6, -1}) {
    nTpFontMode = value;
    EXPECT_EQ(value == 2 ? "小" : "大", Written(size)) << value;
  }
}

TEST_F(ProfItemTest, NarrowFieldsAreWrittenUnsigned) {
  const tag_ProfItem& count = Find(g_ProfOption, "入力文字数");  // word at 52, 0 or more
  SetSharedField<WORD>(OP, 52, 0xFFFF);
  EXPECT_EQ("65535", Written(count));
  const tag_ProfItem& mode = Find(g_ProfOption, "ローマ字立ち直り");  // byte at 37
  OP[37] = 0xFF;
  EXPECT_EQ("しない", Written(mode)) << "a byte of -1 is 255, no choice: the first word";
  ReadWith(count, "65535");
  EXPECT_EQ(65535, OpWord(52));
}

TEST_F(ProfItemTest, IntegerListsTakeEachTokenInBounds) {
  const tag_ProfItem& heights = Find(g_ProfNavi, "セクションの高さ");  // 6, 0 or more, default -1
  // "x" counts as 0, which is in bounds, and the three fields without a token get the default: 3,
  // 0, 500, -1, -1, -1.
  files().Put(kLocal, heights.section, heights.key, "3,x,500");
  ReadProfItem(&heights, kLocal);
  EXPECT_EQ((std::vector<INT>{3, 0, 500, -1, -1, -1}),
            std::vector<INT>(NaviState.SectionHeight, NaviState.SectionHeight + 6));
  files().Put(kLocal, heights.section, heights.key, "-4,7,1,2,3,4,5,6");
  ReadProfItem(&heights, kLocal);
  EXPECT_EQ((std::vector<INT>{-1, 7, 1, 2, 3, 4}),
            std::vector<INT>(NaviState.SectionHeight, NaviState.SectionHeight + 6))
      << "out of bounds gives the default; extra tokens are ignored";

  // -1 is below the bound of 0, yet it is written as it stands. Reading it back gives the default,
  // again -1, so the list survives the round trip.
  WriteProfItem(&heights, kLocal);
  EXPECT_EQ("-1,7,1,2,3,4", files().Text(kLocal, heights.section, heights.key));
}

TEST_F(ProfItemTest, TextsAreOwnedAndWrittenOnlyWithAValue) {
  const tag_ProfItem& font = Find(g_ProfTegaki, "候補一覧フォント名");
  // The quotes belong to the profile syntax and don't reach the stored text.
  files().Put(kCommon, font.section, font.key, "\"MS Gothic\"");
  ReadProfItem(&font, kCommon);
  ASSERT_NE(nullptr, lpszTegakiResultFontFace);
  EXPECT_STREQ("MS Gothic", lpszTegakiResultFontFace);
  ReadProfItem(&font, kCommon);  // the earlier text is freed, not leaked
  files().Put(kCommon, font.section, font.key, "");
  ReadProfItem(&font, kCommon);
  EXPECT_EQ(nullptr, lpszTegakiResultFontFace) << "an empty text gives none";

  files().ClearChanges();
  WriteProfItem(&font, kCommon);
  // A pointer of -1 counts as no value, just like null. It must be null again before the next read
  // or free, since both would release whatever the pointer holds.
  lpszTegakiResultFontFace = reinterpret_cast<char*>(static_cast<intptr_t>(-1));
  WriteProfItem(&font, kCommon);
  lpszTegakiResultFontFace = nullptr;
  EXPECT_TRUE(files().changes().empty()) << "a text item without a value writes nothing";

  std::string longText(600, 'a');
  // Allocated on the heap because the global owns its text and FreeProfText releases it below.
  char* text = new char[longText.size() + 1];
  std::strcpy(text, longText.c_str());
  lpszTegakiResultFontFace = text;
  WriteProfItem(&font, kCommon);
  EXPECT_TRUE(files().changes().empty()) << "a text longer than a value may be is not written";
  FreeProfText(&lpszTegakiResultFontFace);

  // Wide texts go through the system code page, which converts nothing on
  // this platform; a kept one still gives a string.
  const tag_ProfItem& kept = Find(g_ProfOption, "半角記号指定文字");
  ReadWith(kept, "");
  ASSERT_NE(nullptr, lpszHankakuSitei);
  EXPECT_EQ(0, lpszHankakuSitei[0]);
  FreeProfText(&lpszHankakuSitei);
  // This wide text isn't a kept one: an empty value gives null here, where the item above gives an
  // empty string.
  const tag_ProfItem& mark = Find(g_ProfOption, "コメント境界マーク");
  ReadWith(mark, "[]");
  ASSERT_NE(nullptr, lpszKouseiCommentStr);
  FreeProfText(&lpszKouseiCommentStr);
  ReadWith(mark, "");
  EXPECT_EQ(nullptr, lpszKouseiCommentStr);
}

TEST_F(ProfItemTest, TheItemsFileChoosesThePath) {
  const tag_ProfItem& pos = Find(g_ProfCommentWnd, "ウィンドウ位置");  // local
  const tag_ProfItem& fixed = Find(g_ProfCommentWnd, "固定位置表示");  // common
  files().Put(kLocal, pos.section, pos.key, "10,20");
  files().Put(kCommon, fixed.section, fixed.key, "する");
  EXPECT_EQ(0, ReadProfItem(&pos));
  EXPECT_EQ(0, ReadProfItem(&fixed));
  EXPECT_EQ(10, CommentState.Pos[0]);
  EXPECT_EQ(20, CommentState.Pos[1]);
  EXPECT_EQ(1, CommentState.bFixed);

  // The local file still holds "10,20"; an empty profile name alone is enough to make the read
  // fall back to the default.
  shared_->szProfile[0] = 0;
  ReadProfItem(&pos);
  EXPECT_EQ(kProfUnset, CommentState.Pos[0]) << "without a profile in effect no local state";

  // The table entries are const, so the file field is changed in a copy. A file value that selects
  // no path is handed back as the result, where a read that went through returned 0.
  tag_ProfItem none = fixed;
  none.file = PROF_FILE_NONE;
  EXPECT_EQ(-1, ReadProfItem(&none));
  none.file = 7;
  EXPECT_EQ(7, ReadProfItem(&none));
}

TEST_F(ProfItemTest, WritingATableReplacesItsSectionsInEachFile) {
  // A key that no entry of the table names. It must be gone after the write, because the section
  // is replaced as a whole and not merged.
  files().Put(kCommon, "コメントウィンドウ", "古いキー", "x");
  CommentState = {{1, 2}, {3, 4}, 1, 0};
  // The three entries share one section name but not one file, so the section is written twice:
  // one key goes to the common file and two to the local one.
  ASSERT_EQ(1, WriteProfile(g_ProfCommentWnd, 3));
  EXPECT_EQ((std::vector<std::string>{"固定位置表示"}),
            files().Keys(kCommon, "コメントウィンドウ"));
  EXPECT_EQ((std::vector<std::string>{"ウィンドウ位置", "ウィンドウサイズ"}),
            files().Keys(kLocal, "コメントウィンドウ"));
  EXPECT_EQ("する", files().Text(kCommon, "コメントウィンドウ", "固定位置表示"));
  EXPECT_EQ("3,4", files().Text(kLocal, "コメントウィンドウ", "ウィンドウサイズ"));
  EXPECT_FALSE(files().Has(kProfile, "コメントウィンドウ", "固定位置表示"));
  EXPECT_EQ("QUIB20", files().Text(kLocal, "環境", "IDCode")) << "the local profile was made";
}

TEST_F(ProfItemTest, ATableWriteCollectsFiveSectionsAndFillsASectionTo2047Bytes) {
  static INT values[7];
  static const char* const kSections[6] = {"s1", "s2", "s3", "s4", "s5", "s6"};
  std::vector<tag_ProfItem> items;
  for (int i = 0; i < 6; ++i) {
    // A valid integer entry serves as the pattern; only its file, section and target change, so
    // the six differ in nothing else that matters to the write.
    tag_ProfItem item = Find(g_ProfSoftkey, "タブ数");
    item.file = PROF_FILE_PROFILE;
    item.section = kSections[i];
    item.target = &values[i];
    items.push_back(item);
  }
  // The result is 1 although the sixth section is dropped, so a caller can't tell from it that
  // entries were left out.
  ASSERT_EQ(1, WriteProfile(items.data(), 6));
  EXPECT_TRUE(files().Has(kProfile, "s5", "タブ数"));
  EXPECT_FALSE(files().Has(kProfile, "s6", "タブ数")) << "the sixth section is not written";

  // 20 entries "k<nn>=" + 95 bytes: 101 bytes each with the zero; the
  // section text holds 2,047 bytes, so 20 fit (2,020) and a 21st does not.
  static char* texts[22];
  // An entry keeps only a pointer to its key, so each key needs a buffer of its own that lasts
  // until the write.
  static char keys[22][8];
  std::vector<tag_ProfItem> long_items;
  const tag_ProfItem& text = Find(g_ProfTegaki, "候補一覧フォント名");
  for (int i = 0; i < 22; ++i) {
    std::snprintf(keys[i], sizeof keys[i], "k%02d", i);
    // One heap block per entry, since FreeProfText releases them one by one at the end.
    texts[i] = new char[96];
    std::memset(texts[i], 'v', 95);
    texts[i][95] = 0;
    tag_ProfItem item = text;
    item.file = PROF_FILE_PROFILE;
    item.section = "long";
    item.key = keys[i];
    item.target = &texts[i];
    long_items.push_back(item);
  }
  ASSERT_EQ(1, WriteProfile(long_items.data(), 22));
  EXPECT_EQ(20u, files().Keys(kProfile, "long").size());
  for (char*& t : texts) FreeProfText(&t);
}

TEST_F(ProfItemTest, DefaultsWithoutReading) {
  const tag_ProfItem& pos = Find(g_ProfPalette, "パレット位置");
  const tag_ProfItem& mode = Find(g_ProfPalette, "表示モード");
  const tag_ProfItem& buttons = Find(g_ProfPalette, "通常表示ボタン数");
  const tag_ProfItem& always = Find(g_ProfPalette, "常に最大化");
  PltState = {};
  // The default is 0, so the field starts at 1 to show that it was really set.
  PltState.nDispMode = 1;
  for (const tag_ProfItem* item : {&pos, &mode, &buttons, &always}) GetDefaultPalettePos(item);
  EXPECT_EQ(kProfUnset, PltState.Pos[0]);
  EXPECT_EQ(kProfUnset, PltState.Pos[1]);
  EXPECT_EQ(0, PltState.nDispMode);
  EXPECT_EQ(8, PltState.nNormalButtons);
  EXPECT_EQ(1, PltState.bAlwaysMax);
  const tag_ProfItem& marks = Find(g_ProfOption, "句読点モード");
  OP[35] = 3;
  // ReadProfItem gives this item 255 when the text is unusable; this function sets 0 instead, so
  // the two don't agree on flags.
  GetDefaultPalettePos(&marks);
  EXPECT_EQ(0, OP[35]) << "a flags item has no default of its own here";
}

TEST_F(ProfItemTest, TheIdentityOfAProfile) {
  struct Case {
    const char* id;
    const char* version;
    int valid;
  } cases[] = {{"QUIB20", "12.00", 1},
               {"QUIBanything", "12.00", 1},
               {"QUIB20", "12.0", 0},
               {"QUI", "12.00", 0},
               {"QUIB20", "12.05", 0}};
  // The id only has to begin correctly, so "QUIBanything" passes and "QUI" is too short. The
  // version must match as a whole: "12.0" and "12.05" both fail.
  for (const Case& c : cases) {
    files().Put(kProfile, "環境", "IDCode", c.id);
    files().Put(kProfile, "環境", "Version", c.version);
    EXPECT_EQ(c.valid, CheckProfileVersion(kProfile)) << c.id << " " << c.version;
    // The check reads both texts into these globals and must leave them null whether or not the
    // profile is valid.
    EXPECT_EQ(nullptr, lpszIniFileIDCode);
    EXPECT_EQ(nullptr, lpszIniFileVersion);
  }
  EXPECT_EQ(0, CheckProfileVersion(""));
  EXPECT_EQ(0, CheckProfileVersion("C:\\missing.aen"));
}

// Uses the plain hosted fixture without the settings files, so the reads find no stored text.
class ProfItemWithoutBackend : public quibtest::HostedTest {};

TEST_F(ProfItemWithoutBackend, EveryItemReadsItsDefault) {
  for (const tag_ProfItem& item : g_ProfSoftkey) ReadProfItem(&item);
  EXPECT_EQ(9, SoftkeyState.nTabs);
  EXPECT_EQ(1, SoftkeyState.nKanaOrder);
  EXPECT_EQ(1, SoftkeyState.nTabWidth[2]);
  EXPECT_EQ(-1, SoftkeyState.Pos[0]);
  // Zeroed first so that the non-zero values below can only come from the reads.
  std::memset(OP, 0, sizeof OP);
  for (const tag_ProfItem& item : g_ProfOption) ReadProfItem(&item);
  EXPECT_EQ(255, OP[32]);
  // A missing value gives -1 here, while an empty text for the same item gives 9.
  EXPECT_EQ(65535, OpWord(562));
  EXPECT_EQ(3, OpWord(654));
  EXPECT_EQ(20u, g_dwSpellIgnore);
  EXPECT_EQ(nullptr, lpszKouseiCommentStr);
  ASSERT_NE(nullptr, lpszZenkakuSitei) << "a kept wide text is an empty string";
  // The kept wide texts are allocated even when empty, so they have to be freed here.
  FreeProfText(&lpszHankakuSitei);
  FreeProfText(&lpszZenkakuSitei);
  FreeProfText(&lpszGakushuSitei);
  EXPECT_EQ(1, WriteProfile(g_ProfSoftkey, 20)) << "nothing to write to, and no failure";
}

}  // namespace
