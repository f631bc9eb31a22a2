// The texts and attributes of a dictionary file, new plain system
// dictionaries, and the conversion to version 15.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dic/dic_error.h"
#include "dic_file_support.h"

namespace {

class DicTextTest : public quibtest::DicFileFixture {
 protected:
  // Makes a new read-only object for each call, so the kind comes from the file and not from what
  // an earlier object remembers.
  int Kind(const std::string& name = "new.dic") {
    auto file = File(name, DIC_ACCESS_READ);
    int kind = -1;
    file->CheckQuibDic(&kind, nullptr, nullptr, nullptr, nullptr);
    return kind;
  }
};

TEST_F(DicTextTest, ANewPlainDictionaryIsOfKind40960AndOpens) {
  std::u16string copyright = u"(c) test", guidance = u"\u8F9E\u66F8";
  {
    auto file = File();
    ASSERT_EQ(1, file->Create());
    ASSERT_EQ(1, file->WriteNewFile(reinterpret_cast<const BYTE*>("title"), copyright.c_str(),
                                    guidance.c_str()));
    ASSERT_EQ(1, file->Close());
  }
  EXPECT_EQ(DICKIND_PLAIN, Kind());
  auto file = File("new.dic", DIC_ACCESS_READ);
  ASSERT_EQ(1, file->DicOpen(0));
  EXPECT_EQ(1, file->GetBlockKosu());
  EXPECT_EQ(0, file->GetUpdateFlag());
  EXPECT_EQ(DICKIND_PLAIN, file->GetDicHeader().GetFixedWord(DICHDR_KIND));
  EXPECT_EQ(255, file->GetDicHeader().GetFixedWord(DICHDR_SYSDIC_TYPE));
  EXPECT_EQ(0, file->IsStdSystemDic());
  EXPECT_EQ(file->GetBlockInfo().GetEndAddress(), file->GetLength()) << "ends after its block";
  ASSERT_EQ(1, file->DicClose());
  char title[kDicTitleBufferSize] = {};
  ASSERT_EQ(1, file->GetDicTitle(title));
  EXPECT_STREQ("title", title);
  file->Close();
  WCHAR text[kDicGuidanceUnits + 1] = {};
  ASSERT_EQ(1, file->GetDicCopyright(text));
  EXPECT_EQ(copyright, std::u16string(text));
  ASSERT_EQ(1, file->GetDicGuidance(text));
  EXPECT_EQ(guidance, std::u16string(text));
  EXPECT_FALSE(file->IsOpen()) << "the getters close the file again";
}

TEST_F(DicTextTest, TheObjectThatWroteANewFileStoresWordsInThatFilesForm) {
  // The object is made before the file exists, so it starts with the
  // standard version; the file it writes is a plain one.
  quibtest::TestWord word{"\xB1\xB2", u"\u611B", 30};
  {
    auto file = File();
    ASSERT_EQ(1, file->Create());
    ASSERT_EQ(1, file->WriteNewFile(reinterpret_cast<const BYTE*>("t"), nullptr, nullptr));
    EXPECT_EQ(static_cast<int>(kDicVersionPlain), file->GetVersion());
    ASSERT_EQ(1, file->Close());
    // Reopens through the same object on purpose: the version it took on in WriteNewFile has to
    // carry over to the word stored next.
    ASSERT_EQ(1, file->DicOpen(0));
    tagTANGO t = word.Tango();
    ASSERT_EQ(1, file->AppendWord(&t, quibtest::PlainMode(), nullptr, 0, 0, 0)) << dGetLastError();
    ASSERT_EQ(1, file->DicClose());
  }
  // A second object does the lookup, so the word must come from the file and not from the writer's
  // memory.
  auto file = File("new.dic", DIC_ACCESS_READ);
  ASSERT_EQ(1, file->DicOpen(0));
  EXPECT_TRUE(Has(*file, word)) << "the word reads back with its part of speech";
}

TEST_F(DicTextTest, TitlesCopyrightAndGuidanceRoundTripUpToTheirFields) {
  CreateDic();
  auto file = File();
  // The title field holds 64 bytes, without a terminator when full.
  std::string full(64, 'T');
  ASSERT_EQ(1, file->SetDicTitle(full.c_str()));
  EXPECT_FALSE(file->IsOpen());
  char title[kDicTitleBufferSize] = {};
  ASSERT_EQ(1, file->GetDicTitle(title));
  EXPECT_EQ(full, std::string(title));
  file->Close();
  // A longer one keeps its whole characters: 63 bytes and a two-byte
  // character do not fit.
  std::string sjis = std::string(63, 'a') + "\x88\xA4" + "b";
  ASSERT_EQ(1, file->SetDicTitle(sjis.c_str()));
  ASSERT_EQ(1, file->GetDicTitle(title));
  // The input has 66 bytes, and byte 64 would be the lead byte 0x88 without its partner. The cut
  // therefore falls at 63, and the later "b" does not move up into the spare byte. The buffer
  // still held 64 T's, so the getter must also end the string there.
  EXPECT_EQ(std::string(63, 'a'), std::string(title));
  file->Close();
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, file->SetDicTitle(""));
  EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError());
  EXPECT_EQ(0, file->SetDicTitle(std::string(129, 'x').c_str()));
  EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError());

  std::u16string copyright(64, u'\u00A9');
  ASSERT_EQ(1, file->SetDicCopyright(copyright.c_str()));
  WCHAR text[kDicGuidanceUnits + 1] = {};
  ASSERT_EQ(1, file->GetDicCopyright(text));
  EXPECT_EQ(copyright, std::u16string(text)) << "64 units fill the area and read back whole";
  std::u16string over(65, u'x');
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, file->SetDicCopyright(over.c_str()));
  EXPECT_EQ(DICERR_BAD_ARGUMENT, dGetLastError());
  ASSERT_EQ(1, file->GetDicCopyright(text));
  EXPECT_EQ(copyright, std::u16string(text)) << "the refused text changed nothing";

  std::u16string guidance(256, u'\u3042');
  ASSERT_EQ(1, file->SetDicGuidance(guidance.c_str()));
  ASSERT_EQ(1, file->GetDicGuidance(text));
  EXPECT_EQ(guidance, std::u16string(text));
  std::u16string tooLong(257, u'x');
  EXPECT_EQ(0, file->SetDicGuidance(tooLong.c_str()));

  // Stored rotated, high byte first: the area is not the plain text.
  auto bytes = quibtest::ReadBytes(Path());
  // The first unit is U+00A9, so an unrotated area would begin with 0x00.
  EXPECT_NE(0x00, bytes[128]);
  // Undoes the rotation in the copy only, over the whole area: 64 units of two bytes make 128. The
  // first unit then reads 00 A9.
  CDicFile::MemoryRight(&bytes[128], 128);
  EXPECT_EQ(0x00, bytes[128]);
  EXPECT_EQ(0xA9, bytes[129]);
}

