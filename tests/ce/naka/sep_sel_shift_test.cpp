// The boundary shift between two paths: the shift patterns, the stages
// that decide before the pattern rules (lengths, marked words, forced
// boundaries), a few pattern rules, the cost stage's arithmetic and its
// excluded readings, prefix priority and the ancillary weight.
//
// Path p is slot 0 (route 0) and path q slot 4 (route 1): their front
// clauses are the routes' A answers, their back clauses the slots' B
// answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/sep_sel_shift_cost.h"
#include "ce/naka/sep_sel_slot_fixture.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_text.h"

namespace {

// A path: front clause length and word end, back clause length and word
// end, row answer length (0 none).
struct Shape {
  // Lengths count reading bytes, so a voiced mark is a byte of its own: ﾔﾏﾄｶﾞﾜ with {5, 2, 1, 1,
  // 0} is ﾔﾏﾄｶﾞ (word ﾔﾏ, tail ﾄｶﾞ) and then the single byte ﾜ. Word ends count from the start of
  // their own clause. An a or b equal to its word end makes a bare clause with no tail.
  int a, aStem, b, bStem, row;
};

// Dividing a path number by kRouteSlots gives its route, so kP falls in route 0 and kQ is the
// first slot of route 1. The two paths therefore have separate front records and can be cut at
// different places.
constexpr short kP = 0, kQ = kRouteSlots;

// Adds a two-path view to the slot fixture. A test lays out both cuts with Paths, then sets the
// few bytes its rule depends on, then asks Shift or Pattern. That order matters, because Paths
// zeroes the part-of-speech bytes and would wipe whatever was set before it.
class SepSelShiftTest : public quibtest::SepSelSlotFixture {
 protected:
  // Besides laying out the cuts, the loop here clears abyHinsi in the front, back and third clause
  // of both paths. It does not touch word costs, summary flags, notations or prefix codes, so a
  // test that reuses those between rows has to reset them itself.
  void Paths(const std::u16string& reading, Shape p, Shape q) {
    Reading(reading);
    Path(kP, p.a, p.b, p.row, p.aStem, p.bStem);
    Path(kQ, q.a, q.b, q.row, q.aStem, q.bStem);
    for (short s : {kP, kQ}) {
      // Taken as a base pointer first because the braced list below needs one element type, and
      // the address of a KHTBL element would not match the CKohoCommon pointers of the other two.
      // Indexing by s relies on slot s having its row answer in record s.
      CKohoCommon* row = &analysis_.m_pKhTbl[s];
      for (CKohoCommon* c : {&FrontOf(s), &BackOf(s), row})
        std::fill(std::begin(c->abyHinsi), std::end(c->abyHinsi), BYTE{0});
    }
  }
  // Slots of one route share their front record: FrontOf(0) and FrontOf(1) are the same object,
  // while FrontOf(kP) and FrontOf(kQ) are not.
  CKohoCommon& FrontOf(short s) { return analysis_.m_aAnsA[s / kRouteSlots]; }
  CKohoCommon& BackOf(short s) { return analysis_.m_aAnsB[s]; }
  // Byte 13 (the noun bits) of the four clauses.
  void Nouns(BYTE fp, BYTE bp, BYTE fq, BYTE bq) {
    // Overwrites byte 13 in all four records, zeros included, so a later call replaces an earlier
    // one completely. The arguments go path by path: front and back of p, then front and back of
    // q.
    FrontOf(kP).abyHinsi[13] = fp;
    BackOf(kP).abyHinsi[13] = bp;
    FrontOf(kQ).abyHinsi[13] = fq;
    BackOf(kQ).abyHinsi[13] = bq;
  }
  // Both connection costs are passed as -1, meaning not available, so a decision here can't come
  // from comparing them. In the answer the last digit names the winner, 1 for the first path and 2
  // for the second; a ten marks a firm result, and a hundred also pushes the loser's score below
  // the winner's. So 112 is a firm win for q, and 0 is no decision.
  short Shift(short p = kP, short q = kQ) {
    return analysis_.SepSelShift(ANS_A, ANS_B, p, q, -1, -1);
  }
  short Pattern(const std::u16string& pattern, short p = kP, short q = kQ) {
    std::string bytes;
    // The bar becomes byte 0xFF, which no half-width kana uses, so it can't be confused with a
    // character of the reading. Each character is converted separately and gives one byte, which
    // is why taking element 0 is enough.
    for (char16_t c : pattern)
      bytes += c == u'|' ? '\xFF' : quibtest::Yomi(std::u16string(1, c))[0];
    // The pattern goes over as a zero-terminated string with no length, so c_str() is needed; the
    // string lives until the call has returned.
    return analysis_.SepSelCheckTable(ANS_A, ANS_B, p, q,
                                      reinterpret_cast<const unsigned char*>(bytes.c_str()));
  }
};

// ﾎﾝﾉﾆ|ﾓﾂ against ﾎﾝﾉ|ﾆﾓﾂ, both fronts the word ﾎﾝ.
TEST_F(SepSelShiftTest, TheShiftPatternReadsBothCuts) {
  // After the common word ﾎﾝ, p's tail is ﾉﾆ (4 - 2 = 2 bytes) and q's is ﾉ. A two-part pattern
  // needs both parts together to fit in p's tail: ﾉ|ﾆ takes 1 + 1 and fits, |ﾆﾓ takes 0 + 2 and
  // fits although p takes over ﾆ alone, and ﾉ|ﾆﾓ takes 3 and does not.
  Paths(u"ﾎﾝﾉﾆﾓﾂ", {4, 2, 2, 2, 0}, {3, 2, 3, 3, 0});
  const struct {
    const char16_t* pattern;
    short expect;
    const char* why;
  } cases[] = {
      {u"ﾉ|ﾆ", 1, "q's front ends with ﾉ and its back starts with ﾆ"},
      {u"|ﾆ", 1, "an empty first part"},
      {u"|ﾆﾓ", 1, "p's tail holds both parts"},
      {u"ﾉ|ﾆﾓ", 0, "p's tail of 2 is shorter than the parts' 3"},
      {u"ﾝ|ﾆ", 0, "q's front does not end with ﾝ"},
      {u"ﾉ|ﾓ", 0, "q's back does not start with ﾓ"},
      {u"ﾉ|ﾆ|ﾓ", 1, "p took ﾆ over and its back starts with ﾓ"},
      {u"ﾉ|ﾆ|", 1, "an empty third part"},
      {u"ﾉ|ﾆ|ﾂ", 0, "p's back does not start with ﾂ"},
      {u"ﾉﾆ", 0, "a pattern without a bar never matches"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expect, Pattern(c.pattern)) << c.why;
  // The same pattern matched with the paths the other way round, so the check is not symmetric.
  // Callers that want both directions have to ask twice.
  EXPECT_EQ(0, Pattern(u"ﾉ|ﾆ", kQ, kP)) << "the first path's front must be the longer";
  // ﾎﾝﾉﾆ|ﾓﾂ against ﾎﾝ|ﾉﾆﾓﾂ: p's front is q's extended by ﾉﾆ, not by ﾉ alone.
  Paths(u"ﾎﾝﾉﾆﾓﾂ", {4, 2, 2, 2, 0}, {2, 2, 4, 4, 0});
  // Here p has taken over 4 - 2 = 2 bytes. The two-part form accepts that, since q's back starts
  // with ﾉ and ﾉ fits the tail. A second bar turns the middle part into an exact length, so |ﾉ|
  // fails with 1 byte against 2 and |ﾉﾆ|ﾓ succeeds.
  EXPECT_EQ(1, Pattern(u"|ﾉ"));
  EXPECT_EQ(0, Pattern(u"|ﾉ|")) << "the three-part form wants exactly ﾉ taken over";
  EXPECT_EQ(1, Pattern(u"|ﾉﾆ|ﾓ"));
  Paths(u"ﾎﾝﾉﾆﾓﾂ", {4, 2, 2, 2, 0}, {3, 2, 3, 3, 0});
  // Moves the end of q's word from byte 2 to byte 1 and leaves both cuts alone. The same pattern
  // matched at the top of this test, so the differing word ends are what reject it: the patterns
  // compare tails behind one common word.
  FrontOf(kQ).byStemEnd = FrontOf(kQ).byGobiEnd = 1;
  EXPECT_EQ(0, Pattern(u"ﾉ|ﾆ")) << "the fronts' words end apart";
}

// Each block sets up a case that an earlier stage settles, or lets through, before the pattern
// rules run. The noun bits 0x80 are used where a pattern rule would otherwise answer 12, which
// shows which stage gave the result.
TEST_F(SepSelShiftTest, StagesBeforeThePatterns) {
  // Different total lengths: no decision at all, even for a rule that holds.
  Paths(u"ﾎﾝﾉﾆﾓﾂ", {4, 2, 2, 2, 0}, {3, 2, 2, 2, 0});
  // p covers 4 + 2 = 6 bytes and q 3 + 2 = 5. With these bits ﾉ|ﾆ between nouns would hold, so the
  // 0 below comes from the unequal lengths and not from a missing pattern.
  Nouns(0x80, 0x80, 0x80, 0x80);
  EXPECT_EQ(0, Shift());

  // Marked words: fewer in q firmly prefers q, fewer in p says nothing.
  Paths(u"ﾎﾝﾉﾆﾓﾂ", {4, 2, 2, 2, 0}, {3, 2, 3, 3, 0});
  // Bit 0x20 of byte 4 marks p's back word, giving one marked word against none. The path with
  // fewer wins as the second argument; with the arguments swapped the same count gives no
  // decision.
  BackOf(kP).abyHinsi[4] = 0x20;
  EXPECT_EQ(112, Shift());
  EXPECT_EQ(0, Shift(kQ, kP));
  // Bit 0x40 of byte 6 counts as a mark just as the byte 4 bit does. With one on each side the
  // count no longer decides, and ﾉ|ﾆ answers 12 instead of 112.
  BackOf(kQ).abyHinsi[6] = 0x40;  // one marked word each
  Nouns(0x80, 0x80, 0x80, 0x80);
  EXPECT_EQ(12, Shift()) << "equal counts go on to the patterns";

  // A forced boundary ﾅﾘ|ｶﾞﾀｼ on q.
  Paths(u"ﾅﾘｶﾞﾀｼ", {4, 2, 2, 2, 0}, {2, 2, 4, 4, 0});
  // q cuts exactly at the listed boundary, ﾅﾘ before ｶﾞﾀｼ, while p pulls ｶﾞ into its front. No
  // part-of-speech bits are set, so the readings alone force the result.
  EXPECT_EQ(12, Shift());
  EXPECT_EQ(0, Shift(kQ, kP)) << "listed on the first path: no decision";
  // The same cut when the back clauses end apart decides nothing.
  Paths(u"ﾅﾘｶﾞﾀｼｶﾞ", {4, 2, 1, 1, 2}, {2, 2, 4, 4, 1});
  // Both paths still cover 7 bytes in all, 4 + 1 + 2 and 2 + 4 + 1, so total length is not the
  // reason for the 0. The back clauses end at bytes 5 and 6, and the forced boundary needs them to
  // end together.
  EXPECT_EQ(0, Shift());
}

TEST_F(SepSelShiftTest, PatternRulesInOrder) {
  // Rows come mostly in pairs, a rule that holds and the exception that stops it. In ﾔﾏﾄｶﾞﾜ q's
  // front is ﾔﾏﾄ and ﾄ|ｶﾞ| gives 12; in ﾐｺﾄｶﾞﾜ the lengths are the same but q's front ends with
  // ｺﾄ, and the answer falls to 0.
  const struct {
    const char16_t* reading;
    Shape p, q;
    BYTE nouns;  // byte 13 of all four clauses
    short expect;
    const char* why;
  } cases[] = {
      {u"ﾎﾝﾉﾆﾓﾂ", {4, 2, 2, 2, 0}, {3, 2, 3, 3, 0}, 0x80, 12, "ﾉ|ﾆ between nouns"},
      {u"ﾎﾝﾉﾆﾓﾂ", {4, 2, 2, 2, 0}, {3, 2, 3, 3, 0}, 0, 0, "ﾉ|ﾆ wants nouns in front"},
      {u"ﾔﾏﾄｶﾞﾜ", {5, 2, 1, 1, 0}, {3, 2, 3, 3, 0}, 0, 12, "ﾄ|ｶﾞ| keeps ｶﾞ in the back clause"},
      {u"ﾐｺﾄｶﾞﾜ", {5, 1, 1, 1, 0}, {3, 1, 3, 3, 0}, 0, 0, "unless q's front ends with ｺﾄ"},
      {u"ﾖｿｳﾀﾞ", {3, 1, 2, 2, 0}, {1, 1, 4, 4, 0}, 0, 2, "|ｿｳ| keeps ｿｳ in the back clause"},
      {u"ﾖｿｳｲ", {3, 1, 1, 1, 0}, {1, 1, 3, 3, 0}, 0, 0, "unless p's back then starts with ｲ"},
      {u"ﾐﾙﾅｲﾀ", {4, 2, 1, 1, 0}, {2, 2, 3, 3, 0}, 0, 12, "|ﾅｲ|ﾀ with a one-byte word behind"},
  };
  for (const auto& c : cases) {
    // Paths has to come first, because it zeroes the bytes that Nouns then fills. Each row gives
    // byte 13 a value in all four clauses, so no noun bit carries over from the row before.
    Paths(c.reading, c.p, c.q);
    Nouns(c.nouns, c.nouns, c.nouns, c.nouns);
    EXPECT_EQ(c.expect, Shift()) << c.why;
  }
}

// The pattern rules with a row each rule decides and its neighbour, which
// differs in the one respect the rule turns on. Rules 3 and 16 are rows of
// the table above.
TEST_F(SepSelShiftTest, EachPatternRuleDecidesItsRowAndPassesItsNeighbour) {
  auto& A = analysis_;
  // These accessors reach the part-of-speech bytes by role: the letter f or b is front or back and
  // t the third clause, followed by the path. They find the record when called, so a row's setup
  // writes to whatever Paths has just laid out.
  const auto fp = [&]() -> BYTE* { return FrontOf(kP).abyHinsi; };
  const auto bp = [&]() -> BYTE* { return BackOf(kP).abyHinsi; };
  const auto fq = [&]() -> BYTE* { return FrontOf(kQ).abyHinsi; };
  const auto bq = [&]() -> BYTE* { return BackOf(kQ).abyHinsi; };
  const auto tp = [&]() -> BYTE* { return A.m_pKhTbl[kP].abyHinsi; };
  // The word records of the fronts and of p's back clause.
  TANGO_INF& wfp = A.m_aTangoA[kP / kRouteSlots];
  // The references stay valid through the whole table because the loop below empties the word
  // records in place with clear() and does not replace them.
  TANGO_INF& wfq = A.m_aTangoA[kQ / kRouteSlots];
  TANGO_INF& wbp = A.m_aTangoB[kP];
  // Copies the notation with its terminating zero and checks no bound, so the caller must keep it
  // within wzHyoki. The longest one used here has three characters.
  const auto name = [](TANGO_INF& w, const char16_t* notation) {
    int k = 0;
    for (; notation[k] != 0; ++k) w.wzHyoki[k] = notation[k];
    w.wzHyoki[k] = 0;
  };
  // Gives the two fronts different one-kanji notations. Rules 19 and 20 ask for this: with both
  // notations left blank they compare equal, and the rule then decides nothing, as the second row
  // of 19 shows.
  const auto differentNames = [&] {
    name(wfp, u"\u5C71");
    name(wfq, u"\u5DDD");
  };
  // A row is a reading, two cuts, an optional setup and the wanted code; the number at the start
  // of its name is the rule, and "..." marks the neighbour. When adding a row, change one thing
  // against its partner, otherwise a 0 no longer shows which condition stopped the rule.
  const struct {
    const char* rule;
    const char16_t* reading;
    Shape p, q;
    std::function<void()> set;
    short want;
  } cases[] = {
      {"1 ﾄ|ｶﾞ| before a word", u"ﾔﾏﾄｶﾞﾜ", {5, 2, 1, 1, 0}, {3, 2, 3, 3, 0}, nullptr, 12},
      {"1 ... before an adverb", u"ﾔﾏﾄｶﾞﾜ", {5, 2, 1, 1, 0}, {3, 2, 3, 3, 0},
       [&] { A.m_aTangoB[kP].byTotalHin = TOTALHIN_HUKUSI; }, 0},
      {"2 ﾅ|ﾄ|", u"ﾔﾏﾅﾄﾓ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0}, nullptr, 12},
      {"2 ﾆ|ﾄ|", u"ﾔﾏﾆﾄﾓ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0}, nullptr, 0},
      {"2 ﾅｶﾞﾗ|ﾆ", u"ﾐﾅｶﾞﾗﾆﾓ", {6, 1, 1, 1, 0}, {5, 1, 2, 2, 0}, nullptr, 12},
      {"2 ﾅｶﾞﾗ|ﾊ", u"ﾐﾅｶﾞﾗﾊﾓ", {6, 1, 1, 1, 0}, {5, 1, 2, 2, 0}, nullptr, 0},
      {"4 ﾄ|ｶ|ﾀ", u"ﾔﾏﾄｶﾀ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0}, nullptr, 2},
      {"4 ﾄ|ｶ|ﾁ", u"ﾔﾏﾄｶﾁ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0}, nullptr, 0},
      {"4 ｦ|ｼﾃ|", u"ﾋﾄｦｼﾃﾓ", {5, 2, 1, 1, 0}, {3, 2, 3, 3, 0}, nullptr, 2},
      {"4 ｦ|ｼ, ﾃ left behind", u"ﾋﾄｦｼﾃﾓ", {4, 2, 2, 2, 0}, {3, 2, 3, 3, 0}, nullptr, 0},
      {"4 ﾓ|ｶﾞ|", u"ﾔﾏﾓｶﾞﾜ", {5, 2, 1, 1, 0}, {3, 2, 3, 3, 0}, nullptr, 2},
      {"5 |ﾖﾘ|ﾔｽ before an adjective", u"ﾐﾖﾘﾔｽｲ", {3, 1, 3, 3, 0}, {1, 1, 5, 5, 0},
       [&] { bp()[15] = 0x02; }, 1},
      {"5 ... before a noun", u"ﾐﾖﾘﾔｽｲ", {3, 1, 3, 3, 0}, {1, 1, 5, 5, 0}, nullptr, 0},
      {"6 a bare noun before ﾅ", u"ｹﾞﾝｷﾅ", {4, 4, 1, 1, 0}, {3, 3, 2, 2, 0},
       [&] { fp()[13] = 0x80; }, 11},
      {"6 ... but ﾐ.. of two behind in the second path", u"ｹﾞﾝﾐﾅ", {4, 4, 1, 1, 0},
       {3, 3, 2, 2, 0}, [&] { fp()[13] = 0x80; }, 0},
      {"8 ﾉ|ｶﾞ between nouns", u"ﾎﾝﾉｶﾞﾖｲ", {5, 2, 2, 2, 0}, {3, 2, 4, 4, 0},
       [&] { Nouns(0x80, 0, 0x80, 0); }, 12},
      {"8 ... before ｲｲ", u"ﾎﾝﾉｶﾞｲｲ", {5, 2, 2, 2, 0}, {3, 2, 4, 4, 0},
       [&] { Nouns(0x80, 0, 0x80, 0); }, 0},
      {"8 ｶﾗ|ﾆ between nouns", u"ﾔﾏｶﾗﾆﾓ", {5, 2, 1, 1, 0}, {4, 2, 2, 2, 0},
       [&] { Nouns(0x80, 0, 0x80, 0); }, 12},
      {"8 ... after no noun", u"ﾔﾏｶﾗﾆﾓ", {5, 2, 1, 1, 0}, {4, 2, 2, 2, 0},
       [&] { Nouns(0x80, 0, 0, 0); }, 0},
      {"9 ｱﾙ|ﾄ| before nouns", u"ﾐｱﾙﾄﾔﾏ", {4, 1, 2, 2, 0}, {3, 1, 3, 3, 0},
       [&] { Nouns(0, 0x80, 0, 0x80); }, 2},
      {"9 ... the second path's back no noun", u"ﾐｱﾙﾄﾔﾏ", {4, 1, 2, 2, 0}, {3, 1, 3, 3, 0},
       [&] { Nouns(0, 0x80, 0, 0); }, 0},
      {"10 ﾉ|ﾄ| before a noun", u"ﾎﾝﾉﾄﾓ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0},
       [&] { Nouns(0x80, 0x80, 0x80, 0x80); }, 12},
      {"10 ... before another word", u"ﾎﾝﾉﾄﾓ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0},
       [&] { Nouns(0x80, 0, 0x80, 0x80); }, 2},
      {"10 ﾉ|ﾐ|", u"ﾎﾝﾉﾐﾁ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0},
       [&] { Nouns(0x80, 0x80, 0x80, 0x80); }, 2},
      {"10 ... the second path's back no noun", u"ﾎﾝﾉﾐﾁ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0},
       [&] { Nouns(0x80, 0x80, 0x80, 0); }, 0},
      {"11 |ﾆ|ﾃﾞ", u"ﾔﾏﾆﾃﾞ", {3, 2, 2, 2, 0}, {2, 2, 3, 3, 0}, nullptr, 1},
      {"11 |ﾆ|ﾃﾓ", u"ﾔﾏﾆﾃﾓ", {3, 2, 2, 2, 0}, {2, 2, 3, 3, 0}, nullptr, 0},
      {"12 |ﾆ| from a number to a noun", u"ﾔﾏﾆﾜ", {3, 2, 1, 1, 0}, {2, 2, 2, 2, 0},
       [&] { Nouns(0, 0x80, 0, 0x20); }, 1},
      {"12 ... both numbers", u"ﾔﾏﾆﾜ", {3, 2, 1, 1, 0}, {2, 2, 2, 2, 0},
       [&] { Nouns(0, 0xA0, 0, 0x20); }, 0},
      {"13 ﾄ|ﾓ| before a noun", u"ﾔﾏﾄﾓﾘ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0},
       [&] { Nouns(0, 0, 0, 0x80); }, 2},
      {"13 ... the first path's back ﾆ", u"ﾔﾏﾄﾓﾆ", {4, 2, 1, 1, 0}, {3, 2, 2, 2, 0},
       [&] { Nouns(0, 0, 0, 0x80); }, 0},
      {"14 |ﾄﾓ|ﾅｯ after a bare noun", u"ﾔﾏﾄﾓﾅｯﾀ", {4, 2, 3, 3, 0}, {2, 2, 5, 3, 0},
       [&] { Nouns(0, 0, 0x80, 0); }, 1},
      {"14 ... a word of five behind", u"ﾔﾏﾄﾓﾅｯﾀ", {4, 2, 3, 3, 0}, {2, 2, 5, 5, 0},
       [&] { Nouns(0, 0, 0x80, 0); }, 0},
      {"15 ﾃ|ﾊ|ｲﾀ between predicates", u"ﾐﾃﾊｲﾀ", {3, 1, 2, 2, 0}, {2, 1, 3, 3, 0},
       [&] {
         // Both back words, ｲﾀ and ﾊｲﾀ, must be predicates. The partner row sets the bit for p
         // alone and gets 0, although the reading and cuts are the same.
         bp()[15] = 4;
         bq()[15] = 4;
       },
       1},
      {"15 ... the second path's back no predicate", u"ﾐﾃﾊｲﾀ", {3, 1, 2, 2, 0},
       {2, 1, 3, 3, 0}, [&] { bp()[15] = 4; }, 0},
      {"17 ﾄ|ｷｷ before a one-code word", u"ﾔﾏﾄｷｷﾆ", {5, 2, 1, 1, 0}, {3, 2, 3, 2, 0},
       nullptr, 12},
      {"17 ... after ﾉﾄ", u"ﾔﾏﾉﾄｷｷﾆ", {6, 2, 1, 1, 0}, {4, 2, 3, 2, 0}, nullptr, 0},
      {"18 |ｶｶﾞ between nouns", u"ﾔﾏｶｶﾞﾐ", {5, 2, 1, 1, 0}, {2, 2, 4, 4, 0},
       [&] { Nouns(0x80, 0, 0x80, 0); }, 12},
      {"18 ... a na-adjective in the second path", u"ﾔﾏｶｶﾞﾐ", {5, 2, 1, 1, 0},
       {2, 2, 4, 4, 0},
       [&] {
         Nouns(0x80, 0, 0, 0);
         // q's front has no noun bits here, and bit 0x02 of byte 14 stands in for them. The next
         // row drops that bit and the answer goes from 12 to 0, so either class satisfies the rule
         // for q's front.
         fq()[14] = 0x02;
       },
       12},
      {"18 ... no noun in the second path", u"ﾔﾏｶｶﾞﾐ", {5, 2, 1, 1, 0}, {2, 2, 4, 4, 0},
       [&] { Nouns(0x80, 0, 0, 0); }, 0},
      {"7 a past form before ｷﾓﾅ..", u"ﾐﾃﾀｷﾓﾅｲ", {3, 1, 4, 1, 0}, {2, 1, 5, 5, 0}, nullptr, 11},
      {"7 ... the front's ancillary part only ﾀ", u"ﾐﾃﾀｷﾓﾅｲ", {3, 1, 4, 1, 0},
       {2, 1, 5, 5, 0}, [&] { FrontOf(kP).byGobiEnd = 2; }, 0},
      {"7 ... ｷﾓ before ﾁ", u"ﾐﾃﾀｷﾓﾁﾆ", {3, 1, 4, 1, 0}, {2, 1, 5, 5, 0}, nullptr, 0},
      {"19 ｼﾖｳ|ﾄ| after an adverb", u"ｱｼﾖｳﾄﾐﾙ", {5, 1, 2, 2, 0}, {4, 1, 3, 3, 0},
       [&] {
         wfp.byTotalHin = TOTALHIN_HUKUSI;
         fq()[15] = 0x04;
         differentNames();
       },
       11},
      {"19 ... the same notation in both paths", u"ｱｼﾖｳﾄﾐﾙ", {5, 1, 2, 2, 0},
       {4, 1, 3, 3, 0},
       [&] {
         wfp.byTotalHin = TOTALHIN_HUKUSI;
         fq()[15] = 0x04;
       },
       0},
      {"20 ﾀﾞ|ﾄ| after a noun", u"ｱﾒﾀﾞﾄﾐﾙ", {5, 2, 2, 2, 0}, {4, 2, 3, 3, 0},
       [&] {
         fp()[13] = 0x80;
         fq()[14] = 0x02;
         differentNames();
       },
       11},
      {"20 ... a noun outside the mask", u"ｱﾒﾀﾞﾄﾐﾙ", {5, 2, 2, 2, 0}, {4, 2, 3, 3, 0},
       [&] {
         fp()[13] = 0x20;
         fq()[14] = 0x02;
         differentNames();
       },
       0},
      {"21 a noun ending ﾀﾞﾄ before a predicate", u"ﾔﾏﾀﾞﾄﾐﾙ", {5, 2, 2, 2, 0},
       {4, 4, 3, 3, 0},
       [&] {
         // In p the word is ﾔﾏ with the tail ﾀﾞﾄ, while q reads ﾔﾏﾀﾞ as one word and leaves ﾄ to
         // the back. With predicates behind in both, p wins; changing the last tail byte from ﾄ to
         // ﾓ is enough to stop it.
         Nouns(0x80, 0, 0x80, 0);
         bp()[15] = 0x04;
         bq()[15] = 0x04;
       },
       1},
      {"21 ... ending ﾀﾞﾓ", u"ﾔﾏﾀﾞﾓﾐﾙ", {5, 2, 2, 2, 0}, {4, 4, 3, 3, 0},
       [&] {
         Nouns(0x80, 0, 0x80, 0);
         bp()[15] = 0x04;
         bq()[15] = 0x04;
       },
       0},
      {"22 ..ﾆ after an adnominal, a common noun behind", u"ｱﾙﾆﾜﾄﾘ", {3, 2, 3, 3, 0},
       {2, 2, 4, 4, 0},
       [&] {
         wfq.byTotalHin = TOTALHIN_RENTAI;
         Nouns(0, 0x80, 0, 0x80);
       },
       12},
      {"22 ... a proper noun behind", u"ｱﾙﾆﾜﾄﾘ", {3, 2, 3, 3, 0}, {2, 2, 4, 4, 0},
       [&] {
         wfq.byTotalHin = TOTALHIN_RENTAI;
         Nouns(0, 0x80, 0, 0x80);
         // Bit 0x80 of byte 12 makes q's back a proper noun. q still wins, but the answer drops
         // from 12 to 2: the direction stays and the firmness goes, unlike most partner rows,
         // which fall to 0.
         bq()[12] = 0x80;
       },
       2},
      {"22 ... the second path's front not adnominal", u"ｱﾙﾆﾜﾄﾘ", {3, 2, 3, 3, 0},
       {2, 2, 4, 4, 0}, [&] { Nouns(0, 0x80, 0, 0x80); }, 0},
      {"23 a suffix alone in front of the second path", u"ﾃｷｾｲﾉｳ", {4, 4, 2, 2, 0},
       {2, 2, 4, 4, 0},
       [&] {
         Nouns(0x80, 0x80, 0x80, 0x80);
         // Rule 23 also looks at the clause in front of both paths. Equal length, word end and
         // ending end make it a bare word, here one byte and a noun, which the suffix ﾃｷ can
         // attach to.
         A.m_AnsCur.realln = A.m_AnsCur.byStemEnd = A.m_AnsCur.byGobiEnd = 1;
         A.m_AnsCur.abyHinsi[13] = 0x80;
       },
       2},
      {"23 ... the clause before it has a tail", u"ﾃｷｾｲﾉｳ", {4, 4, 2, 2, 0},
       {2, 2, 4, 4, 0},
       [&] {
         Nouns(0x80, 0x80, 0x80, 0x80);
         // A length of 2 with the ending still at 1 leaves one byte of ancillary words. The suffix
         // no longer stands directly behind a noun, and the rule passes.
         A.m_AnsCur.realln = 2;
         A.m_AnsCur.byStemEnd = A.m_AnsCur.byGobiEnd = 1;
         A.m_AnsCur.abyHinsi[13] = 0x80;
       },
       0},
      {"23 ... the first path's back a suffix too", u"ﾃｷｾｲﾄｳ", {4, 4, 2, 2, 0},
       {2, 2, 4, 4, 0},
       [&] {
         Nouns(0x80, 0x80, 0x80, 0x80);
         A.m_AnsCur.realln = A.m_AnsCur.byStemEnd = A.m_AnsCur.byGobiEnd = 1;
         A.m_AnsCur.abyHinsi[13] = 0x80;
       },
       0},
      {"24 ﾐﾃｲ against a verb ﾐ..", u"ﾐﾃｲﾚｲ", {3, 3, 2, 2, 0}, {2, 1, 3, 3, 0},
       [&] {
         fp()[13] = 0x80;
         fq()[15] = 0x04;
       },
       2},
      {"24 ... the verb's word of two", u"ﾐﾃｲﾚｲ", {3, 3, 2, 2, 0}, {2, 2, 3, 3, 0},
       [&] {
         fp()[13] = 0x80;
         fq()[15] = 0x04;
       },
       0},
      {"25 a prefixed ..ﾆｼﾞｯ before ｼ", u"ﾀﾞｲﾆｼﾞｯｼｮｳ", {7, 7, 3, 3, 0}, {4, 3, 6, 6, 0},
       [&] {
         fp()[13] = 0x80;
         // The prefix code is the condition under test: the partner row keeps the noun bit and
         // both cuts, ﾀﾞｲﾆｼﾞｯ|ｼｮｳ against ﾀﾞｲﾆ|ｼﾞｯｼｮｳ, and gets 0 without it.
         FrontOf(kP).bySettouCode = 1;
       },
       2},
      {"25 ... without the prefix", u"ﾀﾞｲﾆｼﾞｯｼｮｳ", {7, 7, 3, 3, 0}, {4, 3, 6, 6, 0},
       [&] { fp()[13] = 0x80; }, 0},
      {"26 ｿﾉ before a noun the second path splits", u"ｿﾉｺﾄﾊﾞ", {2, 2, 4, 4, 0},
       {3, 3, 3, 3, 0},
       [&] {
         // Rule 26 needs four conditions: bit 0x40 of byte 14 on ｿﾉ and noun bits on p's back and
         // both of q's clauses. A q front of the shape .ﾉﾋ weakens the answer from 11 to 1, and a
         // three-kanji notation on p's back word then removes it.
         fp()[14] = 0x40;
         Nouns(0, 0x80, 0x80, 0x80);
       },
       11},
      {"26 ... the second path's back no noun", u"ｿﾉｺﾄﾊﾞ", {2, 2, 4, 4, 0}, {3, 3, 3, 3, 0},
       [&] {
         fp()[14] = 0x40;
         Nouns(0, 0x80, 0x80, 0);
       },
       0},
      {"26 ... the second path's front ｿﾉﾀ", u"ｿﾉﾀﾆﾝ", {2, 2, 3, 3, 0}, {3, 3, 2, 2, 0},
       [&] {
         fp()[14] = 0x40;
         Nouns(0, 0x80, 0x80, 0x80);
       },
       0},
      {"26 ... the second path's front .ﾉﾋ", u"ｺﾉﾋﾄ", {2, 2, 2, 2, 0}, {3, 3, 1, 1, 0},
       [&] {
         fp()[14] = 0x40;
         Nouns(0, 0x80, 0x80, 0x80);
       },
       1},
      {"26 ... .ﾉﾋ before a word of three kanji", u"ｺﾉﾋﾄ", {2, 2, 2, 2, 0}, {3, 3, 1, 1, 0},
       [&] {
         fp()[14] = 0x40;
         Nouns(0, 0x80, 0x80, 0x80);
         name(wbp, u"\u4E00\u4E8C\u4E09");
       },
       0},
      {"27 a predicate ending ｶﾗ before a predicate", u"ﾐﾙｶﾗﾐﾙ", {4, 2, 2, 2, 0},
       {2, 2, 4, 4, 0},
       [&] {
         fp()[15] = 0x04;
         bp()[15] = 0x04;
       },
       1},
      {"27 ... before ﾄｲ..", u"ﾐﾙｶﾗﾄｲ", {4, 2, 2, 2, 0}, {2, 2, 4, 4, 0},
       [&] {
         fp()[15] = 0x04;
         bp()[15] = 0x04;
       },
       0},
      {"27 ... the back's predicate bit 0x08", u"ﾐﾙｶﾗﾐﾙ", {4, 2, 2, 2, 0}, {2, 2, 4, 4, 0},
       [&] {
         fp()[15] = 0x04;
         // Bit 0x08 of byte 15 does not count as a predicate for rule 27, while 0x04 does. The
         // other inputs are those of the first row of the rule.
         bp()[15] = 0x08;
       },
       0},
      {"28 |ﾊ|ｲｷ between predicates", u"ﾐﾃﾊｲｷﾙ", {3, 1, 3, 3, 0}, {2, 1, 4, 4, 0},
       [&] {
         bp()[15] = 0x04;
         bq()[15] = 0x04;
       },
       1},
      {"28 ... the second path's back no predicate", u"ﾐﾃﾊｲｷﾙ", {3, 1, 3, 3, 0},
       {2, 1, 4, 4, 0}, [&] { bp()[15] = 0x04; }, 0},
      {"29 |ﾓ|ｳｹ after bare nouns", u"ﾔﾏﾓｳｹﾙ", {3, 2, 3, 2, 0}, {2, 2, 4, 3, 0},
       [&] {
         Nouns(0x80, 0, 0x80, 0);
         bp()[15] = 0x04;
         bq()[15] = 0x04;
       },
       1},
      {"29 ... the second path's back a weak predicate", u"ﾔﾏﾓｳｹﾙ", {3, 2, 3, 2, 0},
       {2, 2, 4, 3, 0},
       [&] {
         Nouns(0x80, 0, 0x80, 0);
         bp()[15] = 0x04;
         bq()[15] = 0x02;
       },
       0},
      {"30 ｲ|ﾅﾗ|ﾅ", u"ﾀｶｲﾅﾗﾅｲ", {5, 2, 2, 2, 0}, {3, 2, 4, 4, 0}, nullptr, 1},
      {"30 ｲ|ﾅﾗ|ﾊﾞ", u"ﾀｶｲﾅﾗﾊﾞ", {5, 2, 2, 2, 0}, {3, 2, 4, 4, 0}, nullptr, 0},
      {"31 |ﾊ|ﾅｼ between verbs", u"ﾐﾉﾊﾅｼﾀ", {3, 2, 3, 1, 0}, {2, 2, 4, 2, 0},
       [&] {
         bp()[15] = 0x80;
         bq()[15] = 0x80;
       },
       2},
      {"31 ... the second path's verb of three", u"ﾐﾉﾊﾅｼﾀ", {3, 2, 3, 1, 0},
       {2, 2, 4, 3, 0},
       [&] {
         bp()[15] = 0x80;
         bq()[15] = 0x80;
       },
       0},
      {"32 ﾂｷｺﾞ against ﾂｷ", u"ﾂｷｺﾞﾄﾆ", {4, 4, 2, 2, 0}, {2, 2, 4, 4, 0}, nullptr, 2},
      {"32 ... the first path's word ﾂｷ", u"ﾂｷｺﾞﾄﾆ", {4, 2, 2, 2, 0}, {2, 2, 4, 4, 0},
       nullptr, 0},
      {"33 ﾆ to a prefixed back clause", u"ﾎﾝﾆﾓﾂ", {3, 2, 2, 2, 0}, {2, 2, 3, 3, 0},
       [&] {
         bp()[13] = 0x80;
         // The prefix code sits on q's back, ﾆﾓﾂ, so q reads ﾆ as a numeral prefix and p reads it
         // as the particle after ﾎﾝ. The answer 101 prefers p and also lowers q's score below it.
         BackOf(kQ).bySettouCode = 1;
       },
       101},
      {"33 ... a numeral and ﾌﾞﾝﾉ in front", u"ｻﾝﾌﾞﾝﾉﾆﾎﾝ", {7, 6, 2, 2, 0},
       {6, 6, 3, 3, 0},
       [&] {
         // A numeral of two bytes, ｻﾝ, opens p's front, and ﾌﾞﾝﾉ follows it. The same rule then
         // turns round: 102 prefers q, which keeps ﾆﾎﾝ together behind the cut.
         FrontOf(kP).bySuusiLen = 2;
         bp()[13] = 0x80;
         BackOf(kQ).bySettouCode = 1;
       },
       102},
      {"33 ... the second path's back without a prefix", u"ﾎﾝﾆﾓﾂ", {3, 2, 2, 2, 0},
       {2, 2, 3, 3, 0}, [&] { bp()[13] = 0x80; }, 0},
      {"34 a prefixed noun before ﾓﾉ", u"ｺﾞﾎﾝﾓﾉ", {4, 4, 2, 2, 0}, {2, 2, 4, 4, 0},
       [&] {
         fp()[13] = 0x04;
         FrontOf(kP).bySettouCode = 1;
       },
       1},
      {"34 ... before a word ﾓ", u"ｺﾞﾎﾝﾓﾉ", {4, 4, 2, 1, 0}, {2, 2, 4, 4, 0},
       [&] {
         fp()[13] = 0x04;
         FrontOf(kP).bySettouCode = 1;
       },
       0},
      {"35 |ｶﾞ|ﾜｶﾞ between nouns", u"ﾔﾏｶﾞﾜｶﾞｲ", {4, 2, 4, 4, 0}, {2, 2, 6, 6, 0},
       [&] { Nouns(0x80, 0, 0x80, 0); }, 2},
      {"35 ... a number in the second path", u"ﾔﾏｶﾞﾜｶﾞｲ", {4, 2, 4, 4, 0}, {2, 2, 6, 6, 0},
       [&] { Nouns(0x80, 0, 0x20, 0); }, 0},
      {"36 |ｶﾞ|ﾀ between numbers", u"ｻﾝｶﾞﾀﾂ", {4, 2, 2, 2, 0}, {2, 2, 4, 3, 0},
       [&] { Nouns(0x20, 0, 0x20, 0); }, 2},
      {"36 ... a word of four behind", u"ｻﾝｶﾞﾀﾂ", {4, 2, 2, 2, 0}, {2, 2, 4, 4, 0},
       [&] { Nouns(0x20, 0, 0x20, 0); }, 0},
      {"37 an adnominal before ｲｼﾞｮｳ", u"ｿﾉｲｼﾞｮｳ", {3, 3, 4, 4, 0}, {2, 2, 5, 5, 0},
       [&] { wfq.byTotalHin = TOTALHIN_RENTAI; }, 2},
      {"37 ... the adnominal a word ﾓ", u"ﾓﾉｲｼﾞｮｳ", {3, 3, 4, 4, 0}, {2, 1, 5, 5, 0},
       [&] { wfq.byTotalHin = TOTALHIN_RENTAI; }, 0},
      {"38 an adnominal predicate before a noun", u"ﾐﾃﾐﾙﾋﾄ", {4, 1, 2, 2, 0}, {2, 1, 4, 4, 0},
       [&] {
         wfp.byTotalHin = TOTALHIN_RENTAI;
         fp()[15] = 0x04;
         fq()[15] = 0x04;
         Nouns(0, 0x80, 0, 0x80);
       },
       2},
      {"38 ... the predicate ending ｷﾀ", u"ﾐﾃｷﾀﾋﾄ", {4, 1, 2, 2, 0}, {2, 1, 4, 4, 0},
       [&] {
         wfp.byTotalHin = TOTALHIN_RENTAI;
         fp()[15] = 0x04;
         fq()[15] = 0x04;
         Nouns(0, 0x80, 0, 0x80);
       },
       0},
      {"39 ..ｶﾞ before a predicate against ..ｶﾞ in a noun", u"ﾔﾏｶﾞﾅｲ", {4, 2, 2, 2, 0},
       {1, 1, 5, 1, 0},
       [&] {
         Nouns(0x80, 0, 0, 0x80);
         bp()[15] = 0x04;
       },
       1},
      {"39 ... the second path's back word ending with the first's", u"ﾔﾏｶﾞﾅｲ", {4, 2, 2, 2, 0},
       {1, 1, 5, 1, 0},
       [&] {
         Nouns(0x80, 0, 0, 0x80);
         bp()[15] = 0x04;
         // Moves one boundary: q's back now has its ending at 1 + 5 = 6 in the reading, the same
         // place as p's back word at 4 + 2 = 6. The rule needs the two to end apart.
         BackOf(kQ).byGobiEnd = 5;
       },
       0},
      {"40 a noun and ﾄ before a lone ﾆ", u"ﾔﾏﾄﾆ", {3, 2, 1, 1, 0}, {2, 2, 2, 2, 0},
       [&] { fp()[13] = 0x80; }, 1},
      {"40 ... ending ｺﾞﾄ", u"ﾐｺﾞﾄﾆ", {4, 3, 1, 1, 0}, {3, 3, 2, 2, 0},
       [&] { fp()[13] = 0x80; }, 0},
      {"41 a number with a tail against a prefixed word", u"1ﾎﾝﾓﾂ", {4, 4, 1, 1, 0},
       {3, 1, 2, 2, 0},
       [&] {
         fq()[13] = 0x20;
         FrontOf(kP).bySettouCode = 1;
       },
       101},
      {"41 ... the number prefixed too", u"1ﾎﾝﾓﾂ", {4, 4, 1, 1, 0}, {3, 1, 2, 2, 0},
       [&] {
         fq()[13] = 0x20;
         FrontOf(kP).bySettouCode = 1;
         FrontOf(kQ).bySettouCode = 1;
       },
       0},
      {"42 ｲｸﾂｶ before ﾉ", u"ｲｸﾂｶﾉ", {4, 3, 1, 1, 0}, {3, 3, 2, 2, 0}, nullptr, 1},
      {"42 two prefixed fronts, ..ｶ before ﾉ", u"ｺﾞﾎﾝｶﾉ", {5, 4, 1, 1, 0}, {4, 4, 2, 2, 0},
       [&] {
         FrontOf(kP).bySettouCode = 1;
         FrontOf(kQ).bySettouCode = 1;
       },
       1},
      {"42 ... ｲｸﾗｶ, no prefix", u"ｲｸﾗｶﾉ", {4, 3, 1, 1, 0}, {3, 3, 2, 2, 0}, nullptr, 0},
      {"43 ..ﾘ before ﾉ", u"ﾐﾀﾘﾉ", {3, 1, 1, 1, 0}, {2, 1, 2, 2, 0}, nullptr, 1},
      {"43 ..ｽﾞ before ﾉ", u"ﾐｴｽﾞﾉ", {4, 1, 1, 1, 0}, {2, 1, 3, 3, 0}, nullptr, 1},
      {"43 ... ﾘ the front's only tail", u"ﾐﾀﾘﾉ", {3, 2, 1, 1, 0}, {2, 2, 2, 2, 0}, nullptr,
       0},
      {"44 a verb's ..ﾚ before a lone ﾆ", u"ﾐﾚﾆ", {2, 1, 1, 1, 0}, {1, 1, 2, 2, 0},
       [&] { fp()[15] = 0x04; }, 1},
      {"44 ... ﾚ its inflection ending", u"ﾐﾚﾆ", {2, 1, 1, 1, 0}, {1, 1, 2, 2, 0},
       [&] {
         fp()[15] = 0x04;
         // With the ending at byte 2 ﾚ belongs to the inflected word and no longer to its tail.
         // The cut ﾐﾚ|ﾆ is unchanged, yet the rule asks for ﾚ among the ancillary words and
         // passes.
         FrontOf(kP).byGobiEnd = 2;
       },
       0},
      {"45 |ﾃﾞ|ｽ", u"ﾔﾏﾃﾞｽﾙ", {4, 2, 2, 2, 0}, {2, 2, 4, 4, 0}, nullptr, 2},
      {"45 ... the back clauses ending apart", u"ﾔﾏﾃﾞｽﾙﾖ", {4, 2, 2, 2, 1}, {2, 2, 3, 3, 2},
       nullptr, 0},
      {"46 |ｶ|ﾏﾃﾞﾊ after a tail", u"ﾐﾀｶﾏﾃﾞﾊ", {3, 1, 4, 4, 0}, {2, 1, 5, 5, 0}, nullptr, 1},
      {"46 ... after a bare word", u"ﾐﾀｶﾏﾃﾞﾊ", {3, 2, 4, 4, 0}, {2, 2, 5, 5, 0}, nullptr, 0},
      {"47 a one-kanji noun whose back's word ends earlier", u"ﾔﾏｶﾜﾉﾐ", {3, 3, 3, 3, 0},
       {2, 2, 4, 1, 0},
       [&] {
         // p's back word ends at 3 + 3 = 6 and q's at 2 + 1 = 3, far enough apart to count. In the
         // next row q's ends at 2 + 3 = 5, one mora short of p's, and the rule gives 0.
         Nouns(0, 0, 0x80, 0x80);
         name(wfq, u"\u5C71");
       },
       101},
      {"47 ... one mora between the back clauses' word ends", u"ﾔﾏｶﾜﾉﾐ", {3, 3, 3, 3, 0},
       {2, 2, 4, 3, 0},
       [&] {
         Nouns(0, 0, 0x80, 0x80);
         name(wfq, u"\u5C71");
       },
       0},
      {"47 ... a noun in front of both paths ending together", u"ﾔﾏｶﾜﾉﾐ", {3, 2, 3, 3, 0},
       {2, 2, 4, 1, 0},
       [&] {
         Nouns(0x80, 0, 0x80, 0x80);
         name(wfq, u"\u5C71");
       },
       0},
      {"48 a noun with a tail against its word cut short", u"ﾔﾏﾀﾞﾆﾜ", {5, 4, 1, 1, 0},
       {4, 2, 2, 2, 0}, [&] { Nouns(0x80, 0x80, 0x80, 0x80); }, 2},
      {"48 ... the second path's back prefixed", u"ﾔﾏﾀﾞﾆﾜ", {5, 4, 1, 1, 0}, {4, 2, 2, 2, 0},
       [&] {
         Nouns(0x80, 0x80, 0x80, 0x80);
         BackOf(kQ).bySettouCode = 1;
       },
       0},
      {"49 |ﾄ|ﾜﾚ between predicates", u"ﾔﾏﾄﾜﾚﾙ", {3, 2, 3, 3, 0}, {2, 2, 4, 4, 0},
       [&] {
         Nouns(0x80, 0, 0x80, 0);
         bp()[15] = 0x04;
         bq()[15] = 0x04;
       },
       2},
      {"49 ... the second path's back no predicate", u"ﾔﾏﾄﾜﾚﾙ", {3, 2, 3, 3, 0},
       {2, 2, 4, 4, 0},
       [&] {
         Nouns(0x80, 0, 0x80, 0);
         bp()[15] = 0x04;
       },
       0},
      {"50 a front that modifies, against an adnominal", u"ｱﾉﾋﾄﾀﾁ", {4, 4, 2, 2, 0},
       {2, 2, 4, 4, 0},
       [&] {
         A.m_aAnsA[kP / kRouteSlots].byKakari = 7;
         wfq.byTotalHin = TOTALHIN_RENTAI;
         bq()[13] = 0x80;
       },
       2},
      {"50 ... an adnominal back listed under 9", u"ｱﾉﾋﾄｶﾉ", {4, 4, 2, 2, 0},
       {2, 2, 4, 4, 0},
       [&] {
         A.m_aAnsA[kP / kRouteSlots].byKakari = 7;
         wfq.byTotalHin = TOTALHIN_RENTAI;
         bq()[13] = 0x80;
         // Bit 0x40 of byte 14 makes p's back adnominal, which normally stops rule 50. ｶﾉ is a
         // listed reading and keeps the answer 2; the next row has the same bytes and lengths with
         // ﾀﾁ and gets 0.
         bp()[14] = 0x40;
       },
       2},
      {"50 ... an adnominal back not listed", u"ｱﾉﾋﾄﾀﾁ", {4, 4, 2, 2, 0}, {2, 2, 4, 4, 0},
       [&] {
         A.m_aAnsA[kP / kRouteSlots].byKakari = 7;
         wfq.byTotalHin = TOTALHIN_RENTAI;
         bq()[13] = 0x80;
         bp()[14] = 0x40;
       },
       0},
      {"50 ... the front ｿﾉｺﾞ", u"ｿﾉｺﾞﾀﾁ", {4, 4, 2, 2, 0}, {2, 2, 4, 4, 0},
       [&] {
         A.m_aAnsA[kP / kRouteSlots].byKakari = 7;
         wfq.byTotalHin = TOTALHIN_RENTAI;
         bq()[13] = 0x80;
       },
       0},
      {"51 a noun cut back by its modori length", u"ﾔﾏｶﾜﾗ", {3, 3, 2, 2, 0}, {2, 2, 3, 3, 0},
       [&] {
         Nouns(0x80, 0x80, 0x80, 0x80);
         // Byte 0 holds the modori length: ﾔﾏｶ cut back by 1 ends at 3 - 1 = 2, exactly where q's
         // front ends, so q wins with 102. With a length of 2 it would end at 1, which is not q's
         // cut, and the partner row gets 0.
         fp()[0] = 1;
         fp()[7] = 0x40;
       },
       102},
      {"51 ... a modori length that misses the other cut", u"ﾔﾏｶﾜﾗ", {3, 3, 2, 2, 0},
       {2, 2, 3, 3, 0},
       [&] {
         Nouns(0x80, 0x80, 0x80, 0x80);
         fp()[0] = 2;
         fp()[7] = 0x40;
       },
       0},
      {"52 ..ｶ ..ｶ before ﾉ in the first path", u"ﾅﾆｶﾀﾞﾚｶﾉ", {3, 2, 4, 3, 1},
       {2, 2, 5, 4, 1}, nullptr, 1},
      {"52 ... before ﾉﾐ", u"ﾅﾆｶﾀﾞﾚｶﾉﾐ", {3, 2, 4, 3, 2}, {2, 2, 5, 4, 2}, nullptr, 0},
      {"52 ..ﾉ ｳﾁ before a noun", u"ﾔﾏﾉｳﾁﾐﾁ", {3, 2, 2, 2, 2}, {2, 2, 3, 3, 2},
       [&] {
         fp()[13] = 0x80;
         // Rule 52 also reads the third clause, here ﾐﾁ, which must be a noun. If that noun starts
         // with ﾆ, as in the partner row, the rule passes.
         tp()[13] = 0x80;
       },
       1},
      {"52 ... before a noun ﾆ..", u"ﾔﾏﾉｳﾁﾆﾜ", {3, 2, 2, 2, 2}, {2, 2, 3, 3, 2},
       [&] {
         fp()[13] = 0x80;
         tp()[13] = 0x80;
       },
       0},
      {"53 ..ｽﾙ against ..ｽﾙｶ before ｼﾅｲ", u"ﾍﾝｽﾙｶｼﾅｲ", {5, 2, 3, 1, 0}, {4, 2, 4, 1, 0},
       [&] {
         wfq.byTotalHin = TOTALHIN_RENTAI;
         bq()[15] = 0x20;
       },
       1},
      {"53 ... the second path's back a word ｶｼ", u"ﾍﾝｽﾙｶｼﾅｲ", {5, 2, 3, 1, 0},
       {4, 2, 4, 2, 0},
       [&] {
         wfq.byTotalHin = TOTALHIN_RENTAI;
         bq()[15] = 0x20;
       },
       0},
  };
  for (const auto& c : cases) {
    // Every row starts from blank records: no prefix, numeral, dependency
    // code, word class or notation left by the row before.
    for (short s : {kP, kQ}) {
      // Whole records are replaced and not just abyHinsi, because rows also set prefix codes,
      // numeral lengths and byKakari, which Paths leaves alone. A prefix code left from rule 25
      // could otherwise change a later row that expects 0.
      A.m_aAnsA[s / kRouteSlots] = KHSUB{};
      A.m_aAnsB[s] = KHSUB{};
      // The cast assigns the common part of the row record and leaves the members KHTBL adds
      // itself untouched.
      static_cast<CKohoCommon&>(A.m_pKhTbl[s]) = CKohoCommon{};
      A.m_aTangoA[s / kRouteSlots].clear();
      A.m_aTangoB[s].clear();
      A.m_aTangoKh[s].clear();
    }
    // The clause before the paths is shared by all rows. Rule 23 fills it, so it has to be emptied
    // here with the rest.
    A.m_AnsCur = KHSUB{};
    Paths(c.reading, c.p, c.q);
    // Runs after Paths, which would zero the bits it sets. The test is needed because rows with
    // nullptr hold an empty function, and calling one throws.
    if (c.set) c.set();
    EXPECT_EQ(c.want, Shift()) << "rule " << c.rule;
  }
}

// Within a route: the front clause is a slot's B answer, the back clause
// its row answer, as the driver asks among a route's slots.
TEST_F(SepSelShiftTest, TheSameRulesBetweenTheSlotsOfARoute) {
  Reading(u"ｱﾎﾝﾉﾆﾓﾂ");
  // Both paths share the front record ｱ, so the two calls must give it the same length and word
  // end. The clauses compared are the ones after it, ﾎﾝﾉﾆ|ﾓﾂ against ﾎﾝﾉ|ﾆﾓﾂ, the cut that ﾉ|ﾆ
  // decides between two routes.
  Path(0, 1, 4, 2, 1, 2);  // ｱ|ﾎﾝﾉﾆ|ﾓﾂ
  Path(1, 1, 3, 3, 1, 2);  // ｱ|ﾎﾝﾉ|ﾆﾓﾂ
  for (short s : {0, 1}) {
    // BackOf gives a slot's B answer, which plays the front role in this comparison; the row
    // record is the back. Both need noun bits for the ﾉ|ﾆ rule.
    BackOf(s).abyHinsi[13] = 0x80;
    analysis_.m_pKhTbl[s].abyHinsi[13] = 0x80;
  }
  EXPECT_EQ(12, analysis_.SepSelShift(ANS_B, ANS_ROW, 0, 1, -1, -1));
  EXPECT_EQ(0, analysis_.SepSelShift(ANS_B, ANS_ROW, 1, 0, -1, -1));
}

// ﾎﾝ|ﾈ against ﾎ|ﾝﾈ: a sentence-final particle after a bare noun keeps it.
TEST_F(SepSelShiftTest, ASentenceFinalParticleAfterABareNoun) {
  Paths(u"ﾎﾝﾈ", {2, 2, 1, 1, 0}, {1, 1, 2, 1, 0});
  FrontOf(kP).abyHinsi[13] = 0x80;
  BackOf(kP).abyHinsi[14] = 0x04;
  // The reading being converted ends after ﾈ, at 2 + 1 = 3, so the particle really closes the
  // sentence. The last block makes it 4 with one byte still to come, and the same particle then
  // decides nothing.
  engine_.CurKanaLen = 3;
  EXPECT_EQ(11, Shift());
  // Two conditions go at once: the front is no longer bare, since its ending stops at byte 1 of 2,
  // and its noun bit is cleared. The 0 therefore shows that one of them is needed, not which.
  FrontOf(kP).byGobiEnd = 1;  // the front's word ends before its clause does
  FrontOf(kP).abyHinsi[13] = 0;
  EXPECT_EQ(0, Shift());
  // Inside the reading being converted, a kana particle decides nothing here.
  Paths(u"ﾎﾝﾈﾖ", {2, 2, 1, 1, 1}, {1, 1, 2, 1, 1});
  FrontOf(kP).abyHinsi[13] = 0x80;
  BackOf(kP).abyHinsi[14] = 0x04;
  engine_.CurKanaLen = 4;
  EXPECT_EQ(0, Shift());
}

// ﾎﾝ|ﾉ against ﾎ|ﾝﾉ: the second path's back clause has taken the first's
// ancillary clause over.
TEST_F(SepSelShiftTest, TheAncillarySumTest) {
  const struct {
    const char16_t* reading;
    int frontEnding;  // EnchoEnd of p's front
    short expect;
    const char* why;
  } cases[] = {
      {u"ﾎﾝﾉ", 2, 11, "a bare front before a lone ﾉ"},
      {u"ﾎﾝﾉ", 1, 0, "the front has ancillary words of its own"},
      {u"ﾄﾝﾉ", 2, 0, "unless q's front is the lone ﾄ"},
  };
  for (const auto& c : cases) {
    Paths(c.reading, {2, 2, 1, 1, 0}, {1, 1, 2, 1, 0});
    // Set after Paths so that it replaces the ending the layout gave. At 2 the ending fills the
    // two-byte front and nothing ancillary is left; at 1 the byte ﾝ counts as ancillary and the
    // stage passes.
    FrontOf(kP).byGobiEnd = static_cast<BYTE>(c.frontEnding);
    EXPECT_EQ(c.expect, analysis_.SepSelShiftByFzSum(ANS_A, ANS_B, kP, kQ)) << c.why;
  }
  analysis_.m_aTangoB[kP].byTotalHin = TOTALHIN_DEMERIT;
  Paths(u"ﾎﾝﾉ", {2, 2, 1, 1, 0}, {1, 1, 2, 1, 0});
  EXPECT_EQ(0, analysis_.SepSelShiftByFzSum(ANS_A, ANS_B, kP, kQ)) << "a demerit back clause";
}

TEST_F(SepSelShiftTest, TheCostTotalsPreferOnlyTheSecondPath) {
  // Both gaps have to be wide enough: 20 - 16 = 4 and 12 - 9 = 3 suffice, while a total gap of 3
  // or a word gap of 2 does not. The fourth row swaps the first row's figures, and the answer is
  // not a win for p but the excluded mark.
  const struct {
    short totP, wP, totQ, wQ;
    bool cheaper, excluded;
  } cases[] = {
      {20, 12, 16, 9, true, false},   // by 4 and 3
      {20, 12, 17, 9, false, false},  // a total difference of 3 decides nothing
      {20, 12, 16, 10, false, false}, // a word difference of 2 decides nothing
      {16, 9, 20, 12, false, true},   // p clearly cheaper: excluded, never preferred
      {0, 0, 16, 9, false, false},    // no totals
  };
  for (const auto& c : cases) {
    sep::ShiftCostTotals t;
    t.totP = c.totP;
    t.wP = c.wP;
    t.totQ = c.totQ;
    t.wQ = c.wQ;
    EXPECT_EQ(c.cheaper, sep::ShiftCostCheaperQ(t)) << c.totP << "/" << c.totQ;
    // Read after the call, because ShiftCostCheaperQ sets the mark in the totals it is given.
    // Later stages see it, so the order of the cost tests matters.
    EXPECT_EQ(c.excluded, t.excluded) << c.totP << "/" << c.totQ;
  }
  sep::ShiftCostTotals t;
  t.excluded = true;
  // The figures of the first row, which preferred q. With the mark already set before the call
  // they no longer do.
  t.totP = 20, t.wP = 12, t.totQ = 16, t.wQ = 9;
  EXPECT_FALSE(sep::ShiftCostCheaperQ(t)) << "an excluded comparison";

  // The connection test: cost plus word costs, apart by more than 5.
  sep::ShiftCostTotals w;
  w.wP = 10;
  w.wQ = 10;
  // The connection cost is added to the word cost: 26 + 10 = 36 against 20 + 10 = 30, a gap of 6.
  // The next line has 30 against 25, and a gap of exactly 5 is not enough.
  EXPECT_TRUE(sep::ShiftCostCheaperConnection(w, 26, 20));
  EXPECT_FALSE(sep::ShiftCostCheaperConnection(w, 20, 15)) << "30 against 25";
  EXPECT_FALSE(sep::ShiftCostCheaperConnection(w, 26, -1)) << "q's cost not available";
  w.wP = 0;
  EXPECT_FALSE(sep::ShiftCostCheaperConnection(w, 40, 20)) << "no word cost on p";
  // Puts the word cost back so that the exclusion mark is the one thing that differs from the case
  // that held.
  w.wP = 10;
  w.excluded = true;
  EXPECT_FALSE(sep::ShiftCostCheaperConnection(w, 26, 20));
}

// The cost stage over real clauses: word costs from the words' data, the
// connection costs the caller passes.
TEST_F(SepSelShiftTest, TheCostStageOfTwoPaths) {
  const auto cost = WordCost;
  const struct {
    const char16_t* reading;
    BYTE backP, backQ;  // word costs of the back clauses (fronts 6 each)
    short cP, cQ;       // connection costs
    short expect;
    const char* why;
  } cases[] = {
      {u"ｱｲｶﾃﾞﾐﾙ", 10, 5, -1, -1, 112, "totals 16 against 11, word costs too"},
      {u"ｱｲｶﾃﾞﾐﾙ", 5, 10, -1, -1, 0, "never the first path"},
      {u"ｱｲｶﾃﾞﾐﾙ", 6, 5, 20, 10, 112, "close totals, connections 32 against 21"},
      {u"ｱｲｶﾃﾞﾐﾙ", 6, 5, 20, -1, 0, "q's connection cost not available"},
      {u"ｱｲｶﾃﾞｷﾙ", 6, 5, 20, 10, 0, "q's back clause ｶﾃﾞｷ... is left out"},
      {u"ｱｲｶﾃﾞﾐﾙ", 0, 5, 20, 10, 0, "no word cost on p's back: nothing is added"},
  };
  for (const auto& c : cases) {
    Paths(c.reading, {3, 3, 4, 4, 0}, {2, 2, 5, 5, 0});  // ｱｲｶ|ﾃﾞ.. against ｱｲ|ｶﾃﾞ..
    // Both fronts cost 6, so the backs make the difference. In the first row that is 6 + 10 = 16
    // against 6 + 5 = 11. In the third the words give 12 against 11, too close, and the connection
    // costs decide: 20 + 12 = 32 against 10 + 11 = 21.
    cost(analysis_.m_aTangoA[0], 6);
    cost(analysis_.m_aTangoA[1], 6);
    cost(analysis_.m_aTangoB[kP], c.backP);
    cost(analysis_.m_aTangoB[kQ], c.backQ);
    EXPECT_EQ(c.expect, analysis_.SepSelShiftCost(ANS_A, ANS_B, kP, kQ, c.cP, c.cQ)) << c.why;
  }
}

// Back clauses that end apart, third clauses that end together: the
// stage weighs the back and third clauses of each path.
TEST_F(SepSelShiftTest, TheCostStageOverThreeClauses) {
  const auto cost = WordCost;
  const struct {
    BYTE rowP, rowQ;  // word costs of the third clauses
    short expect;
    const char* why;
  } cases[] = {
      {8, 3, 112, "back and third word costs 13 against 8"},
      {3, 8, 0, "the first path is the cheaper"},
      {0, 3, 0, "no word cost on p's third clause"},
  };
  for (const auto& c : cases) {
    // ｱｲｶ|ﾃﾞﾐ|ﾙﾖ against ｱｲ|ｶﾃﾞﾐﾙ|ﾖ
    Paths(u"ｱｲｶﾃﾞﾐﾙﾖ", {3, 3, 2, 2, 3}, {2, 2, 5, 5, 1});
    // Equal costs on fronts and backs leave the third clauses to decide. The backs end at bytes 5
    // and 7 and the thirds both at 8, so the sums are back plus third: 5 + 8 = 13 against 5 + 3 =
    // 8 in the first row.
    for (TANGO_INF* w : {&analysis_.m_aTangoA[0], &analysis_.m_aTangoA[1],
                         &analysis_.m_aTangoB[kP], &analysis_.m_aTangoB[kQ]})
      cost(*w, 5);
    cost(analysis_.m_aTangoKh[kP], c.rowP);
    cost(analysis_.m_aTangoKh[kQ], c.rowQ);
    EXPECT_EQ(c.expect, analysis_.SepSelShiftCost(ANS_A, ANS_B, kP, kQ, -1, -1)) << c.why;
  }
}

TEST_F(SepSelShiftTest, ReadingsTheCostComparisonLeavesOut) {
  // An answer of 1 takes the clause out of the cost comparison. Where the word ends matters as
  // much as the reading: ｶﾉ with the word ｶ is left out, ｶﾉ as a whole word is not. Some patterns
  // also need their full length, as ﾊﾃﾞﾅｶﾞﾗ is left out and ﾊﾃﾞﾅｶﾞ is not.
  const struct {
    const char16_t* reading;
    int stem;
    BYTE h15;  // strong-predicate bits when 0x04
    short expect;
  } cases[] = {
      {u"ﾄｲ", 2, 0x04, 1},      {u"ﾄｲ", 2, 0, 0},       {u"ﾄｵﾓｳ", 3, 0, 1},
      {u"ｶﾃﾞｷﾙ", 2, 0, 1},     {u"ｶﾉ", 1, 0, 1},       {u"ｶﾉ", 2, 0, 0},
      {u"ｶﾗｶﾞ", 2, 0, 0},      {u"ｶﾗｶ", 2, 0, 1},      {u"ｼｶｼ", 1, 0, 1},
      {u"ﾊﾃﾞﾅｶﾞﾗ", 3, 0, 1},   {u"ﾊﾃﾞﾅｶﾞ", 3, 0, 0},   {u"ﾅﾘｽｷﾞﾙ", 1, 0, 1},
      {u"ﾅﾘｽｷﾞ", 2, 0, 0},     {u"ﾎﾝﾀﾞ", 2, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string y = quibtest::Yomi(c.reading);
    CKohoCommon ans{};
    ans.realln = static_cast<BYTE>(y.size());
    ans.byStemEnd = static_cast<BYTE>(c.stem);
    BYTE h[20] = {};
    h[15] = c.h15;
    EXPECT_EQ(c.expect, analysis_.checkObjectOutsideOfConnectionCost1(
                            &ans, h, reinterpret_cast<const unsigned char*>(y.data())))
        << std::string(y) << " S=" << c.stem;
  }
  // Clause pairs: ...ｶ before a lone ﾉ, and fronts ending in ｷﾀ or ﾅｸ.
  const struct {
    const char16_t *front, *back;
    int frontStem;
    short expect;
  } pairs[] = {
      {u"ﾅﾆｶ", u"ﾉ", 2, 1},  {u"ﾅﾆｶ", u"ﾉﾃﾞ", 2, 0}, {u"ﾅﾆｶ", u"ﾉ", 3, 0},
      {u"ｷﾀ", u"ﾎﾝ", 0, 1},  {u"ｷﾀ", u"ﾎﾝ", 1, 0},   {u"ﾖﾅｸ", u"ﾎﾝ", 1, 1},
  };
  // The ending must lie wholly behind the word. ｷﾀ with a word end of 0 has the tail ｷﾀ and
  // matches, while with 1 the tail is just ﾀ. In the same way ﾅﾆｶ before ﾉ matches with the word
  // ﾅﾆ and not when ｶ is part of the word.
  for (const auto& c : pairs) {
    const std::string f = quibtest::Yomi(c.front), b = quibtest::Yomi(c.back);
    CKohoCommon fa{}, ba{};
    fa.realln = static_cast<BYTE>(f.size());
    fa.byStemEnd = static_cast<BYTE>(c.frontStem);
    ba.realln = static_cast<BYTE>(b.size());
    BYTE h[20] = {};
    EXPECT_EQ(c.expect, analysis_.checkObjectOutsideOfConnectionCost2(
                            &fa, h, reinterpret_cast<const unsigned char*>(f.data()), &ba, h,
                            reinterpret_cast<const unsigned char*>(b.data())))
        << f << "+" << b;
  }
}

// ﾀｲ|ｶｲ|ﾉｲｴ against ﾀｲｶｲﾉ|ｲ|ｴ: a prefix standing alone before a noun.
TEST_F(SepSelShiftTest, PrefixPriority) {
  const auto build = [this](const std::u16string& reading, int prefix) {
    // Each kana is one byte, so the string's size is the reading's length. For ﾀｲｶｲﾉｲｴ this gives
    // 7 - 2 = 5: q is 5 + 1 + 1 and p 2 + 2 + 3, both covering all 7 bytes. The front's word stops
    // one byte earlier and leaves ﾉ as its tail.
    const int q = static_cast<int>(reading.size()) - 2;  // q's front before ｲ|ｴ
    Paths(reading, {prefix, prefix, 2, 2, 3}, {q, q - 1, 1, 1, 1});
    analysis_.m_aTangoA[0].byTotalHin = TOTALHIN_SETTOU;
    BackOf(kP).abyHinsi[13] = 0x80;
  };
  build(u"ﾀｲｶｲﾉｲｴ", 2);
  EXPECT_EQ(1, analysis_.SepSelSettogoYuusen(ANS_A, ANS_B, kP, kQ));
  EXPECT_EQ(101, Shift()) << "a final test of the shift";
  build(u"ﾀﾞｲｶｲﾉｲｴ", 3);
  EXPECT_EQ(0, analysis_.SepSelSettogoYuusen(ANS_A, ANS_B, kP, kQ)) << "ﾀﾞｲ is not a code-1 prefix";
  build(u"ﾀｲｼｮｳﾉｲｴ", 2);
  // The helper assumes a two-byte noun after the prefix, which would cover 2 + 2 + 3 = 7 of these
  // 8 bytes. ｼｮｳ takes three, so p is laid out again as 2 + 3 + 3.
  Path(kP, 2, 3, 3, 2, 3);  // ﾀｲ|ｼｮｳ|ﾉｲｴ
  BackOf(kP).abyHinsi[13] = 0x80;
  EXPECT_EQ(0, analysis_.SepSelSettogoYuusen(ANS_A, ANS_B, kP, kQ))
      << "q's front ﾀｲｼｮｳ is a word of its own";
  build(u"ﾀｲｶｲﾉｲｴ", 2);
  // Removes q's third clause from the layout that gave 1 at the start, so the missing answer is
  // the sole difference.
  analysis_.m_nAnsRow[kQ] = -1;  // q has no third clause: the objection loop stops it
  EXPECT_EQ(0, analysis_.SepSelSettogoYuusen(ANS_A, ANS_B, kP, kQ));
  const std::string sai = quibtest::Yomi(u"ｻｲ");
  EXPECT_EQ(3, SepSelChkSettouTable(reinterpret_cast<const unsigned char*>(sai.data()), 2))
      << "ｻｲ stands under codes 3 and 6: the first wins";
}

TEST_F(SepSelShiftTest, TheAncillaryWeightLeavesPassiveAndPoliteFormsOut) {
  const struct {
    const char16_t* reading;
    int ending;  // end of the inflection ending
    short weight;
  } cases[] = {
      {u"ﾐﾗﾚﾏｽ", 2, 0},    // ﾚ and ﾏｽ skipped
      {u"ﾐｻﾚﾏｼﾀ", 1, 1},   // ｻﾚ and ﾏｼ skipped, ﾀ left
      {u"ﾐﾏｽﾖ", 1, 1},     // ﾏｽ skipped, ﾖ left
      {u"ﾎﾝﾉﾖｳﾆ", 2, 4},   // nothing skipped: four morae
      {u"ｷｮｳﾆ", 0, 3},     // a small kana counts with the one before
  };
  for (const auto& c : cases) {
    Reading(c.reading);
    const int len = static_cast<int>(quibtest::Yomi(c.reading).size());
    Path(kP, len, 0, 0);
    // Keeps the word end at 1 or more when the ending is 0. The count starts from the ending: ｷｮｳﾆ
    // is counted from byte 0 as ｷｮ, ｳ and ﾆ, which gives 3, and ﾎﾝﾉﾖｳﾆ from byte 2, which gives 4.
    FrontOf(kP).byStemEnd = static_cast<BYTE>(c.ending > 0 ? c.ending : 1);
    FrontOf(kP).byGobiEnd = static_cast<BYTE>(c.ending);
    EXPECT_EQ(c.weight, analysis_.SepSelGetFzHyoka(ANS_A, kP)) << quibtest::Yomi(c.reading);
  }
  // Works on what the last row left in place, ｷｮｳﾆ with its weight of 3, so the demerit makes it 3
  // + 1 = 4. Reordering the rows would change this expectation.
  analysis_.m_aTangoA[0].byTotalHin = TOTALHIN_DEMERIT;
  EXPECT_EQ(4, analysis_.SepSelGetFzHyoka(ANS_A, kP)) << "a demerit word weighs one more";
}

}  // namespace

// ﾎﾝﾔ|ﾃﾞ (a noun, the particle ﾔ, the word ﾃﾞ) against ﾎﾝ|ﾔﾃﾞ (the noun
// bare, the suffix ﾔ with the particle ﾃﾞ), by the words' costs and the
// particles' prices: the suffix reading, where it is the likelier, wins
// firmly from either side; anything but one noun read twice, once bare
// before a suffix within the other's particles, is no case.
TEST_F(SepSelShiftTest, ASuffixAgainstAParticleOfTheSameSound) {
  const auto cost = WordCost;
  // Each value breaks one precondition of the stage and leaves the costs of the winning row as
  // they are, so a 0 there comes from the precondition and not from the prices.
  enum class Change { kNone, kNoSuffix, kOtherNoun, kFrontNoNoun, kSuffixBeyondParticles };
  const struct {
    BYTE suffix, word;  // costs of q's suffix and of p's back word
    Change change;
    short expect, reversed;
    const char* why;
  } cases[] = {
      {3, 60, Change::kNone, 112, 111, "the suffix is the likelier reading"},
      {60, 3, Change::kNone, 0, 0, "the particle is: left to the later stages"},
      {3, 60, Change::kNoSuffix, 0, 0, "q's back clause is no suffix"},
      {3, 60, Change::kOtherNoun, 0, 0, "the fronts are different words"},
      {3, 60, Change::kFrontNoNoun, 0, 0, "the front word is no noun"},
      {3, 60, Change::kSuffixBeyondParticles, 0, 0, "the suffix reads past p's particles"},
  };
  for (const auto& c : cases) {
    if (c.change == Change::kSuffixBeyondParticles) {
      // Here q's suffix word is all of ﾔﾃﾞ and ends at 2 + 3 = 5, past the end of p's front at 3.
      // In the other layout it is ﾔ alone and ends at 2 + 1 = 3, just where p's particle ends.
      Paths(u"ﾎﾝﾔﾃﾞ", {3, 2, 2, 2, 0}, {2, 2, 3, 3, 0});
    } else {
      Paths(u"ﾎﾝﾔﾃﾞ", {3, 2, 2, 2, 0}, {2, 2, 3, 1, 0});
    }
    const BYTE front = c.change == Change::kFrontNoNoun ? 0 : 0x80;
    Nouns(front, 0x80, front, 0x08);
    for (TANGO_INF& t : analysis_.m_aTangoA) {
      cost(t, 10);
      // The same dwInfo on both fronts makes them one word read twice, at equal cost. The single
      // row about a different noun changes the second front afterwards, so it must stay behind
      // this loop.
      t.dwInfo = 7;
    }
    if (c.change == Change::kOtherNoun) analysis_.m_aTangoA[1].dwInfo = 8;
    cost(analysis_.m_aTangoB[kP], c.word);
    cost(analysis_.m_aTangoB[kQ], c.suffix);
    analysis_.m_aTangoB[kP].byTotalHin = 0;
    analysis_.m_aTangoB[kQ].byTotalHin = c.change == Change::kNoSuffix ? 0 : TOTALHIN_SETUBI;
    EXPECT_EQ(c.expect, analysis_.SepSelShiftSuffix(ANS_A, ANS_B, kP, kQ)) << c.why;
    // Asking from the other side gives 111 where the first call gave 112: the winner's digit
    // follows the argument order while the path that wins is the same. Elsewhere in this file q
    // wins as the second argument and the swapped call gives 0.
    EXPECT_EQ(c.reversed, analysis_.SepSelShiftSuffix(ANS_A, ANS_B, kQ, kP)) << c.why;
    // Checked for the winning row alone. A 0 from this stage passes the pair on, and a later stage
    // of the shift may still decide it.
    if (c.expect != 0) EXPECT_EQ(c.expect, Shift()) << "the shift answers with the stage";
  }
}
