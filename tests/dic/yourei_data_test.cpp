/*
 * Checks CYoureiData against usage-example blocks built in memory. MakeBlock lays out a header, an
 * index and UTF-16 texts, all big-endian. The tests load such a block, whole or altered, through
 * InitYoureiCmntData before asking GetYoureiCmntData for a pair by entry number and 1-based pair
 * number. Sizes and layout are judged while loading, but a bad index value shows only when an
 * entry that uses it is looked up.
 */
#include "dic/yourei_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_bytes.h"

namespace {

// A usage-example block: entries `first` to first + entries.size() - 1,
// each a list of pairs of texts.
using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// The index holds one start per entry plus a closing end, counted in UTF-16 units from the text
// area. kEntries gives 0, 6, 6, 19, 23, 29: six values, so the texts start at byte 16 + 24 = 40
// and the block is 40 + 58 = 98 bytes long. `entries` must not be empty, or `last` would not
// follow from `first`.
std::vector<BYTE> MakeBlock(WORD format, WORD first, const std::vector<Pairs>& entries) {
  WORD last = static_cast<WORD>(first + entries.size() - 1);
  std::vector<DWORD> index;
  std::u16string text;
  for (const Pairs& pairs : entries) {
    // Taken before the pairs are appended, so an entry without pairs gets the same start as the
    // next one and spans nothing.
    index.push_back(static_cast<DWORD>(text.size()));
    for (const auto& [title, body] : pairs) {
      text += title;
      text.push_back(0);
      text += body;
      text.push_back(0);
    }
  }
  index.push_back(static_cast<DWORD>(text.size()));
  DWORD textOffset = 16 + 4 * static_cast<DWORD>(index.size());
  std::vector<BYTE> block(textOffset + 2 * text.size(), 0);
  Dword2Byte_BE(static_cast<DWORD>(block.size()), &block[0]);
  Word2Byte_BE(format, &block[4]);
  Dword2Byte_BE(textOffset, &block[8]);
  Word2Byte_BE(first, &block[12]);
  Word2Byte_BE(last, &block[14]);
  for (size_t i = 0; i < index.size(); ++i) Dword2Byte_BE(index[i], &block[16 + 4 * i]);
  for (size_t i = 0; i < text.size(); ++i) {
    Word2Byte_BE(static_cast<WORD>(text[i]), &block[textOffset + 2 * i]);
  }
  return block;
}

const std::vector<Pairs> kEntries = {
    {{u"例1", u"文1"}},                         // entry 5
    {},                                         // entry 6: no examples
    {{u"見出し", u"本文"}, {u"二つ目", u"x"}},  // entry 7
    {{u"a", u"b"}},                             // entry 8
    {{u"最後", u"末尾"}},                       // entry 9
};

TEST(YoureiDataTest, PairsOfAnEntryAreFoundByNumberAndNoFurther) {
  std::vector<BYTE> block = MakeBlock(0x0D00, 5, kEntries);
  CYoureiData data;
  ASSERT_EQ(1, data.InitYoureiCmntData(block.data(), static_cast<DWORD>(block.size())));
  tagYOUREICMNTGET pair = {};
  ASSERT_EQ(1, data.GetYoureiCmntData(&pair, 7, 1));
  EXPECT_EQ(u"見出し", std::u16string(pair.pwzTitle));
  EXPECT_EQ(u"本文", std::u16string(pair.pwzText));
  ASSERT_EQ(1, data.GetYoureiCmntData(&pair, 7, 2));
  EXPECT_EQ(u"二つ目", std::u16string(pair.pwzTitle));
  EXPECT_EQ(u"x", std::u16string(pair.pwzText));
  // Entry 7 spans units 6 to 19: 7 for its first pair and 6 for its second, so a third would begin
  // in entry 8's texts.
  EXPECT_EQ(0, data.GetYoureiCmntData(&pair, 7, 3)) << "the entry has two pairs";
  ASSERT_EQ(1, data.GetYoureiCmntData(&pair, 9, 1))
      << "the last entry ends at the index's last value";
  EXPECT_EQ(u"末尾", std::u16string(pair.pwzText));

  const struct {
    const char* name;
    DWORD entry;
    DWORD n;
  } misses[] = {{"below the first entry", 4, 1},
                {"above the last entry", 10, 1},
                {"entry 0", 0, 1},
                {"pair 0", 5, 0},
                {"an entry without pairs", 6, 1}};
  for (const auto& m : misses) EXPECT_EQ(0, data.GetYoureiCmntData(&pair, m.entry, m.n)) << m.name;
  EXPECT_EQ(0, data.GetYoureiCmntData(nullptr, 5, 1)) << "no record";
}

// The entries are those of the first test, so only the format word can make the lookup fail. A 0
// from loading does not by itself mean that no data is held.
TEST(YoureiDataTest, ABlockOfAnotherFormatLoadsButAnswersNothing) {
  std::vector<BYTE> block = MakeBlock(0x0C00, 5, kEntries);
  CYoureiData data;
  EXPECT_EQ(0, data.InitYoureiCmntData(block.data(), static_cast<DWORD>(block.size())));
  EXPECT_EQ(1, data.IsLoaded());
  tagYOUREICMNTGET pair = {};
  EXPECT_EQ(0, data.GetYoureiCmntData(&pair, 5, 1));
}

TEST(YoureiDataTest, TheCopyIsRoundedUpToWholeKilobytesWithAZeroKilobyteBehind) {
  std::vector<BYTE> block = MakeBlock(0x0D00, 5, kEntries);
  block.resize(2048, 0);
  Dword2Byte_BE(2048, &block[0]);
  CYoureiData data;
  ASSERT_EQ(1, data.InitYoureiCmntData(block.data(), 2048));
  // 2048 is already a multiple of 1024, so rounding adds nothing and the extra 1024 bytes are the
  // zero kilobyte.
  EXPECT_EQ(3072U, data.GetBufferSize());
}

TEST(YoureiDataTest, ABlockWhoseOwnSizesOrIndexRunPastItIsRefused) {
  const std::vector<BYTE> good = MakeBlock(0x0D00, 5, kEntries);
  const struct {
    const char* name;
    size_t at;
    DWORD value;
    int word;  // 1: a 16-bit field
    DWORD available;
  } damages[] = {
      {"a size word beyond the table", 0, 100000, 0, 0},
      {"a text area beyond the block", 8, 5000, 0, 0},
      {"an index longer than the block", 14, 60000, 1, 0},
      {"the first entry after the last", 12, 9, 1, 0},
      {"an odd text offset", 8, 41, 0, 0},
      {"a table shorter than the block says", 0, 0, 0, 20},
  };
  for (const auto& d : damages) {
    std::vector<BYTE> block = good;
    // A row with its own `available` leaves the block intact and only offers fewer bytes: 20,
    // against the 98 in the size word.
    if (d.available == 0) {
      if (d.word) {
        Word2Byte_BE(static_cast<WORD>(d.value), &block[d.at]);
      } else {
        Dword2Byte_BE(d.value, &block[d.at]);
      }
    }
    DWORD available = d.available != 0 ? d.available : static_cast<DWORD>(block.size());
    CYoureiData data;
    EXPECT_EQ(0, data.InitYoureiCmntData(block.data(), available)) << d.name;
    tagYOUREICMNTGET pair = {};
    EXPECT_EQ(0, data.GetYoureiCmntData(&pair, 7, 1)) << d.name;
  }
  // An index value that points past the text area.
  std::vector<BYTE> block = good;
  // Index value 3 is both the end of entry 7 and the start of entry 8. Entry 5 uses values 0 and
  // 1, so it stays readable.
  Dword2Byte_BE(5000, &block[16 + 4 * 3]);
  CYoureiData data;
  ASSERT_EQ(1, data.InitYoureiCmntData(block.data(), static_cast<DWORD>(block.size())));
  tagYOUREICMNTGET pair = {};
  EXPECT_EQ(0, data.GetYoureiCmntData(&pair, 7, 1)) << "entry 7 ends past the texts";
  EXPECT_EQ(1, data.GetYoureiCmntData(&pair, 5, 1));
}

}  // namespace
