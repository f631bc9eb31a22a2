// The tables that support the blocks: reading codes, one-sound and
// two-sound tables and the part-of-speech order table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dic/dic_bytes.h"
#include "dic/dic_code.h"
#include "dic/dic_error.h"
#include "dic/dic_hin_or_tbl.h"
#include "dic/dic_ichion.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_nion.h"
#include "dic/quib_file.h"
#include "reading_codes.h"
#include "support/host_fixture.h"

namespace {

using quibtest::B;

// Members are built in declaration order, so dic_ must stay ahead of file_, whose initializer
// calls dic_.mng().
class DicTablesTest : public ::testing::Test {
 protected:
  // A file of `bytes` opened for reading and writing.
  void OpenWith(const std::vector<BYTE>& bytes) {
    // A test may call this more than once. The new bytes go to the same path, and file_ is closed
    // before it is opened again, so the next Read starts on a fresh handle. On the first call
    // Close runs on a file that was never opened, and its result is not looked at.
    quibtest::WriteBytes(Path(), bytes);
    file_.Close();
    // A failed ASSERT leaves only this helper, and the calling test runs on with a file that is
    // not open.
    ASSERT_EQ(1, file_.Open(B(Path()), DIC_ACCESS_READWRITE));
  }
  std::vector<BYTE> Bytes() { return quibtest::ReadBytes(Path()); }
  std::string Path() { return dic_.User("tables.dic"); }

  quibtest::DicFolders dic_;
  CQuibFile file_{dic_.mng(), 0, kDicVersionStandard};
  quibtest::ReadingCodes codes_;
};

TEST_F(DicTablesTest, TheReadingCodeTableIsReadAndAnyTableThatIsNoPermutationIsRefused) {
  std::vector<BYTE> image = quibtest::ReadingCodeImage();
  // The table sits at bytes 256 to 767, 256 codes of two bytes each, so the test also proves that
  // Read honours its offset.
  std::vector<BYTE> bytes(1024, 0);
  std::copy(image.begin(), image.end(), bytes.begin() + 256);
  OpenWith(bytes);
  CDicCode code;
  ASSERT_EQ(1, code.Read(file_, 256, 512));
  EXPECT_EQ(1, code.GetDicCode(0xFD));
  EXPECT_EQ(4, code.GetDicCode(0xB1));
  EXPECT_EQ(256, code.GetDicCode(0xA0));
  EXPECT_EQ(image, std::vector<BYTE>(code.GetData(), code.GetData() + 512));

  const struct {
    const char* name;
    int byte;
    WORD value;
  } damages[] = {{"a code above 256", 0x41, 257},
                 {"two bytes with one code", 0x41, 4},
                 {"no code for the end mark", 0xFD, 0}};
  // Each round damages one code in a fresh copy of the good file. The code of byte 0x41 is at 256
  // + 2 * 0x41 = 386, high byte first. The value 4 is a duplicate because 0xB1 already has it, as
  // checked above.
  for (const auto& d : damages) {
    std::vector<BYTE> damaged = bytes;
    Word2Byte_BE(d.value, &damaged[256 + 2 * d.byte]);
    OpenWith(damaged);
    CDicCode other;
    // The object holds good codes before the failing Read, so the last check can tell that a
    // refused table replaces nothing: 0xB1 still answers 4.
    other.SetDicCode(image.data());
    // Cleared first, so the error checked below can only come from this Read.
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, other.Read(file_, 256, 512)) << d.name;
    EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError()) << d.name;
    EXPECT_EQ(4, other.GetDicCode(0xB1)) << d.name << ": the codes held stay";
  }
  EXPECT_EQ(0, code.Read(file_, 256, 511)) << "an area too small for the table";
}

