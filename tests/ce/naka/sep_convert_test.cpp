// A reading converted end to end: the segmentation kernel with the
// selection, output and shift over the built dictionary engine, a small
// dictionary made by the test and the standard grammar set, one call of
// the conversion loop per clause.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis_dic_fixture.h"

namespace {

using quibtest::Yomi;

constexpr int kCallLimit = 100;  // calls of the conversion loop

class SepConvertTest : public quibtest::SegmentationFixture {
 protected:
  void SetUp() override {
    SegmentationFixture::SetUp();
    Register(u"ﾜﾀｼ", u"私");
  }
  struct Clause {
    std::u16string notation;
    short end;     // reading position after the clause
    short result;  // the call's result bits
  };
  // The whole reading converted, one typed unit per code.
  std::vector<Clause> Convert(const std::u16string& kana) {
    Compose(kana, 1);
    std::vector<Clause> out;
    for (int calls = 0; calls < kCallLimit; ++calls) {
      const short r = analysis_.sepamain();
      if (r & 0x02)
        out.push_back(
            {std::u16string(engine_.OutHyoki, engine_.OutHyokiLen / 2), engine_.Knblst, r});
      if (r & 0x20) return out;
    }
    ADD_FAILURE() << "the conversion did not end";
    return out;
  }
  struct Case {
    std::u16string reading;
    std::vector<std::u16string> clauses;
  };
  // Each reading converts to the clauses given.
  void ExpectClauses(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::vector<std::u16string> notations;
      for (const Clause& clause : Convert(c.reading)) notations.push_back(clause.notation);
      EXPECT_EQ(c.clauses, notations) << Yomi(c.reading);
    }
  }
};

TEST_F(SepConvertTest, AShortReadingBecomesItsClauses) {
  const struct {
    std::u16string reading;
    std::vector<std::u16string> clauses;
  } cases[] = {
      {u"ﾜﾀｼﾔﾏ", {u"私", u"山"}},
      {u"ﾔﾏﾃｽﾄﾜﾀｼ", {u"山", u"試験", u"私"}},
      {u"ﾀｶｲﾔﾏ", {u"高い", u"山"}},
      // Particles and a copula stay with their words, as the kana of the
      // clause's tail.
      {u"ﾜﾀｼﾊﾔﾏ", {u"私は", u"山"}},
      {u"ﾔﾏﾉﾃｽﾄ", {u"山の", u"試験"}},
      {u"ﾜﾀｼﾉﾔﾏﾃﾞｽ", {u"私の", u"山です"}},
  };
  for (const auto& c : cases) {
    const std::vector<Clause> out = Convert(c.reading);
    std::vector<std::u16string> notations;
    for (const Clause& clause : out) notations.push_back(clause.notation);
    EXPECT_EQ(c.clauses, notations) << Yomi(c.reading);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(static_cast<short>(Yomi(c.reading).size()), out.back().end)
        << "the clauses cover the reading";
    for (size_t i = 1; i < out.size(); ++i) EXPECT_GT(out[i].end, out[i - 1].end);
  }
}

// The built-in exception rules cut a reading only where a boundary always
// holds: a particle or an ending after the rule's last word stays with it,
// and a two-clause rule still cuts between its clauses.
TEST_F(SepConvertTest, AnExceptionRuleLeavesTheParticleAfterItsWordInTheClause) {
  Register(u"ｿﾉﾀ", u"その他");
  ExpectClauses({
      {u"ﾔﾏﾅﾄﾞﾉﾃｽﾄ", {u"山などの", u"試験"}},
      {u"ｶｶﾅｹﾚﾊﾞﾅﾗﾅｲｶ", {u"書かなければ", u"ならないか"}},
      {u"ｿﾉﾀﾉﾔﾏ", {u"その他の", u"山"}},
  });
}

// A kana run that no dictionary holds and that reads as a loanword is one
// katakana clause with its particle or する; where a dictionary word reads its
// foreign part, the word stands and the rest stays as it was.
TEST_F(SepConvertTest, AnUnknownLoanwordIsOneKatakanaClause) {
  Register(u"ﾌｧｲﾙ", u"ファイル");
  Register(u"ｷｰ", u"鍵");
  // Words that read pieces of the loanwords.
  Register(u"ﾐｭｰ", u"ミュー");
  Register(u"ｽ", u"巣");
  Register(u"ｳﾞｨﾙ", u"ヴィル");
  ExpectClauses({
      {u"ｳﾞｨﾙﾌｪﾙﾄﾉﾔﾏ", {u"ヴィルフェルトの", u"山"}},
      {u"ﾔﾏﾉﾐｭｰﾃｨﾗｽ", {u"山の", u"ミューティラス"}},
      {u"ﾐｭｰﾃｨﾗｽｼﾀ", {u"ミューティラスした"}},
      {u"ﾌｧｲﾙﾉﾔﾏ", {u"ファイルの", u"山"}},
      {u"ﾔﾏﾉｷｰ", {u"山の", u"鍵"}},
  });
}

TEST_F(SepConvertTest, ANumeralPrefixIsAClauseOfItsOwn) {
  const std::vector<Clause> out = Convert(u"ﾀﾞｲｲﾁ");
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(u"第", out[0].notation);
  EXPECT_EQ(0x10, out[0].result & 0x10) << "the prefix says that the rest follows";
  EXPECT_EQ(u"一", out[1].notation);
  EXPECT_EQ(0x20, out[1].result & 0x30) << "the rest ends the reading";
}

}  // namespace
