// The session's dictionary reference over two small dictionaries of the
// rich-dictionary module: the candidates of the open list searched by the
// reference worker, the merge of equal English results, a run that stops,
// the set-up from the open parameters, the two reference requests and the
// host's exports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ce/convert_engine.h"
#include "common/drm_if_data.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/if_drm.h"
#include "key_session.h"
#include "manager_peer.h"
#include "modules/richdic/richdic_format.h"
#include "reference/drm_if.h"
#include "reference/history_manager.h"
#include "support/host_fixture.h"
#include "support/test_files.h"
#include "quib_test_paths.h"

namespace {

using quibtest::Data;
using quibtest::KeySession;

const std::string kModule = std::string(QUIB_TEST_LIB_DIR) + "/quibrichdic.so";

// The interface under test is set up by hand here rather than from open parameters, with one
// Japanese and one English dictionary written fresh into a temporary directory. A test shapes the
// session with Clauses or OpenList, starts a search, and after a worker run must call AwaitRun
// before it reads the slots.
class DrmRunTest : public KeySession {
 protected:
  void SetUp() override {
    KeySession::SetUp();
    // The Japanese keys leave out 幹事, so a list that holds it has a slot that misses. The English
    // dictionary knows only the small-letter box, so Box and BOX are found through the letter-case
    // forms and do not count as exact hits.
    ja_ = Write(u"Japanese", {u"漢字", u"感じ", u"換字", u"監事"});
    en_ = Write(u"English", {u"box"});
    drm_ = new CDrmIF(nullptr, mng(), 0);
    drm_->Init(kModule.c_str(), nullptr, DRM_ENABLE_RICH, 1);
    drm_->SetSearchTargetAdd(0x1F);
    drm_->SetEnglishDicStatus(DRM_ENGLISH_ASCII);
    ASSERT_EQ(1, drm_->AddJapaneseDic(ja_.c_str(), "Japanese", 1));
    ASSERT_EQ(1, drm_->AddEnglishDic(en_.c_str(), "English", 1));
    Data(session_).m_pDrmIF = drm_;  // the session deletes it
  }

  // A dictionary file whose entries' contents are their keywords.
  std::string Write(const std::u16string& title, const std::vector<std::u16string>& keys) {
    // Contents equal to the keyword let the record tests know the text of a hit in advance: the
    // record of box is box, 3 characters long. The title is narrowed character by character to
    // choose the file name, and a title other than English writes ja.drt, so a third dictionary
    // would overwrite the Japanese one unless it gets a name of its own.
    richdic::Dictionary dic;
    dic.title = title;
    dic.searchTarget = 0x1F;
    for (const auto& k : keys) dic.entries.emplace_back(k, k);
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(richdic::Write(dic, &file, &error)) << error;
    const std::string path = dir_.File(std::string(title.begin(), title.end()) == "English"
                                           ? "en.drt"
                                           : "ja.drt");
    quibtest::WriteBytes(path, file);
    return path;
  }

  // The open list of one clause whose notation is the current candidate.
  void OpenList(const std::vector<std::u16string>& candidates, WORD current = 0) {
    // The list must not be empty and current must lie inside it, because the clause takes its
    // notation from that entry. The reading stays ｶﾝｼﾞ even for candidates such as Box.
    Clauses({{u"ｶﾝｼﾞ", candidates[current]}});
    Candidates(candidates, current);
    // With no ending length a candidate takes no kana from the reading, so the text searched for a
    // slot is the candidate itself.
    for (size_t i = 0; i < candidates.size(); ++i) ce_->KohoTable[i].FuzoYomiLen = 0;
    Data(session_).m_editState = kEditCandidateList;
  }

