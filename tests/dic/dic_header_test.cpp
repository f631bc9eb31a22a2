/*
 * Checks that dictionary headers and tables keep an exact byte layout in memory and on disk. A
 * 256-byte header image is laid out by hand, then compared with what a header object produces, or
 * put into a file at byte 768, read back, changed and saved. The fixture supplies the folders and
 * file manager for this, and the helpers put big-endian values at fixed positions so that the
 * expected bytes do not come from the header code itself. The file tests write the file first,
 * then open it, then read the header, because later calls use the loaded limits and table entries.
 */
#include "dic/dic_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dic/dic_bytes.h"
#include "dic/quib_file.h"
#include "support/host_fixture.h"

namespace {

// The result points into the string and dies with it. A temporary such as the path in OpenFile
// lives until the end of the full call expression, which is long enough for the call but not for
// keeping the pointer.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.c_str());
}

// Stores the high byte first, so 0x0200 at 92 becomes 02 at byte 92 and 00 at byte 93. The image
// is not enlarged, so both bytes must already lie inside it.
void PutWord(std::vector<BYTE>& image, size_t at, WORD value) { Word2Byte_BE(value, &image[at]); }
// Takes four bytes starting at the position: 0x01020304 at 78 fills bytes 78 to 81 with 01 02 03
// 04.
void PutDword(std::vector<BYTE>& image, size_t at, DWORD value) {
  Dword2Byte_BE(value, &image[at]);
}

// The table list of a new user dictionary with one block-index kilobyte.
const tagDICTABLEENTRY kUserTables[kDicTableCount] = {
    {768, 256},   {1024, 768},  {1792, 512},  {2304, 0}, {3328, 0}, {4352, 0},
    {5376, 0},    {0, 0},       {0, 0},       {0, 0},    {0, 0},    {0, 0},
    {6400, 1024}, {7424, 1024}, {8448, 1024}, {9472, 0},
};

// The 256-byte header of a user dictionary, written out byte by byte.
std::vector<BYTE> UserHeaderImage() {
  // Starting from zeros matters for the gap at bytes 52 to 63, which nothing below fills and which
  // a written header is expected to hold as zeros.
  std::vector<BYTE> image(256, 0);
  // Word i lies at byte 2 * i. The entry width 5 is word 6 at byte 12, the limits 8192, 6144 and
  // 20480 are words 9 to 11, and the user flag is word 22 at byte 44.
  const WORD fixed[26] = {32,     100,    19,     8,      253,    32,     5,      0xFFFF, 0xFFFF,
                          8192,   6144,   20480,  0x7FFF, 0x2001, 0x3001, 0x1001, 0x1002, 0x1003,
                          0x1101, 0x1201, 0x1301, 0x10FF, 1,      255,    20,     0};
  for (int i = 0; i < 26; ++i) PutWord(image, 2 * i, fixed[i]);
  // The changeable part starts here, at byte 64, with the table count. GetData produces this part,
  // while GetROData produces the fixed words above.
  PutWord(image, 64, 16);
  PutWord(image, 66, 0);
  PutWord(image, 68, 3);
  PutWord(image, 70, 1);
  PutWord(image, 72, 1000);
  PutWord(image, 74, 800);
  PutWord(image, 76, 3000);
  PutDword(image, 78, 0x01020304);
  PutDword(image, 82, 5);
  PutDword(image, 86, 6);
  PutWord(image, 90, 1);
  PutWord(image, 92, 0x0200);
  PutWord(image, 94, 7);
  // Gives the reserved bytes 96 to 127 the distinct values 0xA0 to 0xBF, so that losing or
  // shifting them between a read and a write shows up in a comparison.
  for (int i = 0; i < 32; ++i) image[96 + i] = static_cast<BYTE>(0xA0 + i);
  // An entry takes eight bytes, the offset and then the size. Entry 13 thus starts at 128 + 104 =
  // 232, and the sixteenth entry ends exactly at byte 256.
  for (int n = 0; n < kDicTableCount; ++n) {
    PutDword(image, 128 + 8 * n, kUserTables[n].dwOffset);
    PutDword(image, 128 + 8 * n + 4, kUserTables[n].dwSize);
  }
  return image;
}

