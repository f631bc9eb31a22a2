/*
 * Tests composition strings that carry clause offsets, attributes, a cursor and a change start,
 * and their conversion between byte and wide forms. The first test covers what a single string
 * keeps or replaces. The next ones run the static conversion through the Convert helper, using
 * reading-code bytes, and follow how each position moves as two bytes become one character. The
 * last covers the dual string, which makes its missing form on request and then keeps it.
 */
#include "platform/core/comp_str.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/string_converter.h"

namespace {

TEST(CompStr, OffsetsAreKeptOnlyWhenTheyCoverTheText) {
  // Two clauses need three offsets: "ab" is 0 to 2 and "cde" is 2 to 5, and the last equals the
  // length.
  const int good[] = {0, 2, 5};
  CCompStr<char> kept("abcde", 5, 2, good, nullptr, 3, 1);
  ASSERT_EQ(2, kept.GetClauseCount());
  EXPECT_EQ(2, kept.GetClauseOffsets()[1]);
  EXPECT_EQ(3, kept.GetCursor());

  // Ends at 4 while the text has 5 characters, so the division is dropped and one clause from 0 to
  // 5 takes its place.
  const int shortLast[] = {0, 2, 4};
  CCompStr<char> single("abcde", 5, 2, shortLast, nullptr, 0, 0);
  ASSERT_EQ(1, single.GetClauseCount()) << "a last offset other than the length gives one clause";
  EXPECT_EQ(0, single.GetClauseOffsets()[0]);
  EXPECT_EQ(5, single.GetClauseOffsets()[1]);

  CCompStr<WCHAR> empty(u"", 0, 0, nullptr, nullptr, 0, 0);
  EXPECT_EQ(0, empty.GetClauseCount());
  EXPECT_EQ(nullptr, empty.GetClauseOffsets());
  EXPECT_EQ(nullptr, empty.GetAttributes());

  const unsigned char attributes[] = {1, 1, 2, 2, 2};
  CCompStr<char> original("abcde", 5, 2, good, attributes, 4, 2);
  CCompStr<char> copy(original);
  EXPECT_STREQ("abcde", copy.GetText());
  EXPECT_EQ(2, copy.GetAttributes()[4]);
  // Compares addresses; a shared array would be a problem once either string is destroyed.
  EXPECT_NE(original.GetAttributes(), copy.GetAttributes()) << "the copy owns its arrays";
}

// Reading code to katakana: the converter that works on this platform.
struct Converted {
  int length;
  std::u16string text;
  std::vector<int> offsets;
  std::vector<unsigned char> attributes;
  int cursor;
  int changeStart;
};

// Runs one conversion into buffers of `room` units and gathers all its outputs. `offsets` must
// hold `clauses` + 1 entries; a null `attributes` passes a null output as well.
Converted Convert(const char* reading, int clauses, const int* offsets,
                  const unsigned char* attributes, int cursor, int changeStart, int room) {
  Converted out;
  // Filled with -1, which is no valid offset, so an entry the conversion fails to write stands
  // out.
  out.offsets.assign(clauses + 1, -1);
  std::vector<WCHAR> text(room + 1, 0);
  out.attributes.assign(room, 0);
  out.length = CDualCompStr::ConvCompStr(clauses, offsets, reading, attributes, cursor, changeStart,
                                         room, out.offsets.data(), text.data(),
                                         attributes ? out.attributes.data() : nullptr, out.cursor,
                                         out.changeStart, *CYomitoWConv::GetInstance());
  // Stops at the first NUL; the zero-filled extra unit guarantees there is one.
  out.text.assign(text.data());
  return out;
}

TEST(CompStr, RunsSplitAtTheCursorClausesAndAttributes) {
  // ｶﾞｷﾞ|ｸﾞ: two clauses of 4 and 2 bytes, the cursor after ｶﾞ inside the
  // first clause, the change start at ｷ.
  const char reading[] = "\xB6\xDE\xB7\xDE\xB8\xDE";
  const int offsets[] = {0, 4, 6};
  const unsigned char attributes[] = {1, 1, 1, 1, 2, 2};
  Converted c = Convert(reading, 2, offsets, attributes, 2, 2, 32);
  EXPECT_EQ(u"ガギグ", c.text);
  EXPECT_EQ(3, c.length);
  // Byte offset 4 lies behind two kana of two bytes each and becomes 2; the end at 6 becomes 3.
  EXPECT_EQ((std::vector<int>{0, 2, 3}), c.offsets);
  EXPECT_EQ(1, c.cursor) << "the cursor lands between the converted ガ and ギ";
  EXPECT_EQ(1, c.changeStart);
  EXPECT_EQ(1, c.attributes[1]);
  // Attributes follow the characters: ガギ take the 1 of their bytes, and グ takes the 2.
  EXPECT_EQ(2, c.attributes[2]);

  // A cursor between a kana and its mark cuts the run there: the mark stays
  // a character of its own.
  Converted split = Convert(reading, 2, offsets, attributes, 1, 0, 32);
  // Cutting after byte 1 leaves カ without its mark, so four characters result and the cursor stays
  // at 1.
  EXPECT_EQ(u"カ゛ギグ", split.text);
  EXPECT_EQ(1, split.cursor);
}

TEST(CompStr, ARoomOfTwoConvertsOneRunAndEndsEveryOffsetThere) {
  const char reading[] = "\xB1\xB2\xB3\xB4";  // ｱｲｳｴ
  const int offsets[] = {0, 1, 2, 4};
  Converted c = Convert(reading, 3, offsets, nullptr, 0, 0, 2);
  EXPECT_EQ(1, c.length);
  EXPECT_EQ(u"ア", c.text);
  // Clauses that were not converted end at the length reached, not at their source offsets, so no
  // offset points past the text.
  EXPECT_EQ((std::vector<int>{0, 1, 1, 1}), c.offsets);
}

// A dual string over the reading-code converter, as derived classes choose
// their converters.
class ReadingCompStr : public CDualCompStr {
 public:
  using CDualCompStr::CDualCompStr;
  const CStringConverter* GetAtoWConverter() const override { return CYomitoWConv::GetInstance(); }
};

TEST(CompStr, DualFormsAreMadeOnceFromTheOther) {
  const int offsets[] = {0, 2, 3};
  // Three bytes make two characters: ガ from the first two and ア from the last. Hence offset 2
  // becomes 1 and the cursor moves from 3 to 2.
  ReadingCompStr reading("\xB6\xDE\xB1", 3, 2, offsets, nullptr, 3, 0);
  const CCompStr<WCHAR>& wide = reading.GetCompStrW();
  EXPECT_EQ(std::u16string(u"ガア"), wide.GetText());
  EXPECT_EQ(2, wide.GetClauseCount());
  EXPECT_EQ(1, wide.GetClauseOffsets()[1]);
  EXPECT_EQ(2, wide.GetCursor());
  // The same address on a second call shows that the form was not built again.
  EXPECT_EQ(&wide, &reading.GetCompStrW()) << "the converted form is kept";

  // The standard converters produce nothing on this platform: the form is
  // empty, every offset 0, and the clause count is the source's.
  const int wideOffsets[] = {0, 1, 2};
  CDualCompStr standard(u"ab", 2, 2, wideOffsets, nullptr, 1, 1);
  const CCompStr<char>& narrow = standard.GetCompStrA();
  EXPECT_EQ(0, narrow.GetLength());
  EXPECT_EQ(0, narrow.GetCursor());
  EXPECT_EQ(2, narrow.GetClauseCount()) << "the clause count stays the source's";
  EXPECT_EQ(0, narrow.GetClauseOffsets()[2]);

  CDualCompStr copy = standard;
  EXPECT_EQ(std::u16string(u"ab"), copy.GetCompStrW().GetText());
  // Assigning through a reference avoids the warning compilers may give for a plain
  // self-assignment.
  CDualCompStr& self = copy;
  copy = self;
  EXPECT_EQ(2, copy.GetCompStrW().GetLength()) << "assignment to itself changes nothing";
}

}  // namespace
