// The auxiliary-verb and formal-noun replacements over the real analyser
// and a scripted dictionary: which row a clause takes, what the clause
// before must be, and the learned flags that turn a row down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/context_fixture.h"
#include "ce/naka/rep_tables.h"

namespace {

using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::UserPos;

// Each pair names a byte of the 20-byte part-of-speech vector and the bits set in it. Both pairs
// are needed: bit 0x80 of byte 15 is shared by other godan verbs of these tests, and byte 17 tells
// the row.
const Pos kGodanMa = {{15, 0x80}, {17, 0x01}};
const Pos kNoun = {{13, 0x80}};

class AuxFmlTest : public ContextTest {
 protected:
  // The three words share one reading and one part of speech, so nothing but the order of the rows
  // and the learned flags decides between them.
  void ItadaWords() {
    Word(u"ｲﾀﾀﾞ", u"いただ", UserPos(23));
    Word(u"ｲﾀﾀﾞ", u"頂", UserPos(23));
    Word(u"ｲﾀﾀﾞ", u"戴", UserPos(23));
    Install();
  }
  // The auxiliary-verb step for the clause at `pos`, as the replacement
  // step runs it.
  short Aux(short pos) {
    // The order matters: Focus puts the clause into m_apParInfo[0], then the row data are set up,
    // then the common check must answer 1 before the main step runs. The check is an EXPECT
    // because ASSERT macros cannot be used in a function that returns a value.
    Focus(pos);
    B().RepCommonInitSpdData();
    EXPECT_EQ(1, B().RepCommonChk());
    return B().RepAuxVerbMain();
  }
  short Fml(short pos) {
    Focus(pos);
    B().RepCommonInitSpdData();
    EXPECT_EQ(1, B().RepCommonChk());
    return B().RepFormalNounMain();
  }
};

// The flags are indexed by row: with none set いただ wins, with 9 set 頂, with 9 and 10 set 戴. The
// notation shown at the start always differs from the row that should win, so an exchange has to
// happen in each case.
TEST_F(AuxFmlTest, ItadakuAfterATeFormTakesTheFirstUnflaggedRowOfItsReading) {
  ItadaWords();
  const struct {
    std::vector<int> flagged;
    const char16_t* want;
  } cases[] = {{{}, u"読んでいただく"}, {{9}, u"読んで頂く"}, {{9, 10}, u"読んで戴く"}};
  for (const auto& c : cases) {
    // The clause shows 戴 unless 戴 is the row that should win.
    const std::u16string shown = c.flagged.size() == 2 ? u"頂" : u"戴";
    Clauses({{u"ﾖﾝﾃﾞ", u"読んで", 1, 1, kGodanMa}, {u"ｲﾀﾀﾞｸ", shown + u"く", 4, 1, UserPos(23)}});
    // The flags are written through m_pBunLearn, so a failure here must stop the test before the
    // loop below uses the pointer.
    ASSERT_EQ(1, B().BunInitPointer());
    for (int p : c.flagged) B().m_pBunLearn->abyAuxCancel[p] = 1;
    EXPECT_EQ(CBunmyaku::kResExchanged, Aux(1));
    EXPECT_EQ(5, CBunmyaku::RepCommonGetIndex(B().m_apnSpdIndex[0], 0xB2)) << "ｲ starts at いた";
    EXPECT_EQ(c.want, Notation());
    // The id is 0x400005 whichever of the three rows wins; it does not tell the notations apart.
    EXPECT_EQ(0x400005u, Ids(1).back());
    // Kind 2 is no longer a target: BunDicSetCondition refuses such a record outside the division,
    // so later dictionary passes leave the replaced clause as it is.
    EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
    for (int p : c.flagged) B().m_pBunLearn->abyAuxCancel[p] = 0;
  }
}

// The answer is kResFits instead of kResExchanged, but the clause gets the same id and the same
// kind as after an exchange, so later passes treat both alike.
TEST_F(AuxFmlTest, AClauseAlreadyShowingTheRowIsMarkedAndLeft) {
  ItadaWords();
  Clauses({{u"ﾖﾝﾃﾞ", u"読んで", 1, 1, kGodanMa}, {u"ｲﾀﾀﾞｸ", u"いただく", 4, 3, UserPos(23)}});
  EXPECT_EQ(CBunmyaku::kResFits, Aux(1));
  EXPECT_EQ(u"読んでいただく", Notation());
  EXPECT_EQ(std::vector<DWORD>{0x400005u}, Ids(1));
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
}

TEST_F(AuxFmlTest, TheFirstClauseWithNothingBeforeItIsNotReplaced) {
  ItadaWords();
  Clauses({{u"ｲﾀﾀﾞｸ", u"頂く", 4, 1, UserPos(23)}});
  EXPECT_EQ(0, Aux(0));
  EXPECT_EQ(u"頂く", Notation());
  EXPECT_EQ(nullptr, B().m_pCurRepPack);
  // A committed clause before it counts.
  Committed({{u"ﾖﾝﾃﾞ", u"読んで", 1, 1, kGodanMa}});
  // ﾖﾝﾃﾞ is 4 bytes, as the voicing mark counts as one, and its stem is 1. The 3 bytes left, ﾝﾃﾞ,
  // are the ancillary reading that makes the committed clause a te-form.
  engine_.KAI_WordInfo[0].FuzoYomiLen = 3;
  Clauses({{u"ｲﾀﾀﾞｸ", u"頂く", 4, 1, UserPos(23)}});
  EXPECT_EQ(CBunmyaku::kResExchanged, Aux(0));
  EXPECT_EQ(u"いただく", Notation());
}

TEST_F(AuxFmlTest, AWrongKindOfVerbOrAMissingWordLeavesTheClause) {
  // An ichidan verb of reading ｲﾀﾀﾞｸ fits none of the godan rows, and the
  // rows of ｲﾀﾀﾞｹ sort after it.
  ItadaWords();
  // Reading, notation and stem are those of the cases that succeed; only UserPos(33) in place of
  // 23 differs, so the kind of verb alone turns the rows down.
  Clauses({{u"ﾖﾝﾃﾞ", u"読んで", 1, 1, kGodanMa}, {u"ｲﾀﾀﾞｸ", u"頂く", 4, 1, UserPos(33)}});
  EXPECT_EQ(0, Aux(1));
  EXPECT_EQ(u"読んで頂く", Notation());
  EXPECT_TRUE(Ids(1).empty());
}

TEST_F(AuxFmlTest, ARowWhoseWordTheDictionaryLacksIsPassedOver) {
  // 戴 is the only word installed. Row 9 fails for want of its word and row 10 by its flag, so the
  // search has to go on past two different kinds of refusal.
  Word(u"ｲﾀﾀﾞ", u"戴", UserPos(23));
  Install();
  Clauses({{u"ﾖﾝﾃﾞ", u"読んで", 1, 1, kGodanMa}, {u"ｲﾀﾀﾞｸ", u"頂く", 4, 1, UserPos(23)}});
  ASSERT_EQ(1, B().BunInitPointer());
  B().m_pBunLearn->abyAuxCancel[10] = 1;  // 頂 turned down
  EXPECT_EQ(CBunmyaku::kResExchanged, Aux(1)) << "いただ is not a word: 戴 is next";
  EXPECT_EQ(u"読んで戴く", Notation());
}

// The context of the clause before, each check on its own.
TEST(AuxFmlContext, WhatTheClauseBeforeMustBe) {
  auto y = [](const char16_t* kana) { return quibtest::Yomi(kana); };
  auto pos = [](const Pos& p) {
    std::vector<BYTE> v(20, 0);
    ctxtest::SetPos(v.data(), p);
    return v;
  };
  const Pos sahenVerb = {{15, 0x28}};
  const Pos ichidan = UserPos(33);
  const struct {
    const char* what;
    // The checks are static and take only the byte length of the ancillary reading, its bytes and
    // the part of speech of the clause before, so they run without clauses or a dictionary. A
    // length of 0 stands for a bare stem.
    int (*check)(short, const unsigned char*, const BYTE*);
    const char16_t* fuzo;
    Pos p;
    int want;
  } cases[] = {
      {"あげる after a noun with して", CBunmyaku::RepAuxChkPreElse, u"ｼﾃ", kNoun, 1},
      {"あげる after a verb with た", CBunmyaku::RepAuxChkPreElse, u"ﾀ", kGodanMa, 0},
      {"あげる after 読んで", CBunmyaku::RepAuxChkPreElse, u"ﾝﾃﾞ", kGodanMa, 1},
      {"あげる after a noun with で", CBunmyaku::RepAuxChkPreElse, u"ﾃﾞ", kNoun, 0},
      {"いただく after a sahen noun alone", CBunmyaku::RepAuxChkPreItada, u"", {{13, 0x40}}, 1},
      {"いただく after させて", CBunmyaku::RepAuxChkPreItada, u"ｻｾﾃ", kGodanMa, 1},
      {"いただく after a noun with に", CBunmyaku::RepAuxChkPreItada, u"ﾆ", kNoun, 0},
      {"もの after 読んだ", CBunmyaku::RepFmlChkPreMono, u"ﾝﾀﾞ", kGodanMa, 1},
      {"もの after 書いた", CBunmyaku::RepFmlChkPreMono, u"ｲﾀ", {{15, 0x80}, {17, 0x40}}, 0},
      {"よう after 見", CBunmyaku::RepFmlChkPreYou, u"", ichidan, 0},
      {"よう after the し of a sahen verb", CBunmyaku::RepFmlChkPreYou, u"ｼ", sahenVerb, 0},
      {"よう after 見る", CBunmyaku::RepFmlChkPreYou, u"ﾙ", ichidan, 1},
  };
  for (const auto& c : cases) {
    const std::string f = y(c.fuzo);
    const std::vector<BYTE> v = pos(c.p);
    EXPECT_EQ(c.want, c.check(static_cast<short>(f.size()),
                              reinterpret_cast<const unsigned char*>(f.c_str()), v.data()))
        << c.what;
  }
  const std::vector<BYTE> sahen = pos({{13, 0x40}});
  const std::vector<BYTE> godan = pos(kGodanMa);
  // This check gets the length alone, not the reading: a sahen noun passes only with nothing
  // behind it, and one byte is enough to refuse it.
  EXPECT_EQ(1, CBunmyaku::RepAuxChkPreItas(0, sahen.data()));
  EXPECT_EQ(0, CBunmyaku::RepAuxChkPreItas(1, sahen.data()));
  EXPECT_EQ(0, CBunmyaku::RepAuxChkPreDeki(1, godan.data()));
  // Two bytes behind a godan verb pass where one does not, while the sahen noun on the next line
  // needs none.
  EXPECT_EQ(1, CBunmyaku::RepAuxChkPreDeki(2, godan.data()));
  EXPECT_EQ(1, CBunmyaku::RepAuxChkPreDeki(0, sahen.data()));
}

class FormalNounTest : public AuxFmlTest {
 protected:
  void SetUp() override {
    Word(u"ｺﾄ", u"こと", UserPos(1));
    Word(u"ｺﾄ", u"事", UserPos(1));
    Word(u"ﾖｳ", u"よう", UserPos(39));
    Word(u"ﾖｳ", u"様", UserPos(39));
    Install();
  }
};

TEST_F(FormalNounTest, OnlyAClauseSplitOffTheOneBeforeTakesAFormalNoun) {
  // Never split: no replacement.
  Clauses({{u"ﾖﾑ", u"読む", 1, 1, kGodanMa}, {u"ｺﾄ", u"事", -1, -1, kNoun}});
  // The clauses and the dictionary are the same as in the next case; only the division ids are
  // absent, so they are what permits the replacement.
  EXPECT_EQ(0, Fml(1));
  EXPECT_EQ(u"読む事", Notation());
  // The two halves of a division: こと, the first row of ｺﾄ.
  Clauses({{u"ﾖﾑ", u"読む", 1, 1, kGodanMa, {}, {0x1000001}},
           {u"ｺﾄ", u"事", -1, -1, kNoun, {}, {0x2000001}}});
  EXPECT_EQ(CBunmyaku::kResExchanged, Fml(1));
  EXPECT_EQ(u"読むこと", Notation());
  EXPECT_EQ(0x500002u, Ids(1).back());
  // After a boundary change whose recorded length is the two clauses'.
  Clauses({{u"ﾖﾑ", u"読む", 1, 1, kGodanMa}, {u"ｺﾄ", u"事", -1, -1, kNoun}});
  ASSERT_EQ(1, B().BunInitPointer());
  B().m_nMgrState = kEditKugiri;
  // ﾖﾑ and ｺﾄ are 2 bytes each, so 4 is the length of the two clauses together. The 3 set further
  // down misses it by one and must refuse.
  B().m_pKugirimaeInfo->nYomiLen = 4;
  EXPECT_EQ(CBunmyaku::kResExchanged, Fml(1));
  B().m_pKugirimaeInfo->nYomiLen = 3;
  // The clauses are set anew because the exchange above has already turned 事 into こと.
  Clauses({{u"ﾖﾑ", u"読む", 1, 1, kGodanMa}, {u"ｺﾄ", u"事", -1, -1, kNoun}});
  EXPECT_EQ(0, Fml(1)) << "another length";
  B().m_nMgrState = kEditEmpty;
}

TEST_F(FormalNounTest, YouAfterAnIchidanStemOrTheShiOfASahenVerbIsNeverReplaced) {
  const struct {
    const char16_t* reading;
    const char16_t* notation;
    int stem;
    Pos pos;
    const char16_t* want;
  } cases[] = {{u"ﾐ", u"見", 1, UserPos(33), u"見様"},
               {u"ﾍﾝｶﾝｼ", u"変換し", 4, {{15, 0x28}, {13, 0x40}}, u"変換し様"},
               {u"ﾐﾙ", u"見る", 1, UserPos(33), u"見るよう"}};
  for (const auto& c : cases) {
    // The stem's notation is one character for 見 and two for 変換. Both clauses carry division ids,
    // so the split condition holds in every row and the clause before decides; 見る is the
    // counterexample that is replaced.
    Clauses({{c.reading, c.notation, c.stem, c.stem == 1 ? 1 : 2, c.pos, {}, {0x1000001}},
             {u"ﾖｳ", u"様", -1, -1, UserPos(39), {}, {0x2000008}}});
    Fml(1);
    EXPECT_EQ(c.want, Notation()) << quibtest::Yomi(c.reading);
  }
}

}  // namespace
