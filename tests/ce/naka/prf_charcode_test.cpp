// The environment-dependent characters of a notation: the comment that
// names each of them once, the plain test of a dictionary hit, and the
// proof-reading pass that comments a clause's stem.
#include <gtest/gtest.h>

#include <string>

#include "ce/convert_engine.h"
#include "ce/kousei_mode.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/prf_charcode.h"
#include "ce/naka/prf_fixture.h"
#include "common/dic_request.h"

namespace {

using quibtest::PrfTest;
using quibtest::S;
using quibtest::W;

// Private-use characters count as environment-dependent under kind 0x4.
class CharCodeTest : public PrfTest {
 protected:
  // The base has to run first: it sets every proof-reading kind to 0 and would undo the two modes
  // set here.
  void SetUp() override {
    PrfTest::SetUp();
    Mode(CKouseiMode::KOUSEI_ENVDEPCHAR, 2);
    Mode(CKouseiMode::KOUSEI_ENVDEPCHAR_KIND, 0x4);
  }
  // The defaults describe a word that is not the user's, so a test changes just the argument it is
  // about. A refusal comes back as "(none)", which no real comment can be confused with.
  std::u16string CommentOf(const std::u16string& text, const BYTE* info = nullptr, DWORD flags = 0x80000000u,
                           DWORD source = 0) {
    // Room for 100 units and a terminator; zeroed, because S reads up to the first 0.
    WCHAR out[101] = {};
    if (!PrfGetCharCodeComment(*ce_, W(text), static_cast<int>(text.size()), info, flags, source, out))
      return u"(none)";
    return S(out);
  }
};

// The bare heading needs a text that is nothing but the one character. In the second case only one
// character is dependent too, but it stands among others and is therefore named.
TEST_F(CharCodeTest, EachEnvironmentDependentCharacterIsNamedOnce) {
  const struct {
    const char* what;
    std::u16string text;
    std::u16string comment;
  } cases[] = {
      {"two characters, the first repeated", u"\uE001\uE002\uE001", u"環境依存文字：\uE001\uE002"},
      {"one repeated three times among others", u"a\uE001b\uE001c\uE001", u"環境依存文字：\uE001"},
      {"the character alone: the bare heading", u"\uE001", u"環境依存文字"},
      {"nothing dependent", u"abc", u"(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.comment, CommentOf(c.text)) << c.what;

  // A long run stops near the comment area's end.
  std::u16string many;
  // 120 different characters behind a heading of seven units would need 127, more than the area
  // holds, so the comment must be cut yet fill all but at most one unit.
  for (char16_t u = 0xE001; u < 0xE001 + 120; ++u) many += u;
  const std::u16string longComment = CommentOf(many);
  EXPECT_LE(longComment.size(), 100u);
  EXPECT_GE(longComment.size(), 99u);
}

// Each refused row departs from the defaults of CommentOf in one argument, so any one sign of a
// user word is enough to refuse it.
TEST_F(CharCodeTest, TheUsersOwnWordsOnlyWhenAsked) {
  BYTE userWord[20] = {};
  userWord[7] = 0x01;
  const struct {
    const char* what;
    const BYTE* info;
    DWORD flags, source;
  } refused[] = {
      {"a user word's part of speech", userWord, 0x80000000u, 0},
      {"a user dictionary's flags", nullptr, 0x40000000, 0},
      {"a source of the user's", nullptr, 0x80000000u, 0x2},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(u"(none)", CommentOf(u"\uE001", c.info, c.flags, c.source)) << c.what;
  }
  EXPECT_EQ(u"環境依存文字", CommentOf(u"\uE001", nullptr, 0x48000000, 0)) << "a system bit with it";
  // Set only after the refusals, since the mode stays on for the rest of the test.
  Mode(CKouseiMode::KOUSEI_ENVDEPCHAR_USER, 1);
  EXPECT_EQ(u"環境依存文字", CommentOf(u"\uE001", userWord, 0x80000000u, 0));
}

TEST_F(CharCodeTest, TheStemOfAClauseIsCommentedAndAHitTested) {
  Clauses({{u"ｶﾞｲｼﾞﾊ", u"\uE001\uE002は"}});
  // Two stem units and one ancillary code: は lies outside the stem.
  Word(0, 2, 1);
  cmnt_->initCmnt(0);
  CBunsetu view(ce_, session_, 0);
  EXPECT_EQ(1, analysis_->PrfChkCharCode(view));
  EXPECT_EQ(u"環境依存文字：\uE001\uE002", Comment(0));

  std::u16string notation = u"外\uE001";
  tagDICGET hit{};
  hit.pwzHyoki = const_cast<WCHAR*>(W(notation));
  // Covers 外 alone; the private-use character is the second unit and counts only once the length
  // is 2.
  hit.nHyokiLen = 1;
  EXPECT_EQ(0, analysis_->ChkCharCode(&hit)) << "only the hit's own units are read";
  hit.nHyokiLen = 2;
  EXPECT_EQ(1, analysis_->ChkCharCode(&hit));
}

}  // namespace