// Copies the bytes from `from` up to but not including `from + size`. There is no range check, so
// the range must lie inside the vector.
std::vector<BYTE> Slice(const std::vector<BYTE>& bytes, size_t from, size_t size) {
  return std::vector<BYTE>(bytes.begin() + static_cast<long>(from),
                           bytes.begin() + static_cast<long>(from + size));
}

class DicHeaderTest : public ::testing::Test {
 protected:
  // A file of 1024 bytes whose header area holds `header`.
  void WriteFile(const std::string& name, const std::vector<BYTE>& header) {
    // The filler 0x11 makes a stray write outside the header visible. A header of 256 bytes at 768
    // ends exactly at the file's end, so a longer one would overrun this buffer.
    std::vector<BYTE> bytes(1024, 0x11);
    memcpy(&bytes[kDicHeaderOffset], header.data(), header.size());
    quibtest::WriteBytes(dic_.User(name), bytes);
  }
  // Opens for reading and writing, since most callers save something afterwards. The file must
  // already have been written, and callers assert the result before using it.
  bool OpenFile(CQuibFile& file, const std::string& name) {
    return file.Open(U(dic_.User(name)), DIC_ACCESS_READWRITE) == 1;
  }

  // GoogleTest builds a new fixture object for each test, so this object is not shared between
  // them. Files opened as locals in a test body are closed before it is destroyed.
  quibtest::DicFolders dic_;
};

TEST_F(DicHeaderTest, ANewUserDictionaryHeaderIsByteExact) {
  CDicHeader header;
  // Set before Init on purpose: the check below shows that initialising the header does not reset
  // this word. The other fixed words in the expected image are not set by the test and come from
  // the header object.
  header.SetFixedWord(DICHDR_USER_FLAG, 1);
  ASSERT_EQ(1, header.Init());
  EXPECT_EQ(1, header.GetFixedWord(DICHDR_USER_FLAG)) << "Init keeps the user flag";
  header.SetDicTableCtr(16);
  ASSERT_EQ(1, header.SetHinOrKosu(0));
  ASSERT_EQ(1, header.SetBlockKosu(3));
  ASSERT_EQ(1, header.SetBlockNoTop(1));
  ASSERT_EQ(1, header.SetBcSizeMax(1000));
  ASSERT_EQ(1, header.SetBtLinkSizeMax(800));
  ASSERT_EQ(1, header.SetTailSizeMax(3000));
  header.SetTimeInfo(0x01020304);
  header.SetDicTime(5, 6);
  header.SetUpdateFlag(1);
  header.SetNionDaSize(0x0200);
  header.SetNionKosu(7);
  for (int n = 0; n < kDicTableCount; ++n) {
    header.SetTableEntry(n, kUserTables[n].dwOffset, kUserTables[n].dwSize);
  }
  BYTE image[256] = {};
  // The two calls fill one image together: the fixed words at the front, then the changeable part
  // from byte 64. Neither alone gives a complete header.
  header.GetROData(image);
  header.GetData(image);
  std::vector<BYTE> expected = UserHeaderImage();
  for (int i = 96; i < 128; ++i) expected[i] = 0;  // a new header has no reserved bytes
  EXPECT_EQ(expected, std::vector<BYTE>(image, image + 256));
}

// The stored image carries non-zero reserved bytes, so equality after the round trip also shows
// that bytes without a setter of their own survive reading and writing.
TEST_F(DicHeaderTest, ReadAndWrittenBackIsByteExact) {
  WriteFile("a.dic", UserHeaderImage());
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_TRUE(OpenFile(file, "a.dic"));
  CDicHeader header;
  ASSERT_EQ(1, header.Read(file, kDicHeaderOffset, kDicHeaderSize));
  EXPECT_EQ(16, header.GetDicTableCtr());
  EXPECT_EQ(3, header.GetBlockKosu());
  EXPECT_EQ(0x01020304u, header.GetTimeInfo());
  EXPECT_EQ(1, header.GetUpdateFlag());
  EXPECT_EQ(7424u, header.GetTableOffset(DICTBL_HINOR));
  EXPECT_EQ(1, header.GetFixedWord(DICHDR_USER_FLAG));
  ASSERT_EQ(1, header.WriteAll(file, kDicHeaderOffset, kDicHeaderSize));
  ASSERT_EQ(1, file.Close());
  std::vector<BYTE> bytes = quibtest::ReadBytes(dic_.User("a.dic"));
  EXPECT_EQ(UserHeaderImage(), Slice(bytes, kDicHeaderOffset, 256));
  EXPECT_EQ(std::vector<BYTE>(768, 0x11), Slice(bytes, 0, 768)) << "nothing else written";
}