  // Waits (under the test's time-out) until the run has finished.
  void AwaitRun() {
    // The steady clock keeps the limit independent of changes to the system time. A failed ASSERT
    // leaves only this helper, so the calling test goes on and reports its own mismatches as well.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (drm_->IsSearchThreadRunning()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "status " << drm_->GetSearchStatus();
      std::this_thread::yield();
    }
  }
  // Slot i's hit count (-1: no result).
  int Hits(unsigned i) const {
    // The two kinds of nothing are kept apart: -1 is a slot without a result object, 0 a slot
    // whose result holds no hit, as after a miss or after the merge of equal English results.
    const CDrmSearchResult* r = drm_->GetSearchResult(i);
    return r == nullptr ? -1 : r->GetFindInfoCount();
  }
  // A request with the slot, a keyword and the join count of the list (none).
  QUIBCEPACKET Request(unsigned short code, WORD slot, const WCHAR* keyword = nullptr) {
    // The join count starts as 0xFFFF, so a caller can tell an answered request, which puts 0 or 1
    // there in these tests, from a refused one, which comes back with 0xFFFF. The call returns 1
    // even for the refused request; the refusal shows in wArg[0].
    QUIBCEPACKET p = {};
    p.wArg[0] = slot;
    p.wArg[6] = 0xFFFF;
    p.pArg[3] = const_cast<WCHAR*>(keyword);
    EXPECT_EQ(1, QUIBcmmu(code, session_, &p));
    return p;
  }

  quibtest::TempDir dir_;
  std::string ja_, en_;
  // Borrowed from the session: it must not be deleted here and is no longer valid once the session
  // is closed.
  CDrmIF* drm_ = nullptr;
};

// A null keyword asks for the candidates of the list, searched on the worker thread, hence the
// wait. The first preparation returns 1 because it starts a run; the second, for an unchanged
// list, returns 0 and leaves status and results as they were.
TEST_F(DrmRunTest, TheWorkerSearchesEveryCandidateOfTheOpenList) {
  OpenList({u"漢字", u"感じ", u"幹事", u"換字", u"監事"});
  EXPECT_EQ(1, CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr));
  AwaitRun();
  EXPECT_EQ(DRM_STATUS_FOUND, drm_->GetSearchStatus());
  // Slot 2 is 幹事, the one candidate that the Japanese dictionary lacks.
  const std::vector<int> hits = {1, 1, 0, 1, 1};
  for (unsigned i = 0; i < 5; ++i) {
    EXPECT_EQ(hits[i], Hits(i)) << "slot " << i;
    EXPECT_EQ(0u, drm_->GetSearchInfo(i) & DRM_INFO_ENGLISH);
  }
  EXPECT_EQ(1, drm_->GetTargetComp(1));
  EXPECT_EQ(std::u16string(u"感じ"), drm_->GetSearchResult(1)->GetSearchKeyword());
  // Asked again for the same list, the held results stay.
  EXPECT_EQ(0, CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr));
  EXPECT_EQ(DRM_STATUS_FOUND, drm_->GetSearchStatus());
}

TEST_F(DrmRunTest, AChangedCompositionResetsTheResultsOnlyOutsideTheOpenList) {
  const struct {
    const char* what;
    short editState;
    int hits;  // of slot 0 afterwards (-1: reset, no result)
  } cases[] = {
      // The selection moving in the list changes the composition; the
      // results must stay for the candidates the window shows next.
      {"the selection moves in the list", 7, 1},
      {"the list closed on a converted clause", 2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both passes use the same list, and a preparation for an unchanged list keeps the held
    // results. Without this reset the second pass would start from the first one's results instead
    // of from a run of its own.
    CManagerTestPeer::ResetDrmSearchInfo(session_);
    OpenList({u"漢字", u"感じ"});
    Data(session_).m_inputState = 2;
    CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr);
    AwaitRun();
    ASSERT_EQ(1, Hits(0));
    Data(session_).m_editState = c.editState;
    // The change is marked after the run has ended, so FillReference meets finished results and a
    // changed composition together; the edit state alone then decides whether they are dropped.
    Data(session_).m_changeBits |= QUIBCE_CHG_COMP;
    QUIBCEPACKET packet = {};
    CManagerTestPeer::FillReference(session_, &packet);
    EXPECT_EQ(c.hits, Hits(0));
    EXPECT_EQ(c.hits, Hits(1));
  }
}

TEST_F(DrmRunTest, TheUsageExampleCommandsAskTheWindowToOpenOrCloseAndKeepTheRun) {
  OpenList({u"漢字", u"感じ"});
  Data(session_).m_inputState = 2;
  CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr);
  AwaitRun();
  // The comment window's delayed show runs function 94 and waits for the
  // open request; 95 closes it.
  const struct {
    int function;
    WORD flag;
  } cases[] = {{94, 0x0010}, {95, 0x0040}};
  // The second pass sends 95 on top of the state that 94 left, without a new search in between, so
  // the hit count checked after both keys is that of the one run above.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    const QUIBCEPACKET p = Key(quibtest::VirtualKey(c.function));
    EXPECT_NE(0, p.wCandWndFlags & c.flag);
    EXPECT_EQ(1, Hits(0)) << "the results stay";
  }
  // Opening again after a close must not carry the close request along, or the window would be
  // told to do both at once.
  EXPECT_EQ(0, Key(quibtest::VirtualKey(94)).wCandWndFlags & 0x0040);
}

