// The re-analysis of a converted sentence: scopes and comma segments, the
// checks that choose a dependent and a governing clause, the fixing of the
// two sides, and a dependency pair re-chosen through the co-occurrence data
// of the scripted dictionary (橋で白いご飯を食べる becomes 箸で…).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agn_fixture.h"
#include "ce/naka/siji.h"

namespace ctxtest {
namespace {

constexpr BYTE kVerb15 = 0x80;
constexpr BYTE kNounPredicate13 = 0x40;  // a noun that may end a sentence as its predicate
const Pos kNoun = {{13, kNoun13}};
// A verb with a connection state, which a dictionary lookup of a verb needs.
const Pos kVerb = {{15, kVerb15}, {17, 0x01}};

// Stored-part flag bits of the blocks a word's co-occurrence data holds,
// and a key the two words share: 箸 names it, 食べる lists it under the
// condition that the first word takes で.
constexpr WORD kStKey = 0x0800, kStList = 0x0400;
const Bytes kKey = {0x12, 0x34};
const Bytes kDe = {0x04, 0x01, 0x00};
const Bytes kNothing = {0x00, 0x00, 0x00};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Flags(WORD f) { return {static_cast<BYTE>(f >> 8), static_cast<BYTE>(f)}; }
// A user part holding one learned pair: the partner's reading and
// notation, a plain noun, under the condition that the noun takes で.
Bytes Learned(const std::u16string& yomi, const std::u16string& hyoki) {
  const std::string y = Yomi(yomi);
  Bytes e = {0x80, 1, 0, static_cast<BYTE>(y.size())};
  e.insert(e.end(), y.begin(), y.end());
  e.push_back(static_cast<BYTE>(2 * hyoki.size()));
  for (char16_t u : hyoki) {
    e.push_back(static_cast<BYTE>(u >> 8));
    e.push_back(static_cast<BYTE>(u));
  }
  e.push_back(1);
  return Cat({e, kDe, kDe});
}

class AgnSepTest : public AgnTest {
 protected:
  AgnSepTest() { WorkMemory(); }

  // The clauses as converted, each with no second candidate.
  void Sentence(const std::vector<Clause>& clauses, short top = 0) {
    Clauses(clauses, top);
    for (size_t i = 0; i < clauses.size(); ++i) {
      engine_.WordInfo[i].Route = 0x20;
      engine_.WideTbl[i].FuzoYomiLen = 0xFF;
    }
    Row();
  }

  // A word of the scripted dictionary with its stored co-occurrence part.
  void CatWord(const std::u16string& yomi, const std::u16string& hyoki, DWORD handle, const Pos& pos,
               const Bytes& stored, const Bytes& user = {}) {
    FakeCatWord& w = FakeCatScript::Word(yomi, handle, hyoki);
    SetPos(w.info, pos);
    Bytes parts = stored;
    parts.insert(parts.end(), user.begin(), user.end());
    w.parts = Keep(parts);
    w.sysLen = static_cast<DWORD>(stored.size());
    w.userLen = static_cast<DWORD>(user.size());
  }

  // 橋で白いご飯を食べる as converted; 白い modifies the noun after it.
  // By default only 箸 shares a key with 食べる (a strong pair); 橋 may
  // share it too, and 食べる may hold a learned pair.
  void Chopsticks(bool bridgeKey = false, const Bytes& eatLearned = {}) {
    words_.clear();
    CatWord(u"ﾊｼ", u"橋", 100, kNoun, bridgeKey ? Cat({Flags(kStKey), kKey}) : Bytes{});
    CatWord(u"ﾊｼ", u"箸", 101, kNoun, Cat({Flags(kStKey), kKey}));
    CatWord(u"ﾀﾍﾞﾙ", u"食べる", 200, kVerb, Cat({Flags(kStList), {1}, kKey, kDe, kNothing}), eatLearned);
    Install();
    Sentence({{u"ﾊｼﾃﾞ", u"橋で", 2, 1},
              {u"ｼﾛｲ", u"白い", -1, -1, {{16, 0x01}}},
              {u"ｺﾞﾊﾝｦ", u"ご飯を", 4, 2},
              {u"ﾀﾍﾞﾙ", u"食べる", -1, -1, kVerb}});
    engine_.WordInfo[1].Kakari = 8;
  }