TEST_F(DicHeaderTest, SavingTheHeaderLeavesTheFixedPartOnDisk) {
  std::vector<BYTE> stored = UserHeaderImage();
  // Overwrites the whole fixed part, limits included, with a value that is easy to recognise. The
  // limits are then read as 0x7777, or 30583, so the block count 9 set below is still accepted.
  for (int i = 0; i < 64; ++i) stored[i] = 0x77;
  WriteFile("a.dic", stored);
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_TRUE(OpenFile(file, "a.dic"));
  CDicHeader header;
  ASSERT_EQ(1, header.Read(file, kDicHeaderOffset, kDicHeaderSize));
  header.SetBlockKosu(9);
  header.SetFixedWord(DICHDR_USER_FLAG, 0);
  // The header acts both as the directory that gives the position, entry 0 at 768, and as the
  // table being saved. This path stores the block count at byte 68 but skips the first 64 bytes,
  // so the cleared user flag stays in memory for now.
  ASSERT_EQ(1, header.SetDicTable(file, header, DICTBL_HEADER)) << "the header as its own table 0";
  std::vector<BYTE> bytes = quibtest::ReadBytes(dic_.User("a.dic"));
  EXPECT_EQ(std::vector<BYTE>(64, 0x77), Slice(bytes, kDicHeaderOffset, 64));
  EXPECT_EQ(9, Byte2Word_BE(&bytes[kDicHeaderOffset + 68]));

  // Changes one fixed word in memory. WriteAll then stores three kinds of word: this new 32, the
  // untouched 0x7777, and the user flag that was cleared before the earlier save.
  header.SetFixedWord(0, 32);
  ASSERT_EQ(1, header.WriteAll(file, kDicHeaderOffset, kDicHeaderSize));
  bytes = quibtest::ReadBytes(dic_.User("a.dic"));
  EXPECT_EQ(32, Byte2Word_BE(&bytes[kDicHeaderOffset])) << "WriteAll writes the fixed part";
  EXPECT_EQ(0x7777, Byte2Word_BE(&bytes[kDicHeaderOffset + 2])) << "as it was read";
  EXPECT_EQ(0, Byte2Word_BE(&bytes[kDicHeaderOffset + 44])) << "with the user flag from memory";
  // The 26 fixed words end at byte 52. WriteAll fills the 12 bytes up to 64 with zeros, replacing
  // the 0x77 that was there.
  EXPECT_EQ(std::vector<BYTE>(12, 0), Slice(bytes, kDicHeaderOffset + 52, 12));
}

TEST_F(DicHeaderTest, TheTableCountDecidesHowManyEntriesMove) {
  CDicHeader header;
  // Gives each entry its own values, entry 15 being 115 and 215, so that an entry left over from
  // here can be told from one loaded from an image.
  for (int n = 0; n < kDicTableCount; ++n) header.SetTableEntry(n, 100 + n, 200 + n);

  std::vector<BYTE> none = UserHeaderImage();
  PutWord(none, 64, 0);
  header.SetData(none.data());
  EXPECT_EQ(100u, header.GetTableOffset(0)) << "a count of 0 loads no entries";
  EXPECT_EQ(215u, header.GetTableSize(15));
  BYTE out[256];
  // With 0xFF everywhere, a zero in the table list must have been written by GetData, and a
  // remaining 0xFF marks a byte it did not touch.
  memset(out, 0xFF, sizeof out);
  header.GetData(out);
  EXPECT_EQ(std::vector<BYTE>(128, 0), std::vector<BYTE>(out + 128, out + 256))
      << "and writes none";
  EXPECT_EQ(0xFF, out[0]) << "GetData leaves the fixed part of the buffer alone";

  std::vector<BYTE> many = UserHeaderImage();
  // Forty entries of eight bytes would run from 128 to 448, far past the 256-byte image. The cap
  // at 16 keeps loading and writing inside it, although the word at 64 still says 40.
  PutWord(many, 64, 40);
  header.SetData(many.data());
  EXPECT_EQ(9472u, header.GetTableOffset(15)) << "a count above 16 loads 16";
  header.GetData(out);
  EXPECT_EQ(40, Byte2Word_BE(out + 64)) << "the count itself is carried";
  EXPECT_EQ(Slice(UserHeaderImage(), 128, 128), std::vector<BYTE>(out + 128, out + 256));
  // Index 16 is one past the last entry: the getter answers 0 and the setter refuses, so neither
  // reaches outside the list.
  EXPECT_EQ(0u, header.GetTableOffset(16));
  EXPECT_EQ(0, header.SetTableEntry(16, 1, 1));
}

