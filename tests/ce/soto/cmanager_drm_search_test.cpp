// The reference keyword of a candidate or clause and the search of one
// dictionary for it: the texts a session tries, in their order, over a
// dictionary front that records what it is asked, and one search in the
// Japanese reference dictionary built from edict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_keyword.h"
#include "quib_test_paths.h"

namespace {

using quibtest::Data;
using quibtest::KeySession;

const std::string kModule = std::string(QUIB_TEST_LIB_DIR) + "/quibrichdic.so";
const std::string kJapaneseDic = std::string(QUIB_TEST_BINARY_DIR) + "/refdic/edict_ja.drt";
const std::string kRecordModule = std::string(QUIB_TEST_LIB_DIR) + "/quibrecordmgr.so";
const std::string kCompdic = std::string(QUIB_TEST_BINARY_DIR) + "/refdic/COMPDIC";

constexpr DWORD kKa5 = 1u << 1, kRa5 = 1u << 8;

// A dictionary front that holds `keys` (answered with their 1-based place)
// and records every look-up: the text, prefixed by "~" when it was made in
// the dictionary's own search mode.
class RecordingFront : public CDrmEngine {
 public:
  explicit RecordingFront(std::vector<std::u16string> keys = {})
      : CDrmEngine(nullptr, 0), keys_(std::move(keys)) {}
  int OpenDic(const char*, int*) override {
    ++opened;
    return 1;
  }
  int CloseDic(int flag) override {
    closed.push_back(flag);
    return 1;
  }
  DWORD CheckTargetAdd(DWORD mask) override { return mask & targets; }
  int GetKeywordMaxLen() override { return maxLen; }
  int GetSearchMode() override { return searchMode; }
  int Dic_SetCurrentIndex(int) override { return 1; }
  int Dic_SearchKeywordW(const WCHAR* keyword, int mode) override {
    asked.push_back((mode ? u"~" : u"") + std::u16string(keyword));
    const int at = Find(keyword);
    found_ = at > 0;
    // A list answers a miss with its nearest entry (here the first).
    return at < 0 && list && !keys_.empty() ? 1 : at;
  }
  int Dic_SearchCount() override { return found_; }
  int Dic_IsKeywordExactW(const WCHAR* keyword) override { return Find(keyword) > 0 ? 1 : 0; }

  bool list = false;
  DWORD targets = 0xFFFF;
  int maxLen = 64;
  int searchMode = 0;
  int opened = 0;
  std::vector<int> closed;
  std::vector<std::u16string> asked;

 private:
  int Find(const WCHAR* keyword) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == keyword) return static_cast<int>(i) + 1;
    }
    return -1;
  }
  std::vector<std::u16string> keys_;
  int found_ = 0;
};

class DrmSearchTest : public KeySession {
 protected:
  void SetUp() override {
    KeySession::SetUp();
    drm_ = new CDrmIF(nullptr, mng(), 0);
    drm_->AddJapaneseDic("ja", "Japanese", 1);
    drm_->SetEnglishDicStatus(DRM_ENGLISH_ASCII);
    drm_->SetSearchStatus(DRM_STATUS_REQUESTED);
    Data(session_).m_pDrmIF = drm_;  // the session deletes it
  }

  int Search(CDrmEngine& front, const WCHAR* keyword, DWORD info = 0, int join = 1,
             int* exact = nullptr, unsigned slot = 0) {
    return CManagerTestPeer::searchKeyword(session_, &front, slot, keyword, info, join, exact);
  }
  int Check(const WCHAR* keyword, WCHAR* half = nullptr, WCHAR* full = nullptr) {
    return CManagerTestPeer::checkKeyword(session_, 0, -1, keyword, half, full, 1);
  }
  std::u16string Display(unsigned slot, int join = 1) {
    WCHAR out[101] = {u'?'};
    const int n = CManagerTestPeer::getSelectKoho(session_, slot, out, 0, join);
    EXPECT_EQ(std::u16string(out).size(), static_cast<size_t>(n));
    return out;
  }
  // The converted clause 書いた with the stem 書 (reading かいた).
  void Kaita() {
    Clauses({{u"ｶｲﾀ", u"書いた"}});
    ce_->WordInfo[0].WordHyoLen = 2;
  }

  CDrmIF* drm_ = nullptr;
};

