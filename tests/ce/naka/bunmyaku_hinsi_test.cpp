// The part-of-speech replacement over the real analyser and a scripted
// dictionary: which context asks for which part of speech, the clause
// that already has it, the learned cancel, and the exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/context_fixture.h"
#include "ce/naka/rep_data_ex.h"
#include "ce/naka/rep_learn.h"
#include "ce/naka/rep_tables.h"
#include "platform/mstring.h"

namespace {

using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::UserPos;

const Pos kNoun = {{13, 0x80}};
const Pos kSahenNoun = {{13, 0x40}};

class HinsiStepTest : public ContextTest {
 protected:
  // The step for the clause at `pos`, as the driver runs it.
  short Step(short pos) {
    Focus(pos);
    B().RepCommonInitSpdData();
    return B().RepHinsiMain();
  }
};

TEST_F(HinsiStepTest, ANounBeforeWoSuruBecomesASahenNounOnlyWhenItsStemIsListed) {
  Word(u"ｼｷ", u"指揮", UserPos(9));
  Word(u"ﾍﾞﾝｷｮｳ", u"勉強", UserPos(9));
  Install();
  Clauses({{u"ﾍﾞﾝｷｮｳｦｽﾙ", u"便凶をする", 6, 2, kNoun}});
  EXPECT_NE(CBunmyaku::kResExchanged, Step(0));
  EXPECT_EQ(u"便凶をする", Notation());
  Clauses({{u"ｼｷｦｽﾙ", u"式をする", 2, 1, kNoun}});
  EXPECT_EQ(CBunmyaku::kResExchanged, Step(0));
  EXPECT_EQ(u"指揮をする", Notation());
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x300009}), Ids(0));
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
  EXPECT_EQ(0x40, engine_.WordInfo[0].HinsiInfo[13] & 0x40);
}

TEST_F(HinsiStepTest, AClauseThatAlreadyHasThePartOfSpeechIsMarkedWithoutASearch) {
  Install();  // no word at all: a search would find nothing
  Clauses({{u"ｼｷｦｽﾙ", u"指揮をする", 2, 2, kSahenNoun}});
  EXPECT_EQ(CBunmyaku::kResFits, Step(0));
  EXPECT_EQ(std::vector<DWORD>{0x300009}, Ids(0));
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
  // A noun that stays a noun keeps the clause open to the other passes.
  Clauses({{u"ｱﾒｶﾞ", u"雨が", 2, 1, kNoun}});
  EXPECT_EQ(CBunmyaku::kResFits, Step(0));
  EXPECT_EQ(std::vector<DWORD>{0x20000000 | 0x300000 | 254}, Ids(0));
  EXPECT_EQ(1, B().m_apParInfo[0]->nParKind);
}

TEST_F(HinsiStepTest, TheLastClauseIsTriedAsASentenceFinalParticleButNotAfterAnOpeningBracket) {
  Word(u"ﾈ", u"ね", UserPos(42));
  Install();
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    const char16_t* want;
  } cases[] = {
      {"after a clause", {{u"ｿﾚｶﾞ", u"それが", 2, 2}, {u"ﾈ", u"値"}}, u"それがね"},
      {"before a comma",
       {{u"ｿﾚｶﾞ", u"それが", 2, 2}, {u"ﾈ､", u"値、", 1, 1}, {u"ｿﾗ", u"空"}},
       u"それがね、空"},
      {"after (", {{u"(", u"("}, {u"ﾈ", u"値"}}, u"(値"},
      {"after a comma", {{u"ｿﾚ､", u"それ、", 2, 2}, {u"ﾈ", u"値"}}, u"それ、値"},
      {"not the last clause", {{u"ｿﾚｶﾞ", u"それが", 2, 2}, {u"ﾈ", u"値"}, {u"ｿﾗ", u"空"}}, u"それが値空"},
  };
  for (const auto& c : cases) {
    Clauses(c.clauses);
    Step(1);
    EXPECT_EQ(c.want, Notation()) << c.what;
    const bool replaced = std::u16string(c.want).find(u'ね') != std::u16string::npos;
    EXPECT_EQ(replaced, Ids(1) == (std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x300000 | 42})) << c.what;
  }
}

