/*
 * Tests the byte helpers: short numbers of one or two bytes, big-endian words and doublewords, and
 * a reader and a writer that keep to a given length. The free functions report a refusal as a
 * count of 0 and leave the output alone. The reader and the writer remember the first failure and
 * refuse everything after it, so a caller can make several calls and check once at the end.
 */
#include "dic/dic_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ShortNumber, EncodesAndDecodesAtTheBoundaries) {
  // The first byte carries seven bits and sets its high bit if a second byte follows, which holds
  // the next eight. For 200 that is 0x48 with the high bit, 0xC8, and then 200 >> 7 = 1. Fifteen
  // bits in all make 0x7FFF the limit.
  const struct {
    const char* what;
    DWORD value;
    std::vector<BYTE> bytes;  // empty: refused
  } cases[] = {
      {"zero takes one byte", 0, {0x00}},
      {"0x7F is the largest one-byte number", 0x7F, {0x7F}},
      {"0x80 takes two bytes", 0x80, {0x80, 0x01}},
      {"200 keeps its low seven bits first", 200, {0xC8, 0x01}},
      {"0x7FFF is the largest number", 0x7FFF, {0xFF, 0xFF}},
      {"0x8000 is refused", 0x8000, {}},
      {"a value above 16 bits is refused, not truncated", 0x10000, {}},
  };
  for (const auto& c : cases) {
    // 0xAA lets the refused cases show that the buffer was not touched.
    BYTE out[2] = {0xAA, 0xAA};
    int n = W_MB(c.value, out);
    ASSERT_EQ(static_cast<int>(c.bytes.size()), n) << c.what;
    if (n == 0) {
      EXPECT_EQ(0xAA, out[0]) << c.what << ": nothing written";
      continue;
    }
    EXPECT_EQ(c.bytes, std::vector<BYTE>(out, out + n)) << c.what;
    EXPECT_EQ(n, W_MB(c.value, nullptr)) << c.what << ": the count without writing";
    WORD back = 0;
    EXPECT_EQ(n, MB_W(out, back)) << c.what;
    EXPECT_EQ(c.value, back) << c.what;
    EXPECT_EQ(n, MB_W(out)) << c.what;
  }
}

TEST(ShortNumber, BoundedFormsRefuseToRunPastTheBytesAvailable) {
  const BYTE two[] = {0x80, 0x01};
  WORD value = 7;
  EXPECT_EQ(0, MB_W(two, 1, value)) << "the second byte is not available";
  EXPECT_EQ(7, value) << "value untouched";
  EXPECT_EQ(0, MB_W(two, 0, value));
  EXPECT_EQ(2, MB_W(two, 2, value));
  EXPECT_EQ(0x80, value);

  BYTE out[2] = {};
  EXPECT_EQ(0, W_MB(0x80, out, 1)) << "a two-byte number into one byte";
  EXPECT_EQ(0, out[0]);
  EXPECT_EQ(1, W_MB(0x7F, out, 1));
  EXPECT_EQ(0, W_MB(0x8000, out, 2));
}

TEST(BigEndian, WordsAndDoublewordsHighByteFirst) {
  BYTE bytes[4];
  Word2Byte_BE(0x1234, bytes);
  EXPECT_EQ(0x12, bytes[0]);
  EXPECT_EQ(0x34, bytes[1]);
  EXPECT_EQ(0x1234, Byte2Word_BE(bytes));
  Dword2Byte_BE(0x19890222, bytes);
  EXPECT_EQ((std::vector<BYTE>{0x19, 0x89, 0x02, 0x22}), std::vector<BYTE>(bytes, bytes + 4));
  EXPECT_EQ(0x19890222u, Byte2Dword_BE(bytes));
}

TEST(ByteReader, FailsOnceAndStaysFailedWhenInputRunsOut) {
  const BYTE data[] = {0x00, 0x20, 0x81, 0x02, 0xAB, 0xCD, 0xEF};
  CByteReader reader(data, sizeof data);
  WORD word = 0;
  WORD number = 0;
  EXPECT_TRUE(reader.ReadWordBE(word));
  EXPECT_EQ(0x20, word);
  EXPECT_TRUE(reader.ReadShortNumber(number));
  // 0x81 gives 1 and 0x02 counts 128s, so the number is 1 + 2 * 128 = 257.
  EXPECT_EQ(0x101, number);
  DWORD dword = 0x11111111;
  EXPECT_FALSE(reader.ReadDwordBE(dword)) << "only three bytes are left";
  EXPECT_EQ(0x11111111u, dword) << "output untouched";
  BYTE byte = 0;
  EXPECT_FALSE(reader.ReadByte(byte)) << "a failed reader stays failed";
  EXPECT_FALSE(reader.ok());
  // The failed read did not move the position: two bytes for the word and two for the short
  // number.
  EXPECT_EQ(4u, reader.pos());

  const BYTE cut[] = {0x85};
  CByteReader cutReader(cut, sizeof cut);
  EXPECT_FALSE(cutReader.ReadShortNumber(number)) << "a short number cut after its first byte";
  CByteReader empty(nullptr, 10);
  EXPECT_FALSE(empty.ReadByte(byte)) << "no data means no bytes, whatever size is claimed";
  EXPECT_EQ(nullptr, CByteReader(data, 2).Take(3));
}

TEST(ByteWriter, RefusesWritesThatDoNotFit) {
  BYTE out[3] = {};
  CByteWriter writer(out, sizeof out);
  EXPECT_TRUE(writer.WriteShortNumber(0x80));
  EXPECT_FALSE(writer.WriteWordBE(0x1234)) << "two bytes into one";
  // One byte would still fit here. It is refused because of the earlier failure, and the last byte
  // stays 0.
  EXPECT_FALSE(writer.WriteByte(1)) << "a failed writer stays failed";
  EXPECT_EQ((std::vector<BYTE>{0x80, 0x01, 0x00}), std::vector<BYTE>(out, out + 3));
  CByteWriter big(out, sizeof out);
  // A new writer has three bytes free, so it is the value and not the space that is refused.
  EXPECT_FALSE(big.WriteShortNumber(0x8000));
}

}  // namespace
