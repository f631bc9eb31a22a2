// The rich-dictionary module of our own, loaded by path as the reference
// engine loads it, over files of its format: look-ups, texts, tags, and
// damaged files that must not open.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "modules/richdic/richdic_format.h"
#include "modules/api/rich_module.h"
#include "support/host_fixture.h"
#include "quib_test_paths.h"

namespace {

const std::string kModule = std::string(QUIB_TEST_LIB_DIR) + "/quibrichdic.so";
// The reference dictionaries the build makes from edict.
const std::string kRefDic = std::string(QUIB_TEST_BINARY_DIR) + "/refdic";

// Loads the module anew for each test and reaches its functions only by name through dlsym. The
// hosted base supplies the file manager that turns a path into the file reference RT_Open takes.
class RichModuleTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    module_ = dlopen(kModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, module_) << dlerror();
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no module to close.
    if (module_) dlclose(module_);
  }
  template <typename Fn>
  Fn Get(const char* name) {
    // The cast is unchecked: Fn has to be the type declared for that very name, and a name the
    // module does not export gives a null pointer that crashes at the call.
    return reinterpret_cast<Fn>(dlsym(module_, name));
  }
  // RT_Open of a file through the host's file manager; the handle or -1.
  int Open(const std::string& path) {
    MV_FILEREF ref{};
    quibhost::Host* host = &host_;
    auto make = cmft::EntryIn<CMFT_MakeFileRefFn>(host->FuncTable(), CMFT_MAKE_FILEREF);
    EXPECT_EQ(1, make(&ref, mng(), 0, path.c_str()));
    // The handle starts at 7 so that a failed open has to write a negative value itself; left
    // untouched, it would break the check that result and handle agree.
    int handle = 7;
    const int opened = Get<RT_OpenFn>("RT_Open")(&ref, &handle);
    // The reference is given back before the handle is used, so each test that reads through the
    // handle also shows that the module no longer needs it.
    ref.release(&ref);
    EXPECT_EQ(opened != 0, handle >= 0);
    return opened ? handle : -1;
  }
  void Close(int handle) { Get<RT_CloseFn>("RT_Close")(handle); }
  std::u16string Keyword(int handle, int index) {
    // One unit more than the longest keyword leaves room for the terminating zero.
    WCHAR buffer[RT_kKeywordMax + 1] = {};
    return Get<RT_GetKeywordFn>("RT_GetKeyword")(handle, index, buffer, 1) ? buffer : u"(none)";
  }
  std::u16string Contents(int handle, int index) {
    // The buffer is sized from the module's own maximum for this dictionary, plus the terminator.
    // It is filled with question marks so that a text written without its terminator would come
    // back with a tail of them.
    std::u16string buffer(static_cast<size_t>(Get<RT_GetContentsLenMaxFn>("RT_GetContentsLenMax")(handle)) + 1, u'?');
    if (!Get<RT_GetContentsFn>("RT_GetContents")(handle, 0, &index, &buffer[0])) return u"(none)";
    return buffer.c_str();
  }
  // 1 and the entry of a key; 0 and the nearest entry otherwise.
  std::pair<int, int> Find(int handle, const std::u16string& key) {
    // 99 is no entry of the small dictionary, so an index the module leaves unwritten is noticed,
    // as in the look-up of an empty key, which must set -1.
    int index = 99;
    const int found = Get<RT_IsKeywordExistFn>("RT_IsKeywordExist")(handle, key.c_str(), &index, RT_kKeywordMax);
    return {found, index};
  }

  quibtest::TempDir dir_;
  void* module_ = nullptr;
};

// Builds a valid file in memory. The entries are given out of order on purpose: the tests expect
// the indexes apple 0, pear 1 and plum 2, so the writer has to sort them.
std::vector<uint8_t> SmallDictionary() {
  richdic::Dictionary dic;
  dic.title = u"Small";
  dic.copyright = u"(c) nobody";
  dic.searchTarget = 0x0004;
  dic.tags = {{u"BASE", u"<BASE color=\"black\">"}, {u"EXT01", u"<EXT01 color=\"red\">"}};
  dic.entries = {{u"pear", u"a fruit"}, {u"apple", u"a red fruit"}, {u"plum", u"a fruit"}};
  std::vector<uint8_t> file;
  std::string error;
  EXPECT_TRUE(richdic::Write(dic, &file, &error)) << error;
  return file;
}

