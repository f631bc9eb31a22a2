// The compound English check of segmentation learning in a session: the
// romaji typed for the clause before and for the committed word, read back
// through the session's romaji-kana conversion across the boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/gak_par.h"
#include "ce/naka/learn_clause.h"
#include "ce/naka/yomi_text.h"
#include "edit_session.h"

namespace {

using Typed = quibtest::LearnClause;

class CompoundEnglishTest : public quibtest::EditSession {
 protected:
  // Both `pos` and `attr` hold one entry per reading byte plus one for the end, so "kan" read as
  // ｶﾝ takes {0, 2, 3}.
  static Typed Make(const std::u16string& kana, const std::string& roma, const std::vector<short>& pos) {
    Typed t;
    t.yomi = quibtest::Yomi(kana);
    t.roma = roma;
    t.romaPos = pos;
    t.attr.assign(t.yomi.size() + 1, 0);
    t.word.TangoNo = 0x80000000;
    return t;
  }
};

// In the first case "kan" and "a" join as "kana", which reads ｶﾅ instead of ｶﾝ plus ｱ, so the
// result is 1. "kann" already completes its ﾝ, so the joined romaji changes nothing and the result
// is 0. The long case still gives 1, but with length 0.
TEST_F(CompoundEnglishTest, TheRomajiReadAcrossTheBoundaryGivesTheWordsReading) {
  const struct {
    const char* what;
    Typed before, now;
    int result;
    std::u16string reading;  // empty: length 0
  } cases[] = {
      {"an n that takes the vowel after it", Make(u"ｶﾝ", "kan", {0, 2, 3}), Make(u"ｱ", "a", {0, 1}), 1,
       u"ｶﾅ"},
      {"a reading longer than a word may be",
       Make(u"ｶｶｶｶｶｶｶｶｶｶｶｶｶｶｶｶﾝ", "kakakakakakakakakakakakakakakakan",
            {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 33}),
       Make(u"ｱｱｱｱｱｱｱｱｱｱｱｱｱｱｱｱｱ", "aaaaaaaaaaaaaaaaa",
            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}),
       1, u""},
      {"the romaji reads as the same two clauses", Make(u"ｶﾝ", "kann", {0, 2, 4}), Make(u"ｱ", "a", {0, 1}),
       0, u""},
  };
  CAnalysis& a = *quibtest::Data(session_).m_pAnalysis;
  for (auto c : cases) {
    tag_GAK_WORK work;
    tag_GAK_PAR par[3];
    work.pPar = par;
    // The clause before goes in entry 1 and the committed word in entry 0; swapping them would
    // join the romaji in the wrong order.
    quibtest::DescribeClause(par[1], c.before, 1);
    quibtest::DescribeClause(par[0], c.now, 0);
    a.m_pGakuWork = &work;
    unsigned char reading[40] = {};
    // Starting at -1 tells a length of 0 that the check wrote from one it never set.
    short length = -1;
    EXPECT_EQ(c.result, a.GFukueiChk(reading, &length)) << c.what;
    // `work` and `par` are locals of this pass, so the session's analysis must drop its pointer
    // before they go out of scope, also ahead of the `continue`.
    a.m_pGakuWork = nullptr;
    if (c.result != 1) continue;
    const std::string want = quibtest::Yomi(c.reading);
    EXPECT_EQ(static_cast<short>(want.size()), length) << c.what;
    EXPECT_EQ(want, std::string(reinterpret_cast<char*>(reading), length)) << c.what;
  }
}

}  // namespace
