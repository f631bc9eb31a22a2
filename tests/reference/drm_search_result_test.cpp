/*
 * Checks the list of hits a search leaves behind: which hit is current, what copying takes over,
 * and when two results count as the same. Two helpers build the hits and results from literals,
 * and the tests then compare them through the public calls. The current hit is kept as an index
 * into the list, so adding, clearing and copying have to keep it in step with the hits.
 */
#include "reference/drm_search_result.h"

#include <gtest/gtest.h>

namespace {

CDrmFindInfo Hit(const char* dic, int position, int exact = 0) {
  CDrmFindInfo hit;
  hit.SetDicName(dic);
  hit.SetPosition(position);
  hit.SetExact(exact);
  return hit;
}

CDrmSearchResult Result(const char16_t* keyword, std::initializer_list<CDrmFindInfo> hits,
                        int language = DRM_LANG_ENGLISH) {
  // A null keyword is allowed and leaves the result without one. The hits passed in are
  // temporaries that end with the caller's full expression, while the result is used later, so it
  // must not depend on their addresses.
  CDrmSearchResult result;
  result.SetSearchKeyword(keyword);
  result.SetLanguage(language);
  for (const CDrmFindInfo& hit : hits) result.AddFindInfo(&hit);
  return result;
}

// Adding returns the new hit's index, or -1 for null. The first hit becomes current by itself and
// the second leaves that alone, so after a.dic at 5 and b.dic at 7 the current position is still
// 5. Selecting an unknown name or index returns 0.
TEST(DrmSearchResultTest, TheFirstHitBecomesCurrentAndClearingForgetsIt) {
  CDrmSearchResult result;
  EXPECT_EQ(nullptr, result.GetCurrentInfo());
  EXPECT_EQ(-1, result.AddFindInfo(nullptr));
  const CDrmFindInfo a = Hit("a.dic", 5);
  const CDrmFindInfo b = Hit("b.dic", 7);
  EXPECT_EQ(0, result.AddFindInfo(&a));
  EXPECT_EQ(1, result.AddFindInfo(&b));
  EXPECT_EQ(0, result.GetCurrentInfoIndex());
  EXPECT_EQ(5, result.GetCurrentInfo()->GetPosition());
  EXPECT_EQ(1, result.SetCurrentInfo("B.DIC")) << "names compare without ASCII case";
  EXPECT_EQ(7, result.GetCurrentInfo()->GetPosition());
  EXPECT_EQ(0, result.SetCurrentInfo("c.dic"));
  EXPECT_EQ(0, result.SetCurrentInfoIndex(2));
  EXPECT_EQ(nullptr, result.GetFindInfo(2)) << "outside the list";
  EXPECT_EQ(nullptr, result.GetFindInfo(-1));
  // Clearing sets the current index back to -1. A 0 left over would claim a current hit in an
  // empty list.
  result.ClearFindInfo();
  EXPECT_TRUE(result.IsEmpty());
  EXPECT_EQ(-1, result.GetCurrentInfoIndex());
  EXPECT_EQ(0, result.AddFindInfo(&a));
  EXPECT_EQ(0, result.GetCurrentInfoIndex()) << "a new first hit is current again";
}

// The hits are replaced, not appended, so the target ends with one hit, and the language follows
// the source. The keyword alone is kept when the source has none; once the source has "theirs",
// the assignment takes it over.
TEST(DrmSearchResultTest, ACopyKeepsItsOwnKeywordWhenTheOtherHasNone) {
  CDrmSearchResult target = Result(u"mine", {Hit("a.dic", 1)}, DRM_LANG_JAPANESE);
  CDrmSearchResult source;
  const CDrmFindInfo hit = Hit("b.dic", 9, 1);
  source.AddFindInfo(&hit);
  source.SetLanguage(DRM_LANG_ENGLISH);
  target.Copy(&source);
  EXPECT_EQ(std::u16string(u"mine"), target.GetSearchKeyword());
  ASSERT_EQ(1, target.GetFindInfoCount());
  EXPECT_STREQ("b.dic", target.GetFindInfo(0)->GetDicName());
  EXPECT_EQ(1, target.GetFindInfo(0)->GetExact());
  EXPECT_EQ(DRM_LANG_ENGLISH, target.GetLanguage());
  source.SetSearchKeyword(u"theirs");
  target = source;
  EXPECT_EQ(std::u16string(u"theirs"), target.GetSearchKeyword());
}

// Keywords are compared with letter case, width and the kind of kana set aside, but a voiced kana
// stays distinct. A keyword missing on one side does not count against a match, so the hits
// decide. The exact mark is not compared: the first row differs in it and is still the same.
TEST(DrmSearchResultTest, SameResults) {
  const struct {
    const char* what;
    CDrmSearchResult a;
    CDrmSearchResult b;
    bool same;
  } cases[] = {
      {"capitals and full-width small letters", Result(u"ABC", {Hit("e.dic", 3)}),
       Result(u"ａｂｃ", {Hit("E.DIC", 3, 1)}), true},
      {"full-width capitals", Result(u"ＡＢ", {Hit("e.dic", 3)}), Result(u"ab", {Hit("e.dic", 3)}),
       true},
      {"hiragana and katakana", Result(u"かな", {}), Result(u"カナ", {}), true},
      {"a voiced kana is not its plain one", Result(u"ガス", {}), Result(u"カス", {}), false},
      {"other letters", Result(u"abd", {Hit("e.dic", 3)}), Result(u"abc", {Hit("e.dic", 3)}),
       false},
      {"a longer keyword", Result(u"abc", {}), Result(u"abcd", {}), false},
      {"a keyword missing on one side", Result(nullptr, {Hit("e.dic", 3)}),
       Result(u"zzz", {Hit("e.dic", 3)}), true},
      {"other positions", Result(u"a", {Hit("e.dic", 3)}), Result(u"a", {Hit("e.dic", 4)}), false},
      {"other hit counts", Result(u"a", {Hit("e.dic", 3)}),
       Result(u"a", {Hit("e.dic", 3), Hit("f.dic", 1)}), false},
      {"other languages", Result(u"a", {}, DRM_LANG_ENGLISH), Result(u"a", {}, DRM_LANG_JAPANESE),
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.same, c.a.IsSame(&c.b)) << c.what;
    // The folding and the missing-keyword rule must not depend on which side they are applied to,
    // so each pair is also tried in reverse.
    EXPECT_EQ(c.same, c.b.IsSame(&c.a)) << c.what << " (the other way)";
  }
  // The copy has the same keyword, language and hits. Moving its current index from 0 to 1 is the
  // one difference, and that is enough to make the results differ.
  CDrmSearchResult a = Result(u"a", {Hit("e.dic", 3), Hit("f.dic", 1)});
  CDrmSearchResult b = a;
  b.SetCurrentInfoIndex(1);
  EXPECT_FALSE(a.IsSame(&b)) << "another current hit";
}

}  // namespace
