// The numeral-group pass: which groups apply, the kind a fixed member
// dictates, the retry of full-width digits as kanji, the id of a fraction,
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

// The three values of byte 13 give a clause its role in a group: a bare numeral, a counter, or a
// word that holds numeral and counter together.
const Pos kNumeralPos = {{13, 0x20}};
const Pos kCounterPos = {{13, 0x04}};
const Pos kNumDataPos = {{13, 0x40}};
constexpr BYTE kHomo43 = 0x01, kHomo22 = 0x02;

Clause Numeral(std::u16string r, std::u16string n) { return Clause(r, n, -1, -1, kNumeralPos); }
// The separator has an ordinary noun's value in byte 13, not one of the numeral values above, and
// so has 又は in the cases below.
Clause Sep() { return Clause(u"･", u"・", -1, -1, {{13, 0x80}}); }
Clause Counter(std::u16string r, std::u16string n, WORD id) {
  return Clause(r, n, -1, -1, kCounterPos, WordData().Homo({kHomo43}).Num(id).Encode());
}
// A word with numeral entries (一回, 三分の).
Clause NumData(std::u16string r, std::u16string n, WORD id, int stem = -1, int units = -1) {
  // For a word with a trailing mark, stem and units cut the mark off: ｲｯｶｲ､ with 4 and 2 has the
  // stem ｲｯｶｲ, written 一回.
  return Clause(r, n, stem, units, kNumDataPos, WordData().Homo({kHomo22}).Num(id).Encode());
}

class NumeralPassTest : public ContextTest {
 protected:
  // Prepares the pass so that a test can call one of its steps directly. Run goes through the
  // pass's own entry instead.
  void At(short pos) {
    Focus(pos);
    B().m_nPassKind = CBunmyaku::kPassNumeral;
  }
  short Run(short pos) {
    Focus(pos);
    return B().BunNumeralMain();
  }
};

// The group is looked for backwards from the clause in focus, and its size counts records,
// separators included: 一・二 is 3. In 一、二 the comma belongs to the first clause, so the size is 2. A
// repeated stem, 一回、一回, makes no group.
TEST_F(NumeralPassTest, WhichGroupsApply) {
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    short at;
    int applies;
    short members;
  } cases[] = {
      {"一・二", {Numeral(u"ｲﾁ", u"一"), Sep(), Numeral(u"ﾆ", u"二")}, 2, 1, 3},
      {"一、二", {Clause(u"ｲﾁ､", u"一、", 2, 1, kNumeralPos), Numeral(u"ﾆ", u"二")}, 1, 1, 2},
      {"一又は二", {Numeral(u"ｲﾁ", u"一"), Clause(u"ﾏﾀﾊ", u"又は", 2, 1, {{13, 0x80}}), Numeral(u"ﾆ", u"二")}, 2, 1, 3},
      {"a numeral alone", {Numeral(u"ﾆ", u"二")}, 0, 0, 0},
      {"a numeral right before its counter is the counter's",
       {Numeral(u"ｲﾁ", u"一"), Sep(), Numeral(u"ﾆ", u"二"), Counter(u"ｶｲ", u"回", 5)}, 2, 0, 0},
      {"二回・三回, the longest group (five records)",
       {Numeral(u"ﾆ", u"二"), Counter(u"ｶｲ", u"回", 5), Sep(), Numeral(u"ｻﾝ", u"三"), Counter(u"ｶｲ", u"回", 5)},
       4, 1, 5},
      {"two numeral-data words of one stem", {NumData(u"ｲｯｶｲ､", u"一回、", 5, 4, 2), NumData(u"ｲｯｶｲ", u"一回", 5)}, 1, 0, 0},
      {"two numeral-data words of two stems", {NumData(u"ｲｯｶｲ､", u"一回、", 5, 4, 2), NumData(u"ﾆｶｲ", u"二回", 5)}, 1, 1, 2},
      {"a separator after an ancillary reading", {Clause(u"ｲﾁﾉ", u"一の", 2, 1, kNumeralPos), Sep(), Numeral(u"ﾆ", u"二")}, 2, 0, 0},
      {"no role before the numeral", {Numeral(u"ｲﾁ", u"一"), Clause(u"ﾉ", u"の", 0, 0, {{16, 1}}), Numeral(u"ﾆ", u"二")}, 2, 0, 0},
  };
  for (const auto& c : cases) {
    Clauses(c.clauses);
    At(c.at);
    EXPECT_EQ(c.applies, B().BunNumChkApplicable()) << c.what;
    if (c.applies) {
      EXPECT_EQ(c.members, B().m_nGroupParNum) << c.what;
    }
  }
}

// The kinds are 1 kanji or kana, 2 full-width digits, 3 and 4 upper and lower case Roman numerals,
// 5 circled and 6 half-width digits; 0 is no numeral. A leading 第 is passed over, so 第２ is 2,
// while 第 alone is 0.
TEST_F(NumeralPassTest, KindsOfNotations) {
  const struct {
    std::u16string notation;
    short kind;
  } cases[] = {{u"１", 2}, {u"③", 5}, {u"Ⅱ", 3}, {u"ⅱ", 4}, {u"7", 6},   {u"七", 1},
               {u"何", 1}, {u"ゼロ", 1}, {u"第二", 1}, {u"第", 0}, {u"第２", 2}, {u"回", 0}};
  for (const auto& c : cases) {
    std::u16string n = c.notation;
    // The length is passed in bytes, two for each UTF-16 unit: 第２ gives 4.
    EXPECT_EQ(c.kind, CBunmyaku::BunNumGetSuusishu(reinterpret_cast<unsigned char*>(n.data()),
                                                  static_cast<short>(2 * n.size())))
        << std::string(n.begin(), n.end());
  }
}

