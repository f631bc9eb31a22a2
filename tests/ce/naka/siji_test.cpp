// The demonstrative resolver's detection of demonstratives, the comma
// points of a segment and the local scope of a demonstrative.
#include <gtest/gtest.h>

#include <algorithm>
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

  // A clause decided before, stored in the resolver's ring: `stem`
  // reading bytes and `units` notation units of stem (-1: all), and its
  // semantic codes. Answers its position.
  CRingShort Decided(const std::u16string& reading, const std::u16string& notation, int stem = -1,
                     int units = -1, const Pos& pos = {{13, kNoun13}}, const Bytes& codes = {}) {
    readings_.push_back(Yomi(reading));
    notations_.push_back(notation);
    std::string& y = readings_.back();
    // Attribute bytes of typed kana, as the composition has them.
    std::string& attributes = attributes_.emplace_back(y.size(), '\x01');
    HTBL2 w;
    SetPos(w.HinsiInfo, pos);
    w.FuzoYomiLen = static_cast<BYTE>(stem < 0 ? 0 : y.size() - stem);
    w.WordHyoLen = static_cast<BYTE>(2 * (units < 0 ? notation.size() : units));
    w.TangoNo = 500;
    w.TangoFlag = static_cast<BYTE>(codes.size());
    std::copy(codes.begin(), codes.end(), w.TangoExt);
    CPUChar yv, av, hv;
    yv.Set(reinterpret_cast<unsigned char*>(y.data()), static_cast<short>(y.size()));
    av.Set(reinterpret_cast<unsigned char*>(attributes.data()), static_cast<short>(attributes.size()));
    hv.Set(reinterpret_cast<unsigned char*>(notations_.back().data()),
           static_cast<short>(2 * notations_.back().size()));
    CBunsetuData d;
    d.SetData(yv, av, hv, w);
    EXPECT_EQ(1, S().m_Ring.Set(d));
    return CRingShort{CRingShort::Prev(S().m_Ring.m_sTail)};
  }
  std::deque<std::string> readings_, attributes_;
  std::deque<std::u16string> notations_;

  // A word of the scripted dictionary with the stored part of its
  // co-occurrence data.
  void CatWord(const std::u16string& yomi, const std::u16string& hyoki, DWORD handle, const Pos& pos,
               const Bytes& stored) {
    FakeCatWord& w = FakeCatScript::Word(yomi, handle, hyoki);
    SetPos(w.info, pos);
    w.parts = Keep(stored);
    w.sysLen = static_cast<DWORD>(stored.size());
  }

  // The clauses as converted, each with no second candidate.
  void Sentence(const std::vector<Clause>& clauses) {
    Clauses(clauses);
    for (size_t i = 0; i < clauses.size(); ++i) {
      engine_.WordInfo[i].Route = 0x20;
      engine_.WideTbl[i].FuzoYomiLen = 0xFF;
      engine_.CatStatetbl[i] = engine_.CatPostbl[i] = 0;
    }
    Row();
  }

  // `back` sentences of the ring, the oldest starting with the clause
  // decided as `reading`/`notation` (the word the ring's clauses are
  // stored as), the later ones of a word nothing is known of.
  void SentencesBack(int back, const std::u16string& reading, const std::u16string& notation, int stem,
                     int units) {
    CRingBunsetuBuf& ring = S().m_Ring;
    ring = CRingBunsetuBuf(&engine_, &analysis_);
    Decided(reading, notation, stem, units);
    for (int s = 1; s < back; ++s) {
      ring.m_sBunNo = CRingShort::Next(ring.m_sBunNo);
      ring.m_aBunsetu[Decided(u"ｱ", u"亜").m_s].dwWordId = 501;
    }
  }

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