TEST_F(DicHeaderTest, LimitedCountsRefuseValuesAboveTheirLimits) {
  CDicHeader header;
  EXPECT_EQ(1, header.SetBlockKosu(0xFFFF)) << "equal to the default limit";
  // The value arrives wider than a WORD, so 65536 is refused rather than cut down to 0 when
  // stored.
  EXPECT_EQ(0, header.SetBlockKosu(0x10000));
  EXPECT_EQ(0xFFFF, header.GetBlockKosu());
  // Limits are inclusive: 8192 is stored, 8193 is refused and leaves 8192 in place.
  EXPECT_EQ(1, header.SetBcSizeMax(8192));
  EXPECT_EQ(0, header.SetBcSizeMax(8193));
  EXPECT_EQ(8192, header.GetBcSizeMax()) << "the old value stays";
  EXPECT_EQ(0, header.SetBtLinkSizeMax(6145));
  EXPECT_EQ(0, header.SetTailSizeMax(20481));
  EXPECT_EQ(1, header.SetTailSizeMax(20480));

  // The limits come from the file's fixed part.
  std::vector<BYTE> image = UserHeaderImage();
  // Byte 16 is fixed word 8. Loading the image replaces the limit of 0xFFFF by 100, so the
  // following 101 fails and 100 passes.
  PutWord(image, 16, 100);
  header.SetData(image.data());
  EXPECT_EQ(0, header.SetBlockNoTop(101));
  EXPECT_EQ(1, header.SetBlockNoTop(100));

  CDicHeader13 older;
  EXPECT_EQ(1, older.SetBlockKosu(2048));
  EXPECT_EQ(0, older.SetBlockKosu(2049)) << "the older header's block limit";
  EXPECT_EQ(0, older.SetTailSizeMax(12289));
}

