/*
 * Checks how a dictionary file is recognised, opened, cached and refused, using small files built
 * byte by byte. Free functions lay out big-endian headers in a byte vector, and SystemDic adds
 * tables and then lets the engine's own classes write the parts that depend on each other. A test
 * writes such a file, may damage it, and hands its path to a fresh CDicFile from the fixture.
 * Damage to the fixed parts goes into SystemDic's bytes before Write; damage to the parts Write
 * generates has to be patched into the finished file. The last error is one shared value, so tests
 * set it before a call whose error they check.
 */
#include "dic/dic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/tango_info_edit.h"
#include "reading_codes.h"
#include "support/host_fixture.h"

namespace {

using quibtest::B;
using quibtest::Key;

using Bytes = std::vector<BYTE>;

// Multi-byte fields are stored high byte first, so 160 becomes 00 A0. The offset is not checked:
// two bytes here, four in PutDword, must lie inside the vector.
void PutWord(Bytes& bytes, size_t at, WORD value) { Word2Byte_BE(value, &bytes[at]); }
void PutDword(Bytes& bytes, size_t at, DWORD value) { Dword2Byte_BE(value, &bytes[at]); }
// Overwrites without growing the vector and adds no terminator; the zero fill left by the caller
// ends the text.
void PutText(Bytes& bytes, size_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(at));
}

// The first bytes of a dictionary: id, detail and version word.
Bytes Head(size_t size, const std::string& id, const std::string& detail, WORD version,
           BYTE batch = 0) {
  // The size must be at least 21, since byte 20 is written unconditionally. The id has 8 bytes
  // before the detail begins, and the detail has 10 before the version word.
  Bytes bytes(size, 0);
  PutText(bytes, 0, id);
  PutText(bytes, 8, detail);
  PutWord(bytes, 18, version);
  bytes[20] = batch;
  return bytes;
}

// A current-layout dictionary header at 768 (user flag, system-dictionary
// type) whose table list names only the start of the block area, at 1024.
Bytes HeaderOnly(WORD version, WORD user, WORD type) {
  Bytes bytes = Head(1024, "DIC", "QUIB", version);
  PutWord(bytes, 768 + 44, user);
  PutWord(bytes, 768 + 46, type);
  // The table list starts at 768 + 128 = 896 with 8 bytes per entry, address then length. Sixteen
  // entries end exactly at 1024, so entry 15, at 1016, is the last that fits in this file.
  PutWord(bytes, 768 + 64, 16);
  PutDword(bytes, 768 + 128 + 8 * 15, 1024);
  return bytes;
}

// A word-rotated older header whose little-endian words 0 and 1 are b and
// a.
Bytes RotatedHead(WORD b, WORD a) {
  // The filler is not zero, so the rotation has something to move in every word. Only the first 64
  // bytes are rotated. For b = 639 and a = 4 they begin 7F 02 04 00 before that.
  Bytes bytes(256, 0x5C);
  bytes[0] = static_cast<BYTE>(b);
  bytes[1] = static_cast<BYTE>(b >> 8);
  bytes[2] = static_cast<BYTE>(a);
  bytes[3] = static_cast<BYTE>(a >> 8);
  CDicFile::MemoryLeft(bytes.data(), 64);
  return bytes;
}

// A plain system dictionary (version 160) of two blocks, built field by
// field: block 0 from "!" holds the readings B1 B2 and B3, block 1 from C0
// holds C1.
struct SystemDic {
  // File offsets of the tables, laid end to end: each one is the previous offset plus that table's
  // length in the list below, as in 1024 + 768 = 1792. Moving one means changing both places.
  static constexpr DWORD kIchion = 1024, kCode = 1792, kNion = 2304, kHinOr = 3328, kIndex = 4352,
                         kBlocks = 5376;