// The governing noun repeats the antecedent's reading: it takes the
// antecedent's notation when the dictionary has it for that reading.
TEST_F(SijiTest, AGoverningNounThatRepeatsTheAntecedentTakesItsNotation) {
  const struct {
    const char16_t* decided;
    int result;
    const char16_t* expected;
  } cases[] = {{u"会議を", 1, u"この会議は始まる"}, {u"会義を", 0, u"この懐疑は始まる"}};
  Word(u"ｶｲｷﾞ", u"懐疑", {{13, kNoun13}});
  Word(u"ｶｲｷﾞ", u"会議", {{13, kNoun13}});
  Install();
  WorkMemory();
  for (const auto& c : cases) {
    S().m_Ring = CRingBunsetuBuf(&engine_, &analysis_);
    const CRingShort p = Decided(u"ｶｲｷﾞｦ", c.decided, 4, 2);
    Clauses({{u"ｺﾉ", u"この"}, {u"ｶｲｷﾞﾊ", u"懐疑は", 4, 2}, {u"ﾊｼﾞﾏﾙ", u"始まる", -1, -1, {{15, 0x80}}}});
    Row();
    S().m_bRunning = 1;
    S().m_sSijiPos = 0;
    S().m_sUkePos = 1;
    S().m_sKohoNo = 0;
    S().m_sSkip1 = 0;
    std::string stem = Yomi(u"ｶｲｷﾞ");
    CPUChar ukeStem;
    ukeStem.Set(reinterpret_cast<unsigned char*>(stem.data()), static_cast<short>(stem.size()));
    BYTE pos[HINSI_TBL_SIZE] = {};
    SetPos(pos, {{13, kNoun13}});
    EXPECT_EQ(c.result, S().CatKanzenIcchi(p, ukeStem, pos)) << c.result;
    EXPECT_EQ(c.expected, Notation()) << c.result;
    EXPECT_EQ(0, S().m_sMode);
    S().m_bRunning = 0;
  }
}

TEST_F(SijiTest, ACityCodeWantsTheAntecedentToEndWithTheWord) {
  const struct {
    const char16_t* antecedent;
    const char16_t* word;
    WORD code;
    int expected;
  } cases[] = {
      {u"港区", u"区", 0xA0C9, 1},
      {u"港区", u"市", 0xA0C9, 0},
      {u"区", u"港区", 0xA0C9, 0},
      {u"港区", u"市", 0xA0C7, 1},
      {u"港区", u"市", 0xA0CC, 1},
  };
  for (const auto& c : cases) {
    std::u16string a = c.antecedent, w = c.word;
    CPUChar av, wv;
    av.Set(reinterpret_cast<unsigned char*>(a.data()), static_cast<short>(2 * a.size()));
    wv.Set(reinterpret_cast<unsigned char*>(w.data()), static_cast<short>(2 * w.size()));
    EXPECT_EQ(c.expected, CSiji::CheckCity(av, wv, c.code)) << std::hex << c.code;
  }
}

// Which antecedents a substitution takes: it is built (the substitute
// reading is set) only for those that pass, whether or not a matcher then
// applies it.
TEST_F(SijiTest, TheSubstitutionRefusesAntecedentsByTheirCodes) {
  const struct {
    const char* what;
    SHORT type;
    const char16_t* stem;
    Bytes codes;
    Pos pos;
    bool built;
  } cases[] = {
      {"それ with a plain code", 0x28, u"ｶﾞｯｺｳ", {0xA1, 0x23}, {{13, kNoun13}}, true},
      {"それ with an ignored code", 0x28, u"ｶﾞｯｺｳ", {0xA0, 0xBA}, {{13, kNoun13}}, false},
      {"その with an ignored code", 0x5D, u"ｶﾞｯｺｳ", {0xA0, 0xBA}, {{13, kNoun13}}, true},
      {"それ with a code of the 0x10 group", 0x28, u"ｶﾞｯｺｳ", {0x10, 0x05}, {{13, kNoun13}}, false},
      {"それ with 0xA088", 0x28, u"ｶﾞｯｺｳ", {0xA0, 0x88}, {{13, kNoun13}}, false},
      {"その with 0xA088", 0x5D, u"ｶﾞｯｺｳ", {0xA0, 0x88}, {{13, kNoun13}}, false},
      {"その with 0xA18F", 0x5D, u"ｶﾞｯｺｳ", {0xA1, 0x8F}, {{13, kNoun13}}, false},
      {"no noun", 0x5D, u"ｶﾞｯｺｳ", {}, {{15, 0x80}}, false},
      {"pos[12] with 0x20", 0x5D, u"ｶﾞｯｺｳ", {}, {{13, kNoun13}, {12, 0x20}}, false},
      {"それ standing for それ", 0x28, u"ｿﾚ", {}, {{13, kNoun13}}, false},
  };
  WorkMemory();
  for (const auto& c : cases) {
    S().m_Ring = CRingBunsetuBuf(&engine_, &analysis_);
    const std::u16string notation = std::u16string(c.stem) == u"ｿﾚ" ? u"それ" : u"学校";
    const CRingShort p = Decided(std::u16string(c.stem) + u"ﾊ", notation + u"は",
                                 static_cast<int>(Yomi(c.stem).size()), static_cast<int>(notation.size()),
                                 c.pos, c.codes);
    Clauses({{u"ｿﾚｦ", u"それを", 2, 2}, {u"ﾐﾙ", u"見る", -1, -1, {{15, 0x80}}}});
    Row();
    S().m_sSijiPos = 0;
    S().m_sUkePos = 1;
    S().m_sSijiType = c.type;
    S().m_sRelation = CSiji::kRelationKakari;
    S().m_SubYomi.nLen = 0;
    ASSERT_EQ(1, A().AgnKkrMatInit(0, 1));
    S().CatDaikouSiji(p);
    EXPECT_EQ(c.built, S().m_SubYomi.nLen > 0) << c.what;
    EXPECT_EQ(0, S().m_sMode) << c.what;
  }
}