TEST_F(DicTextTest, PermissionBitsAreWrittenOnlyWhenTheyChange) {
  CreateDic();
  auto file = File();
  int answer = -1;
  ASSERT_EQ(1, file->IsDicMigratable(answer));
  EXPECT_EQ(1, answer);
  quibhost::Host& host = dic_.fixture().host();
  // Counted after the query above, so the comparison covers the setter alone.
  long writes = host.WriteCount();
  ASSERT_EQ(1, file->SetDicMigratability(1));
  EXPECT_EQ(writes, host.WriteCount()) << "already allowed: nothing written";
  ASSERT_EQ(1, file->SetDicMigratability(0));
  ASSERT_EQ(1, file->IsDicMigratable(answer));
  EXPECT_EQ(0, answer);
  ASSERT_EQ(1, file->SetRegChangeability(0));
  ASSERT_EQ(1, file->IsRegChangeable(answer));
  EXPECT_EQ(0, answer);
  auto bytes = quibtest::ReadBytes(Path());
  // The bits are stored inverted: a set bit means not allowed. Two answers of 0 therefore give the
  // value 3.
  EXPECT_EQ(3, bytes[768 + 51]) << "both bits in the dictionary header";

  // A version-12 dictionary has no permission bits.
  bytes[19] = 12;
  quibtest::WriteBytes(Path(), bytes);
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, file->IsRegChangeable(answer));
  EXPECT_EQ(DICERR_WRONG_VERSION, dGetLastError());
  // Version 13 can be read though not set. The permission byte is still 3 from before, so the
  // answer stays 0.
  bytes[19] = 13;
  quibtest::WriteBytes(Path(), bytes);
  ASSERT_EQ(1, file->IsRegChangeable(answer));
  EXPECT_EQ(0, answer);
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, file->SetRegChangeability(1)) << "setters take versions 15 and 160 only";
  EXPECT_EQ(DICERR_WRONG_VERSION, dGetLastError());
}