// The file checksum: the standard CRC-32 (the check value of "123456789"),
// whatever the length and however the bytes are split between calls.
TEST(RichDicChecksum, IsTheStandardCrc32InAnyPieces) {
  const std::string check = "123456789";
  EXPECT_EQ(0xCBF43926u, richdic::Crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()));
  // No bytes give 0, and a null pointer is accepted along with the length 0.
  EXPECT_EQ(0u, richdic::Crc32(nullptr, 0));
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(1000);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  // One bit at a time, as the polynomial defines it.
  uint32_t reference = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    // The register starts as all ones, takes each byte at its low end and is inverted after the
    // last one. This slow form is the yardstick for the function tested.
    reference ^= b;
    for (int k = 0; k < 8; ++k) reference = (reference & 1) ? 0xEDB88320u ^ (reference >> 1) : reference >> 1;
  }
  reference = ~reference;
  EXPECT_EQ(reference, richdic::Crc32(bytes.data(), bytes.size()));
  // The cuts lie at, just below and just above 8 bytes, and near both ends, where 999 leaves a
  // single byte for the second call.
  for (size_t cut : {1u, 7u, 8u, 9u, 500u, 999u}) {
    const uint32_t first = richdic::Crc32(bytes.data(), cut);
    // The finished checksum of the first piece is handed in as it is; the caller does not undo the
    // final inversion before going on.
    EXPECT_EQ(reference, richdic::Crc32(bytes.data() + cut, bytes.size() - cut, first)) << cut;
  }
}

TEST_F(RichModuleTest, ServesTheTextsOfAnOpenDictionary) {
  const std::string path = dir_.File("small.drt");
  quibtest::WriteBytes(path, SmallDictionary());
  const int handle = Open(path);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(1, Get<RT_CheckDicFn>("RT_CheckDic")(handle));
  EXPECT_EQ(std::make_pair(1, 1), Find(handle, u"pear")) << "keys are sorted: apple, pear, plum";
  // In a miss the index is that of the first key sorting after the one asked for: pineapple falls
  // between pear (1) and plum (2), so it gives 2. Only past the last key does it step back to the
  // last entry.
  EXPECT_EQ(std::make_pair(0, 2), Find(handle, u"pineapple")) << "the nearest entry";
  EXPECT_EQ(std::make_pair(0, 2), Find(handle, u"zebra")) << "past the end: the last entry";
  EXPECT_EQ(std::make_pair(0, -1), Find(handle, u""));
  EXPECT_EQ(u"plum", Keyword(handle, 2));
  EXPECT_EQ(u"a red fruit", Contents(handle, 0));
  // Three entries make 0 to 2 the valid indexes; one past the end and a negative one must both
  // fail without a text.
  EXPECT_EQ(u"(none)", Contents(handle, 3));
  EXPECT_EQ(u"(none)", Keyword(handle, -1));
  WCHAR title[RT_kTitleMax + 1] = {};
  EXPECT_EQ(1, Get<RT_GetDicTitleFn>("RT_GetDicTitle")(handle, title));
  EXPECT_EQ(std::u16string(u"Small"), title);
  EXPECT_EQ(1, Get<RT_GetCopyrightFn>("RT_GetCopyright")(handle, title));
  EXPECT_EQ(std::u16string(u"(c) nobody"), title);
  EXPECT_EQ(0x0004, Get<RT_GetSearchTargetFn>("RT_GetSearchTarget")(handle));
  WCHAR* tag = Get<RT_GetExtTagFn>("RT_GetExtTag")(handle, u"EXT01");
  ASSERT_NE(nullptr, tag);
  EXPECT_EQ(std::u16string(u"<EXT01 color=\"red\">"), tag);
  // The tag's text belongs to the caller once returned, and has to go back through the module's
  // own RT_FreeData.
  Get<RT_FreeDataFn>("RT_FreeData")(tag);
  EXPECT_EQ(nullptr, Get<RT_GetExtTagFn>("RT_GetExtTag")(handle, u"EXT02"));

  const int second = Open(path);
  EXPECT_NE(handle, second) << "each open has its own handle";
  // Closing the first handle must leave the second working, although both were opened on the same
  // file.
  Close(handle);
  EXPECT_EQ(0, Get<RT_CheckDicFn>("RT_CheckDic")(handle)) << "closed";
  EXPECT_EQ(u"(none)", Keyword(handle, 0));
  EXPECT_EQ(u"pear", Keyword(second, 1));
  Close(second);
}

