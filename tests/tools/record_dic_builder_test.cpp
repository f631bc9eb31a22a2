// The record/index dictionary builder: a few edict lines written through
// the record manager's calls and read back the way the record/index engine
// reads them; and the computing-terms dictionary the build makes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "modules/recordmgr/recordmgr_entry.h"
#include "reference/wickett_layout.h"
#include "support/test_files.h"
#include "tools/mkrefdic/record_dic_builder.h"
#include "quib_test_paths.h"

namespace {

using wickett::kIndexType1;

std::string Sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out;
  EXPECT_TRUE(mkrefdic::Recode(cd, utf8, &out));
  iconv_close(cd);
  return out;
}

uint32_t Get32(const std::string& r, int at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(r[static_cast<size_t>(at + i)]);
  return v;
}
std::string Field(const std::string& r, int at) { return std::string(r.c_str() + at); }

// An index and its data file, opened for reading.
class RecordDic {
 public:
  RecordDic(const std::string& stem, const char* word)
      : index_(RM_Open2((stem + "I.IDX").c_str(), word, recordmgr::kModeRead, 500, 2)),
        data_(RM_Open2((stem + "D.DIC").c_str(), word, recordmgr::kModeRead, 500, 2)) {}
  ~RecordDic() {
    if (index_ > 0) RM_Close(index_);
    if (data_ > 0) RM_Close(data_);
  }
  bool open() const { return index_ > 0 && data_ > 0; }

  // The entry found with `op` on key `key` (empty when none).
  std::string Entry(int op, const std::string& value, int key) {
    std::string k = value;
    k.resize(255, '\0');
    return Read(RM_Get(index_, buffer_, &length_, op, k.data(), key, 0));
  }
  std::string Next(int key) { return Read(RM_Get(index_, buffer_, &length_, recordmgr::kGetNext, buffer_, key, 0)); }
  int32_t Position() {
    int32_t p = 0;
    return RM_GetPosition(index_, &p) == 0 ? p : 0;
  }
  // The text of an entry's original record.
  std::string Text(const std::string& entry) {
    std::string number(4, '\0');
    std::memcpy(&number[0], entry.data() + kIndexType1.originalNumber, 4);
    const std::string record = Read(RM_Get(data_, buffer_, &length_, recordmgr::kGetEqual, number.data(), 0, 0), data_);
    return record.size() < 6 ? std::string() : record.substr(6);
  }
  std::string Header() {
    const std::string one("\1\0\0\0", 4);
    return Read(RM_Get(data_, buffer_, &length_, recordmgr::kGetEqual, one.data(), 0, 0), data_);
  }

 private:
  std::string Read(int rc, short = 0) {
    const std::string got = rc == 0 ? std::string(buffer_, static_cast<size_t>(length_)) : std::string();
    length_ = sizeof buffer_;
    return got;
  }
  short index_;
  short data_;
  char buffer_[4096] = {};
  int length_ = sizeof buffer_;
};

TEST(RecordDicBuilderTest, WritesTheIndexAndTextsAsTheEngineReadsThem) {
  quibtest::TempDir dir;
  std::vector<mkrefdic::EdictEntry> entries;
  for (const char* line :
       {"記憶装置 [きおくそうち] /(n) storage (device)/memory/",
        "アドレス /(n) address/",
        "記憶 [きおく] /(n) storage/memory/",
        "とても長い読みの見出し語 [とてもながいよみのみだしごとてもながいよみ] /(n) too long/"}) {
    mkrefdic::EdictEntry e;
    ASSERT_TRUE(mkrefdic::ParseEdictLine(line, &e));
    entries.push_back(e);
  }
  const std::string stem = dir.File("TERMS");
  mkrefdic::RecordDicCounts counts;
  std::string error;
  ASSERT_TRUE(mkrefdic::BuildRecordDictionary(entries, stem, "TERMS", "Word", &counts, &error))
      << error;
  EXPECT_EQ(3, counts.written);
  EXPECT_EQ(1, counts.leftOut) << "a reading of 34 bytes in Shift-JIS";

  EXPECT_FALSE(RecordDic(stem, "Other").open()) << "made with its open word";
  RecordDic dic(stem, "Word");
  ASSERT_TRUE(dic.open());
  // Position 1: the header entry, empty keyword, first in keyword order.
  std::string entry = dic.Entry(recordmgr::kGetFirst, "", wickett::kKeyKeyword);
  EXPECT_EQ(1, dic.Position());
  EXPECT_EQ("", Field(entry, kIndexType1.keyword));
  EXPECT_EQ(0u, Get32(entry, kIndexType1.indexNumber));
  // Then the keywords (the readings; a kana headword is its own) in
  // Shift-JIS order, numbered from 1.
  const char* const order[] = {"きおく", "きおくそうち", "アドレス"};
  for (size_t i = 0; i < 3; ++i) {
    entry = dic.Next(wickett::kKeyKeyword);
    EXPECT_EQ(Sjis(order[i]), Field(entry, kIndexType1.keyword)) << i;
    EXPECT_EQ(i + 1, Get32(entry, kIndexType1.indexNumber));
  }
  // The headword is the second keyword; its text the English glosses.
  entry = dic.Entry(recordmgr::kGetEqual, Sjis("記憶装置"), wickett::kKeyKeyword2);
  EXPECT_EQ(Sjis("きおくそうち"), Field(entry, kIndexType1.keyword));
  EXPECT_EQ("(n) storage (device)/memory", dic.Text(entry));
  EXPECT_EQ(0u, Get32(entry, kIndexType1.userNumber));
  // The index number key finds entry 1.
  const std::string one("\1\0\0\0", 4);
  EXPECT_EQ(Sjis("きおく"), Field(dic.Entry(recordmgr::kGetEqual, one, wickett::IndexNumberKey(1)),
                                   kIndexType1.keyword));
  // The header record: 52 bytes, index type 1 in its header copy.
  const std::string header = dic.Header();
  ASSERT_EQ(static_cast<size_t>(wickett::kHeaderRecord), header.size());
  EXPECT_EQ(1, header[wickett::kRecordHead + wickett::kHeaderIndexType]);
  EXPECT_EQ("TERMS", Field(header, wickett::kRecordHead));
  // The index file's text names the dictionary for its user file.
  const std::string image = quibtest::ReadText(stem + "I.IDX");
  EXPECT_EQ("TERMS 索引ﾌｧｲﾙ", std::string(image.c_str() + wickett::kFileTextOffset));
}

TEST(RecordDicBuilderTest, TheBuiltComputingTermsDictionary) {
  RecordDic dic(std::string(QUIB_TEST_BINARY_DIR) + "/refdic/COMPDIC", "Vadavoze");
  ASSERT_TRUE(dic.open());
  const std::string byHeadword = dic.Entry(recordmgr::kGetEqual, Sjis("記憶装置"), wickett::kKeyKeyword2);
  const std::string byReading = dic.Entry(recordmgr::kGetEqual, Sjis("きおくそうち"), wickett::kKeyKeyword);
  ASSERT_FALSE(byHeadword.empty());
  EXPECT_EQ(byHeadword, byReading);
  EXPECT_NE(std::string::npos, dic.Text(byHeadword).find("storage (device)"));
}

}  // namespace