TEST_F(DrmRunTest, EqualEnglishResultsStayWithOneCandidate) {
  // In the first row all three candidates find the entry box. Only slot 1 is spelled that way, so
  // it keeps the hit and slots 0 and 2 drop to 0. In the second row none is exact and slot 0 keeps
  // it. With case expansion the cursor's slot 0 wins although slot 1 is exact. In the last row 漢字
  // stands between box and Box, so they are not neighbours and both keep their hits.
  const struct {
    const char* what;
    std::vector<std::u16string> list;
    WORD cursor;
    short caseExpansion;
    // One expected count per candidate, in list order; the check below runs over the length of the
    // list, so both must be equally long.
    std::vector<int> hits;
  } cases[] = {
      {"the last exact hit", {u"Box", u"box", u"BOX"}, 0, 0, {0, 1, 0}},
      {"no exact hit: the first", {u"Box", u"BOX", u"bOX"}, 0, 0, {1, 0, 0}},
      {"case expansion: the cursor's", {u"Box", u"box", u"BOX"}, 0, 1, {1, 0, 0}},
      {"a Japanese candidate ends the run", {u"box", u"漢字", u"Box"}, 0, 0, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CManagerTestPeer::ResetDrmSearchInfo(session_);
    OpenList(c.list, c.cursor);
    // Set before the preparation, because the merge belongs to the run that it starts.
    Data(session_).m_aaExpandMode = c.caseExpansion;
    CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr);
    AwaitRun();
    for (unsigned i = 0; i < c.list.size(); ++i) EXPECT_EQ(c.hits[i], Hits(i)) << "slot " << i;
  }
  Data(session_).m_aaExpandMode = 0;
}

TEST_F(DrmRunTest, ARunStopsWhenTheClauseStepsInPlace) {
  OpenList({u"漢字", u"感じ"});
  CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr);
  AwaitRun();
  // A worker's run over the open list that finds the clause stepping
  // through its candidates in place stops at once.
  drm_->SetSearchStatus(DRM_STATUS_REQUESTED);
  // No worker runs at this point: the status was put back to requested by hand and setupDrmData is
  // called directly on the test's thread. Its last argument selects the role, 1 for the worker's
  // run and 0 for the calling thread. In the same edit state the first gives 0 and a stopped
  // status, the second 1 and a hit for the clause 漢字.
  Data(session_).m_editState = kEditClauseReading;
  EXPECT_EQ(0, CManagerTestPeer::setupDrmData(session_, nullptr, 1));
  EXPECT_EQ(DRM_STATUS_STOPPED, drm_->GetSearchStatus());
  // The same on the calling thread is a search of the focused clause.
  drm_->SetSearchStatus(DRM_STATUS_REQUESTED);
  EXPECT_EQ(1, CManagerTestPeer::setupDrmData(session_, nullptr, 0));
  EXPECT_EQ(DRM_STATUS_FOUND, drm_->GetSearchStatus());
}

TEST_F(DrmRunTest, ADisplayKeywordOver100CharactersLeavesItsSlotUnsearched) {
  // The middle candidate is one character over the limit, between two that are in the dictionary,
  // so the test also shows that the run carries on past it.
  OpenList({u"漢字", std::u16string(101, u'漢'), u"感じ"});
  CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr);
  AwaitRun();
  EXPECT_EQ(1, Hits(0));
  // The slot does have a result object, so the count is 0 and not -1; what it lacks is a keyword,
  // as the next check shows.
  EXPECT_EQ(0, Hits(1));
  EXPECT_EQ(nullptr, drm_->GetSearchResult(1)->GetSearchKeyword());
  EXPECT_EQ(1, Hits(2));
}

