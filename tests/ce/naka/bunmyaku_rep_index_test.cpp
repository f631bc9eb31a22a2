// The built-in replacement tables, their sorted views and the speed
// indexes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/rep_tables.h"
#include "platform/mstring.h"
#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::ContextTest;

int Len(const unsigned char* s) { return static_cast<int>(std::strlen(reinterpret_cast<const char*>(s))); }
int Units(const WCHAR* s) {
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// Every row: the lengths agree with the texts, the substitute's reading is
// a prefix of the condition, the first and last rows are empty, and the
// named constants are the row's fields.
TEST(RepTables, RowsAreConsistentAndBetweenEmptyRows) {
  struct Table {
    const REP_PACK* rows;
    int count;
    BYTE cyt;
  } tables[] = {{RepAuxPack, kRepAuxRows, 2}, {RepFmlPack, kRepFmlRows, 2}, {RepDivPack, kRepDivRows, 4}};
  for (const Table& t : tables) {
    EXPECT_EQ(0, t.rows[0].wType);
    EXPECT_EQ(nullptr, t.rows[0].ucCYm);
    EXPECT_EQ(0, t.rows[t.count - 1].wType);
    EXPECT_EQ(nullptr, t.rows[t.count - 1].ucCYm);
    for (int i = 1; i < t.count - 1; ++i) {
      const REP_PACK& r = t.rows[i];
      SCOPED_TRACE(i);
      EXPECT_NE(0, r.wType);
      EXPECT_EQ(t.cyt, r.byCYT);
      EXPECT_EQ(Len(r.ucCYm), r.nCYmL);
      EXPECT_LE(r.nSYmL, r.nCYmL);
      EXPECT_GE(r.ucCYm[0], 0xB1);
      EXPECT_LE(r.ucCYm[0], 0xDC);
      // The でき division rows name the terminator as a third unit.
      const int units = Units(r.wcSHy);
      EXPECT_TRUE(r.nSHyL == 2 * units || (t.rows == RepDivPack && r.nSHyL == 2 * units + 2));
    }
  }
  EXPECT_EQ(RepAuxPack[10].wcSHy, wcSHy_1005_02);
  EXPECT_EQ(std::u16string(u"頂"), std::u16string(wcSHy_1005_02));
  EXPECT_EQ(std::string("\xB2\xC0\xC0\xDE"), reinterpret_cast<const char*>(ucCYm_1005_02.bytes));
  EXPECT_EQ(5, wType_1005_02);
  EXPECT_EQ(23, bySHn_1005_02);
  EXPECT_EQ(21, bySHn_2009_01);
  EXPECT_EQ(1, bySHn_2009_02);
  EXPECT_EQ(6, nSHyL_F005_03);
  EXPECT_EQ(3, byRGL_F028_01);
  EXPECT_EQ(0x0C, byRIf_F003_06);
  EXPECT_EQ(RepDivPack[14].byRIf, byRIf_F003_06);
}

// The reading lists: their sizes, ascending order and closing null.
TEST(RepTables, ReadingListsAreAscendingAndClosed) {
  struct List {
    const unsigned char* const* entries;
    int count;
  } lists[] = {{RepHinNounToMeisa, 74}, {RepHinNounSetubiNG, 7}, {RepHinAdvToMeisa, 12},
               {RepHinNounToSettou, 16}, {RepHinToAdv, 5},       {RepHinNounToMeisa2, 1},
               {RepHinNounToMeisa3, 10}, {RepHinNounToMeisa4, 31}, {RepHinNounToItidan, 1}};
  for (const List& l : lists) {
    EXPECT_EQ(nullptr, l.entries[0]);
    for (int i = 1; i <= l.count; ++i) {
      ASSERT_NE(nullptr, l.entries[i]) << i;
      if (i > 1) {
        EXPECT_EQ(1, yystrcmp(l.entries[i], l.entries[i - 1])) << i;
      }
    }
    EXPECT_EQ(nullptr, l.entries[l.count + 1]);
  }
}

class RepIndexTest : public ContextTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(1, B().BunInitPointer());
    B().RepCommonInitSpdData();
  }
  // The table row at each sorted position 1 to count-2 of a view.
  static std::vector<int> SortedPositions(const REP_PACK* const* view, const REP_PACK* table,
                                          int count) {
    std::vector<int> out(count - 1, 0);
    for (int p = 1; p < count - 1; ++p) out[view[p] - table] = p;
    out.erase(out.begin());
    return out;
  }
};

