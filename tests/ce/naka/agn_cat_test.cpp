// The re-analyser's view and clause records: the row over the committed and
// the current clauses, the boundary, dependent and governing bits, and the
// resolver's substitute; and the correction pass's small tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/khsub.h"
#include "ce/naka/siji.h"
#include "agn_fixture.h"

namespace ctxtest {
namespace {

// Byte 15 of a strong predicate (a verb) and byte 13 of a particle-taking
// noun.
constexpr BYTE kVerb15 = 0x80;

// Wraps the analyser's getters, which return a length and set a pointer into its buffers. A
// pointer left null gives an empty string, and the text is built from pointer and length, so it
// needs no terminator.
class AgnCatTest : public AgnTest {
 protected:
  std::u16string Notation(short i) {
    WCHAR* p = nullptr;
    // The length is in 16-bit units here, but in bytes for the reading below.
    const short n = A().AgnGetMentionString(i, &p);
    return p == nullptr ? u"" : std::u16string(reinterpret_cast<const char16_t*>(p), n);
  }
  std::string Reading(short i) {
    unsigned char* p = nullptr;
    const short n = A().AgnGetKanaString(i, &p);
    return p == nullptr ? "" : std::string(reinterpret_cast<const char*>(p), n);
  }
};

TEST_F(AgnCatTest, TheRowPutsTheCommittedClausesBeforeTheCurrentOnes) {
  Committed({{u"ｷﾉｳﾊ", u"昨日は"}, {u"ｱﾒ", u"雨"}});
  // The last argument is the number of leading clauses that are not to change. With two committed
  // clauses before them, the first changeable one is at 2 + 1 = 3.
  Clauses({{u"ｷｮｳﾊ", u"今日は"}, {u"ﾊﾚ", u"晴れ"}, {u"ﾀﾞ", u"だ"}}, 1);
  Row();
  EXPECT_EQ(2, A().m_sPrevNum);
  EXPECT_EQ(3, A().m_sCnvTop) << "the committed and the leading clauses stay";
  EXPECT_EQ(5, A().m_sBunNum);
  const std::vector<std::u16string> notations = {u"昨日は", u"雨", u"今日は", u"晴れ", u"だ"};
  for (short i = 0; i < 5; ++i) EXPECT_EQ(notations[i], Notation(i)) << i;
  EXPECT_EQ(Yomi(u"ｱﾒ"), Reading(1));
  EXPECT_EQ(Yomi(u"ﾊﾚ"), Reading(3));
  EXPECT_EQ(&engine_.KAI_WordInfo[1], A().AgnGetWordInfo(1));
  EXPECT_EQ(&engine_.WordInfo[0], A().AgnGetWordInfo(2)) << "current word information from the first clause";
  // Second candidates are indexed from the first changeable clause: row position 4 is entry 4 - 3
  // = 1. Position 2 lies before that clause and has none.
  EXPECT_EQ(&engine_.WideTbl[1], A().AgnGetWideInfo(4)) << "second candidates from the first changeable one";
  EXPECT_EQ(nullptr, A().AgnGetWideInfo(2));
}

TEST_F(AgnCatTest, ALongRowDropsThePreviousClauses) {
  const struct {
    short previous, current, henMode, skip;
    short prevNum, cnvTop, bunNum;
  } cases[] = {
      {60, 45, 0, 0, 0, 0, 45},    // 105 clauses: the previous ones go
      {54, 45, 0, 0, 54, 54, 99},  // 99 stay
      {55, 45, 0, 0, 0, 0, 45},    // 100 do not
      {2, 5, 2, 3, 2, 5, 7},       // the skip of conversion mode 2
      {2, 5, 2, 9, 2, 7, 7},       // never past the row
  };
  // Just the counts are set, without any clause text, because the boundaries follow from them. A
  // total of 100 drops the previous clauses, so 54 + 45 = 99 is the longest joined row here. In
  // conversion mode 2 the skip is added to the previous count, 2 + 3 = 5, and 2 + 9 = 11 is cut to
  // the row's 7.
  for (const auto& c : cases) {
    engine_.PreKakuFlg = 1;
    engine_.KaiBunsetuCnt = c.previous;
    engine_.PreBunsetuNum = 0;
    engine_.CurBunsetuNum = c.current;
    engine_.HenMode = c.henMode;
    A().AgnSetCurrentView(c.skip);
    A().AgnSetBunsetuPos();
    EXPECT_EQ(c.prevNum, A().m_sPrevNum) << c.previous << "+" << c.current;
    EXPECT_EQ(c.cnvTop, A().m_sCnvTop) << c.previous << "+" << c.current;
    EXPECT_EQ(c.bunNum, A().m_sBunNum) << c.previous << "+" << c.current;
  }
}

TEST_F(AgnCatTest, BoundaryBitsComeFromTheFirstAndLastReadingBytes) {
  // A reading that consists of one mark gets the bit for a leading mark, not the trailing one: a
  // lone comma gives 0x10, but after a letter 0x20. Bits for the two ends add up, as an opening
  // bracket 0x02 and a final full stop 0x80 give 0x82.
  const struct {
    std::u16string reading;
    BYTE bits;
  } cases[] = {
      {u"､", 0x10},  {u",", 0x10},  {u"ｱ､", 0x20},   {u"｡", 0x40}, {u"ｱ.", 0x80},
      {u"(ｱ", 0x02}, {u"｢ｱ", 0x02}, {u"｣ｱ", 0x01},   {u"]", 0x01}, {u"!", 0x04},
      {u"?ｱ", 0x08}, {u"ｱ", 0x00},  {u"｢ｱ｡", 0x82},
  };
  for (const auto& c : cases) {
    // The notation is a fixed letter, so the bits can come from the reading alone.
    Clauses({{c.reading, u"x"}});
    Row();
    EXPECT_EQ(c.bits, A().m_aBunInfo[0].byKugiri) << Yomi(c.reading);
  }
}

TEST_F(AgnCatTest, ParticlesMakeADependentAndTheSingleParticleBit) {
  // A noun whose ancillary reading is the case's; a verb follows.
  const struct {
    std::u16string fuzo;
    BYTE kakari;
    DWORD josi;
  } cases[] = {
      {u"ｦ", 0xC0, 0x40000000},    // one one-byte particle
      {u"ｦﾊ", 0xC0, 0x40000000},   // and は
      {u"ｦ､", 0xC0, 0x40000000},   // and a comma
      {u"ｶﾗ", 0xC0, 0x01000000},   // one two-byte particle
      {u"ｶﾗﾊ", 0xC0, 0x01000000},  // and は
      {u"ｶﾗﾊ､", 0xC0, 0x01000000}, // and は and a comma
      {u"ﾉ", 0x00, 0},             // の never makes a dependent
      {u"ﾉ､", 0x00, 0},
      {u"ｶﾞ､", 0xC0, 0x80000000},
  };
  for (const auto& c : cases) {
    // The noun's stem covers two reading bytes and one notation unit, which leaves the case's
    // particles as the ancillary part. The particle bit names the first particle: a following は or
    // comma changes nothing, so ｶﾗﾊ､ gives the same bit as ｶﾗ.
    const std::u16string reading = u"ﾎﾝ" + c.fuzo;
    Clauses({{reading, u"本" + c.fuzo, 2, 1}, {u"ﾖﾑ", u"読む", -1, -1, {{15, kVerb15}}}});
    Row();
    EXPECT_EQ(c.kakari, A().m_aBunInfo[0].byKakari) << Yomi(reading);
    EXPECT_EQ(c.josi, A().m_aBunInfo[0].ulJosi) << Yomi(reading);
  }
}

TEST_F(AgnCatTest, TheEndsOfTheRowTakeOnlyOneSide) {
  // Three clauses that could each modify and govern.
  const Pos both = {{13, kNoun13}, {15, kVerb15}};
  Clauses({{u"ﾎﾝｦ", u"本を", 2, 1, both}, {u"ﾐｾﾃ", u"見せて", 3, 3, both}, {u"ﾓﾗｳ", u"もらう", 3, 3, both}});
  // The stem was given as the whole reading, so the ancillary length is set by hand to make the
  // final ﾃ count. It must be set before Row, which derives the clause records from the word
  // information.
  engine_.WordInfo[1].FuzoYomiLen = 1;  // ﾃ
  Row();
  EXPECT_EQ(0, A().m_aBunInfo[0].byUke) << "the first clause governs nothing";
  EXPECT_NE(0, A().m_aBunInfo[0].byKakari);
  EXPECT_EQ(0x80, A().m_aBunInfo[1].byUke);
  EXPECT_EQ(0, A().m_aBunInfo[2].byKakari) << "the last clause modifies nothing";
  EXPECT_EQ(0x80, A().m_aBunInfo[2].byUke);
}

// The noun with ｦ would be a dependent if the verb came next. The mark's own clause between them
// takes that away, although the verb still follows.
TEST_F(AgnCatTest, NoDependentBeforeAFullStopOrAQuestion) {
  for (const std::u16string& next : {std::u16string(u"｡"), std::u16string(u"?")}) {
    Clauses({{u"ﾎﾝｦ", u"本を", 2, 1}, {next, next}, {u"ﾖﾑ", u"読む", -1, -1, {{15, kVerb15}}}});
    Row();
    EXPECT_EQ(0, A().m_aBunInfo[0].byKakari) << Yomi(next);
  }
}

TEST_F(AgnCatTest, TheSubstituteAnswersForTheDemonstrativeOnly) {
  Clauses({{u"ｱ", u"亜"}, {u"ｲ", u"伊"}, {u"ｳ", u"宇"}, {u"ｿﾚｦ", u"それを"}, {u"ｵ", u"尾"}});
  CSiji& siji = *analysis_.m_pSiji;
  unsigned char yomi[] = {0xCE, 0xDD, 0xA6};  // ﾎﾝｦ
  unsigned char attr[] = {1, 1, 1};
  const char16_t hyoki[] = u"本を";
  // The resolver is handed pointers to these local arrays, and the attribute check below gets the
  // very same address back, so they must stay alive while the row is read. The notation's length
  // is in bytes: two units make 4.
  siji.m_SubYomi = {yomi, 3};
  siji.m_SubAttr = {attr, 3};
  siji.m_SubHyoki = {reinterpret_cast<unsigned char*>(const_cast<char16_t*>(hyoki)), 4};
  siji.m_SubWordInfo.TangoNo = 77;
  // This is a position in the row, and the mode decides whether the substitute is used there.
  siji.m_sSijiPos = 3;
  siji.m_sMode = CSiji::kModeSubstitute;
  Row();
  EXPECT_EQ(Yomi(u"ﾎﾝｦ"), Reading(3));
  EXPECT_EQ(u"本を", Notation(3));
  unsigned char* a = nullptr;
  EXPECT_EQ(3, A().AgnGetKanaAttribute(3, &a));
  EXPECT_EQ(attr, a);
  EXPECT_EQ(77u, A().AgnGetWordInfo(3)->TangoNo);
  // The neighbours on both sides guard against an answer that ignores the position or is off by
  // one.
  for (short i : {2, 4}) {
    EXPECT_EQ(&engine_.WordInfo[i], A().AgnGetWordInfo(i)) << i;
    EXPECT_NE(u"本を", Notation(i)) << i;
  }
  // The getter looks at the mode on every call, so the change takes effect without building the
  // row again.
  siji.m_sMode = 1;  // another action: the clause's own data
  EXPECT_EQ(u"それを", Notation(3));
  siji.m_sMode = 0;
}

TEST_F(AgnCatTest, AnAnswerRecordIsMadeFromTheChosenEntry) {
  Clauses({{u"ﾎﾝｦ", u"本を", 2, 1}, {u"ﾖﾝﾀﾞ", u"読んだ", 2, 1, {{15, kVerb15}}}});
  HTBL2& w = engine_.WordInfo[1];
  w.Route = 0x40;
  w.EnchoLen = 1;
  w.Kakari = 2;
  // The copies differ from the chosen word just in their word number, so the returned number tells
  // which table was read. The last two arguments pick it: the candidate index, then 1 for the
  // focused clause's list.
  engine_.WideTbl[1] = w;
  engine_.WideTbl[1].TangoNo = 555;
  engine_.WideTblTop[2] = w;
  engine_.WideTblTop[2].TangoNo = 666;
  // An ancillary length of 0xFF marks an entry that holds no candidate.
  engine_.WideTblTop[3].FuzoYomiLen = 0xFF;
  Row();
  KHSUB k;
  unsigned char* r = nullptr;
  EXPECT_EQ(w.TangoNo, A().AgnSetKohoStruct(&r, nullptr, &k, 1, 0, 0));
  // The first clause's reading takes 3 bytes, so the second one starts there.
  EXPECT_EQ(engine_.pKanaString + 3, r);
  EXPECT_EQ(KHSTATE_CLOSED, k.byState);
  EXPECT_EQ(0x40, k.byKind);
  // ﾖﾝﾀﾞ is 4 bytes because the voicing mark has its own. The stem ends at 2 and the ending one
  // byte later, at 3.
  EXPECT_EQ(4, k.realln);
  EXPECT_EQ(2, k.byStemEnd);
  EXPECT_EQ(3, k.byGobiEnd);
  EXPECT_EQ(2, k.byKakari);
  EXPECT_EQ(kVerb15, k.abyHinsi[15]);
  EXPECT_EQ(555u, A().AgnSetKohoStruct(nullptr, nullptr, &k, 1, 1, 0)) << "the second candidate";
  EXPECT_EQ(666u, A().AgnSetKohoStruct(nullptr, nullptr, &k, 1, 2, 1)) << "the focused clause's list";
  EXPECT_EQ(0xFFFFFFFFu, A().AgnSetKohoStruct(nullptr, nullptr, &k, 1, 3, 1)) << "an entry without a candidate";
  // A failed call also leaves the state at 0, so a record from an earlier call can't be taken for
  // a closed one.
  EXPECT_EQ(0, k.byState);
}

// ---- The correction's tables -------------------------------------------------------

TEST(AgnKouseiTables, KanjiComparison) {
  // Kana is skipped and the kanji are compared from the start. The result is 3 when they are
  // equal, 2 when the second text goes on further, 1 when the first does and 0 when they differ.
  // Two texts without kanji count as equal, but an empty first text gives 0.
  const struct {
    std::u16string p, q;
    short result;
  } cases[] = {
      {u"選考", u"選考会", 2}, {u"選考会", u"選考", 1}, {u"専攻", u"選考", 0},
      {u"かな", u"カナ", 3},   {u"選考", u"選考", 3},   {u"考選", u"選考", 0},
      {u"選の考", u"選考", 3}, {u"", u"選考", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result, CAgnCat::AgnKouseiChkSameHyoki(reinterpret_cast<const WCHAR*>(c.p.data()),
                                                       static_cast<short>(c.p.size()),
                                                       reinterpret_cast<const WCHAR*>(c.q.data()),
                                                       static_cast<short>(c.q.size())))
        << "case " << (&c - cases);
  }
}

TEST(AgnKouseiTables, LearnedPairsFitThePoolAndAreMetInEveryCopy) {
  std::vector<WCHAR> a(103, 0x4E00), b(103, 0x4E01);
  CDecCorrectUserCat full;
  // The pool holds 202 units for both words together: 100 + 103 is refused and stores nothing,
  // while 100 + 102 fills it exactly. After that even a single unit is refused.
  EXPECT_EQ(0, full.Push(a.data(), 100, b.data(), 103));
  EXPECT_EQ(0, full.sNum);
  EXPECT_EQ(1, full.Push(a.data(), 100, b.data(), 102));
  EXPECT_EQ(0, full.Push(a.data(), 1, b.data(), 0)) << "the pool is full";

  CDecCorrectUserCat cat;
  const WCHAR x[] = {0x7BB8}, y[] = {0x98DF, 0x3079};
  EXPECT_EQ(1, cat.Push(x, 1, y, 2));
  EXPECT_EQ(1, cat.Push(y, 2, x, 1));
  EXPECT_EQ(1, cat.Push(x, 1, y, 2));
  EXPECT_EQ(1, cat.IsExist());
  EXPECT_EQ(0, cat.Pick(x, 1, y, 1)) << "lengths differ";
  // A pair is met in its own order, so this closes entries 0 and 2 and leaves the reversed pair in
  // entry 1 open.
  EXPECT_EQ(1, cat.Pick(x, 1, y, 2));
  EXPECT_EQ(0u, cat.alOpen[0]);
  EXPECT_EQ(1u, cat.alOpen[1]);
  EXPECT_EQ(0u, cat.alOpen[2]) << "every copy is met";
  EXPECT_EQ(1, cat.IsExist());
  EXPECT_EQ(1, cat.Pick(y, 2, x, 1));
  EXPECT_EQ(0, cat.IsExist());
  // Met pairs still occupy their entries, so the count goes on from 3. The words use 9 + 13 * 2 =
  // 35 units, far below the pool's limit, so the last refusal comes from the number of pairs.
  for (int i = 3; i < CDecCorrectUserCat::kPairs; ++i) EXPECT_EQ(1, cat.Push(x, 1, x, 1));
  EXPECT_EQ(0, cat.Push(x, 1, x, 1)) << "sixteen pairs at most";
}

TEST(AgnKouseiTables, VariantCodesOfTheIgnoredRangesAreNeverKept) {
  CDecCorrectIhyokiTable t;
  // Push answers 1 for an ignored code although nothing is stored; 0 is the answer when there is
  // no room for a new code.
  for (WORD code : {0x1000, 0x1234, 0x1FFF, 0xA000, 0xAFFF}) EXPECT_EQ(1, t.Push(code)) << code;
  EXPECT_EQ(0, t.sNum);
  EXPECT_EQ(1, t.Push(0x2000));
  EXPECT_EQ(1, t.Push(0x2000));
  EXPECT_EQ(1, t.sNum) << "a code is kept once";
  // Fills the table with consecutive codes, one of which, 0x3003, is the common code looked for
  // below.
  for (WORD code = 0x3000; t.sNum < CDecCorrectIhyokiTable::kCodes; ++code) EXPECT_EQ(1, t.Push(code));
  EXPECT_EQ(0, t.Push(0x4000)) << "full";
  EXPECT_EQ(1, t.Push(0x2000)) << "present already";
  CDecCorrectIhyokiTable other;
  // An empty table shares nothing, and neither does one holding just 0x2001; a single common code
  // is enough.
  EXPECT_EQ(0, t.Check(&other));
  other.Push(0x2001);
  EXPECT_EQ(0, t.Check(&other));
  other.Push(0x3003);
  EXPECT_EQ(1, t.Check(&other));
  EXPECT_EQ(1, other.Check(&t));
}

}  // namespace
}  // namespace ctxtest