TEST_F(DrmRunTest, ClosingTheSessionDuringARunReturns) {
  std::vector<std::u16string> many;
  // Both words are dictionary entries, and 300 of them give the worker enough to do that the close
  // below can fall into the run. There is deliberately no wait in between.
  for (int i = 0; i < 300; ++i) many.push_back(i % 2 ? u"漢字" : u"感じ");
  OpenList(many);
  CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr);
  QUIBclose(session_);
  // The handle is dropped so that nothing uses the closed session again; drm_ was deleted along
  // with it and must not be touched from here on.
  session_ = nullptr;
}

TEST_F(DrmRunTest, AKeywordIsSearchedWithTheListClosedAndReportedByTheRequests) {
  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  QUIBCEPACKET p = Request(QUIBCE_REQ_CONSULT_DRM_DIC, 0, u"監事");
  EXPECT_EQ(1, p.wArg[0]);
  EXPECT_EQ(1, p.wArg[6]) << "the join count";
  EXPECT_EQ(drm_, p.pDrmIF);
  ASSERT_NE(nullptr, drm_->GetKeywordSearchResult());
  EXPECT_EQ(1, drm_->GetKeywordSearchResult()->GetFindInfoCount());
  EXPECT_EQ(0u, drm_->GetKeywordSearchInfo());

  p = Request(QUIBCE_REQ_CONSULT_DRM_DIC, 0, u"box");
  EXPECT_EQ(1, p.wArg[6]);
  EXPECT_EQ(DRM_INFO_ENGLISH, drm_->GetKeywordSearchInfo());

  p = Request(QUIBCE_REQ_CONSULT_DRM_DIC, 0, u"無い");
  EXPECT_EQ(1, p.wArg[0]) << "answered";
  // Answered and found are separate: wArg[0] stays 1 for a keyword without a hit, and only the
  // join count falls to 0.
  EXPECT_EQ(0, p.wArg[6]) << "no hit";
  EXPECT_EQ(drm_, p.pDrmIF);

  // The focused clause without a keyword, searched at once.
  drm_->SetSearchStatus(DRM_STATUS_STOPPED);
  CManagerTestPeer::ResetDrmSearchInfo(session_);
  p = Request(QUIBCE_REQ_CONSULT_DRM_DIC, 0);
  EXPECT_EQ(1, p.wArg[0]);
  EXPECT_EQ(1, p.wArg[6]);
  ASSERT_NE(nullptr, drm_->GetKeywordSearchResult());
  // The keyword asked last, 無い, had no hit, so a count of 1 can only come from the focused clause
  // 漢字.
  EXPECT_EQ(1, drm_->GetKeywordSearchResult()->GetFindInfoCount())
      << "what the clause's lookup found is what the exports read";

  p = Request(QUIBCE_REQ_CHECK_DRM_MODE, 0);
  EXPECT_EQ(1, p.wArg[0]);
  EXPECT_EQ(2, p.wArg[1]) << "Japanese";
  EXPECT_EQ(1, p.wArg[2]);
  EXPECT_EQ(DRM_STATUS_FOUND, p.wArg[3]) << "the search status";
  p = Request(QUIBCE_REQ_CHECK_DRM_MODE, 5);
  EXPECT_EQ(1, p.wArg[1]) << "an unset slot counts as English";
  EXPECT_EQ(0xFFFF, p.wArg[2]);

  Data(session_).m_editState = kEditClauseReading;
  p = Request(QUIBCE_REQ_CONSULT_DRM_DIC, 0, u"監事");
  EXPECT_EQ(0, p.wArg[0]) << "nothing while stepping in place";
  EXPECT_EQ(0xFFFF, p.wArg[6]);
}

// The buffer has one slot per candidate, two here. With the reference off the preparation returns
// 0 and gives the slots back, so a later look at slot 0 finds no result object rather than an old
// hit.
TEST_F(DrmRunTest, SwitchedOffThePreparationFreesTheSlots) {
  OpenList({u"漢字", u"感じ"});
  CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr);
  AwaitRun();
  EXPECT_EQ(2u, drm_->GetIndexBufSize());
  CManagerTestPeer::SetDrmIFEnable(session_, 0);
  EXPECT_EQ(0, CManagerTestPeer::SetupDrmSearchInfo(session_, nullptr));
  EXPECT_EQ(0u, drm_->GetIndexBufSize());
  EXPECT_EQ(-1, Hits(0));
  CManagerTestPeer::SetDrmIFEnable(session_, 1);
  EXPECT_EQ(DRM_STATUS_REQUESTED, drm_->GetSearchStatus());
}

