// The demonstrative resolver's detection of demonstratives, the comma
// points of a segment and the local scope of a demonstrative.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "agn_fixture.h"
#include "ce/naka/siji.h"

namespace ctxtest {
namespace {

class SijiTest : public AgnTest {
 protected:
  CSiji& S() { return *analysis_.m_pSiji; }

  // A clause decided before, stored in the resolver's ring.
  void Decided(const std::u16string& reading, const std::u16string& notation) {
    readings_.push_back(Yomi(reading));
    notations_.push_back(notation);
    std::string& y = readings_.back();
    HTBL2 w;
    SetPos(w.HinsiInfo, {{13, kNoun13}});
    CPUChar yv, av, hv;
    yv.Set(reinterpret_cast<unsigned char*>(y.data()), static_cast<short>(y.size()));
    av.Set(reinterpret_cast<unsigned char*>(y.data()), static_cast<short>(y.size()));
    hv.Set(reinterpret_cast<unsigned char*>(notations_.back().data()),
           static_cast<short>(2 * notations_.back().size()));
    CBunsetuData d;
    d.SetData(yv, av, hv, w);
    ASSERT_EQ(1, S().m_Ring.Set(d));
  }
  std::deque<std::string> readings_;
  std::deque<std::u16string> notations_;

  std::vector<short> Points() {
    std::vector<short> out;
    for (short t : S().m_asTotenPos) {
      out.push_back(t);
      if (t == -1) break;
    }
    return out;
  }
};

TEST_F(SijiTest, TheDemonstrativesAndTheirActions) {
  const struct {
    const char16_t* stem;
    const char* ancillary;
    int type;
    SHORT flags;
  } cases[] = {
      {u"この", "", 1, 0x15},          {u"その", "", 1, 0x5D},
      {u"それら", "\xC9", 1, 0x1D},    {u"これら", "\xC9", 1, 0x15},   // ﾉ
      {u"このよう", "\xC5", 1, 0x15},  {u"このよう", "", 0, 0},        // ﾅ
      {u"それ", "\xB6\xDE", 2, 0x28},  {u"それ", "\xB6\xD7", 2, 0x28},  // ｶﾞ, ｶﾗ
      {u"どれ", "\xA6", 2, 0x28},      {u"それ", "\xC3\xDE", 0, 0},    // ｦ, ﾃﾞ
      {u"それ", "", 0, 0},             {u"それ", "\xCF\xC3\xDE\xC6", 0, 0},  // ﾏﾃﾞﾆ
      {u"ほん", "", 0, 0},
  };
  int row = 0;
  for (const auto& c : cases) {
    ++row;
    std::u16string stem = c.stem;
    std::string anc = c.ancillary;
    CPUChar s, a;
    s.Set(reinterpret_cast<unsigned char*>(stem.data()), static_cast<short>(2 * stem.size()));
    a.Set(reinterpret_cast<unsigned char*>(anc.data()), static_cast<short>(anc.size()));
    EXPECT_EQ(c.type, S().GetSijisiType(s, a)) << "row " << row;
    EXPECT_EQ(c.flags, S().m_sSijiType) << "row " << row;
  }
}

TEST_F(SijiTest, CommaPointsAfterGaAndMo) {
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    std::vector<short> points;
  } cases[] = {
      {"が and a comma after a verb",
       {{u"ｲｸｶﾞ､", u"行くが、", 2, 2, {{15, 0x80}}}, {u"ﾔﾒﾙ", u"やめる", -1, -1, {{15, 0x80}}}},
       {0, 1, -1}},
      {"が and a comma after a noun",
       {{u"ﾎﾝｶﾞ､", u"本が、", 2, 1}, {u"ｱﾙ", u"ある", -1, -1, {{15, 0x80}}}},
       {1, -1}},
      {"けども and a comma after a noun",
       {{u"ﾎﾝｹﾄﾞﾓ､", u"本けども、", 2, 1}, {u"ｱﾙ", u"ある", -1, -1, {{15, 0x80}}}},
       {0, 1, -1}},
      {"no comma", {{u"ﾎﾝｶﾞ", u"本が", 2, 1}, {u"ｱﾙ", u"ある", -1, -1, {{15, 0x80}}}}, {1, -1}},
  };
  for (const auto& c : cases) {
    Clauses(c.clauses);
    Row();
    S().SetTotenPos(0, static_cast<short>(c.clauses.size() - 1));
    EXPECT_EQ(c.points, Points()) << c.what;
  }
  // Twelve clauses with ten points: the first eight, then the end.
  std::vector<Clause> clauses(10, Clause(u"ｲｸｶﾞ､", u"行くが、", 2, 2, {{15, 0x80}}));
  clauses.push_back({u"ﾔﾒﾙ", u"やめる", -1, -1, {{15, 0x80}}});
  clauses.push_back({u"ﾔﾒﾙ", u"やめる", -1, -1, {{15, 0x80}}});
  Clauses(clauses);
  Row();
  S().SetTotenPos(0, 11);
  EXPECT_EQ((std::vector<short>{0, 1, 2, 3, 4, 5, 6, 7, 11, -1}), Points());
  EXPECT_EQ(8, S().GetNumOfToten(9));
  EXPECT_EQ(0, S().GetNumOfToten(0));
}

TEST_F(SijiTest, TheLocalScopeStartsAtTheCommaBeforeTheDemonstrative) {
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    short demonstrative, top, end;
  } cases[] = {
      {"a clause ending with a comma",
       {{u"ｱ", u"亜"}, {u"ｷﾉｳ､", u"昨日、"}, {u"ｿﾉ", u"その"}, {u"ﾎﾝｦ", u"本を", 2, 1}, {u"ﾖﾑ", u"読む"}},
       2, 1, 4},
      {"a lone comma",
       {{u"ｱ", u"亜"}, {u"ｷﾉｳ", u"昨日"}, {u"､", u"、", 0, 0, {}}, {u"ｿﾉ", u"その"}, {u"ﾎﾝｦ", u"本を", 2, 1},
        {u"ﾖﾑ", u"読む"}},
       3, 1, 5},
      {"a comma after it",
       {{u"ｿﾉ", u"その"}, {u"ﾎﾝﾊ､", u"本は、"}, {u"ｱﾙ", u"ある"}},
       0, 0, 1},
  };
  for (const auto& c : cases) {
    Clauses(c.clauses);
    Row();
    A().m_sScopeTop = 0;
    A().m_sScopeEnd = static_cast<short>(c.clauses.size() - 1);
    S().SetTotenFromTo(c.demonstrative);
    EXPECT_EQ(c.top, A().m_sLocalTop) << c.what;
    EXPECT_EQ(c.end, A().m_sLocalEnd) << c.what;
  }
}

