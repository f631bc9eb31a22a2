// The kanji-information module with the table built from kanjidic, through
// the session's link: a character's record and radicals, the characters of
// a radical, and a table that cannot be used.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ce/soto/kse_if.h"
#include "support/hosted_test.h"
#include "quib_test_paths.h"

namespace {

// Joins two bytes of the record, low byte first: 0x10 followed by 0x00 reads as 16. Going byte by
// byte needs no alignment at the given offset.
unsigned short RecordWord(const unsigned char* info, int at) {
  return static_cast<unsigned short>(info[at] | info[at + 1] << 8);
}

class KanjiInfoModuleTest : public quibtest::HostedTest {
 protected:
  // Each test gets a link of its own, given the module first and then the table; TearDown ends it
  // again.
  void SetUp() override {
    link_.Init(QUIB_TEST_KANJIINFO_MODULE);
    link_.SetDicFile(QUIB_TEST_KANJIINFO_DATA);
  }
  void TearDown() override { link_.Term(); }

  CKseIF link_{mng(), 0};
};

TEST_F(KanjiInfoModuleTest, ACharactersRecordAndRadicals) {
  unsigned short bridge[] = {u'橋', 0};
  unsigned char info[CKseIF::kInfoSize] = {};
  // Starts at -1 so that the 0 checked below proves the call wrote it.
  short err = -1;
  ASSERT_EQ(1, link_.GetKanjiInfo(bridge, info, &err));
  EXPECT_EQ(0, err);
  EXPECT_EQ(16, RecordWord(info, 290)) << "strokes";
  EXPECT_EQ(75, RecordWord(info, 292)) << "radical";
  // The six bytes are キョウ. The comparison runs to the first zero, so the record must begin with
  // exactly this reading and end it there.
  EXPECT_EQ(std::string("\x83\x4C\x83\x87\x83\x45"), reinterpret_cast<const char*>(info))
      << "the on reading in Shift-JIS";
  // The English meanings are looked for as text from offset 160 on.
  EXPECT_NE(std::string::npos, std::string(reinterpret_cast<const char*>(info + 160)).find("bridge"));

  // Frequency ranks order first: 公 before 交, 後 before both.
  auto sortNo = [&](char16_t c) {
    unsigned short ch[] = {c, 0};
    unsigned char r[CKseIF::kInfoSize] = {};
    EXPECT_EQ(1, link_.GetKanjiInfo(ch, r, nullptr)) << static_cast<int>(c);
    return RecordWord(r, CKseIF::kSortNoOffset);
  };
  EXPECT_LT(sortNo(u'後'), sortNo(u'公'));
  EXPECT_LT(sortNo(u'公'), sortNo(u'交'));
  EXPECT_LT(sortNo(u'交'), sortNo(u'唖')) << "a character without a rank comes after";

  // Not one known character: nothing.
  for (auto text : {std::u16string(u"A"), std::u16string(u"\U0002000B"), std::u16string(u"橋橋"),
                    std::u16string(u"\xDC00")}) {
    std::u16string ch = text;
    // The four texts are a letter without a record, a character that takes two UTF-16 units, two
    // characters, and half of a surrogate pair.
    EXPECT_EQ(0, link_.GetKanjiInfo(reinterpret_cast<unsigned short*>(&ch[0]), info, nullptr));
  }

  // One byte per radical number, so the number itself is the index.
  unsigned char table[1600] = {};
  const unsigned short text[] = {u'橋', u'亜', u'A'};
  // The count of 3 is needed because the text has no terminator. The letter A has no radical, but
  // it does not make the call fail.
  EXPECT_EQ(1, link_.GetBusyuDataByKanji(text, 3, table, sizeof table, nullptr));
  EXPECT_EQ(1, table[75]);
  EXPECT_EQ(1, table[1]) << "亜's classical radical";
  // The value tells the numberings apart, 1 for classical and 2 for the other, and 亜 marks one
  // entry in each.
  EXPECT_EQ(2, table[7]) << "亜's radical of the other numbering";
}

TEST_F(KanjiInfoModuleTest, TheCharactersOfARadical) {
  // The size constant is in bytes and the string counts 16-bit units, hence the division. The
  // 0xFFFF filling keeps unwritten units from passing for a terminator.
  std::u16string out(CKseIF::kRadicalCharsBytes / 2, u'\xFFFF');
  auto chars = [&](short radical, short kind) {
    short err = 0;
    // A refused call becomes an empty string, which is how radicals 0 and 1599 are checked below.
    if (!link_.GetKanjiDataByBusyu(radical, kind, reinterpret_cast<unsigned short*>(&out[0]), &err)) {
      return std::u16string();
    }
    // Copies up to the first zero unit, so the result's length depends on the terminator the link
    // wrote.
    return std::u16string(out.c_str());
  };
  const std::u16string tree = chars(75, 0);
  EXPECT_NE(std::u16string::npos, tree.find(u'橋'));
  EXPECT_NE(std::u16string::npos, tree.find(u'木'));
  EXPECT_EQ(std::u16string::npos, tree.find(u'箸'));
  EXPECT_EQ(std::u16string::npos, chars(7, 1).find(u'亜')) << "kind 1: classical numbers only";
  // Radical 7 is 亜's number in the other numbering, so the character appears under kind 2 but was
  // absent under kind 1.
  EXPECT_NE(std::u16string::npos, chars(7, 2).find(u'亜'));
  EXPECT_EQ(u"", chars(0, 0));
  EXPECT_EQ(u"", chars(1599, 0));
  // Water has the most characters: all within the caller's buffer.
  const std::u16string water = chars(85, 0);
  EXPECT_GT(water.size(), 200u);
  // Strictly smaller, because the terminator has to fit as well; without one the copy would run
  // through the filling to the full size.
  EXPECT_LT(water.size(), out.size());
}

TEST_F(KanjiInfoModuleTest, ATableThatCannotBeUsedOpensNothing) {
  const std::string damaged = ::testing::TempDir() + "kanjiinfo_damaged.dat";
  FILE* f = std::fopen(damaged.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fputs("QKJINF1", f);
  // fputs does not write the terminating zero, so the byte that ends the file's mark is written by
  // hand.
  std::fputc(0, f);
  std::fputs("\x05\x00\x00", f);  // a count with no records behind it
  std::fclose(f);
  for (const std::string& path : {damaged, std::string("/nonexistent/kanjiinfo.dat"), std::string()}) {
    // Each path gets its own link, while the fixture's link_ keeps the good table open beside
    // them.
    CKseIF link(mng(), 0);
    link.Init(QUIB_TEST_KANJIINFO_MODULE);
    link.SetDicFile(path.c_str());
    // The module itself loads whatever the table is like, so a bad table shows only when a
    // character is asked for.
    EXPECT_TRUE(link.LoadTELib());
    unsigned short ch[] = {u'橋', 0};
    unsigned char info[CKseIF::kInfoSize] = {};
    EXPECT_EQ(0, link.GetKanjiInfo(ch, info, nullptr)) << path;
  }
  std::remove(damaged.c_str());
  // The good table is still served afterwards.
  unsigned short ch[] = {u'橋', 0};
  unsigned char info[CKseIF::kInfoSize] = {};
  // Asked through the fixture's link after the three failures, to show that they did not disturb
  // the table it uses.
  EXPECT_EQ(1, link_.GetKanjiInfo(ch, info, nullptr));
}

}  // namespace
