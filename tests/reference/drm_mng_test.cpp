// The lists of reference dictionaries and the front of each dictionary,
// over the engines as they answer without their modules.
#include "reference/drm_mng.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/windows.h"

namespace {

const char kRich[] = "/opt/modules/rich.so";
const char kRecord[] = "/opt/modules/record.so";

// Gives the name at a place of a list, or "(none)" when GetDic returns 0. The buffer starts as
// "?", so a success that wrote no name would show up in the comparison.
std::string Name(CDrmMng& lists, int list, int index) {
  char name[DRM_NAME_SIZE] = "?";
  return lists.GetDic(list, index, name, nullptr) ? name : "(none)";
}

// Adding a name again in another letter case returns 1 although nothing is added, so callers
// cannot take 1 to mean that the list grew. The count shows the difference.
TEST(DrmMngTest, ANameIsListedOnceWhateverItsLetterCase) {
  CDrmMng lists(nullptr, nullptr, 0);
  EXPECT_EQ(1, lists.AddJapaneseDic("/dic/Words.dic", nullptr, 1));
  EXPECT_EQ(1, lists.AddJapaneseDic("/DIC/words.DIC", nullptr, 0));
  EXPECT_EQ(1, lists.GetJapaneseDicCount());
  // Starts at a value neither call passed, so reading 1 proves that GetJapaneseDic wrote it and
  // that the second add, with 0, did not replace it.
  DWORD use = 7;
  EXPECT_EQ(1, lists.GetJapaneseDic(0, nullptr, &use));
  EXPECT_EQ(1u, use) << "the first entry stays as it was";
  EXPECT_EQ(1, lists.AddEnglishDic("/dic/Words.dic", nullptr, 1)) << "the other list is apart";
  EXPECT_EQ(1, lists.GetEnglishDicCount());
  EXPECT_EQ(0, lists.AddJapaneseDic(nullptr, nullptr, 1));
  // DRM_NAME_SIZE characters leave no room for the terminating zero in a buffer of that size, so
  // this is the shortest name that must be refused.
  EXPECT_EQ(0, lists.AddJapaneseDic(std::string(DRM_NAME_SIZE, 'a').c_str(), nullptr, 1))
      << "a name the fronts cannot hold";
  EXPECT_EQ(1, lists.GetJapaneseDicCount());
  EXPECT_EQ(0, lists.GetDic(0, 1, nullptr, nullptr));
  EXPECT_NE(nullptr, lists.GetDrmEngine(0, "/DIC/WORDS.DIC"));
  EXPECT_EQ(nullptr, lists.GetDrmEngine(7, "/dic/none.dic")) << "any list but 1 is Japanese";
}

// The position is an index into the list as it stands, so with two entries 2 and -1 are refused.
// Moving "B.DIC" to 0 turns a, b into b, a, and moving it to 1 restores a, b. The unknown "c.dic"
// at 1 then makes a, empty, b, with a count of 3.
TEST(DrmMngTest, MovingADictionary) {
  CDrmMng lists(nullptr, nullptr, 0);
  lists.AddEnglishDic("a.dic", nullptr, 1);
  lists.AddEnglishDic("b.dic", nullptr, 1);
  EXPECT_EQ(0, lists.MoveDic(1, "b.dic", 2)) << "past the list";
  EXPECT_EQ(0, lists.MoveDic(1, "b.dic", -1));
  EXPECT_EQ(1, lists.MoveDic(1, "B.DIC", 0));
  EXPECT_EQ("b.dic", Name(lists, 1, 0));
  EXPECT_EQ("a.dic", Name(lists, 1, 1));
  EXPECT_EQ(1, lists.MoveDic(1, "b.dic", 1)) << "to the end";
  EXPECT_EQ("a.dic", Name(lists, 1, 0));
  EXPECT_EQ("b.dic", Name(lists, 1, 1));
  // A name the list does not hold leaves an empty place there.
  EXPECT_EQ(1, lists.MoveDic(1, "c.dic", 1));
  EXPECT_EQ(3, lists.GetEnglishDicCount());
  EXPECT_EQ("(none)", Name(lists, 1, 1));
  // An index below the count can still give a null front, so code walking a list has to test each
  // one.
  EXPECT_EQ(nullptr, lists.GetDrmEngine(1, 1));
  EXPECT_EQ("b.dic", Name(lists, 1, 2));
}

// The ending of the whole name decides, whatever its letter case: ".drt" asks for the rich engine,
// anything else for the record engine. A folder called "folder.drt" does not count. When the
// chosen module was not given, the other is not used in its place: "book.Drt" with only the record
// module gets no engine and a maximum of 0.
TEST(DrmMngTest, TheFileNameChoosesTheEngineWhenTheRichFileTestIsOff) {
  // The keyword maximum tells the engines apart: 64 rich, 32 record/index,
  // 0 without an engine.
  const struct {
    const char* name;
    const char* rich;
    const char* record;
    int maxLength;
  } cases[] = {
      {"/d/book.DRT", kRich, kRecord, 64},  {"/d/book.drt", kRich, nullptr, 64},
      {"/d/book.Drt", nullptr, kRecord, 0}, {"/d/words.dic", kRich, kRecord, 32},
      {"/d/words", kRich, kRecord, 32},     {"/d/folder.drt/words", kRich, kRecord, 32},
      {"/d/words.dic", kRich, nullptr, 0},
  };
  for (const auto& c : cases) {
    // Each row has its own lists, so index 0 is that row's dictionary, made under that row's
    // module names.
    CDrmMng lists(nullptr, nullptr, 0);
    lists.Init(c.rich, c.record, DRM_ENABLE_RECORD, 1);
    lists.AddJapaneseDic(c.name, nullptr, 1);
    CDrmEngine* front = lists.GetDrmEngine(0, 0);
    ASSERT_NE(nullptr, front);
    EXPECT_EQ(c.maxLength, front->GetKeywordMaxLen())
        << c.name << (c.rich ? " rich" : "") << (c.record ? " record" : "");
  }
}

// The dictionary stays listed and its front usable even when no engine could be made. Searches and
// index queries then answer -1, while opening, logging in and the validity test answer 0, so
// callers must not take 0 for a hit number here.
TEST(DrmMngTest, AFrontWithoutAnEngineAnswersItsDefaults) {
  CDrmMng lists(nullptr, nullptr, 0);
  lists.Init(kRich, nullptr, DRM_ENABLE_RECORD, 1);
  lists.AddJapaneseDic("/d/words.dic", "Words", 1);
  CDrmEngine* front = lists.GetDrmEngine(0, 0);
  ASSERT_NE(nullptr, front);
  EXPECT_EQ(nullptr, front->getEngine()) << "a record/index file and no record manager";
  EXPECT_EQ(-1, front->Dic_SearchKeywordW(u"word", 0));
  EXPECT_EQ(-1, front->Dic_SearchConditionW(u"word"));
  EXPECT_EQ(-1, front->Dic_GetCurrentIndex());
  EXPECT_EQ(-1, front->CheckDicChanged(nullptr, "/d/words.dic"));
  EXPECT_EQ(GetSysColor(23), front->GetTextColor(0));
  EXPECT_EQ(GetSysColor(24), front->GetBkColor(0));
  EXPECT_EQ(0, front->OpenDic(nullptr, nullptr));
  EXPECT_EQ(0, front->Dic_Login());
  EXPECT_EQ(0, front->IsValid());
  EXPECT_EQ(nullptr, front->Dic_GetExtTag(u"BASE"));
  char name[DRM_NAME_SIZE];
  // Room for three characters and the terminating zero, which is why "Words" comes back as "Wor".
  char title[4];
  EXPECT_EQ(0, front->GetDicType(name, sizeof name, title, sizeof title)) << "the Japanese list";
  EXPECT_STREQ("/d/words.dic", name);
  EXPECT_STREQ("Wor", title) << "cut to the buffer";
  // Module names that a buffer of the fronts cannot hold are not taken: a
  // cut path would load another module.
  CDrmMng other(nullptr, nullptr, 0);
  other.Init(kRich, (std::string("/") + std::string(DRM_NAME_SIZE, 'm')).c_str(), DRM_ENABLE_RECORD,
             1);
  other.AddEnglishDic("/d/words.dic", nullptr, 1);
  EXPECT_EQ(nullptr, other.GetDrmEngine(1, 0)->getEngine());
}

// The whole sequence runs once with a record manager and once without, because a front has to
// answer these settings the same way whether or not an engine stands behind it.
TEST(DrmMngTest, SettingsReachTheDictionariesOfBothLists) {
  // The cast gives both elements the type const char*; with a bare nullptr the list would have no
  // common type to deduce.
  for (const char* record : {kRecord, static_cast<const char*>(nullptr)}) {
    CDrmMng lists(nullptr, nullptr, 0);
    lists.Init(nullptr, record, DRM_ENABLE_RECORD, 1);
    lists.SetSearchTargetAdd(0x1);
    lists.AddJapaneseDic("/d/ja.dic", nullptr, 1);
    lists.AddEnglishDic("/d/en.dic", nullptr, 1);
    CDrmEngine* ja = lists.GetDrmEngine(0, "/d/ja.dic");
    CDrmEngine* en = lists.GetDrmEngine(1, "/d/en.dic");
    // The answer is the part of the asked mask that is set. The value 0x1 was set before the
    // dictionaries were added, so later additions take over the current setting.
    EXPECT_EQ(0x1u, ja->CheckTargetAdd(0x1F));
    // This replaces the earlier value instead of adding to it. With 0x6 set, mask 0x3 gives 0x2,
    // 0xC gives 0x4, and 0x1 now gives 0.
    lists.SetSearchTargetAdd(0x6);
    const std::string what = record ? "with an engine" : "without one";
    EXPECT_EQ(0x2u, ja->CheckTargetAdd(0x3)) << what;
    EXPECT_EQ(0x4u, en->CheckTargetAdd(0xC)) << what;
    EXPECT_EQ(0u, en->CheckTargetAdd(0x1)) << what;
    lists.SetEnglishDicStatus(DRM_ENGLISH_ASCII);
    EXPECT_EQ(DRM_ENGLISH_ASCII, ja->CheckEnglishDicStatus(0xFF));
    lists.SetEnabledType(3);
    EXPECT_EQ(3, en->GetOption());
    // Null buffers of size 0 are accepted when just the language of the list is wanted.
    EXPECT_EQ(1, en->GetDicType(nullptr, 0, nullptr, 0)) << "the English list";
  }
}

}  // namespace