TEST_F(SijiTest, TheSubstituteIsTheAntecedentsStemWithTheDemonstrativesParticle) {
  const struct {
    const char* what;
    SHORT type;
    Clause demonstrative;
    Pos antecedentPos;
    const char16_t* reading;
    const char16_t* notation;
  } cases[] = {
      {"その takes ﾉ", 0x5D, {u"ｿﾉ", u"その"}, {{13, kNoun13}}, u"ｶﾞｯｺｳﾉ", u"学校の"},
      {"not after a noun of pos[13] 0x40", 0x5D, {u"ｿﾉ", u"その"}, {{13, 0x40}}, u"ｶﾞｯｺｳ", u"学校"},
      {"それが keeps が", 0x28, {u"ｿﾚｶﾞ", u"それが", 2, 2}, {{13, kNoun13}}, u"ｶﾞｯｺｳｶﾞ", u"学校が"},
  };
  for (const auto& c : cases) {
    S().m_Ring = CRingBunsetuBuf(&engine_, &analysis_);
    S().m_pSenkousi = &S().m_Ring.m_aBunsetu[Decided(u"ｶﾞｯｺｳﾊ", u"学校は", 5, 2, c.antecedentPos).m_s];
    Clauses({c.demonstrative, {u"ﾐﾙ", u"見る", -1, -1, {{15, 0x80}}}});
    Row();
    S().m_sSijiPos = 0;
    S().m_sSijiType = c.type;
    ASSERT_EQ(1, S().MergeSenkousiSijisi()) << c.what;
    const std::string y = Yomi(c.reading);
    EXPECT_EQ(y, std::string(reinterpret_cast<const char*>(S().m_SubYomi.pData), S().m_SubYomi.nLen)) << c.what;
    EXPECT_EQ(S().m_SubYomi.nLen, S().m_SubAttr.nLen) << c.what << ": attributes as long as the reading";
    EXPECT_EQ(std::u16string(c.notation),
              std::u16string(reinterpret_cast<const char16_t*>(S().m_SubHyoki.pData), S().m_SubHyoki.nLen / 2))
        << c.what;
    EXPECT_EQ(4, S().m_SubWordInfo.WordHyoLen) << c.what;
    EXPECT_EQ(static_cast<int>(y.size()) - 5, S().m_SubWordInfo.FuzoYomiLen) << c.what;
    EXPECT_EQ(500u, S().m_SubWordInfo.TangoNo) << c.what;
  }
  // A stem of 60 bytes leaves no room for ﾉ.
  S().m_Ring = CRingBunsetuBuf(&engine_, &analysis_);
  const std::u16string longStem(60, u'ｱ');
  S().m_pSenkousi = &S().m_Ring.m_aBunsetu[Decided(longStem, u"亜", 60, 1).m_s];
  Clauses({{u"ｿﾉ", u"その"}, {u"ﾐﾙ", u"見る", -1, -1, {{15, 0x80}}}});
  Row();
  S().m_sSijiType = 0x5D;
  EXPECT_EQ(0, S().MergeSenkousiSijisi());
  EXPECT_EQ(0, S().m_SubYomi.nLen);
}

