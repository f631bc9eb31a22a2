// The text palette's files, written and read through the host's file
// manager in a temporary folder: their byte layout, the limits that end a
// load, what a save leaves behind, and saves cut off at every write.
#include "ui/tp_data_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_header_fixture.h"
#include "support/host_fixture.h"
#include "support/test_files.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A file put together byte by byte, as the layout says.
struct FileBytes {
  // Builds the fixed part of 896 bytes: 768 of header, 16 of marker, 48 of zeros and 64 for
  // sixteen 32-bit words, also zero. Sections are appended after it.
  explicit FileBytes(const char* id) {
    bytes.resize(768);
    quibtest::UsableHeader(id).GetData(bytes.data());
    // The 15 characters and their terminator fill the array exactly, so byte 15 of the marker is a
    // zero that the load checks too.
    const char marker[16] = "qbtxt data file";
    bytes.insert(bytes.end(), marker, marker + 16);
    bytes.resize(bytes.size() + 48 + 64, 0);
  }
  // Overwrites word i in place, low byte first, where Dword appends. The words start at 768 + 16 +
  // 48 = 832, so Word(4) lands at 848, and i must stay within 0 to 15.
  void Word(int i, DWORD value) {
    for (int b = 0; b < 4; ++b) bytes[832 + 4 * i + b] = static_cast<BYTE>(value >> (8 * b));
  }
  void Dword(DWORD value) {
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<BYTE>(value >> (8 * b)));
  }
  // Each unit goes low byte first with both bytes XORed. No terminator is written; the reader
  // depends on the length stored earlier in the record.
  void Text(const std::u16string& text) {
    for (char16_t c : text) {
      bytes.push_back(static_cast<BYTE>((c & 0xFF) ^ kTpScrambleByte));
      bytes.push_back(static_cast<BYTE>((c >> 8) ^ kTpScrambleByte));
    }
  }
  void Phrase(const std::u16string& text, DWORD id, DWORD value = 0) {
    Dword(static_cast<DWORD>(text.size()));
    Dword(id);
    Dword(value);
    Text(text);
  }
  // The member table always takes 20 bytes. Unused places are filled with 0xFF, so {1, 2} gives
  // two members and 18 empty places.
  void Category(const std::u16string& name, DWORD id, std::vector<BYTE> members) {
    Dword(static_cast<DWORD>(name.size()));
    Dword(id);
    Dword(0);
    Text(name);
    members.resize(20, 0xFF);
    bytes.insert(bytes.end(), members.begin(), members.end());
  }
  // Both lengths come before both texts, so a tag takes 16 bytes plus two for each unit of name
  // and text.
  void Tag(const std::u16string& name, const std::u16string& text, DWORD id, DWORD format) {
    Dword(static_cast<DWORD>(name.size()));
    Dword(static_cast<DWORD>(text.size()));
    Dword(id);
    Dword(format);
    Text(name);
    Text(text);
  }
  Bytes bytes;
};

class TpDataFileTest : public quibtest::HostedTest {
 protected:
  std::string Write(const FileBytes& file, const char* name = "quibtp.tpu") {
    const std::string path = dir_.File(name);
    quibtest::WriteBytes(path, file.bytes);
    return path;
  }
  // A user file of `phrases` phrases, one category and one tag.
  FileBytes UserFile(int phrases) {
    // The sections follow in the order the load expects: phrases, categories, tags, each led by
    // its count. Word 0 comes back as GetCompDetailData and word 4 as GetFlag.
    FileBytes f("TPU");
    f.Word(0, 0x1208);
    f.Word(4, 1);
    f.Dword(static_cast<DWORD>(phrases));
    // Ids start at 1, so id 2 carries the letter B. From the 27th phrase on the letters repeat,
    // and only the ids tell the phrases apart.
    for (int i = 0; i < phrases; ++i) f.Phrase(u"文" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)), i + 1);
    f.Dword(1);
    f.Category(u"挨拶", 1, {1, 2});
    f.Dword(1);
    f.Tag(u"氏名", u"山田", 0x181, 0x0105);
    return f;
  }

  quibtest::TempDir dir_;
};