  std::vector<short> Toten() {
    std::vector<short> out;
    for (short t : A().m_asToten) {
      out.push_back(t);
      if (t == -1) break;
    }
    return out;
  }
};

TEST_F(AgnSepTest, NothingIsReadAgainWithoutTwoClausesOrTheWorkMemory) {
  Sentence({{u"ﾎﾝｦ", u"本を", 2, 1}});
  EXPECT_EQ(0, A().SepAgain());
  Sentence({{u"ﾎﾝｦ", u"本を", 2, 1}, {u"ﾖﾑ", u"読む", -1, -1, kVerb}});
  analysis_.NakaDeleteMemory();
  EXPECT_EQ(0, A().SepAgain());
}

// The pair spans four clauses: the dependent takes the word its governing
// clause's data names, and the pair is recorded for the clause.
TEST_F(AgnSepTest, ADependencyPairIsChosenAgainByCoOccurrence) {
  Chopsticks();
  EXPECT_EQ(1, A().SepAgain());
  EXPECT_EQ(u"箸で白いご飯を食べる", Notation());
  EXPECT_EQ(101u, engine_.WordInfo[0].TangoNo);
  EXPECT_NE(0, engine_.CatStatetbl[0]) << "the clause holds the pair";
  EXPECT_EQ(3, A().m_aBunInfo[0].byKkrDist);
}

// The dependent's first candidate is tried before its second. A match on
// the first ends the tries when it is learned; after a strong one the
// second candidate can only win by a learned pair.
TEST_F(AgnSepTest, TheStrongestLevelWinsAndWithinALevelTheFirstCandidate) {
  const struct {
    const char* what;
    bool bridgeKey;
    const char16_t* learned;  // the word 食べる learned with, if any
    const char16_t* expected;
    short level;
  } cases[] = {
      {"a strong pair of the second candidate only", false, nullptr, u"箸で白いご飯を食べる", 2},
      {"strong pairs of both candidates: the first stays", true, nullptr, u"橋で白いご飯を食べる", 2},
      {"a learned pair of the second candidate beats a strong one of the first", true, u"箸",
       u"箸で白いご飯を食べる", 3},
      {"a learned pair of the first candidate ends the tries", false, u"橋", u"橋で白いご飯を食べる", 3},
  };
  for (const auto& c : cases) {
    Chopsticks(c.bridgeKey, c.learned != nullptr ? Learned(u"ﾊｼ", c.learned) : Bytes{});
    A().SepAgain();
    EXPECT_EQ(c.expected, Notation()) << c.what;
    EXPECT_EQ(c.level, analysis_.m_nCatResult) << c.what;
  }
}

// A dependent ahead of the conversion keeps its word: its own data (none
// for 橋) is read, and nothing changes.
TEST_F(AgnSepTest, ADependentAheadOfTheConversionIsNotChanged) {
  Chopsticks();
  Sentence({{u"ﾊｼﾃﾞ", u"橋で", 2, 1},
            {u"ｼﾛｲ", u"白い", -1, -1, {{16, 0x01}}},
            {u"ｺﾞﾊﾝｦ", u"ご飯を", 4, 2},
            {u"ﾀﾍﾞﾙ", u"食べる", -1, -1, kVerb}},
           1);
  engine_.WordInfo[1].Kakari = 8;
  EXPECT_EQ(0, A().SepAgain());
  EXPECT_EQ(u"橋で白いご飯を食べる", Notation());
}

// The check of a far governing predicate reads the particle of the clause
// before it. When that clause was committed, its reading is in the
// committed text, not just in front of the governing clause's: after が,
// 上げる is not taken as the governing word, after を it is.
TEST_F(AgnSepTest, TheFarPredicateCheckReadsACommittedClauseBeforeTheGoverningOne) {
  const struct {
    const char16_t* reading;
    const char16_t* notation;
    short expected;
  } cases[] = {{u"ﾅﾆｶﾞ", u"何が", 0}, {u"ﾅﾆｦ", u"何を", 1}};
  for (const auto& c : cases) {
    Committed({{c.reading, c.notation}});
    engine_.KAI_WordInfo[0].FuzoYomiLen = static_cast<BYTE>(Yomi(c.reading).size() - 2);
    Sentence({{u"ｱｹﾞﾙ", u"上げる", 3, 2, {{15, 0x40}}}});
    ASSERT_EQ(1, A().m_sPrevNum) << "the committed clause is in the row";
    A().m_sUke = 1;
    A().m_sUkeMode = 1;
    EXPECT_EQ(c.expected, A().AgnChkRejectReigaiYomi(1, 1)) << c.notation;
  }
}

// Once a pair (k, u) is changed, no dependent at or before u is paired
// again in the segment. 二羽 (the second word of にわ) names a key that 寝る
// takes with に: without an earlier pair 庭に is paired with 寝る and
// becomes 二羽に; after 橋で was paired with 食べて, 庭 before it is left.
TEST_F(AgnSepTest, AfterAPairNoDependentUpToItsGoverningClauseIsPairedAgain) {
  const Bytes kNi = {0x20, 0x01, 0x00};
  const Bytes kOtherKey = {0x56, 0x78};
  const struct {
    const char* what;
    bool eatTakesChopsticks;
    const char16_t* expected;
  } cases[] = {
      {"no pair before", false, u"二羽に橋で白いご飯を食べて寝る"},
      {"橋で paired with 食べて", true, u"庭に箸で白いご飯を食べて寝る"},
  };
  for (const auto& c : cases) {
    words_.clear();
    CatWord(u"ﾆﾜ", u"庭", 100, kNoun, {});
    CatWord(u"ﾆﾜ", u"二羽", 110, kNoun, Cat({Flags(kStKey), kOtherKey}));
    CatWord(u"ﾊｼ", u"橋", 101, kNoun, {});
    CatWord(u"ﾊｼ", u"箸", 111, kNoun, Cat({Flags(kStKey), kKey}));
    CatWord(u"ﾀﾍﾞ", u"食べ", 104, kVerb,
            c.eatTakesChopsticks ? Cat({Flags(kStList), {1}, kKey, kDe, kNothing}) : Bytes{});
    CatWord(u"ﾈﾙ", u"寝る", 105, kVerb, Cat({Flags(kStList), {1}, kOtherKey, kNi, kNothing}));
    Install();
    Sentence({{u"ﾆﾜﾆ", u"庭に", 2, 1},
              {u"ﾊｼﾃﾞ", u"橋で", 2, 1},
              {u"ｼﾛｲ", u"白い", -1, -1, {{16, 0x01}}},
              {u"ｺﾞﾊﾝｦ", u"ご飯を", 4, 2},
              {u"ﾀﾍﾞﾃ", u"食べて", 3, 2, kVerb},
              {u"ﾈﾙ", u"寝る", -1, -1, kVerb}});
    engine_.WordInfo[2].Kakari = 8;
    A().SepAgain();
    EXPECT_EQ(c.expected, Notation()) << c.what;
  }
}

TEST_F(AgnSepTest, CommasCutSegmentsButNotListsOfNouns) {
  const std::u16string comma = u"､";
  // Nouns listed with commas stay one segment: the scope end closes it.
  Sentence({{u"ﾎﾝ､", u"本、", 2, 1}, {u"ﾉｰﾄ､", u"ノート、", 3, 3}, {u"ﾍﾟﾝ｡", u"ペン。", 3, 2}});
  ASSERT_EQ(1, A().AgnSetTotenPos(0, 2));
  EXPECT_EQ((std::vector<short>{2, -1}), Toten());
  // A comma after a particle cuts.
  Sentence({{u"ﾎﾝｦ､", u"本を、", 2, 2}, {u"ﾖﾑ", u"読む", -1, -1, kVerb}, {u"ﾋﾄ", u"人"}});
  ASSERT_EQ(1, A().AgnSetTotenPos(0, 2));
  EXPECT_EQ((std::vector<short>{0, 2, -1}), Toten());
}

TEST_F(AgnSepTest, AScopeWithTenCommaSegmentsIsSkipped) {
  const struct {
    int clauses;      // comma-ended clauses, the last of them the scope end
    short expected;
  } cases[] = {{9, 1}, {10, 0}};
  for (const auto& c : cases) {
    std::vector<Clause> clauses;
    for (int i = 0; i < c.clauses; ++i) clauses.push_back({u"ｶﾞ､", u"が、", 0, 0, {}});
    Sentence(clauses);
    EXPECT_EQ(c.expected, A().AgnSetTotenPos(0, static_cast<short>(c.clauses - 1))) << c.clauses;
  }
  // Nine commas whose last is not the scope end leave no room for it.
  std::vector<Clause> clauses(9, Clause(u"ｶﾞ､", u"が、", 0, 0, {}));
  clauses.push_back({u"ﾖﾑ", u"読む", -1, -1, kVerb});
  Sentence(clauses);
  EXPECT_EQ(0, A().AgnSetTotenPos(0, 9));
}

TEST_F(AgnSepTest, TheParticlesAndTheClausesBetweenDecideWhichPairsAreTried) {
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    short top;  // clauses ahead of the conversion
    short uke;
    short expected;
  } cases[] = {
      {"は goes to the predicate",
       {{u"ﾎﾝﾊ", u"本は", 2, 1}, {u"ｱﾉ", u"あの"}, {u"ﾀﾅﾉ", u"棚の", 2, 1}, {u"ｳｴﾆ", u"上に", 2, 1},
        {u"ｵｸ", u"置く", -1, -1, kVerb}},
       0, 4, 1},
      {"は does not go to a noun before it",
       {{u"ﾎﾝﾊ", u"本は", 2, 1}, {u"ｱﾉ", u"あの"}, {u"ﾀﾅﾉ", u"棚の", 2, 1}, {u"ｳｴﾆ", u"上に", 2, 1},
        {u"ｵｸ", u"置く", -1, -1, kVerb}},
       0, 3, 0},
      {"を may go to a noun",
       {{u"ﾎﾝｦ", u"本を", 2, 1}, {u"ｱﾉ", u"あの"}, {u"ﾀﾅﾉ", u"棚の", 2, 1}, {u"ｳｴﾆ", u"上に", 2, 1},
        {u"ｵｸ", u"置く", -1, -1, kVerb}},
       0, 3, 1},
      {"と is not taken across a verb",
       {{u"ﾄﾓﾄ", u"友と", 2, 1}, {u"ﾎﾝｦ", u"本を", 2, 1}, {u"ｶｯﾃ", u"買って", 2, 1, kVerb},
        {u"ｶｴﾙ", u"帰る", -1, -1, kVerb}},
       0, 3, 0},
      {"が is",
       {{u"ﾄﾓｶﾞ", u"友が", 2, 1}, {u"ﾎﾝｦ", u"本を", 2, 1}, {u"ｶｯﾃ", u"買って", 2, 1, kVerb},
        {u"ｶｴﾙ", u"帰る", -1, -1, kVerb}},
       0, 3, 1},
      {"one clause between, a sentence-final noun predicate",
       {{u"ｺﾚｶﾞ", u"これが", 2, 1}, {u"ｱﾉ", u"あの"}, {u"ﾎﾝ", u"本", -1, -1, {{13, kNounPredicate13}}}},
       0, 2, 1},
      {"one clause between, a verb between",
       {{u"ｺﾚｶﾞ", u"これが", 2, 1}, {u"ﾖﾝﾀﾞ", u"読んだ", -1, -1, kVerb},
        {u"ﾎﾝ", u"本", -1, -1, {{13, kNounPredicate13}}}},
       0, 2, 0},
      {"one clause between, a noun not at the end",
       {{u"ｺﾚｶﾞ", u"これが", 2, 1}, {u"ｱﾉ", u"あの"}, {u"ﾎﾝ", u"本"}, {u"ﾐﾙ", u"見る", -1, -1, kVerb}},
       0, 2, 0},
      {"one clause between, the first changeable clause",
       {{u"ｺﾚｶﾞ", u"これが", 2, 1}, {u"ｱﾉ", u"あの"}, {u"ﾎﾝ", u"本"}, {u"ﾐﾙ", u"見る", -1, -1, kVerb}},
       2, 2, 1},
  };
  for (const auto& c : cases) {
    Sentence(c.clauses, c.top);
    CAgnCat& a = A();
    ASSERT_EQ(1, a.AgnSetYogenPos(&a.m_sYogen1, &a.m_sYogen2, 0, static_cast<short>(c.clauses.size() - 1)))
        << c.what;
    EXPECT_EQ(c.expected, a.AgnKkrChkLocal(0, c.uke)) << c.what;
  }
}

TEST_F(AgnSepTest, ADependentBeforeTheChangeableClausesOrDecidedByAPairKeepsItsWord) {
  const struct {
    const char* what;
    short top;
    BYTE kakariPos, ukePos;  // category positions of the two clauses
    bool resolver;
    short kakariFix, ukeFix;  // 1 keeps its word, 2 may change
  } cases[] = {
      {"both changeable", 0, 0, 0, false, 2, 2},
      {"the dependent ahead of the conversion", 1, 0, 0, false, 1, 2},
      {"the dependent decided by a pair", 0, 3, 0, false, 1, 2},
      {"the governing clause decided by a pair", 0, 0, 3, false, 2, 1},
      {"the resolver's pair", 0, 0, 3, true, 1, 2},
  };
  for (const auto& c : cases) {
    Sentence({{u"ﾊｼﾃﾞ", u"橋で", 2, 1}, {u"ｼﾛｲ", u"白い"}, {u"ﾀﾍﾞﾙ", u"食べる", -1, -1, kVerb}}, c.top);
    A().m_aBunInfo[0].byCatPos = c.kakariPos;
    A().m_aBunInfo[2].byCatPos = c.ukePos;
    analysis_.m_pSiji->m_bRunning = c.resolver ? 1 : 0;
    ASSERT_EQ(1, A().AgnKkrMatInit(0, 2)) << c.what;
    EXPECT_EQ(c.kakariFix, analysis_.m_nCatKh1Mode) << c.what;
    EXPECT_EQ(c.ukeFix, analysis_.m_nCatKh2Mode) << c.what;
    analysis_.m_pSiji->m_bRunning = 0;
  }
}

TEST_F(AgnSepTest, AnEntryNeedingARepeatedVerbWantsTheStemInOneOfTheTwoClausesBefore) {
  const struct {
    std::vector<Clause> clauses;
    short expected;
  } cases[] = {
      // 読みに読む: the stem ﾖ again right before.
      {{{u"ﾎﾝｦ", u"本を", 2, 1}, {u"ｱﾉ", u"あの"}, {u"ﾖﾐﾆ", u"読みに", 1, 1, {{15, 0xC0}}},
        {u"ﾖﾑ", u"読む", 1, 1, kVerb}},
       1},
      // Two clauses before.
      {{{u"ﾎﾝｦ", u"本を", 2, 1}, {u"ｱﾉ", u"あの"}, {u"ﾖﾐ", u"読み", 1, 1, {{15, 0xC0}}}, {u"ｱﾉ", u"あの"},
        {u"ﾖﾑ", u"読む", 1, 1, kVerb}},
       1},
      // Another stem.
      {{{u"ﾎﾝｦ", u"本を", 2, 1}, {u"ｱﾉ", u"あの"}, {u"ｶｷﾆ", u"書きに", 1, 1, {{15, 0xC0}}},
        {u"ﾖﾑ", u"読む", 1, 1, kVerb}},
       0},
  };
  for (const auto& c : cases) {
    Sentence(c.clauses);
    const short uke = static_cast<short>(c.clauses.size() - 1);
    EXPECT_EQ(c.expected, A().AgnChkDosiYomiRenzoku(0, uke)) << c.clauses.size();
  }
}

}  // namespace
}  // namespace ctxtest
