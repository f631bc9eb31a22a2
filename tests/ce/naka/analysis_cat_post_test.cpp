// The co-occurrence post-checks and the style rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_fixture.h"

namespace {

using cattest::Clause;
using cattest::U;
using cattest::Yomi;

// Tests the checks that pass or refuse a co-occurrence match between slots of the selection, and
// the style rules that refuse particles and clause pairs. The tests write straight into the
// analysis object a_ and the engine, call one check and compare its answer: the CatPost checks
// answer 1 to pass and 0 to refuse, while CatRejectHyogenMode answers 1 to refuse. The plain
// fixture works on pairs of clauses. The second fixture lays two whole slots from text specs, lets
// a table row alter some bits, then runs one check. Table rows share one fixture object, so laying
// the slots has to clear what the row before left.
class CatPostTest : public cattest::CatTest {};

// The argument of CatPostChkMain is the slot under test and m_nSelSlot[0] the selected one. Slot 0
// passes against a selected slot 1 that has no clauses 2 and 3, slot 1 itself is refused for
// lacking them, and after the roles are swapped slot 1 passes as an equal of slot 0.
TEST_F(CatPostTest, ASlotLongerThanTheSelectedOneMayBeMatched) {
  Pair({u"ﾔﾏﾉ", 2, 2}, {u"ｶﾜ", 2, 2});
  // Slot 1 holds no clauses 2 and 3.
  a_.m_nAnsRow[1] = -1;
  a_.m_nSelSlot[0] = 1;
  EXPECT_EQ(1, a_.CatPostChkMain(0));
  EXPECT_EQ(0, a_.CatPostChkMain(1)) << "a slot without clauses 2 and 3";
  a_.m_nSelSlot[0] = 0;
  // Row 0 in place of -1 hangs slot 1 on route 0, the route of slot 0, so both share clause 1.
  // With clause 2 copied and both scores at 0, nothing is left that could tell the two slots
  // apart.
  a_.m_nAnsRow[1] = 0;
  a_.m_aAnsB[1] = a_.m_aAnsB[0];
  a_.m_nSlotScore[1] = 0;
  a_.m_nSlotScore[0] = 0;
  EXPECT_EQ(1, a_.CatPostChkMain(1)) << "the same length and score, route 0";
}

// The answer is 1 exactly when some bit comes back. The same reading changes with the style: ﾊﾞ
// gives 0x40000000 under 4224 and 4100 but nothing under 4160, and under 4104 it gives a bit once
// a further code, ｱ or ｰ, follows it.
TEST_F(CatPostTest, StyleParticles) {
  const struct {
    short style;
    std::u16string reading;
    DWORD bits;
  } cases[] = {
      {0, u"ﾊﾞ", 0},
      {0, u"ｻ", 0},
      {0, u"ｿﾞ", 0},
      {4224, u"ﾊﾞ", 0x40000000},
      {4224, u"ｻ", 0x30000000},
      {4160, u"ｻ", 0x30000000},
      {4160, u"ﾊﾞ", 0},
      {4100, u"ﾊﾞ", 0x40000000},
      {4104, u"ﾊﾞｱ", 0x100000},
      {4104, u"ﾊﾞｰ", 0x100000},
      {4104, u"ﾊﾞ", 0},
      {8192, u"ｿﾞ", 0x80000000},
      {8192, u"ﾊﾞ", 0},
  };
  for (const auto& c : cases) {
    engine_.ExpressionStyle = c.style;
    const std::string y = Yomi(c.reading);
    // A value that no row expects, so a call that left bits unwritten would fail the rows that
    // want 0 as well.
    DWORD bits = 0xDEAD;
    const short fits = a_.CatExRuleHyogenMode(U(y), static_cast<short>(y.size()), &bits);
    EXPECT_EQ(c.bits, bits) << c.style << " " << y;
    EXPECT_EQ(c.bits != 0 ? 1 : 0, fits) << c.style << " " << y;
  }
}

// A refusal depends on the style as well as on the pair. ｲｹﾊﾞ before ｱｲ is refused under 4224 and
// 4100, the two styles that give a bare ﾊﾞ its bit in StyleParticles, and passes under the other
// three.
TEST_F(CatPostTest, PairsAStyleReadsOtherwise) {
  // ｲｹﾊﾞ then ｱｲ: a conditional before ｱｲ.
  Pair({u"ｲｹﾊﾞ", 2, 2}, {u"ｱｲﾆ", 2, 2});
  const struct {
    short style;
    short refused;
  } cases[] = {{0, 0}, {8192, 0}, {4160, 0}, {4224, 1}, {4100, 1}};
  for (const auto& c : cases) {
    engine_.ExpressionStyle = c.style;
    EXPECT_EQ(c.refused, a_.CatRejectHyogenMode()) << c.style;
  }
  // One ancillary ｻ before a word that does not conjugate.
  Pair({u"ｲｸｻ", 2, 2}, {u"ﾔﾏ", 2, 2});
  // ｲｸｻ has a word of two codes, which leaves the single code ｻ as ancillary. Style 4160 is one
  // that gives ｻ its bits.
  engine_.ExpressionStyle = 4160;
  EXPECT_EQ(1, a_.CatRejectHyogenMode());
  // The pair and the style stay as they are, so the verb bit on the second word is what turns the
  // refusal into a pass.
  Y().abyHinsi[15] = 0x04;  // a verb
  EXPECT_EQ(0, a_.CatRejectHyogenMode());
  // The verb bit is still set here, as nothing lays the pair again; this line changes the style
  // alone.
  engine_.ExpressionStyle = 4100;
  EXPECT_EQ(0, a_.CatRejectHyogenMode());
}

// Two slots of the selection over one reading: s (slot 0, route 0) and
// a (slot 4, route 1), each of three clauses written "c1|c2|c3". In a
// clause, '/' marks the end of the independent word (byte 6) and '.' the
// end of its ending (byte 7, else the word's end); without '/' the clause
// is bare. The two segmentations must agree where both reach.
class CatPostSlotsTest : public cattest::CatTest {
 public:
  // Slot numbers, not routes: s hangs on route 0 and a on route 1. In the tables below these
  // constants index the slots, while the row members of the same names hold the specs.
  static constexpr short s = 0, a = 4;