// The pass tries each clause with a clause after it in its segment, once
// something was decided before it: in the ring, or earlier in the input.
// The ring is left as it was.
TEST_F(SijiTest, ThePassTriesDemonstrativesThatHaveSomethingBeforeThem) {
  const Clause kono{u"ｺﾉ", u"この"};
  const Clause meeting{u"ｶｲｷﾞﾊ", u"会議は", 4, 2};
  const Clause starts{u"ﾊｼﾞﾏﾙ", u"始まる", -1, -1, {{15, 0x80}}};
  const struct {
    const char* what;
    bool decided;  // the ring holds a clause
    std::vector<Clause> clauses;
    short tried;  // the demonstrative's clause, -1 none
  } cases[] = {
      {"この before its noun", true, {kono, meeting, starts}, 0},
      {"nothing decided yet", false, {kono, meeting, starts}, -1},
      {"the last clause of its segment", true, {meeting, starts, kono}, -1},
      {"after a sentence of the same input", false,
       {meeting, {u"ﾊｼﾞﾏﾙ｡", u"始まる。", 5, 3, {{15, 0x80}}}, kono, meeting, starts}, 2},
      {"それに read as それ and a particle", true, {{u"ｿﾚﾆ", u"それに"}, starts}, 0},
      {"それに before a comma", true, {{u"ｿﾚﾆ､", u"それに、", 3, 3}, starts}, -1},
      {"no demonstrative", true, {meeting, starts}, -1},
  };
  WorkMemory();
  for (const auto& c : cases) {
    S().m_Ring = CRingBunsetuBuf(&engine_, &analysis_);
    if (c.decided) Decided(u"ｶｲｷﾞｦ", u"会議を");
    Clauses(c.clauses);
    Row();
    // The pass first closes the sentence the ring left open; apart from
    // that it leaves the ring as it found it.
    S().m_Ring.CheckPreKakuFlg();
    const short tail = S().m_Ring.m_sTail, sentence = S().m_Ring.m_sBunNo;
    std::vector<HTBL2> words(engine_.WordInfo, engine_.WordInfo + c.clauses.size());
    S().m_sSijiPos = -1;
    S().Entry();
    EXPECT_EQ(c.tried, S().m_sSijiPos) << c.what;
    EXPECT_EQ(0, S().m_bRunning) << c.what;
    EXPECT_EQ(tail, S().m_Ring.m_sTail) << c.what;
    EXPECT_EQ(sentence, S().m_Ring.m_sBunNo) << c.what;
    for (size_t i = 0; i < c.clauses.size(); ++i) {
      EXPECT_EQ(words[i].WordHyoLen, engine_.WordInfo[i].WordHyoLen) << c.what << ", clause " << i;
      EXPECT_EQ(words[i].FuzoYomiLen, engine_.WordInfo[i].FuzoYomiLen) << c.what << ", clause " << i;
    }
  }
}

TEST_F(SijiTest, NothingIsDoneWithoutTheWorkMemoryOrOnAnEmptyRow) {
  Decided(u"ｶｲｷﾞｦ", u"会議を");
  const short tail = S().m_Ring.m_sTail;
  Clauses({{u"ｺﾉ", u"この"}, {u"ｶｲｷﾞﾊ", u"会議は", 4, 2}});
  Row();
  S().m_sSijiPos = -1;
  S().Entry();  // the fixture's analyser has no work memory
  EXPECT_EQ(-1, S().m_sSijiPos);
  WorkMemory();
  Clauses({});
  S().Entry();
  EXPECT_EQ(-1, S().m_sSijiPos);
  EXPECT_EQ(tail, S().m_Ring.m_sTail);
}

}  // namespace
}  // namespace ctxtest
