// The co-occurrence relation checks: the particles that follow a word,
// adjacency and parallel words, the noun relations and the part-of-speech
// vector a row is judged by.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_fixture.h"
#include "ce/naka/siji.h"

namespace {

using cattest::Clause;
using cattest::U;
using cattest::Yomi;

class CatRelTest : public cattest::CatTest {
 protected:
  DWORD Josi(const std::u16string& anc) {
    const std::string y = Yomi(anc);
    return a_.CatChkYomiJosi(U(y), static_cast<short>(y.size()));
  }
};

TEST_F(CatRelTest, TheParticleThatLinksBackwards) {
  const struct {
    std::u16string anc;
    DWORD bits;
  } cases[] = {
      {u"ｦ", 0x40000000},  {u"ﾍﾉ", 0x10000000}, {u"ﾄｶ", 0x8008000},  {u"､", 0x8000},
      {u"ﾃﾞﾓ", 0x4100000}, {u"ｷ", 0},            {u"ｶﾞ", 0x80000000}, {u"ｶﾞﾊ", 0},
      {u"ﾉ", 0x800000},    {u"ﾃﾞﾉ", 0x4000000},  {u"ﾆﾓ", 0x20000000}, {u"ﾓ", 0x208000},
      {u"ﾄ", 0x8008000},   {u"ﾄﾓ", 0x8000000},   {u"ﾏﾃﾞ", 0x100000},  {u"ﾉﾆ", 0},
      {u"ﾔ", 0x8000},      {u"ｷｶ", 0},           {u"ﾆ､", 0x20000000}, {u"ｶﾗﾉ", 0x800000},
      {u"ﾅﾘﾉ", 0x800000},  {u"ﾄｼﾃﾊ", 0x8000000},  {u"ｶﾞﾞ", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bits, Josi(c.anc)) << Yomi(c.anc);

  // Forwards, without the exceptions of the backward reading.
  const std::string y = Yomi(u"ﾉﾆ");
  EXPECT_EQ(0x800000u, a_.CatChkYomiJosiY(U(y), 2));
  const std::string z = Yomi(u"ﾔ");
  EXPECT_EQ(0x8000u, a_.CatChkYomiJosiY(U(z), 1));

  // The correction pass notes whether the particle spans the whole part.
  a_.m_nCatPass = 8;
  a_.m_dwCatExactHit = 1;
  Josi(u"ｦ");
  EXPECT_EQ(1u, a_.m_dwCatExactHit);
  Josi(u"ﾍﾉ");
  EXPECT_EQ(0u, a_.m_dwCatExactHit);
}

TEST(CatAgnJosiTest, ParticlesOfTheContextPasses) {
  const struct {
    std::u16string anc;
    DWORD bits;
  } cases[] = {
      {u"ﾆ､", 0x20000000}, {u"ｶﾞ", 0x80000000}, {u"ﾃﾞ｡", 0x4000000}, {u"ﾖﾘ", 0x2000000},
      {u"ｦ", 0x40000000},  {u"ｷ", 0},           {u"ﾉﾃﾞ", 0},         {u"", 0},
  };
  for (const auto& c : cases) {
    const std::string y = Yomi(c.anc);
    EXPECT_EQ(c.bits, CAnalysis::CatChkYomiAgnJosi(U(y), static_cast<short>(y.size()))) << y;
  }
}

TEST_F(CatRelTest, AdjacentAndParallelWords) {
  // The first word is an A answer (route 0); the B answer between it and
  // the row answer is the conjunction.
  Reading(u"ﾔﾏﾏﾀﾊｶﾜ");
  engine_.m_nSepAPos = 0;
  Shape(a_.m_aAnsA[0], 2, 2, 2);
  a_.m_aKohoA[0][0] = a_.m_aAnsA[0];
  a_.m_nKnblst[0] = 2;
  Shape(a_.m_aAnsB[0], 3, 3, 3);
  a_.m_pCatMng1->nAnsSet = ANS_A;
  a_.m_pCatMng1->pKoho = &a_.m_aKohoA[0][0];
  a_.m_pCatMng2->nAnsSet = ANS_ROW;
  a_.m_nCatBun = 0;

  a_.m_nCatSelState = 0x1000;
  EXPECT_EQ(0, a_.CatChkHeiretu()) << "only while the selection looks for parallel words";
  EXPECT_EQ(0, a_.CatChkRinsetu()) << "A and row answers are a clause apart";
  a_.m_nCatSelState = 0x1004;
  EXPECT_EQ(1, a_.CatChkHeiretu());
  EXPECT_EQ(1, a_.CatChkRinsetu());
  EXPECT_EQ(0, a_.CatChkRensetu()) << "parallel words are not a direct attachment";
  a_.m_aKohoA[0][0].realln = 3;
  EXPECT_EQ(0, a_.CatChkHeiretu()) << "the first word has codes after its stem";

  // Pass 8 takes every pair as adjacent; the resolver of demonstratives
  // joins a pair of clauses next to each other.
  a_.m_nCatSelState = 0x1000;
  a_.m_pCatMng1->nAnsSet = ANS_CAT1;
  a_.m_pCatMng2->nAnsSet = ANS_CAT2;
  EXPECT_EQ(0, a_.CatChkRinsetu());
  // The analyser owns its resolver; the test lends it one and gives the
  // owned one back at the end.
  CSiji* const owned = a_.m_pSiji;
  CSiji siji(nullptr, nullptr, nullptr);
  siji.m_bRunning = 1;
  siji.m_sSijiPos = 4;
  siji.m_sUkePos = 5;
  a_.m_pSiji = &siji;
  EXPECT_EQ(1, a_.CatChkRinsetu());
  siji.m_sUkePos = 6;
  EXPECT_EQ(0, a_.CatChkRinsetu());
  a_.m_pSiji = nullptr;
  a_.m_nCatPass = 8;
  EXPECT_EQ(1, a_.CatChkRinsetu());
  a_.m_nCatPass = 1;
  a_.m_pCatMng1->nAnsSet = ANS_B;
  EXPECT_EQ(1, a_.CatChkRinsetu()) << "B and row answers are adjacent";
  a_.m_pSiji = owned;
}

TEST_F(CatRelTest, ReadingPatternsOfTheSyLists) {
  Pair({u"ﾔﾏｶﾞ", 2, 2}, {u"ｶﾜ", 2, 2});
  Rows(u"山", u"川");
  const BYTE ga[6] = {0xB6, 0xDE, 0, 0, 0, 0};
  a_.m_nCatMatSide = 1;
  EXPECT_EQ(2, a_.CatChkSy(ga));
  EXPECT_EQ(0x20000u, a_.m_dwCatMatFlags);
  a_.m_nCatMatSide = 2;
  EXPECT_EQ(0, a_.CatChkSy(ga)) << "an entry of the first word's data";

  // A first byte of 0x40 to 0x7F is the second word's, its code lowered by
  // 0x60; a last "*" makes the pattern a prefix.
  const BYTE kaPrefix[6] = {0x56, '*', 0, 0, 0, 0};
  EXPECT_EQ(2, a_.CatChkSy(kaPrefix));
  a_.m_nCatMatSide = 1;
  EXPECT_EQ(0, a_.CatChkSy(kaPrefix));
  Pair({u"ﾔﾏｶ", 2, 2}, {u"ｶﾜ", 2, 2});
  a_.m_nCatMatSide = 2;
  EXPECT_EQ(0, a_.CatChkSy(kaPrefix)) << "a prefix pattern needs codes after it";
  a_.m_nCatMatSide = 1;
  EXPECT_EQ(0, a_.CatChkSy(ga)) << "the rest of the clause must be the pattern";
}

TEST_F(CatRelTest, NounRelations) {
  // The same particle after both words of a bare juxtaposition.
  const struct {
    const char* what;
    Clause x, y;
    short expected;
    DWORD flags;
  } cases[] = {
      {"ﾆﾓ after both words", {u"ﾔﾏﾆﾓ", 2, 2}, {u"ｶﾜﾆﾓ", 2, 2}, 4, 0x8000},
      {"ﾃﾞﾓ after both words", {u"ﾔﾏﾃﾞﾓ", 2, 2}, {u"ｶﾜﾃﾞﾓ", 2, 2}, 4, 0x8000},
      {"different particles", {u"ﾔﾏﾆﾓ", 2, 2}, {u"ｶﾜﾊ", 2, 2}, 0, 0},
  };
  for (const auto& c : cases) {
    Pair(c.x, c.y);
    Rows(u"山", u"川");
    for (short r : {0, 1}) a_.m_pKyoBuf[r].abyHin[13] = 0x04;
    a_.m_nCatMatSide = 2;
    a_.m_dwCatMatFlags = 0;
    EXPECT_EQ(c.expected, a_.CatChkMeisiLocX(0x8000)) << c.what;
    EXPECT_EQ(c.flags, a_.m_dwCatMatFlags) << c.what;
  }

  // A noun entry: directly before the other noun, or through its particle.
  Pair({u"ﾔﾏ", 2, 2}, {u"ｶﾜ", 2, 2});
  Rows(u"山", u"川");
  a_.m_nCatMatSide = 2;
  const BYTE direct = 0x08, particle = 0x04 | 0x02;
  EXPECT_EQ(1, a_.CatChkMeisi(&direct));
  EXPECT_EQ(0x80000u, a_.m_dwCatMatFlags);
  EXPECT_EQ(0, a_.CatChkMeisi(&particle));
  Pair({u"ﾔﾏﾉ", 2, 2}, {u"ｶﾜ", 2, 2});
  EXPECT_EQ(4, a_.CatChkMeisi(&particle));
  EXPECT_EQ(0x800000u, a_.m_dwCatMatFlags);
  EXPECT_EQ(0, a_.CatChkMeisi(&direct));
  Pair({u"ﾔﾏｶﾞ", 2, 2}, {u"ｶﾜ", 2, 2});
  EXPECT_EQ(0, a_.CatChkMeisi(&particle)) << "the entry wants ﾉ";
  Y().bySettouCode = 1;
  Pair({u"ﾔﾏﾉ", 2, 2}, {u"ｶﾜ", 2, 2});
  Y().bySettouCode = 1;
  EXPECT_EQ(0, a_.CatChkMeisi(&particle)) << "a second word with a prefix";
}

TEST_F(CatRelTest, TheVectorARowIsJudgedBy) {
  Rows(u"山", u"川");
  KYO_TBL& r = a_.m_pKyoBuf[0];
  r.abyHin[13] = 0x04;
  EXPECT_EQ(r.abyHin, a_.CatChkGetBaseHinsi(0)) << "a dictionary row";
  r.byExt = 0x40;
  r.abyExtHin[13] = 0x08;
  EXPECT_EQ(r.abyExtHin, a_.CatChkGetBaseHinsi(0)) << "an extension word that is no predicate";
  r.abyExtHin[15] = 0x04;
  EXPECT_EQ(r.abyHin, a_.CatChkGetBaseHinsi(0)) << "a verb extending a noun";
  r.abyExtHin[13] = 0;
  EXPECT_EQ(r.abyExtHin, a_.CatChkGetBaseHinsi(0)) << "a verb extending a verb";

  // A person among the row's semantic codes.
  r.byHasImi = 1;
  r.wImiStart = 500;
  const BYTE person[] = {2, 0x21, 1, 16, 3}, thing[] = {1, 17, 1};
  std::memcpy(a_.m_pCatBufL + 500, person, sizeof person);
  EXPECT_EQ(1, a_.CatChkImiHumanAll(1));
  std::memcpy(a_.m_pCatBufL + 500, thing, sizeof thing);
  EXPECT_EQ(0, a_.CatChkImiHumanAll(1));
  EXPECT_EQ(0, a_.CatChkImiHumanAll(2)) << "the second row has no codes";
}

}  // namespace