TEST_F(HinsiStepTest, ANounThatEndsInTheSOfASahenVerbBeforeNagaraBecomesTheSahenNoun) {
  Word(u"ｲﾝｻﾂ", u"印刷", UserPos(9));
  Install();
  // 印刷しながら read as ｲﾝｻﾂｼ + ﾅｶﾞﾗ. A noun reaches this check only with
  // its information bit 11/0x01, which the noun check before it leaves.
  Clauses({{u"ｲﾝｻﾂｼﾅｶﾞﾗ", u"印刷紙ながら", 5, 3, {{13, 0x80}, {11, 0x01}}}});
  EXPECT_EQ(CBunmyaku::kResExchanged, Step(0));
  EXPECT_EQ(u"印刷しながら", Notation());
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x300009}), Ids(0));
  EXPECT_EQ(5, engine_.WordInfo[0].FuzoYomiLen + 0) << "ｼﾅｶﾞﾗ";
  // A sahen verb already read as ｲﾝｻﾂ + ｼﾅｶﾞﾗ is left as it is.
  Clauses({{u"ｲﾝｻﾂｼﾅｶﾞﾗ", u"印刷しながら", 4, 2, {{15, 0x20}}}});
  EXPECT_EQ(CBunmyaku::kResFits, Step(0));
  EXPECT_EQ(std::vector<DWORD>{0x20000000 | 0x300009}, Ids(0));
}

TEST_F(HinsiStepTest, ACancelledStemIsMarkedAndLeft) {
  Word(u"ｼｷ", u"指揮", UserPos(9));
  Install();
  Clauses({{u"ｼｷｦｽﾙ", u"式をする", 2, 1, kNoun}});
  Focus(0);
  // The rule reader's learned cancels: a cancel of the stem for any
  // part-of-speech replacement.
  B().m_pRepData = new CRepDataEx(&engine_, &analysis_, &B());
  B().m_pRepLearn->RepLrnAddCancelData(RepYomi{0xBC, 0xB7, 0}, RepHyoki{0}, 0x3016);
  EXPECT_EQ(CBunmyaku::kResNotApplicable, Step(0));
  EXPECT_EQ(u"式をする", Notation());
  EXPECT_EQ(std::vector<DWORD>{0x40000000 | 0x300000 | 9}, Ids(0));
}

TEST_F(HinsiStepTest, ACounterAfterANumeral) {
  Word(u"ﾎﾝ", u"本", UserPos(22));
  Install();
  Clauses({{u"ｻﾝ", u"三", -1, -1, {{13, 0x20}}}, {u"ﾎﾝｦ", u"翻を", 2, 1}});
  EXPECT_EQ(CBunmyaku::kResExchanged, Step(1));
  EXPECT_EQ(u"三本を", Notation());
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x300000 | 22}), Ids(1));
}

TEST_F(HinsiStepTest, ASuffixFollowsANounOfTheDictionaryButNoClauseItLacks) {
  Word(u"ﾄﾞﾉ", u"殿", UserPos(21));
  Install();
  const struct {
    const char* what;
    Clause before;
    DWORD word;  // the word number of the clause before
    const char16_t* want;
  } cases[] = {
      {"after a noun", {u"ﾀﾅｶ", u"田中"}, 100, u"田中殿に"},
      // A particle typed alone, or a reading no word covers, carries the
      // noun class only as the segmentation's default.
      {"after a clause of no word", {u"ﾊ", u"は"}, 0x80000000, u"はどのに"},
      {"after a plain clause of the editing code", {u"ﾊ", u"は"}, 0x84000000, u"はどのに"},
  };
  for (const auto& c : cases) {
    Clauses({c.before, {u"ﾄﾞﾉﾆ", u"どのに", 3, 2}});
    engine_.WordInfo[0].TangoNo = c.word;
    Step(1);
    EXPECT_EQ(c.want, Notation()) << c.what;
  }
}