  // Fills in all that does not depend on the engine's encoders: header, table list, one-sound
  // table, reading codes and order rows. Tests may alter these bytes until Write is called.
  SystemDic() : bytes(kBlocks, 0) {
    Bytes head = Head(128, "DIC", "QUIB", 160);
    head[31] = 1;
    std::copy(head.begin(), head.end(), bytes.begin());
    const WORD fixed[26] = {32,     100,    19,     8,      253,    32,     5,      0xFFFF, 0xFFFF,
                            8192,   6144,   20480,  0x7FFF, 0x2001, 0x3001, 0x1001, 0x1002, 0x1003,
                            0x1101, 0x1201, 0x1301, 0x10FF, 0,      255,    40960,  0};
    // Word i lands at 768 + 2 * i, so entry 9 is the block limit at +18 that a later test clears,
    // entry 22 the user flag at +44 and entry 23 the dictionary type at +46.
    for (int i = 0; i < 26; ++i) PutWord(bytes, 768 + 2 * i, fixed[i]);
    PutWord(bytes, 768 + 64, 16);
    PutWord(bytes, 768 + 66, 2);  // order entries
    PutWord(bytes, 768 + 68, 2);  // blocks
    PutWord(bytes, 768 + 70, 0);  // top block
    PutWord(bytes, 768 + 90, 1);  // update flag
    const DWORD tables[16][2] = {{768, 256},    {kIchion, 768}, {kCode, 512},   {0, 0},
                                 {0, 0},        {0, 0},         {0, 0},         {0, 0},
                                 {0, 0},        {0, 0},         {0, 0},         {0, 0},
                                 {kNion, 1024}, {kHinOr, 1024}, {kIndex, 1024}, {kBlocks, 0}};
    // Entry 0 describes the header itself, entries 3 to 11 stay empty, and 12 to 15 are the
    // two-sound table, order rows, block index and block area. The block area has length 0 here
    // because its size is known only after Write.
    for (int n = 0; n < 16; ++n) {
      PutDword(bytes, 768 + 128 + 8 * n, tables[n][0]);
      PutDword(bytes, 768 + 128 + 8 * n + 4, tables[n][1]);
    }
    // One-sound: B1 has order entry 1 and append info 0x22.
    for (int b = 0; b < 256; ++b) PutWord(bytes, kIchion + 256 + 2 * b, 0xFFFF);
    // The one-sound area is 256 info bytes followed by 256 words. B1 therefore has its info at
    // 1024 + 177 = 1201 and its order number at 1280 + 2 * 177 = 1634.
    bytes[kIchion + 0xB1] = 0x22;
    PutWord(bytes, kIchion + 256 + 2 * 0xB1, 1);
    Bytes codes = quibtest::ReadingCodeImage();
    std::copy(codes.begin(), codes.end(), bytes.begin() + kCode);
    // Order entries of 5 bytes.
    const BYTE rows[2][5] = {{0x80, 0, 0, 0, 1}, {0x40, 0x20, 0, 0, 2}};
    // Two rows that differ in their first byte, so a test can tell which one was fetched: entry 1
    // begins with 0x40, entry 0 with 0x80.
    for (int i = 0; i < 2; ++i) std::copy(rows[i], rows[i] + 5, bytes.begin() + kHinOr + 5 * i);
  }

