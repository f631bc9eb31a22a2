// Engine contexts opened from the shared blocks, over the real engine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app_detect.h"
#include "shell/eng.h"
#include "shell/local_engine.h"
#include "shell_engine_fixture.h"

namespace {

using quibtest::ShellEngineTest;

// What the open hands over, read while the parameters are valid.
struct Seen {
  void* cmntMark0 = nullptr;
  void* cmntMark1 = nullptr;
  void* suffix = nullptr;
  WORD confirmedCorrection = 0;
  const char* file0 = nullptr;
  const char* userDic = nullptr;
  DWORD flag0 = 0;
  void* folder = nullptr;
  void* history = nullptr;
  void* navigation = nullptr;
  std::string spellLibrary;
  std::string firstApplication;
  DWORD dateCount = 0;
};

void* Capture(QUIBOPENPARM* parm, void* data) {
  auto* seen = static_cast<Seen*>(data);
  seen->cmntMark0 = parm->pCmntMark[0];
  seen->cmntMark1 = parm->pCmntMark[1];
  seen->suffix = parm->pSuffix;
  seen->confirmedCorrection = QuibOpWord(parm, 244);
  seen->file0 = parm->pDicSet[0]->pFile[0];
  seen->userDic = parm->pDicSet[0]->pSetFile;
  seen->flag0 = parm->pDicSet[0]->dwFileFlag[0];
  seen->folder = parm->pDicSet[3]->pDicFolder;
  seen->history = parm->pCorrectHistory;
  seen->navigation = parm->pNaviData;
  seen->spellLibrary = parm->pSpellCheck->pLibPath;
  if (parm->pAutoAlpha != nullptr && parm->pAutoAlpha[0] != nullptr) {
    seen->firstApplication = parm->pAutoAlpha[0]->szText;
  }
  seen->dateCount = parm->pDateFormat->Count;
  return nullptr;
}

class EngOpenTest : public ShellEngineTest {
 protected:
  void SetTemplate(size_t offset, DWORD value) {
    SetSharedField<DWORD>(shared_.get(), 3156 + offset, value);
  }
  void SetTemplateWord(size_t offset, WORD value) {
    SetSharedField<WORD>(shared_.get(), 3156 + offset, value);
  }
};

TEST_F(EngOpenTest, AContextOpensOnTheBlocksAndRunsRequests) {
  void* context = EngOpenCtx();
  ASSERT_NE(nullptr, context);
  QUIBCEPACKET packet = {};
  EXPECT_EQ(1, CallQUIBcmmu(QUIBCE_REQ_KANJI_ON, context, &packet)) << "request 1 runs";
  EXPECT_EQ(1, EngCloseCtx(context));
  EXPECT_EQ(0, CallQUIBcmmu(QUIBCE_REQ_KANJI_ON, context, &packet)) << "a closed context";
}

// The requests that reach the engine, passed on to it.
std::vector<std::pair<unsigned short, WORD>> g_requests;
PFN_QUIBCMMU g_engine = nullptr;
int Passing(unsigned short code, void* context, QUIBCEPACKET* packet) {
  g_requests.emplace_back(code, packet->wArg[0]);
  return g_engine(code, context, packet);
}

TEST_F(EngOpenTest, EachContextStartsWithTheOptionsInTheirOrder) {
  g_engine = EngHookCEEntry(Passing);
  struct Restore {
    ~Restore() {
      EngHookCEEntry(g_engine);
      EngSetOpenOptions({});
    }
  } restore;
  const std::vector<EngOption> options = {{QUIBCE_REQ_SET_INCREMENTAL_MODE, 1}, {QUIBCE_REQ_SET_SPELL_CHECK_MODE, 0},
                                          {QUIBCE_REQ_SET_INCREMENTAL_MODE, 0}};
  EngSetOpenOptions(options);
  std::vector<std::pair<unsigned short, WORD>> expected;
  for (const EngOption& o : options) expected.emplace_back(o.request, o.value);
  for (int round = 0; round < 2; ++round) {
    g_requests.clear();
    void* context = EngOpenCtx();
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(expected, g_requests) << "context " << round;
    EngCloseCtx(context);
  }
  // Replaced by none: a context opens as the blocks alone say.
  EngSetOpenOptions({});
  g_requests.clear();
  void* context = EngOpenCtx();
  ASSERT_NE(nullptr, context);
  EXPECT_TRUE(g_requests.empty());
  EngCloseCtx(context);
}

TEST_F(EngOpenTest, TheTemplateIsReadSlotBySlot) {
  SetTemplate(400, 0xFFFFFFFF);
  SetTemplate(404, 3992);
  SetTemplate(392, 91056) ;  // past the block: no address
  SetTemplateWord(244, 1);
  Seen seen;
  EXPECT_EQ(nullptr, EngOpenCtxWith(Capture, &seen));
  EXPECT_EQ(QuibOpNoPointer(), seen.cmntMark0) << "-1 stays not given";
  EXPECT_EQ(reinterpret_cast<BYTE*>(shared_.get()) + 3992, seen.cmntMark1) << "relocated";
  EXPECT_EQ(QuibOpNoPointer(), seen.suffix);
  EXPECT_EQ(1, seen.confirmedCorrection);
  EXPECT_EQ(std::string(kDicFolder) + "quib20_small.dic", seen.file0);
  EXPECT_EQ(1u, seen.flag0);
  EXPECT_EQ(QuibOpNoPointer(), static_cast<void*>(const_cast<char*>(seen.userDic)))
      << "an empty path names no file";
  EXPECT_EQ(shared_->szInstallFolder, seen.folder);
  EXPECT_EQ(reinterpret_cast<BYTE*>(shared_.get()) + 65904, seen.navigation);
  EXPECT_EQ(std::string(kDicFolder) + "QUIB20SP.DLL", seen.spellLibrary);
}

TEST_F(EngOpenTest, TheProcessNameInTheApplicationListSwitchesOffConfirmedCorrection) {
  SetTemplateWord(244, 1);
  std::strcpy(reinterpret_cast<char*>(shared_.get()) + 1848, "WORD.EXE,Core_Tests,NOTES");
  std::strcpy(g_szProcessFileName, "core_tests");
  Seen seen;
  EngOpenCtxWith(Capture, &seen);
  EXPECT_EQ(0, seen.confirmedCorrection);
  std::strcpy(g_szProcessFileName, "other");
  EngOpenCtxWith(Capture, &seen);
  EXPECT_EQ(1, seen.confirmedCorrection);
  g_szProcessFileName[0] = 0;
  EXPECT_STREQ("WORD.EXE,Core_Tests,NOTES", reinterpret_cast<char*>(shared_.get()) + 1848)
      << "the block is left as it was";
}

TEST_F(EngOpenTest, RecordsComeFromTheirAreas) {
  common_->bCorrectPresent = 1;
  SetSharedField<DWORD>(shared_.get(), 88840, 7);
  std::strcpy(reinterpret_cast<char*>(shared_.get()) + 89240, "calc.exe");
  SetSharedField<DWORD>(shared_.get(), 90892, 3);
  Seen seen;
  EngOpenCtxWith(Capture, &seen);
  EXPECT_EQ(common_->CorrectHistory, seen.history) << "a valid correction history";
  EXPECT_EQ("calc.exe", seen.firstApplication);
  EXPECT_EQ(3u, seen.dateCount) << "a copy of the date formats";
  common_->bCorrectPresent = 0;
  SetTemplate(728, 0xFFFFFFFF);
  EngOpenCtxWith(Capture, &seen);
  EXPECT_EQ(QuibOpNoPointer(), seen.history) << "the template's none";
}

TEST_F(EngOpenTest, TablesAreSynchronisedBothWays) {
  void* context = EngOpenCtx();
  ASSERT_NE(nullptr, context);
  SetSharedField<DWORD>(shared_.get(), 36584, 0);
  SetSharedField<DWORD>(shared_.get(), 44652, 0);
  EngUpdateTables(context);
  EXPECT_EQ(1u, SharedField<DWORD>(shared_.get(), 36584)) << "the key table's valid flag";
  EXPECT_EQ(1u, SharedField<DWORD>(shared_.get(), 44652)) << "the romaji table's valid flag";
  EngCloseCtx(context);
}

TEST_F(EngOpenTest, WordStylesAreReadOnce) {
  CLocalEngine engine{CDualString()};
  const std::vector<CWordStyle> styles = engine.GetWordStyleList();
  ASSERT_EQ(70u, styles.size()) << "the engine's styles";
  EXPECT_EQ(1, styles[0].nCode);
  EXPECT_EQ(u"名詞", styles[0].name.GetStringW());
  EXPECT_EQ(70, styles[69].nCode);
  EXPECT_FALSE(styles[69].name.GetStringW().empty());
  const std::vector<CWordStyle> again = engine.GetWordStyleList();
  ASSERT_EQ(styles.size(), again.size());
  for (size_t i = 0; i < styles.size(); ++i) {
    EXPECT_EQ(styles[i].nCode, again[i].nCode);
    EXPECT_EQ(styles[i].name.GetStringA(), again[i].name.GetStringA());
  }
}

}  // namespace