TEST_F(HinsiStepTest, AFormWithTsuAfterPurposeOrDirectionIsTheVerbOfMotion) {
  // 言う comes first under the stem い, and its forms with っ read as 行く's
  // do; the purpose's に after a continuative, a noun's へ and a noun's に
  // or まで that names no person ask for the verb of motion. Another clause
  // before leaves the word as it is.
  Word(u"ｲ", u"言", UserPos(31));  // the wa row
  Word(u"ｲ", u"行", UserPos(23));  // the ka rows, 行く's among them
  Install();
  const Pos kContinuative = {{15, 0x40}};
  const Pos kTsuForm = {{15, 0x80}, {17, 0x88}, {18, 0x98}};
  const Pos kSurname = {{12, 0x80}, {13, 0x80}};
  const Pos kAdverb = {{14, 0x80}};
  const Clause said{u"ｲｯﾀ", u"言った", 1, 1, kTsuForm};
  const struct {
    const char* what;
    Clause before;
    std::vector<BYTE> codes;  // the semantic codes of the clause before
    Clause verb;
    const char16_t* want;
  } cases[] = {
      {"a continuative and に", {u"ﾐﾆ", u"見に", 1, 1, kContinuative}, {}, said, u"見に行った"},
      {"a noun and へ", {u"ｴｷﾍ", u"駅へ", 2, 1}, {}, {u"ｲｯﾃ", u"言って", 1, 1, kTsuForm},
       u"駅へ行って"},
      {"a noun and に", {u"ｴｷﾆ", u"駅に", 2, 1}, {}, said, u"駅に行った"},
      {"a person and に", {u"ｶﾚﾆ", u"彼に", 2, 1}, {0x10, 0x20}, said, u"彼に言った"},
      {"a noun and まで", {u"ｴｷﾏﾃﾞ", u"駅まで", 2, 1}, {}, said, u"駅まで行った"},
      {"a person and まで", {u"ｶﾚﾏﾃﾞ", u"彼まで", 2, 1}, {0x10, 0x20}, said, u"彼まで言った"},
      {"a surname and に", {u"ｽｽﾞｷﾆ", u"鈴木に", 3, 2, kSurname}, {}, said, u"鈴木に言った"},
      {"an adverb and に", {u"ｽｸﾞﾆ", u"すぐに", 3, 2, kAdverb}, {}, said, u"すぐに言った"},
      {"a verb and ように", {u"ﾐﾙﾖｳﾆ", u"見るように", 1, 1, kContinuative}, {}, said,
       u"見るように言った"},
      {"a noun and と", {u"ｿｳﾄ", u"そうと", 2, 2}, {}, said, u"そうと言った"},
      {"a form without っ", {u"ﾐﾆ", u"見に", 1, 1, kContinuative}, {},
       {u"ｲｲﾏｽ", u"言います", 1, 1, {{15, 0x80}, {17, 0x80}}}, u"見に言います"},
  };
  for (const auto& c : cases) {
    Clauses({c.before, c.verb});
    HTBL2& before = engine_.WordInfo[0];
    std::copy(c.codes.begin(), c.codes.end(), before.TangoExt);
    before.TangoFlag = static_cast<BYTE>(c.codes.size());
    Step(1);
    EXPECT_EQ(c.want, Notation()) << c.what;
  }
}