TEST_F(SijiTest, ThePartnerNotationIsMarkedWhileAnActionRuns) {
  const struct {
    SHORT mode;
    int units;
    int expected;
    int after;  // units after the call
  } cases[] = {{0, 99, 1, 99}, {1, 98, 1, 99}, {8, 98, 1, 99}, {1, 99, 0, 0}};
  for (const auto& c : cases) {
    std::u16string text(c.units, u'字');
    WCHAR buf[kHyokiUnits] = {};
    std::copy(text.begin(), text.end(), buf);
    S().m_sMode = c.mode;
    EXPECT_EQ(c.expected, S().InsertSharpInHyoki(buf)) << c.mode << "/" << c.units;
    const std::u16string out(reinterpret_cast<const char16_t*>(buf));
    EXPECT_EQ(c.after, static_cast<int>(out.size())) << c.mode << "/" << c.units;
    if (c.mode != 0 && c.after > 0) {
      EXPECT_EQ(u'＃', out[0]);
    }
  }
  // A substitute of the 0x10 kind wants a noun-like governing word.
  BYTE verb[HINSI_TBL_SIZE] = {}, noun[HINSI_TBL_SIZE] = {};
  noun[13] = kNoun13;
  S().m_sSijiType = 0x15;
  S().m_sMode = 8;
  EXPECT_EQ(0, S().CheckRentaiKeitai(verb));
  EXPECT_EQ(1, S().CheckRentaiKeitai(noun));
  S().m_sSijiType = 0x28;
  EXPECT_EQ(1, S().CheckRentaiKeitai(verb));
  S().m_sMode = 0;
}

// この before its noun: the noun takes the antecedent's notation, also
// past clauses that modify it, but not past three; a noun such as 方 says
// nothing of what この stands for and is passed over.
TEST_F(SijiTest, AnAdnominalDemonstrativeGivesItsNounTheAntecedentsNotation) {
  const Clause kono{u"ｺﾉ", u"この"};
  const Clause kaigi{u"ｶｲｷﾞﾊ", u"懐疑は", 4, 2};
  const Clause starts{u"ﾊｼﾞﾏﾙ", u"始まる", -1, -1, {{15, 0x80}}};
  const Clause big{u"ｵｵｷﾅ", u"大きな", -1, -1, {{16, 0x01}}};
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    int between;  // clauses between the demonstrative and the noun
    const char16_t* expected;
  } cases[] = {
      {"directly before", {kono, kaigi, starts}, 0, u"この会議は始まる"},
      {"one clause between", {kono, big, kaigi, starts}, 1, u"この大きな会議は始まる"},
      {"three clauses between", {kono, big, big, big, kaigi, starts}, 3, u"この大きな大きな大きな懐疑は始まる"},
      {"方 passed over", {kono, {u"ﾎｳﾊ", u"法は", 2, 1}, starts}, 0, u"この法は始まる"},
  };
  Word(u"ｶｲｷﾞ", u"懐疑", {{13, kNoun13}});
  Word(u"ｶｲｷﾞ", u"会議", {{13, kNoun13}});
  Word(u"ﾎｳ", u"法", {{13, kNoun13}});
  Word(u"ﾎｳ", u"方", {{13, kNoun13}});
  Install();
  WorkMemory();
  for (const auto& c : cases) {
    S().m_Ring = CRingBunsetuBuf(&engine_, &analysis_);
    Decided(u"ｶｲｷﾞｦ", u"会議を", 4, 2);
    Decided(u"ﾎｳｦ", u"方を", 2, 1);
    Clauses(c.clauses);
    for (int i = 1; i <= c.between; ++i) engine_.WordInfo[i].Kakari = 4;
    Row();
    S().Entry();
    EXPECT_EQ(c.expected, Notation()) << c.what;
  }
}

// The search walks back sentence by sentence, newest first: この finds its
// antecedent up to four sentences back.
TEST_F(SijiTest, AnAdnominalSearchReachesFourSentencesBack) {
  const struct {
    int back;  // sentences between the antecedent's and now, its own included
    const char16_t* expected;
  } cases[] = {{1, u"この会議は始まる"}, {4, u"この会議は始まる"}, {5, u"この懐疑は始まる"}};
  Word(u"ｶｲｷﾞ", u"懐疑", {{13, kNoun13}});
  Word(u"ｶｲｷﾞ", u"会議", {{13, kNoun13}});
  Install();
  WorkMemory();
  for (const auto& c : cases) {
    CRingBunsetuBuf& ring = S().m_Ring;
    ring = CRingBunsetuBuf(&engine_, &analysis_);
    Decided(u"ｶｲｷﾞｦ", u"会議を", 4, 2);
    for (int s = 1; s < c.back; ++s) {
      ring.m_sBunNo = CRingShort::Next(ring.m_sBunNo);
      Decided(u"ｱ", u"亜");
    }
    Clauses({{u"ｺﾉ", u"この"}, {u"ｶｲｷﾞﾊ", u"懐疑は", 4, 2}, {u"ﾊｼﾞﾏﾙ", u"始まる", -1, -1, {{15, 0x80}}}});
    // A new conversion: no clause is decided by a pair yet (a clause the
    // last case changed keeps its state, and is rightly not changed again).
    for (int i = 0; i < 3; ++i) engine_.CatStatetbl[i] = engine_.CatPostbl[i] = 0;
    Row();
    S().Entry();
    EXPECT_EQ(c.expected, Notation()) << c.back;
  }
}

