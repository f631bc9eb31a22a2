// The conjugation form of a word read from the reading after its stem, by
// conjugation class, and the test whether a candidate fits the ancillary
// words of a clause.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/naka/context_fixture.h"

namespace {

using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;
using ctxtest::SetPos;
using quibtest::Yomi;

// Each pair is an index into the 20-byte part-of-speech array and the bits set there. The godan
// verbs share 15/0x80 and differ by the row bits in byte 17 or 18.
const Pos kGodanKa = {{15, 0x80}, {17, 0x40}};
const Pos kGodanGa = {{15, 0x80}, {17, 0x20}};
const Pos kGodanRa = {{15, 0x80}, {18, 0x88}};
const Pos kGodanWa = {{15, 0x80}, {17, 0x80}};
const Pos kIchidan = {{15, 0x40}};
// Both the noun bit 13/0x40 and the verb bit 15/0x20 are set, because the next test checks that
// the verb bit goes when the reading is no verb form.
const Pos kSahenNounVerb = {{13, 0x40}, {15, 0x20}};
const Pos kAdjectivalNoun = {{14, 0x02}};

TEST(RepCommonGetKatuyo, TheFormOfEachClass) {
  const struct {
    const char* word;
    std::u16string reading;
    // Counted in bytes of the half-width reading, where a voicing mark is a byte of its own:
    // ﾍﾞﾝｷｮｳ is 6.
    short stem;
    Pos pos;
    // 0xFF is expected where a conjugating class finds no form in the reading, and 0 for the noun
    // and for ﾅ before ﾘ. Both come with an ending of 0.
    BYTE form;
    // The bytes after the stem that belong to the ending, not to the words after it. 静かだった has 4
    // bytes of stem, then ﾀﾞｯ as 3 of ending, and leaves ﾀ.
    short ending;
  } cases[] = {
      {"書いた", u"ｶｲﾀ", 1, kGodanKa, 0x42, 1},
      {"書かない", u"ｶｶﾅｲ", 1, kGodanKa, 0x80, 1},
      {"泳いで", u"ｵﾖｲﾃﾞ", 2, kGodanGa, 0x82, 1},
      {"泳げば", u"ｵﾖｹﾞﾊﾞ", 2, kGodanGa, 0x0C, 2},
      {"取った", u"ﾄｯﾀ", 1, kGodanRa, 0x42, 1},
      {"言おう", u"ｲｵｳ", 1, kGodanWa, 0x22, 1},
      {"書 (no ancillary reading)", u"ｶ", 1, kGodanKa, 0xFF, 0},
      {"見る", u"ﾐﾙ", 1, kIchidan, 0x30, 1},
      {"見", u"ﾐ", 1, kIchidan, 0xC0, 0},
      {"見た", u"ﾐﾀ", 1, kIchidan, 0xC0, 0},
      {"見よう (ﾖ before ｳ is no imperative)", u"ﾐﾖｳ", 1, kIchidan, 0xFF, 0},
      {"勉強する", u"ﾍﾞﾝｷｮｳｽﾙ", 6, kSahenNounVerb, 0x30, 2},
      {"勉強し", u"ﾍﾞﾝｷｮｳｼ", 6, kSahenNounVerb, 0xC0, 1},
      {"感ずる", u"ｶﾝｽﾞﾙ", 2, {{15, 0x10}}, 0x30, 3},
      {"する (its one-byte stem)", u"ｽﾙ", 1, {{15, 0x08}}, 0x30, 1},
      {"し", u"ｼ", 1, {{15, 0x08}}, 0xC0, 0},
      {"来る", u"ｸﾙ", 1, {{15, 0x04}}, 0x30, 1},
      {"来い", u"ｺｲ", 1, {{15, 0x04}}, 0x04, 1},
      {"高かった", u"ﾀｶｶｯﾀ", 2, {{15, 0x02}}, 0x42, 2},
      {"高い", u"ﾀｶｲ", 2, {{15, 0x02}}, 0x30, 1},
      {"an adjective of the u class", u"ﾀｶｲ", 2, {{15, 0x01}}, 0xFF, 0},
      {"静かな", u"ｼｽﾞｶﾅ", 4, kAdjectivalNoun, 0x10, 1},
      {"静かならば", u"ｼｽﾞｶﾅﾗﾊﾞ", 4, kAdjectivalNoun, 0x08, 2},
      {"静かだった", u"ｼｽﾞｶﾀﾞｯﾀ", 4, kAdjectivalNoun, 0x42, 3},
      {"静かなり: ﾅ before ﾘ", u"ｼｽﾞｶﾅﾘ", 4, kAdjectivalNoun, 0, 0},
      {"a noun", u"ﾔﾏｶﾞ", 2, {{13, 0x80}}, 0, 0},
      {"a verb of a classical class only", u"ｼﾇ", 1, {{16, 0x10}}, 0xFF, 0},
  };
  for (const auto& c : cases) {
    // The array is built anew for each case because the call may clear bits in it.
    BYTE pos[20] = {};
    SetPos(pos, c.pos);
    const std::string y = Yomi(c.reading);
    // No case expects -1, so an expected 0 also shows that the call wrote the length.
    short ending = -1;
    const BYTE form = CBunmyaku::RepCommonGetKatuyo(
        pos, reinterpret_cast<const unsigned char*>(y.data()), c.stem,
        static_cast<short>(y.size() - c.stem), &ending);
    EXPECT_EQ(c.form, form) << c.word;
    EXPECT_EQ(c.ending, ending) << c.word;
  }
}

// For ﾍﾞﾝｷｮｳｦ the one byte after the stem is ｦ, which is no sahen ending: the result is 0 and
// 15/0x20 is cleared in the caller's own array. ﾍﾞﾝｷｮｳｽﾙ above, with the same bits, gives 0x30.
TEST(RepCommonGetKatuyo, ANounThatIsNotUsedAsAVerbLosesTheVerbClass) {
  const struct {
    const char* word;
    std::u16string reading;
    short stem;
    Pos pos;
    int byte;
    BYTE left;
  } cases[] = {
      {"勉強を", u"ﾍﾞﾝｷｮｳｦ", 6, kSahenNounVerb, 15, 0x00},
      {"勉強", u"ﾍﾞﾝｷｮｳ", 6, kSahenNounVerb, 15, 0x00},
      {"元気が: an adjectival noun that is a noun", u"ｹﾞﾝｷｶﾞ", 4, {{13, 0x80}, {14, 0x02}}, 14,
       0x00},
  };
  for (const auto& c : cases) {
    BYTE pos[20] = {};
    SetPos(pos, c.pos);
    const std::string y = Yomi(c.reading);
    short ending = -1;
    EXPECT_EQ(0, CBunmyaku::RepCommonGetKatuyo(pos, reinterpret_cast<const unsigned char*>(y.data()),
                                               c.stem, static_cast<short>(y.size() - c.stem),
                                               &ending))
        << c.word;
    EXPECT_EQ(c.left, pos[c.byte]) << c.word;
  }
}

class RepCommonChkRensetuTest : public ContextTest {};

TEST_F(RepCommonChkRensetuTest, ACandidateFitsByTheFormOfTheAncillaryReading) {
  Clauses({{u"ﾌﾙ", u"降る", 1, 1, {{15, 0x80}, {18, 0x88}}}});
  Focus(0);
  BUN_PAR_INFO* clause = B().m_apParInfo[0];
  // A copy, not a reference: the check must leave the clause's word as it found it, and the loop
  // compares against this state.
  const HTBL2 before = *clause->pWordInfo;
  // Two bytes are the single code of ﾌ and its terminating zero. The looked-up reading is thus the
  // stem, and ﾙ is left as the ancillary reading.
  std::memcpy(analysis_.m_szLookYomi, Yomi(u"ﾌ").c_str(), 2);
  const struct {
    const char* what;
    Pos pos;
    int fits;
  } cases[] = {
      {"a noun: no form to keep", {{13, 0x80}}, 1},
      {"a godan verb of another row: no form of ﾙ", {{15, 0x80}, {17, 0x40}}, 0},
      {"a ra-row verb: ﾙ is its ending, nothing is left to parse", {{15, 0x80}, {18, 0x88}}, 1},
  };
  for (const auto& c : cases) {
    JIKOHO_TBL cand;
    SetPos(cand.aucHinsi, c.pos);
    cand.nHyokiLen = 2;
    EXPECT_EQ(c.fits, B().RepCommonChkRensetu(clause, &cand)) << c.what;
    // These hold for a refused candidate as well as a fitting one, so candidates can be tried one
    // after another on the same clause.
    EXPECT_EQ(before.FuzoYomiLen, clause->pWordInfo->FuzoYomiLen) << c.what;
    EXPECT_EQ(0, std::memcmp(before.HinsiInfo, clause->pWordInfo->HinsiInfo, 20)) << c.what;
    EXPECT_EQ(before.Route, clause->pWordInfo->Route) << c.what;
  }
}

}  // namespace