TEST_F(HinsiStepTest, TheFormsOwnAncillaryWordsOfGoingAskForTheVerbOfMotion) {
  // くる and みる after the te-form and an ある or ない of experience after
  // the past and こと speak of going, alone or after a clause that says
  // nothing; a clause before that gives 言う an object, a quotation, a
  // person addressed or a manner keeps it, as do くれる, the set phrase
  // 言ってみれば and a こと that no ある or ない follows.
  Word(u"ｲ", u"言", UserPos(31));
  Word(u"ｲ", u"行", UserPos(23));
  Install();
  const Pos kTsuForm = {{15, 0x80}, {17, 0x88}, {18, 0x98}};
  const Pos kAdverb = {{14, 0x80}};
  const Pos kVerb = {{15, 0x80}};
  auto said = [&](const char16_t* yomi, const char16_t* notation) {
    return Clause{yomi, notation, 1, 1, kTsuForm};
  };
  const Clause came = said(u"ｲｯﾃｷﾏｼﾀ", u"言ってきました");
  const Clause tried = said(u"ｲｯﾃﾐﾀｲ", u"言ってみたい");
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    short verb;  // the clause of the verb
    const char16_t* want;
    std::vector<BYTE> codes = {};  // the semantic codes of the clause before
  } cases[] = {
      {"てきました alone", {came}, 0, u"行ってきました"},
      {"てくる alone", {said(u"ｲｯﾃｸﾙ", u"言ってくる")}, 0, u"行ってくる"},
      {"てこない alone", {said(u"ｲｯﾃｺﾅｲ", u"言ってこない")}, 0, u"行ってこない"},
      {"てみたい alone", {tried}, 0, u"行ってみたい"},
      {"てきました after ので", {{u"ﾓﾗｯﾀﾉﾃﾞ", u"もらったので", 2, 2, kVerb}, came}, 1,
       u"もらったので行ってきました"},
      {"てみたい after a time noun", {{u"ｺﾝﾄﾞ", u"今度", 3, 2}, tried}, 1, u"今度行ってみたい"},
      {"たこと before ない", {said(u"ｲｯﾀｺﾄ", u"言ったこと"), {u"ﾅｲ", u"ない", 2, 2}}, 0,
       u"行ったことない"},
      {"たことが before あります",
       {said(u"ｲｯﾀｺﾄｶﾞ", u"言ったことが"), {u"ｱﾘﾏｽ", u"あります", 2, 1, kVerb}}, 0,
       u"行ったことがあります"},
      {"てくれた", {said(u"ｲｯﾃｸﾚﾀ", u"言ってくれた")}, 0, u"言ってくれた"},
      {"てみれば", {said(u"ｲｯﾃﾐﾚﾊﾞ", u"言ってみれば")}, 0, u"言ってみれば"},
      {"てこそ", {said(u"ｲｯﾃｺｿ", u"言ってこそ")}, 0, u"言ってこそ"},
      {"たことは before 本当", {said(u"ｲｯﾀｺﾄﾊ", u"言ったことは"), {u"ﾎﾝﾄｳ", u"本当", 4, 2}}, 0,
       u"言ったことは本当"},
      {"たこと last", {said(u"ｲｯﾀｺﾄ", u"言ったこと")}, 0, u"言ったこと"},
      {"an object with を", {{u"ﾓﾝｸｦ", u"文句を", 3, 2}, came}, 1, u"文句を言ってきました"},
      {"a quotation with と", {{u"ｽｷﾀﾞﾄ", u"好きだと", 2, 1}, tried}, 1, u"好きだと言ってみたい"},
      {"a quotation with とも", {{u"ﾔﾒﾀｲﾄﾓ", u"辞めたいとも", 2, 2, kVerb}, came}, 1,
       u"辞めたいとも言ってきました"},
      {"a quotation with なんて", {{u"ﾊﾞｶﾅﾝﾃ", u"馬鹿なんて", 3, 2}, tried}, 1, u"馬鹿なんて言ってみたい"},
      {"a person addressed with に", {{u"ｶﾚﾆ", u"彼に", 2, 1}, came}, 1, u"彼に言ってきました", {0x10, 0x20}},
      {"the manner adverb alone", {{u"ｿｳ", u"そう", 2, 2, kAdverb}, tried}, 1, u"そう言ってみたい"},
  };
  for (const auto& c : cases) {
    Clauses(c.clauses);
    if (c.verb > 0) {
      HTBL2& before = engine_.WordInfo[c.verb - 1];
      std::copy(c.codes.begin(), c.codes.end(), before.TangoExt);
      before.TangoFlag = static_cast<BYTE>(c.codes.size());
    }
    Step(c.verb);
    EXPECT_EQ(c.want, Notation()) << c.what;
  }
}

TEST(HinsiSame, WhichBitsHoldEachNumber) {
  const struct {
    BYTE number;
    int index;
    BYTE bit;
  } cases[] = {{9, 13, 0x40},  {9, 15, 0x20},  {14, 14, 0x80}, {19, 13, 0x02},  {21, 13, 0x08},
               {22, 13, 0x04}, {33, 15, 0x40}, {42, 14, 0x04}, {254, 13, 0x01}, {255, 15, 0x80}};
  for (const auto& c : cases) {
    BYTE pos[20] = {};
    EXPECT_EQ(0, CBunmyaku::RepHinChkIsHinsiSame(c.number, pos)) << int{c.number};
    pos[c.index] = c.bit;
    EXPECT_EQ(1, CBunmyaku::RepHinChkIsHinsiSame(c.number, pos)) << int{c.number};
  }
  BYTE noun[20] = {};
  noun[13] = 0x80;
  EXPECT_EQ(0, CBunmyaku::RepHinChkIsHinsiSame(1, noun)) << "a number no check gives";
}

}  // namespace
