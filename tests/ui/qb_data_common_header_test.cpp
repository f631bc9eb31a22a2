// The headers of the user interface's data files: the common 128-byte
// image, its checks, the rotated copyright and outline texts, and reading a
// header from a file through the host's file manager.
#include "ui/qb_data_common_header.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data_header_fixture.h"
#include "support/host_fixture.h"
#include "support/test_files.h"

namespace {

std::vector<BYTE> Image(const CMvCommonHeader& header) {
  std::vector<BYTE> image(128);
  header.GetData(image.data());
  return image;
}

TEST(MvCommonHeaderTest, TheImageAndItsChecks) {
  CMvCommonHeader header;
  header.SetDate(2005, 3, 8);
  std::vector<BYTE> image = Image(header);
  // The date is stored with one decimal digit to each half byte and only the last two digits of
  // the year: 2005 becomes 0x05, and 1999 below becomes 0x99.
  EXPECT_EQ((std::vector<BYTE>{0x05, 0x03, 0x08}), std::vector<BYTE>(image.begin() + 21, image.begin() + 24));
  header.SetDate(1999, 12, 31);
  image = Image(header);
  EXPECT_EQ((std::vector<BYTE>{0x99, 0x12, 0x31}), std::vector<BYTE>(image.begin() + 21, image.begin() + 24));
  // Whatever was loaded, the reserved bytes are written as zero, byte 31 as
  // 1 and the format mark at 60-63; the carried words come back.
  std::vector<BYTE> loaded(128, 0xAB);
  header.SetData(loaded.data());
  // Loading bytes without the format mark is still a load: the mark check fails, yet bytes 32 to
  // 39 keep their 0xAB in the image written next.
  EXPECT_EQ(0, header.IsMVHeaderFormat());
  image = Image(header);
  for (int i : {16, 17, 24, 25, 26, 27, 28, 29, 30, 40, 50, 59}) EXPECT_EQ(0, image[i]) << i;
  EXPECT_EQ(1, image[31]);
  EXPECT_EQ((std::vector<BYTE>{0x19, 0x89, 0x02, 0x22}), std::vector<BYTE>(image.begin() + 60, image.begin() + 64));
  EXPECT_EQ(std::vector<BYTE>(8, 0xAB), std::vector<BYTE>(image.begin() + 32, image.begin() + 40));
  header.SetData(image.data());
  EXPECT_EQ(1, header.IsMVHeaderFormat());

  CQBDataCommonHeader usable = quibtest::UsableHeader("TPU");
  EXPECT_EQ(1, usable.CheckData());
  EXPECT_EQ(1, usable.CompareFileID("TPU"));
  EXPECT_EQ(0, usable.CompareFileID("tpu"));
  EXPECT_EQ(0, usable.CompareFileID("TP"));
  usable.SetLotNo(0);
  EXPECT_EQ(0, usable.CheckData()) << "version and lot number 0";
  // One of the two numbers is enough: the lot number is still 0 here, and version 1 alone makes
  // the header usable again.
  usable.SetVersion(1);
  EXPECT_EQ(1, usable.CheckData());
  const BYTE noComment[64] = {};
  usable.SetComment(noComment);
  EXPECT_EQ(0, usable.CheckData());
  BYTE full[768];
  usable.GetData(full);
  CQBDataCommonHeader reread;
  // SetData answers for the format mark only. The blank comment is found by CheckData, so a caller
  // needs both.
  EXPECT_EQ(1, reread.SetData(full)) << "loads with its mark";
  EXPECT_EQ(0, reread.CheckData());
}

class QbDataHeaderTest : public quibtest::HostedTest {};

TEST_F(QbDataHeaderTest, ADsyCommentIsUtf16BigEndian) {
  std::vector<BYTE> image(128, 0);
  const char id[] = "dsy";
  // Three letters are copied without a terminator, and this identifier is what makes the comment
  // at byte 64 count as UTF-16.
  std::copy(id, id + 3, image.begin());
  const char16_t comment[] = u"辞書A";
  for (int i = 0; i < 3; ++i) {
    // High byte first: the letter A, U+0041, is stored as 0x00 0x41.
    image[64 + 2 * i] = static_cast<BYTE>(comment[i] >> 8);
    image[64 + 2 * i + 1] = static_cast<BYTE>(comment[i] & 0xFF);
  }
  CMvCommonHeader header;
  header.SetData(image.data());
  // The text to compare is Shift-JIS. The literal is split before the A because A is a hex digit
  // and would otherwise be read as part of the \x91 escape.
  EXPECT_EQ(1, header.CompareComment("\x8E\xAB\x8F\x91" "A"));
}

TEST(QbDataHeaderTexts, CopyrightAndOutlineRoundTrip) {
  CQBDataCommonHeader header;
  // 64 characters fill the field to its end, so the text read back has no terminator and must be
  // taken by its length.
  const std::u16string full(64, u'著');
  header.SetCopyright(full.c_str());
  WCHAR copyright[64];
  header.GetCopyright(copyright);
  EXPECT_EQ(full, std::u16string(copyright, 64)) << "no terminator";
  header.SetOutline(u"概要 outline");
  WCHAR outline[256] = {};
  header.GetOutline(outline);
  EXPECT_EQ(u"概要 outline", std::u16string(outline));
  // Stored rotated, not as plain big-endian text.
  BYTE image[768];
  header.GetData(image);
  // The outline starts at byte 256, and its first character is U+6982, so plain big-endian storage
  // would begin 0x69 0x82.
  EXPECT_FALSE(image[256] == 0x69 && image[257] == 0x82);
  tag_QUIBDATAFILE_COMMONHEADER record;
  ASSERT_EQ(1, header.GetQuibHeaderData(&record));
  EXPECT_EQ(u"概要 outline", std::u16string(record.outline));
  EXPECT_EQ(0, header.GetQuibHeaderData(nullptr));
  // Any bytes come back.
  std::mt19937 random(20261214);
  std::vector<BYTE> bytes(512);
  for (auto& b : bytes) b = static_cast<BYTE>(random());
  std::vector<BYTE> rotated = bytes;
  CQBDataCommonHeader::MemoryLeft(rotated.data(), 512);
  EXPECT_NE(bytes, rotated);
  CQBDataCommonHeader::MemoryRight(rotated.data(), 512);
  EXPECT_EQ(bytes, rotated);
}

TEST_F(QbDataHeaderTest, ReadFromAFile) {
  quibtest::TempDir dir;
  CQBDataCommonHeader written = quibtest::UsableHeader("TPU");
  written.SetCopyright(u"(c) quib");
  BYTE image[768];
  written.GetData(image);
  const std::string path = dir.File("quibtp.tpu");
  quibtest::WriteBytes(path, std::vector<unsigned char>(image, image + 768));
  CQBDataCommonHeader header;
  EXPECT_EQ(0, header.FileToQUIBHeader(path.c_str(), nullptr)) << "no file manager";
  ASSERT_EQ(1, header.FileToQUIBHeader(path.c_str(), mng()));
  EXPECT_EQ(1, header.CheckData());
  EXPECT_EQ(1, header.CompareFileID("TPU"));
  WCHAR copyright[64];
  header.GetCopyright(copyright);
  EXPECT_EQ(u"(c) quib", std::u16string(copyright));
  // A file shorter than its mark reads as zeros there.
  quibtest::WriteBytes(path, std::vector<unsigned char>(image, image + 40));
  EXPECT_EQ(0, header.FileToQUIBHeader(path.c_str(), mng()));
  EXPECT_EQ(0, header.FileToQUIBHeader(dir.File("none").c_str(), mng()));
}

}  // namespace