// Each round makes the file afresh and lets writes fail from the n-th on, moving the cut one write
// later until the whole file gets written.
TEST_F(DicTextTest, ANewFileCutOffAtAnyWriteIsRemovedAndReportsTheFailure) {
  quibhost::Host& host = dic_.fixture().host();
  std::u16string copyright = u"c";
  for (long n = 1;; ++n) {
    auto file = File();
    ASSERT_EQ(1, file->Create());
    // Taken after Create, so that only the writes of WriteNewFile count.
    long writes = host.WriteCount();
    host.FailWritesFrom(n);
    int result = file->WriteNewFile(reinterpret_cast<const BYTE*>("t"), copyright.c_str(), nullptr);
    host.FailWritesFrom(0);
    // Fewer than n writes means the failure point was never reached, so this round must succeed.
    // With seven writes, rounds 1 to 7 fail and round 8 ends the loop, the lowest n accepted
    // below. A refused write has to be counted too, or a cut round would pass for a finished one.
    if (host.WriteCount() - writes < n) {
      EXPECT_EQ(1, result);
      EXPECT_GE(n, 8) << "every part of the file is written";
      break;
    }
    EXPECT_EQ(0, result) << "write " << n;
    EXPECT_FALSE(file->IsOpen()) << "write " << n;
    EXPECT_NE(0, access(Path().c_str(), F_OK)) << "write " << n << ": no partial file";
  }
  EXPECT_EQ(DICKIND_PLAIN, Kind());
}

TEST_F(DicTextTest, ConversionMakesAVersion15DictionaryThatStillOpens) {
  auto words = quibtest::GenerateWords(20, 3);
  {
    auto file = OpenNew();
    tagHYOKIMODE mode = quibtest::PlainMode();
    for (auto& w : words) {
      tagTANGO t = w.Tango();
      ASSERT_EQ(1, file->AppendWord(&t, mode, nullptr, 0, 0, 0));
    }
    ASSERT_EQ(1, file->DicClose());
  }
  auto file = File();
  // Runs on a closed dictionary that already holds words, and replaces the file under the same
  // name.
  ASSERT_EQ(1, file->ConvertDic(reinterpret_cast<const BYTE*>("converted")));
  EXPECT_EQ(DICKIND_V15, Kind());
  auto bytes = quibtest::ReadBytes(Path());
  // Compared by length, since six bytes are taken from the file without relying on a terminator.
  EXPECT_EQ(std::string("QUIB20"), std::string(reinterpret_cast<char*>(&bytes[8]), 6));
  EXPECT_EQ(20, bytes[768 + 49]) << "kind number 20";
  auto again = File("new.dic", DIC_ACCESS_READ);
  ASSERT_EQ(1, again->DicOpen(0));
  char title[kDicTitleBufferSize] = {};
  ASSERT_EQ(1, again->GetDicTitle(title));
  EXPECT_STREQ("converted", title);
}

}  // namespace
