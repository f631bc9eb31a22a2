// The parallel-phrase pass: which phrases of two or three clauses apply and
// who the partner is, the present candidates that already share a field,
// and the exchanges over the scripted dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::WordData;

const Pos kNoun = {{13, 0x80}};
// The flags may be combined in one entry: 汽車 below carries both for field 60 and so counts for
// either pass.
constexpr BYTE kPrl = 0x02;  // a parallel entry
constexpr BYTE kNml = 0x01;  // a normal entry

// A clause of stem `stem` reading bytes and `units` notation units.
Clause C(std::u16string reading, std::u16string notation, int stem = -1, int units = -1,
         WordData d = WordData(), Pos pos = kNoun) {
  return Clause(std::move(reading), std::move(notation), stem, units, std::move(pos), d.Encode());
}

class ParallelPassTest : public ContextTest {
 protected:
  // Sets the pass up for the clause at pos as the driver does.
  void At(short pos) {
    // The steps of the pass read the pass kind, for example in the part-of-speech test, so it must
    // be set before one of them is called directly.
    Focus(pos);
    B().m_nPassKind = CBunmyaku::kPassParallel;
  }
};

// The partner is given as its distance back from the clause in focus: 1 when the joining particle
// or comma is part of the partner's clause, 2 when the separator is a clause of its own. も joins
// only if both clauses have it. X と X is refused by reading, so 記者 and 汽車, both ｷｼｬ, make no
// phrase.
TEST_F(ParallelPassTest, WhichPhrasesApplyAndWhoIsThePartner) {
  // Byte 12 tells the names apart, 0x80 for a family name and 0x40 for a given name. A family name
  // followed by a given name is one full name, so 田中 alone is not joined to the clause before it.
  const Pos kFamily = {{13, 0x80}, {12, 0x80}};
  const Pos kGiven = {{13, 0x80}, {12, 0x40}};
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    short at;
    int applies;
    short partner;
  } cases[] = {
      {"X と Y", {C(u"ｷｼｬﾄ", u"記者と", 3, 2), C(u"ﾃﾞﾝｼｬ", u"電車")}, 1, 1, 1},
      {"X や Y", {C(u"ｷｼｬﾔ", u"記者や", 3, 2), C(u"ﾃﾞﾝｼｬ", u"電車")}, 1, 1, 1},
      {"X とか Y", {C(u"ｷｼｬﾄｶ", u"記者とか", 3, 2), C(u"ﾃﾞﾝｼｬ", u"電車")}, 1, 1, 1},
      {"X、Y", {C(u"ｷｼｬ､", u"記者、", 3, 2), C(u"ﾃﾞﾝｼｬ", u"電車")}, 1, 1, 1},
      {"X の Y", {C(u"ｷｼｬﾉ", u"記者の", 3, 2), C(u"ﾃﾞﾝｼｬ", u"電車")}, 1, 0, 0},
      {"X・Y as three clauses", {C(u"ｷｼｬ", u"記者"), C(u"･", u"・"), C(u"ﾃﾞﾝｼｬ", u"電車")}, 2, 1, 2},
      {"X 又は Y", {C(u"ｷｼｬ", u"記者"), C(u"ﾏﾀﾊ", u"又は", 2, 1), C(u"ﾃﾞﾝｼｬ", u"電車")}, 2, 1, 2},
      {"X、Y with the comma a clause of its own", {C(u"ｷｼｬ", u"記者"), C(u"､", u"、"), C(u"ﾃﾞﾝｼｬ", u"電車")}, 2, 1, 2},
      {"XもYも", {C(u"ｷｼｬﾓ", u"記者も", 3, 2), C(u"ﾃﾞﾝｼｬﾓ", u"電車も", 3, 2)}, 1, 1, 1},
      {"XもY", {C(u"ｷｼｬﾓ", u"記者も", 3, 2), C(u"ﾃﾞﾝｼｬ", u"電車")}, 1, 0, 0},
      {"X と X", {C(u"ｷｼｬﾄ", u"記者と", 3, 2), C(u"ｷｼｬ", u"汽車")}, 1, 0, 0},
      {"X と a family name before a given name",
       {C(u"ｷｼｬﾄ", u"記者と", 3, 2), C(u"ﾀﾅｶ", u"田中", -1, -1, WordData(), kFamily),
        C(u"ﾀﾛｳ", u"太郎", -1, -1, WordData(), kGiven)},
       1, 0, 0},
      {"X と a family name alone",
       {C(u"ｷｼｬﾄ", u"記者と", 3, 2), C(u"ﾀﾅｶ", u"田中", -1, -1, WordData(), kFamily),
        C(u"ｶﾞ", u"が", -1, -1, WordData(), {{16, 0x01}})},
       1, 1, 1},
      {"a partner that fails the part-of-speech test",
       {C(u"ｷｼｬﾄ", u"記者と", 3, 2, WordData(), {{13, 0x80}, {10, 0x20}}), C(u"ﾃﾞﾝｼｬ", u"電車")},
       1, 0, 0},
  };
  for (const auto& c : cases) {
    Clauses(c.clauses);
    At(c.at);
    EXPECT_EQ(c.applies, B().BunPrlChkApplicable()) << c.what;
    // The partner's distance has a meaning only for a phrase that applies, so it is not checked
    // otherwise.
    if (c.applies) {
      EXPECT_EQ(c.partner, B().m_nPrlPartner) << c.what;
    }
  }
}