// Both numerals are kanji already, so they stay without any dictionary. The numerals carry 0x30000
// and the separator between them 0x40000.
TEST_F(NumeralPassTest, PresentNumeralsOfOneKindAreKept) {
  Clauses({Numeral(u"ｲﾁ", u"一"), Sep(), Numeral(u"ﾆ", u"二")});
  EXPECT_EQ(16, Run(2));
  EXPECT_EQ(std::vector<DWORD>{0x30000}, Ids(0));
  EXPECT_EQ(std::vector<DWORD>{0x40000}, Ids(1));
  EXPECT_EQ(std::vector<DWORD>{0x30000}, Ids(2));
}

TEST_F(NumeralPassTest, ADigitInTheStemReadingDoesNotApply) {
  Clauses({Clause(u"1", u"１", -1, -1, kNumeralPos), Sep(), Numeral(u"ﾆ", u"二")});
  EXPECT_EQ(2, Run(2));
  EXPECT_TRUE(Ids(2).empty());
}

class NumeralExchangeTest : public NumeralPassTest {
 protected:
  // ﾆ can be written 二 or ② here, but there is no full-width ２. The two tests that follow depend
  // on that gap.
  void SetUp() override {
    Word(u"ｲﾁ", u"一", kNumeralPos);
    Word(u"ﾆ", u"二", kNumeralPos);
    Word(u"ﾆ", u"②", kNumeralPos);
    Install();
  }
};

TEST_F(NumeralExchangeTest, AFixedCircledNumberDictatesTheKind) {
  Clauses({Numeral(u"ｲﾁ", u"①"), Sep(), Numeral(u"ﾆ", u"二")});
  // The choice has to be entered before Run, which focuses the clause and builds the records from
  // it. Circled numbers are kind 5, so the search for ﾆ takes ② and not the earlier 二.
  engine_.bunGakuTbl[0] = 1;  // the user chose ①
  EXPECT_EQ(512, Run(2));
  EXPECT_EQ(5, B().m_nNumKind);
  EXPECT_EQ(1, B().m_nNumKindForced);
  EXPECT_EQ(u"①・②", Notation());
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x30000}), Ids(2));
}

TEST_F(NumeralExchangeTest, FullWidthDigitsThatFindNothingAreTriedAsKanji) {
  // The clause in focus sets kind 2 from its ２. No such word exists for ﾆ, so the search is
  // repeated with kind 1 and finds 二.
  Clauses({Numeral(u"ｲﾁ", u"一"), Sep(), Numeral(u"ﾆ", u"２")});
  EXPECT_EQ(512, Run(2));
  EXPECT_EQ(1, B().m_nNumKind) << "the kind fell back from full-width digits";
  EXPECT_EQ(u"一・二", Notation());
}

// The fraction 三分の settles the id as 1, and the word after it must have a different one. With 7 it
// is kept and the pass answers 16. With 1 it would have to be exchanged, but no dictionary word is
// installed, so the answer is 128.
TEST_F(NumeralPassTest, AFractionSharesId1AndTheCurrentClauseTakesAnother) {
  const struct {
    WORD current;
    short want;
  } cases[] = {{7, 16}, {1, 128}};
  for (const auto& c : cases) {
    Clauses({NumData(u"ｻﾝﾌﾞﾝﾉ", u"三分の", 1), NumData(u"ﾋﾄﾂ", u"一つ", c.current)});
    EXPECT_EQ(c.want, Run(1)) << "current id " << c.current;
    EXPECT_EQ(1, B().m_nNumBunya);
    EXPECT_EQ(1, B().m_nNumDecided);
  }
  // Only the last case is still in place here, the one where no exchange was found.
  EXPECT_TRUE(Ids(1).empty());
}

// A fixed member's id comes before the committed text's, and that before the id of the clause in
// focus. In the history 3, 5, 9 the 3 belongs to neither clause, so 5, the first entry that does,
// wins over 9.
TEST_F(NumeralPassTest, TheIdOfAFixedMemberOrOfTheCommittedText) {
  const struct {
    const char* what;
    WORD before, current;
    bool beforeFixed;
    std::vector<WORD> history;
    WORD want;
  } cases[] = {
      {"the first target's id", 5, 9, false, {}, 9},
      {"a fixed member's id", 5, 9, true, {}, 5},
      {"the id the committed text used last", 5, 9, false, {3, 5, 9}, 5},
  };
  for (const auto& c : cases) {
    Clauses({NumData(u"ｲｯｶｲ､", u"一回、", c.before, 4, 2), NumData(u"ﾆｶｲ", u"二回", c.current)});
    engine_.bunGakuTbl[0] = c.beforeFixed ? 1 : 0;
    // The memory pointer may be used only after this call has succeeded.
    ASSERT_EQ(1, B().BunInitPointer());
    BUN_BUNYA_DATA& m = *B().m_pBunyaData;
    m.sNumRirekiNum = static_cast<short>(c.history.size());
    for (size_t i = 0; i < c.history.size(); ++i) m.ausNumRireki[i] = c.history[i];
    At(1);
    // This step has to run first, because it determines the group whose members the id is then
    // taken from.
    ASSERT_EQ(1, B().BunNumChkApplicable()) << c.what;
    EXPECT_EQ(c.want, B().BunNumDecideBunyaNo()) << c.what;
  }
}

}  // namespace