TEST_F(DrmSearchTest, AnInflectedClauseIsRetriedWithTheEndingsOfItsClasses) {
  const struct {
    const char* what;
    DWORD info;
    int searchMode;
    std::vector<std::u16string> keys, asked;
    int result;
  } cases[] = {
      {"Ka5 and Ra5, in bit order", DRM_INFO_INFLECTED | kKa5 | kRa5, 0, {},
       {u"書いた", u"書く", u"書る"}, -1},
      {"the first hit ends the retries", DRM_INFO_INFLECTED | kKa5 | kRa5, 0, {u"x", u"書く"},
       {u"書いた", u"書く"}, 2},
      {"the whole text first", DRM_INFO_INFLECTED | kKa5, 0, {u"書いた"}, {u"書いた"}, 1},
      {"not inflected: the stem alone", 0, 0, {}, {u"書いた", u"書"}, -1},
      {"the irregular verb's empty ending", DRM_INFO_INFLECTED | (1u << 14), 0, {u"書"},
       {u"書いた", u"書"}, 1},
      {"search mode after every miss", DRM_INFO_INFLECTED | kKa5, 1, {},
       {u"書いた", u"~書いた", u"書く", u"~書く"}, -1},
  };
  Kaita();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingFront front(c.keys);
    front.searchMode = c.searchMode;
    EXPECT_EQ(c.result, Search(front, nullptr, c.info));
    EXPECT_EQ(c.asked, front.asked);
    EXPECT_EQ(1, front.opened);
    EXPECT_TRUE(front.closed.empty()) << "a searched dictionary stays open";
  }
}

TEST_F(DrmSearchTest, ASpanBeyondTheDictionarysMaximumIsNotSearched) {
  Kaita();
  for (int most : {2, 0}) {
    RecordingFront front({u"書いた"});
    front.maxLen = most;
    EXPECT_EQ(-1, Search(front, nullptr, DRM_INFO_INFLECTED | kKa5));
    EXPECT_TRUE(front.asked.empty());
    EXPECT_EQ(0, front.opened);
  }
  RecordingFront fits({u"書いた"});
  fits.maxLen = 3;
  EXPECT_EQ(1, Search(fits, nullptr));
  RecordingFront keyword;
  keyword.maxLen = 3;
  EXPECT_EQ(-1, Search(keyword, u"abcd"));
  EXPECT_TRUE(keyword.asked.empty());
}

TEST_F(DrmSearchTest, AsciiIsEnglishOnlyWithTheEnglishStatusBit) {
  WCHAR half[16], full[16];
  EXPECT_EQ(0, Check(u"Box", half, full)) << "English, not hiragana";
  EXPECT_EQ(u"Box", std::u16string(half));
  EXPECT_EQ(u"Ｂｏｘ", std::u16string(full));
  EXPECT_EQ(0, Check(u"ｂｏx", half, full)) << "full-width letters narrow";
  EXPECT_EQ(u"box", std::u16string(half));
  EXPECT_EQ(u"ｂｏｘ", std::u16string(full));
  EXPECT_EQ(3, Check(u"きょう"));
  EXPECT_EQ(1, Check(u"今日"));
  EXPECT_EQ(1, Check(u"Box\u3042"));

  drm_->SetEnglishDicStatus(0);
  EXPECT_EQ(1, Check(u"Box", half, full));
  // Searched as Japanese: no width or letter-case forms, but the base
  // forms of a text below 128.
  RecordingFront front;
  int exact = 7;
  EXPECT_EQ(-1, Search(front, u"boxes", 0, 1, &exact));
  EXPECT_EQ((std::vector<std::u16string>{u"boxes", u"boxe", u"box", u"boxis"}), front.asked);
  EXPECT_EQ(7, exact) << "only an English search sets it";
}

TEST_F(DrmSearchTest, AnEnglishKeywordTriesItsWidthsAndTheLetterCasesThatChangeIt) {
  RecordingFront none;
  int exact = 7;
  EXPECT_EQ(-1, Search(none, u"Box", 0, 1, &exact));
  // "Box" with a first capital and with capitals after separators is
  // itself, and is not asked again.
  EXPECT_EQ((std::vector<std::u16string>{u"Box", u"Ｂｏｘ", u"BOX", u"box", u"ＢＯＸ", u"ｂｏｘ"}),
            none.asked);
  EXPECT_EQ(0, exact);

  RecordingFront lower({u"box"});
  EXPECT_EQ(1, Search(lower, u"Box", 0, 1, &exact));
  EXPECT_EQ(0, exact) << "found in another letter case";
  EXPECT_EQ(1, Search(lower, u"box", 0, 1, &exact));
  EXPECT_EQ(1, exact);

  // A miss goes on to the base forms before the next form.
  RecordingFront base({u"study"});
  EXPECT_EQ(1, Search(base, u"studied", 0, 1, &exact));
  EXPECT_EQ((std::vector<std::u16string>{u"studied", u"studie", u"studi", u"study"}), base.asked);
  EXPECT_EQ(0, exact);

  // A list's nearest entry is no hit: the base forms are still tried, and
  // a word with none misses.
  RecordingFront list({u"sahara", u"study"});
  list.list = true;
  EXPECT_EQ(2, Search(list, u"studied", 0, 1, &exact));
  EXPECT_EQ(u"study", list.asked.back());
  EXPECT_EQ(-1, Search(list, u"zzqqxx", 0, 1, &exact));
}

