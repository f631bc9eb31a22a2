// The dictionary search of the context passes over the real analyser and
// a scripted dictionary: which records a pass may search, which hits
// become candidates, the style words, the conjugation correction of the
// lookup condition, and the exchange of a clause's candidate in the
// engine's tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"
#include "ce/naka/rep_pack.h"

namespace {

using ctxtest::Bytes;
using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::SetPos;
using ctxtest::WordData;

const Pos kNoun = {{13, 0x80}};

// Lengths of notations are in bytes here, two for each UTF-16 unit, hence the division.
std::u16string Hyoki(const JIKOHO_TBL& j) {
  return std::u16string(reinterpret_cast<const char16_t*>(j.aucHyoki), j.nHyokiLen / 2);
}

class BunDicSearchTest : public ContextTest {
 protected:
  // The candidates that a search of the current clause stores (fill 1).
  std::vector<std::u16string> Search(WORD pass, int* result = nullptr) {
    CBunmyaku& b = B();
    b.m_nPassKind = pass;
    BUN_PAR_INFO* rec = b.m_apParInfo[0];
    BunmyakuTables(rec);
    const int r = b.BunRirAruzivDic(rec, rec->pJikoho, &rec->nJikohoNum, 1);
    if (result != nullptr) *result = r;
    std::vector<std::u16string> out;
    for (int i = 0; i < rec->nJikohoNum; ++i) out.push_back(Hyoki(rec->pJikoho[i]));
    return out;
  }
  // The tables are made only where the record has none, so that repeated searches of one clause
  // reuse them. Each holds kJikohoMax entries, the most a search may store.
  static void BunmyakuTables(BUN_PAR_INFO* rec) {
    if (rec->pJikoho == nullptr) rec->pJikoho = new JIKOHO_TBL[CBunmyaku::kJikohoMax];
    if (rec->pJikoho2 == nullptr) rec->pJikoho2 = new JIKOHO_TBL[CBunmyaku::kJikohoMax];
  }
  // The count of lookups made on the scripted dictionary lets a test show that a search ended
  // before asking it.
  int Requests() { return Entry<FakeCatRequestsFn>("FakeCat_Requests")(); }
};

TEST_F(BunDicSearchTest, OnlyTargetsAreSearchedOutsideTheDivision) {
  const REP_PACK row = {1, reinterpret_cast<const unsigned char*>("\xB1\xD2"), 2, 2,
                        reinterpret_cast<const WCHAR*>(u"雨"), 2, 2, 1, 0, 0};
  const struct {
    const char* what;
    short kind;
  } records[] = {{"a target", 1}, {"no target", 2}, {"a committed clause", 3}};
  Clauses({{u"ｱﾒ", u"雨"}, {u"ﾌﾙ", u"降る"}});
  Focus(0);
  // The kind is changed on a copy so that the engine's own record stays as Focus left it. The
  // table pointers are cleared on the next line so that the copy does not refer to the original's
  // tables.
  BUN_PAR_INFO rec = *B().m_apParInfo[0];
  rec.pJikoho = rec.pJikoho2 = nullptr;
  B().m_pCurRepPack = const_cast<REP_PACK*>(&row);
  for (const auto& r : records) {
    rec.nParKind = r.kind;
    for (WORD pass : {CBunmyaku::kPassNormal, CBunmyaku::kPassDriver, CBunmyaku::kPassAux}) {
      B().m_nPassKind = pass;
      EXPECT_EQ(r.kind == 1 ? 1 : 0, B().BunDicSetCondition(&rec)) << r.what << ", pass " << pass;
    }
    // The division is the exception: it may search a clause of any of the three kinds, where the
    // other passes take kind 1 alone.
    B().m_nPassKind = CBunmyaku::kPassDivide;
    EXPECT_EQ(1, B().BunDicSetCondition(&rec)) << r.what << " in the division";
  }
  B().m_nPassKind = 0x0008;
  EXPECT_EQ(0, B().BunDicSetCondition(B().m_apParInfo[0])) << "no pass of that kind";
}

TEST_F(BunDicSearchTest, AHitWithoutContextGroupsIsNeverACandidate) {
  // 飴 has only a cost, アメ only a homonym mark, and あめ a field whose context flag is off, so all
  // three are left out. 二 has no data at all but is kept as a numeral in the numeral pass.
  Word(u"ｱﾒ", u"飴", kNoun, WordData().Cost(3).Encode());
  Word(u"ｱﾒ", u"天", kNoun, WordData().Field(2, 0x01).Cost(3).Encode());
  Word(u"ｱﾒ", u"アメ", kNoun, WordData().Homo({0x04}).Encode());
  Word(u"ｱﾒ", u"二", {{13, 0x20}});  // a numeral
  Word(u"ｱﾒ", u"雨", kNoun, WordData().Num(5).Encode());
  Word(u"ｱﾒ", u"亜米", kNoun, WordData().Enum(7).Encode());
  Word(u"ｱﾒ", u"あめ", kNoun, WordData().Field(2, 0x01).NoContextFlag().Encode());
  Install();
  Clauses({{u"ｱﾒ", u"雨"}, {u"ﾌﾙ", u"降る"}});
  Focus(0);
  int result = 0;
  EXPECT_EQ((std::vector<std::u16string>{u"天", u"二", u"雨", u"亜米"}),
            Search(CBunmyaku::kPassNumeral, &result));
  EXPECT_EQ(1, result);
}

TEST_F(BunDicSearchTest, TheFirstFittingCandidateIsMatchedOrTheTableFills) {
  // Eighteen words of field 3 come before 雨, two more than the table can hold, so 雨 with its field
  // 9 is never reached.
  for (int i = 0; i < 18; ++i) Word(u"ｱﾒ", std::u16string(1, u'a' + i), kNoun, WordData().Field(3, 0x01).Encode());
  Word(u"ｱﾒ", u"雨", kNoun, WordData().Field(9, 0x01).Encode());
  Install();
  Clauses({{u"ｱﾒ", u"雨"}});
  Focus(0);
  EXPECT_EQ(CBunmyaku::kJikohoMax, static_cast<int>(Search(CBunmyaku::kPassNormal).size()))
      << "sixteen candidates at most";
  // Mode 0 stops at the first whose field is listed.
  BUN_PAR_INFO* rec = B().m_apParInfo[0];
  // Field 3 is put on the running pass's list, so in mode 0 the very first word fits: one
  // candidate is stored, and its index 0 becomes the matched one.
  B().m_szBunya[0] = 3;
  EXPECT_EQ(1, B().BunRirAruzivDic(rec, rec->pJikoho, &rec->nJikohoNum, 0));
  EXPECT_EQ(1, rec->nJikohoNum);
  EXPECT_EQ(0, rec->nMatchKoho);
  EXPECT_EQ(3, B().m_byMatchBunya);
  B().m_szBunya[0] = 11;
  EXPECT_EQ(0, B().BunRirAruzivDic(rec, rec->pJikoho, &rec->nJikohoNum, 0))
      << "no field of the list among the first sixteen";
}

TEST_F(BunDicSearchTest, AStyleWordIsAHitOnlyInItsStyle) {
  Word(u"ｱﾒ", u"雨", {{13, 0x80}, {7, 0x80}}, WordData().Field(2, 0x01).Encode());
  Install();
  Clauses({{u"ｱﾒ", u"雨"}});
  Focus(0);
  for (short style : {short{0}, short{0x1000}, short{0x2000}}) {
    engine_.ExpressionStyle = style;
    B().m_nPassKind = CBunmyaku::kPassNormal;
    ASSERT_EQ(1, B().BunDicSetCondition(B().m_apParInfo[0]));
    // Three answers are kept apart: 1 for a hit, 3 for a word whose style does not suit the
    // setting, and 2 for the end of the hits. The same word gives 3 with style 0 and 1 with the
    // two others.
    EXPECT_EQ(style == 0 ? 3 : 1, B().BunDicGet()) << "style " << style;
    EXPECT_EQ(2, [&] {
      analysis_.m_nLookMode = 8;
      return B().BunDicGet();
    }()) << "no more hits";
  }
}

TEST_F(BunDicSearchTest, ToAfterANounIsNotSearched) {
  Word(u"ﾄｳ", u"党", {{13, 0x08}}, WordData().Field(2, 0x01).Encode());
  Install();
  Clauses({{u"ｾｲｼﾞ", u"政治", -1, -1, kNoun}, {u"ﾄｳ", u"党", -1, -1, {{13, 0x08}}}});
  Focus(1);
  // The count is taken before the search. An empty result alone would not show whether the
  // dictionary was asked and gave nothing.
  const int before = Requests();
  int result = 1;
  EXPECT_TRUE(Search(CBunmyaku::kPassNormal, &result).empty());
  EXPECT_EQ(0, result);
  EXPECT_EQ(before, Requests()) << "no lookup was made";
  // Another suffix after the noun is searched as a suffix.
  Clauses({{u"ｾｲｼﾞ", u"政治", -1, -1, kNoun}, {u"ﾄﾞｳ", u"堂", -1, -1, {{13, 0x08}}}});
  Focus(1);
  B().m_nPassKind = CBunmyaku::kPassNormal;
  EXPECT_EQ(1, B().BunDicSetCondition(B().m_apParInfo[0]));
  // The condition holds the suffix bit 0x08 alone; a plain noun would be looked up with 0xEC in
  // this byte.
  EXPECT_EQ(0x08, analysis_.m_byKkrHin[13]);
}

TEST_F(BunDicSearchTest, TheConditionOfAClauseFollowsItsNeighbours) {
  // The clause in the middle is the one searched. A counter, a numeral or a prefix narrows the
  // condition to its own bit only beside the right neighbour. The plain noun gets 0xEC, which
  // covers nouns, numerals, suffixes and counters but not the prefix bit 0x02.
  const struct {
    const char* what;
    Pos before, current, after;
    int byte;
    BYTE value;
  } cases[] = {
      {"a sahen verb", {}, {{15, 0x20}}, {}, 15, 0x20},
      {"a counter after a numeral", {{13, 0x20}}, {{13, 0x04}}, {}, 13, 0x04},
      {"a numeral before a counter", {}, {{13, 0x20}}, {{13, 0x04}}, 13, 0x20},
      {"a prefix before a noun", {}, {{13, 0x02}}, {{13, 0x80}}, 13, 0x02},
      {"a plain noun", {}, kNoun, {}, 13, 0xEC},
  };
  for (const auto& c : cases) {
    Clauses({{u"ｲﾁ", u"一", -1, -1, c.before}, {u"ﾆﾝ", u"人", -1, -1, c.current},
             {u"ﾔﾏ", u"山", -1, -1, c.after}});
    Focus(1);
    B().m_nPassKind = CBunmyaku::kPassNormal;
    ASSERT_EQ(1, B().BunDicSetCondition(B().m_apParInfo[0])) << c.what;
    EXPECT_EQ(c.value, analysis_.m_byKkrHin[c.byte]) << c.what;
  }
}

// A numeral before a word of a numeral class is looked up by the class
// bytes in front of the condition alone; any other condition clears them.
TEST_F(BunDicSearchTest, ANumeralBeforeAClassWordPassesOnlyClassBytes) {
  // The first class byte takes bit 0x02 out of byte 14, so 0x03 gives 0x02, and the second takes
  // 0x20 from byte 15. The class of the next word counts from 16 on: 16 and 200 do, 15 does not
  // and leaves the normal condition.
  const struct {
    const char* what;
    Pos current;
    BYTE nextClass;
    std::vector<BYTE> classBytes;
    BYTE byte13;  // of the condition
  } cases[] = {
      {"both class bytes", {{13, 0x60}, {14, 0x03}, {15, 0x20}}, 16, {0x02, 0x20}, 0},
      {"the first alone", {{13, 0x20}, {14, 0x03}}, 200, {0x02, 0x00}, 0},
      {"a class of 15 is none: the plain condition", {{13, 0x20}, {14, 0x02}}, 15, {0, 0}, 0xEC},
  };
  for (const auto& c : cases) {
    // A class byte left by an earlier condition must not stay.
    B().m_byKkrCls[0] = B().m_byKkrCls[1] = 0xFF;
    Clauses({{u"ｲﾁ", u"一", -1, -1, {}}, {u"ﾆ", u"二", -1, -1, c.current},
             {u"ﾀﾞｲ", u"台", -1, -1, kNoun}});
    // The numeral class belongs to the word after the clause searched, so it is set on the third
    // clause and read while the second is current.
    engine_.WordInfo[2].Settogo = c.nextClass;
    Focus(1);
    B().m_nPassKind = CBunmyaku::kPassNormal;
    ASSERT_EQ(1, B().BunDicSetCondition(B().m_apParInfo[0])) << c.what;
    EXPECT_EQ(c.classBytes, std::vector<BYTE>(B().m_byKkrCls, B().m_byKkrCls + 2)) << c.what;
    EXPECT_EQ(c.byte13, analysis_.m_byKkrHin[13]) << c.what;
    if (c.byte13 == 0) {
      // All bytes are checked, not just byte 13: one bit left over in the condition would let in
      // words outside the two classes.
      EXPECT_EQ(std::vector<BYTE>(sizeof analysis_.m_byKkrHin, 0),
                std::vector<BYTE>(analysis_.m_byKkrHin, analysis_.m_byKkrHin + sizeof analysis_.m_byKkrHin))
          << c.what << ": the condition stays clear";
    }
  }
}

// The class bytes alone find the words of their classes, and only for the
// search: the analyser's next lookup sees none of them.
TEST_F(BunDicSearchTest, ANumeralBeforeAClassWordFindsTheWordsOfItsClasses) {
  Word(u"ﾆ", u"甲", {{14, 0x02}}, WordData().Field(2, 0x01).Encode());  // an adjectival noun
  Word(u"ﾆ", u"乙", {{15, 0x20}}, WordData().Field(2, 0x01).Encode());  // a sahen verb
  // 丙 is a plain noun of the same reading and must not turn up in any row. It would be found if
  // the normal condition were used along with the class bytes.
  Word(u"ﾆ", u"丙", kNoun, WordData().Field(2, 0x01).Encode());
  Install();
  const struct {
    const char* what;
    Pos current;
    std::vector<std::u16string> found;
  } cases[] = {
      {"an adjectival numeral", {{13, 0x20}, {14, 0x02}}, {u"甲"}},
      // A sahen noun too: a sahen verb that is no noun has a rule of its own.
      {"a sahen numeral", {{13, 0x60}, {15, 0x20}}, {u"乙"}},
      {"both", {{13, 0x60}, {14, 0x02}, {15, 0x20}}, {u"甲", u"乙"}},
  };
  for (const auto& c : cases) {
    Clauses({{u"ｲﾁ", u"一", -1, -1, {}}, {u"ﾆ", u"二", -1, -1, c.current},
             {u"ﾀﾞｲ", u"台", -1, -1, kNoun}});
    engine_.WordInfo[2].Settogo = 16;
    Focus(1);
    int result = 0;
    EXPECT_EQ(c.found, Search(CBunmyaku::kPassNormal, &result)) << c.what;
    EXPECT_EQ(1, result) << c.what;
    // The class bytes are looked at after the search on the analyser itself; if they stayed set,
    // its next, unrelated lookup would be narrowed by them.
    EXPECT_EQ(0, analysis_.m_byKkrCls[0] | analysis_.m_byKkrCls[1]) << c.what;
  }
}

TEST_F(BunDicSearchTest, TheConjugationCorrection) {
  // The number before each name is the rule meant to apply. The ending is the part after the stem:
  // ｶｯﾀ with stem 1 and ending 1 gives ｯ, which for a wa-row verb adds 0x88 to byte 17 and 0x80 to
  // byte 18. The last rows are near misses, where a rule's kana fit but the verb, the bytes behind
  // or the ending's length do not, so nothing is added.
  const struct {
    const char* what;
    std::u16string reading;
    int stem;
    BYTE ending;
    Pos pos;  // the clause's part of speech, which is also the vector tested
    BYTE add15, add17, add18;
    BYTE code, kind;
  } cases[] = {
      {"1: ｯ of a wa-row verb", u"ｶｯﾀ", 1, 1, {{15, 0x80}, {17, 0x80}}, 0, 0x88, 0x80, 0x42, 0},
      {"1: ｯ after ｲ of 行く", u"ｲｯﾀ", 1, 1, {{15, 0x80}, {18, 0x10}}, 0, 0x88, 0x90, 0x42, 0},
      {"2: ｲ after ｺ of 来る", u"ｺｲ", 1, 1, {{15, 0x04}}, 0x84, 0, 0x20, 0x04, 0},
      {"3: ｼﾃ of a sahen verb", u"ﾍﾞﾝｷｮｳｼﾃ", 6, 1, {{15, 0x20}}, 0xA0, 0x10, 0, 0x42, 0},
      {"3: ｼ of a sa-row verb", u"ﾀﾞｼ", 2, 1, {{15, 0x80}, {17, 0x10}}, 0xA0, 0x10, 0, 0xC0, 0},
      {"4: ｾﾖ of a sahen verb", u"ｾｲﾘｾﾖ", 3, 2, {{15, 0x20}}, 0xA0, 0x10, 0, 0x04, 2},
      {"4: ｾﾖ of a sa-row verb", u"ﾀﾞｾﾖ", 2, 1, {{15, 0x80}, {17, 0x10}}, 0xA0, 0x10, 0, 0x0C, 1},
      {"5: ﾙ after ｽ", u"ｽﾙ", 1, 1, {{15, 0x08}}, 0x88, 0, 0x80, 0x30, 0},
      {"6: ﾙ after ｸ", u"ｸﾙ", 1, 1, {{15, 0x04}}, 0x84, 0, 0x80, 0x30, 0},
      {"7: ﾙ of an ichidan verb", u"ﾐﾙ", 1, 1, {{15, 0x40}}, 0xC0, 0, 0x80, 0x30, 0},
      {"8: ﾚﾊﾞ after ｽ", u"ｽﾚﾊﾞ", 1, 1, {{15, 0x08}}, 0x88, 0, 0x80, 0x08, 0},
      {"9: ﾚﾊﾞ after ｸ", u"ｸﾚﾊﾞ", 1, 1, {{15, 0x04}}, 0x84, 0, 0x80, 0x08, 0},
      {"10: ﾝ of a ma-row verb", u"ﾖﾝﾀﾞ", 1, 1, {{15, 0x80}, {17, 0x01}}, 0, 0x03, 0, 0x82, 0},
      {"11: ｷ of a continuative", u"ｷﾀ", 1, 0, {{15, 0x40}, {19, 0x40}}, 0x44, 0, 0, 0xC0, 0},
      {"11: ｷ before ﾏｽ", u"ｷﾏｽ", 1, 0, {{15, 0x40}, {19, 0x40}}, 0, 0, 0, 0, 0},
      {"1 stops: ｯ of a ka-row verb", u"ｶｯﾀ", 1, 1, {{15, 0x80}, {17, 0x40}}, 0, 0, 0, 0, 0},
      {"8 stops: ﾚ with two bytes", u"ｽﾚﾊ", 1, 1, {{15, 0x08}}, 0, 0, 0, 0, 0},
      {"no rule of two-byte endings but 4", u"ﾐﾙ", 1, 2, {{15, 0x40}}, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Clauses({{c.reading, u"字", c.stem, 1, c.pos}});
    // The length of the ending decides which rule applies. ｾﾖ is the one ending also taken with
    // two bytes, and the kind then reports 2 instead of 1.
    engine_.WordInfo[0].EnchoLen = c.ending;
    Focus(0);
    BUN_PAR_INFO* rec = B().m_apParInfo[0];
    // The two vectors have different roles: the first is the clause's own part of speech, which
    // the rules test, the second the analyser's lookup condition, which they may change.
    BYTE* vec = rec->pWordInfo->HinsiInfo;
    BYTE* cond = analysis_.m_byKkrHin;
    // Report mode: the code, and the condition untouched.
    std::memset(cond, 0x5A, 20);
    BYTE kind = 0;
    // With 1 as the third argument the rules only report. The filler 0x5A in the condition would
    // show a single byte written, even one written as 0.
    EXPECT_EQ(c.code, B().BunDicSetHinsiHosei(vec, rec, 1, &kind)) << c.what;
    EXPECT_EQ(c.kind, kind) << c.what;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(0x5A, cond[i]) << c.what << ": byte " << i;
    // Condition mode: the bits added, and no code.
    std::memset(cond, 0, 20);
    // In this mode the bits go into the condition and the answer is 0 for every rule, so no place
    // for the kind has to be given.
    EXPECT_EQ(0, B().BunDicSetHinsiHosei(vec, rec, 0, nullptr)) << c.what;
    EXPECT_EQ(c.add15, cond[15]) << c.what;
    EXPECT_EQ(c.add17, cond[17]) << c.what;
    EXPECT_EQ(c.add18, cond[18]) << c.what;
  }
}

class BunDicChgTest : public BunDicSearchTest {
 protected:
  // A candidate of the current clause's first table, matched.
  JIKOHO_TBL& Candidate(const std::u16string& notation, const Pos& pos, bool second = false) {
    BUN_PAR_INFO* rec = B().m_apParInfo[0];
    BunmyakuTables(rec);
    JIKOHO_TBL& j = second ? rec->pJikoho2[0] : rec->pJikoho[0];
    std::memcpy(j.aucHyoki, notation.data(), notation.size() * 2);
    j.nHyokiLen = static_cast<short>(notation.size() * 2);
    SetPos(j.aucHinsi, pos);
    // A number that no clause has by itself, so that finding it in the word table afterwards
    // proves the candidate's id was copied.
    j.dwWordId = 4711;
    j.data = WordData().Field(4, 0x01).Data();
    if (second) {
      rec->nJikohoNum2 = 1;
      // nMatchKoho carries the table and the index together: 0x4000 selects the second table, with
      // index 0 in it, and a plain 0 is the first entry of the first table.
      rec->nMatchKoho = 0x4000;
    } else {
      rec->nJikohoNum = 1;
      rec->nMatchKoho = 0;
    }
    return j;
  }
};

TEST_F(BunDicChgTest, AnExchangeRewritesTheNotationAndTheWord) {
  const Pos ra = {{15, 0x80}, {18, 0x88}};
  Clauses({{u"ｱﾒｶﾞ", u"雨が", 2, 1}, {u"ﾌﾙ", u"降る", 1, 1, {{15, 0x80}, {17, 0x40}}},
           {u"ｿﾗ", u"空"}});
  Focus(1);
  // 振 is as long as 降, so the stops stay where they were. Only the stem is exchanged: the る of the
  // clause is kept behind it.
  Candidate(u"振", ra);
  EXPECT_EQ(1, B().BunDicChgJikoho(B().m_apParInfo[0]));
  EXPECT_EQ(u"雨が振る空", Notation());
  const HTBL2& w = engine_.WordInfo[1];
  EXPECT_EQ(2, w.WordHyoLen);
  EXPECT_EQ(4711u, w.TangoNo);
  EXPECT_EQ(0x88, w.HinsiInfo[18]);
  EXPECT_EQ(0x30, w.HinsiInfo[19]) << "the form of ﾙ under the new word";
  EXPECT_EQ(1, w.EnchoLen);
  EXPECT_EQ(std::vector<DWORD>{0x80000000u}, w.BunRep.Ids);
  EXPECT_EQ(8, engine_.MentionStopTbl[2]) << "unchanged: the same length";

  // A longer notation moves the stops after it by the difference.
  Focus(0);
  // アメアメ takes 8 bytes where 雨 took 2, so each later stop moves by 6: 4 to 10, 8 to 14 and 10 to
  // 16. The stop table and the total length have to change together, as the clauses are cut out of
  // one string.
  Candidate(u"アメアメ", kNoun);
  EXPECT_EQ(1, B().BunDicChgJikoho(B().m_apParInfo[0]));
  EXPECT_EQ(u"アメアメが振る空", Notation());
  EXPECT_EQ(10, engine_.MentionStopTbl[1]);
  EXPECT_EQ(14, engine_.MentionStopTbl[2]);
  EXPECT_EQ(16, engine_.MentionStopTbl[3]);
  EXPECT_EQ(16, engine_.CurMentionLen);
  EXPECT_EQ(8, B().m_apParInfo[0]->nStemHyokiLen) << "the record shows the new notation";
}

TEST_F(BunDicChgTest, TheSecondTableTakesTheReadingAfterTheLengthenedStem) {
  Clause clause{u"ｱﾒｶﾞ", u"雨が", 2, 1};
  clause.data = WordData().Stem(1).Encode();  // the dictionary's stem goes on with ｶﾞ
  Clauses({clause});
  Focus(0);
  // ｶﾞ is 2 bytes, by which the dictionary's stem is longer than the clause's own stem ｱﾒ.
  ASSERT_EQ(2, B().m_apParInfo[0]->nStemDifLen);
  // A candidate of the second table already includes the が of the lengthened stem. If the old
  // ancillary reading were kept as well, the clause would show が twice.
  Candidate(u"天が", kNoun, true);
  EXPECT_EQ(1, B().BunDicChgJikoho(B().m_apParInfo[0]));
  EXPECT_EQ(u"天が", Notation()) << "no ancillary reading is left after ｱﾒｶﾞ";
  EXPECT_EQ(0, engine_.WordInfo[0].FuzoYomiLen);
}

TEST_F(BunDicChgTest, AnExchangeThatWouldReach200BytesIsRefusedWhole) {
  // 98 units in the clauses after the first one: 196 bytes with ｱ.
  Clauses({{u"ｱ", u"亜"}, {u"ｲ", std::u16string(97, u'字')}});
  Focus(0);
  // Copies are taken before the attempt, because a refusal must leave the string, the stops, the
  // word and the ids untouched, not just answer 0.
  const std::vector<BYTE> mention(engine_.MentionString, engine_.MentionString + 201);
  const std::vector<short> stops(engine_.MentionStopTbl, engine_.MentionStopTbl + 3);
  const HTBL2 word = engine_.WordInfo[0];
  Candidate(u"阿亜亜", kNoun);  // 4 bytes more: 200
  EXPECT_EQ(0, B().BunDicChgJikoho(B().m_apParInfo[0]));
  EXPECT_EQ(mention, std::vector<BYTE>(engine_.MentionString, engine_.MentionString + 201));
  EXPECT_EQ(stops, std::vector<short>(engine_.MentionStopTbl, engine_.MentionStopTbl + 3));
  EXPECT_EQ(word.TangoNo, engine_.WordInfo[0].TangoNo);
  EXPECT_TRUE(Ids(0).empty());
  EXPECT_EQ(196, engine_.CurMentionLen);
  // The same clause is exchanged right after the refusal with one character less. 196 + 2 = 198
  // stays below 200, so the limit itself and not the clause was the cause.
  Candidate(u"阿亜", kNoun);  // 2 bytes more: 198
  EXPECT_EQ(1, B().BunDicChgJikoho(B().m_apParInfo[0]));
  EXPECT_EQ(198, engine_.CurMentionLen);
}

}  // namespace
