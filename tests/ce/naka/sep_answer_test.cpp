// Segmentation's answers: the dependency code and route class of an
// answer, the B answer and B candidates made from a phrase's rows, and the
// clause of an unregistered word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_tng.h"

namespace {

std::string Yomi(const std::u16string& kana) {
  std::string out;
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

using Bytes = std::vector<std::pair<int, BYTE>>;

class SepAnswerTest : public ::testing::Test {
 protected:
  SepAnswerTest() : an_(&engine_, nullptr, nullptr, nullptr) {
    EXPECT_EQ(1, an_.NakaNewMemory());
    an_.NakaInit();
  }
  static KHSUB Answer(int len, int infl, const Bytes& bytes) {
    KHSUB a{};
    a.byState = KHSTATE_CLOSED;
    a.realln = static_cast<BYTE>(len);
    a.byStemEnd = a.byGobiEnd = static_cast<BYTE>(infl);
    for (const auto& [k, b] : bytes) a.Bytes()[k] = b;
    return a;
  }
  void Reading(const std::u16string& kana) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 1, 0);
    an_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    an_.m_pYomiAtr = attr_.data();
    an_.m_nYomiLen = static_cast<SHORT>(yomi_.size());
  }

  CConvertEngine engine_{nullptr};
  CAnalysis an_;
  std::string yomi_;
  std::vector<unsigned char> attr_;
};

// Vector byte k of an answer is its byte 20 + k.
constexpr int V(int k) { return 20 + k; }

TEST_F(SepAnswerTest, DependencyCodeOfAnAnswer) {
  const struct {
    const char* name;
    int len, infl;
    Bytes bytes;
    BYTE expected;
  } cases[] = {
      {"a bare noun", 2, 2, {{V(13), 0x80}}, 4},
      {"a bare noun with vector byte 0 bit 0x08", 2, 2, {{V(13), 0x80}, {V(0), 0x08}}, 0x14},
      {"a bare word of vector byte 14 bit 0x40", 2, 2, {{V(14), 0x40}}, 8},
      {"a bare numeral", 2, 2, {{V(13), 0x20}}, 0x10},
      {"a bare adverb", 2, 2, {{V(14), 0x80}}, 2},
      {"a bare noun of class 0x04 after a numeral", 2, 2, {{V(13), 0x04}, {4, 1}}, 0x16},
      {"a bare noun of class 0x0C", 2, 2, {{V(13), 0x0C}}, 6},
      {"a bare word of vector byte 14 bit 0x01, end class 0x10", 2, 2,
       {{V(14), 0x01}, {15, 0x10}}, 8},
      {"a particle of end class 0x10 follows", 3, 2, {{V(13), 0x80}, {15, 0x10}}, 8},
      {"end class 10 follows", 3, 2, {{V(13), 0x80}, {15, 10}}, 2},
      {"end class 0x81", 3, 2, {{V(13), 0x80}, {15, 0x81}}, 3},
      {"end class 0x41", 3, 2, {{V(13), 0x80}, {15, 0x41}}, 8},
      {"end class 0x21", 3, 2, {{V(13), 0x80}, {15, 0x21}}, 2},
      {"end class 0x09 after a noun, one code", 3, 2, {{V(13), 0x80}, {15, 0x09}}, 7},
      {"end class 0x09 after a noun, two codes", 4, 2, {{V(13), 0x80}, {15, 0x09}}, 0},
      {"end class 0x05 after a verb", 3, 2, {{V(15), 0x80}, {15, 0x05}}, 9},
      {"nothing that applies", 3, 2, {{V(13), 0x80}}, 0},
  };
  for (const auto& c : cases) {
    KHSUB a = Answer(c.len, c.infl, c.bytes);
    EXPECT_EQ(c.expected, an_.SepGetAnsKakari(&a)) << c.name;
  }
}

TEST_F(SepAnswerTest, RouteClassOfAnAnswer) {
  const struct {
    const char* name;
    Bytes bytes;
    BYTE expected;
  } cases[] = {
      {"a verb", {{V(15), 0x80}}, 0x20},
      {"an adjective", {{V(16), 0x01}}, 0x20},
      {"a noun", {{V(13), 0x80}}, 0x80},
      {"a numeral", {{V(13), 0x20}}, 0x80},
      {"byte 14 bit 0x01 with dependency code 2", {{V(14), 0x01}, {42, 2}}, 0x80},
      {"byte 14 bit 0x01 with another code", {{V(14), 0x01}, {42, 8}}, 0x40},
      {"an adverb", {{V(14), 0x80}}, 0x80},
      {"anything else", {}, 0x40},
  };
  for (const auto& c : cases) {
    KHSUB a = Answer(2, 2, c.bytes);
    EXPECT_EQ(c.expected, an_.SepGetAnsRoute(&a)) << c.name;
  }
}

