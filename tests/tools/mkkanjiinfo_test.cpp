// The kanji-information table: kanjidic lines, the records made of them
// (ordering numbers, radicals, texts) and the checks of the file the
// module reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "tools/mkkanjiinfo/kanjiinfo_builder.h"

namespace {

using mkkanjiinfo::KanjidicEntry;

// Uses EXPECT and not ASSERT because ASSERT cannot leave a function that returns a value. After a
// failed parse the test is marked failed and goes on with whatever the entry holds.
KanjidicEntry Parse(const std::string& line) {
  KanjidicEntry entry;
  EXPECT_TRUE(mkkanjiinfo::ParseKanjidicLine(line, &entry)) << line;
  return entry;
}

// Lines as kanjidic has them (some codes cut).
const char kBridge[] =
    "橋 3636 U6a4b B75 G3 S16 XJ14469 F553 J2 N2378 Yqiao2 Wgyo キョウ はし T1 ばせ {bridge} ";
// Carries what the first line lacks: a second radical (C7), a second stroke count (S8), several
// name readings after T1, and meanings with spaces or a leading hyphen.
const char kAsia[] =
    "亜 3021 U4e9c B1 C7 G8 S7 S8 F1509 Yya4 Wa ア つ.ぐ T1 や つぎ つぐ {Asia} {rank next} "
    "{come after} {-ous} ";
// Has no F field, so its frequency is read as 0 and it is ordered among the characters without a
// rank.
const char kNoRank[] = "唖 3022 U5516 B30 S10 N939 ア アク おし {mute} {dumb} ";

TEST(MkkanjiinfoTest, ReadsKanjidicLines) {
  const KanjidicEntry bridge = Parse(kBridge);
  EXPECT_EQ(0x6A4Bu, bridge.code);
  EXPECT_EQ(75, bridge.classicalRadical);
  // A line without a C field leaves the second radical at 0, which stands for none.
  EXPECT_EQ(0, bridge.otherRadical);
  EXPECT_EQ(16, bridge.strokes);
  EXPECT_EQ(3, bridge.grade);
  EXPECT_EQ(553, bridge.frequency);
  EXPECT_EQ((std::vector<std::string>{"キョウ"}), bridge.on);
  EXPECT_EQ((std::vector<std::string>{"はし"}), bridge.kun);
  // T1 switches the readings that follow it from kun to names, so ばせ is not listed beside はし.
  EXPECT_EQ((std::vector<std::string>{"ばせ"}), bridge.names);
  EXPECT_EQ((std::vector<std::string>{"bridge"}), bridge.meanings);

  const KanjidicEntry asia = Parse(kAsia);
  EXPECT_EQ(7, asia.otherRadical);
  EXPECT_EQ(7, asia.strokes) << "the first stroke count is the accepted one";
  EXPECT_EQ((std::vector<std::string>{"つ.ぐ"}), asia.kun) << "name readings are not kun readings";
  EXPECT_EQ((std::vector<std::string>{"Asia", "rank next", "come after", "-ous"}), asia.meanings);
  EXPECT_EQ(0, Parse(kNoRank).frequency);

  KanjidicEntry entry;
  // The rows are an empty line, a heading, a character alone, a line without a radical, one
  // without a stroke count, a meaning whose brace never closes, and a first field of two letters.
  for (const char* bad : {"", "# KANJIDIC JIS X 0208 Kanji Information File/",
                          "橋", "橋 3636 U6a4b S16 {no radical}", "橋 3636 B75 {no strokes}",
                          "橋 3636 B75 S16 {open", "ab 3636 B75 S16"}) {
    EXPECT_FALSE(mkkanjiinfo::ParseKanjidicLine(bad, &entry)) << bad;
  }
}

TEST(MkkanjiinfoTest, RecordsCarryRadicalsTextsAndTheOrderingNumber) {
  std::vector<KanjidicEntry> entries = {Parse(kBridge), Parse(kAsia), Parse(kNoRank)};
  // Without a rank: after the ranked ones, fewer strokes first, then code.
  entries.push_back(Parse("丁 437A U4e01 B1 S2 {street}"));
  entries.push_back(Parse("七 3C37 U4e03 B1 S2 {seven}"));
  // Were this entry taken, 橋 would have 1 stroke and frequency 1, which the checks of 16 and 553
  // below would show.
  entries.push_back(Parse("橋 3636 U6a4b B1 S1 F1 {a second entry}"));
  std::vector<kanjiinfo::Record> records;
  std::string error;
  ASSERT_TRUE(mkkanjiinfo::BuildRecords(entries, &records, &error)) << error;
  ASSERT_EQ(5u, records.size()) << "橋 once";
  // The map points into records, so records must not change while it is in use.
  std::map<uint32_t, const kanjiinfo::Record*> by;
  for (const auto& r : records) by[r.code] = &r;
  EXPECT_EQ(0x4E01u, records[0].code) << "code order";
  // Reads a 16-bit field at a byte offset into a record's info. The code must have a record, since
  // the map answers a null pointer for one it does not hold.
  auto number = [&](uint32_t code, size_t at) { return kanjiinfo::ReadU16(by[code]->info + at); };
  EXPECT_EQ(1, number(0x6A4B, kanjiinfo::kSortNo)) << "rank 553 before 1509";
  EXPECT_EQ(2, number(0x4E9C, kanjiinfo::kSortNo));
  EXPECT_EQ(3, number(0x4E01, kanjiinfo::kSortNo)) << "2 strokes, lower code";
  EXPECT_EQ(4, number(0x4E03, kanjiinfo::kSortNo));
  EXPECT_EQ(5, number(0x5516, kanjiinfo::kSortNo)) << "10 strokes";
  EXPECT_EQ(16, number(0x6A4B, kanjiinfo::kStrokes)) << "a character's first entry holds";
  EXPECT_EQ(75, number(0x6A4B, kanjiinfo::kRadical));
  EXPECT_EQ(553, number(0x6A4B, kanjiinfo::kFrequency));
  EXPECT_EQ(3, number(0x6A4B, kanjiinfo::kGrade));

  // These are ASSERTs because the checks after them index into the list. 橋 has only a B field and
  // gets one radical; 亜 has B1 and C7 and gets two.
  ASSERT_EQ(1u, by[0x6A4B]->radicals.size());
  ASSERT_EQ(2u, by[0x4E9C]->radicals.size());
  EXPECT_EQ(7, by[0x4E9C]->radicals[1].number);
  EXPECT_EQ(kanjiinfo::kOther, by[0x4E9C]->radicals[1].kind);

  // Texts: Shift-JIS readings, ASCII meanings, UTF-16 name readings.
  const uint8_t* info = by[0x6A4B]->info;
  // Each of the three kana takes two Shift-JIS bytes. The comparison reads up to the first NUL, so
  // it also shows that the text ends there.
  EXPECT_EQ(std::string("\x83\x4C\x83\x87\x83\x45"),
            std::string(reinterpret_cast<const char*>(info + kanjiinfo::kOnText)));
  EXPECT_EQ(std::string("\x82\xCD\x82\xB5"),
            std::string(reinterpret_cast<const char*>(info + kanjiinfo::kKunText)));
  // Meanings are joined by a semicolon and a space, while readings are separated by a space alone.
  EXPECT_EQ("Asia; rank next; come after; -ous",
            std::string(reinterpret_cast<const char*>(by[0x4E9C]->info + kanjiinfo::kMeaningText)));
  EXPECT_EQ(u'や', kanjiinfo::ReadU16(by[0x4E9C]->info + kanjiinfo::kNameText));
  // Offsets count bytes, so the second UTF-16 unit is at +2. It is the space between や and つぎ.
  EXPECT_EQ(u' ', kanjiinfo::ReadU16(by[0x4E9C]->info + kanjiinfo::kNameText + 2));
}

// Both lists are longer than their fields. Items are added whole until the next one does not fit,
// and the rest are dropped.
TEST(MkkanjiinfoTest, LongTextsKeepWholeItemsAndTheirNul) {
  KanjidicEntry e = Parse("一 306C U4e00 B1 S1 F2 {one}");
  for (int i = 0; i < 30; ++i) e.meanings.push_back("meaning");
  for (int i = 0; i < 40; ++i) e.kun.push_back("ひと");
  std::vector<kanjiinfo::Record> records;
  std::string error;
  ASSERT_TRUE(mkkanjiinfo::BuildRecords({e}, &records, &error));
  const uint8_t* info = records[0].info;
  const std::string meanings(reinterpret_cast<const char*>(info + kanjiinfo::kMeaningText));
  // Strictly less, because one byte of the field must remain for the NUL.
  EXPECT_LT(meanings.size(), kanjiinfo::kMeaningBytes);
  EXPECT_EQ("meaning", meanings.substr(meanings.size() - 7)) << "no item is cut";
  const std::string kun(reinterpret_cast<const char*>(info + kanjiinfo::kKunText));
  // ひと is four bytes, so 19 readings and 18 spaces make 76 + 18 = 94. A twentieth would bring the
  // text to 99 bytes, before its NUL.
  EXPECT_EQ(94u, kun.size()) << "19 readings of 4 bytes and 18 spaces";
}

TEST(MkkanjiinfoTest, TheTableFileIsCheckedWhole) {
  std::vector<kanjiinfo::Record> records(2);
  records[0].code = 0x4E00;
  records[0].radicals = {{1, 1}};
  records[1].code = 0x6A4B;
  records[1].radicals = {{75, 1}, {75, 2}};
  std::vector<uint8_t> file;
  std::string error;
  ASSERT_TRUE(kanjiinfo::Write(records, &file, &error)) << error;
  kanjiinfo::Table table;
  ASSERT_TRUE(table.Load(file, &error)) << error;
  ASSERT_NE(nullptr, table.Find(0x6A4B));
  EXPECT_EQ(2, kanjiinfo::Table::PairCount(table.Find(0x6A4B)));
  // One code just past the last record and, below, one under the first: lookups that miss at
  // either end answer null.
  EXPECT_EQ(nullptr, table.Find(0x6A4C));
  EXPECT_EQ(nullptr, table.Find(0));

  // The writer refuses what the reader would.
  std::vector<kanjiinfo::Record> swapped = {records[1], records[0]};
  EXPECT_FALSE(kanjiinfo::Write(swapped, &file, &error));
  std::vector<kanjiinfo::Record> many = records;
  // Thirteen pairs are too many for a record; the damage table below puts the same number into a
  // finished file.
  many[0].radicals.assign(13, {1, 1});
  EXPECT_FALSE(kanjiinfo::Write(many, &file, &error));

  // The refused writes above were given the same vector, so the good file is written again before
  // copies of it are damaged.
  ASSERT_TRUE(kanjiinfo::Write(records, &file, &error));
  // inHeader separates damage that CheckHeader can see from the header and the file size alone
  // from damage that only Load finds by going through the records. Setting the second byte of the
  // second record to 0 turns code 0x6A4B into 0x004B, below the first record's 0x4E00. The
  // truncated file ends five bytes into its second record.
  const struct {
    const char* what;
    size_t at;  // byte changed (or the size cut to, for a cut)
    uint8_t value;
    bool cut;
    bool inHeader;  // the header check alone finds it
  } damages[] = {
      {"magic", 0, 'X', false, true},
      {"record count", 8, 3, false, true},
      {"record size", 12, 1, false, true},
      {"truncated", kanjiinfo::kHeaderSize + kanjiinfo::kRecordSize + 5, 0, true, true},
      {"cut inside the header", 10, 0, true, true},
      {"codes out of order", kanjiinfo::kHeaderSize + kanjiinfo::kRecordSize + 1, 0, false, false},
      {"too many pairs", kanjiinfo::kHeaderSize + 4, 13, false, false},
  };
  // The undamaged file passes, so each refusal below comes from the one change made.
  EXPECT_TRUE(kanjiinfo::CheckHeader(file.data(), file.size(), &error)) << error;
  for (const auto& d : damages) {
    std::vector<uint8_t> bad = file;
    if (d.cut) {
      bad.resize(d.at);
    } else {
      bad[d.at] = d.value;
    }
    EXPECT_FALSE(table.Load(bad, &error)) << d.what;
    // The table still holds the good file when the first damaged one is loaded, so an empty table
    // shows that a failed load also drops the earlier content.
    EXPECT_EQ(0u, table.size()) << d.what;
    EXPECT_EQ(nullptr, table.Find(0x4E00)) << d.what;
    // The file cut to 10 bytes is filled up with zeros to a full header, so CheckHeader has that
    // many bytes to read. The size passed below is still the cut one, which is what must be
    // refused.
    bad.resize(std::max(bad.size(), kanjiinfo::kHeaderSize));  // the header buffer a reader fills
    EXPECT_EQ(!d.inHeader, kanjiinfo::CheckHeader(bad.data(), d.cut ? d.at : file.size(), &error)) << d.what;
  }
}

TEST(MkkanjiinfoTest, TheTableIsReadFromItsFile) {
  std::vector<kanjiinfo::Record> records(1);
  records[0].code = 0x4E00;
  std::vector<uint8_t> file;
  std::string error;
  ASSERT_TRUE(kanjiinfo::Write(records, &file, &error)) << error;
  const std::string dir = ::testing::TempDir() + "kanjiinfo_load";
  // The result is not checked, so a directory that already exists does not stop the test.
  mkdir(dir.c_str(), 0700);
  const std::string path = dir + "/table.dat";
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before LoadFile opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  kanjiinfo::Table table;
  ASSERT_TRUE(table.LoadFile(path, &error)) << error;
  EXPECT_NE(nullptr, table.Find(0x4E00));
  // Tries a path that is a directory and one that does not exist. The table holds U+4E00 from the
  // good load when the first is tried.
  for (const std::string& unusable : {dir, dir + "/none.dat"}) {
    EXPECT_FALSE(table.LoadFile(unusable, &error)) << unusable;
    EXPECT_EQ(nullptr, table.Find(0x4E00)) << "a failed load leaves the table empty: " << unusable;
  }
}

}  // namespace