  // Writes the file, with the two-sound table, the block index and the
  // blocks made by the engine's own classes.
  void Write(const std::string& path, NSIO_MNG* mng) {
    // The prepared bytes must reach the disk first, because the steps after this overwrite parts
    // of them: header words +92 and +94, the two-sound area and the block index. A change made to
    // those in the vector would be lost. A failed ASSERT leaves only this function, not the
    // calling test.
    quibtest::WriteBytes(path, bytes);
    CQuibFile file(mng, 0, kDicVersionPlain);
    ASSERT_EQ(1, file.Open(B(path), DIC_ACCESS_READWRITE));
    CDicNion nion;
    ASSERT_EQ(1, nion.Init());
    ASSERT_EQ(1, nion.Append(B("\xB1\xB2"), codes_, 0, 0x11, 1));
    ASSERT_EQ(1, nion.Write(file, kNion, 1024));
    // The header must repeat the double array's size and entry count, which are known only once
    // the table has been built. They go side by side to 768 + 92 and 768 + 94.
    BYTE words[4];
    Word2Byte_BE(nion.GetNionDaSize(), words);
    Word2Byte_BE(nion.GetNionKosu(), words + 2);
    ASSERT_EQ(1, file.Seek(768 + 92));
    ASSERT_EQ(1, file.Write(words, 4));

    CDicBlock first, second;
    ASSERT_EQ(1, first.InitBlock(0));
    ASSERT_EQ(1, second.InitBlock(1));
    Store(first, "\xB1\xB2", {{u"\u611B", 1}, {u"\u85CD", 2}});
    Store(first, "\xB3", {{u"\u5B87", 1}});
    Store(second, "\xC1", {{u"\u5343", 13}});
    // The index holds the lowest reading of each block. With "!" and C0 as limits, B3 B4 belongs
    // to block 0 although no such word is stored, and C5 to block 1.
    CBlockInfo index(0, 0, kBlocks);
    ASSERT_EQ(1, index.MakeBlockInfo(2));
    index.SetBlockIndex(0, B("!"));
    index.SetBlockIndex(1, B("\xC0"));
    DWORD address = kBlocks;
    for (CDicBlock* block : {&first, &second}) {
      DWORD n = static_cast<DWORD>(block->GetBlockNo());
      index.SetBlockAddress(n, address);
      // The part sizes and the gap are set before the block's size is asked for and before its
      // entry is read back, as Save places the block by that entry. The next block starts 100
      // bytes after the end of this one.
      index.SetBcSize(n, block->GetBcSize());
      index.SetBtLinkSize(n, block->GetBtLinkSize());
      index.SetTailSize(n, block->GetTailSize());
      index.SetGabSize(n, 100);
      address += index.GetBlockSize(n) + 100;
      tagBLOCKTBL entry;
      index.GetBlockInfo(n, &entry);
      ASSERT_EQ(1, block->Save(file, entry, 1));
    }
    // One address more than there are blocks: index 2 holds the end of the last block with its
    // gap, which is also the file length set below.
    index.SetBlockAddress(2, address);
    ASSERT_EQ(1, index.Write(file, kIndex, 1024));
    ASSERT_EQ(1, file.SetLength(address));
  }
  // A record of words (notation, part-of-speech number) in the plain form.
  void Store(CDicBlock& block, const std::string& reading,
             const std::vector<std::pair<std::u16string, DWORD>>& words) {
    // Builds one record from all words of a reading and appends it to the block. The words keep
    // their order, which lets a test look for the second notation at index 1.
    CDicRecord record(kDicVersionPlain);
    ASSERT_EQ(1, record.SetKey(B(reading)));
    for (const auto& w : words) {
      // A copy, because the request word takes a pointer to writable text. It has to outlive the
      // SetTangoInfo call that reads through that pointer.
      std::u16string hyoki = w.first;
      tagTANGO t = {const_cast<BYTE*>(B(reading)), hyoki.data(), w.second, TANGO_KIND_SYSTEM};
      CTangoInfoEdit word(kDicVersionPlain);
      ASSERT_EQ(1, word.SetTangoInfo(&t));
      ASSERT_EQ(1, record.SetTangoInfo(word));
    }
    // Links the record to order row 1, the one beginning with 0x40. It is set before the append,
    // since the block stores the record as it is at that moment.
    record.SetHinOrNo(1);
    int full = 0;
    ASSERT_EQ(1, block.AppendRecord(record, codes_, &full));
    EXPECT_EQ(0, full);
  }

  // The file image up to the start of the block area; the blocks exist only on disk.
  Bytes bytes;
  // The same reading codes serve the two-sound table and the records, and must agree with the
  // table copied to kCode, which the reader uses to decode them.
  quibtest::ReadingCodes codes_;
};

// Gives each test its own folders and unopened, read-only file objects. The objects are made for
// the standard version even though SystemDic writes a plain file, so opening has to adopt the
// version it finds.
class CDicFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name = "sys.dic") { return dic_.User(name); }
  std::unique_ptr<CDicFile> Make(const std::string& name = "sys.dic") {
    auto file = std::make_unique<CDicFile>(dic_.mng(), 0, kDicVersionStandard);
    EXPECT_EQ(1, file->SetFileName(B(Path(name))));
    EXPECT_EQ(1, file->SetOpenMode(DIC_ACCESS_READ));
    return file;
  }
  // Patches bytes of the written file in place.
  void Patch(size_t at, const Bytes& patch) {
    // Rewrites the whole default file with the same length, which also renews its time stamp. The
    // patch has to fit inside the file, as the copy does not extend it.
    Bytes bytes = quibtest::ReadBytes(Path());
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(at));
    quibtest::WriteBytes(Path(), bytes);
  }

  quibtest::DicFolders dic_;
};

