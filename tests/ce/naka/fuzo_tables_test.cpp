// The generated grammar-table sets, read through the analyser's own row and
// matrix helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/fuzo_table.h"
#include "tests/ce/reading_text.h"

namespace {

using quibtest::R;
using quibtest::U;

// Collects the bytes up to the first one whose high four bits equal the terminator's. The low four
// bits of that byte are ignored and it is left out of the key, so the row must hold such a byte or
// the loop runs on.
std::string Key(const unsigned char* row) {
  std::string key;
  while ((*row & 0xF0) != kFuzoRowTerminator) key += static_cast<char>(*row++);
  return key;
}

// The row of a key, by reading every row of the kind in turn.
const unsigned char* FindRow(const FUZO_TABLE& t, bool katu, const std::string& key) {
  // Scans by row number instead of going through the first-byte index, so a wrong index cannot
  // hide a row here. Gives nullptr when no key matches exactly.
  const int count = katu ? t.nKatuRows : t.nFuzoRows;
  for (int i = 0; i < count; ++i) {
    const unsigned char* row = katu ? t.KatuRow(i) : t.FuzoRow(i);
    if (Key(row) == key) return row;
  }
  return nullptr;
}

// The word numbers of an ancillary-word row, one per entry.
std::vector<int> Words(const unsigned char* row) {
  std::vector<int> out;
  const unsigned char* e = FuzoRowEntries(row);
  // The first two bytes of an entry are its word number, low byte first: 0x4F 0x01 gives 0x4F +
  // 0x100 = 335.
  for (int i = 0; i < FuzoRowEntryCount(row); ++i, e += kFuzoEntryLen) out.push_back(e[0] | e[1] << 8);
  return out;
}

// One conversion style, the set it must select, and the exact number of inflection and
// ancillary-word rows in that set. Tables generated with other row counts need new numbers here.
struct SetOfStyle {
  short style;
  const FUZO_TABLE* set;
  WORD inflRows, ancRows;
} const kSets[] = {
    {0, &HyoujunFuzoTable, 118, 341},          {0x1000, &KougoFuzoTable, 126, 369},
    {0x1010, &HougenKS_FuzoTable, 131, 460},   {0x1080, &HougenHT_FuzoTable, 133, 499},
    {0x1004, &HougenKY_FuzoTable, 152, 500},   {0x1020, &HougenCH_FuzoTable, 174, 517},
    {0x1008, &HougenCS_FuzoTable, 195, 532},   {0x1040, &HougenKT_FuzoTable, 171, 440},
    {0x2000, &BungoFuzoTable, 122, 436},
};

TEST(FuzoTablesTest, EachStyleGetsItsSetWithItsRows) {
  for (const SetOfStyle& s : kSets) {
    EXPECT_EQ(s.set, FuzoTableForStyle(0, s.style)) << std::hex << s.style;
    EXPECT_EQ(s.inflRows, s.set->nKatuRows) << std::hex << s.style;
    EXPECT_EQ(s.ancRows, s.set->nFuzoRows) << std::hex << s.style;
  }
  EXPECT_EQ(&HyoujunFuzoTable, FuzoTableForStyle(1, 0x1000)) << "analysis mode 1 always parses standard";
  // A style that is not in the list above falls back to the standard set.
  EXPECT_EQ(&HyoujunFuzoTable, FuzoTableForStyle(0, 0x0100));
}

// Every row sorted as the lookups search, at most 10 entries, and every key
// inside the range the first-byte index gives its first byte.
TEST(FuzoTablesTest, RowsAreSortedAndIndexedForTheLookups) {
  for (const SetOfStyle& s : kSets) {
    const FUZO_TABLE& t = *s.set;
    // Both kinds of row lie in the same pRows bytes, each reached through its own list of offsets,
    // so one loop can check both.
    for (const auto& [at, count] : {std::pair{t.pKatuAt, t.nKatuRows}, std::pair{t.pFuzoAt, t.nFuzoRows}}) {
      for (int i = 0; i < count; ++i) {
        EXPECT_LE(FuzoRowEntryCount(t.pRows + at[i]), kFuzoRowEntries);
        if (i > 0) {
          EXPECT_EQ(-1, FuzoKeyCompare(t.pRows + at[i - 1], t.pRows + at[i])) << std::hex << s.style << " row " << i;
        }
      }
    }
    for (int i = 0; i < t.nFuzoRows; ++i) {
      const int c = t.FuzoRow(i)[0];
      const int last = t.nFuzoRows - 1;
      // The index entry of a first byte is where its range starts, so it may not lie after any row
      // beginning with that byte.
      EXPECT_LE(t.pFuzoIndex[c - kFuzoIndexFirst], i) << std::hex << s.style << " row " << i;
      // The entry of the next byte closes the range. 0xFF is the largest byte and has no next
      // entry to read.
      if (c < 0xFF) {
        EXPECT_GE(t.pFuzoIndex[c - kFuzoIndexFirst + 1], i) << std::hex << s.style << " row " << i;
      }
      EXPECT_LE(t.pFuzoIndex[c - kFuzoIndexFirst], last);
    }
  }
}

TEST(FuzoTablesTest, StandardSetHasItsFixedRows) {
  const FUZO_TABLE& h = HyoujunFuzoTable;
  const unsigned char* ku = FindRow(h, true, R(u"ｸ"));
  ASSERT_NE(nullptr, ku);
  const std::vector<unsigned char> want = {0x00, 0x80, 0x00, 0x40, 0x10, 0x30, 0x00, 0x02, 0x00,
                                           0x00, 0x00, 0x40, 0x00, 0x00, 0xC0, 0x40, 0x00, 0x20};
  // Must stop the test on failure, because the comparison below reads 18 bytes, three entries of
  // six.
  ASSERT_EQ(3, FuzoRowEntryCount(ku));
  EXPECT_EQ(want, std::vector<unsigned char>(FuzoRowEntries(ku), FuzoRowEntries(ku) + 18));
  EXPECT_EQ(2, FuzoRowEntryCount(FindRow(h, true, R(u"ｼﾛ"))));
  EXPECT_EQ(R(u"ｯ"), Key(h.KatuRow(0)));
  EXPECT_EQ("\xE1", Key(h.KatuRow(116)));
  // The last of the 118 rows: a key sorts before a longer key that begins with it.
  EXPECT_EQ("\xE1\xD6", Key(h.KatuRow(117)));

  struct Case {
    std::u16string key;
    std::vector<int> words;
  } cases[] = {
      {u",", {201, 335, 336}}, {u"､", {201, 335, 336}}, {u"ｯﾃ", {200, 303}}, {u"ｲ", {66, 2, 325}},
  };
  for (const Case& c : cases) {
    const unsigned char* row = FindRow(h, false, R(c.key));
    ASSERT_NE(nullptr, row);
    // The order of the entries counts too: ｲ lists 66 before 2.
    EXPECT_EQ(c.words, Words(row)) << R(c.key);
  }
  const char* first[] = {"%", ",", ".", "\xA1", "\xA4"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(first[i], Key(h.FuzoRow(i)));
  const unsigned char* last = h.FuzoRow(h.nFuzoRows - 1);
  EXPECT_EQ(R(u"ﾝ"), Key(last));
  EXPECT_EQ(6, FuzoRowEntryCount(last));
}

TEST(FuzoTablesTest, StandardMatrixAnswersWhatFollowsWhat) {
  // p is the earlier word and q the one after it. A chain is asked link by link: ませ > ん is 131,
  // 223, then ん > でし is 223, 180.
  struct Case {
    const char* name;
    int p, q;
    int follows;
  } cases[] = {
      {"て > い(る)", 236, 2, 1},
      {"い(る) > た", 2, 229, 1},
      {"い(る) > る: the key ｲﾙ holds いる", 2, 59, 0},
      {"なかっ > た", 65, 229, 1},
      {"なかっ > て", 65, 236, 0},
      {"ませ > ん", 131, 223, 1},
      {"ん > でし (ませんでした)", 223, 180, 1},
      {"が > 、", 255, 335, 1},
      {"a number past the words", 236, 350, 0},
      {"after a number past the words", 350, 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.follows, FuzoMayFollow(HyoujunFuzoTable, c.p, c.q)) << c.name;
}

}  // namespace