  // Lays one table row from scratch: both slots, the selection and a recorded relation for slot a.
  // Call it before changing bits, scores or codes, since it resets them. It must return void
  // because ASSERT_EQ leaves the function with a plain return.
  void Slots(const std::u16string& sSpec, const std::u16string& aSpec) {
    const Seg ss = Parse(sSpec), as = Parse(aSpec);
    const std::u16string& longer = ss.text.size() >= as.text.size() ? ss.text : as.text;
    const std::u16string& shorter = ss.text.size() >= as.text.size() ? as.text : ss.text;
    // The shorter text has to be a prefix of the longer. For ｷ|ﾃﾀ|ﾋﾄ and ｷ/ﾃﾀ|ﾋﾄ|ﾆ the texts are
    // ｷﾃﾀﾋﾄ and ｷﾃﾀﾋﾄﾆ, which agree over the first five characters.
    ASSERT_EQ(shorter, longer.substr(0, shorter.size())) << "the routes read one reading";
    // The longer text is used so that the clauses of both slots lie inside the reading.
    Reading(longer);
    engine_.m_nSepAPos = 0;
    Lay(ss, s, 0);
    Lay(as, a, 1);
    a_.m_nSelSlot[0] = s;
    a_.m_nSelRouteBest[1] = a;
    // The relation just recorded for a: clause 2's word W1 on clause 3's W2.
    a_.m_nCatBun = a;
    a_.m_pCatMng1->nAnsSet = ANS_B;
    a_.m_pCatMng2->nAnsSet = ANS_ROW;
    // Bits that a row sets on W1, W2 or the candidate would otherwise reach the next row, because
    // the table loop keeps using the same fixture object.
    w1_ = CCatTng{};
    w2_ = CCatTng{};
    cand_ = KHSUB{};
    // Length, word end and ending end are all 2, so the candidate starts as a bare word of two
    // codes. Rows that need an ancillary part reshape it with Candidate(2, 1).
    Shape(cand_, 2, 2, 2);
    // W1 holds a pointer to cand_, not a copy, so a later call of Candidate shows through W1 with
    // no further step.
    w1_.pKhsub = &cand_;
    a_.m_pCatKh1 = a_.GetCat(ANS_B, a);
    a_.m_pCatKh2 = a_.GetCat(ANS_ROW, a);
    // This has to follow Lay, which overwrites the co-occurrence records of slot a with empty ones
    // and would drop the pointer again.
    a_.m_pCatKh1->pTng = &w1_;
    a_.m_pCatKh2->pTng = &w2_;
  }
  void TearDown() override {
    // w1_ and w2_ belong to this class and are destroyed before the inherited a_. Clearing the
    // pointers keeps a_ from holding addresses of dead objects while it is torn down itself.
    a_.m_pCatKh1 = a_.m_pCatKh2 = nullptr;
    a_.GetCat(ANS_B, a)->pTng = a_.GetCat(ANS_ROW, a)->pTng = nullptr;
  }
  // Both recorded codes with bit 0x40.
  void Q() {
    // Call this after Slots, which empties both records. Rows that leave it out run with the codes
    // in their cleared state, and several rules of the second table turn on just that difference.
    a_.m_pCatKh1->nCode1 = 0x40;
    a_.m_pCatKh2->nCode3 = 0x40;
  }
  CCatTng& W1() { return w1_; }
  CCatTng& W2() { return w2_; }
  // W1's candidate: `len` codes of which the word takes `stem`.
  void Candidate(int len, int stem) { Shape(cand_, len, stem, stem); }
  // CatPostAfterChk takes no slot numbers. It works from the state Slots left in a_, such as
  // m_nCatBun and the two record pointers, unlike Detail, which names both slots.
  short After() { return a_.CatPostAfterChk(); }
  CKohoCommon& K(short k, short x) { return *a_.GetAns(k, x); }
  // Returns a reference, so an assignment writes straight into the clause's record. The tables use
  // n = 42 for the dependency code and n = 3 for the prefix mark.
  BYTE& Byte(short k, short x, int n) { return K(k, x).Bytes()[n]; }
  BYTE* V(short k, short x) { return a_.GetTngVec(k, x); }
  // The bits are added to those already there, so a clause can carry several kinds at once.
  // AdverbT relies on two bits being set together, and Lay is what clears them between rows.
  void Hin(short k, short x, BYTE bits) { a_.GetTango(k, x)->byTotalHin |= bits; }
  void AdverbT(short k, short x) { Hin(k, x, TOTALHIN_HUKUSI | TOTALHIN_TABLE); }
  void Hyoki(short k, short x, const std::u16string& text) {
    TANGO_INF& t = *a_.GetTango(k, x);
    // Without the fill a shorter text would keep the tail of a longer one: replacing 夜間火 by 夜間
    // would leave 火 in place and the notation would still count three units. The text must be
    // shorter than the array, since std::copy checks no bound.
    std::fill(std::begin(t.wzHyoki), std::end(t.wzHyoki), 0);
    std::copy(text.begin(), text.end(), t.wzHyoki);
  }
  // Lay sets both scores to 0, so a value given to slot a alone is also its distance from s:
  // Score(a) = -6 puts a 6 below s.
  SHORT& Score(short x) { return a_.m_nSlotScore[x]; }
  short Detail() { return a_.CatPostChkDetail(s, a); }

 private:
  // A parsed spec. text is the whole reading without marks, whereas len, stem and gobi count codes
  // from the start of their own clause: ﾔﾏ/ﾉ gives len 3, stem 2 and gobi 2.
  struct Seg {
    std::u16string text;
    int len[3] = {}, stem[3] = {}, gobi[3] = {};
  };
  // Walks the spec once, counting codes in n and noting n at each mark. At most two '|' may occur,
  // because the arrays hold three clauses and k is not checked.
  static Seg Parse(const std::u16string& spec) {
    Seg g;
    int k = 0, n = 0;
    bool stem = false, gobi = false;
    // Fills in the marks a clause left out. The word's end is settled first because the ending
    // falls back on it: ﾖ/ﾑ gives stem 1, gobi 1, len 2, whereas ﾖ/ﾑ. gives gobi 2, an ending that
    // reaches the clause's end.
    const auto close = [&] {
      if (!stem) g.stem[k] = n;
      if (!gobi) g.gobi[k] = g.stem[k];
      g.len[k] = n;
    };
    for (char16_t c : spec) {
      if (c == u'|') {
        close();
        ++k;
        n = 0;
        // Cleared so that a mark in one clause does not count as given for the next, whose stem or
        // gobi would then stay 0.
        stem = gobi = false;
      } else if (c == u'/') {
        g.stem[k] = n;
        stem = true;
      } else if (c == u'.') {
        g.gobi[k] = n;
        gobi = true;
      } else {
        g.text += c;
        // Lengths are counted in the codes that Yomi produces, not in syllables. A voicing mark is
        // a code of its own, so ﾃﾞﾀ counts three.
        n += static_cast<int>(Yomi(std::u16string(1, c)).size());
      }
    }
    // The last clause has no '|' after it to close it.
    close();
    return g;
  }
  // Writes one slot and wipes whatever an earlier row left in it. Clause 1 is kept per route and
  // clause 2 per slot, hence the two different indexes; m_nAnsRow ties the slot to its route.
  void Lay(const Seg& g, short x, int route) {
    a_.m_nKnblst[route] = static_cast<SHORT>(g.len[0]);
    a_.m_nAnsRow[x] = static_cast<SHORT>(route);
    a_.m_aAnsA[route] = KHSUB{};
    a_.m_aAnsB[x] = KHSUB{};
    a_.m_pKhTbl[route] = KHTBL{};
    std::fill(std::begin(a_.m_aHinVecRow[x]), std::end(a_.m_aHinVecRow[x]), 0);
    // Steps from ANS_A through ANS_B to ANS_ROW, which stand for clauses 1, 2 and 3, so the three
    // constants have to be consecutive.
    for (short k = 0; k < 3; ++k) {
      Shape(K(static_cast<short>(ANS_A + k), x), g.len[k], g.stem[k], g.gobi[k]);
      *a_.GetTango(static_cast<short>(ANS_A + k), x) = TANGO_INF{};
      *a_.GetCat(static_cast<short>(ANS_A + k), x) = CAT_KH{};
    }
    // Equal scores are the starting point, which keeps the score rules quiet unless a row sets a
    // distance.
    a_.m_nSlotScore[x] = 0;
    a_.m_nSlotValue[x] = 0;
  }