// The expected kind follows from the id, detail and version together: version 1 gives 7, 519 or
// 263 depending on the first two. For version 6 the last letter of the detail decides the user
// flag.
TEST_F(CDicFileTest, TheKindTestTellsEachKindFromTheFirstBytes) {
  Bytes v7 = Head(512, "DIC", "QUIB", 7);
  // The older header of version 7 starts at 256 and keeps the user flag at +44 and the update flag
  // at +90, the same distances as in the header at 768.
  PutWord(v7, 256 + 44, 1);
  PutWord(v7, 256 + 90, 1);
  const struct {
    const char* name;
    Bytes bytes;
    int kind;
    DWORD user;  // 9: not set
  } cases[] = {
      {"the romaji dictionary", Head(64, "DIC", "QUIB7R", 1), 519, 9},
      {"version 1", Head(64, "DIC", "QUIB7", 1), 7, 9},
      {"version 4 in a file shorter than 64 bytes", Head(24, "DIC", "X", 4), 8, 9},
      {"version 6 system", Head(64, "DIC", "QUIB10S", 6), 10, 0},
      {"version 6 user", Head(64, "DIC", "QUIB10U", 6), 10, 1},
      {"version 7 with the older header", v7, 12, 1},
      {"version 8", Head(512, "DIC", "QUIB", 8), 13, 0},
      {"version 9", HeaderOnly(9, 0, 255), 14, 0},
      {"version 15 user", HeaderOnly(15, 1, 255), 20, 1},
      {"version 160", HeaderOnly(160, 0, 0x2F), 40960, 0},
      {"DICPLS1 version 1", Head(64, "DICPLS1", "", 1), 263, 9},
      {"rotated header of kind 5", RotatedHead(639, 4), 5, 9},
      {"rotated header of kind 3", RotatedHead(1, 0), 3, 9},
  };
  for (const auto& c : cases) {
    quibtest::WriteBytes(Path(), c.bytes);
    auto file = Make();
    // Starting values that no case expects as a kind, and 9 for the user flag, so a result that
    // was never written can be told from a written 0.
    int kind = -1;
    DWORD sub = 99, user = 9, type = 99;
    int notStandard = -1;
    ASSERT_EQ(1, file->CheckQuibDic(&kind, &sub, &user, &type, &notStandard)) << c.name;
    EXPECT_EQ(c.kind, kind) << c.name;
    EXPECT_EQ(c.user, user) << c.name;
    EXPECT_FALSE(file->IsOpen()) << c.name << ": the test closes the file";
  }
  {
    quibtest::WriteBytes(Path(), HeaderOnly(160, 0, 0x2F));
    auto file = Make();
    int kind = 0, notStandard = -1;
    DWORD type = 0;
    // Outputs the caller does not want may be null, and the call must still succeed. The type 0x2F
    // splits into 0x20, handed back as the type, and 15 for the standard check.
    ASSERT_EQ(1, file->CheckQuibDic(&kind, nullptr, nullptr, &type, &notStandard));
    EXPECT_EQ(0x20U, type) << "the high nibble of the system-dictionary type";
    EXPECT_EQ(0, notStandard) << "low nibble 15";
  }
  {
    quibtest::WriteBytes(Path(), v7);
    auto file = Make();
    int kind = 0;
    ASSERT_EQ(1, file->CheckQuibDic(&kind, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, file->GetUpdateFlag()) << "taken from the older header";
    // The same object checks a replaced file, so the answer has to come from the new bytes and not
    // from the earlier call.
    quibtest::WriteBytes(Path(), Head(64, "DIC", "QUIB", 4, 7));
    DWORD sub = 0;
    ASSERT_EQ(1, file->CheckQuibDic(&kind, &sub, nullptr, nullptr, nullptr));
    EXPECT_EQ(7U, sub) << "the batch number";
  }
}

// A refusal must also set the kind to 0, leave the file closed and report the error. The cases sit
// close to accepted ones: 640 is one above the rotated value 639 that passes, and 0x0100 is
// version 1 with its bytes swapped.
TEST_F(CDicFileTest, FilesOfNoKnownKindAndDamagedOnesAreRefusedWithError6) {
  Bytes pastEnd = HeaderOnly(15, 0, 255);
  // Table 13 would end at 900 + 1024 = 1924, in a file of 1024 bytes.
  PutDword(pastEnd, 768 + 128 + 8 * 13, 900);
  PutDword(pastEnd, 768 + 128 + 8 * 13 + 4, 1024);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"version 6 with another detail", Head(64, "DIC", "QUIB10X", 6)},
      {"version 16", HeaderOnly(16, 0, 255)},
      {"DICPLS1 version 0x0100", Head(64, "DICPLS1", "", 0x0100)},
      {"a rotated header out of range", RotatedHead(640, 4)},
      {"text", Bytes(100, 'a')},
      {"version 15 cut before its dictionary header", Head(800, "DIC", "QUIB", 15)},
      {"version 7 cut before its older header", Head(300, "DIC", "QUIB", 7)},
      {"a table that runs past the end of the file", pastEnd},
  };
  for (const auto& c : cases) {
    quibtest::WriteBytes(Path(), c.bytes);
    auto file = Make();
    int kind = -1;
    DWORD user = 9;
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, file->CheckQuibDic(&kind, nullptr, &user, nullptr, nullptr)) << c.name;
    EXPECT_EQ(0, kind) << c.name;
    EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError()) << c.name;
    EXPECT_FALSE(file->IsOpen()) << c.name;
  }

  quibtest::WriteBytes(Path(), {});
  auto file = Make();
  int kind = -1;
  // An error the check would not set for this file serves as a marker: finding it unchanged shows
  // that the last error was left alone.
  dSetLastError(DICERR_NO_MEMORY);
  EXPECT_EQ(0, file->CheckQuibDic(&kind, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, kind);
  EXPECT_EQ(DICERR_NO_MEMORY, dGetLastError()) << "an empty file sets no error of its own";
  EXPECT_FALSE(file->IsOpen());

  auto missing = Make("missing.dic");
  EXPECT_EQ(0, missing->CheckQuibDic(&kind, nullptr, nullptr, nullptr, nullptr));
}