TEST_F(SepAnswerTest, BAnswerAndCandidatesFromARowAnswer) {
  // Slot 1's row answer is row 40; its order list names rows 40, 41, 42,
  // 43: 41 repeats 40, 42 is shorter, 43 has the excluded vector.
  an_.m_nAnsRow[1] = 40;
  KHTBL* rows = an_.m_pKhTbl;
  for (int r = 40; r <= 43; ++r) {
    rows[r].byState = KHSTATE_COMPLETE;
    rows[r].realln = 3;
    rows[r].byStemEnd = rows[r].byGobiEnd = 3;
    rows[r].abyHinsi[13] = 0x80;
  }
  rows[42].realln = 2;
  rows[43].abyHinsi[13] = 0;
  rows[43].abyHinsi[14] = 8;
  rows[44] = rows[40];
  rows[44].byStemEnd = 2;  // another cut of the same length: kept
  const BYTE list[] = {40, 41, 42, 43, 44};
  for (size_t k = 0; k < sizeof list; ++k) an_.m_byKohoRow[1][k] = list[k];
  an_.m_aHinVecRow[1][13] = 0x80;  // a proper noun: the vector of the picked word
  an_.m_aHinVecRow[1][12] = 0x10;
  an_.m_byKoyuNot[1] = 7;
  an_.m_aTangoKh[1].wzHyoki[0] = u'山';
  an_.m_aTangoKh[1].dwInfo = 0x1234;

  an_.SepGetAnsB(0, 1);
  an_.SepGetKohoB(0, 1);
  const KHSUB& b = an_.m_aAnsB[0];
  EXPECT_EQ(3, b.realln);
  EXPECT_EQ(40, b.wRowNo);
  EXPECT_EQ(0x10, b.abyHinsi[12]) << "the vector of the picked word";
  EXPECT_EQ(7, b.Bytes()[38]) << "a proper noun keeps its byte";
  EXPECT_EQ(4, b.byKakari) << "a bare noun";
  EXPECT_EQ(u'山', an_.m_aTangoB[0].wzHyoki[0]);
  EXPECT_EQ(0x1234u, an_.m_aTangoB[0].dwInfo);
  EXPECT_EQ(40, an_.m_aKohoB[0][0].wRowNo);
  EXPECT_EQ(44, an_.m_aKohoB[0][1].wRowNo) << "41 repeats 40, 42 is shorter, 43 excluded";
  EXPECT_EQ(0, an_.m_aKohoB[0][1].byKakari);
  EXPECT_EQ(KHSTATE_FREE, an_.m_aKohoB[0][2].byState) << "an empty record ends the list";
}

// A co-occurrence match on a row answer names the phrase-table row it chose
// through the result's word slot; the B candidates made from the rows must
// leave the slot naming the candidate of that very row, or the chosen word
// would be written with another candidate's cut (書 + ている for かかれている,
// 行 + 、 for おこない、).
TEST_F(SepAnswerTest, ACoOccurrenceChoiceNamesTheCandidateOfItsRow) {
  KHTBL* rows = an_.m_pKhTbl;
  for (int r = 40; r <= 44; ++r) {
    rows[r].byState = KHSTATE_COMPLETE;
    rows[r].realln = 3;
    rows[r].byStemEnd = rows[r].byGobiEnd = 3;
    rows[r].abyHinsi[13] = 0x80;
    // A row's own parse state where a candidate record has its row number:
    // read as one, it would name row 40.
    rows[r].byParseEnd = 40;
    rows[r].abyFuzoFinal[0] = 0;
  }
  rows[41].byParseEnd = 3;  // 41 repeats 40 (same cut), and names row 3 if misread
  rows[42].realln = 2;      // 42 is shorter than the clause
  rows[43].abyHinsi[13] = 0;
  rows[43].abyHinsi[14] = 8;
  rows[44].byStemEnd = 2;   // another cut of the clause's length
  KHSUB record{};           // a candidate record made from row 44
  std::memcpy(record.Bytes(), rows[44].Bytes(), sizeof(CKohoCommon));
  record.wRowNo = 44;

  const struct {
    const char* name;
    const void* held;
    int row;      // the row of the candidate the slot names; -1: the choice is dropped
    int stemEnd;  // that candidate's cut
    int place;
  } cases[] = {
      {"a row behind the first: moved to the front", &rows[44], 44, 2, 0},
      {"the first row", &rows[40], 40, 3, 0},
      {"a row that repeats the row it is moved before: that one stands for it", &rows[41], 41, 3, 0},
      {"a row shorter than the clause makes no candidate", &rows[42], -1, 0, 0},
      {"a row of an excluded class makes no candidate", &rows[43], -1, 0, 0},
      {"a candidate record names its row by number", &record, 44, 2, 0},
  };
  for (const auto& c : cases) {
    an_.m_nAnsRow[1] = 40;
    const BYTE list[] = {40, 41, 42, 43, 44, kNoRow};
    std::memcpy(an_.m_byKohoRow[1], list, sizeof list);
    an_.m_nRouteSlot[0] = 0;
    CAT_KH& cat = an_.m_aCatB[0];
    ASSERT_EQ(1, an_.m_aCatTng.Secure(&cat.pTng)) << c.name;
    cat.nKind = 1;
    cat.nCode3 = 0x10;
    cat.pTng->pKhsub = static_cast<KHSUB*>(const_cast<void*>(c.held));

    an_.SepGetAnsB(0, 1);
    an_.SepGetKohoB(0, 1);
    if (c.row < 0) {
      EXPECT_EQ(0, cat.nKind) << c.name;
      EXPECT_EQ(nullptr, cat.pTng) << c.name;
      EXPECT_EQ(3, an_.m_aKohoB[0][0].realln) << c.name << ": the candidates keep the clause's length";
      continue;
    }
    ASSERT_NE(nullptr, cat.pTng) << c.name;
    EXPECT_EQ(&an_.m_aKohoB[0][c.place], cat.pTng->pKhsub) << c.name;
    EXPECT_EQ(c.row, cat.pTng->pKhsub->wRowNo) << c.name;
    EXPECT_EQ(c.stemEnd, cat.pTng->pKhsub->byStemEnd) << c.name;
    an_.m_aCatTng.Release(&cat.pTng);
    cat = CAT_KH{};
  }
}

