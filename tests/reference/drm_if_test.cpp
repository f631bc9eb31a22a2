/*
 * Exercises the object that holds a dictionary search: its dictionaries, its status, a row of
 * slots for results and the range of slots on show. The status ties these together, as it hides
 * behind "off" while there is no dictionary, decides whether slots may be replaced, and moves on
 * when a range is set. The first tests drive this by hand with made-up results and no registry.
 * The last ones write a registry into a temporary folder and check which dictionaries are accepted
 * and under what title, for single adds and for a run of them.
 */
#include "reference/drm_if.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ce/soto/if_eng_unix.h"
#include "platform/winreg.h"
#include "support/hosted_test.h"

namespace {

// The hit is gone when this returns, and the tests read its position later, so they rely on
// AddFindInfo not keeping the address.
CDrmSearchResult ResultWithHit(const char* dic, int position) {
  CDrmSearchResult result;
  CDrmFindInfo hit;
  hit.SetDicName(dic);
  hit.SetPosition(position);
  result.AddFindInfo(&hit);
  return result;
}

// An interface with one Japanese dictionary and `slots` slots.
class DrmIFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dictionary comes first, because without one the status reads as off whatever is stored.
    // The stopped status then allows new slots: 3 of them, numbered 0 to 2.
    drm_.AddJapaneseDic("/d/ja.dic", nullptr, 1);
    drm_.SetSearchStatus(DRM_STATUS_STOPPED);
    ASSERT_EQ(1, drm_.SetIndexBuf(3));
  }
  CDrmIF drm_{nullptr, nullptr, 0};
};

TEST(DrmIFStatusTest, NoDictionaryReportsOffWhateverWasStored) {
  CDrmIF drm(nullptr, nullptr, 0);
  EXPECT_EQ(DRM_STATUS_OFF, drm.GetSearchStatus());
  // Stored while off, and not lost: it shows as soon as a dictionary is added below.
  drm.SetSearchStatus(DRM_STATUS_FOUND);
  EXPECT_EQ(DRM_STATUS_OFF, drm.GetSearchStatus());
  EXPECT_EQ(0, drm.SetSearchRange(0, 2)) << "off: no range";
  drm.AddEnglishDic("/d/en.dic", nullptr, 1);
  EXPECT_EQ(DRM_STATUS_FOUND, drm.GetSearchStatus()) << "the stored status shows";
  CDrmIF fresh(nullptr, nullptr, 0);
  fresh.AddJapaneseDic("/d/ja.dic", nullptr, 1);
  EXPECT_EQ(DRM_STATUS_STOPPED, fresh.GetSearchStatus()) << "before any search is set up";
}

// The end of a range is exclusive, so (1, 3) shows slots 1 and 2. The answer is 1 while a shown
// slot still lacks its result and 0 when there is nothing left to search.
TEST_F(DrmIFTest, SearchRanges) {
  drm_.SetSearchStatus(DRM_STATUS_REQUESTED);
  EXPECT_EQ(0, drm_.SetSearchRange(0, 0)) << "an empty range";
  // With no slot to wait for, a requested search ends at once, without a hit.
  EXPECT_EQ(DRM_STATUS_NOT_FOUND, drm_.GetSearchStatus());
  EXPECT_EQ(0, drm_.SetSearchRange(0, 0)) << "the same range while finished";

  drm_.SetSearchStatus(DRM_STATUS_STOPPED);
  EXPECT_EQ(1, drm_.SetSearchRange(0, 2)) << "slots without results";
  EXPECT_EQ(DRM_STATUS_STOPPED, drm_.GetSearchStatus()) << "a stopped search stays stopped";

  drm_.SetSearchStatus(DRM_STATUS_REQUESTED);
  EXPECT_EQ(1, drm_.SetSearchRange(1, 3));
  EXPECT_EQ(DRM_STATUS_INCOMPLETE, drm_.GetSearchStatus());

  const CDrmSearchResult empty;
  // A result without hits still counts as a result: it fills the slot, and the search can end as
  // not found.
  drm_.SetSearchResult(1, &empty, 0);
  drm_.SetSearchResult(2, &empty, 0);
  // Both slots are filled by now, yet repeating the range still answers 1. It takes a different
  // range, here (1, 2), to bring the search to its end.
  EXPECT_EQ(1, drm_.SetSearchRange(1, 3)) << "the same range before it finished";
  EXPECT_EQ(0, drm_.SetSearchRange(1, 2)) << "every shown slot has its result";
  EXPECT_EQ(DRM_STATUS_NOT_FOUND, drm_.GetSearchStatus());
  EXPECT_EQ(1u, drm_.GetSearchRangeStart());
  drm_.ClearIndexBuf();
  // Clearing the slots forgets the range as well, so no old range can point at slots that are
  // gone.
  EXPECT_EQ(DRM_RANGE_UNSET, drm_.GetSearchRangeEnd());
}