TEST_F(DrmRunTest, TheOpenParametersSetTheReferenceUp) {
  // The parameter block takes writable char pointers, so the paths are copied into local buffers,
  // which have to outlive both InitDrmIF calls below.
  char ja[260], en[260], rich[260];
  std::snprintf(ja, sizeof ja, "%s", ja_.c_str());
  std::snprintf(en, sizeof en, "%s", en_.c_str());
  std::snprintf(rich, sizeof rich, "%s", kModule.c_str());
  char empty[1] = {};
  DRMIFDATA_EX block = {};
  block.pRichModule = rich;
  block.pJpnDic[0] = empty;  // left out
  // The path tables may have gaps: entry 0 is empty, others are null, and the English path sits at
  // index 29. The flag of a dictionary goes at the same index as its path.
  block.pJpnDic[3] = ja;
  block.pEngDic[29] = en;
  block.dwJpnFlag[3] = 1;
  block.dwEngFlag[29] = 1;
  block.dwSearchTarget = 0x1F;
  block.dwEngStatus = DRM_ENGLISH_ASCII;
  block.dwEnable = 1;
  block.wEnabledType = DRM_ENABLE_RICH;
  ASSERT_EQ(1, CManagerTestPeer::InitDrmIF(session_, &block));
  EXPECT_EQ(drm_, Data(session_).m_pDrmIF) << "the interface is kept";
  // The fixture had already added one dictionary of each language, so a count of 1 rather than 2
  // shows that the set-up replaces the old lists.
  EXPECT_EQ(1, drm_->GetDicCount(0));
  EXPECT_EQ(1, drm_->GetDicCount(1));
  EXPECT_EQ(DRM_ENGLISH_ASCII, drm_->GetEnglishDicStatus());
  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  // A search for a given keyword is finished when the call returns, so the status can be checked
  // without AwaitRun.
  EXPECT_EQ(1, CManagerTestPeer::SetupDrmSearchInfo(session_, u"box"));
  EXPECT_EQ(DRM_STATUS_FOUND, drm_->GetSearchStatus());

  block.dwEnable = 0;
  CManagerTestPeer::InitDrmIF(session_, &block);
  EXPECT_EQ(DRM_STATUS_OFF, drm_->GetSearchStatus());
}

class DrmExportsTest : public DrmRunTest {};