  CCatTng w1_, w2_;
  KHSUB cand_{};
};

// Each rule of the detailed post-check with a row it decides and its
// neighbour, which differs in the one respect the rule turns on. The rules
// that answer 1 are shown over a base that a later rule refuses (clause 1
// of s a bare word with vector byte 13 bit 0x20); every other row falls
// through to the last rule's answer 1 when its rule does not fire.
TEST_F(CatPostSlotsTest, EachDetailRuleDecidesItsRowAndPassesItsNeighbour) {
  using F = CatPostSlotsTest;
  // The refusal used here is that of rule 14, which answers 0 for such a bare word. A row over
  // this base that still gets 1 shows that an earlier rule answered first.
  const auto refusedLater = [](F& f) { f.V(ANS_A, s)[13] = 0x20; };
  const auto dep = [](F& f, short k, short x, BYTE code) { f.Byte(k, x, 42) = code; };
  // A row holds its label, the specs of both slots, an optional change and the wanted answer. A
  // null set means that the two segmentations alone decide, as in rule 1: ｷ/ﾃﾀ leaves two
  // ancillary codes and is refused, ｷﾃ/ﾀ leaves one and passes.
  const struct {
    const char* rule;
    std::u16string s, a;
    std::function<void(F&)> set;
    short want;
  } cases[] = {
      {"1 ﾃﾀ after two ancillary codes", u"ｷ|ﾃﾀ|ﾋﾄ", u"ｷ/ﾃﾀ|ﾋﾄ|ﾆ", nullptr, 0},
      {"1 ﾃﾀ after one", u"ｷ|ﾃﾀ|ﾋﾄ", u"ｷﾃ/ﾀ|ﾋﾄ|ﾆ", nullptr, 1},
      {"1 ﾃﾞﾀ after three", u"ｲ|ﾃﾞﾀ|ﾋﾄ", u"ｲ/ﾃﾞﾀ|ﾋﾄ|ﾆ", nullptr, 0},
      {"1 ﾃﾞﾀ after two", u"ｲ|ﾃﾞﾀ|ﾋﾄ", u"ｲﾃ/ﾞﾀ|ﾋﾄ|ﾆ", nullptr, 1},
      {"2 T-adverb before a predicate", u"ﾔﾏ|ﾏﾀ|ｲｸ", u"ﾔﾏﾏ|ﾀ|ｲｸ",
       [&](F& f) {
         refusedLater(f);
         f.AdverbT(ANS_B, a);
         f.V(ANS_ROW, a)[15] = 4;
       },
       1},
      {"2 plain adverb", u"ﾔﾏ|ﾏﾀ|ｲｸ", u"ﾔﾏﾏ|ﾀ|ｲｸ",
       [&](F& f) {
         // The table bit that AdverbT adds is absent here, so rule 2 does not fire and the base's
         // refusal shows.
         refusedLater(f);
         f.Hin(ANS_B, a, TOTALHIN_HUKUSI);
         f.V(ANS_ROW, a)[15] = 4;
       },
       0},
      {"3 attributive before a noun", u"ﾔﾏ|ｲﾇ|ﾔﾏ", u"ﾔﾏ|ｲﾇ|ﾔﾏ",
       [&](F& f) {
         refusedLater(f);
         f.V(ANS_B, a)[14] = 0x40;
         f.V(ANS_ROW, a)[13] = 1;
       },
       1},
      {"3 route 1's best clause 2 denies attributives", u"ﾔﾏ|ｲﾅ|ﾔﾏ", u"ﾔﾏ|ｲﾅ|ﾔﾏ",
       [&](F& f) {
         // The bits equal those of the row above. Clause 2 ends in ﾅ instead of ﾇ, and that alone
         // stops rule 3, leaving the base's 0.
         refusedLater(f);
         f.V(ANS_B, a)[14] = 0x40;
         f.V(ANS_ROW, a)[13] = 1;
       },
       0},
      {"4 ﾊｲﾂ as a word of three", u"ﾔﾏ|ﾊｲﾂ|ﾃ", u"ﾔﾏ|ﾊｲﾂ/ﾃ|ﾆ", nullptr, 0},
      {"4 ﾊｲﾂﾃ as a word of four", u"ﾔﾏ|ﾊｲﾂ|ﾃ", u"ﾔﾏ|ﾊｲﾂﾃ|ﾆ", nullptr, 1},
      {"5 ﾆ after one code more", u"ﾔﾏ/ﾃﾞ|ﾆﾜ|ﾆ", u"ﾔﾏ/ﾃﾞﾆ|ﾜﾆ|ﾊ",
       [&](F& f) {
         // Clause 1 has four codes in s, ﾔﾏﾃﾞ, and five in a, the extra one being ﾆ. With ﾊ as the
         // extra code, or with dependency code 2 in place of 8, the neighbours pass.
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       0},
      {"5 ﾊ after one code more", u"ﾔﾏ/ﾃﾞ|ﾊﾅ|ﾆ", u"ﾔﾏ/ﾃﾞﾊ|ﾅﾆ|ﾊ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       1},
      {"5 not a dependency of code 8", u"ﾔﾏ/ﾃﾞ|ﾆﾜ|ﾆ", u"ﾔﾏ/ﾃﾞﾆ|ﾜﾆ|ﾊ",
       [&](F& f) {
         dep(f, ANS_A, s, 2);
         f.V(ANS_B, s)[13] = 64;
       },
       1},
      {"5 after ﾉ, a takes more ancillary codes", u"ﾔﾏ/ﾉ|ﾊﾅ|ﾆ", u"ﾔﾏ/ﾉﾊ|ﾅﾆ|ﾊ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       0},
      {"5 after ﾉ, a takes as many", u"ﾔﾏ/ﾉ|ﾊﾅ|ﾆ", u"ﾔﾏﾉ/ﾊ|ﾅﾆ|ﾊ",
       [&](F& f) {
         // Moving '/' past ﾉ leaves a with one ancillary code, ﾊ, the same number as s. In the row
         // above a had two, ﾉﾊ, against one.
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       1},
      {"5 after ﾉ, ｳﾁ", u"ﾔﾏ/ﾉ|ｳﾁ|ﾆ", u"ﾔﾏﾉ|ｳﾁ|ﾆ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
       },
       0},
      {"5 after ﾉ, ｳﾐ", u"ﾔﾏ/ﾉ|ｳﾐ|ﾆ", u"ﾔﾏﾉ|ｳﾐ|ﾆ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
       },
       1},
      {"5 after ﾉ, ｼ", u"ﾔﾏ/ﾉ|ｼﾏ|ﾆ", u"ﾔﾏﾉ|ｼﾏ|ﾆ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       0},
      {"5 after ﾉ, ｼﾞ", u"ﾔﾏ/ﾉ|ｼﾞﾏ|ﾆ", u"ﾔﾏﾉ|ｼﾞﾏ|ﾆ",
       [&](F& f) {
         // ｼﾞ begins with the same code as ｼ, so the two rows differ by the voicing mark that
         // follows. A test of the first code alone could not separate them.
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       1},
      {"5 clause 2 of a a word ﾒ", u"ﾔﾏ|ﾒｶﾞ|ﾈ", u"ﾔﾏ|ﾒ/ｶﾞ|ﾈ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       1},
      {"5 clause 1 of s ends with its ending", u"ﾔﾏ|ﾒｶﾞ|ﾈ", u"ﾔﾏ|ﾒｶﾞ|ﾈ",
       [&](F& f) {
         // Clause 1 of s is bare, so its ending end and its length are both 2 and the refusal
         // holds. The row above passes with the same s, since there clause 2 of a is the one-code
         // word ﾒ with ancillary codes.
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       0},
      {"5 clause 1 of s ends after its ending", u"ﾖ/ﾑ|ﾎﾝ|ﾆ", u"ﾖﾑ|ﾎﾝ|ﾆ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       1},
      {"5 ending reaching the end", u"ﾖ/ﾑ.|ﾎﾝ|ﾆ", u"ﾖﾑ|ﾎﾝ|ﾆ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       0},
      {"5 a predicate's ﾀ", u"ｷ/ﾀ|ﾋﾄ|ﾆ", u"ｷﾀ|ﾋﾄ|ﾆ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
         f.V(ANS_A, s)[15] = 4;
       },
       0},
      {"5 a noun's ﾀ", u"ｷ/ﾀ|ﾋﾄ|ﾆ", u"ｷﾀ|ﾋﾄ|ﾆ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       1},
      {"5 a one-code noun before an ending", u"ﾔ/ﾉ|ﾋﾆ|ﾊ", u"ﾔﾉ|ﾋ/ﾆ|ﾊ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
         f.V(ANS_B, a)[13] = 1;
       },
       0},
      {"5 a one-code ｷ before an ending", u"ﾔ/ﾉ|ｷﾆ|ﾊ", u"ﾔﾉ|ｷ/ﾆ|ﾊ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
         f.V(ANS_B, a)[13] = 1;
       },
       1},
      {"5 ｼ after two ancillary codes", u"ｶ/ﾗ|ｼﾏ|ﾆ", u"ｶ/ﾗｼ|ﾏﾆ|ﾊ",
       [&](F& f) {
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       0},
      {"5 ｼ after one", u"ｶ/ﾗ|ｼﾏ|ﾆ", u"ｶﾗ/ｼ|ﾏﾆ|ﾊ",
       [&](F& f) {
         // The same three codes ｶﾗｼ, but with the word ending after ﾗ only ｼ is ancillary. The
         // refused row had two such codes, ﾗｼ.
         dep(f, ANS_A, s, 8);
         f.V(ANS_B, s)[13] = 64;
       },
       1},
      // Rule 6 holds for a noun of vector byte 13 above 63 before a suffix;
      // with bit 0x20 also set the rows fall through to a refusal.
      {"6 nothing conjugates, scores close", u"ﾔﾏ|ﾔ|ﾆ", u"ﾔﾏﾔ|ﾆ|ﾊ",
       [&](F& f) {
         // 0x60 is 0x40 with 0x20: the first takes the byte above 63 as rule 6 asks, the second
         // makes rule 14 refuse when rule 6 does not hold.
         f.V(ANS_A, s)[13] = 0x60;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         // A distance of 5 is still close; the next row's 6 is not. The pair fixes the limit from
         // both sides.
         f.Score(a) = -5;
       },
       1},
      {"6 nothing conjugates, scores apart", u"ﾔﾏ|ﾔ|ﾆ", u"ﾔﾏﾔ|ﾆ|ﾊ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 0x60;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.Score(a) = -6;
       },
       0},
      {"6 clause 2 of s not a suffix", u"ﾔﾏ|ﾔ|ﾆ", u"ﾔﾏﾔ|ﾆ|ﾊ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 0x60;
         f.Score(a) = -5;
       },
       0},
      {"6 an adverb of two notation units", u"ﾓｯ|ﾄ|ﾆ", u"ﾓｯﾄ|ﾆ|ﾊ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 0x60;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         // A distance of 10 is well outside the close range, so it takes one of the exceptions of
         // rule 6 to get the answer 1 in this row and in those below that use the same gap.
         f.Score(a) = -10;
         f.Hin(ANS_A, a, TOTALHIN_HUKUSI);
         f.Hyoki(ANS_A, a, u"もっと");
       },
       1},
      {"6 an adverb reading ｺｳ", u"ｺｳ|ﾄ|ﾆ", u"ｺｳﾄ|ﾆ|ﾊ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 0x60;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.Score(a) = -10;
         f.Hin(ANS_A, a, TOTALHIN_HUKUSI);
         f.Hyoki(ANS_A, a, u"こうと");
       },
       0},
      {"6 ｷｮｳ of three codes", u"ｷｮ|ｳ|ﾆ", u"ｷｮｳ|ﾆ|ﾊ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 0x60;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.Score(a) = -10;
       },
       1},
      {"6 ｷｮｳﾆ of four", u"ｷｮ|ｳ|ﾆ", u"ｷｮｳﾆ|ﾊ|ﾅ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 0x60;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.Score(a) = -10;
       },
       0},
      {"6 ｼﾝ of two codes", u"ｼ|ﾝ|ﾆ", u"ｼﾝ|ﾆ|ﾊ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 0x60;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.Score(a) = -10;
       },
       1},
      {"6 a suffix of one notation unit", u"ﾔﾏ|ﾔ|ﾆ", u"ﾔﾏﾔ|ﾆ|ﾊ",
       [&](F& f) {
         // Byte 13 is now 0x40 without 0x20, so the later refusal of rule 14 is gone and a row
         // that no rule decides ends in 1. The 0 wanted here therefore comes from the notation of
         // a single unit.
         f.V(ANS_A, s)[13] = 0x40;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.Score(a) = -10;
         f.Hyoki(ANS_B, s, u"屋");
       },
       0},
      {"6 a suffix of two notation units", u"ﾔﾏ|ﾔ|ﾆ", u"ﾔﾏﾔ|ﾆ|ﾊ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 0x40;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.Score(a) = -10;
         f.Hyoki(ANS_B, s, u"小屋");
       },
       1},
      {"6 ｶﾞ in a word of four", u"ﾔﾏ|ｶﾞｯｺｳ|ﾆ", u"ﾔﾏｶﾞ|ｯｺｳ|ﾆ",
       [&](F& f) {
         // The word takes all five codes of ｶﾞｯｺｳ. The next row keeps the bits, the score and the
         // two-unit notation, and passes because '/' cuts the word to three codes.
         f.V(ANS_A, s)[13] = 0x40;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.Score(a) = -10;
         f.Hyoki(ANS_B, s, u"学校");
       },
       0},
      {"6 ｶﾞ in a word of three", u"ﾔﾏ|ｶﾞｯ/ｺｳ|ﾆ", u"ﾔﾏｶﾞ|ｯｺｳ|ﾆ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 0x40;
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.Score(a) = -10;
         f.Hyoki(ANS_B, s, u"学校");
       },
       1},
      {"7 adverb of s, predicate of both", u"ﾔﾏ|ﾏﾀ|ｲｸ", u"ﾔﾏﾏ|ﾀ|ｲｸ",
       [&](F& f) {
         f.Hin(ANS_B, s, TOTALHIN_HUKUSI);
         f.V(ANS_ROW, s)[15] = 4;
         f.V(ANS_ROW, a)[15] = 4;
       },
       0},
      {"7 adverbs on both routes", u"ﾔﾏ|ﾏﾀ|ｲｸ", u"ﾔﾏﾏ|ﾀ|ｲｸ",
       [&](F& f) {
         f.Hin(ANS_B, s, TOTALHIN_HUKUSI);
         // An adverb on slot a as well removes the one difference between the routes that rule 7
         // refuses.
         f.Hin(ANS_B, a, TOTALHIN_HUKUSI);
         f.V(ANS_ROW, s)[15] = 4;
         f.V(ANS_ROW, a)[15] = 4;
       },
       1},
      {"8 T-adverb of s, ancillary codes on a", u"ﾔﾏ|ﾏﾀ|ﾆﾋﾄ", u"ﾔﾏﾏ|ﾀ/ﾆ|ﾋﾄ",
       [&](F& f) {
         f.AdverbT(ANS_B, s);
         f.V(ANS_ROW, s)[13] = 1;
         f.V(ANS_ROW, a)[13] = 1;
       },
       0},
      {"8 bare clause 2 of a", u"ﾔﾏ|ﾏﾀ|ﾆﾋﾄ", u"ﾔﾏﾏ|ﾀﾆ|ﾋﾄ",
       [&](F& f) {
         f.AdverbT(ANS_B, s);
         f.V(ANS_ROW, s)[13] = 1;
         f.V(ANS_ROW, a)[13] = 1;
       },
       1},
      {"9 two adverbs before nouns of code 8", u"ﾓｯﾄ|ﾓﾔ|ﾏﾆ", u"ﾓｯﾄ/ﾓ|ﾔﾏ|ﾆ",
       [&](F& f) {
         f.AdverbT(ANS_A, s);
         dep(f, ANS_B, s, 8);
         f.V(ANS_ROW, s)[13] = 1;
         f.Hin(ANS_A, a, TOTALHIN_HUKUSI);
         dep(f, ANS_B, a, 8);
         f.V(ANS_ROW, a)[13] = 1;
       },
       0},
      {"9 a's clause 2 of another code", u"ﾓｯﾄ|ﾓﾔ|ﾏﾆ", u"ﾓｯﾄ/ﾓ|ﾔﾏ|ﾆ",
       [&](F& f) {
         f.AdverbT(ANS_A, s);
         dep(f, ANS_B, s, 8);
         f.V(ANS_ROW, s)[13] = 1;
         f.Hin(ANS_A, a, TOTALHIN_HUKUSI);
         // Rule 9 wants dependency code 8 on clause 2 of both slots; with 2 on slot a it no longer
         // applies.
         dep(f, ANS_B, a, 2);
         f.V(ANS_ROW, a)[13] = 1;
       },
       1},
      {"9 a predicate after the adverb, a word that is no noun", u"ﾓｯﾄ|ﾐﾙ|ﾋﾄ", u"ﾓｯ|ﾄﾐﾙ|ﾋﾄ",
       [&](F& f) {
         f.AdverbT(ANS_A, s);
         f.V(ANS_B, s)[15] = 4;
         dep(f, ANS_B, a, 8);
         f.V(ANS_ROW, a)[13] = 1;
       },
       0},
      {"9 a predicate after the adverb, a noun", u"ﾓｯﾄ|ﾐﾙ|ﾋﾄ", u"ﾓｯ|ﾄﾐﾙ|ﾋﾄ",
       [&](F& f) {
         f.AdverbT(ANS_A, s);
         f.V(ANS_B, s)[15] = 4;
         // This bit makes clause 1 of a a noun. The row above leaves the vector empty, which
         // counts as no noun and is refused.
         f.V(ANS_A, a)[13] = 1;
         dep(f, ANS_B, a, 8);
         f.V(ANS_ROW, a)[13] = 1;
       },
       1},
      {"9 a noun after the adverb, words of other ends", u"ﾓｯﾄ|ﾔﾏ|ﾆ", u"ﾓｯﾄﾔ|ﾏ|ﾆ",
       [&](F& f) {
         f.AdverbT(ANS_A, s);
         f.V(ANS_B, s)[13] = 1;
         f.V(ANS_B, a)[13] = 1;
       },
       0},
      {"9 a noun after the adverb, a's word with 0x20", u"ﾓｯﾄ|ﾔﾏ|ﾆ", u"ﾓｯﾄﾔ|ﾏ|ﾆ",
       [&](F& f) {
         f.AdverbT(ANS_A, s);
         f.V(ANS_B, s)[13] = 1;
         f.V(ANS_A, a)[14] = 0x20;
         f.V(ANS_B, a)[13] = 1;
       },
       1},
      {"10 attributive clause 2 of s before a noun", u"ﾔﾏ|ﾉ|ｶﾜ", u"ﾔﾏﾉ|ｶﾜ|ﾆ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 1;
         f.V(ANS_B, s)[14] = 0x20;
         f.V(ANS_ROW, s)[13] = 1;
       },
       0},
      {"10 with an ancillary code", u"ﾔﾏ|ｲ/ﾉ|ｶﾜ", u"ﾔﾏｲ|ﾉ|ｶﾜ",
       [&](F& f) {
         f.V(ANS_A, s)[13] = 1;
         f.V(ANS_B, s)[14] = 0x20;
         f.V(ANS_ROW, s)[13] = 1;
       },
       1},
      {"11 a longer clause 1 before a predicate", u"ﾔﾏ|ﾉﾎﾞﾙ|ﾄ", u"ﾔﾏﾉ|ﾎﾞﾙ|ﾄ",
       [&](F& f) { f.V(ANS_B, a)[15] = 0x80; }, 0},
      {"11 a predicate bit the rule does not name", u"ﾔﾏ|ﾉﾎﾞﾙ|ﾄ", u"ﾔﾏﾉ|ﾎﾞﾙ|ﾄ",
       [&](F& f) { f.V(ANS_B, a)[15] = 0x20; }, 1},
      {"11 an adverb as clause 1", u"ﾔﾏ|ﾉﾎﾞﾙ|ﾄ", u"ﾔﾏﾉ|ﾎﾞﾙ|ﾄ",
       [&](F& f) {
         f.V(ANS_B, a)[15] = 0x80;
         // The predicate bit is the one that was refused two rows up, but an adverb as clause 1 of
         // a exempts the row.
         f.Hin(ANS_A, a, TOTALHIN_HUKUSI);
       },
       1},
      {"12 a predicate, then a word with ﾈ", u"ﾐﾙ|ﾔﾏﾈ|ﾄ", u"ﾐﾙ|ﾔﾏ/ﾈ|ﾄ",
       [&](F& f) { f.V(ANS_A, a)[15] = 0x80; }, 0},
      {"12 a predicate, then a bare word", u"ﾐﾙ|ﾔﾏﾈ|ﾄ", u"ﾐﾙ|ﾔﾏﾈ|ﾄ",
       [&](F& f) { f.V(ANS_A, a)[15] = 0x80; }, 1},
      {"12 a predicate, then a word with ﾆ", u"ﾐﾙ|ﾔﾏﾆ|ﾄ", u"ﾐﾙ|ﾔﾏ/ﾆ|ﾄ",
       [&](F& f) { f.V(ANS_A, a)[15] = 0x80; }, 1},
      {"12 a predicate, then a word with ﾏﾃﾞ", u"ﾐﾙ|ﾔﾏﾏﾃﾞ|ﾄ", u"ﾐﾙ|ﾔﾏ/ﾏﾃﾞ|ﾄ",
       [&](F& f) { f.V(ANS_A, a)[15] = 0x80; }, 0},
      {"12 a predicate, then a word with ﾉ", u"ﾐﾙ|ﾔﾏﾉ|ﾄ", u"ﾐﾙ|ﾔﾏ/ﾉ|ﾄ",
       [&](F& f) { f.V(ANS_A, a)[15] = 0x80; }, 1},
      {"12 ... a word ﾃ... with ﾉ", u"ﾐﾙ|ﾃﾗﾉ|ﾄ", u"ﾐﾙ|ﾃﾗ/ﾉ|ﾄ",
       [&](F& f) { f.V(ANS_A, a)[15] = 0x80; }, 0},
      {"12 ... after a word of byte 3 bit 0x02", u"ﾐﾙ|ﾔﾏﾉ|ﾄ", u"ﾐﾙ|ﾔﾏ/ﾉ|ﾄ",
       [&](F& f) {
         f.V(ANS_A, a)[15] = 0x80;
         // ﾉ after ﾔﾏ passes without this bit, so byte 3 of clause 1's vector is what turns the
         // same segmentation into a refusal.
         f.V(ANS_A, a)[3] = 0x02;
       },
       0},
      {"12 a predicate bit the rule does not name", u"ﾐﾙ|ﾔﾏﾈ|ﾄ", u"ﾐﾙ|ﾔﾏ/ﾈ|ﾄ",
       [&](F& f) { f.V(ANS_A, a)[15] = 0x20; }, 1},
      {"13 ﾆ of code 2 before a predicate", u"ﾔﾏ/ﾆ|ｲｸ|ﾄ", u"ﾔﾏﾆ|ｲｸ|ﾄ",
       [&](F& f) {
         f.V(ANS_A, s)[14] = 0x02;
         dep(f, ANS_A, s, 2);
         f.V(ANS_B, s)[15] = 0x20;
       },
       0},
      {"13 before a predicate bit the rule does not name", u"ﾔﾏ/ﾆ|ｲｸ|ﾄ", u"ﾔﾏﾆ|ｲｸ|ﾄ",
       [&](F& f) {
         f.V(ANS_A, s)[14] = 0x02;
         dep(f, ANS_A, s, 2);
         // 0x10 in place of 0x20 in the row above. Not every bit of byte 15 counts for rule 13, so
         // keep the two masks apart.
         f.V(ANS_B, s)[15] = 0x10;
       },
       1},
      {"14 a bare word of byte 13 bit 0x20", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) { f.V(ANS_A, s)[13] = 0x20; }, 0},
      {"14 with an ancillary code", u"ﾔﾏ/ﾆ|ｶﾜ|ﾆ", u"ﾔﾏﾆｶ|ﾜ|ﾆ",
       [&](F& f) { f.V(ANS_A, s)[13] = 0x20; }, 1},
      {"15 a particle ﾓ", u"ﾓ|ﾔﾏ|ﾆ", u"ﾓﾔ|ﾏ|ﾆ",
       [&](F& f) { f.Hin(ANS_A, s, TOTALHIN_JOSI); }, 0},
      {"15 a particle ｻ", u"ｻ|ﾔﾏ|ﾆ", u"ｻﾔ|ﾏ|ﾆ", [&](F& f) { f.Hin(ANS_A, s, TOTALHIN_JOSI); },
       1},
      {"15 a particle ﾖﾘ", u"ﾖﾘ|ﾔﾏ|ﾆ", u"ﾖﾘﾔ|ﾏ|ﾆ",
       [&](F& f) { f.Hin(ANS_A, s, TOTALHIN_JOSI); }, 0},
      {"15 a particle ﾖﾈ", u"ﾖﾈ|ﾔﾏ|ﾆ", u"ﾖﾈﾔ|ﾏ|ﾆ",
       [&](F& f) { f.Hin(ANS_A, s, TOTALHIN_JOSI); }, 1},
      {"15 ﾓ that is no particle", u"ﾓ|ﾔﾏ|ﾆ", u"ﾓﾔ|ﾏ|ﾆ", nullptr, 1},
      {"16 ﾄｶ", u"ﾔﾏ|ﾄｶ|ﾆ", u"ﾔﾏ/ﾄｶ|ﾆ|ﾊ", nullptr, 1},
      {"16 ﾉｶ", u"ﾔﾏ|ﾉｶ|ﾆ", u"ﾔﾏ/ﾉｶ|ﾆ|ﾊ", nullptr, 0},
      {"16 ﾉｶ after a prefix word", u"ﾔﾏ|ﾉｶ|ﾆ", u"ﾔﾏ/ﾉｶ|ﾆ|ﾊ",
       [&](F& f) { f.Byte(ANS_A, a, 3) = 1; }, 1},
      {"16 ﾀﾞﾄｶ", u"ﾔﾏ|ﾀﾞﾄｶ|ﾆ", u"ﾔﾏ/ﾀﾞﾄｶ|ﾆ|ﾊ", nullptr, 0},
      {"16 ﾃﾞﾄｶ", u"ﾔﾏ|ﾃﾞﾄｶ|ﾆ", u"ﾔﾏ/ﾃﾞﾄｶ|ﾆ|ﾊ", nullptr, 1},
      {"16 ﾆﾄ", u"ﾔﾏ|ﾆﾄ|ﾊ", u"ﾔﾏ/ﾆﾄ|ﾊ|ﾅ", nullptr, 0},
      {"16 ﾄ after the word's ﾆ", u"ﾔﾏ|ﾆﾄ|ﾊ", u"ﾔﾏﾆ/ﾄ|ﾊ|ﾅ", nullptr, 1},
      {"16 ﾀﾆ", u"ﾐ|ﾀﾆ|ﾊ", u"ﾐ/ﾀﾆ|ﾊ|ﾅ", nullptr, 0},
      {"16 ﾀﾞ", u"ﾐ|ﾀﾞ|ﾊ", u"ﾐ/ﾀﾞ|ﾊ|ﾅ", nullptr, 0},
      {"16 ｶﾞﾀｲ of four", u"ﾔﾏ|ｶﾞﾀｲ|ﾆ", u"ﾔﾏ/ｶﾞﾀｲ|ﾆ|ﾊ", nullptr, 0},
      {"16 ｶﾞﾀｲ of three", u"ﾔﾏ|ｶﾞﾀｲ|ﾆ", u"ﾔﾏｶ/ﾞﾀｲ|ﾆ|ﾊ", nullptr, 1},
      {"16 ｦｼﾃ before a bare word", u"ﾋﾄ|ｦｼﾃ|ﾔﾏ", u"ﾋﾄ/ｦｼﾃ|ﾔﾏ|ﾆ", nullptr, 0},
      {"16 ｦｼﾃ before a word with ｦ", u"ﾋﾄ|ｦｼﾃ|ﾔﾏ", u"ﾋﾄ/ｦｼﾃ|ﾔﾏ/ｦ|ﾆ", nullptr, 1},
      {"16 ﾃﾞﾓ before a noun and suffix", u"ﾔﾏ|ﾃﾞﾓ|ｶﾜ", u"ﾔﾏ/ﾃﾞﾓ|ｶﾜ|ﾆ",
       [&](F& f) {
         f.V(ANS_B, s)[13] = 64;
         f.Hin(ANS_ROW, s, TOTALHIN_SETUBI);
       },
       0},
      {"16 ﾃﾞﾓ before a noun of bit 0x08", u"ﾔﾏ|ﾃﾞﾓ|ｶﾜ", u"ﾔﾏ/ﾃﾞﾓ|ｶﾜ|ﾆ",
       [&](F& f) {
         f.V(ANS_B, s)[13] = 64;
         // One extra bit in byte 0 of the vector of s's clause 2 lifts the refusal, although the
         // suffix in clause 3 is still there.
         f.V(ANS_B, s)[0] = 0x08;
         f.Hin(ANS_ROW, s, TOTALHIN_SETUBI);
       },
       1},
      {"16 ﾃﾞﾓ before ｼﾞ of two", u"ﾔﾏ|ﾃﾞﾓ|ｼﾞﾆ", u"ﾔﾏ/ﾃﾞﾓ|ｼﾞ/ﾆ|ﾊ", nullptr, 0},
      {"16 ﾃﾞﾓ before ｼﾞﾆ of three", u"ﾔﾏ|ﾃﾞﾓ|ｼﾞﾆ", u"ﾔﾏ/ﾃﾞﾓ|ｼﾞﾆ|ﾊ", nullptr, 1},
      {"16 ﾄﾅﾗ", u"ﾔﾏ|ﾄﾅﾗ|ﾆ", u"ﾔﾏ/ﾄﾅﾗ|ﾆ|ﾊ", nullptr, 0},
      {"16 ﾅﾗ", u"ﾔﾏ|ﾄﾅﾗ|ﾆ", u"ﾔﾏﾄ/ﾅﾗ|ﾆ|ﾊ", nullptr, 1},
      {"16 a's word of bit 0x80, s's not", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) { f.V(ANS_A, a)[3] = 0x80; }, 0},
      {"16 both words of those bits", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         f.V(ANS_A, a)[3] = 0x80;
         // The word of s carries a different bit from the word of a, 0x08 of byte 14 and not 0x80
         // of byte 3, and that is enough to make the two count as alike.
         f.V(ANS_A, s)[14] = 0x08;
       },
       1},
  };
  for (const auto& c : cases) {
    Slots(c.s, c.a);
    // The change has to come after Slots, which would wipe it. The test for null is needed because
    // calling an empty std::function throws.
    if (c.set) c.set(*this);
    EXPECT_EQ(c.want, Detail()) << "rule " << c.rule;
  }
}

