// The text palette's tag store: the store itself, fitting a tag's text into
// its width, the date, time, composition, tab and clipboard tags.
#include "ui/tag_data.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/clipboard.h"
#include "platform/windows.h"
#include "support/hosted_test.h"
#include "ui/tp_date_format.h"

namespace {

// Checks the store that keeps user tags and turns a tag identifier into text, for stored, date,
// time, composition, tab and clipboard tags. The tests fill or change a CTagData and read it back
// through Text, which calls GetFormatStr and also holds the returned count against the length of
// the terminated string. The buffer starts as "?", so a call that writes nothing but returns 0
// fails that check instead of passing as empty text.
std::u16string Text(CTagData& tags, WORD id, int mode = 0, int* count = nullptr) {
  WCHAR out[CTagData::kClipboardMax + 1] = {u'?'};
  const int n = tags.GetFormatStr(id, out, mode);
  if (count) *count = n;
  EXPECT_EQ(std::u16string(out).size(), static_cast<size_t>(n));
  return out;
}

TEST(TagDataTest, AStoredTagFittedIntoItsWidth) {
  // The low byte of the format is the width: 5 pads ABC by two units. 0x100 puts the padding after
  // the text, 0x200 before it, and neither centres it, with an odd space going to the end (0x0006:
  // one before, two after). 0x1105 pads with the full-width space. Width 0 and width 0x41, which
  // is 65 and above the limit of 64, leave the text alone.
  const struct {
    const char16_t* text;
    DWORD format;
    const char16_t* result;
  } cases[] = {
      {u"ABC", 0x0105, u"ABC  "},         {u"ABC", 0x0205, u"  ABC"},
      {u"ABC", 0x0005, u" ABC "},         {u"ABC", 0x0006, u" ABC  "},
      {u"ABCDE", 0x1004, u"ABCD"},        {u"ABC", 0, u"ABC"},
      {u"ABC", 0x1105, u"ABC\u3000\u3000"}, {u"ABC", 0x0141, u"ABC"},
  };
  for (const auto& c : cases) {
    CTagData tags;
    ASSERT_EQ(1, tags.AppendData(u"t", c.text, c.format));
    EXPECT_EQ(c.result, Text(tags, 0x181)) << std::hex << c.format;
  }
  // A fresh store, so 0x181, the identifier the first appended tag got above, is not taken here.
  CTagData tags;
  int count = -1;
  EXPECT_EQ(u"", Text(tags, 0x181, 0, &count)) << "no such tag";
  EXPECT_EQ(0, count);
  EXPECT_EQ(u"", Text(tags, 0x599, 0, &count)) << "no such kind";
}

TEST(TagDataTest, TheStore) {
  CTagData tags;
  // Index -1 appends. The identifiers leave a gap at 0x182, which GetOrgNumber finds and the next
  // AppendData uses.
  ASSERT_EQ(1, tags.SetDataMem(-1, u"a", u"x", 0x181, 0));
  ASSERT_EQ(1, tags.SetDataMem(-1, u"b", u"y", 0x183, 0));
  EXPECT_EQ(0x182u, tags.GetOrgNumber());
  // Without a name the tag gets a numbered default name.
  ASSERT_EQ(1, tags.AppendData(nullptr, nullptr, 0));
  EXPECT_EQ(u"ユーザー設定1", std::u16string(tags.GetData(2)->name));
  EXPECT_EQ(0x182u, tags.GetData(2)->id);
  ASSERT_EQ(1, tags.SetDataMem(-1, u"会社名", u"『会社名』", 0x105, 0));
  EXPECT_EQ(1, tags.IsFixedTag(3));
  // Four tags are stored, but the fixed one does not count as a user tag.
  EXPECT_EQ(3, tags.GetUserTagNum());
  EXPECT_NE(nullptr, tags.FindFixedTagData(u"会社名"));
  EXPECT_EQ(nullptr, tags.FindFixedTagData(u"a"));
  // Changing keeps the identifier; names over 20 and texts over 64 units
  // are refused.
  EXPECT_EQ(1, tags.ChangeData(0, u"a2", u"z", 0x0105));
  EXPECT_EQ(0x181u, tags.GetData(0)->id);
  EXPECT_EQ(0, tags.ChangeData(0, std::u16string(21, u'n').c_str(), u"z", 0));
  EXPECT_EQ(0, tags.ChangeData(0, u"n", std::u16string(65, u't').c_str(), 0));
  EXPECT_EQ(0, tags.ChangeData(4, u"n", u"t", 0)) << "not occupied";
  // A full store takes nothing more; deleting moves the later tags down.
  CTagData full;
  // Names A, B, C and so on follow the slots, so a moved tag can be told by its name.
  for (int i = 0; i < CTagData::kSlots; ++i) {
    ASSERT_EQ(1, full.SetDataMem(-1, std::u16string(1, static_cast<char16_t>(u'A' + i)).c_str(), u"t",
                                 0x181 + static_cast<DWORD>(i), 0));
  }
  EXPECT_EQ(0, full.AppendData(u"x", u"t", 0));
  EXPECT_EQ(CTagData::kSlots, full.GetDataNum());
  EXPECT_EQ(0, full.IsUserTagAppend());
  // Slot 3 held D: C before it stays, E after it moves down into its place.
  full.Delete(3);
  ASSERT_EQ(CTagData::kSlots - 1, full.GetDataNum());
  EXPECT_EQ(u"C", std::u16string(full.GetData(2)->name));
  EXPECT_EQ(u"E", std::u16string(full.GetData(3)->name));
  // A copy takes the tags and the composition format, not the composed text.
  full.SetCompDetailData(0x1208);
  full.SetTagDataCompStr(u"abc", 3);
  CTagData copy;
  copy = full;
  EXPECT_EQ(CTagData::kSlots - 1, copy.GetDataNum());
  EXPECT_EQ(0x1208u, copy.GetCompDetailData());
  // The copied format asks for a width of 8, but empty composed text is not padded.
  EXPECT_EQ(u"", Text(copy, CTagData::kCompId));
}

TEST(TagDataTest, CompositionFormat) {
  CTagData tags;
  // Lengths are held to 0 to 64; a position or space value out of range becomes 0.
  tags.SetMaxCompLen(100);
  EXPECT_EQ(64, tags.GetMaxCompLen());
  tags.SetMaxCompLen(-3);
  EXPECT_EQ(0, tags.GetMaxCompLen());
  tags.SetCompPos(3);
  EXPECT_EQ(0, tags.GetCompPos());
  tags.SetCompSpace(2);
  EXPECT_EQ(0, tags.GetCompSpace());
  tags.SetCompDetailData(0x1208);
  EXPECT_EQ(0x1208u, tags.GetCompDetailData());
  // A length over 64 is stored as 0xFF in the low byte; the position 1 adds 0x100.
  EXPECT_EQ(0xFFu + 0x100, CTagData::GetTagExData(0, 1, 65));
  // The composed text fitted into the width; the label in display mode.
  EXPECT_EQ(u"", Text(tags, CTagData::kCompId)) << "nothing composed";
  tags.SetTagDataCompStr(u"かな", 2);
  // 0x1208 is width 8, padding before the text, full-width: 8 - 2 = 6 spaces.
  EXPECT_EQ(u"\u3000\u3000\u3000\u3000\u3000\u3000かな", Text(tags, CTagData::kCompId));
  tags.SetCompDetailData(0);
  EXPECT_EQ(u"かな", Text(tags, CTagData::kCompId));
  EXPECT_EQ(u"（入力文字列）", Text(tags, CTagData::kCompId, 1));
  EXPECT_EQ(u"", Text(tags, CTagData::kCompId, 2));
  EXPECT_EQ(u"\t", Text(tags, CTagData::kTabId));
  EXPECT_EQ(u"（タブ）", Text(tags, CTagData::kTabId, 1));
  // A length beyond the stored text (at most 100 units) reads no further.
  const std::u16string longText(150, u'x');
  EXPECT_EQ(100, tags.SetTagDataCompStr(longText.c_str(), 150));
  EXPECT_EQ(std::u16string(100, u'x'), Text(tags, CTagData::kCompId));
  // Identifiers from their parts.
  EXPECT_EQ(0x2C5u, CTagData::GetDateDataID(5, 1, 1));
  EXPECT_EQ(0u, CTagData::GetDateDataID(19, 0, 0));
  EXPECT_EQ(0x345u, CTagData::GetTimeDataID(5, 1));
  EXPECT_EQ(0u, CTagData::GetTimeDataID(6, 0));
  EXPECT_EQ(0x402u, CTagData::GetCompDataID(2));
}

TEST(TagDataTest, DateAndTimeTagsTakeTheLocalTime) {
  CTagData tags;
  SYSTEMTIME now = {};
  WCHAR expected[kTpDateUnits];
  // Around midnight the day can change between the two readings: read
  // again until both agree.
  std::u16string text;
  // If the two never agree, the last pair is left for the check after the loop, which then fails.
  for (int i = 0; i < 3; ++i) {
    GetLocalTime(&now);
    GetDateStringW(5, &now, 0, 1, expected);
    text = Text(tags, 0x245);
    if (text == expected) break;
  }
  EXPECT_EQ(std::u16string(expected), text);
  int count = -1;
  EXPECT_EQ(u"", Text(tags, 0x2A0, 0, &count)) << "kind 32";
  EXPECT_EQ(0, count);
  // Only checked for being there, since the time may move on between two readings.
  EXPECT_FALSE(Text(tags, 0x343).empty());
  EXPECT_EQ(u"", Text(tags, 0x306));
}

// The clipboard tag over the in-process clipboard.
class TagClipboardTest : public quibtest::HostedTest {};

TEST_F(TagClipboardTest, TheClipboardTag) {
  CTagData tags;
  EXPECT_EQ(u"（クリップボード）", Text(tags, CTagData::kClipboardId)) << "before any fetch";
  EXPECT_EQ(1, tags.IsValidTagData(CTagData::kClipboardId));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  // Fetching an empty clipboard is not the same as never having fetched: the label gives way to
  // empty text and the tag is no longer valid.
  tags.GetClipboardString();
  EXPECT_EQ(u"", Text(tags, CTagData::kClipboardId));
  EXPECT_EQ(0, tags.IsValidTagData(CTagData::kClipboardId));
  const std::u16string long600(600, u'ぱ');
  ASSERT_EQ(1, SetDataToClipboard(nullptr, long600.c_str()));
  tags.GetClipboardString();
  // The 600 characters are cut to the first 500.
  EXPECT_EQ(long600.substr(0, 500), Text(tags, CTagData::kClipboardId));
  // Goes back to the state before any fetch, label included, although the clipboard itself still
  // holds the text.
  tags.ClearClipboardString();
  EXPECT_EQ(u"（クリップボード）", Text(tags, CTagData::kClipboardId));
}

}  // namespace