// A dictionary opened again by another session is served as read while its
// file is unchanged; a file written again, even to the same size at once,
// is read again.
TEST_F(RichModuleTest, AFileWrittenAgainIsReadAgain) {
  // The title and the keys stay the same, so only the text of pear tells one version of the file
  // from another.
  const auto dictionary = [](const std::u16string& pear) {
    richdic::Dictionary dic;
    dic.title = u"Fruit";
    dic.entries = {{u"apple", u"a red fruit"}, {u"pear", pear}};
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(richdic::Write(dic, &file, &error)) << error;
    return file;
  };
  const std::string path = dir_.File("fruit.drt");
  quibtest::WriteBytes(path, dictionary(u"a green fruit"));
  // The second pass opens the file unchanged after the first handle was closed, and must give the
  // same text.
  for (const char16_t* expected : {u"a green fruit", u"a green fruit"}) {
    const int handle = Open(path);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(expected, Contents(handle, 1));
    Close(handle);
  }
  const int held = Open(path);
  // Green and brown have five letters each, so the new file has the size of the old one and a
  // comparison of sizes alone would miss the change. The handle held open spans the rewrite.
  quibtest::WriteBytes(path, dictionary(u"a brown fruit"));
  const int again = Open(path);
  ASSERT_GE(again, 0);
  EXPECT_EQ(u"a brown fruit", Contents(again, 1));
  EXPECT_EQ(u"a green fruit", Contents(held, 1)) << "an open dictionary keeps its texts";
  Close(again);
  Close(held);
  quibtest::WriteBytes(path, std::vector<uint8_t>(200, 'x'));
  EXPECT_EQ(-1, Open(path)) << "no longer a dictionary";
}

TEST_F(RichModuleTest, ADamagedOrForeignFileDoesNotOpen) {
  const std::vector<uint8_t> good = SmallDictionary();
  const std::string path = dir_.File("damaged.drt");
  // Tries each shorter length, from the empty file up to one byte missing, so a cut inside the
  // header, the index or the texts is covered alike.
  for (size_t size = 0; size < good.size(); ++size) {
    quibtest::WriteBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size)));
    ASSERT_EQ(-1, Open(path)) << "cut to " << size << " bytes";
  }
  // The fixed seed repeats the same damage in each run, so the round number in a failure message
  // is enough to find the case again.
  std::mt19937 random(20240613);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bad = good;
    // One, two or three flips in turn: round 0 makes one, round 1 two, round 2 three, and round 3
    // one again.
    const int flips = 1 + round % 3;
    for (int k = 0; k < flips; ++k) {
      bad[random() % bad.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
    }
    // Two flips can hit the same bit and cancel out. That leaves the good file, which rightly
    // opens, so the round is skipped.
    if (bad == good) continue;
    quibtest::WriteBytes(path, bad);
    ASSERT_EQ(-1, Open(path)) << "round " << round;
  }
  quibtest::WriteBytes(path, std::vector<uint8_t>(200, 'x'));
  EXPECT_EQ(-1, Open(path));
  EXPECT_EQ(-1, Open(dir_.File("missing.drt")));
  // A folder is a path that exists but holds no dictionary, and it must fail like a missing file.
  EXPECT_EQ(-1, Open(dir_.path()));
  quibtest::WriteBytes(path, good);
  EXPECT_GE(Open(path), 0) << "the same file undamaged";
}