// 200 bytes are three chunks of 64 and 8 bytes over. As 37 is odd, the pattern repeats no value
// within 200 bytes, so any byte that moved shows up as a difference.
TEST_F(CDicFileTest, RotationIsUndoneByTheReadDirection) {
  Bytes bytes(200);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 37 + 1);
  Bytes rotated = bytes;
  CDicFile::MemoryLeft(rotated.data(), 192);
  EXPECT_NE(bytes, rotated);
  EXPECT_TRUE(std::equal(bytes.begin() + 192, bytes.end(), rotated.begin() + 192))
      << "a partial chunk stays as it is";
  CDicFile::MemoryRight(rotated.data(), 192);
  EXPECT_EQ(bytes, rotated);
}

// Reads each table back through the opened object and compares it with what SystemDic put in, then
// walks from a reading to its record.
TEST_F(CDicFileTest, OpeningACurrentSystemDictionaryLoadsItsTables) {
  SystemDic dic;
  dic.Write(Path(), dic_.mng());
  auto file = Make();
  ASSERT_EQ(1, file->DicOpen(0));
  EXPECT_EQ(1, file->IsLoaded());
  EXPECT_EQ(kDicVersionPlain, static_cast<DWORD>(file->GetVersion()));
  EXPECT_EQ(1, file->IsSystemDic());
  EXPECT_EQ(0, file->IsStdSystemDic()) << "type 255";
  EXPECT_EQ(1, file->GetUpdateFlag());
  EXPECT_EQ(2, file->GetBlockKosu());
  EXPECT_EQ(1, file->GetIchion().GetIchion(0xB1));
  EXPECT_EQ(0x22, file->GetIchion().GetAppInfo(0xB1));
  EXPECT_EQ(4, file->GetCode().GetDicCode(0xB1));
  WORD value = 0;
  BYTE info = 0;
  int flag = 0;
  ASSERT_EQ(1, file->GetNion().Search(B("\xB1\xB2"), file->GetCode(), value, info, flag));
  EXPECT_EQ(0x11, info);
  EXPECT_EQ(1, flag);
  BYTE row[5] = {};
  ASSERT_EQ(1, file->GetHinOrTbl().GetHinOr(1, row));
  EXPECT_EQ(0x40, row[0]);
  EXPECT_EQ(1, file->GetBlockInfo().GetBlockNo(B("\xC5")));
  EXPECT_EQ(0, file->GetBlockInfo().GetBlockNo(B("\xB3\xB4")));

  // The block of a reading, and its record, straight from the tables read.
  tagBLOCKTBL entry;
  int n = -1;
  // The order matters: the index turns the reading into a block entry and number, Load brings that
  // block in, and only then can Search fill the record whose key was set.
  ASSERT_EQ(1, file->GetBlockInfo().GetBlockInfo(B("\xB1\xB2"), &entry, &n));
  CDicBlock& block = file->GetBlock();
  EXPECT_EQ(-1, block.GetBlockNo()) << "no block is loaded yet";
  ASSERT_EQ(1, block.Load(*file, entry, n, 0));
  CDicRecord& record = file->GetRecord();
  EXPECT_EQ(kDicVersionPlain, record.GetKind()) << "the record takes the file's version";
  ASSERT_EQ(1, record.SetKey(B("\xB1\xB2")));
  int out = 0;
  ASSERT_EQ(1, block.Search(*file, record, file->GetCode(), out, 1));
  ASSERT_EQ(1, out);
  EXPECT_EQ(1, record.GetHinOrNo());
  ASSERT_EQ(2, record.GetCont().GetTangoCount());
  EXPECT_EQ(u"\u85CD", std::u16string(record.GetCont().GetTango(1)->GetHyokiText()));
  EXPECT_EQ(2, record.GetCont().GetTango(1)->GetHinsi()->GetHinsiNo(0, 1));
  // The return value and the result are separate: the search succeeds with 1 while out is 0. B2
  // occurs only as the second sound of B1 B2, which does not make it a key.
  ASSERT_EQ(1, record.SetKey(B("\xB2")));
  ASSERT_EQ(1, block.Search(*file, record, file->GetCode(), out, 1));
  EXPECT_EQ(0, out) << "no such record";
  EXPECT_EQ(1, file->DicClose());
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(1, file->IsLoaded()) << "closing keeps the tables";
}