TEST_F(DicTablesTest, TheOneSoundTableIsWrittenOnlyWhenAnEntryChanged) {
  // The 0xEE fill makes any written byte visible, both inside the area and past its end.
  OpenWith(std::vector<BYTE>(1024, 0xEE));
  CDicIchion ichion;
  // Both calls store what a new table already holds, so neither counts as a change and Write
  // succeeds without touching the file.
  ichion.ChangeIchion(0xB1, kDicIchionNone);
  ichion.ChangeAppInfo(0xB1, 0);
  ASSERT_EQ(1, ichion.Write(file_, 0, 768));
  EXPECT_EQ(std::vector<BYTE>(1024, 0xEE), Bytes()) << "nothing changed, nothing written";

  ichion.ChangeIchion(0xB1, 0x0102);
  ichion.ChangeAppInfo(0xB2, 0x40);
  // 768 bytes are 256 info bytes followed by 256 two-byte values. The value of 0xB1 lands at 256 +
  // 2 * 177 = 610 with its high byte first.
  ASSERT_EQ(1, ichion.Write(file_, 0, 768));
  std::vector<BYTE> bytes = Bytes();
  EXPECT_EQ(0x40, bytes[0xB2]);
  EXPECT_EQ(0x01, bytes[256 + 2 * 0xB1]);
  EXPECT_EQ(0x02, bytes[256 + 2 * 0xB1 + 1]);
  // 0xB2 was given an info byte only, so its value is still the one that stands for no record.
  EXPECT_EQ(0xFF, bytes[256 + 2 * 0xB2]) << "no record";
  // The first byte after the 768-byte area keeps the fill.
  EXPECT_EQ(0xEE, bytes[768]);

  CDicIchion read;
  ASSERT_EQ(1, read.Read(file_, 0, 768));
  EXPECT_EQ(0x0102, read.GetIchion(0xB1));
  EXPECT_EQ(0x40, read.GetAppInfo(0xB2));
  EXPECT_EQ(kDicIchionNone, read.GetIchion(0x41));
}

TEST_F(DicTablesTest, TwoSoundEntriesAreReplacedFreedAndReused) {
  CDicNion nion;
  ASSERT_EQ(1, nion.Init());
  ASSERT_EQ(1, nion.Append(B("\xB1\xB2"), codes_, 5, 0x10, 0));
  // The same reading again overwrites value, info and flag in place, so the search below finds 6,
  // 0x20 and 1 and the count stays at 1.
  ASSERT_EQ(1, nion.Append(B("\xB1\xB2"), codes_, 6, 0x20, 1));
  EXPECT_EQ(1, nion.GetNionKosu()) << "one entry for one reading";
  WORD value = 0;
  BYTE info = 0;
  int flag = 0;
  ASSERT_EQ(1, nion.Search(B("\xB1\xB2"), codes_, value, info, flag));
  EXPECT_EQ(6, value);
  EXPECT_EQ(0x20, info);
  EXPECT_EQ(1, flag);

  ASSERT_EQ(1, nion.Append(B("\xB5\xB6"), codes_, 7, 0, 0));
  // This is the first of two entries. Lowering the count would cut off the entry behind it, so the
  // slot is only marked free and the count stays at 2.
  ASSERT_EQ(1, nion.Delete(B("\xB1\xB2"), codes_));
  EXPECT_EQ(2, nion.GetNionKosu()) << "an earlier entry leaves a free entry";
  EXPECT_EQ(0, nion.Search(B("\xB1\xB2"), codes_, value, info, flag));
  // The new reading takes the slot freed above, which leaves \xB5\xB6 as the last entry. The next
  // Delete depends on that order.
  ASSERT_EQ(1, nion.Append(B("\xB3\xB4"), codes_, 8, 0, 0));
  EXPECT_EQ(2, nion.GetNionKosu()) << "the free entry is reused";
  EXPECT_EQ(2, nion.GetBc().GetLinkIndexMax()) << "node 0 records the count";

  ASSERT_EQ(1, nion.Delete(B("\xB5\xB6"), codes_));
  EXPECT_EQ(1, nion.GetNionKosu()) << "deleting the last entry lowers the count";
  // Deleting a reading that was never added reports success, so a return of 1 does not prove that
  // an entry was there.
  ASSERT_EQ(1, nion.Delete(B("\xB7\xB8"), codes_)) << "a reading without an entry";
  ASSERT_EQ(1, nion.Search(B("\xB3\xB4"), codes_, value, info, flag));
  EXPECT_EQ(8, value);
}

