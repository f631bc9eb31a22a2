/*
 * Exercises the aux message layer from both sides: a message is written, its header and data are
 * checked as a reader would check them, and the contents are decoded again. Build and
 * ExpectContents are the fixed pair around this, so a test can alter header words or bytes in
 * between and see which step refuses. The header check comes before the data check because it
 * reports the byte order that the data check needs as its argument. The later tests cover the
 * parts around a message: the sequence counter, the aux name table and the growing container for
 * integers and strings.
 */
#include "clickpalette/jm_message.h"

#include <gtest/gtest.h>

#include <byteswap.h>

#include <cstring>
#include <string>

#include "clickpalette/jm_auxdata.h"

namespace {

struct Message {
  // Message owns its JmMessage for one scope, so an ASSERT that leaves a test early still frees
  // it.
  Message() : m(Jmmsg_NewMessage()) {}
  ~Message() { Jmmsg_FreeMessage(m); }
  JmMessage* m;
};

// A message as the palette writes it: integers 7, 8, 9 and two strings.
void Build(JmMessage* m) {
  const int32_t ints[] = {7, 8, 9};
  const WCHAR* strs[] = {u"ab", u"\u3042"};
  ASSERT_EQ(1, Jmmsg_SetValue(m, 7, kJmOpGetValues, 3, ints, 2, strs, nullptr));
  Jmmsg_SetId(m, 0x11, 0x22);
}

void ExpectContents(const JmMessage* m) {
  // The view starts zeroed and is cleared at the end, the pairing that the other decoding tests
  // follow too.
  JmaxdView view = {};
  ASSERT_EQ(1, Jmmsg_GetValue(m, &view));
  ASSERT_EQ(3, view.intCount);
  EXPECT_EQ(8, view.ints[1]);
  ASSERT_EQ(2, view.strCount);
  EXPECT_EQ(std::u16string(u"ab"), view.strs[0]);
  EXPECT_EQ(std::u16string(u"\u3042"), view.strs[1]);
  int32_t a, b;
  Jmmsg_GetId(m, &a, &b);
  EXPECT_EQ(0x11, a);
  EXPECT_EQ(0x22, b);
  EXPECT_EQ(7, Jmmsg_GetAuxIndex(m));
  EXPECT_EQ(kJmOpGetValues, Jmmsg_GetOpCode(m));
  JmaxdP_Clear(&view);
}

TEST(AuxMessageHeader, TheWrittenHeaderAndItsReadBackInBothByteOrders) {
  Message msg;
  Build(msg.m);
  // 3 integers (12 bytes) and "ab", "あ" with their NULs (6 + 4 bytes).
  EXPECT_EQ(128u + 22u, msg.m->size);
  EXPECT_EQ(kJmByteOrderMark, JmmsgP_Word(msg.m, 0));
  EXPECT_EQ(0x51425832u, JmmsgP_Word(msg.m, 1)) << "QBX2 with the Q most significant";
  EXPECT_EQ(128u, JmmsgP_Word(msg.m, kJmWordHeaderSize));
  EXPECT_EQ(0x10000u, JmmsgP_Word(msg.m, kJmWordFormat));
  EXPECT_EQ(22u, JmmsgP_Word(msg.m, kJmWordDataSize));
  int swapped = -1;
  ASSERT_EQ(1, Jmmsg_RegularHeader(msg.m, &swapped));
  EXPECT_EQ(0, swapped);
  ASSERT_EQ(1, Jmmsg_RegularData(msg.m, swapped));
  ExpectContents(msg.m);

  // The same message from a writer of the other byte order.
  Message other;
  Build(other.m);
  // 32 words of 4 bytes are the whole 128-byte header, so the byte-order mark is reversed along
  // with the fields it describes.
  for (int w = 0; w < 32; ++w) JmmsgP_SetWord(other.m, w, bswap_32(JmmsgP_Word(other.m, w)));
  unsigned char* data = other.m->buffer + 128;
  for (int i = 0; i < 3; ++i) {
    uint32_t v;
    // The data is a plain byte buffer, so each integer goes through memcpy instead of a cast
    // pointer.
    memcpy(&v, data + i * 4, 4);
    v = bswap_32(v);
    memcpy(data + i * 4, &v, 4);
  }
  // Strings are reversed per 16-bit unit, not per word. Bytes 12 to 21 hold five units: a, b, NUL,
  // the kana and its NUL.
  for (unsigned char* u = data + 12; u < data + 22; u += 2) std::swap(u[0], u[1]);
  // Asked while the header is still reversed: 128 + 22 = 150 must come out before
  // Jmmsg_RegularHeader has run.
  EXPECT_EQ(150u, JmmsgP_MessageSize(other.m->buffer)) << "the reader's size computation swaps";
  ASSERT_EQ(1, Jmmsg_RegularHeader(other.m, &swapped));
  EXPECT_EQ(1, swapped);
  ASSERT_EQ(1, Jmmsg_RegularData(other.m, swapped));
  ExpectContents(other.m);
}

TEST(AuxMessageHeader, ValidationRefusesWhatDoesNotAddUp) {
  // Each row breaks one word of a valid message and is chosen to fail one rule. 124 is a multiple
  // of 4 but too small, 130 is large enough but not a multiple of 4, and 0x2000002 is even, so
  // just the 32 MB limit can refuse it.
  const struct {
    const char* what;
    int word;
    uint32_t value;
  } cases[] = {
      {"unknown byte-order mark", kJmWordByteOrder, 0x11223344},
      {"wrong magic", kJmWordMagic, 0x51425833},
      {"header size below 128", kJmWordHeaderSize, 124},
      {"header size not a multiple of 4", kJmWordHeaderSize, 130},
      {"format level above 0x10000", kJmWordFormat, 0x10001},
      {"odd data size", kJmWordDataSize, 21},
      {"data size above 32 MB", kJmWordDataSize, 0x2000002},
  };
  for (const auto& c : cases) {
    Message msg;
    Build(msg.m);
    JmmsgP_SetWord(msg.m, c.word, c.value);
    int swapped;
    EXPECT_EQ(0, Jmmsg_RegularHeader(msg.m, &swapped)) << c.what;
  }
  Message counts;
  Build(counts.m);
  JmmsgP_SetWord(counts.m, kJmWordStrCount, 3);
  EXPECT_EQ(0, Jmmsg_RegularData(counts.m, 0)) << "three strings declared, two NULs present";
  // The string count is put right again so that the integers alone are wrong: 6 of them need 24
  // bytes, and the data has 22.
  JmmsgP_SetWord(counts.m, kJmWordStrCount, 2);
  JmmsgP_SetWord(counts.m, kJmWordIntCount, 6);
  EXPECT_EQ(0, Jmmsg_RegularData(counts.m, 0)) << "integers past the data";
  JmaxdView view = {};
  EXPECT_EQ(0, Jmmsg_GetValue(counts.m, &view)) << "the decoder refuses them too";
  JmmsgP_SetWord(counts.m, kJmWordIntCount, 3);
  // With the counts valid again, the header now declares 400 data bytes while the message still
  // holds 150 bytes in all.
  JmmsgP_SetWord(counts.m, kJmWordDataSize, 400);
  EXPECT_EQ(0, Jmmsg_GetValue(counts.m, &view)) << "data that did not arrive is not read";
}

TEST(AuxMessageHeader, AShortMessageIsEnlargedToItsDeclaredSize) {
  Message msg;
  Build(msg.m);
  msg.m->size = 140;  // only part of the data arrived
  int swapped;
  // The header declares 128 + 22 = 150 bytes, so the check raises the size from 140 to that.
  ASSERT_EQ(1, Jmmsg_RegularHeader(msg.m, &swapped));
  EXPECT_EQ(150u, msg.m->size);
}

TEST(AuxMessageHeader, LengthCountedStringsKeepTheirNulAtAnEvenOffset) {
  Message msg;
  // The lengths count bytes, not characters. 5 bytes are two whole UTF-16 units and half of a
  // third, which is dropped; 4 bytes are exactly "xy".
  const JmLenStr strs[] = {{u"abcd", 5}, {u"xy", 4}};
  ASSERT_EQ(1, Jmmsg_SetValue(msg.m, 0, kJmOpSetValues, 0, nullptr, 2, nullptr, strs));
  JmaxdView view = {};
  ASSERT_EQ(1, Jmmsg_GetValue(msg.m, &view));
  EXPECT_EQ(std::u16string(u"ab"), view.strs[0]) << "5 bytes: the NUL at offset 4";
  EXPECT_EQ(std::u16string(u"xy"), view.strs[1]);
  JmaxdP_Clear(&view);
}

TEST(SequenceNumbers, NeverZero) {
  JmmsgP_SetSeqNo(0);
  EXPECT_EQ(1u, CAuxData::NextSeqNo());
  EXPECT_EQ(2u, Jmmsg_NewSeqNo()) << "one counter for the container and the message layer";
  // One more than 0xFFFFFFFF wraps to 0, which is skipped, so the counter goes on at 1.
  JmmsgP_SetSeqNo(0xFFFFFFFFu);
  EXPECT_EQ(1u, CAuxData::NextSeqNo());
}

TEST(AuxNames, IndexAndNameBothWays) {
  EXPECT_EQ(std::u16string(u"org.quibx.quibx3.ClickPaletteAux"), Jautf_Index2AuxName(7));
  EXPECT_EQ(std::u16string(u"org.quibx.quibx3.Reserve08Aux"), Jautf_Index2AuxName(8));
  EXPECT_EQ(std::u16string(u"org.quibx.quibx3.Reserve31Aux"), Jautf_Index2AuxName(31));
  EXPECT_EQ(nullptr, Jautf_Index2AuxName(32));
  const WCHAR* name = Jautf_Index2AuxName(0);
  EXPECT_EQ(0, Jautf_AuxNameLen2Index(name, JautfP_AuxNameLen(0)));
  // The length is part of the match, so a name cut short by one is not taken for the full one.
  EXPECT_EQ(-1, Jautf_AuxNameLen2Index(name, JautfP_AuxNameLen(0) - 1));
  EXPECT_EQ(32, Jautf_PeekDimSize());
}

TEST(AuxData, StringsInEitherFormAndGrowth) {
  CAuxData data;
  EXPECT_EQ(-1, data.m_nId[0]);
  // Setting slot 40 of an empty container makes the count 41. Slots 0 to 39 then exist but are
  // empty, and 41 is the first index out of range.
  ASSERT_EQ(1, data.SetStr(40, "\xE3\x81\x82"));
  EXPECT_EQ(41, data.GetStrCount());
  EXPECT_GE(data.m_nStrCapacity, 41);
  EXPECT_GE(data.m_nWcsCapacity, 41) << "both arrays grow";
  EXPECT_EQ(std::u16string(u"\u3042"), data.PeekWcs(40)) << "converted on demand";
  EXPECT_EQ(nullptr, data.PeekStr(3)) << "an empty slot";
  EXPECT_EQ(nullptr, data.PeekStr(41));
  ASSERT_EQ(1, data.SetWcs(40, u"x"));
  EXPECT_STREQ("x", data.PeekStr(40)) << "a new UTF-16 form drops the old UTF-8 one";
  // Appending uses the slot after the last one, so these two strings land in 41 and 42. The length
  // given limits the copy: 2 of "abcdef" is "ab".
  data.AppendLenStr("abcdef", 2);
  EXPECT_STREQ("ab", data.PeekStr(41));
  data.AppendLenWcs(u"xyz", 1);
  EXPECT_EQ(std::u16string(u"x"), data.PeekWcs(42));
  data.SetInt(20, 5);
  EXPECT_EQ(21, data.GetIntCount());
  EXPECT_EQ(0, data.GetInt(19)) << "new entries are zero";
  data.Clear();
  EXPECT_EQ(0, data.GetStrCount());
  EXPECT_EQ(0, data.GetIntCount());
}

}  // namespace