// Each clause's entries are read in order until a field outside the ranges. In the fifth case the
// partner has 60, 40, 50: 40 ends its list, so 50 is not seen and the common field is 60. In the
// fourth case 30 stands first in the current clause and hides its 50.
TEST_F(ParallelPassTest, PresentCandidatesThatShareAField) {
  const struct {
    const char* what;
    WordData cur, partner;
    short curKind, partnerKind;
    int want;
  } cases[] = {
      {"a common parallel field", WordData().Field(50, kPrl), WordData().Field(60, kPrl).Field(50, kPrl), 1, 1, 50},
      {"a target's entry without the parallel flag", WordData().Field(50, kNml), WordData().Field(50, kPrl), 1, 1, 0},
      {"a fixed clause's entries all count", WordData().Field(50, kNml), WordData().Field(50, kPrl), 2, 1, 50},
      {"a field outside the ranges ends the scan", WordData().Field(30, kPrl).Field(50, kPrl),
       WordData().Field(50, kPrl), 1, 1, 0},
      {"it ends only the partner's list", WordData().Field(50, kPrl).Field(60, kPrl),
       WordData().Field(60, kPrl).Field(40, kPrl).Field(50, kPrl), 1, 1, 60},
      {"field 72 is the last of the range", WordData().Field(72, kPrl), WordData().Field(72, kPrl), 1, 1, 72},
  };
  for (const auto& c : cases) {
    // The partner stands first in the text, but the records run backwards from the focus: record 0
    // is the current clause and record 1 the partner.
    Clauses({C(u"ｷｼｬﾄ", u"記者と", 3, 2, c.partner), C(u"ﾃﾞﾝｼｬ", u"電車", -1, -1, c.cur)});
    At(1);
    // This call also finds the partner that the comparison below works on.
    ASSERT_EQ(1, B().BunPrlChkApplicable()) << c.what;
    // The kinds are written straight into the records. Kind 2 is a fixed clause, whose entries
    // count even without the parallel flag.
    B().m_apParInfo[0]->nParKind = c.curKind;
    B().m_apParInfo[1]->nParKind = c.partnerKind;
    // Cleared so that a field found in an earlier case cannot pass for this one's result.
    B().m_byMatchBunya = 0;
    EXPECT_EQ(c.want != 0 ? 1 : 0, B().BunPrlMatchDefault()) << c.what;
    EXPECT_EQ(c.want, B().m_byMatchBunya) << c.what;
  }
  // Through the pass: both clauses keep their words and carry the field.
  Clauses({C(u"ｷｼｬﾄ", u"記者と", 3, 2, WordData().Field(50, kPrl)),
           C(u"ｶﾒﾗﾏﾝ", u"カメラマン", -1, -1, WordData().Field(50, kPrl))});
  At(1);
  EXPECT_EQ(16, B().BunParallelMain());
  // The low half 0x32 is the shared field 50. The high half is 2 for this pass, where the normal
  // pass writes 1 and the numeral pass 3.
  EXPECT_EQ(std::vector<DWORD>{0x20032}, Ids(0));
  EXPECT_EQ(std::vector<DWORD>{0x20032}, Ids(1));
}