TEST_F(RepIndexTest, SortedViewsGiveTheTablesSortedPositions) {
  const CBunmyaku& b = B();
  // Row 1 to 20 and row 1 to 24: their sorted positions.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 15, 16, 19, 20, 9, 10, 11, 12, 13, 14, 5, 6, 7, 8, 17, 18}),
            SortedPositions(b.m_apAuxPack, RepAuxPack, kRepAuxRows));
  EXPECT_EQ((std::vector<int>{9, 10, 3, 4, 5, 6, 23, 24, 18, 19, 20, 13, 14, 15, 16, 17, 21, 22, 1,
                              2, 11, 12, 7, 8}),
            SortedPositions(b.m_apFmlPack, RepFmlPack, kRepFmlRows));
  EXPECT_EQ(&RepAuxPack[0], b.m_apAuxPack[0]);
  EXPECT_EQ(&RepAuxPack[21], b.m_apAuxPack[21]);
  EXPECT_EQ(&RepFmlPack[25], b.m_apFmlPack[25]);
  // The three rows of ｲﾀﾀﾞ keep いただ, 頂, 戴.
  EXPECT_EQ(std::u16string(u"いただ"), std::u16string(b.m_apAuxPack[9]->wcSHy));
  EXPECT_EQ(std::u16string(u"頂"), std::u16string(b.m_apAuxPack[10]->wcSHy));
  EXPECT_EQ(std::u16string(u"戴"), std::u16string(b.m_apAuxPack[11]->wcSHy));
}

TEST_F(RepIndexTest, IndexesFindTheFirstRowOfEachFirstByte) {
  const CBunmyaku& b = B();
  auto at = [&](int index, const char16_t* kana) {
    return CBunmyaku::RepCommonGetIndex(b.m_apnSpdIndex[index],
                                        static_cast<BYTE>(quibtest::Yomi(kana)[0]));
  };
  EXPECT_EQ(5, at(0, u"ｲ")) << "いた is the first ｲ row";
  EXPECT_EQ(1, at(0, u"ｱ"));
  EXPECT_EQ(19, at(0, u"ﾕ"));
  EXPECT_EQ(0, at(0, u"ｶ"));
  EXPECT_EQ(1, at(1, u"ｸ"));
  EXPECT_EQ(7, at(1, u"ﾄ")) << "ﾄｵﾘ sorts before ﾄｷ";
  // The division table is indexed in table order: ﾄ is row 19 (ﾄｷ), and
  // a scan from there to the end of the table still reaches ﾄｺﾛ and ﾄｵﾘ.
  EXPECT_EQ(19, at(2, u"ﾄ"));
  std::vector<int> reached;
  const BYTE to = static_cast<BYTE>(quibtest::Yomi(u"ﾄ")[0]);
  for (int i = at(2, u"ﾄ"); RepDivPack[i].wType != 0; ++i) {
    if (RepDivPack[i].ucCYm[0] == to) reached.push_back(i);
  }
  EXPECT_EQ((std::vector<int>{19, 35, 36}), reached);
  EXPECT_EQ(1, at(2, u"ｲ"));
  EXPECT_EQ(16, at(2, u"ﾃ"));
  EXPECT_EQ(1, at(4, u"ｶ"));
  EXPECT_EQ(7, at(4, u"ﾓ"));
  EXPECT_EQ(74, at(3, u"ﾚ"));
  // The one-reading lists: one entry, for ｶ, of value 1.
  for (int index : {8, 11}) {
    int nonZero = 0;
    for (int k = 0; k < 44; ++k) nonZero += b.m_apnSpdIndex[index][k] != 0;
    EXPECT_EQ(1, nonZero) << index;
    EXPECT_EQ(1, at(index, u"ｶ")) << index;
  }
}

TEST_F(RepIndexTest, BytesOutsideTheIndexedKanaFindNoRow) {
  // ﾝ, a small kana, a voiced mark, ASCII, a half-width full stop and an
  // extension code.
  for (BYTE b : {BYTE{0xDD}, BYTE{0xA7}, BYTE{0xAF}, BYTE{0xDE}, BYTE{0xDF}, BYTE{'a'}, BYTE{'1'},
                 BYTE{0xA1}, BYTE{0xFD}, BYTE{0}}) {
    for (short* index : B().m_apnSpdIndex) EXPECT_EQ(0, CBunmyaku::RepCommonGetIndex(index, b)) << int(b);
  }
}

TEST_F(RepIndexTest, ASecondSetUpChangesNothing) {
  CBunmyaku& b = B();
  std::vector<short> before;
  for (short* index : b.m_apnSpdIndex) before.insert(before.end(), index, index + 44);
  std::vector<const REP_PACK*> views(b.m_apAuxPack, b.m_apAuxPack + 22);
  views.insert(views.end(), b.m_apFmlPack, b.m_apFmlPack + 26);
  b.RepCommonInitSpdData();
  std::vector<short> after;
  for (short* index : b.m_apnSpdIndex) after.insert(after.end(), index, index + 44);
  std::vector<const REP_PACK*> views2(b.m_apAuxPack, b.m_apAuxPack + 22);
  views2.insert(views2.end(), b.m_apFmlPack, b.m_apFmlPack + 26);
  EXPECT_EQ(before, after);
  EXPECT_EQ(views, views2);
  EXPECT_EQ(1, b.m_bSpdIndexReady);
  // Forgetting the learning keeps the indexes.
  b.BunDeleteLearnMemory();
  EXPECT_EQ(1, b.m_bSpdIndexReady);
  EXPECT_EQ(5, CBunmyaku::RepCommonGetIndex(b.m_apnSpdIndex[0], 0xB2));
}

}  // namespace
