// The co-occurrence learning buffer: entry layout, kinds and orders, the
// area's overflow, and the buffer read back from a file.
#include "dic/kyoki_buf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dic/quib_file.h"
#include "reading_codes.h"
#include "support/host_fixture.h"

namespace {

using quibtest::B;
using Bytes = std::vector<BYTE>;

const WCHAR* W(const std::u16string& s) { return s.c_str(); }

// The buffer's bytes as stored.
Bytes Image(CKyokiBuf& buf) { return Bytes(buf.GetData(), buf.GetData() + kKyokiBufSize); }

TEST(KyokiBuf, ANewBufferCarriesTheMarkAndNoEntries) {
  CKyokiBuf buf;
  ASSERT_EQ(1, buf.Init());
  Bytes image = Image(buf);
  EXPECT_EQ(100, image[0]);
  EXPECT_EQ(Bytes(kKyokiBufSize - 1, 0), Bytes(image.begin() + 1, image.end()));
  EXPECT_EQ(0, buf.IsChanged());
  EXPECT_EQ(0, buf.SearchCatLrn(W(u"a"), W(u"b"), 1));
}

TEST(KyokiBuf, AnEntryStoresTheFirstSortingWordFirstWithLittleEndianSizeAndFlags) {
  CKyokiBuf buf;
  ASSERT_EQ(1, buf.Init());
  // Words of 3 and 4 units: size field 18, 20 bytes in all.
  ASSERT_EQ(1, buf.SetCatLrn(W(u"xyzw"), W(u"abc"), 1));
  Bytes image = Image(buf);
  Bytes entry = {18,
                 0,  // size, little-endian
                 0,
                 'a',
                 0,
                 'b',
                 0,
                 'c',
                 0,
                 0,  // first word, terminated
                 0,
                 'x',
                 0,
                 'y',
                 0,
                 'z',
                 0,
                 'w',  // second word
                 KYOKI_KIND1_REVERSED | KYOKI_KIND2_REVERSED,
                 0};  // flags, little-endian
  EXPECT_EQ(entry, Bytes(image.begin() + 2, image.begin() + 22));
  EXPECT_EQ(0, image[22]) << "a size of 0 ends the entries";
  EXPECT_EQ(1, buf.IsChanged());
}

TEST(KyokiBuf, KindsAndOrdersAnswerByTheirOwnBits) {
  const std::u16string a = u"ab", b = u"ba";  // a sorts before b
  CKyokiBuf buf;
  ASSERT_EQ(1, buf.Init());
  ASSERT_EQ(1, buf.SetCatLrn(W(b), W(a), 1));
  BYTE* flags = nullptr;
  ASSERT_EQ(1, buf.SearchCatLrn(W(a), W(b), 1, &flags));
  EXPECT_EQ(0xA0, flags[0]);
  struct Case {
    const char* name;
    std::u16string first, second;
    BYTE kind;
    int answer;
  } cases[] = {
      {"kind 1 in the order it was set", b, a, 1, 1},
      {"kind 2 in the order it was set (bit 5)", b, a, 2, 1},
      {"kind 1 in stored order (bit 6 clear)", a, b, 1, 0},
      {"kind 2 in stored order (bit 4 clear)", a, b, 2, 0},
      {"any other kind asks as kind 2", b, a, 7, 1},
      {"a pair without an entry", a, u"zz", 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.answer, buf.SearchCatLrn(W(c.first), W(c.second), c.kind)) << c.name;
  }

  ASSERT_EQ(1, buf.SetCatLrn(W(a), W(b), 2));
  EXPECT_EQ(0xB0, flags[0]) << "the bit is added to the same entry";
  EXPECT_EQ(0, buf.SetCatLrn(W(a), W(b), 3)) << "only kinds 1 and 2 are set";
  ASSERT_EQ(1, buf.ReviveCatLrn(W(b), W(a), 1));
  EXPECT_EQ(0x10, flags[0]) << "revival clears bits 7 and 5, the entry stays";
  EXPECT_EQ(0, buf.ReviveCatLrn(W(a), W(u"zz"), 1));
  ASSERT_EQ(1, buf.SetCatLrnAll(W(a), W(b)));
  EXPECT_EQ(0xF0, flags[0]);
  Bytes image = Image(buf);
  EXPECT_EQ(12, image[2]);
  EXPECT_EQ(0, image[2 + 14]) << "still one entry: the next one's size is 0";
}

TEST(KyokiBuf, EqualWordsTakeTheStoredOrder) {
  CKyokiBuf buf;
  ASSERT_EQ(1, buf.Init());
  ASSERT_EQ(1, buf.SetCatLrn(W(u"same"), W(u"same"), 1));
  EXPECT_EQ(1, buf.SearchCatLrn(W(u"same"), W(u"same"), 1));
  BYTE* flags = nullptr;
  ASSERT_EQ(1, buf.SearchCatLrn(W(u"same"), W(u"same"), 1, &flags));
  EXPECT_EQ(0x50, flags[0]);
}

TEST(KyokiBuf, TheAreaDropsItsOldestEntriesAndNeverMatchesACutOffOne) {
  CKyokiBuf buf;
  ASSERT_EQ(1, buf.Init());
  // 46-byte entries (two words of 10 units): 22 of them fill 1012 bytes,
  // the 23rd pushes the first one past the end of the 1022-byte area.
  auto word = [](int n, char16_t c) { return std::u16string(9, c) + char16_t(u'A' + n); };
  for (int n = 0; n < 23; ++n) ASSERT_EQ(1, buf.SetCatLrn(W(word(n, u'p')), W(word(n, u'q')), 2));
  for (int n = 1; n < 23; ++n) {
    EXPECT_EQ(1, buf.SearchCatLrn(W(word(n, u'p')), W(word(n, u'q')), 2)) << "pair " << n;
  }
  EXPECT_EQ(0, buf.SearchCatLrn(W(word(0, u'p')), W(word(0, u'q')), 2))
      << "the oldest pair is cut off at the end and not matched";

  // An entry larger than the area is not made.
  std::u16string huge(300, u'h');
  buf.ClearChgFlag();
  EXPECT_EQ(1, buf.SetCatLrn(W(huge), W(huge), 2));
  EXPECT_EQ(0, buf.SearchCatLrn(W(huge), W(huge), 2));
  EXPECT_EQ(0, buf.IsChanged());
}

TEST(KyokiBuf, DamagedSizesStayInsideTheArea) {
  CKyokiBuf buf;
  ASSERT_EQ(1, buf.Init());
  ASSERT_EQ(1, buf.SetCatLrn(W(u"a"), W(u"b"), 1));
  BYTE* image = buf.GetData();
  // A size that runs past the area ends the walk.
  image[2] = 0xFF;
  image[3] = 0xFF;
  EXPECT_EQ(0, buf.SearchCatLrn(W(u"a"), W(u"b"), 1));
  // A size that does not fit the words is stepped over.
  image[2] = 6;
  image[3] = 0;
  EXPECT_EQ(0, buf.SearchCatLrn(W(u"a"), W(u"b"), 1));
}

class KyokiBufFile : public ::testing::Test {
 protected:
  quibtest::DicFolders dic_;
};

TEST_F(KyokiBufFile, ReadAndWriteKeepTheEntriesAndAWrongMarkEmptiesTheBuffer) {
  std::string path = dic_.User("kyoki.bin");
  quibtest::WriteBytes(path, Bytes(3000, 0x77));
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(B(path), DIC_ACCESS_READWRITE));

