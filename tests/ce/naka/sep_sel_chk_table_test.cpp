// The selection reading tables: their encoding from text, the word lookup
// in its three modes, the boundary lookup with its conditions, and the
// class comparison of two part-of-speech vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/analysis_reading_fixture.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_table.h"

namespace {

using quibtest::Yomi;

// The result points into the string's own buffer, so the string must outlive every use of the
// pointer.
const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// A space separates readings that share a code, so the two rows give three entries. ｾﾝ stands
// before ｾﾝｺｳ, which begins with it; the mode 1 cases depend on that order.
constexpr yomi::TableRow kFixtureRows[] = {{3, "ｾﾝ ｶﾞ"}, {7, "ｾﾝｺｳ"}};
// The size has to be a constant expression because it is the template argument that fixes the
// array's length. The flag true puts a code byte in front of each entry.
constexpr auto kFixture = yomi::EncodeTable<yomi::EncodedSize(kFixtureRows, true)>(
    kFixtureRows, true, kSepTableEnd);
// The same readings without code bytes, the form that the mode 2 lookup is given.
constexpr auto kLengths = yomi::EncodeTable<yomi::EncodedSize(kFixtureRows, false)>(
    kFixtureRows, false, kSepTableEnd);

TEST(SepSelTableEncoding, EntriesAreCodeLengthReadingThenTheEndAndAZero) {
  // Half-width kana take one byte each and the voicing mark is a byte of its own, so ｶﾞ is 0xB6,
  // 0xDE with length 2. In all there are 3 * 2 header bytes, 2 + 2 + 4 reading bytes and the two
  // closing ones, 16 together; without the three codes 13 remain.
  const std::vector<unsigned char> expected = {3,    2,    0xBE, 0xDD, 3,    2,    0xB6, 0xDE,
                                               7,    4,    0xBE, 0xDD, 0xBA, 0xB3, 0x63, 0};
  EXPECT_EQ(expected, std::vector<unsigned char>(kFixture.begin(), kFixture.end()));
  EXPECT_EQ(2u + 3 * 2 + 2 + 2 + 4, kFixture.size()) << "entries plus two bytes";
  EXPECT_EQ(kFixture.size() - 3, kLengths.size()) << "length-only entries carry no code";
  EXPECT_EQ(3u, yomi::EntryCount(kFixtureRows));
}

class SepSelChkTableTest : public quibtest::AnalysisReadingFixture {
 protected:
  // The string stays alive in a local until the lookup returns, and the length passed is in bytes,
  // so ｶﾞ counts as 2.
  short Look(const unsigned char* table, const std::u16string& kana, short mode) {
    const std::string y = Yomi(kana);
    return analysis_.SepSelChkTable(table, Bytes(y), static_cast<short>(y.size()), mode);
  }
  // A filled answer or row of a clause.
  static void Clause(CKohoCommon& c, int len, int stem) {
    // Stem end and ending end are set to the same offset, so the clause has no ending; the bytes
    // from there up to realln are its tail.
    c.byState = KHSTATE_CLOSED;
    c.realln = static_cast<BYTE>(len);
    c.byStemEnd = static_cast<BYTE>(stem);
    c.byGobiEnd = static_cast<BYTE>(stem);
  }
};

// Mode 0 wants the entry and the reading to be equal, mode 1 takes the first entry the reading
// begins with, and mode 2 does the same but returns a length. So ｾﾝｺｳ gives 7 in mode 0 but 3 in
// mode 1, where ｾﾝ is met first.
TEST_F(SepSelChkTableTest, WordLookupByMode) {
  const struct {
    const char* name;
    std::u16string reading;
    short mode;
    short expected;
  } cases[] = {
      {"mode 0: a shorter entry does not match a longer reading", u"ｾﾝｺｳ", 0, 7},
      {"mode 0: a longer entry does not match a shorter reading", u"ｾﾝｺ", 0, 0},
      {"mode 0: the whole word", u"ｾﾝ", 0, 3},
      {"mode 1: the first entry that begins the reading", u"ｾﾝｺｳ", 1, 3},
      {"mode 1: a voiced kana of two bytes begins ｶﾞｸ", u"ｶﾞｸ", 1, 3},
      {"mode 0: a voiced kana of two bytes", u"ｶﾞ", 0, 3},
      {"mode 2: the length byte, not the code", u"ｾﾝｺｳｼ", 2, 2},
      {"nothing matches an empty reading", u"", 1, 0},
  };
  for (const auto& c : cases) {
    // The table must fit the mode: with the code bytes of the other table the entries would be
    // read one byte out of step.
    const unsigned char* table = c.mode == 2 ? kLengths.data() : kFixture.data();
    EXPECT_EQ(c.expected, Look(table, c.reading, c.mode)) << c.name;
  }
  // ｶﾞｸ against an entry ｶ: the byte after the match is a voicing mark.
  constexpr yomi::TableRow ka[] = {{1, "ｶ"}};
  constexpr auto kaTable = yomi::EncodeTable<yomi::EncodedSize(ka, true)>(ka, true, kSepTableEnd);
  // As bytes, ｶ does begin ｶﾞｸ, but accepting it would cut a voiced kana in two. The plain ｶｸ
  // below shows that the entry itself matches.
  EXPECT_EQ(0, Look(kaTable.data(), u"ｶﾞｸ", 1));
  EXPECT_EQ(1, Look(kaTable.data(), u"ｶｸ", 1));
}

TEST_F(SepSelChkTableTest, ANegatedByteIsAnyByteButOneAndMatchesPastTheEnd) {
  // ｱ, then anything but ﾝ.
  const unsigned char table[] = {5, 2, 0xB1, static_cast<unsigned char>(~0xDD), kSepTableEnd, 0};
  // The second byte of ｱｲ is 0xB2, which is not the excluded 0xDD, so the entry matches. A bare ｱ
  // matches as well, although the entry's length is 2 and mode 0 otherwise wants equal lengths.
  EXPECT_EQ(5, Look(table, u"ｱｲ", 0));
  EXPECT_EQ(0, Look(table, u"ｱﾝ", 0));
  EXPECT_EQ(5, Look(table, u"ｱ", 0)) << "the reading has ended";
}

TEST_F(SepSelChkTableTest, TheSelectionTablesByTheirReadings) {
  // These cases read the real selection tables, where one reading can stand under several codes.
  // The first row wins, so reordering rows can change results without any change to the lookup.
  EXPECT_EQ(3, Look(pucSepSelSettouData, u"ｻｲ", 0)) << "the first of ｻｲ's two rows";
  EXPECT_EQ(6, Look(pucSepSelSettouData, u"ｼﾞｭﾝ", 0));
  EXPECT_EQ(0, Look(pucSepSelSettouData, u"ｼﾞｭ", 0));
  EXPECT_EQ(1, Look(pucSepSelHukusiData, u"ﾀﾄｴ", 0)) << "the code-1 row comes first";
  EXPECT_EQ(5, Look(pucSepSelHukusiData, u"ﾜｻﾞﾄ", 0)) << "the last row";
  EXPECT_EQ(7, Look(pucSepSelHukusiData, u"ﾖｸﾖｸ", 0));
}

TEST_F(SepSelChkTableTest, TheWordPartOfAClause) {
  Reading(u"ﾀﾞｲｾﾝｺｳﾉ");
  analysis_.m_nKnblst[0] = 0;
  CKohoCommon& b = analysis_.m_aAnsB[1];
  Clause(b, 7, 7);
  b.bySettouLen = 3;  // ﾀﾞｲ: the word part is ｾﾝｺｳ
  // In this overload the last argument is the slot. The prefix takes bytes 0 to 2 and the clause
  // ends at 7, which leaves the four bytes ｾﾝｺｳ. The result 7 shows that the whole word is
  // compared, since a match by beginning would have stopped at ｾﾝ with 3.
  EXPECT_EQ(7, analysis_.SepSelChkTable(kFixture.data(), ANS_B, 1));
  b.realln = 0;
  EXPECT_EQ(0, analysis_.SepSelChkTable(kFixture.data(), ANS_B, 1)) << "an empty clause";
  b.realln = 7;
  const unsigned char none[] = {kSepTableEnd, 0};
  EXPECT_EQ(0, analysis_.SepSelChkTable(none, ANS_B, 1));
}

TEST_F(SepSelChkTableTest, BoundaryLookup) {
  // Slot 0: B answer ﾀﾀﾞ (3), row answer ﾖｳｺ... after it; slot 1: B answer
  // ﾀﾀﾞﾖｳ (5), its row answer after it.
  Reading(u"ﾀﾀﾞﾖｳｺﾉ");
  analysis_.m_nKnblst[0] = 0;
  Clause(analysis_.m_aAnsB[0], 3, 2);
  Clause(analysis_.m_aAnsB[1], 5, 5);
  analysis_.m_pKhTbl[0].byState = KHSTATE_COMPLETE;
  Clause(analysis_.m_pKhTbl[0], 4, 2);
  analysis_.m_pKhTbl[1].byState = KHSTATE_COMPLETE;
  Clause(analysis_.m_pKhTbl[1], 2, 2);
  // m_nAnsRow gives for each slot the index of its row answer in m_pKhTbl; -1 stands for no row
  // answer, as the last check uses it.
  analysis_.m_nAnsRow[0] = 0;
  analysis_.m_nAnsRow[1] = 1;

  // ﾀﾀﾞ|ﾖｳｺ with code 8/5: slot 0's boundary lies 3 - 5 = -2 bytes after
  // slot 1's; ﾀﾀﾞﾖｳ|ｺﾉ with 8/3 measures slot 1 against slot 0.
  const unsigned char split[] = {8, 6, 5, 3, 0xC0, 0xC0, 0xDE, 0xD6, 0xB3, 0xBA,
                                 kSepTableEnd, 0};
  // An entry of code 8 carries one number more than the others: code, length 6, the other slot's
  // boundary 5, its own boundary 3, then the reading. The distance 3 - 5 = -2 has to equal the
  // distance between the two slots' real boundaries, which lie at 3 and 5.
  EXPECT_EQ(1, analysis_.SepSelRefTable(split, ANS_ROW, 0, 1, 0));
  // Measured against itself a slot has distance 0 instead of -2, so the entry fails although its
  // reading fits.
  EXPECT_EQ(0, analysis_.SepSelRefTable(split, ANS_ROW, 0, 0, 0)) << "against itself it fails";

  const struct {
    const char* name;
    std::vector<unsigned char> table;
    short slot;
    int exact;
    short expected;
  } cases[] = {
      {"code 1 at the boundary", {1, 3, 1, 0xDE, 0xD6, 0xB3, kSepTableEnd, 0}, 0, 0, 1},
      {"a code 0 entry before a code 1 entry stops with 0",
       {0, 2, 1, 0xDE, 0xD6, 1, 3, 1, 0xDE, 0xD6, 0xB3, kSepTableEnd, 0}, 0, 0, 0},
      {"bit 0x80 is passed over", {0x81, 2, 1, 0xDE, 0xD6, 1, 2, 1, 0xDE, 0xD6, kSepTableEnd, 0},
       0, 0, 1},
      {"a code 8 entry whose offset fails lets the search go on",
       {8, 2, 0, 1, 0xDE, 0xD6, 1, 2, 1, 0xDE, 0xD6, kSepTableEnd, 0}, 0, 0, 1},
      {"bit 2: the tail before is 1 byte, not 2", {2, 3, 2, 0xC0, 0xDE, 0xD6, kSepTableEnd, 0}, 0,
       0, 0},
      {"bit 2: a tail of 1 byte", {2, 2, 1, 0xDE, 0xD6, kSepTableEnd, 0}, 0, 0, 1},
      {"bit 4: the word after ends at the entry's end (stem 2, entry part 2)",
       {4, 3, 1, 0xDE, 0xD6, 0xB3, kSepTableEnd, 0}, 0, 0, 1},
      {"bit 4: stem 2 but entry part 3", {4, 4, 1, 0xDE, 0xD6, 0xB3, 0xBA, kSepTableEnd, 0}, 0, 0,
       0},
      {"whole front: the clause before is 3 bytes, the entry's part 1",
       {1, 2, 1, 0xDE, 0xD6, kSepTableEnd, 0}, 0, 1, 0},
      {"whole front: the entry's part is the whole clause",
       {1, 4, 3, 0xC0, 0xC0, 0xDE, 0xD6, kSepTableEnd, 0}, 0, 1, 1},
      {"no such reading", {1, 2, 1, 0xDE, 0xBA, kSepTableEnd, 0}, 0, 0, 0},
  };
  // Entries without bit 8 hold code, length, the number of bytes before the boundary, then the
  // reading. {1, 3, 1, ...} thus puts ﾞ before slot 0's boundary at 3 and ﾖｳ after it. Bit 2
  // compares the front part with the tail 3 - 2 = 1, bit 4 compares the rest with the next
  // clause's stem of 2, and the exact flag wants the front part to be all 3 bytes of the clause.
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, analysis_.SepSelRefTable(c.table.data(), ANS_ROW, c.slot, 1, c.exact))
        << c.name;
  }
  // The table is that of the first case, which gave 1, so the missing row answer alone accounts
  // for the 0.
  analysis_.m_nAnsRow[0] = -1;
  EXPECT_EQ(0, analysis_.SepSelRefTable(cases[0].table.data(), ANS_ROW, 0, 1, 0))
      << "no clause after the boundary";
}

