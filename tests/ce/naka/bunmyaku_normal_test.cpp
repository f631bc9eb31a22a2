// The normal pass: the current field from the committed text and the
// clauses before, the present candidate that already fits, the search and
// exchange over the scripted dictionary, the kept candidate tables and the
// lengthened stem.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::Bytes;
using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::WordData;

// Part-of-speech data is a list of pairs, a byte number and the value set in it. Here bit 0x80 of
// byte 13 is set, which the part-of-speech test below accepts in the normal and the parallel pass.
const Pos kNoun = {{13, 0x80}};

// A field entry of the normal kind with weight w.
BYTE Nml(int w) { return static_cast<BYTE>(0x01 | (w & 1 ? 0x10 : 0) | (w & 2 ? 0x20 : 0)); }

// The two -1 arguments leave the stem unsplit. A test that needs a split gives the stem's reading
// bytes and notation units, as ﾄｸﾆ with 2 and 1 does below.
Clause Noun(std::u16string reading, std::u16string notation, const WordData& d) {
  return Clause(std::move(reading), std::move(notation), -1, -1, kNoun, d.Encode());
}

class NormalPassTest : public ContextTest {
 protected:
  // Reads the scripted dictionary's request counter through its exported entry. Comparing the
  // count before and after a call shows whether that call went to the dictionaries.
  int Requests() { return Entry<FakeCatRequestsFn>("FakeCat_Requests")(); }
};

// A field becomes current over the memory's when its weights in the earlier clauses plus its
// open-scope count reach 5: 3 + 2 does, 3 + 1 does not. Equal sums go to the lower field, so with
// 9 and 5 both at 6 the answer is 5.
TEST_F(NormalPassTest, TheCurrentFieldOfTheMemoryAndTheClausesBefore) {
  const struct {
    const char* what;
    std::vector<std::vector<std::pair<BYTE, int>>> before;  // the earlier clauses' fields
    BYTE memory;                                             // the memory's current field
    std::vector<BYTE> list;
    // Pairs of a field number and its count. The pair {6, 4} adds 4 to the weight 1 of the one
    // earlier clause, which brings field 6 to 5.
    std::vector<std::pair<int, int>> open;  // the memory's open scope
    int current;
  } cases[] = {
      {"nothing committed, no field before", {{}, {}}, 0, {}, {}, 0},
      {"3 and 2 in one field make it current over the memory's", {{{4, 3}}, {{4, 2}}}, 7, {7}, {}, 4},
      {"4 is not enough: the memory's field stays", {{{4, 3}}, {{4, 1}}}, 7, {7}, {}, 7},
      {"two fields counted 6: the lower", {{{9, 3}, {5, 3}}, {{9, 3}, {5, 3}}}, 0, {}, {}, 5},
      {"the open scope counts", {{{6, 1}}}, 0, {}, {{6, 4}}, 6},
      {"the listed fields follow the current", {{}}, 2, {2, 11}, {}, 2},
  };
  for (const auto& c : cases) {
    std::vector<Clause> clauses;
    for (const auto& fields : c.before) {
      WordData d;
      // Nml keeps only the two low bits of the weight, so one entry carries 0 to 3: weight 3 gives
      // 0x31 and weight 2 gives 0x21. A sum of 5 therefore needs a second clause or the open
      // scope.
      for (const auto& [f, w] : fields) d.Field(f, Nml(w));
      clauses.push_back(Noun(u"ｱ", u"亜", d));
    }
    // The clause in focus has no field of its own, so the result can come only from the clauses
    // before it and the memory.
    clauses.push_back(Noun(u"ｲ", u"意", WordData()));
    Clauses(clauses);
    BUN_BUNYA_DATA& m = M();
    // The memory is cleared for each case, since a list or open scope left by an earlier case
    // would change the sums.
    std::memset(&m, 0, sizeof m);
    m.byNmlBunya = c.memory;
    for (size_t i = 0; i < c.list.size(); ++i) m.abyBunyaList[i] = c.list[i];
    // Field numbers start at 1 and the table at 0, so field 6 is kept at index 5.
    for (const auto& [f, n] : c.open) m.abyWideOpen[f - 1] = static_cast<BYTE>(n);
    Focus(static_cast<short>(c.before.size()));
    const int length = B().BunNmlGetCurrentBunyaNo();
    EXPECT_EQ(c.current, B().m_szBunya[0]) << c.what;
    // The length counts the current field plus the whole list, even where the list repeats the
    // current field: current 2 with the list 2, 11 gives 3. Without a current field it is 0.
    EXPECT_EQ(c.current == 0 ? 0 : 1 + static_cast<int>(c.list.size()), length) << c.what;
    if (c.current == 0) {
      EXPECT_EQ(2, B().BunNormalMain()) << c.what;
    }
  }
}