TEST_F(DicHeaderTest, GrowingATableMovesTheAreasBehindIt) {
  CDicHeader header;
  for (int n = 0; n < kDicTableCount; ++n) {
    header.SetTableEntry(n, kUserTables[n].dwOffset, kUserTables[n].dwSize);
  }
  // A table grows as soon as the value reaches its size, not when it exceeds it. For 1024 bytes,
  // 1023 changes nothing and 1024 adds 1024 bytes, which moves tables 14 and 15 from 8448 and 9472
  // to 9472 and 10496.
  EXPECT_EQ(0, header.CheckTopBlockMove(1023, DICTBL_HINOR)) << "room of 1024 bytes is enough";
  EXPECT_EQ(1024u, header.GetTableSize(DICTBL_HINOR));
  EXPECT_EQ(1, header.CheckTopBlockMove(1024, DICTBL_HINOR));
  EXPECT_EQ(2048u, header.GetTableSize(DICTBL_HINOR));
  EXPECT_EQ(7424u, header.GetTableOffset(DICTBL_HINOR));
  EXPECT_EQ(9472u, header.GetTableOffset(DICTBL_BLOCK_INFO));
  EXPECT_EQ(10496u, header.GetTableOffset(DICTBL_BLOCK_AREA));
  EXPECT_EQ(6400u, header.GetTableOffset(DICTBL_NION)) << "areas in front stay";

  // Even for 5000 one call adds a single step of 1024 bytes, giving 2048. The tables behind move
  // by that step on top of the earlier growth, so the block area goes from 10496 to 11520.
  EXPECT_EQ(1, header.CheckTopBlockMove(5000, DICTBL_NION));
  EXPECT_EQ(2048u, header.GetTableSize(DICTBL_NION));
  EXPECT_EQ(8448u, header.GetTableOffset(DICTBL_HINOR));
  EXPECT_EQ(11520u, header.GetTableOffset(DICTBL_BLOCK_AREA));
  EXPECT_EQ(0, header.CheckTopBlockMove(100000, DICTBL_CODE)) << "only 12, 13 and 14 grow";
  EXPECT_EQ(0, header.CheckTopBlockMove(100000, DICTBL_BLOCK_AREA));

  // The older layout keeps its growing tables in the order 9, 6, 7, 8.
  CDicHeader13 older;
  older.SetTableEntry(DICTBL13_NION, 1000, 1024);
  older.SetTableEntry(DICTBL13_HINOR, 2024, 1024);
  older.SetTableEntry(DICTBL13_BLOCK_INFO, 3048, 1024);
  older.SetTableEntry(DICTBL13_BLOCK_AREA, 4072, 0);
  // Growing the first table of this order shifts the three behind it by 1024: 2024 to 3048, 3048
  // to 4072 and 4072 to 5096. Moving by table number instead would miss that table 9 lies in front
  // of 6.
  EXPECT_EQ(1, older.CheckTopBlockMove(1024, DICTBL13_NION));
  EXPECT_EQ(3048u, older.GetTableOffset(DICTBL13_HINOR));
  EXPECT_EQ(4072u, older.GetTableOffset(DICTBL13_BLOCK_INFO));
  EXPECT_EQ(5096u, older.GetTableOffset(DICTBL13_BLOCK_AREA));
  EXPECT_EQ(0, older.CheckTopBlockMove(100000, DICTBL_BLOCK_INFO));
}

TEST_F(DicHeaderTest, TheOlderHeaderReadsItsShorterFixedPart) {
  std::vector<BYTE> image = UserHeaderImage();
  // Byte 46 is word 23, while the older header stops after word 22, the user flag at byte 44.
  // Asking it for the later word gives 0, not 0xABCD. The changeable part is still read from the
  // same place, as the update flag shows.
  PutWord(image, 46, 0xABCD);  // not part of the older fixed part
  CDicHeader13 older;
  older.SetData(image.data());
  EXPECT_EQ(1, older.GetFixedWord(DICHDR_USER_FLAG));
  EXPECT_EQ(0, older.GetFixedWord(DICHDR_SYSDIC_TYPE));
  EXPECT_EQ(1, older.GetUpdateFlag());
  BYTE fixed[52];
  memset(fixed, 0xEE, sizeof fixed);
  older.GetROData(fixed);
  EXPECT_EQ(0xEE, fixed[46]) << "23 words only";
}

TEST_F(DicHeaderTest, EntryWidthIsWrittenOnlyWhenItDiffers) {
  WriteFile("a.dic", UserHeaderImage());
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_TRUE(OpenFile(file, "a.dic"));
  CDicHeader header;
  ASSERT_EQ(1, header.Read(file, kDicHeaderOffset, kDicHeaderSize));
  // With writes made to fail, a result of 1 proves that none was tried: the width in memory equals
  // the 5 in the file. The failure must be switched off again before the real write below.
  dic_.fixture().host().FailWritesFrom(1);
  EXPECT_EQ(1, header.WriteHinOrLen(file)) << "equal: no write at all";
  dic_.fixture().host().FailWritesFrom(0);
  header.SetFixedWord(DICHDR_HINOR_WIDTH, 6);
  EXPECT_EQ(1, header.WriteHinOrLen(file));
  std::vector<BYTE> bytes = quibtest::ReadBytes(dic_.User("a.dic"));
  EXPECT_EQ(6, Byte2Word_BE(&bytes[kDicHeaderOffset + 12]));
}

