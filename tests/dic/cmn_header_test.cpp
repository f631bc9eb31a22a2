/*
 * Checks how a dictionary file's 128-byte header is read, held and written. Two builders give the
 * image a file might hold and the image expected back, so a round trip through a real file shows
 * which bytes survive. A second file, too short for a header, shows that a failed read leaves
 * earlier values in place. The tests of dates, ids and a newly built header work in memory:
 * setters fill the object, and its getters or GetData show the result.
 */
#include "dic/cmn_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dic/quib_file.h"
#include "support/host_fixture.h"

namespace {

// The pointer belongs to s. A temporary passed here lives until the end of the full expression,
// long enough for the Open call around it.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.c_str());
}

// A user dictionary's header as a file might hold it, with junk in every
// byte that no field names.
std::vector<BYTE> StoredHeader() {
  std::vector<BYTE> image(128, 0);
  memcpy(&image[0], "DIC", 3);
  memcpy(&image[8], "QUIB20", 6);
  image[16] = 0xEE;
  image[17] = 0xEE;
  image[18] = 0x00;
  image[19] = 15;
  image[20] = 1;
  image[21] = 0x07;
  image[22] = 0x05;
  image[23] = 0x09;
  for (int i = 24; i < 31; ++i) image[i] = 0x55;
  image[31] = 0;  // readers ignore the mark; writers set it
  // Eight different values, so a swap or shift would show. The written image expects them
  // unchanged, unlike the junk around them.
  for (int i = 0; i < 8; ++i) image[32 + i] = static_cast<BYTE>(0xC1 + i);
  for (int i = 40; i < 60; ++i) image[i] = 0x66;
  image[60] = 0x19;
  image[61] = 0x89;
  image[62] = 0x02;
  image[63] = 0x22;
  // A title of exactly 64 bytes: no room for a terminator.
  for (int i = 0; i < 64; ++i) image[64 + i] = static_cast<BYTE>('A' + i % 26);
  return image;
}

// The same header as written back: named fields as they were, the mark
// set, everything unnamed zero.
std::vector<BYTE> WrittenHeader() {
  std::vector<BYTE> image = StoredHeader();
  image[16] = image[17] = 0;
  for (int i = 24; i < 31; ++i) image[i] = 0;
  image[31] = 1;
  for (int i = 40; i < 60; ++i) image[i] = 0;
  return image;
}

TEST(CmnHeader, AFreshHeaderIsZeroApartFromMarkAndMagic) {
  CCmnHeader header;
  BYTE out[128];
  // Filled with FF so that the zeros found later must have been written by GetData.
  memset(out, 0xFF, sizeof out);
  EXPECT_EQ(out, header.GetData(out));
  std::vector<BYTE> expected(128, 0);
  expected[31] = 1;
  expected[60] = 0x19;
  expected[61] = 0x89;
  expected[62] = 0x02;
  expected[63] = 0x22;
  EXPECT_EQ(expected, std::vector<BYTE>(out, out + 128));
}

TEST(CmnHeader, ReadAndWrittenBackIsByteExactInEveryNamedField) {
  quibtest::DicFolders dic;
  quibtest::WriteBytes(dic.User("a.dic"), StoredHeader());
  CQuibFile file(dic.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(U(dic.User("a.dic")), DIC_ACCESS_READWRITE));
  CCmnHeader header;
  ASSERT_EQ(1, header.Read(file, 0, kCmnHeaderSize));
  EXPECT_EQ(1, header.IsMvDic());
  EXPECT_EQ(1, header.IsQuibDic());
  EXPECT_EQ(15, header.GetVersionWord());
  EXPECT_EQ(1, header.GetBatchNo());
  EXPECT_EQ(0, memcmp(header.GetComment(), &StoredHeader()[64], 64)) << "all 64 bytes kept";
  ASSERT_EQ(1, header.Write(file, 0, kCmnHeaderSize));
  // Closed before the bytes are read back, so that the comparison sees the finished file.
  ASSERT_EQ(1, file.Close());
  EXPECT_EQ(WrittenHeader(), quibtest::ReadBytes(dic.User("a.dic")));
}