// After a comma point, a comma section of more than two clauses is the
// window: only its clauses are searched, even when an earlier sentence
// holds the antecedent; with two or fewer the sentences are searched. (At
// 40 clauses or more nothing is searched, which the ring's 39 clauses
// cannot show apart from a window that has lost its oldest clauses.)
TEST_F(SijiTest, AfterACommaPointASectionOfMoreThanTwoClausesIsTheWindow) {
  const Clause a{u"ｱ", u"亜"};
  const Clause comma{u"ｲｸｶﾞ､", u"行くが、", 2, 2, {{15, 0x80}}};
  const Clause meeting{u"ｶｲｷﾞｦ", u"会議を", 4, 2};
  const std::vector<Clause> tail = {{u"ｺﾉ", u"この"}, {u"ｶｲｷﾞﾊ", u"懐疑は", 4, 2},
                                    {u"ﾊｼﾞﾏﾙ", u"始まる", -1, -1, {{15, 0x80}}}};
  const struct {
    const char* what;
    bool before;  // 会議を decided in the sentence before
    std::vector<Clause> section;
    const char16_t* expected;  // the governing clause
  } cases[] = {
      {"three clauses, the antecedent before them", true, {a, a, comma}, u"懐疑は"},
      {"two clauses, the antecedent before them", true, {a, comma}, u"会議は"},
      {"three clauses, the antecedent among them", false, {meeting, a, comma}, u"会議は"},
      {"39 clauses, the antecedent the first", false, {}, u"会議は"},
  };
  Word(u"ｶｲｷﾞ", u"懐疑", {{13, kNoun13}});
  Word(u"ｶｲｷﾞ", u"会議", {{13, kNoun13}});
  Install();
  WorkMemory();
  for (const auto& c : cases) {
    S().m_Ring = CRingBunsetuBuf(&engine_, &analysis_);
    if (c.before) Decided(u"ｶｲｷﾞｦ", u"会議を", 4, 2);
    std::vector<Clause> clauses = c.section;
    if (clauses.empty()) {
      clauses.push_back(meeting);
      clauses.insert(clauses.end(), 37, a);
      clauses.push_back(comma);
    }
    const size_t d = clauses.size();
    clauses.insert(clauses.end(), tail.begin(), tail.end());
    Clauses(clauses);
    for (size_t i = 0; i < clauses.size(); ++i) engine_.CatStatetbl[i] = engine_.CatPostbl[i] = 0;
    Row();
    S().Entry();
    const CPUChar governing = S().GetMentionString(static_cast<short>(d + 1));
    EXPECT_EQ(c.expected, std::u16string(reinterpret_cast<const char16_t*>(governing.pData),
                                         governing.nLen / 2))
        << c.what;
  }
}

