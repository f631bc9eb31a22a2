// Recording a co-occurrence result: the two words land in word slots of
// both clauses' result records, with the relation code and level; the
// last vetoes (cancelled learned pairs, role bits of extension rows,
// lexical exceptions, compound conversion, no free slot); and the
// reordering of a side's table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_engine_fixture.h"
#include "ce/naka/cat_kh.h"
#include "ce/naka/cat_tng_mng.h"

namespace {

using cattest::Clause;
using cattest::Yomi;

class CatResultTest : public cattest::CatEngineTest {
 protected:
  // The pair ﾔﾏﾉ and ｶﾜ matched as 山 and 川, recorded into the first
  // side's B result and the second side's row result.
  void Match(short level = 2, short kind = 5) {
    Pair({u"ﾔﾏﾉ", 2, 2}, {u"ｶﾜ", 2, 2});
    Rows(u"山", u"川");
    a_.m_pKyoBuf[0].byFirst = 1;
    a_.m_pCatKh1 = a_.GetCat(ANS_B, 0);
    a_.m_pCatKh2 = a_.GetCat(ANS_ROW, 0);
    a_.m_nCatKh1Mode = 2;
    a_.m_nCatKh2Mode = 2;
    a_.m_nCatMatLevel = level;
    a_.m_nCatMatKind = kind;
  }
  static std::u16string WordOf(const CAT_KH* kh) { return kh->pTng->tango.wzHyoki; }
  static std::u16string Partner(const CAT_KH* kh) { return kh->pTng->wzHyoki2; }
};

TEST_F(CatResultTest, ARecordedResultLandsInBothClauses) {
  Match();
  EXPECT_EQ(1, a_.CatGetResult(0x25));
  const CAT_KH* kh1 = a_.m_pCatKh1;
  const CAT_KH* kh2 = a_.m_pCatKh2;
  ASSERT_NE(nullptr, kh1->pTng);
  ASSERT_NE(nullptr, kh2->pTng);
  EXPECT_EQ(1, kh1->nKind);
  EXPECT_EQ(1, kh2->nKind);
  EXPECT_EQ(u"山", WordOf(kh1));
  EXPECT_EQ(u"川", Partner(kh1));
  EXPECT_EQ(u"川", WordOf(kh2));
  EXPECT_EQ(u"山", Partner(kh2));
  EXPECT_EQ(100u, kh1->pTng->tango.dwInfo);
  EXPECT_EQ(a_.m_pCatMng1->pKoho, kh1->pTng->pKhsub);
  EXPECT_EQ(a_.m_pCatMng2->pKoho, kh2->pTng->pKhsub);
  EXPECT_EQ(0x01, kh1->pTng->byTngFlags) << "the first row of its lookup";
  EXPECT_EQ(0x00, kh2->pTng->byTngFlags);
  // The second answer set follows the first: the next clause's code and
  // the previous clause's code.
  EXPECT_EQ(0x25, kh1->nCode1);
  EXPECT_EQ(0x25, kh2->nCode3);
  EXPECT_EQ(0, kh1->nCode2);
  EXPECT_EQ(2, a_.m_nCatResult);

  // Recorded again the slots are reused.
  const CCatTng* slot = kh1->pTng;
  a_.m_pCatMng1->nAnsSet = ANS_A;
  EXPECT_EQ(1, a_.CatGetResult(0x26));
  EXPECT_EQ(slot, kh1->pTng);
  EXPECT_EQ(0x26, kh1->nCode2) << "a clause further away";
  EXPECT_EQ(0x26, kh2->nCode4);
}

TEST_F(CatResultTest, LearnedPairsTheUserCancelled) {
  Match(3);
  EXPECT_EQ(1, a_.CatGetResult(0x21));
  EXPECT_EQ(3, a_.m_nCatResult);
  EXPECT_EQ(0x03, a_.m_pCatKh1->pTng->byTngFlags) << "a level-3 match";
  EXPECT_EQ(0x02, a_.m_pCatKh2->pTng->byTngFlags);

  // Cancelled in either order: recorded as a stored pair the first time,
  // not at all once a result was recorded.
  for (const auto& order : {std::make_pair(u"山", u"川"), std::make_pair(u"川", u"山")}) {
    cancel_(order.first, order.second);
    Match(3);
    a_.m_nCatResult = 0;
    EXPECT_EQ(1, a_.CatGetResult(0x21));
    EXPECT_EQ(2, a_.m_nCatResult);
    EXPECT_EQ(0x01, a_.m_pCatKh1->pTng->byTngFlags);
    a_.m_pCatKh1->nCode1 = 0;
    EXPECT_EQ(2, a_.CatGetResult(0x22));
    EXPECT_EQ(0, a_.m_pCatKh1->nCode1) << "nothing recorded";
  }
}

TEST_F(CatResultTest, TheFirstWordIntoTheRowAnswersSlot) {
  Match();
  a_.m_nCatKh1Mode = 3;
  // The first side's record holds a word of the same notation: its own
  // slot is refilled.
  CAT_KH* kh1 = a_.m_pCatKh1;
  ASSERT_EQ(1, a_.m_aCatTng.Secure(&kh1->pTng));
  const std::u16string same = u"山", other = u"岳";
  std::memcpy(kh1->pTng->tango.wzHyoki, same.c_str(), 2 * sizeof(WCHAR));
  EXPECT_EQ(1, a_.CatGetResult(0x21));
  EXPECT_EQ(1, kh1->nKind);
  EXPECT_EQ(u"川", Partner(kh1));
  EXPECT_EQ(nullptr, a_.m_apCatTngRow[0]);

  // Another notation: the row answer's own slot takes the word.
  std::memcpy(kh1->pTng->tango.wzHyoki, other.c_str(), 2 * sizeof(WCHAR));
  EXPECT_EQ(3, a_.CatGetResult(0x21));
  EXPECT_EQ(2, kh1->nKind);
  EXPECT_EQ(u"岳", WordOf(kh1)) << "the record keeps its own word";
  ASSERT_NE(nullptr, a_.m_apCatTngRow[0]);
  EXPECT_EQ(u"山", std::u16string(a_.m_apCatTngRow[0]->tango.wzHyoki));
  // The row answer's flags add up over its results.
  a_.m_apCatTngRow[0]->byTngFlags = 0x02;
  EXPECT_EQ(3, a_.CatGetResult(0x21));
  EXPECT_EQ(0x03, a_.m_apCatTngRow[0]->byTngFlags);

  // Mode 1 leaves the first word's record as it was.
  a_.m_nCatKh1Mode = 1;
  kh1->nKind = 7;
  EXPECT_EQ(1, a_.CatGetResult(0x21));
  EXPECT_EQ(7, kh1->nKind);
}

TEST_F(CatResultTest, VetoesBeforeRecording) {
  // A first-word extension row matched as the second word.
  Match(2, 5);
  a_.m_pKyoBuf[1].byExt = 0x40;
  EXPECT_EQ(2, a_.CatGetResult(0x21));
  EXPECT_EQ(nullptr, a_.m_pCatKh2->pTng);
  a_.m_nCatMatKind = 1;
  EXPECT_EQ(1, a_.CatGetResult(0x21)) << "the key relations take every row";

  // The reading ﾀｯ of 足 with its stem and ending ends, on either side.
  const struct {
    Clause x, y;
    const char16_t *first, *second;
  } cases[] = {
      {{u"ﾀｯﾃ", 1, 2}, {u"ｶﾜ", 2, 2}, u"足", u"川"},
      {{u"ﾔﾏﾆ", 2, 2}, {u"ﾀｯﾃ", 1, 2}, u"山", u"足"},
  };
  for (const auto& c : cases) {
    Pair(c.x, c.y);
    Rows(c.first, c.second);
    EXPECT_EQ(1, a_.CatGetChkTable());
    EXPECT_EQ(2, a_.CatGetResult(0x21));
  }
  Pair({u"ﾀｯﾃ", 1, 2}, {u"ｶﾜ", 2, 2});
  Rows(u"達", u"川");
  EXPECT_EQ(0, a_.CatGetChkTable());

  // The word's notation and the rest of its clause exceed a notation.
  // (The first clause has ﾉ after 山's place.)
  Match();
  Row(0, std::u16string(100, u'山'), 100);
  EXPECT_EQ(2, a_.CatGetResult(0x21));
  Row(0, std::u16string(99, u'山'), 100);
  EXPECT_EQ(1, a_.CatGetResult(0x21));
}

TEST_F(CatResultTest, CompoundConversionKeepsNames) {
  Match();
  engine_.HenMode = 1;
  engine_.FukugougoTransKind = 1;
  // A family name and a given name, matched as words that are not names.
  A1().abyHinsi[13] = 0x80;
  A1().abyHinsi[12] = 0x80;
  A1().realln = 2;
  X().realln = 2;
  A2().abyHinsi[13] = 0x80;
  A2().abyHinsi[12] = 0x40;
  EXPECT_EQ(0, a_.CatGetChkFukugoHenkan());
  EXPECT_EQ(2, a_.CatGetResult(0x21));
  a_.m_nCatMatLevel = 3;
  EXPECT_EQ(1, a_.CatGetResult(0x21)) << "a learned pair is taken all the same";
  a_.m_nCatMatLevel = 2;
  for (short r : {0, 1}) a_.m_pKyoBuf[r].abyHin[13] = 0x80;
  a_.m_pKyoBuf[0].abyHin[12] = 0x80;
  a_.m_pKyoBuf[1].abyHin[12] = 0x40;
  EXPECT_EQ(1, a_.CatGetChkFukugoHenkan()) << "the rows are the names";
  engine_.FukugougoTransKind = 2;
  EXPECT_EQ(1, a_.CatGetChkFukugoHenkan()) << "places only";
}

TEST_F(CatResultTest, NoFreeSlotRecordsNothing) {
  Match();
  CCatTng* held[kCatTngCount] = {};
  for (int i = 0; i < kCatTngCount - 1; ++i) ASSERT_EQ(1, a_.m_aCatTng.Secure(&held[i]));
  // The second word takes the last slot; the first finds none, and the
  // second word's record is cleared with its slot given back.
  a_.m_pCatKh2->nCode4 = 9;
  EXPECT_EQ(2, a_.CatGetResult(0x21));
  EXPECT_EQ(0, a_.m_pCatKh2->nKind);
  EXPECT_EQ(0, a_.m_pCatKh2->nCode4);
  EXPECT_EQ(nullptr, a_.m_pCatKh2->pTng);
  EXPECT_EQ(0, a_.m_aCatTng.abyInUse[kCatTngCount - 1]);
  CCatTng* last = nullptr;
  ASSERT_EQ(1, a_.m_aCatTng.Secure(&last));
  EXPECT_EQ(2, a_.CatGetResult(0x21)) << "none for the second word";
}

TEST_F(CatResultTest, ReorderingASidesTable) {
  Word(u"ﾔﾏ", 1, u"山");
  Word(u"ﾔﾏ", 2, u"八間");
  Word(u"ﾔﾏ", 3, u"矢間");
  Install();
  const short first = Look(u"ﾔﾏ");
  ASSERT_EQ(3, RowCount(first));
  const short buf = a_.m_anKyoBufSide[0];

  // The B answer's recorded word goes to the front.
  CAT_KH* rec = a_.GetCat(ANS_B, 1);
  rec->nKind = 1;
  ASSERT_EQ(1, a_.m_aCatTng.Secure(&rec->pTng));
  rec->pTng->tango.dwInfo = 3;
  const std::u16string yama = u"矢間";
  std::memcpy(rec->pTng->tango.wzHyoki, yama.c_str(), 3 * sizeof(WCHAR));
  a_.m_pCatMng1->nKyoRowFirst = first;
  a_.CatGetTmpTngNum(1);
  EXPECT_EQ(3u, a_.m_pKyoBuf[first].dwWordInfo);
  EXPECT_EQ(1u, a_.m_pKyoBuf[first + 1].dwWordInfo);
  EXPECT_EQ(2u, a_.m_pKyoBuf[first + 2].dwWordInfo);
  EXPECT_EQ(first + 1, a_.m_pCatMng1->nKyoRowFirst);
  EXPECT_EQ(-1, a_.m_pKyoTbl[buf].nLookKind) << "never found again";
  Look(u"ﾔﾏ");
  EXPECT_NE(buf, a_.m_anKyoBufSide[0]) << "the reading is read again";

  // A word that is not in the table still moves the first row on.
  rec->pTng->tango.dwInfo = 9;
  a_.CatGetTmpTngNum(1);
  EXPECT_EQ(first + 2, a_.m_pCatMng1->nKyoRowFirst);

  // The answer's notation to the front.
  const short now = a_.CatBufSideRow(0);
  const std::u16string hachi = u"八間";
  std::memcpy(a_.m_pCatMng2->wzAnsHyoki, hachi.c_str(), 3 * sizeof(WCHAR));
  EXPECT_EQ(1, a_.CatGetFloatDefaultHyoki(0, a_.m_pCatMng2));
  EXPECT_EQ(2u, a_.m_pKyoBuf[now].dwWordInfo);
  EXPECT_EQ(now, a_.m_pCatMng1->nKyoRowFirst);
  EXPECT_EQ(0, a_.CatGetFloatDefaultHyoki(0, a_.m_pCatMng2)) << "already first";
}

TEST_F(CatResultTest, CandidateClassesOfAnAnswer) {
  const struct {
    BYTE b30, b32, b33, b34;
  } kohos[] = {{0x18, 0, 0, 0x08}, {0x10, 0, 0, 0}, {0x18, 2, 0x80, 0}};
  for (int k = 0; k < 3; ++k) {
    KHSUB& koho = a_.m_aKohoB[4][k];
    Shape(koho, 2, 2, 2);
    koho.abyHinsi[10] = kohos[k].b30;
    koho.abyHinsi[12] = kohos[k].b32;
    koho.abyHinsi[13] = kohos[k].b33;
    koho.abyHinsi[14] = kohos[k].b34;
  }
  EXPECT_EQ(0x03, a_.CatGetCatEnable(ANS_B, 4));
  a_.m_aKohoB[4][1].abyHinsi[14] = 0x08;
  a_.m_aKohoB[4][2].abyHinsi[14] = 0x08;
  EXPECT_EQ(0, a_.CatGetCatEnable(ANS_B, 4)) << "every candidate is left out";
}

}  // namespace
