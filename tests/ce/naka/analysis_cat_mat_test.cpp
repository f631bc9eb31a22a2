// The co-occurrence relation matchers and the pairing of table rows: key
// lists, class lists, learned pairs and classes over byte fixtures of a
// word's data, the order and levels of the relation kinds, and the loops
// a level-3 match stops.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_engine_fixture.h"
#include "ce/naka/cat_kh.h"

namespace {

using cattest::Bytes;
using cattest::Clause;

// Stored-part flag bits of the blocks.
constexpr WORD kStKey = 0x0800, kStList = 0x0400, kMeisiZokList = 0x0020;

constexpr BYTE kNoun = 0x04;  // vector byte 13 of the fixture nouns
constexpr BYTE kNumberNoun = 22;  // the user part-of-speech number with that byte

// Condition bytes that ask for the particle ﾉ after the first word.
const Bytes kNo = {0x00, 0x80, 0x00};
const Bytes kNothing = {0x00, 0x00, 0x00};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Flags(WORD f) { return {static_cast<BYTE>(f >> 8), static_cast<BYTE>(f)}; }

// A learned entry of the pair list (class byte 0) or the class table: the
// partner's reading and notation, its part-of-speech number and the
// condition bytes of both sides.
Bytes Learned(BYTE cls, const std::u16string& yomi, const std::u16string& hyoki, BYTE number,
              const Bytes& side1, const Bytes& side2 = kNothing) {
  const std::string y = cattest::Yomi(yomi);
  Bytes e = {cls, static_cast<BYTE>(y.size())};
  e.insert(e.end(), y.begin(), y.end());
  e.push_back(static_cast<BYTE>(2 * hyoki.size()));
  for (char16_t u : hyoki) {
    e.push_back(static_cast<BYTE>(u >> 8));
    e.push_back(static_cast<BYTE>(u));
  }
  e.push_back(number);
  return Cat({e, side1, side2});
}

class CatMatTest : public cattest::CatEngineTest {
 protected:
  // ﾔﾏﾉ (山) then ｶﾜ (川): the first side's B answer and the second side's
  // row answer of slot 0, adjacent clauses.
  void Setup(const std::u16string& x = u"ﾔﾏﾉ") {
    Pair({x, 2, 2}, {u"ｶﾜ", 2, 2});
    Rows(u"山", u"川");
    for (short r : {0, 1}) a_.m_pKyoBuf[r].abyHin[13] = kNoun;
    a_.m_pCatKh1 = a_.GetCat(ANS_B, 0);
    a_.m_pCatKh2 = a_.GetCat(ANS_ROW, 0);
    // No word held from an earlier case: the matcher reads a held word as
    // the one its clause shows.
    for (CAT_KH* kh : {a_.m_pCatKh1, a_.m_pCatKh2}) {
      if (kh->pTng != nullptr) a_.m_aCatTng.Release(&kh->pTng);
      *kh = CAT_KH{};
    }
    a_.m_nCatKh1Mode = 2;
    a_.m_nCatKh2Mode = 2;
    a_.m_nCatResult = 0;
  }
  // The row's co-occurrence data: stored part, user part, semantic codes.
  void Give(short row, const Bytes& stored, const Bytes& user = {}, const Bytes& imi = {}) {
    KYO_TBL& r = a_.m_pKyoBuf[row];
    WORD at = area_;
    const auto put = [&](const Bytes& b) {
      if (b.empty()) return;
      std::memcpy(a_.m_pCatBufL + at, b.data(), b.size());
      at = static_cast<WORD>(at + b.size());
    };
    r.wSysStart = at;
    put(stored);
    r.wUsrStart = at;
    put(user);
    r.wImiStart = at;
    put(imi);
    r.byHasImi = imi.empty() ? 0 : 1;
    r.byImiLen = static_cast<BYTE>(imi.empty() ? 0 : imi.size() - 1);
    r.wDataStart = at;
    area_ = at;
  }
  short Hyoki() {
    CAT_LOC l1{}, l2{};
    a_.CatGetLoc(&l1, a_.m_nKyoRow1);
    a_.CatGetLoc(&l2, a_.m_nKyoRow2);
    return a_.CatMatHyoki(&l1, &l2);
  }
  const CAT_KH& Kh1() { return *a_.m_pCatKh1; }
  const CAT_KH& Kh2() { return *a_.m_pCatKh2; }
  static std::u16string WordOf(const CAT_KH& kh) {
    return kh.pTng != nullptr ? std::u16string(kh.pTng->tango.wzHyoki) : u"";
  }
};

TEST(CatMatCountTest, VariableLengthCounts) {
  const BYTE data[] = {0x85, 0x02, 0x7F, 0x00};
  short pos = 0;
  EXPECT_EQ(261, CAnalysis::CatMatGetKyokiKosu(data, &pos));
  EXPECT_EQ(2, pos);
  EXPECT_EQ(127, CAnalysis::CatMatGetKyokiKosu(data, &pos));
  EXPECT_EQ(3, pos);
  const unsigned char* p = data;
  EXPECT_EQ(261, CAnalysis::CatMatGetKyokiKosu(&p));
  EXPECT_EQ(data + 2, p);
}

TEST_F(CatMatTest, ASharedStKeyIsRecordedAtLevelTwoInBothClauses) {
  Setup();
  const Bytes key = {0x12, 0x34};
  Give(0, Cat({Flags(kStKey), key}));
  Give(1, Cat({Flags(kStList), {1}, key, kNo, kNothing}));
  EXPECT_EQ(1, Hyoki());
  EXPECT_EQ(CAnalysis::kCatKindSt, a_.m_nCatMatKind);
  EXPECT_EQ(2, a_.m_nCatResult);
  EXPECT_EQ(1, Kh1().nKind);
  EXPECT_EQ(1, Kh2().nKind);
  EXPECT_EQ(0x14, Kh1().nCode1) << "the check's result with 0x10";
  EXPECT_EQ(0x14, Kh2().nCode3);
  EXPECT_EQ(u"山", WordOf(Kh1()));
  EXPECT_EQ(u"川", WordOf(Kh2()));

  // Found again from the other side: the second word's key in the first
  // word's list.
  Setup();
  Give(0, Cat({Flags(kStList), {1}, key, kNothing, kNo}));
  Give(1, Cat({Flags(kStKey), key}));
  EXPECT_EQ(1, Hyoki());
  EXPECT_EQ(2, a_.m_nCatMatSide);
  EXPECT_EQ(0x14, Kh1().nCode1);
}

TEST_F(CatMatTest, KeyListEntriesInOrder) {
  const Bytes key = {0x12, 0x34}, other = {0x12, 0x35};
  const struct {
    const char* what;
    Bytes list;
    short expected;
  } cases[] = {
      {"an empty list", {0}, 2},
      {"another key", Cat({{1}, other, kNo, kNo}), 2},
      {"the key whose check refuses", Cat({{1}, key, kNothing, kNothing}), 2},
      {"a refused entry passed over for the next",
       Cat({{3}, key, kNothing, kNothing, other, kNo, kNo, key, kNo, kNothing}), 1},
  };
  for (const auto& c : cases) {
    Setup();
    Give(0, Cat({Flags(kStKey), key}));
    Give(1, Cat({Flags(kStList), c.list}));
    EXPECT_EQ(c.expected, Hyoki()) << c.what;
  }

  // The first entry the check accepts decides, even when recording it
  // answers 2 (a word of more than 100 units with the rest of its clause).
  Setup();
  Row(1, std::u16string(100, u'川'), 200).abyHin[13] = kNoun;
  Give(0, Cat({Flags(kStKey), key}));
  Give(1, Cat({Flags(kStList), {2}, key, kNo, kNothing, key, kNo, kNothing}));
  Pair({u"ﾔﾏﾉ", 2, 2}, {u"ｶﾜﾉ", 2, 2});
  EXPECT_EQ(2, a_.CatMatSt(static_cast<short>(a_.m_pKyoBuf[0].wSysStart + 2),
                           static_cast<short>(a_.m_pKyoBuf[1].wSysStart + 2)));
  EXPECT_EQ(CAnalysis::kCatKindSt, a_.m_nCatMatKind) << "the first accepted entry was tried";
}

// The selection's second walk of a slot (CatMatBunsetu), which alone
// reads the class lists, with the second row the word its clause shows.
constexpr BYTE kClassWalkOwnWord = 2;

TEST_F(CatMatTest, ClassListsAgainstTheOtherWordsCodes) {
  // The second word's semantic codes: (0x21, 5).
  const Bytes imi = {1, 0x21, 0x05};
  const auto ownWordWalk = [this] {
    a_.m_byCatClassWalk = kClassWalkOwnWord;
    a_.GetTango(ANS_ROW, 0)->dwInfo = a_.m_pKyoBuf[1].dwWordInfo;
  };
  const auto entry = [](BYTE cls, BYTE val, const Bytes& side1, const Bytes& side2) {
    return Cat({{cls, val}, side1, side2});
  };
  const struct {
    const char* what;
    Bytes entry;
    short expected;
  } cases[] = {
      {"class and value", entry(0x21, 0x05, kNo, kNothing), 1},
      {"the class without bit 0x08", entry(0x21, 0xFF, kNo, kNothing), 1},
      {"another value", entry(0x21, 0x06, kNo, kNothing), 2},
      {"another class", entry(0x22, 0xFF, kNo, kNothing), 2},
      {"0xFF fits every pair", entry(0xFF, 0x99, kNo, kNothing), 1},
      {"the second side's bytes", entry(0x21, 0x05, kNothing, kNo), 2},
  };
  for (const auto& c : cases) {
    Setup();
    Give(0, Cat({Flags(kMeisiZokList), {1}, c.entry}));
    Give(1, {}, {}, imi);
    ownWordWalk();
    EXPECT_EQ(c.expected, Hyoki()) << c.what;
    if (c.expected == 1) {
      EXPECT_EQ(CAnalysis::kCatKindMeisiZok, a_.m_nCatMatKind) << c.what;
      EXPECT_EQ(0x24, Kh1().nCode1 & 0xFF) << c.what << ": the check's result with 0x20";
      EXPECT_EQ(0, a_.m_abyCatZokPair[0]) << "the pair is cleared after the checks";
      // The list chose the first word; the second, whose codes it read, is
      // marked as its evidence, which later passes may still replace.
      EXPECT_EQ(0, Kh1().pTng->byTngFlags & kCatTngClassEvidence) << c.what;
      EXPECT_NE(0, Kh2().pTng->byTngFlags & kCatTngClassEvidence) << c.what;
    }
  }
  // The other word's class with bit 0x08 set still finds the entry.
  Setup();
  Give(0, Cat({Flags(kMeisiZokList), {1}, entry(0x21, 0x05, kNo, kNothing)}));
  Give(1, {}, {}, {1, 0x29, 0x05});
  ownWordWalk();
  EXPECT_EQ(1, Hyoki());

  // A class is evidence only for the clauses the dependency selection
  // paired, against the word shown: the re-analysis passes, which match
  // with the walk's default, never read it, nor does the walk against
  // another word of the clause.
  Setup();
  Give(0, Cat({Flags(kMeisiZokList), {1}, entry(0x21, 0x05, kNo, kNothing)}));
  Give(1, {}, {}, imi);
  a_.m_byCatClassWalk = 0;
  EXPECT_EQ(2, Hyoki()) << "outside the selection's walk";
  ownWordWalk();
  a_.GetTango(ANS_ROW, 0)->dwInfo = a_.m_pKyoBuf[1].dwWordInfo + 1;
  EXPECT_EQ(2, Hyoki()) << "another word shown";

  // A word that a relation with its other neighbour gave the clause in
  // this step is the word it shows, whatever its answer still holds (性能
  // の 向上 が 見る: 見る's class list must not read 工場's codes and take
  // the clause back to 工場).
  const struct {
    const char* what;
    bool heldIsRow, answerIsRow;
    short expected;
  } held[] = {
      {"the held word is the row's, the answer another", true, false, 1},
      {"the held word is another, the answer the row's", false, true, 2},
  };
  for (const auto& c : held) {
    Setup();
    Give(0, Cat({Flags(kMeisiZokList), {1}, entry(0x21, 0x05, kNo, kNothing)}));
    Give(1, {}, {}, imi);
    a_.m_byCatClassWalk = kClassWalkOwnWord;
    const DWORD row = a_.m_pKyoBuf[1].dwWordInfo;
    a_.GetTango(ANS_ROW, 0)->dwInfo = c.answerIsRow ? row : row + 1;
    ASSERT_EQ(1, a_.m_aCatTng.Secure(&a_.m_pCatKh2->pTng));
    a_.m_pCatKh2->nKind = 1;
    a_.m_pCatKh2->pTng->tango.dwInfo = c.heldIsRow ? row : row + 1;
    EXPECT_EQ(c.expected, Hyoki()) << c.what;
  }
}

// The second noun key is a class's (the time nouns' before の): like a
// class list it waits for the selection's second walk, which the first
// walk arms, and chooses the word that holds the key only against the
// word the other clause shows; the first noun key matches in any walk.
TEST_F(CatMatTest, TheSecondNounKeyIsAClassKeyTriedOnlyAgainstTheShownWord) {
  constexpr WORD kMeisiKey = 0x8000, kMeisiList = 0x4000, kMeisiKey2 = 0x2000,
                 kMeisiList2 = 0x1000;
  constexpr BYTE kClassWalkDeferred = 1;
  const Bytes key = {0x12, 0x34};
  const Bytes byNo = {0x60};  // the first word's key, joined by の
  const auto shown = [this](DWORD info) { a_.GetTango(ANS_ROW, 0)->dwInfo = info; };

  Setup();
  Give(0, Cat({Flags(kMeisiKey), key}));
  Give(1, Cat({Flags(kMeisiList), {1}, key, byNo}));
  EXPECT_EQ(1, Hyoki()) << "a noun's own key, in the first walk";
  EXPECT_EQ(CAnalysis::kCatKindMeisi, a_.m_nCatMatKind);

  const struct {
    const char* what;
    BYTE walk;
    bool shownWord;
    short expected;
  } cases[] = {
      {"outside the selection's walks", 0, true, 2},
      {"the first walk", kClassWalkDeferred, true, 2},
      {"the second walk, the word shown", kClassWalkOwnWord, true, 1},
      {"the second walk, another word shown", kClassWalkOwnWord, false, 2},
  };
  for (const auto& c : cases) {
    Setup();
    Give(0, Cat({Flags(kMeisiKey2), key}));
    Give(1, Cat({Flags(kMeisiList2), {1}, key, byNo}));
    a_.m_byCatClassWalk = c.walk;
    a_.m_bCatClassSeen = false;
    shown(a_.m_pKyoBuf[1].dwWordInfo + (c.shownWord ? 0 : 1));
    EXPECT_EQ(c.expected, Hyoki()) << c.what;
    EXPECT_EQ(c.walk == kClassWalkDeferred, a_.m_bCatClassSeen) << c.what;
    if (c.expected == 1) {
      EXPECT_EQ(CAnalysis::kCatKindMeisi, a_.m_nCatMatKind) << c.what;
      EXPECT_EQ(u"山", WordOf(Kh1())) << c.what;
    }
  }
}

TEST_F(CatMatTest, AttributeBitsOfAWholeClass) {
  Setup();
  BYTE place[2] = {0x10, 0x02};
  a_.m_nCatMatSide = 1;
  EXPECT_EQ(0xC0, a_.CatMatChkZentaiZok(place));
  BYTE other[2] = {0x10, 0x07};
  EXPECT_EQ(0, a_.CatMatChkZentaiZok(other));

  // A two-code word read ﾃﾝ gives the code without them, and so does a
  // person suffix.
  for (const std::u16string x : {u"ﾃﾝﾉ", u"ｻﾝﾉ"}) {
    Setup(x);
    a_.m_nCatMatSide = 1;
    EXPECT_EQ(0, a_.CatMatChkZentaiZok(place)) << cattest::Yomi(x);
  }
  // ﾊｹﾝ as a three-code word.
  Pair({u"ﾊｹﾝﾉ", 3, 3}, {u"ｶﾜ", 2, 2});
  a_.m_nCatMatSide = 1;
  BYTE sent[2] = {0x10, 0x05};
  EXPECT_EQ(0xC0, a_.CatMatChkZentaiZok(sent));
  a_.m_pCatMng1->nAnsSet = ANS_END;
  EXPECT_EQ(0, a_.CatMatChkZentaiZok(sent)) << "an answer set of 4 or above";
}

TEST_F(CatMatTest, ParallelCodesOfTheTwoBlocks) {
  // Codes with bit 0x400 ask for the particle ﾉ after the first word.
  const struct {
    const char* what;
    Bytes first, second;
    short expected;
  } cases[] = {
      {"the same code of 0xB000", {1, 0xB4, 0x11}, {1, 0xB4, 0x11}, 1},
      {"0xD000 codes differing in bit 0", {1, 0xD4, 0x10}, {1, 0xD4, 0x11}, 1},
      {"0xE000 codes: the first below the second", {1, 0xE4, 0x10}, {1, 0xE4, 0x11}, 1},
      {"0xE000 codes: the first above the second", {1, 0xE4, 0x11}, {1, 0xE4, 0x10}, 2},
      {"codes outside the parallel kinds", {1, 0x24, 0x11}, {1, 0x24, 0x11}, 2},
  };
  for (const auto& c : cases) {
    Setup();
    Give(0, {}, {}, c.first);
    Give(1, {}, {}, c.second);
    EXPECT_EQ(c.expected, Hyoki()) << c.what;
    if (c.expected == 1) {
      EXPECT_EQ(CAnalysis::kCatKindHeiretu, a_.m_nCatMatKind) << c.what;
    }
  }
  // Two words of the same reading are no parallel.
  Pair({u"ｶﾜﾉ", 2, 2}, {u"ｶﾜ", 2, 2});
  Rows(u"河", u"川");
  for (short r : {0, 1}) a_.m_pKyoBuf[r].abyHin[13] = kNoun;
  Give(0, {}, {}, {1, 0xB4, 0x11});
  Give(1, {}, {}, {1, 0xB4, 0x11});
  EXPECT_EQ(2, Hyoki());
}

TEST_F(CatMatTest, LearnedPairsAndClasses) {
  // The first word's learned pair names the second word: level 3.
  Setup();
  Give(0, {}, Cat({{0x80, 1}, Learned(0, u"ｶﾜ", u"川", kNumberNoun, kNo)}));
  EXPECT_EQ(1, Hyoki());
  EXPECT_EQ(CAnalysis::kCatKindGakList, a_.m_nCatMatKind);
  EXPECT_EQ(3, a_.m_nCatResult);
  EXPECT_EQ(0x14, Kh1().nCode1);

  const struct {
    const char* what;
    Bytes user;
    short expected;
    short kind;
  } cases[] = {
      {"another notation", Cat({{0x80, 1}, Learned(0, u"ｶﾜ", u"河", kNumberNoun, kNo)}), 2, 0},
      {"another reading", Cat({{0x80, 1}, Learned(0, u"ｶﾞﾜ", u"川", kNumberNoun, kNo)}), 2, 0},
      {"the class table at level 3", Cat({{0x40, 1}, Learned(0x80, u"ｶﾜ", u"川", kNumberNoun, kNo)}),
       1, CAnalysis::kCatKindGakTbl},
      {"a class counted at level 1", Cat({{0x40, 1}, Learned(0x40, u"ｶﾜ", u"川", kNumberNoun, kNo)}),
       1, CAnalysis::kCatKindGakWeak},
      {"a class of neither level", Cat({{0x40, 1}, Learned(0x01, u"ｶﾜ", u"川", kNumberNoun, kNo)}),
       2, 0},
  };
  for (const auto& c : cases) {
    Setup();
    Give(0, {}, c.user);
    EXPECT_EQ(c.expected, Hyoki()) << c.what;
    if (c.expected == 1) {
      EXPECT_EQ(c.kind, a_.m_nCatMatKind) << c.what;
    }
  }

  // A level-1 class is recorded without 0x10.
  Setup();
  Give(0, {}, Cat({{0x40, 1}, Learned(0x40, u"ｶﾜ", u"川", kNumberNoun, kNo)}));
  EXPECT_EQ(1, Hyoki());
  EXPECT_EQ(0x04, Kh1().nCode1);
}

TEST_F(CatMatTest, LearnedEntriesOfAnotherClassOnlyThroughTheCrossPairs) {
  // The partner is a noun (byte 13 0x40); the entry's number 35 is a verb
  // class (byte 15 0x28): no byte 13 to 16 in common.
  constexpr BYTE kVerbNumber = 35;
  Setup();
  a_.m_pKyoBuf[1].abyHin[13] = 0x40;
  Give(0, {}, Cat({{0x80, 1}, Learned(0, u"ｶﾜ", u"川", kVerbNumber, kNo)}));
  EXPECT_EQ(1, Hyoki()) << "the first word's side takes the cross pair";

  // On the second word's side the same entry is passed over.
  Setup();
  a_.m_pKyoBuf[0].abyHin[13] = 0x40;
  Give(1, {}, Cat({{0x80, 1}, Learned(0, u"ﾔﾏ", u"山", kVerbNumber, kNothing, kNo)}));
  EXPECT_EQ(2, Hyoki());
  Setup();
  Give(1, {}, Cat({{0x80, 1}, Learned(0, u"ﾔﾏ", u"山", kNumberNoun, kNothing, kNo)}));
  EXPECT_EQ(1, Hyoki()) << "the same entry with the partner's class";
  EXPECT_EQ(2, a_.m_nCatMatSide);
}

TEST_F(CatMatTest, KindsByLevel) {
  // Neither adjacent nor a predication: nothing is tried.
  Setup();
  a_.m_pCatMng1->nAnsSet = ANS_A;  // clauses 1 and 3 are a clause apart
  Give(0, {}, Cat({{0x80, 1}, Learned(0, u"ｶﾜ", u"川", kNumberNoun, kNo)}));
  EXPECT_EQ(2, Hyoki());
  EXPECT_EQ(0, a_.m_nCatMatKind);

  // After a level-2 result a pair only tries level 3.
  const Bytes key = {0x12, 0x34};
  Setup();
  a_.m_nCatResult = 2;
  Give(0, Cat({Flags(kStKey), key}));
  Give(1, Cat({Flags(kStList), {1}, key, kNo, kNothing}));
  EXPECT_EQ(2, Hyoki());
  a_.m_nCatResult = 1;
  EXPECT_EQ(1, Hyoki()) << "after a level-1 result it tries level 2";
  EXPECT_EQ(2, a_.m_nCatMatLevel);
}

TEST_F(CatMatTest, ALevelThreeMatchStopsThePairing) {
  Setup();
  // Side X rows 0 and 1, side Y rows 3 and 4, each table ended.
  const Bytes key = {0x12, 0x34};
  Row(0, u"山", 100).abyHin[13] = kNoun;
  Give(0, {}, Cat({{0x80, 1}, Learned(0, u"ｶﾜ", u"川", kNumberNoun, kNo)}));
  Row(1, u"岳", 101).abyHin[13] = kNoun;
  Give(1, Cat({Flags(kStKey), key}));
  a_.m_pKyoBuf[2].byRowState = kKyoRowEnd;
  Row(3, u"川", 200).abyHin[13] = kNoun;
  Row(4, u"河", 201).abyHin[13] = kNoun;
  Give(4, Cat({Flags(kStList), {1}, key, kNo, kNothing}));
  a_.m_pKyoBuf[5].byRowState = kKyoRowEnd;
  a_.m_pCatMng1->nKyoRowFirst = 0;
  a_.m_pCatMng2->nKyoRowFirst = 3;

  EXPECT_EQ(1, a_.CatMatBunsetu());
  EXPECT_EQ(3, a_.m_nCatResult);
  EXPECT_EQ(0, a_.m_nKyoRow1) << "no pair after the learned one";
  EXPECT_EQ(3, a_.m_nKyoRow2);
  EXPECT_EQ(u"山", WordOf(Kh1()));

  // Without the learned pair the level-2 relation of rows 1 and 4 wins.
  Setup();
  a_.m_pCatKh1->nKind = 0;
  Row(0, u"山", 100).abyHin[13] = kNoun;
  a_.m_pKyoBuf[0].byRowState = 0;
  Row(1, u"岳", 101).abyHin[13] = kNoun;
  Give(1, Cat({Flags(kStKey), key}));
  a_.m_pKyoBuf[2].byRowState = kKyoRowEnd;
  Row(3, u"川", 200).abyHin[13] = kNoun;
  Row(4, u"河", 201).abyHin[13] = kNoun;
  Give(4, Cat({Flags(kStList), {1}, key, kNo, kNothing}));
  a_.m_pKyoBuf[5].byRowState = kKyoRowEnd;
  a_.m_pCatMng1->nKyoRowFirst = 0;
  a_.m_pCatMng2->nKyoRowFirst = 3;
  EXPECT_EQ(1, a_.CatMatBunsetu());
  EXPECT_EQ(2, a_.m_nCatResult);
  EXPECT_EQ(u"岳", WordOf(Kh1()));
  EXPECT_EQ(u"河", WordOf(Kh2()));
}

// The word a relation with the clause before gave the first side in this
// step (held in its result while the side's candidates are looked up
// again, mode 3) is paired first, where the step floated its row in front
// of the side's table or where it stands in it: of two relations of one
// level, the one that agrees with the clause's relation before it decides
// (認知度 の 向上 に 努める, not 工場 に 勤める, which comes first in the
// table). Words of the side other than the held one then match only at a
// higher level.
TEST_F(CatMatTest, TheWordTheFirstSideHoldsIsPairedFirst) {
  const Bytes keyA = {0x12, 0x34}, keyB = {0x56, 0x78};
  // The first side's word held in its result, as a relation before leaves it.
  const auto hold = [this](DWORD info, const std::u16string& notation) {
    if (a_.m_pCatKh1->pTng == nullptr) ASSERT_EQ(1, a_.m_aCatTng.Secure(&a_.m_pCatKh1->pTng));
    a_.m_pCatKh1->nKind = 1;
    TANGO_INF& t = a_.m_pCatKh1->pTng->tango;
    t.dwInfo = info;
    std::memset(t.wzHyoki, 0, sizeof t.wzHyoki);
    std::memcpy(t.wzHyoki, notation.data(), notation.size() * sizeof(WCHAR));
  };
  // The word the relation gave the first side: in its result, or, beside
  // a held word of another notation, in the clause's row slot.
  const auto recorded = [this] {
    const CCatTng* row = a_.m_apCatTngRow[a_.m_nCatBun];
    return Kh1().nKind == 2 && row != nullptr ? std::u16string(row->tango.wzHyoki) : WordOf(Kh1());
  };
  const struct {
    const char* what;
    bool floated;  // rows 0 山 (floated out of the table), 1 岳; else rows 0 岳, 1 山
    short mode;
    DWORD held;  // the held word's handle, 0 none
    const char16_t* heldNotation;
    const char16_t* word;  // the word the relation gives the first side
  } cases[] = {
      {"floated in front of the table", true, 3, 100, u"山", u"山"},
      {"floated, no word held", true, 2, 0, u"", u"岳"},
      {"a row before the table that is not the held word", true, 3, 102, u"嶺", u"岳"},
      {"the held word's handle under another notation", true, 3, 100, u"嶺", u"岳"},
      {"inside the table after another word", false, 3, 100, u"山", u"山"},
      {"inside the table, no word held", false, 2, 0, u"", u"岳"},
  };
  for (const auto& c : cases) {
    Setup();
    const short mountain = c.floated ? 0 : 1, peak = c.floated ? 1 : 0;
    Row(mountain, u"山", 100).abyHin[13] = kNoun;
    Give(mountain, Cat({Flags(kStKey), keyA}));
    Row(peak, u"岳", 101).abyHin[13] = kNoun;
    Give(peak, Cat({Flags(kStKey), keyB}));
    a_.m_pKyoBuf[2].byRowState = kKyoRowEnd;
    Row(3, u"川", 200).abyHin[13] = kNoun;
    Give(3, Cat({Flags(kStList), {2}, keyA, kNo, kNothing, keyB, kNo, kNothing}));
    a_.m_pKyoBuf[4].byRowState = kKyoRowEnd;
    a_.m_pCatMng1->nKyoRowFirst = c.floated ? 1 : 0;
    a_.m_pCatMng2->nKyoRowFirst = 3;
    a_.m_nCatKh1Mode = c.mode;
    a_.m_pCatKh1->nKind = 0;
    if (c.held != 0) hold(c.held, c.heldNotation);
    // A relation that gives the side another word than the one held
    // records it in the clause's row slot (3).
    EXPECT_EQ(c.held != 0 && c.heldNotation != std::u16string(c.word) ? 3 : 1,
              a_.CatMatBunsetu())
        << c.what;
    EXPECT_EQ(2, a_.m_nCatResult) << c.what;
    EXPECT_EQ(c.word, recorded()) << c.what;
  }

  // Another word's relation of a higher level still wins: 岳's learned
  // pair with 川 over the held 山's key.
  Setup();
  Row(0, u"岳", 101).abyHin[13] = kNoun;
  Give(0, {}, Cat({{0x80, 1}, Learned(0, u"ｶﾜ", u"川", kNumberNoun, kNo)}));
  Row(1, u"山", 100).abyHin[13] = kNoun;
  Give(1, Cat({Flags(kStKey), keyA}));
  a_.m_pKyoBuf[2].byRowState = kKyoRowEnd;
  Row(3, u"川", 200).abyHin[13] = kNoun;
  Give(3, Cat({Flags(kStList), {1}, keyA, kNo, kNothing}));
  a_.m_pKyoBuf[4].byRowState = kKyoRowEnd;
  a_.m_pCatMng1->nKyoRowFirst = 0;
  a_.m_pCatMng2->nKyoRowFirst = 3;
  a_.m_nCatKh1Mode = 3;
  hold(100, u"山");
  EXPECT_EQ(3, a_.CatMatBunsetu());
  EXPECT_EQ(3, a_.m_nCatResult);
  EXPECT_EQ(0, a_.m_nKyoRow1) << "no pair after the learned one";
  EXPECT_EQ(u"岳", recorded());
}

TEST_F(CatMatTest, ALongRunOfOneCodeIsNeverMatched) {
  Setup();
  Reading(u"ﾔﾔﾔﾔﾔﾔﾔ");
  a_.m_pCatMng1->nAnsSet = ANS_CUR;
  EXPECT_EQ(2, a_.CatMatMain(ANS_B, ANS_ROW));
  EXPECT_EQ(ANS_CUR, a_.m_pCatMng1->nAnsSet) << "no slot was looked at";
}

// The whole matching of clauses 2 and 3 of slot 0 over the scripted
// engine: each candidate's word is looked up and its table rows paired.
class CatMatMainTest : public CatMatTest {
 protected:
  void Words(const Bytes& first, const Bytes& second) {
    Word(u"ﾔﾏ", 100, u"山", first);
    Word(u"ｶﾜ", 200, u"川", second);
    Install();
    Pair({u"ﾔﾏﾉ", 2, 2}, {u"ｶﾜ", 2, 2});
    for (KHSUB* k : {a_.m_pCatMng1->pKoho, a_.m_pCatMng2->pKoho, a_.m_pCatMng1->pAns})
      Rec(k).abyHinsi[13] = cattest::kNounClass;
    a_.m_pKhTbl[0].abyHinsi[13] = cattest::kNounClass;
    atr_.assign(yomi_.size(), '\0');
    a_.m_pYomiAtr = reinterpret_cast<unsigned char*>(&atr_[0]);
    a_.m_nAnsRow[1] = a_.m_nAnsRow[2] = a_.m_nAnsRow[3] = -1;
    a_.m_nSelRouteBest[0] = 0;
    a_.m_nSelRouteBest[1] = -1;
  }
  std::string atr_;
};

TEST_F(CatMatMainTest, ASharedStKeyRelatesTheClauses) {
  const Bytes key = {0x12, 0x34};
  Words(Cat({Flags(kStKey), key}), Cat({Flags(kStList), {1}, key, kNo, kNothing}));
  EXPECT_EQ(1, a_.CatMatMain(ANS_B, ANS_ROW));
  const CAT_KH& kh1 = *a_.GetCat(ANS_B, 0);
  const CAT_KH& kh2 = *a_.GetCat(ANS_ROW, 0);
  EXPECT_EQ(0x14, kh1.nCode1);
  EXPECT_EQ(0x14, kh2.nCode3);
  EXPECT_EQ(u"山", WordOf(kh1));
  EXPECT_EQ(u"川", WordOf(kh2));
  EXPECT_EQ(2, a_.m_nCatResult);
}

TEST_F(CatMatMainTest, ASelectionStepLeavesTheLookupFieldsAsItFoundThem) {
  const Bytes key = {0x12, 0x34};
  Words(Cat({Flags(kStKey), key}), Cat({Flags(kStList), {1}, key, kNo, kNothing}));
  // What segmentation last looked up.
  const std::string yomi = cattest::Yomi(u"ﾓﾘ");
  std::memcpy(a_.m_szLookYomi, yomi.c_str(), yomi.size() + 1);
  a_.m_byKkrHin[13] = 0x5A;
  a_.m_nLookStart = 7;
  a_.m_nLookEnd = 8;
  a_.m_nLookMode = 4;
  a_.m_dwWordInfo = 77;
  engine_.m_byCatMode = 1;
  a_.m_nCatSelState = 0x1001;  // the clause 2-3 pair
  a_.CatSelMain();
  EXPECT_EQ(0x14, a_.GetCat(ANS_B, 0)->nCode1) << "the step matched and recorded";
  EXPECT_EQ(yomi, reinterpret_cast<const char*>(a_.m_szLookYomi));
  EXPECT_EQ(0x5A, a_.m_byKkrHin[13]);
  EXPECT_EQ(7, a_.m_nLookStart);
  EXPECT_EQ(8, a_.m_nLookEnd);
  EXPECT_EQ(4, a_.m_nLookMode);
  EXPECT_EQ(77u, a_.m_dwWordInfo);
}

TEST_F(CatMatMainTest, WithoutDataNothingIsRecorded) {
  Words({}, {});
  EXPECT_EQ(2, a_.CatMatMain(ANS_B, ANS_ROW));
  EXPECT_EQ(0, a_.GetCat(ANS_B, 0)->nKind);
  EXPECT_EQ(0, a_.GetCat(ANS_ROW, 0)->nKind);
  EXPECT_EQ(0, a_.m_nSelSlot[0]);
}

}  // namespace
