// What the helper programs are handed of a composition: clause ends in
// kept characters, and the controller's mapping layout.
#include "shell/helper_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/shared_data.h"
#include "support/hosted_test.h"

namespace {

// Copies the bytes out because an offset into the view need not suit a DWORD's alignment. Nothing
// checks the offset: it and the three bytes after it must lie inside the view.
DWORD At(const std::vector<BYTE>& view, size_t offset) {
  DWORD v = 0;
  std::memcpy(&v, view.data() + offset, sizeof v);
  return v;
}

// Both lists leave out the leading 0. The inner boundary 3 becomes 4 for the controller and stays
// 3 for the extra engine, while the last end is 5 for both.
TEST(HelperLinksTest, ClauseEndsCountKeptCharactersAsEachHelperReadsThem) {
  const WCHAR text[] = {u'あ', u'い', u'う', u'え', u'お'};
  const DWORD clauses[] = {0, 3, 5};
  EXPECT_EQ((std::vector<DWORD>{4, 5}), ZorvetClauseEnds(text, nullptr, 5, clauses, 3));
  EXPECT_EQ((std::vector<DWORD>{3, 5}), ExtraEngineClauseEnds(text, nullptr, 5, clauses, 3));

  // A hidden character (attribute 9) before the boundary is not counted.
  const WCHAR hidden[] = {u'あ', u'_', u'い', u'う', u'え', u'お'};
  const BYTE attributes[] = {0, 9, 0, 0, 0, 0};
  // Boundaries count stored characters, so 4 and 6 include the hidden one. With it left out they
  // are 3 and 5, and both results equal those above.
  const DWORD shifted[] = {0, 4, 6};
  EXPECT_EQ((std::vector<DWORD>{4, 5}), ZorvetClauseEnds(hidden, attributes, 6, shifted, 3));
  EXPECT_EQ((std::vector<DWORD>{3, 5}), ExtraEngineClauseEnds(hidden, attributes, 6, shifted, 3));
}

TEST(HelperLinksTest, TheControllersMappingGetsOnlyWhatTheCompositionHas) {
  QuibWideCompStr w{};
  // The 0xCC fill makes an untouched byte recognisable, which a zeroed view could not do where
  // zeros may be written.
  std::vector<BYTE> view(kZorvetMapBytes, 0xCC);
  ASSERT_EQ(1, WriteZorvetData(view.data(), view.size(), w, 7));
  for (size_t i = 0; i < view.size(); ++i) {
    if (i >= 1220 && i < 1224) continue;
    ASSERT_EQ(0xCC, view[i]) << "byte " << i << ": nothing but the profile's value";
  }
  EXPECT_EQ(7u, At(view, 1220));

  const char16_t text[] = u"あいうえお";
  std::memcpy(w.wzCompStr, text, 10);
  // Lengths in the header are bytes: 10 is five characters without their NUL, and the 12 below is
  // three clause boundaries of four bytes.
  w.header.dwCompStrLen = 10;
  w.adwCompClause[0] = 0;
  w.adwCompClause[1] = 3;
  w.adwCompClause[2] = 5;
  w.header.dwCompClauseLen = 12;
  std::fill(view.begin(), view.end(), 0xCC);
  ASSERT_EQ(1, WriteZorvetData(view.data(), view.size(), w, 0));
  EXPECT_EQ(0, std::memcmp(view.data() + 210, text, 12)) << "the text and its NUL";
  EXPECT_EQ(3u, At(view, 416));
  // The controller's ends 4 and 5 are entries 1 and 2 of a DWORD array that starts at 820.
  EXPECT_EQ(4u, At(view, 824));
  EXPECT_EQ(5u, At(view, 828));
  EXPECT_EQ(0xCCCCCCCCu, At(view, 820)) << "entry 0 is not written";
  EXPECT_EQ(0xCCCCCCCCu, At(view, 412)) << "no reading: its parts stay";

  EXPECT_EQ(0, WriteZorvetData(view.data(), kZorvetMapBytes - 1, w, 0)) << "a view smaller than the mapping";
}

TEST(HelperLinksTest, TheExtraEnginesMappingGetsTheKeptTextAndItsClauseEnds) {
  QuibWideCompStr w{};
  std::vector<BYTE> view(kTransEngBytes, 0xCC);
  const char16_t text[] = u"あいうえお";
  std::memcpy(w.wzCompStr, text, 10);
  w.header.dwCompStrLen = 10;
  w.header.dwCursorPos = 4;
  const DWORD clauses[] = {0, 3, 5};
  // Three boundaries make two clauses, so only the first two of the three clause bytes set below
  // belong to the text. The third must arrive as 0, neither the 9 set nor the 0xCC of the fill.
  std::memcpy(w.adwCompClause, clauses, sizeof clauses);
  w.header.dwCompClauseLen = sizeof clauses;
  w.clauses.abClauseBytesB[0] = 7;
  w.clauses.abClauseBytesB[1] = 8;
  w.clauses.abClauseBytesB[2] = 9;  // no third clause
  ASSERT_EQ(1, WriteTransEngData(view.data(), view.size(), w, 42, 0x1234));
  EXPECT_EQ(0x1234u, At(view, 8));
  EXPECT_EQ(42u, At(view, 12));
  EXPECT_EQ(0, std::memcmp(view.data() + 16, text, 12)) << "the text and its NUL";
  EXPECT_EQ(3u, At(view, 420));
  EXPECT_EQ(5u, At(view, 424));
  EXPECT_EQ(3u, At(view, 3016));
  EXPECT_EQ(4u, At(view, 3020));
  EXPECT_EQ(7, view[2616]);
  EXPECT_EQ(8, view[2617]);
  EXPECT_EQ(0, view[2618]) << "one byte per clause";
  // The reading's part differs between the two helpers: here it is cleared, while the controller's
  // mapping keeps what it had.
  EXPECT_EQ(0u, At(view, 1616)) << "no reading: its clauses are cleared";
  EXPECT_EQ(0xCCCCCCCCu, At(view, 3024)) << "the engine's window is the engine's";

  // Without a composition the engine is not told, and the text stays.
  w.header.dwCompStrLen = 0;
  std::fill(view.begin(), view.end(), 0xCC);
  EXPECT_EQ(0, WriteTransEngData(view.data(), view.size(), w, 42, 0x1234));
  EXPECT_EQ(0xCCCCu, static_cast<unsigned>(view[16] | view[17] << 8));
  EXPECT_EQ(0xCCCCCCCCu, At(view, 12));
  EXPECT_EQ(0, WriteTransEngData(view.data(), kTransEngBytes - 1, w, 42, 0)) << "a short view";
}

TEST(HelperLinksTest, TheControllersWindowIsReadOnlyFromAFullView) {
  std::vector<BYTE> view(kZorvetMapBytes, 0);
  const DWORD window = 0x5678;
  std::memcpy(view.data() + 1224, &window, sizeof window);
  EXPECT_EQ(window, ZorvetWindowWord(view.data(), view.size()));
  EXPECT_EQ(0u, ZorvetWindowWord(view.data(), view.size() - 1));
  EXPECT_EQ(0u, ZorvetWindowWord(nullptr, view.size()));
}

TEST(HelperLinksTest, WithoutTheControllersMappingNothingIsHanded) {
  QuibCompStrBlock block{};
  EXPECT_EQ(0, ModifySendZorvetData(&block));
  EXPECT_EQ(0, ModifySendZorvetData(nullptr));
  EXPECT_EQ(nullptr, GetZorvetWindow());
  ZorvetTerminate();  // no controller to ask
}

TEST(HelperLinksTest, TheExtraEngineIsTriedOnceAndNeverWithoutAProgram) {
  // State kept between calls is reset on entry and again at the end. The call without a program
  // must neither count as an attempt nor be remembered as a failure, since the program named next
  // is still tried, once.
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

// A text-palette result goes only to a target window: without one nothing
// of it is written.
TEST(HelperLinksTest, ATextPaletteResultWithoutATargetWindowIsNotKept) {
  auto common = std::make_unique<tag_Shared_CommonData>();
  std::memset(common.get(), 0, sizeof *common);
  // Declared after the memory it points to, so it is destroyed first and lpShared_Common is null
  // again before that memory goes, on an early return as well.
  struct Block {
    explicit Block(tag_Shared_CommonData* block) { lpShared_Common = block; }
    ~Block() { lpShared_Common = nullptr; }
  } in(common.get());
  BYTE* block = reinterpret_cast<BYTE*>(common.get());
  const DWORD gone = 0x1234;
  std::memcpy(block + 28592, &gone, sizeof gone);
  const tagTPRESULTSTRING result{u"題", u"一番目", "abc", FALSE, 0};
  EXPECT_EQ(0, SendTpResultString(&result, FALSE, 5));
  EXPECT_EQ(0, SharedField<WCHAR>(common.get(), 32710));
  EXPECT_EQ(0u, SharedField<DWORD>(common.get(), 28604)) << "nothing pending";
  EXPECT_EQ(gone, SharedField<DWORD>(common.get(), 28592)) << "a previous target that is no window stays";
  EXPECT_EQ(0, SendTpResultString(nullptr, FALSE, 5));
}

class HelperCharKindTest : public quibtest::HostedTest {};

// In mode 2 the bits of `kinds` name what is refused: 4 user-defined, 2 machine-dependent, 1 no
// 8-bit form; the verdict is 2 for refused and 0 otherwise. With `kinds` at 2, F0 40 87 40 still
// gives 0, because the walk ends at the user-defined character before it reaches the
// machine-dependent one.
TEST_F(HelperCharKindTest, PaletteCharactersAreCheckedByTheirKindInModeTwo) {
  const struct {
    const char* what;
    int mode;
    DWORD kinds;
    const char* ansi;
    const WCHAR* wide;
    int expected;
  } cases[] = {
      {"user-defined, refused", 2, 4, "\xF0\x40", nullptr, 2},
      {"user-defined, allowed", 2, 0, "\xF0\x40", nullptr, 0},
      {"user-defined ends the walk", 2, 2, "\xF0\x40\x87\x40", nullptr, 0},
      {"only mode 2 checks", 1, 4, "\xF0\x40", nullptr, 0},
      {"machine-dependent, refused", 2, 2, "\x87\x40", nullptr, 2},
      {"machine-dependent, allowed", 2, 4, "\x87\x40", nullptr, 0},
      {"an ordinary kanji", 2, 7, "\x8A\xBF", nullptr, 0},
      {"the UTF-16 form when no 8-bit text", 2, 2, "", u"\u2460", 2},
      {"no 8-bit form, refused", 2, 1, "", u"\u4E02", 2},
      {"no 8-bit form, allowed", 2, 2, "", u"\u4E02", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, CharKindVerdict(c.mode, c.kinds, c.ansi, c.wide)) << c.what;
}

}  // namespace