// A row whose last ancillary word may not end a phrase (刃 + な of はな,
// the copula's な that asks for の) is no other reading of the clause: the
// candidate list leaves it out, and a co-occurrence match on it would
// write a clause that ends where nothing may (綺麗な|刃な for きれいなはな).
// Only the pick's own row may end so.
TEST_F(SepAnswerTest, ARowThatMayNotEndAPhraseMakesNoOtherCandidate) {
  constexpr BYTE kNoPhraseEnd = 0x40;
  KHTBL* rows = an_.m_pKhTbl;
  for (int r = 40; r <= 41; ++r) {
    rows[r].byState = KHSTATE_COMPLETE;
    rows[r].realln = 2;
    rows[r].abyHinsi[13] = 0x80;
  }
  rows[40].byStemEnd = rows[40].byGobiEnd = 2;  // 花
  rows[41].byStemEnd = rows[41].byGobiEnd = 1;  // 刃 + な
  rows[41].byFuzoCnt = 1;
  rows[41].abyFuzoEnd[0] = 2 | kNoPhraseEnd;
  rows[41].abyFuzoClass[0] = 0x10;
  const struct {
    const char* name;
    int answer;            // the pick's row
    bool choose41;         // a co-occurrence match chose row 41
    std::vector<int> kept; // the rows of the B candidates, in order
  } cases[] = {
      {"the open row behind the pick's", 40, false, {40}},
      {"a match on it is dropped", 40, true, {40}},
      {"the pick's own row stays", 41, false, {41, 40}},
  };
  for (const auto& c : cases) {
    an_.m_nAnsRow[1] = static_cast<SHORT>(c.answer);
    const BYTE list[] = {static_cast<BYTE>(c.answer), static_cast<BYTE>(c.answer == 40 ? 41 : 40),
                         kNoRow};
    std::memcpy(an_.m_byKohoRow[1], list, sizeof list);
    an_.m_nRouteSlot[0] = 0;
    CAT_KH& cat = an_.m_aCatB[0];
    if (c.choose41) {
      ASSERT_EQ(1, an_.m_aCatTng.Secure(&cat.pTng)) << c.name;
      cat.nKind = 1;
      cat.nCode3 = 0x10;
      cat.pTng->pKhsub = reinterpret_cast<KHSUB*>(&rows[41]);
    }
    an_.SepGetAnsB(0, 1);
    an_.SepGetKohoB(0, 1);
    size_t k = 0;
    for (; k < c.kept.size(); ++k)
      EXPECT_EQ(c.kept[k], an_.m_aKohoB[0][k].wRowNo) << c.name << ", candidate " << k;
    EXPECT_EQ(KHSTATE_FREE, an_.m_aKohoB[0][k].byState) << c.name << ": no more candidates";
    if (c.choose41) {
      EXPECT_EQ(0, cat.nKind) << c.name << ": the clause keeps its own answer";
      EXPECT_EQ(nullptr, cat.pTng) << c.name;
    }
    cat = CAT_KH{};
  }
}

TEST_F(SepAnswerTest, AnUnregisteredWordEndingInAFullStop) {
  Reading(u"ﾆｬﾝｺ｡");
  an_.m_nKnblst[0] = 0;
  an_.m_nMitorokuLen = 5;
  an_.SepGetMitHyoki();
  const KHSUB& b = an_.m_aAnsB[0];
  EXPECT_EQ(5, b.realln) << "the full stop stays in the clause";
  EXPECT_EQ(4, b.byStemEnd);
  EXPECT_EQ(4, b.byGobiEnd);
  EXPECT_EQ(4, an_.m_nMitorokuLen);
  EXPECT_EQ(std::u16string(u"にゃんこ"), std::u16string(an_.m_aTangoB[0].wzHyoki));
  EXPECT_EQ(0x80000000u, an_.m_aTangoB[0].dwInfo);
  // Typed as a fixed form, the full stop is part of the word.
  attr_[4] = 0x10;
  an_.m_nMitorokuLen = 5;
  an_.SepGetMitHyoki();
  EXPECT_EQ(5, an_.m_aAnsB[0].byStemEnd);
}

}  // namespace