TEST_F(DrmIFTest, SwitchingOffFreesTheSlotsAndOnRequestsASearch) {
  // Stored first, so that DRM_INFO_NONE further down shows the value went with the slots.
  drm_.SetSearchInfo(0x10000000u, 0);
  drm_.SetEnabled(0);
  EXPECT_EQ(DRM_STATUS_OFF, drm_.GetSearchStatus());
  EXPECT_EQ(0u, drm_.GetIndexBufSize());
  drm_.SetEnabled(1);
  EXPECT_EQ(DRM_STATUS_REQUESTED, drm_.GetSearchStatus());
  // Switching on brings back no slots, so slot 0 is out of range here and the getters answer with
  // their "nothing" values.
  EXPECT_EQ(DRM_INFO_NONE, drm_.GetSearchInfo(0));
  EXPECT_EQ(DRM_JOIN_UNSET, drm_.GetTargetComp(0));
  EXPECT_EQ(nullptr, drm_.GetSearchResult(0));
}

// The last argument of SetSearchResult allows overwriting. The answer is 1 when the slot took the
// value and 0 when it was refused.
TEST_F(DrmIFTest, SlotsKeepTheirResultsUnlessOverwritten) {
  const CDrmSearchResult first = ResultWithHit("/d/ja.dic", 5);
  const CDrmSearchResult second = ResultWithHit("/d/ja.dic", 9);
  EXPECT_EQ(1, drm_.SetSearchResult(0, &first, 0));
  EXPECT_EQ(0, drm_.SetSearchResult(0, &second, 0));
  EXPECT_EQ(5, drm_.GetSearchResult(0)->GetCurrentInfo()->GetPosition()) << "the held one stays";
  EXPECT_EQ(0, drm_.SetSearchResult(0, nullptr, 0)) << "clearing a held one needs overwrite";
  EXPECT_EQ(1, drm_.SetSearchResult(0, &second, 1));
  EXPECT_EQ(9, drm_.GetSearchResult(0)->GetCurrentInfo()->GetPosition());
  EXPECT_EQ(1, drm_.SetSearchResult(0, nullptr, 1));
  EXPECT_EQ(nullptr, drm_.GetSearchResult(0));
  // Overwriting does not help here: with 3 slots the last index is 2.
  EXPECT_EQ(0, drm_.SetSearchResult(3, &first, 1)) << "out of range";
  // These two setters take the value first and the slot second, the other way round from
  // SetSearchResult, so the 3 is the slot.
  EXPECT_EQ(0, drm_.SetSearchInfo(1, 3));
  EXPECT_EQ(0, drm_.SetTargetComp(1, 3));
  EXPECT_EQ(DRM_JOIN_UNSET, drm_.GetTargetComp(3));

  // New buffers only while no run may use the held ones.
  drm_.SetSearchStatus(DRM_STATUS_REQUESTED);
  // A requested search may still write to the held slots, so the call is refused and the 3 slots
  // stay.
  EXPECT_EQ(0, drm_.SetIndexBuf(5));
  EXPECT_EQ(3u, drm_.GetIndexBufSize());
  drm_.ClearBufSize();
  // The status is still "requested"; it is the lack of held slots that makes the same call succeed
  // now.
  EXPECT_EQ(1, drm_.SetIndexBuf(5)) << "no slots held";
  drm_.SetSearchStatus(DRM_STATUS_STOPPED);
  // Once stopped, held slots can be replaced, here 5 by 2.
  EXPECT_EQ(1, drm_.SetIndexBuf(2));
  EXPECT_EQ(2u, drm_.GetIndexBufSize());
}