// Each rule of the check after a recorded relation with a row it decides
// and its neighbour. The rules that answer 1 are shown over a base that the
// last rule refuses (W1's vector byte 12 above 31, clause 1 of s a bare
// word of bytes 32 and 33 with 0x80, clause 2 of s with byte 33 0x80 and
// byte 32 0x40).
TEST_F(CatPostSlotsTest, EachAfterRuleDecidesItsRowAndPassesItsNeighbour) {
  using F = CatPostSlotsTest;
  // All these bits are needed together for the last refusal; rows of rules 6 and 7 change one of
  // them and get 1. The bytes called 32 and 33 above are indexes 12 and 13 here, and 0x20 is 32,
  // just above the limit of 31.
  const auto refusedLast = [](F& f) {
    f.W1().abyHin[12] = 0x20;
    f.V(ANS_A, s)[12] = 0x80;
    f.V(ANS_A, s)[13] = 0x80;
    f.V(ANS_B, s)[12] = 0x40;
    f.V(ANS_B, s)[13] = 0x80;
  };
  // The nouns of the notation rule: clause 1 of s and clause 2 of slot 0
  // of two units, clause 1 of a of three, all of byte 33 above 63.
  const auto nouns = [](F& f) {
    // 64 is the smallest value above 63. Rows call this first and then override single notations,
    // so its order relative to their own Hyoki calls matters.
    f.V(ANS_A, s)[13] = 64;
    f.V(ANS_B, s)[13] = 64;
    f.V(ANS_A, a)[13] = 64;
    f.Hyoki(ANS_A, s, u"夜間");
    f.Hyoki(ANS_B, s, u"河輪");
    f.Hyoki(ANS_A, a, u"夜間火");
  };
  // Rule 1 measures the surplus of s in syllables, not codes. Beyond the end of a, ﾙﾀﾞｹ is four
  // codes but three syllables and is refused; ﾙﾀﾞ is three codes but two syllables and passes.
  const struct {
    const char* rule;
    std::u16string s, a;
    std::function<void(F&)> set;
    short want;
  } cases[] = {
      {"1 s longer, W1 a predicate", u"ﾔﾏ|ﾆ|ﾉﾎﾞﾙ", u"ﾔﾏﾆ|ﾉ|ﾎﾞ",
       [&](F& f) { f.W1().abyHin[15] = 4; }, 0},
      {"1 s longer, W2 a predicate", u"ﾔﾏ|ﾆ|ﾉﾎﾞﾙ", u"ﾔﾏﾆ|ﾉ|ﾎﾞ",
       [&](F& f) { f.W2().abyHin[16] = 8; }, 0},
      {"1 s longer, nouns", u"ﾔﾏ|ﾆ|ﾉﾎﾞﾙ", u"ﾔﾏﾆ|ﾉ|ﾎﾞ", nullptr, 1},
      {"1 the same length, W1 a predicate", u"ﾔﾏ|ﾆ|ﾉﾎﾞ", u"ﾔﾏﾆ|ﾉ|ﾎﾞ",
       [&](F& f) { f.W1().abyHin[15] = 4; }, 1},
      {"1 longer by three syllables", u"ﾔﾏ|ﾆ|ﾉﾎﾞﾙﾀﾞｹ", u"ﾔﾏﾆ|ﾉ|ﾎﾞ", [&](F& f) { f.Q(); }, 0},
      {"1 longer by two", u"ﾔﾏ|ﾆ|ﾉﾎﾞﾙﾀﾞ", u"ﾔﾏﾆ|ﾉ|ﾎﾞ", [&](F& f) { f.Q(); }, 1},
      {"2 a ends where clause 3 of slot 0 starts, both codes", u"ﾔﾏﾆ|ﾉ|ﾎﾞﾙ", u"ﾔ|ﾏ|ﾆ",
       [&](F& f) { f.Q(); }, 0},
      {"2 ... a bare candidate", u"ﾔﾏﾆ|ﾉ|ﾎﾞﾙ", u"ﾔ|ﾏ|ﾆ", nullptr, 1},
      {"2 ... a candidate with an ancillary code", u"ﾔﾏﾆ|ﾉ|ﾎﾞﾙ", u"ﾔ|ﾏ|ﾆ",
       [&](F& f) { f.Candidate(2, 1); }, 0},
      {"2 a reaches past it", u"ﾔﾏ|ﾆ|ﾉﾎﾞﾙ", u"ﾔﾏ|ﾆﾉ|ﾎﾞﾙ", [&](F& f) { f.Candidate(2, 1); },
       1},
      {"3 W1's notation of one unit", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         nouns(f);
         // One unit is enough to write, because Slots has just replaced W1 by an empty value and
         // the following unit is zero.
         f.W1().tango.wzHyoki[0] = u'輪';
       },
       0},
      {"3 W1's notation of two", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         nouns(f);
         f.W1().tango.wzHyoki[0] = u'輪';
         f.W1().tango.wzHyoki[1] = u'輪';
       },
       1},
      {"3 ... clause 1 of a of two units", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         nouns(f);
         // Cuts clause 1 of a from three units to two, so it is no longer longer than clause 1 of
         // s and the one-unit W1 is not refused.
         f.Hyoki(ANS_A, a, u"夜間");
         f.W1().tango.wzHyoki[0] = u'輪';
       },
       1},
      {"3 ... W1 of byte 13 bit 0x08", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         nouns(f);
         f.W1().abyHin[13] = 0x08;
         f.W1().tango.wzHyoki[0] = u'輪';
       },
       1},
      {"3 clause 2 of a of one unit, a candidate with an ending", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜﾆ|ﾊ",
       [&](F& f) {
         nouns(f);
         f.Hyoki(ANS_B, a, u"輪");
         // Word end 1 of length 2 gives the candidate one code after its word. W1 has two units
         // here, so the refusal cannot come from the one-unit case above; the next row leaves the
         // candidate bare and passes.
         f.Candidate(2, 1);
         f.W1().tango.wzHyoki[0] = u'輪';
         f.W1().tango.wzHyoki[1] = u'輪';
       },
       0},
      {"3 ... a bare candidate", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜﾆ|ﾊ",
       [&](F& f) {
         nouns(f);
         f.Hyoki(ANS_B, a, u"輪");
         f.W1().tango.wzHyoki[0] = u'輪';
         f.W1().tango.wzHyoki[1] = u'輪';
       },
       1},
      {"4 clause 2 of a listed", u"ﾔﾏｵ|ｶ|ﾆ", u"ﾔﾏ|ｵｶ|ﾆ", [&](F& f) { f.Q(); }, 0},
      {"4 clause 2 of a not listed", u"ﾔﾏｵ|ｹ|ﾆ", u"ﾔﾏ|ｵｹ|ﾆ", [&](F& f) { f.Q(); }, 1},
      {"4 clause 3 of a listed", u"ﾔﾏﾉ|ﾃ|ﾝ", u"ﾔﾏ|ﾉ|ﾃﾝ", [&](F& f) { f.Q(); }, 0},
      {"4 clause 3 of a not listed", u"ﾔﾏﾉ|ﾃ|ﾗ", u"ﾔﾏ|ﾉ|ﾃﾗ", [&](F& f) { f.Q(); }, 1},
      {"4 listed without both codes", u"ﾔﾏｵ|ｶ|ﾆ", u"ﾔﾏ|ｵｶ|ﾆ", nullptr, 1},
      {"4 clause 2 of s a suffix after a bare word", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         f.Q();
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
       },
       0},
      {"4 ... after a word of byte 0 bit 0x08", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         f.Q();
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         f.V(ANS_A, s)[0] = 0x08;
       },
       1},
      {"4 ... a scoring 5 above s", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         f.Q();
         f.Hin(ANS_B, s, TOTALHIN_SETUBI);
         // A lead of 5 for slot a outweighs the suffix refusal, which applied while both scores
         // were 0.
         f.Score(a) = 5;
       },
       1},
      {"4 a scoring 6 below s", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         f.Q();
         // No suffix is involved here: with both codes set, a distance of 6 below s is refused by
         // itself, and 5 in the next row is not.
         f.Score(a) = -6;
       },
       0},
      {"4 a scoring 5 below s", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         f.Q();
         f.Score(a) = -5;
       },
       1},
      {"5 the same length, close scores", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         refusedLast(f);
         // Both slots cover the five codes ﾔﾏｶﾜﾆ and differ by 5, so rule 5 answers 1 before the
         // base can refuse. A distance of 6, both codes set or a longer slot a each bring the
         // refusal back.
         f.Score(a) = -5;
       },
       1},
      {"5 ... scores apart", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         refusedLast(f);
         f.Score(a) = -6;
       },
       0},
      {"5 ... with both codes", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜ|ﾆ",
       [&](F& f) {
         refusedLast(f);
         f.Q();
       },
       0},
      {"5 a longer", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜﾆ|ﾊ", [&](F& f) { refusedLast(f); }, 0},
      {"6 W1's byte 12 of 31", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜﾆ|ﾊ",
       [&](F& f) {
         refusedLast(f);
         // This replaces the 0x20 of the base, leaving 15, which is within the limit. Slot a is
         // one code longer than s, so rule 5 stays out of the way.
         f.W1().abyHin[12] = 0x0F;
       },
       1},
      {"6 W1's byte 12 with 0x10", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜﾆ|ﾊ",
       [&](F& f) {
         refusedLast(f);
         // 0x10 is 16 and so also below 31, yet the row is refused: the bit counts by itself, and
         // comparing the byte with the limit is not enough.
         f.W1().abyHin[12] = 0x10;
       },
       0},
      {"7 clause 2 of s without byte 32 bit 0x40", u"ﾔﾏ|ｶﾜ|ﾆ", u"ﾔﾏｶ|ﾜﾆ|ﾊ",
       [&](F& f) {
         refusedLast(f);
         // An assignment, not an added bit: 0x20 takes the place of the base's 0x40, and the last
         // refusal lapses.
         f.V(ANS_B, s)[12] = 0x20;
       },
       1},
      {"7 clause 1 of s with an ancillary code", u"ﾔﾏ/ﾉ|ｶﾜ|ﾆ", u"ﾔﾏﾉｶ|ﾜﾆ|ﾊ",
       [&](F& f) { refusedLast(f); }, 1},
  };
  for (const auto& c : cases) {
    Slots(c.s, c.a);
    // Runs on top of the fresh slots, so codes from Q and bits on W1 last for one row only.
    if (c.set) c.set(*this);
    EXPECT_EQ(c.want, After()) << "rule " << c.rule;
  }
}

}  // namespace