TEST_F(DrmSearchTest, DictionariesOutsideTheSlotsClassAreSkippedAndClosed) {
  const struct {
    const char* what;
    DWORD info, targets;
    int replica, apply;
    bool skipped;
  } cases[] = {
      {"class A without target 2", DRM_INFO_CLASS_A, 0xFFFF & ~2u, 0, 0, true},
      {"class A with it", DRM_INFO_CLASS_A, 2, 0, 0, false},
      {"class B without target 8", DRM_INFO_CLASS_B, 0xFFFF & ~8u, 0, 0, true},
      {"class C without target 16", DRM_INFO_CLASS_C, 0xFFFF & ~16u, 0, 0, true},
      {"class C with it", DRM_INFO_CLASS_C, 16, 0, 0, false},
      {"A decides before C", DRM_INFO_CLASS_A | DRM_INFO_CLASS_C, 2, 0, 0, false},
      {"decision history applied, no target 1", 0, 0xFFFF & ~1u, 1, 2, true},
      {"decision history applied with target 1", 0, 1, 1, 1, false},
      {"decision history in another mode", 0, 0, 1, 3, false},
  };
  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Data(session_).m_decHisReplicaFlg = c.replica;
    Data(session_).m_decHisApplyMode = static_cast<short>(c.apply);
    RecordingFront front({u"漢字"});
    front.targets = c.targets | 4;
    EXPECT_EQ(c.skipped ? -1 : 1, Search(front, nullptr, c.info));
    EXPECT_EQ(c.skipped, front.asked.empty());
    EXPECT_EQ(c.skipped ? std::vector<int>{0} : std::vector<int>{}, front.closed);
  }
  Data(session_).m_decHisReplicaFlg = 0;
  Data(session_).m_decHisApplyMode = 0;
}

TEST_F(DrmSearchTest, HiraganaNeedTheDictionarysHiraganaTarget) {
  RecordingFront without({u"きょう"});
  without.targets = 0xFFFF & ~4u;
  EXPECT_EQ(-1, Search(without, u"きょう"));
  EXPECT_TRUE(without.asked.empty());
  Search(without, u"今日は");
  EXPECT_EQ(std::vector<std::u16string>{u"今日は"}, without.asked) << "not all hiragana";
  RecordingFront with({u"きょう"});
  with.targets = 4;
  EXPECT_EQ(1, Search(with, u"きょう"));
}

TEST_F(DrmSearchTest, AStopEndsTheSearchAndTheReferenceOffRefusesIt) {
  RecordingFront front({u"Box"});
  drm_->SetSearchStatus(DRM_STATUS_STOPPED);
  EXPECT_EQ(0, Search(front, u"Box")) << "stopped while the forms were copied";
  EXPECT_TRUE(front.asked.empty());
  EXPECT_EQ(0, Check(u"Box")) << "classifying alone goes on";
  drm_->SetSearchStatus(DRM_STATUS_REQUESTED);
  drm_->SetEnabled(0);
  EXPECT_EQ(-1, Check(u"Box"));
  EXPECT_EQ(0, Search(front, u"Box"));
}