// A nominal demonstrative that is one of the two case-marked clauses
// before the predicate is paired with the other; a third is not looked at.
TEST_F(SijiTest, ANominalDemonstrativeIsOneOfACasePair) {
  const Pos verb = {{15, 0x80}, {17, 0x01}};
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    short d;
    short predicate, relation, pair;
  } cases[] = {
      {"the first of the pair",
       {{u"ｺﾚｶﾞ", u"これが", 2, 2}, {u"ﾎﾝｦ", u"本を", 2, 1}, {u"ﾖﾑ", u"読む", -1, -1, verb}}, 0, 2, 33, 1},
      {"the second of the pair",
       {{u"ﾎﾝｶﾞ", u"本が", 2, 1}, {u"ｺﾚｦ", u"これを", 2, 2}, {u"ﾖﾑ", u"読む", -1, -1, verb}}, 1, 2, 34, 0},
      {"a third case before the pair",
       {{u"ｿﾚﾆ", u"それに", 2, 2}, {u"ﾄﾓｶﾞ", u"友が", 2, 1}, {u"ﾎﾝｦ", u"本を", 2, 1}, {u"ﾖﾑ", u"読む", -1, -1, verb}},
       0, -1, 0, 0},
  };
  for (const auto& c : cases) {
    Clauses(c.clauses);
    Row();
    A().m_sLocalTop = 0;
    A().m_sYogen1 = static_cast<short>(c.clauses.size() - 1);
    S().m_sRelation = 0;
    S().m_sPairPos = 0;
    EXPECT_EQ(c.predicate, S().GetKakuSyoForMeisiKeitai(c.d)) << c.what;
    EXPECT_EQ(c.relation, S().m_sRelation) << c.what;
    EXPECT_EQ(c.pair, S().m_sPairPos) << c.what;
  }
}

// A clause ahead of the conversion that a pair tied to the clause before
// it (category position 0x10) ends the adnominal search: the noun after
// it is not this demonstrative's.
TEST_F(SijiTest, AnAdnominalSearchStopsAtAClauseAheadTiedToTheOneBefore) {
  const struct {
    const char* what;
    BYTE state, position;  // of the clause ahead of the conversion
    const char16_t* expected;
  } cases[] = {
      {"no pair", 0, 0, u"この大きな会議は始まる"},
      {"a pair at position 0x10", 1, 0x10, u"この大きな懐疑は始まる"},
      {"a pair at another position", 1, 0x04, u"この大きな会議は始まる"},
  };
  Word(u"ｶｲｷﾞ", u"懐疑", {{13, kNoun13}});
  Word(u"ｶｲｷﾞ", u"会議", {{13, kNoun13}});
  Install();
  WorkMemory();
  for (const auto& c : cases) {
    S().m_Ring = CRingBunsetuBuf(&engine_, &analysis_);
    Decided(u"ｶｲｷﾞｦ", u"会議を", 4, 2);
    // この and 大きな are ahead of the conversion.
    Clauses({{u"ｺﾉ", u"この"}, {u"ｵｵｷﾅ", u"大きな", -1, -1, {{16, 0x01}}}, {u"ｶｲｷﾞﾊ", u"懐疑は", 4, 2},
             {u"ﾊｼﾞﾏﾙ", u"始まる", -1, -1, {{15, 0x80}}}},
            2);
    engine_.WordInfo[1].Kakari = 4;
    for (int i = 0; i < 4; ++i) engine_.CatStatetbl[i] = engine_.CatPostbl[i] = 0;
    engine_.CatStatetbl[1] = c.state;
    engine_.CatPostbl[1] = c.position;
    Row();
    S().Entry();
    EXPECT_EQ(c.expected, Notation()) << c.what;
  }
}