TEST_F(DicTablesTest, TheTwoSoundTableGrowsWhileEntriesAreAdded) {
  CDicNion nion;
  ASSERT_EQ(1, nion.Init());
  int added = 0;
  // 0xB1 to 0xDD are 45 bytes, which gives 45 * 45 = 2025 different readings. Values repeat from 0
  // to 99, so the last reading holds 2024 % 100 = 24.
  for (int a = 0xB1; a <= 0xDD; ++a) {
    for (int b = 0xB1; b <= 0xDD; ++b) {
      std::string reading = {static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(1, nion.Append(B(reading), codes_, static_cast<WORD>(added % 100), 1, 0));
      ++added;
    }
  }
  EXPECT_EQ(added, nion.GetNionKosu());
  EXPECT_GT(nion.GetNionDaSize(), 8192) << "the double array outgrew its first buffer";
  WORD value = 0;
  BYTE info = 0;
  int flag = 0;
  ASSERT_EQ(1, nion.Search(B("\xDD\xDD"), codes_, value, info, flag));
  EXPECT_EQ((added - 1) % 100, value);
}

TEST_F(DicTablesTest, ATwoSoundAreaTooSmallForItsEntriesLosesTheEntriesAndTheirKeys) {
  OpenWith(std::vector<BYTE>(4096, 0));
  CDicNion nion;
  ASSERT_EQ(1, nion.Init());
  ASSERT_EQ(1, nion.Append(B("\xB1\xB2"), codes_, 1, 0, 0));
  ASSERT_EQ(1, nion.Append(B("\xB3\xB4"), codes_, 2, 0, 0));
  ASSERT_EQ(1, nion.Append(B("\xB5\xB6"), codes_, 3, 0, 0));
  // One byte less than the table needs is refused as a whole.
  EXPECT_EQ(0, nion.Write(file_, 0, nion.GetTableSize() - 1)) << "it does not fit its area";
  ASSERT_EQ(1, nion.Write(file_, 0, 1024));
  std::vector<BYTE> bytes = Bytes();
  // The size of the double array is also the offset of the values. They take two bytes each, high
  // byte first, so the third value, 3, ends at bcSize + 5.
  DWORD bcSize = nion.GetNionDaSize();
  EXPECT_EQ(0, bytes[bcSize]) << "the values follow the double array";
  EXPECT_EQ(3, bytes[bcSize + 5]);

  CDicNion read;
  // The expected count is given before Read, which then lowers it to what the area can hold.
  read.SetNionKosu(3);
  // Six bytes remain after the double array. An entry takes three, two for the value and one for
  // the info, so only 6 / 3 = 2 of the 3 entries survive.
  ASSERT_EQ(1, read.Read(file_, 0, bcSize + 2 * 3));
  EXPECT_EQ(2, read.GetNionKosu()) << "the area holds two entries of three bytes";
  WORD value = 0;
  BYTE info = 0;
  int flag = 0;
  EXPECT_EQ(1, read.Search(B("\xB3\xB4"), codes_, value, info, flag));
  EXPECT_EQ(0, read.Search(B("\xB5\xB6"), codes_, value, info, flag));
  // The double array in the file still had this key. Had Read left it in place, it would name an
  // entry beyond the count; instead the reading is added as new and the count returns to 3.
  ASSERT_EQ(1, read.Append(B("\xB5\xB6"), codes_, 9, 0, 0));
  EXPECT_EQ(3, read.GetNionKosu()) << "the dropped key is inserted anew";

  CDicNion small;
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, small.Read(file_, 0, bcSize - 4)) << "an area smaller than its double array";
  EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError());
}