TEST_F(DrmSearchTest, TheSpanOfACandidateOfTheOpenList) {
  Clauses({{u"ｶｲﾀ", u"書いた"}, {u"ﾎﾝ", u"本"}});
  ce_->WordInfo[0].WordHyoLen = 2;
  Candidates({u"書", u"描", std::u16string(98, u'長')});
  ce_->KohoTable[1].FuzoYomiLen = 2;
  ce_->KohoTable[2].FuzoYomiLen = 2;
  Data(session_).m_editState = kEditCandidateList;
  // The candidate under the cursor takes its ending from the composition,
  // the others from the reading.
  ce_->MentionString[2] = u'イ' & 0xFF;
  ce_->MentionString[3] = u'イ' >> 8;
  EXPECT_EQ(u"書イた", Display(0));
  EXPECT_EQ(u"描いた", Display(1));
  EXPECT_EQ(u"描いた本", Display(1, 2));
  EXPECT_EQ(u"", Display(1, 3)) << "more clauses than the composition has";
  EXPECT_EQ(100u, Display(2).size());
  EXPECT_EQ(u"", Display(2, 2)) << "101 characters";
  EXPECT_EQ(u"", Display(3)) << "past the list";

  // Searched: the stem is the word, the ending the reading's kana.
  RecordingFront front;
  EXPECT_EQ(-1, Search(front, nullptr, DRM_INFO_INFLECTED | kKa5, 1, nullptr, 1));
  EXPECT_EQ((std::vector<std::u16string>{u"描いた", u"描く"}), front.asked);
}

TEST_F(DrmSearchTest, JoinedClausesTakeTheEndingAndClassesOfTheLastClause) {
  Clauses({{u"ﾎﾝｦ", u"本を"}, {u"ｶｲﾀ", u"書いた"}});
  ce_->WordInfo[0].WordHyoLen = 2;
  ce_->WordInfo[1].WordHyoLen = 2;
  // The last clause's record names the Ka5 class (with its group gate).
  ce_->WordInfo[1].HinsiInfo[15] = 0x80;
  ce_->WordInfo[1].HinsiInfo[17] = 0x40;
  EXPECT_EQ(u"本を", Display(0));
  EXPECT_EQ(u"本を書いた", Display(0, 2));
  RecordingFront front;
  // The slot's own word names no class: the last clause's record does.
  EXPECT_EQ(-1, Search(front, nullptr, 0, 2));
  EXPECT_EQ((std::vector<std::u16string>{u"本を書いた", u"本を書く"}), front.asked);
}

TEST_F(DrmSearchTest, TheTypedReadingWhileTyping) {
  Clauses({{u"ｷｮｳ", u"今日"}});
  Data(session_).m_editState = kEditReading;
  EXPECT_EQ(u"きょう", Display(0));
  RecordingFront front;
  front.targets = 4;
  EXPECT_EQ(-1, Search(front, nullptr));
  EXPECT_EQ(std::vector<std::u16string>{u"きょう"}, front.asked) << "no ending to drop";
}

TEST_F(DrmSearchTest, TheBuiltDictionaryFindsTheDictionaryFormOfAnInflectedClause) {
  CDrmEngine front(mng(), 0);
  front.Init(kModule.c_str(), nullptr, DRM_ENABLE_RICH, 1);
  front.SetDicType(kJapaneseDic.c_str(), nullptr);
  front.SetDicType(0);
  front.SetSearchTargetAdd(0xFFFF);
  Kaita();
  ASSERT_EQ(-1, Search(front, u"書いた")) << "the whole text is no key";
  const int at = Search(front, nullptr, DRM_INFO_INFLECTED | kKa5);
  ASSERT_GT(at, 0);
  WCHAR key[256] = {};
  ASSERT_NE(nullptr, front.getEngine());
  front.getEngine()->Dic_GetKeyWordW(at, key);
  EXPECT_EQ(u"書く", std::u16string(key));
  front.CloseDic(0);
}

// A record/index dictionary counts only the entries of a stored condition:
// its hit of an English keyword is kept all the same, through the width
// and letter-case forms the session tries (ＡＳＣＩＩ is a headword there).
TEST_F(DrmSearchTest, TheComputingTermsDictionaryFindsAnEnglishTerm) {
  CDrmEngine front(mng(), 0);
  front.Init(nullptr, kRecordModule.c_str(), DRM_ENABLE_RECORD, 1);
  front.SetDicType(kCompdic.c_str(), nullptr);
  front.SetDicType(1);
  front.SetSearchTargetAdd(0xFFFF);
  front.Dic_Lock();
  ASSERT_EQ(1, front.Dic_Login());
  for (const char16_t* typed : {u"ASCII", u"ascii"}) {
    const int at = Search(front, typed);
    ASSERT_GT(at, 0) << std::string(typed, typed + 5);
    ASSERT_NE(nullptr, front.getEngine());
    WCHAR headword[33] = {};
    front.getEngine()->Dic_GetCurrentKKeyWordW(headword);
    EXPECT_EQ(u"ＡＳＣＩＩ", std::u16string(headword));
  }
  EXPECT_EQ(-1, Search(front, u"ASCIIZ"));
  front.Dic_Logout();
  front.Dic_Unlock();
}

}  // namespace