TEST_F(DrmIFTest, KeywordResultAndCurrentDictionaries) {
  CDrmSearchResult two = ResultWithHit("/d/a.dic", 1);
  CDrmFindInfo hit;
  hit.SetDicName("/d/b.dic");
  hit.SetPosition(2);
  // The result now holds a.dic at index 0 and b.dic at index 1, with index 0 the current one.
  two.AddFindInfo(&hit);
  drm_.SetSearchResult(0, &two, 1);
  // The flag marks slot 0 as English. Slot 1 gets the same 5 without it and so counts as Japanese,
  // though both hold the same two hits.
  drm_.SetSearchInfo(DRM_INFO_ENGLISH | 5, 0);
  drm_.SetSearchResult(1, &two, 1);
  drm_.SetSearchInfo(5, 1);
  // Moves slots of the given language to the hit from that dictionary. The path is matched without
  // case, so slot 0 goes from index 0 to 1.
  EXPECT_EQ(1, drm_.ChangeCurrentSearchResult(DRM_LANG_ENGLISH, "/D/B.DIC"));
  EXPECT_EQ(1, drm_.GetSearchResult(0)->GetCurrentInfoIndex());
  EXPECT_EQ(0, drm_.GetSearchResult(1)->GetCurrentInfoIndex()) << "a Japanese slot";

  EXPECT_EQ(nullptr, drm_.GetKeywordSearchResult());
  EXPECT_EQ(1, drm_.SetKeywordSearchResult(&two, 0));
  const CDrmSearchResult other = ResultWithHit("/d/c.dic", 3);
  // The keyword result follows the rule of the slots: a held one is replaced only when overwriting
  // is allowed.
  EXPECT_EQ(0, drm_.SetKeywordSearchResult(&other, 0));
  EXPECT_EQ(1, drm_.SetKeywordSearchResult(&other, 1));
  // One hit and not two, so the new result took the place of the old one and was not merged into
  // it.
  EXPECT_EQ(1, drm_.GetKeywordSearchResult()->GetFindInfoCount());
  drm_.SetKeywordSearchInfo(DRM_INFO_ENGLISH);
  drm_.ClearKeywordSearch();
  EXPECT_EQ(nullptr, drm_.GetKeywordSearchResult());
  EXPECT_EQ(DRM_INFO_NONE, drm_.GetKeywordSearchInfo());
}

// The second argument chooses what is set: 1 a temporary count, 0 the default. A temporary count
// hides the default, and status 1 hides both.
TEST(DrmIFJoinTest, JoinCounts) {
  CDrmIF drm(nullptr, nullptr, 0);
  EXPECT_EQ(3, drm.GetTargetCompCount()) << "the default";
  drm.SetTargetCompCount(2, 1);
  EXPECT_EQ(2, drm.GetTargetCompCount()) << "for now";
  drm.SetQuibStatus(1);
  EXPECT_EQ(1, drm.GetTargetCompCount()) << "while typing";
  drm.SetQuibStatus(7);
  // A negative count leaves the default of 3 alone but still drops the temporary 2, so the answer
  // goes back to 3.
  drm.SetTargetCompCount(-1, 0);
  EXPECT_EQ(3, drm.GetTargetCompCount()) << "the default stays, the temporary count goes";
  drm.SetTargetCompCount(4, 0);
  EXPECT_EQ(4, drm.GetTargetCompCount());
}

// Titles come from the registered dictionaries of the host's registry.
class DrmIFRegistryTest : public quibtest::HostedTest {
 protected:
  // The add calls take no table argument, so the table reaches them through this global. It is
  // cleared again in the destructor, as it belongs to a host that ends with the test.
  DrmIFRegistryTest() { g_pWinRegFuncTbl = host_.RegTable(); }
  ~DrmIFRegistryTest() override { g_pWinRegFuncTbl = nullptr; }
  quibtest::TempDir dir_;