// The word's fields are 8 and 12 while the current field is 3, so it fits only through the listed
// 12. No dictionary is installed, so the clause can be kept only on its own entries.
TEST_F(NormalPassTest, APresentCandidateOfAListedFieldIsKept) {
  Clauses({Noun(u"ｷｼｬ", u"記者", WordData().Field(8, Nml(1)).Field(12, Nml(1)))});
  BUN_BUNYA_DATA& m = M();
  m.byNmlBunya = 3;
  m.abyBunyaList[0] = 3;
  m.abyBunyaList[1] = 12;
  Focus(0);
  EXPECT_EQ(16, B().BunNormalMain());
  // The low half of the id is the field that matched, 12 or 0x0C, not the current field 3.
  EXPECT_EQ(std::vector<DWORD>{0x1000C}, Ids(0));
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
  EXPECT_EQ(u"記者", Notation());
}

// 貴社 comes earlier in the dictionary and its field 9 is listed, yet it is passed over. Of the two
// words of field 3, 帰社 stands first and wins over 記者. The following clause と must come through
// unchanged.
TEST_F(NormalPassTest, TheFirstCandidateOfTheCurrentFieldIsExchangedIn) {
  Word(u"ｷｼｬ", u"汽車", kNoun, WordData().Field(5, Nml(3)).Encode());
  Word(u"ｷｼｬ", u"貴社", kNoun, WordData().Field(9, Nml(3)).Encode());
  Word(u"ｷｼｬ", u"帰社", kNoun, WordData().Field(3, Nml(3)).Encode());
  Word(u"ｷｼｬ", u"記者", kNoun, WordData().Field(3, Nml(3)).Encode());
  Install();
  Clauses({Noun(u"ｷｼｬ", u"汽車", WordData().Field(5, Nml(3))), Noun(u"ﾄ", u"と", WordData())});
  BUN_BUNYA_DATA& m = M();
  m.byNmlBunya = 3;
  m.abyBunyaList[0] = 9;  // listed, but the search looks for the current field alone
  Focus(0);
  EXPECT_EQ(512, B().BunNormalMain());
  EXPECT_EQ(u"帰社と", Notation());
  // An exchanged clause carries the exchange mark first and then the id of its field, whereas a
  // kept clause carries the id alone.
  EXPECT_EQ((std::vector<DWORD>{CBunmyaku::kRepExchanged, 0x10003}), Ids(0));
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
}

// The present word has field 4 and the only dictionary word field 5, so neither fits the current
// field 3. The pass answers 128 and leaves no id, and nParKind stays 1.
TEST_F(NormalPassTest, NothingOfTheFieldFoundLeavesTheClause) {
  Word(u"ｷｼｬ", u"汽車", kNoun, WordData().Field(5, Nml(3)).Encode());
  Install();
  Clauses({Noun(u"ｷｼｬ", u"記者", WordData().Field(4, Nml(3)))});
  M().byNmlBunya = 3;
  Focus(0);
  EXPECT_EQ(128, B().BunNormalMain());
  EXPECT_EQ(u"記者", Notation());
  EXPECT_TRUE(Ids(0).empty());
  EXPECT_EQ(1, B().m_apParInfo[0]->nParKind);
}