TEST_F(DicHeaderTest, TablesAreReadAndWrittenAtTheirListedPlaces) {
  // The size of 2048 is chosen by the table list: table 1 occupies 1024 to 1791 and fits, while
  // table 2 would end at 1792 + 512 = 2304 and cannot be read.
  std::vector<BYTE> bytes(2048, 0);
  std::vector<BYTE> header = UserHeaderImage();
  memcpy(&bytes[kDicHeaderOffset], header.data(), header.size());
  // Steps of 7 modulo 256 make neighbouring bytes differ, so data read from a shifted position
  // does not compare equal.
  for (int i = 0; i < 768; ++i) bytes[1024 + i] = static_cast<BYTE>(i * 7);
  quibtest::WriteBytes(dic_.User("a.dic"), bytes);
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_TRUE(OpenFile(file, "a.dic"));
  CDicHeader dicHeader;
  ASSERT_EQ(1, dicHeader.Read(file, kDicHeaderOffset, kDicHeaderSize));
  CDicTable ichion;
  ASSERT_EQ(1, dicHeader.GetDicTable(file, ichion, DICTBL_ICHION));
  ASSERT_EQ(768u, ichion.GetSize());
  EXPECT_EQ(0, memcmp(&bytes[1024], ichion.GetData(), 768));
  EXPECT_EQ(0, ichion.IsCurrentFormat()) << "the file is not of the plain format";
  ichion.GetData()[0] = 0x5A;
  ASSERT_EQ(1, dicHeader.SetDicTable(file, ichion, DICTBL_ICHION));
  EXPECT_EQ(0x5A, quibtest::ReadBytes(dic_.User("a.dic"))[1024]);
  CDicTable code;
  EXPECT_EQ(0, dicHeader.GetDicTable(file, code, DICTBL_CODE)) << "table 2 runs past the file";
  EXPECT_EQ(0, dicHeader.GetDicTable(file, code, kDicTableCount));
}

// A table whose content a test can mark as changed.
class ChangingTable : public CDicTable {
 public:
  // Sets the inherited flag without touching the buffer, which lets the test below follow the flag
  // through a refused and a successful write.
  void Change() { m_bChanged = 1; }
};

TEST_F(DicHeaderTest, TableBufferAllocationAndFlags) {
  ChangingTable table;
  ASSERT_EQ(1, table.AllocData(64));
  BYTE* buffer = table.GetData();
  memset(buffer, 0x33, 64);
  // Asking for less than the buffer holds keeps both the address and the size of 64, and clears
  // all 64 bytes rather than the 16 asked for.
  ASSERT_EQ(1, table.AllocData(16));
  EXPECT_EQ(buffer, table.GetData()) << "a smaller size keeps the buffer";
  EXPECT_EQ(64u, table.GetSize());
  EXPECT_EQ(std::vector<BYTE>(64, 0), std::vector<BYTE>(buffer, buffer + 64)) << "all zeroed";

  WriteFile("a.dic", UserHeaderImage());
  CQuibFile file(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_TRUE(OpenFile(file, "a.dic"));
  table.Change();
  // The qualified name calls the base class version directly. The refused write must leave the
  // changed flag set, or unsaved data would look saved.
  EXPECT_EQ(0, table.CDicData::Write(file, 0, 65)) << "more than the buffer holds";
  EXPECT_EQ(1, table.IsChanged());
  EXPECT_EQ(1, table.Write(file, 0, 64));
  EXPECT_EQ(0, table.IsChanged()) << "a successful write clears the changed flag";
  EXPECT_EQ(0, table.CDicData::Read(file, 0, 65)) << "more than the buffer holds";

  // Drops the buffer, so the size is 0. The later Read of 32 bytes succeeds on this emptied table,
  // so it provides its own buffer, unlike the base class Read that was refused above.
  ASSERT_EQ(1, table.Init());
  EXPECT_EQ(0, table.IsDataExist());
  EXPECT_EQ(0u, table.GetSize());

  // Reading a plain dictionary sets the current-format flag.
  std::vector<BYTE> plain(1024, 0);
  // The one byte that is not zero. With it the file counts as plain, whereas the zero-filled file
  // of the previous test does not.
  plain[19] = 0xA0;
  quibtest::WriteBytes(dic_.User("plain.dic"), plain);
  CQuibFile plainFile(dic_.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, plainFile.Open(U(dic_.User("plain.dic")), DIC_ACCESS_READ));
  ASSERT_EQ(1, table.Read(plainFile, 0, 32));
  EXPECT_EQ(1, table.IsCurrentFormat());
}

}  // namespace