class ParallelExchangeTest : public ParallelPassTest {
 protected:
  void SetUp() override {
    // Of all pairs of a ｷｼｬ word and a ﾃﾞﾝｼｬ word, only 汽車 and 電車 share a field, 60. The exchanges
    // below therefore have a single possible outcome.
    Word(u"ｷｼｬ", u"記者", kNoun, WordData().Field(50, kPrl).Encode());
    Word(u"ｷｼｬ", u"汽車", kNoun, WordData().Field(60, kPrl | kNml).Encode());
    Word(u"ﾃﾞﾝｼｬ", u"電車", kNoun, WordData().Field(60, kPrl).Encode());
    Word(u"ﾃﾞﾝｼｬ", u"伝写", kNoun, WordData().Field(61, kPrl).Encode());
    Install();
  }
};

// The present words have 50 and 61 and share nothing, so both have to change. The pass finds 60,
// or 0x3C, and marks both clauses as exchanged.
TEST_F(ParallelExchangeTest, BothTargetsAreExchangedForACommonField) {
  Clauses({C(u"ｷｼｬﾄ", u"記者と", 3, 2, WordData().Field(50, kPrl)),
           C(u"ﾃﾞﾝｼｬ", u"伝写", -1, -1, WordData().Field(61, kPrl))});
  At(1);
  EXPECT_EQ(512, B().BunParallelMain());
  EXPECT_EQ(u"汽車と電車", Notation());
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x2003C}), Ids(0));
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x2003C}), Ids(1));
  // Both records end as kind 2, the same value a clause chosen by the user has.
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
  EXPECT_EQ(2, B().m_apParInfo[1]->nParKind);
}

// The partner is two clauses back here, so the exchange has to reach over the separator to 記者.
TEST_F(ParallelExchangeTest, AThreeClausePhraseExchangesItsPartner) {
  Clauses({C(u"ｷｼｬ", u"記者", -1, -1, WordData().Field(50, kPrl)), C(u"･", u"・"),
           C(u"ﾃﾞﾝｼｬ", u"伝写", -1, -1, WordData().Field(61, kPrl))});
  At(2);
  EXPECT_EQ(512, B().BunParallelMain());
  EXPECT_EQ(u"汽車・電車", Notation());
  EXPECT_TRUE(Ids(1).empty()) << "the separator is left alone";
}

TEST_F(ParallelExchangeTest, AFixedPartnerChoosesTheTargetsCandidate) {
  // The partner chosen by the user keeps its word; all its entries count.
  Clauses({C(u"ｷｼｬﾄ", u"汽車と", 3, 2, WordData().Field(60, kNml)),
           C(u"ﾃﾞﾝｼｬ", u"伝写", -1, -1, WordData().Field(61, kPrl))});
  engine_.bunGakuTbl[0] = 1;
  At(1);
  // Focusing the clause turned the user's choice into kind 2. The rest of the test depends on it.
  ASSERT_EQ(2, B().m_apParInfo[1]->nParKind);
  EXPECT_EQ(512, B().BunParallelMain());
  EXPECT_EQ(u"汽車と電車", Notation());
  // The partner gets the field's id without the exchange mark, because its word was not replaced.
  EXPECT_EQ(std::vector<DWORD>{0x2003C}, Ids(0));
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x2003C}), Ids(1));
}

// The dictionary offers fields 50 and 60 for ｷｼｬ and has no word for ｶﾒﾗ, whose own field is 70.
// No pair agrees, so the pass answers 128 and both words stay without an id.
TEST_F(ParallelExchangeTest, NoCommonFieldChangesNothing) {
  Clauses({C(u"ｷｼｬﾄ", u"記者と", 3, 2, WordData().Field(50, kPrl)),
           C(u"ｶﾒﾗ", u"カメラ", -1, -1, WordData().Field(70, kPrl))});
  At(1);
  EXPECT_EQ(128, B().BunParallelMain());
  EXPECT_EQ(u"記者とカメラ", Notation());
  EXPECT_TRUE(Ids(0).empty());
}

}  // namespace
