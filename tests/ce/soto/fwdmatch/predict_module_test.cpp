// The prediction module as the session reaches it: the built quibx3ae.so,
// loaded by the host with its tables, through the core's handle and the
// prediction engine, over the small prediction dictionary of the build.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "ce/soto/fwdmatch/dic_engine.h"
#include "modules/api/predict_module.h"
#include "platform/core/quib_dar.h"
#include "support/host_fixture.h"
#include "quib_test_paths.h"

namespace {

// ｺﾝﾋﾟｭ in reading code.
const unsigned char kKonpyu[] = {0xBA, 0xDD, 0xCB, 0xDF, 0xAD, 0};

// Loads the built libraries through the host for each test, so the engine talks to the real module
// here and not to a script.
class PredictModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dic = std::filesystem::canonical(QUIB_TEST_SMALL_PREDICT_DIC).string();
    // string::copy adds no terminating zero. The buffer starts zeroed and its last byte is left
    // out of the copy, so the path stays terminated.
    dic.copy(path_, sizeof path_ - 1);
    fixture_.Set("ServerModules", std::string(QUIB_TEST_LIB_DIR) + "/");
    fixture_.Set("SystemdicDir", std::filesystem::path(dic).parent_path().string() + "/");
    fixture_.Set("UsersDir", users_.path() + "/");
    // The settings above must be in place and the cached paths dropped before LoadLibraries, or
    // the module could be looked for under earlier paths.
    quibtest::HostFixture::ResetPathCaches();
    std::string error;
    ASSERT_TRUE(fixture_.host().LoadLibraries(&error)) << error;
    ASSERT_EQ(3u, fixture_.host().libraries().size()) << "the module is loaded with the others";
  }

  // Names the dictionary as selector 1's, as the open parameters'
  // abbreviation record does.
  int Name(DWORD selector) {
    // Fills one slot of the file set, name and flag, and sends it through the core's handle. The
    // block is local, so it is valid only during this call.
    predict::DarFileSet block{};
    block.dwSelector = selector;
    block.apszName[0] = path_;
    block.adwFlag[0] = 1;
    tagCMNPAC_AE r{};
    // The record's field has the general file-set type, hence the cast; the block behind it is the
    // DarFileSet.
    r.pDicFileSet = reinterpret_cast<tagDICFILESET*>(&block);
    return dar_.CallDarCmn(DICCMN_SET_FWD_MATCH_DIC, &r);
  }

  quibtest::TempDir users_;
  quibtest::HostFixture fixture_;
  char path_[kDicPathBufferSize] = {};
  // Declared last because its initializer uses the manager of fixture_, which must already exist
  // and must be destroyed later.
  CQuibDar dar_{fixture_.mng(), 0};
};

TEST_F(PredictModuleTest, OpensSearchesWithHitListAndOrderKeysAndCloses) {
  ASSERT_EQ(1, Name(1));
  dicmatch::CQuibDarEngine engine(&dar_);
  // The refused selector leaves the engine usable: the same object opens selector 1 next.
  EXPECT_FALSE(engine.Open(2)) << "selector 2 names no dictionary";
  ASSERT_TRUE(engine.Open(1));
  ASSERT_NE(nullptr, engine.DicSetInfo());
  EXPECT_EQ(-1, engine.DicSetInfo()->lSetNo) << "the module hangs nothing on the block";

  unsigned char reading[34] = {};
  // sizeof includes the closing zero, so the reading arrives terminated.
  std::memcpy(reading, kKonpyu, sizeof kKonpyu);
  unsigned char yomi[40] = {};
  WCHAR hyoki[101] = {};
  // The word points to the two buffers above, and the search writes the found reading and notation
  // into them.
  tagTANGO word{yomi, hyoki, 0, 0};
  engine.SetWordBuffer(&word);
  engine.SetSearchYomi(reading);
  unsigned long status = 99;
  ASSERT_TRUE(engine.Search(dicmatch::DIC_LIST_START, &status));
  ASSERT_EQ(0u, status) << "a word";
  // Five bytes leave out the terminator, so a longer reading that begins with the typed one also
  // passes.
  EXPECT_EQ(0, std::memcmp(yomi, kKonpyu, 5));
  EXPECT_EQ(0u, std::u16string(hyoki).find(u"コンピュ"));
  const int* hits = engine.GetHitDicList();
  EXPECT_EQ(1, hits[0]) << "found in the first dictionary";
  for (int i = 1; i < dicmatch::kHitDicCount; ++i) EXPECT_EQ(0, hits[i]) << i;
  ASSERT_TRUE(engine.HasComment());
  tagCMNTPAC record{};
  ASSERT_TRUE(engine.GetComment(131, record)) << "the order key";
  // The order key lies in the mark as two 16-bit halves, the upper one first. An upper half of 4
  // gives 4 << 16 = 0x40000, which is what the masked comparison expects.
  WORD halves[2];
  std::memcpy(halves, &record.dwMark, sizeof halves);
  const DWORD key = static_cast<DWORD>(halves[0]) << 16 | halves[1];
  EXPECT_EQ(0x40000u, key & 0xFFFF0000u) << std::hex << key;

  // Narrowed to another dictionary, or to none, nothing is found.
  for (unsigned long narrowed : {3ul, 254ul}) {
    engine.SetNarrowDicOption(1, narrowed);
    ASSERT_TRUE(engine.Search(dicmatch::DIC_LIST_START, &status));
    // Finding nothing is a successful request with the status -1. The inner cast keeps it at 32
    // bits, since unsigned long may be wider and would otherwise become all ones.
    EXPECT_EQ(static_cast<unsigned long>(static_cast<DWORD>(-1)), status) << narrowed;
    EXPECT_EQ(0, engine.GetHitDicList()[0]) << narrowed;
  }
  // Dictionaries are counted from 0 here, matching hits[0] above.
  engine.SetNarrowDicOption(1, 0);
  ASSERT_TRUE(engine.Search(dicmatch::DIC_LIST_START, &status));
  EXPECT_EQ(0u, status) << "narrowed to the dictionary that has it";

  EXPECT_TRUE(engine.Close());
  EXPECT_FALSE(engine.IsOpen());
}

}  // namespace