  CKyokiBuf buf;
  ASSERT_EQ(1, buf.Read(file, 100, 1024));
  EXPECT_EQ(100, buf.GetData()[0]) << "no mark: taken as empty";
  EXPECT_EQ(0, buf.GetData()[2]);
  EXPECT_EQ(1, buf.IsChanged()) << "and rewritten at the next save";

  ASSERT_EQ(1, buf.SetCatLrn(W(u"one"), W(u"two"), 1));
  ASSERT_EQ(1, buf.Write(file, 100, 1024));
  EXPECT_EQ(0, buf.IsChanged());
  CKyokiBuf back;
  ASSERT_EQ(1, back.Read(file, 100, 1024));
  EXPECT_EQ(0, back.IsChanged());
  EXPECT_EQ(1, back.SearchCatLrn(W(u"one"), W(u"two"), 1));
  EXPECT_EQ(Image(buf), Image(back));

  // A table list that names more than 1024 bytes reads only the buffer;
  // a smaller area is written only as far as it goes.
  ASSERT_EQ(1, back.Read(file, 100, 2000));
  EXPECT_EQ(1, back.SearchCatLrn(W(u"one"), W(u"two"), 1));
  ASSERT_EQ(1, file.Close());
  ASSERT_EQ(1, file.Open(B(path), DIC_ACCESS_READWRITE));
  ASSERT_EQ(1, buf.Write(file, 1200, 16));
  ASSERT_EQ(1, file.Close());
  Bytes bytes = quibtest::ReadBytes(path);
  EXPECT_EQ(0x77, bytes[1200 + 16]) << "nothing past the area";
}

}  // namespace