TEST_F(CDicFileTest, DamageCaughtWhileOpeningIsReportedByTheFile) {
  SystemDic dic;
  // B1 already has code 4, so giving 4 to 0x41 as well makes two readings share a code.
  PutWord(dic.bytes, SystemDic::kCode + 2 * 0x41,
          4);  // a reading-code table that is no permutation
  dic.Write(Path(), dic_.mng());
  auto file = Make();
  // Uses up any report still pending, so that the false result after the open says something about
  // this file alone.
  ReportDamage("earlier.dic");  // whatever an earlier test left
  EXPECT_EQ(0, file->DicOpen(0));
  EXPECT_EQ(static_cast<DWORD>(DICERR_DAMAGED), dGetLastError());
  EXPECT_FALSE(ReportDamage("again.dic")) << "the file object wrote the line with its own name";
}

// Each refusal must leave the object unloaded and closed, not half filled. The first group changes
// bytes that Write leaves alone, the second patches what Write generates.
TEST_F(CDicFileTest, OpenRefusesTheWrongVersionUserDictionariesAndDamagedTables) {
  const WORD kNionDaSize = 768 + 92;
  const struct {
    const char* name;
    std::function<void(SystemDic&)> change;
    DWORD error;
  } cases[] = {
      {"version 9", [](SystemDic& d) { d.bytes[19] = 9; }, DICERR_WRONG_VERSION},
      {"byte 18 set", [](SystemDic& d) { d.bytes[18] = 1; }, DICERR_NOT_DICTIONARY},
      {"a user dictionary", [](SystemDic& d) { PutWord(d.bytes, 768 + 44, 1); }, DICERR_NO_DICSET},
      {"an order table beyond the file",
       [](SystemDic& d) { PutDword(d.bytes, 768 + 128 + 8 * 13, 100000); }, DICERR_NOT_DICTIONARY},
      {"a table inside the headers", [](SystemDic& d) { PutDword(d.bytes, 768 + 128 + 8, 512); },
       DICERR_NOT_DICTIONARY},
      {"more order entries than the area holds",
       [](SystemDic& d) { PutWord(d.bytes, 768 + 66, 300); }, DICERR_NOT_DICTIONARY},
      {"a reading-code table that is no permutation",
       [](SystemDic& d) { PutWord(d.bytes, SystemDic::kCode + 2 * 0x41, 4); },
       DICERR_NOT_DICTIONARY},
      {"more blocks than the index holds", [](SystemDic& d) { PutWord(d.bytes, 768 + 68, 40); },
       DICERR_NOT_DICTIONARY},
      {"a top block outside the index", [](SystemDic& d) { PutWord(d.bytes, 768 + 70, 2); },
       DICERR_NOT_DICTIONARY},
      {"no block limits", [](SystemDic& d) { PutWord(d.bytes, 768 + 18, 0); },
       DICERR_NOT_DICTIONARY},
  };
  for (const auto& c : cases) {
    SystemDic dic;
    c.change(dic);
    dic.Write(Path(), dic_.mng());
    auto file = Make();
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, file->DicOpen(0)) << c.name;
    EXPECT_EQ(c.error, dGetLastError()) << c.name;
    EXPECT_EQ(0, file->IsLoaded()) << c.name;
    EXPECT_FALSE(file->IsOpen()) << c.name;
  }

  const struct {
    const char* name;
    size_t at;
    Bytes patch;
  } written[] = {
      {"a two-sound double array larger than its area", SystemDic::kNion, {0x7F, 0xF0}},
      {"a broken block chain", SystemDic::kIndex + 44, {0, 0}},
      {"a block that starts inside the tables", SystemDic::kIndex + 46 + 32, {0, 0, 0x10, 0}},
  };
  for (const auto& w : written) {
    SystemDic dic;
    dic.Write(Path(), dic_.mng());
    Patch(w.at, w.patch);
    auto file = Make();
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, file->DicOpen(0)) << w.name;
    EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError()) << w.name;
  }
  {
    SystemDic dic;
    dic.Write(Path(), dic_.mng());
    Bytes bytes = quibtest::ReadBytes(Path());
    bytes.resize(bytes.size() - 130);  // the gap of 100 and 30 bytes of the block
    quibtest::WriteBytes(Path(), bytes);
    auto file = Make();
    EXPECT_EQ(0, file->DicOpen(0)) << "the last block runs past the cut file";
    EXPECT_EQ(DICERR_NOT_DICTIONARY, dGetLastError());
  }
  {
    // Without two-sound entries table 12 is not read: garbage there does no
    // harm.
    SystemDic dic;
    dic.Write(Path(), dic_.mng());
    // Clears the size and the count together, as they are neighbouring words, before the table
    // itself is filled with FF.
    Patch(kNionDaSize, {0, 0, 0, 0});
    Patch(SystemDic::kNion, Bytes(1024, 0xFF));
    auto file = Make();
    ASSERT_EQ(1, file->DicOpen(0));
    EXPECT_EQ(0, file->GetNion().GetNionKosu());
  }
}

