// The replacement-rule block: its reader, the rule objects and their
// conditions, the special tests, and the rules applied to a clause and
// learned from, over the real analyser and a scripted dictionary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"
#include "ce/naka/rep_data_ex.h"
#include "ce/naka/rep_learn.h"
#include "ce/naka/rep_objects.h"
#include "ce/naka/rep_rule_block.h"

namespace {

using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::UserPos;
using reptest::Bytes;
using reptest::RuleBlock;

// The block of the format's description, byte for byte.
const Bytes kExample = {
    0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x1D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
    0x00, 0x1F, 0x25, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00, 0x00, 0x4E, 0x00, 0x00, 0x00, 0x5E,
    0x00, 0x00, 0x00, 0x6E, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x0A, 0x1F, 0x01, 0x01, 0x00, 0x05, 0xB6, 0xDE, 0xAF, 0xBA, 0xB3, 0x12, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x0D, 0x1F, 0x05, 0xB6, 0xDE, 0xAF, 0xBA, 0xB3, 0x04, 0x66, 0x5B,
    0x21, 0x68, 0x01, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x07, 0x01, 0x02,
    0x04, 0x03, 0x01, 0x0A, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x07, 0x07, 0x01,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x17, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x12, 0x1F,
    0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
    0x00, 0x00};

// Builds a reader straight from bytes in memory, without the engine, analysis and clause context
// that RepApplyTest::Reader passes, so these tests exercise parsing alone.
std::unique_ptr<CRepDataEx> Read(const Bytes& block) {
  return std::make_unique<CRepDataEx>(block.data(), static_cast<DWORD>(block.size()), nullptr);
}

// ---- The reader ------------------------------------------------------------------------

TEST(RepDataReader, TheExampleBlockGivesOneReadyRule) {
  // The literal is pinned at 137 bytes because the damage cases below patch the built example at
  // fixed offsets such as 17, 37 and 45. If the layout moves, those offsets must move with it.
  ASSERT_EQ(137u, kExample.size());
  EXPECT_EQ(kExample, reptest::Example().Build()) << "the test writer agrees with the format";
  const auto r = Read(kExample);
  ASSERT_EQ(1, r->m_bReady);
  ASSERT_EQ(1u, r->m_vecpManage.size());
  EXPECT_EQ(0x1001u, r->m_vecpManage[0]->m_dwRepID);
  // The substitute's own record holds no id. It receives 0x1001 from the rule that names it, so an
  // equal id shows that the two were linked.
  EXPECT_EQ(0x1001u, r->m_vecpSubstitute[0]->m_dwRepID);
  // The block stores four bytes, 66 5B 21 68, which are two little-endian UTF-16 units. The reader
  // appends the terminating zero.
  EXPECT_EQ((RepHyoki{u'学', u'校', 0}), r->m_vecpSubstitute[0]->m_vecHyoki);
  // The index is counted from ｱ (0xB1), so ｶ (0xB6) falls in slot 0xB6 - 0xB1 = 5, and the value
  // there is the number of the first premise starting with ｶ.
  EXPECT_EQ(0, r->m_anSpeedIndex[5]);
  EXPECT_EQ(0, r->GetSpeedIndex(0xB6));
  // -1 has two causes: ｱ is a valid first character that no premise uses, while 0xB0 and 0xDE lie
  // just outside the range ｱ (0xB1) to ﾝ (0xDD).
  EXPECT_EQ(-1, r->GetSpeedIndex(0xB1));
  EXPECT_EQ(-1, r->GetSpeedIndex(0xB0));
  EXPECT_EQ(-1, r->GetSpeedIndex(0xDE));
}

TEST(RepDataReader, EachDamageLeavesTheReaderNotReady) {
  // A damage to the records before the block is written, or to the
  // written bytes.
  const struct {
    const char* what;
    // Runs before Build, so the lengths and offsets are written to suit the changed records and
    // only the content is wrong.
    void (*records)(RuleBlock&);
    // Runs after Build, so a length or offset contradicts the rest. Setting byte 17 to 8 moves the
    // first block from offset 37 back into the header; setting byte 45 to 0x30 makes a record of
    // 10 bytes claim 48, though its block ends at offset 56.
    void (*bytes)(Bytes&);
  } cases[] = {
      {"no manage-set block", [](RuleBlock& b) { b.flags = 0x0F; }, nullptr},
      {"a zero marker", [](RuleBlock& b) { b.marker = 0; }, nullptr},
      {"a substitute without a rule id",
       [](RuleBlock& b) {
         // The leading byte flags which fields follow. 0x1C in place of the example's 0x1F leaves
         // out the four id bytes, while the premise index, substitute index, set count and set
         // index stay as they were.
         Bytes r = {0x1C};
         reptest::Put32(r, 0);
         reptest::Put32(r, 0);
         r.push_back(1);
         reptest::Put32(r, 0);
         b.blocks[4] = {r};
       },
       nullptr},
      {"an or naming a later condition",
       [](RuleBlock& b) { b.blocks[2] = {reptest::Or(1, 2, {0, 1}), reptest::Special(1, 2, 1, 10)}; },
       nullptr},
      {"an or with one child",
       [](RuleBlock& b) { b.blocks[2] = {reptest::Special(1, 2, 1, 10), reptest::Or(1, 2, {0})}; },
       nullptr},
      {"a record longer than its fields", [](RuleBlock& b) { b.blocks[0][0].push_back(0); }, nullptr},
      {"a set of mode 3", [](RuleBlock& b) { b.blocks[3] = {reptest::Set(3, {0})}; }, nullptr},
      {"an unknown condition class", [](RuleBlock& b) { b.blocks[2][0][3] = 6; }, nullptr},
      {"a rule of kind 0", [](RuleBlock& b) { b.blocks[4] = {reptest::Rule(0x7001, 0, 0, {0})}; },
       nullptr},
      {"a set index out of range",
       [](RuleBlock& b) { b.blocks[4] = {reptest::Rule(0x1001, 0, 0, {1})}; }, nullptr},
      {"a block before the cursor", nullptr, [](Bytes& b) { b[17] = 8; }},
      {"a block length past the end", nullptr, [](Bytes& b) { b[37] = b[40] = 0xFF; }},
      {"a record length past its block", nullptr, [](Bytes& b) { b[45] = 0x30; }},
      {"the last byte cut", nullptr, [](Bytes& b) { b.pop_back(); }},
      {"a header length past the end", nullptr, [](Bytes& b) { b[3] = 0xFF; }},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh example, so a damage cannot carry over and hide the next one.
    RuleBlock b = reptest::Example();
    if (c.records != nullptr) c.records(b);
    Bytes bytes = b.Build();
    if (c.bytes != nullptr) c.bytes(bytes);
    EXPECT_EQ(0, Read(bytes)->m_bReady) << c.what;
  }
  // With no bytes at all there is not even a header length to read; the reader must settle on not
  // ready.
  EXPECT_EQ(0, Read({})->m_bReady);
}

TEST(RepDataReader, AnOverlongSubstituteNotationIsReadAsNothing) {
  RuleBlock b = reptest::Example();
  // After the flag byte come the reading's length, its five bytes and the notation's length. 202
  // bytes are 101 characters, one more than the 100 a notation may have.
  Bytes sub = {0x1F, 5, 0xB6, 0xDE, 0xAF, 0xBA, 0xB3, 202};
  sub.insert(sub.end(), 202, 0x41);
  sub.push_back(1);
  b.blocks[1].push_back(sub);
  const auto r = Read(b.Build());
  // The record is well formed, so the block as a whole stays usable. Only this substitute is
  // disabled, until a rule refers to it.
  ASSERT_EQ(1, r->m_bReady);
  EXPECT_EQ(RepHyoki{0}, r->m_vecpSubstitute[1]->m_vecHyoki);
  EXPECT_EQ(0, r->m_vecpSubstitute[1]->m_bAvail) << "it never replaces";
  // A rule cannot take it: the substitute refuses the rule's id.
  b.blocks[4] = {reptest::Rule(0x1001, 0, 1, {0})};
  // Naming substitute 1 in the rule turns the harmless record into an error that rejects the whole
  // block.
  EXPECT_EQ(0, Read(b.Build())->m_bReady);
}

TEST(RepDataReader, TheSpeedIndexNamesTheFirstPremiseOfACharacter) {
  RuleBlock b = reptest::Example();
  b.blocks[0].clear();
  // The readings stand in ascending byte order, with several sharing a first character. ｶ opens
  // numbers 7, 8 and 9 and the index must give 7, or a search starting there would skip premises.
  const char16_t* readings[] = {u"ｱ", u"ｱｲ", u"ｲ", u"ｲｴ", u"ｳ", u"ｴ", u"ｵ", u"ｶ", u"ｶｲ", u"ｶｷ"};
  for (const char16_t* y : readings) b.blocks[0].push_back(reptest::Premise(y));
  const auto r = Read(b.Build());
  // The example's rule still names premise 0, which now reads ｱ while its substitute reads ｶﾞｯｺｳ.
  // The reader accepts that difference.
  ASSERT_EQ(1, r->m_bReady);
  EXPECT_EQ(7, r->GetSpeedIndex(0xB6));
  EXPECT_EQ(0, r->GetSpeedIndex(0xB1));
  EXPECT_EQ(2, r->GetSpeedIndex(0xB2));
  // ｷ occurs only as a second character, in ｶｷ, and that does not count.
  EXPECT_EQ(-1, r->GetSpeedIndex(0xB7));
}

// ---- The rule objects ---------------------------------------------------------------------

BUN_PAR_INFO Par(std::string& y, int stem = -1) {
  BUN_PAR_INFO p;
  p.pucParYomi = reinterpret_cast<unsigned char*>(y.data());
  p.nParYomiLen = static_cast<short>(y.size());
  p.nStemYomiLen = static_cast<short>(stem < 0 ? y.size() : stem);
  return p;
}

TEST(RepObjects, APremiseMatchesItsReadingWithThePunctuationItPermits) {
  const Bytes gakkou = reptest::Reading(u"ｶﾞｯｺｳ");
  // The last three arguments are the target (1 the whole reading, 2 the stem), the comparison (1
  // equal, 2 prefix) and the permitted punctuation, where bit 1 admits ｡ and bit 2 admits ､.
  const CRepPremise whole(gakkou.data(), 5, 1, 1, 3);
  // A prefix premise needs no permission for punctuation, since whatever follows the prefix is
  // accepted.
  const CRepPremise prefix(gakkou.data(), 5, 1, 2, 0);
  const struct {
    const char16_t* clause;
    int whole, prefix;
  } cases[] = {{u"ｶﾞｯｺｳ", 1, 1}, {u"ｶﾞｯｺｳ｡", 1, 1}, {u"ｶﾞｯｺｳ､", 1, 1}, {u"ｶﾞｯｺｳ.", 1, 1},
               {u"ｶﾞｯｺｳﾊ", 2, 1}, {u"ｶﾞｯｺ", 3, 3}, {u"ｶﾞｯｷｭｳ", 3, 3}, {u"ｱ", 3, 3},
               // The premise sorts before the clause: the next rule may match.
               {u"ｶﾞｯｻｸ", 2, 2}, {u"ｷｮｳ", 2, 2}};
  for (const auto& c : cases) {
    std::string y = quibtest::Yomi(c.clause);
    const BUN_PAR_INFO p = Par(y);
    // 1 is a match, 2 means the premise sorts before the clause and 3 that it sorts after. ｶﾞｯｷｭｳ
    // gives 3 because ｷ (0xB7) is below the premise's ｺ (0xBA); ｶﾞｯｺｳﾊ gives 2 for the whole
    // premise because a shorter reading sorts first.
    EXPECT_EQ(c.whole, whole.RepPremCompYomi(&p)) << quibtest::Yomi(c.clause);
    EXPECT_EQ(c.prefix, prefix.RepPremCompYomi(&p)) << quibtest::Yomi(c.clause);
  }
  const CRepPremise stem(gakkou.data(), 5, 2, 1, 1);
  EXPECT_EQ(0, stem.m_bAvail) << "a stem premise permits no punctuation";
  std::string y = quibtest::Yomi(u"ｶﾞｯｺｳ");
  const BUN_PAR_INFO p = Par(y);
  // The reading is equal, yet an unavailable premise answers 2 rather than 1 or 3, so it neither
  // matches nor reports that it sorts after the clause.
  EXPECT_EQ(2, stem.RepPremCompYomi(&p));
}

TEST(RepObjects, HelpersOfKindsAndLists) {
  // The kind follows from the id's top hex digit but is not one shift of it: 3 gives 4, while 6
  // gives 64. Digits 0 and 7 give 0, the kind for which the reader refuses a rule.
  EXPECT_EQ(4, GetRepIDKind(0x3005));
  EXPECT_EQ(0, GetRepIDKind(0x7001));
  EXPECT_EQ(0, GetRepIDKind(0x0005));
  EXPECT_EQ(64, GetRepIDKind(0x6000));
  // Tabs enclose every notation of a list, so an item matches only from tab to tab. 学 begins both
  // entries but equals neither, and an empty item is not found either.
  const RepHyoki list = {u'\t', u'学', u'校', u'\t', u'学', u'級', u'\t', 0};
  EXPECT_EQ(1, CompareVectorIncluded(list, RepHyoki{u'学', u'級', 0}));
  EXPECT_EQ(1, CompareVectorIncluded(list, RepHyoki{u'学', u'校', 0}));
  EXPECT_EQ(0, CompareVectorIncluded(list, RepHyoki{u'学', 0}));
  EXPECT_EQ(0, CompareVectorIncluded(list, RepHyoki{}));
  EXPECT_EQ(0, CompareVector(RepYomi{1, 2, 0}, RepYomi{1, 2, 0}));
  EXPECT_EQ(1, CompareVector(RepYomi{1, 3, 0}, RepYomi{1, 2, 0}));
  // When one vector runs out first, its terminator 0 meets a larger value, so the shorter one
  // sorts before the longer.
  EXPECT_EQ(-1, CompareVector(RepYomi{1, 0}, RepYomi{1, 2, 0}));
  RepHyoki h;
  Bytes many(202, 0x41);
  // The length is in bytes: 202 is 101 characters and is refused, 200 is exactly 100 and is taken.
  // The size of 101 afterwards includes the terminator.
  EXPECT_EQ(0, CopyUcharStr2HyokiArr(many.data(), 202, h, 0));
  EXPECT_EQ(1, CopyUcharStr2HyokiArr(many.data(), 200, h, 0));
  EXPECT_EQ(101u, h.size());
}

// ---- Conditions over clauses ---------------------------------------------------------------

class RepCondTest : public ContextTest {
 protected:
  // The clause before (a noun, a verb, or without word information) and
  // ｶﾞｯｺｳ after it, the focus on ｶﾞｯｺｳ.
  void Scene(const Clause& before, const Clause& current = {u"ｶﾞｯｺｳ", u"学行"}) {
    Install();
    Clauses({before, current});
    // Clauses count from zero: the clause before is word 0 and the focused one is word 1, which is
    // how the tests address WordInfo.
    Focus(1);
  }
  // Evaluates a condition against the scene set last. Premise and substitute are attached first
  // because some conditions compare with them instead of with a reading of their own.
  int Holds(CRepCondition& c) {
    c.SetPremise(&premise_);
    c.SetSubstitute(&sub_);
    return c.IsApplicable(&B());
  }
  // The order of these members matters: premise_ and sub_ are initialised from gakkou_ and
  // school_, and members are initialised in the order of declaration.
  Bytes gakkou_ = reptest::Reading(u"ｶﾞｯｺｳ");
  CRepPremise premise_{gakkou_.data(), 5, 1, 1, 0};
  const std::u16string school_ = u"学校";
  // The notation's length is given here in characters, 2 for 学校, whereas a block record gives it
  // in bytes.
  CRepSubstitute sub_{gakkou_.data(), 5, reinterpret_cast<const WCHAR*>(school_.data()), 2, 1, 0};
};

const Clause kNounBefore{u"ｼﾘﾂ", u"市立"};
// The two -1 values leave the stem lengths of reading and notation at their default. The pairs
// after them are a byte number and the bits set in it, which make this word a verb to the special
// tests.
const Clause kVerbBefore{u"ｲｸ", u"行く", -1, -1, {{15, 0x80}, {17, 0x40}}};

TEST_F(RepCondTest, ReadingConditionsByTargetAndType) {
  const struct {
    Clause before;
    // mt picks the part compared: 1 the whole reading, 3 the ending after the stem. type is 1
    // equal, 2 prefix, 3 suffix or 4 equal length only, which is why ｿｺ and ｿﾉ both satisfy ﾀﾁ and
    // ｿ does not. permit lets a final ｡ (1) or ､ (2) be ignored.
    BYTE mt, type, permit;
    const char16_t* reading;
    int holds;
  } cases[] = {
      {{u"ｿｺﾆ", u"そこに", 2}, 3, 3, 0, u"ﾆ", 1},
      {{u"ｿｺﾖﾘﾆ", u"そこよりに", 2}, 3, 3, 0, u"ﾆ", 1},
      {{u"ｿｺﾆ｡", u"そこに。", 2}, 3, 3, 0, u"ﾆ", 0},
      {{u"ｿｺﾆ｡", u"そこに。", 2}, 3, 3, 1, u"ﾆ", 1},
      {{u"ｿｺﾃﾞ", u"そこで", 2}, 3, 3, 0, u"ﾆ", 0},
      {{u"ｿｺ", u"そこ"}, 1, 4, 0, u"ﾀﾁ", 1},
      {{u"ｿﾉ", u"その"}, 1, 4, 0, u"ﾀﾁ", 1},
      {{u"ｿ", u"そ"}, 1, 4, 0, u"ﾀﾁ", 0},
      {{u"ｿｺ", u"そこ"}, 1, 1, 0, u"ｿｺ", 1},
      {{u"ｿｺ､", u"そこ、"}, 1, 1, 2, u"ｿｺ", 1},
      {{u"ｿｺ､", u"そこ、"}, 1, 1, 1, u"ｿｺ", 0},
      {{u"ｿｺﾆ", u"そこに", 2}, 1, 2, 0, u"ｿｺ", 1},
  };
  for (const auto& c : cases) {
    Scene(c.before);
    const Bytes r = reptest::Reading(c.reading);
    // The leading 1 asks that the test hold, where 2 would ask that it fail. The next argument
    // picks the clause: 1 the focused one, 2 the one before, 6 the one after.
    CRepConditionYomi cond(1, 2, c.mt, c.type, c.permit, r.data(), static_cast<int>(r.size()));
    EXPECT_EQ(c.holds, Holds(cond)) << quibtest::Yomi(c.before.reading) << " " << int{c.type};
  }
}

TEST_F(RepCondTest, ALengthOf128ComparesWithTheSubstitutesReading) {
  Scene(kNounBefore);
  // The length 128 is a marker, not a size, so no reading is passed. Type 4 then compares lengths
  // with the substitute's reading: ｶﾞｯｺｳ has 5 bytes and holds, ｶﾞｯｺｳﾆ has 6 and does not.
  CRepConditionYomi cond(1, 1, 1, 4, 0, nullptr, 128);
  EXPECT_EQ(1, Holds(cond));
  Scene(kNounBefore, {u"ｶﾞｯｺｳﾆ", u"学行に", 5});
  EXPECT_EQ(0, Holds(cond));
}

TEST_F(RepCondTest, AMissingNeighbourMeetsOnlyAMustNotCondition) {
  Scene(kNounBefore);
  // The focus is on the last of two clauses, so position 6 has nothing to test. The test itself
  // counts as failed, and mode 2 turns that into a condition met.
  CRepConditionSpecial must(1, 6, 1, 10), mustNot(2, 6, 1, 10);
  EXPECT_EQ(0, Holds(must)) << "no clause after";
  EXPECT_EQ(1, Holds(mustNot));
}

TEST_F(RepCondTest, AnOrHoldsWhenAChildDoes) {
  CRepConditionSpecial noun(1, 2, 1, 10), verb(1, 2, 1, 49);
  // The second or has mode 2, which inverts the combined result, so it holds only when no child
  // does.
  CRepConditionOr either(1, 2), neither(2, 2);
  for (CRepConditionOr* o : {&either, &neither}) {
    // The children are locals that both ors point to. They are declared first and so outlive them,
    // and they are not the ors' to delete.
    o->SetCondition(&noun);
    o->SetCondition(&verb);
    // An or becomes usable only with at least two children; the reader rejects a block whose or
    // has one.
    EXPECT_EQ(1, o->ChkAvail());
  }
  const struct {
    Clause before;
    int either, neither;
  } cases[] = {{kNounBefore, 1, 0}, {kVerbBefore, 1, 0}, {{u"ｿｼﾃ", u"そして", -1, -1, {{14, 0x20}}}, 0, 1}};
  for (const auto& c : cases) {
    Scene(c.before);
    EXPECT_EQ(c.either, Holds(either)) << quibtest::Yomi(c.before.reading);
    EXPECT_EQ(c.neither, Holds(neither)) << quibtest::Yomi(c.before.reading);
  }
}

TEST_F(RepCondTest, NotationAndClauseConditions) {
  Scene(kNounBefore);
  const std::u16string ritsu = u"立";
  CRepConditionHyoki suffix(1, 2, 1, 3, reinterpret_cast<const WCHAR*>(ritsu.data()), 1);
  EXPECT_EQ(0, suffix.m_bAvail) << "a whole notation takes no suffix test";
  // Target 2 is the stem, which does take a suffix test: 市立 ends in 立.
  CRepConditionHyoki stemSuffix(1, 2, 2, 3, reinterpret_cast<const WCHAR*>(ritsu.data()), 1);
  EXPECT_EQ(1, Holds(stemSuffix));
  CRepConditionHyoki exact(1, 2, 1, 1, reinterpret_cast<const WCHAR*>(ritsu.data()), 1);
  EXPECT_EQ(0, Holds(exact));
  // The last argument selects the question: 2 whether the clause is the first, 3 whether it is the
  // last, 1 whether it exists at all.
  CRepConditionBunsetu first(1, 2, 2), last(1, 1, 3), present(1, 6, 1);
  EXPECT_EQ(1, Holds(first));
  EXPECT_EQ(1, Holds(last));
  EXPECT_EQ(0, Holds(present));
}

// ---- Special tests ----------------------------------------------------------------------------

TEST_F(RepCondTest, SpecialTestsOnTheTargetsWord) {
  const struct {
    BYTE group, item;
    Pos pos;
    BYTE kakari, settogo;
    std::vector<DWORD> ids;
    // Mode 2 inverts a test that was carried out, as 1/22 shows by giving 0 and then 1. Group 9 is
    // not a known group and gives 0 in both modes, so such a condition never counts as met.
    int mode;
    int met;
  } cases[] = {
      {1, 22, {{15, 0x80}}, 0, 0, {}, 1, 0},
      {1, 22, {{15, 0x80}}, 0, 0, {}, 2, 1},
      {1, 49, {{15, 0x80}}, 0, 0, {}, 1, 1},
      {1, 33, {{14, 0x01}}, 0, 0, {}, 1, 1},
      {2, 21, {{18, 0x80}}, 0, 0, {}, 1, 1},
      {3, 8, {{19, 0x02}}, 0, 0, {}, 1, 1},
      {4, 14, {{13, 0x80}}, 0, 0, {}, 1, 1},
      {4, 13, {{13, 0x80}}, 0, 0, {}, 1, 0},
      {5, 3, {{13, 0x80}}, 0, 0x03, {}, 1, 1},
      {5, 3, {{13, 0x80}}, 0, 0x13, {}, 1, 1},
      {5, 3, {{13, 0x80}}, 0, 0x04, {}, 1, 0},
      {5, 11, {{13, 0x80}}, 0, 0x0F, {}, 1, 0},
      {5, 11, {{13, 0x80}}, 0, 0x10, {}, 1, 1},
      {6, 1, {{13, 0x80}}, 0, 0, {0x100003}, 1, 1},
      {6, 6, {{13, 0x80}}, 0, 0, {0x100003, 0x600000}, 1, 0},
      {7, 1, {{13, 0x80}}, 0, 0, {}, 1, 1},
      {7, 2, {{13, 0x80}}, 0, 0, {}, 1, 0},
      {9, 1, {{13, 0x80}}, 0, 0, {}, 1, 0},
      {9, 1, {{13, 0x80}}, 0, 0, {}, 2, 0},
  };
  for (const auto& c : cases) {
    Scene({u"ｼﾘﾂ", u"市立", -1, -1, c.pos, {}, c.ids});
    // A Clause has no place for these two values, so they are written into word 0 after Scene has
    // built it and before the condition reads it. Items 3 and 11 of group 5 read different parts
    // of Settogo: 0x13 still satisfies item 3, and item 11 needs more than 0x0F.
    engine_.WordInfo[0].Kakari = c.kakari;
    engine_.WordInfo[0].Settogo = c.settogo;
    CRepConditionSpecial cond(c.mode, 2, c.group, c.item);
    EXPECT_EQ(c.met, Holds(cond)) << int{c.group} << "/" << int{c.item} << " mode " << c.mode;
  }
}

TEST_F(RepCondTest, SpecialContextTests) {
  // Although the position given is 1, the focused clause, this test looks at the clause before it.
  // A particle after the digits, as in ２００５に, makes it fail.
  CRepConditionSpecial digits(1, 1, 8, 33);
  Scene({u"2005", u"２００５", -1, -1, {{13, 0x20}}});
  EXPECT_EQ(1, Holds(digits));
  Scene({u"2005ﾆ", u"２００５に", 4, 4, {{13, 0x20}}});
  EXPECT_EQ(0, Holds(digits));
  Scene(kNounBefore);
  CRepConditionSpecial record(1, 1, 8, 127);
  // Cleared first, so that the 1 found afterwards can only come from the condition. This test
  // always holds here and acts through the flag it sets.
  B().m_bHinChkHit = 0;
  EXPECT_EQ(1, Holds(record));
  EXPECT_EQ(1, B().m_bHinChkHit);
  // The notation is judged, not the reading: readings are kana for 市立 as well, but only テレビ is
  // written in katakana.
  CRepConditionSpecial katakana(1, 1, 8, 36);
  EXPECT_EQ(0, Holds(katakana));
  Scene({u"ﾃﾚﾋﾞ", u"テレビ"});
  EXPECT_EQ(1, Holds(katakana));
}

// ---- Applying the rules ----------------------------------------------------------------------

class RepApplyTest : public ContextTest {
 protected:
  void SetUp() override {
    // All three words share one reading. 学校 is the example's substitute, 学行 the notation the
    // clause starts with and 学級 the second entry of the list rule. A substitute must be in the
    // dictionary to be applied.
    Word(u"ｶﾞｯｺｳ", u"学校", UserPos(1));
    Word(u"ｶﾞｯｺｳ", u"学行", UserPos(1));
    Word(u"ｶﾞｯｺｳ", u"学級", UserPos(1));
  }
  // Serves the block and reads it as the context pass does.
  std::unique_ptr<CRepDataEx> Reader(const RuleBlock& b) {
    // The bytes are kept in a member because the scripted dictionary is given a pointer to them,
    // and one test hands that same pointer over again.
    block_ = b.Build();
    Entry<FakeCatRepDataFn>("FakeCat_RepData")(block_.data(), static_cast<DWORD>(block_.size()));
    EXPECT_EQ(1, B().BunInitPointer());
    return std::make_unique<CRepDataEx>(&engine_, &analysis_, &B());
  }
  void Scene(const Clause& before, const Clause& current = {u"ｶﾞｯｺｳ", u"学行"}) {
    Install();
    Clauses({before, current});
    Focus(1);
  }
  HTBL2& W() { return engine_.WordInfo[1]; }
  Bytes block_;
};

TEST_F(RepApplyTest, AReaderFetchesTheBlockAndPutsTheActiveDictionaryBack) {
  // Dictionary 3 is made active beforehand, so the later checks show that the reader restores the
  // choice both when it gets a block and when the block is empty.
  Entry<FakeCatSetActiveFn>("FakeCat_SetActive")(3);
  auto r = Reader(reptest::Example());
  EXPECT_EQ(1, r->m_bReady);
  EXPECT_EQ(3u, Entry<FakeCatActiveFn>("FakeCat_Active")());
  Entry<FakeCatRepDataFn>("FakeCat_RepData")(block_.data(), 0);
  CRepDataEx empty(&engine_, &analysis_, &B());
  EXPECT_EQ(0, empty.m_bReady);
  EXPECT_EQ(3u, Entry<FakeCatActiveFn>("FakeCat_Active")());
}

TEST_F(RepApplyTest, AfterANounTheClauseBecomesTheSubstitute) {
  auto r = Reader(reptest::Example());
  Scene(kNounBefore);
  // 0x210 reports that a rule took effect, 0 that none did.
  EXPECT_EQ(0x210, r->RepDataReplaceMain());
  EXPECT_EQ(u"市立学校", Notation());
  // Two ids are recorded: 0x80000000, which appears only when the notation was really replaced,
  // and the rule's own, where 0x1001 becomes 0x100000.
  EXPECT_EQ((std::vector<DWORD>{0x80000000u, 0x100000u}), W().BunRep.Ids);
  // Kind 2 takes the clause out of the targets; a clause that may still be changed has kind 1.
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
  Scene(kVerbBefore);
  EXPECT_EQ(0, r->RepDataReplaceMain());
  EXPECT_EQ(u"行く学行", Notation());
  EXPECT_TRUE(W().BunRep.Ids.empty());
}

// A rule on a predicate's stem (target 2): the verb's kana after a clause
// ending with the quoting と, or after the adverb そう alone, the ending
// kept; not after another particle, nor for a verb of another row, nor for
// a noun whose stem reads as the verb's (胃を stays, not いを).
TEST_F(RepApplyTest, AStemRuleShowsTheVerbsKanaAfterTheQuotingParticle) {
  // 言 and い share word class 31 while 行 has 23. The substitute asks for 31, so the same stem ｲ
  // leaves 行った alone.
  Word(u"ｲ", u"言", UserPos(31));
  Word(u"ｲ", u"い", UserPos(31));
  Word(u"ｲ", u"行", UserPos(23));
  RuleBlock b;
  b.blocks[0] = {reptest::Premise(u"ｲ", 2, 1, 0)};
  b.blocks[1] = {reptest::Substitute(u"ｲ", u"い", 31)};
  // The first condition asks that the ending after the stem finish in ﾄ, allowing either
  // punctuation mark. The second asks that the whole clause read exactly ｿｳ.
  b.blocks[2] = {reptest::YomiCond(1, 2, 3, 3, 3, u"ﾄ"), reptest::YomiCond(1, 2, 1, 1, 0, u"ｿｳ")};
  // The conditions sit in separate sets because the sets of a rule are alternatives, whereas
  // conditions within one set must all hold.
  b.blocks[3] = {reptest::Set(1, {0}), reptest::Set(1, {1})};
  b.blocks[4] = {reptest::Rule(0x1001, 0, 0, {0, 1})};
  auto r = Reader(b);
  const Clause said{u"ｲｯﾀ", u"言った", 1, 1, UserPos(31)};
  struct Case {
    Clause before, current;
    std::u16string expected;
  };
  const Case cases[] = {
      {{u"ｱｶﾄ", u"赤と", 2, 1}, said, u"赤といった"},
      {{u"ｿｳ", u"そう", -1, -1, {{14, 0x80}}}, said, u"そういった"},
      {{u"ｶﾚﾆ", u"彼に", 2, 1}, said, u"彼に言った"},
      {{u"ｿｳﾄ", u"層と", 2, 1}, {u"ｲｯﾀ", u"行った", 1, 1, UserPos(23)}, u"層と行った"},
      {{u"ｱｶﾄ", u"赤と", 2, 1}, {u"ｲｦ", u"胃を", 1, 1}, u"赤と胃を"},
  };
  for (const Case& c : cases) {
    Scene(c.before, c.current);
    // The expected text also decides the expected return value: if it equals the two notations
    // joined, no rule may report success.
    const bool changed = c.expected != c.before.notation + c.current.notation;
    EXPECT_EQ(changed ? 0x210 : 0, r->RepDataReplaceMain()) << "case " << (&c - cases);
    EXPECT_EQ(c.expected, Notation());
  }
}

TEST_F(RepApplyTest, TheContextPassRunsTheRulesUnlessTheirKindIsOff) {
  // The returned reader is dropped at once. The call is made only to serve the block, and the
  // context pass creates its own reader in m_pRepData.
  Reader(reptest::Example());
  Scene(kNounBefore);
  B().SepBunyaCall();
  EXPECT_NE(nullptr, B().m_pRepData);
  EXPECT_EQ(u"市立学校", Notation());
  Scene(kNounBefore);
  // Set after Scene and before the pass, so the clauses are the same as before and the switch
  // alone explains why 学行 stays.
  engine_.m_wBunPassOff = CBunmyaku::kPassRule;
  B().SepBunyaCall();
  EXPECT_EQ(u"市立学行", Notation());
}

TEST_F(RepApplyTest, SetsAreTriedInOrder) {
  RuleBlock b = reptest::Example();
  // 0: the noun test; 1: an exclusion when the clause before reads ｼﾘﾂ.
  b.blocks[2].push_back(reptest::YomiCond(1, 2, 1, 1, 0, u"ｼﾘﾂ"));
  // Set 0 has mode 2, an exclusion. For ｼﾘﾂ its condition holds and the rule ends, although set 1
  // would accept the noun. For ｺｳﾘﾂ it does not hold, so set 1 is tried and the clause is
  // replaced.
  b.blocks[3] = {reptest::Set(2, {1}), reptest::Set(1, {0})};
  b.blocks[4] = {reptest::Rule(0x1001, 0, 0, {0, 1})};
  auto r = Reader(b);
  Scene(kNounBefore);
  EXPECT_EQ(0, r->RepDataReplaceMain()) << "the exclusion ends the rule";
  Scene({u"ｺｳﾘﾂ", u"公立"});
  EXPECT_EQ(0x210, r->RepDataReplaceMain());
  EXPECT_EQ(u"公立学校", Notation());
  // A substitute that no dictionary holds: the next set is tried.
  RuleBlock missing = reptest::Example();
  missing.blocks[1].push_back(reptest::Substitute(u"ｶﾞｯｺｳ", u"楽校", 1));
  // Both sets accept the noun, so the lookup of 楽校 fails for each in turn and the clause must come
  // out untouched.
  missing.blocks[3] = {reptest::Set(1, {0}), reptest::Set(1, {0})};
  missing.blocks[4] = {reptest::Rule(0x1001, 0, 1, {0, 1})};
  r = Reader(missing);
  Scene(kNounBefore);
  EXPECT_EQ(0, r->RepDataReplaceMain());
  EXPECT_EQ(u"市立学行", Notation());
}

TEST_F(RepApplyTest, AClauseShowingTheSubstituteIsOnlyRecorded) {
  auto r = Reader(reptest::Example());
  Scene(kNounBefore, {u"ｶﾞｯｺｳ", u"学校"});
  EXPECT_EQ(0x210, r->RepDataReplaceMain());
  // The rule's id is recorded without 0x80000000, since nothing had to be replaced, yet the call
  // still reports 0x210.
  EXPECT_EQ((std::vector<DWORD>{0x100000u}), W().BunRep.Ids);
  EXPECT_EQ(2, B().m_apParInfo[0]->nParKind);
  // Under the record-only test the clause stays a target.
  RuleBlock b = reptest::Example();
  b.blocks[2].push_back(reptest::Special(1, 1, 8, 127));
  // Both conditions share one set, so the noun test must hold as well. The record-only test adds
  // 0x20000000 to the recorded id.
  b.blocks[3] = {reptest::Set(1, {0, 1})};
  r = Reader(b);
  Scene(kNounBefore, {u"ｶﾞｯｺｳ", u"学校"});
  EXPECT_EQ(0x210, r->RepDataReplaceMain());
  EXPECT_EQ((std::vector<DWORD>{0x20100000u}), W().BunRep.Ids);
  EXPECT_EQ(1, B().m_apParInfo[0]->nParKind);
  // A list rule counts any notation of its list as shown.
  RuleBlock list = reptest::Example();
  list.blocks[1] = {reptest::Substitute(u"ｶﾞｯｺｳ", u"\t学校\t学級\t", 1)};
  // The top digit 2 makes this a list rule, whose substitute holds several notations between tabs.
  // 学級 is the second of them and still counts as already shown.
  list.blocks[4] = {reptest::Rule(0x2001, 0, 0, {0})};
  r = Reader(list);
  Scene(kNounBefore, {u"ｶﾞｯｺｳ", u"学級"});
  EXPECT_EQ(0x210, r->RepDataReplaceMain());
  EXPECT_EQ((std::vector<DWORD>{0x200000u}), W().BunRep.Ids);
}

TEST_F(RepApplyTest, ACancelledRuleRecordsItsIdAndLearningMovesTheCancel) {
  auto r = Reader(reptest::Example());
  Scene(kNounBefore);
  ASSERT_EQ(0x210, r->RepDataReplaceMain());
  // The user commits 学行 over the rule's 学校: the rule is cancelled.
  const std::u16string kept = u"学行", rule = u"学校";
  const Bytes y = reptest::Reading(u"ｶﾞｯｺｳ");
  // Learning relies on the ids the replacement has just recorded in the word, so it must follow
  // RepDataReplaceMain on the same scene. The notation's length is in bytes, 4 for 学行.
  EXPECT_EQ(1, r->RepDataLearn(y.data(), 5, reinterpret_cast<const BYTE*>(kept.data()), 4, &W()));
  ASSERT_EQ(1u, B().m_pRepLearn->m_vecData.size());
  // The cancel goes through the learning block's replace section.
  engine_.BunmyakuTransMode = 1;
  BYTE section[1024] = {};
  const short length = analysis_.AnalysisLearnDataWriteReplace(section, sizeof section);
  ASSERT_EQ(20, length) << "the count byte and the record";
  // The learned data is emptied so that the cancel found after reading can only have come from the
  // section.
  B().RepLrnClear();
  ASSERT_TRUE(B().m_pRepLearn->m_vecData.empty());
  EXPECT_EQ(1, analysis_.AnalysisLearnDataReadReplace(section, length));
  ASSERT_EQ(1u, B().m_pRepLearn->m_vecData.size());
  Scene(kNounBefore);
  EXPECT_EQ(0, r->RepDataReplaceMain());
  EXPECT_EQ(u"市立学行", Notation());
  // 0x40000000 marks the rule as cancelled. Keeping its id in the word is what lets the next call
  // of RepDataLearn find the cancel and release it.
  EXPECT_EQ((std::vector<DWORD>{0x40100000u}), W().BunRep.Ids);
  // Committing the rule's notation after all releases it.
  EXPECT_EQ(1, r->RepDataLearn(y.data(), 5, reinterpret_cast<const BYTE*>(rule.data()), 4, &W()));
  EXPECT_TRUE(B().m_pRepLearn->m_vecData.empty());
  Scene(kNounBefore);
  EXPECT_EQ(0x210, r->RepDataReplaceMain());
  // An overlong committed notation teaches nothing.
  const std::u16string overlong(101, u'あ');
  EXPECT_EQ(0, r->RepDataLearn(y.data(), 5, reinterpret_cast<const BYTE*>(overlong.data()), 202,
                               &W()));
}

TEST_F(RepApplyTest, AKind64RuleGivesWayToAnyStoredCancel) {
  RuleBlock b = reptest::Example();
  b.blocks[4] = {reptest::Rule(0x6001, 0, 0, {0})};
  auto r = Reader(b);
  Scene(kNounBefore);
  EXPECT_EQ(0x210, r->RepDataReplaceMain());
  EXPECT_EQ(u"市立学校", Notation());
  EXPECT_EQ((std::vector<DWORD>{0x80000000u}), W().BunRep.Ids) << "kind 64 records no id";
  EXPECT_EQ(CBunmyaku::kPassDivide, B().m_nPassKind);
  // This cancel has another reading, another notation and another rule id, yet it stops the kind
  // 64 rule: what counts is that some cancel is stored, not which.
  B().m_pRepLearn->RepLrnAddCancelData(RepYomi{0xB1, 0}, RepHyoki{u'亜', 0}, 0x1009);
  Scene(kNounBefore);
  EXPECT_EQ(0, r->RepDataReplaceMain());
  EXPECT_EQ(u"市立学行", Notation());
}

TEST_F(RepApplyTest, LearningThroughTheAnalysersWordLearning) {
  // A word id with a fixed-word bit teaches no rule.
  auto r = Reader(reptest::Example());
  // Ownership passes to the context, whose RepLearn works through m_pRepData.
  B().m_pRepData = r.release();
  Scene(kNounBefore);
  ASSERT_EQ(0x210, B().m_pRepData->RepDataReplaceMain());
  const std::u16string kept = u"学行";
  const std::string y = quibtest::Yomi(u"ｶﾞｯｺｳ");
  W().WordHyoLen = 4;
  W().TangoNo |= 0x00100000;
  B().RepLearn(&W(), 5, reinterpret_cast<const unsigned char*>(y.c_str()),
               reinterpret_cast<const WCHAR*>(kept.c_str()));
  EXPECT_TRUE(B().m_pRepLearn->m_vecData.empty());
  // Clearing the high bits and repeating the same call shows that the bit alone held learning
  // back, and that the refused call left the recorded ids usable.
  W().TangoNo &= 0xFFFF;
  B().RepLearn(&W(), 5, reinterpret_cast<const unsigned char*>(y.c_str()),
               reinterpret_cast<const WCHAR*>(kept.c_str()));
  EXPECT_EQ(1u, B().m_pRepLearn->m_vecData.size());
}

}  // namespace