// 本 names a key that 読む and 越え take from a noun with を; 詠む and 肥え
// take nothing. A nominal demonstrative stands for the antecedent whose
// data fits the predicate it depends on, so これを詠む becomes これを読む
// after 本を up to two sentences back. A clause ending in ﾉ is never an
// antecedent of it, and a predicate whose stem reads ｺｴ is not searched
// through the dependency.
TEST_F(SijiTest, ANominalDemonstrativeLetsItsAntecedentChooseThePredicate) {
  constexpr WORD kStKey = 0x0800, kStList = 0x0400;
  const Bytes key = {0x12, 0x34}, wo = {0x40, 0x01, 0x00}, none = {0x00, 0x00, 0x00};
  const Bytes names = {kStKey >> 8, kStKey & 0xFF, key[0], key[1]};
  Bytes takes = {kStList >> 8, kStList & 0xFF, 1, key[0], key[1]};
  takes.insert(takes.end(), wo.begin(), wo.end());
  takes.insert(takes.end(), none.begin(), none.end());
  const Pos verb = {{15, 0x80}, {17, 0x01}};
  const struct {
    const char* what;
    int back;
    const char16_t* reading;  // of the antecedent
    const char16_t* notation;
    const char16_t* predicate;  // its reading
    DWORD first;                // the word of the conversion
    const char16_t* expected;
  } cases[] = {
      {"one sentence back", 1, u"ﾎﾝｦ", u"本を", u"ﾖﾑ", 201, u"これを読む"},
      {"two sentences back", 2, u"ﾎﾝｦ", u"本を", u"ﾖﾑ", 201, u"これを読む"},
      {"three sentences back", 3, u"ﾎﾝｦ", u"本を", u"ﾖﾑ", 201, u"これを詠む"},
      {"an antecedent ending in ﾉ", 1, u"ﾎﾝﾉ", u"本の", u"ﾖﾑ", 201, u"これを詠む"},
      {"a predicate whose stem reads ｺｴ", 1, u"ﾎﾝｦ", u"本を", u"ｺｴ", 203, u"これを肥え"},
  };
  CatWord(u"ﾎﾝ", u"本", 500, {{13, kNoun13}}, names);  // the word the ring's clauses are stored as
  CatWord(u"ﾖﾑ", u"詠む", 201, verb, {});
  CatWord(u"ﾖﾑ", u"読む", 202, verb, takes);
  CatWord(u"ｺｴ", u"肥え", 203, verb, {});
  CatWord(u"ｺｴ", u"越え", 204, verb, takes);
  Install();
  WorkMemory();
  for (const auto& c : cases) {
    SentencesBack(c.back, c.reading, c.notation, 2, 1);
    const std::u16string first = c.first == 201 ? u"詠む" : u"肥え";
    Sentence({{u"ｺﾚｦ", u"これを", 2, 2}, {c.predicate, first, -1, -1, verb}});
    engine_.WordInfo[1].TangoNo = c.first;
    Row();
    S().Entry();
    EXPECT_EQ(c.expected, Notation()) << c.what;
  }
}

// その stands for an antecedent whose co-occurrence data fits the noun it
// modifies (本 names a key that 表紙 takes from a noun with の, 拍子 takes
// nothing), so その拍子 becomes その表紙. The substitution takes only
// antecedents whose class (by how they end: に 1, と 2, を 3) is at least
// their sentence distance, so none four back, where only the complete
// match is tried.
TEST_F(SijiTest, AnAdnominalSubstitutionWantsAnAntecedentOfAClassAtLeastItsDistance) {
  constexpr WORD kStKey = 0x0800, kStList = 0x0400;
  const Bytes key = {0x12, 0x34}, no = {0x00, 0x89, 0x00}, none = {0x00, 0x00, 0x00};
  const Bytes names = {kStKey >> 8, kStKey & 0xFF, key[0], key[1]};
  Bytes takes = {kStList >> 8, kStList & 0xFF, 1, key[0], key[1]};
  takes.insert(takes.end(), no.begin(), no.end());
  takes.insert(takes.end(), none.begin(), none.end());
  const struct {
    const char* what;
    const char16_t* reading;  // of the antecedent
    const char16_t* notation;
    int back;
    const char16_t* expected;
  } cases[] = {
      {"class 1, one back", u"ﾎﾝﾆ", u"本に", 1, u"その表紙を見る"},
      {"class 1, two back", u"ﾎﾝﾆ", u"本に", 2, u"その拍子を見る"},
      {"class 2, two back", u"ﾎﾝﾄ", u"本と", 2, u"その表紙を見る"},
      {"class 2, three back", u"ﾎﾝﾄ", u"本と", 3, u"その拍子を見る"},
      {"class 3, three back", u"ﾎﾝｦ", u"本を", 3, u"その表紙を見る"},
      {"class 3, four back", u"ﾎﾝｦ", u"本を", 4, u"その拍子を見る"},
  };
  CatWord(u"ﾎﾝ", u"本", 500, {{13, kNoun13}}, names);  // the word the ring's clauses are stored as
  CatWord(u"ﾋｮｳｼ", u"拍子", 201, {{13, kNoun13}}, {});
  CatWord(u"ﾋｮｳｼ", u"表紙", 202, {{13, kNoun13}}, takes);
  Install();
  WorkMemory();
  for (const auto& c : cases) {
    SentencesBack(c.back, c.reading, c.notation, 2, 1);
    Sentence({{u"ｿﾉ", u"その"}, {u"ﾋｮｳｼｦ", u"拍子を", 4, 2}, {u"ﾐﾙ", u"見る", -1, -1, {{15, 0x80}, {17, 0x01}}}});
    engine_.WordInfo[1].TangoNo = 201;
    Row();
    S().Entry();
    EXPECT_EQ(c.expected, Notation()) << c.what;
  }
}

}  // namespace
}  // namespace ctxtest