TEST_F(CDicFileTest, AnOpenOrUnchangedFileIsNotReadAgainAndAChangedOneIs) {
  SystemDic dic;
  dic.Write(Path(), dic_.mng());
  auto file = Make();
  ASSERT_EQ(1, file->DicOpen(0));
  // Taken right after the load, this is the time the object should remember; putting it back later
  // makes a changed file look unchanged.
  auto stamp = std::filesystem::last_write_time(Path());

  // Open already: nothing is read, even after the file changed.
  Patch(SystemDic::kIchion + 256 + 2 * 0xB1, {0, 9});
  ASSERT_EQ(1, file->DicOpen(0));
  EXPECT_EQ(1, file->GetIchion().GetIchion(0xB1));

  // Closed, and the file looks unchanged (same size and time): only the
  // handle opens again.
  ASSERT_EQ(1, file->DicClose());
  // The file now holds 9 for B1 while the tables in memory hold 1. Still reading 1 after the open
  // proves that nothing was loaded again.
  std::filesystem::last_write_time(Path(), stamp);
  ASSERT_EQ(1, file->DicOpen(0));
  EXPECT_TRUE(file->IsOpen());
  EXPECT_EQ(1, file->GetIchion().GetIchion(0xB1));

  // A new time stamp: loaded again.
  ASSERT_EQ(1, file->DicCloseLite());
  std::filesystem::last_write_time(Path(), stamp + std::chrono::seconds(5));
  ASSERT_EQ(1, file->DicOpen(0));
  EXPECT_EQ(9, file->GetIchion().GetIchion(0xB1));

  // Init drops the loaded state; the next open reads everything again.
  ASSERT_EQ(1, file->DicClose());
  ASSERT_EQ(1, file->Init());
  EXPECT_EQ(0, file->IsLoaded());
  EXPECT_EQ(0, file->GetBlockKosu());
  ASSERT_EQ(1, file->DicOpen(0));
  EXPECT_EQ(2, file->GetBlockKosu());

  // The file is removed while the object still has it open, which Unix allows; the check after
  // closing must then notice that the path is gone.
  std::filesystem::remove(Path());
  ASSERT_EQ(1, file->DicClose());
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, file->CheckDic());
  EXPECT_EQ(DICERR_FILE_NOT_FOUND, dGetLastError());
}