TEST_F(DrmExportsTest, TheLibraryExportsThemAndNullHandlesGiveNeutralValues) {
  const std::string path = std::string(QUIB_TEST_LIB_DIR) + "/quibx3core.so";
  // RTLD_NOW resolves the library's functions at loading, so an unresolved one fails here with a
  // message rather than at a later call. RTLD_LOCAL keeps its symbols from serving other
  // libraries, which is why they are fetched by name below.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, lib) << dlerror();
  for (const char* name : {"DRMIF_GetRecordW2", "DRMHISTORY_GetOrgKeyword", "EXPLAIN_GetEachData",
                           "GetYoureiTitle", "UNIX_CloseDic", "QUIBchangeAllState",
                           "QUIBgetAllState", "CManager_DRMHISTORY_AddHistory"}) {
    EXPECT_NE(nullptr, dlsym(lib, name)) << name;
  }
  using IndexFn = int (*)(void*);
  using KeywordFn = WCHAR* (*)(void*, int);
  using AddFn = int (*)(void*, void*);
  auto index = reinterpret_cast<IndexFn>(dlsym(lib, "DRMIF_GetCurrentIndex"));
  auto keyword = reinterpret_cast<KeywordFn>(dlsym(lib, "DRMIF_GetSearchKeyword"));
  auto add = reinterpret_cast<AddFn>(dlsym(lib, "DRMHISTORY_AddHistory_History"));
  auto total = reinterpret_cast<IndexFn>(dlsym(lib, "GetYoureiTotalNum"));
  ASSERT_TRUE(index && keyword && add && total);
  EXPECT_EQ(-1, index(nullptr));
  EXPECT_EQ(nullptr, keyword(nullptr, 0));
  EXPECT_EQ(-1, add(nullptr, nullptr));
  EXPECT_EQ(0, total(nullptr));
  // The function pointers taken from the library must not be called after this; the calls below
  // use the functions linked into the test.
  dlclose(lib);

  // Handles of no open session are refused like null ones.
  int unknown = 0;
  WCHAR title[8] = {u'x'};
  // The calls run while the table is being built, so the title has already been emptied when it is
  // checked after the loop. Counts and flags are neutral at 0, an index or an added entry at -1.
  // The history call gets a valid drm_, so its refusal comes from the unknown session handle.
  const struct {
    const char* what;
    int got, neutral;
  } cases[] = {
      {"enable", DRMIF_IsEnableSearch(&unknown), 0},
      {"dictionaries", DRMIF_GetDicCount(&unknown, 0), 0},
      {"index", DRMIF_GetCurrentIndex(&unknown), -1},
      {"title", DRMIF_GetDicTitle(&unknown, 0, 0, title), 0},
      {"history count", DRMHISTORY_GetNextHistoryCount(&unknown), 0},
      {"history add", DRMHISTORY_AddHistory(&unknown, drm_), -1},
      {"explanation lines", EXPLAIN_GetDataNum(&unknown), 0},
      {"usage examples", GetYoureiTotalNum(&unknown), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.neutral, c.got) << c.what;
  EXPECT_EQ(0, title[0]) << "the title is emptied first";
  EXPECT_EQ(nullptr, DRMIF_GetCurrentDic(&unknown));
  UNIX_CloseDic(&unknown);
  UNIX_CloseDic(nullptr);
}

TEST_F(DrmExportsTest, TheKeywordResultThroughTheExports) {
  EXPECT_EQ(1, DRMIF_IsEnableSearch(drm_));
  EXPECT_EQ(-1, DRMIF_GetCurrentIndex(drm_)) << "no keyword result";
  EXPECT_EQ(nullptr, DRMIF_GetCurrentDic(drm_));
  EXPECT_EQ(0, DRMIF_IsThereKeywordSearchResult(drm_));

  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  // BOX is no key itself; it is found as box through its letter-case forms. That gives the export
  // for results a 1 and the one for exact results a 0.
  ASSERT_EQ(1, CManagerTestPeer::SetupDrmSearchInfo(session_, u"BOX"));
  EXPECT_EQ(1, DRMIF_IsThereKeywordSearchResult(drm_));
  EXPECT_EQ(0, DRMIF_IsThereKeywordSearchResult_Exact(drm_)) << "found as box";
  EXPECT_EQ(1, DRMIF_GetCurrentDicType(drm_));
  EXPECT_EQ(1, DRMIF_IsCurrentDicModeEnglish(drm_));
  EXPECT_STREQ(en_.c_str(), DRMIF_GetCurrentDic(drm_));
  EXPECT_EQ(1, DRMIF_IsThereResultInThisDic(drm_, en_.c_str()));
  EXPECT_EQ(0, DRMIF_IsThereResultInThisDic(drm_, ja_.c_str()));
  EXPECT_GT(DRMIF_GetCurrentIndex(drm_), 0);

  // The searched keyword is the result's own; the hit's keyword a copy.
  const WCHAR* own = DRMIF_GetSearchKeyword(drm_, 0);
  // The same pointer, not just equal text: this string belongs to the result and must not be
  // freed, unlike the copy for argument 1, which the caller releases with free.
  EXPECT_EQ(drm_->GetKeywordSearchResult()->GetSearchKeyword(), own);
  EXPECT_EQ(std::u16string(u"BOX"), own);
  WCHAR* key = DRMIF_GetSearchKeyword(drm_, 1);
  ASSERT_NE(nullptr, key);
  EXPECT_EQ(std::u16string(u"box"), key);
  std::free(key);
  EXPECT_EQ(nullptr, DRMIF_GetSearchKeyword(drm_, 2));

  // The record of the hit, whole and cut to the caller's room.
  EXPECT_EQ(3, DRMIF_GetRecordLengthW(drm_, nullptr));
  WCHAR record[16] = {};
  EXPECT_GT(DRMIF_GetRecordW(drm_, record, 16, nullptr), 0);
  EXPECT_EQ(std::u16string(u"box"), record);
  WCHAR cut[3] = {u'?', u'?', u'?'};
  // The room of 3 includes the terminator, so two letters of box fit. The buffer is filled with
  // question marks beforehand so that a missing terminator would show.
  DRMIF_GetRecordW2(drm_, 1, en_.c_str(), cut, 3);
  EXPECT_EQ(std::u16string(u"bo"), cut);
  EXPECT_EQ(0, DRMIF_GetRecordLengthW2(drm_, 0, ja_.c_str())) << "no hit in that dictionary";

  // Titles: the current hit's, the list's, past the list none.
  WCHAR title[256];
  // Index -1 asks for the dictionary of the current hit; from 0 on the index counts through the
  // list of the language, where 0 is Japanese and 1 English.
  EXPECT_GT(DRMIF_GetDicTitle(drm_, 1, -1, title), 0);
  EXPECT_EQ(std::u16string(u"English"), title);
  DRMIF_GetDicTitle(drm_, 0, 0, title);
  EXPECT_EQ(std::u16string(u"Japanese"), title);
  title[0] = u'x';
  EXPECT_EQ(0, DRMIF_GetDicTitle(drm_, 0, 1, title));
  EXPECT_EQ(0, title[0]);
}

TEST_F(DrmExportsTest, TheHistoryOfResults) {
  EXPECT_EQ(-1, DRMHISTORY_AddHistory_History(session_, drm_)) << "empty history";
  EXPECT_EQ(-1, DRMHISTORY_AddHistory(session_, drm_)) << "no keyword result";
  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  CManagerTestPeer::SetupDrmSearchInfo(session_, u"監事");
  EXPECT_EQ(1, DRMHISTORY_AddHistory(session_, drm_));
  CManagerTestPeer::SetupDrmSearchInfo(session_, u"box");
  // Adding returns the new length of the history, 1 for 監事 and now 2 with box, and the added entry
  // becomes the current one.
  EXPECT_EQ(2, DRMHISTORY_AddHistory(session_, drm_));
  EXPECT_EQ(1, DRMHISTORY_IsCurrentDicModeEnglish(session_, drm_));
  ASSERT_NE(nullptr, DRMHISTORY_MovePrev(session_));
  EXPECT_STREQ(ja_.c_str(), DRMHISTORY_GetDic(session_, drm_));
  EXPECT_EQ(nullptr, DRMHISTORY_GetDic(session_, nullptr)) << "the handle is checked";
  EXPECT_EQ(std::u16string(u"監事"), DRMHISTORY_GetCurrentKeyword(session_, drm_, 0));
  WCHAR record[16] = {};
  EXPECT_GT(DRMHISTORY_GetRecordW(session_, drm_, record, 16, nullptr), 0);
  EXPECT_EQ(std::u16string(u"監事"), record);
  EXPECT_EQ(1, DRMHISTORY_GetNextHistoryCount(session_));
  // The history stands at 監事 with box after it. Adding the current entry again first drops box, so
  // the result is 監事 twice and the return value 2, not 3.
  EXPECT_EQ(2, DRMHISTORY_AddHistory_History(session_, drm_)) << "the entry after it is dropped";
  DRMHISTORY_Clear(session_);
  EXPECT_EQ(nullptr, DRMHISTORY_GetCurrentHistory(session_));
}

TEST_F(DrmExportsTest, UsageExamplesOutsideTheListGiveZero) {
  // The session's comment list (the analyser's in a running session).
  CCmntManager comments(ce_, nullptr, nullptr);
  // The exports accept a list handle only while it is the list of an open session's comment
  // manager, so the local manager has to be attached before the handle is used.
  Data(session_).m_pCmntManager = &comments;
  void* handle = const_cast<std::vector<CYoureiComment*>*>(comments.getYoureiCmnt());
  const int count = GetYoureiTotalNum(handle);
  EXPECT_EQ(0, count);
  // With an empty list the count, 0, is itself the first index past the end; -1 covers the other
  // side.
  EXPECT_EQ(0, GetYoureiID(handle, count));
  EXPECT_EQ(0, GetYoureiID(handle, -1));
  EXPECT_EQ(nullptr, GetYoureiTitle(handle, count));
  // Detached before the local manager goes out of scope, or the session would keep a pointer to a
  // destroyed object. The same handle, accepted above, is then refused.
  Data(session_).m_pCmntManager = nullptr;
  EXPECT_EQ(0, GetYoureiTotalNum(handle)) << "no session's list now";
}

}  // namespace