TEST_F(TpDataFileTest, AUserFileIsRead) {
  CTPUserDataFile file(mng());
  file.SetDataFilePath(Write(UserFile(3)).c_str());
  ASSERT_EQ(1, file.Load());
  EXPECT_EQ(3, file.Texts().GetDataNum());
  // Texts are looked up by id here: 2 gives the second phrase. Categories and tags below are
  // looked up by position, from 0.
  EXPECT_EQ(u"文B", std::u16string(*file.Texts().GetData(2)));
  ASSERT_EQ(1, file.Categories().GetDataNum());
  EXPECT_EQ(u"挨拶", std::u16string(file.Categories().GetData(0)->name));
  EXPECT_EQ(2, CTPCategory::GetTextMemNum(file.Categories().GetData(0)));
  ASSERT_EQ(1, file.Tags().GetDataNum());
  EXPECT_EQ(u"山田", std::u16string(file.Tags().GetData(0)->text));
  EXPECT_EQ(0x0105u, file.Tags().GetData(0)->format);
  EXPECT_EQ(0x1208u, file.Tags().GetCompDetailData());
  EXPECT_EQ(1, file.GetFlag());
}

TEST_F(TpDataFileTest, WhatEndsALoad) {
  // Each variant overwrites the same path and is read by a new object, so nothing carries over
  // from one load to the next.
  const auto loads = [&](const FileBytes& f) {
    CTPUserDataFile file(mng());
    file.SetDataFilePath(Write(f).c_str());
    return file.Load();
  };
  EXPECT_EQ(1, loads(UserFile(200)));
  // One phrase over the limit of 200 fails the whole load; the file is not read up to the limit.
  EXPECT_EQ(0, loads(UserFile(201)));
  FileBytes marker = UserFile(1);
  marker.bytes[768 + 15] = 'x';
  EXPECT_EQ(0, loads(marker)) << "a byte after the marker's text";
  FileBytes longName = UserFile(1);
  // Takes off the one tag of UserFile: 16 bytes of numbers and 2 + 2 units of text, 24 bytes in
  // all. The tag count of 1 stays and now covers the tag with the long name.
  longName.bytes.resize(longName.bytes.size() - (16 + 2 * 4));
  longName.Tag(std::u16string(21, u'n'), u"t", 0x181, 0);
  EXPECT_EQ(0, loads(longName)) << "a tag name of 21 units";
  FileBytes cut = UserFile(2);
  cut.bytes.resize(cut.bytes.size() - 1);
  EXPECT_EQ(0, loads(cut)) << "a section past the end of the file";
  FileBytes shortFile("TPU");
  // One byte short of the 896 that every file must have before its sections.
  shortFile.bytes.resize(895);
  EXPECT_EQ(0, loads(shortFile));
  EXPECT_EQ(0, loads(FileBytes("TPE"))) << "another kind";
  // A repeated category name is passed over; the later ones are read.
  FileBytes f("TPU");
  // No phrases, three categories, no tags. The passed-over record must still be consumed in full,
  // or "b" would be read from the wrong offset.
  f.Dword(0);
  f.Dword(3);
  f.Category(u"a", 1, {});
  f.Category(u"a", 2, {});
  f.Category(u"b", 3, {});
  f.Dword(0);
  CTPUserDataFile file(mng());
  file.SetDataFilePath(Write(f).c_str());
  ASSERT_EQ(1, file.Load());
  ASSERT_EQ(2, file.Categories().GetDataNum());
  EXPECT_EQ(u"b", std::u16string(file.Categories().GetData(1)->name));
}

TEST_F(TpDataFileTest, TheFixedTagFile) {
  // This kind has a single section after the fixed part, the tags, with no counts for phrases or
  // categories.
  FileBytes f("TPF");
  f.Word(4, 1);
  f.Dword(1);
  f.Tag(u"名前", u"『名前』", 0x101, 0);
  const std::string path = Write(f, "quibtp.tpf");
  CFixedTagFile file(mng());
  file.SetDataFilePath(path.c_str());
  ASSERT_EQ(1, file.Load());
  EXPECT_EQ(1, file.GetFlag());
  EXPECT_EQ(u"『名前』", std::u16string(file.Tags().GetData(0)->text));
  // Saved and read again.
  file.Tags().AppendData(u"x", u"y", 0);
  ASSERT_EQ(1, file.Save());
  // A new object sees only what reached the disk, so a count of 2 shows that the appended tag was
  // really written.
  CFixedTagFile again(mng());
  again.SetDataFilePath(path.c_str());
  ASSERT_EQ(1, again.Load());
  EXPECT_EQ(2, again.Tags().GetDataNum());
  // Another kind's id fails the check, the load and the save.
  CFixedTagFile wrong(mng());
  wrong.SetDataFilePath(Write(UserFile(1), "wrong.tpf").c_str());
  EXPECT_EQ(0, wrong.Load());
  wrong.Header() = quibtest::UsableHeader("TPU");
  EXPECT_EQ(0, wrong.CheckHeader());
  EXPECT_EQ(0, wrong.Save());
}

