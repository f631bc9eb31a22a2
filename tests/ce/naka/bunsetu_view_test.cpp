// The clause view over a session's engine: numbering without decided
// clauses, which clauses may be replaced, replacing a notation within the
// composition's limits (the clauses after it move), replacing the last
// reading without moving the others, and a standalone copy.
#include <gtest/gtest.h>

#include <string>

#include "ce/naka/bunsetu.h"
#include "ce/soto/key_session.h"

namespace {

class BunsetuViewTest : public quibtest::KeySession {
 protected:
  void SetUp() override {
    KeySession::SetUp();
    ce_->PreKakuFlg = 0;  // no decided clauses in view
    Clauses({{u"ｱﾒ", u"雨"}, {u"ｶﾞ", u"が"}, {u"ﾌﾙ", u"降る"}});
  }
  static std::u16string Text(const CBunsetu& v, short i) {
    return std::u16string(reinterpret_cast<const char16_t*>(v.GetMentionString(i)),
                          v.GetMentionLen(i) / 2);
  }
};

TEST_F(BunsetuViewTest, TheCompositionIsNumberedFromZeroWithoutDecidedClauses) {
  CBunsetu view(ce_, session_, 2);
  EXPECT_EQ(0, view.GetKakuteiCount());
  EXPECT_EQ(3, view.GetTotal());
  EXPECT_EQ(2, view.GetKanaLen());
  EXPECT_EQ(u"雨", Text(view, 0));
  EXPECT_EQ(u"降る", Text(view, 2));
  EXPECT_EQ(0, view.IsKakuteiBunsetu(0));
}

TEST_F(BunsetuViewTest, AClauseWithAFixedCodeOrACopyIsNotReplacable) {
  CBunsetu view(ce_, session_);
  EXPECT_EQ(1, view.IsReplacable(1));
  ce_->KanaAttribute[ce_->KanaStopTbl[1]] = 0x10;
  EXPECT_EQ(0, view.IsReplacable(1)) << "one code typed in a fixed mode";
  const unsigned char reading[] = {0xB1, 0};
  HTBL2 word;
  word.clear();
  CBunsetu copy(view, reading, reinterpret_cast<const WCHAR*>(u"あいうえお"), &word);
  EXPECT_EQ(0, copy.IsReplacable(0));
  EXPECT_EQ(-1, copy.GetCurrentPos());
  EXPECT_EQ(10, copy.GetMentionLen()) << "five units";
  EXPECT_EQ(1, copy.GetKanaLen());
}

TEST_F(BunsetuViewTest, ANotationIsReplacedWithinTheCompositionsLimits) {
  const std::u16string hundred(100, u'字'), more(101, u'字');
  const struct {
    const char* what;
    std::u16string notation;
    int done;
  } cases[] = {
      {"101 units", more, 0},
      {"100 units past the composition's 200 bytes", hundred, 0},
      {"a longer one that fits", u"あめあめ", 1},
  };
  for (const auto& c : cases) {
    CBunsetu view(ce_, session_);
    EXPECT_EQ(c.done, view.ReplaceMentionString(0, reinterpret_cast<const WCHAR*>(c.notation.c_str())))
        << c.what;
  }
  CBunsetu view(ce_, session_);
  EXPECT_EQ(u"あめあめ", Text(view, 0));
  EXPECT_EQ(u"が", Text(view, 1)) << "the clauses after it moved";
  EXPECT_EQ(u"降る", Text(view, 2));
  EXPECT_EQ(14, ce_->PreMentionLen + ce_->CurMentionLen) << "8 + 2 + 4 bytes";

  // The last clause's reading: nothing else moves.
  const unsigned char* before = view.GetKanaString(1);
  const unsigned char reading[] = {0xCC, 0xD8, 0xC2, 0xDE, 0xB8, 0};
  EXPECT_EQ(1, view.ReplaceKanaString(2, reading));
  EXPECT_EQ(before, view.GetKanaString(1));
  EXPECT_EQ(5, view.GetKanaLen(2));
  EXPECT_EQ(0xCC, view.GetKanaString(2)[0]);
}

}  // namespace
