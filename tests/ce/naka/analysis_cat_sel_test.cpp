// The co-occurrence selection: its state steps, the priorities that move
// the selected slot to a slot whose clauses are related, the relations
// that count, and the competition of two relations for one clause.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_fixture.h"
#include "ce/naka/cat_kh.h"
#include "ce/naka/cat_tng_mng.h"

namespace {

class CatSelTest : public cattest::CatTest {
 protected:
  CatSelTest() {
    // The dependency selection chose slot 2, with slot 1 beside it.
    a_.m_nSelSlot[0] = 2;
    a_.m_nSelSlot[1] = 1;
    a_.m_nSelRouteBest[0] = 2;
    a_.m_nSelRouteBest[1] = -1;
    a_.m_nSelRouteSecond[0] = 1;
    a_.m_nSelRouteSecond[1] = -1;
    for (short r = 0; r < kRouteCount; ++r) {
      a_.m_nCatSavedBest[r] = a_.m_nSelRouteBest[r];
      a_.m_nCatSavedSecond[r] = a_.m_nSelRouteSecond[r];
    }
    a_.m_nCatSavedSel[0] = 2;
  }
  // A word with the notation in the result of clause `set` of the slot.
  CAT_KH* Related(short set, short slot, const std::u16string& hyoki, short code3, short code1 = 0) {
    CAT_KH* c = a_.GetCat(set, slot);
    c->nKind = 1;
    c->nCode3 = code3;
    c->nCode1 = code1;
    EXPECT_EQ(1, a_.m_aCatTng.Secure(&c->pTng));
    std::memset(c->pTng->tango.wzHyoki, 0, sizeof c->pTng->tango.wzHyoki);
    std::memcpy(c->pTng->tango.wzHyoki, hyoki.data(), hyoki.size() * sizeof(WCHAR));
    return c;
  }
};

TEST_F(CatSelTest, WithoutARelationTheDependencyChoiceStays) {
  a_.m_nCatSelState = 2;
  a_.CatSelMain();
  EXPECT_EQ(2, a_.m_nSelSlot[0]);
  EXPECT_EQ(1, a_.m_nSelSlot[1]);
  EXPECT_EQ(2, a_.m_nSelRouteBest[0]);
  // Clauses 1-2, 2-3 and 1-3 were tried; the next step starts again.
  EXPECT_EQ(2, a_.m_nCatSelState);
}

TEST_F(CatSelTest, TheFirstStepAfterAResetOnlyArmsTheMachine) {
  a_.m_nCatSelState = 0x1000;
  a_.CatSelMain();
  EXPECT_EQ(0x1001, a_.m_nCatSelState);
  a_.CatSelMain();
  EXPECT_EQ(2, a_.m_nCatSelState) << "clauses 2-3, nothing related";
  EXPECT_EQ(2, a_.m_nSelSlot[0]);
}

TEST_F(CatSelTest, ARelatedSlotIsSelected) {
  // A relation of clause 3 of slot 5 (the other route).
  Related(ANS_ROW, 5, u"川", 0x14);
  a_.CatSelSet(1);
  EXPECT_EQ(5, a_.m_nSelSlot[0]);
  EXPECT_EQ(5, a_.m_nSelRouteBest[1]);
  EXPECT_EQ(-1, a_.m_nSelSlot[1]) << "its clause 3 has a result";

  // Equal priorities: the lower slot.
  Related(ANS_ROW, 6, u"河", 0x14);
  a_.m_nSelSlot[0] = 2;
  a_.CatSelSet(1);
  EXPECT_EQ(5, a_.m_nSelSlot[0]);

  // A result without a relation to the clause before adds no mark.
  a_.GetCat(ANS_ROW, 5)->nCode3 = 0;
  a_.GetCat(ANS_ROW, 6)->nCode3 = 0;
  a_.m_nSelSlot[0] = 2;
  a_.CatSelSet(1);
  EXPECT_EQ(2, a_.m_nSelSlot[0]);
}

TEST_F(CatSelTest, ACodeWithBit0x80CountsOnlyWithTheSameWordInTheReferenceSlot) {
  // Clause 1's reference is the saved selected slot 2.
  Related(ANS_A, 5, u"山", 0x81);
  CAT_KH* ref = Related(ANS_A, 2, u"山", 0x11);
  EXPECT_TRUE(a_.CatSelCounts(ANS_A, 5, 0x81));
  ref->pTng->tango.wzHyoki[0] = u'川';
  EXPECT_FALSE(a_.CatSelCounts(ANS_A, 5, 0x81));
  EXPECT_TRUE(a_.CatSelCounts(ANS_A, 5, 0x11)) << "a code without the bit";
  EXPECT_TRUE(a_.CatSelCounts(ANS_ROW, 5, 0x81)) << "clause 3 always";
  EXPECT_FALSE(a_.CatSelCounts(ANS_B, 7, 0x11)) << "clause 2 of a route's last slot";
}

TEST_F(CatSelTest, TheRelationThatWinsAClause) {
  // Slots 1 and 2 end alike; clause 2 of slot 1 is related to clause 1
  // (level 2) and clause 2 of slot 2 to clause 3 (level 1).
  Related(ANS_B, 1, u"山", 0x12);
  Related(ANS_B, 2, u"岳", 0, 0x11);
  EXPECT_EQ(1, a_.CatSelChkOr(ANS_B, ANS_ROW, 1, 2)) << "the stronger level";
  a_.GetCat(ANS_B, 2)->nCode1 = 0x13;
  EXPECT_EQ(-1, a_.CatSelChkOr(ANS_B, ANS_ROW, 1, 2));
  a_.GetCat(ANS_B, 2)->nCode1 = 0x02;
  EXPECT_EQ(-1, a_.CatSelChkOr(ANS_B, ANS_ROW, 1, 2)) << "an equal level with 0x10 wins";

  // A word that gives way to a competitor of its route.
  for (const std::u16string w : {u"会", u"住"}) {
    a_.GetCat(ANS_B, 1)->pTng->tango.wzHyoki[0] = w[0];
    EXPECT_EQ(1, a_.CatSelChkOr(ANS_B, ANS_ROW, 1, 2));
  }
  // No relation with earlier clauses at all.
  a_.GetCat(ANS_B, 1)->pTng->tango.wzHyoki[0] = u'山';
  a_.GetCat(ANS_B, 1)->nCode3 = 0;
  a_.GetCat(ANS_B, 2)->nCode1 = 0;
  EXPECT_EQ(0, a_.CatSelChkOr(ANS_B, ANS_ROW, 1, 2));
}

}  // namespace
