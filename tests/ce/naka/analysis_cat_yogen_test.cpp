// The co-occurrence predicate checks: predicate classes and result codes,
// the forms of a predicate's ancillary part, the attributive form, the
// conditions of an entry, the lexical exceptions of distant predications
// and the particle a predicate's form lets stand for another.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_fixture.h"

namespace {

using cattest::Clause;
using cattest::U;
using cattest::Yomi;

// The form checks are static and take bare class bytes or codes, so their tests need no fixture.
// The other tests work on analyser state: Pair or Reading lays out the words, X() and Y() give
// access to the first and second word, and the test then sets class bytes, the pass, the chosen
// slot or the match side before it calls a check. That state lasts within a test, so later calls
// build on what earlier lines left.
class CatYogenTest : public cattest::CatTest {};

// Each vector has one bit set, so the class follows from that bit alone: 0x04 in byte 15 gives
// class 1, while the same 0x04 in byte 13 gives 0, no predicate.
TEST(CatYogenFormTest, PredicateClasses) {
  const struct {
    int byte;
    BYTE value;
    short cls;
  } cases[] = {{15, 0x04, 1}, {16, 0x08, 1}, {15, 0x01, 2}, {16, 0x02, 2}, {14, 0x02, 3}, {13, 0x04, 0}};
  for (const auto& c : cases) {
    BYTE vec[20] = {};
    vec[c.byte] = c.value;
    EXPECT_EQ(c.cls, CAnalysis::CatChkYogenHinsi(vec)) << "byte " << c.byte;
  }
}

// Two things decide the answer: the codes of the ancillary part and a bit of c19. ﾚﾙ fails mode 1
// with c19 0x00 and passes with 0x80, while ﾗﾚﾙ passes without any bit. ﾀｲ needs 0x40. Unfinished
// forms such as ﾀｶｯ fail even with the bit, and mode 3 refuses ﾗﾚﾙ even with 0xFF.
TEST(CatYogenFormTest, FormsOfTheAncillaryPart) {
  enum Test { kMode1, kMode2, kMode3, kKibo, kTeido, kKekka, kSahenKano };
  const struct {
    Test test;
    std::u16string anc;
    BYTE c19;
    short expected;
  } cases[] = {
      {kMode1, u"ﾗﾚﾙ", 0x00, 1},      {kMode1, u"ﾚﾙ", 0x00, 0},     {kMode1, u"ﾚﾙ", 0x80, 1},
      {kMode1, u"ﾗﾚﾞ", 0x00, 0},      {kMode1, u"ﾃﾗﾚﾀ", 0x00, 1},   {kMode2, u"ｻｾﾙ", 0x00, 1},
      {kMode2, u"ｼﾀ", 0x80, 1},       {kMode2, u"ｼﾀ", 0x00, 0},     {kMode3, u"ﾗﾚﾙ", 0xFF, 0},
      {kKibo, u"ﾀｲ", 0x40, 1},        {kKibo, u"ﾀｶｯﾀ", 0x40, 1},    {kKibo, u"ﾀｶｯ", 0x40, 0},
      {kKibo, u"ﾀｹﾚﾊﾞ", 0x40, 1},     {kKibo, u"ﾀｲ", 0x00, 0},      {kTeido, u"ﾔｽｲ", 0x40, 1},
      {kTeido, u"ﾔｽ", 0x40, 0},       {kTeido, u"ﾂﾞﾗｲ", 0x40, 1},   {kKekka, u"ﾃｱﾙ", 0x40, 1},
      {kKekka, u"ﾃﾞｱﾙ", 0x40, 1},     {kKekka, u"ﾃﾞｱ", 0x40, 0},    {kKekka, u"ﾃｱﾙ", 0x00, 0},
      {kSahenKano, u"ﾃﾞｷﾙ", 0x00, 1}, {kSahenKano, u"ﾃﾞｷ", 0, 1},   {kSahenKano, u"ﾃﾞｶ", 0, 0},
  };
  for (const auto& c : cases) {
    const std::string y = Yomi(c.anc);
    const unsigned char* a = U(y);
    const short n = static_cast<short>(y.size());
    // No row expects -1, so a test kind without a branch in the switch would fail instead of
    // passing by chance.
    short got = -1;
    switch (c.test) {
      case kMode1: got = CAnalysis::CatChkYomiYogenMode(a, n, c.c19, 1); break;
      case kMode2: got = CAnalysis::CatChkYomiYogenMode(a, n, c.c19, 2); break;
      case kMode3: got = CAnalysis::CatChkYomiYogenMode(a, n, c.c19, 3); break;
      case kKibo: got = CAnalysis::CatChkYomiYogenKibo(a, n, c.c19); break;
      case kTeido: got = CAnalysis::CatChkYomiYogenTeido(a, n, c.c19); break;
      case kKekka: got = CAnalysis::CatChkYomiYogenKekka(a, n, c.c19); break;
      // This check takes no c19, so the zeros in its rows have no effect.
      case kSahenKano: got = CAnalysis::CatChkYomiYogenSahenKano(a, n); break;
    }
    EXPECT_EQ(c.expected, got) << "test " << c.test << " " << y;
  }
}

// The codes pair up by distance: 2 and 4 for adjacent words become 3 and 5 when the first word
// lies a clause further away. The adjective check takes no particle and gives only 4 or 5 here.
TEST_F(CatYogenTest, ResultCodesOfAVerb) {
  Pair({u"ﾋﾄｶﾞ", 2, 2}, {u"ｶｸ", 1, 2});
  Rows(u"人", u"書");
  // An object-like particle: 2 for adjacent words, 3 otherwise.
  EXPECT_EQ(2, a_.CatChkYogenDosi(0x40000000));
  EXPECT_EQ(2, a_.CatChkYogenDosi(0x80000000)) << "ｶﾞ of a thing";
  EXPECT_EQ(4, a_.CatChkYogenKeiyo());
  // ｶﾞ of a person is the subject.
  KYO_TBL& first = a_.m_pKyoBuf[0];
  first.byHasImi = 1;
  // The start offset must match the place the bytes are copied to, 600 in both. With this data the
  // same ｶﾞ call that gave 2 above gives 4.
  first.wImiStart = 600;
  const BYTE person[] = {1, 16, 1};
  std::memcpy(a_.m_pCatBufL + 600, person, sizeof person);
  EXPECT_EQ(4, a_.CatChkYogenDosi(0x80000000));
  a_.m_pCatMng1->nAnsSet = ANS_A;  // a clause apart
  EXPECT_EQ(3, a_.CatChkYogenDosi(0x40000000));
  EXPECT_EQ(5, a_.CatChkYogenDosi(0x80000000));
  EXPECT_EQ(5, a_.CatChkYogenKeiyo());
}

// The check answers -1 for an entry that is refused, 0 for one that passes and 0x80 for one tied
// to the chosen slot. It takes the condition word by pointer because it can clear bits in it, so
// cond is loaded again wherever another condition is tried.
TEST_F(CatYogenTest, ConditionsOfAnEntry) {
  Pair({u"ﾔﾏｦ", 2, 2}, {u"ﾐﾙ", 1, 2});
  Rows(u"山", u"見");
  a_.m_nCatMatSide = 2;
  a_.m_nCatPass = 8;
  a_.m_dwCatExactHit = 1;
  DWORD cond = 0;
  EXPECT_EQ(0, a_.CatChkFukaReject(&cond)) << "a bare relation word";
  EXPECT_EQ(1u, a_.m_dwCatExactHit) << "touches nothing";
  cond = 0x40000000;
  EXPECT_EQ(0, a_.CatChkFukaReject(&cond));
  EXPECT_EQ(0u, a_.m_dwCatExactHit) << "the correction pass keeps the hit only with 0x10000";
  a_.m_nCatPass = 1;

  // A relation of the chosen slot only.
  cond = 0x40000400;
  EXPECT_EQ(0x80, a_.CatChkFukaReject(&cond));
  // Only the chosen slot changes between the two calls, which turns 0x80 into -1. It is put back
  // to 0 afterwards so that the later conditions don't depend on it.
  a_.m_nSelSlot[0] = 1;
  EXPECT_EQ(-1, a_.CatChkFukaReject(&cond)) << "another slot";
  a_.m_nSelSlot[0] = 0;
  // Without 0x200 the second word may have no prefix; with it one of the
  // words needs a numeral.
  Y().bySettouCode = 1;
  cond = 0x40000000;
  EXPECT_EQ(-1, a_.CatChkFukaReject(&cond));
  cond = 0x40000200;
  EXPECT_EQ(-1, a_.CatChkFukaReject(&cond));
  // The numeral on the first word is enough, although the prefix is on the second.
  X().bySuusiLen = 1;
  EXPECT_EQ(0, a_.CatChkFukaReject(&cond));
  Y().bySettouCode = 0;
  // Not in the dependency and case passes.
  cond = 0x40001000;
  a_.m_nCatPass = 7;
  EXPECT_EQ(-1, a_.CatChkFukaReject(&cond));
  a_.m_nCatPass = 1;
  EXPECT_EQ(0, a_.CatChkFukaReject(&cond));

  // ｼﾞﾃﾝ after a predicate is no attributive relation.
  Pair({u"ｶｸ", 1, 2}, {u"ｼﾞﾃﾝﾆ", 4, 4});
  a_.m_pKyoBuf[0].abyHin[15] = 0x04;
  cond = 0x40040000;
  EXPECT_EQ(0, a_.CatChkFukaReject(&cond));
  // The check passes the entry but takes 0x40000 out of the caller's word: 0x40040000 becomes
  // 0x40000000, which leaves the particle bit alone.
  EXPECT_EQ(0x40000000u, cond);
}

TEST_F(CatYogenTest, AttributiveForms) {
  const struct {
    const char* what;
    Clause x;
    // v15 goes into the first word's abyHinsi[15] and b15 into its abyFuzoClass[0]. The reading
    // can overrule both: ｶｲﾃﾀ fails with the same bytes that let ｶｸ pass, and ｶｸﾍﾞｷ passes with
    // b15 at 0.
    BYTE v15, b15;
    short expected;
  } cases[] = {
      {"an attributive ending", {u"ｶｸ", 1, 2}, 0x04, 0x10, 1},
      {"a conclusive class", {u"ｶｸ", 1, 2}, 0x04, 0x11, 0},
      {"ends ﾃﾀ", {u"ｶｲﾃﾀ", 1, 2}, 0x04, 0x10, 0},
      {"ends ﾍﾞｷ whatever its classes", {u"ｶｸﾍﾞｷ", 1, 2}, 0x04, 0x00, 1},
      {"ﾊ after a verb stem", {u"ｶｷﾊ", 1, 2}, 0x80, 0x10, 0},
  };
  for (const auto& c : cases) {
    Pair(c.x, {u"ﾋﾄ", 2, 2});
    X().abyHinsi[15] = c.v15;
    X().abyFuzoClass[0] = c.b15;
    EXPECT_EQ(c.expected, a_.CatChkYogenRentai(a_.m_pCatMng1)) << c.what;
  }
  Pair({u"ｶｲﾀ", 1, 2}, {u"ﾋﾄ", 2, 2});
  X().abyHinsi[15] = 0x04;
  EXPECT_EQ(1, a_.CatChkYogenRentaiKousei(a_.m_pCatMng1)) << "a plain past";
  Pair({u"ｶｲﾃﾓ", 1, 2}, {u"ﾋﾄ", 2, 2});
  X().abyHinsi[15] = 0x04;
  EXPECT_EQ(0, a_.CatChkYogenRentaiKousei(a_.m_pCatMng1));

  // The ancillary part starts after the six codes of ﾍﾞﾝｷｮｳ, where the voicing mark counts as a
  // code. This check wants the full ﾃﾞｷﾙ, whereas CatChkYomiYogenSahenKano also accepts the bare
  // ﾃﾞｷ.
  const struct {
    std::u16string x;
    short expected;
  } sahen[] = {{u"ﾍﾞﾝｷｮｳﾃﾞｷ", 0}, {u"ﾍﾞﾝｷｮｳﾃﾞｷﾙ", 1}, {u"ﾍﾞﾝｷｮｳ", 0}};
  for (const auto& c : sahen) {
    Pair({c.x, 6, 6}, {u"ﾋﾄ", 2, 2});
    EXPECT_EQ(c.expected, a_.CatChkYomiSahenSeigen(a_.m_pCatMng1)) << Yomi(c.x);
  }
}

TEST_F(CatYogenTest, DistantPredications) {
  // The first word's codes after its ending are noted whatever the answer.
  Reading(u"ｶｲﾃﾆｶｸ");
  KHSUB x{}, y{};
  // Four codes with the ending finished after two leave ﾃﾆ as the rest, hence the length 2 and the
  // pointer at m_pYomi + 2 below.
  Shape(x, 4, 1, 2);
  x.abyHinsi[15] = 0x04;
  Shape(y, 2, 1, 2);
  y.abyHinsi[15] = 0x02;
  const unsigned char* reading = a_.m_pYomi + 4;
  EXPECT_EQ(0, a_.CatChkFarYogenReject(&x, &y, reading)) << "a verb ending ﾆ before an adjective";
  EXPECT_EQ(2, a_.m_nCatPreLen);
  EXPECT_EQ(a_.m_pYomi + 2, a_.m_pCatPreYomi);
  y.abyHinsi[15] = 0x04;
  EXPECT_EQ(1, a_.CatChkFarYogenReject(&x, &y, reading));
  EXPECT_EQ(2, a_.m_nCatPreLen);

  const struct {
    std::u16string first, second;
    int xs, xe, ys;
    // An answer of 0 marks a pair that falls under an exception, 1 any other pair. ﾔﾏﾊ and ﾔﾏｶﾞ
    // before the same ｲﾅｲ differ only in the particle, ﾐﾗﾚﾙ and ﾐﾙ after ﾔﾏﾄ only in the verb
    // form.
    short expected;
  } cases[] = {
      {u"ﾔﾏﾊ", u"ｲﾅｲ", 2, 2, 1, 0},   {u"ﾔﾏｶﾞ", u"ｲﾅｲ", 2, 2, 1, 1},
      {u"ﾔﾏﾄ", u"ﾐﾗﾚﾙ", 2, 2, 2, 0},  {u"ﾔﾏﾄ", u"ﾐﾙ", 2, 2, 1, 1},
      {u"3", u"ｵｸ", 1, 1, 1, 0},       {u"ﾄﾅﾘ", u"ﾅｸﾅﾙ", 3, 3, 3, 0},
  };
  for (const auto& c : cases) {
    Reading(c.first + c.second);
    Shape(x, static_cast<int>(c.first.size()), c.xs, c.xe);
    // x and y are reused from the part above, so their class bytes are cleared and the readings
    // alone decide.
    x.abyHinsi[15] = 0;
    Shape(y, static_cast<int>(c.second.size()), c.ys, c.ys);
    y.abyHinsi[15] = 0;
    EXPECT_EQ(c.expected,
              a_.CatChkFarYogenReject(&x, &y, a_.m_pYomi + static_cast<int>(c.first.size())))
        << Yomi(c.first) << " " << Yomi(c.second);
  }
}

TEST_F(CatYogenTest, AParticleAPredicateFormLetsStand) {
  // ｶﾞ after the first word, an entry that wants ｦ, and a desire form
  // after the verb: ｶﾞ stands for ｦ.
  Pair({u"ﾐｽﾞｶﾞ", 3, 3}, {u"ﾉﾐﾀｲ", 1, 2});
  Rows(u"水", u"飲");
  Y().abyHinsi[15] = 0x04;
  Y().abyHinsi[19] = 0x40;
  a_.m_pKyoBuf[1].abyHin[15] = 0x04;
  a_.m_nCatMatSide = 2;
  DWORD found = 0;
  // The entry asks for 0x40000000, but the answer and found both carry 0x80000000, the particle
  // that really stands in the reading.
  EXPECT_EQ(0x80000000u, a_.CatChkYogenFuzokugo(0x40000000, &found));
  EXPECT_EQ(0x80000000u, found);
  Y().abyHinsi[19] = 0;
  EXPECT_EQ(0u, a_.CatChkYogenFuzokugo(0x40000000, &found)) << "no desire form without c19";

  // The whole check: ｦ before a verb is an object of adjacent words.
  Pair({u"ﾐｽﾞｦ", 3, 3}, {u"ﾉﾑ", 1, 2});
  Y().abyHinsi[15] = 0x04;
  // Cleared first, so that the 0x40000000 seen after the call must come from the call itself.
  a_.m_dwCatMatFlags = 0;
  EXPECT_EQ(2, a_.CatChkYogen(0x40000000));
  EXPECT_EQ(0x40000000u, a_.m_dwCatMatFlags);
  EXPECT_EQ(0, a_.CatChkYogen(0x20000000)) << "the entry wants ﾆ";
  // The same request gave 2 with side 2, so the match side alone turns it into 0.
  a_.m_nCatMatSide = 1;
  EXPECT_EQ(0, a_.CatChkYogen(0x40000000)) << "the first word's data names a predicate";
}

}  // namespace
