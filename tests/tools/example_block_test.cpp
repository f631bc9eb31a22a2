/*
 * Tests how example records in the comment source become the binary block that CYoureiData reads.
 * Each test parses tab-separated text into records, lets MakeExampleBlock build the block and
 * rewrite those records in place, then loads the bytes into the reader and looks pairs up by entry
 * and pair number, both counted from 1. Records of another kind must come through unchanged.
 */
#include "tools/mkdic/example_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/yourei_data.h"

namespace mkdic {
namespace {

std::vector<CommentSourceRecord> Records(const std::string& text) {
  std::vector<CommentSourceRecord> records;
  std::string error;
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(ParseCommentRecords(text, &records, &error)) << error;
  return records;
}

// The pair an entry answers, read back as the engine reads the block.
std::pair<std::u16string, std::u16string> Pair(const CYoureiData& data, DWORD entry, DWORD n) {
  tagYOUREICMNTGET pair{};
  // A failed lookup gives two empty strings, so callers cannot tell a missing pair from an empty
  // one.
  if (!data.GetYoureiCmntData(&pair, entry, n)) return {};
  return {pair.pwzTitle, pair.pwzText};
}

TEST(ExampleBlock, EachExampleBecomesAnEntryThatItsRecordNames) {
  std::vector<CommentSourceRecord> records = Records(
      "あめ\t雨\t6\t雨\t雨が降る\t雨上がりの空\n"
      "ばんかい\t挽回\t5\t汚名挽回\t,00,ｵﾒｲ,汚名\n"
      "かみ\t紙\t6\t紙\t紙を折る\n");
  std::vector<uint8_t> block;
  std::string error;
  ASSERT_TRUE(MakeExampleBlock(&records, &block, &error)) << error;

  CYoureiData data;
  ASSERT_EQ(1, data.InitYoureiCmntData(block.data(), static_cast<DWORD>(block.size())));
  EXPECT_EQ(std::make_pair(std::u16string(u"雨"), std::u16string(u"雨が降る\n雨上がりの空")),
            Pair(data, 1, 1));
  EXPECT_EQ(std::make_pair(std::u16string(u"紙"), std::u16string(u"紙を折る")), Pair(data, 2, 1));
  EXPECT_EQ(std::make_pair(std::u16string(), std::u16string()), Pair(data, 1, 2))
      << "one pair an entry";

  // The words carry the entry and pair numbers, no lines; other kinds stay.
  const DicComment first{6, {1, 1}, {}}, second{6, {2, 1}, {}};
  EXPECT_EQ(first, records[0].comment);
  // Entry numbers count examples only: the kind 5 record between them takes none, so the third
  // record names entry 2.
  EXPECT_EQ(second, records[2].comment);
  EXPECT_EQ(u"汚名挽回", records[1].comment.text);
  EXPECT_EQ(1u, records[1].comment.lines.size());
}

TEST(ExampleBlock, OneExampleStillMakesABlockTheEngineTakes) {
  std::vector<CommentSourceRecord> records = Records("かみ\t紙\t6\t紙\t紙を折る\n");
  std::vector<uint8_t> block;
  std::string error;
  ASSERT_TRUE(MakeExampleBlock(&records, &block, &error)) << error;
  CYoureiData data;
  ASSERT_EQ(1, data.InitYoureiCmntData(block.data(), static_cast<DWORD>(block.size())))
      << "the last entry number must lie above the first";
  EXPECT_EQ(u"紙を折る", Pair(data, 1, 1).second);
  EXPECT_EQ(std::u16string(), Pair(data, 2, 1).second) << "the padding entry is empty";
}

TEST(ExampleBlock, NoExamplesNoBlockAndAnExampleWithoutLinesIsRefused) {
  std::vector<CommentSourceRecord> records = Records("ばんかい\t挽回\t5\t汚名挽回\n");
  // Starts filled so that the check below shows the call empties a block left from before.
  std::vector<uint8_t> block{1, 2, 3};
  std::string error;
  ASSERT_TRUE(MakeExampleBlock(&records, &block, &error)) << error;
  EXPECT_TRUE(block.empty());

  records = Records("# head\nかみ\t紙\t6\t紙\n");
  EXPECT_FALSE(MakeExampleBlock(&records, &block, &error));
  EXPECT_EQ(0u, error.find("line 2: ")) << error;
}

}  // namespace
}  // namespace mkdic