TEST_F(NormalPassTest, AClauseSearchedOnceReadsItsKeptTable) {
  Word(u"ｷｼｬ", u"汽車", kNoun, WordData().Field(5, Nml(3)).Encode());
  Word(u"ｷｼｬ", u"記者", kNoun, WordData().Field(3, Nml(3)).Encode());
  Install();
  Clauses({Noun(u"ｷｼｬ", u"帰社", WordData().Field(4, Nml(3)))});
  Focus(0);
  CBunmyaku& b = B();
  BUN_PAR_INFO* rec = b.m_apParInfo[0];
  b.m_nPassKind = CBunmyaku::kPassNumeral;
  // This call stores both words, although neither has a numeral entry. The normal pass can then
  // choose from the same table.
  EXPECT_EQ(64, b.BunNmlRirAruzivStock(rec, 0x100, 1)) << "the numeral pass fills the table";
  EXPECT_EQ(2, rec->nJikohoNum);
  EXPECT_EQ(0x100, rec->wStockFlags);
  const int searched = Requests();
  b.m_nPassKind = CBunmyaku::kPassNormal;
  b.m_szBunya[0] = 3;
  // A value the search does not leave here, so the 1 expected below must come from the next call.
  // It is the position, counted from 0, of 記者, the one kept word of field 3.
  rec->nMatchKoho = -2;
  EXPECT_EQ(64, b.BunNmlRirAruzivStock(rec, 0x100, 0));
  EXPECT_EQ(1, rec->nMatchKoho);
  b.m_szBunya[0] = 9;
  EXPECT_EQ(0, b.BunNmlRirAruzivStock(rec, 0x100, 0)) << "nothing fits among the kept";
  EXPECT_EQ(searched, Requests()) << "the dictionaries were not asked again";
}

// The stem ﾄｸ is locked in each case, so 徳 may not be used although its field fits. What remains
// is the stem lengthened by one byte to ﾄｸﾆ, and that needs both the mark in the word's data and a
// reading that is not locked itself.
TEST_F(NormalPassTest, ALockedStemSearchesOnlyWithItsLengthenedStem) {
  Word(u"ﾄｸ", u"徳", kNoun, WordData().Field(3, Nml(3)).Encode());
  Word(u"ﾄｸﾆ", u"特に", {{13, 0x80}}, WordData().Field(3, Nml(3)).Encode());
  Install();
  const BYTE kShgn = 0x10, kNi = 3;
  const struct {
    const char* what;
    bool longLocked, mark;
    short want;
    WORD stocked;
  } cases[] = {
      {"the lengthened stem is searched", false, true, 512, 0x200},
      {"without the mark nothing is searched", false, false, 4, 0},
      {"a locked lengthened stem", true, true, 8, 0},
  };
  for (const auto& c : cases) {
    CBunmyaku& b = B();
    ASSERT_EQ(1, b.BunInitPointer());
    BUN_CANCEL_PACK& pack = b.m_pBunLearn->pack[0];
    pack = BUN_CANCEL_PACK();
    const char* locked = c.longLocked ? "\xC4\xB8\xC6" : "\xC4\xB8";  // ﾄｸﾆ or ﾄｸ
    std::memcpy(pack.aucCancelYomi, locked, std::strlen(locked));
    // The locked readings lie end to end in one buffer, and anCancelPos[k] is the offset where the
    // k-th ends. With ﾄｸﾆ and ﾄｸ locked the ends are 3 and 5, and nCancelNum is 2.
    pack.anCancelPos[1] = static_cast<short>(std::strlen(locked));
    pack.nCancelNum = 1;
    if (c.longLocked) {
      // The stem itself is locked too.
      std::memcpy(pack.aucCancelYomi + 3, "\xC4\xB8", 2);
      pack.anCancelPos[2] = 5;
      pack.nCancelNum = 2;
    }
    WordData d;
    if (c.mark) d.Homo({kShgn});
    // Field 7 differs from the field 3 set below, so the present word does not fit and the pass
    // has to look for another.
    d.Stem(kNi).Field(7, Nml(3));
    Clauses({Clause(u"ﾄｸﾆ", u"特に", 2, 1, kNoun, d.Encode())});
    b.m_pBunyaData->byNmlBunya = 0;
    Focus(0);
    BUN_PAR_INFO* rec = b.m_apParInfo[0];
    ASSERT_EQ(1, rec->nStemDifLen) << c.what;
    ASSERT_EQ(0, rec->wParFlags & 0x100) << c.what;
    // The field left by the last computation.
    std::memset(b.m_szBunya, 0, sizeof b.m_szBunya);
    b.m_szBunya[0] = 3;
    EXPECT_EQ(c.want, b.BunNormalMain()) << c.what;
    // 0x200 marks the table filled for the lengthened stem, where the plain stem search above left
    // 0x100. The value 0 shows that no table was filled.
    EXPECT_EQ(c.stocked, rec->wStockFlags) << c.what;
  }
}