  // Registers the files (each made) under their titles in the user's own
  // list, replacing the list.
  void Register(const std::vector<std::pair<std::string, std::string>>& dics) {
    HKEY root = nullptr;
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, "", 0, KEY_READ | KEY_WRITE, &root,
                  const_cast<char*>(dir_.path().c_str()), mng(), host_.RegTable());
    RegCreateKeyEx(root, "Software\\Morvane\\QUIB\\DRT\\1.0", 0, nullptr, 0, KEY_READ | KEY_WRITE,
                   nullptr, &key, nullptr, mng(), host_.RegTable());
    const DWORD count = static_cast<DWORD>(dics.size());
    // The count is what shortens the list: entries of an earlier, longer list are not deleted
    // here, so Register({}) relies on readers stopping at the count.
    RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4, mng(),
                  host_.RegTable());
    for (size_t i = 0; i < dics.size(); ++i) {
      const std::string& file = dics[i].first;
      const std::string& title = dics[i].second;
      quibtest::WriteText(file, "x");
      RegSetValueEx(key, ("File" + std::to_string(i)).c_str(), 0, REG_SZ,
                    reinterpret_cast<const BYTE*>(file.c_str()), static_cast<DWORD>(file.size() + 1),
                    mng(), host_.RegTable());
      RegSetValueEx(key, ("Title" + std::to_string(i)).c_str(), 0, REG_SZ,
                    reinterpret_cast<const BYTE*>(title.c_str()), static_cast<DWORD>(title.size() + 1),
                    mng(), host_.RegTable());
    }
    RegCloseKey(key, mng(), host_.RegTable());
    RegCloseKey(root, mng(), host_.RegTable());
  }
  // List 0 holds the Japanese dictionaries and list 1 the English ones, each in the order they
  // were added.
  std::string Title(CDrmIF& drm, int list, int i) {
    char title[DRM_NAME_SIZE] = {};
    drm.GetDrmEngine(list, i)->GetDicType(nullptr, 0, title, sizeof title);
    return title;
  }
};

TEST_F(DrmIFRegistryTest, ARegisteredDictionaryBringsItsTitleAndOthersAreRefused) {
  const std::string file = dir_.File("ja.dic");
  Register({{file, "Japanese words"}});

  CDrmIF drm(dir_.path().c_str(), mng(), 0);
  // Without a title the path is looked up in the registered list, and one that is not there is
  // refused.
  EXPECT_EQ(0, drm.AddJapaneseDic(dir_.File("other.dic").c_str(), nullptr, 1)) << "not registered";
  EXPECT_EQ(1, drm.AddJapaneseDic(file.c_str(), nullptr, 1));
  EXPECT_EQ(1, drm.AddEnglishDic(dir_.File("mine.dic").c_str(), "Mine", 1))
      << "a title given is taken as it is";
  EXPECT_EQ("Japanese words", Title(drm, 0, 0));
  EXPECT_EQ("Mine", Title(drm, 1, 0));
}

// The dictionaries a session adds in one run take their titles from one
// read of the registry's lists: a dictionary registered during the run is
// seen only by the next one, and each run reads the lists afresh.
TEST_F(DrmIFRegistryTest, OneRunOfAddsReadsTheRegisteredListOnce) {
  const std::string ja = dir_.File("ja.dic"), en = dir_.File("en.dic"), late = dir_.File("late.dic");
  Register({{ja, "Japanese words"}, {en, "English words"}});
  CDrmIF drm(dir_.path().c_str(), mng(), 0);
  {
    // The run lasts as long as this object, so the inner braces decide when it ends. The lists
    // have been read by the end of the first add, before Register changes them.
    CDrmIF::AddingRun run(drm);
    EXPECT_EQ(1, drm.AddJapaneseDic(ja.c_str(), nullptr, 1));
    Register({{ja, "Japanese words"}, {en, "English words"}, {late, "Late"}});
    EXPECT_EQ(1, drm.AddEnglishDic(en.c_str(), nullptr, 1));
    EXPECT_EQ(0, drm.AddJapaneseDic(late.c_str(), nullptr, 1)) << "registered after the run read the lists";
    EXPECT_EQ(1, drm.AddJapaneseDic(dir_.File("given.dic").c_str(), "Given", 1))
        << "a title given needs no registration";
  }
  EXPECT_EQ(1, drm.AddJapaneseDic(late.c_str(), nullptr, 1)) << "after the run the lists are read again";
  EXPECT_EQ("Japanese words", Title(drm, 0, 0));
  EXPECT_EQ("English words", Title(drm, 1, 0));
  // The late dictionary comes third in its list, after "Given": its refused add during the run
  // took no place.
  EXPECT_EQ("Given", Title(drm, 0, 1));
  EXPECT_EQ("Late", Title(drm, 0, 2));

  // With nothing registered a run adds every dictionary under no title, as
  // a single add does.
  Register({});
  CDrmIF bare(dir_.path().c_str(), mng(), 0);
  // Declared after the object it works on, so it is destroyed first and the run ends while that
  // object still exists.
  CDrmIF::AddingRun run(bare);
  // The same null title that is refused for an unlisted file passes here, because the list is
  // empty.
  EXPECT_EQ(1, bare.AddJapaneseDic(ja.c_str(), nullptr, 1));
  EXPECT_EQ(1, bare.AddEnglishDic(en.c_str(), nullptr, 1));
}

}  // namespace
