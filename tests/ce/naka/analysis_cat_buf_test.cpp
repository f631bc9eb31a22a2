// The co-occurrence buffers: tables filed under their lookups and found
// again, the use order, erasing from its old end with the stores compacted
// and the offsets of the rows that move corrected, and locks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_fixture.h"

namespace {

using cattest::U;
using cattest::Yomi;

class CatBufTest : public cattest::CatTest {
 protected:
  // A lookup of `yomi` by the side: when no buffer holds its table, a table
  // of `rows` rows over `bytes` bytes is built in the work store and handed
  // to the buffers. Every row points at its own byte of the data, which
  // holds `mark`. Answers CatBufCheckReadDic's answer.
  short Look(short side, const std::u16string& yomi, int rows, int bytes, BYTE mark,
             short kind = 1, DWORD word = 0, BYTE hin14 = 0) {
    BYTE hin[kKkrHinLen] = {};
    hin[14] = hin14;
    const std::string y = Yomi(yomi);
    const short found = a_.CatBufCheckReadDic(side, U(y), hin, kind, 0, word);
    if (found == 0) return 0;
    std::memset(a_.m_pCatBufS, mark, bytes);
    for (int i = 0; i < rows; ++i) {
      KYO_TBL& r = a_.m_pKyoWork[i];
      r = KYO_TBL{};
      r.byRowState = 1;
      r.dwWordInfo = mark;
      r.wSysStart = r.wUsrStart = r.wImiStart = r.wDataStart = r.wHyokiStart =
          static_cast<WORD>(2 + i);
      r.nHyokiLen = 1;
    }
    a_.m_pKyoWork[rows] = KYO_TBL{};
    a_.m_pKyoWork[rows].byRowState = kKyoRowEnd;
    a_.CatBufFix(side);
    last_ = a_.CatBufSetKyoBufFromWork(side, static_cast<short>(rows + 1), static_cast<short>(bytes));
    a_.CatBufRemovable(side);
    return found;
  }
  // The side's table: every row's byte holds the mark and the table ends
  // after `rows` rows.
  void ExpectTable(short side, int rows, BYTE mark) {
    const short first = a_.CatBufSideRow(side);
    ASSERT_GE(first, 0) << "side " << side;
    for (int i = 0; i < rows; ++i) {
      const KYO_TBL& r = a_.m_pKyoBuf[first + i];
      ASSERT_NE(kKyoRowEnd, r.byRowState) << "row " << i;
      EXPECT_EQ(mark, r.dwWordInfo);
      ASSERT_LT(r.wSysStart, kCatBufLSize);
      EXPECT_EQ(mark, a_.m_pCatBufL[r.wSysStart]) << "row " << i << " follows its data";
    }
    EXPECT_EQ(kKyoRowEnd, a_.m_pKyoBuf[first + rows].byRowState);
  }
  const KYO_BUF& Buf(short side) { return a_.m_pKyoTbl[a_.m_anKyoBufSide[side]]; }

