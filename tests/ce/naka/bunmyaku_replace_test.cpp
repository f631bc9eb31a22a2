// The per-clause replacement step and its shared checks, over the real
// analyser and a scripted dictionary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/context_fixture.h"
#include "ce/naka/rep_pack.h"
#include "ce/naka/rep_tables.h"

namespace {

using ctxtest::Clause;
using ctxtest::ContextTest;
using ctxtest::Pos;

using ctxtest::UserPos;

// Each pair is a byte index in the part-of-speech vector and the bits set there: 0x80 in byte 15
// and 0x01 in byte 17.
const Pos kGodanMa = {{15, 0x80}, {17, 0x01}};

class RepStepTest : public ContextTest {
 protected:
  // 読んで いただく, the second clause showing `shown`.
  void YondeItadaku(const std::u16string& shown, std::vector<DWORD> ids = {}, DWORD flags = 0) {
    // The three spellings share one reading and one part of speech, so neither can tell them apart
    // and the choice of いただ has to come from the replacement step.
    Word(u"ｲﾀﾀﾞ", u"いただ", UserPos(23));
    Word(u"ｲﾀﾀﾞ", u"頂", UserPos(23));
    Word(u"ｲﾀﾀﾞ", u"戴", UserPos(23));
    Install();
    // The two numbers after each notation are the stem lengths: 1 and 1 for ﾖ and 読, while ｲﾀﾀﾞ
    // takes 4 half-width bytes and its notation as many units as `shown` has, 1 for 頂.
    Clauses({{u"ﾖﾝﾃﾞ", u"読んで", 1, 1, kGodanMa},
             {u"ｲﾀﾀﾞｸ", shown + u"く", 4, static_cast<int>(shown.size()), UserPos(23), {}, ids}});
    // The bits are OR-ed in after Clauses has filled the word table, so they join the word number
    // already there.
    engine_.WordInfo[1].TangoNo |= flags;
  }
  // The context pass after a conversion; whether a clause reached the
  // replacement steps (their check keeps the stem notation of the last
  // clause that passed it).
  bool Pass() {
    // Neither clause has '#' as its stem, so finding it still here after SepBunyaCall means that
    // no clause got through the check.
    B().m_wzStemHyoki[0] = u'#';
    B().m_wzStemHyoki[1] = 0;
    B().SepBunyaCall();
    return B().m_wzStemHyoki[0] != u'#';
  }
};

TEST_F(RepStepTest, TheAuxiliaryVerbStepRewritesTheClauseAfterTheKeepStemStep) {
  YondeItadaku(u"頂");
  EXPECT_TRUE(Pass());
  EXPECT_EQ(u"読んでいただく", Notation());
  // The exchange leaves its mark 0x80000000 first and the step's own id follows, so the order of
  // the two ids is part of the expectation.
  EXPECT_EQ((std::vector<DWORD>{0x80000000u, 0x400005u}), Ids(1));
  EXPECT_EQ(0, engine_.WordInfo[1].Kakari);
}

TEST_F(RepStepTest, AFixedWordIdIsNeverReplacedNorOffered) {
  // Every bit of 0xBFFE0000 keeps the clause; bits 16 and 30 do not. The
  // bit is on both clauses: 読んで would otherwise reach the keep-stem step,
  // and いただく would be rewritten.
  const struct {
    DWORD bit;
    bool kept;
  } cases[] = {{0x00020000, true}, {0x00100000, true}, {0x01000000, true}, {0x04000000, true},
               {0x20000000, true}, {0x80000000, true}, {0x00010000, false}, {0x40000000, false}};
  for (const auto& c : cases) {
    // The clauses are built anew for each case; otherwise the bits OR-ed in by the case before
    // would still be set.
    YondeItadaku(u"頂", {}, c.bit);
    engine_.WordInfo[0].TangoNo |= c.bit;
    const bool reached = Pass();
    EXPECT_EQ(c.kept ? u"読んで頂く" : u"読んでいただく", Notation()) << std::hex << c.bit;
    EXPECT_EQ(c.kept, Ids(1).empty()) << std::hex << c.bit;
    EXPECT_EQ(!c.kept, reached) << "no clause reaches the steps " << std::hex << c.bit;
  }
}

TEST_F(RepStepTest, TheCheckRefusesWhatMayNotBeReplaced) {
  YondeItadaku(u"頂");
  // The check works on the current clause, so Focus has to come first; with 頂く in focus it copies
  // the one-unit stem 頂.
  Focus(1);
  CBunmyaku& b = B();
  EXPECT_EQ(1, b.RepCommonChk());
  EXPECT_EQ(u"頂", std::u16string(b.m_wzStemHyoki));
  engine_.HenMode = 1;
  EXPECT_EQ(0, b.RepCommonChk()) << "compound-word conversion";
  engine_.HenMode = 0;
  // The start of the reading still joined to the clause committed before.
  engine_.m_bFuzoFirstOut = 1;
  // With these two fields set the answer depends on position alone: the second clause still
  // passes, and the first is refused once Focus(0) makes it current.
  engine_.m_nFuzoPreLen = 2;
  EXPECT_EQ(1, b.RepCommonChk()) << "not the first clause";
  Focus(0);
  EXPECT_EQ(0, b.RepCommonChk());
}

TEST_F(RepStepTest, ANumeralBeforeACounterIsLeftAsItIs) {
  Install();
  Clauses({{u"ｻﾝ", u"三", -1, -1, {{13, 0x20}}}, {u"ﾎﾝ", u"本", -1, -1, {{13, 0x04}}}});
  // The value 16 on the numeral is what causes the refusal: the same two clauses pass once it is
  // 0. Focus is repeated after the change so that the records are taken from the new state.
  engine_.WordInfo[0].Kakari = 16;
  Focus(0);
  EXPECT_EQ(0, B().RepCommonChk());
  engine_.WordInfo[0].Kakari = 0;
  Focus(0);
  EXPECT_EQ(1, B().RepCommonChk());
}

TEST_F(RepStepTest, ASwitchedOffStepReplacesNothing) {
  YondeItadaku(u"頂");
  // The dictionary still offers いただ and the clause is the one rewritten elsewhere, so the switch
  // alone accounts for 頂く staying.
  engine_.m_wBunPassOff = CBunmyaku::kPassAux;
  Pass();
  EXPECT_EQ(u"読んで頂く", Notation());
  EXPECT_TRUE(Ids(1).empty());
}

TEST_F(RepStepTest, TheWholeReadingRowTakesOnlyAFullStopOrItsHalfWidthForm) {
  Install();
  // One trailing mark is tolerated, and just these two: ｺﾄ. matches but ｺﾄ.. does not, and ｺﾃ
  // fails although its length is right.
  const struct {
    const char16_t* reading;
    int match;
  } cases[] = {{u"ｺﾄ", 1}, {u"ｺﾄ.", 1}, {u"ｺﾄ｡", 1}, {u"ｺﾄ､", 0}, {u"ｺﾄ,", 0},
               {u"ｺﾄﾊ", 0},  {u"ｺﾄ!", 0}, {u"ｺﾄ..", 0}, {u"ｺﾃ", 0}};
  const REP_PACK row = {1, ucCYm_2002_01.bytes, 0x01 | 0x40, 2, wcSHy_2002_01, 4, 2, 1, 0, 0};
  for (const auto& c : cases) {
    Clauses({{c.reading, u"事"}});
    Focus(0);
    // RepCommonChkYomi takes no row argument but reads the current one from this pointer, so it
    // must be set before the call.
    B().m_pCurRepPack = &row;
    short stop = 9;
    EXPECT_EQ(c.match, B().RepCommonChkYomi(&stop)) << quibtest::Yomi(c.reading);
  }
}

TEST(RepCommonChkHinsi, Compatibility) {
  const Pos noun = {{13, 0x80}};
  const Pos place = {{13, 0x80}, {12, 0x10}};
  const Pos surname = {{13, 0x80}, {12, 0x80}};
  const Pos person = {{13, 0x80}, {12, 0xC0}};
  // Byte 12 decides between proper nouns: surname 0x80 and person 0xC0 share the bit 0x80 and fit,
  // while place 0x10 and surname 0x80 share none. Proper against common is refused in both orders.
  const struct {
    const char* what;
    Pos a, b;
    int fits;
  } cases[] = {
      {"two plain nouns", noun, noun, 1},
      {"a proper noun and a common noun", place, noun, 0},
      {"a common noun and a proper noun", noun, place, 0},
      {"two personal names sharing the surname bit", surname, person, 1},
      {"a place and a surname", place, surname, 0},
      {"ka-row and sa-row godan", UserPos(23), UserPos(25), 0},
      {"two ka-row godan", UserPos(23), UserPos(23), 1},
      {"two ichidan verbs", UserPos(33), UserPos(33), 1},
      {"a noun and a verb", noun, UserPos(33), 0},
  };
  for (const auto& c : cases) {
    // Both vectors start zeroed for each case, so no bit of an earlier part of speech can make a
    // later pair fit.
    BYTE a[20] = {}, b[20] = {};
    ctxtest::SetPos(a, c.a);
    ctxtest::SetPos(b, c.b);
    EXPECT_EQ(c.fits, CBunmyaku::RepCommonChkHinsi(a, b)) << c.what;
  }
  // A user number: a noun is found as a sahen noun and the reverse.
  BYTE sahen[20] = {};
  ctxtest::SetPos(sahen, {{13, 0x40}});
  // The BYTE argument picks the overload that takes a user part-of-speech number in place of a
  // vector: 1 fits the sahen noun bit 0x40, the verb number 33 does not.
  EXPECT_EQ(1, CBunmyaku::RepCommonChkHinsi(BYTE{1}, sahen));
  EXPECT_EQ(0, CBunmyaku::RepCommonChkHinsi(BYTE{33}, sahen));
}

TEST(RepCommonStrStr, FindsThePatternOrNull) {
  const WCHAR text[] = u"読んでいただく";
  // The result points into the searched text, hence the named array: いただ starts after 読, ん and で,
  // at unit 3. An empty pattern is found at the start, and く at unit 6 covers a match that ends
  // with the text.
  EXPECT_EQ(text + 3, CBunmyaku::RepCommonStrStr_w(text, u"いただ"));
  EXPECT_EQ(text, CBunmyaku::RepCommonStrStr_w(text, u""));
  EXPECT_EQ(text + 6, CBunmyaku::RepCommonStrStr_w(text, u"く"));
  EXPECT_EQ(nullptr, CBunmyaku::RepCommonStrStr_w(text, u"頂"));
  EXPECT_EQ(nullptr, CBunmyaku::RepCommonStrStr_w(u"いた", u"いただ")) << "longer than the text";
}

TEST_F(RepStepTest, DicGetAnswersTheWordIdOrLeavesTheOutputAlone) {
  Word(u"ｲﾀﾀﾞ", u"頂", UserPos(23)).handle = 0x40012345;
  Install();
  Clauses({{u"ﾖﾝﾃﾞ", u"読んで", 1, 1, kGodanMa}});
  const REP_PACK running{};
  // A lookup may happen while another row is being worked on, so the pointer is set to a
  // recognisable row and must be unchanged afterwards.
  B().m_pCurRepPack = &running;
  DWORD out = 77;
  // The string must outlive the calls below, because y points into its buffer.
  const std::string itada = quibtest::Yomi(u"ｲﾀﾀﾞ");
  const auto y = reinterpret_cast<const unsigned char*>(itada.c_str());
  EXPECT_EQ(1, B().RepCommonDicGet(y, u"頂", 23, &out));
  EXPECT_EQ(0x40012345u, out);
  EXPECT_EQ(&running, B().m_pCurRepPack) << "no pointer to the call's own row is kept";
  // 77 is put back after the successful lookup and checked once at the end, so a write by any of
  // the three failing lookups would show.
  out = 77;
  EXPECT_EQ(0, B().RepCommonDicGet(y, u"戴", 23, &out)) << "another notation";
  EXPECT_EQ(0, B().RepCommonDicGet(y, u"頂", 33, &out)) << "another part of speech";
  const std::string unknown = quibtest::Yomi(u"ﾇﾇﾇ");
  EXPECT_EQ(0, B().RepCommonDicGet(reinterpret_cast<const unsigned char*>(unknown.c_str()), u"頂",
                                   23, &out));
  EXPECT_EQ(77u, out);
}

TEST_F(RepStepTest, ExchangingForTheShownCandidateChangesNothing) {
  Install();
  Clauses({{u"ｱﾒ", u"雨"}, {u"ﾌﾙ", u"降る"}});
  Focus(0);
  JIKOHO_TBL cand;
  const std::u16string ame = u"雨";
  // The notation is copied as bytes: 雨 is one UTF-16 unit, so both the copy and nHyokiLen are 2.
  std::memcpy(cand.aucHyoki, ame.data(), 2);
  cand.nHyokiLen = 2;
  cand.aucHinsi[13] = 0x80;
  cand.dwWordId = 555;
  BUN_PAR_INFO* rec = B().m_apParInfo[0];
  // Notation and part of speech equal those shown, so the call reports success without an
  // exchange: no id is added and the word number stays 100 instead of becoming 555.
  EXPECT_EQ(1, B().BunDicChgKoho(&cand, 0, rec->pWordInfo, rec->pucFuzoYomi, 0, rec));
  EXPECT_EQ(u"雨降る", Notation());
  EXPECT_TRUE(Ids(0).empty());
  EXPECT_EQ(100u, engine_.WordInfo[0].TangoNo);
  // Another part of speech is an exchange.
  cand.aucHinsi[13] = 0x40;
  EXPECT_EQ(1, B().BunDicChgKoho(&cand, 0, rec->pWordInfo, rec->pucFuzoYomi, 0, rec));
  EXPECT_EQ(std::vector<DWORD>{0x80000000u}, Ids(0));
}

}  // namespace
