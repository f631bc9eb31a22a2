// The core's handles on the dictionary engine and the prediction module,
// over a stand-in engine module built by the tests.
#include "platform/core/quib_dic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/quib_dar.h"
#include "support/host_fixture.h"
#include "support/module_load_counter.h"
#include "quib_test_paths.h"

namespace {

typedef void (*CountsFn)(int*, int*, int*, NSIO_MNG**, NSIO_FLAG*);

// A host whose "ServerModules" names the stand-in engine's folder. Like
// the real host, the test keeps its own load of the module, so the module
// stays in memory between the handle's loads and releases and its
// counters can be read.
class QuibDicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.Set("ServerModules", QUIB_TEST_FAKE_MODULE_DIR);
    auto load = cmft::Entry<CMFT_DlopenFn>(CMFT_DLOPEN);
    module_ = load(QUIB_TEST_FAKE_MODULE_DIR "/quibx3de.so", 1);
    ASSERT_NE(nullptr, module_);
    counts_ = reinterpret_cast<CountsFn>(
        cmft::Entry<CMFT_DlsymFn>(CMFT_DLSYM)(module_, "FakeEngine_Counts"));
    ASSERT_NE(nullptr, counts_);
    // The module may still be loaded from an earlier test of this process:
    // what it counted before is the baseline.
    counts_(&constructs0_, &destructs0_, &calls0_, &lastMng_, &lastFlag_);
  }
  void TearDown() override {
    if (module_) cmft::Entry<CMFT_DlcloseFn>(CMFT_DLCLOSE)(module_);
  }

  // Counts since SetUp.
  void Counts(int* constructs, int* destructs, int* calls) {
    counts_(constructs, destructs, calls, &lastMng_, &lastFlag_);
    *constructs -= constructs0_;
    *destructs -= destructs0_;
    *calls -= calls0_;
  }

  quibtest::HostFixture fixture_;
  void* module_ = nullptr;
  CountsFn counts_ = nullptr;
  int constructs0_ = 0, destructs0_ = 0, calls0_ = 0;
  NSIO_MNG* lastMng_ = nullptr;
  NSIO_FLAG lastFlag_ = 0;
};

TEST_F(QuibDicTest, MakesTheEngineObjectOnceAndPassesRecordsThrough) {
  int constructs, destructs, calls;
  {
    CQuibDic dic(fixture_.mng(), 7);
    Counts(&constructs, &destructs, &calls);
    EXPECT_EQ(0, constructs) << "construction loads nothing";

    tagCMNPAC record;
    memset(&record, 0, sizeof record);
    EXPECT_EQ(1, dic.CallDicCmn(DICCMN_INIT, &record));
    EXPECT_EQ(1u, record.dwParam);
    EXPECT_EQ(1, dic.CallDicCmn(DICCMN_OPEN, &record));
    EXPECT_EQ(24u, record.dwParam);
    Counts(&constructs, &destructs, &calls);
    EXPECT_EQ(1, constructs) << "one engine object across requests";
    EXPECT_EQ(2, calls);
    EXPECT_EQ(fixture_.mng(), lastMng_);
    EXPECT_EQ(7u, lastFlag_);

    EXPECT_EQ(0, dic.CallDicCmn(99, &record)) << "the engine's failure is handed back";
    EXPECT_EQ(42u, record.dwError);

    tagANLPAC anl;
    memset(&anl, 0, sizeof anl);
    EXPECT_EQ(1, dic.CallDicAnl(DICANL_GET_FIRST, &anl));
    EXPECT_EQ(258u, anl.dwParam);

    tagUTPAC utl;
    memset(&utl, 0x5C, sizeof utl);
    EXPECT_EQ(0, dic.CallDicUtl(DICUTL_SEARCH, &utl)) << "the module has no utility entry";
    EXPECT_EQ(0x5C5C5C5Cu, utl.dwError) << "the record is left alone";
    Counts(&constructs, &destructs, &calls);
    EXPECT_EQ(1, constructs);
  }
  Counts(&constructs, &destructs, &calls);
  EXPECT_EQ(1, destructs) << "the handle ends its engine object";
}

TEST_F(QuibDicTest, AHandleThatNeverMadeAnObjectCallsNoEntryOnDestruction) {
  { CQuibDic dic(fixture_.mng(), 0); }
  int constructs, destructs, calls;
  Counts(&constructs, &destructs, &calls);
  EXPECT_EQ(0, constructs);
  EXPECT_EQ(0, destructs);
}

