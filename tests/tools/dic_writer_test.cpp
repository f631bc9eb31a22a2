/*
 * Checks that words and dictionary files made by the writer hold what the engine's own classes
 * read back. The first tests turn single model words into engine words and compare the stored
 * bytes, including a round trip through the serialised form, and then try input that must be
 * refused. The file tests share a fixture that writes a generated model into configured folders,
 * reopens the result and looks up each reading. They also check how the tables are laid out and
 * that a failed build leaves the earlier file untouched.
 */
#include "tools/mkdic/dic_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_cont_edit.h"
#include "dic/dic_file.h"
#include "dic/dic_hinsi.h"
#include "dic/dic_record.h"
#include "dic/tango_info_edit.h"
#include "support/host_fixture.h"
#include "tools/mkdic/reading_code.h"

namespace mkdic {
namespace {

// A failed conversion is reported with EXPECT because the ASSERT macros need a function that
// returns void. The caller still gets whatever is in the code string.
std::string Reading(const char16_t* kana) {
  std::string code;
  EXPECT_TRUE(KanaToReadingCode(kana, &code));
  return code;
}

// The pointer leads into the string passed in, so it is valid only while that string lives. A
// temporary, as in Key(Reading(...)), lasts to the end of the full call expression, which is
// enough for a lookup.
const BYTE* Key(const std::string& reading) {
  return reinterpret_cast<const BYTE*>(reading.c_str());
}

// A negative sub-code or connection means the word has none, while 0 is a real value with its flag
// set. The code must fit a signed byte: -118 is stored as 0x8A.
PosData Pos(int code, int sub = -1, int conn = -1) {
  PosData p;
  p.code = static_cast<int8_t>(code);
  p.hasSubCode = sub >= 0;
  p.subCode = sub >= 0 ? static_cast<uint8_t>(sub) : 0;
  p.hasConnection = conn >= 0;
  p.connection = conn >= 0 ? static_cast<uint8_t>(conn) : 0;
  return p;
}

DicWord Word(const char16_t* notation, PosData pos) {
  DicWord w;
  w.notation = notation;
  w.pos = pos;
  return w;
}

// The argument is a copy, so these helpers can be nested, as in Lowered(RaLess(...)), without
// changing the value they started from.
PosData Lowered(PosData pos) {
  pos.levelDown = true;
  return pos;
}

PosData RaLess(PosData pos) {
  pos.levelMarks = level_mark::kRaLess;
  return pos;
}

PosData Marked(PosData pos, uint8_t marks) {
  pos.attrMarks = marks;
  return pos;
}

// The engine fills a buffer of the maximum size, and GetLen cuts it to the bytes in use, so the
// comparison covers the length as well as the content.
std::vector<BYTE> StoredPos(const CTangoInfoEdit& word) {
  BYTE pos[kHinsiDicMaxLen];
  word.GetHinsi()->GetHinsiDic(pos, kHinsiDicMaxLen);
  return std::vector<BYTE>(pos, pos + word.GetHinsi()->GetLen());
}

// The first stored byte says which parts follow: 0x80 a sub-code, 0x20 the level group, 0x08 the
// attribute group, 0x04 a connection. The lowered place name with sub-code and connection thus
// starts with 0x80 + 0x20 + 0x04 = 0xA4, and the humble noun, which has no sub-code, with 0x20 +
// 0x08 + 0x04 = 0x2C.
TEST(DicWriter, MakesWordsWithTheirNotationCodeAndCompactPartOfSpeech) {
  quibtest::HostFixture host;
  struct Case {
    const char* name;
    const char16_t* reading;
    DicWord word;
    WORD sizeCode;  // 0 katakana reading, 1 hiragana reading, else bytes
    std::vector<BYTE> pos;
    int number;
  } cases[] = {
      {"a kanji stem of a godan verb", u"か", Word(u"書", Pos(-128, 0x02)), 2,
       {0x80, 0x80, 0x02}, 23},
      {"a notation that is the reading in katakana", u"かく", Word(u"カク", Pos(1, -1, 0x20)), 0,
       {0x04, 0x01, 0x20}, 1},
      {"a notation that is the reading in hiragana", u"かく", Word(u"かく", Pos(17, -1, 0x20)), 1,
       {0x04, 0x11, 0x20}, 1},
      {"a proper noun of two kinds, connecting to all kinds", u"かみ",
       Word(u"神", Pos(2, 0x90, 0xFF)), 2, {0x84, 0x02, 0x90, 0xFF}, 2},
      {"する under its changing syllable", u"す", Word(u"す", Pos(-118)), 1, {0x00, 0x8A}, 35},
      {"a suffix that is also a counter", u"か", Word(u"課", Pos(100, 0x03, 0x20)), 2,
       {0x84, 0x64, 0x03, 0x20}, 21},
      {"a lowered place name: its level group between sub-code and connection", u"そら",
       Word(u"曽良", Lowered(Pos(2, 0x10, 0xFF))), 4, {0xA4, 0x02, 0x10, 0x00, 0x80, 0xFF}, 5},
      {"a ra-less potential: its mark in the level group's second byte", u"みれ",
       Word(u"見れ", RaLess(Pos(-126))), 4, {0x20, 0x82, 0x00, 0x01}, 33},
      {"lowered and ra-less: both in that byte", u"みれ", Word(u"見れ", Lowered(RaLess(Pos(-126)))),
       4, {0x20, 0x82, 0x00, 0x81}, 33},
      {"a respectful verb: its mark in the attribute group, whose other bytes stay 0", u"おっしゃ",
       Word(u"おっしゃ", Marked(Pos(-128, 0x0D), attr_mark::kRespectful)), 1,
       {0x88, 0x80, 0x0D, 0x04, 0x00, 0x00}, 30},
      {"a humble noun: the attribute group between level group and connection", u"はいけん",
       Word(u"拝見", Lowered(Marked(Pos(8, -1, 0x20), attr_mark::kHumbleWord))), 4,
       {0x2C, 0x08, 0x00, 0x80, 0x10, 0x00, 0x00, 0x20}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTangoInfoEdit word(kDicVersionStandard);
    std::string error;
    ASSERT_TRUE(MakeDicWord(Reading(c.reading), c.word, &word, &error)) << error;
    // A notation equal to its reading needs only code 0 or 1. Others give their size in UTF-16
    // bytes: 2 for 書, 4 for 曽良.
    EXPECT_EQ(c.sizeCode, word.GetHyokiCode());
    EXPECT_EQ(c.pos, StoredPos(word));
    EXPECT_EQ(c.number, word.GetHinsi()->GetHinsiNo(0, 1));
    EXPECT_EQ(c.word.pos.levelDown ? 1 : 0, word.GetHinsi()->IsLevelDown());
    BYTE analysis[19] = {};
    word.GetHinsi()->GetHinsiAnl(analysis, 0);
    // Lowering contributes 0x80 and the ra-less mark the low bit, so a word with both gives 0x81
    // here, the same value as in the stored form.
    EXPECT_EQ((c.word.pos.levelDown ? 0x80 : 0) | c.word.pos.levelMarks, analysis[3])
        << "the analyser reads the level group's second byte as byte 3";
    EXPECT_EQ(c.word.pos.attrMarks, analysis[5])
        << "and the attribute group's first byte as byte 5";
    EXPECT_EQ(0, analysis[6]) << "an attribute mark neither hides nor lowers the word";
    EXPECT_EQ(TANGO_KIND_SYSTEM, word.GetTangoKind());
    EXPECT_TRUE(word.IsConforming());
    BYTE data[256];
    WORD length = 0;
    ASSERT_EQ(1, word.GetTangoData(data, length));
    EXPECT_EQ(word.GetDataSize(), length) << "the size the record counts is the size written";
  }
}

// The second header byte says which costs follow: 0x02 for the cost byte, plus 0x04 for the する
// cost, hence 0x06 with both. A する cost alone is dropped, and the word then carries no field data
// at all.
TEST(DicWriter, GivesAWordItsCostByteAsItsFieldData) {
  quibtest::HostFixture host;
  struct Case {
    const char* name;
    uint8_t costByte;
    uint8_t suruCostByte;
    std::vector<BYTE> field;  // what a lookup answers
  } cases[] = {
      {"no cost byte, no field data", 0, 0, {}},
      {"the cost byte behind a header that says only it follows", 13, 0, {0x80, 0x02, 13}},
      {"the する cost byte after the cost byte", 13, 31, {0x80, 0x06, 13, 31}},
      {"no する cost byte without a cost byte", 0, 31, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DicWord w = Word(u"書", Pos(-128, 0x02));
    w.costByte = c.costByte;
    w.suruCostByte = c.suruCostByte;
    CTangoInfoEdit made(kDicVersionStandard);
    std::string error;
    ASSERT_TRUE(MakeDicWord(Reading(u"か"), w, &made, &error)) << error;
    // The word's flag has to agree with the data: it is set exactly when a field is expected.
    EXPECT_EQ(!c.field.empty(), (made.GetWordFlag() & TANGO_F_BUNYA) != 0);
    // Stored and read back, as a record holds it.
    BYTE data[256];
    WORD length = 0;
    ASSERT_EQ(1, made.GetTangoData(data, length));
    EXPECT_EQ(made.GetDataSize(), length);
    CTangoInfoEdit read(kDicVersionStandard);
    WORD used = 0;
    ASSERT_EQ(1, read.SetTangoData(data, length, used, 0));
    // Reading must consume exactly the bytes written, since a reader that steps through words
    // stored one after another finds the next one by this count.
    EXPECT_EQ(length, used);
    BYTE field[16] = {};
    // Only the field buffer is offered here, and the meaning buffer is null. The size member goes
    // in as the capacity and is read afterwards as the number of bytes delivered.
    tagIMIGET get = {nullptr, 0, field, sizeof field};
    ASSERT_EQ(1, read.GetInfo(&get, nullptr));
    EXPECT_EQ(c.field, std::vector<BYTE>(field, field + get.dwImi2Size));
  }
}

// The semantic codes go in as the meaning data, two bytes a code, high
// byte first, and a lookup hands them out with the word's field data.
TEST(DicWriter, GivesAWordItsSemanticCodesAsItsMeaningData) {
  quibtest::HostFixture host;
  struct Case {
    const char* name;
    std::vector<uint16_t> codes;
    std::vector<BYTE> meaning;
  } cases[] = {
      {"no codes, no meaning data", {}, {}},
      {"two codes", {0x1020, 0x300B}, {0x10, 0x20, 0x30, 0x0B}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DicWord w = Word(u"記者", Pos(1));
    w.imi = c.codes;
    // With a cost byte present as well, the lookup has to return meaning and field data side by
    // side, each in its own buffer. The field stays 0x80, 0x02, 7 whether or not there are codes.
    w.costByte = 7;
    CTangoInfoEdit made(kDicVersionStandard);
    std::string error;
    ASSERT_TRUE(MakeDicWord(Reading(u"きしゃ"), w, &made, &error)) << error;
    EXPECT_EQ(!c.meaning.empty(), (made.GetWordFlag() & TANGO_F_IMI) != 0);
    BYTE data[256];
    WORD length = 0;
    ASSERT_EQ(1, made.GetTangoData(data, length));
    EXPECT_EQ(made.GetDataSize(), length) << "the size the record counts is the size written";
    CTangoInfoEdit read(kDicVersionStandard);
    WORD used = 0;
    ASSERT_EQ(1, read.SetTangoData(data, length, used, 0));
    EXPECT_EQ(length, used);
    BYTE meaning[16] = {}, field[16] = {};
    tagIMIGET get = {meaning, sizeof meaning, field, sizeof field};
    ASSERT_EQ(1, read.GetInfo(&get, nullptr));
    EXPECT_EQ(c.meaning, std::vector<BYTE>(meaning, meaning + get.dwImiSize));
    EXPECT_EQ((std::vector<BYTE>{0x80, 0x02, 7}), std::vector<BYTE>(field, field + get.dwImi2Size));
  }
}

TEST(DicWriter, RefusesWhatTheEngineCannotStore) {
  quibhost::Host host;
  std::string error;
  // The byte 0xB1 is valid in a reading, so the length alone is what gets this record refused.
  DicRecord overlong{std::string(33, '\xB1'), {Word(u"亜", Pos(1))}};
  CDicRecord record(kDicVersionStandard);
  EXPECT_FALSE(MakeDicRecord(overlong, &record, &error)) << "a reading of 33 bytes";

  DicRecord badStart{"\xB0\xB1", {Word(u"亜", Pos(1))}};
  EXPECT_FALSE(MakeDicRecord(badStart, &record, &error)) << "a reading that begins with ｰ";

  DicRecord empty{Reading(u"あ"), {}};
  EXPECT_FALSE(MakeDicRecord(empty, &record, &error)) << "a record without words";

  // One word above the limit kContTangoMax. The message must give the offending count, 513, so the
  // limit is 512.
  DicRecord full{Reading(u"あ"), std::vector<DicWord>(kContTangoMax + 1, Word(u"亜", Pos(1)))};
  EXPECT_FALSE(MakeDicRecord(full, &record, &error));
  EXPECT_NE(std::string::npos, error.find("513 words")) << error;

  CTangoInfoEdit word(kDicVersionStandard);
  EXPECT_FALSE(MakeDicWord(Reading(u"あ"), Word(u"亜", Pos(55)), &word, &error))
      << "a code with no registration number";
  // Each 亜 is one UTF-16 unit, so 101 of them exceed the limit by one.
  EXPECT_FALSE(MakeDicWord(Reading(u"あ"), Word(std::u16string(101, u'亜').c_str(), Pos(1)), &word,
                           &error))
      << "a notation over 100 units";
}

// Writing and reading go through the same folder fixture, so the engine sees one configuration in
// both directions and the tests differ only in model and path.
class DicWriterFile : public ::testing::Test {
 protected:
  bool Write(const DicModel& model, const std::string& path, WriterStats* stats,
             std::string* error) {
    WriterOptions options;
    options.path = path;
    options.title = "test";
    options.copyright = u"copyright";
    options.guidance = u"guidance";
    return WriteSystemDic(model, options, dic_.mng(), stats, error);
  }

  // Failures are reported with EXPECT, since the function returns a value, and the file object
  // comes back even if it could not be opened. It uses the fixture's manager and so must not
  // outlive the fixture.
  std::unique_ptr<CDicFile> Open(const std::string& path) {
    auto file = std::make_unique<CDicFile>(dic_.mng(), 0, kDicVersionStandard);
    EXPECT_EQ(1, file->SetFileName(Key(path)));
    EXPECT_EQ(1, file->SetOpenMode(DIC_ACCESS_READ));
    EXPECT_EQ(1, file->DicOpen(0)) << "engine error " << dGetLastError();
    return file;
  }

  // Readings of three to seven kana in key order, each with a noun, a
  // godan stem and a proper noun: enough keys for several blocks.
  static DicModel ManyRecords(size_t count) {
    DicModel model;
    for (size_t i = 0; model.records.size() < count; ++i) {
      std::string reading;
      // The index is written in base 45, lowest digit first, over the bytes 0xB1 to 0xDD. Index 46
      // has 3 + 46 % 5 = 4 digits, 1 1 0 0, and becomes B2 B2 B1 B1. The byte 0xB0, which may not
      // begin a reading, never occurs.
      for (size_t k = i, n = 0; n < 3 + i % 5; ++n, k /= 45) {
        reading += static_cast<char>(0xB1 + k % 45);
      }
      DicRecord r{reading,
                  {Word(u"亜亜", Pos(1, -1, 0x20)), Word(u"書", Pos(-128, 0x02)),
                   Word(u"井伊", Pos(2, 0x90, 0xFF))}};
      // A third character that depends on the index gives neighbouring records different
      // notations, so a lookup that lands on the wrong record shows up in the comparison.
      r.words[0].notation += static_cast<char16_t>(0x4E00 + i % 0x5000);
      model.records.push_back(r);
    }
    // Sorting has to come before std::unique, which removes only equal neighbours.
    std::sort(model.records.begin(), model.records.end(),
              [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
    model.records.erase(std::unique(model.records.begin(), model.records.end(),
                                    [](const DicRecord& a, const DicRecord& b) {
                                      return a.reading == b.reading;
                                    }),
                        model.records.end());
    // The short readings that the tables in front of the blocks answer.
    for (const char16_t* kana : {u"か", u"かみ", u"あ"}) {
      model.records.push_back({Reading(kana), {Word(u"蚊", Pos(1, -1, 0x20))}});
    }
    // The short readings were appended at the end, so the key order has to be restored.
    std::sort(model.records.begin(), model.records.end(),
              [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
    return model;
  }

  quibtest::DicFolders dic_;
};

TEST_F(DicWriterFile, StoresEveryRecordInKeyOrderOverSeveralBlocks) {
  // The model holds 1503 records: 1500 generated ones with three words each and the three short
  // readings with one each, 4503 words in all.
  DicModel model = ManyRecords(1500);
  std::string path = dic_.System("quib20.dic");
  WriterStats stats;
  std::string error;
  ASSERT_TRUE(Write(model, path, &stats, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0644u, st.st_mode & 0777) << "every user of the build reads it";
  EXPECT_EQ(model.records.size(), stats.records);
  EXPECT_EQ(model.WordCount(), stats.words);
  EXPECT_GT(stats.blocks, 2u) << "full blocks were split";
  EXPECT_EQ(0u, stats.unsafePlacements);

  auto file = Open(path);
  EXPECT_EQ(1, file->IsStdSystemDic());
  tagHYOKIMODE mode = {};
  for (const DicRecord& r : model.records) {
    // The return value says that the lookup ran, and found says whether the reading exists.
    // Resetting it for each record keeps an earlier hit from counting.
    int found = 0;
    ASSERT_EQ(1, file->GetCont(Key(r.reading), found, 1));
    ASSERT_EQ(1, found) << ReadingCodeToDisplay(r.reading);
    const CDicContEdit& cont = file->GetRecord().GetCont();
    ASSERT_EQ(r.words.size(), cont.GetTangoCount());
    // Words are compared by position, so the order within a record must survive storing too.
    for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
      // Room for the longest notation the writer accepts, 100 units, and the terminator. GetHyoki
      // is also given the reading, because a notation equal to it is stored only as a code.
      WCHAR text[101] = {};
      DWORD variant = 0;
      cont.GetTango(i)->GetHyoki(Key(r.reading), text, mode, nullptr, variant);
      EXPECT_EQ(r.words[i].notation, std::u16string(text)) << ReadingCodeToDisplay(r.reading);
    }
  }
  BYTE row[kDicHinOrSize];
  DWORD flags = 0;
  int found = 0;
  ASSERT_EQ(1, file->GetHinsi(Key(Reading(u"か")), row, flags, found));
  EXPECT_EQ(1, found) << "a one-byte reading from the one-sound table";
  ASSERT_EQ(1, file->GetHinsi(Key(Reading(u"かみ")), row, flags, found));
  EXPECT_EQ(1, found) << "a two-byte reading from the two-sound table";

  // The tables in front of the blocks were sized before the first store
  // and never grew (a table that grows moves past its old area): each is
  // the smallest area of whole steps that holds it, and the blocks start
  // right behind the block index.
  const CDicHeader& header = file->GetDicHeader();
  DWORD nion = file->GetNion().GetTableSize();
  DWORD rows = file->GetHinOrTbl().GetHinOrKosu() * file->GetHinOrTbl().GetHinOrLen();
  // The integer division always leaves spare room: a table one byte short of a step gets one step,
  // and a table of exactly one step gets two.
  EXPECT_EQ((nion / kDicTableGrowStep + 1) * kDicTableGrowStep, header.GetTableSize(DICTBL_NION));
  EXPECT_EQ((rows / kDicTableGrowStep + 1) * kDicTableGrowStep,
            header.GetTableSize(DICTBL_HINOR));
  // Each area must begin where the one before it ends, in the order two-sound table,
  // part-of-speech rows, block index, blocks. A gap would mean that a table had been moved.
  EXPECT_EQ(header.GetTableOffset(DICTBL_NION) + header.GetTableSize(DICTBL_NION),
            header.GetTableOffset(DICTBL_HINOR));
  EXPECT_EQ(header.GetTableOffset(DICTBL_HINOR) + header.GetTableSize(DICTBL_HINOR),
            header.GetTableOffset(DICTBL_BLOCK_INFO));
  EXPECT_EQ(header.GetTableOffset(DICTBL_BLOCK_INFO) + header.GetTableSize(DICTBL_BLOCK_INFO),
            header.GetTableOffset(DICTBL_BLOCK_AREA));
  EXPECT_EQ(file->GetBlockInfo().GetEndAddress(), file->GetLength())
      << "the file ends after its last block";
}

TEST_F(DicWriterFile, KeepsTheOlderFileWhenABuildFails) {
  std::string path = dic_.System("quib20.dic");
  WriterStats stats;
  std::string error;
  ASSERT_TRUE(Write(ManyRecords(10), path, &stats, &error)) << error;
  // These bytes are the reference for the end of the test, after all the failing builds on the
  // same path.
  std::vector<unsigned char> before = quibtest::ReadBytes(path);

  // A word the engine would not know is found before any file is made.
  DicModel unknown = ManyRecords(200);
  // The sorted model has its one-word records at positions 0, 26 and 32, so record 150 is a
  // generated one and does have a second word.
  unknown.records[150].words[1].pos = Pos(55);
  EXPECT_FALSE(Write(unknown, path, &stats, &error));
  EXPECT_NE(std::string::npos, error.find("registration number")) << error;

  // A write that fails while the records are stored.
  quibhost::Host& host = dic_.fixture().host();
  // The three starting points make the build break off at different depths, from the third write
  // to the four hundredth. Passing 0 afterwards lets writes succeed again.
  for (long failAt : {3L, 40L, 400L}) {
    SCOPED_TRACE(failAt);
    host.FailWritesFrom(failAt);
    EXPECT_FALSE(Write(ManyRecords(200), path, &stats, &error));
    host.FailWritesFrom(0);
    EXPECT_NE(std::string::npos, error.find("engine error")) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  }
  EXPECT_EQ(before, quibtest::ReadBytes(path)) << "the older file stays as it was";

  // A model without records is refused as well, and must not leave an empty dictionary behind.
  EXPECT_FALSE(Write(DicModel(), dic_.System("empty.dic"), &stats, &error));
  EXPECT_FALSE(std::filesystem::exists(dic_.System("empty.dic")));
}

// The model itself is fine, as the same ten records are stored without error inside the configured
// folder. Only the target folder causes the refusal, and nothing may be created there.
TEST_F(DicWriterFile, IsRefusedAFolderOutsideTheConfiguredOnes) {
  std::string error;
  WriterStats stats;
  EXPECT_FALSE(Write(ManyRecords(10), dic_.Outside("quib20.dic"), &stats, &error));
  EXPECT_NE(std::string::npos, error.find("engine error 1")) << error;
  EXPECT_FALSE(std::filesystem::exists(dic_.Outside("quib20.dic")));
}

}  // namespace
}  // namespace mkdic