// Byte 10 is judged by pass: bit 0x40 bars a word from the normal pass but not from the parallel
// one, which is barred by bit 0x20. The cases for bytes 13 to 16 show which values let a word
// through.
TEST_F(NormalPassTest, ThePartOfSpeechTestOfThePassKind) {
  const struct {
    const char* what;
    WORD pass;
    Pos pos;
    int want;
  } cases[] = {
      {"a noun", CBunmyaku::kPassNormal, {{13, 0x80}}, 1},
      {"byte 10 bit 0x40 in the normal pass", CBunmyaku::kPassNormal, {{13, 0x80}, {10, 0x40}}, 0},
      {"byte 10 bit 0x40 in the parallel pass", CBunmyaku::kPassParallel, {{13, 0x80}, {10, 0x40}}, 1},
      {"byte 10 bit 0x20 in the parallel pass", CBunmyaku::kPassParallel, {{13, 0x80}, {10, 0x20}}, 0},
      {"byte 15 bit 0x20", CBunmyaku::kPassNormal, {{15, 0x20}}, 1},
      {"nothing in 13 to 16", CBunmyaku::kPassNormal, {}, 1},
      {"byte 14 bit 0x02", CBunmyaku::kPassNormal, {{14, 0x02}}, 0},
      {"byte 14 bit 0x04", CBunmyaku::kPassNormal, {{14, 0x04}}, 1},
      {"byte 15 bit 0x01", CBunmyaku::kPassNormal, {{15, 0x01}}, 0},
      {"byte 16 is 4", CBunmyaku::kPassNormal, {{16, 4}}, 1},
      {"byte 16 is 2", CBunmyaku::kPassNormal, {{16, 2}}, 0},
  };
  for (const auto& c : cases) {
    BYTE info[24] = {};
    ctxtest::SetPos(info, c.pos);
    B().m_nPassKind = c.pass;
    EXPECT_EQ(c.want, B().BunNmlChkDefaultHinsi(info)) << c.what;
  }
}

TEST_F(NormalPassTest, TheDriverLetsTheCommittedFieldDecide) {
  Word(u"ｷｼｬ", u"汽車", kNoun, WordData().Field(5, Nml(3)).Encode());
  Word(u"ｷｼｬ", u"記者", kNoun, WordData().Field(3, Nml(3)).Encode());
  Install();
  // Two clauses of field 3 committed before.
  Commit({Noun(u"ｼﾝﾌﾞﾝ", u"新聞", WordData().Field(3, Nml(3))),
          Noun(u"ﾎｳﾄﾞｳ", u"報道", WordData().Field(3, Nml(3)))});
  // The rest of the test depends on this: the new text has no clause before it, so field 3 can
  // come only from the memory.
  ASSERT_EQ(3, B().m_pBunyaData->byNmlBunya);
  Clauses({Noun(u"ｷｼｬ", u"汽車", WordData().Field(5, Nml(3)))});
  B().SepBunyaCall();
  EXPECT_EQ(u"記者", Notation());
  engine_.m_wBunPassOff = CBunmyaku::kPassNormal;
  // The clause is set up again because the first run exchanged its word. The memory still favours
  // field 3, so only the switch can keep 汽車.
  Clauses({Noun(u"ｷｼｬ", u"汽車", WordData().Field(5, Nml(3)))});
  B().SepBunyaCall();
  EXPECT_EQ(u"汽車", Notation()) << "the pass switched off";
}

}  // namespace