TEST_F(CDicFileTest, TheRecordFollowsTheFileVersionAndIsResetByOpenAndInit) {
  SystemDic dic;
  dic.Write(Path(), dic_.mng());
  // Made for the standard format, the object finds a plain file: its record
  // is reset for the plain form before anything is decoded.
  auto file = Make();
  // A key set before the open, only to show that the open discards it.
  file->GetRecord().SetKey(B("\xB1"));
  ASSERT_EQ(1, file->DicOpen(0));
  EXPECT_EQ(kDicVersionPlain, file->GetRecord().GetKind());
  EXPECT_EQ(0, file->GetRecord().IsSameKey(B("\xB1"))) << "the open resets the record";

  ASSERT_EQ(1, file->GetRecord().SetKey(B("\xB3")));
  ASSERT_EQ(1, file->DicClose());
  ASSERT_EQ(1, file->Init());
  EXPECT_EQ(0, file->GetRecord().IsSameKey(B("\xB3"))) << "Init resets the record";
  EXPECT_EQ(-1, file->GetBlock().GetBlockNo());

  // A block overload keeps the record's link fields across a store.
  CDicBlock block;
  ASSERT_EQ(1, block.InitBlock(0));
  CDicRecord record(kDicVersionPlain);
  ASSERT_EQ(1, record.SetKey(B("\xB4")));
  std::u16string hyoki = u"\u8FBA";
  std::string yomi = "\xB4";
  tagTANGO t = {const_cast<BYTE*>(B(yomi)), hyoki.data(), 1, TANGO_KIND_USER};
  CTangoInfoEdit word(kDicVersionPlain);
  ASSERT_EQ(1, word.SetTangoInfo(&t));
  ASSERT_EQ(1, record.SetTangoInfo(word));
  // Values other than the defaults or the 1 used elsewhere, so that a field lost on the way
  // through the block cannot match by chance.
  record.SetHinOrNo(7);
  record.SetFlag(3);
  int full = 0;
  ASSERT_EQ(1, block.AppendRecord(record, dic.codes_, &full));
  CDicRecord found(kDicVersionPlain);
  ASSERT_EQ(1, found.SetKey(B("\xB4")));
  int out = 0;
  // This block was never saved to the file, so the record has to come from the block in memory.
  ASSERT_EQ(1, block.Search(*file, found, dic.codes_, out, 1));
  ASSERT_EQ(1, out);
  // The link number and append info are compared between the two records because the test never
  // sets them itself.
  EXPECT_EQ(record.GetLinkNo(), found.GetLinkNo());
  EXPECT_EQ(7, found.GetHinOrNo());
  EXPECT_EQ(3, found.GetFlag());
  EXPECT_EQ(record.GetAppInfo(), found.GetAppInfo());
  EXPECT_EQ(1, found.GetCont().GetTangoCount());
}

// Three results are told apart: 1 for a stored reading, 2 for one that only begins a longer one, 0
// for neither. A prefix at a block limit needs a look at the next block's first key as well as at
// the reading's own block.
TEST_F(CDicFileTest, AReadingThatBeginsTheNextBlocksFirstKeyIsAPrefix) {
  SystemDic dic;
  dic.Write(Path(), dic_.mng());
  // Block 1 from BF B1: the reading BF falls into block 0, where nothing
  // begins with it, and begins block 1's first key.
  Patch(SystemDic::kIndex + 46, {0xBF, 0xB1, 0});
  auto file = Make();
  ASSERT_EQ(1, file->DicOpen(0));
  BYTE row[5];
  DWORD flags = 0;
  int found = -1;
  ASSERT_EQ(1, file->GetHinsi(B("\xBF"), row, flags, found));
  EXPECT_EQ(2, found);
  // BE falls into block 0 too, but the next key does not begin with it, so being near the limit is
  // not enough.
  ASSERT_EQ(1, file->GetHinsi(B("\xBE"), row, flags, found));
  EXPECT_EQ(0, found);
  ASSERT_EQ(1, file->GetHinsi(B("\xB3"), row, flags, found));
  EXPECT_EQ(1, found);
  EXPECT_EQ(0x40, row[0]) << "the record's order row";
}

}  // namespace