TEST(SepSelHinsi, TwoVectorsShareAClass) {
  unsigned char a[20] = {}, b[20] = {};
  EXPECT_EQ(0, CAnalysis::IsExistSameHinsi(a, b, 0));
  // 0x44 and 0x04 have the bit 0x04 in common; one shared bit is enough, the bytes need not be
  // equal.
  a[15] = 0x44;
  b[15] = 0x04;
  EXPECT_EQ(1, CAnalysis::IsExistSameHinsi(a, b, 0));
  // Clearing b's byte removes the shared bit, so that byte 13 alone decides the next two checks.
  b[15] = 0;
  a[13] = 0x40;
  b[13] = 0x80;
  EXPECT_EQ(0, CAnalysis::IsExistSameHinsi(a, b, 0)) << "different noun bits";
  EXPECT_EQ(1, CAnalysis::IsExistSameHinsi(a, b, 1)) << "both nouns of 64 or more";
  // Byte 12 is equal and full in both vectors while byte 13 is empty, so a comparison that took in
  // byte 12 would return 1 here.
  a[12] = b[12] = 0xFF;
  a[13] = b[13] = 0;
  EXPECT_EQ(0, CAnalysis::IsExistSameHinsi(a, b, 1)) << "byte 12 is not compared";
}

}  // namespace