  short last_ = -1;
};

TEST_F(CatBufTest, TheFirstLookupTakesTheLeastRecentlyUsedBuffer) {
  EXPECT_EQ(1, Look(0, u"ﾔﾏ", 2, 10, 0x11));
  EXPECT_EQ(11, a_.m_anKyoBufSide[0]);
  EXPECT_EQ(11, a_.m_anKyoBufOrder[0]) << "moved to the front";
  for (int i = 1; i < kKyoBufCount; ++i) EXPECT_EQ(i - 1, a_.m_anKyoBufOrder[i]);
  EXPECT_EQ(1, last_);
  EXPECT_EQ(10, a_.m_wCatBufLUsed);
  EXPECT_EQ(3, a_.m_nKyoBufUsed) << "two rows and the terminator";
  ExpectTable(0, 2, 0x11);

  // The same lookup again finds it, from another side too.
  EXPECT_EQ(1, Look(1, u"ｶﾜ", 1, 6, 0x22));
  EXPECT_EQ(0, Look(1, u"ﾔﾏ", 2, 10, 0x33));
  EXPECT_EQ(11, a_.m_anKyoBufSide[1]);
  EXPECT_EQ(11, a_.m_anKyoBufOrder[0]);
  ExpectTable(1, 2, 0x11);
  EXPECT_EQ(16, a_.m_wCatBufLUsed) << "nothing was read again";
}

TEST_F(CatBufTest, WhatALookupIsFiledUnder) {
  ASSERT_EQ(1, Look(0, u"ﾔﾏ", 1, 4, 0x11, 1, 0, 0x00));
  EXPECT_EQ(0, Look(0, u"ﾔﾏ", 1, 4, 0x22, 1, 0, 0x08)) << "bit 0x08 of filter byte 14 is ignored";
  EXPECT_EQ(1, Look(0, u"ﾔﾏ", 1, 4, 0x22, 1, 0, 0x04)) << "other bits count";
  EXPECT_EQ(1, Look(0, u"ﾔﾏ", 1, 4, 0x33, 2)) << "another lookup kind";
  ASSERT_EQ(1, Look(0, u"ﾔﾏ", 1, 4, 0x44, 3, 7));
  EXPECT_EQ(0, Look(0, u"ﾔﾏ", 1, 4, 0x44, 3, 7));
  EXPECT_EQ(1, Look(0, u"ﾔﾏ", 1, 4, 0x55, 3, 8)) << "a lookup by another word";
  ExpectTable(0, 1, 0x55);

  // A reading of 32 codes or more is filed as ｦ.
  const std::u16string longer(32, u'ｱ');
  ASSERT_EQ(1, Look(0, longer, 1, 4, 0x66));
  EXPECT_EQ(Yomi(u"ｦ"), reinterpret_cast<const char*>(Buf(0).szYomi));
  EXPECT_EQ(1, Look(0, longer, 1, 4, 0x66)) << "found again only by ｦ";
  EXPECT_EQ(0, Look(0, u"ｦ", 1, 4, 0x66));
}

TEST_F(CatBufTest, ANewTableErasesTheOldestAndTheRestMovesDown) {
  ASSERT_EQ(1, Look(0, u"ｱ", 3, 2500, 0xA1));
  const short a = a_.m_anKyoBufSide[0];
  ASSERT_EQ(1, Look(1, u"ｲ", 4, 2000, 0xB2));
  const short b = a_.m_anKyoBufSide[1];
  EXPECT_EQ(4500, a_.m_wCatBufLUsed);
  EXPECT_EQ(2500, a_.m_pKyoTbl[b].nDataOff);
  EXPECT_EQ(4, a_.m_pKyoTbl[b].nRow);

  ASSERT_EQ(1, Look(0, u"ｳ", 2, 4000, 0xC3));
  EXPECT_EQ(0, last_) << "a buffer had to go";
  EXPECT_EQ(-1, a_.m_pKyoTbl[a].nRow) << "the least recently used";
  EXPECT_EQ(0, a_.m_pKyoTbl[b].nDataOff);
  EXPECT_EQ(0, a_.m_pKyoTbl[b].nRow);
  ExpectTable(1, 4, 0xB2);
  ExpectTable(0, 2, 0xC3);
  EXPECT_EQ(2000, Buf(0).nDataOff);
  EXPECT_EQ(6000, a_.m_wCatBufLUsed);
  EXPECT_EQ(8, a_.m_nKyoBufUsed);
  EXPECT_EQ(1, Look(1, u"ｱ", 1, 4, 0xD4)) << "the erased table is read again";
}

TEST_F(CatBufTest, ErasingTheHighestRunOnlyLowersTheMarks) {
  ASSERT_EQ(1, Look(0, u"ｱ", 3, 100, 0xA1));
  ASSERT_EQ(1, Look(1, u"ｲ", 2, 50, 0xB2));
  const short b = a_.m_anKyoBufSide[1];
  EXPECT_EQ(1, a_.CatBufArrangeKyoBuf(b));
  EXPECT_EQ(1, a_.CatBufArrangeKyoTbl(b));
  EXPECT_EQ(100, a_.m_wCatBufLUsed);
  EXPECT_EQ(4, a_.m_nKyoBufUsed);
  ExpectTable(0, 3, 0xA1);
  EXPECT_EQ(0, a_.CatBufArrangeKyoBuf(b)) << "nothing left to give back";

  // Erasing by reading gives the bytes back but not the rows.
  ASSERT_EQ(1, Look(1, u"ｳ", 2, 50, 0xC3));
  EXPECT_EQ(1, a_.CatBufEraseGak(U(Yomi(u"ｱ"))));
  EXPECT_EQ(50, a_.m_wCatBufLUsed);
  EXPECT_EQ(7, a_.m_nKyoBufUsed);
  ExpectTable(1, 2, 0xC3);
  EXPECT_EQ(0, a_.CatBufEraseGak(U(Yomi(u"ｱ"))));
}

TEST_F(CatBufTest, LockedBuffersStay) {
  ASSERT_EQ(1, Look(0, u"ｱ", 2, 4000, 0xA1));
  a_.CatBufFix(0);
  ASSERT_EQ(1, Look(1, u"ｲ", 2, 4000, 0xB2));
  a_.CatBufFix(1);
  // No unlocked buffer can make room: the new table is not kept and the
  // side has none.
  ASSERT_EQ(1, Look(2, u"ｳ", 2, 1000, 0xC3));
  EXPECT_EQ(0, last_);
  EXPECT_EQ(-1, a_.CatBufSideRow(2));
  ExpectTable(0, 2, 0xA1);
  ExpectTable(1, 2, 0xB2);
  EXPECT_EQ(8000, a_.m_wCatBufLUsed);

  // When the matcher is done every lock goes and the oldest can be erased.
  a_.CatBufCheckUsing();
  ASSERT_EQ(1, Look(2, u"ｳ", 2, 1000, 0xC3));
  EXPECT_EQ(0, last_);
  ExpectTable(2, 2, 0xC3);
  ExpectTable(1, 2, 0xB2);
}

// The matcher holds one side's first row while the other side looks up
// its table; when that lookup erases a buffer below, the held row follows
// its table, and a row of the erased table names none.
TEST_F(CatBufTest, ASidesHeldFirstRowFollowsItsTableWhenABufferBelowIsErased) {
  ASSERT_EQ(1, Look(2, u"ｱ", 3, 4000, 0xA1));
  ASSERT_EQ(1, Look(0, u"ｲ", 2, 3000, 0xB2));
  a_.CatBufFix(0);
  a_.m_pCatMng1->nKyoRowFirst = a_.CatBufSideRow(0);
  a_.m_pCatMng2->nKyoRowFirst = a_.CatBufSideRow(2);
  ASSERT_EQ(4, a_.m_pCatMng1->nKyoRowFirst);
  ASSERT_EQ(0, a_.m_pCatMng2->nKyoRowFirst);

  ASSERT_EQ(1, Look(1, u"ｳ", 2, 2000, 0xC3));
  ASSERT_EQ(0, last_) << "the table of ｱ had to go";
  EXPECT_EQ(0, a_.CatBufSideRow(0));
  EXPECT_EQ(a_.CatBufSideRow(0), a_.m_pCatMng1->nKyoRowFirst);
  EXPECT_EQ(0xB2u, a_.m_pKyoBuf[a_.m_pCatMng1->nKyoRowFirst].dwWordInfo);
  EXPECT_EQ(-1, a_.m_pCatMng2->nKyoRowFirst) << "it lay in the erased table";
  ExpectTable(0, 2, 0xB2);

  // Erasing the highest run: a row held in it names no table; one below
  // stays.
  a_.m_pCatMng2->nKyoRowFirst = a_.CatBufSideRow(1);
  a_.CatBufRemovable(0);
  const short top = a_.m_anKyoBufSide[1];
  ASSERT_EQ(1, a_.CatBufArrangeKyoTbl(top));
  EXPECT_EQ(-1, a_.m_pCatMng2->nKyoRowFirst);
  EXPECT_EQ(0, a_.m_pCatMng1->nKyoRowFirst);
}

TEST_F(CatBufTest, EveryBufferLocked) {
  ASSERT_EQ(1, Look(0, u"ｱ", 1, 10, 0xA1));
  for (int i = 0; i < kKyoBufCount; ++i) a_.m_pKyoTbl[i].nLock = 1;
  EXPECT_EQ(1, Look(1, u"ｲ", 1, 10, 0xB2));
  EXPECT_EQ(-1, a_.CatBufSideRow(1)) << "no buffer for the new table";
  ExpectTable(0, 1, 0xA1);
  EXPECT_EQ(10, a_.m_wCatBufLUsed);
}

TEST_F(CatBufTest, TwelveBuffersInUseOrder) {
  for (int i = 0; i < kKyoBufCount; ++i)
    ASSERT_EQ(1, Look(0, std::u16string(1, static_cast<char16_t>(u'ｱ' + i)), 1, 10,
                      static_cast<BYTE>(i + 1)));
  EXPECT_EQ(120, a_.m_wCatBufLUsed);
  // A thirteenth reading takes the buffer of the first.
  const short first = a_.m_anKyoBufOrder[kKyoBufCount - 1];
  ASSERT_EQ(1, Look(0, u"ﾝ", 1, 10, 0x77));
  EXPECT_EQ(first, a_.m_anKyoBufSide[0]);
  EXPECT_EQ(120, a_.m_wCatBufLUsed);
  EXPECT_EQ(0, Look(1, u"ｲ", 1, 10, 0x02));
  ExpectTable(1, 1, 0x02);
  EXPECT_EQ(1, Look(1, u"ｱ", 1, 10, 0x01)) << "the first reading is gone";
  for (int i = 0; i < kKyoBufCount; ++i) {
    EXPECT_EQ(i, a_.CatBufGetRank(a_.m_anKyoBufOrder[i]));
  }
}

}  // namespace
