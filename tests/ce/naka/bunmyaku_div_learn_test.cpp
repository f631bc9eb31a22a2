// What commits teach the division step and the auxiliary-verb and
// formal-noun replacements: the learned flags, their coupled partners,
// the divide section of the learning block, and the boundaries that are
// left unlearned.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/context_fixture.h"
#include "ce/naka/rep_tables.h"

namespace {

using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::UserPos;

const Pos kSahenNoun = {{13, 0x40}};

class DivLearnTest : public ContextTest {
 protected:
  void SetUp() override {
    engine_.BunmyakuTransMode = 1;
    ASSERT_EQ(1, B().BunInitPointer());
    B().RepCommonInitSpdData();
  }
  BUN_LEARN_DATA& L() { return *B().m_pBunLearn; }
  std::vector<BYTE> Section() {
    std::vector<BYTE> out(CBunmyaku::kDivideBytes + 1, 0xEE);
    B().BunLrnGetDataToUserDic(out.data());
    EXPECT_EQ(0xEE, out.back()) << "66 bytes, not one more";
    out.pop_back();
    return out;
  }
  // A committed word with its replacement id and stem notation length.
  static HTBL2 Committed(DWORD id, int stemUnits) {
    HTBL2 w;
    w.BunRep.Ids = {id};
    w.WordHyoLen = static_cast<BYTE>(2 * stemUnits);
    return w;
  }
};

TEST_F(DivLearnTest, ANewUserHasEveryFlagAtZero) {
  EXPECT_EQ(std::vector<BYTE>(CBunmyaku::kDivideBytes, 0), Section());
}

TEST_F(DivLearnTest, ChoosingAKanjiRowAllowsTheDivisionAndTheKanaRowForbidsItAgain) {
  // いただく (aux type 5) sorts to positions 9 いただ, 10 頂, 11 戴; its
  // partners of いただける are 12, 13, 14; division types 1 and 2 belong
  // to it.
  HTBL2 w = Committed(0x400005, 1);
  EXPECT_EQ(1, B().RepLrnAuxFml(&w, u"頂く", CBunmyaku::kLrnAuxKind));
  const BYTE* a = L().abyAuxCancel;
  EXPECT_EQ((std::vector<BYTE>{1, 0, 1, 1, 0, 1}), std::vector<BYTE>(a + 9, a + 15));
  EXPECT_EQ(1, L().abyDivCancel[1]);
  EXPECT_EQ(1, L().abyDivCancel[2]);
  EXPECT_EQ(0, L().abyDivCancel[3]);
  w = Committed(0x400005, 3);
  EXPECT_EQ(1, B().RepLrnAuxFml(&w, u"いただく", CBunmyaku::kLrnAuxKind));
  EXPECT_EQ((std::vector<BYTE>{0, 1, 1, 0, 1, 1}), std::vector<BYTE>(a + 9, a + 15));
  EXPECT_EQ(0, L().abyDivCancel[1]);
  EXPECT_EQ(0, L().abyDivCancel[2]);
  // A notation of no row changes nothing, but the word had a type.
  const std::vector<BYTE> before = Section();
  w = Committed(0x400005, 3);
  EXPECT_EQ(1, B().RepLrnAuxFml(&w, u"居ただく", CBunmyaku::kLrnAuxKind));
  EXPECT_EQ(before, Section());
  // No auxiliary-verb or formal-noun id, a type past the table, another
  // kind: nothing.
  for (const auto& [id, kind] : std::vector<std::pair<DWORD, int>>{
           {0x300005, CBunmyaku::kLrnAuxKind}, {0x40000A, CBunmyaku::kLrnAuxKind}, {0x400005, 2048}}) {
    w = Committed(id, 1);
    EXPECT_EQ(0, B().RepLrnAuxFml(&w, u"頂く", kind)) << std::hex << id << " " << kind;
  }
  EXPECT_EQ(before, Section());
}

TEST_F(DivLearnTest, FormalNounFlagsHaveNoPartners) {
  // ため (formal type 3): positions 5 ため, 6 為; division type 8.
  HTBL2 w = Committed(0x500003, 1);
  EXPECT_EQ(1, B().RepLrnAuxFml(&w, u"為", CBunmyaku::kLrnFmlKind));
  EXPECT_EQ(1, L().abyFmlCancel[5]);
  EXPECT_EQ(0, L().abyFmlCancel[6]);
  EXPECT_EQ(1, L().abyDivCancel[8]);
  EXPECT_EQ(0, L().abyDivCancel[9]);
  int set = 0;
  for (BYTE f : L().abyFmlCancel) set += f;
  EXPECT_EQ(1, set);
}

TEST_F(DivLearnTest, TheLearningOfACommittedWordSkipsOnlyTheWordsOfItsOwnMask) {
  // The learning mask leaves out 0x02000000, which the replacement check's
  // mask holds.
  const struct {
    DWORD bits;
    bool learned;
  } cases[] = {{0, true},           {0x02000000, true},  {0x00020000, false},
               {0x01000000, false}, {0x80000000, false}, {0x40000000, true}};
  for (const auto& c : cases) {
    std::memset(L().abyDivCancel, 0, sizeof L().abyDivCancel);
    HTBL2 w = Committed(0x400005, 1);
    w.TangoNo = 123 | c.bits;
    const unsigned char reading[] = {0xB2, 0xC0, 0xC0, 0xDE, 0xB8, 0};
    B().RepLearn(&w, 5, reading, u"頂く");
    EXPECT_EQ(c.learned, L().abyDivCancel[1] == 1) << std::hex << c.bits;
  }
}

TEST_F(DivLearnTest, TheThreeEncodingsOfTheKind) {
  for (WORD d = 0; d < 18; ++d) {
    const WORD m = CBunmyaku::RepLrnDivType2AuxFmlType(d);
    if (d >= 1 && d <= 5) {
      EXPECT_EQ(CBunmyaku::kDivAuxMark | (d + 4), m) << d;
      EXPECT_EQ(d, CBunmyaku::RepLrnAuxFmlType2DivType(m & 0x1FF, CBunmyaku::kDivAuxKind)) << d;
    } else if (d >= 6 && d <= 16) {
      EXPECT_EQ(CBunmyaku::kDivFmlMark | (d - 5), m) << d;
      EXPECT_EQ(d, CBunmyaku::RepLrnAuxFmlType2DivType(m & 0x1FF, CBunmyaku::kDivFmlKind)) << d;
    } else {
      EXPECT_EQ(0, m) << d;
    }
  }
  // Auxiliary types below 5 have no division; the learning kinds are not
  // the division kinds.
  EXPECT_EQ(0, CBunmyaku::RepLrnAuxFmlType2DivType(4, CBunmyaku::kDivAuxKind));
  EXPECT_EQ(0, CBunmyaku::RepLrnAuxFmlType2DivType(12, CBunmyaku::kDivFmlKind));
  EXPECT_EQ(0, CBunmyaku::RepLrnAuxFmlType2DivType(5, CBunmyaku::kLrnFmlKind));
  EXPECT_EQ(CBunmyaku::kLrnFmlKind, CBunmyaku::kDivFmlKind * 2);
}

TEST_F(DivLearnTest, TheDivideSectionRoundTripsAndOnlyExactly66BytesAreRead) {
  HTBL2 w = Committed(0x400005, 1);
  B().RepLrnAuxFml(&w, u"頂く", CBunmyaku::kLrnAuxKind);
  const std::vector<BYTE> written = Section();
  EXPECT_EQ(0, B().BunLrnCmpDataToUserDic(written.data()));
  std::vector<BYTE> other = written;
  other[65] ^= 1;
  EXPECT_EQ(1, B().BunLrnCmpDataToUserDic(other.data()));
  // A fresh learning record takes the section back.
  B().BunDeleteLearnMemory();
  ASSERT_EQ(1, B().BunInitPointer());
  EXPECT_EQ(std::vector<BYTE>(66, 0), Section());
  for (short len : {short{65}, short{67}}) {
    std::vector<BYTE> bytes = written;
    bytes.resize(len, 1);
    EXPECT_EQ(0, analysis_.AnalysisLearnDataReadDivide(bytes.data(), len)) << len;
    EXPECT_EQ(std::vector<BYTE>(66, 0), Section()) << len;
  }
  EXPECT_EQ(1, analysis_.AnalysisLearnDataReadDivide(written.data(), 66));
  EXPECT_EQ(written, Section());
  BYTE out[80] = {};
  EXPECT_EQ(66, analysis_.AnalysisLearnDataWriteDivide(out, sizeof out));
  EXPECT_EQ(written, std::vector<BYTE>(out, out + 66));
}

// The composition 雨 | 勉強 | できる, 雨 kept ahead of the conversion.
class DivBoundaryTest : public DivLearnTest {
 protected:
  void Pair(std::vector<DWORD> first, std::vector<DWORD> second) {
    Clauses({{u"ｱﾒ", u"雨"},
             {u"ﾍﾞﾝｷｮｳ", u"勉強", 6, 2, kSahenNoun, {}, std::move(first)},
             {u"ﾃﾞｷﾙ", u"できる", 3, 2, UserPos(33), {}, std::move(second)}},
            1);
    B().BunSetConvEngInfo();
  }
};

TEST_F(DivBoundaryTest, TheSecondHalfOfADivisionMarkedJoinableIsNotLearnedAsABoundary) {
  const struct {
    const char* what;
    std::vector<DWORD> first, second;
    WORD type;
    int off;
  } cases[] = {
      {"division pair, joinable", {5 | 0x1000000}, {5 | 0x2000000, 0x4000000}, 0x400, 1},
      {"learning type without 0x400", {5 | 0x1000000}, {5 | 0x2000000, 0x4000000}, 0x001, 0},
      {"not marked joinable", {5 | 0x1000000}, {5 | 0x2000000}, 0x400, 0},
      {"no division pair", {}, {0x400009, 0x4000000}, 0x400, 0},
      {"a kept split at the division point",
       {0x7000000, 0x5000000},
       {0x8000000, 0x400009, 0x4000000},
       0x400,
       1},
      {"a split whose first half did not keep its stem",
       {0x7000000},
       {0x8000000, 0x400009, 0x4000000},
       0x400,
       0},
  };
  for (const auto& c : cases) {
    Pair(c.first, c.second);
    EXPECT_EQ(c.off, B().RepLrnCanGakuKugiOff(2, c.type)) << c.what;
  }
}

TEST_F(DivBoundaryTest, ABoundaryLearnedOnADivisibleClauseForbidsItsDivision) {
  Word(u"ﾃﾞｷ", u"でき", UserPos(33));
  Install();
  // The user had 出来 and division type 5 allowed.
  BYTE* aux = L().abyAuxCancel;
  aux[17] = 1;
  aux[18] = 0;
  L().abyDivCancel[5] = 1;
  Clauses({{u"ｱﾒ", u"雨"}, {u"ﾍﾞﾝｷｮｳﾃﾞｷﾙ", u"勉強できる", 6, 2, kSahenNoun}}, 1);
  B().BunSetConvEngInfo();
  const std::u16string before = Notation();
  B().RepLrnWithoutGakuType(0x100, &engine_.WordInfo[1], u"勉強できる", 1);
  EXPECT_EQ(0, L().abyDivCancel[5]);
  EXPECT_EQ(0, aux[17]) << "でき allowed";
  EXPECT_EQ(1, aux[18]) << "出来 turned down";
  EXPECT_EQ(before, Notation()) << "the trial is undone";
  EXPECT_EQ(1, engine_.CurBunsetuNum);
  // A clause that carries the learned division type needs no trial.
  aux[17] = 1;
  aux[18] = 0;
  L().abyDivCancel[5] = 1;
  Clauses({{u"ｿﾗ", u"空", -1, -1, {{13, 0x80}}, {}, {0x9000005}}});
  B().BunSetConvEngInfo();
  B().RepLrnWithoutGakuType(0x100, &engine_.WordInfo[0], u"空", 0);
  EXPECT_EQ(0, L().abyDivCancel[5]);
  EXPECT_EQ(0, aux[17]);
  EXPECT_EQ(1, aux[18]);
}

}  // namespace