// What a session checks before it names a dictionary: the header alone,
// against the file's size. A header that lies about the file, or places a
// section outside it, is refused; damage behind the header is left to the
// whole reading (Parse), which the module does when a search opens it.
TEST(RichDicHeader, IsCheckedAgainstTheFileWithoutReadingTheRest) {
  const std::vector<uint8_t> good = SmallDictionary();
  std::string why;
  EXPECT_TRUE(richdic::CheckHeader(good.data(), good.size(), &why)) << why;
  // Writes a number with its lowest byte first: 0x00100000 becomes the bytes 00 00 10 00.
  const auto put32 = [](std::vector<uint8_t>* bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  // Each case overwrites one 32-bit field of an otherwise good header, so a refusal can only come
  // from that field. Keep the offsets in step with the header's layout, or a case will damage
  // something other than what it names.
  const struct {
    const char* what;
    size_t at;
    uint32_t value;
  } damaged[] = {
      {"another magic", 0, 0x58585858},
      {"another version", 8, 2},
      {"a size that is not the file's", 12, 1 << 20},
      {"a reserved field set", 68, 1},
      {"a contents limit over the format's", 24, richdic::kContentsMax + 1},
      {"more tags than the format allows", 48, richdic::kTagCountMax + 1},
      {"the index running past the end", 56, 0x00100000},
      {"the text area inside the header", 60, 8},
      {"the text area running past the end", 64, 0x7FFFFFFF},
  };
  for (const auto& c : damaged) {
    std::vector<uint8_t> bad = good;
    put32(&bad, c.at, c.value);
    // Emptied first, so that the reason checked below was given by this call and not left by the
    // case before.
    why.clear();
    EXPECT_FALSE(richdic::CheckHeader(bad.data(), bad.size(), &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  // The bytes are all good; only the size passed in differs from the one the header states.
  EXPECT_FALSE(richdic::CheckHeader(good.data(), good.size() - 1, &why)) << "a file cut short";
  EXPECT_FALSE(richdic::CheckHeader(nullptr, 0, &why)) << "an empty file";

  std::vector<uint8_t> body = good;
  // The last byte lies far behind the header, so the header check passes and only the whole
  // reading finds the changed bit.
  body.back() ^= 1;
  EXPECT_TRUE(richdic::CheckHeader(body.data(), body.size(), &why)) << "the header is sound";
  richdic::View view;
  EXPECT_FALSE(view.Parse(body.data(), body.size(), &why)) << "the whole file is not";
}

TEST_F(RichModuleTest, TheBuiltDictionariesHoldTheCommonWords) {
  const int ja = Open(kRefDic + "/edict_ja.drt");
  const int en = Open(kRefDic + "/edict_en.drt");
  ASSERT_GE(ja, 0);
  ASSERT_GE(en, 0);
  auto today = Find(ja, u"今日");
  ASSERT_EQ(1, today.first);
  EXPECT_NE(std::u16string::npos, Contents(ja, today.second).find(u"today; this day"));
  // An entry can be reached by its reading as well as by its written form, and its text shows
  // both.
  auto reading = Find(ja, u"きょう");
  ASSERT_EQ(1, reading.first);
  EXPECT_NE(std::u16string::npos, Contents(ja, reading.second).find(u"今日【きょう】"));
  for (const char16_t* key : {u"study", u"box", u"stop", u"today"}) {
    EXPECT_EQ(1, Find(en, key).first) << "key";
  }
  // Inflected words and their cut stems are no keys of their own. The module does no work on word
  // forms, so a caller has to find study from studied itself.
  for (const char16_t* word : {u"studied", u"boxes", u"stopped", u"studie", u"studi"}) {
    EXPECT_EQ(0, Find(en, word).first) << "not a key";
  }
  EXPECT_NE(std::u16string::npos, Contents(en, Find(en, u"today").second).find(u"今日【きょう】"));
  Close(ja);
  Close(en);
}

}  // namespace