TEST_F(DicTablesTest, OrderEntriesAreSharedAndGrowInSteps) {
  CDicHinOrTbl table;
  // Starts at 99 so that the 0 checked below must have been set by the call.
  DWORD n = 99;
  const BYTE first[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(1, table.AddHinOr(n, first));
  EXPECT_EQ(0U, n);
  ASSERT_EQ(1, table.AddHinOr(n, first));
  EXPECT_EQ(0U, n) << "an equal summary shares the entry";
  EXPECT_EQ(1U, table.GetHinOrKosu());
  EXPECT_EQ(256U * 5, table.GetSize());
  for (DWORD i = 1; i < 257; ++i) {
    // The low and high byte of i make each summary different: 256 gives {0, 1, 0, 0, 0xFF}. The
    // last byte keeps them all apart from `first`, so no entry is shared and each gets the next
    // number.
    BYTE summary[5] = {static_cast<BYTE>(i), static_cast<BYTE>(i >> 8), 0, 0, 0xFF};
    ASSERT_EQ(1, table.AddHinOr(n, summary));
    ASSERT_EQ(i, n);
  }
  EXPECT_EQ(512U * 5, table.GetSize()) << "the 257th entry grows the buffer to 512";
  BYTE out[5] = {};
  ASSERT_EQ(1, table.GetHinOr(0, out));
  EXPECT_EQ(0, memcmp(out, first, 5)) << "entries keep their bytes across the growth";
  // Entries 0 to 256 exist, so 257 equals the count and is the first number refused.
  EXPECT_EQ(0, table.GetHinOr(257, out)) << "beyond the count";
}

TEST_F(DicTablesTest, AnOrderTableOfWidth4IsWidenedTo5WithZeroFifthBytes) {
  std::vector<BYTE> bytes(1024, 0);
  const BYTE rows[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  for (int i = 0; i < 3; ++i) std::copy(rows[i], rows[i] + 4, bytes.begin() + 100 + 4 * i);
  OpenWith(bytes);
  CDicHinOrTbl table;
  // Width and count are set before Read, since the 12 bytes at offset 100 are bare rows: 3 entries
  // of 4 bytes.
  table.SetHinOrLen(4);
  table.SetHinOrKosu(3);
  ASSERT_EQ(1, table.Read(file_, 100, 12));
  // Filled with 0xEE to show that the fifth byte is written as zero and not merely left alone.
  BYTE out[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  ASSERT_EQ(1, table.GetHinOr(1, out));
  EXPECT_EQ(0, memcmp(out, "\x05\x06\x07\x08\x00", 5)) << "the 4 bytes and a zero";

  // Widening changes how entries are compared: row 2 now matches only with a zero fifth byte, and
  // the same four bytes followed by 1 find nothing.
  ASSERT_EQ(1, table.ExpandHinsiOrLen(5));
  EXPECT_EQ(5U, table.GetHinOrLen());
  DWORD n = 0;
  const BYTE wide[5] = {9, 10, 11, 12, 0};
  ASSERT_EQ(1, table.GetHinOrNo(n, wide));
  EXPECT_EQ(2U, n);
  const BYTE other[5] = {9, 10, 11, 12, 1};
  EXPECT_EQ(0, table.GetHinOrNo(n, other)) << "all 5 bytes count now";
  // Asking for a smaller width succeeds but changes nothing, so callers must read the width back
  // if they need it.
  EXPECT_EQ(1, table.ExpandHinsiOrLen(3)) << "never narrower";
  EXPECT_EQ(5U, table.GetHinOrLen());

  CDicHinOrTbl damaged;
  damaged.SetHinOrLen(5);
  damaged.SetHinOrKosu(3);
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, damaged.Read(file_, 100, 12)) << "three entries of 5 bytes need 15";
  EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError());
}

}  // namespace