TEST_F(TpDataFileTest, ASaveReplacesTheWholeFile) {
  const std::string path = Write(UserFile(10));
  CTPUserDataFile file(mng());
  file.SetDataFilePath(path.c_str());
  ASSERT_EQ(1, file.Load());
  // Leaves ids 1 to 3, just what UserFile(3) holds. The category's members 1 and 2 are not
  // touched, so the two files can be compared byte for byte.
  for (DWORD id = 4; id <= 10; ++id) ASSERT_EQ(1, file.Texts().DeleteTextData(id));
  ASSERT_EQ(1, file.Save());
  // The file is exactly what three phrases make: nothing of the others.
  FileBytes expected = UserFile(3);
  Bytes saved = quibtest::ReadBytes(path);
  EXPECT_EQ(expected.bytes, saved);
  // Made anew: the header, then a save.
  CTpExtDataFile ext(mng());
  const std::string extPath = dir_.File("more.tpe");
  ext.SetDataFilePath(extPath.c_str());
  ext.Header() = quibtest::UsableHeader("TPE");
  ASSERT_EQ(1, ext.MakeNewHeader());
  EXPECT_EQ(768u, quibtest::ReadBytes(extPath).size());
  // The record is found by position below, so the check on its value does not depend on its id.
  ext.Texts().AppendTextData(u"ext", 40, 7);
  ASSERT_EQ(1, ext.Save());
  CTpExtDataFile back(mng());
  back.SetDataFilePath(extPath.c_str());
  ASSERT_EQ(1, back.Load());
  EXPECT_EQ(7u, back.Texts().GetDataFromIndex(0)->value);
  // A text file that is not there is not made by a save.
  CTPUserDataFile missing(mng());
  missing.SetDataFilePath(dir_.File("none.tpu").c_str());
  missing.Header() = quibtest::UsableHeader("TPU");
  // The header is a valid one for this kind, so the absent file is what makes the save fail.
  EXPECT_EQ(0, missing.Save());
}

TEST_F(TpDataFileTest, ASaveCutOffAtAnyWriteLeavesTheOldFile) {
  const std::string path = Write(UserFile(10));
  const Bytes before = quibtest::ReadBytes(path);
  const auto save = [&](long failFrom) {
    CTPUserDataFile file(mng());
    file.SetDataFilePath(path.c_str());
    EXPECT_EQ(1, file.Load());
    file.Texts().DeleteTextData(1);
    // Failing starts only after the load and the edit, so that just the save is hit; 0 switches it
    // off. The write count is taken as a difference because the host goes on counting from one
    // save to the next.
    host_.FailWritesFrom(failFrom);
    const long start = host_.WriteCount();
    const int saved = file.Save();
    host_.FailWritesFrom(0);
    return std::make_pair(saved, host_.WriteCount() - start);
  };
  // Count the writes of a whole save, then fail each one in turn.
  const auto probe = save(0);
  ASSERT_EQ(1, probe.first);
  // With no writes counted, the loop below would pass without testing anything.
  ASSERT_GT(probe.second, 0);
  const Bytes after = quibtest::ReadBytes(path);
  for (long point = 1; point <= probe.second; ++point) {
    // Each round starts from the old file again, first of all because the probe has already
    // replaced it.
    quibtest::WriteBytes(path, before);
    EXPECT_EQ(0, save(point).first) << "write " << point;
    EXPECT_EQ(before, quibtest::ReadBytes(path)) << "write " << point;
    // ReadBytes gives nothing for a file that does not exist, so this means the temporary file
    // beside the target was removed after the failure.
    EXPECT_EQ(Bytes(), quibtest::ReadBytes(path + ".new")) << "no left-over";
  }
  // If a whole save did not change the file, finding the old bytes after a failed one would prove
  // nothing.
  EXPECT_NE(before, after);
}

}  // namespace