TEST_F(QuibDicTest, AHandleHoldsItsModuleFromItsFirstRequestUntilItEnds) {
  quibtest::ModuleLoadCounter counter(fixture_.host().FuncTable());
  tagCMNPAC record;
  memset(&record, 0, sizeof record);
  tagANLPAC anl;
  memset(&anl, 0, sizeof anl);
  {
    CQuibDic dic(fixture_.mng(), 0);
    EXPECT_EQ(0, counter.Loads("quibx3de.so"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(1, dic.CallDicCmn(DICCMN_INIT, &record));
    EXPECT_EQ(1, dic.CallDicAnl(DICANL_GET_FIRST, &anl));
    tagUTPAC utl;
    memset(&utl, 0, sizeof utl);
    EXPECT_EQ(0, dic.CallDicUtl(DICUTL_SEARCH, &utl)) << "the module has no utility entry";
    EXPECT_EQ(1, counter.Loads("quibx3de.so")) << "requests of every family share one load";
    EXPECT_EQ(0, counter.Releases("quibx3de.so"));

    // A second handle (another session) holds a load of its own, and
    // ending it leaves the first one working.
    {
      CQuibDic other(fixture_.mng(), 0);
      EXPECT_EQ(1, other.CallDicCmn(DICCMN_INIT, &record));
    }
    EXPECT_EQ(2, counter.Loads("quibx3de.so"));
    EXPECT_EQ(1, counter.Releases("quibx3de.so"));
    EXPECT_EQ(1, dic.CallDicCmn(DICCMN_INIT, &record));
    EXPECT_EQ(2, counter.Loads("quibx3de.so"));
  }
  int constructs, destructs, calls;
  Counts(&constructs, &destructs, &calls);
  EXPECT_EQ(2, constructs);
  EXPECT_EQ(2, destructs) << "each handle ends its engine object";
  EXPECT_EQ(2, counter.Releases("quibx3de.so")) << "and releases its load";

  // A handle made afterwards loads the module anew and makes its own
  // engine object.
  {
    CQuibDic dic(fixture_.mng(), 0);
    EXPECT_EQ(1, dic.CallDicCmn(DICCMN_OPEN, &record));
    EXPECT_EQ(24u, record.dwParam);
  }
  Counts(&constructs, &destructs, &calls);
  EXPECT_EQ(3, constructs);
  EXPECT_EQ(3, destructs);
  EXPECT_EQ(3, counter.Loads("quibx3de.so"));
  EXPECT_EQ(3, counter.Releases("quibx3de.so"));
}

TEST(QuibDicWithoutModule, EveryRequestAnswersZeroAndLeavesTheRecord) {
  quibtest::TempDir empty;
  quibtest::HostFixture fixture;
  fixture.Set("ServerModules", empty.path());
  quibtest::ModuleLoadCounter counter(fixture.host().FuncTable());
  CQuibDic dic(fixture.mng(), 0);
  tagCMNPAC cmn;
  memset(&cmn, 0x5C, sizeof cmn);
  tagANLPAC anl;
  memset(&anl, 0x5C, sizeof anl);
  tagUTPAC utl;
  memset(&utl, 0x5C, sizeof utl);
  EXPECT_EQ(0, dic.CallDicCmn(DICCMN_INIT, &cmn));
  EXPECT_EQ(0, dic.CallDicAnl(DICANL_GET_HINSI, &anl));
  EXPECT_EQ(0, dic.CallDicUtl(DICUTL_CHECK_QUIB_DIC, &utl));
  EXPECT_EQ(0x5C5C5C5Cu, cmn.dwError);
  EXPECT_EQ(0x5C5C5C5Cu, anl.dwError);
  EXPECT_EQ(0x5C5C5C5Cu, utl.dwError);

  // The prediction module is outside the system and absent here.
  CQuibDar dar(fixture.mng(), 0);
  tagCMNPAC_AE cmnAe;
  memset(&cmnAe, 0, sizeof cmnAe);
  tagUTPAC_AE utlAe;
  memset(&utlAe, 0, sizeof utlAe);
  EXPECT_EQ(0, dar.CallDarCmn(DICCMN_DELAY_ON_MEMORY_DIC, &cmnAe));
  EXPECT_EQ(0, dar.CallDarUtl(DICUTL_SEARCH, &utlAe));
  // A module that is missing is looked for again on every request.
  EXPECT_EQ(3, counter.Loads("quibx3de.so"));
  EXPECT_EQ(2, counter.Loads("quibx3ae.so"));
}

}  // namespace