TEST(CmnHeader, AFailedReadLeavesTheFields) {
  quibtest::DicFolders dic;
  quibtest::WriteBytes(dic.User("short.dic"), std::vector<BYTE>(100, 'x'));
  CQuibFile file(dic.mng(), 0, kDicVersionStandard);
  ASSERT_EQ(1, file.Open(U(dic.User("short.dic")), DIC_ACCESS_READ));
  CCmnHeader header;
  // Set before the read so that there is a value to lose: IsMvDic must still say 1 after the
  // failure.
  header.SetMVFileID(reinterpret_cast<const BYTE*>("DIC\0\0\0\0\0"));
  EXPECT_EQ(0, header.Read(file, 0, kCmnHeaderSize)) << "100 bytes are not a header";
  EXPECT_EQ(1, header.IsMvDic());
  EXPECT_EQ(0, header.Read(file, 0, 129)) << "more than a header";
}

// Two decimal digits go in a byte: 31 becomes 0x31, not 0x1F. The year keeps its last two digits,
// so 2100 is stored as 00 and the century cannot be recovered.
TEST(CmnHeader, DatesArePackedDecimal) {
  const struct {
    DWORD year, month, day;
    BYTE bcd[3];
  } cases[] = {
      {2007, 5, 9, {0x07, 0x05, 0x09}},
      {1999, 12, 31, {0x99, 0x12, 0x31}},
      {2100, 1, 1, {0x00, 0x01, 0x01}},
  };
  for (const auto& c : cases) {
    CCmnHeader header;
    header.SetDate(c.year, c.month, c.day);
    EXPECT_EQ(0, memcmp(c.bcd, header.GetDate(), 3)) << c.year << "-" << c.month << "-" << c.day;
  }
}

// The id is compared with its trailing zeros, so DIC followed by X fails. The detail field is
// looser: QUIB passes here with zeros after it and in the round trip as QUIB20.
TEST(CmnHeader, OnlyTheIdDicMakesADictionary) {
  const struct {
    const char id[8];
    int isDic;
  } cases[] = {
      {{'D', 'I', 'C', 0, 0, 0, 0, 0}, 1},
      {{'D', 'I', 'C', 'X', 0, 0, 0, 0}, 0},
      {{'D', 'I', 'C', 'P', 'L', 'S', '1', 0}, 0},
      {{'D', 'S', 'Y', 0, 0, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    CCmnHeader header;
    header.SetMVFileID(reinterpret_cast<const BYTE*>(c.id));
    EXPECT_EQ(c.isDic, header.IsMvDic()) << std::string(c.id, 8).c_str();
  }
  CCmnHeader header;
  header.SetMVFileDetail(reinterpret_cast<const BYTE*>("QUIB\0\0\0\0"));
  EXPECT_EQ(1, header.IsQuibDic());
  header.SetMVFileDetail(reinterpret_cast<const BYTE*>("QUI\0\0\0\0\0"));
  EXPECT_EQ(0, header.IsQuibDic());
}

TEST(CmnHeader, BuildingANewHeader) {
  CCmnHeader header;
  header.SetMVFileID(reinterpret_cast<const BYTE*>("DIC\0\0\0\0\0"));
  header.SetMVFileDetail(reinterpret_cast<const BYTE*>("QUIB\0\0\0\0"));
  header.SetVersionWord(160);
  header.SetBatchNo(1);
  header.SetDate(2007, 5, 9);
  BYTE comment[64] = "system";
  header.SetComment(comment);
  BYTE out[128];
  header.GetData(out);
  // Version 160 is stored high byte first, as 00 A0 at offsets 18 and 19. The final 1 is the mark,
  // which no setter above was asked for.
  const BYTE expected[32] = {'D',  'I',  'C', 0, 0, 0, 0, 0,    'Q',  'U', 'I',
                             'B',  0,    0,   0, 0, 0, 0, 0x00, 0xA0, 1,   0x07,
                             0x05, 0x09, 0,   0, 0, 0, 0, 0,    0,    1};
  EXPECT_EQ(0, memcmp(expected, out, 32));
  EXPECT_EQ(0, memcmp("system\0", out + 64, 7));
}

}  // namespace
