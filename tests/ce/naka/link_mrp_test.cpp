// The clause the session builds from document-feed text: which morphemes
// next to the cursor join, the word record of the clause, and the feeds it
// refuses.
#include "ce/naka/link_mrp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/analysis.h"
#include "ce/naka/context_fixture.h"
#include "modules/api/reading_code.h"

namespace {

// Codes of the feeding analyser's numbering.
constexpr WORD kNoun = 1, kNumeral = 23, kIchidan = 63, kUnmapped = 2;
constexpr WORD kParticle = 151, kEnding = 105, kSymbol = 400, kSuffix = 200;

// One entry of a scripted feed; a test lists them in text order, since Feed takes its offsets from
// that order.
struct Morpheme {
  std::u16string notation;
  std::u16string kana;  // its reading; symbols have none
  WORD code;
};

// The feed of a list of morphemes, laid out as the session hands it over.
struct Feed {
  // Both texts end in a 0 that no offset counts. The offset arrays have one entry more than codes:
  // entry i is where morpheme i starts and entry i + 1 where it ends, in WCHAR units for no and in
  // reading codes for ro.
  std::vector<WCHAR> notation;
  std::vector<unsigned char> reading;
  std::vector<int> no, ro;
  std::vector<WORD> codes;
  // For 学校 and に the notation offsets become 0, 2, 3. A morpheme without kana adds no code, so its
  // two reading offsets are equal.
  explicit Feed(const std::vector<Morpheme>& ms) {
    no.push_back(0);
    ro.push_back(0);
    for (const Morpheme& m : ms) {
      for (char16_t c : m.notation) notation.push_back(c);
      std::string code;
      if (!m.kana.empty()) {
        // EXPECT and not ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(quibhost::KanaToReadingCode(m.kana, &code)) << "reading of the fixture";
      }
      for (char c : code) reading.push_back(static_cast<unsigned char>(c));
      no.push_back(static_cast<int>(notation.size()));
      ro.push_back(static_cast<int>(reading.size()));
      codes.push_back(m.code);
    }
    // Added after the last offsets were taken, so the terminators lie outside every morpheme.
    notation.push_back(0);
    reading.push_back(0);
  }
  // Counted from codes, since the offset arrays hold one entry more than there are morphemes.
  int Count() const { return static_cast<int>(codes.size()); }
};

// What one call left behind. The outputs start at -7 because 0 is a valid start: a value still at
// -7 was never written, which tells a refused feed from a clause at the start of the text.
struct Built {
  int answer = 0;
  int rs = -7, rl = -7, ns = -7, nl = -7;  // untouched: -7
  HTBL2 record;
  bool hasRecord = false;
};

// The analyser over a scripted dictionary that holds 学校 and 食べる.
class LinkMrpTest : public ctxtest::ContextTest {
 protected:
  void SetUp() override {
    Word(u"ｶﾞｯｺｳ", u"学校", ctxtest::UserPos(1));
    // Only the stem is entered; the る of the attributive test arrives as a morpheme of its own.
    Word(u"ﾀﾍﾞ", u"食べ", ctxtest::UserPos(33));
    Install();
  }
  Built Build(const Feed& f, int cursor, int direction) {
    CLinkMrp builder(&analysis_);
    Built b;
    HTBL2* record = nullptr;
    b.answer = builder.CreateBunsetu(f.notation.data(), f.reading.data(), f.Count(), cursor,
                                     f.no.data(), f.ro.data(), f.codes.data(), direction, b.rs,
                                     b.rl, b.ns, b.nl, record);
    if (record != nullptr) {
      // Copied by value, so the result does not depend on the builder, which ends with this
      // function.
      b.record = *record;
      b.hasRecord = true;
    }
    return b;
  }
};

TEST_F(LinkMrpTest, ANounAndItsParticleBeforeTheCursorAreOneClause) {
  const Feed f({{u"学校", u"がっこう", kNoun}, {u"に", u"に", kParticle}});
  // The cursor counts notation units: 3 is the end of 学校に, and -1 looks back from there.
  const Built b = Build(f, 3, -1);
  EXPECT_EQ(1, b.answer) << "学校 is a word of the dictionary";
  EXPECT_EQ(0, b.rs);
  // Five codes for がっこう and one for に, the same one that FuzoYomiLen reports below.
  EXPECT_EQ(6, b.rl);
  EXPECT_EQ(0, b.ns);
  EXPECT_EQ(3, b.nl);
  ASSERT_TRUE(b.hasRecord);
  // The record counts bytes, two for each unit of 学校, while nl above counts units and includes the
  // particle.
  EXPECT_EQ(4, b.record.WordHyoLen) << "the stem notation in bytes";
  EXPECT_EQ(1, b.record.FuzoYomiLen) << "the particle";
  EXPECT_EQ(0, b.record.EnchoLen);
  EXPECT_NE(0u, b.record.TangoNo) << "the word number of the hit";
  // The answer tells whether the stem is a known word, not whether a clause was built, so a caller
  // must look at the lengths as well.
  const Feed unknown({{u"学区", u"がっく", kNoun}, {u"に", u"に", kParticle}});
  const Built u = Build(unknown, 3, -1);
  EXPECT_EQ(0, u.answer) << "not a word of the dictionary";
  EXPECT_EQ(3, u.nl) << "the clause is built all the same";
  const Feed numeral({{u"50", u"ごじゅう", kNumeral}, {u"に", u"に", kParticle}});
  const Built n = Build(numeral, 3, -1);
  EXPECT_EQ(1, n.answer) << "a numeral is a word of its own kind";
  // Both bits of the mask have to be set; the rest of the number is left open.
  EXPECT_EQ(0xA0000000u, n.record.TangoNo & 0xA0000000u);
}

TEST_F(LinkMrpTest, WhichNeighboursJoinTheClause) {
  const struct {
    const char* what;
    std::vector<Morpheme> morphemes;
    int cursor, direction;
    // Counted in notation units: 50％ gives 3, two digits and the sign, and 増 stays outside.
    int ns, nl;  // -7: nothing built
  } cases[] = {
      {"a numeral takes its percent sign forward", {{u"50", u"ごじゅう", kNumeral},
       {u"％", u"ぱーせんと", kSuffix}, {u"増", u"ぞう", kNoun}}, 0, 1, 0, 3},
      {"but the sign does not take the numeral backward", {{u"50", u"ごじゅう", kNumeral},
       {u"％", u"ぱーせんと", kSuffix}, {u"増", u"ぞう", kNoun}}, 3, -1, -7, -7},
      {"the cursor at the start, backward", {{u"学校", u"がっこう", kNoun}}, 0, -1, -7, -7},
      {"the cursor at the end, forward", {{u"学校", u"がっこう", kNoun}}, 2, 1, -7, -7},
      {"the cursor inside a morpheme", {{u"学校", u"がっこう", kNoun}}, 1, -1, -7, -7},
      {"backward before a particle: the clause would end inside a phrase",
       {{u"学校", u"がっこう", kNoun}, {u"で", u"で", kParticle}, {u"は", u"は", kParticle}}, 3,
       -1, -7, -7},
      {"an independent word the engine has no number for", {{u"学校", u"がっこう", kUnmapped}},
       2, -1, -7, -7},
      {"a clause of symbols alone", {{u"…", u"", kSymbol}}, 1, -1, -7, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Built b = Build(Feed(c.morphemes), c.cursor, c.direction);
    EXPECT_EQ(c.ns, b.ns);
    EXPECT_EQ(c.nl, b.nl);
    // Checked only where nothing was built, because a built clause can answer 0 too when its stem
    // is unknown.
    if (c.nl == -7) {
      EXPECT_EQ(0, b.answer);
    }
  }
}

TEST_F(LinkMrpTest, AVerbInItsAttributiveFormIsMarked) {
  const Feed f({{u"食べ", u"たべ", kIchidan}, {u"る", u"る", kEnding}});
  const Built b = Build(f, 3, -1);
  EXPECT_EQ(1, b.answer);
  ASSERT_TRUE(b.hasRecord);
  EXPECT_EQ(0x40, b.record.HinsiInfo[15] & 0x40) << "an ichidan verb";
  // The single code of る counts both as the ending and in the ancillary length.
  EXPECT_EQ(1, b.record.EnchoLen);
  EXPECT_EQ(1, b.record.FuzoYomiLen);
  EXPECT_EQ(8, b.record.Kakari) << "the attributive mark";
  EXPECT_EQ(16, b.record.HinsiInfo[19]);
  EXPECT_EQ(32, b.record.Route) << "a word that inflects";
}

// Offsets that do not fit the texts build nothing, whatever the caller
// checked before.
TEST_F(LinkMrpTest, RefusesOffsetsOutsideTheTexts) {
  // The texts and codes stay valid in all cases; only the offsets or the count vary, with the
  // cursor at the end, looking back.
  const Feed good({{u"学校", u"がっこう", kNoun}, {u"に", u"に", kParticle}});
  const struct {
    const char* what;
    std::vector<int> no, ro;
    int count;
  } cases[] = {
      {"a notation offset past the text", {0, 2, 9}, {0, 4, 5}, 2},
      {"a reading offset past the text", {0, 2, 3}, {0, 4, 40}, 2},
      {"offsets that fall", {0, 2, 1}, {0, 4, 5}, 2},
      {"a first offset not at 0", {1, 2, 3}, {0, 4, 5}, 2},
      {"no morpheme", {0}, {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Called directly and not through Build, which would pass the offsets that Feed computed.
    CLinkMrp builder(&analysis_);
    int rs = -7, rl = -7, ns = -7, nl = -7;
    HTBL2* record = nullptr;
    EXPECT_EQ(0, builder.CreateBunsetu(good.notation.data(), good.reading.data(), c.count, 3,
                                       c.no.data(), c.ro.data(), good.codes.data(), -1, rs, rl,
                                       ns, nl, record));
    EXPECT_EQ(-7, nl);
  }
}

// Direction -1 asks for the morpheme that ends at the cursor and 1 for the one that starts there.
// At cursor 2 these are index 0 (units 0 to 2) and index 1 (units 2 to 3). Where no morpheme has
// that edge, as at either end of the text looking outward, or where the direction is 0, the result
// is -1.
TEST(LinkMrp, FindsTheMorphemeAtTheCursor) {
  const int offsets[] = {0, 2, 3, 5};
  EXPECT_EQ(0, CLinkMrp::GetCsrPos(offsets, 5, 2, 3, -1));
  EXPECT_EQ(1, CLinkMrp::GetCsrPos(offsets, 5, 2, 3, 1));
  EXPECT_EQ(2, CLinkMrp::GetCsrPos(offsets, 5, 5, 3, -1));
  EXPECT_EQ(-1, CLinkMrp::GetCsrPos(offsets, 5, 5, 3, 1));
  EXPECT_EQ(-1, CLinkMrp::GetCsrPos(offsets, 5, 0, 3, -1));
  EXPECT_EQ(-1, CLinkMrp::GetCsrPos(offsets, 5, 4, 3, -1)) << "inside a morpheme";
  EXPECT_EQ(-1, CLinkMrp::GetCsrPos(offsets, 5, 2, 3, 0));
}

}  // namespace
