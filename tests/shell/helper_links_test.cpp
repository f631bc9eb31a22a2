// What the helper programs are handed of a composition: clause ends in
// kept characters, and the controller's mapping layout.
#include "shell/helper_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/engine_factory.h"

namespace {

DWORD At(const std::vector<BYTE>& view, size_t offset) {
  DWORD v = 0;
  std::memcpy(&v, view.data() + offset, sizeof v);
  return v;
}

TEST(HelperLinksTest, ClauseEndsCountKeptCharactersAsEachHelperReadsThem) {
  const WCHAR text[] = {u'あ', u'い', u'う', u'え', u'お'};
  const DWORD clauses[] = {0, 3, 5};
  EXPECT_EQ((std::vector<DWORD>{4, 5}), ZorvetClauseEnds(text, nullptr, 5, clauses, 3));
  EXPECT_EQ((std::vector<DWORD>{3, 5}), ExtraEngineClauseEnds(text, nullptr, 5, clauses, 3));

  // A hidden character (attribute 9) before the boundary is not counted.
  const WCHAR hidden[] = {u'あ', u'_', u'い', u'う', u'え', u'お'};
  const BYTE attributes[] = {0, 9, 0, 0, 0, 0};
  const DWORD shifted[] = {0, 4, 6};
  EXPECT_EQ((std::vector<DWORD>{4, 5}), ZorvetClauseEnds(hidden, attributes, 6, shifted, 3));
  EXPECT_EQ((std::vector<DWORD>{3, 5}), ExtraEngineClauseEnds(hidden, attributes, 6, shifted, 3));
}

TEST(HelperLinksTest, TheControllersMappingGetsOnlyWhatTheCompositionHas) {
  QuibWideCompStr w{};
  std::vector<BYTE> view(kZorvetMapBytes, 0xCC);
  ASSERT_EQ(1, WriteZorvetData(view.data(), view.size(), w, 7));
  for (size_t i = 0; i < view.size(); ++i) {
    if (i >= 1220 && i < 1224) continue;
    ASSERT_EQ(0xCC, view[i]) << "byte " << i << ": nothing but the profile's value";
  }
  EXPECT_EQ(7u, At(view, 1220));

  const char16_t text[] = u"あいうえお";
  std::memcpy(w.wzCompStr, text, 10);
  w.header.dwCompStrLen = 10;
  w.adwCompClause[0] = 0;
  w.adwCompClause[1] = 3;
  w.adwCompClause[2] = 5;
  w.header.dwCompClauseLen = 12;
  std::fill(view.begin(), view.end(), 0xCC);
  ASSERT_EQ(1, WriteZorvetData(view.data(), view.size(), w, 0));
  EXPECT_EQ(0, std::memcmp(view.data() + 210, text, 12)) << "the text and its NUL";
  EXPECT_EQ(3u, At(view, 416));
  EXPECT_EQ(4u, At(view, 824));
  EXPECT_EQ(5u, At(view, 828));
  EXPECT_EQ(0xCCCCCCCCu, At(view, 820)) << "entry 0 is not written";
  EXPECT_EQ(0xCCCCCCCCu, At(view, 412)) << "no reading: its parts stay";

  EXPECT_EQ(0, WriteZorvetData(view.data(), kZorvetMapBytes - 1, w, 0)) << "a view smaller than the mapping";
}

TEST(HelperLinksTest, WithoutTheControllersMappingNothingIsHanded) {
  QuibCompStrBlock block{};
  EXPECT_EQ(0, ModifySendZorvetData(&block));
  EXPECT_EQ(0, ModifySendZorvetData(nullptr));
  EXPECT_EQ(nullptr, GetZorvetWindow());
  ZorvetTerminate();  // no controller to ask
}

TEST(HelperLinksTest, TheExtraEngineIsTriedOnceAndNeverWithoutAProgram) {
  ResetTransEngForTest();
  EXPECT_EQ(0, CreateTransEngProcess());
  EXPECT_EQ(0, TransEngStartAttemptsForTest()) << "no program named";
  SetExtraEngFilename("/nowhere/engine.exe");
  EXPECT_EQ(0, CreateTransEngProcess()) << "the start fails";
  EXPECT_EQ(0, CreateTransEngProcess()) << "and is remembered";
  EXPECT_EQ(1, TransEngStartAttemptsForTest()) << "nothing started the second time";
  InitExtraTransEng();
  EXPECT_FALSE(IsExtraTransEngReady());
  ResetTransEngForTest();
}

}  // namespace
